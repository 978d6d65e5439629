// The subbasin command: one day of every HRU of a subbasin, each HRU running
// its land-phase processes in a fixed order (energy, surface hydrology, soil
// water, evapotranspiration, operations, plant growth, nutrient cycling,
// groundwater, losses, impoundments, lagged delivery, irrigation), then its
// period sums and the aggregation into the subbasin's storage location.
#pragma once

#include <cstdint>

namespace molv {

// Command code 1: the HRUs of subbasin cur_cmd_inum1 in number order; the
// subbasin's load vector goes into storage location cur_cmd_ic after the last
// HRU, with the location's running sums.
void simulate_subbasin_hrus_day();

// Start of the HRU day of cur_hru: zeroes the day values of the land phase,
// sets day_precip_eff_mm to the day's precipitation and loads the hourly and
// sub-daily precipitation of the HRU into the day's work arrays.
void reset_hru_daily_state();

// True when the HRU is open water: its first crop slot holds a plant whose
// radiation-use efficiency is at most 1e-6, and it has a rotation.
bool is_open_water_hru(int32_t hru);

// Potential evaporation of open water from mean temperature and radiation
// (the 0.92 short-wave share over the latent heat, Priestley-Taylor form).
float open_water_pet_mm(float tavg_c, float solar_mj_m2);

// New curve-number retention from plant evapotranspiration, by update
// method (1 unbounded, 2 capped at cap_factor x smax; other methods leave it).
float updated_retention_mm(int32_t method, float retention_mm, float retention_max_mm,
                           float cn_et_coef, float pet_mm, float water_in_mm, float surq_mm,
                           float tile_mm, float latq_mm, float perc_mm, float cap_factor);

}  // namespace molv
