// The single entry into the calibration, sensitivity and uncertainty tools,
// used by the main program when the calibration mode of "file.cio" is above
// 0: their inputs are read before the first day, the tools run after the
// runs and their closing line.
#pragma once

#include <cstdint>

namespace molv {

// Before the first simulated day: opens and counts "changepar.dat",
// "objmet.dat" and "responsmet.dat", then reads and checks every input of
// the method that calibration_mode selects (its parameter changes with
// their units, its definitions, observed series and controls, and the files
// of an earlier run it reads) into calibration_inputs, and closes them. An
// input the method cannot use is an input error, before any table holds a
// day.
void read_calibration_inputs();

// After the runs: runs the method that calibration_mode selects on the
// inputs kept (1 LH-OAT, 2/3 ParaSol, 4 rerun of the best set, 5 reruns of
// the good sets, 6 ParaSol uncertainty analysis again, 8 SUNGLASSES, 9
// SUNGLASSES analysis again; any other mode selects nothing).
void run_calibration();

}  // namespace molv
