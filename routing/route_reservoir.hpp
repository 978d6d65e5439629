// The reservoir command (code 3): one day of water, sediment, nutrients and
// pesticide through one reservoir, from storage location inum2 into ic.
#pragma once

#include <cstdint>
#include <span>

#include "common/value_range.hpp"

namespace molv {

// Reservoir cur_cmd_inum1, inflow location cur_cmd_inum2, output location
// cur_cmd_ic. Before its first month of operation the reservoir passes its
// inflow on unchanged; from then on it serves its irrigating HRUs, balances
// water and sediment, nutrients and pesticide, sends its seepage to the
// shallow aquifers of its subbasin, fills the output location, adds the day
// into res_mon_sums (positions in state/reach_sum_slot.hpp) and writes the
// daily reservoir line.
void route_reservoir();

// The measured daily outflow file of outflow method 3 (one line a day from
// the reservoir's first day of operation).
std::span<const FieldRange> reservoir_daily_outflow_file_ranges();

// Reads the day's line of the measured daily outflow file of reservoir r
// (outflow method 3) as the day's balance does, held to its range; a file
// that ends before it is an input error naming the file and the day.
void check_measured_outflow_of_day(int32_t r);

}  // namespace molv
