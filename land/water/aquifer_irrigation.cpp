#include "land/water/aquifer_irrigation.hpp"

#include <algorithm>
#include <cstdint>

#include "common/units.hpp"
#include "land/crop_chem/schedule_digest.hpp"
#include "state/hru_sum_slot.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Irrigation sources.
namespace irr_source {
constexpr int32_t shallow_aquifer = 3;
constexpr int32_t deep_aquifer = 4;
constexpr int32_t outside = 5;
}  // namespace irr_source

// Automatic irrigation triggers.
constexpr int32_t trigger_water_stress = 1;
constexpr int32_t trigger_soil_deficit = 2;

constexpr float least_amount_mm = 1.0e-6f;         // a smaller scheduled depth means field capacity
constexpr float least_shallow_store_mm = 1.0e-6f;  // a smaller shallow store is emptied
constexpr float least_scheduled_source_m3 = 0.01f;  // sources at or below it give nothing away
constexpr float least_auto_source_m3 = 1.0e-4f;
constexpr float m3_per_1e4_m3 = 1.0e4f;

bool is_aquifer(int32_t source) {
  return source == irr_source::shallow_aquifer || source == irr_source::deep_aquifer;
}

float& aquifer_store(int32_t source, int32_t i) {
  return source == irr_source::shallow_aquifer ? gw_shallow_mm(i) : gw_deep_mm(i);
}

// The source subbasin of an aquifer irrigation of HRU h: a number below 1
// is the HRU's own subbasin. 0 when it lies outside the watershed.
int32_t source_subbasin(int32_t h) {
  int32_t s = hru_irr_source_sub(h);
  if (s < 1) s = hru_subbasin(h);
  if (s < 1 || s > num_subbasins || s > sub_first_hru.extent(1)) return 0;
  return s;
}

// Water (m3) the aquifers of the source subbasin can deliver at efficiency e.
float aquifer_supply_m3(int32_t source, int32_t s, float efficiency) {
  if (s < 1) return 0.0f;
  float total = 0.0f;
  const int32_t first = sub_first_hru(s);
  const int32_t last = std::min(first + sub_num_hrus(s) - 1, num_hrus);
  for (int32_t i = std::max(1, first); i <= last; ++i) {
    total += aquifer_store(source, i) * units::m3_per_mm_ha * hru_area_ha(i) * efficiency;
  }
  return total;
}

// Takes withdrawal_m3 from the aquifers of the source subbasin, each HRU in
// proportion to the water it holds, none below empty; records each HRU's
// share in its day's irrigation withdrawal.
void withdraw_from_aquifers(int32_t source, int32_t s, float withdrawal_m3) {
  if (s < 1 || withdrawal_m3 <= 0.0f) return;
  const int32_t first = sub_first_hru(s);
  const int32_t last = std::min(first + sub_num_hrus(s) - 1, num_hrus);
  float held_m3 = 0.0f;
  for (int32_t i = std::max(1, first); i <= last; ++i) {
    held_m3 += aquifer_store(source, i) * units::m3_per_mm_ha * hru_area_ha(i);
  }
  if (held_m3 <= 0.0f) return;
  for (int32_t i = std::max(1, first); i <= last; ++i) {
    float& store = aquifer_store(source, i);
    // Share of HRU i (stored mm x its m3 per mm / all held) over its m3 per mm.
    float w = store / held_m3 * withdrawal_m3;
    if (store - w < 0.0f) {
      w = store;
      store = 0.0f;
    } else {
      store -= w;
    }
    if (source == irr_source::shallow_aquifer) {
      hru_sa_irr_mm(i) += w;
    } else {
      hru_da_irr_mm(i) += w;
    }
  }
}

bool within(int32_t k, int32_t extent) { return k >= 1 && k <= extent; }

}  // namespace

float usable_irrigation_efficiency(const float& efficiency) {
  return (efficiency > 0.0f && efficiency <= 1.0f) ? efficiency : 1.0f;
}

float water_use_depth_mm(const float& use_1e4_m3, const float& area_ha) {
  if (area_ha <= 0.0f) return 0.0f;
  return use_1e4_m3 * m3_per_1e4_m3 / (units::m3_per_mm_ha * area_ha);
}

void apply_irrigation_water(const int32_t& hru, const float& depth_mm) {
  const float f = irr_runoff_fraction;
  const float infiltrating = (1.0f - f) * depth_mm;
  hru_irr_mm(hru) += infiltrating;
  hru_irr_runoff_mm(hru) += f * depth_mm;
  if (cur_sim_year > output_skip_years) {
    hru_aa_irr_mm(hru) += infiltrating;
    hru_aa_irr_count(hru) += 1;
    hru_mon_sums(hru_sum_slot::irr_mm, hru) += infiltrating;
  }
}

bool scheduled_aquifer_irrigation_due() {
  const int32_t h = cur_hru;
  if (hru_irr_source(h) <= 2) return false;
  const int32_t y = hru_rotation_year(h);
  const int32_t k = hru_irr_op_counter(h);
  if (!within(y, sched_irr_day.extent(1)) || !within(k, sched_irr_day.extent(2))) return false;
  if (!sched_digest::may_have_started(sched_digest_slot::irrigation, y, h, cur_day) &&
      !sched_digest::may_trigger(sched_digest_slot::irrigation, y, h, hru_heat_unit_frac(h)))
    return false;
  const int32_t d = sched_irr_day(y, k, h);
  if (d > 0) return d <= cur_day;
  return hru_heat_unit_frac(h) > sched_irr_hu_frac(y, k, h);
}

void irrigate_scheduled_from_aquifer_or_outside() {
  const int32_t h = cur_hru;
  const int32_t y = hru_rotation_year(h);
  const int32_t k = hru_irr_op_counter(h);
  if (!within(y, sched_irr_day.extent(1)) || !within(k, sched_irr_day.extent(2))) return;
  const int32_t source = hru_irr_source(h);
  const float e = usable_irrigation_efficiency(sched_irr_efficiency(y, k, h));
  const float m3_per_mm = units::m3_per_mm_ha * hru_area_ha(h);
  if (m3_per_mm <= 0.0f) return;
  const float fc = hru_sw_fc_mm(h);

  const int32_t s = is_aquifer(source) ? source_subbasin(h) : 0;
  float supply_m3 = 0.0f;
  float available_mm = 0.0f;
  if (is_aquifer(source)) {
    if (source == irr_source::shallow_aquifer && s > 0) {
      const int32_t first = sub_first_hru(s);
      const int32_t last = std::min(first + sub_num_hrus(s) - 1, num_hrus);
      for (int32_t i = std::max(1, first); i <= last; ++i) {
        if (gw_shallow_mm(i) < least_shallow_store_mm) gw_shallow_mm(i) = 0.0f;
      }
    }
    supply_m3 = aquifer_supply_m3(source, s, e);
    available_mm = std::min(fc, supply_m3 / m3_per_mm);
  } else if (source == irr_source::outside) {
    available_mm = fc;
  }
  if (available_mm <= 0.0f) return;

  float request = sched_irr_amount_mm(y, k, h);
  if (request < least_amount_mm) request = fc;
  const float applied = std::min(request, available_mm);
  const float volume = applied * m3_per_mm;

  if (hru_pothole_hru(h) == h) {
    // A pothole HRU receives its irrigation in its pothole.
    pot_volume_m3(h) += volume;
    pot_water_in_m3(h) += volume;
  } else {
    const int32_t j = hru_autoirr_op_counter(h);
    const bool auto_active =
        within(j, sched_autoirr_threshold.extent(2)) && sched_autoirr_threshold(y, j, h) > 0.0f;
    irr_runoff_fraction =
        auto_active ? sched_autoirr_runoff_fraction(y, j, h) : sched_irr_runoff_fraction(y, k, h);
    apply_irrigation_water(h, applied);
  }
  // The sources lose the applied water, both shares, over the efficiency.
  if (is_aquifer(source) && supply_m3 > least_scheduled_source_m3) {
    withdraw_from_aquifers(source, s, volume / e);
  }
  hru_irr_op_counter(h) += 1;
}

void irrigate_auto_from_aquifer_or_outside() {
  const int32_t h = cur_hru;
  const int32_t y = hru_rotation_year(h);
  const int32_t j = hru_autoirr_op_counter(h);
  if (!within(y, sched_autoirr_threshold.extent(1)) ||
      !within(j, sched_autoirr_threshold.extent(2))) {
    return;
  }
  const float threshold = sched_autoirr_threshold(y, j, h);
  const float fc = hru_sw_fc_mm(h);
  bool triggered = false;
  switch (sched_autoirr_trigger(y, j, h)) {
    case trigger_water_stress:
      triggered = threshold > hru_water_stress_factor(h);
      break;
    case trigger_soil_deficit:
      triggered = fc - hru_sw_mm(h) > threshold;
      break;
    default:
      break;
  }
  if (!triggered) return;

  const int32_t source = hru_irr_source(h);
  const float e = usable_irrigation_efficiency(sched_autoirr_efficiency(y, j, h));
  const float m3_per_mm = units::m3_per_mm_ha * hru_area_ha(h);
  if (m3_per_mm <= 0.0f) return;
  const int32_t s = is_aquifer(source) ? source_subbasin(h) : 0;
  float supply_m3 = 0.0f;
  float available_mm = 0.0f;
  if (is_aquifer(source)) {
    // What the aquifers can deliver once the efficiency losses are paid.
    supply_m3 = aquifer_supply_m3(source, s, e);
    available_mm = std::min(fc, supply_m3 / m3_per_mm);
  } else if (source == irr_source::outside) {
    available_mm = fc;
  }
  if (available_mm <= 0.0f) return;

  const float applied = std::min(available_mm, sched_autoirr_max_mm(y, j, h));
  if (applied <= 0.0f) return;
  irr_runoff_fraction = sched_autoirr_runoff_fraction(y, j, h);
  apply_irrigation_water(h, applied);
  if (is_aquifer(source) && supply_m3 > least_auto_source_m3) {
    withdraw_from_aquifers(source, s, applied * m3_per_mm / e);
  }
}

void withdraw_monthly_water_use() {
  const int32_t h = cur_hru;
  const int32_t m = cur_month;
  if (m < 1 || m > 12) return;
  // A month without use takes 0 from every source; the tables of the month
  // are read only when the digest lists use in it.
  const bool listed = sched_digest::water_use_may_be_listed(h, m);
  const float pond_use = listed ? hru_wuse_pond_1e4_m3(m, h) : 0.0f;
  const float shallow_use = listed ? hru_wuse_shallow_1e4_m3(m, h) : 0.0f;
  const float deep_use = listed ? hru_wuse_deep_1e4_m3(m, h) : 0.0f;
  pnd_volume_m3(h) = std::max(0.0f, pnd_volume_m3(h) - pond_use * m3_per_1e4_m3);

  // The HRU's share of the subbasin's use, over the HRU's own area.
  const float shallow_mm = water_use_depth_mm(shallow_use, hru_area_ha(h));
  if (shallow_mm < 0.0f) {
    hru_aquifer_return_mm(h) = -shallow_mm;
  } else {
    hru_aquifer_return_mm(h) = 0.0f;
    gw_shallow_mm(h) = std::max(0.0f, gw_shallow_mm(h) - shallow_mm);
  }
  const float deep_mm = water_use_depth_mm(deep_use, hru_area_ha(h));
  gw_deep_mm(h) = std::max(0.0f, gw_deep_mm(h) - deep_mm);
}

}  // namespace molv
