// The watershed water-quality file: defaults of missing or non-positive
// values, the light saturation conversion, the hourly rates of hourly
// routing and the input errors.
#include "control/watershed_water_quality.hpp"

#include <gtest/gtest.h>

#include <string>

#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "tests/basin_files_fixture.hpp"

namespace molv {
namespace {

// Writes small water-quality inputs into a scratch folder, runs the reader on them and compares
// the basin-wide values it leaves behind. read_wq does the writing, opening and reading, and
// expect_defaults holds the full table of values for a file that supplies none. The results live
// in shared state rather than in the fixture, so each check must follow the read it judges. The
// cases cover empty, closed, partial, complete and unreadable inputs.
class WatershedWaterQualityFile : public testing::BasinFilesTest {
 protected:
  // The routing option has to be set before the read, because the reader scales the two algal
  // rates by it.
  void read_wq(const std::string& text, const int32_t& routing_option = 0) {
    write_file("watershed.wq", text);
    rain_runoff_routing_option = routing_option;
    watershed_wq_file.open("watershed.wq");
    read_watershed_water_quality_file();
  }

  // The value of every line 3 to 20 when the file gives none: the defaults.
  static void expect_defaults(const float& per_day) {
    // Only the growth and respiration rates use this factor; with per_day 24, the daily 2.0 and
    // 0.3 are expected as 0.083333 and 0.0125.
    const float rate_factor = 1.0f / per_day;
    EXPECT_EQ(basin_wq_algal_growth_option, 2);
    EXPECT_FLOAT_EQ(basin_wq_chla_algae_ratio, 50.0f);
    EXPECT_FLOAT_EQ(basin_wq_algae_n_frac, 0.08f);
    EXPECT_FLOAT_EQ(basin_wq_algae_p_frac, 0.015f);
    EXPECT_FLOAT_EQ(basin_wq_o2_per_algal_growth, 1.6f);
    EXPECT_FLOAT_EQ(basin_wq_o2_per_algal_resp, 2.0f);
    EXPECT_FLOAT_EQ(basin_wq_o2_per_nh3_oxid, 3.5f);
    EXPECT_FLOAT_EQ(basin_wq_o2_per_no2_oxid, 1.07f);
    EXPECT_FLOAT_EQ(basin_wq_algae_max_growth, 2.0f * rate_factor);
    EXPECT_FLOAT_EQ(basin_wq_algae_resp_rate, 0.3f * rate_factor);
    EXPECT_FLOAT_EQ(basin_wq_par_frac, 0.3f);
    EXPECT_FLOAT_EQ(basin_wq_light_sat_coef, 0.045f);  // 0.75 x 0.001 x 60
    EXPECT_FLOAT_EQ(basin_wq_n_half_sat, 0.02f);
    EXPECT_FLOAT_EQ(basin_wq_p_half_sat, 0.025f);
    EXPECT_FLOAT_EQ(basin_wq_nonalgal_extinction, 1.0f);
    EXPECT_FLOAT_EQ(basin_wq_self_shade_linear, 0.03f);
    EXPECT_FLOAT_EQ(basin_wq_self_shade_nonlinear, 0.054f);
    EXPECT_FLOAT_EQ(basin_wq_algae_nh4_preference, 0.5f);
  }
};

TEST_F(WatershedWaterQualityFile, EmptyFileGivesEveryDefault) {
  // Options 0, 1 and 2 all keep rates per day; only 3, tested below, gives rates per hour.
  for (const int32_t option : {0, 1, 2}) {
    SCOPED_TRACE("routing option " + std::to_string(option));
    read_wq("", option);
    expect_defaults(1.0f);
  }
  read_wq("", 3);
  expect_defaults(24.0f);
  EXPECT_NEAR(basin_wq_algae_max_growth, 0.083333f, 1e-6f);
  EXPECT_NEAR(basin_wq_algae_resp_rate, 0.0125f, 1e-7f);
  EXPECT_FALSE(watershed_wq_file.is_open());
}

TEST_F(WatershedWaterQualityFile, WithoutAFileEveryValueTakesItsDefault) {
  // The unit is closed and read_wq bypassed, so the reader meets no open file; the routing option
  // must therefore be set here by hand.
  watershed_wq_file.close();
  rain_runoff_routing_option = routing_option::daily_curve_number;
  read_watershed_water_quality_file();
  expect_defaults(1.0f);
}

TEST_F(WatershedWaterQualityFile, ExampleFileAndARereading) {
  const std::string text = joined(example_lines("watershed.wq"), 21);
  read_wq(text);
  expect_defaults(1.0f);  // the example gives the default values
  // The conversion applies to the value as read at every reading.
  read_wq(text);
  // Converting the already converted value again would give 0.045 x 0.001 x 60 = 0.0027 instead.
  EXPECT_FLOAT_EQ(basin_wq_light_sat_coef, 0.045f);
}

TEST_F(WatershedWaterQualityFile, ValuesAsReadAndTheirDefaults) {
  std::string text = "title\n1\n3\n40\n0.09\n0\n-1\n";  // lines 1 to 7
  for (int line = 8; line <= 13; ++line) text += "0\n";
  text += "1.5\n";                       // line 14, light saturation coefficient
  // The text after the number must not disturb the reading of 0.05.
  text += "0.05 | half-saturation N\n";  // line 15
  read_wq(text, 3);
  EXPECT_EQ(basin_wq_algal_growth_option, 3);
  EXPECT_FLOAT_EQ(basin_wq_chla_algae_ratio, 40.0f);
  EXPECT_FLOAT_EQ(basin_wq_algae_n_frac, 0.09f);
  EXPECT_FLOAT_EQ(basin_wq_algae_p_frac, 0.015f);       // 0: default
  EXPECT_FLOAT_EQ(basin_wq_o2_per_algal_growth, 1.6f);  // -1: default
  EXPECT_FLOAT_EQ(basin_wq_algae_max_growth, 2.0f / 24.0f);
  EXPECT_FLOAT_EQ(basin_wq_light_sat_coef, 0.09f);  // 1.5 x 0.001 x 60
  EXPECT_FLOAT_EQ(basin_wq_n_half_sat, 0.05f);
  EXPECT_FLOAT_EQ(basin_wq_p_half_sat, 0.025f);  // file ended: default
  EXPECT_FLOAT_EQ(basin_wq_algae_nh4_preference, 0.5f);
}

TEST_F(WatershedWaterQualityFile, GrowthOptionOfZeroOrLessBecomesTwo) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  for (const Case& c : {Case{"0", 2}, Case{"-1", 2}, Case{"1", 1}, Case{"3", 3}}) {
    SCOPED_TRACE(std::string("option ") + c.text);
    read_wq(std::string("title\n1\n") + c.text + "\n");
    EXPECT_EQ(basin_wq_algal_growth_option, c.expected);
  }
}

TEST_F(WatershedWaterQualityFile, UnreadableValueNamesTheFileAndTheLine) {
  try {
    read_wq("title\n1\n2\n50\nlots\n");
    FAIL() << "no input error";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "watershed.wq");
    EXPECT_EQ(e.line(), 5);
  }
}

TEST_F(WatershedWaterQualityFile, UnusedLinesMayHoldAnything) {
  std::string text = "title\nnone\n1\n";
  for (int line = 4; line <= 20; ++line) text += "0\n";
  text += "(not used)\n";
  read_wq(text);
  EXPECT_EQ(basin_wq_algal_growth_option, 1);
  EXPECT_FLOAT_EQ(basin_wq_algae_nh4_preference, 0.5f);
}

}  // namespace
}  // namespace molv
