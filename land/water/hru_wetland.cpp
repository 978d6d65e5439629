#include "land/water/hru_wetland.hpp"

#include <algorithm>
#include <cstdint>

#include "common/units.hpp"
#include "land/water/impoundment_water.hpp"
#include "land/water/sediment_classes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr float dry_volume_m3 = 0.001f;         // a wetland below it after the day's balance is dry
constexpr float least_volume_m3 = 1.0e-6f;      // a kept volume below it is stored as 0
constexpr float settle_factor_floor = 1.0e-6f;  // a settling factor below it is 0
constexpr float seep_m3_per_mm_h_ha = 240.0f;   // 1 mm/h over 1 ha for a day is 240 m3
constexpr float release_share_above_normal =
    0.1f;  // share of the water above the normal level released a day
constexpr float mg_per_m3_per_kg = 1.0e6f;  // 1 kg in 1 m3 is 1e6 mg/m3

// A wetland that dries up: its sediment has settled and its algae are
// gone, but the N and P it held and received stay on its bed for its next
// water.
void clear_dry_wetland(int32_t h) {
  wet_sed_conc(h) = 0.0f;
  wet_sand_conc(h) = 0.0f;
  wet_silt_conc(h) = 0.0f;
  wet_clay_conc(h) = 0.0f;
  wet_small_agg_conc(h) = 0.0f;
  wet_large_agg_conc(h) = 0.0f;
  wet_chla_kg(h) = 0.0f;
  wet_secchi_m(h) = 0.0f;
}

// The HRU's nutrient loads (kg/ha) that drain into the wetland and the
// wetland pool (kg) each of them feeds.
struct NutrientLink {
  float* load;
  float* pool;
};

}  // namespace

void simulate_hru_wetland() {
  const int32_t h = cur_hru;
  const float b = std::min(1.0f, wet_drain_frac(h));  // at most the whole HRU
  const float area_ha = hru_area_ha(h);
  if (b <= 0.0f || area_ha <= 0.0f) {
    limit_hru_yields(h);
    return;
  }
  const float keep = 1.0f - b;
  const float drained_ha = area_ha * b;
  const float start_v = wet_volume_m3(h);
  const float surface_ha = impoundment_area_ha(wet_area_coef(h), wet_area_exp(h), start_v);

  // Inflow: the yield of the drained land without the wetland's own surface,
  // never less than nothing; the same share of the sediment.
  day_wet_precip_m3 = hru_precip(h) * surface_ha * units::m3_per_mm_ha;
  day_wet_in_m3 = units::m3_per_mm_ha * hru_wyld_mm(h) * std::max(0.0f, drained_ha - surface_ha);
  const float g = std::max(0.0f, b - surface_ha / area_ha);
  day_wet_sed_in_t = hru_sed_yield_t(h) * g;
  const float sand_in = hru_sed_sand_t(h) * g;
  const float silt_in = hru_sed_silt_t(h) * g;
  const float clay_in = hru_sed_clay_t(h) * g;
  const float small_agg_in = hru_sed_small_agg_t(h) * g;
  const float large_agg_in = hru_sed_large_agg_t(h) * g;
  const float active_min_p_start = hru_sed_active_min_p_kg_ha(h);
  hru_sed_active_min_p_kg_ha(h) *= keep;

  const float seep = wet_bottom_k_mmh(h) * surface_ha * seep_m3_per_mm_h_ha;
  const float evap = wet_evap_coef(h) * units::m3_per_mm_ha * day_pet_mm * surface_ha;
  const float v = start_v - seep - evap + day_wet_precip_m3 + day_wet_in_m3;

  const float wyld_start = hru_wyld_mm(h);
  hru_wyld_mm(h) = wyld_start * keep;
  const float sed_start = hru_sed_yield_t(h);
  hru_sed_yield_t(h) = sed_start * keep;

  NutrientLink links[] = {
      {&hru_sed_org_n_kg_ha(h), &wet_org_n_kg(h)},
      {&hru_surq_no3_kg_ha(h), &wet_no3_surq_kg(h)},
      {&hru_latq_no3_kg_ha(h), &wet_no3_latq_kg(h)},
      {&hru_gw_no3_kg_ha(h), &wet_no3_gw_kg(h)},
      {&hru_sed_org_p_kg_ha(h), &wet_org_p_kg(h)},
      {&hru_sed_stable_min_p_kg_ha(h), &wet_stable_min_p_kg(h)},
      {&hru_surq_solp_kg_ha(h), &wet_solp_kg(h)},
      {&hru_gw_solp_kg_ha(h), &wet_solp_gw_kg(h)},
  };
  constexpr int first_p_link = 4;

  // The drained share of a load, kg, with the drained active mineral P
  // joining the soluble P.
  const auto drained_kg = [&](const NutrientLink& link) {
    float inflow = *link.load * drained_ha;
    if (link.pool == &wet_solp_kg(h)) inflow += active_min_p_start * drained_ha;
    return inflow;
  };

  if (v < dry_volume_m3) {
    // The drained share of the day's loads joins what the wetland holds,
    // which waits without water, settling nothing, for its next water.
    for (auto& link : links) {
      *link.pool += drained_kg(link);
      *link.load *= keep;
    }
    hru_sed_sand_t(h) *= keep;
    hru_sed_silt_t(h) *= keep;
    hru_sed_clay_t(h) *= keep;
    hru_sed_small_agg_t(h) *= keep;
    hru_sed_large_agg_t(h) *= keep;
    wet_volume_m3(h) = 0.0f;
    if (seep + v < 0.0f) {
      day_wet_evap_m3 = evap + (seep + v);
      day_wet_seep_m3 = 0.0f;
    } else {
      day_wet_seep_m3 = seep + v;
      day_wet_evap_m3 = evap;
    }
    day_wet_sed_settled_t = day_wet_sed_in_t + wet_sed_conc(h) * start_v;
    clear_dry_wetland(h);
  } else {
    day_wet_seep_m3 = seep;
    day_wet_evap_m3 = evap;

    // Release: a tenth of the water above the normal level, all above the
    // maximum level.
    const float vn = wet_normal_volume_m3(h);
    const float vx = wet_max_volume_m3(h);
    float release = 0.0f;
    float kept = v;
    if (v > vx) {
      kept = vx;
      release = v - vx;
    } else if (v > vn) {
      release = (v - vn) * release_share_above_normal;
      kept = v - release;
    }
    day_wet_out_m3 = release;

    // Sediment mixing and settling above the equilibrium concentration.
    const float start_conc = wet_sed_conc(h);
    const float conc = (start_conc * start_v + day_wet_sed_in_t) / v;
    float sand = (wet_sand_conc(h) * start_v + sand_in) / v;
    float silt = (wet_silt_conc(h) * start_v + silt_in) / v;
    float clay = (wet_clay_conc(h) * start_v + clay_in) / v;
    float small_agg = (wet_small_agg_conc(h) * start_v + small_agg_in) / v;
    float large_agg = (wet_large_agg_conc(h) * start_v + large_agg_in) / v;
    float settle = hru_sed_settle_factor(h);
    if (settle < settle_factor_floor) {
      settle = 0.0f;
      hru_sed_settle_factor(h) = 0.0f;
    }
    const float eq = wet_sed_eq_conc(h);
    const float settled_conc = conc > eq ? (conc - eq) * settle + eq : conc;
    remove_from_size_classes(std::max(0.0f, conc - settled_conc), large_agg, sand, small_agg, silt,
                             clay);
    wet_sed_conc(h) = settled_conc;
    wet_sand_conc(h) = sand;
    wet_silt_conc(h) = silt;
    wet_clay_conc(h) = clay;
    wet_small_agg_conc(h) = small_agg;
    wet_large_agg_conc(h) = large_agg;

    day_wet_sed_out_t = settled_conc * release;
    hru_sed_yield_t(h) = sed_start * keep + day_wet_sed_out_t;
    hru_sed_sand_t(h) = hru_sed_sand_t(h) * keep + sand * release;
    hru_sed_silt_t(h) = hru_sed_silt_t(h) * keep + silt * release;
    hru_sed_clay_t(h) = hru_sed_clay_t(h) * keep + clay * release;
    hru_sed_small_agg_t(h) = hru_sed_small_agg_t(h) * keep + small_agg * release;
    hru_sed_large_agg_t(h) = hru_sed_large_agg_t(h) * keep + large_agg * release;
    day_wet_sed_settled_t =
        day_wet_sed_in_t - settled_conc * release - settled_conc * kept + start_conc * start_v;

    const float stored = kept < least_volume_m3 ? 0.0f : kept;
    wet_volume_m3(h) = stored;

    // Nutrients enter from the whole drained area and settle in one step; a
    // wetland that keeps no water settles nothing, its nutrients leave with
    // the release.
    const int32_t col = nutrient_settling_column(hru_settle_season_start_month(h),
                                                 hru_settle_season_end_month(h), cur_month);
    float kn = 1.0f;
    float kp = 1.0f;
    if (kept > 0.0f) {
      kn = 1.0f - std::min(wet_n_settle_rate(col, h) * surface_ha * units::m2_per_ha / kept, 1.0f);
      kp = 1.0f - std::min(wet_p_settle_rate(col, h) * surface_ha * units::m2_per_ha / kept, 1.0f);
    }
    for (int i = 0; i < 8; ++i)
      *links[i].pool = (drained_kg(links[i]) + *links[i].pool) * (i < first_p_link ? kn : kp);

    // Algae and water clarity.
    const float water = stored + release;
    const float p_total =
        wet_solp_kg(h) + wet_org_p_kg(h) + wet_stable_min_p_kg(h) + wet_solp_gw_kg(h);
    const float p_conc = water > 0.0f ? p_total * mg_per_m3_per_kg / water : 0.0f;
    const float chla = chlorophyll_a_mg_m3(wet_chla_coef(h), p_conc);
    const float chla_kg = chla > 0.0f ? water * chla / mg_per_m3_per_kg : 0.0f;
    wet_secchi_m(h) = secchi_depth_m(wet_secchi_coef(h), chla);

    // Return of the release and the nutrients it carries.
    const float share = water > 0.0f ? release / water : 0.0f;
    for (auto& link : links) {
      *link.load = *link.load * keep + *link.pool * share / area_ha;
      *link.pool *= 1.0f - share;
    }
    wet_chla_kg(h) = chla_kg * (1.0f - share);
    hru_wyld_mm(h) = wyld_start * keep + release / (units::m3_per_mm_ha * area_ha);
  }

  // The wetland's seepage recharges the HRU's shallow aquifer, as the pond's.
  day_wet_seep_mm = day_wet_seep_m3 / (units::m3_per_mm_ha * area_ha);
  gw_shallow_mm(h) += day_wet_seep_mm;
  limit_hru_yields(h);
}

}  // namespace molv
