/*
 * Covers the day's water, nitrogen and phosphorus demands of cur_hru's crop from the soil layers
 * and sets the matching growth factors. The water step stores the day's root depth in
 * day_root_depth_mm, and the two nutrient steps draw from the layers down to it, so water comes
 * first. Both nutrient steps also read the day's potential biomass increase, which must be set
 * before them.
 */
#include "land/crop_chem/plant_uptake.hpp"

#include <algorithm>
#include <cmath>

#include "land/crop_chem/crop_common.hpp"
#include "land/crop_chem/plant_growth.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Takes a demand out of one soil pool of the layers of HRU j down to the
// root depth, spread over depth by 1 - exp(-b z / rd); a shortage of an
// upper layer is made up from the layers below. Returns what was taken.
float take_from_root_zone(Array<float, 2>& pool, int32_t j, float demand, float root_depth_mm,
                          float distribution, float norm) {
  const int32_t n = crop::layer_count(j);
  float taken = 0.0f;
  if (norm <= 0.0f || root_depth_mm <= 0.0f) return 0.0f;
  for (int32_t l = 1; l <= n; ++l) {
    const float gx = std::min(sol_depth_mm(l, j), root_depth_mm);
    // Cumulative amount wanted from the surface down to gx, so a shortage passes downwards. With 3
    // wanted by the bottom of layer 1 and 5 by that of layer 2, a layer 1 holding 1 gives 1 and
    // layer 2 is asked for 4.
    const float potential = (1.0f - std::exp(-distribution * gx / root_depth_mm)) * demand / norm;
    float u = std::min(potential - taken, pool(l, j));
    u = std::max(0.0f, u);
    pool(l, j) -= u;
    taken += u;
    if (sol_depth_mm(l, j) >= root_depth_mm) break;
  }
  return taken;
}

}  // namespace

float optimal_nutrient_fraction(float heat_unit_frac, float frac_emergence, float frac_maturity,
                                float c1, float c2) {
  // At heat-unit fraction 0 the bracket is 1 and the result is frac_emergence; as the bracket
  // falls towards 0 the result nears frac_maturity.
  return (frac_emergence - frac_maturity) *
             (1.0f - heat_unit_frac / (heat_unit_frac + std::exp(c1 - c2 * heat_unit_frac))) +
         frac_maturity;
}

float root_depth_mm(int32_t plant_type, float heat_unit_frac, float max_root_depth_mm) {
  if (!crop::is_annual(plant_type)) return max_root_depth_mm;
  // Full depth is reached at a fraction of 0.4: with a maximum of 1000 mm, 0.2 gives 500 mm. The
  // 10 mm floor keeps the depth above 0 at the start.
  return std::max(10.0f, std::min(max_root_depth_mm, 2.5f * heat_unit_frac * max_root_depth_mm));
}

void compute_plant_water_uptake() {
  const int32_t j = cur_hru;
  const int32_t p = crop::current_crop(j);
  // Without a crop there is no plant record to read; the perennial type then gives the full root
  // depth.
  const int32_t type = p == 0 ? crop::perennial : plant_db_type(p);
  const float rd = root_depth_mm(type, hru_heat_unit_frac(j), hru_max_root_depth_mm(j));
  day_root_depth_mm = rd;
  hru_root_depth_mm(j) = rd;

  const float e = day_max_transp_mm;
  // The division by e at the end relies on this test.
  if (e <= 0.01f) {
    hru_water_stress_factor(j) = 1.0f;
    return;
  }
  if (hru_sw_mm(j) > hru_sw_fc_mm(j)) {
    const float range = hru_sat_water_mm(j) - hru_sw_fc_mm(j);
    const float s = range > 0.0f ? (hru_sw_mm(j) - hru_sw_fc_mm(j)) / range : 1.0f;
    // s is the filled share of the pore space between field capacity and saturation: 0 gives a
    // factor of 1, and 1 gives about 0.013.
    hru_aeration_stress(j) = 1.0f - s / (s + std::exp(0.176f - 4.544f * s));
  } else {
    hru_aeration_stress(j) = 1.0f;
  }

  const int32_t n = crop::layer_count(j);
  const float epco = hru_plant_uptake_comp(j);
  const float norm = basin_water_uptake_norm > 0.0f ? basin_water_uptake_norm : 1.0f;
  float sum = 0.0f;
  float prev = 0.0f;
  for (int32_t l = 1; l <= n; ++l) {
    const float gx = sol_depth_mm(l, j) < rd ? sol_depth_mm(l, j) : rd;
    const float wuse =
        rd <= 0.01f ? e / norm : e * (1.0f - std::exp(-basin_water_uptake_dist * gx / rd)) / norm;
    // epco is the part of the shortage above that this layer makes up: wuse 3, prev 2, sum 1.5 and
    // epco 0.5 give a demand of 1.25.
    const float demand = (wuse - prev) + (prev - sum) * epco;
    prev = wuse;
    const float u = std::max(0.0f, std::min(sol_water_mm(l, j), demand));
    sol_water_mm(l, j) = std::max(1.0e-6f, sol_water_mm(l, j) - u);
    sum += u;
    if (sol_depth_mm(l, j) >= rd) break;
  }
  float sw = 0.0f;
  for (int32_t l = 1; l <= n; ++l) sw += sol_water_mm(l, j);
  hru_sw_mm(j) = sw;
  day_plant_et_mm = sum;
  hru_water_stress_factor(j) = sum / e;
}

void compute_plant_nitrogen_uptake() {
  const int32_t j = cur_hru;
  const int32_t p = crop::current_crop(j);
  if (p == 0) return;
  hru_plant_n_frac_opt(j) =
      optimal_nutrient_fraction(hru_heat_unit_frac(j), plant_db_n_frac(1, p), plant_db_n_frac(3, p),
                                plant_db_n_curve_c1(p), plant_db_n_curve_c2(p));
  const float optimal =
      std::max(hru_plant_n_kg_ha(j), hru_plant_n_frac_opt(j) * hru_biomass_kg_ha(j));
  // optimal is at least the N already held, so the gap cannot be negative. The other bound ties
  // uptake to the day's growth: a maturity fraction of 0.015 and 200 kg/ha allow 12 kg/ha.
  day_plant_n_demand_kg_ha = std::min(4.0f * plant_db_n_frac(3, p) * day_biomass_potential_kg_ha,
                                      optimal - hru_plant_n_kg_ha(j));
  hru_n_stress_factor(j) = 1.0f;
  if (day_plant_n_demand_kg_ha < 1.0e-6f) return;

  const float taken = take_from_root_zone(sol_no3, j, day_plant_n_demand_kg_ha, day_root_depth_mm,
                                          basin_n_uptake_dist, basin_n_uptake_norm);
  hru_n_uptake_kg_ha(j) = std::max(0.0f, taken);
  const bool legume = crop::is_legume(plant_db_type(p));
  // Fixation reads hru_n_uptake_kg_ha, so the soil uptake must be stored first.
  if (legume) compute_nitrogen_fixation();
  hru_n_uptake_kg_ha(j) += day_n_fixed_kg_ha;
  hru_plant_n_kg_ha(j) += hru_n_uptake_kg_ha(j);
  if (legume) {
    hru_n_stress_factor(j) = 1.0f;
    return;
  }
  compute_nutrient_stress(hru_plant_n_kg_ha(j), optimal, hru_n_stress_factor(j));
  const float r =
      day_plant_n_demand_kg_ha > 1.0e-5f ? hru_n_uptake_kg_ha(j) / day_plant_n_demand_kg_ha : 1.0f;
  // The better of the two measures counts: a plant below its optimal N is not held back on a day
  // that met its demand.
  hru_n_stress_factor(j) = std::min(1.0f, std::max(hru_n_stress_factor(j), r));
}

void compute_nitrogen_fixation() {
  const int32_t j = cur_hru;
  if (day_plant_n_demand_kg_ha <= hru_n_uptake_kg_ha(j)) {
    day_n_fixed_kg_ha = 0.0f;
    return;
  }
  const float remaining = day_plant_n_demand_kg_ha - hru_n_uptake_kg_ha(j);
  const float fc = 0.85f * hru_sw_fc_mm(j);
  const float fxw = fc > 0.0f ? hru_sw_mm(j) / fc : 0.0f;
  float soil_no3 = 0.0f;
  const int32_t n = crop::layer_count(j);
  for (int32_t l = 1; l <= n; ++l) soil_no3 += sol_no3(l, j);
  float fxn = 0.0f;
  if (soil_no3 <= 100.0f) {
    fxn = 1.0f;
  } else if (soil_no3 <= 300.0f) {
    fxn = 1.5f - 0.0005f * soil_no3;
  }
  const float phu = hru_heat_unit_frac(j);
  float fxg = 0.0f;
  // The stage factor climbs from about 0 at 0.15 to 1 at 0.30, holds until 0.55 and falls to 0 at
  // 0.75.
  if (phu > 0.15f && phu <= 0.30f) {
    fxg = 6.67f * phu - 1.0f;
  } else if (phu > 0.30f && phu <= 0.55f) {
    fxg = 1.0f;
  } else if (phu > 0.55f && phu <= 0.75f) {
    fxg = 3.75f - 5.0f * phu;
  }
  const float fxr = std::min({1.0f, fxw, fxn}) * fxg;
  const float potential = std::min(6.0f, std::max(0.0f, fxr) * remaining);
  const float c = basin_n_fix_coef;
  // c blends full cover of the remaining demand (0) with the limited potential (1): remaining 8,
  // potential 4.8 and c 0.5 give 6.4, before the two caps below.
  float fix = (1.0f - c) * remaining + c * potential;
  fix = std::min(fix, remaining);
  fix = std::min(basin_n_fix_max_kg_ha, fix);
  day_n_fixed_kg_ha = fix;
  if (crop::printed_year()) basin_aa_n_fixation_kg_ha += fix * hru_watershed_fraction(j);
}

void compute_plant_phosphorus_uptake() {
  const int32_t j = cur_hru;
  const int32_t p = crop::current_crop(j);
  if (p == 0) return;
  hru_plant_p_frac_opt(j) =
      optimal_nutrient_fraction(hru_heat_unit_frac(j), plant_db_p_frac(1, p), plant_db_p_frac(3, p),
                                plant_db_p_curve_c1(p), plant_db_p_curve_c2(p));
  const float optimal =
      std::max(hru_plant_p_kg_ha(j), hru_plant_p_frac_opt(j) * hru_biomass_kg_ha(j));
  // The factor 1.5 comes after the smaller bound is chosen, so uptake may pass the optimal mass by
  // up to half the gap.
  const float demand = 1.5f * std::min(4.0f * plant_db_p_frac(3, p) * day_biomass_potential_kg_ha,
                                       optimal - hru_plant_p_kg_ha(j));
  hru_p_stress(j) = 1.0f;
  if (demand < 1.0e-6f) return;
  const float taken = take_from_root_zone(sol_solp, j, demand, day_root_depth_mm,
                                          basin_p_uptake_dist, basin_p_uptake_norm);
  hru_p_uptake_kg_ha(j) = std::max(0.0f, taken);
  hru_plant_p_kg_ha(j) += hru_p_uptake_kg_ha(j);
  compute_nutrient_stress(hru_plant_p_kg_ha(j), optimal, hru_p_stress(j));
  if (crop::printed_year())
    basin_aa_p_uptake_kg_ha += hru_p_uptake_kg_ha(j) * hru_watershed_fraction(j);
}

}  // namespace molv
