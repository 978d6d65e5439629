#include "input/record_files.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <span>
#include <string>

#include "common/value_range.hpp"
#include "input/input_warning.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput monthly_record_file;
TextInput annual_record_file;
TextInput constant_record_file;

namespace {

constexpr int32_t title_lines = 6;
constexpr std::size_t load_count = 18;
using Loads = std::array<float, load_count>;

namespace vr = value_range;

// The loads of a row in the record-file column order, each a daily mass,
// volume or count (line and place on the line given where a row is read).
constexpr std::array<FieldRange, load_count> load_ranges{
    free_form_field(0, "the water load, m3/day", vr::non_negative),
    free_form_field(0, "the sediment load, t/day", vr::non_negative),
    free_form_field(0, "the organic N load, kg/day", vr::non_negative),
    free_form_field(0, "the organic P load, kg/day", vr::non_negative),
    free_form_field(0, "the nitrate N load, kg/day", vr::non_negative),
    free_form_field(0, "the ammonia N load, kg/day", vr::non_negative),
    free_form_field(0, "the nitrite N load, kg/day", vr::non_negative),
    free_form_field(0, "the mineral P load, kg/day", vr::non_negative),
    free_form_field(0, "the CBOD load, kg/day", vr::non_negative),
    free_form_field(0, "the dissolved oxygen load, kg/day", vr::non_negative),
    free_form_field(0, "the chlorophyll-a load, kg/day", vr::non_negative),
    free_form_field(0, "the soluble pesticide load, mg/day", vr::non_negative),
    free_form_field(0, "the sorbed pesticide load, mg/day", vr::non_negative),
    free_form_field(0, "the persistent bacteria load, count/day", vr::non_negative),
    free_form_field(0, "the less-persistent bacteria load, count/day", vr::non_negative),
    free_form_field(0, "the load of metal 1, kg/day", vr::non_negative),
    free_form_field(0, "the load of metal 2, kg/day", vr::non_negative),
    free_form_field(0, "the load of metal 3, kg/day", vr::non_negative),
};

// The constant record's row: line 7, the water load first.
constexpr int32_t constant_row_line = title_lines + 1;
constexpr std::array<FieldRange, load_count> constant_ranges = [] {
  std::array<FieldRange, load_count> t = load_ranges;
  for (std::size_t k = 0; k < load_count; ++k) {
    t[k].line = constant_row_line;
    t[k].position = static_cast<int32_t>(k) + 1;
  }
  return t;
}();

// The date values of a row of a monthly or annual record: the rows from
// the first one of the first simulated year on fill the months (or years)
// in their order, each dated with the one it fills (check_row_date); the
// rows before it are passed over, their dates not examined.
constexpr FieldRange row_month = free_form_field(
    0, "the month of the row",
    ValueRange{-FLT_MAX, FLT_MAX,
               "any whole number on a row up to the first one of the first simulated year "
               "(which fills January); after it the month the row fills, one row a month in "
               "order",
               true},
    1);
constexpr FieldRange monthly_row_year = free_form_field(
    0, "the year of the row",
    ValueRange{-FLT_MAX, FLT_MAX,
               "any whole number on the rows before the first one of the first simulated year "
               "(passed over); from it on the year of the month the row fills",
               true},
    2);
constexpr FieldRange annual_row_year = free_form_field(
    0, "the year of the row",
    ValueRange{-FLT_MAX, FLT_MAX,
               "any whole number on the rows before the first one of the first simulated year "
               "(passed over); from it on the year the row fills, one row a year in order",
               true},
    1);

// A row's fields: its date values, then the 18 loads.
template <std::size_t dates>
constexpr std::array<FieldRange, dates + load_count> dated_row_ranges(
    const std::array<FieldRange, dates>& date_fields) {
  std::array<FieldRange, dates + load_count> t{};
  for (std::size_t k = 0; k < dates; ++k) t[k] = date_fields[k];
  for (std::size_t k = 0; k < load_count; ++k) {
    t[dates + k] = load_ranges[k];
    t[dates + k].position = static_cast<int32_t>(dates + k) + 1;
  }
  return t;
}
constexpr auto monthly_row_ranges =
    dated_row_ranges<2>(std::array<FieldRange, 2>{row_month, monthly_row_year});
constexpr auto annual_row_ranges = dated_row_ranges<1>(std::array<FieldRange, 1>{annual_row_year});

// The tables of each kind in the record-file column order.
const std::array<Array<float, 3>*, load_count>& monthly_tables() {
  static const std::array<Array<float, 3>*, load_count> t{
      &rec_mon_flow_m3,    &rec_mon_sed_t,     &rec_mon_orgn_kg, &rec_mon_orgp_kg,
      &rec_mon_no3_kg,     &rec_mon_nh3_kg,    &rec_mon_no2_kg,  &rec_mon_minp_kg,
      &rec_mon_cbod_kg,    &rec_mon_disox_kg,  &rec_mon_chla_kg, &rec_mon_solpst_mg,
      &rec_mon_sorpst_mg,  &rec_mon_bactp,     &rec_mon_bactlp,  &rec_mon_cmetal1_kg,
      &rec_mon_cmetal2_kg, &rec_mon_cmetal3_kg};
  return t;
}

const std::array<Array<float, 2>*, load_count>& annual_tables() {
  static const std::array<Array<float, 2>*, load_count> t{
      &rec_yr_flow_m3,    &rec_yr_sed_t,      &rec_yr_orgn_kg,   &rec_yr_orgp_kg, &rec_yr_no3_kg,
      &rec_yr_nh3_kg,     &rec_yr_no2_kg,     &rec_yr_minp_kg,   &rec_yr_cbod_kg, &rec_yr_disox_kg,
      &rec_yr_chla_kg,    &rec_yr_solpst_mg,  &rec_yr_sorpst_mg, &rec_yr_bactp,   &rec_yr_bactlp,
      &rec_yr_cmetal1_kg, &rec_yr_cmetal2_kg, &rec_yr_cmetal3_kg};
  return t;
}

const std::array<Array<float, 1>*, load_count>& constant_tables() {
  static const std::array<Array<float, 1>*, load_count> t{
      &rec_cnst_flow_m3,    &rec_cnst_sed_t,     &rec_cnst_orgn_kg, &rec_cnst_orgp_kg,
      &rec_cnst_no3_kg,     &rec_cnst_nh3_kg,    &rec_cnst_no2_kg,  &rec_cnst_minp_kg,
      &rec_cnst_cbod_kg,    &rec_cnst_disox_kg,  &rec_cnst_chla_kg, &rec_cnst_solpst_mg,
      &rec_cnst_sorpst_mg,  &rec_cnst_bactp,     &rec_cnst_bactlp,  &rec_cnst_cmetal1_kg,
      &rec_cnst_cmetal2_kg, &rec_cnst_cmetal3_kg};
  return t;
}

void store_monthly(const int32_t& r, const int32_t& y, const int32_t& m, const Loads& v) {
  const auto& t = monthly_tables();
  for (std::size_t k = 0; k < load_count; ++k) (*t[k])(r, y, m) = v[k];
}

void store_annual(const int32_t& r, const int32_t& y, const Loads& v) {
  const auto& t = annual_tables();
  for (std::size_t k = 0; k < load_count; ++k) (*t[k])(r, y) = v[k];
}

// One dated row of a monthly or annual record file. Every row starts from
// zero, so the loads a faulty row does not reach are 0.
struct DatedRow {
  int32_t month = 0;
  int32_t year = 0;
  Loads loads{};
};

// Reads the next row ("month year loads" when with_month, else "year
// loads"). A row with a value that cannot be converted counts as read and
// is reported; false at the end of the file.
bool read_dated_row(TextInput& f, const bool& with_month, DatedRow& row) {
  row = DatedRow{};
  const std::span<float> loads(row.loads);
  // The places of the date values and the loads, as read.
  std::array<ValuePlace, 2 + load_count> places{};
  const std::size_t dates = with_month ? 2 : 1;
  f.record_value_places(std::span<ValuePlace>(places.data(), dates + load_count));
  const ReadStatus status =
      with_month ? f.try_read_list(row.month, row.year, loads) : f.try_read_list(row.year, loads);
  if (status == ReadStatus::end_of_file) return false;
  if (status == ReadStatus::bad_value)
    write_input_warning(f.name(), f.line_number(), f.failed_value(),
                        "the value cannot be converted; the loads after it are taken as 0");
  if (with_month && status == ReadStatus::ok)
    check_range(f.name(), row_month, row.month, 1, f.line_number());
  check_record_loads(f, loads, std::span<const ValuePlace>(places.data() + dates, load_count));
  return true;
}

// A row after the first simulated year's first stands for the month (of
// a monthly record) and the year of its place in the table: one row a
// month, or a year, from the first simulated year on.
void check_row_date(const TextInput& f, const DatedRow& row, const int32_t& year_index,
                    const int32_t& month) {
  const int32_t year = cur_year + year_index - 1;
  const bool monthly = month > 0;
  if (row.year == year && (!monthly || row.month == month)) return;
  const std::string written =
      monthly ? "month " + std::to_string(row.month) + " of " + std::to_string(row.year)
              : "year " + std::to_string(row.year);
  const std::string wanted = monthly
                                 ? "month " + std::to_string(month) + " of " + std::to_string(year)
                                 : "year " + std::to_string(year);
  raise_input_error(f.name(), f.line_number(), written,
                    "the row stands for " + wanted + " (one row a " + (monthly ? "month" : "year") +
                        " from the first simulated year on): a row is missing or one too many "
                        "before it, or its date is wrong");
}

[[noreturn]] void raise_missing_first_year(const TextInput& f) {
  raise_input_error(f.name(), f.line_number(), std::to_string(cur_year),
                    "the record holds no row of the first simulated year");
}

// The year indexes a record table can hold for this run: the simulated years
// and two more, as far as the table reaches.
int32_t last_year_index(const int32_t& table_years) {
  return std::max(0, std::min(num_sim_years + 2, table_years));
}

}  // namespace

std::span<const FieldRange> record_load_ranges() { return load_ranges; }
std::span<const FieldRange> constant_record_file_ranges() { return constant_ranges; }
std::span<const FieldRange> monthly_record_file_ranges() { return monthly_row_ranges; }
std::span<const FieldRange> annual_record_file_ranges() { return annual_row_ranges; }

void check_record_loads(const TextInput& in, std::span<const float> loads,
                        std::span<const ValuePlace> places) {
  for (std::size_t k = 0; k < loads.size() && k < load_count; ++k) {
    FieldRange field = load_ranges[k];
    const ValuePlace at = k < places.size() ? places[k] : ValuePlace{};
    field.position = std::max(at.place, 1);
    check_range(in.name(), field, loads[k], 1, at.line > 0 ? at.line : in.line_number());
  }
}

void read_monthly_record_file() {
  TextInput& f = monthly_record_file;
  const int32_t r = cur_index;
  f.skip_lines(title_lines);

  // Rows before the first simulated year pass through January of year 1.
  DatedRow row;
  do {
    if (!read_dated_row(f, true, row)) raise_missing_first_year(f);
    store_monthly(r, 1, 1, row.loads);
  } while (row.year != cur_year);

  const int32_t last_year = last_year_index(rec_mon_flow_m3.extent(2));
  for (int32_t y = 1; y <= last_year; ++y) {
    for (int32_t m = (y == 1 ? 2 : 1); m <= 12; ++m) {
      if (!read_dated_row(f, true, row)) {
        if (y <= num_sim_years)
          write_input_warning(f.name(), f.line_number(), "",
                              "the record ends before month " + std::to_string(m) +
                                  " of simulated year " + std::to_string(y) +
                                  "; the later months have no loads");
        f.close();
        return;
      }
      check_row_date(f, row, y, m);
      store_monthly(r, y, m, row.loads);
    }
  }
  f.close();
}

void read_annual_record_file() {
  TextInput& f = annual_record_file;
  const int32_t r = cur_index;
  f.skip_lines(title_lines);

  DatedRow row;
  do {
    if (!read_dated_row(f, false, row)) raise_missing_first_year(f);
    store_annual(r, 1, row.loads);
  } while (row.year != cur_year);

  const int32_t last_year = last_year_index(rec_yr_flow_m3.extent(2));
  for (int32_t y = 2; y <= last_year; ++y) {
    if (!read_dated_row(f, false, row)) {
      if (y <= num_sim_years)
        write_input_warning(f.name(), f.line_number(), "",
                            "the record ends before simulated year " + std::to_string(y) +
                                "; the later years have no loads");
      break;
    }
    check_row_date(f, row, y, 0);
    store_annual(r, y, row.loads);
  }
  f.close();
}

void read_constant_record_file() {
  TextInput& f = constant_record_file;
  const int32_t r = cur_index;
  f.skip_lines(title_lines);
  Loads v{};
  // The row may run over several lines: each load is refused at the line
  // and place it was written at.
  std::array<ValuePlace, load_count> places{};
  f.record_value_places(places);
  f.read_list(std::span<float>(v));
  for (std::size_t k = 0; k < load_count; ++k) {
    FieldRange field = load_ranges[k];
    field.position = std::max(places[k].place, 1);
    check_range(f.name(), field, v[k], 1, places[k].line > 0 ? places[k].line : f.line_number());
  }
  const auto& t = constant_tables();
  for (std::size_t k = 0; k < load_count; ++k) (*t[k])(r) = v[k];
  f.close();
}

void scale_constant_records_for_special_project() {
  // Factors in the column order; the metals (last three) stay as read.
  static constexpr std::array<float, load_count> factor{0.5f, 0.5f, 0.25f, 0.5f, 0.75f, 0.5f,
                                                        0.5f, 0.5f, 0.5f,  0.5f, 0.5f,  0.5f,
                                                        0.5f, 0.5f, 0.5f,  1.0f, 1.0f,  1.0f};
  const auto& t = constant_tables();
  for (std::size_t k = 0; k < load_count; ++k) {
    if (factor[k] == 1.0f) continue;
    for (float& v : *t[k]) v *= factor[k];
  }
}

}  // namespace molv
