// Persistent and less-persistent bacteria of the current HRU on the
// foliage, in the soil solution and sorbed in layer 1: wash-off, die-off
// and regrowth, and the bacteria leaving with runoff, sediment and
// percolation.
#pragma once

#include <cstdint>

namespace molv {

void simulate_hru_bacteria();

// Bacteria of a fertilizer or manure application of amount_kg_ha of
// fertilizer record fert_id on cur_hru: the foliage share (from the leaf
// area index) stays on the plants, the rest reaches layer 1 and is split by
// the fertilizer's partition into solution and sorbed bacteria. Only the new
// bacteria are split; those already in the soil keep their pools. Used by
// fertilizer, automatic and continuous fertilization and grazing manure.
void apply_manure_bacteria(const int32_t& fert_id, const float& amount_kg_ha);

// Canopy interception fraction of a leaf area index:
// max(0, (1.99532 - erfc(1.333 LAI - 2)) / 2.1).
float canopy_interception_fraction(float lai);

// One bacteria pool after a day's die-off and regrowth at net rate k
// (already corrected for temperature) and a minimum daily loss.
float bacteria_after_die_off(float pool, float net_rate, float min_daily_loss);

}  // namespace molv
