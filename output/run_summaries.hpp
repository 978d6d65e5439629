#pragma once

// The end of a run: the run sums turned into per-year averages, the
// average-annual tables, "hyd.out", the final watershed report and the
// pesticide summary of "output.std" (or "output2.std").
namespace molv {

// The final watershed balance of the run; it writes nothing and changes no
// value a later step reads.
void compute_final_balance();

// The printed years of the run: each printed year counts its printed days
// over its own length (forecast days left out of the first and last year).
float printed_years_of_run();

// Divides the run sums by the printed years and writes the average-annual
// tables, the loadings of "output.pst", "hyd.out", the final report and the
// forecast line of "molv.qst".
void write_average_annual_summaries();

// The closing section of the watershed report (called by the summaries).
void write_final_basin_summary();

// One block per pesticide in use at the end of the watershed report.
void write_pesticide_summary();

}  // namespace molv

#include <cstdint>

namespace molv {

// Printed years of a calendar: each printed year y (after the skipped years)
// counts its printed days over its own length; forecast days count into a
// first year that starts late and out of a last year that ends early.
float count_printed_years(int32_t first_calendar_year, int32_t sim_years, int32_t skip_years,
                          int32_t first_day, int32_t last_day, int32_t forecast_days);

// How many times month m was printed: over the printed years, the printed
// days of m that year over the days of m that year.
float printed_month_count(int32_t month, int32_t first_calendar_year, int32_t sim_years,
                          int32_t skip_years, int32_t first_day, int32_t last_day);

}  // namespace molv
