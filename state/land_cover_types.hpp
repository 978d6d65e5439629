// Land-cover types of the plant database (plant_db_type), which decide how a
// plant grows, fixes nitrogen, goes dormant and is harvested.
#pragma once

#include <cstdint>

namespace molv::crop {

inline constexpr int32_t warm_annual_legume = 1;
inline constexpr int32_t cool_annual_legume = 2;
inline constexpr int32_t perennial_legume = 3;
inline constexpr int32_t warm_annual = 4;
inline constexpr int32_t cool_annual = 5;
inline constexpr int32_t perennial = 6;
inline constexpr int32_t trees = 7;

}  // namespace molv::crop
