#pragma once

#include <cstdint>

// Where each value of a table line starts: the first character (counted
// from 1) of the field of the value at place i of the line of selected
// values (daily, monthly and yearly lines; the average-annual lines of the
// HRU, subbasin and reach tables differ only in the period field, which has
// the same width). The column-position files "hru.dat", "sub.dat",
// "rch.dat" and "rsv.dat" are written from these.
namespace molv {

// HRU line; `all_fixed` for the special-project code 2 layout, whose values
// are all F10.3 fields.
int32_t hru_value_first_column(int32_t place, bool all_fixed);
int32_t sub_value_first_column(int32_t place);
int32_t reach_value_first_column(int32_t place);
// Reservoir line: value c (1 to 41) in table order.
int32_t reservoir_value_first_column(int32_t value);

}  // namespace molv
