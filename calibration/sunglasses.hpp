// SUNGLASSES: the SCE-UA search with the percent biases of every run (mode
// 8), or the runs of an earlier search (mode 9), and the selection of the
// runs whose criterion lies within the limit at which the biases of the
// best runs first straddle the limits of "sunglasmet.in".
#pragma once

#include <cstdint>
#include <vector>

namespace molv {

// Stable ascending sort with the positions the values held before.
void sort_ascending_with_index(std::vector<double>& values, std::vector<int32_t>& index, int32_t n);

// The selection over runs 1..N from the criterion file (cal_work_file_1),
// the per-run biases (cal_bias_file), objective functions (cal_objf_file)
// and responses (cal_resp_file), with the limits of cal_bias_limit_file;
// the selection goes to cal_sg_objf_file, cal_goodpar_file and
// cal_sg_resp_file, the report to cal_report_file.
void select_sunglasses_sets(int32_t nobj, int32_t npar, int32_t runs,
                            const std::vector<double>& bounds, const std::vector<int32_t>& nobs,
                            int32_t nresp);

void run_sunglasses(int32_t npar, int32_t nobj, int32_t nresp);
void rerun_sunglasses_uncertainty_analysis(int32_t npar, int32_t nobj, int32_t nresp);

}  // namespace molv
