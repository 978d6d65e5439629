// Positions in the period-sum vectors of subbasins (sub_mon_sums,
// sub_yr_sums, sub_aa_sums; 21 x subbasin). After the skipped years the
// subbasin aggregation adds the subbasin's day values, after its last HRU,
// into sub_mon_sums; the close-outs carry them on. Depths in mm and loads in
// kg per ha of subbasin; positions 18 to 21 are never filled.
#pragma once

#include <cstdint>

namespace molv {

namespace sub_sum_slot {
inline constexpr int32_t precip_mm = 1;
inline constexpr int32_t snowmelt_mm = 2;
inline constexpr int32_t surq_mm = 3;  // surface runoff to the channel
inline constexpr int32_t wyld_mm = 4;  // water yield
inline constexpr int32_t pet_mm = 5;
inline constexpr int32_t et_mm = 6;
inline constexpr int32_t sed_t_ha = 7;  // sediment of the day / subbasin area in ha
inline constexpr int32_t sed_org_n_kg_ha = 8;
inline constexpr int32_t sed_org_p_kg_ha = 9;
inline constexpr int32_t surq_no3_kg_ha = 10;
inline constexpr int32_t surq_solp_kg_ha = 11;
inline constexpr int32_t gw_q_mm = 12;
inline constexpr int32_t perc_mm = 13;
inline constexpr int32_t sed_min_p_kg_ha = 14;  // active + stable mineral P with sediment
inline constexpr int32_t latq_mm = 15;
inline constexpr int32_t latq_no3_kg_ha = 16;
inline constexpr int32_t gw_no3_kg_ha = 17;
inline constexpr int32_t filled = 17;  // positions 18 to count stay 0
inline constexpr int32_t count = 21;
}  // namespace sub_sum_slot

}  // namespace molv
