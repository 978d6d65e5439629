// Unit conversions used throughout the model, as named single-precision
// constants (multiply by the constant to go from the first unit to the
// second).
#pragma once

#include <cstdint>

namespace molv::units {

// Time.
inline constexpr float seconds_per_day = 86400.0f;
inline constexpr float seconds_per_hour = 3600.0f;
inline constexpr float minutes_per_day = 1440.0f;
inline constexpr float hours_per_day = 24.0f;
inline constexpr int32_t hours_in_day = 24;  // hours of the hourly vectors

// Area.
inline constexpr float m2_per_ha = 10000.0f;
inline constexpr float ha_per_km2 = 100.0f;
inline constexpr float m2_per_km2 = 1.0e6f;
// A depth of 1 mm over 1 ha is 10 m3.
inline constexpr float m3_per_mm_ha = 10.0f;

// Volume and mass.
inline constexpr float litres_per_m3 = 1000.0f;
inline constexpr float mm_per_m = 1000.0f;
inline constexpr float kg_per_t = 1000.0f;
inline constexpr float g_per_kg = 1000.0f;
inline constexpr float mg_per_kg = 1.0e6f;
inline constexpr float mg_per_g = 1000.0f;
// A load of 1 kg in 1 m3 of water is a concentration of 1000 mg/L.
inline constexpr float mg_per_l_per_kg_per_m3 = 1000.0f;
// A load of 1 t in 1 m3 of water is a concentration of 1e6 mg/L.
inline constexpr float mg_per_l_per_t_per_m3 = 1.0e6f;

// A load of 1 kg in 1 m3 of water is a concentration of 1e6 micrograms/L.
inline constexpr float ug_per_l_per_kg_per_m3 = 1.0e6f;

// Fractions.
inline constexpr float percent_per_fraction = 100.0f;

// Angles. The model's own rounded values: an angle in degrees is divided by
// 57.296 to give radians, and the half-circle of a polar day's sunset hour
// angle is 3.1416, not the exact pi.
inline constexpr float degrees_per_radian = 57.296f;
inline constexpr float half_circle_rad = 3.1416f;

}  // namespace molv::units
