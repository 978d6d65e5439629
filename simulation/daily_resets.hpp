// The resets that open a simulated day and a simulated year: the day's
// weather, water, sediment and nutrient values of every HRU, subbasin and
// reach start from zero, the plant stress factors from "no stress"; the
// operation pointers of every HRU return to the first operation of the
// rotation year, and the monthly and whole-run sums are cleared once per
// run, at the first year whose output is written.
#pragma once

namespace molv {

// First step of every simulated day (before the forecast switch and the
// weather): zeroes the day's values of every HRU, subbasin, reach and of the
// basin, sets the five plant stress factors of every HRU to 1 and records the
// month of the day in day_start_month.
void reset_daily_values();

// First step of every simulated year (after the yearly console line): sets
// the nine operation pointers to 1, clears the yearly HRU totals and, at the
// first year whose output is written, the monthly sums of HRUs, HRU water
// bodies, subbasins, reaches and reservoirs and the whole-run HRU sums
// (once per run: run_totals_cleared_flag).
void reset_annual_accumulators();

}  // namespace molv
