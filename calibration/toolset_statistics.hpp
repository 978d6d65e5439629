// Routines of the calibration toolset that no calibration mode calls: the
// statistics of a series of runs, the counting and listing of matched
// observations, and small numeric helpers.
#pragma once

#include <cstdint>
#include <vector>

#include "calibration/series_definitions.hpp"

namespace molv {

inline constexpr int32_t max_statistics_runs = 2000;

// Per objective function j (column j of the run-value table, run r at
// (j - 1) * 2000 + r - 1): mean and standard deviation of the lower 95 % of
// the runs and of their logarithms, minimum and maximum (from the values
// the vectors hold on entry) and the 5 % value; writes the statistics block
// to the result file (cal_result_file). Fewer than two runs give 0 for the
// means and deviations; a value of 0 or below adds nothing to the
// logarithmic sums.
void write_objective_function_statistics_unused(
    int32_t nruns, int32_t nobj, int32_t unused, const std::vector<double>& run_values,
    std::vector<double>& means, std::vector<double>& log_deviations, std::vector<double>& log_means,
    std::vector<double>& deviations, std::vector<double>& minima, std::vector<double>& maxima,
    std::vector<double>& five_percent);

// Exchange sort into ascending order; equal values keep their order.
void sort_ascending_real8_unused(std::vector<double>& values, int32_t n);

// Per definition the record pairs the objective functions would use.
void count_matched_observations_unused(std::vector<int32_t>& counts,
                                       const std::vector<SeriesDefinition>& defs);

// Lists the weighted differences observed - simulated of the matched
// records of one definition (columns 1 to 14) in "vaores.dat"; a variable
// beyond column 14 lists nothing.
void match_observations_unused(int32_t k, const SeriesDefinition& def, double factor,
                               int32_t& count);

// The polynomial approximation of the complementary error function.
float compute_complementary_error_function_unused(float x);

// Descending exchange sort that keeps, for each place, the position (from
// 1) the value held before.
void sort_descending_with_index_unused(std::vector<double>& values, int32_t n,
                                       std::vector<int32_t>& index);

// Weighted terms of one objective, their form chosen by calibration_mode.
void sum_weighted_objective_terms_unused(
    int32_t n, const std::vector<double>& x, const std::vector<double>& y,
    const std::vector<double>& s4, const std::vector<double>& m4, const std::vector<double>& s3,
    const std::vector<double>& a5, int32_t unused, const std::vector<double>& a6,
    std::vector<double>& terms, const std::vector<double>& weights, double& sum);

}  // namespace molv
