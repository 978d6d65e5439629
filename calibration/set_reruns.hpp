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
// "responsmet.dat" (at most 40 objective functions, 100 responses).
void read_batch_definitions(ParameterChangeTable& table, CalibrationDefinitions& defs);
// The console lines, the header and the echo of the definitions in the
// report (cal_report_file).
void echo_batch_inputs(const CalibrationDefinitions& defs);
// Both, one after the other.
void read_batch_inputs(ParameterChangeTable& table, CalibrationDefinitions& defs);

// Before the first simulated day (modes 4 and 5): the definitions, the
// parameter table with its units, the observed series and the parameter
// sets of "bestpar.out" (mode 4) or "goodpar.out" (mode 5), into
// calibration_inputs. A missing or empty set file is an input error saying
// which modes write it, so the reruns have at least one set.
void read_set_rerun_inputs();

// The reruns on the inputs kept.
void rerun_best_parameter_set(int32_t npar, int32_t nobj, int32_t nresp);
void rerun_good_parameter_sets(int32_t npar);

}  // namespace molv
