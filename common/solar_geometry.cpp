#include "common/solar_geometry.hpp"

#include <cmath>

namespace molv {

SunOfDay sun_of_day(float day, float sin_lat, float cos_lat) {
  SunOfDay sun;
  const float dec = std::asin(0.4f * std::sin((day - 82.0f) / 58.09f));
  const float distance_factor = 1.0f + 0.033f * std::cos(day / 58.09f);
  sun.sin_declination = std::sin(dec);
  sun.cos_declination = std::cos(dec);

  // Cosine of the sunset hour angle. At a pole (cosine of the latitude 0)
  // only its sign matters: sun all day, none, or the equinox's half day.
  const float numerator = -std::tan(dec) * sin_lat;
  float c;
  if (cos_lat != 0.0f) {
    c = numerator / cos_lat;
  } else {
    c = numerator > 0.0f ? 2.0f : (numerator < 0.0f ? -2.0f : 0.0f);
  }
  float h;
  if (c > 1.0f) {
    h = 0.0f;  // polar night
  } else if (c < -1.0f) {
    h = 3.1416f;  // polar day
  } else {
    h = std::acos(c);
  }

  sun.day_length_h = 7.6394f * h;
  sun.max_radiation_mj_m2 =
      30.0f * distance_factor *
      (h * sin_lat * sun.sin_declination + std::sin(h) * cos_lat * sun.cos_declination);
  return sun;
}

}  // namespace molv
