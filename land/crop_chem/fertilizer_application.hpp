// Scheduled (code 3), continuous (code 14) and automatic (code 11)
// fertilizer and manure applications to the soil of cur_hru.
#pragma once

namespace molv {

// Applies the scheduled fertilizer operation at hru_fert_op_counter and
// advances the counter.
void apply_fertilizer_operation();

// The day's scheduled fertilizer rule of cur_hru: every operation due by
// today's date, then one more due by its heat-unit trigger.
void apply_due_fertilizer_operations();

// Starts, applies or ends the continuous fertilization of cur_hru.
void apply_continuous_fertilization();

// Mineral fertilizer for a nitrogen-stressed crop, within the per-application
// and yearly limits; called by grow_plant.
void apply_auto_fertilization();

}  // namespace molv
