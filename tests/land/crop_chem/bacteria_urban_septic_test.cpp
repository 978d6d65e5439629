// Bacteria of an HRU through a rainy day, urban loads by regression and by
// build-up, wash-off and sweeping, and the septic biozone of HRUs on
// septic systems with its nitrogen and phosphorus balance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "land/crop_chem/hru_bacteria.hpp"
#include "land/crop_chem/septic_biozone.hpp"
#include "land/crop_chem/urban_loads.hpp"
#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

constexpr int32_t h = 4;

class HruBacteria : public ::testing::Test {
 protected:
  void SetUp() override {
    molv::testing::ensure_state_allocated();
    run_initialisation_sequence();
    for (float* v : {&basin_aa_bact_p_sol, &basin_aa_bact_lp_sol, &basin_aa_bact_p_sorbed,
                     &basin_aa_bact_lp_sorbed, &basin_aa_bact_p_incorp, &basin_aa_bact_lp_incorp,
                     &basin_aa_bact_p_die_grow_sol, &basin_aa_bact_lp_die_grow_sol,
                     &basin_aa_bact_p_die_grow_sorbed, &basin_aa_bact_lp_die_grow_sorbed})
      *v = 0.0f;
    cur_hru = h;
    cur_sim_year = 1;
    output_skip_years = 0;
    hru_watershed_fraction(h) = 0.5f;
    hru_area_ha(h) = 50.0f;
    hru_tavg_c(h) = 20.0f;
    sol_bulk_density(1, h) = 1.3f;
    sol_depth_mm(1, h) = 10.0f;
    sol_mass_kg_ha(1, h) = 130000.0f;
    basin_bact_temp_theta = 1.07f;
    basin_bact_soil_partition = 75.0f;
    basin_bact_perc_coef = 10.0f;
    basin_bactp_washoff_frac = 0.4f;
    basin_bactlp_washoff_frac = 0.4f;
    basin_bactp_foliage_net_decay = 0.1f;
    basin_bactlp_foliage_net_decay = 0.1f;
    basin_bactp_soln_net_decay = 0.2f;
    basin_bactlp_soln_net_decay = -0.1f;  // regrowth above die-off
    basin_bactp_sorbed_net_decay = 0.05f;
    basin_bactlp_sorbed_net_decay = 0.05f;
    basin_bactp_min_daily_loss = 1.0f;
    basin_bactlp_min_daily_loss = 1.0f;
    hru_bact_p_foliage(h) = 1000.0f;
    hru_bact_p_sol(h) = 500.0f;
    hru_bact_p_sorbed(h) = 2000.0f;
    hru_bact_lp_foliage(h) = 0.5f;  // below the minimum daily loss
    hru_bact_lp_sol(h) = 100.0f;
    hru_bact_lp_sorbed(h) = 0.0f;
    day_precip_eff_mm = 10.0f;
    hru_surq_gen_mm(h) = 19.5f;  // runoff takes 2 % of the solution
    sol_perc_mm(1, h) = 13.0f;   // percolation 1 %
    day_enrich_ratio = 2.0f;
    hru_sed_yield_t(h) = 1.0f;
  }
};

TEST_F(HruBacteria, RainyDayWashesOffDiesAndLeaves) {
  simulate_hru_bacteria();
  // Persistent: 400 washed onto the soil; die-off at 20 deg C.
  EXPECT_NEAR(hru_bact_p_foliage(h), 600.0f * std::exp(-0.1f) - 1.0f, 1e-3f);
  const float sol = 900.0f * std::exp(-0.2f) - 1.0f;
  EXPECT_NEAR(day_bact_p_surq_sol, 0.02f * sol, 1e-4f);
  EXPECT_NEAR(day_bact_p_perc, 0.01f * 0.98f * sol, 1e-4f);
  EXPECT_NEAR(hru_bact_p_sol(h), 0.99f * 0.98f * sol, 1e-3f);
  const float sorbed = 2000.0f * std::exp(-0.05f) - 1.0f;
  EXPECT_NEAR(day_bact_p_surq_sorbed, sorbed * 2.0f / 0.013f * 1.0e-4f / 50.0f, 1e-5f);
  // Less persistent: a foliage pool below the minimum loss is emptied; the
  // solution grows.
  EXPECT_EQ(hru_bact_lp_foliage(h), 0.0f);
  EXPECT_NEAR(hru_bact_lp_sol(h), (100.2f * std::exp(0.1f) - 1.0f) * 0.98f * 0.99f, 1e-3f);
  EXPECT_EQ(day_bact_lp_surq_sorbed, 0.0f);
  // The watershed sums: loads x 0.5, and each soil pool's decrease.
  EXPECT_NEAR(basin_aa_bact_p_sol, 0.5f * day_bact_p_surq_sol, 1e-5f);
  EXPECT_NEAR(basin_aa_bact_p_incorp, 0.5f * day_bact_p_perc, 1e-5f);
  EXPECT_NEAR(basin_aa_bact_p_die_grow_sol, 0.5f * (900.0f - hru_bact_p_sol(h)), 1e-3f);
  EXPECT_NEAR(basin_aa_bact_p_die_grow_sorbed, 0.5f * (2000.0f - hru_bact_p_sorbed(h)), 1e-3f);
  EXPECT_LT(basin_aa_bact_lp_die_grow_sol, 0.0f);  // grew
}

TEST_F(HruBacteria, LightRainNoRunoffNoErosionAndSkippedYears) {
  day_precip_eff_mm = 2.5f;
  hru_surq_gen_mm(h) = 0.0f;
  day_enrich_ratio = 0.0f;
  output_skip_years = 1;
  simulate_hru_bacteria();
  EXPECT_NEAR(hru_bact_p_foliage(h), 1000.0f * std::exp(-0.1f) - 1.0f, 1e-3f);
  EXPECT_EQ(day_bact_p_surq_sol, 0.0f);
  EXPECT_EQ(day_bact_p_surq_sorbed, 0.0f);
  EXPECT_GT(day_bact_p_perc, 0.0f);
  EXPECT_EQ(basin_aa_bact_p_incorp, 0.0f);
  EXPECT_EQ(basin_aa_bact_p_die_grow_sol, 0.0f);
}

TEST_F(HruBacteria, DieOffOfOnePool) {
  struct Case {
    float pool, rate, min_loss, expected;
  };
  const Case cases[] = {{100.0f, 0.0f, 0.0f, 100.0f},
                        {100.0f, 0.5f, 0.0f, 100.0f * std::exp(-0.5f)},
                        {100.0f, 0.5f, 70.0f, 0.0f},  // below the minimum after the loss
                        {100.0f, -0.2f, 5.0f, 100.0f * std::exp(0.2f) - 5.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(bacteria_after_die_off(c.pool, c.rate, c.min_loss), c.expected, 1e-4f);
}

TEST_F(HruBacteria, EmptyPoolsEndAsTheDieOffGivesThem) {
  // An empty pool stays at +0 whatever its rate (an overflowing regrowth
  // included), unless a negative minimum loss adds to it.
  struct Case {
    float rate, min_loss;
  };
  const Case cases[] = {{0.2f, 1.0f},    {0.2f, 0.0f},  {-200.0f, 0.0f},
                        {-200.0f, 2.0f}, {0.2f, -1.0f}, {-200.0f, -1.0f}};
  for (const Case& c : cases) {
    hru_bact_p_foliage(h) = 0.0f;
    hru_bact_lp_foliage(h) = 0.0f;
    day_precip_eff_mm = 0.0f;
    basin_bactp_foliage_net_decay = c.rate;
    basin_bactp_min_daily_loss = c.min_loss;
    hru_tavg_c(h) = 25.0f;
    simulate_hru_bacteria();
    const float expected =
        bacteria_after_die_off(0.0f, c.rate * std::pow(1.07f, 25.0f - 20.0f), c.min_loss);
    EXPECT_EQ(hru_bact_p_foliage(h), expected) << c.rate << " " << c.min_loss;
    EXPECT_FALSE(std::signbit(hru_bact_p_foliage(h)));
  }
}

TEST_F(HruBacteria, PoolsEmptiedByTheDieOffLeaveNothingAndCountAsDieOff) {
  day_precip_eff_mm = 0.0f;
  hru_bact_lp_sol(h) = 0.5f;  // below the minimum daily loss
  hru_bact_lp_sorbed(h) = 0.0f;
  simulate_hru_bacteria();
  EXPECT_EQ(hru_bact_lp_sol(h), 0.0f);
  EXPECT_EQ(hru_bact_lp_sorbed(h), 0.0f);
  EXPECT_EQ(day_bact_lp_surq_sol, 0.0f);
  EXPECT_EQ(day_bact_lp_surq_sorbed, 0.0f);
  EXPECT_EQ(day_bact_lp_perc, 0.0f);
  EXPECT_FLOAT_EQ(basin_aa_bact_lp_die_grow_sol, 0.5f * 0.5f);
  EXPECT_EQ(basin_aa_bact_lp_die_grow_sorbed, 0.0f);
  EXPECT_GT(day_bact_p_surq_sol, 0.0f);  // the persistent group still moves
}

class UrbanLoads : public ::testing::Test {
 protected:
  void SetUp() override {
    molv::testing::ensure_state_allocated();
    run_initialisation_sequence();
    cur_hru = h;
    cur_day = 150;
    hru_subbasin(h) = 2;
    sub_urban_precip_region(2) = 1;
    hru_urban_type(h) = 1;
    hru_area_km2(h) = 0.5f;
    hru_area_ha(h) = 50.0f;
    hru_rotation_year(h) = 1;
    hru_sweep_op_counter(h) = 1;
    hru_conc_time_h(h) = 1.0f;
    urban_db_imperv_frac(1) = 0.4f;
    urban_db_max_solids(1) = 200.0f;
    urban_db_half_max_days(1) = 5.0f;
    urban_db_washoff_coef(1) = 0.18f;
    urban_db_curb_density(1) = 0.25f;
    urban_db_no3_conc(1) = 500.0f;
    urban_db_n_conc(1) = 2000.0f;
    urban_db_p_conc(1) = 400.0f;
    hru_sed_yield_t(h) = 2.0f;
    hru_sed_sand_t(h) = 1.0f;
    hru_sed_silt_t(h) = 1.0f;
    hru_sed_org_n_kg_ha(h) = 1.0f;
    hru_surq_no3_kg_ha(h) = 1.0f;
    hru_sed_org_p_kg_ha(h) = 1.0f;
    hru_surq_solp_kg_ha(h) = 1.0f;
  }
};

TEST_F(UrbanLoads, RegressionLoadsReplaceTheImperviousShare) {
  hru_urban_method(h) = 1;
  day_precip_eff_mm = 25.4f;  // one inch
  hru_surq_gen_mm(h) = 10.0f;
  // Suspended solids, region 1: 1778 x 1 x (0.2 / 2.589)^0.728 x 41^0.157
  // x 2.367 / 2.205 kg.
  const float ss =
      1778.0f * std::pow(0.2f / 2.589f, 0.728f) * std::pow(41.0f, 0.157f) * 2.367f / 2.205f;
  EXPECT_NEAR(compute_urban_regression_load(2), ss, 1e-3f * ss);
  const float tp = compute_urban_regression_load(4);
  compute_urban_loads();
  EXPECT_NEAR(hru_sed_yield_t(h), 2.0f * 0.6f + ss * 0.001f * 0.4f, 1e-5f);
  EXPECT_NEAR(hru_sed_silt_t(h), 0.6f + ss * 0.001f * 0.4f, 1e-5f);
  EXPECT_NEAR(hru_sed_sand_t(h), 0.6f, 1e-6f);
  EXPECT_NEAR(hru_surq_solp_kg_ha(h), 0.6f + 0.25f * tp / 50.0f * 0.4f, 1e-6f);

  // Too little water at the surface: nothing changes.
  day_precip_eff_mm = 0.1f;
  const float sed = hru_sed_yield_t(h);
  compute_urban_loads();
  EXPECT_EQ(hru_sed_yield_t(h), sed);
}

TEST_F(UrbanLoads, BuildUpWashOffAndSweeping) {
  hru_urban_method(h) = 2;
  hru_urban_buildup_days(h) = 5.0f;  // half the maximum: 100 kg per curb km
  hru_surq_gen_mm(h) = 12.0f;
  day_halfhour_rain_frac = 0.3f;
  peak_flow_rate_m3s = 0.5f;
  compute_urban_loads();
  const float hours = std::min(24.0f, 4.605f / (-2.0f * std::log(0.7f)) + 1.0f);
  const float e = std::min(24.0f, 0.5f * 3.6f / 0.5f * 0.18f * hours);
  const float left = 100.0f * std::exp(-e);
  EXPECT_NEAR(hru_urban_buildup_days(h), 5.0f * left / (200.0f - left), 1e-4f);
  const float washed = (100.0f - left) * 0.25f;
  EXPECT_NEAR(hru_sed_yield_t(h), 1.2f + washed * 0.001f * 50.0f * 0.4f, 1e-5f);
  EXPECT_NEAR(hru_surq_no3_kg_ha(h), 0.6f + 0.4f * 500.0f * washed / 1.0e6f, 1e-6f);
  EXPECT_NEAR(hru_sed_org_n_kg_ha(h), 0.6f + 0.4f * 1500.0f * washed / 1.0e6f, 1e-6f);

  // Dry days build up; a sweeping dated before today runs on the first dry
  // day and, with full efficiency and availability, removes every solid.
  hru_surq_gen_mm(h) = 0.0f;
  hru_urban_buildup_days(h) = 3.0f;
  sched_sweep_day(1, 1, h) = 140;
  sched_sweep_efficiency(1, 1, h) = 1.0f;
  sched_sweep_availability_fraction(1, 1, h) = 1.0f;
  compute_urban_loads();
  EXPECT_EQ(hru_urban_buildup_days(h), 0.0f);
  EXPECT_EQ(hru_sweep_op_counter(h), 2);
  compute_urban_loads();  // the next entry is not dated: no sweeping
  EXPECT_EQ(hru_urban_buildup_days(h), 1.0f);
  EXPECT_EQ(hru_sweep_op_counter(h), 2);
}

class SepticBiozone : public ::testing::Test {
 protected:
  static constexpr int32_t other = 5;
  void SetUp() override {
    molv::testing::ensure_state_allocated();
    run_initialisation_sequence();
    septic_db_flow(1) = 0.8f;
    septic_db_value3(1) = 180.0f;
    septic_db_nh4_conc(1) = 55.0f;
    septic_db_no3_conc(1) = 0.5f;
    septic_db_no2_conc(1) = 0.05f;
    septic_db_orgn_conc(1) = 18.0f;
    septic_db_orgp_conc(1) = 2.5f;
    septic_db_minp_conc(1) = 7.5f;
    for (int32_t j : {h, other}) {
      hru_septic_db_id(j) = 1;
      hru_biozone_layer(j) = 2;
      hru_soil_layer_count(j) = 3;
      hru_area_ha(j) = 0.2f;
      sep_biozone_thickness_mm(j) = 50.0f;
      sep_effluent_nutrient_factor(j) = 1000.0f;
      sep_bact_decay_coef(j) = 100.0f;
      sep_biomass_growth_coef(j) = 0.45f;
      sep_clog_coef(j) = 25.0f;
      sep_clog_exponent(j) = 0.7f;
      sep_bod_biomass_coef(j) = 0.1f;
      sep_mort_coef(j) = 0.3f;
      sep_resp_coef(j) = 0.16f;
      sep_slough_coef(j) = 0.0005f;
      sep_nitrification_coef(j) = 1.2f;
      sep_denitrification_coef(j) = 0.06f;
      sol_bulk_density(2, j) = 1.4f;
      sol_fc_fraction(2, j) = 0.3f;
      sol_sat_water_mm(2, j) = 20.0f;
      sol_fc_water_mm(2, j) = 12.0f;
      sol_water_mm(2, j) = 10.0f;
      sol_no3(2, j) = 5.0f;
      sol_nh4(2, j) = 1.0f;
    }
    sep_live_biomass(h) = 0.0f;
    sep_live_biomass(other) = 500.0f;
  }
  static float layer_n(int32_t j) {
    return sol_no3(2, j) + sol_nh4(2, j) + sol_stable_org_n(2, j) + sol_fon(2, j);
  }
  static float layer_p(int32_t j) { return sol_orgp(2, j) + sol_fop(2, j) + sol_solp(2, j); }
};

TEST_F(SepticBiozone, EffluentNutrientsAndTheirRemovalBalance) {
  // Effluent of 0.8 m3/day with factor 1000 (litres per m3) over 0.2 ha:
  // 0.8 m3 x 1000 L/m3 / 1e6 mg/kg / 0.2 ha = 0.004 kg/ha per mg/L, the
  // load spread over the HRU like its water (0.4 mm).
  constexpr float e = 0.004f;
  cur_hru = h;
  const float n0 = layer_n(h);
  const float p0 = layer_p(h);
  simulate_septic_biozone();
  // Without live biomass at the start nothing is removed.
  EXPECT_NEAR(layer_n(h), n0 + e * (0.5f + 0.05f + 55.0f + 18.0f), 1e-5f);
  EXPECT_NEAR(layer_p(h), p0 + e * (2.5f + 7.5f), 1e-6f);
  EXPECT_NEAR(sol_water_mm(2, h), 10.0f + 0.8f / 2.0f, 1e-6f);
  EXPECT_GT(sep_live_biomass(h), 0.0f);

  // With live biomass the removals are the whole change beyond the
  // effluent: nitrification and denitrification leave the system.
  cur_hru = other;
  const float m = 1.4f * 10000.0f * 50.0f;
  const float a = 1.0f + e * 55.0f;
  const float n = 5.0f + e * 0.55f;
  simulate_septic_biozone();
  const float b = sep_live_biomass(other);
  EXPECT_NEAR(sol_nh4(2, other), a * std::exp(-1.2f * b / m), 1e-4f);
  EXPECT_NEAR(sol_no3(2, other), n * std::exp(-0.06f * b / m), 1e-5f);
}

TEST_F(SepticBiozone, PlaqueFillsThePoresOnceAndClogsByEachHrusOwnGrowth) {
  // Over several days the saturation water falls by the plaque accumulated,
  // counted once; each HRU's clogging follows its own previous-day growth,
  // whatever the other HRU did in between.
  float growth_h = 0.0f;
  for (int32_t day = 1; day <= 5; ++day) {
    SCOPED_TRACE(day);
    cur_hru = other;
    simulate_septic_biozone();
    cur_hru = h;
    const float fc = sol_fc_water_mm(2, h);
    simulate_septic_biozone();
    const float ul = sol_sat_water_mm(2, h);
    EXPECT_NEAR(ul, 20.0f - sep_plaque(h) / (1.4f * 10000.0f), 1e-5f);
    const float base = std::max(0.0f, (ul - fc) / 50.0f);
    EXPECT_NEAR(sol_fc_water_mm(2, h),
                fc + std::pow(base, 0.7f) * 25.0f * growth_h / (1.4f * 10000.0f), 1e-6f);
    growth_h = sep_biomass_growth_today;
    EXPECT_GE(sep_live_biomass(h), 0.0f);
    EXPECT_GE(sep_live_biomass(other), 0.0f);
  }
}

TEST_F(SepticBiozone, ClogsNothingBelowFieldCapacityAndKeepsBiomassAtZeroOrMore) {
  cur_hru = h;
  sol_sat_water_mm(2, h) = 10.0f;  // below field capacity: the base is 0
  sep_prev_biomass_change(h) = 5.0f;
  simulate_septic_biozone();
  EXPECT_EQ(sol_fc_water_mm(2, h), 12.0f);
  EXPECT_FALSE(std::isnan(sol_fc_water_mm(2, h)));

  // A loss larger than the live biomass leaves it at 0.
  cur_hru = other;
  sep_mort_coef(other) = 1.0e6f;
  simulate_septic_biozone();
  EXPECT_EQ(sep_live_biomass(other), 0.0f);
}

}  // namespace
