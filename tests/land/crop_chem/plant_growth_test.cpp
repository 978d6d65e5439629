// Plant growth and water uptake of one HRU day: the hand-worked growth day
// of a warm-season annual, both uptake compensations, the temperature and
// nutrient stress factors, trees limited by their age (up to their years to
// maturity), target biomass and maturity.
#include "land/crop_chem/plant_growth.hpp"

#include <gtest/gtest.h>

#include "land/crop_chem/plant_uptake.hpp"
#include "tests/crop_state_fixture.hpp"

using namespace molv;
using molv::testing::agrees_5;
using molv::testing::corn;
using molv::testing::crop_hru;

namespace {

class PlantGrowth : public molv::testing::CropState {
 protected:
  // The growth day of the worked case: a corn crop at a heat-unit fraction
  // of 0.2 on a warm, sunny day, with its N and P above the optimal masses.
  void set_growth_day(float compensation) {
    const int32_t j = crop_hru;
    plant_db_base_temp_c(corn) = 8.0f;
    plant_db_opt_temp_c(corn) = 25.0f;
    sched_plant_maturity_heat_units(1, 1, j) = 1500.0f;
    hru_heat_unit_frac(j) = 0.2f;
    hru_tavg_c(j) = 18.0f;
    hru_tmin(j) = 10.0f;
    sub_annual_tavg_c(1) = 10.0f;
    hru_solar(j) = 20.0f;
    hru_lai(j) = 1.0f;
    plant_db_light_extinction(corn) = 0.65f;
    plant_db_rue(corn) = 39.0f;
    hru_biomass_kg_ha(j) = 1500.0f;
    hru_plant_n_kg_ha(j) = 500.0f;
    hru_plant_p_kg_ha(j) = 100.0f;
    plant_db_n_frac(1, corn) = 0.047f;
    plant_db_n_frac(3, corn) = 0.0138f;
    plant_db_p_frac(1, corn) = 0.0048f;
    plant_db_p_frac(3, corn) = 0.0018f;
    plant_db_lai_curve_c1(corn) = 3.0f;
    plant_db_lai_curve_c2(corn) = 13.0f;
    hru_lai_curve_frac_prev(j) = 0.118216f;
    plant_db_max_lai(corn) = 5.0f;
    plant_db_lai_decline_frac(corn) = 0.7f;
    plant_db_max_height(corn) = 2.5f;
    hru_max_root_depth_mm(j) = 1500.0f;
    const float water[] = {0.2f, 40.0f, 60.0f, 80.0f};
    for (int l = 1; l <= 4; ++l) {
      sol_water_mm(l, j) = water[l - 1];
      sol_no3(l, j) = 5.0f;
      sol_solp(l, j) = 2.0f;
    }
    hru_sw_mm(j) = 180.2f;
    hru_sw_fc_mm(j) = 250.0f;
    hru_sat_water_mm(j) = 400.0f;
    hru_plant_uptake_comp(j) = compensation;
    day_max_transp_mm = 4.0f;
    day_plant_et_mm = 0.0f;
    hru_growing_flag(j) = 1;
    hru_rotation_years(j) = 0;
  }
};

TEST_F(PlantGrowth, WaterUptakeByLayerWithBothCompensations) {
  struct Case {
    float compensation;
    float layer[3];
    float water_factor;
  };
  const Case cases[] = {{1.0f, {0.2f, 3.72692f, 0.07308f}, 1.0f},
                        {0.0f, {0.2f, 3.42759f, 0.07308f}, 0.92517f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compensation);
    set_growth_day(c.compensation);
    const float before[] = {0.2f, 40.0f, 60.0f, 80.0f};
    compute_plant_water_uptake();
    const int32_t j = crop_hru;
    EXPECT_FLOAT_EQ(day_root_depth_mm, 750.0f);
    float taken = 0.0f;
    for (int l = 1; l <= 3; ++l) {
      const float u = before[l - 1] - sol_water_mm(l, j);
      EXPECT_NEAR(u, c.layer[l - 1], 1.0e-5f) << "layer " << l;
      taken += u;
    }
    EXPECT_FLOAT_EQ(sol_water_mm(4, j), 80.0f);  // below the roots
    EXPECT_TRUE(agrees_5(hru_water_stress_factor(j), c.water_factor));
    // The water taken is the day's transpiration and leaves the profile.
    EXPECT_NEAR(day_plant_et_mm, taken, 2.0e-6f);
    EXPECT_NEAR(hru_sw_mm(j), 180.2f - taken + 1.0e-6f, 2.0e-5f);
  }
}

TEST_F(PlantGrowth, WorkedGrowthDayOfAWarmSeasonAnnual) {
  set_growth_day(1.0f);
  run_plant_growth();
  const int32_t j = crop_hru;
  EXPECT_TRUE(agrees_5(hru_heat_unit_frac(j), 0.206667f));
  EXPECT_TRUE(agrees_5(hru_temp_stress_factor(j), 0.949665f));
  EXPECT_TRUE(agrees_5(day_biomass_potential_kg_ha, 192.913f));
  EXPECT_TRUE(agrees_5(hru_biomass_kg_ha(j), 1683.20f));
  EXPECT_TRUE(agrees_5(hru_root_frac(j), 0.358667f));
  EXPECT_TRUE(agrees_5(hru_lai_curve_frac_prev(j), 0.131247f));
  EXPECT_TRUE(agrees_5(hru_lai(j), 1.06349f));
  EXPECT_TRUE(agrees_5(hru_canopy_height_m(j), 0.905699f));
  // N and P above the optimal masses: no demand, no uptake, no stress.
  EXPECT_FLOAT_EQ(hru_n_stress_factor(j), 1.0f);
  EXPECT_FLOAT_EQ(hru_p_stress(j), 1.0f);
  EXPECT_FLOAT_EQ(hru_plant_n_kg_ha(j), 500.0f);
  EXPECT_FLOAT_EQ(sol_no3(1, j), 5.0f);
  // Stress days of the printed year: 1 - 0.949665 for temperature.
  EXPECT_NEAR(basin_aa_temp_stress_days, 1.0f - 0.949665f, 1.0e-5f);
  EXPECT_FLOAT_EQ(basin_aa_water_stress_days, 0.0f);
}

TEST_F(PlantGrowth, TemperatureAndNutrientStressFactors) {
  // Base 8, optimum 25 deg C: the factor falls off symmetrically towards 8
  // and towards 2 x 25 - 8 = 42 deg C, exp(-0.1054 ((25 - T) / d)^2) with d
  // the distance from the nearer limit.
  struct TempCase {
    float tavg, expected;
  };
  const TempCase temps[] = {
      {8.0f, 0.0f},          // at the base temperature
      {9.0f, 0.0f},          // d = 1: ((25 - 9) / 1)^2 = 256 beyond 200
      {10.0f, 0.00266182f},  // d = 2: r = 7.5^2 = 56.25
      {12.0f, 0.328477f},    // d = 4: r = 3.25^2 = 10.5625
      {18.0f, 0.949665f},    // d = 10: r = 0.49
      {25.0f, 1.0f},         // at the optimum
      {30.0f, 0.981868f},    // above it: d = 12, r = (5 / 12)^2
      {40.0f, 0.00266182f},  // d = 2 below 42, the mirror of 10 deg C
      {42.0f, 0.0f},         // at 2 x optimum - base
  };
  for (const TempCase& c : temps)
    EXPECT_TRUE(agrees_5(temperature_stress_factor(c.tavg, 8.0f, 25.0f), c.expected)) << c.tavg;

  // u = 200 (actual / (optimal + 0.0001) - 0.5); u / (u + exp(3.535 -
  // 0.02597 u)) between 0 and 99.
  struct NutrientCase {
    float actual, optimal, expected;
  };
  const NutrientCase nutrients[] = {
      {10.0f, 10.0f, 1.0f},                          // u = 99.998
      {9.96f, 10.0f, 1.0f},                          // u = 99.19, past 99
      {9.9f, 10.0f, 0.973272f},                      // u = 97.998
      {9.0f, 10.0f, 0.949047f},                      // u = 79.998
      {7.0f, 10.0f, 0.767207f},                      // u = 39.999
      {6.0f, 10.0f, 0.495010f},                      // u = 19.999
      {5.5f, 10.0f, 0.274312f},                      // u = 9.999
      {5.0f, 10.0f, 0.0f},                           // half the optimal mass
      {4.0f, 10.0f, 0.0f},      {3.0f, 0.0f, 1.0f},  // no optimal mass: no stress
  };
  for (const NutrientCase& c : nutrients) {
    float factor = -1.0f;
    compute_nutrient_stress(c.actual, c.optimal, factor);
    EXPECT_TRUE(agrees_5(factor, c.expected)) << c.actual << " of " << c.optimal;
  }
}

TEST_F(PlantGrowth, FrostStopsGrowthAndMaturityStopsDevelopment) {
  set_growth_day(1.0f);
  hru_tmin(crop_hru) = -5.0f;  // the subbasin mean minus 15
  run_plant_growth();
  EXPECT_FLOAT_EQ(hru_temp_stress_factor(crop_hru), 0.0f);
  EXPECT_FLOAT_EQ(hru_biomass_kg_ha(crop_hru), 1500.0f);

  set_growth_day(1.0f);
  hru_heat_unit_frac(crop_hru) = 0.995f;  // passes 1 today
  run_plant_growth();
  EXPECT_GT(hru_heat_unit_frac(crop_hru), 1.0f);
  EXPECT_FLOAT_EQ(hru_biomass_kg_ha(crop_hru), 1500.0f);
  EXPECT_FLOAT_EQ(hru_lai(crop_hru), 1.0f);
}

TEST_F(PlantGrowth, TargetBiomassAndTreeAge) {
  set_growth_day(1.0f);
  sched_plant_target_biomass_kg_ha(1, 1, crop_hru) = 1500.0f;
  hru_tavg_c(crop_hru) = 8.0f;  // no growth by temperature, yet the target rules
  run_plant_growth();
  EXPECT_FLOAT_EQ(hru_biomass_kg_ha(crop_hru), 1500.0f);

  // A tree stand of age 0 stays at nothing.
  set_growth_day(1.0f);
  plant_db_type(corn) = 7;
  plant_db_years_to_maturity(corn) = 10;
  plant_db_max_tree_biomass_kg(corn) = 200000.0f;
  hru_tree_age(crop_hru) = 0;
  run_plant_growth();
  EXPECT_FLOAT_EQ(hru_biomass_kg_ha(crop_hru), 0.0f);
  EXPECT_FLOAT_EQ(hru_canopy_height_m(crop_hru), 0.0f);
  EXPECT_FLOAT_EQ(hru_lai(crop_hru), 0.0f);

  // A stand planted at 28 years with 18 years to maturity is fully
  // developed, no more: its biomass stops at the 1000 kg/ha of a mature
  // stand (not 1556) and its canopy at the 2.5 m maximum height (not 3.89).
  set_growth_day(1.0f);
  plant_db_type(corn) = 7;
  plant_db_years_to_maturity(corn) = 18;
  plant_db_max_tree_biomass_kg(corn) = 1000.0f;
  hru_tree_age(crop_hru) = 28;
  run_plant_growth();
  EXPECT_FLOAT_EQ(hru_biomass_kg_ha(crop_hru), 1000.0f);
  EXPECT_FLOAT_EQ(hru_canopy_height_m(crop_hru), 2.5f);
  EXPECT_LE(hru_lai(crop_hru), 5.0f);
}

TEST_F(PlantGrowth, NitrogenUptakeBalanceAndLegumeFixation) {
  set_growth_day(1.0f);
  const int32_t j = crop_hru;
  hru_plant_n_kg_ha(j) = 10.0f;  // far below the optimal mass
  hru_plant_p_kg_ha(j) = 1.0f;
  const float soil_n = molv::testing::profile_total(sol_no3, j);
  const float soil_p = molv::testing::profile_total(sol_solp, j);
  run_plant_growth();
  // Soil plus plant N and P are kept: what the plant took came from the root
  // zone (layer 4 lies below the roots of 775 mm).
  EXPECT_NEAR(molv::testing::profile_total(sol_no3, j) + hru_plant_n_kg_ha(j), soil_n + 10.0f,
              1.0e-4f);
  EXPECT_NEAR(molv::testing::profile_total(sol_solp, j) + hru_plant_p_kg_ha(j), soil_p + 1.0f,
              1.0e-4f);
  EXPECT_FLOAT_EQ(sol_no3(4, j), 5.0f);
  EXPECT_GT(hru_n_uptake_kg_ha(j), 0.0f);

  // A legume in nitrate-rich soil fixes only (1 - c) of the remaining demand.
  set_growth_day(1.0f);
  plant_db_type(corn) = 1;
  hru_plant_n_kg_ha(j) = 10.0f;
  for (int l = 1; l <= 4; ++l) sol_no3(l, j) = 0.0f;
  sol_no3(4, j) = 400.0f;  // below the roots, counted in the soil total
  run_plant_growth();
  // The demand is 4 x 0.0138 x 192.913 = 10.6488 kg/ha (the optimal mass,
  // above 0.0138 x 1500 = 20.7, leaves a larger gap); the root zone holds no
  // nitrate and the 400 kg/ha of the profile stop fixation by the soil
  // factor, so only (1 - 0.5) x 10.6488 is fixed.
  EXPECT_TRUE(agrees_5(day_plant_n_demand_kg_ha, 10.6488f));
  EXPECT_TRUE(agrees_5(day_n_fixed_kg_ha, 5.32440f));
  EXPECT_TRUE(agrees_5(hru_plant_n_kg_ha(j), 15.3244f));
  EXPECT_FLOAT_EQ(hru_n_stress_factor(j), 1.0f);
  EXPECT_TRUE(agrees_5(basin_aa_n_fixation_kg_ha, 5.32440f));
  EXPECT_FLOAT_EQ(sol_no3(4, j), 400.0f);  // fixed nitrogen is not taken from the soil
}

TEST_F(PlantGrowth, LegumeFixationByWaterNitrateAndGrowthStage) {
  // Remaining demand R = demand - uptake; fixation (1 - 0.5) R + 0.5 P with
  // P = min(6, min(1, water, nitrate) x stage x R), at most 20 kg/ha. The
  // water factor is soil water / (0.85 x field capacity): 170 / 212.5 = 0.8.
  struct Case {
    const char* name;
    float demand, uptake, sw_mm, no3_kg_ha, heat_frac, coef, expected;
  };
  const Case cases[] = {
      {"water-limited, full stage", 10.0f, 2.0f, 170.0f, 50.0f, 0.4f, 0.5f, 7.0f},
      {"early stage 6.67 x 0.2 - 1", 10.0f, 2.0f, 170.0f, 50.0f, 0.2f, 0.5f, 5.0688f},
      {"late stage 3.75 - 5 x 0.65", 10.0f, 2.0f, 250.0f, 50.0f, 0.65f, 0.5f, 6.0f},
      {"past 0.75: no stage", 10.0f, 2.0f, 250.0f, 50.0f, 0.8f, 0.5f, 4.0f},
      {"at 0.15: no stage", 10.0f, 2.0f, 250.0f, 50.0f, 0.15f, 0.5f, 4.0f},
      {"nitrate over 300", 10.0f, 2.0f, 250.0f, 350.0f, 0.4f, 0.5f, 4.0f},
      {"nitrate at 300", 10.0f, 2.0f, 250.0f, 300.0f, 0.4f, 0.5f, 7.0f},
      {"dry soil, small remainder", 10.0f, 8.0f, 100.0f, 50.0f, 0.4f, 0.5f, 1.47059f},
      {"coefficient 0.8", 10.0f, 2.0f, 250.0f, 50.0f, 0.4f, 0.8f, 6.4f},
      {"largest daily fixation", 62.0f, 2.0f, 250.0f, 50.0f, 0.4f, 0.5f, 20.0f},
      {"demand met by the soil", 3.0f, 3.0f, 250.0f, 50.0f, 0.4f, 0.5f, 0.0f},
  };
  const int32_t j = crop_hru;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    day_plant_n_demand_kg_ha = c.demand;
    hru_n_uptake_kg_ha(j) = c.uptake;
    hru_sw_mm(j) = c.sw_mm;
    hru_sw_fc_mm(j) = 250.0f;
    for (int l = 1; l <= 4; ++l) sol_no3(l, j) = c.no3_kg_ha / 4.0f;
    hru_heat_unit_frac(j) = c.heat_frac;
    basin_n_fix_coef = c.coef;
    day_n_fixed_kg_ha = -1.0f;
    basin_aa_n_fixation_kg_ha = 0.0f;
    compute_nitrogen_fixation();
    EXPECT_TRUE(agrees_5(day_n_fixed_kg_ha, c.expected));
    EXPECT_TRUE(agrees_5(basin_aa_n_fixation_kg_ha, c.expected));
  }
}

}  // namespace
