// The sun of a day at a latitude: declination, sunset hour angle, day
// length and the largest radiation the day can bring to the surface. The
// weather of every day and the checks of measured radiation share it.
#pragma once

#include <cstdint>

namespace molv {

struct SunOfDay {
  float sin_declination = 0.0f;
  float cos_declination = 0.0f;
  float day_length_h = 0.0f;
  // The largest possible radiation at the surface on a clear day, MJ/m2.
  float max_radiation_mj_m2 = 0.0f;
};

// The sun of day `day` of the year (a real day number) at the latitude of
// sine `sin_lat` and cosine `cos_lat`.
SunOfDay sun_of_day(float day, float sin_lat, float cos_lat);

// The day's radiation at the top of the atmosphere, MJ/m2, from the
// largest possible at the surface (which is 30/37.59 of it): no radiation
// measured at the surface exceeds it.
inline float extraterrestrial_radiation_mj_m2(float max_radiation_mj_m2) {
  return max_radiation_mj_m2 * 37.59f / 30.0f;
}

}  // namespace molv
