/*
 * Mixes part of the soil down to a tillage or biological mixing depth and spreads the mixture back
 * over the layers it came from. mix_soil_layers finds the efficiency and depth, then splits the
 * soil mass of each layer into a mixed and an unmixed part, which serve as weights for the later
 * steps. Amounts are pooled and shared out again, while concentrations move toward a mass-weighted
 * mean. With the carbon model on, update_tillage_decomposition_factor then works on the already
 * mixed layers. The work arrays are shared between calls, so a call must refill them before
 * reading.
 */
#include "land/crop_chem/soil_mixing.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "land/crop_chem/crop_common.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Values of a layer that are amounts: what is taken out is spread back.
Array<float, 2>* const mixed_pools[] = {&sol_no3,  &sol_stable_org_n, &sol_nh4,          &sol_solp,
                                        &sol_orgp, &sol_active_org_n, &sol_active_min_p, &sol_fon,
                                        &sol_fop,  &sol_stable_min_p, &sol_rsd,          &mancmass,
                                        &mannmass, &manpmass};

// Values of a layer that are concentrations: the mixed share takes the mean.
Array<float, 2>* const averaged_properties[] = {&sol_cbn, &sol_n, &sol_clay_pct, &sol_silt_pct,
                                                &sol_sand_pct};

// Work values of one call, per layer (sized once).
struct LayerWork {
  std::vector<float> thickness_mm, mass, mixed, unmixed;
  // The arrays only grow, so entries past the current layer count may hold values of another HRU;
  // loops must stop at that count.
  void size_for(std::size_t n) {
    if (thickness_mm.size() >= n) return;
    thickness_mm.resize(n);
    mass.resize(n);
    mixed.resize(n);
    unmixed.resize(n);
  }
};

LayerWork& work() {
  static LayerWork w;
  return w;
}

}  // namespace

void update_tillage_decomposition_factor(const int32_t& h, const float& v, float& e,
                                         const float& depth_mm, const float* thickness_mm) {
  float eff = e - v;
  const int32_t n = crop::layer_count(h);
  // With e = 0.01 and v = 0.2 the difference is -0.19: e takes that value and no layer's factor
  // changes.
  if (eff <= 0.0f || n < 1) {
    e = eff;
    return;
  }
  for (int32_t l = 1; l <= n; ++l) {
    const float top = l == 1 ? 0.0f : sol_depth_mm(l - 1, h);
    const float bottom = sol_depth_mm(l, h);
    // Once a layer starts at or below the mixing depth, e ends as 0; it stays nonzero only when
    // the mixing reaches into the last layer.
    if (top >= depth_mm) {
      e = 0.0f;
      return;
    }
    const float d = thickness_mm[l - 1];
    if (bottom > depth_mm && d > 0.0f) eff = eff * (depth_mm - top) / d;
    const float akt = 3.0f + 5.0f * std::exp(-0.055f * sol_clay_pct(l, h));
    const float a = sol_tillage_factor(l, h) / akt;
    // The power expression roughly inverts the curve applied to s below, so new tillage adds to
    // the disturbance still stored in the factor: a = 0.5 gives about 0.67, which the curve maps
    // back to 0.49.
    float s = eff;
    if (a > 0.01f)
      s = eff +
          std::pow(a, std::exp(1.06f * a - 0.13f)) * std::exp(0.64f + 0.64f * std::pow(a, 100.0f));
    // The fraction stays below 1, which makes akt the ceiling of the factor. Without clay akt is
    // 8, and a factor of 0 with eff = 0.5 becomes 8 x 0.5 / (0.5 + 1) = 2.67.
    sol_tillage_factor(l, h) = akt * s / (s + std::exp(1.0f - 2.0f * s));
  }
  e = eff;
}

void mix_soil_layers(const int32_t& h, const float& v) {
  const int32_t n = crop::layer_count(h);
  const int32_t y = hru_rotation_year(h);
  const int32_t t = hru_till_op_counter(h);
  const bool tillage = v <= 1.0e-6f;

  // A tillage id missing from the tables leaves both at 0, and no layer is mixed.
  float e = 0.0f;
  float depth = 0.0f;
  if (tillage) {
    const int32_t id = crop::in_table(sched_till_id, y, t) ? sched_till_id(y, t, h) : 0;
    if (id >= 1 && id <= till_db_mix_efficiency.extent(1)) {
      e = till_db_mix_efficiency(id);
      depth = till_db_depth_mm(id);
    }
  } else {
    e = 0.01f;
    depth = n >= 1 ? std::min(sol_depth_mm(n, h), 11.0f) : 0.0f;
  }

  // Bacteria are reduced here without being spread to other layers.
  if (depth > 10.0f) {
    hru_bact_p_sol(h) *= 1.0f - e;
    hru_bact_p_sorbed(h) *= 1.0f - e;
    hru_bact_lp_sol(h) *= 1.0f - e;
    hru_bact_lp_sorbed(h) *= 1.0f - e;
  }

  LayerWork& w = work();
  w.size_for(static_cast<std::size_t>(std::max(n, 1)));
  for (int32_t l = 1; l <= n; ++l) {
    const float top = l == 1 ? 0.0f : sol_depth_mm(l - 1, h);
    const float d = sol_depth_mm(l, h) - top;
    // Layer 1 keeps its rock percentage apart from the coarse-fragment
    // factor stored in its place.
    const float rock = l == 1 ? hru_topsoil_rock_pct(h) : sol_rock_pct(l, h);
    w.thickness_mm[l - 1] = d;
    // In kg/ha: 10 mm at 1.5 Mg/m3 with 20 % rock gives 120,000. A layer of pure rock has mass 0
    // and is passed over below.
    w.mass[l - 1] =
        d / 1000.0f * 10000.0f * sol_bulk_density(l, h) * 1000.0f * (1.0f - rock / 100.0f);
  }

  if (depth > 0.0f && n >= 1) {
    float total_mixed = 0.0f;
    for (int32_t l = 1; l <= n; ++l) {
      const float top = l == 1 ? 0.0f : sol_depth_mm(l - 1, h);
      const float bottom = sol_depth_mm(l, h);
      const float m = w.mass[l - 1];
      float mm = 0.0f;
      if (m > 0.0f) {
        if (bottom <= depth) {
          mm = e * m;
        } else if (top < depth && w.thickness_mm[l - 1] > 0.0f) {
          // Only the part above the mixing depth counts: mixing to 150 mm at e = 0.5 takes 0.5 x
          // 50 / 200, an eighth, of a layer from 100 to 300 mm.
          mm = e * m * (depth - top) / w.thickness_mm[l - 1];
        }
      }
      w.mixed[l - 1] = mm;
      w.unmixed[l - 1] = m - mm;
      total_mixed += mm;
    }

    if (total_mixed > 0.0f) {
      // The total is conserved. Masses 100 and 300 holding 10 and 2, half mixed, give taken = 6;
      // the layers end with 5 + 1.5 and 1 + 4.5, again 12.
      for (Array<float, 2>* pool : mixed_pools) {
        float taken = 0.0f;
        for (int32_t l = 1; l <= n; ++l)
          if (w.mass[l - 1] > 0.0f) taken += (*pool)(l, h) * w.mixed[l - 1] / w.mass[l - 1];
        for (int32_t l = 1; l <= n; ++l) {
          if (w.mass[l - 1] <= 0.0f) continue;
          (*pool)(l, h) = (*pool)(l, h) * w.unmixed[l - 1] / w.mass[l - 1] +
                          taken * w.mixed[l - 1] / total_mixed;
        }
      }
      const int32_t slots = crop::pest_slots();
      for (int32_t k = 1; k <= slots; ++k) {
        float taken = 0.0f;
        for (int32_t l = 1; l <= n; ++l)
          if (w.mass[l - 1] > 0.0f)
            taken += sol_pest_kg_ha(k, h, l) * w.mixed[l - 1] / w.mass[l - 1];
        for (int32_t l = 1; l <= n; ++l) {
          if (w.mass[l - 1] <= 0.0f) continue;
          sol_pest_kg_ha(k, h, l) = sol_pest_kg_ha(k, h, l) * w.unmixed[l - 1] / w.mass[l - 1] +
                                    taken * w.mixed[l - 1] / total_mixed;
        }
      }
      for (Array<float, 2>* property : averaged_properties) {
        float mean = 0.0f;
        float mass_so_far = 0.0f;
        for (int32_t l = 1; l <= n; ++l) {
          const float mm = w.mixed[l - 1];
          if (mm <= 0.0f) continue;
          // Running mean weighted by mixed mass; skipping layers with nothing mixed avoids
          // dividing 0 by 0.
          mean = (mean * mass_so_far + (*property)(l, h) * mm) / (mass_so_far + mm);
          mass_so_far += mm;
        }
        for (int32_t l = 1; l <= n; ++l) {
          if (w.mass[l - 1] <= 0.0f) continue;
          (*property)(l, h) =
              ((*property)(l, h) * w.unmixed[l - 1] + w.mixed[l - 1] * mean) / w.mass[l - 1];
        }
      }
      for (int32_t l = 1; l <= n; ++l) sol_rsd(l, h) = std::max(1.0e-10f, sol_rsd(l, h));
    }

    // The run sum takes the efficiency the mixing used; under the carbon
    // model the mixing also disturbs the layers it reached.
    const float used = e;
    if (carbon_model_flag == 1)
      update_tillage_decomposition_factor(h, v, e, depth, w.thickness_mm.data());
    if (crop::printed_year()) hru_aa_mixing_eff(h) += used;
  }

  // The curve number given on the tillage line; biological mixing sets none.
  if (tillage && crop::in_table(sched_till_cn2, y, t))
    crop::apply_operation_curve_number(sched_till_cn2(y, t, h), h);
  // No path returns early, so the counter advances even when nothing was mixed.
  hru_till_op_counter(h) += 1;
}

}  // namespace molv
