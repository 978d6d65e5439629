// Canopy interception and the snow pack of the HRU day: the canopy holds
// water up to a capacity growing with the leaf area; snow falls on cold days,
// the pack temperature lags the air, and the pack melts with a seasonal melt
// factor and a snow-cover curve, for the HRU or for its elevation bands.
#pragma once

#include <cstdint>

namespace molv {

void compute_canopy_interception();
void simulate_snowpack();

// Melt factor of a day of the year from the 21 June and 21 December factors.
float melt_factor_mm_c(int32_t day, float factor_jun, float factor_dec);

// Snowmelt of a pack: potential melt from the lagged pack temperature and
// the day's maximum, reduced by the cover curve below full cover, at most the
// snow present.
float snowmelt_mm(float snow_mm, float pack_temp_c, float tmax_c, float melt_base_c,
                  float melt_factor, float full_cover_mm, float cover_c1, float cover_c2);

}  // namespace molv
