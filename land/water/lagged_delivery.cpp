/*
 * Adds today's HRU loads to stores that last from day to day, then overwrites the same daily
 * variables with the delivered part, so code that runs later reads deliveries and not fresh loads.
 * Each routine should run once per HRU day, after the loads are set: a second call would put the
 * delivery back into the store and lag it again. The surface loads share one release fraction,
 * while lateral and tile flow each have their own.
 */
#include "land/water/lagged_delivery.hpp"

#include <algorithm>
#include <cstdint>

#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr float mass_floor = 1.0e-9f;   // smallest stored sediment or nutrient
constexpr float class_floor = 1.0e-6f;  // smallest stored sediment class, t
constexpr float flow_floor = 1.0e-6f;   // lateral and tile store below it is dropped
constexpr float pest_floor = 1.0e-10f;  // surface pesticide store below it is dropped

// Takes today's value into its store slot (never below the floor), delivers
// the fraction L of the slot and keeps the rest.
void lag_value(float& today, float& stored, const float& floor_value, const float& release) {
  // With 3 stored, 2 arriving and a release of 0.4, the slot rises to 5, 2 is delivered and 3
  // stays. A sum below the floor, even a negative one, is raised to the floor.
  stored = std::max(floor_value, stored + today);
  today = stored * release;
  stored -= today;
}

}  // namespace

void lag_surface_loads() {
  const int32_t h = cur_hru;
  const float rel = hru_surq_lag_frac(h);
  // Returns a reference, so lag_value changes the HRU's store in place.
  auto slot = [h](int32_t k) -> float& { return hru_surf_lag_store(k, h); };

  lag_value(hru_sed_yield_t(h), slot(surf_lag::sediment_t), mass_floor, rel);
  lag_value(hru_sed_sand_t(h), slot(surf_lag::sand_t), class_floor, rel);
  lag_value(hru_sed_silt_t(h), slot(surf_lag::silt_t), class_floor, rel);
  lag_value(hru_sed_clay_t(h), slot(surf_lag::clay_t), class_floor, rel);
  lag_value(hru_sed_small_agg_t(h), slot(surf_lag::small_agg_t), class_floor, rel);
  lag_value(hru_sed_large_agg_t(h), slot(surf_lag::large_agg_t), class_floor, rel);
  lag_value(hru_sed_org_n_kg_ha(h), slot(surf_lag::org_n), mass_floor, rel);
  lag_value(hru_sed_org_p_kg_ha(h), slot(surf_lag::org_p), mass_floor, rel);
  lag_value(hru_surq_no3_kg_ha(h), slot(surf_lag::surq_no3), mass_floor, rel);
  lag_value(hru_surq_solp_kg_ha(h), slot(surf_lag::surq_solp), mass_floor, rel);
  lag_value(hru_sed_active_min_p_kg_ha(h), slot(surf_lag::active_min_p), mass_floor, rel);
  lag_value(hru_sed_stable_min_p_kg_ha(h), slot(surf_lag::stable_min_p), mass_floor, rel);
  // A floor of 0 keeps an empty bacteria store empty, whereas the loads above always keep a trace.
  lag_value(day_bact_lp_surq_sol, slot(surf_lag::bact_lp_sol), 0.0f, rel);
  lag_value(day_bact_p_surq_sol, slot(surf_lag::bact_p_sol), 0.0f, rel);
  lag_value(day_bact_lp_surq_sorbed, slot(surf_lag::bact_lp_sorbed), 0.0f, rel);
  lag_value(day_bact_p_surq_sorbed, slot(surf_lag::bact_p_sorbed), 0.0f, rel);

  if (hru_has_pesticide(h) != 1) return;
  for (int32_t k = 1; k <= num_pest_used; ++k) {
    float& sol = hru_pest_lag_store(k, pest_lag::surq_sol, h);
    float& sorbed = hru_pest_lag_store(k, pest_lag::surq_sorbed, h);
    sol += hru_surq_pest_sol(k, h);
    sorbed += hru_surq_pest_sorbed(k, h);
    // Unlike in lag_value, a small sum is cleared here and not raised to a floor.
    if (sol < pest_floor) sol = 0.0f;
    if (sorbed < pest_floor) sorbed = 0.0f;
    hru_surq_pest_sol(k, h) = sol * rel;
    hru_surq_pest_sorbed(k, h) = sorbed * rel;
    sol -= hru_surq_pest_sol(k, h);
    sorbed -= hru_surq_pest_sorbed(k, h);
  }
}

void lag_lateral_and_tile_flow() {
  const int32_t h = cur_hru;
  const float lat = hru_lateral_lag_coef(h);
  const float drain = hru_drain_lag_coef(h);
  float& s_latq = hru_lateral_lag_store(lat_lag::latq_mm, h);
  float& s_no3 = hru_lateral_lag_store(lat_lag::latq_no3, h);
  float& s_tile = hru_lateral_lag_store(lat_lag::tile_mm, h);

  s_latq += hru_latq_mm(h);
  s_no3 += hru_latq_no3_kg_ha(h);
  s_tile += day_tile_q_mm;
  if (s_latq < flow_floor) s_latq = 0.0f;
  if (s_no3 < flow_floor) s_no3 = 0.0f;
  if (s_tile < flow_floor) s_tile = 0.0f;

  const bool has_pest = hru_has_pesticide(h) == 1;
  if (has_pest) {
    for (int32_t k = 1; k <= num_pest_used; ++k) {
      float& stored = hru_pest_lag_store(k, pest_lag::latq, h);
      // The floor is tested before today's load is added, so only an old remnant is dropped and a
      // small new load stays.
      if (stored < flow_floor) stored = 0.0f;
      stored += day_latq_pest_kg_ha(k);
    }
  }

  // A delivery below the floor is dropped and removes nothing from its store.
  auto deliver = [](float& stored, const float& release) {
    // With 2e-6 stored and a release of 0.25, the product 5e-7 is under the floor, so nothing
    // leaves and the store keeps 2e-6.
    float out = stored * release;
    if (out < flow_floor) out = 0.0f;
    stored -= out;
    return out;
  };
  hru_latq_mm(h) = deliver(s_latq, lat);
  hru_latq_no3_kg_ha(h) = deliver(s_no3, lat);
  day_tile_q_mm = deliver(s_tile, drain);

  if (has_pest) {
    for (int32_t k = 1; k <= num_pest_used; ++k) {
      float& stored = hru_pest_lag_store(k, pest_lag::latq, h);
      // The pesticide leaves at the same fraction as the lateral flow, but without a floor on the
      // delivery.
      day_latq_pest_kg_ha(k) = stored * lat;
      stored -= day_latq_pest_kg_ha(k);
    }
  }
}

}  // namespace molv
