/*
 * Runs the plant part of an HRU day: heat sums and soil cover, scheduled operations, water uptake,
 * then growth. Growth turns intercepted light into potential biomass, cuts it by the worst of five
 * stress factors and derives leaf area, height, root share and harvest index from the heat-unit
 * fraction. That fraction, the biomass and the leaf area carry over from day to day in per-HRU
 * state, so each HRU should be stepped once per day.
 */
#include "land/crop_chem/plant_growth.hpp"

#include <algorithm>
#include <cmath>

#include "land/crop_chem/crop_common.hpp"
#include "land/crop_chem/crop_scheduler.hpp"
#include "land/crop_chem/fertilizer_application.hpp"
#include "land/crop_chem/plant_uptake.hpp"
#include "state/model_state.hpp"

namespace molv {

// The factor is 1 at the optimum and 0 at or below the base. Above the optimum, d shrinks again
// and reaches 0 at 2 x opt - base. With base 8 and optimum 25, a mean of 15 gives q = 10 / 7 and a
// factor of about 0.81.
float temperature_stress_factor(float tavg_c, float base_c, float opt_c) {
  float d = tavg_c - base_c;
  if (d <= 0.0f) return 0.0f;
  if (tavg_c > opt_c) d = 2.0f * opt_c - base_c - tavg_c;
  const float q = (opt_c - tavg_c) / (d + 1.0e-6f);
  const float r = q * q;
  if (r <= 200.0f && d > 0.0f) return std::exp(-0.1054f * r);
  return 0.0f;
}

float potential_biomass_increase_kg_ha(float solar_mj_m2, float lai, float extinction, float rue) {
  // The added 0.05 lets a crop without leaf area intercept some light; without it, growth from
  // zero leaf area could not start.
  const float intercepted = 0.5f * solar_mj_m2 * (1.0f - std::exp(-extinction * (lai + 0.05f)));
  return std::max(0.0f, intercepted * rue);
}

float lai_curve_fraction(float heat_unit_frac, float c1, float c2) {
  return heat_unit_frac / (heat_unit_frac + std::exp(c1 - c2 * heat_unit_frac));
}

void compute_nutrient_stress(const float& actual_kg_ha, const float& optimal_kg_ha, float& factor) {
  if (optimal_kg_ha <= 1.0e-6f) {
    factor = 1.0f;
    return;
  }
  // A supply of half the optimum or less gives 0, and about 99.5 % or more gives 1. At 75 %, u is
  // 50 and the factor 50 / (50 + 9.4) = 0.84.
  const float u = 200.0f * (actual_kg_ha / (optimal_kg_ha + 0.0001f) - 0.5f);
  if (u <= 0.0f) {
    factor = 0.0f;
  } else if (u < 99.0f) {
    factor = u / (u + std::exp(3.535f - 0.02597f * u));
  } else {
    factor = 1.0f;
  }
}

void compute_temperature_stress() {
  const int32_t j = cur_hru;
  const int32_t p = crop::current_crop(j);
  if (p == 0) return;
  const float factor =
      temperature_stress_factor(hru_tavg_c(j), plant_db_base_temp_c(p), plant_db_opt_temp_c(p));
  if (hru_tavg_c(j) - plant_db_base_temp_c(p) <= 0.0f) {
    hru_temp_stress_factor(j) = 0.0f;
    return;
  }
  const int32_t s = hru_subbasin(j);
  // With an annual mean of 10 deg C, a minimum of -5 or lower stops the day's growth. A subbasin
  // index out of range turns this test off.
  const bool frost =
      s >= 1 && s <= sub_annual_tavg_c.extent(1) && hru_tmin(j) <= sub_annual_tavg_c(s) - 15.0f;
  hru_temp_stress_factor(j) = frost ? 0.0f : factor;
}

void grow_plant() {
  const int32_t j = cur_hru;
  if (hru_dormant_flag(j) == 1) return;
  const int32_t p = crop::current_crop(j);
  if (p == 0) return;
  const int32_t y = hru_rotation_year(j);
  const int32_t k = hru_crop_index(j);
  const int32_t type = plant_db_type(p);

  // Development by heat units; past maturity the crop stops.
  const float phu_total = sched_plant_maturity_heat_units(y, k, j);
  // A mean of 23 over a base of 8 with 1500 heat units to maturity adds 0.01. Days colder than the
  // base take nothing back.
  if (phu_total > 0.1f)
    hru_heat_unit_frac(j) += std::max(0.0f, (hru_tavg_c(j) - plant_db_base_temp_c(p)) / phu_total);
  // Past maturity, biomass, leaf area and the stress factors keep their last values.
  if (hru_heat_unit_frac(j) > 1.0f) return;
  const float phu = hru_heat_unit_frac(j);

  compute_temperature_stress();
  day_biomass_potential_kg_ha = potential_biomass_increase_kg_ha(
      hru_solar(j), hru_lai(j), plant_db_light_extinction(p), plant_db_rue(p));
  compute_plant_nitrogen_uptake();
  compute_plant_phosphorus_uptake();
  if (type >= crop::warm_annual && type <= crop::trees && hru_autofert_n_stress_threshold(j) > 0.0f)
    apply_auto_fertilization();

  // The factors are read after uptake and fertilization, so changes those calls make to them count
  // in today's growth.
  const float water = hru_water_stress_factor(j);
  const float temp = hru_temp_stress_factor(j);
  const float nitrogen = hru_n_stress_factor(j);
  const float phosphorus = hru_p_stress(j);
  float reg = std::min({water, temp, nitrogen, phosphorus, hru_aeration_stress(j)});
  reg = std::min(1.0f, std::max(0.0f, reg));

  // A target biomass is approached without stress.
  const float target = sched_plant_target_biomass_kg_ha(y, k, j);
  // With a target of 10000, 4000 standing and a potential of 200, the day adds 120. Above the
  // target the increment turns negative and pulls the biomass back.
  if (target > 0.01f) {
    day_biomass_potential_kg_ha =
        (target - hru_biomass_kg_ha(j)) * day_biomass_potential_kg_ha / target;
    reg = 1.0f;
  }
  float biomass = hru_biomass_kg_ha(j) + day_biomass_potential_kg_ha * reg;

  // A tree stand develops with its age, fully once it reaches the years to
  // maturity (an older stand given by the planting line is fully developed).
  float development = 1.0f;
  if (type == crop::trees && plant_db_years_to_maturity(p) >= 1) {
    const int32_t years = plant_db_years_to_maturity(p);
    const int32_t age = std::max(0, std::min(hru_tree_age(j), years));
    development = static_cast<float>(age) / static_cast<float>(years);
    // The cap also lowers a stand that already exceeds the share for its age.
    biomass = std::min(biomass, plant_db_max_tree_biomass_kg(p) * development);
  }
  hru_biomass_kg_ha(j) = std::max(0.0f, biomass);
  // The root share falls from 0.4 at emergence to 0.2 at maturity.
  hru_root_frac(j) = 0.4f - 0.2f * phu;

  const float f = lai_curve_fraction(phu, plant_db_lai_curve_c1(p), plant_db_lai_curve_c2(p));
  const float df = f - hru_lai_curve_frac_prev(j);
  hru_lai_curve_frac_prev(j) = f;
  hru_canopy_height_m(j) = type == crop::trees ? plant_db_max_height(p) * development
                                               : plant_db_max_height(p) * std::sqrt(f);

  const float decline = plant_db_lai_decline_frac(p);
  float lai;
  if (phu <= decline) {
    float lai_max = plant_db_max_lai(p);
    if (type == crop::trees) lai_max *= development;
    const float l = std::min(lai_max, hru_lai(j));
    // Growth fades as leaf area nears its maximum: at 3.5 of 4 the factor is 1 - exp(-2.5) = 0.92.
    // The square root softens stress, so a reg of 0.25 still allows half the increase.
    const float dl = df * lai_max * (1.0f - std::exp(5.0f * (l - lai_max))) * std::sqrt(reg);
    lai = std::min(lai_max, l + dl);
    // Updated daily until decline starts, so the last value becomes the starting point of the
    // decline.
    hru_lai_at_decline(j) = lai;
    hru_yr_max_lai(j) = std::max(hru_yr_max_lai(j), lai);
  } else {
    // Leaf area falls in a straight line to 0 at maturity: from 4 with decline at 0.8, a fraction
    // of 0.9 gives 2.
    lai = 1.0f - decline > 0.0f ? (1.0f - phu) * hru_lai_at_decline(j) / (1.0f - decline) : 0.0f;
  }
  hru_lai(j) = std::max(0.0f, lai);

  if (phu > 0.5f && phu < decline) {
    hru_et_sum_midseason_mm(j) += day_plant_et_mm + day_soil_evap_mm;
    hru_pet_sum_midseason_mm(j) += day_pet_mm;
  }
  // Most of the index builds up late: about 10 % of the potential at a fraction of 0.5 and 97 % at
  // 1.
  hru_harvest_index_today(j) =
      plant_db_harvest_index(p) * 100.0f * phu / (100.0f * phu + std::exp(11.1f - 10.0f * phu));

  if (crop::printed_year()) {
    const float w = hru_watershed_fraction(j);
    // A factor of 0.7 counts as 0.3 of a stress day. The factors themselves are used, even when a
    // target biomass set reg to 1.
    basin_aa_water_stress_days += (1.0f - water) * w;
    basin_aa_temp_stress_days += (1.0f - temp) * w;
    basin_aa_n_stress_days += (1.0f - nitrogen) * w;
    basin_aa_p_stress_days += (1.0f - phosphorus) * w;
  }
}

void run_plant_growth() {
  const int32_t j = cur_hru;
  const int32_t s = hru_subbasin(j);
  // This sum grows on days above 0 deg C whether or not a crop is growing.
  if (s >= 1 && s <= sub_annual_heat_units.extent(1) && hru_tavg_c(j) > 0.0f &&
      sub_annual_heat_units(s) > 0.01f)
    hru_base0_heat_frac(j) += hru_tavg_c(j) / sub_annual_heat_units(s);
  // Taken before today's operations, so the cover does not yet reflect them.
  hru_soil_cover_kg_ha(j) = std::max(0.0f, 0.8f * hru_biomass_kg_ha(j) + sol_rsd(1, j));

  if (hru_rotation_years(j) >= 1) run_scheduled_operations();
  if (hru_growing_flag(j) == 1) {
    compute_plant_water_uptake();
    // The flag is read again in case the water uptake call cleared it.
    if (hru_growing_flag(j) == 1) grow_plant();
  }
}

}  // namespace molv
