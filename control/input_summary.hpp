// The input summary of "input.std": the watershed as it was read and
// initialised, in one subbasin table, five HRU tables and one table of the
// tributary and main channels; and the initial dimensions of every reach in
// "chan.deg".
#pragma once

namespace molv {

// Appends the input summary tables to "input.std" and the initial channel
// dimensions of the route commands' reaches to "chan.deg", directly after
// the run header (write_run_headers). Runs after the model initialisation
// (curve numbers, soil water and times of concentration are printed), once
// per set-up and again before every calibration rerun. Reads nothing from a
// file. A count above its array's extent, or an index of the state that
// names no entry (a stream, crop slot or first HRU), is a fault of the
// program and raises std::logic_error before anything is read past an array.
void write_input_summary_tables();

}  // namespace molv
