// SUNGLASSES: the SCE-UA search with the percent biases of every run (mode
// 8), or the runs of an earlier search (mode 9), and the selection of the
// runs whose criterion lies within the limit at which the biases of the
// best runs first straddle the limits of "sunglasmet.in".
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "calibration/calibration_inputs.hpp"

namespace molv {

// Stable ascending sort with the positions the values held before.
void sort_ascending_with_index(std::vector<double>& values, std::vector<int32_t>& index, int32_t n);

// Lower and upper bias limits per objective function from the open
// "sunglasmet.in" (cal_bias_limit_file; none when it is not open). A line
// naming a function that "objmet.dat" does not define is an input error; a
// line whose limits cannot be read is kept in unreadable_lines.
void read_bias_limits(int32_t nobj, BiasLimits& limits);

// The fields of a line of "sunglasmet.in" (I5,2F10.3).
std::span<const FieldRange> bias_limit_file_ranges();

// The selection over runs 1..N from the criterion file (cal_work_file_1),
// the per-run biases (cal_bias_file), objective functions (cal_objf_file)
// and responses (cal_resp_file), with the bias limits read; the selection
// goes to cal_sg_objf_file, cal_goodpar_file and cal_sg_resp_file, the
// report (first a warning for every unreadable limit) to cal_report_file.
void select_sunglasses_sets(int32_t nobj, int32_t npar, int32_t runs,
                            const std::vector<double>& bounds, const std::vector<int32_t>& nobs,
                            int32_t nresp, const BiasLimits& limits);

// Before the first simulated day (modes 8 and 9): the parameter table (with
// its units in mode 8), the definitions, the controls of "sunglasses.in",
// the bias limits, the observed series and, in mode 9, the run files of
// the earlier search, into calibration_inputs; an unusable one is an input
// error.
void read_sunglasses_inputs(int32_t npar, int32_t nobj, int32_t nresp);

// The modes on the inputs kept.

void run_sunglasses(int32_t npar, int32_t nobj, int32_t nresp);
void rerun_sunglasses_uncertainty_analysis(int32_t npar, int32_t nobj, int32_t nresp);

}  // namespace molv
