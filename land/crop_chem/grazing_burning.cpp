#include "land/crop_chem/grazing_burning.hpp"

#include <algorithm>

#include "land/crop_chem/crop_common.hpp"
#include "land/crop_chem/fertilizer_application.hpp"
#include "land/crop_chem/schedule_digest.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Manure of the grazing animals, m kg/ha of fertilizer record f, into layer 1.
void deposit_manure(int32_t j, int32_t f, float m) {
  const float min_n = fert_db_min_n_frac(f);
  const float nh4 = fert_db_nh4_frac(f);
  const float org_n = fert_db_org_n_frac(f);
  const float min_p = fert_db_min_p_frac(f);
  const float org_p = fert_db_org_p_frac(f);
  sol_no3(1, j) += (1.0f - nh4) * min_n * m;
  sol_nh4(1, j) += nh4 * min_n * m;
  sol_solp(1, j) += min_p * m;
  if (carbon_model_flag == 0) {
    sol_fon(1, j) += org_n * m;
    sol_fop(1, j) += org_p * m;
  } else {
    mannmass(1, j) += org_n * m;
    mancmass(1, j) += 10.0f * org_n * m;
    manpmass(1, j) += org_p * m;
  }
  apply_fertilizer_bacteria(f, m);
  day_graze_n_kg_ha += m * (min_n + org_n);
  day_graze_p_kg_ha += m * (min_p + org_p);
  if (crop::printed_year()) {
    const float w = m * hru_watershed_fraction(j);
    basin_aa_fert_n_kg_ha += w * (min_n + org_n);
    basin_aa_fert_org_n_kg_ha += w * org_n;
    basin_aa_fert_no3_kg_ha += w * (1.0f - nh4) * min_n;
    basin_aa_fert_nh4_kg_ha += w * nh4 * min_n;
    basin_aa_fert_p_kg_ha += w * (min_p + org_p);
    basin_aa_fert_min_p_kg_ha += w * min_p;
    basin_aa_fert_org_p_kg_ha += w * org_p;
  }
}

// One day of grazing by operation (y, g): eating, trampling and manure.
void graze_one_day(int32_t j, int32_t y, int32_t g) {
  const float b = hru_biomass_kg_ha(j);
  const float minimum = hru_graze_min_biomass_kg_ha(j);
  if (b <= minimum) return;
  const float n_frac = hru_plant_n_frac_opt(j);
  const float p_frac = hru_plant_p_frac_opt(j);

  const float b1 = std::max(minimum, b - sched_graze_eaten_kg_ha(y, g, j));
  const float eaten = b - b1;
  hru_plant_n_kg_ha(j) = std::max(0.0f, hru_plant_n_kg_ha(j) - n_frac * eaten);
  hru_plant_p_kg_ha(j) = std::max(0.0f, hru_plant_p_kg_ha(j) - p_frac * eaten);

  const float trampled = sched_graze_trampled_kg_ha(y, g, j);
  float b2;
  if (b1 - trampled < minimum) {
    b2 = minimum;
    sol_rsd(1, j) += b1 - minimum;
  } else {
    b2 = b1 - trampled;
    sol_rsd(1, j) += trampled;
  }
  sol_rsd(1, j) = std::max(0.0f, sol_rsd(1, j));
  hru_biomass_kg_ha(j) = std::max(0.0f, b2);
  // The trampled mass takes its N and P at the optimal fractions, at most
  // what the plant still holds, into the fresh organic pools.
  const float tr = b1 - b2;
  if (tr > 0.0f) {
    const float tr_n = std::max(0.0f, std::min(n_frac * tr, hru_plant_n_kg_ha(j)));
    const float tr_p = std::max(0.0f, std::min(p_frac * tr, hru_plant_p_kg_ha(j)));
    hru_plant_n_kg_ha(j) -= tr_n;
    hru_plant_p_kg_ha(j) -= tr_p;
    sol_fon(1, j) += tr_n;
    sol_fop(1, j) += tr_p;
  }

  const float m = sched_graze_manure_kg_ha(y, g, j);
  const int32_t f = sched_graze_manure_id(y, g, j);
  if (m > 0.0f && f >= 1 && f <= fert_db_min_n_frac.extent(1)) deposit_manure(j, f, m);

  if (b > 1.0f) {
    hru_lai(j) *= b2 / b;
    hru_heat_unit_frac(j) *= b2 / b;
  } else {
    hru_lai(j) = 0.05f;
    hru_heat_unit_frac(j) = 0.0f;
  }
  const int32_t k = hru_crop_index(j);
  const int32_t r = hru_rotation_year(j);
  if (crop::printed_year() && crop::in_table(crop_yield_sum_kg_ha, r, k))
    crop_yield_sum_kg_ha(r, k, j) += b - b2;
}

}  // namespace

void apply_burn_operation() {
  const int32_t j = cur_hru;
  const int32_t y = hru_rotation_year(j);
  const int32_t b = hru_burn_op_counter(j);
  hru_burn_op_counter(j) = b + 1;
  if (!crop::in_table(sched_burn_fraction, y, b + 1)) return;
  const float f = sched_burn_fraction(y, b + 1, j);
  sol_orgp(1, j) += (1.0f - f) * hru_plant_p_kg_ha(j);
  hru_biomass_kg_ha(j) *= f;
  hru_plant_n_kg_ha(j) *= f;
  hru_plant_p_kg_ha(j) *= f;
  sol_rsd(1, j) *= f;
  sol_fon(1, j) *= f;
  sol_active_org_n(1, j) *= f;
  sol_stable_org_n(1, j) *= f;
  // The carbon model keeps its humus N as a share of the soil mass, from
  // which it rewrites the stable humic N each day, and the manure's N with
  // its carbon: the burn takes the same share of them (the manure's P stays
  // in the soil, like the plant's).
  if (carbon_model_flag != 0) {
    sol_n(1, j) *= f;
    mannmass(1, j) *= f;
    mancmass(1, j) *= f;
  }
}

void apply_due_burn_operations() {
  const int32_t j = cur_hru;
  const int32_t y = hru_rotation_year(j);
  int32_t next = hru_burn_op_counter(j) + 1;
  if (crop::in_table(sched_burn_day, y, next) && sched_burn_day(y, next, j) > 0 &&
      sched_burn_day(y, next, j) == cur_day)
    apply_burn_operation();
  next = hru_burn_op_counter(j) + 1;
  if (crop::in_table(sched_burn_hu_frac, y, next) &&
      crop::trigger_heat_fraction(j) > sched_burn_hu_frac(y, next, j))
    apply_burn_operation();
}

void apply_grazing_operation() {
  const int32_t j = cur_hru;
  int32_t d;
  if (hru_graze_active(j) == 0) {
    const int32_t y = hru_rotation_year(j);
    const int32_t g = hru_graze_op_counter(j);
    if (!crop::in_table(sched_graze_day, y, g)) return;
    if (!sched_digest::may_have_started(sched_digest_slot::grazing, y, j, cur_day) &&
        !sched_digest::may_trigger(sched_digest_slot::grazing, y, j, hru_heat_unit_frac(j)))
      return;
    const int32_t day = sched_graze_day(y, g, j);
    const bool start =
        (day > 0 && day <= cur_day) || hru_heat_unit_frac(j) > sched_graze_hu_frac(y, g, j);
    if (!start) return;
    hru_graze_active(j) = 1;
    hru_graze_run_year(j) = y;
    hru_graze_run_op(j) = g;
    hru_graze_run_sim_year(j) = cur_sim_year;
    d = 1;
  } else {
    d = hru_graze_day_count(j) + 1;
  }
  // A grazing that runs over the year end keeps the year and entry it began
  // with.
  const int32_t y = hru_graze_run_year(j);
  const int32_t g = hru_graze_run_op(j);
  if (!crop::in_table(sched_graze_day, y, g)) {
    hru_graze_active(j) = 0;
    hru_graze_day_count(j) = 0;
    return;
  }
  graze_one_day(j, y, g);
  if (d >= sched_graze_days(y, g, j)) {
    hru_graze_active(j) = 0;
    hru_graze_day_count(j) = 0;
    if (hru_graze_run_sim_year(j) == cur_sim_year) hru_graze_op_counter(j) += 1;
  } else {
    hru_graze_day_count(j) = d;
  }
}

}  // namespace molv
