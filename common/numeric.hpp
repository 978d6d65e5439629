// Small numeric routines that the whole model shares: channel flow by
// Manning's equation, the normalisation of file names, the calendar
// conversions, saturation vapour pressure, the S-shaped curve fit, the
// temperature correction of rates and a clamped exponential.
//
// Arguments are passed by reference; a routine changes an argument only where
// its comment says so. All arithmetic is single precision.
#pragma once

#include <cstdint>

#include "state/array.hpp"
#include "state/fixed_text.hpp"

namespace molv {

// Flow (m3/s) of a channel section by Manning's equation,
// area x radius^0.6666 x sqrt(slope) / n; with an area of 1 the mean
// velocity (m/s). A section without a positive roughness, or with a negative
// radius or slope, carries no flow (0) instead of an infinite or undefined
// one.
float compute_manning_flow(const float& area_m2, const float& radius_m, const float& manning_n,
                           const float& slope);

// Lower-cases the 26 capital letters of a 13-character file name and moves it
// to the left, the leading blanks going to its end; every other character
// is kept.
void lowercase_and_left_adjust(FixedText<13>& name);

// Day of year, counted as in a year that is not a leap year, of a day of
// month and a month, from the leap-year month-start table (13 entries, the
// model's leap_month_cumdays). Month 0 (a date not given) gives 0.
// Precondition: month lies between 0 and 12; the readers that take months
// from input files check them before the call (the test build aborts on
// any other month).
int32_t compute_day_of_year(const Array<int32_t, 1>& month_starts, const int32_t& day_of_month,
                            const int32_t& month);

// Saturation vapour pressure (kPa) at an air temperature (deg C); 0 at
// exactly -237.3 deg C, where the formula's denominator vanishes.
float compute_saturation_vapour_pressure(const float& air_temp_c);

// Coefficients c1, c2 of the curve y = x / (x + exp(c1 - c2 x)) through the
// points (x1, y1) and (x2, y2); note the order: both y values, both x values,
// then the two results, which are written. The points must satisfy
// can_fit_s_curve; for points through which no such curve passes both
// results are set to 0 rather than to an infinite or undefined value.
void fit_s_curve(const float& y1, const float& y2, const float& x1, const float& x2, float& c1,
                 float& c2);

// True when a curve y = x / (x + exp(c1 - c2 x)) passes through both points:
// x1 differs from x2 and, at each point, y > 0 and x / y - x > 0 (for
// positive x: 0 < y < 1). Readers check their input points with it before
// calling fit_s_curve.
bool can_fit_s_curve(const float& y1, const float& y2, const float& x1, const float& x2);

// A rate given at 20 deg C corrected to the water temperature:
// rate x theta^(T - 20).
float adjust_rate_for_temperature(const float& rate_20c, const float& theta,
                                  const float& water_temp_c);

// The exponential of x after x is limited to [-20, 20]; the limited value is
// written back into the caller's variable.
float compute_clamped_exp(float& x);

// Sets cur_month from cur_day, nonleap_flag and leap_month_cumdays; a day
// beyond the last day of the year gives month 1.
void compute_month_from_day_of_year();

}  // namespace molv
