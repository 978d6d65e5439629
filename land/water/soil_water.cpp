#include "land/water/soil_water.hpp"

namespace molv {

void compute_soil_crack_volume() {}
void reduce_runoff_by_crack_flow() {}
void percolate_soil_profile() {}
void distribute_crack_bypass_flow() {}
void percolate_soil_layer(int32_t) {}
void push_saturation_excess_upward(int32_t) {}
LayerDrainage drain_soil_layer(float, float, float, float, float, float, bool, float) {
  return {0.0f, 0.0f, 2.0f};
}

}  // namespace molv
