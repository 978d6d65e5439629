#include "land/crop_chem/soil_nutrient_cycling.hpp"

#include <algorithm>
#include <cmath>

#include "state/model_state.hpp"

namespace molv {

namespace {

// Residue decomposes only in the two top layers.
constexpr int32_t deepest_residue_layer = 2;

bool output_year() { return cur_sim_year > output_skip_years; }

}  // namespace

int32_t cycling_reference_layer(int32_t layer, int32_t layer_count) {
  return layer == 1 && layer_count >= 2 ? 2 : layer;
}

float soil_water_factor_unclamped(float water_mm, float fc_water_mm) {
  if (fc_water_mm <= 0.0f) return 1.0f;
  return 0.1f + 0.9f * std::sqrt(std::max(0.0f, water_mm) / fc_water_mm);
}

float nutrient_cycling_temperature_factor(float soil_temp_c) {
  const float t = soil_temp_c;
  const float cdg = 0.9f * t / (t + std::exp(9.93f - 0.312f * t)) + 0.1f;
  return std::max(0.1f, cdg);
}

float denitrified_nitrate_kg_ha(float no3_kg_ha, float water_factor_unclamped, float sw_threshold,
                                float rate_coef, float temp_factor, float organic_c_pct) {
  if (water_factor_unclamped < sw_threshold) return 0.0f;
  return no3_kg_ha * (1.0f - std::exp(-rate_coef * temp_factor * organic_c_pct));
}

void mineralize_and_decompose() {
  const int32_t j = cur_hru;
  const int32_t n = hru_soil_layer_count(j);
  const bool sums = output_year();
  const float share = hru_watershed_fraction(j);

  // The residue decays at the rate of the crop of the HRU's schedule, looked
  // up once, on the first layer with residue to decay.
  bool have_plant = false;
  int32_t plant = 0;
  float residue_decomp = 0.0f;

  // The water and temperature factors of the last reference layer: layers 1
  // and 2 share theirs, and the cycling of a layer changes neither its
  // reference layer's water nor its temperature.
  int32_t factors_of = 0;
  float sut_raw = 0.0f;
  float cdg = 0.0f;
  float csf = 0.0f;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t r = cycling_reference_layer(k, n);
    const float t = sol_tmp_c(r, j);
    if (t <= 0.0f) continue;
    if (r != factors_of) {
      if (sol_water_mm(r, j) < 0.0f) sol_water_mm(r, j) = 1.0e-7f;
      sut_raw = soil_water_factor_unclamped(sol_water_mm(r, j), sol_fc_water_mm(r, j));
      const float sut = std::max(0.05f, std::min(1.0f, sut_raw));
      cdg = nutrient_cycling_temperature_factor(t);
      csf = std::sqrt(std::clamp(cdg * sut, 0.0f, 1.0e6f));
      factors_of = r;
    }

    // Active and stable humic N move toward their equilibrium shares.
    float act = sol_active_org_n(k, j);
    float sta = sol_stable_org_n(k, j);
    const float active_share = basin_active_humus_frac > 0.0f ? basin_active_humus_frac : 1.0f;
    float rwn = 1.0e-5f * (act * (1.0f / active_share - 1.0f) - sta);
    rwn = rwn > 0.0f ? std::min(rwn, act) : -std::min(std::fabs(rwn), sta);
    sta = std::max(1.0e-6f, sta + rwn);
    sol_stable_org_n(k, j) = sta;
    act = std::max(1.0e-6f, act - rwn);

    // Humus mineralisation.
    const float hmn = std::min(act, basin_humus_min_rate * csf * act);
    float hmp = act + sta > 1.0e-6f ? 1.4f * hmn * sol_orgp(k, j) / (act + sta) : 0.0f;
    hmp = std::min(hmp, sol_orgp(k, j));
    act = std::max(1.0e-6f, act - hmn);
    float no3 = sol_no3(k, j) + hmn;
    float orgp = sol_orgp(k, j) - hmp;
    float solp = sol_solp(k, j) + hmp;

    // Fresh residue of the top layers, limited by its C:N and C:P ratios.
    float rmn1 = 0.0f;
    float rmp = 0.0f;
    if (k <= deepest_residue_layer) {
      const float r4 = 0.58f * sol_rsd(k, j);
      float cnrf = 1.0f;
      if (no3 + sol_fon(k, j) > 1.0e-4f) {
        const float cnr = std::min(500.0f, r4 / (no3 + sol_fon(k, j)));
        cnrf = std::exp(-0.693f * (cnr - 25.0f) / 25.0f);
      }
      float cprf = 1.0f;
      if (solp + sol_fop(k, j) > 1.0e-4f) {
        const float cpr = std::min(5000.0f, r4 / (solp + sol_fop(k, j)));
        cprf = std::exp(-0.693f * (cpr - 200.0f) / 200.0f);
      }
      const float ca = std::min({cnrf, cprf, 1.0f});
      if (!have_plant) {
        plant = sched_plant_id(hru_rotation_year(j), hru_crop_index(j), j);
        if (plant > 0) residue_decomp = plant_db_residue_decomp(plant);
        have_plant = true;
      }
      float decr = plant > 0 ? residue_decomp * ca * csf : 0.05f;
      decr = std::min(1.0f, std::max(basin_min_residue_decay, decr));

      const float rsd = std::max(1.0e-6f, sol_rsd(k, j));
      sol_rsd(k, j) = std::max(0.0f, rsd - decr * rsd);
      rmn1 = decr * sol_fon(k, j);
      const float fop = std::max(1.0e-6f, sol_fop(k, j));
      rmp = decr * fop;
      sol_fop(k, j) = fop - rmp;
      sol_fon(k, j) = std::max(1.0e-6f, sol_fon(k, j)) - rmn1;

      no3 += 0.8f * rmn1;
      act += 0.2f * rmn1;
      solp += 0.8f * rmp;
      orgp += 0.2f * rmp;
    }
    sol_no3(k, j) = no3;
    sol_active_org_n(k, j) = act;
    sol_solp(k, j) = solp;
    sol_orgp(k, j) = orgp;

    // Denitrification; the septic biozone's nitrogen is handled by the
    // biozone itself. The wet-soil test uses the water factor before its
    // limit, so thresholds above 1 are reachable.
    float wdn = 0.0f;
    if (k != hru_biozone_layer(j)) {
      wdn = denitrified_nitrate_kg_ha(sol_no3(k, j), sut_raw, basin_denit_sw_threshold,
                                      basin_denit_rate_coef, cdg, sol_cbn(k, j));
      sol_no3(k, j) -= wdn;
    }

    if (sums) {
      day_active_n_min_kg_ha += hmn;
      day_active_to_stable_n_kg_ha += rwn;
      day_humus_p_min_kg_ha += hmp;
      day_fresh_n_min_kg_ha += rmn1;
      day_fresh_p_min_kg_ha += rmp;
      day_denitrification_kg_ha += wdn;
      basin_aa_humus_org_n_min_kg_ha += hmn * share;
      basin_aa_n_active_to_stable_kg_ha += rwn * share;
      basin_aa_humus_org_p_min_kg_ha += hmp * share;
      basin_aa_fresh_org_n_min_kg_ha += rmn1 * share;
      basin_aa_fresh_org_p_min_kg_ha += rmp * share;
      basin_aa_denitrification_kg_ha += wdn * share;
    }
  }
}

void nitrify_and_volatilize() {
  const int32_t j = cur_hru;
  const int32_t n = hru_soil_layer_count(j);
  const bool sums = output_year();
  const float share = hru_watershed_fraction(j);

  for (int32_t k = 1; k <= n; ++k) {
    const float tf = 0.41f * (sol_tmp_c(k, j) - 5.0f) / 10.0f;
    if (!(sol_nh4(k, j) > 0.0f && tf >= 0.001f)) continue;

    const float wp = sol_wp_water_mm(k, j);
    const float sw25 = wp + 0.25f * sol_fc_water_mm(k, j);
    const float swwp = wp + sol_water_mm(k, j);
    const float wf = swwp < sw25 && sw25 > wp ? (swwp - wp) / (sw25 - wp) : 1.0f;

    const float above = k >= 2 ? sol_depth_mm(k - 1, j) : 0.0f;
    const float dmidl = (sol_depth_mm(k, j) + above) / 2.0f;
    const float dpf = 1.0f - dmidl / (dmidl + std::exp(4.706f - 0.0305f * dmidl));

    const float akn = tf * wf;
    const float akv = tf * dpf * 0.15f;
    const float rnv = sol_nh4(k, j) * (1.0f - std::exp(-akn - akv));
    const float fn = 1.0f - std::exp(-akn);
    const float fv = 1.0f - std::exp(-akv);

    float rnit = 0.0f;
    float rvol = 0.0f;
    if (fn + fv > 1.0e-6f) {
      rvol = rnv * fv / (fn + fv);
      rnit = std::max(0.0f, rnv - rvol);
      sol_nh4(k, j) = std::max(1.0e-6f, sol_nh4(k, j) - rnit);
    } else {
      rnit = fn;
      rvol = fv;
    }
    sol_no3(k, j) += rnit;
    sol_nh4(k, j) = std::max(1.0e-6f, sol_nh4(k, j) - rvol);

    if (sums) {
      basin_aa_nh4_volatilized_kg_ha += rvol * share;
      basin_aa_nh4_nitrified_kg_ha += rnit * share;
    }
  }
}

void equilibrate_mineral_phosphorus() {
  const int32_t j = cur_hru;
  const int32_t n = hru_soil_layer_count(j);
  const bool sums = output_year();
  const float share = hru_watershed_fraction(j);
  const float pai = basin_p_availability_index;
  const float ratio = pai < 1.0f ? pai / (1.0f - pai) : 0.0f;

  for (int32_t k = 1; k <= n; ++k) {
    const float solp = sol_solp(k, j);
    const float actp = sol_active_min_p(k, j);
    const float stap = sol_stable_min_p(k, j);

    // Each flow takes no more than its giving pool holds: the labile pool
    // gives at most its P to the active pool, the active pool at most its P
    // back (with a high availability index the refill rate would exceed it),
    // and to the stable pool at most what is left of it after the refill.
    float rmp1 = solp - actp * ratio;
    rmp1 *= rmp1 > 0.0f ? 0.1f : 0.6f;
    rmp1 = rmp1 > 0.0f ? std::min(rmp1, solp) : std::max(rmp1, -actp);

    float roc = 0.0006f * (4.0f * actp - stap);
    if (roc < 0.0f) roc *= 0.1f;
    roc = roc > 0.0f ? std::min(roc, actp + std::min(0.0f, rmp1)) : std::max(roc, -stap);

    sol_stable_min_p(k, j) = std::max(0.0f, stap + roc);
    sol_active_min_p(k, j) = std::max(0.0f, actp + rmp1 - roc);
    sol_solp(k, j) = std::max(0.0f, solp - rmp1);

    if (sums) {
      day_labile_to_active_p_kg_ha += rmp1;
      day_active_to_stable_p_kg_ha += roc;
      basin_aa_p_active_to_solution_kg_ha += rmp1 * share;
      basin_aa_p_active_to_stable_kg_ha += roc * share;
    }
  }
}

}  // namespace molv
