// The model's random numbers: the Park-Miller minimal standard generator and
// the normal and triangular draws built on it. A stream's whole state is the
// caller's seed, so a stream started from the same seed gives the same
// sequence in every run.
#pragma once

#include <cstdint>

namespace molv {

// Advances the seed to 16807 x seed modulo 2^31 - 1 and returns the new seed
// x 4.656612875e-10, a uniform value in (0, 1] for any seed from 1 to
// 2^31 - 2. A seed of 0 stays 0 and gives 0.
float draw_park_miller_uniform(int32_t& seed);

// A standard normal deviate from two uniform values by the Box-Muller
// transform: sqrt(-2 ln u1) x cos(6.283185 x u2); u1 must be positive.
float draw_box_muller_normal(const float& u1, const float& u2);

// A draw from the triangular distribution between minimum, mode and maximum
// (one uniform draw; the seed advances), rescaled by the ratio of the mode to
// the mean; a result of 1 or more becomes 0.99 and then one of 0 or less
// becomes 0.001, so the draw is a fraction in [0.001, 1). When minimum and
// maximum are equal the distribution is a single point and its mode, under
// the same limits, is returned.
float draw_triangular(const float& minimum, const float& mode, const float& maximum, int32_t& seed);

}  // namespace molv
