// Persistent and less-persistent bacteria of the current HRU on the
// foliage, in the soil solution and sorbed in layer 1: wash-off, die-off
// and regrowth, and the bacteria leaving with runoff, sediment and
// percolation.
#pragma once

#include <cstdint>

namespace molv {

void simulate_hru_bacteria();

// One bacteria pool after a day's die-off and regrowth at net rate k
// (already corrected for temperature) and a minimum daily loss.
float bacteria_after_die_off(float pool, float net_rate, float min_daily_loss);

}  // namespace molv
