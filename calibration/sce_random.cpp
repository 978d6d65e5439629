/*
 * Draws uniform and normal deviates from generator state held for the whole process, so callers
 * share one sequence and the order of calls fixes the results. A point is drawn parameter by
 * parameter from either generator and redrawn until it lies within its bounds, while the two bound
 * routines test an existing point or force it inside. The caller's seed variable starts the
 * sequence when negative and is then set to 1.
 */
#include "calibration/sce_random.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "common/input_error.hpp"

namespace molv {

namespace {

struct ShuffledGenerator {
  bool initialised = false;
  int32_t ix1 = 0;
  int32_t ix2 = 0;
  int32_t ix3 = 0;
  std::array<double, 97> table{};
};
ShuffledGenerator uniform_state;

struct PolarState {
  bool held = false;
  double deviate = 0.0;
};
PolarState normal_state;

// The largest intermediate of the three generators, 7141 * 259199 + 54773 = 1850994832, still fits
// int32_t; a larger multiplier or modulus could overflow.
constexpr int32_t m1 = 259200;
constexpr int32_t a1 = 7141;
constexpr int32_t c1 = first_generator_increment;
constexpr int32_t m2 = 134456;
constexpr int32_t a2 = 8121;
constexpr int32_t c2 = 28411;
constexpr int32_t m3 = 243000;
constexpr int32_t a3 = 4561;
constexpr int32_t c3 = 51349;
// 1/259200 and 1/134456 as single-precision values.
const double rm1 = static_cast<double>(1.0f / 259200.0f);
const double rm2 = static_cast<double>(1.0f / 134456.0f);

constexpr int32_t max_redraws = 10000;

}  // namespace

double draw_shuffled_lcg_uniform(int32_t& seed) {
  ShuffledGenerator& g = uniform_state;
  if (seed < 0 || !g.initialised) {
    // Every state stays 0 or more only from a start of 0 to 2^31 - 1.
    if (seed > c1 || seed < -largest_search_seed_magnitude)
      throw std::logic_error("the random generator of the search started with seed " +
                             std::to_string(seed) + ", outside -" +
                             std::to_string(largest_search_seed_magnitude) + " to " +
                             std::to_string(c1));
    g.initialised = true;
    // Seed -1 gives 54774 here and 63107 after the next step. The other two generators start from
    // successive values of this one.
    g.ix1 = (c1 - seed) % m1;
    g.ix1 = (a1 * g.ix1 + c1) % m1;
    g.ix2 = g.ix1 % m2;
    g.ix1 = (a1 * g.ix1 + c1) % m1;
    g.ix3 = g.ix1 % m3;
    for (double& r : g.table) {
      g.ix1 = (a1 * g.ix1 + c1) % m1;
      g.ix2 = (a2 * g.ix2 + c2) % m2;
      r = (static_cast<double>(g.ix1) + static_cast<double>(g.ix2) * rm2) * rm1;
    }
    seed = 1;
  }
  g.ix1 = (a1 * g.ix1 + c1) % m1;
  g.ix2 = (a2 * g.ix2 + c2) % m2;
  g.ix3 = (a3 * g.ix3 + c3) % m3;
  // ix3 lies between 0 and 242999, so j lies between 0 and 96. The third generator picks the
  // stored value to return, and its slot is refilled from the other two, which breaks up their
  // serial order.
  const std::size_t j = static_cast<std::size_t>((97 * g.ix3) / m3);
  const double value = g.table[j];
  g.table[j] = (static_cast<double>(g.ix1) + static_cast<double>(g.ix2) * rm2) * rm1;
  return value;
}

double draw_polar_normal(int32_t& seed) {
  PolarState& p = normal_state;
  if (p.held) {
    p.held = false;
    return p.deviate;
  }
  double v = 0.0;
  double w = 0.0;
  double s = 0.0;
  // Rejects points outside the unit circle, and s = 0, for which the logarithm and the division
  // below have no finite value.
  do {
    const double u1 = draw_shuffled_lcg_uniform(seed);
    const double u2 = draw_shuffled_lcg_uniform(seed);
    v = 2.0 * u1 - 1.0;
    w = 2.0 * u2 - 1.0;
    s = v * v + w * w;
  } while (s >= 1.0 || s == 0.0);
  const double f = std::sqrt(-2.0 * std::log(s) / s);
  // The other deviate of the pair waits here; the next call returns it without drawing or looking
  // at seed.
  p.deviate = v * f;
  p.held = true;
  return w * f;
}

void generate_feasible_point(int32_t n, int32_t method, int32_t& seed, std::vector<double>& x,
                             const std::vector<double>& lower, const std::vector<double>& upper,
                             const std::vector<double>& spread, const std::vector<double>& mean) {
  x.resize(static_cast<std::size_t>(std::max(n, 0)));
  double r = 0.0;
  for (std::size_t j = 0; j < x.size(); ++j) {
    // The count restarts for each parameter. With lower 2, upper 6, mean 2 and spread 1, an r of
    // 0.25 gives 2 + 0.25 * 4 = 3.
    for (int32_t attempt = 1;; ++attempt) {
      if (method == 1) r = draw_shuffled_lcg_uniform(seed);
      if (method == 2) r = draw_polar_normal(seed);
      x[j] = mean[j] + r * spread[j] * (upper[j] - lower[j]);
      if (x[j] >= lower[j] && x[j] <= upper[j]) break;
      if (attempt >= max_redraws) {
        raise_input_error("changepar.dat", 0, std::to_string(j + 1),
                          "no value of the parameter inside its bounds after " +
                              std::to_string(max_redraws) + " draws");
      }
    }
  }
}

int32_t check_bounds(int32_t n, const std::vector<double>& x, const std::vector<double>& lower,
                     const std::vector<double>& upper) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(n, 0)); ++i)
    if (x[i] < lower[i] || x[i] > upper[i]) return 1;
  return 0;
}

void clamp_to_bounds(int32_t n, std::vector<double>& x, const std::vector<double>& lower,
                     const std::vector<double>& upper) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(n, 0)); ++i)
    x[i] = std::min(std::max(x[i], lower[i]), upper[i]);
}

}  // namespace molv
