// Potholes: closed depressions of a pothole HRU that collect its rain and a
// share of the runoff, sediment and runoff nitrate of the HRUs mapped to it,
// spill above their maximum volume, seep into the pothole HRU's soil,
// evaporate, drain through tiles or empty on a release day, and let sediment
// settle and nitrate decay.
#pragma once

namespace molv {

// One day of cur_hru's part in its pothole (pot_inflow_fraction > 0): an HRU
// mapped to another HRU's pothole sends its share there; the pothole HRU adds
// its rain and runs the pothole's day. Does nothing for an HRU whose pothole
// HRU number is below 1.
void simulate_hru_pothole();

}  // namespace molv
