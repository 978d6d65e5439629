// The tile drains of an HRU in its soil profile: the layer that holds them
// and the daily release coefficient of the drained water.
#pragma once

#include <cstdint>

namespace molv {

// Sets hru_drain_layer of HRU j to the first soil layer whose bottom lies
// below hru_drain_depth_mm (0 when the depth is 0 or less or lies below the
// profile), and hru_drain_lag_coef to 1 - exp(-24 / hru_drain_lag_h) for a
// drained HRU with a lag above 0.01 h, else 0. Used by the soil
// initialisation and by a tile-drain practice.
void set_drain_layer_and_lag_coef(const int32_t& hru);

// The release coefficient alone, for the drain layer HRU j already has.
void set_drain_lag_coef(const int32_t& hru);

}  // namespace molv
