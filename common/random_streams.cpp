#include "common/random_streams.hpp"

#include <cstdint>

#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {
// The nine fixed seeds, in slot order.
constexpr int32_t default_seeds[9] = {748932582,  1985072130, 1631331038, 67377721, 366304404,
                                      1094585182, 1767585417, 1980520317, 392682216};
// Starting value of the storms' peak-time seed.
constexpr int32_t peak_time_seed_start = 8;
int32_t peak_seed = peak_time_seed_start;

// Start of the local generator that derives new seeds for cycled runs.
constexpr int32_t cycling_seed_start = 64298628;

// Advances a seed as n draws would, in a number of steps that grows with
// log n only: n draws multiply the seed by 16807^n modulo 2^31 - 1, formed
// by repeated squaring in 64-bit integers (every product stays below 2^62).
void skip_park_miller_draws(int32_t& seed, int64_t n) {
  constexpr uint64_t modulus = 2147483647u;
  uint64_t factor = 1;
  uint64_t power = 16807;
  while (n > 0) {
    if ((n & 1) != 0) factor = factor * power % modulus;
    power = power * power % modulus;
    n >>= 1;
  }
  seed = static_cast<int32_t>(factor * static_cast<uint64_t>(seed) % modulus);
}

// Seed slot of HRU h that serves random process r.
int32_t& stream_seed(int32_t r, int32_t h) { return hru_random_seeds(random_stream_order(r), h); }
}  // namespace

void init_random_streams() {
  for (int32_t r = 1; r <= 9; ++r) random_stream_order(r) = r;
  const int32_t slots = hru_random_seeds.extent(2);
  for (int32_t h = 1; h <= slots; ++h)
    for (int32_t k = 1; k <= 9; ++k) hru_random_seeds(k, h) = default_seeds[k - 1];

  if (random_generator_cycles != 0 && slots >= 1) {
    int32_t local_seed = cycling_seed_start;
    for (int32_t k = 1; k <= 9; ++k) {
      const float u = draw_park_miller_uniform(local_seed);
      // The count of discarded draws is the truncated product, formed in 64
      // bits so that a large cycling code cannot overflow it, and jumped over
      // at once so that it costs no long loop.
      const float cycles_x100 =
          static_cast<float>(static_cast<int64_t>(random_generator_cycles) * 100);
      const float skip = cycles_x100 * u;
      skip_park_miller_draws(local_seed, skip >= 1.0f ? static_cast<int64_t>(skip) : 0);
      hru_random_seeds(k, 1) = local_seed;
    }
    for (int32_t i = 9; i >= 1; --i) {
      const float u = draw_park_miller_uniform(local_seed);
      int32_t k = static_cast<int32_t>(u * static_cast<float>(i) + 1.0f);
      if (k > i) k = i;  // a uniform of exactly 1 would reach one past the end
      const int32_t swap = random_stream_order(i);
      random_stream_order(i) = random_stream_order(k);
      random_stream_order(k) = swap;
    }
  }

  for (int32_t h = 1; h <= slots; ++h) hru_random_seeds(10, h) = stream_seed(6, h);
  for (int32_t h = 1; h <= slots; ++h) {
    hru_spare_uniform_solar(h) = draw_park_miller_uniform(stream_seed(2, h));
    hru_spare_uniform_precip(h) = draw_park_miller_uniform(stream_seed(3, h));
    hru_spare_uniform_tmax(h) = draw_park_miller_uniform(stream_seed(8, h));
    hru_spare_uniform_tmin(h) = draw_park_miller_uniform(stream_seed(9, h));
  }
  // The storms' peak times start again with the streams.
  reset_peak_time_seed();
}

int32_t& storm_peak_time_seed() { return peak_seed; }

void reset_peak_time_seed() { peak_seed = peak_time_seed_start; }

int32_t peak_time_seed() { return peak_seed; }

}  // namespace molv
