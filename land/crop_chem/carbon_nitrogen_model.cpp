/*
 * Moves carbon, nitrogen and phosphorus between the humus, residue, manure and mineral pools of
 * each soil layer of cur_hru for one day. simulate_carbon_nitrogen_cycling turns the humus
 * percentages into kg/ha, hands each layer to cycle_layer and sums the results for the diagnostic
 * files. cycle_layer combines temperature, water and aeration into one rate factor, lets
 * denitrification take its nitrate first, limits residue and manure decomposition to the mineral N
 * and P at hand, and only then writes the pools. The pools live in shared model arrays; LayerState
 * carries humus masses and balance totals between the two.
 */
#include "land/crop_chem/carbon_nitrogen_model.hpp"

#include <algorithm>
#include <cmath>

#include "common/file_units.hpp"
#include "common/text_format.hpp"
#include "common/units.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Carbon is 0.43 of the dry matter of crop residue.
constexpr float residue_carbon_frac = 0.43f;
// Ratio of C:N that stands for "no new humus" where none is formed.
constexpr float no_humus_cn_ratio = 1000.0f;
// Lower limits of the decomposing pools, kg/ha.
constexpr float min_residue_c_pool = 1.0e-10f;
constexpr float min_residue_n_pool = 1.0e-11f;
constexpr float min_residue_p_pool = 1.0e-12f;
// A pool at or below this is not decomposed. It lies well above the three floors before it, so a
// pool emptied down to its floor stays skipped.
constexpr float min_decomposing_pool = 1.0e-5f;
// The HRU whose layers the diagnostic files follow.
constexpr int32_t diagnostic_hru = 1;

float ratio_or_zero(float numerator, float denominator) {
  return denominator != 0.0f ? numerator / denominator : 0.0f;
}

// C:N ratio of humus formed from a pool of ratio cn, with a half-way ratio
// cn_half and the nitrate term q.
float new_humus_cn_ratio(float cn, float cn_half, float q) {
  // The result runs from 8.5 towards 14: b rises from 0 to 1 with cn, and nitrate can halve that
  // rise at most. With cn equal to cn_half, b is 0.5, which gives 8.5 + 5.5 * 0.5 = 11.25 at q 0
  // and nears 9.875 when q is large.
  const float a = cn / cn_half;
  const float b = 1.0f - 1.0f / (a * a * a + 1.0f);
  return 8.5f + 5.5f * b * (0.5f / (q * q * q + 1.0f) + 0.5f);
}

// The caller sets cmass, nmass and the starting totals; cycle_layer updates the humus masses and
// sets hmin, cf and nf. The caller sums pf itself, whether or not the layer was cycled.
struct LayerState {
  float cmass, nmass;  // humus C and N, kg/ha
  float hmin;          // humus C decomposed today
  float c0, n0, p0;    // layer totals at the start
  float cf, nf, pf;    // layer totals at the end
};

const Layout<Times<4, Int>, Times<15, Real>> carbon_daily_line(
    "(I4,';',I3,';',I1,';',I4,16(';',F10.3))");
const Layout<Times<4, Int>, Times<9, Real>> carbon_balance_line(
    "(I4,';',I3,';',I1,';',I4,10(';',F10.3))");

void write_layer_lines(int32_t k, int32_t j, const LayerState& s) {
  if (cmolv_daily_file.is_open()) {
    cmolv_daily_file.write(carbon_daily_line, cur_year, cur_index, k, j, s.cmass, sol_cbn(k, j),
                           s.nmass, sol_n(k, j), sol_orgp(k, j), sol_rsd(k, j), sol_fon(k, j),
                           sol_fop(k, j), sol_solp(k, j), mancmass(k, j), mannmass(k, j),
                           manpmass(k, j), sol_no3(k, j), ratio_or_zero(s.cmass, s.nmass),
                           ratio_or_zero(s.nmass, sol_orgp(k, j)));
  }
  if (cmolv_balance_file.is_open()) {
    cmolv_balance_file.write(carbon_balance_line, cur_year, cur_index, k, j, s.c0 - s.cf, s.c0,
                             s.cf, s.n0 - s.nf, s.n0, s.nf, s.p0 - s.pf, s.p0, s.pf);
  }
}

const Layout<Int, Int, Int, Times<12, Real>> carbon_profile_line(
    "(I4,';',I3,';',I4,';',F11.3,';',F11.3,13(';',F10.3))");

void write_profile_line(int32_t j, const CarbonProfileSums& p) {
  if (!cmolv_profile_file.is_open()) return;
  cmolv_profile_file.write(carbon_profile_line, cur_year, cur_index, j, p.humus_c, p.humus_n,
                           p.residue, p.humus_c_decomposed, p.residue_n, p.no3, p.humic_p,
                           p.residue_p, p.labile_p, p.manure_c, p.manure_n, p.manure_p);
}

// True when every ratio the layer's cycling divides by is defined: the
// soil mass, the humus C:N and C:P, and the residue and manure ratios of
// the pools that decompose today. A layer without them is left alone.
bool layer_ratios_defined(int32_t k, int32_t j, float mass) {
  if (mass <= 0.0f || sol_n(k, j) == 0.0f || sol_orgp(k, j) == 0.0f) return false;
  // This threshold has to match the one cycle_layer tests before it divides by the pool's N and P.
  if (sol_rsd(k, j) > min_decomposing_pool && (sol_fon(k, j) == 0.0f || sol_fop(k, j) == 0.0f))
    return false;
  if (mancmass(k, j) > min_decomposing_pool && (mannmass(k, j) == 0.0f || manpmass(k, j) == 0.0f))
    return false;
  return true;
}

// One day of the model in layer k of HRU j with reference layer r; returns
// false (nothing changed) when the layer is frozen, dry or lacks a ratio.
bool cycle_layer(int32_t k, int32_t r, int32_t j, float mass, LayerState& s) {
  const float t = sol_tmp_c(r, j);
  if (t <= 0.0f || sol_water_mm(r, j) <= 0.0f) return false;
  if (!layer_ratios_defined(k, j, mass)) return false;

  // Environment of the reference layer.
  const float wp = sol_wp_water_mm(r, j);
  const float sw = sol_water_mm(r, j) + wp;
  const float fc = sol_fc_water_mm(r, j) + wp;
  const float sat = sol_sat_water_mm(r, j) + wp;
  const float por = sol_porosity(r, j);
  const float afp = sat > 0.0f ? (1.0f - sw / sat) * por : 0.0f;
  float wf = 1.0f;
  if (sw <= wp) {
    wf = wp > 0.0f ? 0.4f * sw / wp : 0.4f;
  } else if (sw <= fc) {
    wf = 0.4f + 0.6f * (sw - wp) / (fc - wp);
  }
  // Aeration factor: 0 to 0.2 while the air-filled porosity goes from 0 to 0.1, then up to 1 when
  // all pores hold air. Both pieces give 0.2 at 0.1, so there is no jump.
  float ax = 0.0f;
  if (afp < 0.1f) {
    ax = 0.2f * afp / 0.1f;
  } else {
    ax = por > 0.1f ? 0.2f + 0.8f * (afp - 0.1f) / (por - 0.1f) : 0.2f;
  }
  const float exponent = 8.0f / 3.0f;
  // Peaks at 1 at 35 degrees, where the numerator equals 40^(8/3) * 15, and falls to 0 at 50; the
  // max cuts off the negative values beyond.
  const float tf = std::max(
      0.0f, std::pow(t + 5.0f, exponent) * (50.0f - t) / (std::pow(40.0f, exponent) * 15.0f));
  const float wf2 = wf * wf;
  const float cf =
      std::min(1.0f, std::max(0.0f, (1.0f + 4.0f * (1.0f - wf)) * wf2 * wf2 *
                                        (0.5f * ax / (std::exp(-20.0f * ax) + ax) + 0.5f) * tf));

  // Denitrification in poorly aerated soil.
  float wdn = 0.0f;
  // Must run before nitrate is read into no3 below, so that the immobilisation limits see only
  // what denitrification left.
  if (tf > 0.0f && afp <= 0.1f) denitrify_layer(k, j, tf, wdn, afp);
  day_denitrification_kg_ha += wdn;
  if (cur_sim_year > output_skip_years)
    basin_aa_denitrification_kg_ha += wdn * hru_watershed_fraction(j);

  // Tillage disturbance fades.
  sol_tillage_factor(k, j) =
      std::max(0.0f, sol_tillage_factor(k, j) * (1.0f - 0.02f * (sat > 0.0f ? sw / sat : 1.0f)));

  // Humus decomposition.
  const float ws = 0.0375f * sol_clay_pct(k, j) + 2.11f;
  const float cx = sol_cbn(k, j) / ws;
  const float hmin = std::sqrt(std::max(0.0f, cx)) * 0.00012328768f *
                     (1.0f + sol_tillage_factor(k, j)) * cf * s.cmass;
  const float cnh = sol_cbn(k, j) / sol_n(k, j);
  const float cph = s.nmass / sol_orgp(k, j) * cnh;

  const float no3 = sol_no3(k, j);
  const float solp = sol_solp(k, j);
  const float cx3 = cx * cx * cx;
  // Falls with the sixth power of cx: about 0.98 at half of ws, 0.47 at 0.9 of it and 0 beyond.
  const float sat_share = sol_cbn(k, j) <= ws ? 1.0f - cx3 * cx3 : 0.0f;
  const float hr = (0.09f + 0.09f * (1.0f - std::exp(-0.055f * sol_clay_pct(k, j)))) * sat_share;
  const float q = no3 / mass / 8.0e-6f;

  // Residue.
  float dec_r = 0.0f, n_r = 0.0f, p_r = 0.0f, f_r = 0.0f, cn_new = no_humus_cn_ratio;
  const float rsd = sol_rsd(k, j);
  if (rsd > min_decomposing_pool) {
    dec_r = 0.05f * cf * rsd;
    const float cn_r = residue_carbon_frac * rsd / sol_fon(k, j);
    const float cp_r = residue_carbon_frac * rsd / sol_fop(k, j);
    cn_new = new_humus_cn_ratio(cn_r, 110.0f, q);
    // Net N released per kg of carbon decomposed: what the residue holds less what its new humus
    // binds. Negative means nitrate is taken up. With cn_r 200, hr 0.125 and cn_new 12.5 it is
    // 0.005 - 0.01 = -0.005, so 100 kg of residue (43 kg C) takes 0.215 kg N.
    const float k_n = 1.0f / cn_r - hr / cn_new;
    n_r = residue_carbon_frac * dec_r * k_n;
    // When nitrate cannot cover the uptake, all of it is used and the decomposition is solved back
    // from it: with 0.1 kg of nitrate in that example, dec_r drops to 0.1 / 0.43 / 0.005 = 46.5
    // kg.
    if (n_r <= 0.0f && no3 <= std::fabs(n_r) && k_n != 0.0f) {
      n_r = -no3;
      dec_r = -no3 / residue_carbon_frac / k_n;
    }
    f_r = dec_r / rsd;
    const float k_p = 1.0f / cp_r - hr / cph;
    p_r = residue_carbon_frac * dec_r * k_p;
    // The P limit starts from the dec_r already cut for N. If it cuts deeper, n_r and f_r are
    // computed again so that N, P and the pool's loss belong to the same decomposition.
    if (p_r <= 0.0f && solp <= std::fabs(p_r) && k_p != 0.0f) {
      p_r = -solp;
      dec_r = -solp / residue_carbon_frac / k_p;
      const float f_p = dec_r / rsd;
      if (f_p < f_r) {
        n_r = residue_carbon_frac * dec_r * k_n;
        f_r = f_p;
      }
    }
  }

  // Manure.
  float dec_m = 0.0f, n_m = 0.0f, p_m = 0.0f, f_m = 0.0f, cn_new_m = no_humus_cn_ratio;
  // Manure forms 1.8 times the humus per unit of carbon. Its pool is already carbon, so the 0.43
  // of the residue equations does not appear.
  const float hm = 1.8f * hr;
  const float manc = mancmass(k, j);
  if (manc > min_decomposing_pool) {
    dec_m = 0.025f * cf * manc;
    const float cn_m = manc / mannmass(k, j);
    const float cp_m = manc / manpmass(k, j);
    cn_new_m = new_humus_cn_ratio(cn_m, 55.0f, q);
    const float k_nm = 1.0f / cn_m - hm / cn_new_m;
    n_m = dec_m * k_nm;
    if (n_m <= 0.0f && no3 <= std::fabs(n_m) && k_nm != 0.0f) {
      n_m = -no3;
      dec_m = -no3 / k_nm;
    }
    f_m = dec_m / manc;
    const float k_pm = 1.0f / cp_m - hm / cph;
    p_m = dec_m * k_pm;
    if (p_m <= 0.0f && solp <= std::fabs(p_m) && k_pm != 0.0f) {
      p_m = -solp;
      dec_m = -solp / k_pm;
      const float f_pm = dec_m / manc;
      if (f_pm < f_m) {
        n_m = dec_m * k_nm;
        f_m = f_pm;
      }
    }
  }

  // Residue and manure together immobilise no more than the layer holds.
  auto scale_all = [&](float d) {
    dec_r /= d, n_r /= d, p_r /= d, f_r /= d, dec_m /= d, n_m /= d, p_m /= d, f_m /= d;
  };
  // Each pool was limited against the whole mineral store, so together they can ask for up to
  // twice as much. One divisor for all terms keeps C, N and P in step: a demand of 3 kg against 2
  // kg of nitrate divides by 1.5. The P step can only shrink the demand further, so the N limit
  // still holds.
  if (no3 > 0.0f && (n_r + n_m) / no3 < -1.0f) scale_all(std::fabs((n_r + n_m) / no3));
  if (solp > 0.0f && (p_r + p_m) / solp < -1.0f) scale_all(std::fabs((p_r + p_m) / solp));
  const float p_t = p_r + p_m;

  // Humification.
  const float c_r = hr * residue_carbon_frac * dec_r;
  const float c_m = hm * dec_m;
  if (c_r == 0.0f) cn_new = no_humus_cn_ratio;
  if (c_m == 0.0f) cn_new_m = no_humus_cn_ratio;

  // New state of the layer.
  s.cmass = s.cmass - hmin + c_r + c_m;
  sol_cbn(k, j) = units::percent_per_fraction * s.cmass / mass;
  s.nmass = s.nmass - hmin / cnh + c_r / cn_new + c_m / cn_new_m;
  sol_n(k, j) = units::percent_per_fraction * s.nmass / mass;
  sol_stable_org_n(k, j) = s.nmass;
  sol_orgp(k, j) = sol_orgp(k, j) - hmin / cph + (c_r + c_m) / cph;
  sol_solp(k, j) = hmin / cph + solp + p_t;
  if (cur_sim_year > output_skip_years) {
    basin_aa_fresh_org_n_min_kg_ha += (n_r + n_m) * hru_watershed_fraction(j);
    basin_aa_fresh_org_p_min_kg_ha += p_t * hru_watershed_fraction(j);
  }
  // Mass, N and P of a pool shrink by the same share, which keeps its ratios. The cap at 1
  // prevents a negative remainder, and the floors keep N and P off 0, which layer_ratios_defined
  // rejects.
  const float g_r = 1.0f - std::min(1.0f, f_r);
  sol_rsd(k, j) = std::max(min_residue_c_pool, sol_rsd(k, j) * g_r);
  sol_fon(k, j) = std::max(min_residue_n_pool, sol_fon(k, j) * g_r);
  sol_fop(k, j) = std::max(min_residue_p_pool, sol_fop(k, j) * g_r);
  const float g_m = 1.0f - std::min(1.0f, f_m);
  mancmass(k, j) = std::max(min_residue_c_pool, mancmass(k, j) * g_m);
  mannmass(k, j) = std::max(min_residue_n_pool, mannmass(k, j) * g_m);
  manpmass(k, j) = std::max(min_residue_p_pool, manpmass(k, j) * g_m);
  sol_no3(k, j) = std::max(1.0e-12f, hmin / cnh + no3 + n_r + n_m);

  s.hmin = hmin;
  // Carbon given off today is counted in, both the part that did not become humus and hmin, so c0
  // - cf shows only the balance error. s.nf counts wdn for the same reason.
  s.cf = (1.0f - hr) * residue_carbon_frac * dec_r + (1.0f - hm) * dec_m + hmin + s.cmass +
         residue_carbon_frac * sol_rsd(k, j) + mancmass(k, j);
  s.nf = wdn + s.nmass + sol_no3(k, j) + sol_fon(k, j) + mannmass(k, j);
  return true;
}

}  // namespace

float soil_layer_mass_kg_ha(int32_t layer, int32_t hru) {
  const int32_t k = layer;
  const int32_t j = hru;
  // sol_depth_mm holds the depth of each layer's bottom, hence the difference. A layer 100 mm
  // thick with bulk density 1.5 and 10 % rock weighs 0.1 * 10000 * 1.5 * 1000 * 0.9 = 1,350,000
  // kg/ha.
  const float thickness = k == 1 ? sol_depth_mm(1, j) : sol_depth_mm(k, j) - sol_depth_mm(k - 1, j);
  const float rock = k == 1 ? hru_topsoil_rock_pct(j) : sol_rock_pct(k, j);
  return thickness / units::mm_per_m * units::m2_per_ha * sol_bulk_density(k, j) * units::kg_per_t *
         (1.0f - rock / units::percent_per_fraction);
}

void add_stable_humic_n(int32_t layer, int32_t hru, float n_kg_ha) {
  sol_stable_org_n(layer, hru) += n_kg_ha;
  if (carbon_model_flag == 0) return;
  const float mass = soil_layer_mass_kg_ha(layer, hru);
  // A layer without soil mass has no percentage to raise. 13.5 kg of N in 1,350,000 kg of soil
  // adds 0.001 %.
  if (mass > 0.0f) sol_n(layer, hru) += units::percent_per_fraction * n_kg_ha / mass;
}

void denitrify_layer(const int32_t& layer, const int32_t& hru, const float& temp_factor,
                     float& denitrified_kg_ha, const float& air_filled_porosity) {
  // Air slows the loss steeply through x^5 + 1: the exponent is halved at a porosity of 0.04 and
  // down to about a hundredth at 0.1, where x is 2.5.
  const float x = air_filled_porosity / 0.04f;
  const float x2 = x * x;
  denitrified_kg_ha =
      sol_no3(layer, hru) * (1.0f - std::exp(-basin_denit_rate_coef * temp_factor *
                                             sol_cbn(layer, hru) / (x2 * x2 * x + 1.0f)));
  sol_no3(layer, hru) -= denitrified_kg_ha;
}

void simulate_carbon_nitrogen_cycling() {
  const int32_t j = cur_hru;
  const int32_t n = hru_soil_layer_count(j);
  if (n < 1 || sol_cbn(1, j) == 0.0f) return;
  const bool diagnostics = j == diagnostic_hru;
  CarbonProfileSums sums{};

  for (int32_t k = 1; k <= n; ++k) {
    const float mass = soil_layer_mass_kg_ha(k, j);
    LayerState s{};
    s.cmass = sol_cbn(k, j) / units::percent_per_fraction * mass;
    s.nmass = sol_n(k, j) / units::percent_per_fraction * mass;
    s.c0 = mancmass(k, j) + residue_carbon_frac * sol_rsd(k, j) + s.cmass;
    s.n0 = sol_no3(k, j) + sol_fon(k, j) + mannmass(k, j) + s.nmass;
    s.p0 = sol_orgp(k, j) + sol_solp(k, j) + sol_fop(k, j) + manpmass(k, j);
    // The top layer borrows temperature, water and porosity from layer 2 when there is one; its
    // pools, clay and soil mass remain its own.
    const int32_t r = k == 1 && n >= 2 ? 2 : k;
    if (!cycle_layer(k, r, j, mass, s)) {
      // A skipped layer has not changed, so its end totals equal the start and its balance
      // differences print as 0.
      s.cf = s.c0;
      s.nf = s.n0;
    }
    s.pf = sol_orgp(k, j) + sol_solp(k, j) + sol_fop(k, j) + manpmass(k, j);

    if (diagnostics) write_layer_lines(k, j, s);
    sums.humus_c += s.cmass;
    sums.humus_n += s.nmass;
    sums.residue += sol_rsd(k, j);
    sums.humus_c_decomposed += s.hmin;
    sums.residue_n += sol_fon(k, j);
    sums.no3 += sol_no3(k, j);
    sums.humic_p += sol_orgp(k, j);
    sums.residue_p += sol_fop(k, j);
    sums.labile_p += sol_solp(k, j);
    sums.manure_c += mancmass(k, j);
    sums.manure_n += mannmass(k, j);
    sums.manure_p += manpmass(k, j);
  }
  if (diagnostics) write_profile_line(j, sums);
}

}  // namespace molv
