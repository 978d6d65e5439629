// Latin-hypercube one-factor-at-a-time sampling: m Latin-hypercube points
// in the unit cube of the parameters, and around each a chain of npar steps
// that changes one parameter after another by the step fraction.
#pragma once

#include <cstdint>
#include <vector>

namespace molv {

// The uniform generator of the sampling: state (69069 state + 1) mod 2^32,
// the upper 24 bits over 2^24; a value in [0, 1 - 2^-24].
float draw_lcg_uniform(int32_t& seed);

// A uniformly random permutation of 1..n into perm[0..n-1] (n draws).
void draw_random_permutation(std::vector<int32_t>& perm, int32_t n, int32_t& seed);

// Draws the m x npar Latin-hypercube points (bounds: lower, upper of each
// parameter), writes "lathyppar.out" (cal_work_file_1), then builds the
// chains into "oatpar.out" (cal_work_file_2) and the parameter sets into
// "senspar.out" (cal_par_file).
void sample_latin_hypercube(int32_t npar, int32_t m, int32_t& seed,
                            const std::vector<double>& bounds, double step_fraction);

// The chains around the points lh_points (m x npar, point j at row j - 1).
void generate_oat_perturbations(const std::vector<double>& lh_points, int32_t m, int32_t npar,
                                const std::vector<double>& bounds, double step_fraction,
                                int32_t& seed);

}  // namespace molv
