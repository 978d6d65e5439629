// The processes of the reservoir command, each working on reservoir
// cur_cmd_inum1, its inflow location cur_cmd_inum2 and the day values of
// state/routing_day.hpp. route_reservoir calls them in a fixed order.
#pragma once

#include <cstdint>

namespace molv {

void reset_reservoir_day();
// True when reservoir r operates in the current month.
bool reservoir_in_operation(int32_t r);
void irrigate_from_reservoir();
void balance_reservoir_water_sediment();
void balance_reservoir_nutrients();
void balance_reservoir_pesticide();

// The release of outflow method 0, 2 or 4 (m3) for a balance volume.
float spillway_release_m3(float volume_m3, float principal_m3, float emergency_m3,
                          float principal_release_m3);
float target_release_m3(float volume_m3, float target_m3, int32_t target_days);
// The seasonal target storage of method 2.
float seasonal_target_m3(int32_t month, int32_t nonflood_begin, int32_t nonflood_end,
                         float principal_m3, float emergency_m3, float soil_water_mm,
                         float soil_water_fc_mm);

}  // namespace molv
