/*
 * Generates the parameter sets of the sensitivity runs. sample_latin_hypercube spreads m points
 * over the unit cube and passes them to generate_oat_perturbations, which walks a chain of npar
 * steps from each one and writes m * (npar + 1) numbered sets. One seed runs through all the
 * draws, so their order is part of the result: a draw added or moved changes what follows. The
 * points stay in unit coordinates until write_parameter_set scales them to the bounds.
 */
#include "calibration/lhoat_sampling.hpp"

#include <span>

#include "calibration/calibration_roles.hpp"
#include "common/text_output.hpp"

namespace molv {

float draw_lcg_uniform(int32_t& seed) {
  uint32_t state = static_cast<uint32_t>(seed);
  state = 69069u * state + 1u;  // modulo 2^32 by unsigned wrap-around
  seed = static_cast<int32_t>(state);
  // A float holds 24 bits exactly, so the quotient cannot round up to 1. Seed 0 gives state 1 and
  // returns 0.
  return static_cast<float>(state >> 8) / 16777216.0f;
}

void draw_random_permutation(std::vector<int32_t>& perm, int32_t n, int32_t& seed) {
  perm.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
  std::vector<char> taken(perm.size(), 0);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t free_slots = n - i + 1;
    const float u = draw_lcg_uniform(seed);
    // Picks the k-th slot still free. With 4 free and u = 0.6, k = 2 + 1 = 3. A k beyond the free
    // slots would match none and leave a 0 in perm, hence the limit.
    int32_t k = static_cast<int32_t>(static_cast<float>(free_slots) * u) + 1;
    if (k > free_slots) k = free_slots;
    int32_t seen = 0;
    for (int32_t slot = 1; slot <= n; ++slot) {
      if (taken[static_cast<std::size_t>(slot - 1)]) continue;
      if (++seen == k) {
        taken[static_cast<std::size_t>(slot - 1)] = 1;
        perm[static_cast<std::size_t>(i - 1)] = slot;
        break;
      }
    }
  }
}

namespace {

const Layout<Int, Run<Real>> parameter_set_record("(I5,100E12.5)");

void write_parameter_set(int32_t& run, const std::vector<double>& unit_point,
                         const std::vector<double>& bounds, std::vector<double>& values) {
  for (std::size_t i = 0; i < unit_point.size(); ++i) {
    const double lower = bounds[2 * i];
    const double upper = bounds[2 * i + 1];
    // Bounds 10 and 30 turn 0.25 into 15.
    values[i] = lower + (upper - lower) * unit_point[i];
  }
  ++run;
  cal_par_file.write(parameter_set_record, run, std::span<const double>(values));
}

}  // namespace

const Layout<Int, Run<Real>> latin_hypercube_record("(I4,100F12.5)");

void sample_latin_hypercube(int32_t npar, int32_t m, int32_t& seed,
                            const std::vector<double>& bounds, double step_fraction) {
  console_output().write_list("starting sampling", "\t", " ....");
  const std::size_t mm = static_cast<std::size_t>(std::max(m, 0));
  const std::size_t np = static_cast<std::size_t>(std::max(npar, 0));
  std::vector<double> lh_points(mm * np, 0.0);  // point j, parameter i at (j - 1) * npar + i - 1
  std::vector<int32_t> perm;
  for (std::size_t i = 0; i < np; ++i) {
    draw_random_permutation(perm, m, seed);
    for (std::size_t j = 0; j < mm; ++j) {
      const float u = draw_lcg_uniform(seed);
      // perm[j] is the interval, u the place in it: with m = 5, interval 3 and u = 0.5 the point
      // lies at 2.5 / 5 = 0.5. As perm is a permutation, each parameter has one point per
      // interval.
      const float v = (static_cast<float>(perm[j]) - 1.0f + u) / static_cast<float>(m);
      lh_points[j * np + i] = static_cast<double>(v);
    }
  }
  for (std::size_t j = 0; j < mm; ++j) {
    const int32_t interval = perm.empty() ? 0 : perm[j];
    cal_work_file_1.write(latin_hypercube_record, interval,
                          std::span<const double>(lh_points.data() + j * np, np));
  }
  generate_oat_perturbations(lh_points, m, npar, bounds, step_fraction, seed);
}

const Layout<Int, Int, Run<Real>> chain_record("(2I4,200E12.5)");

void generate_oat_perturbations(const std::vector<double>& lh_points, int32_t m, int32_t npar,
                                const std::vector<double>& bounds, double step_fraction,
                                int32_t& seed) {
  const std::size_t np = static_cast<std::size_t>(std::max(npar, 0));
  std::vector<double> point(np, 0.0);
  std::vector<double> values(np, 0.0);
  std::vector<int32_t> order;
  int32_t run = 0;
  for (int32_t j = 1; j <= m; ++j) {
    cal_work_file_2.write_list("loop", j);
    for (std::size_t i = 0; i < np; ++i)
      point[i] = lh_points[static_cast<std::size_t>(j - 1) * np + i];
    cal_work_file_2.write(chain_record, 1, 0, std::span<const double>(point));
    write_parameter_set(run, point, bounds, values);
    draw_random_permutation(order, npar, seed);
    for (int32_t k = 1; k <= npar; ++k) {
      const float u = draw_lcg_uniform(seed);
      const double direction = u > 0.5f ? 1.0 : -1.0;
      const int32_t q = order[static_cast<std::size_t>(k - 1)];
      // A reference into point, so a change stays for the remaining steps of the chain.
      double& x = point[static_cast<std::size_t>(q - 1)];
      float c = static_cast<float>(x + direction * step_fraction);
      // A step that would leave the unit range goes the other way: 0.97 + 0.05 is replaced by
      // 0.92. With a step fraction above 0.5 both ways can lead outside.
      if (c < 0.0f || c > 1.0f) c = static_cast<float>(x - direction * step_fraction);
      x = static_cast<double>(c);
      cal_work_file_2.write(chain_record, k + 1, q, std::span<const double>(point));
      write_parameter_set(run, point, bounds, values);
    }
  }
}

}  // namespace molv
