// The master control file "file.cio": the run title, the simulated period,
// the weather options and files, the names of the watershed configuration,
// the basin file and the databases, the special-project and calibration
// modes and the output selections of the run.
#pragma once

#include <cstdint>
#include <span>

#include "common/value_range.hpp"

namespace molv {

// Reads "file.cio" of the working directory line by line, applies its
// defaults and derived values (sub-daily steps, gauge counts, forecast
// cycles, the mixed-exponential rainfall scale, the output column
// selections), opens the input files that the readers after it consume
// (common/file_units.hpp: configuration, forecast, basin, the five
// databases, "lup.dat") and every output file with its fixed header lines,
// and closes "file.cio". Lines 72 to 79 are optional.
//
// Requires the state to be allocated and initialised. Unusable input (a
// missing or short file, a value that cannot be converted, a value outside
// the range of its line (master_control_file_ranges: more than 18 weather
// files, an unknown print or special-project code, a flag other than 0 or
// 1, a first or last day beyond 366, a column code outside its table), a
// day beyond the length of its year, a printed HRU that does not exist, a named input file that
// does not exist, years left out of the output that reach the run's last year, a forecast whose
// start year or day lies outside the run's period) raises InputError naming the file and the line.
void read_master_control_file();

// Scale factor of the mixed-exponential rainfall distribution: 10100 over
// the sum of 10,000 values (-ln u)^exponent, u drawn by the Park-Miller
// generator from a copy of `seed` (the caller's seed is not advanced); 1
// when the sum is not positive. The seed must be a valid Park-Miller seed
// (1 to 2^31 - 2).
float compute_mixed_exponential_rain_scale(const float& exponent, const int32_t& seed);

// The ranges of the master control file's fields, line by line (the text
// fields, the names and the run title, are checked as their ranges say,
// never through check_range).
std::span<const FieldRange> master_control_file_ranges();

}  // namespace molv
