// The route command (code 2): one day of water, sediment and constituents
// through one reach, from storage location inum2 into location ic.
#pragma once

namespace molv {

// Reach cur_cmd_inum1 (reach number = subbasin number), inflow location
// cur_cmd_inum2, output location cur_cmd_ic, spread fraction
// cur_cmd_real_arg. Clears the reach's day values, spreads the fraction of
// the inflow onto the subbasin's land, routes the water (variable storage or
// Muskingum, daily or hourly), exchanges bank storage, routes sediment, runs
// the in-stream water quality, pesticide and bacteria, takes irrigation and
// withdrawals, and writes the outflow location and the reach's day and month
// sums (ch_day_sums, ch_mon_sums, positions in state/reach_sum_slot.hpp).
void route_reach();

}  // namespace molv
