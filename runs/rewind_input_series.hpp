// The input series read day by day from files that stay open for the whole
// process, put back to their first data line before a further run.
#pragma once

namespace molv {

// Rewinds the hourly, daily and external daily inflow record files of the
// command table (6, 6 and 9 title lines skipped again), the measured
// precipitation and temperature files (4 lines: titles and gauge
// elevations), the solar-radiation, humidity, wind and potential-ET files
// (1 title line) and the daily outflow files of reservoirs with outflow
// method 3 (1 title line). Files whose names are blank, or that are not
// open, are left alone. A file that ends within its title lines is an
// input error naming it.
void rewind_input_series();

}  // namespace molv
