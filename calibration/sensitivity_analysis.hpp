// Calibration mode 1: the LH-OAT sensitivity analysis from "sensin.dat".
#pragma once

#include <cstdint>
#include <span>

#include "common/value_range.hpp"

namespace molv {

inline constexpr int32_t max_lh_oat_parameters = 100;

// The three values of "sensin.dat", one a line (free form).
std::span<const FieldRange> sensitivity_control_file_ranges();

// Reads the interval count m, the step fraction f and the seed from
// "sensin.dat" (cal_control_file; one value per line), replacing a step
// outside (0, 0.5] by 0.5 / m and a seed of 0 by 1969. An interval count
// below 1 is an input error naming the file; the line it stands on goes to
// `interval_line` when given.
void read_sensitivity_controls(double& step_fraction, int32_t& interval_count, int32_t& seed,
                               int32_t* interval_line = nullptr);

// Announces the analysis on the console and echoes the controls to the
// report (cal_report_file).
void report_sensitivity_controls(const double& step_fraction, const int32_t& interval_count,
                                 const int32_t& seed);

// Before the first simulated day: the controls, the definitions, the
// parameter table with its units and the observed series of the mode, into
// calibration_inputs; an unusable one is an input error, as is an interval
// count whose m (npar + 1) runs exceed the 99999 that the run numbers of
// the per-run records hold.
void read_sensitivity_inputs(int32_t npar, int32_t nobj, int32_t nresp);

// The whole mode on the inputs kept: files, echo of the inputs, sample,
// m (npar + 1) reruns with their scores, and the ranking.
void run_sensitivity_analysis(int32_t npar, int32_t nobj, int32_t nresp);

}  // namespace molv
