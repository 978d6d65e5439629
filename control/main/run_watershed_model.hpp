#pragma once

namespace molv {

// The whole life of the process: banner, set-up, runs, close, calibration.
// Returns the exit status of the process.
int run_watershed_model();

}  // namespace molv
