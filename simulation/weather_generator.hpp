// The weather generator: one day of weather for one HRU from the monthly
// statistics of its subbasin (month cur_month), and the astronomy of the day
// (day of year cur_day).
//
// Precipitation follows a first-order Markov chain of wet and dry days with a
// skewed-normal or mixed-exponential amount; maximum and minimum temperature
// and solar radiation are the monthly means plus serially and cross-correlated
// residuals; relative humidity is a triangular draw around the mean that the
// dew point gives; wind speed is drawn from a skewed distribution around the
// monthly mean. Every draw comes from the HRU's own random streams (the seeds
// of hru_random_seeds addressed through random_stream_order), so each routine
// reads and writes only HRU j's slots.
//
// Order within a generated day (the daily weather driver calls those whose
// variable is generated): generate_precipitation; generate_weather_residuals
// then generate_air_temperature; compute_solar_geometry then
// generate_solar_radiation; generate_relative_humidity; generate_wind_speed.
// Temperature, radiation and humidity read the day's final hru_precip.
#pragma once

#include <cstdint>

namespace molv {

// hru_precip(j), mm: 0 on a dry day; on a wet day at least 0.1 mm. Draws the
// wet or dry day from the chain conditioned on hru_wet_state(j), and on a wet
// day the amount.
void generate_precipitation(int32_t& j);

// hru_residuals(1..3, j) for maximum temperature, minimum temperature and
// solar radiation: yesterday's residuals carried through the serial matrix
// plus three new normal deviates through the cross-correlation matrix; also
// kept as hru_residuals_prev for tomorrow.
void generate_weather_residuals(int32_t& j);

// hru_tmax(j), hru_tmin(j), deg C, from the monthly means and deviations and
// today's residuals; a wet day (hru_precip > 0) has a lower mean maximum. A
// minimum above the maximum is put 20 % of the maximum's size below it.
void generate_air_temperature(int32_t& j);

// The wet or dry state of the chain from hru_precip(j) as it stands (wet at
// 0.1 mm or more), hru_day_length_h(j), hru_solar_max_mj_m2(j) and the
// hourly distribution hru_hourly_solar_fraction(j, 1..24) (0 in every hour on
// a day without sunshine).
void compute_solar_geometry(int32_t& j);

// hru_solar(j), MJ/m2, from the monthly mean (halved on a wet day), the
// largest possible radiation of the day and today's radiation residual; at
// least 5 % of the largest possible radiation.
void generate_solar_radiation(int32_t& j);

// hru_rel_humidity(j), a fraction in 0.001 .. 0.99.
void generate_relative_humidity(int32_t& j);

// hru_wind(j), m/s.
void generate_wind_speed(int32_t& j);

}  // namespace molv
