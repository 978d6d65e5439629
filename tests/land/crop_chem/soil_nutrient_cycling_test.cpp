// Soil nitrogen and phosphorus cycling on hand-set layers: the worked
// layer of a loam (mineralisation, residue decay, no denitrification), the
// wet-soil denitrification threshold, nitrification and volatilisation of
// a thin top layer, the mineral P equilibrium, and the N and P balances of
// each routine over a run of days.
#include "land/crop_chem/soil_nutrient_cycling.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

constexpr int32_t h = 2;

class SoilNutrientCycling : public ::testing::Test {
 protected:
  void SetUp() override {
    molv::testing::ensure_state_allocated();
    run_initialisation_sequence();
    for (float* v : {&day_active_n_min_kg_ha, &day_active_to_stable_n_kg_ha, &day_humus_p_min_kg_ha,
                     &day_fresh_n_min_kg_ha, &day_fresh_p_min_kg_ha, &day_denitrification_kg_ha,
                     &day_labile_to_active_p_kg_ha, &day_active_to_stable_p_kg_ha,
                     &basin_aa_humus_org_n_min_kg_ha, &basin_aa_n_active_to_stable_kg_ha,
                     &basin_aa_humus_org_p_min_kg_ha, &basin_aa_fresh_org_n_min_kg_ha,
                     &basin_aa_fresh_org_p_min_kg_ha, &basin_aa_denitrification_kg_ha,
                     &basin_aa_nh4_volatilized_kg_ha, &basin_aa_nh4_nitrified_kg_ha,
                     &basin_aa_p_active_to_solution_kg_ha, &basin_aa_p_active_to_stable_kg_ha})
      *v = 0.0f;
    cur_hru = h;
    cur_sim_year = 1;
    output_skip_years = 0;
    hru_watershed_fraction(h) = 0.25f;
    basin_active_humus_frac = 0.02f;
    basin_humus_min_rate = 0.0003f;
    basin_denit_rate_coef = 1.4f;
    basin_denit_sw_threshold = 1.1f;
    basin_min_residue_decay = 0.0f;
    basin_p_availability_index = 0.4f;
    hru_rotation_year(h) = 1;
    hru_crop_index(h) = 1;
    sched_plant_id(1, 1, h) = 3;
    plant_db_residue_decomp(3) = 0.05f;
    // A top layer of 10 mm over a 300 mm layer; the top layer holds nothing
    // unless a case gives it pools.
    hru_soil_layer_count(h) = 2;
    sol_depth_mm(1, h) = 10.0f;
    sol_depth_mm(2, h) = 300.0f;
    for (int32_t k = 1; k <= 2; ++k) {
      sol_tmp_c(k, h) = 20.0f;
      sol_fc_water_mm(k, h) = k == 1 ? 2.0f : 50.0f;
      sol_water_mm(k, h) = k == 1 ? 1.5f : 40.0f;
      sol_wp_water_mm(k, h) = k == 1 ? 1.0f : 30.0f;
      sol_cbn(k, h) = 1.2f;
    }
    // The worked layer 2.
    sol_active_org_n(2, h) = 60.0f;
    sol_stable_org_n(2, h) = 2900.0f;
    sol_orgp(2, h) = 370.0f;
    sol_no3(2, h) = 10.0f;
    sol_solp(2, h) = 8.0f;
    sol_rsd(2, h) = 3000.0f;
    sol_fon(2, h) = 30.0f;
    sol_fop(2, h) = 3.0f;
  }

  static float profile_n() {
    float n = 0.0f;
    for (int32_t k = 1; k <= hru_soil_layer_count(h); ++k)
      n += sol_no3(k, h) + sol_nh4(k, h) + sol_active_org_n(k, h) + sol_stable_org_n(k, h) +
           sol_fon(k, h);
    return n;
  }
  static float profile_p() {
    float p = 0.0f;
    for (int32_t k = 1; k <= hru_soil_layer_count(h); ++k)
      p += sol_solp(k, h) + sol_orgp(k, h) + sol_fop(k, h) + sol_active_min_p(k, h) +
           sol_stable_min_p(k, h);
    return p;
  }
  // The balance tolerance of single precision on pools of thousands of kg/ha.
  static float tolerance(float total) { return 1.0e-5f * total + 1.0e-4f; }
};

TEST_F(SoilNutrientCycling, WorkedLayerOfALoamMineralisesAndDecaysResidue) {
  mineralize_and_decompose();
  EXPECT_NEAR(day_active_to_stable_n_kg_ha, 0.0004f, 1e-8f);  // layer 1 adds almost nothing
  EXPECT_NEAR(sol_stable_org_n(2, h), 2900.0004f, 2e-4f);
  EXPECT_NEAR(sol_rsd(2, h), 2945.956f, 5e-3f);
  EXPECT_NEAR(sol_fon(2, h), 29.45956f, 5e-5f);
  EXPECT_NEAR(sol_no3(2, h), 10.44318f, 5e-5f);
  EXPECT_NEAR(sol_active_org_n(2, h), 60.09686f, 5e-5f);
  EXPECT_NEAR(sol_solp(2, h), 8.04513f, 5e-5f);
  EXPECT_NEAR(sol_fop(2, h), 3.0f * (1.0f - 0.0180146f), 5e-6f);
  // The day values of layer 2 dominate: layer 1 holds almost nothing.
  EXPECT_NEAR(day_humus_p_min_kg_ha, 0.00189468f, 1e-7f);
  EXPECT_NEAR(day_active_n_min_kg_ha, 0.0108268f, 1e-6f);
  EXPECT_NEAR(day_fresh_n_min_kg_ha, 0.0180146f * 30.0f, 5e-5f);
  EXPECT_EQ(day_denitrification_kg_ha, 0.0f);
  EXPECT_NEAR(basin_aa_humus_org_n_min_kg_ha, 0.25f * day_active_n_min_kg_ha, 1e-8f);
}

TEST_F(SoilNutrientCycling, WetSoilDenitrifiesAboveTheThresholdOfTheUnlimitedWaterFactor) {
  // The water factor before its limit to 1 is compared with the threshold:
  // 1.1 is reached at 1.2346 x field capacity.
  struct Case {
    float water_of_fc, threshold, lost_share;
  };
  const float t_factor = nutrient_cycling_temperature_factor(20.0f);
  const Case cases[] = {{1.3f, 1.1f, 0.489122f}, {1.2346f, 1.1f, 0.489122f}, {1.234f, 1.1f, 0.0f},
                        {0.8f, 1.1f, 0.0f},      {0.8f, 0.9f, 0.489122f},    {0.8f, 1.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.water_of_fc);
    const float sut = soil_water_factor_unclamped(c.water_of_fc * 50.0f, 50.0f);
    const float wdn = denitrified_nitrate_kg_ha(100.0f, sut, c.threshold, 1.4f, t_factor, 1.2f);
    EXPECT_NEAR(wdn / 100.0f, c.lost_share, 2e-6f);
  }
  // The same through the routine: layer 2 at 1.3 x field capacity.
  sol_water_mm(2, h) = 65.0f;
  mineralize_and_decompose();
  const float before = sol_no3(2, h) + day_denitrification_kg_ha;
  EXPECT_NEAR(day_denitrification_kg_ha / before, 0.489122f, 2e-6f);
  EXPECT_NEAR(basin_aa_denitrification_kg_ha, 0.25f * day_denitrification_kg_ha, 1e-6f);
}

TEST_F(SoilNutrientCycling, SepticLayerFrozenReferenceAndSkippedYears) {
  struct Case {
    const char* what;
    void (*set)();
    bool layer2_changes, sums;
  };
  const Case cases[] = {
      {"septic biozone loses no nitrate here",
       [] {
         sol_water_mm(2, h) = 65.0f;
         hru_biozone_layer(h) = 2;
       },
       true, true},
      {"frozen layer 2 leaves layers 1 and 2 alone",
       [] {
         sol_tmp_c(2, h) = 0.0f;
         sol_rsd(1, h) = 500.0f;
       },
       false, false},
      {"skipped output year: pools change, no sum", [] { output_skip_years = 1; }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    hru_biozone_layer(h) = 0;
    c.set();
    const float rsd1 = sol_rsd(1, h);
    const float no3 = sol_no3(2, h);
    mineralize_and_decompose();
    EXPECT_EQ(sol_no3(2, h) != no3, c.layer2_changes);
    if (!c.layer2_changes) {
      EXPECT_EQ(sol_rsd(1, h), rsd1);
    }
    // Layer 1 holds no more than the floors of its pools.
    EXPECT_NEAR(day_denitrification_kg_ha, 0.0f, 1e-9f);
    EXPECT_NEAR(basin_aa_denitrification_kg_ha, 0.0f, 1e-9f);
    EXPECT_EQ(day_active_n_min_kg_ha > 0.0f, c.sums);
    EXPECT_EQ(basin_aa_humus_org_n_min_kg_ha > 0.0f, c.sums);
  }
}

TEST_F(SoilNutrientCycling, ResidueDecayRateByCropAndLimits) {
  struct Case {
    const char* what;
    int32_t plant;
    float min_decay, expected_rate;
  };
  const Case cases[] = {
      {"the crop's coefficient, limited by C:N, C:P, water and warmth", 3, 0.0f, 0.0180146f},
      {"no crop in the slot: 0.05 a day", 0, 0.0f, 0.05f},
      {"the basin's lower limit", 3, 0.03f, 0.03f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    sched_plant_id(1, 1, h) = c.plant;
    basin_min_residue_decay = c.min_decay;
    sol_rsd(3, h) = 100.0f;  // a third layer's residue never decays here
    hru_soil_layer_count(h) = 3;
    sol_depth_mm(3, h) = 600.0f;
    sol_tmp_c(3, h) = 20.0f;
    sol_fc_water_mm(3, h) = 60.0f;
    sol_water_mm(3, h) = 50.0f;
    mineralize_and_decompose();
    EXPECT_NEAR(sol_rsd(2, h), 3000.0f * (1.0f - c.expected_rate), 5e-3f);
    EXPECT_EQ(sol_rsd(3, h), 100.0f);
  }
}

TEST_F(SoilNutrientCycling, SingleLayerProfileTakesItsOwnTemperatureAndWater) {
  hru_soil_layer_count(h) = 1;
  sol_depth_mm(1, h) = 10.0f;
  sol_tmp_c(1, h) = 20.0f;
  sol_active_org_n(1, h) = 60.0f;
  sol_stable_org_n(1, h) = 2900.0f;
  sol_fc_water_mm(1, h) = 50.0f;
  sol_water_mm(1, h) = 40.0f;
  sol_tmp_c(2, h) = -5.0f;  // beyond the profile: never read
  EXPECT_EQ(cycling_reference_layer(1, 1), 1);
  EXPECT_EQ(cycling_reference_layer(1, 2), 2);
  EXPECT_EQ(cycling_reference_layer(3, 4), 3);
  mineralize_and_decompose();
  EXPECT_NEAR(day_active_n_min_kg_ha, 0.0108268f, 1e-6f);
}

TEST_F(SoilNutrientCycling, ThinTopLayerNitrifiesAndVolatilises) {
  struct Case {
    const char* what;
    float temp_c, nh4, water_mm;
    float nitrified, volatilised;
  };
  // Layer 1: wilting point 1, field capacity 2 mm above it; a quarter of
  // field capacity is 0.5 mm above wilting point.
  const Case cases[] = {
      {"15 deg C, wet", 15.0f, 8.0f, 1.5f, 2.56014f, 0.431955f},
      {"below 5.024 deg C", 5.02f, 8.0f, 1.5f, 0.0f, 0.0f},
      {"no ammonium", 15.0f, 0.0f, 1.5f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    hru_soil_layer_count(h) = 1;
    sol_tmp_c(1, h) = c.temp_c;
    sol_nh4(1, h) = c.nh4;
    sol_water_mm(1, h) = c.water_mm;
    nitrify_and_volatilize();
    EXPECT_NEAR(basin_aa_nh4_nitrified_kg_ha / 0.25f, c.nitrified, 2e-5f);
    EXPECT_NEAR(basin_aa_nh4_volatilized_kg_ha / 0.25f, c.volatilised, 2e-6f);
    EXPECT_NEAR(sol_no3(1, h), c.nitrified, 2e-5f);
  }
}

TEST_F(SoilNutrientCycling, MineralPhosphorusMovesTowardItsEquilibrium) {
  struct Case {
    float labile, active, stable;
    float to_active, to_stable;
  };
  const Case cases[] = {
      {12.0f, 15.0f, 50.0f, 0.2f, 0.006f},    // labile excess: 10 % a day
      {5.0f, 15.0f, 50.0f, -3.0f, 0.006f},    // deficit: 60 % a day
      {10.0f, 15.0f, 80.0f, 0.0f, -0.0012f},  // stable gives back at a tenth
  };
  for (const Case& c : cases) {
    SetUp();
    hru_soil_layer_count(h) = 1;
    sol_solp(1, h) = c.labile;
    sol_active_min_p(1, h) = c.active;
    sol_stable_min_p(1, h) = c.stable;
    const float total = c.labile + c.active + c.stable;
    equilibrate_mineral_phosphorus();
    EXPECT_NEAR(day_labile_to_active_p_kg_ha, c.to_active, 2e-6f);
    EXPECT_NEAR(day_active_to_stable_p_kg_ha, c.to_stable, 2e-7f);
    EXPECT_NEAR(sol_solp(1, h) + sol_active_min_p(1, h) + sol_stable_min_p(1, h), total, 2e-5f);
    EXPECT_NEAR(basin_aa_p_active_to_solution_kg_ha, 0.25f * c.to_active, 1e-6f);
  }
}

TEST_F(SoilNutrientCycling, MineralPhosphorusFlowsTakeNoMoreThanTheGivingPoolHolds) {
  // With an availability index of 0.8 (ratio 4) the refill of a labile
  // deficit, 0.6 x (active x 4 - labile), is larger than the active pool:
  // the active pool gives all it holds and nothing to the stable pool.
  struct Case {
    float pai, labile, active, stable;
    float labile_after, active_after, stable_after;
  };
  const Case cases[] = {
      // 0.6 x (10 x 4 - 1) = 23.4 wanted, 10 held.
      {0.8f, 1.0f, 10.0f, 40.0f, 11.0f, 0.0f, 40.0f},
      // the same refill; 0.0006 x (40 - 20) = 0.012 would go to the stable pool.
      {0.8f, 1.0f, 10.0f, 20.0f, 11.0f, 0.0f, 20.0f},
      // an empty active pool takes 0.1 x 2 = 0.2 of labile P, and the
      // stable pool gives back 0.1 x 0.0006 x 50 = 0.003.
      {0.9f, 2.0f, 0.0f, 50.0f, 1.8f, 0.203f, 49.997f},
      // index 0.4: 0.6 x (1 - 6.6667) = -3.4 to labile, 0.012 to stable.
      {0.4f, 1.0f, 10.0f, 20.0f, 4.4f, 6.588f, 20.012f},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.pai);
    basin_p_availability_index = c.pai;
    hru_soil_layer_count(h) = 1;
    sol_solp(1, h) = c.labile;
    sol_active_min_p(1, h) = c.active;
    sol_stable_min_p(1, h) = c.stable;
    equilibrate_mineral_phosphorus();
    EXPECT_NEAR(sol_solp(1, h), c.labile_after, 2e-5f);
    EXPECT_NEAR(sol_active_min_p(1, h), c.active_after, 2e-5f);
    EXPECT_NEAR(sol_stable_min_p(1, h), c.stable_after, 2e-5f);
    EXPECT_NEAR(sol_solp(1, h) + sol_active_min_p(1, h) + sol_stable_min_p(1, h),
                c.labile + c.active + c.stable, 2e-5f);
  }
}

TEST_F(SoilNutrientCycling, NitrogenAndPhosphorusBalanceOfEachRoutineOverAMonth) {
  // Three layers, both top layers with residue and ammonium, changing
  // temperature and water; every day each routine changes the profile N
  // only by its losses to the air, and keeps the profile P.
  hru_soil_layer_count(h) = 3;
  sol_depth_mm(3, h) = 900.0f;
  sol_fc_water_mm(3, h) = 120.0f;
  sol_wp_water_mm(3, h) = 60.0f;
  sol_cbn(3, h) = 0.4f;
  for (int32_t k = 1; k <= 3; ++k) {
    sol_nh4(k, h) = 4.0f / static_cast<float>(k);
    sol_active_min_p(k, h) = 40.0f;
    sol_stable_min_p(k, h) = 160.0f;
  }
  sol_rsd(1, h) = 1500.0f;
  sol_fon(1, h) = 12.0f;
  sol_fop(1, h) = 1.5f;
  sol_active_org_n(3, h) = 20.0f;
  sol_stable_org_n(3, h) = 1800.0f;
  sol_orgp(3, h) = 200.0f;
  sol_no3(3, h) = 6.0f;
  for (int32_t day = 1; day <= 30; ++day) {
    SCOPED_TRACE(day);
    for (int32_t k = 1; k <= 3; ++k) {
      sol_tmp_c(k, h) = 2.0f + static_cast<float>(day % 7) * 4.0f;
      sol_water_mm(k, h) = sol_fc_water_mm(k, h) * (0.5f + 0.03f * static_cast<float>(day % 11));
    }
    day_denitrification_kg_ha = 0.0f;
    float n0 = profile_n();
    float p0 = profile_p();
    mineralize_and_decompose();
    EXPECT_NEAR(profile_n() + day_denitrification_kg_ha, n0, tolerance(n0));
    EXPECT_NEAR(profile_p(), p0, tolerance(p0));

    n0 = profile_n();
    const float volatilised0 = basin_aa_nh4_volatilized_kg_ha;
    nitrify_and_volatilize();
    const float volatilised = (basin_aa_nh4_volatilized_kg_ha - volatilised0) / 0.25f;
    EXPECT_NEAR(profile_n() + volatilised, n0, tolerance(n0));

    p0 = profile_p();
    equilibrate_mineral_phosphorus();
    EXPECT_NEAR(profile_p(), p0, tolerance(p0));
  }
}

}  // namespace
