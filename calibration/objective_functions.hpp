// Scoring a run: every objective-function definition pairs the simulated
// series of its location with the observed series by date and reduces the
// pairs to one value by its method; one record per run goes to the per-run
// objective-function file (cal_objf_file).
#pragma once

#include <cstdint>
#include <vector>

#include "calibration/series_definitions.hpp"

namespace molv {

// Mode flags of compute_objective_functions.
namespace scoring_mode {
inline constexpr int32_t values_only = 0;
inline constexpr int32_t with_envelopes = 2;  // then the minimum and maximum envelope files
inline constexpr int32_t with_biases = 3;     // then the percent biases (cal_bias_file)
}  // namespace scoring_mode

// Methods: 1 sum of squares, 2 of log differences, 3 of square-root
// differences, 4 of squares over the pair mean, 5 to 7 the same three on
// the ranked values, 8 percent bias, 9 its absolute value; any other 0.
// Writes the record (I5,100E12.5) of the run number and the values.
void compute_objective_functions(std::vector<double>& values,
                                 const std::vector<SeriesDefinition>& defs, int32_t run_number,
                                 int32_t mode_flag);

// Sums of squared differences of the ranked pairs in the scratch file:
// plain, of logarithms, of square roots.
void compute_ranked_objective_functions(int32_t count, double sums[3]);
// Percent bias (simulated - observed) x 100 / observed of the pairs in the
// scratch file; 0 when the observations add up to 0 (the bias is then
// undefined: the scoring of a run warns of it and marks it in the report).
double compute_percent_bias(int32_t count);
// Population variance of the observations in the scratch file.
double compute_observation_variance(int32_t count, double mean);
// Exchange sort into descending order.
void sort_descending_real8(std::vector<double>& values, int32_t count);

// Number, mean and variance of the observations of each definition that
// take part in its pairing (scratch file "help").
void compute_observation_statistics(std::vector<int32_t>& counts,
                                    const std::vector<SeriesDefinition>& defs,
                                    std::vector<double>& means, std::vector<double>& variances);

}  // namespace molv
