// Save commands of the daily command sequence: the contents of a hydrograph
// storage location written every day to a file of the command's own, opened
// with its header by the watershed configuration reader (input/
// command_files.hpp). Neither command changes the location it writes out:
// the commands after it read the location as it was.
#pragma once

#include <array>
#include <cstdint>

#include "common/text_output.hpp"
#include "state/array.hpp"
#include "state/hyd_slot.hpp"

namespace molv {

// Command 9: writes location cur_cmd_ic to save file cur_cmd_inum1 (1 to 10;
// any other number writes nothing), every simulated day, skipped years
// included. cur_cmd_inum2 = 1 with hourly routing writes the 24 hourly
// lines, otherwise one daily line; cur_cmd_inum3 = 0 is the point-discharge
// record layout that the daily and hourly record commands read back, any
// other value the comma-separated layout.
void save_hydrograph_loads();

// Command 14: writes the flow (m3/s) and constituent concentrations of
// location cur_cmd_ic to concentration file cur_cmd_inum1 (1 to 50) after
// the skipped years: cur_cmd_inum2 = 0 daily lines (with hourly routing from
// the sums of the hourly values), 1 hourly lines (hourly routing only),
// 3 monthly and 2 annual means of the daily loads, written on the last day
// of the month or year.
void save_hydrograph_concentrations();

// ---- Shared with the calibration-output command ----

// The 33 daily slots of a storage location (element 0 is slot 1), or the 33
// slots of one of its hours.
using LoadVector = std::array<float, hyd_slot::count>;
LoadVector daily_load_vector(int32_t location);
LoadVector hourly_load_vector(int32_t location, int32_t hour);

// The 19 flow and concentration values of a day's (`hourly` false) or an
// hour's load vector: flow m3/s; sediment mg/L; organic N, organic P,
// nitrate, ammonium, nitrite, mineral P, CBOD, dissolved oxygen mg/L;
// chlorophyll-a ug/L; soluble and sorbed pesticide mg/L; the two bacteria
// groups, per litre when `bacteria_per_litre`, else as stored; metals 1 to 3
// mg/L; water temperature deg C. All 0 when the water is 0.1 m3 or less
// (0.01 m3 in an hour).
std::array<float, 19> compute_concentration_values(const LoadVector& slots, bool hourly,
                                                   bool bacteria_per_litre);

// Is today (cur_day) the last day of its month (day_start_month), or of the
// year?
bool is_last_day_of_month();
bool is_last_day_of_year();

// Adds the day's loads of `slots` into the period sums of file number n
// (sums(n, 1..13): water, sediment, organic N, organic P, nitrate, ammonium,
// nitrite, mineral P, CBOD, dissolved oxygen, chlorophyll-a, soluble and
// sorbed pesticide; days(n) the days summed). When the period ends today it
// turns the sums into the 16 means of the period line (mean flow m3/s, the
// 12 mean daily loads, organic N + ammonium, total N, total P), returns
// them in `means`, sets the sums and the day count back to 0 and returns
// true.
bool add_day_to_period_sums(Array<float, 2>& sums, Array<int32_t, 1>& days, int32_t n,
                            const LoadVector& slots, bool period_ends,
                            std::array<float, period_sum::count>& means);

// The period lines of the save-concentrations and calibration-output
// commands: kind 3 adds the day of location ic to the monthly sums of file
// n and writes the month's means on its last day ("m" line), kind 2 does
// the same for the year ("y" line).
void write_period_means(TextOutput& out, int32_t kind, int32_t n, int32_t ic,
                        Array<float, 2>& mon_sums, Array<int32_t, 1>& mon_days,
                        Array<float, 2>& yr_sums, Array<int32_t, 1>& yr_days);

}  // namespace molv
