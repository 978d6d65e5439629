// Ponds and wetlands before the first day. The pond and wetland file gives
// one pond and one wetland per subbasin (volumes in 10^4 m3, areas in ha,
// sediment in mg/L, nutrients in kg) and copies them onto every HRU of the
// subbasin; here each HRU's copy becomes its share of them.
#include "input/pond_wetland_initialisation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "input/pond_wetland_volumes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Surface area (ha) = coefficient x volume (m3)^exponent, fitted through the
// lower (normal or principal) and upper (maximum or emergency) points.
struct AreaVolumeRelation {
  float exponent;
  float coefficient;
};

// The exponent of the two points, with 0.001 in place of a log volume
// difference of 0.0001 or less; all four values positive.
float log_ratio_exponent(const float& v_low, const float& v_high, const float& a_low,
                         const float& a_high) {
  float d = std::log10(v_high) - std::log10(v_low);
  if (d <= 0.0001f) d = 0.001f;
  return (std::log10(a_high) - std::log10(a_low)) / d;
}

// The wetland of HRU j, with f its share of the subbasin.
void init_hru_wetland(const int32_t& j, const float& f) {
  if (wet_drain_frac(j) == 0.0f) {
    wet_volume_m3(j) = 0.0f;
    return;
  }
  float v_norm = wet_normal_volume_m3(j);
  float v_max = wet_max_volume_m3(j);
  float v_start = wet_volume_m3(j);
  float& a_norm = wet_norm_area_ha(j);
  float& a_max = wet_max_area_ha(j);

  if (v_max + v_norm <= 0.0f) {
    // Neither volume given: no wetland, and no water in it.
    wet_drain_frac(j) = 0.0f;
    v_start = 0.0f;
  } else {
    default_level_volumes(v_norm, v_max);
    if (a_norm <= 0.0f) a_norm = 0.08f * v_norm;
    if (a_max <= 0.0f) a_max = 1.5f * a_norm;
    default_wetland_initial_volume(v_start, v_norm);
    v_start = std::min(v_start, v_max);
    v_norm *= 10000.0f;
    v_max *= 10000.0f;
    v_start *= 10000.0f;

    // mg/L into t/m3; the water starts with all of its sediment as silt.
    wet_sed_conc(j) *= 0.000001f;
    wet_silt_conc(j) = wet_sed_conc(j);
    wet_sand_conc(j) = 0.0f;
    wet_clay_conc(j) = 0.0f;
    wet_small_agg_conc(j) = 0.0f;
    wet_large_agg_conc(j) = 0.0f;
    wet_sed_eq_conc(j) *= 0.000001f;

    AreaVolumeRelation r{0.9f, a_norm / std::pow(v_norm, 0.9f)};
    if (a_max - a_norm > 0.0f && v_max - v_norm > 0.0f) {
      r.exponent = std::min(log_ratio_exponent(v_norm, v_max, a_norm, a_max), 0.9f);
      r.coefficient = a_max / std::pow(v_max, r.exponent);
    }
    wet_area_exp(j) = r.exponent;
    wet_area_coef(j) = r.coefficient;

    // The nutrients came with the subbasin's initial volume; the HRU holds
    // its share of them with its share of the water.
    wet_no3_surq_kg(j) *= f;
    wet_solp_kg(j) *= f;
    wet_org_n_kg(j) *= f;
    wet_org_p_kg(j) *= f;
  }
  a_norm *= f;
  a_max *= f;
  wet_normal_volume_m3(j) = v_norm * f;
  wet_max_volume_m3(j) = v_max * f;
  wet_volume_m3(j) = v_start * f;
}

// The pond of HRU j, with f its share of the subbasin.
void init_hru_pond(const int32_t& j, const float& f) {
  if (hru_pond_drain_frac(j) == 0.0f) {
    pnd_volume_m3(j) = 0.0f;
    return;
  }
  float v_princ = pnd_principal_volume_m3(j);
  float v_emer = pnd_emergency_volume_m3(j);
  float v_start = pnd_volume_m3(j);
  float& a_norm = pnd_norm_area_ha(j);
  float& a_max = pnd_max_area_ha(j);

  if (v_emer + v_princ <= 0.0f) {
    // Neither spillway volume given: no pond, and no water in it.
    hru_pond_drain_frac(j) = 0.0f;
    v_start = 0.0f;
  } else {
    default_level_volumes(v_princ, v_emer);
    if (a_norm <= 0.0f) a_norm = 0.08f * v_princ;
    if (a_max <= 0.0f) a_max = 1.5f * a_norm;
    v_start = std::min(v_start, v_princ + 0.1f * (v_emer - v_princ));
    v_princ *= 10000.0f;
    v_emer *= 10000.0f;
    v_start *= 10000.0f;

    pnd_sed_conc(j) *= 0.000001f;
    pnd_silt_conc(j) = pnd_sed_conc(j);
    pnd_sand_conc(j) = 0.0f;
    pnd_clay_conc(j) = 0.0f;
    pnd_small_agg_conc(j) = 0.0f;
    pnd_large_agg_conc(j) = 0.0f;
    pnd_sed_eq_conc(j) *= 0.000001f;

    basin_init_pnd_vol_m3 += v_start * f;
    basin_init_pnd_sed_t += pnd_sed_conc(j) * v_start * f;
    basin_pnd_drain_fraction += hru_watershed_fraction(j) * hru_pond_drain_frac(j);

    // Unlike the wetland, an exponent above 0.9 falls back on the principal
    // spillway point.
    AreaVolumeRelation r{0.9f, a_norm / std::pow(v_princ, 0.9f)};
    if (a_max - a_norm > 0.0f && v_emer - v_princ > 0.0f) {
      const float e = log_ratio_exponent(v_princ, v_emer, a_norm, a_max);
      if (e <= 0.9f) r = {e, a_max / std::pow(v_emer, e)};
    }
    pnd_area_exp(j) = r.exponent;
    pnd_area_coef(j) = r.coefficient;

    pnd_no3_surq_kg(j) *= f;
    pnd_solp_kg(j) *= f;
    pnd_org_n_kg(j) *= f;
    pnd_org_p_kg(j) *= f;
  }
  a_norm *= f;
  a_max *= f;
  pnd_principal_volume_m3(j) = v_princ * f;
  pnd_emergency_volume_m3(j) = v_emer * f;
  pnd_volume_m3(j) = v_start * f;
}

}  // namespace

void init_ponds_and_wetlands() {
  for (int32_t j = 1; j <= num_hrus; ++j) {
    const float f = hru_area_frac(j);
    init_hru_wetland(j, f);
    init_hru_pond(j, f);
  }

  // Settling of impounded sediment from the median particle size of the top
  // soil, d50 = exp(0.41 clay + 2.71 silt + 5.7 sand) with the contents as
  // fractions.
  for (int32_t j = 1; j <= num_hrus; ++j) {
    const float clay = sol_clay_pct(1, j) / 100.0f;
    const float silt = sol_silt_pct(1, j) / 100.0f;
    const float sand = sol_sand_pct(1, j) / 100.0f;
    const float d50 = std::exp(0.41f * clay + 2.71f * silt + 5.7f * sand);
    hru_sed_settle_factor(j) = std::exp(-0.184f * d50);
  }

  basin_pnd_drain_area_ha = basin_pnd_drain_fraction * basin_area_ha;
  basin_res_counter_ha = basin_res_counter * basin_area_ha;
}

}  // namespace molv
