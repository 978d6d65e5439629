// Pesticide on the foliage and in the soil layers of cur_hru: scheduled and
// continuous application, wash-off, decay, and transport with water and
// sediment. Every per-pesticide array is indexed by the pesticide's slot in
// the watershed list of pesticides in use.
#pragma once

#include <cstdint>

namespace molv {

// Applies the scheduled pesticide operation at hru_pest_op_counter and
// advances the counter.
void apply_pesticide_operation();

// The day's scheduled pesticide rule of cur_hru: every operation due by
// today's date, then one more due by its heat-unit trigger.
void apply_due_pesticide_operations();

// Starts, applies or ends the continuous pesticide operation of cur_hru.
void apply_continuous_pesticide();

// Moves part of the foliage pesticide to soil layer 1 on a washing rain.
void wash_off_foliar_pesticide();

// First-order decay on the foliage and in every soil layer.
void decay_pesticides();

// Pesticide carried by percolation, surface runoff and lateral flow.
void transport_soil_pesticide();

// Sorbed pesticide leaving layer 1 with the day's sediment; selector 0 (the
// only value passed) means cur_hru.
void compute_sediment_pesticide_loss(const int32_t& selector);

}  // namespace molv
