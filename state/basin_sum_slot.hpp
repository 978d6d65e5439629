// Positions in the watershed value vectors.
//
// basin_day_sums, basin_mon_sums, basin_yr_sums and basin_aa_sums (112) hold
// the watershed values of the day, month, year and run. Area-weighted values
// are watershed means (HRU value x the HRU's fraction of the watershed);
// the others are plain sums over HRUs or reservoirs. The land phase adds only
// after the skipped years, in the first run and outside forecast periods;
// the reservoir command adds after the skipped years in every run. Every
// period value is the plain sum of its days except: the sediment yield is
// turned into t/ha at the end of each day before it is carried; the month's
// maximum and minimum temperatures are replaced by the month's means, the
// year's by the sum of the monthly means over 12. Positions not named here
// stay 0.
#pragma once

#include <cstdint>

namespace molv {

namespace basin_slot {
inline constexpr int32_t precip_mm = 1;
inline constexpr int32_t surq_mm = 3;  // surface runoff to the channel incl. transmission losses
inline constexpr int32_t latq_mm = 4;  // lateral flow reaching the channel
inline constexpr int32_t perc_mm = 5;  // percolation below the profile
inline constexpr int32_t wyld_mm = 6;  // water yield
inline constexpr int32_t et_mm = 7;    // actual evapotranspiration
inline constexpr int32_t tmax_c = 8;   // area-weighted maximum air temperature
inline constexpr int32_t tmin_c = 9;   // area-weighted minimum air temperature
inline constexpr int32_t res_sed_deposit_t = 11;  // sediment deposited in reservoirs
inline constexpr int32_t sed_yield = 12;  // HRU sediment yield: t in the day, t/ha once carried
inline constexpr int32_t pnd_sed_in_t = 13;
inline constexpr int32_t pnd_sed_out_t = 14;
inline constexpr int32_t pnd_sed_retained_t = 15;
inline constexpr int32_t wet_sed_in_t = 16;
inline constexpr int32_t wet_sed_out_t = 17;
inline constexpr int32_t wet_sed_retained_t = 18;
inline constexpr int32_t pnd_evap_m3 = 19;
inline constexpr int32_t pnd_seep_m3 = 20;
inline constexpr int32_t pnd_precip_m3 = 21;
inline constexpr int32_t pnd_in_m3 = 22;
inline constexpr int32_t pnd_out_m3 = 23;
inline constexpr int32_t wet_evap_m3 = 24;
inline constexpr int32_t wet_seep_m3 = 25;
inline constexpr int32_t wet_precip_m3 = 26;
inline constexpr int32_t wet_in_m3 = 27;
inline constexpr int32_t wet_out_m3 = 28;
inline constexpr int32_t pnd_retained_m3 = 33;  // water entering minus leaving the ponds
inline constexpr int32_t res_retained_m3 = 34;  // water entering minus leaving the reservoirs
inline constexpr int32_t sw_mm = 35;  // soil water of the profile (lines print the day value)
inline constexpr int32_t snowmelt_mm = 36;
inline constexpr int32_t sublimation_mm = 37;
inline constexpr int32_t tloss_mm = 38;     // transmission losses in tributary channels
inline constexpr int32_t snowfall_mm = 39;  // water equivalent
inline constexpr int32_t sed_org_n_kg_ha = 40;
inline constexpr int32_t sed_org_p_kg_ha = 41;
inline constexpr int32_t surq_no3_kg_ha = 42;
inline constexpr int32_t surq_solp_kg_ha = 43;
inline constexpr int32_t n_uptake_kg_ha = 44;
inline constexpr int32_t latq_no3_kg_ha = 45;
inline constexpr int32_t no3_leached_kg_ha = 46;
inline constexpr int32_t gw_q_mm = 104;     // groundwater flow from the shallow aquifer
inline constexpr int32_t revap_mm = 105;    // revap from the shallow aquifer
inline constexpr int32_t da_rchg_mm = 106;  // recharge to the deep aquifer
inline constexpr int32_t gw_rchg_mm = 107;  // total aquifer recharge
inline constexpr int32_t pet_mm = 108;
inline constexpr int32_t tile_q_mm = 109;
inline constexpr int32_t gw_no3_kg_ha = 110;  // nitrate in groundwater flow
inline constexpr int32_t count = 112;
}  // namespace basin_slot

// Watershed pesticide values (basin_day_pest_sums to basin_aa_pest_sums,
// pesticide slot x 5); position 5 is carried but never filled.
namespace basin_pest_slot {
inline constexpr int32_t surq_sol_mg_ha = 1;  // dissolved in surface runoff
inline constexpr int32_t sorbed_mg_ha = 2;    // sorbed to the sediment of surface runoff
inline constexpr int32_t leached_kg_ha = 3;   // leached below the profile
inline constexpr int32_t latq_kg_ha = 4;      // in lateral flow
inline constexpr int32_t count = 5;
}  // namespace basin_pest_slot

// An HRU's pesticide loads of the day (hru_day_pest_sums to hru_aa_pest_sums,
// pesticide slot x 4 x HRU).
namespace hru_pest_slot {
inline constexpr int32_t surq_sol_mg = 1;       // dissolved in surface runoff
inline constexpr int32_t sorbed_mg = 2;         // sorbed to the sediment of surface runoff
inline constexpr int32_t surq_total_mg_ha = 3;  // dissolved + sorbed
inline constexpr int32_t latq_mg = 4;           // in lateral flow
inline constexpr int32_t count = 4;
}  // namespace hru_pest_slot

// Per calendar month, run sums of eight watershed values
// (basin_aa_monthly_sums(month, value)); the average month at the end of the run.
namespace basin_month_slot {
inline constexpr int32_t precip_mm = 1;
inline constexpr int32_t snowfall_mm = 2;
inline constexpr int32_t surq_mm = 3;
inline constexpr int32_t latq_mm = 4;
inline constexpr int32_t wyld_mm = 5;
inline constexpr int32_t et_mm = 6;
inline constexpr int32_t sed_yield_t_ha = 7;
inline constexpr int32_t pet_mm = 8;
inline constexpr int32_t count = 8;
}  // namespace basin_month_slot

// The watershed reservoir budget per year (basin_aa_res_budget): volumes as
// a depth over the watershed, sediment per ha of watershed.
namespace res_budget_slot {
inline constexpr int32_t evap_mm = 1;
inline constexpr int32_t seep_mm = 2;
inline constexpr int32_t precip_mm = 3;
inline constexpr int32_t in_mm = 4;
inline constexpr int32_t sed_in_t_ha = 5;
inline constexpr int32_t out_mm = 6;
inline constexpr int32_t sed_out_t_ha = 7;
inline constexpr int32_t count = 7;
}  // namespace res_budget_slot

}  // namespace molv
