#include "output/column_positions.hpp"

namespace molv {

namespace {

// Line heads: crop code to area (HRU), tag to area (subbasin, reach), tag
// to period (reservoir).
constexpr int32_t hru_head = 43;
constexpr int32_t sub_head = 34;
constexpr int32_t reach_head = 37;
constexpr int32_t reservoir_head = 19;
constexpr int32_t land_field = 10;
constexpr int32_t routing_field = 12;

}  // namespace

int32_t hru_value_first_column(int32_t place, bool all_fixed) {
  // 66 fields of 10, then two of a blank and 10, then three of 10.
  if (all_fixed || place <= 66) return hru_head + 1 + land_field * (place - 1);
  if (place <= 68) return hru_head + 66 * land_field + (land_field + 1) * (place - 67) + 2;
  return hru_head + 66 * land_field + 2 * (land_field + 1) + land_field * (place - 69) + 1;
}

int32_t sub_value_first_column(int32_t place) {
  // 18 fields of 10, one of a blank and 10, then two of 10.
  if (place <= 18) return sub_head + 1 + land_field * (place - 1);
  return sub_head + 18 * land_field + 2 + land_field * (place - 19);
}

int32_t reach_value_first_column(int32_t place) {
  return reach_head + 1 + routing_field * (place - 1);
}

int32_t reservoir_value_first_column(int32_t value) {
  return reservoir_head + 1 + routing_field * (value - 1);
}

}  // namespace molv
