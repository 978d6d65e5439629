// The monthly, annual and constant point-source record files: the search for
// the first simulated year, the filling of the record tables in file order,
// the end of the file, rows that cannot be converted, the missing first year
// and the special-project scaling of the constant loads.
#include "input/record_files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/model_state.hpp"
#include "tests/watershed_input_fixture.hpp"

namespace molv {
namespace {

const std::string six_titles = "t1\nt2\nt3\nt4\nt5\nt6\n";

// The 18 loads of row `base`: base + column number / 100, so that every
// stored value tells the row and the column it came from.
std::string loads_of(const int32_t& base) {
  std::string s;
  for (int k = 0; k < 18; ++k) s += " " + std::to_string(base) + "." + std::to_string(10 + k);
  return s;
}
float load_value(const int32_t& base, const int& column) {
  return static_cast<float>(base) + static_cast<float>(10 + column) / 100.0f;
}

// Monthly rows from (first_month, first_year) on, `count` of them; the row
// base is the year x 100 + month.
std::string monthly_rows(int32_t month, int32_t year, const int32_t& count) {
  std::string s;
  for (int32_t i = 0; i < count; ++i) {
    s += std::to_string(month) + " " + std::to_string(year) + loads_of(year * 100 + month) + "\n";
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return s;
}

std::string annual_rows(const int32_t& first_year, const int32_t& count) {
  std::string s;
  for (int32_t y = first_year; y < first_year + count; ++y)
    s += " " + std::to_string(y) + loads_of(y) + "\n";
  return s;
}

class RecordFiles : public testing::WatershedInputTest {
 protected:
  void SetUp() override {
    testing::WatershedInputTest::SetUp();
    cur_year = 2001;
    num_sim_years = 3;  // year indexes 1 to 5 = the fixture's max_years
    cur_index = 1;
  }
  void TearDown() override {
    monthly_record_file.close();
    annual_record_file.close();
    constant_record_file.close();
    testing::WatershedInputTest::TearDown();
  }

  void read_monthly(const std::string& text) {
    write_file("point.mon", text);
    monthly_record_file.open("point.mon");
    read_monthly_record_file();
  }
  void read_annual(const std::string& text) {
    write_file("point.ann", text);
    annual_record_file.open("point.ann");
    read_annual_record_file();
  }
  void read_constant(const std::string& text) {
    write_file("point.cnst", text);
    constant_record_file.open("point.cnst");
    read_constant_record_file();
  }

  // Every column of monthly slot (y, m) holds row `base`.
  static void expect_month(const int32_t& y, const int32_t& m, const int32_t& base) {
    SCOPED_TRACE("year index " + std::to_string(y) + ", month " + std::to_string(m));
    EXPECT_FLOAT_EQ(rec_mon_flow_m3(1, y, m), load_value(base, 0));
    EXPECT_FLOAT_EQ(rec_mon_nh3_kg(1, y, m), load_value(base, 5));
    EXPECT_FLOAT_EQ(rec_mon_cbod_kg(1, y, m), load_value(base, 8));
    EXPECT_FLOAT_EQ(rec_mon_bactlp(1, y, m), load_value(base, 14));
    EXPECT_FLOAT_EQ(rec_mon_cmetal3_kg(1, y, m), load_value(base, 17));
  }
};

TEST_F(RecordFiles, MonthlyRowsFromTheFirstSimulatedYearFillTheMonthsInFileOrder) {
  struct Case {
    const char* what;
    int32_t first_month, first_year;  // of the file's first row
    int32_t first_kept_base;          // the row that becomes January of year index 1
  };
  const std::vector<Case> cases{
      {"rows begin two years before the run", 1, 1999, 200101},
      {"the first row is the run's January", 1, 2001, 200101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    init_arrays_part1();
    init_arrays_part3();
    read_monthly(six_titles + monthly_rows(c.first_month, c.first_year, 96));
    expect_month(1, 1, c.first_kept_base);
    // The rows after it follow month by month.
    int32_t month = c.first_kept_base % 100;
    int32_t year = c.first_kept_base / 100;
    for (int32_t y = 1; y <= 5; ++y) {
      for (int32_t m = 1; m <= 12; ++m) {
        if (y == 1 && m == 1) continue;
        if (++month > 12) {
          month = 1;
          ++year;
        }
        if (m == 1 || m == 12) expect_month(y, m, year * 100 + month);
      }
    }
    EXPECT_FALSE(monthly_record_file.is_open());
  }
  EXPECT_EQ(warnings(), "");
}

TEST_F(RecordFiles, MonthlyStoresNoMoreThanTheSimulatedYearsAndTwo) {
  num_sim_years = 2;  // year indexes 1 to 4: 48 rows of a file of 5 years
  rec_mon_flow_m3(1, 5, 1) = -7.0f;
  read_monthly(six_titles + monthly_rows(1, 2001, 60));
  expect_month(4, 12, 200412);
  EXPECT_FLOAT_EQ(rec_mon_flow_m3(1, 5, 1), -7.0f);
  EXPECT_EQ(warnings(), "");
}

TEST_F(RecordFiles, MonthlyFileEndingEarlyKeepsTheLaterMonthsAndWarns) {
  // Ends in June of the second simulated year; a marker shows the months
  // not reached keep what they held.
  rec_mon_flow_m3(1, 2, 7) = -1.0f;
  rec_mon_flow_m3(1, 4, 3) = -2.0f;
  read_monthly(six_titles + monthly_rows(1, 2001, 18));
  expect_month(2, 6, 200206);
  EXPECT_FLOAT_EQ(rec_mon_flow_m3(1, 2, 7), -1.0f);
  EXPECT_FLOAT_EQ(rec_mon_flow_m3(1, 4, 3), -2.0f);
  EXPECT_NE(warnings().find("\"point.mon\", line 24: the record ends before month 7 of "
                            "simulated year 2"),
            std::string::npos)
      << warnings();

  // Ending after the simulated years (in year index 4) is not worth a word.
  input_std_file.open("input.std");
  read_monthly(six_titles + monthly_rows(1, 2001, 40));
  EXPECT_EQ(warnings(), "");
}

TEST_F(RecordFiles, MonthlyRowThatCannotBeConvertedCountsAsReadAndIsReported) {
  std::string rows = monthly_rows(1, 2001, 2);
  rows += "3 2001 55.0 6.5 x7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22\n";
  rows += monthly_rows(4, 2001, 2);
  read_monthly(six_titles + rows);
  EXPECT_FLOAT_EQ(rec_mon_flow_m3(1, 1, 3), 55.0f);
  EXPECT_FLOAT_EQ(rec_mon_sed_t(1, 1, 3), 6.5f);
  EXPECT_FLOAT_EQ(rec_mon_orgn_kg(1, 1, 3), 0.0f);     // the faulty value
  EXPECT_FLOAT_EQ(rec_mon_cmetal3_kg(1, 1, 3), 0.0f);  // after it
  expect_month(1, 4, 200104);                          // reading goes on
  expect_month(1, 5, 200105);
  EXPECT_NE(warnings().find("\"point.mon\", line 9, value \"x7\""), std::string::npos)
      << warnings();
}

TEST_F(RecordFiles, RecordWithoutTheFirstSimulatedYearIsAnInputError) {
  try {
    read_monthly(six_titles + monthly_rows(1, 1998, 24));
    FAIL() << "no error";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "point.mon");
    EXPECT_EQ(e.value(), "2001");
    EXPECT_EQ(e.line(), 30);
  }
  try {
    read_annual(six_titles + annual_rows(2002, 3));
    FAIL() << "no error";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "point.ann");
    EXPECT_EQ(e.value(), "2001");
  }
}

TEST_F(RecordFiles, ShortTitleBlockIsAnInputError) {
  const std::string five_titles = "t1\nt2\nt3\nt4\nt5\n";
  EXPECT_THROW(read_monthly(five_titles), InputError);
  EXPECT_THROW(read_annual(five_titles), InputError);
  EXPECT_THROW(read_constant(five_titles), InputError);
}

TEST_F(RecordFiles, AnnualRowsFromTheFirstSimulatedYearFillTheYears) {
  struct Case {
    const char* what;
    int32_t first_year, rows;
  };
  const std::vector<Case> cases{{"rows begin three years before the run", 1998, 10},
                                {"the first row is the first simulated year", 2001, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    init_arrays_part3();
    read_annual(six_titles + annual_rows(c.first_year, c.rows));
    for (int32_t y = 1; y <= 5; ++y) {
      EXPECT_FLOAT_EQ(rec_yr_flow_m3(1, y), load_value(2000 + y, 0));
      EXPECT_FLOAT_EQ(rec_yr_no2_kg(1, y), load_value(2000 + y, 6));
      EXPECT_FLOAT_EQ(rec_yr_cmetal3_kg(1, y), load_value(2000 + y, 17));
    }
    EXPECT_FALSE(annual_record_file.is_open());
  }
  EXPECT_EQ(warnings(), "");
}

TEST_F(RecordFiles, AnnualFileShorterThanTheRunLeavesTheLaterYearsEmpty) {
  read_annual(six_titles + annual_rows(2001, 2));
  EXPECT_FLOAT_EQ(rec_yr_flow_m3(1, 2), load_value(2002, 0));
  for (int32_t y = 3; y <= 5; ++y) EXPECT_FLOAT_EQ(rec_yr_flow_m3(1, y), 0.0f);
  EXPECT_NE(warnings().find("ends before simulated year 3"), std::string::npos) << warnings();
}

// A row after the first simulated year's first must stand for the month or
// year it fills: a row left out, one too many or a wrong date would shift
// every later one. The first row of the first year is January whatever its
// month says, so the row after it must be February.
TEST_F(RecordFiles, ARowDatedOtherwiseThanItsPlaceIsAnInputError) {
  struct Case {
    const char* what;
    bool monthly;
    std::string rows;
    int32_t line;
    const char* value;
    const char* stands_for;
  };
  const std::vector<Case> cases{
      {"annual: 2003 left out", false, annual_rows(2001, 2) + annual_rows(2004, 2), 9, "year 2004",
       "the row stands for year 2003"},
      {"annual: 2002 twice", false, annual_rows(2001, 2) + annual_rows(2002, 2), 9, "year 2002",
       "the row stands for year 2003"},
      {"monthly: the first row of 2001 marked April", true, monthly_rows(4, 2001, 60), 8,
       "month 5 of 2001", "the row stands for month 2 of 2001"},
      // January 2001 to June 2002, then July 2002 left out: line 6 + 19.
      {"monthly: July 2002 left out", true, monthly_rows(1, 2001, 18) + monthly_rows(8, 2002, 30),
       25, "month 8 of 2002", "the row stands for month 7 of 2002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    init_arrays_part3();
    try {
      if (c.monthly) {
        read_monthly(six_titles + c.rows);
      } else {
        read_annual(six_titles + c.rows);
      }
      ADD_FAILURE() << "taken";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), c.monthly ? "point.mon" : "point.ann");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.value(), c.value);
      EXPECT_NE(e.detail().find(c.stands_for), std::string::npos) << e.detail();
    }
    monthly_record_file.close();
    annual_record_file.close();
  }
}

TEST_F(RecordFiles, AnnualRowThatCannotBeConvertedIsReportedAndReadingGoesOn) {
  read_annual(six_titles + annual_rows(2001, 1) + " 2002 7.5 ? 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n" +
              annual_rows(2003, 1));
  EXPECT_FLOAT_EQ(rec_yr_flow_m3(1, 2), 7.5f);
  EXPECT_FLOAT_EQ(rec_yr_sed_t(1, 2), 0.0f);
  EXPECT_FLOAT_EQ(rec_yr_flow_m3(1, 3), load_value(2003, 0));
  EXPECT_NE(warnings().find("\"point.ann\", line 8, value \"?\""), std::string::npos) << warnings();
}

TEST_F(RecordFiles, ConstantLoadsMayRunOverSeveralLines) {
  const std::string one_line = six_titles + loads_of(42) + " 99 99\n";
  std::string two_lines = six_titles;
  for (int k = 0; k < 18; ++k)
    two_lines += " 42." + std::to_string(10 + k) + (k == 8 ? "\n" : "") + (k == 17 ? " 5\n" : "");
  for (const std::string& text : {one_line, two_lines}) {
    init_arrays_part1();
    init_arrays_part3();
    read_constant(text);
    EXPECT_FLOAT_EQ(rec_cnst_flow_m3(1), load_value(42, 0));
    EXPECT_FLOAT_EQ(rec_cnst_minp_kg(1), load_value(42, 7));
    EXPECT_FLOAT_EQ(rec_cnst_disox_kg(1), load_value(42, 9));
    EXPECT_FLOAT_EQ(rec_cnst_cmetal3_kg(1), load_value(42, 17));
    EXPECT_FALSE(constant_record_file.is_open());
  }
}

TEST_F(RecordFiles, ConstantFileShortOrUnconvertibleIsAnInputError) {
  EXPECT_THROW(read_constant(six_titles + "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\n"),
               InputError);
  try {
    read_constant(six_titles + "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 x18\n");
    FAIL() << "no error";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "point.cnst");
    EXPECT_EQ(e.line(), 7);
    EXPECT_EQ(e.value(), "x18");
  }
}

TEST_F(RecordFiles, SpecialProjectScalingOfTheConstantLoads) {
  read_constant(six_titles + "100 10 8 10 8 10 10 10 10 10 10 10 10 10 10 4 5 6\n");
  scale_constant_records_for_special_project();
  EXPECT_FLOAT_EQ(rec_cnst_flow_m3(1), 50.0f);
  EXPECT_FLOAT_EQ(rec_cnst_sed_t(1), 5.0f);
  EXPECT_FLOAT_EQ(rec_cnst_orgn_kg(1), 2.0f);
  EXPECT_FLOAT_EQ(rec_cnst_no3_kg(1), 6.0f);
  for (const auto* a :
       {&rec_cnst_orgp_kg, &rec_cnst_nh3_kg, &rec_cnst_no2_kg, &rec_cnst_minp_kg, &rec_cnst_cbod_kg,
        &rec_cnst_disox_kg, &rec_cnst_chla_kg, &rec_cnst_solpst_mg, &rec_cnst_sorpst_mg,
        &rec_cnst_bactp, &rec_cnst_bactlp})
    EXPECT_FLOAT_EQ((*a)(1), 5.0f) << a->name();
  EXPECT_FLOAT_EQ(rec_cnst_cmetal1_kg(1), 4.0f);
  EXPECT_FLOAT_EQ(rec_cnst_cmetal2_kg(1), 5.0f);
  EXPECT_FLOAT_EQ(rec_cnst_cmetal3_kg(1), 6.0f);
}

}  // namespace
}  // namespace molv
