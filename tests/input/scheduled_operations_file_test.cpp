// The scheduled-operations file: the example practices, the fields and
// defaults of each practice type, the grassed-waterway defaults that wait
// for the HRU general file, files without records, and unusable records.
#include "input/scheduled_operations_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "input/hru_general_file.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

// One record in the file's columns, written by the C library:
// (1X,I2,1X,I2,5X,I4,1X,I2,1X,I4,1X,I3,1X,F6.2,1X,F12.5,1X,F6.2,1X,F11.5,1X,F8.2,1X,F6.2,1X,F5.2)
std::string record(int month, int day, int year, int type, int int1, double r1, double r2,
                   double r3, double r4 = 0, double r5 = 0, double r6 = 0) {
  // The widths add up to 88 characters, but they are minimum widths: a value too long for its
  // column, such as 1000.00 in %6.2f, pushes the later columns to the right. Integer 2 and real 7
  // are written as 0 in each record.
  char line[120];
  std::snprintf(line, sizeof line,
                " %2d %2d     %4d %2d %4d %3d %6.2f %12.5f %6.2f %11.5f %8.2f %6.2f %5.2f", month,
                day, year, type, int1, 0, r1, r2, r3, r4, r5, r6, 0.0);
  return line;
}

// The reader takes no arguments: it works on the open unit and on cur_hru, and its results land in
// global tables indexed by record number and HRU. The fixture therefore sets that state before
// each test, and the tests look into the tables after the read.
class ScheduledOperationsFile : public molv::testing::ScratchDirectory {
 protected:
  static constexpr int32_t hru = 5;

  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    run_initialisation_sequence();
    // Needed besides the initialisation: a practice left by an earlier test would otherwise break
    // the checks that expect 0 in a slot past the last record.
    clear_practice_tables();
    cur_hru = hru;
    // 2001 is the first simulated year here, so records of 2002 and later lie ahead, while one
    // dated 2000 is reported as too early.
    cur_year = 2001;
    first_year_start_day = 1;
  }
  void TearDown() override {
    close_all_file_units();
    ScratchDirectory::TearDown();
  }

  // Some practice tables keep what they were given across initialisations
  // (a rerun reads the same records again); the tests start them empty.
  static void clear_practice_tables() {
    sched_practice_type.fill(0);
    sched_tile_impervious_depth_mm.fill(0.0f);
    sched_filter_strip_flag.fill(0.0f);
    sched_filter_strip_area_ratio.fill(0.0f);
    sched_filter_strip_conc_frac.fill(0.0f);
    sched_filter_strip_chan_frac.fill(0.0f);
    sched_fire_cn2.fill(0.0f);
    sched_waterway_sed_coef.fill(0.0f);
    sched_waterway_slope.fill(0.0f);
    sched_plant_update_id.fill(0.0f);
    sched_plant_update_harvest_index.fill(0.0f);
    sched_plant_update_max_lai.fill(0.0f);
  }

  void read(const std::string& name, const std::string& text) {
    write_file(name, text);
    scheduled_operations_file.open(name);
    read_scheduled_operations_file();
  }
  void read_records(const std::vector<std::string>& records) {
    std::string text = "Practices of a test HRU\n";
    for (const std::string& r : records) text += r + "\n";
    read("case.prac", text);
  }
  void expect_input_error(const std::vector<std::string>& records, int line,
                          const std::string& value) {
    try {
      read_records(records);
      ADD_FAILURE() << "the records were accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "case.prac");
      EXPECT_EQ(e.line(), line);
      EXPECT_EQ(e.value(), value);
    }
    // The next call opens the same unit again, and a read that threw may not have reached its own
    // close.
    scheduled_operations_file.close();
  }
};

TEST_F(ScheduledOperationsFile, ExampleContouringAndFilterStripFrom1April2002AndAWaterwayFrom2003) {
  read("hru3.prac", read_file(std::string(MOLV_SOURCE_DIR) + "/examples/hru3.prac"));
  EXPECT_EQ(practice_record_index, 3);
  // Day numbers count from 1 January in a year of 365 days: 31 + 28 + 31 + 1 = 91 for 1 April.
  EXPECT_EQ(sched_practice_day(1, hru), 91);
  EXPECT_EQ(sched_practice_year(1, hru), 2002);
  EXPECT_EQ(sched_practice_type(1, hru), 3);
  EXPECT_FLOAT_EQ(sched_contour_cn2(1, hru), 66.0f);
  EXPECT_FLOAT_EQ(sched_contour_usle_p(1, hru), 0.6f);
  EXPECT_EQ(sched_practice_day(2, hru), 91);
  EXPECT_EQ(sched_practice_type(2, hru), 4);
  EXPECT_FLOAT_EQ(sched_filter_strip_flag(2, hru), 1.0f);
  EXPECT_FLOAT_EQ(sched_filter_strip_area_ratio(2, hru), 40.0f);
  EXPECT_FLOAT_EQ(sched_filter_strip_conc_frac(2, hru), 0.5f);
  EXPECT_EQ(sched_filter_strip_chan_frac(2, hru), 0.0f);
  // A grassed waterway from 1 June 2003.
  EXPECT_EQ(sched_practice_day(3, hru), 152);
  EXPECT_EQ(sched_practice_year(3, hru), 2003);
  EXPECT_EQ(sched_practice_type(3, hru), 7);
  EXPECT_FLOAT_EQ(sched_waterway_flag(3, hru), 1.0f);
  EXPECT_FLOAT_EQ(sched_waterway_manning_n(3, hru), 0.35f);
  EXPECT_FLOAT_EQ(sched_waterway_sed_coef(3, hru), 0.005f);
  EXPECT_FLOAT_EQ(sched_waterway_depth_m(3, hru), 1.0f);
  EXPECT_FLOAT_EQ(sched_waterway_width_m(3, hru), 30.0f);
  EXPECT_FLOAT_EQ(sched_waterway_length_km(3, hru), 0.4f);
  EXPECT_FLOAT_EQ(sched_waterway_slope(3, hru), 0.02f);
  EXPECT_EQ(sched_practice_type(4, hru), 0);
  EXPECT_FALSE(scheduled_operations_file.is_open());
}

TEST_F(ScheduledOperationsFile, FieldsAndDefaultsOfEachPracticeType) {
  // The dates never run backwards, which the reader would refuse, but two records may share one.
  // All practice types share one count: the terrace is record 4, so its values stand in slot 4 of
  // the terrace tables, not in slot 1.
  read_records({
      record(3, 1, 2003, 6, 0, 0, 85, 0),                       // 1 fire
      record(5, 10, 2003, 2, 0, 0, 1100, 12, 36, 0),            // 2 tile drain, no impervious depth
      record(5, 10, 2003, 2, 0, 0, 900, 10, 30, 1700),          // 3 tile drain with one
      record(6, 1, 2003, 1, 0, 0, 0.5, 72, 25),                 // 4 terrace
      record(6, 1, 2003, 5, 0, 0, 0.18, 74, 99, 0.45),          // 5 strip cropping
      record(7, 4, 2003, 8, 3, 0, 0.42, 5.5),                   // 6 plant update
      record(7, 4, 2003, 7, 1, 0.25, 0.01, 0.6, 3, 0.4, 0.02),  // 7 waterway as given
      record(8, 1, 2003, 3, 4, 1, 2, 0.3),                      // 8 contouring
      record(12, 31, 2003, 4, 1, 30, 0.4, 0.2),                 // 9 filter strip
  });
  const int32_t j = hru;
  EXPECT_EQ(practice_record_index, 9);
  EXPECT_EQ(sched_practice_day(1, j), 60);  // 1 March, counted as in a year that is not leap
  EXPECT_EQ(sched_practice_year(1, j), 2003);
  EXPECT_FLOAT_EQ(sched_fire_cn2(1, j), 85.0f);
  EXPECT_EQ(sched_practice_day(2, j), 130);
  EXPECT_FLOAT_EQ(sched_tile_depth_mm(2, j), 1100.0f);
  EXPECT_FLOAT_EQ(sched_tile_drain_time_h(2, j), 12.0f);
  EXPECT_FLOAT_EQ(sched_tile_lag_h(2, j), 36.0f);
  // Record 2 gives 0 in real 5 and gets the default of 6000 mm, while record 3 gives 1700 and
  // keeps it.
  EXPECT_FLOAT_EQ(sched_tile_impervious_depth_mm(2, j), 6000.0f);
  EXPECT_FLOAT_EQ(sched_tile_impervious_depth_mm(3, j), 1700.0f);
  EXPECT_FLOAT_EQ(sched_terrace_usle_p(4, j), 0.5f);
  EXPECT_FLOAT_EQ(sched_terrace_cn2(4, j), 72.0f);
  EXPECT_FLOAT_EQ(sched_terrace_slope_length_m(4, j), 25.0f);
  EXPECT_FLOAT_EQ(sched_strip_crop_manning_n(5, j), 0.18f);
  EXPECT_FLOAT_EQ(sched_strip_crop_cn2(5, j), 74.0f);
  // The factor has to come from real 5. The 99 in real 4 belongs to no field of this practice and
  // would show up here if the reader were one column off.
  EXPECT_FLOAT_EQ(sched_strip_crop_usle_p(5, j), 0.45f);
  EXPECT_FLOAT_EQ(sched_plant_update_id(6, j), 3.0f);
  EXPECT_FLOAT_EQ(sched_plant_update_harvest_index(6, j), 0.42f);
  EXPECT_FLOAT_EQ(sched_plant_update_max_lai(6, j), 5.5f);
  EXPECT_FLOAT_EQ(sched_waterway_flag(7, j), 1.0f);
  EXPECT_FLOAT_EQ(sched_waterway_manning_n(7, j), 0.25f);
  EXPECT_FLOAT_EQ(sched_waterway_sed_coef(7, j), 0.01f);
  EXPECT_FLOAT_EQ(sched_waterway_depth_m(7, j), 0.6f);
  EXPECT_FLOAT_EQ(sched_waterway_width_m(7, j), 3.0f);
  EXPECT_FLOAT_EQ(sched_waterway_length_km(7, j), 0.4f);
  EXPECT_FLOAT_EQ(sched_waterway_slope(7, j), 0.02f);
  EXPECT_EQ(sched_practice_type(8, j), 3);
  EXPECT_EQ(sched_practice_day(8, j), 213);
  EXPECT_EQ(sched_practice_day(9, j), 365);
  EXPECT_FLOAT_EQ(sched_filter_strip_flag(9, j), 1.0f);
  EXPECT_FLOAT_EQ(sched_filter_strip_area_ratio(9, j), 30.0f);
  EXPECT_FLOAT_EQ(sched_filter_strip_conc_frac(9, j), 0.4f);
  EXPECT_FLOAT_EQ(sched_filter_strip_chan_frac(9, j), 0.2f);
}

// record() prints a decimal point in each real, so this line is put together by hand. After the 18
// characters up to the practice type, the 22 blanks run through the integers and real 1 into real
// 2, and the seven digits end in column 47, the last of the F12.5 field. One more blank would push
// a digit out of it.
TEST_F(ScheduledOperationsFile, FieldsWithoutDecimalPointTakeTheirImpliedDecimals) {
  // real 2 (F12.5) "6600000" is 66.0, real 3 (F6.2) "60" is 0.60.
  read_records({"  4  1     2002  3" + std::string(22, ' ') + "6600000" + " " + "    60"});
  EXPECT_FLOAT_EQ(sched_contour_cn2(1, hru), 66.0f);
  EXPECT_FLOAT_EQ(sched_contour_usle_p(1, hru), 0.6f);
}

TEST_F(ScheduledOperationsFile, WaterwayLengthAndSlopeDefaultsWaitForTheHruFile) {
  read_records({record(6, 1, 2002, 7, 1, 0, 0, -0.5, 2, 0, 0)});
  // Read before the HRU general file: the HRU's area and slope are not known.
  EXPECT_FLOAT_EQ(sched_waterway_manning_n(1, hru), 0.35f);
  EXPECT_FLOAT_EQ(sched_waterway_sed_coef(1, hru), 0.005f);
  // The depth of -0.5 ends as 0: a negative depth is not kept, and this read puts no other default
  // in its place.
  EXPECT_EQ(sched_waterway_depth_m(1, hru), 0.0f);
  EXPECT_EQ(sched_waterway_length_km(1, hru), 0.0f);

  cur_index = 1;
  sub_area_km2(1) = 1.0f;
  write_file("hru.gen", "HRU of 0.25 km2\n0.25\n60.0\n0.04\n0.14\n4.0\n5.0\n60.0\n");
  hru_general_file.open("hru.gen");
  read_hru_general_file();
  EXPECT_FLOAT_EQ(sched_waterway_length_km(1, hru), 0.5f);  // sqrt(0.25 km2)
  EXPECT_FLOAT_EQ(sched_waterway_slope(1, hru), 0.03f);     // 0.75 x 0.04
  EXPECT_FLOAT_EQ(sched_waterway_width_m(1, hru), 2.0f);
}

TEST_F(ScheduledOperationsFile, FilesWithoutRecords) {
  read("title.prac", "Practices: none yet\n");
  EXPECT_EQ(practice_record_index, 0);
  EXPECT_EQ(sched_practice_day(1, hru), 0);
  EXPECT_EQ(sched_practice_type(1, hru), 0);

  // Blank lines are no records: the record after them is record 1.
  read("blank.prac", "Practices\n\n   \n" + record(3, 1, 2003, 6, 0, 0, 80, 0) + "\n\n");
  EXPECT_EQ(practice_record_index, 1);
  EXPECT_EQ(sched_practice_type(1, hru), 6);
  EXPECT_FLOAT_EQ(sched_fire_cn2(1, hru), 80.0f);

  // A title alone is a valid file without practices, but a file of zero length lacks even the
  // title and is an input error.
  write_file("empty.prac", "");
  scheduled_operations_file.open("empty.prac");
  EXPECT_THROW(read_scheduled_operations_file(), InputError);
}

TEST_F(ScheduledOperationsFile, UnusableDatesPlantsAndTypesAreInputErrors) {
  const std::string good = record(3, 1, 2003, 6, 0, 0, 85, 0);
  expect_input_error({good, record(13, 1, 2003, 6, 0, 0, 85, 0)}, 3, "13");
  expect_input_error({record(4, 31, 2003, 3, 0, 0, 70, 0.5)}, 2, "31");
  // Day 0 within a month is an error, whereas month 0 with day 0 is stored as a record without a
  // date, as a later test shows.
  expect_input_error({record(2, 0, 2003, 3, 0, 0, 70, 0.5)}, 2, "0");
  expect_input_error({record(7, 4, 2003, 8, 0, 0, 0.42, 5.5)}, 2, "0");
  expect_input_error({record(7, 4, 2003, 8, 7, 0, 0.42, 5.5)}, 2, "7");  // 6 plants
  // A record dated before the record above it: it would wait for a day gone.
  expect_input_error({record(5, 1, 2003, 6, 0, 0, 85, 0), record(4, 1, 2003, 6, 0, 0, 80, 0)}, 3,
                     "4/1/2003");
  expect_input_error({record(5, 1, 2003, 6, 0, 0, 85, 0), record(6, 1, 2002, 6, 0, 0, 80, 0)}, 3,
                     "6/1/2002");
  // Practice types that name no practice.
  expect_input_error({good, record(8, 1, 2003, 9, 4, 1, 2, 3)}, 3, "9");
  expect_input_error({record(8, 1, 2003, 0, 0, 0, 0, 0)}, 2, "0");
  // 29 February is a day of the (non-leap) count: 1 March's number.
  read_records({record(2, 29, 2004, 6, 0, 0, 85, 0)});
  EXPECT_EQ(sched_practice_day(1, hru), 60);
}

TEST_F(ScheduledOperationsFile, RecordsBeyondTheTwentyAnHruHoldsAreReportedAndNotStored) {
  input_std_file.open("input.std");
  std::vector<std::string> records;
  for (int k = 1; k <= 22; ++k) records.push_back(record(1, k, 2003, 6, 0, 0, 60 + k, 0));
  read_records(records);
  input_std_file.close();
  EXPECT_EQ(practice_record_index, 20);
  // Had record 21 or 22 been written over the last slot, this would be 81 or 82.
  EXPECT_FLOAT_EQ(sched_fire_cn2(20, hru), 80.0f);
  const std::string report = read_file("input.std");
  EXPECT_NE(report.find("\"case.prac\", line 22"), std::string::npos) << report;
}

TEST_F(ScheduledOperationsFile, RecordsThatCannotBeAppliedInTurnAreStoredAndReported) {
  input_std_file.open("input.std");
  std::string broken = record(6, 1, 2003, 1, 0, 0, 0.5, 72, 25);
  // Real 3 fills indexes 48 to 53 with " 72.00", which becomes " 77x20". The length of the record
  // does not change, so the other fields stay in their columns and the fault lies in this one
  // alone.
  broken.replace(50, 3, "7x2");  // inside real 3, the terrace's curve number
  read_records({
      record(6, 1, 2000, 6, 0, 0, 70, 0),  // before the first simulated year
      record(5, 1, 2003, 6, 0, 0, 85, 0), broken, record(0, 0, 2003, 6, 0, 0, 75, 0),  // no date
  });
  input_std_file.close();
  // Reported records still take a slot each, so the numbers of the records after them do not
  // shift.
  EXPECT_EQ(practice_record_index, 4);
  EXPECT_EQ(sched_practice_type(3, hru), 1);
  EXPECT_FLOAT_EQ(sched_terrace_usle_p(3, hru), 0.5f);  // read before the fault
  // The record is given up at the field that cannot be converted: real 2 before it is kept, while
  // real 3 and the intact 25 in real 4 come out as 0.
  EXPECT_EQ(sched_terrace_cn2(3, hru), 0.0f);
  EXPECT_EQ(sched_terrace_slope_length_m(3, hru), 0.0f);
  EXPECT_EQ(sched_practice_day(4, hru), 0);
  const std::string report = read_file("input.std");
  for (const char* where : {"line 2", "line 4", "line 5"})
    EXPECT_NE(report.find(std::string("\"case.prac\", ") + where), std::string::npos)
        << where << "\n"
        << report;
  EXPECT_EQ(report.find("line 3"), std::string::npos) << report;
}

}  // namespace
