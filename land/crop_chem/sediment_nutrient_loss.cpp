/*
 * Works out the nitrogen and phosphorus that eroded sediment carries off the top soil layer and
 * takes it from that layer's pools. The load comes from the layer's content, an enrichment ratio
 * and the sediment yield, and is capped by what the pools hold before it is reported. The two
 * organic nitrogen routines are alternatives: both reduce sol_fon and write hru_sed_org_n_kg_ha,
 * so running both would take the loss twice.
 */
#include "land/crop_chem/sediment_nutrient_loss.hpp"

#include <algorithm>
#include <array>

#include "land/crop_chem/carbon_nitrogen_model.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// The HRU's own enrichment ratio when given (above this), else the day's.
constexpr float given_ratio_min = 0.001f;
constexpr float min_organic_pool = 1.0e-6f;
constexpr float min_phosphorus_total = 0.001f;

float enrichment_ratio(float hru_ratio) {
  return hru_ratio > given_ratio_min ? hru_ratio : day_enrich_ratio;
}

float layer1_load(float amount, float ratio) {
  const int32_t j = cur_hru;
  return sediment_bound_load_kg_ha(amount, ratio, sol_bulk_density(1, j), sol_depth_mm(1, j),
                                   hru_sed_yield_t(j), hru_area_ha(j));
}

// Takes `loss` from the pools in proportion to their amounts (of `total`),
// in order; a pool that would fall below 0 ends at 0 and its shortfall
// comes off the loss, which is returned.
template <std::size_t N>
float take_in_proportion(const std::array<float*, N>& pools, float total, float loss) {
  for (float* p : pools) {
    // Pools of 60, 30 and 10 with a loss of 20 give up 12, 6 and 2. The caller must ensure that
    // total is above 0.
    const float share = *p / total * loss;
    const float left = *p - share;
    if (left < 0.0f) {
      // left is negative here, so adding it reduces the reported loss to what the pool really
      // gave.
      loss += left;
      *p = 0.0f;
    } else {
      *p = left;
    }
  }
  return std::max(0.0f, loss);
}

}  // namespace

float sediment_bound_load_kg_ha(float layer_amount_kg_ha, float ratio, float bulk_density,
                                float layer_depth_mm, float sed_yield_t, float area_ha) {
  // Layer mass in 1000 t/ha, hence the 0.001 below. Density 1.3 and 10 mm give 0.13; with 2000
  // kg/ha, ratio 2 and 26 t from 10 ha the load is 80 kg/ha.
  const float wt1 = bulk_density * layer_depth_mm / 100.0f;
  if (wt1 <= 0.0f || area_ha <= 0.0f) return 0.0f;
  return 0.001f * ratio * layer_amount_kg_ha / wt1 * sed_yield_t / area_ha;
}

void compute_sediment_organic_n(const int32_t&) {
  const int32_t j = cur_hru;
  const float org = sol_active_org_n(1, j) + sol_stable_org_n(1, j) + sol_fon(1, j);
  float loss = layer1_load(org, enrichment_ratio(hru_orgn_enrichment_ratio(j)));
  if (org > min_organic_pool) {
    loss = std::min(loss, org);
    loss = take_in_proportion(
        std::array<float*, 3>{&sol_active_org_n(1, j), &sol_stable_org_n(1, j), &sol_fon(1, j)},
        org, loss);
  }
  hru_sed_org_n_kg_ha(j) = loss;
}

void compute_sediment_organic_n_carbon_model(const int32_t&) {
  const int32_t j = cur_hru;
  // Humus N of layer 1 as a mass, like the fresh and manure pools.
  const float humus_n = sol_n(1, j) / 100.0f * soil_layer_mass_kg_ha(1, j);
  const float org = humus_n + sol_fon(1, j) + mannmass(1, j);
  float loss = layer1_load(org, enrichment_ratio(hru_orgn_enrichment_ratio(j)));
  if (org > min_organic_pool) {
    loss = std::min(loss, org);
    // One factor keeps the pools in proportion: a loss of 20 from 500 leaves 0.96 of each. The cap
    // above keeps it from going below 0.
    const float keep = 1.0f - loss / org;
    sol_n(1, j) *= keep;
    sol_stable_org_n(1, j) *= keep;
    sol_fon(1, j) *= keep;
    mannmass(1, j) *= keep;
  }
  hru_sed_org_n_kg_ha(j) = loss;
}

void compute_sediment_phosphorus_loss(const int32_t&) {
  const int32_t j = cur_hru;
  const float porg = sol_orgp(1, j) + sol_fop(1, j) + manpmass(1, j);
  const float total = porg + sol_active_min_p(1, j) + sol_stable_min_p(1, j);
  // The shares are fixed before any pool is reduced, so the order of the removals does not alter
  // the split. They stay 0 when the layer holds almost no phosphorus, and the three losses are
  // then 0.
  float s_org = 0.0f, s_act = 0.0f, s_sta = 0.0f;
  if (total > min_phosphorus_total) {
    s_org = porg / total;
    s_act = sol_active_min_p(1, j) / total;
    s_sta = sol_stable_min_p(1, j) / total;
  }
  const float sedp = layer1_load(total, enrichment_ratio(hru_orgp_enrichment_ratio(j)));

  float e = s_org * sedp;
  if (porg > min_phosphorus_total) {
    e = std::min(e, porg);
    e = take_in_proportion(std::array<float*, 3>{&sol_orgp(1, j), &sol_fop(1, j), &manpmass(1, j)},
                           porg, e);
  }
  hru_sed_org_p_kg_ha(j) = e;

  auto take_mineral = [](float& pool, float load) {
    pool -= load;
    if (pool < 0.0f) {
      // A pool of 1 asked for 1.5 ends at 0 and reports a load of 1.
      load += pool;
      pool = 0.0f;
    }
    return load;
  };
  hru_sed_active_min_p_kg_ha(j) = take_mineral(sol_active_min_p(1, j), s_act * sedp);
  hru_sed_stable_min_p_kg_ha(j) = take_mineral(sol_stable_min_p(1, j), s_sta * sedp);
}

}  // namespace molv
