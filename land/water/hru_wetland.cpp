#include "land/water/hru_wetland.hpp"

namespace molv {

void simulate_hru_wetland() {}

}  // namespace molv
