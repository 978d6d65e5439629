// One run of the simulation: the years of the period and, inside each, its
// days. Every day the daily values are reset, the forecast period may begin,
// every HRU gets its weather, due land-use updates are applied and the
// command table is executed; after the last day of a year every HRU moves
// on to the next year of its management rotation.
//
// Calendar of the run, kept in the model state for every process routine:
// cur_sim_year (1 to num_sim_years), cur_year (calendar year), nonleap_flag
// (0 when the calendar year is divisible by 4: no century rule, so 1900 and
// 2100 have 366 days), year_start_day, cur_index and cur_day (day of year),
// cur_month, window_30_day_index (1 to 30, continuing across years and
// runs) and forecast_active_flag.
#pragma once

namespace molv {

// Simulates the whole period once. Takes everything from the model state:
// the state is initialised, every input read, the output files open and
// cur_year holds the first calendar year. Nothing happens when num_sim_years
// is below 1. Afterwards cur_year and cur_sim_year are one past the period
// and cur_index one past the last simulated day.
void run_simulation_period();

// The first and last simulated days of "file.cio" must lie in their years
// (0 or less means "the whole year"), and in a one-year run the last day
// must not come before the first; otherwise an InputError naming
// "file.cio" and the line of the value. The master control file's reader
// checks this as it reads the days, and run_simulation_period again
// before the first day.
void check_simulation_days();

// The forecast switch of the forecast start day: forecast_active_flag = 1,
// every weather source generated from now on, the random streams re-seeded
// with random_generator_cycles advanced by cur_run, and the subbasins'
// temperature and precipitation statistics replaced by those of their
// forecast region (region 1 where none is given).
void switch_to_forecast_weather();

// The end of a simulated year for every HRU: biological mixing of the soil
// layers, tree age, the next rotation year with its operation pointers back
// at 1, a crop growing across the year end carried over as crop 1 of the new
// rotation year, and the running mean of the harvested nitrogen that sets
// each crop slot's nitrogen target.
void advance_rotations_at_year_end();

}  // namespace molv
