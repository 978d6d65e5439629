// Calibration-output command of the daily command sequence: the flow and
// constituent concentrations of one hydrograph storage location, written
// after the skipped years to "autocal<n>.out" for the calibration tools,
// which read the lines back by their column positions.
#pragma once

namespace molv {

// Command 16: location cur_cmd_ic to calibration-output file cur_cmd_inum1
// (1 to 70, the files the configuration reader opens; any other number
// writes nothing); cur_cmd_inum2 = 0 daily, 1 hourly (hourly routing only),
// 3 monthly and 2 annual lines. Reads the location without changing it.
void write_calibration_concentrations();

}  // namespace molv
