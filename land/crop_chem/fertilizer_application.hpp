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

// Starts, applies or ends the continuous fertilization of cur_hru. An
// operation whose number of days is 0 or less never ends by itself: it
// applies its amount every interval to the end of the run.
void apply_continuous_fertilization();

// Mineral fertilizer for a nitrogen-stressed crop, within the per-application
// and yearly limits; called by grow_plant.
void apply_auto_fertilization();

// Share of a surface application intercepted by the canopy at a leaf area
// index: 0 on bare soil, about 0.95 at full cover.
float foliage_interception_fraction(float lai);

// Bacteria of fertilizer f applied at amount_kg_ha, to the foliage and to
// the soil pools of layer 1 of cur_hru.
void apply_fertilizer_bacteria(int f, float amount_kg_ha);

}  // namespace molv
