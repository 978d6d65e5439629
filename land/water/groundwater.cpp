#include "land/water/groundwater.hpp"

namespace molv {

void simulate_groundwater() {}
void compute_water_table_depth() {}
AquiferDay aquifer_day(float, float, float, float, float, float, float, float, float,
                       float shallow_mm, float, float, float, float, float, float water_table_m) {
  return {0.0f, 0.0f, 0.0f, 0.0f, shallow_mm, water_table_m};
}

}  // namespace molv
