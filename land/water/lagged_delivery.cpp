#include "land/water/lagged_delivery.hpp"

namespace molv {

void lag_surface_loads() {}

void lag_lateral_and_tile_flow() {}

}  // namespace molv
