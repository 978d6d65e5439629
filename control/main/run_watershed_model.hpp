#pragma once

namespace molv {

// The whole life of the process: banner, set-up, runs, close, calibration.
void run_watershed_model();

}  // namespace molv
