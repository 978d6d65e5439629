// The subbasin command: one day of every HRU of a subbasin, each HRU running
// its land-phase processes in a fixed order (energy, surface hydrology, soil
// water, evapotranspiration, operations, plant growth, nutrient cycling,
// groundwater, losses, impoundments, lagged delivery, irrigation), then its
// period sums and the aggregation into the subbasin's storage location.
#pragma once

#include <cstdint>

#include "state/array.hpp"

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

// Points of a land HRU's day at which a watcher may look at the state: the
// start (after the start-of-day reset), the end of each routine that moves
// nitrogen or phosphorus (the fertilizer operations, the burn, continuous
// fertilization, grazing, plant growth with the scheduled operations, the
// soil cycling, nitrification and volatilization, the mineral phosphorus
// equilibrium, the losses with sediment, rain deposition, nitrate and
// soluble phosphorus transport), both sides of the septic effluent and of
// the losses with sediment, the loads leaving the field (after the urban
// wash-off, before the pothole), the end of the pothole, of the groundwater
// loads and of each lag store, the water yield (after the edge-of-field
// practices, before the wetland and the pond), the end of the wetland and of
// the pond, the monthly water use (after the irrigation from aquifers) and
// the end (before the period sums). A point of a routine that does not run
// on the day is not reached.
enum class HruDayPoint : int32_t {
  start,
  before_operations,
  after_fertilizer,
  after_burn,
  after_continuous_fertilization,
  after_grazing,
  after_plant_growth,
  after_soil_cycling,
  after_nitrification,
  after_phosphorus_equilibrium,
  before_septic,
  after_septic,
  before_sediment_nutrients,
  after_sediment_nutrients,
  after_rain_deposition,
  after_nitrate_transport,
  after_phosphorus_transport,
  field_loads,
  after_pothole,
  after_groundwater_loads,
  after_surface_lag,
  after_lateral_lag,
  yield,
  after_wetland,
  after_pond,
  before_water_use,
  end
};

// A watcher of the land HRU days, for the water and nutrient balance checks
// of the tests; the program sets none (nullptr: no watcher). The watcher is
// looked at when a land HRU day starts: one set during a day watches from
// the next HRU on.
using HruDayWatcher = void (*)(int32_t hru, HruDayPoint point);
void watch_hru_days(HruDayWatcher watcher);

// Heat-unit fraction that schedules the fertilizer, burn, pesticide and
// release/impound operations: the crop's while it grows, else the year's
// base-zero fraction.
float scheduling_heat_fraction(int32_t hru);

// The operations of one kind due today for cur_hru: every one dated today in
// schedule order (apply advances the counter), then once the next one when
// the scheduling fraction has passed its trigger (which must be above 0 when
// hu_needs_positive). The walk never leaves the year's operation slots.
void run_dated_then_heat_unit_operations(const Array<int32_t, 3>& day_table,
                                         const Array<float, 3>& hu_table,
                                         Array<int32_t, 1>& counter, bool hu_needs_positive,
                                         void (*apply)());

// The burn due today (by date, then by heat units), read at the burn
// counter + 1.
void run_burn_operations(void (*apply)());

// Moves the automatic-irrigation position on past an operation dated today
// and past one whose heat-unit fraction the crop has passed.
void advance_auto_irrigation_position();

// Moves the release/impound position on by date or heat units; the new
// position governs the surface water from the next day on.
void advance_impound_position();

// Impoundment state (1 not impounding, 0 impounding) of the HRU's current
// release/impound position.
int32_t current_impound_state(int32_t hru);

// Automatic irrigation from an aquifer or from outside is set for the
// current position (a water-stress threshold above 0).
bool auto_aquifer_irrigation_set(int32_t hru);

}  // namespace molv
