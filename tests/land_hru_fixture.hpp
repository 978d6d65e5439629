// Shared by the tests of the land-phase water routines: one small land HRU
// of subbasin 1 on the pristine test state, 50 ha with three soil layers
// (bottoms 100, 400 and 1000 mm; field capacity 20, 50 and 80 mm,
// saturation 40, 90 and 140 mm above wilting point; conductivity 10, 5 and
// 2 mm/h) held at field capacity and 10 deg C, on a 5 % slope of 50 m over
// an impervious layer 3 m deep, with daily curve-number runoff and a mild
// late-May day.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

namespace molv::testing {

// Water of the HRU's soil layers, summed.
inline float profile_water(int32_t h = 1) {
  float sw = 0.0f;
  for (int32_t j = 1; j <= hru_soil_layer_count(h); ++j) sw += sol_water_mm(j, h);
  return sw;
}

class LandHru : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_state_allocated();
    run_initialisation_sequence();
    cur_hru = 1;
    cur_day = 150;
    cur_month = 5;
    hru_subbasin(1) = 1;
    sub_first_hru(1) = 1;
    sub_num_hrus(1) = 1;
    hru_area_ha(1) = 50.0f;
    hru_area_km2(1) = 0.5f;
    hru_soil_layer_count(1) = 3;
    const float depth[] = {100.0f, 400.0f, 1000.0f};
    const float fc[] = {20.0f, 50.0f, 80.0f};
    const float sat[] = {40.0f, 90.0f, 140.0f};
    const float ksat[] = {10.0f, 5.0f, 2.0f};
    for (int32_t j = 1; j <= 3; ++j) {
      sol_depth_mm(j, 1) = depth[j - 1];
      sol_fc_water_mm(j, 1) = fc[j - 1];
      sol_sat_water_mm(j, 1) = sat[j - 1];
      sol_ksat_mm_h(j, 1) = ksat[j - 1];
      sol_water_mm(j, 1) = fc[j - 1];
      sol_tmp_c(j, 1) = 10.0f;
      sol_crack_max_mm(j, 1) = 5.0f;
    }
    hru_sw_mm(1) = profile_water();
    hru_sw_fc_mm(1) = 150.0f;
    hru_sat_water_mm(1) = 270.0f;
    hru_slope(1) = 0.05f;
    hru_lateral_slope_length_m(1) = 50.0f;
    hru_impervious_depth_mm(1) = 3000.0f;
    hru_irr_source(1) = 1;
    hru_surq_lag_frac(1) = 1.0f;
    hru_conc_time_h(1) = 1.0f;
    sub_snowfall_temp_c(1) = 0.0f;
    sub_snowmelt_temp_c(1) = 0.5f;
    sub_melt_factor_jun(1) = 4.5f;
    sub_melt_factor_dec(1) = 2.0f;
    basin_snowpack_temp_lag = 0.5f;
    basin_snow_full_cover_mm = 25.0f;
    hru_tavg_c(1) = 10.0f;
    hru_tmax(1) = 15.0f;
    hru_tmin(1) = 5.0f;
    rain_runoff_routing_option = 0;
    steps_per_day = 0;
    subdaily_step_min = 0;
    basin_crack_flow_flag = 0;
  }
};

// A hand-worked value given to a number of decimals: single precision must
// agree within 1e-5 relative or the rounding of the value.
inline void expect_worked(float actual, float expected, int decimals, const char* what) {
  float rounding = 0.5f;
  for (int i = 0; i < decimals; ++i) rounding /= 10.0f;
  const float relative = 1.0e-5f * (expected < 0.0f ? -expected : expected);
  EXPECT_NEAR(actual, expected, relative > rounding ? relative : rounding) << what;
}

}  // namespace molv::testing
