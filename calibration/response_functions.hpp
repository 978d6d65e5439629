// Responses of a run: summary values of the simulated series alone (the
// mean of a column, or the share of records below a threshold), one record
// per run to the per-run response file (cal_resp_file).
#pragma once

#include <cstdint>
#include <vector>

#include "calibration/series_definitions.hpp"

namespace molv {

// Methods: 1 mean of the record values, 2 percentage of records below the
// threshold; any other 0. A load definition converts daily and hourly
// records (concentration x flow x 0.0864, tonnes per day); monthly and
// annual records are amounts per day already. Thresholds below 1e-6 are set
// to 0 in the caller's table. Writes (I5,40E12.5) (all responses on one
// line when there are more) of the run number and the values, which are
// also returned.
void compute_response_functions(std::vector<double>& thresholds,
                                const std::vector<SeriesDefinition>& defs, int32_t run_number,
                                std::vector<double>& values);

}  // namespace molv
