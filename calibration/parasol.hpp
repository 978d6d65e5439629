// ParaSol: the SCE-UA search followed by the good-set selection (modes 2
// and 3, mode 3 with the reruns of the good sets and their envelopes), and
// the selection again on the files of an earlier search (mode 6).
#pragma once

#include <cstdint>

namespace molv {

// Before the first simulated day (modes 2, 3 and 6): the parameter table
// (with its units in modes 2 and 3), the definitions, the controls of
// "parasolin.dat", the observed series and, in mode 6, the run files of the
// earlier search, into calibration_inputs; an unusable one is an input
// error.
void read_parasol_inputs(int32_t npar, int32_t nobj, int32_t nresp);

// The modes on the inputs kept.
void run_parasol(int32_t npar, int32_t nobj, int32_t nresp);
void rerun_parasol_uncertainty_analysis(int32_t npar, int32_t nobj, int32_t nresp);

}  // namespace molv
