#include "land/water/hru_pond.hpp"

namespace molv {

void simulate_hru_pond() {}

void balance_pond_water_and_loads(int32_t&) {}

}  // namespace molv
