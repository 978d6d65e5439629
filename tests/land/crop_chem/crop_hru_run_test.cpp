// Two years of a corn HRU and a pasture HRU driven day by day through the
// plant and management routines in the order of the HRU day, on a seasonal
// weather and a soil kept moist: plantings and harvests on their dates,
// automatic fertilization, the pasture dormant in winter and awake in
// spring, and the nitrogen, phosphorus and pesticide balances over the run.
#include <gtest/gtest.h>

#include <cmath>

#include "land/crop_chem/fertilizer_application.hpp"
#include "land/crop_chem/grazing_burning.hpp"
#include "land/crop_chem/pesticide_fate.hpp"
#include "land/crop_chem/plant_growth.hpp"
#include "simulation/daily_resets.hpp"
#include "simulation/run_period.hpp"
#include "tests/crop_state_fixture.hpp"

using namespace molv;
using molv::testing::corn;
using molv::testing::profile_total;

namespace {

constexpr int32_t corn_hru = 1;
constexpr int32_t pasture_hru = 2;
constexpr int32_t grass = 2;
constexpr int32_t urea = 1;
constexpr int32_t herbicide = 1;

float soil_and_plant_n(int32_t j) {
  return profile_total(sol_no3, j) + profile_total(sol_nh4, j) + profile_total(sol_fon, j) +
         profile_total(sol_active_org_n, j) + profile_total(sol_stable_org_n, j) +
         hru_plant_n_kg_ha(j);
}
float soil_and_plant_p(int32_t j) {
  return profile_total(sol_solp, j) + profile_total(sol_fop, j) + profile_total(sol_orgp, j) +
         hru_plant_p_kg_ha(j);
}

class CropHruRun : public molv::testing::CropState {
 protected:
  void SetUp() override {
    CropState::SetUp();
    num_hrus = 2;
    for (int32_t p : {corn, grass}) {
      plant_db_base_temp_c(p) = p == corn ? 8.0f : 0.0f;
      plant_db_opt_temp_c(p) = p == corn ? 25.0f : 20.0f;
      plant_db_rue(p) = p == corn ? 39.0f : 30.0f;
      plant_db_light_extinction(p) = 0.65f;
      plant_db_max_lai(p) = p == corn ? 6.0f : 4.0f;
      plant_db_lai_curve_c1(p) = 3.0f;
      plant_db_lai_curve_c2(p) = 13.0f;
      plant_db_lai_decline_frac(p) = 0.7f;
      plant_db_max_height(p) = p == corn ? 2.5f : 0.5f;
      plant_db_harvest_index(p) = 0.5f;
      plant_db_min_harvest_index(p) = 0.3f;
      plant_db_yield_n_fraction(p) = 0.014f;
      plant_db_yield_p_frac(p) = 0.0016f;
      plant_db_n_frac(1, p) = 0.047f;
      plant_db_n_frac(2, p) = 0.0177f;
      plant_db_n_frac(3, p) = 0.0138f;
      plant_db_p_frac(1, p) = 0.0048f;
      plant_db_p_frac(2, p) = 0.0018f;
      plant_db_p_frac(3, p) = 0.0014f;
      plant_db_n_curve_c1(p) = 4.0f;
      plant_db_n_curve_c2(p) = 8.0f;
      plant_db_p_curve_c1(p) = 4.0f;
      plant_db_p_curve_c2(p) = 8.0f;
      plant_db_min_lai(p) = 0.75f;
      plant_db_dormancy_dieoff_frac(p) = 0.2f;
    }
    plant_db_type(grass) = 6;
    fert_db_min_n_frac(urea) = 0.46f;
    fert_db_nh4_frac(urea) = 0.0f;  // nitrate: no nitrification in this run
    fert_db_min_p_frac(urea) = 0.05f;
    num_pest_used = 1;
    pest_used_db_id(1) = herbicide;
    pest_db_used_slot(herbicide) = 1;
    pest_db_app_efficiency(herbicide) = 0.75f;
    pest_db_foliage_decay(herbicide) = std::exp(-0.693f / 5.0f);
    pest_db_soil_decay(herbicide) = std::exp(-0.693f / 60.0f);
    pest_db_washoff_frac(herbicide) = 0.45f;
    sub_annual_heat_units(1) = 4400.0f;
    sub_annual_tavg_c(1) = 12.0f;
    sub_min_day_length_h(1) = 9.0f;

    for (int32_t j : {corn_hru, pasture_hru}) {
      hru_subbasin(j) = 1;
      hru_watershed_fraction(j) = j == corn_hru ? 1.0f : 0.5f;
      molv::testing::set_profile(j, {10.0f, 300.0f, 800.0f, 1500.0f});
      hru_rotation_year(j) = 1;
      hru_rotation_years(j) = 1;
      hru_crop_index(j) = 1;
      hru_max_root_depth_mm(j) = 1500.0f;
      hru_plant_uptake_comp(j) = 0.5f;
      hru_dormancy_threshold_h(j) = 1.0f;
      hru_autofert_efficiency(j) = 1.3f;
      hru_biomix_efficiency(j) = 0.2f;
      for (int l = 1; l <= 4; ++l) {
        sol_no3(l, j) = 2.0f;
        sol_solp(l, j) = 5.0f;
        sol_stable_org_n(l, j) = 500.0f;
        sol_orgp(l, j) = 50.0f;
        sol_fc_water_mm(l, j) =
            l == 1 ? 2.0f : 0.15f * (sol_depth_mm(l, j) - sol_depth_mm(l - 1, j));
      }
      hru_sw_fc_mm(j) = profile_total(sol_fc_water_mm, j);
      hru_sat_water_mm(j) = 1.6f * hru_sw_fc_mm(j);
    }
    // The corn: tilled, fertilized, planted, sprayed, harvested; automatic
    // fertilization under nitrogen stress.
    const int32_t c = corn_hru;
    sched_plant_id(1, 2, c) = corn;
    sched_plant_day(1, 2, c) = 120;
    sched_plant_maturity_heat_units(1, 2, c) = 1600.0f;
    sched_harvkill_day(1, 2, c) = 280;
    sched_till_day(1, 1, c) = 110;
    sched_till_id(1, 1, c) = 1;
    till_db_mix_efficiency(1) = 0.5f;
    till_db_depth_mm(1) = 150.0f;
    sched_fert_day(1, 1, c) = 115;
    sched_fert_id(1, 1, c) = urea;
    sched_fert_amount_kg_ha(1, 1, c) = 60.0f;
    sched_fert_surface_fraction(1, 1, c) = 0.2f;
    hru_autofert_id(c) = urea;
    hru_autofert_n_stress_threshold(c) = 0.95f;
    hru_autofert_max_n_app_kg_ha(c) = 30.0f;
    hru_autofert_max_n_year_kg_ha(c) = 60.0f;
    hru_autofert_surface_fraction(c) = 0.2f;
    sched_plant_target_n_kg_ha(1, 2, c) = 200.0f;
    sched_pest_day(1, 1, c) = 121;
    sched_pest_id(1, 1, c) = herbicide;
    sched_pest_amount_kg_ha(1, 1, c) = 1.2f;
    hru_has_pesticide(c) = 1;
    // The pasture grows from the start and is never harvested.
    const int32_t g = pasture_hru;
    sched_plant_id(1, 1, g) = grass;
    sched_plant_id(1, 2, g) = grass;
    sched_plant_maturity_heat_units(1, 1, g) = 3000.0f;
    hru_growing_flag(g) = 1;
    hru_biomass_kg_ha(g) = 1000.0f;
    hru_lai(g) = 1.0f;
  }

  // The weather and water of day d of the year for HRU j.
  static void set_day(int32_t j, int32_t d) {
    const float s = std::sin(2.0f * 3.14159f * static_cast<float>(d - 105) / 365.0f);
    hru_tavg_c(j) = 12.0f + 12.0f * s;
    hru_tmin(j) = hru_tavg_c(j) - 6.0f;
    hru_solar(j) = 15.0f + 10.0f * s;
    hru_day_length_h(j) = 12.0f + 3.0f * s;
    day_pet_mm = std::max(0.0f, 0.2f * hru_solar(j));
    day_max_transp_mm =
        hru_growing_flag(j) == 1 ? day_pet_mm * std::min(1.0f, hru_lai(j) / 3.0f) : 0.0f;
    day_soil_evap_mm = 0.0f;
    float sw = 0.0f;
    for (int l = 1; l <= 4; ++l) {
      sol_water_mm(l, j) = 0.8f * sol_fc_water_mm(l, j);
      sw += sol_water_mm(l, j);
    }
    hru_sw_mm(j) = sw;
    day_plant_et_mm = 0.0f;
    day_fert_n_kg_ha = day_fert_p_kg_ha = day_auto_fert_n_kg_ha = day_auto_fert_p_kg_ha = 0.0f;
    day_n_fixed_kg_ha = day_precip_eff_mm = 0.0f;
    day_precip_eff_mm = d % 7 == 0 ? 10.0f : 0.0f;
    hru_water_stress_factor(j) = hru_temp_stress_factor(j) = hru_n_stress_factor(j) = 1.0f;
    hru_p_stress(j) = hru_aeration_stress(j) = 1.0f;
  }
};

TEST_F(CropHruRun, TwoYearsOfCornAndPasture) {
  float n_in = 0.0f;
  float p_in = 0.0f;
  float auto_n = 0.0f;
  const float n0 = soil_and_plant_n(corn_hru);
  const float p0 = soil_and_plant_p(corn_hru);
  int plantings[3] = {0, 0, 0};
  int harvests[3] = {0, 0, 0};
  int dormant_days = 0;
  int woke = 0;
  for (int32_t year = 1; year <= 2; ++year) {
    cur_sim_year = year;
    reset_annual_accumulators();
    for (int32_t d = 1; d <= 365; ++d) {
      cur_day = d;
      for (int32_t j : {corn_hru, pasture_hru}) {
        cur_hru = j;
        set_day(j, d);
        const int32_t growing = hru_growing_flag(j);
        const int32_t dormant = hru_dormant_flag(j);
        apply_due_fertilizer_operations();
        apply_due_burn_operations();
        apply_continuous_fertilization();
        apply_continuous_pesticide();
        apply_grazing_operation();
        run_plant_growth();
        apply_due_pesticide_operations();
        if (day_precip_eff_mm >= 2.54f) wash_off_foliar_pesticide();
        decay_pesticides();
        if (j == corn_hru) {
          n_in += day_fert_n_kg_ha + day_auto_fert_n_kg_ha + day_n_fixed_kg_ha;
          p_in += day_fert_p_kg_ha + day_auto_fert_p_kg_ha;
          auto_n += day_auto_fert_n_kg_ha;
          if (growing == 0 && hru_growing_flag(j) == 1) plantings[year] = d;
          if (growing == 1 && hru_growing_flag(j) == 0) harvests[year] = d;
        } else {
          dormant_days += hru_dormant_flag(j);
          if (dormant == 1 && hru_dormant_flag(j) == 0) ++woke;
        }
      }
    }
    advance_rotations_at_year_end();
  }
  for (int year = 1; year <= 2; ++year) {
    EXPECT_EQ(plantings[year], 120) << year;
    EXPECT_EQ(harvests[year], 280) << year;
  }
  EXPECT_EQ(crop_season_count(1, 2, corn_hru), 2);
  EXPECT_GT(crop_yield_sum_kg_ha(1, 2, corn_hru), 1000.0f);
  EXPECT_GT(auto_n, 0.0f);  // the stressed corn was fertilized automatically
  // Soil plus plant N and P change by the inputs minus the yield (no
  // losses with water in this run); the corn HRU is the watershed.
  EXPECT_NEAR(soil_and_plant_n(corn_hru) - n0, n_in - basin_aa_yield_n_kg_ha,
              1.0e-5f * n0 + 1.0e-3f);
  EXPECT_NEAR(soil_and_plant_p(corn_hru) - p0, p_in - basin_aa_yield_p_kg_ha,
              1.0e-5f * p0 + 1.0e-3f);
  // Pesticide, sprayed on the bare soil after planting: applied = what
  // stays + what decayed.
  float left = hru_foliage_pest_kg_ha(1, corn_hru);
  for (int l = 1; l <= 4; ++l) left += sol_pest_kg_ha(1, corn_hru, l);
  // (the decay sum takes some 700 single-precision additions).
  EXPECT_NEAR(left + basin_aa_pest_decayed(1), basin_aa_pest_applied(1), 1.0e-4f);
  EXPECT_NEAR(basin_aa_pest_applied(1), 2.0f * 0.9f, 1.0e-5f);
  // The pasture slept through the short days and woke in spring, twice.
  EXPECT_GT(dormant_days, 60);
  EXPECT_EQ(woke, 2);
  EXPECT_EQ(hru_growing_flag(pasture_hru), 1);
  // The year ends mixed both soils biologically.
  EXPECT_GT(hru_aa_mixing_eff(pasture_hru), 0.019f);
}

}  // namespace
