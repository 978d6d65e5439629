// The single entry into the calibration, sensitivity and uncertainty tools,
// called by the main program after its runs and its closing line when the
// calibration mode of "file.cio" is above 0.
#pragma once

#include <cstdint>

namespace molv {

// Opens and counts "changepar.dat", "objmet.dat" and "responsmet.dat", then
// runs the method that calibration_mode selects (1 LH-OAT, 2/3 ParaSol, 4
// rerun of the best set, 5 reruns of the good sets, 6 ParaSol uncertainty
// analysis again, 8 SUNGLASSES, 9 SUNGLASSES analysis again; any other mode
// selects nothing).
void run_calibration();

}  // namespace molv
