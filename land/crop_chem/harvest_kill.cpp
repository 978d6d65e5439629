#include "land/crop_chem/harvest_kill.hpp"

#include <algorithm>
#include <cmath>

#include "common/curve_number.hpp"
#include "land/crop_chem/crop_common.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace crop {

void apply_operation_curve_number(float cn2, int32_t j) {
  if (cn2 > 0.0001f) compute_curve_number_coefficients(cn2, j);
}

}  // namespace crop

namespace {

// Crops whose yield is a share of the whole biomass, roots included.
constexpr float whole_plant_harvest_index = 1.001f;

float harvest_index_of_season(int32_t j, int32_t p) {
  return water_deficit_harvest_index(hru_harvest_index_today(j), plant_db_min_harvest_index(p),
                                     hru_et_sum_midseason_mm(j), hru_pet_sum_midseason_mm(j),
                                     plant_db_harvest_index(p));
}

// The nitrogen the crop held at its harvest, the target of the automatic
// fertilization; written also into the neighbouring slot of the year.
void record_nitrogen_target(int32_t j, int32_t y, int32_t k, float above_ground_kg_ha) {
  const float target = above_ground_kg_ha * hru_plant_n_frac_opt(j) * hru_autofert_efficiency(j);
  if (!crop::in_table(crop_harvest_n_kg_ha, y, k)) return;
  crop_harvest_n_kg_ha(y, k, j) = target;
  const int32_t neighbour = k <= 1 ? 2 : k - 1;
  if (crop::in_table(crop_harvest_n_kg_ha, y, neighbour))
    crop_harvest_n_kg_ha(y, neighbour, j) = target;
}

// Spreads a mass of residue and its N and P over the root zone by the root
// shares of the layers, then clears the shares.
void spread_over_roots(int32_t j, float residue, float n, float p) {
  const int32_t layers = crop::layer_count(j);
  for (int32_t l = 1; l <= layers; ++l) {
    const float f = sol_root_fraction(l);
    sol_rsd(l, j) += residue * f;
    sol_fon(l, j) += n * f;
    sol_fop(l, j) += p * f;
  }
  sol_root_fraction.fill(0.0f);
}

// The HRU without a crop after a harvest and kill or a kill.
void empty_hru(int32_t j) {
  hru_growing_flag(j) = 0;
  hru_dormant_flag(j) = 0;
  hru_biomass_kg_ha(j) = 0.0f;
  hru_root_frac(j) = 0.0f;
  hru_plant_n_kg_ha(j) = 0.0f;
  hru_plant_p_kg_ha(j) = 0.0f;
  hru_water_stress_factor(j) = 1.0f;
  hru_lai(j) = 0.0f;
  hru_harvest_index_today(j) = 0.0f;
  hru_heat_unit_frac(j) = 0.0f;
  hru_base0_heat_frac(j) = 0.0f;
  sol_root_fraction.fill(0.0f);
}

void foliage_pesticide_to_soil(int32_t j) {
  const int32_t slots = crop::pest_slots();
  for (int32_t k = 1; k <= slots; ++k) {
    sol_pest_kg_ha(k, j, 1) += hru_foliage_pest_kg_ha(k, j);
    hru_foliage_pest_kg_ha(k, j) = 0.0f;
  }
}

}  // namespace

float water_deficit_harvest_index(float hi_today, float hi_min, float et_sum_mm, float pet_sum_mm,
                                  float hi_potential) {
  const float wur = pet_sum_mm < 10.0f ? 100.0f : 100.0f * et_sum_mm / pet_sum_mm;
  const float hiad = (hi_today - hi_min) * wur / (wur + std::exp(6.13f - 0.0883f * wur)) + hi_min;
  return std::min(hi_potential, hiad);
}

// The layer that holds the root bottom measures its top as x - dz, above
// the surface when the layer is thicker than the root depth, and its share
// grows as exp(-11.7 x2) with it. At an exponent of 80 that layer already
// holds all the roots but a part in 1e34; the exponent is held there, so that
// a layer many times thicker than the roots (a last layer reaching 15 m
// below roots of 1.6 m) keeps a finite share instead of an infinite one that
// the normalising turns into NaN.
constexpr float largest_root_exponent = 80.0f;

void compute_root_fraction_by_layer() {
  const int32_t j = cur_hru;
  const int32_t n = crop::layer_count(j);
  sol_root_fraction.fill(0.0f);
  if (n < 1) return;
  const float rd = hru_root_depth_mm(j);
  // Roots not yet grown (a harvest before the first water uptake) lie in
  // layer 1.
  if (rd <= 0.01f) {
    sol_root_fraction(1) = 1.0f;
    return;
  }
  float total = 0.0f;
  int32_t last = n;
  for (int32_t l = 1; l <= n; ++l) {
    const float top = l == 1 ? 0.0f : sol_depth_mm(l - 1, j);
    const float dz = sol_depth_mm(l, j) - top;
    const float x = std::min(sol_depth_mm(l, j), rd);
    const float x1 = x / rd;
    const float x2 = (x - dz) / rd;
    const float share =
        (0.022f * (x1 - x2) + 0.0982906f * (std::exp(std::min(-11.7f * x2, largest_root_exponent)) -
                                            std::exp(-11.7f * x1))) /
        0.12029f;
    sol_root_fraction(l) = share;
    total += share;
    if (x >= rd) {
      last = l;
      break;
    }
  }
  if (total <= 0.0f) {
    sol_root_fraction.fill(0.0f);
    sol_root_fraction(1) = 1.0f;
    return;
  }
  for (int32_t l = 1; l <= last; ++l) sol_root_fraction(l) /= total;
}

void apply_harvest_and_kill_operation() {
  const int32_t j = cur_hru;
  const int32_t p = crop::current_crop(j);
  const int32_t y = hru_rotation_year(j);
  const int32_t k = hru_crop_index(j);
  // A slot that names no plant record has nothing to harvest: the plant and
  // the soil stay as they are, as with the other operations without a record.
  if (p == 0) return;
  const float b = hru_biomass_kg_ha(j);
  const float rf = hru_root_frac(j);
  const float ag = (1.0f - rf) * b;
  const float n = hru_plant_n_kg_ha(j);
  const float pp = hru_plant_p_kg_ha(j);
  record_nitrogen_target(j, y, k, ag);

  const float target =
      crop::in_table(sched_harvest_index_target, y, k) ? sched_harvest_index_target(y, k, j) : 0.0f;
  const float hiad = target > 0.0f ? target : harvest_index_of_season(j, p);

  // Yield, surface residue and root residue; no yield beyond the shoot.
  float yield;
  float surface;
  float roots;
  if (plant_db_harvest_index(p) > whole_plant_harvest_index) {
    yield = std::min(std::max(0.0f, b * (1.0f - 1.0f / (1.0f + hiad))), std::max(0.0f, ag));
    surface = std::max(0.0f, b - yield);
    roots = 0.0f;
  } else {
    yield = std::max(0.0f, std::min(ag * hiad, ag));
    surface = std::max(0.0f, ag - yield);
    roots = std::max(0.0f, rf * b);
  }
  const float yield_n = std::min(plant_db_yield_n_fraction(p) * yield, 0.8f * n);
  const float yield_p = std::min(plant_db_yield_p_frac(p) * yield, 0.8f * pp);
  compute_root_fraction_by_layer();

  // Share of the plant's remaining nutrients left on the surface; where the
  // split is undefined they all go to the surface.
  const float denominator = rf + 1.0f - hiad;
  float s = std::fabs(denominator) > 1.0e-6f ? (1.0f - hiad) / denominator : 1.0f;
  s = std::min(1.0f, std::max(0.0f, s));
  const float n_left = std::max(0.0f, n - yield_n);
  const float p_left = std::max(0.0f, pp - yield_p);
  sol_rsd(1, j) = std::max(0.0f, sol_rsd(1, j) + surface);
  sol_fon(1, j) = std::max(0.0f, sol_fon(1, j) + s * n_left);
  sol_fop(1, j) = std::max(0.0f, sol_fop(1, j) + s * p_left);
  spread_over_roots(j, roots, (1.0f - s) * n_left, (1.0f - s) * p_left);

  if (hru_has_pesticide(j) == 1) {
    const int32_t slots = crop::pest_slots();
    for (int32_t q = 1; q <= slots; ++q) {
      float& foliage = hru_foliage_pest_kg_ha(q, j);
      foliage = plant_db_harvest_index(p) > whole_plant_harvest_index
                    ? 0.0f
                    : std::max(0.0f, foliage - std::min(1.0f, hiad) * foliage);
    }
    foliage_pesticide_to_soil(j);
  }

  if (crop::printed_year()) {
    const float w = hru_watershed_fraction(j);
    basin_aa_yield_n_kg_ha += yield_n * w;
    basin_aa_yield_p_kg_ha += yield_p * w;
    if (crop::in_table(crop_yield_sum_kg_ha, y, k)) {
      crop_yield_sum_kg_ha(y, k, j) += yield;
      crop_biomass_sum_kg_ha(y, k, j) += b;
      crop_season_count(y, k, j) += 1;
    }
    hru_yr_yield_t_ha(j) += yield / 1000.0f;
    hru_yr_biomass_t_ha(j) += b / 1000.0f;
  }
  if (crop::in_table(sched_harvkill_cn2, y, k))
    crop::apply_operation_curve_number(sched_harvkill_cn2(y, k, j), j);
  empty_hru(j);
  hru_cn_op_counter(j) = 1;
}

void apply_harvest_operation() {
  const int32_t j = cur_hru;
  const int32_t y = hru_rotation_year(j);
  const int32_t k = hru_crop_index(j);
  const int32_t h = hru_harv_op_counter(j);
  const int32_t p = crop::current_crop(j);
  if (p == 0 || !crop::in_table(sched_harv_day, y, h)) {
    hru_harv_op_counter(j) += 1;
    return;
  }
  const float b = hru_biomass_kg_ha(j);
  const float rf = hru_root_frac(j);
  const float ag = std::max(0.0f, (1.0f - rf) * b);
  const float n = hru_plant_n_kg_ha(j);
  const float pp = hru_plant_p_kg_ha(j);
  record_nitrogen_target(j, y, k, ag);

  const float override_hi = sched_harv_hi_override(y, h, j);
  const float hiad = override_hi > 0.0f ? override_hi : harvest_index_of_season(j, p);
  float cut = plant_db_harvest_index(p) > whole_plant_harvest_index
                  ? b * (1.0f - 1.0f / (1.0f + hiad))
                  : ag * hiad;
  cut = std::min(std::max(0.0f, cut), ag);
  const float e = sched_harv_efficiency(y, h, j);
  const float yield = std::min(cut, std::max(0.0f, e * cut));
  const float left = std::max(0.0f, (1.0f - e) * cut);
  const float fn = override_hi > 0.0f ? hru_plant_n_frac_opt(j) : plant_db_yield_n_fraction(p);
  const float fp = override_hi > 0.0f ? hru_plant_p_frac_opt(j) : plant_db_yield_p_frac(p);
  const float yield_n = std::max(0.0f, std::min(yield * fn, 0.8f * n));
  const float left_n = std::max(0.0f, std::min(fn * left, n - yield_n));
  const float yield_p = std::max(0.0f, std::min(yield * fp, 0.8f * pp));
  const float left_p = std::max(0.0f, std::min(fp * left, pp - yield_p));
  sol_rsd(1, j) += left;
  sol_fon(1, j) += left_n;
  sol_fop(1, j) += left_p;

  // Share of the shoot removed; a crop without a shoot loses nothing.
  const float q = ag > 0.0f ? std::min(1.0f, (yield + left) / ag) : 0.0f;
  if (b > 0.001f) {
    hru_lai(j) *= 1.0f - q;
    hru_heat_unit_frac(j) *= 1.0f - q;
    hru_root_frac(j) = 0.4f - 0.2f * hru_heat_unit_frac(j);
  } else {
    hru_biomass_kg_ha(j) = 0.0f;
    hru_lai(j) = 0.0f;
    hru_heat_unit_frac(j) = 0.0f;
  }

  // Roots the remaining shoot cannot carry die. Their N and P come out of
  // what the plant still holds after the yield and the cut: a heavy cut can
  // leave less in the plant than the dead share of its whole N and P.
  const float rf_new = hru_root_frac(j);
  const float root_mass = rf * b;
  const float carried = rf_new < 1.0f ? ag * (1.0f - q) * rf_new / (1.0f - rf_new) : root_mass;
  const float dead = std::min(root_mass, std::max(0.0f, root_mass - carried));
  const float g = root_mass > 0.0f ? dead / root_mass : 0.0f;
  const float dead_n = std::max(0.0f, std::min(g * n, n - yield_n - left_n));
  const float dead_p = std::max(0.0f, std::min(g * pp, pp - yield_p - left_p));
  hru_biomass_kg_ha(j) = std::max(0.0f, hru_biomass_kg_ha(j) - yield - left - dead);
  hru_plant_n_kg_ha(j) = std::max(0.0f, n - yield_n - left_n - dead_n);
  hru_plant_p_kg_ha(j) = std::max(0.0f, pp - yield_p - left_p - dead_p);
  compute_root_fraction_by_layer();
  spread_over_roots(j, dead, dead_n, dead_p);

  if (hru_has_pesticide(j) == 1) {
    const int32_t slots = crop::pest_slots();
    for (int32_t s = 1; s <= slots; ++s) {
      float& foliage = hru_foliage_pest_kg_ha(s, j);
      float part;
      if (plant_db_harvest_index(p) > whole_plant_harvest_index) {
        part = foliage;
        foliage = 0.0f;
      } else {
        part = std::min(foliage, hiad * foliage);
        foliage = std::max(0.0f, foliage - part);
      }
      sol_pest_kg_ha(s, j, 1) += std::max(0.0f, (1.0f - e) * part);
    }
  }

  if (crop::printed_year()) {
    const float w = hru_watershed_fraction(j);
    basin_aa_yield_n_kg_ha += yield_n * w;
    basin_aa_yield_p_kg_ha += yield_p * w;
    if (crop::in_table(crop_yield_sum_kg_ha, y, k)) {
      crop_yield_sum_kg_ha(y, k, j) += yield;
      crop_biomass_sum_kg_ha(y, k, j) += hru_biomass_kg_ha(j);
    }
    hru_yr_yield_t_ha(j) += yield / 1000.0f;
    hru_yr_biomass_t_ha(j) += hru_biomass_kg_ha(j) / 1000.0f;
  }
  hru_harv_op_counter(j) += 1;
}

void apply_yield_harvest_operation() {
  const int32_t j = cur_hru;
  const int32_t y = hru_rotation_year(j);
  const int32_t k = hru_crop_index(j);
  const int32_t h = hru_harv_op_counter(j);
  const int32_t p = crop::current_crop(j);
  if (p == 0 || !crop::in_table(sched_harv_day, y, h)) {
    hru_harv_op_counter(j) += 1;
    hru_cn_op_counter(j) = 1;
    return;
  }
  const float b = hru_biomass_kg_ha(j);
  const float rf = hru_root_frac(j);
  const float ag = std::max(0.0f, (1.0f - rf) * b);
  const float target =
      crop::in_table(sched_harvest_index_target, y, k) ? sched_harvest_index_target(y, k, j) : 0.0f;
  const float hiad = target > 0.0f ? target : harvest_index_of_season(j, p);
  float yield = plant_db_harvest_index(p) > whole_plant_harvest_index
                    ? b * (1.0f - 1.0f / (1.0f + hiad))
                    : ag * hiad;
  yield = std::max(0.0f, yield) * sched_harv_efficiency(y, h, j);
  yield = std::min(std::max(0.0f, yield), ag);
  const float yield_n =
      std::min(plant_db_yield_n_fraction(p) * yield, 0.85f * hru_plant_n_kg_ha(j));
  hru_plant_n_kg_ha(j) = std::max(0.0f, hru_plant_n_kg_ha(j) - yield_n);
  const float yield_p = std::min(plant_db_yield_p_frac(p) * yield, 0.85f * hru_plant_p_kg_ha(j));
  hru_plant_p_kg_ha(j) = std::max(0.0f, hru_plant_p_kg_ha(j) - yield_p);
  record_nitrogen_target(j, y, k, ag);

  hru_biomass_kg_ha(j) = b - yield;
  if (b - yield > 0.0f) hru_root_frac(j) = rf * b / (b - yield);

  if (crop::printed_year()) {
    const float w = hru_watershed_fraction(j);
    basin_aa_yield_n_kg_ha += yield_n * w;
    basin_aa_yield_p_kg_ha += yield_p * w;
    if (crop::in_table(crop_yield_sum_kg_ha, y, k)) {
      crop_yield_sum_kg_ha(y, k, j) += yield;
      crop_biomass_sum_kg_ha(y, k, j) += yield;
    }
    hru_yr_yield_t_ha(j) += yield / 1000.0f;
    hru_yr_biomass_t_ha(j) += (b - yield) / 1000.0f;
  }
  hru_harv_op_counter(j) += 1;
  hru_cn_op_counter(j) = 1;
}

void apply_kill_operation() {
  const int32_t j = cur_hru;
  const int32_t y = hru_rotation_year(j);
  const int32_t k = hru_crop_index(j);
  const bool slot = crop::in_table(crop_season_count, y, k);
  if (crop::printed_year() && slot) crop_season_count(y, k, j) += 1;
  const float b = hru_biomass_kg_ha(j);
  const float rf = hru_root_frac(j);
  const float n = hru_plant_n_kg_ha(j);
  const float pp = hru_plant_p_kg_ha(j);
  compute_root_fraction_by_layer();
  sol_rsd(1, j) = std::max(0.0f, sol_rsd(1, j) + (1.0f - rf) * b);
  sol_fon(1, j) = std::max(0.0f, sol_fon(1, j) + (1.0f - rf) * n);
  sol_fop(1, j) = std::max(0.0f, sol_fop(1, j) + (1.0f - rf) * pp);
  spread_over_roots(j, rf * b, rf * n, rf * pp);
  if (hru_has_pesticide(j) == 1) foliage_pesticide_to_soil(j);
  if (crop::printed_year() && slot) crop_biomass_sum_kg_ha(y, k, j) += b;
  hru_yr_biomass_t_ha(j) += b / 1000.0f;
  empty_hru(j);
}

}  // namespace molv
