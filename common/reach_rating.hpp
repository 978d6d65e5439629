// The hydraulic (rating) table of a reach: cross-section, flow, velocity,
// wave celerity and travel time of the main channel full to its bankfull
// depth and filled to one tenth of it, from the channel's width, depth,
// side slope, slope, roughness and length.
#pragma once

#include <cstdint>

namespace molv {

// Recomputes column `reach` of ch_hydraulic_table (13 entries) from row 2 of
// ch_width_m, ch_slope and ch_manning_n and from ch_bankfull_depth_m,
// ch_length_km and ch_side_slope:
//   1 bankfull cross-section area (m2)   2-4 0
//   5 bankfull flow (m3/s)                6 bottom width (m)   7 bankfull depth (m)
//   8 bankfull velocity (m/s)             9 bankfull wave celerity (m/s)
//  10 bankfull travel time (h)           11-13 velocity, celerity and travel
//                                        time at one tenth of the bankfull depth
// A side slope of 1e-6 or less becomes 2 (8 for the spare grassed-waterway
// slot above max_subbasins) and is written back; when the banks at that
// slope would meet below the bed, the bottom width becomes half the top
// width and the side slope the one that joins them, also written back.
//
// A channel without a positive width and depth has no cross-section: its
// table holds 0 but for the bottom width (the width, at least 0) and the
// depth. A travel time whose celerity is 0 (no flow) is 0, never infinite.
// Every call recomputes the whole column; the reach must lie within the
// channel tables (1 to their extent).
void compute_reach_rating_coefficients(const int32_t& reach);

}  // namespace molv
