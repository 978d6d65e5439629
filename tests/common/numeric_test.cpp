/*
 * Checks the small numeric helpers one by one, mostly with tables of inputs and expected results,
 * and gives weight to edge inputs: zero, negative or undefined values, blank names and days past
 * the end of the year. Most helpers depend only on their arguments. The calendar tests also need
 * the month-start table, so they call prepare_month_start_table first, and the month lookup takes
 * its input from global variables and leaves its result in one.
 */
#include "common/numeric.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "common/random_draws.hpp"
#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

// The month-start table lives in the model state, which the shared fixture
// allocates once per process; init_scalars fills the table.
void prepare_month_start_table() {
  molv::testing::ensure_state_allocated();
  init_scalars();
}

}  // namespace

TEST(ManningFlow, VelocityAndFlow) {
  struct Case {
    float area, radius, n, slope, expected;
  };
  // Flow is area * radius^0.6666 * sqrt(slope) / n. With area and radius 1 that is 0.02 / 0.05 =
  // 0.4, and area 25 gives 10.
  const Case cases[] = {
      {1.0f, 1.0f, 0.05f, 0.0004f, 0.4f},                              // velocity
      {1.0f, 8.0f, 0.05f, 0.0004f, 0.4f * std::pow(8.0f, 0.6666f)},    // exponent 0.6666
      {25.0f, 8.0f, 0.05f, 0.0004f, 10.0f * std::pow(8.0f, 0.6666f)},  // area scales the flow
      {1.0f, 0.0f, 0.05f, 0.0004f, 0.0f},                              // dry section
      {0.0f, 1.0f, 0.05f, 0.0004f, 0.0f},
      {1.0f, 1.0f, 0.05f, 0.0f, 0.0f},  // flat channel
  };
  for (const Case& c : cases)
    EXPECT_NEAR(compute_manning_flow(c.area, c.radius, c.n, c.slope), c.expected,
                1e-6f * (1.0f + c.expected))
        << c.area << " " << c.radius << " " << c.n << " " << c.slope;

  // 8^0.6666 is slightly below 8^(2/3) = 4.
  const float v8 = compute_manning_flow(1.0f, 8.0f, 0.05f, 0.0004f);
  EXPECT_LT(v8, 1.6f);
  // 0.4 * 8^0.6666 is about 1.5998, so these two bounds tell the exponent 0.6666 from 2/3, which
  // would give 1.6.
  EXPECT_GT(v8, 1.599f);
}

TEST(ManningFlow, SectionsWithoutFlowGiveZeroNotInfinity) {
  struct Case {
    float radius, n, slope;
  };
  // The last row needs a guard that asks for a positive roughness: comparisons with NaN are false,
  // so a test for n <= 0 would let it through.
  const Case cases[] = {
      {1.0f, 0.0f, 0.0004f},    // no roughness: the division is guarded
      {1.0f, -0.03f, 0.0004f},  // negative roughness
      {1.0f, 0.05f, -0.001f},   // negative slope: no real square root
      {-1.0f, 0.05f, 0.0004f},  // negative radius: no real power
      {1.0f, std::nanf(""), 0.0004f},
  };
  for (const Case& c : cases) {
    const float q = compute_manning_flow(1.0f, c.radius, c.n, c.slope);
    EXPECT_EQ(q, 0.0f) << c.radius << " " << c.n << " " << c.slope;
  }
}

TEST(FileNames, LowercaseAndLeftAdjust) {
  struct Case {
    const char* given;
    const char* expected;
  };
  // Leading blanks move to the end, so the length stays 13: two in front and one behind become
  // three behind. The bytes C4 and D6 are capital letters in Latin-1, yet only A to Z may change.
  const Case cases[] = {
      {"  Basins.BSN ", "basins.bsn   "},
      {"000010001.hru", "000010001.hru"},  // nothing to change
      {"             ", "             "},  // blank stays blank
      {"ABCDEFGHIJKLM", "abcdefghijklm"},
      {"NOPQRSTUVWXYZ", "nopqrstuvwxyz"},
      {"            X", "x            "},              // twelve leading blanks
      {" @[`{Z9_-.a/ ", "@[`{z9_-.a/  "},              // neighbours of the capitals are kept
      {"\tFile.DAT    ", "file.dat     "},             // a tab is a blank, as in every name
      {" \t\t          ", " \t\t          "},          // tabs and blanks only: blank, kept
      {"\xC4\xD6Name.sub   ", "\xC4\xD6name.sub   "},  // bytes above 127 are kept
  };
  for (const Case& c : cases) {
    FixedText<13> name(c.given);
    lowercase_and_left_adjust(name);
    EXPECT_EQ(std::string(name.view()), std::string(c.expected)) << '"' << c.given << '"';
    EXPECT_EQ(name.view().size(), 13u);
  }
}

TEST(Calendar, DayOfYearCountsAYearThatIsNotLeap) {
  prepare_month_start_table();
  struct Case {
    int32_t day, month, expected;
  };
  // 29 February gives 31 + 29 = 60, the same as 1 March, because the count is that of a year
  // without that day. Month 0 stands for no date and gives 0.
  const Case cases[] = {
      {5, 0, 0},  // a date that is not given
      {1, 1, 1},   {31, 1, 31}, {1, 2, 32},    {28, 2, 59},  {29, 2, 60},   {1, 3, 60},
      {31, 3, 90}, {1, 7, 182}, {30, 11, 334}, {1, 12, 335}, {31, 12, 365},
  };
  for (const Case& c : cases)
    EXPECT_EQ(compute_day_of_year(leap_month_cumdays, c.day, c.month), c.expected)
        << c.day << "/" << c.month;
}

// The check ends the process, so each call runs in a child process and its error output is matched
// against the text.
TEST(CalendarDeathTest, DayOfYearRejectsMonthsOutsideTheYear) {
#ifdef MOLV_BOUNDS_CHECK
  prepare_month_start_table();
  EXPECT_DEATH(compute_day_of_year(leap_month_cumdays, 1, 13), "month 13");
  EXPECT_DEATH(compute_day_of_year(leap_month_cumdays, 1, -1), "month -1");
#else
  GTEST_SKIP() << "the month precondition is checked in the test build only";
#endif
}

TEST(Calendar, MonthFromDayOfYear) {
  prepare_month_start_table();
  struct Case {
    int32_t day, nonleap, expected;
  };
  // From March on, the flag moves each boundary by one day: day 60 is in February with flag 0 and
  // in March with flag 1. A day past the end of the year gives month 1.
  const Case cases[] = {
      {1, 0, 1},    {1, 1, 1},    {31, 0, 1},   {31, 1, 1},   {32, 1, 2},
      {59, 1, 2},   {60, 0, 2},   {60, 1, 3},   {61, 0, 3},   {90, 1, 3},
      {91, 1, 4},   {334, 1, 11}, {335, 0, 11}, {335, 1, 12}, {336, 0, 12},
      {365, 1, 12}, {366, 0, 12}, {366, 1, 1},  // one day beyond the end of a year that is not leap
      {367, 0, 1},
  };
  for (const Case& c : cases) {
    cur_day = c.day;
    nonleap_flag = c.nonleap;
    // 99 is no month, so a call that leaves the global unset cannot pass by means of an earlier
    // result.
    cur_month = 99;
    compute_month_from_day_of_year();
    EXPECT_EQ(cur_month, c.expected) << "day " << c.day << " nonleap " << c.nonleap;
  }
}

TEST(Calendar, MonthAndDayOfYearAgreeOverAYearThatIsNotLeap) {
  prepare_month_start_table();
  const int32_t days_in_month[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int32_t expected_day = 0;
  // The flag must agree with the day count, which leaves out 29 February; with 0, 1 March would be
  // day 60 and come back as February.
  nonleap_flag = 1;
  for (int32_t m = 1; m <= 12; ++m) {
    for (int32_t d = 1; d <= days_in_month[m - 1]; ++d) {
      ++expected_day;
      cur_day = compute_day_of_year(leap_month_cumdays, d, m);
      ASSERT_EQ(cur_day, expected_day) << d << "/" << m;
      compute_month_from_day_of_year();
      ASSERT_EQ(cur_month, m) << "day " << cur_day;
    }
  }
  EXPECT_EQ(expected_day, 365);
}

TEST(VapourPressure, SaturationAtAirTemperature) {
  struct Case {
    float temp_c, expected_kpa, tolerance;
  };
  // The first row pins the formula closely at 0 degrees, the next three allow for rounded
  // reference values. The last has tolerance 0, so the result there must be exactly 0 and not NaN.
  const Case cases[] = {
      {0.0f, std::exp(-116.9f / 237.3f), 1e-6f},  // about 0.611 kPa
      {0.0f, 0.611f, 0.001f},
      {20.0f, 2.339f, 0.01f},
      {-20.0f, 0.125f, 0.005f},
      {-237.3f, 0.0f, 0.0f},  // the denominator vanishes
  };
  for (const Case& c : cases)
    EXPECT_NEAR(compute_saturation_vapour_pressure(c.temp_c), c.expected_kpa, c.tolerance)
        << c.temp_c;
}

TEST(SCurve, FittedCurvePassesThroughBothPoints) {
  struct Case {
    float y1, y2, x1, x2;
  };
  const Case cases[] = {
      {0.5f, 0.95f, 0.5f, 0.95f},     // snow cover: half cover at half depth
      {0.05f, 0.95f, 0.15f, 0.5f},    // leaf-area development
      {0.6f, 0.999f, 0.5f, 1.0f},     // plant nutrient fraction
      {0.3f, 0.99f, 150.0f, 300.0f},  // retention from profile water, mm
      {0.95f, 0.5f, 0.95f, 0.5f},     // points given in the other order
  };
  // Rearranged, the curve reads ln(x / y - x) = c1 - c2 * x, so two points fix both coefficients.
  // For the snow-cover row the logarithms are ln 0.5 = -0.693 and ln 0.05 = -2.996, which gives c2
  // = 2.303 / 0.45 = 5.117 and c1 = -0.693 + 0.5 * 5.117 = 1.865.
  for (const Case& c : cases) {
    ASSERT_TRUE(can_fit_s_curve(c.y1, c.y2, c.x1, c.x2));
    float c1 = 0.0f, c2 = 0.0f;
    fit_s_curve(c.y1, c.y2, c.x1, c.x2, c1, c2);
    const auto curve = [&](float x) { return x / (x + std::exp(c1 - c2 * x)); };
    EXPECT_NEAR(curve(c.x1), c.y1, 1e-4f) << c.x1 << " " << c.y1;
    EXPECT_NEAR(curve(c.x2), c.y2, 1e-4f) << c.x2 << " " << c.y2;
  }
}

TEST(SCurve, PointsThatNoCurvePassesThroughGiveZeroCoefficients) {
  struct Case {
    float y1, y2, x1, x2;
    const char* why;
  };
  // ln(x / y - x) exists only for y between 0 and 1, both excluded, when x is positive, and equal
  // x values would divide by zero. An undefined x has to be refused as well.
  const Case cases[] = {
      {0.5f, 0.95f, 0.95f, 0.95f, "same x twice"},
      {0.0f, 0.95f, 0.5f, 0.95f, "y of 0"},
      {0.5f, 1.0f, 0.5f, 0.95f, "y of 1"},
      {0.5f, 1.2f, 0.5f, 0.95f, "y above 1"},
      {0.5f, 0.95f, 0.0f, 0.95f, "x of 0"},
      {0.5f, 0.95f, std::nanf(""), 0.95f, "undefined x"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(can_fit_s_curve(c.y1, c.y2, c.x1, c.x2)) << c.why;
    // Starting from 7 shows that the fit itself writes the zeros, even when the caller has not
    // asked can_fit_s_curve first.
    float c1 = 7.0f, c2 = 7.0f;
    fit_s_curve(c.y1, c.y2, c.x1, c.x2, c1, c2);
    EXPECT_EQ(c1, 0.0f) << c.why;
    EXPECT_EQ(c2, 0.0f) << c.why;
  }
}

TEST(TemperatureCorrection, RateAtWaterTemperature) {
  struct Case {
    float rate, theta, temp_c, expected;
  };
  // The rate is multiplied by theta^(temperature - 20): with theta 2, 19 degrees gives 2^-1 = 0.5
  // and 23 degrees gives 2^3 = 8.
  const Case cases[] = {
      {0.3f, 1.047f, 20.0f, 0.3f},  // reference temperature
      {2.0f, 1.047f, 30.0f, 2.0f * std::pow(1.047f, 10.0f)},
      {1.0f, 2.0f, 19.0f, 0.5f},
      {1.0f, 2.0f, 23.0f, 8.0f},
      {1.0f, 1.0f, -5.0f, 1.0f},  // no temperature dependence
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(adjust_rate_for_temperature(c.rate, c.theta, c.temp_c), c.expected)
        << c.rate << " " << c.theta << " " << c.temp_c;
}

TEST(ClampedExp, LimitsTheArgumentAndWritesItBack) {
  struct Case {
    float x, x_after;
  };
  const Case cases[] = {
      {35.0f, 20.0f},   {-50.0f, -20.0f}, {3.0f, 3.0f},   {20.0f, 20.0f},
      {-20.0f, -20.0f}, {0.0f, 0.0f},     {20.5f, 20.0f}, {-1.5f, -1.5f},
  };
  for (const Case& c : cases) {
    // The function changes its argument, so it gets a copy and the table keeps the original. For
    // 35 the copy becomes 20 and the result is exp(20); values from -20 to 20 come back as they
    // were.
    float x = c.x;
    const float result = compute_clamped_exp(x);
    EXPECT_EQ(x, c.x_after) << c.x;
    EXPECT_FLOAT_EQ(result, std::exp(c.x_after)) << c.x;
  }
}
