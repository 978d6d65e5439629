// Times of concentration, release fractions of the lag stores, bank storage
// and rating of each subbasin's reach, and the unit hydrographs of sub-daily
// runs, against values worked out by hand; and the input that would give no
// travel time.
#include "input/travel_times.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/input_error.hpp"
#include "input/soil_file.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

namespace molv {
namespace {

class TravelTimes : public ::testing::Test {
 protected:
  // Subbasin 1 (10 km2 of a 100 km2 watershed) with HRUs 1 (1 km2) and 2
  // (9 km2): slope length 50 m, overland n 0.1, slope 0.05; a 2 km
  // tributary with n 0.05 and slope 0.01. Soils of three layers.
  void SetUp() override {
    testing::ensure_state_allocated();
    init_arrays_part1();
    init_arrays_part2();
    init_arrays_part3();
    init_scalars();
    num_hrus = 2;
    num_subbasins = 1;
    basin_area_km2 = 100.0f;
    basin_surf_lag_coef = 4.0f;
    sub_watershed_fraction(1) = 0.1f;
    sub_first_hru(1) = 1;
    ch_manning_n(1, 1) = 0.05f;
    ch_slope(1, 1) = 0.01f;
    hru_watershed_fraction(1) = 0.01f;
    hru_watershed_fraction(2) = 0.09f;
    for (int32_t j = 1; j <= 2; ++j) {
      hru_subbasin(j) = 1;
      hru_slope_length_m(j) = 50.0f;
      hru_lateral_slope_length_m(j) = 50.0f;
      hru_overland_n(j) = 0.1f;
      hru_slope(j) = 0.05f;
      hru_trib_length_km(j) = 2.0f;
      hru_lateral_lag_coef(j) = 10.0f;
      hru_soil_layer_count(j) = 3;
      sol_ksat_mm_h(1, j) = 5.0f;
      sol_ksat_mm_h(2, j) = 20.0f;
      sol_ksat_mm_h(3, j) = 12.0f;
    }
    gw_alpha(1) = 0.048f;
    gw_alpha(2) = 0.9f;
  }
};

TEST_F(TravelTimes, ConcentrationTimesWorkedOutByHand) {
  init_concentration_times();
  EXPECT_NEAR(hru_overland_time_h(1), 0.35873f, 1e-4f);
  EXPECT_NEAR(hru_trib_length_km(1), 0.2f, 1e-6f);
  EXPECT_NEAR(hru_trib_length_km(2), 1.8f, 1e-5f);
  EXPECT_NEAR(hru_conc_time_h(1), 0.43246f, 1e-4f);  // 0.359 overland + 0.074 channel
  EXPECT_NEAR(hru_conc_time_h(2), 0.86294f, 1e-4f);
  // Each HRU rewrites the subbasin's time; both give 0.359 + 0.553 h.
  EXPECT_NEAR(sub_conc_time_h(1), 0.91163f, 1e-4f);
  EXPECT_NEAR(hru_sub_tc_ratio(1), 0.68875f, 1e-4f);
  EXPECT_FLOAT_EQ(hru_sub_tc_ratio(2), 0.95f);
  EXPECT_NEAR(hru_surq_lag_frac(1), 1.0f - std::exp(-4.0f / 0.43246f), 1e-5f);
}

TEST_F(TravelTimes, SpecialProjectTwoReleasesAllStoredRunoff) {
  special_project_code = 2;
  init_concentration_times();
  EXPECT_EQ(hru_surq_lag_frac(1), 1.0f);
  EXPECT_EQ(hru_surq_lag_frac(2), 1.0f);
}

TEST_F(TravelTimes, LateralAndTileReleaseFractions) {
  struct Case {
    const char* what;
    float lateral_days;  // as read; 0 or less: derived
    int32_t drain_layer;
    float drain_lag_h;
    float lateral_expected, drain_expected;
  };
  const std::vector<Case> cases{
      {"lateral travel time 10 days", 10.0f, 0, 96.0f, 0.0951626f, 0.0f},
      {"derived: 10.4 x 50 m / 20 mm/h = 26 days", 0.0f, 0, 96.0f, 0.0377313f, 0.0f},
      {"negative time is derived too", -3.0f, 2, 96.0f, 0.0377313f, 0.2211992f},
      {"drain lag of 0.01 h", 10.0f, 2, 0.01f, 0.0951626f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hru_lateral_lag_coef(1) = c.lateral_days;
    hru_drain_layer(1) = c.drain_layer;
    hru_drain_lag_h(1) = c.drain_lag_h;
    hru_trib_length_km(1) = hru_trib_length_km(2) = 2.0f;
    hru_lateral_lag_coef(2) = 10.0f;
    init_concentration_times();
    EXPECT_NEAR(hru_lateral_lag_coef(1), c.lateral_expected, 1e-6f);
    EXPECT_NEAR(hru_drain_lag_coef(1), c.drain_expected, 1e-6f);
  }
}

TEST_F(TravelTimes, BankStorageAndRatingOfEachSubbasinsReach) {
  // Subbasin 2 with HRU 3, whose reach has a length, against subbasin 1,
  // whose reach has none.
  num_hrus = 3;
  num_subbasins = 2;
  sub_watershed_fraction(2) = 0.2f;
  sub_first_hru(2) = 3;
  ch_manning_n(1, 2) = 0.05f;
  ch_slope(1, 2) = 0.01f;
  hru_subbasin(3) = 2;
  hru_watershed_fraction(3) = 0.2f;
  hru_slope_length_m(3) = 50.0f;
  hru_overland_n(3) = 0.1f;
  hru_slope(3) = 0.05f;
  hru_trib_length_km(3) = 1.0f;
  hru_lateral_lag_coef(3) = 5.0f;
  gw_alpha(3) = 0.5f;
  ch_bank_alpha(2) = 0.04f;
  ch_width_m(2, 2) = 5.0f;
  ch_bankfull_depth_m(2) = 1.0f;
  ch_slope(2, 2) = 0.001f;
  ch_manning_n(2, 2) = 0.04f;
  ch_side_slope(2) = 2.0f;
  ch_length_km(2) = 4.0f;
  ch_width_m(2, 1) = 5.0f;
  ch_bankfull_depth_m(1) = 1.0f;

  init_concentration_times();
  // Reach 1: the first HRU's baseflow recession; no length, no table.
  EXPECT_FLOAT_EQ(ch_bank_alpha(1), 0.048f);
  EXPECT_FLOAT_EQ(ch_bank_recession_factor(1), std::exp(-0.048f));
  for (int32_t k = 1; k <= 13; ++k) EXPECT_EQ(ch_hydraulic_table(k, 1), 0.0f) << k;
  // Reach 2: its own recession constant kept; rated.
  EXPECT_FLOAT_EQ(ch_bank_alpha(2), 0.04f);
  EXPECT_FLOAT_EQ(ch_bank_recession_factor(2), std::exp(-0.04f));
  EXPECT_FLOAT_EQ(ch_hydraulic_table(7, 2), 1.0f);  // bankfull depth
  EXPECT_GT(ch_hydraulic_table(5, 2), 0.0f);        // bankfull flow
}

TEST_F(TravelTimes, UnitHydrographsOfSubDailyRuns) {
  // One HRU whose overland time alone is 5 h: no tributary channel.
  num_hrus = 1;
  hru_slope(1) = 1.0f;
  hru_overland_n(1) = 1.0f;
  hru_slope_length_m(1) = std::pow(5.0f / 0.0556f, 1.0f / 0.6f);
  hru_trib_length_km(1) = 0.0f;

  rain_runoff_routing_option = routing_option::daily_curve_number;
  init_concentration_times();
  EXPECT_EQ(sub_uh_ordinate_count(1), 0);  // daily runs: none

  rain_runoff_routing_option = routing_option::subdaily_daily_routing;
  init_concentration_times();
  ASSERT_NEAR(sub_conc_time_h(1), 5.0f, 1e-3f);
  // Time base 3.5 h, peak at 1.3125 h.
  ASSERT_EQ(sub_uh_ordinate_count(1), 4);
  const float expected[4] = {0.22727f, 0.43182f, 0.27273f, 0.06818f};
  for (int32_t k = 1; k <= 4; ++k) EXPECT_NEAR(sub_uh_ordinates(1, k), expected[k - 1], 1e-4f);

  // A very long time of concentration: time base 48 h, 49 ordinates.
  hru_slope_length_m(1) = 1.0e7f;
  init_concentration_times();
  ASSERT_EQ(sub_uh_ordinate_count(1), 49);
  float sum = 0.0f;
  for (int32_t k = 1; k <= 49; ++k) sum += sub_uh_ordinates(1, k);
  EXPECT_NEAR(sum, 1.0f, 1e-5f);
  EXPECT_GT(sub_uh_ordinates(1, 48), 0.0f);
  EXPECT_EQ(sub_uh_ordinates(1, 49), 0.0f);  // beyond the time base

  // A time base shortened to nothing: the whole hour's runoff in one ordinate.
  basin_uh_time_base_adj_h = -1.0e6f;
  init_concentration_times();
  EXPECT_EQ(sub_uh_ordinate_count(1), 1);
  EXPECT_FLOAT_EQ(sub_uh_ordinates(1, 1), 1.0f);
}

TEST_F(TravelTimes, InputThatGivesNoTravelTimeIsAnInputError) {
  struct Case {
    const char* what;
    void (*spoil)();
    std::string file;
  };
  const std::vector<Case> cases{
      {"no overland roughness and no tributary channel",
       [] {
         hru_overland_n(2) = 0.0f;
         hru_trib_length_km(2) = 0.0f;
       },
       "HRU general file of HRU 2"},
      {"lateral time to derive from a soil without conductivity",
       [] {
         hru_lateral_lag_coef(1) = 0.0f;
         for (int32_t k = 1; k <= 3; ++k) sol_ksat_mm_h(k, 1) = 0.0f;
       },
       std::string(soil_file_name_of_hru(1))},
      {"subbasin without area", [] { sub_watershed_fraction(1) = 0.0f; },
       "subbasin file of subbasin 1"},
      {"tributary without slope", [] { ch_slope(1, 1) = 0.0f; }, "subbasin file of subbasin 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.spoil();
    try {
      init_concentration_times();
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), c.file);
    }
  }
  // Without roughness but with a tributary the HRU still has a time.
  SetUp();
  hru_overland_n(2) = 0.0f;
  EXPECT_NO_THROW(init_concentration_times());
  EXPECT_GT(hru_conc_time_h(2), 0.0f);
}

}  // namespace
}  // namespace molv
