// Water taken out of the reach being routed: irrigation of the HRUs that
// draw on it and the consumptive withdrawal of its subbasin's water use.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/units.hpp"
#include "land/water/aquifer_irrigation.hpp"
#include "routing/reach_processes.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr int32_t irrigation_source_reach = 1;
// Outflow sediment that would fall below this many tonnes is set to zero instead of being carried
// on as a trace.
constexpr float tiny_t = 1e-6f;
constexpr float min_scaled_outflow_m3 = 0.01f;
constexpr float m3_per_1e4_m3 = 10000.0f;  // the water-use file's unit

// The operation counter is raised after each applied irrigation with no upper limit here, so this
// bounds test is what ends the schedule: past the last operation it returns false and the tables
// are not read.
bool scheduled_operation_exists(int32_t y, int32_t k) {
  return y >= 1 && y <= sched_irr_day.extent(1) && k >= 1 && k <= sched_irr_day.extent(2);
}
bool automatic_setting_exists(int32_t y, int32_t a) {
  return y >= 1 && y <= sched_autoirr_threshold.extent(1) && a >= 1 &&
         a <= sched_autoirr_threshold.extent(2);
}

// Sediment of the outflow follows the share of the outflow that stays.
void scale_outflow_sediment(float ratio) {
  const float before = reach_sed_out_t;
  // The total and its six classes are cleared together, so no class keeps sediment that the total
  // no longer holds.
  if (reach_sed_out_t * ratio < tiny_t) {
    reach_sed_out_t = 0.0f;
    for (int32_t k = 1; k <= 6; ++k) reach_sed_out_by_class_t(k) = 0.0f;
  } else {
    reach_sed_out_t *= ratio;
    for (int32_t k = 1; k <= 6; ++k) reach_sed_out_by_class_t(k) *= ratio;
  }
  // Taking the difference from the value before scaling also counts a trace that was zeroed, so
  // outflow plus withdrawn sediment stays balanced.
  reach_sed_withdrawn_t += before - reach_sed_out_t;
  if (uses_hourly_routing()) {
    for (int32_t h = 1; h <= units::hours_in_day; ++h) {
      reach_hr_sed_out_t(h) *= ratio;
      // This reads the hourly outflows after the withdrawal, so scale_hourly_outflows has to run
      // first.
      if (reach_hr_outflow_m3(h) <= 0.0f) reach_hr_sed_out_t(h) = 0.0f;
    }
  }
}

// Hourly outflows brought to the day's outflow after a withdrawal.
void scale_hourly_outflows(float ratio) {
  if (!uses_hourly_routing()) return;
  for (int32_t h = 1; h <= units::hours_in_day; ++h) {
    reach_hr_outflow_m3(h) = std::max(0.0f, reach_hr_outflow_m3(h) * ratio);
  }
}

}  // namespace

// The automatic setting is tested first and wins when a scheduled operation is due on the same
// day. Trigger 1 fires when the stress factor drops below the threshold, trigger 2 when the soil
// water deficit in mm exceeds it; other trigger values never fire.
IrrigationDue irrigation_due(int32_t i) {
  const int32_t y = hru_rotation_year(i);
  const int32_t k = hru_irr_op_counter(i);
  const int32_t a = hru_autoirr_op_counter(i);
  if (automatic_setting_exists(y, a)) {
    const float t = sched_autoirr_threshold(y, a, i);
    if (t > 0.0f) {
      const int32_t trigger = sched_autoirr_trigger(y, a, i);
      if ((trigger == 1 && hru_water_stress_factor(i) < t) ||
          (trigger == 2 && hru_sw_fc_mm(i) - hru_sw_mm(i) > t)) {
        return IrrigationDue::automatic;
      }
    }
  }
  if (scheduled_operation_exists(y, k)) {
    const int32_t day = sched_irr_day(y, k, i);
    if (day > 0 && cur_day == day) return IrrigationDue::scheduled;
    // A dated irrigation that found no water is tried again until the year ends.
    if (day > 0 && hru_irr_pending_day(i) == day && hru_irr_pending_year(i) == cur_year &&
        cur_day > day) {
      return IrrigationDue::scheduled;
    }
    if (hru_heat_unit_frac(i) > sched_irr_hu_frac(y, k, i)) return IrrigationDue::scheduled;
  }
  return IrrigationDue::none;
}

// Besides returning the operation, this overwrites the shared irr_runoff_fraction, but only when
// something is due. The water should therefore be applied before the next HRU is asked.
DueIrrigation due_irrigation(int32_t i) {
  DueIrrigation op;
  op.due = irrigation_due(i);
  if (op.due == IrrigationDue::none) return op;
  const int32_t y = hru_rotation_year(i);
  const int32_t k = hru_irr_op_counter(i);
  const int32_t a = hru_autoirr_op_counter(i);
  const bool scheduled = op.due == IrrigationDue::scheduled;
  irr_runoff_fraction =
      scheduled ? sched_irr_runoff_fraction(y, k, i) : sched_autoirr_runoff_fraction(y, a, i);
  op.efficiency = usable_irrigation_efficiency(scheduled ? sched_irr_efficiency(y, k, i)
                                                         : sched_autoirr_efficiency(y, a, i));
  if (scheduled) {
    float amount = sched_irr_amount_mm(y, k, i);
    // A scheduled amount of practically zero counts as not given, and the field capacity water is
    // wanted instead.
    if (amount < 1e-6f) amount = hru_sw_fc_mm(i);
    op.wanted_mm = amount;
  } else {
    op.wanted_mm = hru_sw_fc_mm(i);
  }
  return op;
}

// Returns true only if water was put on the HRU. On a zero, negative or NaN depth it already marks
// a scheduled operation as pending, so the caller need not do so.
bool apply_due_irrigation(int32_t i, IrrigationDue due, float depth_mm) {
  if (!(depth_mm > 0.0f)) {
    if (due == IrrigationDue::scheduled) close_scheduled_irrigation(i, false);
    return false;
  }
  // An HRU that is its own pothole takes the water as ponded volume rather than as a depth on the
  // soil.
  if (hru_pothole_hru(i) == i) {
    pot_volume_m3(i) += depth_mm * (hru_area_ha(i) * units::m3_per_mm_ha);
  } else {
    apply_irrigation_water(i, depth_mm);
  }
  return true;
}

// Success moves on to the next operation and clears the pending mark. Failure leaves the counter
// alone, so the same operation comes up again; only dated operations get a mark, and its year
// keeps a retry from running into the next year.
void close_scheduled_irrigation(int32_t i, bool applied) {
  const int32_t y = hru_rotation_year(i);
  const int32_t k = hru_irr_op_counter(i);
  if (applied) {
    hru_irr_op_counter(i) += 1;
    hru_irr_pending_day(i) = 0;
    hru_irr_pending_year(i) = 0;
  } else if (scheduled_operation_exists(y, k) && sched_irr_day(y, k, i) > 0) {
    hru_irr_pending_day(i) = sched_irr_day(y, k, i);
    hru_irr_pending_year(i) = cur_year;
  }
}

// Builds two sets of linked lists through the HRU arrays, with 0 ending a list. If HRUs 2 and 5
// draw on reach 3, HRU 5 is entered first with next 0, then HRU 2 with next 5, and the reach
// starts at 2.
void index_reach_irrigators() {
  const int32_t reaches = reach_first_irrigator.extent(1);
  for (int32_t r = 1; r <= reaches; ++r) {
    reach_first_irrigator(r) = 0;
    sub_first_member_hru(r) = 0;
  }
  const int32_t hrus = std::min(num_hrus, hru_next_reach_irrigator.extent(1));
  // From the last HRU down, so each list runs in ascending HRU order.
  for (int32_t i = hrus; i >= 1; --i) {
    hru_next_reach_irrigator(i) = 0;
    hru_next_member_hru(i) = 0;
    // Membership is linked before the irrigation source is tested, since the continue below would
    // otherwise drop HRUs that do not draw on a reach.
    const int32_t s = hru_subbasin(i);
    if (s >= 1 && s <= reaches) {
      hru_next_member_hru(i) = sub_first_member_hru(s);
      sub_first_member_hru(s) = i;
    }
    const int32_t r = hru_irr_source_sub(i);
    if (hru_irr_source(i) != irrigation_source_reach || r < 1 || r > reaches) continue;
    hru_next_reach_irrigator(i) = reach_first_irrigator(r);
    reach_first_irrigator(r) = i;
  }
}

// Needs the day's routed outflow and end storage. Each HRU sees what earlier ones left, so lower
// HRU numbers have first call on scarce water.
void irrigate_from_reach() {
  const int32_t r = cur_cmd_inum1;
  const float w0 = reach_outflow_m3;
  const int32_t first =
      r >= 1 && r <= reach_first_irrigator.extent(1) ? reach_first_irrigator(r) : 0;
  for (int32_t i = first; i != 0; i = hru_next_reach_irrigator(i)) {
    const DueIrrigation op = due_irrigation(i);
    if (op.due == IrrigationDue::none) continue;
    const bool scheduled = op.due == IrrigationDue::scheduled;
    const float q = reach_outflow_m3;
    const float min_volume = hru_irr_min_stream_flow_m3s(i) * units::seconds_per_day;
    const float g = hru_area_ha(i) * units::m3_per_mm_ha;
    if (q <= min_volume || g <= 0.0f) {
      if (scheduled) close_scheduled_irrigation(i, false);
      continue;
    }
    float largest = hru_irr_max_diversion_mm(i);
    // A negative limit is a volume in units of 10,000 m3, turned into a depth: -2 on an HRU where
    // 1 mm is 500 m3 gives 20000 / 500 = 40 mm.
    if (largest < 0.0f) largest = std::fabs(largest) * units::m2_per_ha / g;
    const float available = q + ch_storage_m3(r);
    const float possible =
        std::min((available - min_volume) * hru_irr_flow_fraction(i) / g, largest);
    const float depth = std::min(op.wanted_mm, possible);
    if (!apply_due_irrigation(i, op.due, depth)) continue;
    // The whole applied depth over the operation's efficiency, first from
    // the water stored in the reach, then from its outflow.
    float wanted = depth * g / op.efficiency;
    const float taken = std::min((available - min_volume) * hru_irr_flow_fraction(i), wanted);
    if (ch_storage_m3(r) < taken) {
      wanted -= ch_storage_m3(r);
      reach_irrigation_m3 += ch_storage_m3(r);
      ch_storage_m3(r) = 0.0f;
      const float from_outflow = std::min(wanted, reach_outflow_m3);
      reach_outflow_m3 = std::max(0.0f, reach_outflow_m3 - wanted);
      reach_irrigation_m3 += from_outflow;
    } else {
      ch_storage_m3(r) -= taken;
      reach_irrigation_m3 += taken;
    }
    if (scheduled) close_scheduled_irrigation(i, true);
  }
  // Scaling happens once, with the combined effect of all HRUs: an outflow cut from 1000 to 750 m3
  // gives a ratio of 0.75. The lower limit on w0 avoids ratios built on a near-zero outflow.
  if (reach_outflow_m3 != w0 && w0 > min_scaled_outflow_m3) {
    const float ratio = reach_outflow_m3 / w0;
    scale_hourly_outflows(ratio);
    scale_outflow_sediment(ratio);
  }
}

void remove_reach_withdrawal() {
  const int32_t r = cur_cmd_inum1;
  if (r > max_subbasins) return;
  const int32_t m = cur_month >= 1 && cur_month <= 12 ? cur_month : 1;
  const float o = reach_outflow_m3;
  const float f = sub_wuse_reach_1e4_m3(m, r) * m3_per_1e4_m3;
  if (f < 0.0f) {
    // A negative use adds its water to the outflow, spread evenly over the
    // hours; it brings no sediment and nothing dissolved.
    reach_outflow_m3 = o - f;
    // The withdrawal is stored as a negative number, so outflow plus withdrawal equals the earlier
    // outflow for either sign of use.
    reach_withdrawal_m3 = f;
    reach_added_water_m3 = -f;
    if (uses_hourly_routing()) {
      for (int32_t h = 1; h <= units::hours_in_day; ++h)
        reach_hr_outflow_m3(h) += -f / units::hours_per_day;
    }
    return;
  }
  if (!(f > 0.0f)) return;
  // Only the outflow is drawn on, not the stored water, and the recorded withdrawal is what was
  // really taken: a use of 5000 m3 against an outflow of 3000 m3 records 3000.
  reach_outflow_m3 = std::max(0.0f, o - f);
  reach_withdrawal_m3 = o - reach_outflow_m3;
  if (o > 0.0f) {
    scale_hourly_outflows(reach_outflow_m3 / o);
  }
  if (reach_outflow_m3 != o && o > min_scaled_outflow_m3)
    scale_outflow_sediment(reach_outflow_m3 / o);
}

}  // namespace molv
