// The daily weather driver: generated weather once per subbasin, the wet
// or dry state from the day's rain whatever the sources, generated rain
// spread over the steps where the runoff uses them, the monthly
// climate-change adjustments, elevation bands, the PET file, and a rerun
// from the same seeds repeating the weather exactly.
#include "simulation/daily_weather.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/input_error.hpp"
#include "common/random_streams.hpp"
#include "simulation/measured_weather.hpp"
#include "simulation/weather_generator.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "tests/weather_test_fixture.hpp"

using namespace molv;

namespace {

// All tests here work on global model state with six HRUs, 1 to 3 in subbasin 1 and 4 to 6 in
// subbasin 2. A test that runs set_daily_weather() for several cases must therefore put back by
// itself whatever an earlier case changed.
class DailyWeather : public molv::testing::WeatherTest {
 protected:
  // Puts back what the generators carry from one day to the next: the random streams, the wet
  // state (1 is dry, 2 is wet) and the previous day's residuals. If one of them were left, a
  // second run within a test would go on from the first instead of repeating it.
  static void reseed() {
    init_random_streams();
    for (int32_t j = 1; j <= max_hrus; ++j) hru_wet_state(j) = 1;
    hru_residuals_prev.fill(0.0f);
  }

  // With every source at 0 the driver neither reads nor generates weather, so values that a test
  // writes into the HRU arrays reach the adjustments unchanged.
  static void no_weather_sources() {
    precip_source = temperature_source = solar_source = humidity_source = wind_source = 0;
  }

  // The defaulted comparison is exact for each float, so a difference in the last bit fails the
  // test.
  struct HruWeather {
    float precip, tmax, tmin, solar, rel_humidity, wind, day_length;
    bool operator==(const HruWeather&) const = default;
  };
  // The values are matched to the members by position; their order must stay that of HruWeather.
  static HruWeather weather_of(int32_t j) {
    return {hru_precip(j),       hru_tmax(j), hru_tmin(j),        hru_solar(j),
            hru_rel_humidity(j), hru_wind(j), hru_day_length_h(j)};
  }
};

TEST_F(DailyWeather, GeneratedWeatherIsDrawnOncePerSubbasin) {
  // Reference: the generators in their order for the first HRU of each
  // subbasin, from the streams as set-up leaves them.
  HruWeather ref[2];
  // k = 0 gives HRU 1 and k = 1 gives HRU 4, the first of each subbasin.
  for (int32_t k = 0; k < 2; ++k) {
    int32_t hru = 1 + 3 * k;
    generate_precipitation(hru);
    generate_weather_residuals(hru);
    generate_air_temperature(hru);
    compute_solar_geometry(hru);
    generate_solar_radiation(hru);
    generate_relative_humidity(hru);
    generate_wind_speed(hru);
    // The driver keeps the humidity between 0.01 and 0.99, so the reference, made by calling the
    // generators directly, needs the same limits before the exact comparison.
    hru_rel_humidity(hru) = std::clamp(hru_rel_humidity(hru), 0.01f, 0.99f);
    ref[k] = weather_of(hru);
  }
  // The reference has advanced the streams. The driver must start from the same seeds to draw the
  // same numbers.
  reseed();
  molv::testing::start_day(2001, 1);
  // A flat copy, ten seeds per HRU, taken after reseeding and before the driver draws. Seed k of
  // HRU j sits at (j - 1) * 10 + k - 1, so seed 3 of HRU 2 is element 12.
  const std::vector<int32_t> seeds(hru_random_seeds.begin(), hru_random_seeds.end());
  set_daily_weather();
  for (int32_t j = 1; j <= 6; ++j) {
    // Integer division: HRUs 1 to 3 compare with ref[0], HRUs 4 to 6 with ref[1].
    const HruWeather& r = ref[(j - 1) / 3];
    EXPECT_EQ(weather_of(j), r) << "HRU " << j;
    EXPECT_EQ(hru_tavg_c(j), (r.tmax + r.tmin) * 0.5f) << "HRU " << j;
  }
  // Nothing is drawn for the other HRUs of a subbasin.
  for (int32_t j : {2, 3, 5, 6})
    for (int32_t k = 1; k <= 10; ++k)
      EXPECT_EQ(hru_random_seeds(k, j), seeds[static_cast<std::size_t>((j - 1) * 10 + k - 1)]);
}

// Only the wind is left out under another PET method; the humidity is still generated.
TEST_F(DailyWeather, WindIsGeneratedForPenmanMonteithOnly) {
  basin_pet_method = 2;  // Hargreaves
  set_daily_weather();
  for (int32_t j = 1; j <= 6; ++j) EXPECT_EQ(hru_wind(j), 0.0f);
  EXPECT_GT(hru_rel_humidity(1), 0.0f);
}

TEST_F(DailyWeather, TheWetStateFollowsTheDaysRainWhateverItsSource) {
  // The source codes are 0 for none, 1 for measured in a file and 2 for generated.
  struct Case {
    const char* what;
    int32_t precip, solar;
  };
  const Case cases[] = {
      {"generated rain, generated radiation", 2, 2}, {"generated rain, measured radiation", 2, 1},
      {"generated rain, no radiation", 2, 0},        {"measured rain, generated radiation", 1, 2},
      {"measured rain, measured radiation", 1, 1},
  };
  // Four heading lines come before the rain records and one before the radiation records. A record
  // is the year in four columns, the day in three and then the value.
  std::string rain = "rain\ngauge\ncolumns\n        292\n";
  std::string sun = "radiation\n";
  char buf[64];
  for (int32_t day = 1; day <= 40; ++day) {
    // Rain of 6.0 falls on days 3, 6 and so on up to 39, which makes 13 wet days out of 40.
    std::snprintf(buf, sizeof buf, "%4d%3d%5.1f\n", 2001, day, day % 3 == 0 ? 6.0 : 0.0);
    rain += buf;
    // Below the top of the atmosphere's 10.6 MJ/m2 of the fixture's 1 January.
    std::snprintf(buf, sizeof buf, "%4d%3d%8.3f\n", 2001, day, 8.0);
    sun += buf;
  }
  write_file("rain.pcp", rain);
  write_file("sun.slr", sun);
  // The readers move forward through their files day by day, so each case sets their first-call
  // flags again and opens the files anew before it starts at day 1.
  for (const Case& c : cases) {
    reseed();
    precip_source = c.precip;
    solar_source = c.solar;
    pcp_file_names(1) = c.precip == 1 ? "rain.pcp" : "";
    solar_file_name = c.solar == 1 ? "sun.slr" : "";
    pcp_file_first_call(1) = 1;
    solar_reader_first_call = 1;
    open_measured_weather_files();
    int32_t wet_days = 0;
    for (int32_t day = 1; day <= 40; ++day) {
      molv::testing::start_day(2001, day);
      set_daily_weather();
      for (int32_t j = 1; j <= 6; ++j) {
        // The state is checked against the rain of the same day: 0.1 or more is wet, so 6.0 gives
        // 2 and 0.05 gives 1.
        EXPECT_EQ(hru_wet_state(j), hru_precip(j) >= 0.1f ? 2 : 1)
            << c.what << ", day " << day << ", HRU " << j;
      }
      if (hru_wet_state(1) == 2) ++wet_days;
    }
    // Without enough wet days the loop above could pass on dry days alone.
    EXPECT_GT(wet_days, 5) << c.what;
    close_measured_weather_files();
  }
}

TEST_F(DailyWeather, GeneratedRainIsSpreadWhereTheRunoffUsesSteps) {
  struct Case {
    const char* what;
    int32_t option;
    // Whether the option needs the day's rain divided over the steps.
    bool spread;
  };
  const Case cases[] = {{"daily curve number", 0, false},
                        {"daily rain, Green and Ampt", 1, true},
                        {"sub-daily rain, Green and Ampt", 2, true}};
  for (const Case& c : cases) {
    reseed();
    rain_runoff_routing_option = c.option;
    // Steps of 60 minutes make 24 a day, so the loop to 24 below sums the whole day in both the
    // step and the hourly array.
    molv::testing::set_subdaily_steps(60);
    int32_t wet = 0;
    for (int32_t day = 1; day <= 30; ++day) {
      molv::testing::start_day(2001, day);
      set_daily_weather();
      for (int32_t j = 1; j <= 6; ++j) {
        float steps = 0.0f;
        float hours = 0.0f;
        for (int32_t k = 1; k <= 24; ++k) {
          steps += hru_substep_precip(j, k);
          hours += hru_hourly_precip(j, k);
        }
        // Rain under 0.01 is not spread: a day with 0.005 leaves both sums at 0. The tolerance
        // below allows for rounding when 24 parts are added.
        const float expected = c.spread && hru_precip(j) >= 0.01f ? hru_precip(j) : 0.0f;
        EXPECT_NEAR(steps, expected, 1e-4f) << c.what << ", day " << day << ", HRU " << j;
        EXPECT_NEAR(hours, expected, 1e-4f) << c.what << ", day " << day << ", HRU " << j;
        if (hru_precip(j) > 0.0f) ++wet;
      }
    }
    // The count is of HRU-days, 180 in each case, and makes sure that rain was there to be spread.
    EXPECT_GT(wet, 10) << c.what;
  }
}

TEST_F(DailyWeather, MonthlyClimateChangeAdjustsEverySource) {
  // The rain change is a percentage that scales the day, the steps and the hours alike; the other
  // three changes are added.
  struct Case {
    const char* what;
    float rain_pct, temp_c, solar_mj, humidity;  // the month's changes
    float precip, tmax, tmin, solar, rh;         // the day before the changes
    float want_precip, want_step, want_hour, want_tmax, want_tmin, want_tavg, want_solar, want_rh;
  };
  // With 50 % more rain, 10, 2 and 1 become 15, 3 and 1.5. At -150 % the factor is -0.5, and the
  // results are held at 0. A solar change of -20 takes 15 to -5, also held at 0. The -97 is
  // limited in the daily value only, so its steps and hours stay.
  const Case cases[] = {
      {"no change", 0, 0, 0, 0, 10, 20, 10, 15, 0.5f, 10, 2, 1, 20, 10, 15, 15, 0.5f},
      {"50 % more rain", 50, 0, 0, 0, 10, 20, 10, 15, 0.5f, 15, 3, 1.5f, 20, 10, 15, 15, 0.5f},
      {"all rain gone", -100, 0, 0, 0, 10, 20, 10, 15, 0.5f, 0, 0, 0, 20, 10, 15, 15, 0.5f},
      {"less than none", -150, 0, 0, 0, 10, 20, 10, 15, 0.5f, 0, 0, 0, 20, 10, 15, 15, 0.5f},
      {"a measured -97 limited", 0, 0, 0, 0, -97, 20, 10, 15, 0.5f, 0, 2, 1, 20, 10, 15, 15, 0.5f},
      {"warmer", 0, 2, 0, 0, 10, 20, 10, 15, 0.5f, 10, 2, 1, 22, 12, 17, 15, 0.5f},
      {"darker than dark", 0, 0, -20, 0, 10, 20, 10, 15, 0.5f, 10, 2, 1, 20, 10, 15, 0, 0.5f},
      {"more humid", 0, 0, 0, 0.2f, 10, 20, 10, 15, 0.5f, 10, 2, 1, 20, 10, 15, 15, 0.7f},
      {"saturated air", 0, 0, 0, 0, 10, 20, 10, 15, 0.995f, 10, 2, 1, 20, 10, 15, 15, 0.99f},
      {"no humidity at all", 0, 0, 0, 0, 10, 20, 10, 15, 0, 10, 2, 1, 20, 10, 15, 15, 0.01f},
  };
  no_weather_sources();
  molv::testing::set_subdaily_steps(60);
  for (const Case& c : cases) {
    // Day 100 of 2001 is 10 April, so the driver has to use the fourth month of the change tables.
    molv::testing::start_day(2001, 100);  // April
    for (int32_t s = 1; s <= 2; ++s) {
      sub_rain_change_pct(s, 4) = c.rain_pct;
      sub_temp_change_c(s, 4) = c.temp_c;
      sub_solar_change(s, 4) = c.solar_mj;
      sub_humidity_change(s, 4) = c.humidity;
    }
    // The driver adjusts these arrays in place, so they are filled again for each case.
    for (int32_t j = 1; j <= 6; ++j) {
      hru_precip(j) = c.precip;
      hru_tmax(j) = c.tmax;
      hru_tmin(j) = c.tmin;
      hru_solar(j) = c.solar;
      hru_rel_humidity(j) = c.rh;
      for (int32_t k = 1; k <= 24; ++k) {
        // Steps and hours get different amounts so that a mix-up between the two arrays shows.
        hru_substep_precip(j, k) = 2.0f;
        hru_hourly_precip(j, k) = 1.0f;
      }
    }
    set_daily_weather();
    for (int32_t j = 1; j <= 6; ++j) {
      EXPECT_FLOAT_EQ(hru_precip(j), c.want_precip) << c.what;
      EXPECT_FLOAT_EQ(hru_substep_precip(j, 7), c.want_step) << c.what;
      EXPECT_FLOAT_EQ(hru_hourly_precip(j, 24), c.want_hour) << c.what;
      EXPECT_FLOAT_EQ(hru_tmax(j), c.want_tmax) << c.what;
      EXPECT_FLOAT_EQ(hru_tmin(j), c.want_tmin) << c.what;
      EXPECT_FLOAT_EQ(hru_tavg_c(j), c.want_tavg) << c.what;
      EXPECT_FLOAT_EQ(hru_solar(j), c.want_solar) << c.what;
      EXPECT_FLOAT_EQ(hru_rel_humidity(j), c.want_rh) << c.what;
    }
  }
}

TEST_F(DailyWeather, ElevationBandsAreWeightedByTheFractionsUsed) {
  struct Band {
    float elevation_m, fraction;
  };
  // The lapse rates are per kilometre of height. The last values wanted are those of the HRU after
  // averaging over its bands.
  struct Case {
    const char* what;
    std::vector<Band> bands;
    float temp_lapse, precip_lapse, precip;
    std::vector<float> want_band_tmax;
    float want_tmax, want_precip, want_step;
  };
  // Bands at 500 and 1500 m lie 0.5 km below and above the station, so -6 per km turns 20 into 23
  // and 17. In the unequal case the bands have 20 and 14, and (0.25 * 20 + 0.5 * 14) / 0.75 = 16;
  // their rain of 10 and 13 gives 12 the same way. The step of 4 is then scaled by 12 / 10 to 4.8.
  // Dividing by the sum of the fractions also keeps 20 where they add up to 0.9.
  const Case cases[] = {
      {"two bands about the station", {{500, 0.5f}, {1500, 0.5f}}, -6, 0, 10, {23, 17}, 20, 10, 4},
      {"fractions summing to 0.9", {{1000, 0.45f}, {1000, 0.45f}}, -6, 0, 10, {20, 20}, 20, 10, 4},
      {"rain rising with height", {{1000, 0.5f}, {2000, 0.5f}}, 0, 4, 10, {20, 20}, 20, 12, 4.8f},
      {"unequal bands", {{1000, 0.25f}, {2000, 0.5f}}, -6, 3, 10, {20, 14}, 16, 12, 4.8f},
      {"a negative fraction ends the bands",
       {{500, 0.5f}, {1500, 0.5f}, {4000, -1.0f}, {9000, 0.5f}},
       -6,
       0,
       10,
       {23, 17, 0},
       20,
       10,
       4},
      {"a trace of rain falls on no band",
       {{500, 0.5f}, {1500, 0.5f}},
       -6,
       4,
       0.005f,
       {23, 17},
       20,
       0,
       4},
      {"no first band elevation: no bands",
       {{0, 0.5f}, {1500, 0.5f}},
       -6,
       4,
       10,
       {0, 0},
       20,
       10,
       4},
      {"no first band fraction: no bands", {{500, 0}, {1500, 1}}, -6, 4, 10, {0, 0}, 20, 10, 4},
  };
  no_weather_sources();
  molv::testing::set_subdaily_steps(60);
  for (const Case& c : cases) {
    molv::testing::start_day(2001, 150);
    // All ten bands are written, with zeros after those given; otherwise the four-band case would
    // leave bands behind for the next one.
    for (int32_t b = 1; b <= 10; ++b) {
      const bool given = b <= static_cast<int32_t>(c.bands.size());
      sub_band_elev_m(b, 1) = given ? c.bands[static_cast<std::size_t>(b - 1)].elevation_m : 0.0f;
      sub_band_fraction(b, 1) = given ? c.bands[static_cast<std::size_t>(b - 1)].fraction : 0.0f;
    }
    wgn_station_elev_m(1) = 1000.0f;
    sub_temp_lapse_rate(1) = c.temp_lapse;
    sub_precip_lapse(1) = c.precip_lapse;
    for (int32_t j = 1; j <= 6; ++j) {
      hru_precip(j) = c.precip;
      hru_tmax(j) = 20.0f;
      hru_tmin(j) = 10.0f;
      // The first step is large enough to be scaled. The others hold 0.005, which would become
      // 0.006 if the factor of 1.2 reached them.
      for (int32_t k = 1; k <= 24; ++k) hru_substep_precip(j, k) = k == 1 ? 4.0f : 0.005f;
    }
    set_daily_weather();
    for (std::size_t b = 0; b < c.want_band_tmax.size(); ++b)
      EXPECT_FLOAT_EQ(hru_band_tmax(static_cast<int32_t>(b) + 1, 1), c.want_band_tmax[b])
          << c.what << ", band " << b + 1;
    EXPECT_FLOAT_EQ(hru_tmax(1), c.want_tmax) << c.what;
    EXPECT_FLOAT_EQ(hru_precip(1), c.want_precip) << c.what;
    EXPECT_FLOAT_EQ(hru_substep_precip(1, 1), c.want_step) << c.what;
    EXPECT_FLOAT_EQ(hru_substep_precip(1, 2), 0.005f) << c.what << ": small steps stay";
    // Subbasin 2 has no bands.
    EXPECT_FLOAT_EQ(hru_tmax(4), 20.0f) << c.what;
    // This holds for the trace of 0.005 too, which becomes 0 only where there are bands.
    EXPECT_FLOAT_EQ(hru_precip(4), c.precip) << c.what;
  }
}

TEST_F(DailyWeather, PetIsReadFromItsFileDayByDay) {
  no_weather_sources();
  basin_pet_method = 3;
  write_file("basin.pet", "daily PET\n\n2000366  9.9\n2001  1  1.5\n2001  2  2.5\n2001  4  4.5\n");
  pet_file_name = "basin.pet";
  open_measured_weather_files();
  const float expected[] = {1.5f, 2.5f};
  for (int32_t day = 1; day <= 2; ++day) {
    molv::testing::start_day(2001, day);
    set_daily_weather();
    EXPECT_FLOAT_EQ(pet_from_file_mm, expected[day - 1]) << "day " << day;
  }
  molv::testing::start_day(2001, 3);
  try {
    // The next record is for day 4, and the error must name that record and its line rather than
    // hand its value to day 3.
    set_daily_weather();
    ADD_FAILURE() << "day 3 is not in the file";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "basin.pet");
    EXPECT_EQ(e.line(), 6);
    EXPECT_EQ(e.value(), "day 4 of 2001");
  }
}

TEST_F(DailyWeather, ARerunFromTheSameSeedsRepeatsTheWeather) {
  // This option spreads the rain over the steps, which brings the spreading into the comparison
  // through step 9.
  rain_runoff_routing_option = routing_option::daily_green_ampt;
  molv::testing::set_subdaily_steps(60);
  // Returns 60 days of 7 values for 6 HRUs, 2520 in all. It goes on from the current streams, so a
  // caller that wants a repeat has to call reseed() first.
  auto two_months = [] {
    std::vector<float> all;
    for (int32_t day = 1; day <= 60; ++day) {
      molv::testing::start_day(2001, day);
      set_daily_weather();
      for (int32_t j = 1; j <= 6; ++j) {
        const float values[] = {hru_precip(j),
                                hru_tmax(j),
                                hru_tmin(j),
                                hru_solar(j),
                                hru_wind(j),
                                hru_rel_humidity(j),
                                hru_substep_precip(j, 9)};
        all.insert(all.end(), std::begin(values), std::end(values));
      }
    }
    return all;
  };
  const std::vector<float> first = two_months();
  reseed();
  EXPECT_EQ(two_months(), first);
  // A different cycle code draws different weather.
  random_generator_cycles = 1;
  reseed();
  EXPECT_NE(two_months(), first);
}

}  // namespace
