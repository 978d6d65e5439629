// Soil water routing of the HRU day: infiltration and irrigation enter the
// top layer, each layer drains its water above field capacity to lateral
// flow and percolation, saturation excess moves on, the bottom layer
// percolates toward the aquifer, tiles drain a perched water table, and soil
// cracks take runoff past the matrix.
#pragma once

#include <cstdint>

namespace molv {

void compute_soil_crack_volume();
void reduce_runoff_by_crack_flow();
void percolate_soil_profile();
void distribute_crack_bypass_flow();
void percolate_soil_layer(int32_t layer);
void push_saturation_excess_upward(int32_t layer);

// Lateral flow and percolation out of one draining layer.
struct LayerDrainage {
  float perc_mm;
  float latq_mm;
  float travel_time_h;
};
LayerDrainage drain_soil_layer(float excess_mm, float drainable_mm, float ksat_mm_h,
                               float thickness_mm, float slope, float slope_length_m,
                               bool bottom_layer, float impervious_gap_m);

}  // namespace molv
