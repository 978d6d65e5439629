// Sub-daily rainfall distribution: a day's rain of one HRU spread over the
// sub-daily steps as a storm hyetograph, so that infiltration by Green and
// Ampt can work on rainfall intensities rather than on a daily depth.
//
// The storm's peak intensity comes from a random maximum half-hour fraction
// of the day's rain and the HRU's time of concentration; the peak falls at a
// random fraction of the storm duration; the intensity rises and falls on
// either side of it along a double-exponential curve, whose limbs deliver
// 99 % of their share within the storm. The steps are summed into hours.
#pragma once

#include <cstdint>

#include "common/random_streams.hpp"

namespace molv {

// Distributes hru_precip(hru) (mm, expected at least 0.01) over the
// steps_per_day steps of subdaily_step_min minutes: fills
// hru_substep_precip(hru, step) for the steps the storm reaches (the rest
// keep their start-of-day zeros) and adds each hour's steps to
// hru_hourly_precip(hru, hour) when the steps are an hour or shorter. The
// steps written sum to the day's rain. Draws once from the HRU's tenth
// random stream (hru_random_seeds(10, hru)) and once from the peak-time seed.
// Nothing is written when there are no sub-daily steps or no rain.
void distribute_daily_rainfall(int32_t& hru);

}  // namespace molv
