// For the tests of the daily weather: a small basin of a few subbasins and
// HRUs with plausible weather-generator statistics, one gauge of each kind,
// the calendar at 1 January 2001, the random streams seeded, in a fresh
// scratch folder where gauge files are written; the weather files are
// closed again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/random_streams.hpp"
#include "simulation/daily_resets.hpp"
#include "simulation/measured_weather.hpp"
#include "simulation/subdaily_rainfall.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/simulation_state_fixture.hpp"

namespace molv::testing {

// Monthly statistics of a temperate station, the same for every subbasin.
inline void set_weather_statistics(int32_t subbasins) {
  for (int32_t s = 1; s <= subbasins; ++s) {
    sub_lat_sin(s) = 0.7071f;  // 45 degrees north
    sub_lat_cos(s) = 0.7071f;
    wgn_station_elev_m(s) = 300.0f;
    for (int32_t m = 1; m <= 12; ++m) {
      wgn_wet_probabilities(1, m, s) = 0.25f;
      wgn_wet_probabilities(2, m, s) = 0.55f;
      wgn_wet_probabilities(3, m, s) = 0.25f / (1.0f - 0.55f + 0.25f);
      wgn_precip_stats(m, 1, s) = 7.0f;
      wgn_precip_stats(m, 2, s) = 9.0f;
      wgn_precip_stats(m, 3, s) = 1.8f;
      wgn_precip_correction(m, s) = 1.0f;
      wgn_halfhour_rain_fraction(m, s) = 0.3f;
      wgn_tmax_mean(m, s) = 8.0f + static_cast<float>(m);
      wgn_tmin_mean(m, s) = -1.0f + static_cast<float>(m);
      wgn_tmax_sd(m, s) = 4.0f;
      wgn_tmin_sd(m, s) = 3.5f;
      wgn_solar_mean(m, s) = 12.0f;
      wgn_dewpoint_mean(m, s) = 2.0f;
      wgn_wind_mean(m, s) = 3.5f;
    }
  }
}

// HRUs 1 to hrus_each in subbasin 1, the next hrus_each in subbasin 2, ...
// every weather kind generated, daily rainfall and curve number,
// Penman-Monteith PET, no weather file named.
inline void set_up_weather_basin(int32_t subbasins, int32_t hrus_each) {
  num_subbasins = subbasins;
  num_hrus = subbasins * hrus_each;
  for (int32_t j = 1; j <= num_hrus; ++j) {
    hru_subbasin(j) = (j - 1) / hrus_each + 1;
    hru_conc_time_h(j) = 0.4f + 0.3f * static_cast<float>(j);
  }
  for (int32_t s = 1; s <= subbasins; ++s) {
    sub_pcp_gage(s) = 1;
    sub_tmp_gage(s) = 1;
    sub_solar_gage(s) = 1;
    sub_humidity_gage(s) = 1;
    sub_wind_gage(s) = 1;
  }
  set_weather_statistics(subbasins);

  precip_source = temperature_source = solar_source = humidity_source = wind_source = 2;
  basin_pet_method = 1;
  rain_runoff_routing_option = routing_option::daily_curve_number;
  subdaily_step_min = 0;
  steps_per_day = 0;
  rain_dist_code = 0;
  num_pcp_files = num_tmp_files = 1;
  num_pcp_gages = num_tmp_gages = 1;
  pcp_gages_per_file = tmp_gages_per_file = 1;
  num_solar_gages = num_humidity_gages = num_wind_gages = 1;
  for (int32_t f = 1; f <= 18; ++f) {
    pcp_file_names(f) = FixedText<13>();
    tmp_file_names(f) = FixedText<13>();
  }
  solar_file_name = humidity_file_name = wind_file_name = pet_file_name = FixedText<13>();

  random_generator_cycles = 0;
  init_random_streams();
  reset_peak_time_seed();
  for (int32_t j = 1; j <= max_hrus; ++j) hru_wet_state(j) = 1;
  hru_residuals_prev.fill(0.0f);
}

// The calendar at day `day` of `year`, as the day loop leaves it for the
// weather: the day's values reset, the month of the day known.
inline void start_day(int32_t year, int32_t day) {
  cur_year = year;
  nonleap_flag = year % 4 == 0 ? 0 : 1;
  cur_index = day;
  cur_day = day;
  compute_month_from_day_of_year();
  reset_daily_values();
}

// Sub-daily steps of `minutes` each.
inline void set_subdaily_steps(int32_t minutes) {
  subdaily_step_min = minutes;
  steps_per_day = 1440 / minutes;
}

class WeatherTest : public ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    start_from_pristine_state();
    set_up_weather_basin(2, 3);
    cur_year = 2001;
    year_start_day = 1;
    start_day(2001, 1);
  }
  void TearDown() override {
    close_measured_weather_files();
    if (input_std_file.is_open()) input_std_file.close();
    start_from_pristine_state();
    ScratchDirectory::TearDown();
  }

  // Every HRU's precipitation, in HRU order.
  static std::vector<float> hru_precipitation() {
    std::vector<float> v;
    for (int32_t j = 1; j <= num_hrus; ++j) v.push_back(hru_precip(j));
    return v;
  }
};

}  // namespace molv::testing
