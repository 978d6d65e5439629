/*
 * Applies power curves to get a water body's area, chlorophyll-a and Secchi depth, picks its
 * settling season, and limits an HRU's yields. Chlorophyll-a feeds the Secchi curve, so it has to
 * be known first.
 */
#include "land/water/impoundment_water.hpp"

#include <algorithm>
#include <cmath>

#include "state/model_state.hpp"

namespace molv {

namespace {
constexpr float algae_threshold = 1.0e-4f;
}

float impoundment_area_ha(const float& area_coef, const float& area_exp, const float& volume_m3) {
  if (volume_m3 <= 0.0f) return 0.0f;
  return area_coef * std::pow(volume_m3, area_exp);
}

int32_t nutrient_settling_column(const int32_t& start_month, const int32_t& end_month,
                                 const int32_t& month) {
  return (start_month <= month && month <= end_month) ? 1 : 2;
}

float chlorophyll_a_mg_m3(const float& chla_coef, const float& p_mg_m3) {
  if (p_mg_m3 <= algae_threshold) return 0.0f;
  return chla_coef * 0.551f * std::pow(p_mg_m3, 0.76f);
}

float secchi_depth_m(const float& secchi_coef, const float& chla_mg_m3) {
  // The exponent below is negative, so a concentration near zero would give a huge depth and zero
  // an infinite one; water without algae therefore reports 0.
  if (chla_mg_m3 <= algae_threshold) return 0.0f;
  return secchi_coef * 6.35f * std::pow(chla_mg_m3, -0.473f);
}

void limit_hru_yields(int32_t h) {
  hru_wyld_mm(h) = std::max(0.0f, hru_wyld_mm(h));
  if (hru_sed_yield_t(h) < 0.0f) {
    hru_sed_yield_t(h) = 0.0f;
    hru_sed_sand_t(h) = 0.0f;
    hru_sed_silt_t(h) = 0.0f;
    hru_sed_clay_t(h) = 0.0f;
    hru_sed_small_agg_t(h) = 0.0f;
    hru_sed_large_agg_t(h) = 0.0f;
  }
}

}  // namespace molv
