#pragma once

#include <cstdint>

// The end of every printed day, month and year of a run: the basin lines of
// "output.std" (or "output2.std"), the daily soil files, the pesticide and
// reservoir lines, the calls of the period table writers, and the carrying
// of each period's sums into the next longer period.
namespace molv {

// The header block of the basin lines, at the start of every simulated
// year (the skipped years too).
void write_annual_summary_header();

// Ends a printed day: "soilst.out", the daily basin and pesticide lines and
// the daily reach and sediment lines (daily printing), then carries the
// day's watershed values and pesticide loads into the month sums.
void close_day();

// Ends a month (and the run's last day): the month's printed days, the
// monthly lines, the carry into the year sums; then close_year.
void close_month();

// Ends a year (and the run's last day): the yearly lines, "chan.deg", the
// carry into the run sums. Called only by close_month.
void close_year();

// The printed days of month `month` closed on day of year `last_day` of a
// year whose first printed day is `first_printed_day` (the first simulated
// day of the year: every day of a printed year is printed).
int32_t printed_days_of_month(int32_t month, int32_t last_day, int32_t first_printed_day,
                              int32_t nonleap);

// One line per HRU of "output.sol" for the day just simulated.
void write_soil_nutrient_daily_table();

}  // namespace molv
