// The run header: the first part of "input.std" (identification block, run
// length, watershed area, random seeds, weather sources, the evapotranspiration
// method and the rainfall, runoff, routing, channel and in-stream options),
// the opening lines of "output.std" (and "output2.std"), the column caption of
// "hyd.out" and the header of "chan.deg".
#pragma once

namespace molv {

// Reads the local date and time from the system clock into run_date_time:
// 1 year, 2 month, 3 day of the month, 4 difference from universal time in
// minutes, 5 hour, 6 minute, 7 second, 8 milliseconds. Every header of the
// set-up prints these values (elements 4 and 8 are printed nowhere).
void read_run_date_time();

// Reads the clock (read_run_date_time), then writes the run header of
// "input.std", the opening lines of "output.std" and, for special-project
// code 1, of "output2.std", the caption of "hyd.out" and the header of
// "chan.deg". The files must be open (open_output_files), "file.cio", the
// basin file and the watershed configuration read and the random streams
// seeded. Runs once per set-up and again before every calibration rerun;
// the input summary (write_input_summary_tables) continues "input.std" and
// "chan.deg" directly after it.
void write_run_headers();

}  // namespace molv
