// ParaSol: the SCE-UA search followed by the good-set selection (modes 2
// and 3, mode 3 with the reruns of the good sets and their envelopes), and
// the selection again on the files of an earlier search (mode 6).
#pragma once

#include <cstdint>

namespace molv {

void run_parasol(int32_t npar, int32_t nobj, int32_t nresp);
void rerun_parasol_uncertainty_analysis(int32_t npar, int32_t nobj, int32_t nresp);

}  // namespace molv
