// Seeding of the random-number streams that the weather generator and the
// land phase draw from.
#pragma once

#include <cstdint>

namespace molv {

// Gives every HRU its fixed default seeds, sets the stream that serves each
// random process (shuffled when the random cycling code of "file.cio" is not
// 0), draws the first spare uniform number of each normal-deviate stream and
// starts the peak-time seed of the sub-daily storms again.
void init_random_streams();

// The peak-time seed of the sub-daily storms, one generator state shared by
// all HRUs, advanced by every storm drawn.
int32_t& storm_peak_time_seed();

// The peak-time seed back at its starting value (8): called whenever the
// random streams are seeded, so that a repeated run or a rerun with
// unchanged parameters repeats the first run's storms exactly.
void reset_peak_time_seed();

// The current state of the peak-time seed (for the repeated-run checks).
int32_t peak_time_seed();

}  // namespace molv
