// The model state the first simulated day starts from, derived from the
// values the readers stored, in a fixed order.
#pragma once

namespace molv {

// Runs after the watershed configuration with every per-object file and the
// per-subbasin rain nitrogen have been read (at start-up and before every
// calibration rerun, after the parameter changes of the rerun):
//   1. basin_routed_pest, a pesticide-database id, becomes that pesticide's
//      position in the list of pesticides in use (0 when no HRU uses it);
//   2. num_pest_used becomes the number of pesticides in use;
//   3. for every HRU (cur_index) the soil nutrients, then the soil physics
//      with the curve-number coefficients;
//   4. the watershed, subbasin and HRU areas and the drainage areas;
//   5. the HRU shares of the monthly water use;
//   6. the times of concentration, lag factors and channel bank state;
//   7. the ponds and wetlands.
// Every step changes values in place, so it must run once per reading of
// the input. A routed pesticide outside the pesticide database is an input
// error naming the basin parameter file.
void init_model_state();

}  // namespace molv
