// The output tables on hand-set state: columns found where the column-position
// files say, unformatted records that read back, the calendar of the month,
// year and run close-outs, the chain of period sums, and the end-of-run
// report and pesticide summary.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "control/output_headers.hpp"
#include "control/setup_output_files.hpp"
#include "output/close_out.hpp"
#include "output/land_day_tables.hpp"
#include "output/period_tables.hpp"
#include "output/run_summaries.hpp"
#include "state/basin_sum_slot.hpp"
#include "state/command_codes.hpp"
#include "state/hru_sum_slot.hpp"
#include "state/model_state.hpp"
#include "state/reach_sum_slot.hpp"
#include "state/sub_sum_slot.hpp"
#include "tests/setup_scratch_dir.hpp"
#include "tests/simulation_state_fixture.hpp"

using namespace molv;
using molv::testing::read_lines;
using molv::testing::SetupScratchDirectory;

namespace {

using Lines = std::vector<std::string>;

// The state of a small watershed after the set-up: two subbasins of one HRU
// each, one reservoir, every column selected, every output file open.
void prepare_state() {
  molv::testing::start_from_pristine_state();
  program_id_text = "MOLV  Sept '05 VERSION2005";
  run_title = "Output table test";
  num_hrus = 2;
  num_subbasins = 2;
  num_reservoir_cmds = 1;
  num_pest_used = 0;
  basin_area_ha = 100.0f;
  for (int32_t h = 1; h <= 2; ++h) {
    hru_subbasin(h) = h;
    hru_gis_code(h) = 100 + h;
    hru_mgt_code(h) = h;
    hru_area_ha(h) = 50.0f;
    hru_area_km2(h) = 0.5f;
    hru_watershed_fraction(h) = 0.5f;
    hru_rotation_year(h) = 1;
    hru_crop_index(h) = 1;
    hru_water_stress_factor(h) = 1.0f;
    sub_gis_code(h) = 200 + h;
    sub_area_km2(h) = 0.5f;
    sub_watershed_fraction(h) = 0.5f;
    ch_drainage_area_km2(h) = 0.5f * static_cast<float>(h);
  }
  hru_temp_stress_factor.set(1.0f);
  hru_n_stress_factor.set(1.0f);
  hru_p_stress.set(1.0f);
  for (int32_t c = 1; c <= 42; ++c) reach_out_cols(c) = c;
  for (int32_t c = 1; c <= 21; ++c) sub_out_cols(c) = c;
  for (int32_t c = 1; c <= 71; ++c) hru_out_cols(c) = c;
  num_reach_out_cols = 42;
  num_sub_out_cols = 21;
  num_hru_out_cols = 71;
  hru_print_list(1) = 1;
  hru_print_list(2) = 2;
  num_hru_print = 2;
  cur_run = 1;
  special_project_code = 0;
  print_code = 1;
  cmd_icode(1) = command_code::end_of_list;
}

void open_files_and_headers() {
  open_output_files();
  write_output_headers();
}

// The lines after the header of a table (9 lines: identification block,
// two empty lines, caption).
Lines table_lines(const std::string& name) {
  const Lines all = read_lines(name);
  return all.size() > 9 ? Lines(all.begin() + 9, all.end()) : Lines{};
}

struct Position {
  std::string label;
  int32_t column;
  int32_t width;
};

// A column-position file: label, column, width per line.
std::vector<Position> read_positions(const std::string& name) {
  std::vector<Position> p;
  for (const std::string& l : read_lines(name)) {
    p.push_back({l.substr(0, 12), std::stoi(l.substr(24, 4)), std::stoi(l.substr(32, 4))});
  }
  return p;
}

// The number in the field of `width` characters from column `first` (from 1).
float field_value(const std::string& line, int32_t first, int32_t width) {
  EXPECT_LE(static_cast<std::size_t>(first - 1 + width), line.size()) << line;
  const std::string f =
      line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(width));
  EXPECT_NE(f.find_first_not_of(' '), std::string::npos) << "empty field at " << first;
  return std::stof(f);
}

bool agrees(float got, float want) {
  return std::fabs(got - want) <= 1e-3f * std::max(1.0f, std::fabs(want));
}

// ---- Column checks ----

struct Known {
  int32_t code;
  float value;
};

// Sets the HRU values of the day that `known` lists.
std::vector<Known> set_hru_day_values() {
  hru_precip(1) = 12.5f;
  hru_sw_mm(1) = 250.25f;
  gw_deep_mm(1) = 1000.5f;
  hru_tmax(1) = 21.75f;
  hru_biomass_kg_ha(1) = 2500.0f;
  day_bact_p_surq_sol = 1500.0f;
  day_bact_lp_surq_sorbed = 250.0f;
  hru_wtab_cli_m(1) = 2.5f;
  day_wtab_sol_m = 1.25f;
  hru_rchg_no3_kg_ha(1) = 0.75f;
  return {{1, 12.5f},   {8, 250.25f}, {16, 1000.5f}, {25, 21.75f}, {64, 2500.0f},
          {67, 1500.f}, {68, 250.0f}, {69, 2.5f},    {70, 1.25f},  {71, 0.75f}};
}

// Checks every known value at the place that its code takes in the line,
// reading the field where the position file says (`offset` 1 when the file
// gives the column before the field).
void check_known(const std::string& line, const std::vector<Position>& positions,
                 const std::vector<int32_t>& codes, const std::vector<Known>& known, int32_t offset,
                 const Array<FixedText<13>, 1>& labels) {
  ASSERT_EQ(positions.size(), codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(positions[i].label, std::string(labels(codes[i]).view().substr(0, 12)));
    for (const Known& k : known) {
      if (k.code != codes[i]) continue;
      const float got = field_value(line, positions[i].column + offset, positions[i].width);
      EXPECT_TRUE(agrees(got, k.value)) << "code " << k.code << " place " << i + 1 << ": " << got;
    }
  }
}

void select(Array<int32_t, 1>& cols, int32_t& count, const std::vector<int32_t>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) cols(static_cast<int32_t>(i + 1)) = codes[i];
  count = static_cast<int32_t>(codes.size());
}

std::vector<int32_t> all_codes(int32_t n) {
  std::vector<int32_t> c;
  for (int32_t k = 1; k <= n; ++k) c.push_back(k);
  return c;
}

TEST(OutputColumns, HruSubbasinAndReachValuesStandWhereThePositionFilesSay) {
  const std::vector<int32_t> hru_selections[] = {all_codes(71), {67, 1, 71, 25, 8, 69}};
  const std::vector<int32_t> sub_selections[] = {all_codes(21), {21, 1, 19, 5}};
  const std::vector<int32_t> reach_selections[] = {all_codes(42), {3, 1, 42, 37}};
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s == 0 ? "default columns" : "a selection");
    SetupScratchDirectory dir(s == 0 ? "colsall" : "colssel");
    prepare_state();
    select(hru_out_cols, num_hru_out_cols, hru_selections[s]);
    select(sub_out_cols, num_sub_out_cols, sub_selections[s]);
    select(reach_out_cols, num_reach_out_cols, reach_selections[s]);
    open_files_and_headers();

    const std::vector<Known> hru_known = set_hru_day_values();
    const std::vector<Known> sub_known = {{1, 7.5f},   {5, 180.5f}, {18, 0.625f},
                                          {19, 3.25f}, {20, 12.5f}, {21, 8.75f}};
    sub_day_precip_mm(1) = 7.5f;
    sub_day_sw_mm(1) = 180.5f;
    sub_day_gw_no3_kg_ha(1) = 0.625f;
    sub_day_chla_kg(1) = 3.25f;
    sub_day_cbod_kg(1) = 12.5f;
    sub_day_do_kg(1) = 8.75f;
    std::vector<Known> reach_known;
    for (int32_t k = 1; k <= 42; ++k) {
      ch_day_sums(k, 1) = static_cast<float>(k) + 0.5f;
      reach_known.push_back({k, static_cast<float>(k) + 0.5f});
    }
    cur_hru = 1;
    cur_cmd_inum1 = 1;
    cur_day = 15;
    write_hru_daily_table();
    write_subbasin_daily_table();
    write_reach_daily_table();
    close_all_file_units();

    const Lines hru = table_lines("output.hru");
    ASSERT_EQ(hru.size(), 1u);
    check_known(hru[0], read_positions("hru.dat"), hru_selections[s], hru_known, 1,
                hru_out_col_names);
    const Lines sub = table_lines("output.sub");
    ASSERT_EQ(sub.size(), 1u);
    check_known(sub[0], read_positions("sub.dat"), sub_selections[s], sub_known, 0,
                sub_out_col_names);
    const Lines rch = table_lines("output.rch");
    ASSERT_EQ(rch.size(), 2u);  // every reach number gets a line
    check_known(rch[0], read_positions("rch.dat"), reach_selections[s], reach_known, 0,
                reach_out_col_names);
  }
}

TEST(OutputColumns, ReservoirValuesStandWhereRsvDatSays) {
  SetupScratchDirectory dir("colsrsv");
  prepare_state();
  print_code = 0;
  open_files_and_headers();
  for (int32_t k = 1; k <= 41; ++k) res_mon_sums(k, 1) = 10.0f * static_cast<float>(k);
  res_volume_m3(1) = 5000.0f;
  // January 2001 closes with 31 printed days.
  cur_year = 2001;
  nonleap_flag = 1;
  num_sim_years = 1;
  cur_sim_year = 1;
  year_start_day = 1;
  cur_index = 31;
  day_start_month = 1;
  cur_month = 2;
  close_month();
  close_all_file_units();

  const float d = 31.0f;
  const auto m = [](int32_t k) { return 10.0f * static_cast<float>(k); };
  // Values 2 to 19 of the line, as "rsv.dat" lists them.
  const float want[] = {m(1) / d, m(2) / d,  m(19), m(17), m(18),     m(3),
                        m(4),     m(5) / d,  m(22), m(23), m(38) / d, m(24),
                        m(25),    m(36) / d, m(26), m(27), m(39) / d, m(28)};
  const std::vector<Position> pos = read_positions("rsv.dat");
  ASSERT_EQ(pos.size(), 18u);
  const Lines rsv = table_lines("output.rsv");
  ASSERT_EQ(rsv.size(), 1u);
  EXPECT_EQ(rsv[0].substr(0, 19), "RES          1    1");
  for (std::size_t i = 0; i < pos.size(); ++i) {
    const float got = field_value(rsv[0], pos[i].column, pos[i].width);
    EXPECT_TRUE(agrees(got, want[i])) << pos[i].label << ": " << got;
  }
  EXPECT_TRUE(agrees(field_value(rsv[0], 20, 12), 5000.0f));  // the volume leads
}

// ---- Unformatted records ----

std::vector<unsigned char> read_bytes(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

int32_t int_at(const std::vector<unsigned char>& b, std::size_t at) {
  const uint32_t v = static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
                     static_cast<uint32_t>(b[at + 2]) << 16 |
                     static_cast<uint32_t>(b[at + 3]) << 24;
  int32_t i;
  std::memcpy(&i, &v, 4);
  return i;
}

float real_at(const std::vector<unsigned char>& b, std::size_t at) {
  const int32_t i = int_at(b, at);
  float f;
  std::memcpy(&f, &i, 4);
  return f;
}

// The records of a file: each framed by its length in bytes before and after.
std::vector<std::vector<unsigned char>> records(const std::vector<unsigned char>& b) {
  std::vector<std::vector<unsigned char>> r;
  std::size_t at = 0;
  while (at + 8 <= b.size()) {
    const auto n = static_cast<std::size_t>(int_at(b, at));
    EXPECT_LE(at + 8 + n, b.size());
    if (at + 8 + n > b.size()) break;
    EXPECT_EQ(int_at(b, at + 4 + n), static_cast<int32_t>(n));
    r.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(at + 4),
                   b.begin() + static_cast<std::ptrdiff_t>(at + 4 + n));
    at += 8 + n;
  }
  EXPECT_EQ(at, b.size());
  return r;
}

TEST(UnformattedTables, OneRecordPerDailyLineWithTheValuesOfTheLine) {
  SetupScratchDirectory dir("binrec");
  prepare_state();
  binary_output_flag = 1;
  select(hru_out_cols, num_hru_out_cols, {1, 8, 25});
  open_files_and_headers();
  set_hru_day_values();
  sub_day_precip_mm(1) = 7.5f;
  sub_day_chla_kg(1) = 3.25f;
  for (int32_t k = 1; k <= 42; ++k) ch_day_sums(k, 2) = 100.0f * static_cast<float>(k) + 0.25f;
  cur_hru = 1;
  cur_cmd_inum1 = 1;
  for (int32_t day = 15; day <= 16; ++day) {
    cur_day = day;
    write_hru_daily_table();
    write_subbasin_daily_table();
    write_reach_daily_table();
  }
  close_all_file_units();

  struct Table {
    const char* text;
    const char* records;
    int32_t head_items;  // integers and the area before the values
    int32_t values;
    int32_t first_value_column;
    int32_t width;
    int32_t line;  // the text line compared with the first record
  };
  const Table tables[] = {{"output.hru", "outputb.hru", 6, 3, 44, 10, 0},
                          {"output.sub", "outputb.sub", 4, 21, 35, 10, 0},
                          {"output.rch", "outputb.rch", 4, 42, 38, 12, 1}};
  for (const Table& t : tables) {
    SCOPED_TRACE(t.records);
    const auto recs = records(read_bytes(t.records));
    ASSERT_EQ(recs.size(), t.text == std::string("output.rch") ? 4u : 2u);
    for (const auto& r : recs)
      EXPECT_EQ(r.size(), 4u * static_cast<std::size_t>(t.head_items + t.values));
    const auto& r = recs[static_cast<std::size_t>(t.line)];
    const Lines text = table_lines(t.text);
    const std::string& line = text[static_cast<std::size_t>(t.line)];
    // The head: the object number first, the day just before the area.
    EXPECT_EQ(int_at(r, 0), t.line + 1);
    EXPECT_EQ(int_at(r, 4u * static_cast<std::size_t>(t.head_items - 2)), 15);
    for (int32_t i = 0; i < t.values; ++i) {
      // Subbasin values 19 on, after the blank, and HRU 67 on are not in this selection.
      int32_t column = t.first_value_column + t.width * i;
      if (t.values == 21 && i >= 18) column = 216 + 10 * (i - 18);
      const float printed = field_value(line, column, t.width);
      const float stored = real_at(r, 4u * static_cast<std::size_t>(t.head_items + i));
      EXPECT_TRUE(agrees(stored, printed)) << "value " << i + 1 << ": " << stored;
    }
  }
  // Only the second reach line's record holds the hand-set values.
  const auto reach = records(read_bytes("outputb.rch"));
  EXPECT_FLOAT_EQ(real_at(reach[1], 16), 100.25f);
}

// ---- Calendar of the close-outs ----

int32_t month_of(int32_t day, int32_t nonleap) {
  int32_t m = 1;
  int32_t first = 1;
  while (m < 12) {
    const int32_t len = m == 2 ? 29 - nonleap : (m == 4 || m == 6 || m == 9 || m == 11) ? 30 : 31;
    if (day < first + len) break;
    first += len;
    ++m;
  }
  return m;
}

struct Calendar {
  int32_t first_year, years, skip, first_day, last_day;
};

// The chain of the sums: what every printed day added, summed in the test.
struct DaySums {
  double gw_q_by_day = 0.0;
  int64_t printed_days = 0;
};

// Drives the close-outs over a calendar as the day loop does. Every printed
// day adds, like the land phase and the route command: 1 mm of precipitation
// and a maximum temperature of 10 deg C to the HRU and watershed sums, the day
// of year as the HRU's groundwater flow, 1 mm to the subbasin precipitation and
// 2 m3/s to the reach inflow.
DaySums drive(const Calendar& c) {
  namespace hs = hru_sum_slot;
  DaySums sums;
  num_sim_years = c.years;
  output_skip_years = c.skip;
  first_year_start_day = c.first_day;
  last_year_end_day = c.last_day;
  cur_year = c.first_year;
  for (cur_sim_year = 1; cur_sim_year <= c.years; ++cur_sim_year, ++cur_year) {
    nonleap_flag = cur_year % 4 == 0 ? 0 : 1;
    write_annual_summary_header();
    const int32_t start = cur_sim_year == 1 && c.first_day > 0 ? c.first_day : 1;
    const int32_t end = cur_sim_year == c.years && c.last_day > 0 ? c.last_day : 366 - nonleap_flag;
    year_start_day = start;
    for (int32_t day = start; day <= end; ++day) {
      cur_index = day;
      cur_day = day;
      day_start_month = month_of(day, nonleap_flag);
      basin_day_sums.fill(0.0f);
      if (cur_sim_year <= c.skip) continue;
      basin_day_sums(basin_slot::precip_mm) = 1.0f;
      basin_day_sums(basin_slot::tmax_c) = 10.0f;
      for (int32_t h = 1; h <= num_hrus; ++h) {
        hru_mon_sums(hs::precip_mm, h) += 1.0f;
        hru_mon_sums(hs::tmax_c, h) += 10.0f;
        hru_mon_sums(hs::gw_q_mm, h) += static_cast<float>(day);
      }
      sub_mon_sums(sub_sum_slot::precip_mm, 1) += 1.0f;
      ch_mon_sums(reach_mon_slot::flow_in_cms, 1) += 2.0f;
      sums.gw_q_by_day += day;
      ++sums.printed_days;
      close_day();
      cur_day = day + 1;
      cur_month = cur_day > 366 - nonleap_flag ? 1 : month_of(cur_day, nonleap_flag);
      close_month();
    }
  }
  return sums;
}

// Value k of an HRU table line under the default columns.
float hru_value(const std::string& line, int32_t k) {
  return field_value(line, 44 + 10 * (k - 1), 10);
}

struct MonthLine {
  int32_t period;
  float precip_mm;
};

// The monthly (period 1-12) and yearly (period > 12) lines of HRU 1.
std::vector<MonthLine> hru1_lines(const Lines& lines, std::vector<float>* tmax = nullptr) {
  std::vector<MonthLine> out;
  for (const std::string& l : lines) {
    if (l.size() < 44 || std::stoi(l.substr(4, 5)) != 1) continue;
    if (l[31] == '.') continue;  // the average-annual line (F4.1)
    out.push_back({std::stoi(l.substr(29, 4)), hru_value(l, 1)});
    if (tmax != nullptr) tmax->push_back(hru_value(l, 25));
  }
  return out;
}

TEST(CloseOutCalendar, MonthsCountTheirPrintedDaysAndHruMeansDivideByThem) {
  struct Case {
    const char* name;
    Calendar calendar;
    std::vector<MonthLine> first_lines;  // the first lines of HRU 1
    MonthLine last_month;                // the last monthly line
    float printed_years;
  };
  const Case cases[] = {
      {"monthly configuration: day 70 of 2001 to day 200 of 2003",
       {2001, 3, 0, 70, 200},
       {{3, 21.0f}, {4, 30.0f}},
       {7, 19.0f},
       296.0f / 365.0f + 1.0f + 200.0f / 365.0f},
      {"day 100 to day 200 of one year",
       {2003, 1, 0, 100, 200},
       {{4, 21.0f}, {5, 31.0f}, {6, 30.0f}, {7, 19.0f}, {2003, 101.0f}},
       {7, 19.0f},
       101.0f / 365.0f},
      {"the example's period, last day 365",
       {2001, 3, 0, 1, 365},
       {{1, 31.0f}, {2, 28.0f}},
       {12, 31.0f},
       3.0f},
      {"day 70 of 2003: March from day 70 has 21 days (not 22 as in 2004)",
       {2003, 1, 0, 70, 0},
       {{3, 21.0f}, {4, 30.0f}},
       {12, 31.0f},
       296.0f / 365.0f},
      {"day 70 of the leap year 2004",
       {2004, 1, 0, 70, 0},
       {{3, 22.0f}},
       {12, 31.0f},
       297.0f / 366.0f},
      {"one skipped year, the first year from day 45",
       {2001, 2, 1, 45, 0},
       {{1, 31.0f}, {2, 28.0f}},
       {12, 31.0f},
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetupScratchDirectory dir("calendar");
    prepare_state();
    print_code = 0;
    open_files_and_headers();
    drive(c.calendar);
    EXPECT_NEAR(printed_years_of_run(), c.printed_years, 1e-5f);
    write_average_annual_summaries();
    close_all_file_units();

    std::vector<float> tmax;
    const std::vector<MonthLine> got = hru1_lines(table_lines("output.hru"), &tmax);
    ASSERT_GE(got.size(), c.first_lines.size());
    for (std::size_t i = 0; i < c.first_lines.size(); ++i) {
      EXPECT_EQ(got[i].period, c.first_lines[i].period) << i;
      EXPECT_FLOAT_EQ(got[i].precip_mm, c.first_lines[i].precip_mm) << i;
    }
    const MonthLine* last = nullptr;
    for (const MonthLine& l : got)
      if (l.period <= 12) last = &l;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->period, c.last_month.period);
    EXPECT_FLOAT_EQ(last->precip_mm, c.last_month.precip_mm);
    // Means over the printed days, in every month and year however partial.
    for (const float t : tmax) EXPECT_FLOAT_EQ(t, 10.0f);
    // Reach flows: monthly means over the printed days as well.
    for (const std::string& l : table_lines("output.rch")) {
      if (l.substr(6, 4) != "   1" || l[23] == '.') continue;  // reach 1, not the run average
      EXPECT_TRUE(agrees(field_value(l, 38, 12), 2.0f)) << l;
    }
  }
}

TEST(CloseOutCalendar, PeriodArithmeticOfTheCalendar) {
  struct Days {
    int32_t month, last_day, first_printed_day, nonleap, want;
  };
  const Days days[] = {
      {3, 90, 70, 1, 21},    // March 2001 from day 70
      {3, 90, 1, 1, 31},     // March 2003 of that run: a whole month
      {7, 200, 1, 1, 19},    // July 2003 ending on day 200
      {4, 120, 100, 1, 21},  // April from day 100
      {12, 365, 1, 1, 31},   // December with the last day given as 365
      {3, 91, 70, 0, 22},    // March 2004 from day 70
      {1, 31, 1, 1, 31},     // January after a skipped year
      {2, 59, 45, 1, 15},    // February from day 45
      {5, 140, 135, 1, 6},   // a run inside one month: its own days only
  };
  for (const Days& d : days) {
    EXPECT_EQ(printed_days_of_month(d.month, d.last_day, d.first_printed_day, d.nonleap), d.want)
        << d.month << " " << d.last_day;
  }
  // Printed years: each year's printed days over its own length.
  EXPECT_NEAR(count_printed_years(2003, 1, 0, 100, 200, 0), 101.0f / 365.0f, 1e-6f);
  EXPECT_NEAR(count_printed_years(2004, 2, 0, 100, 0, 0), 267.0f / 366.0f + 1.0f, 1e-6f);
  EXPECT_NEAR(count_printed_years(2001, 10, 2, 1, 0, 0), 8.0f, 1e-6f);
  // The average month: February of 2003 and 2004 counts twice.
  EXPECT_NEAR(printed_month_count(2, 2003, 2, 0, 0, 0), 2.0f, 1e-6f);
  EXPECT_NEAR(printed_month_count(3, 2001, 3, 0, 70, 200), 21.0f / 31.0f + 2.0f, 1e-6f);
  EXPECT_NEAR(printed_month_count(8, 2001, 3, 0, 70, 200), 2.0f, 1e-6f);
}

TEST(CloseOutCalendar, YearSumsHoldTheMonthsAndRunSumsTheYears) {
  SetupScratchDirectory dir("chain");
  prepare_state();
  print_code = 0;
  open_files_and_headers();
  const DaySums days = drive({2001, 3, 0, 70, 200});
  namespace hs = hru_sum_slot;
  // Plain sums, position by position, from the days through the months and
  // years to the run.
  const auto n = static_cast<float>(days.printed_days);
  EXPECT_EQ(days.printed_days, 296 + 365 + 200);
  for (int32_t h = 1; h <= 2; ++h) {
    EXPECT_FLOAT_EQ(hru_aa_sums(hs::precip_mm, h), n);
    EXPECT_FLOAT_EQ(hru_aa_sums(hs::gw_q_mm, h), static_cast<float>(days.gw_q_by_day));
    EXPECT_FLOAT_EQ(hru_aa_sums(hs::tmax_c, h), 10.0f * n);
  }
  EXPECT_FLOAT_EQ(basin_aa_sums(basin_slot::precip_mm), n);
  EXPECT_FLOAT_EQ(sub_aa_sums(sub_sum_slot::precip_mm, 1), n);
  // Watershed temperature: each year the sum of its monthly means over 12.
  EXPECT_NEAR(basin_aa_sums(basin_slot::tmax_c), 10.0f * (10.0f + 12.0f + 7.0f) / 12.0f, 1e-4f);
  // Reach flows reach the run sums as the means of each year.
  EXPECT_NEAR(ch_aa_sums(reach_mon_slot::flow_in_cms, 1), 6.0f, 1e-5f);
  // The month and year sums are empty once their periods closed.
  EXPECT_EQ(hru_mon_sums(hs::precip_mm, 1), 0.0f);
  EXPECT_EQ(hru_yr_sums(hs::precip_mm, 1), 0.0f);
  EXPECT_EQ(basin_yr_sums(basin_slot::precip_mm), 0.0f);
  close_all_file_units();
  // Monthly and yearly basin lines: 10 + 12 + 7 months, 3 years.
  int32_t month_lines = 0, year_lines = 0;
  for (const std::string& l : read_lines("output.std")) {
    const std::string head = l.substr(0, 5);
    if (l.size() != 135 || head[4] < '0' || head[4] > '9' ||
        head.find_first_not_of(" 0123456789") != std::string::npos)
      continue;
    const int32_t period = std::stoi(head);
    (period <= 12 ? month_lines : year_lines) += 1;
  }
  EXPECT_EQ(month_lines, 29);
  EXPECT_EQ(year_lines, 3);
}

TEST(CloseOutCalendar, AverageMonthDividesByTheTimesEachMonthWasPrinted) {
  SetupScratchDirectory dir("avemonth");
  prepare_state();
  print_code = 2;
  open_files_and_headers();
  drive({2003, 2, 0, 0, 0});
  write_average_annual_summaries();
  close_all_file_units();
  const Lines std_lines = read_lines("output.std");
  std::size_t at = 0;
  while (at < std_lines.size() &&
         std_lines[at].find("AVE MONTHLY BASIN VALUES") == std::string::npos)
    ++at;
  ASSERT_LT(at + 16, std_lines.size());
  // February of 2003 and 2004: 57 mm over 2 Februaries.
  EXPECT_EQ(std_lines[at + 5].substr(0, 14), "    2    28.50");
  EXPECT_EQ(std_lines[at + 4].substr(0, 14), "    1    31.00");
}

// ---- Channel dimensions at the year end ----

TEST(CloseOutYear, ChannelDimensionsListTheReachesOfTheRouteCommands) {
  SetupScratchDirectory dir("chandeg");
  prepare_state();
  basin_channel_change_flag = 1;
  cmd_icode(1) = command_code::subbasin;
  cmd_icode(2) = command_code::route;
  cmd_inum1(2) = 2;
  cmd_icode(3) = command_code::end_of_list;
  ch_bankfull_depth_m(2) = 1.5f;
  ch_width_m(2, 2) = 8.0f;
  ch_slope(2, 2) = 0.002f;
  open_files_and_headers();
  drive({2003, 1, 0, 360, 0});
  close_all_file_units();
  const Lines lines = read_lines("chan.deg");
  ASSERT_GE(lines.size(), 4u);
  const Lines tail(lines.end() - 4, lines.end());
  EXPECT_EQ(tail, (Lines{"", " Year End 2003 Channel Dimensions ",
                         " Reach    Depth (m)  Width (m)  Slope (m/m)",
                         "   2      1.5000      8.0000      0.0020"}));
}

// ---- End-of-run report ----

std::size_t find_line(const Lines& lines, const std::string& text, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return i;
  return lines.size();
}

TEST(FinalReport, PondBudgetAndYieldLossesPerWatershedAreaAndCropAverages) {
  SetupScratchDirectory dir("report");
  prepare_state();
  print_code = 2;
  basin_area_ha = 1000.0f;
  open_files_and_headers();
  // One whole printed year, 2003.
  num_sim_years = 1;
  cur_year = 2004;
  first_year_start_day = 0;
  last_year_end_day = 0;
  output_skip_years = 0;
  nonleap_flag = 1;
  basin_aa_sums(basin_slot::pnd_evap_m3) = 50000.0f;
  basin_aa_sums(basin_slot::pnd_sed_in_t) = 200.0f;
  basin_aa_sums(basin_slot::pnd_retained_m3) = 20000.0f;
  basin_aa_sums(basin_slot::pnd_sed_retained_t) = 100.0f;
  basin_aa_sums(basin_slot::res_retained_m3) = 30000.0f;
  basin_aa_sums(basin_slot::res_sed_deposit_t) = 300.0f;
  res_aa_sums(res_sum_slot::evap_m3, 1) = 50000.0f;
  hru_rotation_years(1) = 1;
  crop_yield_sum_kg_ha(1, 1, 1) = 5000.0f;  // no completed season
  crop_season_count(1, 1, 1) = 0;
  crop_yield_sum_kg_ha(1, 2, 1) = 10000.0f;  // two seasons
  crop_season_count(1, 2, 1) = 2;
  write_average_annual_summaries();
  close_all_file_units();

  EXPECT_FLOAT_EQ(hru_rot_crop_avg_yield_kg_ha(1, 1, 1), 0.0f);
  EXPECT_NEAR(hru_rot_crop_avg_yield_kg_ha(1, 2, 1), 10000.0f / (2.0f + 1e-6f), 1e-3f);
  const Lines lines = read_lines("output.std");
  const std::size_t pond = find_line(lines, "POND BUDGET");
  ASSERT_LT(pond + 8, lines.size());
  EXPECT_EQ(lines[pond + 1], "                   EVAPORATION =    5.000 MM");
  EXPECT_EQ(lines[pond + 6], "                        SEDIMENT =    0.200 T/HA");
  const std::size_t res = find_line(lines, "RESERVOIR BUDGET");
  EXPECT_EQ(lines[res + 1], "                   EVAPORATION =    5.000 MM");
  const std::size_t loss = find_line(lines, "YIELD LOSS FROM PONDS");
  ASSERT_LT(loss + 5, lines.size());
  EXPECT_EQ(lines[loss + 1], "                   WATER =   2.000 MM");
  EXPECT_EQ(lines[loss + 2], "                   SEDIMENT =   0.100 T/HA");
  EXPECT_EQ(lines[loss + 4], "                   WATER =   3.000 MM");
  EXPECT_EQ(lines[loss + 5], "                   SEDIMENT =   0.300 T/HA");
  const std::size_t crops = find_line(lines, "Average Crop Values");
  const std::size_t hru1 = find_line(lines, "HRU      1 Rot   1", crops);
  ASSERT_LT(hru1, lines.size());
  EXPECT_NE(lines[hru1].find("     0.0       0.0    5000.0"), std::string::npos) << lines[hru1];
}

TEST(PesticideSummary, AmountsInMgPerHaAndFinalStocksWeightedByArea) {
  SetupScratchDirectory dir("pestsum");
  prepare_state();
  open_files_and_headers();
  num_pest_used = 1;
  pest_used_db_id(1) = 2;
  pest_db_names(2) = "Metolachlor EC 96";
  basin_aa_pest_applied(1) = 0.5f;
  basin_aa_pest_sums(1, basin_pest_slot::leached_kg_ha) = 0.25f;
  hru_has_pesticide(1) = 1;
  hru_soil_layer_count(1) = 2;
  hru_foliage_pest_kg_ha(1, 1) = 2.0f;
  sol_pest_kg_ha(1, 1, 1) = 1.0f;
  sol_pest_kg_ha(1, 1, 2) = 1.0f;
  hru_foliage_pest_kg_ha(1, 2) = 5.0f;  // an HRU without pesticide operations: left out
  write_pesticide_summary();
  close_all_file_units();
  const Lines lines = read_lines("output.std");
  const std::size_t at = find_line(lines, "AVERAGE ANNUAL PESTICIDE SUMMARY DATA");
  ASSERT_LT(at + 9, lines.size());
  EXPECT_EQ(lines[at], "AVERAGE ANNUAL PESTICIDE SUMMARY DATA, PESTICIDE #  2: Metolachlor EC 9");
  EXPECT_EQ(lines[at + 1], "                   APPLIED =     500000.0000 mg/ha");
  EXPECT_EQ(lines[at + 5],
            "                   LEACHED OUT OF SOIL PROFILE =     250000.0000 mg/ha");
  EXPECT_EQ(lines[at + 8],
            "                   FINAL AMOUNT OF PESTICIDE ON PLANT =    1000000.0000 mg/ha");
  EXPECT_EQ(lines[at + 9],
            "                   FINAL AMOUNT OF PESTICIDE IN GROUND =    1000000.0000 mg/ha");
}

}  // namespace

namespace {

// ---- Which file a run writes ----

TEST(OutputRouting, SecondRunOfSpecialProjectOneWritesTheOutput2Files) {
  struct Case {
    int32_t run, special;
    const char* std_file;  // the watershed report, "" for none
    const char* hru_file;
    const char* rch_file;
  };
  const Case cases[] = {
      {1, 0, "output.std", "output.hru", "output.rch"},
      {1, 1, "output.std", "output2.hru", "output2.rch"},
      {2, 1, "output2.std", "output2.hru", "output2.rch"},
      {2, 0, "", "", ""},  // a further forecast run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.run) + " " + std::to_string(c.special));
    SetupScratchDirectory dir("routing");
    prepare_state();
    special_project_code = c.special;
    open_files_and_headers();
    cur_run = c.run;
    cur_hru = 1;
    cur_cmd_inum1 = 1;
    cur_day = 15;
    cur_sim_year = 1;
    write_annual_summary_header();
    write_hru_daily_table();
    close_day();
    close_all_file_units();
    const auto lines_of = [](const char* f) {
      return molv::testing::file_exists(f) ? read_lines(f).size() : 0u;
    };
    for (const char* f : {"output.std", "output2.std"}) {
      // The report holds the header block and the daily basin line when it is the run's.
      const bool mine = std::string(f) == c.std_file;
      EXPECT_EQ(lines_of(f) > 0 && read_lines(f).back().substr(0, 5) == "   15", mine) << f;
    }
    for (const char* f : {"output.hru", "output2.hru"})
      EXPECT_EQ(lines_of(f),
                std::string(f) == c.hru_file ? 10u : (molv::testing::file_exists(f) ? 9u : 0u))
          << f;
    for (const char* f : {"output.rch", "output2.rch"})
      EXPECT_EQ(lines_of(f),
                std::string(f) == c.rch_file ? 11u : (molv::testing::file_exists(f) ? 9u : 0u))
          << f;
  }
}

TEST(OutputRouting, SpecialProjectTwoLinesEndWithTheYear) {
  SetupScratchDirectory dir("sp2");
  prepare_state();
  special_project_code = 2;
  select(hru_out_cols, num_hru_out_cols, {1, 67});
  select(reach_out_cols, num_reach_out_cols, {2});
  open_files_and_headers();
  cur_year = 2002;
  cur_hru = 1;
  cur_cmd_inum1 = 1;
  cur_day = 15;
  set_hru_day_values();
  write_hru_daily_table();
  write_reach_daily_table();
  close_all_file_units();
  const Lines hru = table_lines("output.hru");
  ASSERT_EQ(hru.size(), 1u);
  // Both values in F10.3, the bacteria count too, then a blank and the year.
  EXPECT_EQ(hru[0].substr(43), "    12.500  1500.000 2002");
  const Lines rch = table_lines("output.rch");
  ASSERT_EQ(rch.size(), 2u);
  EXPECT_EQ(rch[0].size(), 37u + 12u + 5u);
  EXPECT_EQ(rch[0].substr(49), " 2002");
  // "hru.dat" of this layout: every value one F10.3 field after the other.
  const std::vector<Position> pos = read_positions("hru.dat");
  ASSERT_EQ(pos.size(), 2u);
  EXPECT_EQ(pos[1].column, 53);
}

}  // namespace

namespace {

// ---- Daily lines ----

TEST(DailyTables, BasinLineSedimentPerHectareAndPesticideLinesOnlyWithALoad) {
  SetupScratchDirectory dir("daily");
  prepare_state();
  pesticide_output_flag = 1;
  open_files_and_headers();
  num_pest_used = 1;
  hru_has_pesticide(1) = 1;  // with a load today
  hru_has_pesticide(2) = 1;  // without
  hru_day_pest_sums(1, 1, 1) = 2.5e6f;
  hru_day_pest_sums(1, 2, 1) = 0.5e6f;
  basin_day_sums(basin_slot::sed_yield) = 2.0f;  // t, over 100 ha
  basin_day_sums(basin_slot::precip_mm) = 12.25f;
  cur_year = 2002;
  cur_day = 15;
  cur_index = 15;
  close_day();
  close_all_file_units();

  const Lines std_lines = read_lines("output.std");
  const std::string& line = std_lines.back();
  EXPECT_EQ(line.size(), 131u);
  EXPECT_EQ(line.substr(0, 12), "   15  12.25");
  EXPECT_EQ(line.substr(75, 7), "   0.02");  // SED YIELD, t/ha
  EXPECT_FLOAT_EQ(basin_mon_sums(basin_slot::sed_yield), 2.0f / (100.0f + 1e-6f));
  EXPECT_FLOAT_EQ(basin_mon_sums(basin_slot::precip_mm), 12.25f);
  EXPECT_FLOAT_EQ(hru_mon_pest_sums(1, 1, 1), 2.5e6f);

  Lines pst;
  for (const std::string& l : read_lines("output.pst"))
    if (l.size() > 16 && l.substr(0, 15) == "    1 2002  15 ") pst.push_back(l);
  ASSERT_EQ(pst.size(), 1u);
  EXPECT_EQ(pst[0], "    1 2002  15       0.2500E+07       0.5000E+06");
  for (const std::string& l : read_lines("output.pst")) EXPECT_NE(l.substr(0, 6), "    2 ") << l;
}

TEST(DailyTables, ImpoundmentLineOfAPondHru) {
  SetupScratchDirectory dir("wtr");
  prepare_state();
  open_files_and_headers();
  hru_pond_drain_frac(1) = 0.5f;  // HRU 1 has a pond
  hru_pothole_hru(2) = 1;         // HRU 2 drains to another's pothole: no line
  pnd_volume_m3(1) = 12345678.0f;
  pnd_org_n_kg(1) = 12345.678f;  // 1 mg/L
  wet_volume_m3(1) = 0.5f;       // 1 m3 or less: no concentrations
  wet_org_n_kg(1) = 3.0f;
  day_pnd_evap_m3 = 500.0f;  // over 50 ha: 1 mm
  day_plant_et_mm = 2.5f;
  for (cur_hru = 1; cur_hru <= 2; ++cur_hru) {
    cur_cmd_inum1 = cur_hru;
    cur_day = 15;
    write_impoundment_daily_table();
  }
  close_all_file_units();
  const Lines wtr = table_lines("output.wtr");
  ASSERT_EQ(wtr.size(), 1u);
  const std::string& l = wtr[0];
  EXPECT_EQ(l.substr(0, 4), "BARR");
  EXPECT_EQ(l.substr(4, 5), "    1");
  // Columns: the area from 34, then value k from 44 + 10 (k - 1).
  const auto value = [&](int32_t k) { return l.substr(static_cast<std::size_t>(33 + 10 * k), 10); };
  EXPECT_EQ(value(4), "     1.000");   // pond evaporation
  EXPECT_EQ(value(8), "0.1235E+08");   // pond volume
  EXPECT_EQ(value(9), "     1.000");   // pond organic N, mg/L
  EXPECT_EQ(value(22), "0.5000E+00");  // wetland volume
  EXPECT_EQ(value(23), "     0.000");  // no concentration for 1 m3 or less
  EXPECT_EQ(value(39), "     2.500");  // plant transpiration
  EXPECT_EQ(l.size(), 43u + 10u * 40u);
}

TEST(DailyTables, SoilNutrientLinesOfEachHru) {
  SetupScratchDirectory dir("sol");
  prepare_state();
  open_soil_nutrient_table();
  open_files_and_headers();
  hru_soil_layer_count(1) = 2;
  hru_soil_layer_count(2) = 1;
  for (int32_t l = 1; l <= 2; ++l) {
    sol_no3(l, 1) = 10.0f;
    sol_stable_org_n(l, 1) = 1000.0f;
    sol_n(l, 1) = 0.125f;
  }
  sol_no3(1, 2) = 3.0f;
  sol_rsd(1, 1) = 1500.0f;
  hru_daily_cn(1) = 72.5f;
  cur_index = 15;
  write_soil_nutrient_daily_table();
  carbon_model_flag = 1;
  write_soil_nutrient_daily_table();
  close_all_file_units();
  Lines sol;
  for (const std::string& l : read_lines("output.sol"))
    if (l.substr(0, 6) == "SOL   ") sol.push_back(l);
  ASSERT_EQ(sol.size(), 4u);
  EXPECT_EQ(sol[0], "SOL     15   1    1500.00      0.00     20.00   2000.00      0.00     72.50");
  EXPECT_EQ(sol[1], "SOL     15   2       0.00      0.00      3.00      0.00      0.00      0.00");
  // Under the carbon model the organic N column sums the percentages.
  EXPECT_EQ(sol[2].substr(45, 10), "      0.25");
}

}  // namespace
