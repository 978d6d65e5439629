// Save commands of the daily command sequence: the contents of a hydrograph
// storage location written every day to a file of the command's own, opened
// with its header by the watershed configuration reader (input/
// command_files.hpp). Neither command changes the location it writes out:
// the commands after it read the location as it was.
#pragma once

namespace molv {

// Command 9: writes location cur_cmd_ic to save file cur_cmd_inum1 (1 to 10;
// any other number writes nothing), every simulated day, skipped years
// included. cur_cmd_inum2 = 1 with hourly routing writes the 24 hourly
// lines, otherwise one daily line; cur_cmd_inum3 = 0 is the point-discharge
// record layout that the daily and hourly record commands read back, any
// other value the comma-separated layout.
void save_hydrograph_loads();

// Command 14: writes the flow (m3/s) and constituent concentrations of
// location cur_cmd_ic to concentration file cur_cmd_inum1 (1 to 50) after
// the skipped years: cur_cmd_inum2 = 0 daily lines (with hourly routing from
// the sums of the hourly values), 1 hourly lines (hourly routing only),
// 3 monthly and 2 annual means of the daily loads, written on the last day
// of the month or year.
void save_hydrograph_concentrations();

}  // namespace molv
