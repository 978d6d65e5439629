// Calibration modes 4 and 5: reruns of the best parameter set(s) of
// "bestpar.out" with the end-of-run summaries, and of every good set of
// "goodpar.out" with the minimum and maximum envelopes of the simulated
// series.
#pragma once

#include <cstdint>

#include "calibration/parameter_change_file.hpp"
#include "calibration/series_definitions.hpp"

namespace molv {

inline constexpr int32_t max_batch_objectives = 40;

// The inputs of the reruns from the open "changepar.dat", "objmet.dat" and
// "responsmet.dat" (at most 40 objective functions, 100 responses), with
// the header and the echo of the definitions in the report.
void read_batch_inputs(ParameterChangeTable& table, CalibrationDefinitions& defs);

void rerun_best_parameter_set(int32_t npar, int32_t nobj, int32_t nresp);
void rerun_good_parameter_sets(int32_t npar);

}  // namespace molv
