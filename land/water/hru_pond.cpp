#include "land/water/hru_pond.hpp"

#include <algorithm>
#include <cstdint>

#include "common/units.hpp"
#include "land/water/impoundment_water.hpp"
#include "land/water/sediment_classes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr float no_pond_fraction = 0.01f;       // a drainage fraction at or below it means no pond
constexpr float dry_volume_m3 = 0.001f;         // a pond below it after the day's balance is dry
constexpr float pool_floor_kg = 1.0e-6f;        // nutrient pools below it are cleared before inflow
constexpr float settle_factor_floor = 1.0e-6f;  // a settling factor below it is 0
constexpr float seep_m3_per_mm_h_ha = 240.0f;   // 1 mm/h over 1 ha for a day is 240 m3
constexpr float least_release_m3 = 1.0e-5f;     // smaller releases carry no nutrients
constexpr float least_algae_volume_m3 = 0.1f;   // less water has no algae
constexpr float mg_per_m3_per_kg = 1.0e6f;      // 1 kg in 1 m3 is 1e6 mg/m3

// Pond surface area of the day (ha), taken at the volume of the day's start.
float pond_area_ha(int32_t h, float volume_m3) {
  return impoundment_area_ha(pnd_area_coef(h), pnd_area_exp(h), volume_m3);
}

bool in_lowered_target_season(int32_t begin, int32_t end, int32_t month) {
  if (end >= begin) return begin <= month && month <= end;
  return month <= end || month >= begin;
}

// A pond that dries up: its sediment has settled and its algae are gone,
// but the N and P it held stay on its bed for its next water.
void clear_dry_pond(int32_t h) {
  pnd_sed_conc(h) = 0.0f;
  pnd_sand_conc(h) = 0.0f;
  pnd_silt_conc(h) = 0.0f;
  pnd_clay_conc(h) = 0.0f;
  pnd_small_agg_conc(h) = 0.0f;
  pnd_large_agg_conc(h) = 0.0f;
  pnd_chla_kg(h) = 0.0f;
  pnd_secchi_m(h) = 0.0f;
}

}  // namespace

void balance_pond_water_and_loads(int32_t& h) {
  // The pond volume is still that of the day's start: the inflow changes it
  // only through this balance.
  const float start_v = pnd_volume_m3(h);
  const float area = pond_area_ha(h, start_v);
  const int32_t m = cur_month;

  day_pnd_precip_m3 = hru_precip(h) * area * units::m3_per_mm_ha;
  const float seep = pnd_seep_k_mm_h(h) * area * seep_m3_per_mm_h_ha;
  const float evap = pnd_evap_coef(h) * units::m3_per_mm_ha * day_pet_mm * area;
  float v = start_v - seep - evap + day_pnd_precip_m3 + day_pnd_in_m3;

  if (v < dry_volume_m3) {
    // Seepage and evaporation take all there is; the sediment settles, and
    // the N and P held and received today wait in the dry pond.
    pnd_volume_m3(h) = 0.0f;
    if (seep + v < 0.0f) {
      day_pnd_evap_m3 = evap + (seep + v);
      day_pnd_seep_m3 = 0.0f;
    } else {
      day_pnd_seep_m3 = seep + v;
      day_pnd_evap_m3 = evap;
    }
    day_pnd_sed_settled_t = day_pnd_sed_in_t + pnd_sed_conc(h) * start_v;
    clear_dry_pond(h);
    return;
  }
  day_pnd_seep_m3 = seep;
  day_pnd_evap_m3 = evap;

  // Mixing of the day's sediment into the pond water.
  const float start_conc = pnd_sed_conc(h);
  float conc = (start_conc * start_v + day_pnd_sed_in_t) / v;
  float sand = (pnd_sand_conc(h) * start_v + day_pnd_sand_in_t) / v;
  float silt = (pnd_silt_conc(h) * start_v + day_pnd_silt_in_t) / v;
  float clay = (pnd_clay_conc(h) * start_v + day_pnd_clay_in_t) / v;
  float small_agg = (pnd_small_agg_conc(h) * start_v + day_pnd_small_agg_in_t) / v;
  float large_agg = (pnd_large_agg_conc(h) * start_v + day_pnd_large_agg_in_t) / v;

  // Release over the spillways or toward the target storage.
  const float vp = pnd_principal_volume_m3(h);
  const float ve = pnd_emergency_volume_m3(h);
  float release = 0.0f;
  if (ve <= 0.0f) {
    if (v > vp) release = v - vp;
  } else if (v > ve) {
    release = v - ve;
  } else {
    float target = ve;
    if (in_lowered_target_season(pnd_target_month_begin(h), pnd_target_month_end(h), m)) {
      const float wetness =
          hru_sw_fc_mm(h) > 0.0f ? std::min(hru_sw_mm(h) / hru_sw_fc_mm(h), 1.0f) : 1.0f;
      target = vp + (1.0f - wetness) * 0.5f * (ve - vp);
    }
    const float days = static_cast<float>(std::max(1, pnd_target_days(h)));
    if (v > target) release = (v - target) / days;
  }
  v -= release;
  if (v < 0.0f) {
    release += v;
    v = 0.0f;
  }
  day_pnd_out_m3 = release;
  pnd_volume_m3(h) = v;

  // Settling of the sediment above the equilibrium concentration.
  float settle = hru_sed_settle_factor(h);
  if (settle < settle_factor_floor) {
    settle = 0.0f;
    hru_sed_settle_factor(h) = 0.0f;
  }
  const float eq = pnd_sed_eq_conc(h);
  float settled_conc = conc;
  if (conc > eq) {
    settled_conc = (conc - eq) * settle + eq;
    remove_from_size_classes(conc - settled_conc, large_agg, sand, small_agg, silt, clay);
  }
  pnd_sed_conc(h) = settled_conc;
  pnd_sand_conc(h) = sand;
  pnd_silt_conc(h) = silt;
  pnd_clay_conc(h) = clay;
  pnd_small_agg_conc(h) = small_agg;
  pnd_large_agg_conc(h) = large_agg;

  day_pnd_sed_out_t = settled_conc * release;
  day_pnd_sand_out_t = sand * release;
  day_pnd_silt_out_t = silt * release;
  day_pnd_clay_out_t = clay * release;
  day_pnd_small_agg_out_t = small_agg * release;
  day_pnd_large_agg_out_t = large_agg * release;
  day_pnd_sed_settled_t =
      day_pnd_sed_in_t + start_conc * start_v - settled_conc * release - settled_conc * v;

  // Nutrient settling toward the pond bottom. v > 0 here unless the release
  // took all water, when nothing is left to settle from.
  const int32_t col =
      nutrient_settling_column(hru_settle_season_start_month(h), hru_settle_season_end_month(h), m);
  if (v > 0.0f) {
    const float rp = pnd_p_settle_rate(col, h) * area * units::m2_per_ha / v;
    const float kp = 1.0f - std::min(rp, 1.0f);
    pnd_solp_kg(h) *= kp;
    pnd_stable_min_p_kg(h) *= kp;
    pnd_org_p_kg(h) *= kp;
    pnd_solp_gw_kg(h) *= kp;
    const float rn = pnd_n_settle_rate(col, h) * area * units::m2_per_ha / v;
    const float kn = 1.0f - std::min(rn, 1.0f);
    pnd_org_n_kg(h) *= kn;
    pnd_no3_surq_kg(h) *= kn;
    pnd_no3_latq_kg(h) *= kn;
    pnd_no3_gw_kg(h) *= kn;
  }

  // Algae and water clarity.
  const float water = release + v;
  float p_conc = 0.0f;
  if (water > least_algae_volume_m3) {
    p_conc = (pnd_solp_kg(h) + pnd_stable_min_p_kg(h) + pnd_org_p_kg(h) + pnd_solp_gw_kg(h)) *
             mg_per_m3_per_kg / water;
  }
  const float chla = chlorophyll_a_mg_m3(pnd_chla_coef(h), p_conc);
  pnd_chla_kg(h) = chla > 0.0f ? water * chla / mg_per_m3_per_kg : 0.0f;
  pnd_secchi_m(h) = secchi_depth_m(pnd_secchi_coef(h), chla);
}

void simulate_hru_pond() {
  int32_t h = cur_hru;
  const float b = std::min(1.0f, hru_pond_drain_frac(h));  // at most the whole HRU
  const float area_ha = hru_area_ha(h);
  if (b <= no_pond_fraction || area_ha <= 0.0f) {
    limit_hru_yields(h);
    return;
  }
  const float pond_ha = pond_area_ha(h, pnd_volume_m3(h));
  const float keep = 1.0f - b;

  // Water of the drained land.
  day_pnd_in_m3 = units::m3_per_mm_ha * hru_wyld_mm(h) * area_ha * b;
  hru_wyld_mm(h) *= keep;

  // Sediment of the drained land less the pond's own surface, which
  // produces none; never less than nothing.
  const float g = std::max(0.0f, b - pond_ha / area_ha);
  day_pnd_sed_in_t = hru_sed_yield_t(h) * g;
  day_pnd_sand_in_t = hru_sed_sand_t(h) * g;
  day_pnd_silt_in_t = hru_sed_silt_t(h) * g;
  day_pnd_clay_in_t = hru_sed_clay_t(h) * g;
  day_pnd_small_agg_in_t = hru_sed_small_agg_t(h) * g;
  day_pnd_large_agg_in_t = hru_sed_large_agg_t(h) * g;
  hru_sed_yield_t(h) *= keep;
  hru_sed_sand_t(h) *= keep;
  hru_sed_silt_t(h) *= keep;
  hru_sed_clay_t(h) *= keep;
  hru_sed_small_agg_t(h) *= keep;
  hru_sed_large_agg_t(h) *= keep;

  // Nutrients of the drained land.
  const float drained_ha = area_ha * b;
  for (float* pool :
       {&pnd_solp_kg(h), &pnd_stable_min_p_kg(h), &pnd_org_p_kg(h), &pnd_solp_gw_kg(h),
        &pnd_org_n_kg(h), &pnd_no3_surq_kg(h), &pnd_no3_latq_kg(h), &pnd_no3_gw_kg(h)}) {
    if (*pool < pool_floor_kg) *pool = 0.0f;
  }
  pnd_solp_kg(h) += (hru_surq_solp_kg_ha(h) + hru_sed_active_min_p_kg_ha(h)) * drained_ha;
  pnd_stable_min_p_kg(h) += hru_sed_stable_min_p_kg_ha(h) * drained_ha;
  pnd_org_p_kg(h) += hru_sed_org_p_kg_ha(h) * drained_ha;
  pnd_solp_gw_kg(h) += hru_gw_solp_kg_ha(h) * drained_ha;
  pnd_org_n_kg(h) += hru_sed_org_n_kg_ha(h) * drained_ha;
  pnd_no3_surq_kg(h) += hru_surq_no3_kg_ha(h) * drained_ha;
  pnd_no3_latq_kg(h) += hru_latq_no3_kg_ha(h) * drained_ha;
  pnd_no3_gw_kg(h) += hru_gw_no3_kg_ha(h) * drained_ha;
  for (float* load :
       {&hru_surq_solp_kg_ha(h), &hru_sed_active_min_p_kg_ha(h), &hru_sed_stable_min_p_kg_ha(h),
        &hru_sed_org_p_kg_ha(h), &hru_gw_solp_kg_ha(h), &hru_sed_org_n_kg_ha(h),
        &hru_surq_no3_kg_ha(h), &hru_latq_no3_kg_ha(h), &hru_gw_no3_kg_ha(h)}) {
    *load *= keep;
  }

  balance_pond_water_and_loads(h);

  // Return of the release and its loads to the HRU.
  hru_sed_yield_t(h) += day_pnd_sed_out_t;
  hru_sed_sand_t(h) += day_pnd_sand_out_t;
  hru_sed_silt_t(h) += day_pnd_silt_out_t;
  hru_sed_clay_t(h) += day_pnd_clay_out_t;
  hru_sed_small_agg_t(h) += day_pnd_small_agg_out_t;
  hru_sed_large_agg_t(h) += day_pnd_large_agg_out_t;
  if (day_pnd_out_m3 > least_release_m3) {
    const float share = day_pnd_out_m3 / (pnd_volume_m3(h) + day_pnd_out_m3);
    auto give = [share, area_ha](float& pool, float& load) {
      load += pool * share / area_ha;
      pool *= 1.0f - share;
    };
    give(pnd_org_n_kg(h), hru_sed_org_n_kg_ha(h));
    give(pnd_no3_surq_kg(h), hru_surq_no3_kg_ha(h));
    give(pnd_no3_latq_kg(h), hru_latq_no3_kg_ha(h));
    give(pnd_no3_gw_kg(h), hru_gw_no3_kg_ha(h));
    give(pnd_org_p_kg(h), hru_sed_org_p_kg_ha(h));
    give(pnd_stable_min_p_kg(h), hru_sed_stable_min_p_kg_ha(h));
    give(pnd_solp_kg(h), hru_surq_solp_kg_ha(h));
    give(pnd_solp_gw_kg(h), hru_gw_solp_kg_ha(h));
    pnd_chla_kg(h) *= 1.0f - share;
  }
  const float m3_per_mm = units::m3_per_mm_ha * area_ha;
  day_pnd_seep_mm = day_pnd_seep_m3 / m3_per_mm;
  gw_shallow_mm(h) += day_pnd_seep_mm;
  hru_wyld_mm(h) += day_pnd_out_m3 / m3_per_mm;
  limit_hru_yields(h);
}

}  // namespace molv
