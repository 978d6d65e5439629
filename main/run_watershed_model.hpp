#pragma once

namespace molv {

// The identification of this version of the program: the first line of
// the table headers, and what `molv --version` prints.
inline constexpr const char* program_identification = "MOLV  Sept '05 VERSION2005";

// The whole life of the process: banner, set-up, runs, close, calibration.
// Returns the exit status of the process.
int run_watershed_model();

}  // namespace molv
