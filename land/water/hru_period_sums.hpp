// The HRU's day values added into the output accumulators: the HRU's monthly
// sums and impoundment sums, the watershed's day sums (forecast sums while a
// forecast is active) and the daily pesticide values.
#pragma once

namespace molv {

// End of the HRU day of cur_hru, before the aggregation.
void accumulate_hru_outputs();

}  // namespace molv
