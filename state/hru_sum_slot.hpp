// Positions in the period-sum vectors of HRUs.
//
// hru_mon_sums, hru_yr_sums and hru_aa_sums (70 x HRU) hold the sums of the
// HRU table's values over the month, the year and the printed years; the
// land phase adds the day's values into hru_mon_sums after the skipped
// years, the close-outs carry them on. Values averaged over the days of the
// period on the table lines (curve number, temperatures, radiation, soil
// water at the start of the day) are summed like the others and divided by
// the printed days when written. Units are those of the day value.
//
// hru_mon_wtr_sums, hru_yr_wtr_sums and hru_aa_wtr_sums (40 x HRU) hold the
// pond, wetland and pothole budget terms of the impoundment table; volumes
// are turned into a depth over the HRU (m3 / (10 x area in ha), mm) and
// masses into t per ha of HRU before they are added. Positions 22 to 40 stay 0.
#pragma once

#include <cstdint>

namespace molv {

namespace hru_sum_slot {
inline constexpr int32_t precip_mm = 1;
inline constexpr int32_t snowfall_mm = 2;
inline constexpr int32_t snowmelt_mm = 3;
inline constexpr int32_t surq_cnt_mm = 4;  // surface runoff to the channel + transmission losses
inline constexpr int32_t latq_mm = 5;      // lateral flow reaching the channel
inline constexpr int32_t gw_q_mm = 6;      // groundwater flow to the channel
inline constexpr int32_t revap_mm = 7;
inline constexpr int32_t da_rchg_mm = 8;  // recharge of the deep aquifer
inline constexpr int32_t gw_rchg_mm = 9;  // recharge entering the aquifers
inline constexpr int32_t wyld_mm = 10;    // water yield
inline constexpr int32_t perc_mm = 11;    // percolation below the profile
inline constexpr int32_t et_mm = 12;      // actual evapotranspiration
inline constexpr int32_t tloss_mm = 13;   // transmission losses in tributary channels
inline constexpr int32_t sed_yield_t_ha = 14;
inline constexpr int32_t plant_et_mm = 15;   // plant transpiration (impoundment table)
inline constexpr int32_t soil_evap_mm = 16;  // soil evaporation (impoundment table)
inline constexpr int32_t cont_fert_n_kg_ha = 17;
inline constexpr int32_t cont_fert_p_kg_ha = 18;
inline constexpr int32_t surq_gen_mm = 19;  // surface runoff generated
inline constexpr int32_t daily_cn = 20;     // curve number (mean on the lines)
inline constexpr int32_t sw_start_mm = 21;  // soil water at the start of the day (mean)
inline constexpr int32_t irr_mm = 22;       // irrigation water infiltrating
inline constexpr int32_t sa_irr_mm = 23;    // irrigation from the shallow aquifer
inline constexpr int32_t da_irr_mm = 24;    // irrigation from the deep aquifer
inline constexpr int32_t pet_mm = 25;
inline constexpr int32_t graze_n_kg_ha = 26;
inline constexpr int32_t graze_p_kg_ha = 27;
inline constexpr int32_t auto_fert_n_kg_ha = 28;
inline constexpr int32_t auto_fert_p_kg_ha = 29;
inline constexpr int32_t soil_temp_c = 30;  // layer 2, deg C (mean)
inline constexpr int32_t water_stress_days = 31;
inline constexpr int32_t temp_stress_days = 32;
inline constexpr int32_t n_stress_days = 33;
inline constexpr int32_t p_stress_days = 34;
inline constexpr int32_t sed_org_n_kg_ha = 35;
inline constexpr int32_t sed_org_p_kg_ha = 36;
inline constexpr int32_t surq_no3_kg_ha = 37;
inline constexpr int32_t latq_no3_kg_ha = 38;
inline constexpr int32_t surq_solp_kg_ha = 39;
inline constexpr int32_t n_uptake_kg_ha = 40;
inline constexpr int32_t no3_leached_kg_ha = 41;
inline constexpr int32_t p_uptake_kg_ha = 42;
inline constexpr int32_t labile_to_active_p_kg_ha = 43;
inline constexpr int32_t active_to_stable_p_kg_ha = 44;
inline constexpr int32_t fert_n_kg_ha = 45;
inline constexpr int32_t fert_p_kg_ha = 46;
inline constexpr int32_t n_fixed_kg_ha = 47;
inline constexpr int32_t denitrification_kg_ha = 48;
inline constexpr int32_t active_n_min_kg_ha = 49;
inline constexpr int32_t active_to_stable_n_kg_ha = 50;
inline constexpr int32_t humus_p_min_kg_ha = 51;
inline constexpr int32_t fresh_n_min_kg_ha = 52;
inline constexpr int32_t fresh_p_min_kg_ha = 53;
inline constexpr int32_t rain_no3_kg_ha = 54;
inline constexpr int32_t tmax_c = 55;       // mean on the lines
inline constexpr int32_t tmin_c = 56;       // mean on the lines
inline constexpr int32_t tavg_c = 57;       // mean on the lines
inline constexpr int32_t solar_mj_m2 = 58;  // mean on the lines
// 59 and 60 are never filled.
inline constexpr int32_t usle_t_ha = 61;  // soil loss by the universal soil loss equation
inline constexpr int32_t tile_q_mm = 62;
inline constexpr int32_t bact_p = 63;   // persistent bacteria in surface runoff, count
inline constexpr int32_t bact_lp = 64;  // less persistent bacteria in surface runoff, count
inline constexpr int32_t gw_no3_kg_ha = 65;
inline constexpr int32_t gw_solp_kg_ha = 66;
inline constexpr int32_t sed_min_p_kg_ha = 67;  // active + stable mineral P with sediment
// 68 to 70 are never filled.
inline constexpr int32_t count = 70;
}  // namespace hru_sum_slot

namespace hru_wtr_slot {
inline constexpr int32_t pnd_evap_mm = 1;
inline constexpr int32_t pnd_seep_mm = 2;
inline constexpr int32_t pnd_precip_mm = 3;
inline constexpr int32_t pnd_in_mm = 4;
inline constexpr int32_t pnd_sed_in_t_ha = 5;
inline constexpr int32_t pnd_out_mm = 6;
inline constexpr int32_t pnd_sed_out_t_ha = 7;
inline constexpr int32_t wet_precip_mm = 8;
inline constexpr int32_t wet_in_mm = 9;
inline constexpr int32_t wet_sed_in_t_ha = 10;
inline constexpr int32_t wet_evap_mm = 11;
inline constexpr int32_t wet_seep_mm = 12;
inline constexpr int32_t wet_out_mm = 13;
inline constexpr int32_t wet_sed_out_t_ha = 14;
inline constexpr int32_t pot_precip_mm = 15;
inline constexpr int32_t pot_evap_mm = 16;
inline constexpr int32_t pot_seep_mm = 17;
inline constexpr int32_t pot_out_mm = 18;
inline constexpr int32_t pot_in_mm = 19;
inline constexpr int32_t pot_sed_in_t_ha = 20;
inline constexpr int32_t pot_sed_out_t_ha = 21;
inline constexpr int32_t filled = 21;  // positions 22 to count stay 0
inline constexpr int32_t count = 40;
}  // namespace hru_wtr_slot

}  // namespace molv
