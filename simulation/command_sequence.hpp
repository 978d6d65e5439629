// The daily interpreter of the watershed configuration: the command table
// is walked once per simulated day in file order, each command reading
// storage locations written earlier the same day (or, further down the
// list, yesterday) and writing its own, so the file order is the order of
// computation from the headwaters to the outlet.
//
// Storage location: 33 daily variables per location (hyd_storage), in this
// slot order: 1 water temperature (deg C), 2 water (m3), 3 sediment (t),
// 4 organic N, 5 organic P, 6 nitrate N, 7 mineral P (kg), 8 to 10 unused,
// 11 soluble and 12 sorbed pesticide (mg), 13 chlorophyll-a, 14 ammonium N,
// 15 nitrite N, 16 CBOD, 17 dissolved oxygen (kg), 18 persistent and
// 19 less-persistent bacteria (concentrations in the location's water),
// 20 to 22 conservative metals (kg), 23 sand, 24 silt, 25 clay, 26 small
// aggregates, 27 large aggregates, 28 gravel (t), 29 to 33 unused; the same
// variables per hour in hyd_storage_hourly (hourly routing), and eight run
// totals per location in hyd_storage_running_sum (water, sediment, organic
// N, organic P, nitrate, mineral P, soluble and sorbed pesticide).
#pragma once

namespace molv {

// Executes every row of the command table for the day, up to the first row
// with code 0: copies the row into the cur_cmd_ scalars, runs the command of
// its code and, after the route, reservoir, add and record commands (codes
// 2, 3, 5, 6, 7, 8, 10, 11), adds the location's water, sediment, nutrients
// and pesticides to its running sums. Code 15 and codes outside 0 to 16 do
// nothing.
void run_command_sequence();

}  // namespace molv
