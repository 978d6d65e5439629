/*
 * Moves nitrate and soluble phosphorus of the HRU in cur_hru with the day's water, as kg/ha pools
 * held in the shared model state. The functions work out no water flows themselves: they read the
 * runoff, lateral flow, percolation and groundwater depths already in that state. Soil nitrate is
 * routed from the top layer down, and what passes the last layer is the recharge input of the
 * groundwater nitrate step, which therefore has to follow it within the day.
 */
#include "land/crop_chem/nutrient_water_transport.hpp"

#include <algorithm>
#include <cmath>

#include "state/model_state.hpp"

namespace molv {

namespace {

// A concentration in mg/L times a water depth in mm is 0.01 of a load in
// kg/ha.
constexpr float kg_ha_per_mg_l_mm = 0.01f;
constexpr float days_per_year = 365.0f;
constexpr float small_mass_kg_ha = 1.0e-6f;
constexpr float small_water_mm = 1.0e-6f;

bool output_year() { return cur_sim_year > output_skip_years; }

}  // namespace

float lateral_nitrate_attenuation_fraction(float attenuation_param) {
  // The line crosses 0 near a parameter of 3.96 and 1 near 49.8, and the clamp holds it there
  // beyond both. A parameter of 20 gives (43.6 - 8.63) / 100 = 0.35 removed.
  return std::min(1.0f, std::max(0.0f, (2.18f * attenuation_param - 8.63f) / 100.0f));
}

void add_rain_nitrogen_deposition() {
  const int32_t j = cur_hru;
  const int32_t s = hru_subbasin(j);
  const float rain_mm = day_precip_eff_mm;
  const float no3r = sub_rain_no3_conc(s) * kg_ha_per_mg_l_mm * rain_mm;
  const float nh4r = sub_rain_nh4_conc(s) * kg_ha_per_mg_l_mm * rain_mm;
  day_rain_no3_kg_ha = no3r;
  // Dry deposition is added on rainless days too, while day_rain_no3_kg_ha and the basin sum take
  // the rain part only.
  sol_no3(1, j) += no3r + sub_no3_dry_deposition_kg_ha_yr(s) / days_per_year;
  sol_nh4(1, j) += nh4r + sub_nh4_dry_deposition_kg_ha_yr(s) / days_per_year;
  if (output_year()) basin_aa_rain_no3_kg_ha += no3r * hru_watershed_fraction(j);
}

void transport_soil_nitrate() {
  const int32_t j = cur_hru;
  const int32_t n = hru_soil_layer_count(j);
  const float ae = hru_anion_excl_fraction(j);
  const float nperco = basin_no3_perc_coef;
  float percolated = 0.0f;

  for (int32_t k = 1; k <= n; ++k) {
    // Nitrate from the layer above joins before the concentration is worked out, so it can pass
    // several layers in one day.
    float no3 = sol_no3(k, j) + percolated;
    if (no3 < small_mass_kg_ha) no3 = 0.0f;

    // The tiny term keeps the division by mobile below defined when no water moves.
    float mobile = 1.0e-10f + sol_perc_mm(k, j) + sol_lateral_flow_mm(k, j);
    if (k == 1) mobile += hru_surq_gen_mm(j);
    const float mobile_pore_mm = (1.0f - ae) * sol_sat_water_mm(k, j);
    const float flushed = mobile_pore_mm > 0.0f ? 1.0f - std::exp(-mobile / mobile_pore_mm) : 1.0f;
    // With 50 kg/ha, 20 mm moving and 100 mm of mobile pore water, 1 - exp(-0.2) = 0.18 is
    // flushed, so con is about 0.45 kg/ha per mm.
    const float con = std::max(0.0f, no3 * flushed / mobile);

    float lateral = 0.0f;
    if (k == 1) {
      // nperco reduces runoff and lateral nitrate in layer 1 but not percolation. Each loss is
      // capped at what the earlier ones left.
      const float surface = std::min(nperco * con * hru_surq_gen_mm(j), no3);
      hru_surq_no3_kg_ha(j) = surface;
      no3 -= surface;
      lateral = std::min(nperco * con * sol_lateral_flow_mm(1, j), no3);
    } else {
      float q = sol_lateral_flow_mm(k, j);
      if (k == hru_drain_layer(j)) q += day_tile_q_mm;
      lateral = std::min(con * q, no3);
    }
    no3 -= lateral;
    hru_latq_no3_kg_ha(j) += lateral;

    percolated = std::min(con * sol_perc_mm(k, j), no3);
    no3 -= percolated;
    sol_no3(k, j) = no3;
  }
  hru_no3_leached_kg_ha(j) = n >= 1 ? percolated : 0.0f;
  // The factor scales the whole sum, tile nitrate included, so the field must be zero on entry to
  // hold this day's loss alone.
  hru_latq_no3_kg_ha(j) *=
      1.0f - lateral_nitrate_attenuation_fraction(hru_no3_attenuation_param(j));
}

void transport_soluble_phosphorus() {
  const int32_t j = cur_hru;
  if (hru_soil_layer_count(j) < 1) return;
  const float bound = sol_bulk_density(1, j) * sol_depth_mm(1, j) * basin_p_soil_partition;
  float sp = bound > 0.0f ? hru_surq_gen_mm(j) * sol_solp(1, j) / bound : 0.0f;
  sp = std::max(0.0f, std::min(sp, sol_solp(1, j)));
  hru_surq_solp_kg_ha(j) = sp;
  const float p1 = sol_solp(1, j) - sp;

  const float mobile = sol_mass_kg_ha(1, j) / 1000.0f * basin_p_perc_coef;
  float vap = mobile > 0.0f ? sol_perc_mm(1, j) * p1 / mobile : 0.0f;
  // At most half of what runoff left can leach. With a single layer it leaves the profile but
  // still counts in the basin sum.
  vap = std::max(0.0f, std::min(vap, 0.5f * p1));
  sol_solp(1, j) = p1 - vap;
  if (hru_soil_layer_count(j) >= 2) sol_solp(2, j) += vap;
  if (output_year()) basin_aa_p_leached_kg_ha += vap * hru_watershed_fraction(j);
}

void compute_groundwater_soluble_p() {
  const int32_t j = cur_hru;
  hru_gw_solp_kg_ha(j) = gw_solp_ppm(j) * hru_gw_q_mm(j) * kg_ha_per_mg_l_mm;
}

void compute_groundwater_nitrate() {
  const int32_t j = cur_hru;
  float r0 = hru_rchg_no3_kg_ha(j);
  if (r0 < small_mass_kg_ha) r0 = 0.0f;
  const float d = gw_delay_factor(j);
  // With d = 0.9, 2 kg/ha leached and 1 kg/ha of earlier recharge give 0.2 + 0.9 = 1.1 kg/ha.
  hru_rchg_no3_kg_ha(j) = (1.0f - d) * hru_no3_leached_kg_ha(j) + d * r0;

  float m = gw_shallow_no3_kg_ha(j) + hru_rchg_no3_kg_ha(j);
  if (m < small_mass_kg_ha) m = 0.0f;

  if (gw_shallow_mm(j) < small_water_mm) gw_shallow_mm(j) = 0.0f;
  if (hru_gw_q_mm(j) < small_water_mm) hru_gw_q_mm(j) = 0.0f;
  if (day_revap_mm < small_water_mm) day_revap_mm = 0.0f;
  if (day_da_rchg_mm < small_water_mm) day_da_rchg_mm = 0.0f;

  const float v = day_revap_mm + day_da_rchg_mm + gw_shallow_mm(j) + hru_gw_q_mm(j);
  // A total of 1 mm or less gives a zero concentration, so groundwater flow then carries no
  // nitrate.
  float c = v > 1.0f ? m / v : 0.0f;
  if (c < small_mass_kg_ha) c = 0.0f;

  hru_gw_no3_kg_ha(j) = hru_gw_q_mm(j) * c;
  const float to_revap = std::max(small_mass_kg_ha, day_revap_mm * c);
  const float to_deep = std::max(small_mass_kg_ha, day_da_rchg_mm * c);
  gw_shallow_no3_kg_ha(j) = std::max(
      0.0f, std::max(0.0f, m - hru_gw_no3_kg_ha(j) - to_revap - to_deep) * hru_gw_no3_decay(j));
}

}  // namespace molv
