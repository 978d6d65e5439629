// Small helpers shared by the plant and management routines of one HRU.
#pragma once

#include <cstdint>

#include "state/land_cover_types.hpp"
#include "state/model_state.hpp"

namespace molv::crop {

inline bool is_legume(int32_t type) {
  return type >= warm_annual_legume && type <= perennial_legume;
}
inline bool is_annual(int32_t type) {
  return type == warm_annual_legume || type == cool_annual_legume || type == warm_annual ||
         type == cool_annual;
}

// The heat-unit fraction an operation trigger compares with: the crop's
// while it grows, the base-zero fraction of the year otherwise.
inline float trigger_heat_fraction(int32_t j) {
  return hru_growing_flag(j) == 1 ? hru_heat_unit_frac(j) : hru_base0_heat_frac(j);
}

// True when the sums of the printed years take today's values.
inline bool printed_year() { return cur_sim_year > output_skip_years; }

// True when (y, k) lies within the extents of a schedule table.
template <typename A>
inline bool in_table(const A& table, int32_t y, int32_t k) {
  return y >= 1 && y <= table.extent(1) && k >= 1 && k <= table.extent(2);
}

// Plant-database record of the current crop of HRU j; 0 when the slot names
// no record of the database.
inline int32_t current_crop(int32_t j) {
  const int32_t y = hru_rotation_year(j);
  const int32_t k = hru_crop_index(j);
  if (!in_table(sched_plant_id, y, k)) return 0;
  const int32_t p = sched_plant_id(y, k, j);
  return p >= 1 && p <= plant_db_type.extent(1) ? p : 0;
}

// Number of soil layers of HRU j within the layer extent of the state.
inline int32_t layer_count(int32_t j) {
  const int32_t n = hru_soil_layer_count(j);
  const int32_t room = sol_depth_mm.extent(1);
  return n < 0 ? 0 : (n > room ? room : n);
}

// Layer that receives the layer-2 share of an application: layer 1 in a
// profile of a single layer.
inline int32_t second_layer(int32_t j) { return layer_count(j) >= 2 ? 2 : 1; }

}  // namespace molv::crop

namespace molv::crop {

// Pesticide slots in use within the extents of the pesticide arrays.
inline int32_t pest_slots() {
  const int32_t room = hru_foliage_pest_kg_ha.extent(1);
  return num_pest_used < 0 ? 0 : (num_pest_used > room ? room : num_pest_used);
}

// Applies the curve number II an operation line gave, when it gave one.
void apply_operation_curve_number(float cn2, int32_t j);

}  // namespace molv::crop
