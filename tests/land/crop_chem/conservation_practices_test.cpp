// Dated conservation practices of an HRU: the erosion factor of terraces,
// contouring and strip cropping (also for an HRU without a P factor of its
// own), tile drains with their drain layer and release coefficient, filter
// strip limits, a grassed waterway with its rating table, a plant update,
// and the walk of the records by date.
#include "land/crop_chem/conservation_practices.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "input/tile_drain.hpp"
#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

constexpr int32_t h = 3;

class ConservationPractices : public ::testing::Test {
 protected:
  void SetUp() override {
    molv::testing::ensure_state_allocated();
    run_initialisation_sequence();
    cur_hru = h;
    cur_day = 91;
    cur_year = 2002;
    hru_practice_counter(h) = 1;
    hru_slope(h) = 0.05f;
    hru_slope_length_m(h) = 60.0f;
    hru_area_km2(h) = 2.0f;
    hru_usle_k(h) = 0.3f;
    hru_usle_p(h) = 0.8f;
    hru_usle_ls(h) = 1.2f;
    sol_rock_pct(1, h) = 0.9f;  // the coarse-fragment factor
    hru_usle_combined_factor(h) = 0.9f * 0.3f * 0.8f * 1.2f * 11.8f;
    hru_overland_time_h(h) = 0.6f;
    hru_conc_time_h(h) = 1.5f;
    hru_sw_fc_mm(h) = 200.0f;
    hru_sat_water_mm(h) = 350.0f;
    hru_cn1(h) = 0.0f;
    hru_soil_layer_count(h) = 4;
    const float depth[] = {10.0f, 400.0f, 1100.0f, 1800.0f};
    for (int32_t k = 1; k <= 4; ++k) sol_depth_mm(k, h) = depth[k - 1];
    hru_drain_depth_mm(h) = 0.0f;
    hru_drain_time_h(h) = 24.0f;
    hru_drain_lag_h(h) = 96.0f;
  }
  // Record f of the HRU, dated today unless given.
  static void record(int32_t f, int32_t type, int32_t day = 91, int32_t year = 2002) {
    sched_practice_day(f, h) = day;
    sched_practice_year(f, h) = year;
    sched_practice_type(f, h) = type;
  }
  static float factor(float p) { return 0.9f * 0.3f * p * 1.2f * 11.8f; }
};

TEST_F(ConservationPractices, ErosionFactorOfTerraceContourAndStripCropping) {
  struct Case {
    const char* what;
    int32_t type;
    float own_p;
    float expected_p;
  };
  const Case cases[] = {
      {"contouring scales by the new P", 3, 0.8f, 0.5f},
      {"strip cropping scales by the new P", 5, 0.8f, 0.4f},
      {"contouring on an HRU without P of its own", 3, 0.0f, 0.5f},
      {"strip cropping on an HRU without P of its own", 5, 0.0f, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    hru_usle_p(h) = c.own_p;
    hru_usle_combined_factor(h) = factor(c.own_p);
    record(1, c.type);
    sched_contour_usle_p(1, h) = 0.5f;
    sched_contour_cn2(1, h) = 70.0f;
    sched_strip_crop_usle_p(1, h) = 0.4f;
    sched_strip_crop_cn2(1, h) = 72.0f;
    sched_strip_crop_manning_n(1, h) = 0.2f;
    apply_conservation_practice_updates();
    EXPECT_NEAR(hru_usle_combined_factor(h), factor(c.expected_p), 1e-5f);
    EXPECT_FALSE(std::isnan(hru_usle_combined_factor(h)));
    EXPECT_GT(hru_cn1(h), 0.0f);  // the curve numbers are reset
    EXPECT_EQ(hru_practice_counter(h), 2);
    if (c.type == 5) {
      EXPECT_NEAR(hru_conc_time_h(h),
                  1.5f - 0.6f + 0.0556f * std::pow(12.0f, 0.6f) / std::pow(0.05f, 0.3f), 1e-5f);
    }
  }

  // A terrace rebuilds the factor from K, its own P and the new LS.
  SetUp();
  record(1, 1);
  sched_terrace_slope_length_m(1, h) = 22.128f;  // LS = the slope term alone
  sched_terrace_usle_p(1, h) = 0.6f;
  sched_terrace_cn2(1, h) = 0.0f;  // curve numbers kept
  apply_conservation_practice_updates();
  const float sin_t = std::sin(std::atan(0.05f));
  const float ls = 65.41f * sin_t * sin_t + 4.56f * sin_t + 0.065f;
  EXPECT_NEAR(hru_usle_ls(h), ls, 1e-6f);
  EXPECT_NEAR(hru_usle_combined_factor(h), 0.9f * 0.3f * 0.6f * ls * 11.8f, 1e-6f);
  EXPECT_EQ(hru_cn1(h), 0.0f);
}

TEST_F(ConservationPractices, TileDrainsSetTheirLayerAndReleaseCoefficient) {
  struct Case {
    const char* what;
    float depth, time, lag;
    int32_t layer;
    float time_kept, lag_kept;
  };
  const Case cases[] = {
      {"drains at 1000 mm lie in layer 3", 1000.0f, 48.0f, 72.0f, 3, 48.0f, 72.0f},
      {"time and lag of 0 keep the HRU's", 300.0f, 0.0f, -1.0f, 2, 24.0f, 96.0f},
      {"drains below the profile: none", 2000.0f, 24.0f, 96.0f, 0, 24.0f, 96.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    hru_drain_layer(h) = 4;
    record(1, 2);
    sched_tile_depth_mm(1, h) = c.depth;
    sched_tile_drain_time_h(1, h) = c.time;
    sched_tile_lag_h(1, h) = c.lag;
    sched_tile_impervious_depth_mm(1, h) = 2500.0f;
    apply_conservation_practice_updates();
    EXPECT_EQ(hru_drain_layer(h), c.layer);
    EXPECT_EQ(hru_drain_time_h(h), c.time_kept);
    EXPECT_EQ(hru_drain_lag_h(h), c.lag_kept);
    EXPECT_NEAR(hru_drain_lag_coef(h), c.layer > 0 ? 1.0f - std::exp(-24.0f / c.lag_kept) : 0.0f,
                1e-6f);
    EXPECT_EQ(hru_impervious_depth_mm(h), 2500.0f);
  }
  // The same rule at set-up: no drain depth, no drain layer.
  hru_drain_depth_mm(h) = 0.0f;
  set_drain_layer_and_lag_coef(h);
  EXPECT_EQ(hru_drain_layer(h), 0);
  EXPECT_EQ(hru_drain_lag_coef(h), 0.0f);
}

TEST_F(ConservationPractices, FilterStripWaterwayAndPlantUpdate) {
  record(1, 4);
  sched_filter_strip_flag(1, h) = 1.0f;
  sched_filter_strip_area_ratio(1, h) = 400.0f;
  sched_filter_strip_conc_frac(1, h) = 0.0f;
  sched_filter_strip_chan_frac(1, h) = 0.99f;
  record(2, 7);
  sched_waterway_flag(2, h) = 1.0f;
  sched_waterway_manning_n(2, h) = 0.35f;
  sched_waterway_sed_coef(2, h) = 0.005f;
  sched_waterway_depth_m(2, h) = 0.5f;
  sched_waterway_width_m(2, h) = 7.0f;  // narrower than 16 x the depth
  sched_waterway_length_km(2, h) = 0.8f;
  sched_waterway_slope(2, h) = 0.02f;
  record(3, 8);
  sched_plant_update_id(3, h) = 2.0f;
  sched_plant_update_max_lai(3, h) = 4.5f;
  sched_plant_update_harvest_index(3, h) = 0.42f;
  record(4, 6, 92);  // tomorrow
  apply_conservation_practice_updates();
  EXPECT_EQ(hru_practice_counter(h), 4);
  EXPECT_EQ(hru_filter_area_ratio(h), 300.0f);
  EXPECT_EQ(hru_filter_conc_frac(h), 0.5f);
  EXPECT_EQ(hru_filter_chan_frac(h), 0.95f);
  EXPECT_EQ(hru_waterway_depth_m(h), 0.0f);
  EXPECT_NEAR(
      hru_waterway_conc_time_h(h),
      0.62f * 0.8f * std::pow(0.35f, 0.6f) / (std::pow(2.0f, 0.125f) * std::pow(0.02f, 0.375f)) +
          0.6f,
      1e-5f);
  const int32_t slot = max_subbasins + 1;
  EXPECT_EQ(ch_width_m(2, slot), 7.0f);
  for (int32_t i = 1; i <= 13; ++i)
    EXPECT_EQ(hru_waterway_chan_table(i, h), ch_hydraulic_table(i, slot));
  EXPECT_EQ(plant_db_max_lai(2), 4.5f);
  EXPECT_EQ(plant_db_harvest_index(2), 0.42f);
  cur_day = 92;
  apply_conservation_practice_updates();
  EXPECT_EQ(hru_practice_counter(h), 5);
}

TEST_F(ConservationPractices, RecordsWalkInDateOrderAndEndAfterTheTwentieth) {
  // A record dated before today blocks the ones after it.
  record(1, 6, 60);
  record(2, 6, 91);
  apply_conservation_practice_updates();
  EXPECT_EQ(hru_practice_counter(h), 1);

  // Twenty records all due today: all applied, and the walk ends.
  for (int32_t f = 1; f <= 20; ++f) {
    record(f, 9);  // a type that applies nothing
  }
  apply_conservation_practice_updates();
  EXPECT_EQ(hru_practice_counter(h), 21);
  apply_conservation_practice_updates();
  EXPECT_EQ(hru_practice_counter(h), 21);
}

}  // namespace
