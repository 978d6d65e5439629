// Calibration mode 1: the LH-OAT sensitivity analysis from "sensin.dat".
#pragma once

#include <cstdint>

namespace molv {

inline constexpr int32_t max_lh_oat_parameters = 100;

// Reads the interval count m, the step fraction f and the seed from
// "sensin.dat" (cal_control_file; one value per line), replaces a step
// outside (0, 0.5] by 0.5 / m and a seed of 0 by 1969, and echoes them to
// the report. An interval count below 1 is an input error naming the file.
void read_sensitivity_controls(double& step_fraction, int32_t& interval_count, int32_t& seed);

// The whole mode: files, controls, definitions, parameter table, sample,
// m (npar + 1) reruns with their scores, and the ranking.
void run_sensitivity_analysis(int32_t npar, int32_t nobj, int32_t nresp);

}  // namespace molv
