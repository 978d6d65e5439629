// The state put back before a further run of a repeated-run set.
#pragma once

namespace molv {

// Turns the state a finished run left into the start state of the next run:
// clears the run's accumulators, counters and the land, channel and
// reservoir state that starts at 0; puts back what save_initial_state kept
// (the sediment of potholes, ponds, wetlands and reservoirs as silt); starts
// the land-use update schedule again with the areas and sizes it changed;
// gives every reach its channel geometry as read and rebuilds its rating
// table; recomputes the curve numbers of every HRU; reseeds the random
// streams; and rewinds the input series. Called by the main program after
// every run but the last.
void restore_initial_state();

}  // namespace molv
