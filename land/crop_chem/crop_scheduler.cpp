#include "land/crop_chem/crop_scheduler.hpp"

#include <algorithm>

#include "common/curve_number.hpp"
#include "land/crop_chem/crop_common.hpp"
#include "land/crop_chem/harvest_kill.hpp"
#include "land/crop_chem/schedule_digest.hpp"
#include "land/crop_chem/soil_mixing.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// An operation with a day is due on that day; one without a day (0 or
// less) when the heat-unit fraction has passed its trigger.
bool is_due(int32_t day, float trigger, float heat_fraction) {
  if (day > 0) return day == cur_day;
  return heat_fraction > trigger;
}

// False only when no operation of the kind can be due today by is_due: none
// is dated today and the heat-unit fraction passes none of their triggers.
bool may_be_due(int32_t kind, int32_t y, int32_t j, float heat_fraction) {
  return sched_digest::may_be_dated(kind, y, j, cur_day) ||
         sched_digest::may_trigger(kind, y, j, heat_fraction);
}

// Harvest-only operations due today, in schedule order, each seeing the
// heat-unit fraction the one before left; the pointer advances with each.
void apply_due_harvests(int32_t j, int32_t y) {
  while (crop::in_table(sched_harv_day, y, hru_harv_op_counter(j))) {
    if (!may_be_due(sched_digest_slot::harvest_only, y, j, hru_heat_unit_frac(j))) return;
    const int32_t h = hru_harv_op_counter(j);
    if (!is_due(sched_harv_day(y, h, j), sched_harv_hu_frac(y, h, j), hru_heat_unit_frac(j)))
      return;
    if (sched_harv_type(y, h, j) != 0) {
      apply_yield_harvest_operation();
    } else {
      apply_harvest_operation();
    }
    if (hru_harv_op_counter(j) == h) return;  // guards the loop against a pointer left in place
  }
}

}  // namespace

bool is_dormancy_day(int j) {
  const int32_t s = hru_subbasin(j);
  const float shortest =
      s >= 1 && s <= sub_min_day_length_h.extent(1) ? sub_min_day_length_h(s) : 0.0f;
  return hru_day_length_h(j) - shortest < hru_dormancy_threshold_h(j);
}

namespace {

// A grown stand is mostly mature tissue: its biomass holds the N and P of
// the plant's fractions at maturity, and those become the optimal fractions
// until growth sets the ones of the stage, so that leaves falling the same
// day carry them. Adds the stand's N and P to the plant's and returns them
// (kg/ha); nothing without a crop or a biomass.
struct StandNutrients {
  float n = 0.0f;
  float p = 0.0f;
};
StandNutrients give_stand_its_nutrients(int32_t j) {
  const int32_t p = crop::current_crop(j);
  const float biomass = std::max(0.0f, hru_biomass_kg_ha(j));
  if (p == 0 || biomass <= 0.0f) return {};
  hru_plant_n_frac_opt(j) = plant_db_n_frac(3, p);
  hru_plant_p_frac_opt(j) = plant_db_p_frac(3, p);
  const StandNutrients s{std::max(0.0f, hru_plant_n_frac_opt(j) * biomass),
                         std::max(0.0f, hru_plant_p_frac_opt(j) * biomass)};
  hru_plant_n_kg_ha(j) += s.n;
  hru_plant_p_kg_ha(j) += s.p;
  return s;
}

}  // namespace

void set_planted_stand_nutrients(int32_t j) {
  // The planted stand's N and P enter the HRU with the planting.
  const StandNutrients s = give_stand_its_nutrients(j);
  day_planting_n_kg_ha += s.n;
  day_planting_p_kg_ha += s.p;
}

void set_starting_stand_nutrients() {
  // A stand the management file gives as growing at the start holds the N
  // and P a planting of the same biomass gives it; they are part of the
  // HRU's store at the start of the run, not an input of a day.
  const int32_t last = std::min(num_hrus, hru_growing_flag.extent(1));
  for (int32_t j = 1; j <= last; ++j) {
    if (hru_growing_flag(j) != 1) continue;
    hru_plant_n_kg_ha(j) = 0.0f;
    hru_plant_p_kg_ha(j) = 0.0f;
    give_stand_its_nutrients(j);
  }
}

void apply_planting_operation() {
  const int32_t j = cur_hru;
  hru_growing_flag(j) = 1;
  hru_dormant_flag(j) = 0;
  hru_heat_unit_frac(j) = 0.0f;
  hru_plant_n_kg_ha(j) = 0.0f;
  hru_plant_p_kg_ha(j) = 0.0f;
  hru_et_sum_midseason_mm(j) = 0.0f;
  hru_pet_sum_midseason_mm(j) = 0.0f;
  hru_lai_curve_frac_prev(j) = 0.0f;
  hru_harvest_index_today(j) = 0.0f;
  hru_lai_at_decline(j) = 0.0f;
  hru_root_frac(j) = 0.0f;
  hru_crop_index(j) += 1;
  const int32_t y = hru_rotation_year(j);
  const int32_t s = hru_crop_index(j);
  if (crop::in_table(sched_plant_init_lai, y, s)) {
    if (sched_plant_init_lai(y, s, j) > 0.0f) {
      hru_lai(j) = sched_plant_init_lai(y, s, j);
      hru_biomass_kg_ha(j) = sched_plant_init_biomass_kg_ha(y, s, j);
      set_planted_stand_nutrients(j);
    }
    // The curve number given on the planting line itself.
    if (sched_plant_cn2(y, s, j) > 0.0f)
      compute_curve_number_coefficients(sched_plant_cn2(y, s, j), j);
  }
  hru_cn_op_counter(j) += 1;
}

void update_plant_dormancy() {
  const int32_t j = cur_hru;
  const int32_t p = crop::current_crop(j);
  if (p == 0) return;
  const int32_t type = plant_db_type(p);
  const bool short_day = is_dormancy_day(j);
  const int32_t y = hru_rotation_year(j);
  const int32_t k = hru_crop_index(j);

  if (hru_dormant_flag(j) == 0 && short_day) {
    switch (type) {
      case crop::cool_annual_legume:
      case crop::cool_annual:
        if (hru_heat_unit_frac(j) < 0.75f) {
          hru_dormant_flag(j) = 1;
          hru_water_stress_factor(j) = 1.0f;
        }
        break;
      case crop::perennial_legume:
      case crop::perennial: {
        const float f = plant_db_dormancy_dieoff_frac(p);
        const float dead = f * hru_biomass_kg_ha(j);
        hru_dormant_flag(j) = 1;
        sol_rsd(1, j) = std::max(0.0f, sol_rsd(1, j) + dead);
        sol_fon(1, j) += f * hru_plant_n_kg_ha(j);
        sol_fop(1, j) += f * hru_plant_p_kg_ha(j);
        if (crop::printed_year()) crop_biomass_sum_kg_ha(y, k, j) += dead;
        hru_yr_biomass_t_ha(j) += dead / 1000.0f;
        hru_biomass_kg_ha(j) *= 1.0f - f;
        hru_plant_n_kg_ha(j) *= 1.0f - f;
        hru_plant_p_kg_ha(j) *= 1.0f - f;
        hru_water_stress_factor(j) = 1.0f;
        hru_heat_unit_frac(j) = 0.0f;
        hru_lai(j) = plant_db_min_lai(p);
        break;
      }
      case crop::trees: {
        const float f = plant_db_leaf_fall_frac(p);
        const float biomass = hru_biomass_kg_ha(j);
        const float fallen = f * biomass;
        // The leaves carry the optimal fractions, but never more N and P
        // than the stand holds.
        const float fallen_n =
            std::max(0.0f, std::min(hru_plant_n_frac_opt(j) * fallen, hru_plant_n_kg_ha(j)));
        const float fallen_p =
            std::max(0.0f, std::min(hru_plant_p_frac_opt(j) * fallen, hru_plant_p_kg_ha(j)));
        hru_dormant_flag(j) = 1;
        sol_rsd(1, j) = std::max(0.0f, sol_rsd(1, j) + fallen);
        sol_fon(1, j) += fallen_n;
        sol_fop(1, j) += fallen_p;
        if (crop::printed_year()) crop_biomass_sum_kg_ha(y, k, j) += biomass;
        hru_yr_biomass_t_ha(j) += biomass / 1000.0f;
        hru_biomass_kg_ha(j) = biomass * (1.0f - f);
        hru_plant_n_kg_ha(j) -= fallen_n;
        hru_plant_p_kg_ha(j) -= fallen_p;
        hru_water_stress_factor(j) = 1.0f;
        hru_lai(j) = plant_db_min_lai(p);
        hru_heat_unit_frac(j) = 0.0f;
        break;
      }
      default:  // warm-season annuals are harvested by the scheduler instead
        break;
    }
    return;
  }
  if (hru_dormant_flag(j) == 1 && !short_day && type != crop::warm_annual_legume &&
      type != crop::warm_annual)
    hru_dormant_flag(j) = 0;
}

void run_scheduled_operations() {
  const int32_t j = cur_hru;
  const int32_t y = hru_rotation_year(j);

  // Planting of the next crop slot.
  if (hru_growing_flag(j) == 0) {
    const int32_t next = hru_crop_index(j) + 1;
    if (crop::in_table(sched_plant_day, y, next) &&
        may_be_due(sched_digest_slot::planting, y, j, hru_base0_heat_frac(j))) {
      const int32_t day = sched_plant_day(y, next, j);
      const float trigger = sched_plant_hu_frac(y, next, j);
      const bool due =
          day > 0 ? day == cur_day : trigger > 0.0f && hru_base0_heat_frac(j) > trigger;
      if (due) apply_planting_operation();
    }
  }

  if (hru_growing_flag(j) == 1) {
    update_plant_dormancy();
    const int32_t p = crop::current_crop(j);
    const int32_t type = p == 0 ? 0 : plant_db_type(p);
    if (is_dormancy_day(j) && hru_heat_unit_frac(j) > 0.75f &&
        (type == crop::warm_annual_legume || type == crop::warm_annual))
      apply_harvest_and_kill_operation();

    const int32_t s = hru_crop_index(j);
    if (crop::in_table(sched_harvkill_day, y, s) &&
        may_be_due(sched_digest_slot::harvest_and_kill, y, j, hru_heat_unit_frac(j)) &&
        is_due(sched_harvkill_day(y, s, j), sched_harvkill_hu_frac(y, s, j), hru_heat_unit_frac(j)))
      apply_harvest_and_kill_operation();
    apply_due_harvests(j, y);
    if (crop::in_table(sched_kill_day, y, s) &&
        may_be_due(sched_digest_slot::kill, y, j, hru_heat_unit_frac(j)) &&
        is_due(sched_kill_day(y, s, j), sched_kill_hu_frac(y, s, j), hru_heat_unit_frac(j)))
      apply_kill_operation();
  }

  // Tillage, whatever the crop; a dated tillage also fires by its trigger.
  const int32_t t = hru_till_op_counter(j);
  const float phu = hru_growing_flag(j) != 0 ? hru_heat_unit_frac(j) : hru_base0_heat_frac(j);
  if (crop::in_table(sched_till_day, y, t) && may_be_due(sched_digest_slot::tillage, y, j, phu) &&
      (sched_till_day(y, t, j) > 0 || sched_till_hu_frac(y, t, j) > 0.0f)) {
    if (sched_till_day(y, t, j) == cur_day || phu > sched_till_hu_frac(y, t, j)) {
      const int32_t h = j;
      const float tillage = 0.0f;
      mix_soil_layers(h, tillage);
    }
  }
}

}  // namespace molv
