// Elevation bands of an HRU's subbasin as the snow and sublimation steps use
// them: bands count from the first up to the first negative area share, and
// their sums are means over the shares used.
#pragma once

#include <cstdint>

namespace molv {

inline constexpr int32_t max_elevation_bands = 10;

// The HRU's subbasin has elevation bands: the first band has an elevation and
// an area share above 0.
bool hru_uses_elevation_bands(int32_t hru);

// Sum of the area shares of the bands used (bands up to the first negative
// share).
float band_share_sum(int32_t subbasin);

// Takes a depth the canopy intercepted (negative: released) out of the
// bands' precipitation in proportion to it, so that the band-weighted
// precipitation falls by that depth.
void remove_from_band_precipitation(int32_t hru, float depth_mm);

}  // namespace molv
