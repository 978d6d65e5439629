// Lag stores between an HRU and the main channel: today's loads join the
// HRU's store, a fixed fraction of the store is delivered today and the rest
// waits. Both routines act on cur_hru.
#pragma once

namespace molv {

// Sediment and its classes, sediment-bound and dissolved nutrients of the
// surface runoff, runoff bacteria and runoff pesticides.
void lag_surface_loads();

// Lateral flow and its nitrate, tile flow and the pesticide of lateral flow.
void lag_lateral_and_tile_flow();

}  // namespace molv
