#include "common/random_draws.hpp"

#include <cmath>

namespace molv {

float draw_park_miller_uniform(int32_t& seed) {
  // Schrage's factorisation of 2^31 - 1 = 16807 x 127773 + 2836 keeps every
  // intermediate value inside 32 bits, whatever the seed.
  constexpr int32_t multiplier = 16807;
  constexpr int32_t modulus = 2147483647;
  constexpr int32_t quotient = 127773;
  constexpr int32_t remainder = 2836;
  const int32_t k = seed / quotient;
  int32_t next = multiplier * (seed - quotient * k) - remainder * k;
  if (next < 0) next += modulus;
  seed = next;
  // The scale is the ten-digit constant, applied in double precision and
  // rounded once, so that the largest seeds give exactly 1.
  return static_cast<float>(static_cast<double>(next) * 4.656612875e-10);
}

float draw_box_muller_normal(const float& u1, const float& u2) {
  return std::sqrt(-2.0f * std::log(u1)) * std::cos(6.283185f * u2);
}

namespace {
// The square root of the triangular inversion; a value of 0 or below, which
// rounding can give at the ends of the range, is taken as 0.
float root_or_zero(float v) { return v > 0.0f ? std::sqrt(v) : 0.0f; }

float hold_within_fraction_limits(float r) {
  if (r >= 1.0f) r = 0.99f;
  if (r <= 0.0f) r = 0.001f;
  return r;
}
}  // namespace

float draw_triangular(const float& minimum, const float& mode, const float& maximum,
                      int32_t& seed) {
  const float a = minimum;
  const float b = mode;
  const float c = maximum;
  const float u = draw_park_miller_uniform(seed);
  const float range = c - a;
  if (range == 0.0f) return hold_within_fraction_limits(b);

  const float below_mode = (b - a) / range;
  float x;
  if (u <= below_mode) {
    x = a + root_or_zero(u * range * (b - a));
  } else {
    const float above = c - b;
    x = c - root_or_zero(above * above - above * (u * range - (b - a)));
  }

  // Rescaled by mode / mean; a mean of 0 (only reachable with a negative
  // minimum) gives no defined ratio and the draw is taken as 0.
  const float mean = (a + b + c) / 3.0f;
  const float r = mean == 0.0f ? 0.0f : x * b / mean;
  return hold_within_fraction_limits(r);
}

}  // namespace molv
