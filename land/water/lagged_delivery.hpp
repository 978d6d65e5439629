// Lag stores between an HRU and the main channel: today's loads join the
// HRU's store, a fixed fraction of the store is delivered today and the rest
// waits. Both routines act on cur_hru.
#pragma once

#include <cstdint>

namespace molv {

// Positions in the surface lag store of an HRU.
namespace surf_lag {
constexpr int32_t sediment_t = 2;
constexpr int32_t org_n = 3;
constexpr int32_t org_p = 4;
constexpr int32_t surq_no3 = 5;
constexpr int32_t surq_solp = 6;
constexpr int32_t active_min_p = 7;
constexpr int32_t stable_min_p = 8;
constexpr int32_t bact_lp_sol = 9;
constexpr int32_t bact_p_sol = 10;
constexpr int32_t bact_lp_sorbed = 11;
constexpr int32_t bact_p_sorbed = 12;
constexpr int32_t sand_t = 13;
constexpr int32_t silt_t = 14;
constexpr int32_t clay_t = 15;
constexpr int32_t small_agg_t = 16;
constexpr int32_t large_agg_t = 17;
}  // namespace surf_lag

// Positions in the pesticide lag store.
namespace pest_lag {
constexpr int32_t surq_sol = 1;
constexpr int32_t surq_sorbed = 2;
constexpr int32_t latq = 3;
}  // namespace pest_lag

// Positions in the lateral lag store.
namespace lat_lag {
constexpr int32_t latq_mm = 1;
constexpr int32_t latq_no3 = 2;
constexpr int32_t tile_mm = 3;
}  // namespace lat_lag

// Sediment and its classes, sediment-bound and dissolved nutrients of the
// surface runoff, runoff bacteria and runoff pesticides.
void lag_surface_loads();

// Lateral flow and its nitrate, tile flow and the pesticide of lateral flow.
void lag_lateral_and_tile_flow();

}  // namespace molv
