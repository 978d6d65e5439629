/*
 * Estimates the day's sediment loss from the current HRU and how enriched that sediment is.
 * Formulas that touch no model state do the arithmetic; the compute_ routines feed them from the
 * state and store the results. The erosion index in day_usle_ei must be set before the sediment
 * yield step, which reads it. That step assigns the yield and its size classes, which the
 * enrichment step may clear and the baseflow step adds to.
 */
#include "land/water/erosion.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr float least_rain_mm = 1.0e-4f;         // less rain has no erosive energy
constexpr float least_index = 1.0e-4f;           // a smaller erosion index is 0
constexpr float least_halfhour_frac = 0.02083f;  // rain spread evenly over the day: 1 / 48
constexpr float bare_soil_ln_c = -0.2231f;       // ln 0.8, the cover factor of bare soil
constexpr float bare_soil_c = 0.8f;
constexpr float least_cover_kg_ha = 1.0e-4f;
constexpr float least_cover_factor = 1.0e-10f;
constexpr float least_yield_t = 1.0e-6f;  // without snow a smaller yield is 0
constexpr float deepest_eroding_snow_mm = 100.0f;
constexpr float snow_depth_scale_mm = 25.4f;
constexpr float musle_exponent = 0.56f;
constexpr float least_enriched_yield_t = 1.0e-4f;
constexpr float least_runoff_conc = 1.0e-6f;
constexpr float most_enrichment = 3.5f;
constexpr int32_t halfhour_rain_stream = 4;  // random purpose of the half-hour rain fraction
constexpr int32_t only_mode = 0;             // the current HRU

}  // namespace

float rainfall_erosion_index(const float& rain_mm, const float& halfhour_frac) {
  // The fraction must lie strictly between 0 and 1, or one of the two logarithms below would be
  // taken of 0 or of a negative number.
  if (rain_mm <= least_rain_mm || halfhour_frac <= 0.0f || halfhour_frac >= 1.0f) return 0.0f;
  const float peak_term = -2.0f * rain_mm * std::log(1.0f - halfhour_frac);
  // With 20 mm of rain and a fraction of 0.5, peak_term is 27.7, the energy factor 21.1 and the
  // half-hour intensity 20 mm/h, so the index is about 8.4.
  const float ei = rain_mm * (12.1f + 8.9f * (std::log10(peak_term) - 0.4343f)) *
                   (2.0f * rain_mm * halfhour_frac) / 1000.0f;
  return ei < least_index ? 0.0f : ei;
}

float usle_cover_factor(const int32_t& method, const int32_t& crop_id, const float& ln_min_c,
                        const float& cover_kg_ha, const float& residue_coef, const float& lai,
                        const float& canopy_height_m) {
  if (method == 0) {
    if (crop_id > 0) {
      // Interpolates in ln C: no cover gives 0.8, and growing cover moves the result towards the
      // crop's own minimum.
      return std::exp(ln_min_c + (bare_soil_ln_c - ln_min_c) * std::exp(-0.00115f * cover_kg_ha));
    }
    if (cover_kg_ha > least_cover_kg_ha) {
      return std::exp(bare_soil_ln_c * std::exp(-0.00115f * cover_kg_ha));
    }
    return bare_soil_c;
  }
  // Without leaves the canopy term is 1, so residue alone lowers the factor; a taller canopy
  // protects less.
  const float canopy =
      1.0f - lai / (lai + std::exp(1.748f - 1.748f * lai)) * std::exp(-0.01f * canopy_height_m);
  return std::max(least_cover_factor, std::exp(-residue_coef * cover_kg_ha) * canopy);
}

float musle_sediment_yield_t(const float& runoff_mm, const float& peak_rate_m3s,
                             const float& area_km2, const float& usle_c) {
  const float energy = runoff_mm * peak_rate_m3s * 1000.0f * area_km2;
  // A negative base with a fractional exponent would make pow return NaN.
  if (energy <= 0.0f) return 0.0f;
  return std::pow(energy, musle_exponent) * usle_c;
}

float sediment_under_snow_t(const float& yield_t, const float& snow_mm) {
  if (snow_mm <= 0.0f) return yield_t < least_yield_t ? 0.0f : yield_t;
  if (snow_mm > deepest_eroding_snow_mm) return 0.0f;
  // A pack of 25.4 mm divides the yield by e^3, about 20.
  return yield_t / std::exp(3.0f * snow_mm / snow_depth_scale_mm);
}

float enrichment_ratio(const float& sed_conc_t_m3) {
  if (sed_conc_t_m3 <= least_runoff_conc) return 0.0f;
  // At 0.01 t/m3 the ratio is about 2.43; the cap takes over below roughly 0.0023 t/m3.
  return std::min(most_enrichment, 0.78f * std::pow(sed_conc_t_m3, -0.2468f));
}

void compute_rainfall_erosion_index() {
  const int32_t h = cur_hru;
  const float rain = day_precip_eff_mm - day_snowmelt_mm - hru_runon_mm(h);
  if (rain <= least_rain_mm) return;
  float exponent = -125.0f / rain;
  // Upper limit of the drawn fraction, which falls as rain grows: about 0.99 for 25 mm and 0.63
  // for 125 mm.
  const float upper = 1.0f - compute_clamped_exp(exponent);
  const int32_t month = std::clamp(cur_month, 1, 12);
  const int32_t stream = random_stream_order(halfhour_rain_stream);
  const float frac =
      draw_triangular(least_halfhour_frac, wgn_halfhour_rain_fraction(month, hru_subbasin(h)),
                      upper, hru_random_seeds(stream, h));
  day_usle_ei = rainfall_erosion_index(rain, frac);
}

void compute_musle_sediment_yield(const int32_t& mode) {
  if (mode != only_mode) return;
  const int32_t h = cur_hru;
  int32_t crop = 0;
  const int32_t y = hru_rotation_year(h);
  const int32_t c = hru_crop_index(h);
  if (y >= 1 && y <= sched_plant_id.extent(1) && c >= 1 && c <= sched_plant_id.extent(2)) {
    crop = sched_plant_id(y, c, h);
  }
  // A plant number beyond the database is handled as no crop, which also keeps the lookup below in
  // range.
  if (crop > plant_db_ln_min_cfactor.extent(1)) crop = 0;
  const float ln_min_c = crop > 0 ? plant_db_ln_min_cfactor(crop) : 0.0f;
  const float cover =
      usle_cover_factor(basin_cfactor_method, crop, ln_min_c, hru_soil_cover_kg_ha(h),
                        basin_residue_cover_coef, hru_lai(h), hru_canopy_height_m(h));
  // Holds the cover factor already multiplied by the HRU's combined factor, not the cover factor
  // alone.
  hru_usle_c(h) = cover * hru_usle_combined_factor(h);

  float yield = musle_sediment_yield_t(hru_surq_gen_mm(h), peak_flow_rate_m3s, hru_area_km2(h),
                                       hru_usle_c(h));
  if (special_project_code == 2) yield *= hru_sub_tc_ratio(h);
  yield = sediment_under_snow_t(std::max(0.0f, yield), hru_snow_mm(h));
  // Assigned, not added, so a baseflow contribution made earlier in the day would be lost.
  hru_sed_yield_t(h) = yield;
  day_usle_t_ha = 1.292f * day_usle_ei * hru_usle_c(h) / 11.8f;
  hru_sed_sand_t(h) = hru_detach_frac_sand(h) * yield;
  hru_sed_silt_t(h) = hru_detach_frac_silt(h) * yield;
  hru_sed_clay_t(h) = hru_detach_frac_clay(h) * yield;
  hru_sed_small_agg_t(h) = hru_det_small_agg_fraction(h) * yield;
  hru_sed_large_agg_t(h) = hru_detach_frac_large_agg(h) * yield;
}

void compute_enrichment_ratio(const int32_t& mode) {
  if (mode != only_mode) return;
  const int32_t h = cur_hru;
  // The total and its classes are cleared together so that no class outlives its total.
  if (hru_sed_yield_t(h) < least_enriched_yield_t) {
    hru_sed_yield_t(h) = 0.0f;
    hru_sed_sand_t(h) = 0.0f;
    hru_sed_silt_t(h) = 0.0f;
    hru_sed_clay_t(h) = 0.0f;
    hru_sed_small_agg_t(h) = 0.0f;
    hru_sed_large_agg_t(h) = 0.0f;
  }
  // One mm over one ha is 10 m3, hence the 0.1: 20 t from 10 ha with 20 mm of runoff is 0.01 t/m3.
  // The small addend keeps the division defined without runoff.
  const float conc = 0.1f * hru_sed_yield_t(h) / (hru_area_ha(h) * hru_surq_gen_mm(h) + 1.0e-6f);
  day_enrich_ratio = enrichment_ratio(conc);
}

void compute_baseflow_sediment() {
  const int32_t h = cur_hru;
  // One mm over 1 km2 is 1000 m3, so the product is in tonnes for a concentration in kg/m3.
  const float b = (hru_latq_mm(h) + hru_gw_q_mm(h)) * hru_area_km2(h) * hru_baseflow_sed_conc(h);
  hru_sed_yield_t(h) = std::max(0.0f, hru_sed_yield_t(h) + b);
  hru_sed_sand_t(h) += hru_detach_frac_sand(h) * b;
  hru_sed_silt_t(h) += hru_detach_frac_silt(h) * b;
  hru_sed_clay_t(h) += hru_detach_frac_clay(h) * b;
  hru_sed_small_agg_t(h) += hru_det_small_agg_fraction(h) * b;
  hru_sed_large_agg_t(h) += hru_detach_frac_large_agg(h) * b;
}

}  // namespace molv
