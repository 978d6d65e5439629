// Shared parts of the day of a pond or a wetland: the surface area of the
// water, the nutrient settling season and the algae of the water body.
#pragma once
#include <cstdint>

namespace molv {

// Surface area (ha) of a water body of volume_m3 on the curve
// area = coefficient x volume ^ exponent; 0 for an empty one.
float impoundment_area_ha(const float& area_coef, const float& area_exp, const float& volume_m3);

// Column of the nutrient settling rates: 1 when start <= month <= end, else
// 2 (the season does not wrap over the year end).
int32_t nutrient_settling_column(const int32_t& start_month, const int32_t& end_month,
                                 const int32_t& month);

// Chlorophyll-a (mg/m3) of water with the total phosphorus concentration
// p_mg_m3; 0 at 1e-4 or less.
float chlorophyll_a_mg_m3(const float& chla_coef, const float& p_mg_m3);

// Secchi depth (m) at a chlorophyll-a concentration (mg/m3); 0 at 1e-4 or less.
float secchi_depth_m(const float& secchi_coef, const float& chla_mg_m3);

// The limits that end every pond and wetland step of HRU h: its water yield
// is never negative, and a negative sediment yield is cleared with its size
// classes.
void limit_hru_yields(int32_t h);

}  // namespace molv
