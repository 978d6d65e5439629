#include "simulation/daily_weather.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "simulation/measured_weather.hpp"
#include "simulation/subdaily_rainfall.hpp"
#include "simulation/weather_generator.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr int32_t max_bands = 10;
// Rain from which a day counts as wet for the generator's chain, mm.
constexpr float wet_day_threshold_mm = 0.1f;

int32_t hru_count() {
  if (num_hrus > hru_precip.extent(1)) {
    throw std::logic_error("num_hrus (" + std::to_string(num_hrus) +
                           ") beyond the allocated HRU tables");
  }
  return num_hrus;
}

// The subbasin of HRU j, or 0 for an HRU that belongs to none (a slot the
// watershed configuration did not fill): such an HRU has no statistics to
// generate from and no monthly changes or elevation bands.
int32_t subbasin_or_none(int32_t j) {
  const int32_t s = hru_subbasin(j);
  return s >= 1 && s <= sub_band_elev_m.extent(2) ? s : 0;
}

// The daily PET of the basin, from the PET file (PET method 3).
void read_daily_pet() { read_pet_record_of_day(pet_reader_first_call, pet_from_file_mm); }

// Generated values of the first HRU of a subbasin, for the subbasin's
// other HRUs.
struct SubbasinWeather {
  int32_t subbasin = 0;
  float tmax = 0.0f;
  float tmin = 0.0f;
  float precip = 0.0f;
  float rel_humidity = 0.0f;
  float solar = 0.0f;
  float solar_max = 0.0f;
  float day_length = 0.0f;
  int32_t wet_state = 1;
  std::array<float, 24> hourly_solar{};
  float wind = 0.0f;
};

bool any_generated() {
  return precip_source == weather_source::generated ||
         temperature_source == weather_source::generated ||
         solar_source == weather_source::generated ||
         humidity_source == weather_source::generated ||
         (basin_pet_method == 1 && wind_source == weather_source::generated);
}

void run_generators(int32_t j) {
  if (!any_generated()) return;
  if (subbasin_or_none(j) == 0) {
    throw std::logic_error("HRU " + std::to_string(j) +
                           " belongs to no subbasin: no weather statistics to generate from");
  }
  int32_t hru = j;
  if (precip_source == weather_source::generated) generate_precipitation(hru);
  if (temperature_source == weather_source::generated) {
    generate_weather_residuals(hru);
    generate_air_temperature(hru);
  }
  if (solar_source == weather_source::generated) {
    compute_solar_geometry(hru);
    generate_solar_radiation(hru);
  }
  if (humidity_source == weather_source::generated) generate_relative_humidity(hru);
  if (basin_pet_method == 1 && wind_source == weather_source::generated) generate_wind_speed(hru);
}

void load_cache(SubbasinWeather& c, int32_t s, int32_t j) {
  c.subbasin = s;
  c.tmax = hru_tmax(j);
  c.tmin = hru_tmin(j);
  c.precip = hru_precip(j);
  c.rel_humidity = hru_rel_humidity(j);
  c.solar = hru_solar(j);
  c.solar_max = hru_solar_max_mj_m2(j);
  c.day_length = hru_day_length_h(j);
  c.wet_state = hru_wet_state(j);
  for (int32_t h = 1; h <= 24; ++h)
    c.hourly_solar[static_cast<std::size_t>(h - 1)] = hru_hourly_solar_fraction(j, h);
  c.wind = hru_wind(j);
}

void copy_from_cache(const SubbasinWeather& c, int32_t j) {
  if (temperature_source == weather_source::generated) {
    hru_tmax(j) = c.tmax;
    hru_tmin(j) = c.tmin;
  }
  if (precip_source == weather_source::generated) hru_precip(j) = c.precip;
  if (humidity_source == weather_source::generated) hru_rel_humidity(j) = c.rel_humidity;
  if (solar_source == weather_source::generated) {
    hru_solar(j) = c.solar;
    hru_solar_max_mj_m2(j) = c.solar_max;
    hru_day_length_h(j) = c.day_length;
    hru_wet_state(j) = c.wet_state;
  }
  if (wind_source == weather_source::generated) hru_wind(j) = c.wind;
}

// The hourly shares of the day's radiation of HRUs first to last, which
// copy their subbasin's generated values, hour by hour in memory order.
void copy_hourly_solar(const SubbasinWeather& c, int32_t first, int32_t last) {
  if (solar_source != weather_source::generated || c.subbasin == 0) return;
  for (int32_t h = 1; h <= 24; ++h) {
    const float share = c.hourly_solar[static_cast<std::size_t>(h - 1)];
    for (int32_t j = first; j <= last; ++j) hru_hourly_solar_fraction(j, h) = share;
  }
}

void set_generated_weather(int32_t nh) {
  // Where the runoff works on sub-daily steps, generated rain is spread
  // over the day so that it can run off as measured rain does.
  const bool spread =
      precip_source == weather_source::generated && uses_green_ampt() && steps_per_day >= 1;
  SubbasinWeather cache;
  int32_t first_of_subbasin = 1;  // HRU whose generators ran for the cache
  for (int32_t j = 1; j <= nh; ++j) {
    const int32_t s = subbasin_or_none(j);
    if (s != 0 && s == cache.subbasin) {
      copy_from_cache(cache, j);
    } else {
      if (j > 1) copy_hourly_solar(cache, first_of_subbasin + 1, j - 1);
      run_generators(j);
      load_cache(cache, s, j);
      first_of_subbasin = j;
    }
    if (spread && hru_precip(j) >= 0.01f) {
      int32_t hru = j;
      distribute_daily_rainfall(hru);
    }
    hru_tavg_c(j) = (hru_tmax(j) + hru_tmin(j)) * 0.5f;
  }
  if (nh >= 1) copy_hourly_solar(cache, first_of_subbasin + 1, nh);
}

// The chain of wet and dry days follows the day's rain as its sources
// give it, whichever of them are measured or generated.
void record_wet_states(int32_t nh) {
  for (int32_t j = 1; j <= nh; ++j)
    hru_wet_state(j) = hru_precip(j) >= wet_day_threshold_mm ? 2 : 1;
}

void apply_climate_change(int32_t nh) {
  static std::vector<float> rain_factor;  // by HRU, sized once
  if (rain_factor.size() < static_cast<std::size_t>(nh) + 1)
    rain_factor.resize(static_cast<std::size_t>(hru_precip.extent(1)) + 1);
  const int32_t m = cur_month;
  bool rain_changes = false;
  for (int32_t j = 1; j <= nh; ++j) {
    const int32_t s = subbasin_or_none(j);
    const float f = s == 0 ? 1.0f : 1.0f + sub_rain_change_pct(s, m) / 100.0f;
    if (f != 1.0f) rain_changes = true;
    const float dtemp = s == 0 ? 0.0f : sub_temp_change_c(s, m);
    const float dsolar = s == 0 ? 0.0f : sub_solar_change(s, m);
    const float dhumidity = s == 0 ? 0.0f : sub_humidity_change(s, m);
    rain_factor[static_cast<std::size_t>(j)] = f;
    hru_precip(j) = std::max(0.0f, hru_precip(j) * f);
    hru_tmax(j) += dtemp;
    hru_tmin(j) += dtemp;
    hru_tavg_c(j) += dtemp;
    hru_solar(j) = std::max(0.0f, hru_solar(j) + dsolar);
    hru_rel_humidity(j) = std::min(0.99f, std::max(0.01f, hru_rel_humidity(j) + dhumidity));
  }
  // Sub-daily depths are never negative, so a month without a change of
  // rain in any subbasin leaves them as they are.
  if (steps_per_day < 1 || !rain_changes) return;
  for (int32_t k = 1; k <= steps_per_day; ++k) {
    for (int32_t j = 1; j <= nh; ++j) {
      hru_substep_precip(j, k) =
          std::max(0.0f, hru_substep_precip(j, k) * rain_factor[static_cast<std::size_t>(j)]);
    }
  }
  for (int32_t h = 1; h <= 24; ++h) {
    for (int32_t j = 1; j <= nh; ++j) {
      hru_hourly_precip(j, h) =
          std::max(0.0f, hru_hourly_precip(j, h) * rain_factor[static_cast<std::size_t>(j)]);
    }
  }
}

// Elevation of the gauge that measured a kind, m.
float gauge_elevation(const Array<int32_t, 1>& elevations, int32_t g) {
  if (g < 1 || g > elevations.extent(1)) {
    throw std::logic_error("gauge " + std::to_string(g) + " beyond the gauge elevation table");
  }
  return static_cast<float>(elevations(g));
}

void apply_elevation_bands_to_hru(int32_t j, int32_t s) {
  const float t_ref = temperature_source == weather_source::measured
                          ? gauge_elevation(gage_tmp_elev_m, sub_tmp_gage(s))
                          : wgn_station_elev_m(s);
  const float p_ref = precip_source == weather_source::measured
                          ? gauge_elevation(gage_pcp_elev_m, sub_pcp_gage(s))
                          : wgn_station_elev_m(s);
  const float p = hru_precip(j);
  band_weather_clear_flag = 0;
  int32_t bands = 0;
  float rain_change = 0.0f;  // fraction-weighted band change of rain, mm
  float weight = 0.0f;       // sum of the fractions of the bands used
  for (int32_t b = 1; b <= max_bands; ++b) {
    const float w = sub_band_fraction(b, s);
    if (w < 0.0f) break;
    const float dtemp = (sub_band_elev_m(b, s) - t_ref) * sub_temp_lapse_rate(s) / 1000.0f;
    const float dprecip = (sub_band_elev_m(b, s) - p_ref) * sub_precip_lapse(s) / 1000.0f;
    hru_band_tavg_c(b, j) = hru_tavg_c(j) + dtemp;
    hru_band_tmax(b, j) = hru_tmax(j) + dtemp;
    hru_band_tmin(b, j) = hru_tmin(j) + dtemp;
    if (p > 0.01f) hru_band_precip_mm(b, j) = std::max(0.0f, p + dprecip);
    rain_change += dprecip * w;
    weight += w;
    bands = b;
  }
  // The first band's fraction is above 0, so the weight is too.
  float tavg = 0.0f;
  float tmax = 0.0f;
  float tmin = 0.0f;
  float precip = 0.0f;
  for (int32_t b = 1; b <= bands; ++b) {
    const float w = sub_band_fraction(b, s);
    tavg += w * hru_band_tavg_c(b, j);
    tmax += w * hru_band_tmax(b, j);
    tmin += w * hru_band_tmin(b, j);
    precip += w * hru_band_precip_mm(b, j);
  }
  hru_tavg_c(j) = tavg / weight;
  hru_tmax(j) = tmax / weight;
  hru_tmin(j) = tmin / weight;
  hru_precip(j) = precip / weight;

  // The steps and hours of a wet day change as the day's rain does.
  const float ratio = p >= 0.01f ? rain_change / (weight * p) : 0.0f;
  if (steps_per_day < 1) return;
  for (int32_t k = 1; k <= steps_per_day; ++k) {
    const float v = hru_substep_precip(j, k);
    if (v > 0.01f) hru_substep_precip(j, k) = std::max(0.0f, v + ratio * v);
  }
  for (int32_t h = 1; h <= 24; ++h) {
    const float v = hru_hourly_precip(j, h);
    if (v > 0.01f) hru_hourly_precip(j, h) = std::max(0.0f, v + ratio * v);
  }
}

void apply_elevation_bands(int32_t nh) {
  for (int32_t j = 1; j <= nh; ++j) {
    const int32_t s = subbasin_or_none(j);
    if (s != 0 && sub_band_elev_m(1, s) > 0.0f && sub_band_fraction(1, s) > 0.0f) {
      apply_elevation_bands_to_hru(j, s);
    }
  }
}

}  // namespace

void set_daily_weather() {
  const int32_t nh = hru_count();

  // Measured values first, in this order: the radiation reader computes the
  // solar geometry of every HRU.
  if (precip_source == weather_source::measured) read_measured_precipitation();
  if (temperature_source == weather_source::measured) read_measured_temperature();
  if (solar_source == weather_source::measured) read_measured_solar_radiation();
  if (humidity_source == weather_source::measured) read_measured_humidity();
  if (wind_source == weather_source::measured && basin_pet_method == 1) read_measured_wind_speed();

  if (basin_pet_method == 3) read_daily_pet();

  set_generated_weather(nh);
  record_wet_states(nh);
  apply_climate_change(nh);
  apply_elevation_bands(nh);
}

}  // namespace molv
