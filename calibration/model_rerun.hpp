// One more simulation of the whole period in the same process, with the
// model values changed by one parameter set.
#pragma once

#include <cstdint>
#include <vector>

#include "calibration/parameter_change_file.hpp"

namespace molv {

// Closes and reopens every model file, recounts the dimensions, gives the
// state its starting values, reads every input again, applies the parameter
// set (one value per line of the table), derives the model state, writes the
// headers and simulates the period; with summary_flag 1 the end-of-run
// reports follow. run_number is only printed ("simulation " and the number).
void rerun_model(const std::vector<double>& parameter_set, const ParameterChangeTable& table,
                 int32_t run_number, int32_t summary_flag);

}  // namespace molv
