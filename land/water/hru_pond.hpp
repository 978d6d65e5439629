// The current HRU's share of its subbasin's pond: inflow of the drained
// fraction of the HRU's water, sediment and nutrients, rain, seepage to the
// shallow aquifer, evaporation, release over the spillways or toward a
// seasonal target storage, settling, chlorophyll-a and Secchi depth, and the
// return of the released water and loads to the HRU.
#pragma once
#include <cstdint>

namespace molv {

// One day of the pond of cur_hru (nothing but the final limits when the HRU
// drains 1 % of its land or less into a pond).
void simulate_hru_pond();

// Water balance, release and settling of the pond of HRU h, between the
// inflow and the return of simulate_hru_pond.
void balance_pond_water_and_loads(int32_t& h);

}  // namespace molv
