// The forecast statistics file: the monthly values of a region, the wet-day
// chain and its rebuilding from the wet-day count, the derived wet fraction
// and mean rain of a wet day, the skew floor, implied decimals, region
// numbers, repeated regions, and files that cannot be used.
#include "simulation/forecast_statistics.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/simulation_state_fixture.hpp"

using namespace molv;

namespace {

using Monthly = std::array<float, 12>;

Monthly all(const float& v) {
  Monthly m;
  m.fill(v);
  return m;
}

// Writes twelve fields of six columns, 72 characters. A value of 1000 or more would need seven
// columns and shift all the fields after it.
std::string monthly_line(const Monthly& v) {
  std::string s;
  char buf[16];
  for (const float& x : v) {
    std::snprintf(buf, sizeof buf, "%6.2f", static_cast<double>(x));
    s += buf;
  }
  return s;
}

// Serves for the region count as well, which has the same six columns.
std::string region_number_line(const int32_t& r) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%6d", r);
  return buf;
}

// The twelve lines of one region, value lines in file order.
struct Region {
  // The defaults make a region that the reader accepts: the minimum of 8 is below the maximum of
  // 20, and 0.3 for wet after dry is below 0.6 for wet after wet. A test changes only what it is
  // about.
  int32_t number = 1;
  Monthly tmax = all(20.0f), tmin = all(8.0f), tmax_sd = all(4.0f), tmin_sd = all(3.0f);
  Monthly precip_total = all(60.0f), precip_sd = all(8.0f), skew = all(1.5f);
  Monthly wet_after_dry = all(0.3f), wet_after_wet = all(0.6f), wet_days = all(10.0f);

  std::vector<std::string> lines() const {
    return {"Forecast region",           region_number_line(number),  monthly_line(tmax),
            monthly_line(tmin),          monthly_line(tmax_sd),       monthly_line(tmin_sd),
            monthly_line(precip_total),  monthly_line(precip_sd),     monthly_line(skew),
            monthly_line(wet_after_dry), monthly_line(wet_after_wet), monthly_line(wet_days)};
  }
};

// The statistics are read into global tables, so the state is reset both before and after each
// test.
class ForecastStatistics : public molv::testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::start_from_pristine_state();
    forecast_file_name = "fcst.dat";
  }
  void TearDown() override {
    // Units are closed before the scratch directory is torn down, since a test may end with the
    // file still open.
    close_all_file_units();
    molv::testing::start_from_pristine_state();
    ScratchDirectory::TearDown();
  }

  // Writes the file with its title and region count (given, or the number
  // of regions) and reads it.
  void read(const std::vector<Region>& regions, int32_t count = -1) {
    std::string text = "Forecast statistics\n";
    // Any negative count stands for the number of regions given; 0 is written as it is, which lets
    // a test announce no regions although one follows.
    text += region_number_line(count < 0 ? static_cast<int32_t>(regions.size()) : count) + "\n";
    for (const Region& r : regions)
      for (const std::string& l : r.lines()) text += l + "\n";
    write_text(text);
  }
  void write_text(const std::string& text) {
    write_file("fcst.dat", text);
    read_forecast_statistics();
  }
};

TEST_F(ForecastStatistics, MonthlyValuesOfARegion) {
  Region r;
  // Each month gets its own value, 11 for January to 22 for December, so that a shift by one month
  // is noticed.
  for (int32_t m = 1; m <= 12; ++m) r.tmax[m - 1] = 10.0f + static_cast<float>(m);
  r.tmin[6] = -3.25f;
  r.tmax_sd[11] = 5.5f;
  r.tmin_sd[0] = 2.75f;
  r.precip_sd[3] = 12.5f;
  r.skew[4] = 2.25f;
  read({r});
  EXPECT_FLOAT_EQ(wgn_fcst_tmax_mean(1, 1), 11.0f);
  EXPECT_FLOAT_EQ(wgn_fcst_tmax_mean(12, 1), 22.0f);
  // Array element 6 is month 7: the tables count months and regions from 1.
  EXPECT_FLOAT_EQ(wgn_fcst_tmin_mean(7, 1), -3.25f);
  EXPECT_FLOAT_EQ(wgn_fcst_tmin_mean(1, 1), 8.0f);
  EXPECT_FLOAT_EQ(wgn_fcst_tmax_sd(12, 1), 5.5f);
  EXPECT_FLOAT_EQ(wgn_fcst_tmin_sd(1, 1), 2.75f);
  // The second index selects the statistic: 1 is the mean rain of a wet day, 2 the standard
  // deviation and 3 the skew.
  EXPECT_FLOAT_EQ(wgn_fcst_precip_stats(4, 2, 1), 12.5f);
  EXPECT_FLOAT_EQ(wgn_fcst_precip_stats(5, 3, 1), 2.25f);
  EXPECT_FLOAT_EQ(wgn_fcst_precip_stats(6, 3, 1), 1.5f);
  EXPECT_FALSE(forecast_file.is_open());
}

TEST_F(ForecastStatistics, WetDayChainWetFractionAndMeanRainOfAWetDay) {
  // One month's input with the results expected from it; expect_wet_days is a number of days,
  // which the checks turn into a fraction and a mean.
  struct Case {
    const char* what;
    int32_t month;
    float wet_after_dry, wet_after_wet, wet_days, skew;  // as in the file
    float expect_wd, expect_ww, expect_wet_days, expect_skew;
  };
  // A usable chain sets the wet days itself: 31 * 0.3 / (1 - 0.6 + 0.3) = 13.29, and the 20 in the
  // file is ignored. Otherwise the chain is built from the count: 8 days of 29 give 0.75 * 8 / 29
  // = 0.207 for wet after dry, and 0.25 more, 0.457, for wet after wet. This rebuilt chain leads
  // back to the same 8 days.
  const Case cases[] = {
      {"usable chain: 31 x 0.3 / 0.7 wet days", 1, 0.3f, 0.6f, 20.0f, 1.5f, 0.3f, 0.6f,
       31.0f * 0.3f / 0.7f, 1.5f},
      {"wet after dry not below wet after wet: from the 8 wet days of 29", 2, 0.5f, 0.4f, 8.0f,
       1.5f, 0.75f * 8.0f / 29.0f, 0.75f * 8.0f / 29.0f + 0.25f, 8.0f, 1.5f},
      {"no wet-day count in the fall-back: a tenth of a day", 3, 0.5f, 0.4f, 0.0f, 1.5f,
       0.75f * 0.1f / 31.0f, 0.75f * 0.1f / 31.0f + 0.25f, 0.1f, 1.5f},
      {"no wet-after-dry probability", 4, 0.0f, 0.6f, 6.0f, 1.5f, 0.75f * 6.0f / 30.0f,
       0.75f * 6.0f / 30.0f + 0.25f, 6.0f, 1.5f},
      {"as many wet days as the month has: every day", 6, 0.5f, 0.4f, 30.0f, 1.5f, 0.75f, 1.0f,
       30.0f, 1.5f},
      {"skew of 0 is raised to 0.2", 7, 0.3f, 0.6f, 0.0f, 0.0f, 0.3f, 0.6f, 31.0f * 0.3f / 0.7f,
       0.2f},
      {"negative skew is raised to 0.2", 8, 0.3f, 0.6f, 0.0f, -1.0f, 0.3f, 0.6f,
       31.0f * 0.3f / 0.7f, 0.2f},
  };
  // Each case has a month of its own, so one region and one read serve them all. Months without a
  // case keep the defaults.
  Region r;
  for (const Case& c : cases) {
    const auto i = static_cast<std::size_t>(c.month - 1);
    r.wet_after_dry[i] = c.wet_after_dry;
    r.wet_after_wet[i] = c.wet_after_wet;
    r.wet_days[i] = c.wet_days;
    r.skew[i] = c.skew;
    // The total differs by month, 51 for January and 52 for February, so a mean taken from the
    // wrong month does not match.
    r.precip_total[i] = 50.0f + static_cast<float>(c.month);
  }
  read({r});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t m = c.month;
    // The lengths come from the leap-year table, so February counts 29 days.
    const float days = static_cast<float>(leap_month_cumdays(m + 1) - leap_month_cumdays(m));
    EXPECT_NEAR(wgn_fcst_wet_probabilities(1, m, 1), c.expect_wd, 1e-5f);
    EXPECT_NEAR(wgn_fcst_wet_probabilities(2, m, 1), c.expect_ww, 1e-5f);
    EXPECT_NEAR(wgn_fcst_wet_probabilities(3, m, 1), c.expect_wet_days / days, 1e-5f);
    // The monthly total is divided by the wet days: 52 / 8 = 6.5 for February.
    EXPECT_NEAR(wgn_fcst_precip_stats(m, 1, 1), (50.0f + static_cast<float>(m)) / c.expect_wet_days,
                1e-3f);
    EXPECT_FLOAT_EQ(wgn_fcst_precip_stats(m, 3, 1), c.expect_skew);
  }
  // January in numbers: 13.29 wet days, 51 mm of them.
  EXPECT_NEAR(wgn_fcst_precip_stats(1, 1, 1), 51.0f / 13.2857f, 1e-3f);
}

TEST_F(ForecastStatistics, FieldsWithoutADecimalPointHaveTwoImpliedDecimals) {
  Region r;
  std::vector<std::string> lines = r.lines();
  // Only the first two fields of six columns are replaced; from column 13 on the line keeps its
  // decimal points, so March must still read as 20.
  lines[2] = "  2150  1075" + lines[2].substr(12);  // 21.50 and 10.75
  std::string text = "Forecast statistics\n     1\n";
  for (const std::string& l : lines) text += l + "\n";
  write_text(text);
  EXPECT_FLOAT_EQ(wgn_fcst_tmax_mean(1, 1), 21.5f);
  EXPECT_FLOAT_EQ(wgn_fcst_tmax_mean(2, 1), 10.75f);
  EXPECT_FLOAT_EQ(wgn_fcst_tmax_mean(3, 1), 20.0f);
}

TEST_F(ForecastStatistics, RegionNumbersCountsAndRepeatedRegions) {
  // Region number 0 is taken as 1.
  Region zero;
  zero.number = 0;
  zero.tmax = all(17.0f);
  read({zero});
  EXPECT_FLOAT_EQ(wgn_fcst_tmax_mean(5, 1), 17.0f);

  // The later block of a region listed twice wins.
  molv::testing::start_from_pristine_state();
  // Both regions keep the default number 1, so the second block goes to the same place in the
  // tables.
  Region first, second;
  first.tmax = all(11.0f);
  second.tmax = all(12.0f);
  read({first, second});
  EXPECT_FLOAT_EQ(wgn_fcst_tmax_mean(1, 1), 12.0f);

  // A region count of 0 reads nothing more: the tables stay zero.
  molv::testing::start_from_pristine_state();
  // The block with 11.0 is in the file all the same, so a reader that ignored the count would fill
  // the table.
  read({first}, 0);
  EXPECT_EQ(wgn_fcst_tmax_mean(1, 1), 0.0f);
  EXPECT_EQ(wgn_fcst_wet_probabilities(3, 1, 1), 0.0f);
  EXPECT_EQ(wgn_fcst_precip_stats(1, 1, 1), 0.0f);
  EXPECT_FALSE(forecast_file.is_open());
}

TEST_F(ForecastStatistics, ReadsFromTheFirstLineOfAFileAlreadyOpen) {
  Region r;
  r.tmax = all(14.0f);
  std::string text = "Forecast statistics\n     1\n";
  for (const std::string& l : r.lines()) text += l + "\n";
  write_file("fcst.dat", text);
  // "file.cio" opened the file; something has read into it since.
  forecast_file.open("fcst.dat");
  // The unit now stands inside the region's block. Reading on from there would take temperature
  // lines for the title and the count, so the reader has to go back to the top.
  forecast_file.skip_lines(5);
  read_forecast_statistics();
  EXPECT_FLOAT_EQ(wgn_fcst_tmax_mean(1, 1), 14.0f);
}

TEST_F(ForecastStatistics, UnusableFilesAreInputErrors) {
  // Lines are counted from 1 over the whole file. A `line` of 0 means that only the file name of
  // the error is checked.
  struct Case {
    const char* what;
    int32_t line;      // the line named
    int32_t cut_at;    // lines kept (0: all)
    int32_t bad_line;  // line replaced by `bad` (0: none)
    std::string bad;
    int32_t region = 1;
  };
  // The chain without a dry day has 1 - 1.5 + 0.4 = -0.1 as its divisor. June's 40 wet days exceed
  // its 30. In both cases the line expected is the one holding the bad value.
  const Case cases[] = {
      {"region beyond the forecast tables", 4, 0, 0, "", 2},
      {"file ends inside a region", 0, 9, 0, ""},
      {"file ends before the region count", 0, 1, 0, ""},
      {"value that is not a number", 7, 0, 7, "  abcd"},
      {"chain that leaves no dry day", 13, 0, 13, monthly_line(all(1.5f))},
      {"April mean minimum of 25 above its maximum of 20", 6, 0, 6,
       monthly_line({8, 8, 8, 25, 8, 8, 8, 8, 8, 8, 8, 8})},
      {"more wet days than June has", 14, 0, 14,
       monthly_line({9, 9, 9, 9, 9, 40, 9, 9, 9, 9, 9, 9})},
      {"a negative standard deviation of the minimum", 8, 0, 8, monthly_line(all(-0.5f))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    molv::testing::start_from_pristine_state();
    Region r;
    r.number = c.region;
    if (c.bad_line == 13) r.wet_after_dry = all(0.4f);  // below 1.5: the chain is used
    // The wet days build the chain where P(W|D) is 0, and only there are
    // they used.
    if (c.bad_line == 14) r.wet_after_dry = all(0.0f);
    std::vector<std::string> lines = {"Forecast statistics", region_number_line(1)};
    for (const std::string& l : r.lines()) lines.push_back(l);
    // The replacement comes before the cut below; both count lines from 1, while the vector starts
    // at 0.
    if (c.bad_line > 0) lines[static_cast<std::size_t>(c.bad_line - 1)] = c.bad;
    if (c.cut_at > 0) lines.resize(static_cast<std::size_t>(c.cut_at));
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    write_file("fcst.dat", text);
    try {
      read_forecast_statistics();
      ADD_FAILURE() << "no input error";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "fcst.dat");
      if (c.line > 0) {
        EXPECT_EQ(e.line(), c.line);
      }
    }
    // An error can leave the unit open, and the next case writes the same file again.
    close_all_file_units();
  }
}

TEST_F(ForecastStatistics, NoFileNamedIsAnInputErrorOfTheMasterFile) {
  forecast_file_name = "";
  try {
    read_forecast_statistics();
    ADD_FAILURE() << "no input error";
  } catch (const InputError& e) {
    // The error has to point to the file where the name is given, since there is no statistics
    // file to blame.
    EXPECT_EQ(e.file(), "file.cio");
  }
}

}  // namespace
