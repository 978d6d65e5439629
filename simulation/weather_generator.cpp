#include "simulation/weather_generator.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/solar_geometry.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Roles of the random streams (positions in random_stream_order).
constexpr int32_t wet_day_role = 1;
constexpr int32_t solar_residual_role = 2;
constexpr int32_t precip_amount_role = 3;
constexpr int32_t wind_role = 5;
constexpr int32_t humidity_role = 7;
constexpr int32_t tmax_residual_role = 8;
constexpr int32_t tmin_residual_role = 9;

// Least rain of a wet day, mm.
constexpr float least_wet_day_precip_mm = 0.1f;

// Serial correlation of the residuals (row: today's maximum temperature,
// minimum temperature, solar radiation; column: yesterday's, same order)
// and their cross-correlation with the day's new normal deviates.
constexpr float serial_matrix[3][3] = {
    {0.567f, 0.086f, -0.002f}, {0.253f, 0.504f, -0.050f}, {-0.006f, -0.039f, 0.244f}};
constexpr float deviate_matrix[3][3] = {
    {0.781f, 0.0f, 0.0f}, {0.328f, 0.637f, 0.0f}, {0.238f, -0.341f, 0.873f}};

// The seed of HRU j's stream that serves role r.
int32_t& stream_seed(const int32_t& role, const int32_t& j) {
  return hru_random_seeds(random_stream_order(role), j);
}

// A standard normal deviate of one of the residual or amount streams: the
// stream's spare uniform paired with a fresh draw, which becomes the spare.
float draw_normal_deviate(const int32_t& role, float& spare, const int32_t& j) {
  const float u = draw_park_miller_uniform(stream_seed(role, j));
  const float z = draw_box_muller_normal(spare, u);
  spare = u;
  return z;
}

// The subbasin whose statistics the HRU's weather comes from.
int32_t subbasin_of(const int32_t& j) {
  const int32_t s = hru_subbasin(j);
  if (s < 1 || s > wgn_tmax_mean.extent(2)) {
    throw std::logic_error("HRU " + std::to_string(j) +
                           " belongs to no subbasin with weather statistics");
  }
  return s;
}

// Fraction of the month's days that are wet, held to 0 .. 1 so that the
// dry-day means of radiation and humidity stay finite.
float wet_day_fraction(const int32_t& m, const int32_t& s) {
  return std::clamp(wgn_wet_probabilities(3, m, s), 0.0f, 1.0f);
}

// Amount of a wet day from the skewed normal distribution, before the
// month's correction factor. Without skew the distribution is the normal
// one, the limit of the skewed form.
float skewed_normal_amount(const float& mean, const float& sd, const float& skew, const float& z) {
  if (skew == 0.0f) return mean + sd * z;
  const float g = skew / 6.0f;
  const float c = (z - g) * g + 1.0f;
  return mean + sd * (2.0f / skew) * (c * c * c - 1.0f);
}

}  // namespace

void generate_precipitation(int32_t& j) {
  const int32_t m = cur_month;
  const int32_t s = subbasin_of(j);
  const int32_t state = hru_wet_state(j) == 2 ? 2 : 1;

  const float u1 = draw_park_miller_uniform(stream_seed(wet_day_role, j));
  if (u1 > wgn_wet_probabilities(state, m, s)) {
    hru_precip(j) = 0.0f;
    return;
  }

  const float mean = wgn_precip_stats(m, 1, s);
  float amount;
  if (rain_dist_code != 0) {
    // Mixed exponential: no correction and no spare uniform.
    const float u2 = draw_park_miller_uniform(stream_seed(precip_amount_role, j));
    amount = std::pow(-std::log(u2), rain_mixed_exp_exponent) * mean * rain_mixed_exp_scale;
  } else {
    const float z = draw_normal_deviate(precip_amount_role, hru_spare_uniform_precip(j), j);
    amount = skewed_normal_amount(mean, wgn_precip_stats(m, 2, s), wgn_precip_stats(m, 3, s), z) *
             wgn_precip_correction(m, s);
  }
  hru_precip(j) = std::max(least_wet_day_precip_mm, amount);
}

void generate_weather_residuals(int32_t& j) {
  float e[3];
  e[0] = draw_normal_deviate(tmax_residual_role, hru_spare_uniform_tmax(j), j);
  e[1] = draw_normal_deviate(tmin_residual_role, hru_spare_uniform_tmin(j), j);
  e[2] = draw_normal_deviate(solar_residual_role, hru_spare_uniform_solar(j), j);

  const float prev[3] = {hru_residuals_prev(1, j), hru_residuals_prev(2, j),
                         hru_residuals_prev(3, j)};
  for (int32_t i = 0; i < 3; ++i) {
    float x = 0.0f;
    for (int32_t k = 0; k < 3; ++k) x += serial_matrix[i][k] * prev[k];
    for (int32_t k = 0; k < 3; ++k) x += deviate_matrix[i][k] * e[k];
    hru_residuals(i + 1, j) = x;
    hru_residuals_prev(i + 1, j) = x;
  }
}

void generate_air_temperature(int32_t& j) {
  const int32_t m = cur_month;
  const int32_t s = subbasin_of(j);
  const float w = wet_day_fraction(m, s);

  // Half the monthly range: the mean maximum of a dry day lies that much
  // times the wet fraction above the monthly mean, of a wet day below it.
  const float amp = 0.5f * (wgn_tmax_mean(m, s) - wgn_tmin_mean(m, s));
  float tx = wgn_tmax_mean(m, s) + amp * w;
  if (hru_precip(j) > 0.0f) tx -= amp;
  hru_tmax(j) = tx + wgn_tmax_sd(m, s) * hru_residuals(1, j);

  float tn = wgn_tmin_mean(m, s) + wgn_tmin_sd(m, s) * hru_residuals(2, j);
  if (tn > hru_tmax(j)) tn = hru_tmax(j) - 0.2f * std::fabs(hru_tmax(j));
  hru_tmin(j) = tn;
}

void compute_solar_geometry(int32_t& j) {
  const int32_t s = subbasin_of(j);
  hru_wet_state(j) = hru_precip(j) >= least_wet_day_precip_mm ? 2 : 1;

  const float sin_lat = sub_lat_sin(s);
  const float cos_lat = sub_lat_cos(s);
  const SunOfDay sun = sun_of_day(static_cast<float>(cur_day), sin_lat, cos_lat);
  const float sin_dec = sun.sin_declination;
  const float cos_dec = sun.cos_declination;
  hru_day_length_h(j) = sun.day_length_h;
  hru_solar_max_mj_m2(j) = sun.max_radiation_mj_m2;

  // Share of each clock hour in the day's radiation, from the sun's height
  // at the middle of the hour.
  float v[24];
  float sum = 0.0f;
  for (int32_t i = 1; i <= 24; ++i) {
    float x =
        sin_lat * sin_dec + cos_lat * cos_dec * std::cos(0.2618f * (12.5f - static_cast<float>(i)));
    if (x < 0.0f) x = 0.0f;
    v[i - 1] = x;
    sum += x;
  }
  // Without sun all day no hour gets a share. Every hour is written either
  // way, so the day's clearing can leave these shares alone.
  if (sum > 0.001f) {
    for (int32_t i = 1; i <= 24; ++i) hru_hourly_solar_fraction(j, i) = v[i - 1] / sum;
  } else {
    for (int32_t i = 1; i <= 24; ++i) hru_hourly_solar_fraction(j, i) = 0.0f;
  }
}

void generate_solar_radiation(int32_t& j) {
  const int32_t m = cur_month;
  const int32_t s = subbasin_of(j);
  const float w = wet_day_fraction(m, s);

  // Mean radiation of a dry day; a wet day receives half of it.
  float rm = wgn_solar_mean(m, s) / (1.0f - 0.5f * w);
  if (hru_precip(j) > 0.0f) rm *= 0.5f;
  const float r = rm + (hru_solar_max_mj_m2(j) - rm) * hru_residuals(3, j) * 0.25f;
  hru_solar(j) = r > 0.0f ? r : 0.05f * hru_solar_max_mj_m2(j);
}

void generate_relative_humidity(int32_t& j) {
  const int32_t m = cur_month;
  const int32_t s = subbasin_of(j);
  const float w = wet_day_fraction(m, s);

  // Monthly mean relative humidity from the dew point and the monthly mean
  // temperature; a temperature whose saturation pressure cannot be formed
  // is taken as saturated air.
  const float mean_temp = 0.5f * (wgn_tmax_mean(m, s) + wgn_tmin_mean(m, s));
  const float dew_temp = wgn_dewpoint_mean(m, s);
  const float e_mean = compute_saturation_vapour_pressure(mean_temp);
  float rh = 1.0f;
  if (e_mean > 0.0f && std::isfinite(e_mean)) {
    rh = compute_saturation_vapour_pressure(dew_temp) / e_mean;
    if (!std::isfinite(rh)) rh = 1.0f;
  }

  // Mean of a dry day, and of a wet day.
  const float y = 0.9f * w;
  float q = (rh - y) / (1.0f - y);
  if (q < 0.05f) q = 0.5f * rh;
  if (hru_precip(j) > 0.0f) q = 0.1f * q + 0.9f;

  const float upper = q - (q - 1.0f) * std::exp(q - 1.0f);
  const float lower = q * (1.0f - std::exp(-q));
  hru_rel_humidity(j) = draw_triangular(lower, q, upper, stream_seed(humidity_role, j));
}

void generate_wind_speed(int32_t& j) {
  const int32_t m = cur_month;
  const int32_t s = subbasin_of(j);
  const float u = draw_park_miller_uniform(stream_seed(wind_role, j));
  hru_wind(j) = wgn_wind_mean(m, s) * std::pow(-std::log(u), 0.3f);
}

}  // namespace molv
