// The rain nitrogen table (per subbasin, with the basin fall-backs) and the
// land-use update schedule "lup.dat" (dates, numbering and order checks).
#include "control/rain_nitrogen_and_land_use.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/file_units.hpp"
#include "state/model_state.hpp"
#include "tests/basin_files_fixture.hpp"

namespace molv {
namespace {

const char* const rain_titles = "title 1\ntitle 2\ntitle 3\n\nsubbasin   NH4 rain  NO3 rain\n";

// The two basin nitrate values differ so that a result shows which rule applied: 1.5 goes to a
// subbasin with no row of its own, 0.2 replaces a nitrate that a row gives as zero or less.
class RainNitrogenTable : public testing::BasinFilesTest {
 protected:
  void SetUp() override {
    BasinFilesTest::SetUp();
    num_subbasins = 3;  // the tables hold max_subbasins = 4 entries
    basin_rain_no3_conc = 1.5f;
    basin_rain_no3_conc_min = 0.2f;
  }
  void read_table(const std::string& text) {
    write_file("rain_n.tbl", text);
    rain_n_file_name = "rain_n.tbl";
    read_subbasin_rain_nitrogen();
  }
  // The values follow the column order of the table: ammonium, nitrate, dry ammonium, dry nitrate.
  // The trace names the subbasin, since a failure is reported at a line of this helper, whichever
  // call it came from.
  static void expect_subbasin(const int32_t& i, const float& nh4, const float& no3,
                              const float& dry_nh4, const float& dry_no3) {
    SCOPED_TRACE("subbasin " + std::to_string(i));
    EXPECT_FLOAT_EQ(sub_rain_nh4_conc(i), nh4);
    EXPECT_FLOAT_EQ(sub_rain_no3_conc(i), no3);
    EXPECT_FLOAT_EQ(sub_nh4_dry_deposition_kg_ha_yr(i), dry_nh4);
    EXPECT_FLOAT_EQ(sub_no3_dry_deposition_kg_ha_yr(i), dry_no3);
  }
};

TEST_F(RainNitrogenTable, WithoutATableEverySubbasinTakesTheBasinNitrate) {
  // Filled beforehand so that the zeros expected below prove the reader writes ammonium, and does
  // not merely leave an initial zero in place.
  sub_rain_nh4_conc.fill(9.0f);
  rain_n_file_name.blank();
  read_subbasin_rain_nitrogen();
  for (int32_t i = 1; i <= 3; ++i) expect_subbasin(i, 0.0f, 1.5f, 0.0f, 0.0f);
}

TEST_F(RainNitrogenTable, ExampleTable) {
  read_table(joined(example_lines("rain_n.tbl"), 8));
  expect_subbasin(1, 0.45f, 0.82f, 2.1f, 3.3f);
  expect_subbasin(2, 0.42f, 0.79f, 1.9f, 3.1f);
  expect_subbasin(3, 0.48f, 0.86f, 2.3f, 3.6f);
}

// A number without a decimal point has three implied decimals: 450 is 0.45 and 3300 is 3.3. Text
// after column 48 is not read. In the third row columns 9-18 are blank, which gives ammonium 0,
// and 1.2 lies in the nitrate field.
TEST_F(RainNitrogenTable, ColumnsImpliedDecimalsAndTheNitrateFloor) {
  //                   1-8      9-18      19-28     29-38     39-48
  read_table(std::string(rain_titles) +
             "sub    1       450         0     2.100      3300 ignored\n"
             "sub    2     0.420  0.000000\n"
             "sub    3                 1.2\n");
  expect_subbasin(1, 0.45f, 0.2f, 2.1f, 3.3f);  // nitrate 0: the basin floor value
  // The row ends at column 28, so both deposition fields read as zero.
  expect_subbasin(2, 0.42f, 0.2f, 0.0f, 0.0f);
  expect_subbasin(3, 0.0f, 1.2f, 0.0f, 0.0f);
}

// Every nitrate concentration below 1e-6 mg/L, negative ones too, takes the
// basin's replacement value; the other values must not be negative.
TEST_F(RainNitrogenTable, NegativeNitrateTakesTheBasinValueOtherNegativesAreRefused) {
  read_table(std::string(rain_titles) +
             "sub    1     0.450    -0.820     2.100     3.300\n"
             "sub    2     0.000     0.790     0.000     0.000\n");
  expect_subbasin(1, 0.45f, 0.2f, 2.1f, 3.3f);
  // Zero is accepted for ammonium and both depositions; only values below it are refused.
  expect_subbasin(2, 0.0f, 0.79f, 0.0f, 0.0f);

  struct Case {
    const char* what;
    const char* line;
    const char* value;
    const char* place;
  };
  // Each row has one negative value among usable ones, so the columns named in the error can only
  // be those of that field.
  const Case cases[] = {
      {"ammonium", "sub    1    -0.450     0.820     2.100     3.300", "-0.45", "columns 9-18"},
      {"dry ammonium", "sub    1     0.450     0.820    -2.100     3.300", "-2.1", "columns 29-38"},
      {"dry nitrate", "sub    1     0.450     0.820     2.100    -0.001", "-0.001",
       "columns 39-48"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      read_table(std::string(rain_titles) + c.line + "\n");
      // Reached only if the read did not throw. It records a failure without leaving the test, so
      // the remaining cases still run.
      ADD_FAILURE() << "no input error";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "rain_n.tbl");
      EXPECT_EQ(e.line(), 6);
      // The error gives the number, not the text of the row: -0.450 in the file is reported as
      // -0.45.
      EXPECT_EQ(e.value(), c.value);
      EXPECT_NE(e.detail().find(std::string(c.place) + ") must be 0 or more"), std::string::npos)
          << e.detail();
    }
  }
}

TEST_F(RainNitrogenTable, ShortTableGivesTheRestTheBasinNitrate) {
  num_subbasins = 4;
  read_table(std::string(rain_titles) + "sub    1     0.450     0.820     2.100     3.300\n");
  expect_subbasin(1, 0.45f, 0.82f, 2.1f, 3.3f);
  for (int32_t i = 2; i <= 4; ++i) expect_subbasin(i, 0.0f, 1.5f, 0.0f, 0.0f);

  // Read over the previous table, so subbasin 1 must go from 0.82 back to the basin's 1.5: nothing
  // of an earlier read survives.
  read_table(rain_titles);  // title lines only
  for (int32_t i = 1; i <= 4; ++i) expect_subbasin(i, 0.0f, 1.5f, 0.0f, 0.0f);
}

TEST_F(RainNitrogenTable, UnusableTablesNameTheFile) {
  struct Case {
    const char* what;
    std::string text;
    int32_t line;  // 0: not checked
  };
  // Four title lines are an error, whereas the five of rain_titles with no row after them are a
  // usable table, as the test above shows.
  const Case cases[] = {
      {"four title lines only", "a\nb\nc\nd\n", 0},
      {"empty file", "", 0},
      {"value that is not a number", std::string(rain_titles) + "sub    1     0.450      high\n",
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      read_table(c.text);
      ADD_FAILURE() << "no input error";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "rain_n.tbl");
      if (c.line != 0) {
        EXPECT_EQ(e.line(), c.line);
      }
    }
  }
  rain_n_file_name = "absent.tbl";
  try {
    read_subbasin_rain_nitrogen();
    ADD_FAILURE() << "no input error for a missing table";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "absent.tbl");
  }
}

class LandUseUpdateSchedule : public testing::BasinFilesTest {
 protected:
  // The reader takes the schedule from the unit opened here and leaves that unit open. Tests that
  // call this more than once rely on the next open starting at the first line of the new text.
  void read_schedule(const std::string& text) {
    write_file("lup.dat", text);
    land_use_update_file.open_if_exists("lup.dat");
    read_land_use_update_schedule();
  }
};

// Columns: number 1-5, month 6-10, day 11-15, year 16-20, file name 22-34.
TEST_F(LandUseUpdateSchedule, UpdatesAreStoredByNumberWithTheirDayOfYear) {
  read_schedule(
      "    1    6   15 2001 lu_2001.dat\n"
      "    2    3    1 2004 lu_2004a.dat\n"
      "    3   12   31 2004 lu_2004b.dat  trailing text\n");
  // 15 June: 151 days up to the end of May, plus 15.
  EXPECT_EQ(lup_update_day(1), 166);
  EXPECT_EQ(lup_update_year(1), 2001);
  // The stored name is padded with blanks to 17 characters, more than the 13 columns it is read
  // from.
  EXPECT_EQ(lup_update_file_names(1).view(), "lu_2001.dat      ");
  EXPECT_EQ(lup_update_day(2), 60);  // 1 March is day 60 also in a leap year
  // 31 December is day 365 in the leap year 2004 too, because 29 February is not counted.
  EXPECT_EQ(lup_update_day(3), 365);
  EXPECT_EQ(lup_update_file_names(3).view(), "lu_2004b.dat     ");
  EXPECT_EQ(lup_update_day(4), 0);
  EXPECT_TRUE(land_use_update_file.is_open());  // left open
}

TEST_F(LandUseUpdateSchedule, NumberZeroOrABlankLineEndsTheList) {
  // The usable row after number 0 must not be read, or update 1 would have a day.
  read_schedule("    0    6   15 2001 lu_2001.dat\n    1    6   15 2001 lu_2001.dat\n");
  EXPECT_EQ(lup_update_day(1), 0);
  EXPECT_EQ(lup_update_year(1), 0);

  // The blank line reads as number 0, so update 1 is kept and update 2 after it is never reached.
  read_schedule("    1    6   15 2001 lu_2001.dat\n\n    2    9   15 2001 lu_b.dat\n");
  EXPECT_EQ(lup_update_day(1), 166);
  EXPECT_EQ(lup_update_day(2), 0);
}

TEST_F(LandUseUpdateSchedule, WithoutTheFileThereAreNoUpdates) {
  // With no unit open the reader returns without an error; the empty file below gives the same
  // result.
  land_use_update_file.close();
  read_land_use_update_schedule();
  EXPECT_EQ(lup_update_day(1), 0);
  read_schedule("");
  EXPECT_EQ(lup_update_day(1), 0);
}

TEST_F(LandUseUpdateSchedule, UpdatesThatCouldNotBeAppliedAreInputErrors) {
  struct Case {
    const char* what;
    const char* text;
    int32_t line;
  };
  // The line is that of the row where the conflict shows: a gap at the row numbered 3, a repeated
  // number at its second use. Dates compare by year first, so July 2001 comes before June 2002. 29
  // February (31 + 29) and 1 March (59 + 1) are both day 60.
  const Case cases[] = {
      {"update number 51", "   51    6   15 2001 lu.dat\n", 1},
      {"negative update number", "   -1    6   15 2001 lu.dat\n", 1},
      {"number given twice",
       "    1    6   15 2001 lu.dat\n    2    7   15 2001 lu.dat\n    1    8   15 2001 lu.dat\n",
       3},
      {"month 13", "    1   13   15 2001 lu.dat\n", 1},
      {"month 0", "    1    0   15 2001 lu.dat\n", 1},
      {"31 April", "    1    4   31 2001 lu.dat\n", 1},
      {"day 0", "    1    4    0 2001 lu.dat\n", 1},
      {"no file name", "    1    4   10 2001\n", 1},
      {"unreadable year", "    1    4   10  two lu.dat\n", 1},
      {"update 2 missing", "    1    6   15 2001 lu.dat\n    3    7   15 2002 lu.dat\n", 2},
      {"update 2 dated before update 1",
       "    1    6   15 2002 lu.dat\n    2    7   15 2001 lu.dat\n", 2},
      {"two updates on one day", "    1    6   15 2002 lu.dat\n    2    6   15 2002 lu.dat\n", 2},
      {"29 February and 1 March are one day",
       "    1    2   29 2004 lu.dat\n    2    3    1 2004 lu.dat\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      read_schedule(c.text);
      ADD_FAILURE() << "no input error";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "lup.dat");
      EXPECT_EQ(e.line(), c.line);
    }
  }
}

// Dates must rise with the update number, not with the position in the file: 1 April is day 90 + 1
// = 91 and 1 September day 243 + 1 = 244, so this order is accepted.
TEST_F(LandUseUpdateSchedule, UpdatesMayBeListedOutOfNumberOrder) {
  read_schedule("    2    9    1 2002 lu_b.dat\n    1    4    1 2002 lu_a.dat\n");
  EXPECT_EQ(lup_update_day(1), 91);
  EXPECT_EQ(lup_update_day(2), 244);
  EXPECT_EQ(lup_update_file_names(2).view(), "lu_b.dat         ");
}

}  // namespace
}  // namespace molv
