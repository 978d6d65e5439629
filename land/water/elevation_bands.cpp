/*
 * Tells whether an HRU's subbasin has elevation bands, sums their area shares, and passes the
 * canopy's intake or release on to the bands' precipitation.
 */
#include "land/water/elevation_bands.hpp"

#include <algorithm>

#include "state/model_state.hpp"

namespace molv {

bool hru_uses_elevation_bands(int32_t hru) {
  const int32_t s = hru_subbasin(hru);
  if (s < 1 || s > sub_band_fraction.extent(2)) return false;
  return sub_band_elev_m(1, s) > 0.0f && sub_band_fraction(1, s) > 0.0f;
}

float band_share_sum(int32_t subbasin) {
  float weight = 0.0f;
  for (int32_t b = 1; b <= max_elevation_bands; ++b) {
    const float w = sub_band_fraction(b, subbasin);
    if (w < 0.0f) break;
    weight += w;
  }
  return weight;
}

void remove_from_band_precipitation(int32_t hru, float depth_mm) {
  if (depth_mm == 0.0f || !hru_uses_elevation_bands(hru)) return;
  const int32_t s = hru_subbasin(hru);
  const float weight = band_share_sum(s);
  if (!(weight > 0.0f)) return;
  int32_t bands = 0;
  float mean = 0.0f;
  for (int32_t b = 1; b <= max_elevation_bands; ++b) {
    const float w = sub_band_fraction(b, s);
    if (w < 0.0f) break;
    mean += w * hru_band_precip_mm(b, hru);
    bands = b;
  }
  mean /= weight;
  band_weather_clear_flag = 0;
  if (mean > 0.0f) {
    // One factor for the used bands keeps their proportions: a mean of 10 mm with 2 mm intercepted
    // gives 0.8, with 2 mm released 1.2. The floor stops a larger intake from turning
    // precipitation negative.
    const float keep = std::max(0.0f, 1.0f - depth_mm / mean);
    for (int32_t b = 1; b <= bands; ++b) hru_band_precip_mm(b, hru) *= keep;
  } else if (depth_mm < 0.0f) {
    // Dry bands cannot be scaled, so each gains the released depth itself.
    for (int32_t b = 1; b <= bands; ++b) hru_band_precip_mm(b, hru) -= depth_mm;
  }
}

}  // namespace molv
