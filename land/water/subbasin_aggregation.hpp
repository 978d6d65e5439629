// Sums the HRUs of a subbasin into the subbasin's day values and, after its
// last HRU, into its storage location (daily and hourly load vectors), with
// the unit hydrograph of hourly runs, "hourq.out" and the monthly sums.
#pragma once

#include <cstdint>

namespace molv {

// Adds the current HRU into the subbasin sums; after the subbasin's last HRU
// completes the subbasin day and writes its storage location cur_cmd_ic.
// Clears the HRU's run-on, pothole inflows and aquifer irrigation at the end.
void aggregate_hrus_into_subbasin();

// Air temperature of one hour (1 to 24) of the HRU's day from a cosine curve
// between the kept minimum (renewed at hour 3) and maximum (renewed at hour 15).
float compute_hourly_air_temperature(int32_t hour, int32_t hru);

}  // namespace molv
