// The surface hydrology of the land HRU's day against days worked by hand:
// the fraction of the day's rain in its wettest half hour, drawn for daily
// rain and summed from the steps of sub-daily rain, and the daily curve
// number on thawed and frozen soil.
#include "land/water/surface_runoff.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "state/model_state.hpp"
#include "tests/land_hru_fixture.hpp"

namespace molv {
namespace {

using testing::expect_worked;

class SurfaceRunoff : public testing::LandHru {
 protected:
  void SetUp() override {
    LandHru::SetUp();
    random_stream_order(6) = 6;
    wgn_halfhour_rain_fraction(5, 1) = 0.3f;
    basin_halfhour_rain_fixed_flag = 0;
  }
};

TEST_F(SurfaceRunoff, HalfHourRainFractionOfDailyRain) {
  // The triangular draw between 0.02083, the month's mean and the bound
  // U = 1 - exp(-125 / (R + 5)), R the day's rain less melt and run-on. A
  // seed of 100000 gives the uniform value 16807 x 100000 x 4.656612875e-10
  // = 0.782637 (above the mode's share), so x = U - sqrt((1 - u) (U - 0.02083)
  // (U - mean)), rescaled by mean / ((0.02083 + mean + U) / 3).
  struct Case {
    float water_mm, melt_mm, runon_mm, mean;
    int32_t seed;
    float fraction;
  };
  const Case cases[] = {
      {20.0f, 0.0f, 0.0f, 0.3f, 100000, 0.4180958f},  // U = 1 - exp(-5) = 0.993262
      {40.0f, 5.0f, 5.0f, 0.3f, 100000, 0.4171677f},  // R = 30: U = 0.971884
      {3.0f, 0.0f, 0.0f, 0.25f, 100000, 0.3543749f},  // R = 3: U = 1 - exp(-15.625)
      {20.0f, 0.0f, 0.0f, 0.3f, 10000, 0.1140961f},   // u = 0.078264, below the mode
  };
  for (const Case& c : cases) {
    day_precip_eff_mm = c.water_mm;
    day_snowmelt_mm = c.melt_mm;
    hru_runon_mm(1) = c.runon_mm;
    wgn_halfhour_rain_fraction(5, 1) = c.mean;
    hru_random_seeds(6, 1) = c.seed;
    compute_halfhour_rain_fraction();
    expect_worked(day_halfhour_rain_frac, c.fraction, 6, "half-hour fraction");
    EXPECT_EQ(hru_random_seeds(6, 1), c.seed * 16807) << "one draw";
  }
  // A 60-minute step is drawn as daily rain is.
  rain_runoff_routing_option = 2;
  subdaily_step_min = 60;
  steps_per_day = 24;
  day_precip_eff_mm = 20.0f;
  day_snowmelt_mm = 0.0f;
  hru_runon_mm(1) = 0.0f;
  wgn_halfhour_rain_fraction(5, 1) = 0.3f;
  hru_random_seeds(6, 1) = 100000;
  compute_halfhour_rain_fraction();
  expect_worked(day_halfhour_rain_frac, 0.4180958f, 6, "60-minute steps");
  // With the fixed fraction the month's mean is used and nothing is drawn.
  rain_runoff_routing_option = 0;
  basin_halfhour_rain_fixed_flag = 1;
  compute_halfhour_rain_fraction();
  EXPECT_EQ(day_halfhour_rain_frac, 0.3f);
  EXPECT_EQ(hru_random_seeds(6, 1), 1680700000);
}

// Sub-daily rain in 15-minute steps needs 96 steps a day.
TEST(HalfHourRainFraction, WettestPairOfStepsOfSubdailyRain) {
  testing::set_small_dimension_record();
  max_steps_per_day = 96;
  testing::allocate_state_for_this_record();
  cur_hru = 1;
  hru_subbasin(1) = 1;
  rain_runoff_routing_option = 3;
  subdaily_step_min = 15;
  steps_per_day = 96;
  // 12 mm of rain in steps 40 to 44 (2, 3.5, 4, 1.5, 1 mm) on a day that
  // also melts 4.8 mm and receives 4.8 mm of run-on: each step carries a
  // 96th of both, 0.1 mm, which is taken out again.
  struct Case {
    float precip_mm;
    float fraction;
  };
  const Case cases[] = {
      {12.0f, 0.625f},   // steps 41 and 42: 7.5 / 12
      {7.5f, 0.99f},     // 7.5 / 7.5 is held at 0.99
      {0.01f, 0.02083f}  // no measured rain to divide by
  };
  const float storm[] = {2.0f, 3.5f, 4.0f, 1.5f, 1.0f};
  for (const Case& c : cases) {
    day_subdaily_precip_mm.fill(0.0f);
    for (int32_t step = 1; step <= 96; ++step) {
      const float rain = step >= 40 && step <= 44 ? storm[step - 40] : 0.0f;
      day_subdaily_precip_mm(step + 1) = rain + 0.1f;
    }
    day_snowmelt_mm = 4.8f;
    hru_runon_mm(1) = 4.8f;
    hru_precip(1) = c.precip_mm;
    day_precip_eff_mm = 21.6f;
    compute_halfhour_rain_fraction();
    expect_worked(day_halfhour_rain_frac, c.fraction, 6, "sub-daily fraction");
  }
  // A 30-minute step is its own half hour: the wettest step, 4 / 12.
  subdaily_step_min = 30;
  steps_per_day = 48;
  day_subdaily_precip_mm.fill(0.0f);
  for (int32_t step = 20; step <= 24; ++step) day_subdaily_precip_mm(step + 1) = storm[step - 20];
  day_snowmelt_mm = 0.0f;
  hru_runon_mm(1) = 0.0f;
  hru_precip(1) = 12.0f;
  compute_halfhour_rain_fraction();
  expect_worked(day_halfhour_rain_frac, 0.3333333f, 6, "30-minute steps");
}

TEST_F(SurfaceRunoff, DailyCurveNumberOnThawedAndFrozenSoil) {
  // Smax = 200 mm, w1 = 5, w2 = 0.05 and 60 mm of soil water: retention
  // 200 (1 - 60 / (60 + e^2)) = 21.929543 mm. Frozen soil (second layer at 0
  // deg C or below) shrinks it to 200 (1 - exp(-coefficient x r)); the
  // curve number is 25400 / (max(3, r) + 254).
  struct Case {
    int32_t method;
    float sw_mm, retention_et_mm, layer2_c, frozen_coef;
    float cn;
  };
  const Case cases[] = {
      {0, 60.0f, 0.0f, 5.0f, 0.000862f, 92.052484f},   // thawed
      {0, 100.0f, 0.0f, 5.0f, 0.000862f, 98.832685f},  // r = 1.980198 is held at 3 mm
      {0, 60.0f, 0.0f, 0.0f, 0.000862f, 98.546958f},   // 0 deg C is frozen: r = 3.745144
      {0, 60.0f, 0.0f, -3.0f, 0.01f, 86.576216f},      // r = 39.383115
      {0, 0.0f, 0.0f, -1.0f, 0.000862f, 88.913312f},   // dry and frozen: r = 31.671510
      {1, 60.0f, 150.0f, 0.5f, 0.01f, 62.871287f},     // retention from plant ET
      {1, 60.0f, 150.0f, -1.0f, 0.01f, 62.045958f},    // the same frozen: r = 155.373968
  };
  for (const Case& c : cases) {
    hru_retention_max_mm(1) = 200.0f;
    hru_retention_shape(1, 1) = 5.0f;
    hru_retention_shape(2, 1) = 0.05f;
    basin_cn_update_method = c.method;
    hru_retention_et_mm(1) = c.retention_et_mm;
    basin_frozen_soil_coef = c.frozen_coef;
    hru_sw_mm(1) = c.sw_mm;
    sol_tmp_c(2, 1) = c.layer2_c;
    compute_daily_curve_number();
    expect_worked(hru_daily_cn(1), c.cn, 5, "daily curve number");
    EXPECT_EQ(hru_sw_start_mm(1), c.sw_mm);
  }
}

}  // namespace
}  // namespace molv
