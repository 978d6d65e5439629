// Positions in the period-sum vectors of reaches and reservoirs.
//
// ch_day_sums(k, r) holds the 59 values of reach r's day in the order of the
// reach table (values 1 to 42) and the sediment table (5, 6 and 43 to 59).
// ch_mon_sums, ch_yr_sums and ch_aa_sums keep their own order (reach_mon_slot);
// the bed pesticide of the day (day value 37) is a state and is not summed.
// res_mon_sums, res_yr_sums and res_aa_sums hold 41 reservoir values
// (res_sum_slot).
#pragma once

#include <cstdint>

namespace molv {

// Day values of a reach (ch_day_sums). Flows in m3/s, sediment in t, loads
// in kg, pesticide in mg, bacteria in counts, concentrations in mg/L.
namespace reach_day_slot {
inline constexpr int32_t flow_in_cms = 1;
inline constexpr int32_t flow_out_cms = 2;
inline constexpr int32_t evap_cms = 3;
inline constexpr int32_t trans_loss_cms = 4;
inline constexpr int32_t sed_in_t = 5;
inline constexpr int32_t sed_out_t = 6;
inline constexpr int32_t sed_conc_mg_l = 7;
inline constexpr int32_t orgn_in_kg = 8;
inline constexpr int32_t orgn_out_kg = 9;
inline constexpr int32_t orgp_in_kg = 10;
inline constexpr int32_t orgp_out_kg = 11;
inline constexpr int32_t no3_in_kg = 12;
inline constexpr int32_t no3_out_kg = 13;
inline constexpr int32_t nh4_in_kg = 14;
inline constexpr int32_t nh4_out_kg = 15;
inline constexpr int32_t no2_in_kg = 16;
inline constexpr int32_t no2_out_kg = 17;
inline constexpr int32_t minp_in_kg = 18;
inline constexpr int32_t minp_out_kg = 19;
inline constexpr int32_t chla_in_kg = 20;
inline constexpr int32_t chla_out_kg = 21;
inline constexpr int32_t cbod_in_kg = 22;
inline constexpr int32_t cbod_out_kg = 23;
inline constexpr int32_t disox_in_kg = 24;
inline constexpr int32_t disox_out_kg = 25;
inline constexpr int32_t sol_pest_in_mg = 26;
inline constexpr int32_t sol_pest_out_mg = 27;
inline constexpr int32_t sorbed_pest_in_mg = 28;
inline constexpr int32_t sorbed_pest_out_mg = 29;
inline constexpr int32_t pest_reacted_mg = 30;
inline constexpr int32_t pest_volatilized_mg = 31;
inline constexpr int32_t pest_settled_mg = 32;
inline constexpr int32_t pest_resuspended_mg = 33;
inline constexpr int32_t pest_diffused_mg = 34;  // positive from the water to the bed
inline constexpr int32_t bed_pest_reacted_mg = 35;
inline constexpr int32_t pest_buried_mg = 36;
inline constexpr int32_t bed_pest_mg = 37;  // pesticide in the active bed layer (a state)
inline constexpr int32_t bactp_out = 38;
inline constexpr int32_t bactlp_out = 39;
inline constexpr int32_t metal1_out_kg = 40;
inline constexpr int32_t metal2_out_kg = 41;
inline constexpr int32_t metal3_out_kg = 42;
inline constexpr int32_t sand_in_t = 43;
inline constexpr int32_t sand_out_t = 44;
inline constexpr int32_t silt_in_t = 45;
inline constexpr int32_t silt_out_t = 46;
inline constexpr int32_t clay_in_t = 47;
inline constexpr int32_t clay_out_t = 48;
inline constexpr int32_t small_agg_in_t = 49;
inline constexpr int32_t small_agg_out_t = 50;
inline constexpr int32_t large_agg_in_t = 51;
inline constexpr int32_t large_agg_out_t = 52;
inline constexpr int32_t gravel_in_t = 53;
inline constexpr int32_t gravel_out_t = 54;
inline constexpr int32_t bank_erosion_t = 55;
inline constexpr int32_t bed_erosion_t = 56;
inline constexpr int32_t channel_deposition_t = 57;
inline constexpr int32_t floodplain_deposition_t = 58;
inline constexpr int32_t tss_mg_l = 59;
inline constexpr int32_t count = 59;
}  // namespace reach_day_slot

// Period sums of a reach (ch_mon_sums, ch_yr_sums, ch_aa_sums); each is the
// sum of the day value named in its comment.
namespace reach_mon_slot {
inline constexpr int32_t flow_in_cms = 1;               // day flow_in_cms
inline constexpr int32_t flow_out_cms = 2;              // day flow_out_cms
inline constexpr int32_t sed_in_t = 3;                  // day sed_in_t
inline constexpr int32_t sed_out_t = 4;                 // day sed_out_t
inline constexpr int32_t sed_conc_mg_l = 5;             // day sed_conc_mg_l
inline constexpr int32_t orgn_in_kg = 6;                // day orgn_in_kg
inline constexpr int32_t orgn_out_kg = 7;               // day orgn_out_kg
inline constexpr int32_t orgp_in_kg = 8;                // day orgp_in_kg
inline constexpr int32_t orgp_out_kg = 9;               // day orgp_out_kg
inline constexpr int32_t evap_cms = 10;                 // day evap_cms
inline constexpr int32_t trans_loss_cms = 11;           // day trans_loss_cms
inline constexpr int32_t metal1_out_kg = 12;            // day metal1_out_kg
inline constexpr int32_t metal2_out_kg = 13;            // day metal2_out_kg
inline constexpr int32_t metal3_out_kg = 14;            // day metal3_out_kg
inline constexpr int32_t no3_in_kg = 15;                // day no3_in_kg
inline constexpr int32_t no3_out_kg = 16;               // day no3_out_kg
inline constexpr int32_t minp_in_kg = 17;               // day minp_in_kg
inline constexpr int32_t minp_out_kg = 18;              // day minp_out_kg
inline constexpr int32_t sol_pest_in_mg = 19;           // day 26
inline constexpr int32_t sol_pest_out_mg = 20;          // day 27
inline constexpr int32_t sorbed_pest_in_mg = 21;        // day 28
inline constexpr int32_t sorbed_pest_out_mg = 22;       // day 29
inline constexpr int32_t pest_reacted_mg = 23;          // day 30
inline constexpr int32_t pest_volatilized_mg = 24;      // day 31
inline constexpr int32_t pest_settled_mg = 25;          // day 32
inline constexpr int32_t pest_resuspended_mg = 26;      // day 33
inline constexpr int32_t pest_diffused_mg = 27;         // day 34
inline constexpr int32_t bed_pest_reacted_mg = 28;      // day 35
inline constexpr int32_t pest_buried_mg = 29;           // day 36
inline constexpr int32_t chla_in_kg = 30;               // day chla_in_kg
inline constexpr int32_t chla_out_kg = 31;              // day chla_out_kg
inline constexpr int32_t nh4_in_kg = 32;                // day nh4_in_kg
inline constexpr int32_t nh4_out_kg = 33;               // day nh4_out_kg
inline constexpr int32_t no2_in_kg = 34;                // day no2_in_kg
inline constexpr int32_t no2_out_kg = 35;               // day no2_out_kg
inline constexpr int32_t cbod_in_kg = 36;               // day cbod_in_kg
inline constexpr int32_t cbod_out_kg = 37;              // day cbod_out_kg
inline constexpr int32_t disox_in_kg = 38;              // day disox_in_kg
inline constexpr int32_t disox_out_kg = 39;             // day disox_out_kg
inline constexpr int32_t bactp_out = 40;                // day bactp_out
inline constexpr int32_t bactlp_out = 41;               // day bactlp_out
inline constexpr int32_t sand_in_t = 42;                // day 43
inline constexpr int32_t sand_out_t = 43;               // day 44
inline constexpr int32_t silt_in_t = 44;                // day 45
inline constexpr int32_t silt_out_t = 45;               // day 46
inline constexpr int32_t clay_in_t = 46;                // day 47
inline constexpr int32_t clay_out_t = 47;               // day 48
inline constexpr int32_t small_agg_in_t = 48;           // day 49
inline constexpr int32_t small_agg_out_t = 49;          // day 50
inline constexpr int32_t large_agg_in_t = 50;           // day 51
inline constexpr int32_t large_agg_out_t = 51;          // day 52
inline constexpr int32_t gravel_in_t = 52;              // day 53
inline constexpr int32_t gravel_out_t = 53;             // day 54
inline constexpr int32_t bank_erosion_t = 54;           // day 55
inline constexpr int32_t bed_erosion_t = 55;            // day 56
inline constexpr int32_t channel_deposition_t = 56;     // day 57
inline constexpr int32_t floodplain_deposition_t = 57;  // day 58
inline constexpr int32_t tss_mg_l = 58;                 // day 59
inline constexpr int32_t count = 58;

// The period-sum slot of each day value (index: day value 1 to 59); 0 for the
// bed pesticide, which is not summed.
inline constexpr int32_t of_day_value[reach_day_slot::count + 1] = {
    0,  1,  2,  10, 11, 3,  4,  5,  6,  7,  8,  9,  15, 16, 32, 33, 34, 35, 17, 18,
    30, 31, 36, 37, 38, 39, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 0,  40, 41,
    12, 13, 14, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58};
}  // namespace reach_mon_slot

// Period sums of a reservoir (res_mon_sums, res_yr_sums, res_aa_sums).
// Concentrations are the reservoir mass over its volume plus 0.1 m3, mg/L.
namespace res_sum_slot {
inline constexpr int32_t flow_in_cms = 1;
inline constexpr int32_t flow_out_cms = 2;
inline constexpr int32_t sed_in_t = 3;
inline constexpr int32_t sed_out_t = 4;
inline constexpr int32_t sed_conc_mg_l = 5;
inline constexpr int32_t pest_in_mg = 6;
inline constexpr int32_t pest_reacted_mg = 7;
inline constexpr int32_t pest_volatilized_mg = 8;
inline constexpr int32_t pest_settled_mg = 9;
inline constexpr int32_t pest_resuspended_mg = 10;
inline constexpr int32_t pest_diffused_mg =
    11;  // minus the day's value: positive from the water to the bed
inline constexpr int32_t bed_pest_reacted_mg = 12;
inline constexpr int32_t pest_buried_mg = 13;
inline constexpr int32_t pest_out_mg = 14;
inline constexpr int32_t pest_conc_mg_m3 = 15;
inline constexpr int32_t bed_pest_conc_mg_m3 = 16;
inline constexpr int32_t evap_m3 = 17;
inline constexpr int32_t seep_m3 = 18;
inline constexpr int32_t precip_m3 = 19;
inline constexpr int32_t in_m3 = 20;
inline constexpr int32_t out_m3 = 21;
inline constexpr int32_t orgn_in_kg = 22;
inline constexpr int32_t orgn_out_kg = 23;
inline constexpr int32_t orgp_in_kg = 24;
inline constexpr int32_t orgp_out_kg = 25;
inline constexpr int32_t no3_in_kg = 26;
inline constexpr int32_t no3_out_kg = 27;
inline constexpr int32_t no2_in_kg = 28;
inline constexpr int32_t no2_out_kg = 29;
inline constexpr int32_t nh3_in_kg = 30;
inline constexpr int32_t nh3_out_kg = 31;
inline constexpr int32_t minp_in_kg = 32;
inline constexpr int32_t minp_out_kg = 33;
inline constexpr int32_t chla_in_kg = 34;
inline constexpr int32_t chla_out_kg = 35;
inline constexpr int32_t orgp_conc_mg_l = 36;
inline constexpr int32_t minp_conc_mg_l = 37;
inline constexpr int32_t orgn_conc_mg_l = 38;
inline constexpr int32_t no3_conc_mg_l = 39;
inline constexpr int32_t no2_conc_mg_l = 40;
inline constexpr int32_t nh3_conc_mg_l = 41;
inline constexpr int32_t count = 41;
}  // namespace res_sum_slot

}  // namespace molv
