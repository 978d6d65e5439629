// Named positions of the N and P forms the bank storage of a reach holds
// with its water, and the channel bed keeps where the reach's water dried
// (first index of ch_bank_load_kg, reach_bank_return_kg and
// ch_bed_residue_kg).
#pragma once

#include <cstdint>

namespace molv {

namespace bank_form {
inline constexpr int32_t org_n = 1;  // organic N, kg
inline constexpr int32_t nh4 = 2;    // ammonium N, kg
inline constexpr int32_t no2 = 3;    // nitrite N, kg
inline constexpr int32_t no3 = 4;    // nitrate N, kg
inline constexpr int32_t org_p = 5;  // organic P, kg
inline constexpr int32_t min_p = 6;  // mineral P, kg
inline constexpr int32_t count = 6;
}  // namespace bank_form

}  // namespace molv
