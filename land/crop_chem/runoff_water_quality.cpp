/*
 * Derives the oxygen saturation of the runoff from air temperature, then its algae and oxygen
 * demand from the nutrient and sediment loads, and lowers the dissolved oxygen by the demand spent
 * during overland flow. The loads, sediment yield and enrichment ratio of the day must be set
 * beforehand.
 */
#include "land/crop_chem/runoff_water_quality.hpp"

#include <algorithm>
#include <cmath>

#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr float kelvin_offset = 273.15f;
constexpr float min_runoff_mm = 1.0e-4f;
constexpr float min_runoff_rate_m3s = 1.0e-5f;
// 1 mm over 1 km2 in m3, and 1000 m3 per day in m3/s.
constexpr float m3_per_mm_km2 = 1000.0f;
constexpr float thousand_m3_day_per_m3s = 86.4f;
// Chlorophyll-a of runoff: 10^2.7 with phosphorus, 10^0.5 with nitrogen only.
constexpr float chla_with_p = 501.1873f;
constexpr float chla_n_only = 3.1622777f;

}  // namespace

float oxygen_saturation_kelvin_mg_l(float tk) {
  const float t2 = tk * tk;
  return std::max(0.0f, std::exp(-139.3441f + 157570.1f / tk - 66423080.0f / t2 +
                                 1.2438e10f / (t2 * tk) - 8.621949e11f / (t2 * t2)));
}

void compute_runoff_water_quality() {
  const int32_t j = cur_hru;
  // Water temperature follows the air with a floor of 0.1 deg C: air at 20 gives 20, air at -10
  // gives 0.1.
  const float tk = std::max(0.1f, 0.75f * hru_tavg_c(j) + 5.0f) + kelvin_offset;
  const float dosat = oxygen_saturation_kelvin_mg_l(tk);

  if (basin_algae_cbod_loading_flag != 1) {
    hru_runoff_chla(j) = 0.0f;
    hru_runoff_cbod_mg_l(j) = 0.0f;
    hru_runoff_do_mg_l(j) = dosat;
    do_saturation_mg_l = dosat;
    return;
  }
  if (hru_surq_gen_mm(j) <= min_runoff_mm) return;

  // Runoff volume in 1000 m3 and its mean rate in m3/s.
  const float qv = hru_surq_gen_mm(j) * hru_area_km2(j);
  if (qv <= 0.0f) return;
  const float qdr = qv / thousand_m3_day_per_m3s;

  // kg/ha times km2 times 100 is kg; dividing by the atomic mass makes the N to P comparison
  // molar.
  const float tn =
      (hru_sed_org_n_kg_ha(j) + hru_surq_no3_kg_ha(j)) * hru_area_km2(j) * 100.0f / 14.0f;
  const float tp =
      (hru_sed_org_p_kg_ha(j) + hru_surq_solp_kg_ha(j)) * hru_area_km2(j) * 100.0f / 31.0f;
  float chla = 0.0f;
  if (qdr > min_runoff_rate_m3s) {
    if (tp > 1.0e-6f) {
      chla = tn / tp > 0.0f ? chla_with_p / (2.0f * qdr) : 0.0f;
    } else {
      chla = tn > 1.0e-6f ? chla_n_only / (2.0f * qdr) : 0.0f;
    }
  }
  hru_runoff_chla(j) = chla;
  // Oxygen demand in kg per 1000 m3, which equals mg/L: 2 % carbon, ratio 1.5, 1 t of sediment and
  // qv 20 give 4.05.
  const float cbod =
      sol_cbn(1, j) / 100.0f * day_enrich_ratio * hru_sed_yield_t(j) * m3_per_mm_km2 * 2.7f / qv;
  hru_runoff_cbod_mg_l(j) = cbod;
  do_saturation_mg_l = dosat;
  hru_runoff_do_mg_l(j) = std::max(0.0f, dosat - cbod * 1.047f * hru_overland_time_h(j) / 24.0f);
}

}  // namespace molv
