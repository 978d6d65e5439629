// Seeding of the random-number streams that the weather generator and the
// land phase draw from.
#pragma once

namespace molv {

// Gives every HRU its fixed default seeds, sets the stream that serves each
// random process (shuffled when the random cycling code of "file.cio" is not
// 0), draws the first spare uniform number of each normal-deviate stream and
// starts the peak-time seed of the sub-daily storms again.
void init_random_streams();

}  // namespace molv
