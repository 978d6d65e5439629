// The random numbers of the SCE-UA search: a shuffled uniform generator of
// three linear congruential generators with a table of 97 entries, a polar
// normal generator on it, the drawing of a point inside the parameter
// bounds and the two bound routines of the search.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace molv {

// The increment of the first generator, from which a starting seed is
// subtracted: 54773 - seed must fit a 4-byte integer and not be negative.
inline constexpr int32_t first_generator_increment = 54773;
// The search starts the sequence with minus the magnitude of its seed, so
// a magnitude up to this one keeps 54773 + magnitude within 4 bytes.
inline constexpr int32_t largest_search_seed_magnitude =
    std::numeric_limits<int32_t>::max() - first_generator_increment;

// A value in [0, 1). A negative seed (or the first call of the process)
// starts the sequence of that seed and sets the seed to 1; a non-negative
// seed continues the sequence. A starting seed above 54773, or below
// -2147428874, which no search passes (its seed is checked where it is
// read), is a fault of the program.
double draw_shuffled_lcg_uniform(int32_t& seed);

// A standard normal deviate by the polar method, in pairs.
double draw_polar_normal(int32_t& seed);

// x(j) = mean(j) + r spread(j) (upper(j) - lower(j)), r uniform (method 1)
// or normal (method 2), drawn again until it lies within the bounds. After
// 10000 draws of one value without success the run ends with an input
// error naming the parameter.
void generate_feasible_point(int32_t n, int32_t method, int32_t& seed, std::vector<double>& x,
                             const std::vector<double>& lower, const std::vector<double>& upper,
                             const std::vector<double>& spread, const std::vector<double>& mean);

// 1 when some x(i) lies outside [lower(i), upper(i)], else 0.
int32_t check_bounds(int32_t n, const std::vector<double>& x, const std::vector<double>& lower,
                     const std::vector<double>& upper);
void clamp_to_bounds(int32_t n, std::vector<double>& x, const std::vector<double>& lower,
                     const std::vector<double>& upper);

}  // namespace molv
