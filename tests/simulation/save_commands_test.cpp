// Save, save-concentrations and calibration-output commands: the lines they
// write for a storage location, daily, hourly and as monthly or annual
// means, and the location they leave for the commands after them.
#include "simulation/save_commands.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "input/command_files.hpp"
#include "simulation/calibration_output.hpp"
#include "simulation/record_commands.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

constexpr int32_t kLocation = 5;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Value i (from 0) of a line whose values stand in fields of `width`
// characters from column `first_column` (counted from 1).
double field(const std::string& line, int first_column, int width, int i) {
  // Column 14 with width 12 puts value 0 at offset 13 and value 1 at offset 25.
  const std::size_t at = static_cast<std::size_t>(first_column - 1 + width * i);
  EXPECT_LE(at + static_cast<std::size_t>(width), line.size()) << line;
  // EXPECT_LE notes the failure but goes on. A start past the end of the line would make substr
  // throw, so a number is returned that no check can accept.
  if (at >= line.size()) return -1.0e30;
  // A blank field gives 0 with strtod, where std::stod would throw.
  return std::strtod(line.substr(at, static_cast<std::size_t>(width)).c_str(), nullptr);
}

class SaveCommandsTest : public molv::testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    hyd_storage.fill(0.0f);
    hyd_storage_hourly.fill(0.0f);
    rec_daily_first_call.fill(1);
    // The sums and day counts are kept in the shared state. A test that ends within a month, such
    // as the one with 20 days, would otherwise add its days to the means of the next test.
    for (auto* a :
         {&cmd_save_mon_sums, &cmd_save_yr_sums, &cmd_autocal_mon_sums, &cmd_autocal_yr_sums})
      a->fill(0.0f);
    for (auto* a :
         {&cmd_save_mon_days, &cmd_save_yr_days, &cmd_autocal_mon_days, &cmd_autocal_yr_days})
      a->fill(0);
    rain_runoff_routing_option = routing_option::daily_curve_number;
    output_skip_years = 0;
    cur_sim_year = 1;
    cur_year = 2001;
    nonleap_flag = 1;
    year_start_day = 1;
    set_day(1);
    cur_cmd_ic = kLocation;
    cur_cmd_inum1 = 1;
    // For the concentration and calibration commands 0 asks for daily lines, 1 for hourly, 2 for
    // annual and 3 for monthly ones. The save command knows the hourly choice too and takes its
    // comma layout from cur_cmd_inum3.
    cur_cmd_inum2 = 0;
    cur_cmd_inum3 = 0;
  }
  void TearDown() override {
    close_command_files();
    ScratchDirectory::TearDown();
  }

  // The start-of-day month is recorded before the day's commands run.
  static void set_day(int32_t day) {
    cur_index = day;
    cur_day = day;
    compute_month_from_day_of_year();
    day_start_month = cur_month;
  }

  // A day of 1e5 m3 at the location with known loads.
  static void fill_known_day() {
    hyd_storage(hyd_slot::water_temp_c, kLocation) = 15.0f;  // temperature
    // With 1e5 m3 of water each kilogram makes 0.01 mg/L, so the expected values can be read off:
    // 50 kg of nitrate give 0.5 mg/L and 2 t of sediment give 20 mg/L.
    hyd_storage(hyd_slot::water_m3, kLocation) = 1.0e5f;     // water
    hyd_storage(hyd_slot::sediment_t, kLocation) = 2.0f;     // sediment
    hyd_storage(hyd_slot::org_n_kg, kLocation) = 10.0f;      // organic N
    hyd_storage(hyd_slot::org_p_kg, kLocation) = 2.0f;       // organic P
    hyd_storage(hyd_slot::no3_kg, kLocation) = 50.0f;        // nitrate
    hyd_storage(hyd_slot::min_p_kg, kLocation) = 3.0f;       // mineral P
    hyd_storage(hyd_slot::nh4_kg, kLocation) = 5.0f;         // ammonium
    hyd_storage(hyd_slot::no2_kg, kLocation) = 1.0f;         // nitrite
    hyd_storage(hyd_slot::bact_p, kLocation) = 5.0e9f;       // persistent bacteria
  }

  static std::string written(TextOutput& out, const std::string& name) {
    // Closing first brings buffered lines into the file before it is read.
    out.close();
    return read_file(name);
  }
};

TEST_F(SaveCommandsTest, SavedRecordFileIsReadBackByTheDailyRecordCommand) {
  // The header as the configuration reader writes it: title, two empty
  // lines, the label line; then two days saved.
  TextOutput& out = save_file(1);
  out.open("saved.day");
  for (const char* line : {"title 1", "title 2", "title 3", "", "", " DAY YEAR HR  labels"})
    out.write_line(line);
  // No value needs more than the five significant digits of the saved format, so nothing is lost
  // by rounding on the way through the file.
  const float day_loads[2][18] = {{1234.5f, 0.5f, 1.25f, 2.5f, 3.75f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f,
                                   9.5f, 10.5f, 11.5f, 1.5e9f, 2.5e8f, 0.125f, 0.25f, 0.375f},
                                  {4321.0f, 0.75f, 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f,
                                   8.0f, 9.0f, 10.0f, 3.0e9f, 4.0e8f, 1.0f, 2.0f, 3.0f}};
  using namespace hyd_slot;
  // The order is that of the columns in a record line, which saving and reading have to share.
  constexpr int32_t slots[18] = {water_m3,   sediment_t,  org_n_kg,     org_p_kg, no3_kg,
                                 nh4_kg,     no2_kg,      min_p_kg,     cbod_kg,  dis_ox_kg,
                                 chla_kg,    pest_sol_mg, pest_sorb_mg, bact_p,   bact_lp,
                                 metal_1_kg, metal_2_kg,  metal_3_kg};
  for (int32_t d = 1; d <= 2; ++d) {
    set_day(d);
    for (int32_t c = 0; c < 18; ++c) hyd_storage(slots[c], kLocation) = day_loads[d - 1][c];
    // The temperature is written behind the 18 loads, so the reader has to stop before it. A value
    // other than 0 makes a mistake visible.
    hyd_storage(hyd_slot::water_temp_c, kLocation) = 11.0f;
    save_hydrograph_loads();
  }
  // The same file is opened for reading below, so the writer has to let go of it first.
  out.close();

  // The first value stands under the first label, in column 14.
  const std::vector<std::string> lines = lines_of(read_file("saved.day"));
  ASSERT_EQ(lines.size(), 8u);
  // The hour is left blank in a daily line. The number after the year is therefore the water, just
  // as in a daily record file.
  EXPECT_EQ(lines[6].substr(0, 13), "   1 2001    ");
  EXPECT_EQ(lines[6].substr(13, 11), "0.12345E+04");

  TextInput& in = daily_record_file(1);
  in.open("saved.day");
  in.skip_lines(6);
  // The loads are read into the neighbouring location, so that values still standing in the saved
  // one cannot pass for values read back.
  cur_cmd_ic = kLocation + 1;
  for (int32_t d = 1; d <= 2; ++d) {
    set_day(d);
    read_daily_record();
    // The tolerance is a share of the value. For the organic N of day 2, which is 0, it is 0 too,
    // so that value has to come back exactly.
    for (int32_t c = 0; c < 18; ++c)
      EXPECT_NEAR(hyd_storage(slots[c], kLocation + 1), day_loads[d - 1][c],
                  1.0e-5f * day_loads[d - 1][c])
          << "day " << d << " column " << c + 1;
    EXPECT_EQ(hyd_storage(hyd_slot::water_temp_c, kLocation + 1), 0.0f)
        << "the temperature is not read back";
  }
}

TEST_F(SaveCommandsTest, SaveCommandLayoutsAndHourlyLines) {
  fill_known_day();
  // The day has 12.5 degrees and the hours have 7, so the last field shows which of the two a line
  // was made from.
  hyd_storage(hyd_slot::water_temp_c, kLocation) = 12.5f;
  struct Case {
    const char* what;
    int32_t routing, inum2, inum3;
    std::size_t lines;
    bool comma;
  };
  // Asking for hours is not enough: in the second case routing is daily, and the command falls
  // back to one daily line.
  const Case cases[] = {
      {"daily record layout", 0, 0, 0, 1, false},
      {"hourly asked without hourly routing: daily", 0, 1, 0, 1, false},
      {"hourly record layout", 3, 1, 0, 24, false},
      {"daily comma-separated", 0, 0, 1, 1, true},
      {"hourly comma-separated", 3, 1, 1, 24, true},
  };
  for (int32_t h = 1; h <= 24; ++h) {
    // The last line belongs to hour 24 and so holds 2400 m3, against 1e5 m3 in a daily line.
    hyd_storage_hourly(hyd_slot::water_m3, kLocation, h) = 100.0f * static_cast<float>(h);
    hyd_storage_hourly(hyd_slot::water_temp_c, kLocation, h) = 7.0f;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rain_runoff_routing_option = c.routing;
    cur_cmd_inum2 = c.inum2;
    cur_cmd_inum3 = c.inum3;
    // The file is opened anew for each case, so the count covers the lines of that case alone.
    save_file(2).open("save2.out");
    cur_cmd_inum1 = 2;
    save_hydrograph_loads();
    const std::vector<std::string> lines = lines_of(written(save_file(2), "save2.out"));
    ASSERT_EQ(lines.size(), c.lines);
    const bool hourly = c.lines == 24;
    const std::string& last = lines.back();
    if (c.comma) {
      // 18 values each followed by a comma, then the temperature; no date.
      EXPECT_EQ(last.size(), 18u * 12u + 11u);
      EXPECT_EQ(last.substr(0, 12), hourly ? "0.24000E+04," : "0.10000E+06,");
      EXPECT_EQ(last.substr(18 * 12), hourly ? "        7.0" : "       12.5");
    } else {
      // Hours are written from 0 to 23, so hour 24 of the storage appears as 23.
      EXPECT_EQ(last.substr(0, 13), hourly ? "   1 2001 23 " : "   1 2001    ");
      EXPECT_DOUBLE_EQ(field(last, 14, 12, 0), hourly ? 2400.0 : 1.0e5);
      EXPECT_EQ(last.substr(13 + 18 * 12), hourly ? "        7.0" : "       12.5");
    }
  }
}

TEST_F(SaveCommandsTest, CommandsWithoutAFileWriteNothingAndFailNothing) {
  fill_known_day();
  // None of these numbers has an open file. The output commands pass over them in silence, whereas
  // the record commands throw InputError for a number out of range.
  for (int32_t n : {0, 11, -3}) {
    cur_cmd_inum1 = n;
    EXPECT_NO_THROW(save_hydrograph_loads());
  }
  for (int32_t n : {0, 51}) {
    cur_cmd_inum1 = n;
    EXPECT_NO_THROW(save_hydrograph_concentrations());
  }
  // Numbers 71 to 100 have no "autocal" file.
  for (int32_t n : {0, 71, 100}) {
    cur_cmd_inum1 = n;
    EXPECT_NO_THROW(write_calibration_concentrations());
  }
}

TEST_F(SaveCommandsTest, ConcentrationAndCalibrationDailyValues) {
  fill_known_day();
  concentration_file(1).open("conc1.out");
  calibration_output_file(1).open("autocal1.out");
  save_hydrograph_concentrations();
  write_calibration_concentrations();
  const std::vector<std::string> conc = lines_of(written(concentration_file(1), "conc1.out"));
  const std::vector<std::string> cal =
      lines_of(written(calibration_output_file(1), "autocal1.out"));
  ASSERT_EQ(conc.size(), 1u);
  ASSERT_EQ(cal.size(), 1u);
  EXPECT_EQ(conc[0].substr(0, 15), " 2001    1   00");
  EXPECT_EQ(cal[0].substr(0, 13), " 2001    1   ");

  struct Column {
    int number;  // 1-based
    double concentration, calibration;
  };
  // A concentration of -1 marks a column that the concentration line does not have. Stored
  // bacteria of 5e9 in 1e5 m3, or 1e8 litres, make 50 per litre in the calibration line. Total N
  // is 10 + 5 + 50 + 1 = 66 kg, which gives 0.66 mg/L, and total P is 5 kg.
  const Column columns[] = {
      {1, 1.16, 1.16},    // 1e5 m3 in a day: 1.157 m3/s
      {2, 20.0, 20.0},    // sediment, mg/L
      {3, 0.1, 0.1},      // organic N
      {5, 0.5, 0.5},      // 50 kg nitrate in 1e5 m3
      {6, 0.05, 0.05},    // ammonium
      {14, 5.0e9, 50.0},  // bacteria: as stored / per litre
      {19, 15.0, 15.0},   // temperature
      {20, -1.0, 0.15},   // organic N + ammonium
      {21, -1.0, 0.66},   // total N
      {22, -1.0, 0.05},   // total P
  };
  for (const auto& c : columns) {
    SCOPED_TRACE("column " + std::to_string(c.number));
    if (c.concentration >= 0.0) {
      EXPECT_NEAR(field(conc[0], 16, 11, c.number - 1), c.concentration, 1.0e-3 * c.concentration);
    }
    EXPECT_NEAR(field(cal[0], 14, 11, c.number - 1), c.calibration, 1.0e-3 * c.calibration);
  }
  // There are 19 values of 11 characters here and 22 in the calibration line, which adds the three
  // sums.
  EXPECT_EQ(conc[0].size(), 15u + 19u * 11u);
  EXPECT_EQ(cal[0].size(), 13u + 22u * 11u);
}

TEST_F(SaveCommandsTest, DayWithoutWaterWritesZerosTemperatureIncluded) {
  hyd_storage(hyd_slot::water_temp_c, kLocation) = 9.0f;
  // So little water counts as none. Dividing the 4 kg of nitrate by it would give 40000 mg/L.
  hyd_storage(hyd_slot::water_m3, kLocation) = 0.1f;
  hyd_storage(hyd_slot::no3_kg, kLocation) = 4.0f;
  concentration_file(1).open("conc1.out");
  calibration_output_file(1).open("autocal1.out");
  save_hydrograph_concentrations();
  write_calibration_concentrations();
  const std::string conc = lines_of(written(concentration_file(1), "conc1.out")).at(0);
  const std::string cal = lines_of(written(calibration_output_file(1), "autocal1.out")).at(0);
  for (int i = 0; i < 19; ++i) EXPECT_EQ(conc.substr(15 + 11 * i, 11), "  0.000E+00") << i;
  for (int i = 0; i < 22; ++i) EXPECT_EQ(cal.substr(13 + 11 * i, 11), "  0.000E+00") << i;
}

TEST_F(SaveCommandsTest, DailyConcentrationsOfHourlyRoutingLeaveTheLocationAsItWas) {
  rain_runoff_routing_option = routing_option::subdaily_hourly_routing;
  fill_known_day();
  for (int32_t h = 1; h <= 24; ++h) {
    // The hours add up to 48000 m3 while the daily slot holds 1e5 m3, so the line shows which of
    // them was used.
    hyd_storage_hourly(hyd_slot::water_m3, kLocation, h) = h <= 12 ? 1000.0f : 3000.0f;
    hyd_storage_hourly(hyd_slot::water_temp_c, kLocation, h) = h <= 12 ? 10.0f : 20.0f;
    hyd_storage_hourly(hyd_slot::no3_kg, kLocation, h) = 1.0f;
  }
  // Copied before the command runs, because the line is worked out from the hours and those
  // results must not stay in the daily slots.
  const LoadVector before = daily_load_vector(kLocation);
  concentration_file(1).open("conc1.out");
  save_hydrograph_concentrations();
  EXPECT_EQ(daily_load_vector(kLocation), before)
      << "the next command reads the location as it was";

  // The line comes from the sums of the hours: 48000 m3, 24 kg nitrate and
  // the flow-weighted temperature (12 x 1000 x 10 + 12 x 3000 x 20) / 48000.
  const std::string line = lines_of(written(concentration_file(1), "conc1.out")).at(0);
  EXPECT_NEAR(field(line, 16, 11, 0), 48000.0 / 86400.0, 1.0e-3);
  // 24 kg are 24000 g, and g/m3 equals mg/L, so the result is 0.5 mg/L. The daily slots would have
  // given the same figure, so the flow above and the temperature below are what tell the two
  // sources apart.
  EXPECT_NEAR(field(line, 16, 11, 4), 24.0 * 1000.0 / 48000.0, 1.0e-3);
  EXPECT_NEAR(field(line, 16, 11, 18), 17.5, 1.0e-2);
}

TEST_F(SaveCommandsTest, HourlyConcentrationLinesOnlyUnderHourlyRouting) {
  for (int32_t h = 1; h <= 24; ++h) {
    // 3600 m3 in an hour are 1 m3/s and 3.6e6 litres, so 7.2e6 bacteria make 2 per litre.
    hyd_storage_hourly(hyd_slot::water_m3, kLocation, h) = 3600.0f;
    hyd_storage_hourly(hyd_slot::bact_p, kLocation, h) = 7.2e6f;
  }
  cur_cmd_inum2 = 1;
  // Under daily routing these two commands write no line at all when hours are asked for, unlike
  // the save command, which falls back to a daily line.
  for (int32_t routing : {0, 3}) {
    SCOPED_TRACE("routing option " + std::to_string(routing));
    rain_runoff_routing_option = routing;
    concentration_file(1).open("conc1.out");
    calibration_output_file(1).open("autocal1.out");
    save_hydrograph_concentrations();
    write_calibration_concentrations();
    const std::vector<std::string> conc = lines_of(written(concentration_file(1), "conc1.out"));
    const std::vector<std::string> cal =
        lines_of(written(calibration_output_file(1), "autocal1.out"));
    ASSERT_EQ(conc.size(), routing == 3 ? 24u : 0u);
    ASSERT_EQ(cal.size(), conc.size());
    if (routing != 3) continue;
    EXPECT_EQ(conc[23].substr(0, 13), " 2001    1 23");
    EXPECT_EQ(cal[0].substr(0, 13), " 2001    1  0");
    // An hourly line has 13 characters before its values, not the 15 of a daily one, so its fields
    // start in column 14.
    EXPECT_EQ(conc[0].size(), 13u + 19u * 11u);
    EXPECT_NEAR(field(conc[5], 14, 11, 0), 1.0, 1.0e-3);   // 3600 m3 in an hour
    // Hourly concentration lines give bacteria per litre, while the daily line of the same command
    // gives them as stored.
    EXPECT_NEAR(field(conc[5], 14, 11, 13), 2.0, 1.0e-3);  // bacteria per litre
    EXPECT_NEAR(field(cal[5], 14, 11, 13), 2.0, 1.0e-3);
  }
}

TEST_F(SaveCommandsTest, OutputCommandsWaitForTheYearsExcludedFromOutput) {
  fill_known_day();
  // The run is in its first year, which this setting excludes from output. It holds back the two
  // concentration commands but not the save command, whose files can serve as input for another
  // run.
  output_skip_years = 1;
  save_file(1).open("save1.out");
  concentration_file(1).open("conc1.out");
  calibration_output_file(1).open("autocal1.out");
  save_hydrograph_loads();
  save_hydrograph_concentrations();
  write_calibration_concentrations();
  EXPECT_EQ(lines_of(written(save_file(1), "save1.out")).size(), 1u) << "saved in skipped years";
  EXPECT_TRUE(read_file("conc1.out").empty());
  EXPECT_TRUE(read_file("autocal1.out").empty());
}

TEST_F(SaveCommandsTest, MonthlyAndAnnualLinesHoldTheMeansOfTheSimulatedDays) {
  struct Case {
    const char* what;
    int32_t inum2, first_day, last_day, year;
    int32_t nonleap;
    const char* tag;
  };
  // The last day decides when a line is written: February ends on day 60 in a leap year, and the
  // year on day 365 or 366.
  const Case cases[] = {
      {"January simulated from its 10th day", 3, 10, 31, 2001, 1, " 2001 m  1   "},
      {"February of a leap year", 3, 32, 60, 2004, 0, " 2004 m  2   "},
      {"end of a year that is not a leap year", 2, 350, 365, 2001, 1, " 2001 y      "},
      {"end of a leap year", 2, 350, 366, 2004, 0, " 2004 y      "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cur_year = c.year;
    nonleap_flag = c.nonleap;
    cur_cmd_inum2 = c.inum2;
    concentration_file(1).open("conc1.out");
    calibration_output_file(1).open("autocal1.out");
    double sediment_sum = 0.0;
    for (int32_t d = c.first_day; d <= c.last_day; ++d) {
      set_day(d);
      hyd_storage(hyd_slot::water_m3, kLocation) = 86400.0f * 2.0f;  // 2 m3/s
      // The sediment changes daily, so a wrong day count shows. From day 10 to day 31 the sum is
      // 451 over 22 days, a mean of 20.5; divided by the 31 days of the month it would be about
      // 14.5.
      hyd_storage(hyd_slot::sediment_t, kLocation) = static_cast<float>(d);
      hyd_storage(hyd_slot::org_n_kg, kLocation) = 1.0f;   // organic N
      hyd_storage(hyd_slot::nh4_kg, kLocation) = 2.0f;     // ammonium
      hyd_storage(hyd_slot::no3_kg, kLocation) = 4.0f;     // nitrate
      hyd_storage(hyd_slot::no2_kg, kLocation) = 8.0f;     // nitrite
      hyd_storage(hyd_slot::org_p_kg, kLocation) = 0.5f;   // organic P
      hyd_storage(hyd_slot::min_p_kg, kLocation) = 0.25f;  // mineral P
      sediment_sum += d;
      save_hydrograph_concentrations();
      write_calibration_concentrations();
    }
    const double days = c.last_day - c.first_day + 1;
    // One set of checks serves both commands, as their monthly and annual lines have the same 16
    // columns.
    for (const std::string& text : {written(concentration_file(1), "conc1.out"),
                                    written(calibration_output_file(1), "autocal1.out")}) {
      const std::vector<std::string> lines = lines_of(text);
      ASSERT_EQ(lines.size(), 1u) << "one line, on the period's last day";
      const std::string& line = lines[0];
      EXPECT_EQ(line.substr(0, 13), c.tag);
      EXPECT_EQ(line.size(), 13u + 16u * 11u);
      EXPECT_NEAR(field(line, 14, 11, 0), 2.0, 1.0e-3);  // mean flow
      // three significant digits
      EXPECT_NEAR(field(line, 14, 11, 1), sediment_sum / days, 2.0e-3 * sediment_sum / days);
      // Period lines hold mean loads per day and not concentrations, so 1 + 2 kg appear as 3.
      // Total N adds nitrate and nitrite to reach 15.
      EXPECT_NEAR(field(line, 14, 11, 13), 3.0, 1.0e-3);   // organic N + ammonium
      EXPECT_NEAR(field(line, 14, 11, 14), 15.0, 1.0e-2);  // total N
      EXPECT_NEAR(field(line, 14, 11, 15), 0.75, 1.0e-3);  // total P
    }
    // The sums start again for the next period.
    EXPECT_EQ(cmd_save_mon_days(1) + cmd_save_yr_days(1), 0);
    EXPECT_EQ(cmd_autocal_mon_days(1) + cmd_autocal_yr_days(1), 0);
    EXPECT_EQ(cmd_save_mon_sums(1, 2) + cmd_save_yr_sums(1, 2), 0.0f);
  }
}

TEST_F(SaveCommandsTest, PeriodNotFinishedWritesNoLineAndKeepsItsSums) {
  cur_cmd_inum2 = 3;
  concentration_file(1).open("conc1.out");
  // Day 20 is not the end of January, so the loop stops with the month still open.
  for (int32_t d = 1; d <= 20; ++d) {
    set_day(d);
    hyd_storage(hyd_slot::water_m3, kLocation) = 10.0f;
    save_hydrograph_concentrations();
  }
  EXPECT_TRUE(written(concentration_file(1), "conc1.out").empty());
  EXPECT_EQ(cmd_save_mon_days(1), 20);
  // The sum stays in m3, 20 days of 10 m3 each, and is not yet a mean or a flow.
  EXPECT_FLOAT_EQ(cmd_save_mon_sums(1, 1), 200.0f);
}

}  // namespace
