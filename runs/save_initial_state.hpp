// The initial state of a set of repeated runs (special-project code 1, or
// several forecast cycles): what a run changes and the restore cannot set to
// a fixed start value, copied once before the first run.
#pragma once

namespace molv {

// Copies the calendar year and the five weather-source codes, the random
// cycling code, four basin totals and every live array of a backup pair
// (state/defs/backups.def) into the backups. Called once per process, by
// the main program, before the first of several runs.
void save_initial_state();

}  // namespace molv
