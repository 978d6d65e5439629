// The LH-OAT ranking: the relative change of every score along each step of
// a chain is the partial effect of the parameter the step changed; per
// parameter the maximum, variance and mean over the chains, and the rank by
// the mean.
#pragma once

#include <cstdint>
#include <vector>

#include "state/fixed_text.hpp"

namespace molv {

// Ranks n values from the largest down (rank 1), ties in their order;
// sorted receives the values in descending order, order the position (from
// 1) each sorted value held.
void rank_values(const std::vector<double>& values, std::vector<double>& sorted, int32_t n,
                 std::vector<int32_t>& rank, std::vector<int32_t>& order);

// The partial effect of one step between two scores: 50 |current -
// previous| / (|previous| + |current|), 0 for equal scores.
double lh_oat_partial_effect(double previous, double current);

// Reads "oatpar.out" (cal_work_file_2), "sensobjf.out" (cal_objf_file) and
// "sensrespons.out" (cal_resp_file) from their first record and writes the
// effects, statistics and ranks to the report (cal_report_file) and the
// ranks to "sensresult.out" (cal_result_file).
void analyse_lh_oat_sensitivity(int32_t m, int32_t npar, int32_t nobj, int32_t nresp,
                                const std::vector<FixedText<10>>& names);

}  // namespace molv
