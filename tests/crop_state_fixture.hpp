// Hand-set state for the plant and management tests: the small shared
// state, reset to its starting values, with one HRU whose soil profile has
// layers ending at 10, 300, 800 and 1500 mm, a corn-like crop (record 1,
// warm-season annual), printed years and the watershed made of that HRU.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "simulation/daily_resets.hpp"
#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

namespace molv::testing {

inline constexpr int32_t crop_hru = 1;
inline constexpr int32_t corn = 1;

// Sets the layer bottoms (mm) of HRU j; every layer gets bulk density 1.4
// and no rock.
inline void set_profile(int32_t j, std::initializer_list<float> bottoms_mm) {
  int32_t l = 0;
  for (float b : bottoms_mm) {
    ++l;
    sol_depth_mm(l, j) = b;
    sol_bulk_density(l, j) = 1.4f;
    sol_rock_pct(l, j) = 0.0f;
  }
  hru_soil_layer_count(j) = l;
  hru_topsoil_rock_pct(j) = 0.0f;
}

class CropState : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_state_allocated();
    run_initialisation_sequence();
    const int32_t j = crop_hru;
    cur_hru = j;
    cur_sim_year = 1;
    output_skip_years = 0;
    cur_day = 150;
    num_pest_used = 0;
    hru_subbasin(j) = 1;
    hru_watershed_fraction(j) = 1.0f;
    hru_area_ha(j) = 10.0f;
    set_profile(j, {10.0f, 300.0f, 800.0f, 1500.0f});
    hru_rotation_year(j) = 1;
    hru_crop_index(j) = 1;
    hru_autofert_n_stress_threshold(j) = -1.0f;
    hru_autofert_efficiency(j) = 1.0f;
    sched_plant_id(1, 1, j) = corn;
    sched_plant_id(1, 2, j) = corn;
    plant_db_type(corn) = 4;
    hru_water_stress_factor.fill(1.0f);
    hru_temp_stress_factor.set(1.0f);
    hru_n_stress_factor.set(1.0f);
    hru_p_stress.set(1.0f);
    hru_aeration_stress.set(1.0f);
    basin_water_uptake_dist = 10.0f;
    basin_water_uptake_norm = 1.0f - std::exp(-10.0f);
    basin_n_uptake_dist = 20.0f;
    basin_n_uptake_norm = 1.0f - std::exp(-20.0f);
    basin_p_uptake_dist = 20.0f;
    basin_p_uptake_norm = 1.0f - std::exp(-20.0f);
    basin_n_fix_coef = 0.5f;
    basin_n_fix_max_kg_ha = 20.0f;
    basin_manure_bact_factor = 0.15f;
    carbon_model_flag = 0;
    reset_annual_accumulators();  // every operation pointer at its first entry
    for (float* v :
         {&day_fert_n_kg_ha, &day_fert_p_kg_ha, &day_auto_fert_n_kg_ha, &day_auto_fert_p_kg_ha,
          &day_cont_fert_n_kg_ha, &day_cont_fert_p_kg_ha, &day_graze_n_kg_ha, &day_graze_p_kg_ha,
          &day_n_fixed_kg_ha, &day_plant_n_demand_kg_ha, &day_biomass_potential_kg_ha,
          &day_planting_n_kg_ha, &day_planting_p_kg_ha})
      *v = 0.0f;
    hru_yr_yield_t_ha.fill(0.0f);
    hru_yr_biomass_t_ha.fill(0.0f);
    hru_yr_max_lai.fill(0.0f);
    hru_yr_autofert_min_n_kg_ha.fill(0.0f);
    hru_base0_heat_frac.fill(0.0f);
    sol_root_fraction.fill(0.0f);
  }
};

// Sum of a soil pool over the layers of HRU j.
inline float profile_total(const Array<float, 2>& pool, int32_t j) {
  float t = 0.0f;
  for (int32_t l = 1; l <= hru_soil_layer_count(j); ++l) t += pool(l, j);
  return t;
}

// Relative agreement to five significant digits.
inline ::testing::AssertionResult agrees_5(float actual, float expected) {
  const float tol = 1.0e-5f * std::fabs(expected) + 1.0e-6f;
  if (std::fabs(actual - expected) <= 1.5f * tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

}  // namespace molv::testing
