// The input series read day by day, read through before the first day: a
// wrong value or date anywhere in the run's period ends the run before any
// day is simulated and before any output file is created.
#pragma once

namespace molv {

// Reads every record the run will read from the files that are read day by
// day, for every day of the period in order, as the day's readers read
// them, with every value and date checked: the measured weather files of
// the kinds measured (up to the first day of a forecast period, which
// generates them) and the PET file; the hourly, daily and external daily
// inflow record files of the command table, each in as many commands as
// name its record; the measured daily outflow of every reservoir with
// outflow method 3, from its first day of operation. An input the run
// cannot use raises InputError naming the file, the line and the value; a
// relative humidity above 1 is warned of once. Then every series file is
// put back after its title lines (rewind_input_series), and the calendar,
// the readers' first-call flags and the pending inflow records are as they
// were, so the run reads the files as if they had not been read.
void check_input_series();

}  // namespace molv
