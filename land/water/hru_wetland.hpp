// The current HRU's share of its subbasin's wetland: inflow of the drained
// fraction of the HRU's water, sediment and nutrients, rain, seepage to the
// shallow aquifer, evaporation, release of a tenth of the water above the
// normal level and of all water above the maximum level, settling,
// chlorophyll-a and Secchi depth, and the return of the release to the HRU.
#pragma once

namespace molv {

// One day of the wetland of cur_hru (nothing but the final limits when no
// land drains into it).
void simulate_hru_wetland();

}  // namespace molv
