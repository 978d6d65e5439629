// The weather generator: seeding of the random streams, the generator's
// statistics over a long series against the example station's monthly
// statistics, the repeatability of generated weather, and the limits of the
// single generators (wet-day floor, a minimum above the maximum, polar night
// and day, the wet-day threshold of the chain, relative humidity).
#include "simulation/weather_generator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/random_streams.hpp"
#include "control/master_control_file.hpp"
#include "input/weather_statistics_file.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/simulation_state_fixture.hpp"

using namespace molv;

namespace {

// The calendar at day `day` of `year`, as the day loop sets it.
void set_calendar_day(const int32_t& year, const int32_t& day) {
  cur_year = year;
  nonleap_flag = year % 4 == 0 ? 0 : 1;
  cur_index = day;
  cur_day = day;
  compute_month_from_day_of_year();
}

// One generated day of HRU j, every variable, in the driver's order.
void generate_day(int32_t j) {
  generate_precipitation(j);
  generate_weather_residuals(j);
  generate_air_temperature(j);
  compute_solar_geometry(j);
  generate_solar_radiation(j);
  generate_relative_humidity(j);
  generate_wind_speed(j);
}

// The generator state of a fresh run: seeded streams, dry yesterday, no
// residuals carried.
void start_generator_run(const int32_t& cycles) {
  random_generator_cycles = cycles;
  init_random_streams();
  for (int32_t j = 1; j <= max_hrus; ++j) hru_wet_state(j) = 1;
  hru_residuals_prev.fill(0.0f);
}

// A plain temperate month for subbasin s (45 degrees north), used by the
// tests of the single generators.
void set_plain_statistics(const int32_t& s) {
  sub_lat_sin(s) = std::sin(45.0f / 57.296f);
  sub_lat_cos(s) = std::cos(45.0f / 57.296f);
  for (int32_t m = 1; m <= 12; ++m) {
    wgn_wet_probabilities(1, m, s) = 0.25f;
    wgn_wet_probabilities(2, m, s) = 0.55f;
    wgn_wet_probabilities(3, m, s) = 0.25f / 0.7f;
    wgn_precip_stats(m, 1, s) = 7.0f;
    wgn_precip_stats(m, 2, s) = 9.0f;
    wgn_precip_stats(m, 3, s) = 1.8f;
    wgn_precip_correction(m, s) = 1.0f;
    wgn_tmax_mean(m, s) = 15.0f;
    wgn_tmin_mean(m, s) = 4.0f;
    wgn_tmax_sd(m, s) = 4.0f;
    wgn_tmin_sd(m, s) = 3.5f;
    wgn_solar_mean(m, s) = 14.0f;
    wgn_dewpoint_mean(m, s) = 3.0f;
    wgn_wind_mean(m, s) = 3.5f;
  }
}

class WeatherGenerator : public molv::testing::PristineState {
 protected:
  void SetUp() override {
    PristineState::SetUp();
    num_subbasins = 2;
    num_hrus = 4;
    hru_subbasin(1) = hru_subbasin(2) = 1;
    hru_subbasin(3) = hru_subbasin(4) = 2;
    set_plain_statistics(1);
    set_plain_statistics(2);
    rain_dist_code = 0;
    start_generator_run(0);
    set_calendar_day(2001, 100);
  }
};

// ---------------------------------------------------------------- seeding

constexpr int32_t fixed_seeds[9] = {748932582,  1985072130, 1631331038, 67377721, 366304404,
                                    1094585182, 1767585417, 1980520317, 392682216};

TEST_F(WeatherGenerator, FixedSeedsWithoutCycling) {
  start_generator_run(0);
  for (int32_t h = 1; h <= max_hrus; ++h) {
    for (int32_t r = 1; r <= 9; ++r) EXPECT_EQ(random_stream_order(r), r);
    // Streams 2, 3, 8 and 9 have given their first spare uniform each.
    for (int32_t k : {1, 4, 5, 6, 7}) EXPECT_EQ(hru_random_seeds(k, h), fixed_seeds[k - 1]) << h;
    EXPECT_EQ(hru_random_seeds(10, h), 1094585182) << h;
    EXPECT_NEAR(hru_spare_uniform_solar(h), 0.9074960f, 1e-6f) << h;
    EXPECT_NEAR(hru_spare_uniform_precip(h), 0.3990878f, 1e-6f) << h;
    EXPECT_NEAR(hru_spare_uniform_tmax(h), 0.2833266f, 1e-6f) << h;
    EXPECT_NEAR(hru_spare_uniform_tmin(h), 0.2760240f, 1e-6f) << h;
    // The spare is the seed just drawn, scaled.
    EXPECT_NEAR(hru_spare_uniform_solar(h),
                static_cast<float>(hru_random_seeds(2, h) * 4.656612875e-10), 1e-7f);
  }
}

// The seed after one draw.
int32_t after_one_draw(int32_t seed) {
  draw_park_miller_uniform(seed);
  return seed;
}

// Does slot k serve one of the normal-deviate roles, whose streams give
// their first spare uniform when they are seeded?
bool serves_normal_deviates(const int32_t& k) {
  for (int32_t r : {2, 3, 8, 9})
    if (random_stream_order(r) == k) return true;
  return false;
}

TEST_F(WeatherGenerator, CyclingCodeShufflesTheStreamsAndReseedsTheFirstHru) {
  struct Case {
    int32_t cycles;
    std::vector<int32_t> order;
  };
  const Case cases[] = {
      {1, {5, 8, 3, 9, 4, 7, 6, 2, 1}},
      {2, {6, 7, 1, 3, 8, 4, 9, 5, 2}},
  };
  for (const Case& c : cases) {
    start_generator_run(c.cycles);
    for (int32_t r = 1; r <= 9; ++r)
      EXPECT_EQ(random_stream_order(r), c.order[static_cast<std::size_t>(r - 1)])
          << "cycling code " << c.cycles << ", role " << r;
    // HRU 2 and later keep the fixed seeds; slot 10 follows role 6.
    for (int32_t h = 2; h <= max_hrus; ++h) {
      for (int32_t k = 1; k <= 9; ++k) {
        const int32_t fixed = fixed_seeds[k - 1];
        EXPECT_EQ(hru_random_seeds(k, h), serves_normal_deviates(k) ? after_one_draw(fixed) : fixed)
            << "cycling code " << c.cycles << ", HRU " << h << ", slot " << k;
      }
      EXPECT_EQ(hru_random_seeds(10, h), fixed_seeds[random_stream_order(6) - 1]) << h;
    }
    EXPECT_NE(hru_random_seeds(random_stream_order(6), 1), fixed_seeds[random_stream_order(6) - 1]);
    EXPECT_EQ(hru_random_seeds(10, 1), hru_random_seeds(random_stream_order(6), 1));
  }
  // Code 1: slot 1 of HRU 1 is seeded with 128290922 and, serving role 9
  // (minimum temperature), has given its first spare uniform.
  start_generator_run(1);
  ASSERT_EQ(random_stream_order(9), 1);
  EXPECT_EQ(hru_random_seeds(1, 1), after_one_draw(128290922));
  EXPECT_NEAR(hru_spare_uniform_tmin(1),
              static_cast<float>(after_one_draw(128290922) * 4.656612875e-10), 1e-7f);
}

TEST_F(WeatherGenerator, LargeAndNegativeCyclingCodesEndWithAPermutation) {
  for (const int32_t cycles : {-5, 2147483647}) {
    start_generator_run(cycles);
    std::set<int32_t> roles;
    for (int32_t r = 1; r <= 9; ++r) roles.insert(random_stream_order(r));
    EXPECT_EQ(roles, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << cycles;
    for (int32_t k = 1; k <= 10; ++k) {
      EXPECT_GE(hru_random_seeds(k, 1), 1) << cycles;
      EXPECT_LE(hru_random_seeds(k, 1), 2147483646) << cycles;
    }
  }
}

// ---------------------------------------------------------- repeatability

struct DaySeries {
  std::vector<float> values;
  bool operator==(const DaySeries&) const = default;
};

// Three years of every generated variable of HRUs 1 and 3 (one per
// subbasin), in day order.
DaySeries generate_three_years() {
  DaySeries s;
  for (int32_t year = 2001; year <= 2003; ++year) {
    for (int32_t day = 1; day <= 365; ++day) {
      set_calendar_day(year, day);
      for (int32_t j : {1, 3}) {
        generate_day(j);
        for (float v : {hru_precip(j), hru_tmax(j), hru_tmin(j), hru_solar(j), hru_rel_humidity(j),
                        hru_wind(j), hru_day_length_h(j)})
          s.values.push_back(v);
      }
    }
  }
  return s;
}

TEST_F(WeatherGenerator, SameSeedsGiveTheSameSeriesAndARerunRepeatsIt) {
  for (const int32_t cycles : {0, 1, 7}) {
    start_generator_run(cycles);
    const DaySeries first = generate_three_years();
    start_generator_run(cycles);
    const DaySeries second = generate_three_years();
    EXPECT_TRUE(first == second) << "cycling code " << cycles;
  }
  start_generator_run(0);
  const DaySeries fixed = generate_three_years();
  start_generator_run(1);
  const DaySeries cycled = generate_three_years();
  EXPECT_FALSE(fixed == cycled);
}

TEST_F(WeatherGenerator, AnHrusWeatherDoesNotDependOnOtherHrus) {
  // HRU 1 alone, then HRU 1 with HRU 2 of the same subbasin generated
  // between its days: HRU 1's series must not change.
  std::vector<float> alone;
  std::vector<float> together;
  for (std::vector<float>* out : {&alone, &together}) {
    start_generator_run(0);
    for (int32_t day = 1; day <= 365; ++day) {
      set_calendar_day(2001, day);
      generate_day(1);
      if (out == &together) generate_day(2);
      for (float v : {hru_precip(1), hru_tmax(1), hru_tmin(1), hru_solar(1), hru_rel_humidity(1),
                      hru_wind(1)})
        out->push_back(v);
    }
  }
  EXPECT_EQ(alone, together);
}

// ------------------------------------------------------ single generators

TEST_F(WeatherGenerator, WetDayAmountIsAtLeastATenthOfAMillimetre) {
  // A strongly skewed month with a small mean: many computed amounts are
  // below 0.1 mm or negative. Every day is wet.
  for (int32_t m = 1; m <= 12; ++m) {
    wgn_wet_probabilities(1, m, 1) = wgn_wet_probabilities(2, m, 1) = 1.0f;
    wgn_precip_stats(m, 1, 1) = 0.5f;
    wgn_precip_stats(m, 2, 1) = 20.0f;
    wgn_precip_stats(m, 3, 1) = 3.0f;
  }
  int32_t floored = 0;
  for (int32_t day = 1; day <= 2000; ++day) {
    int32_t j = 1;
    generate_precipitation(j);
    ASSERT_GE(hru_precip(1), 0.1f) << day;
    if (hru_precip(1) == 0.1f) ++floored;
  }
  EXPECT_GT(floored, 100);
}

TEST_F(WeatherGenerator, DryMonthDrawsNoAmount) {
  for (int32_t m = 1; m <= 12; ++m)
    wgn_wet_probabilities(1, m, 1) = wgn_wet_probabilities(2, m, 1) = 0.0f;
  const int32_t amount_seed = hru_random_seeds(random_stream_order(3), 1);
  const int32_t wet_seed = hru_random_seeds(random_stream_order(1), 1);
  hru_wet_state(1) = 2;
  for (int32_t day = 1; day <= 50; ++day) {
    int32_t j = 1;
    generate_precipitation(j);
    EXPECT_EQ(hru_precip(1), 0.0f);
  }
  EXPECT_EQ(hru_random_seeds(random_stream_order(3), 1), amount_seed);
  EXPECT_NE(hru_random_seeds(random_stream_order(1), 1), wet_seed);
}

TEST_F(WeatherGenerator, UnskewedMonthGivesFiniteNormalAmounts) {
  for (int32_t m = 1; m <= 12; ++m) {
    wgn_wet_probabilities(1, m, 1) = wgn_wet_probabilities(2, m, 1) = 1.0f;
    wgn_precip_stats(m, 3, 1) = 0.0f;
  }
  double sum = 0.0;
  const int32_t days = 4000;
  for (int32_t day = 1; day <= days; ++day) {
    int32_t j = 1;
    generate_precipitation(j);
    ASSERT_TRUE(std::isfinite(hru_precip(1))) << day;
    sum += static_cast<double>(hru_precip(1));
  }
  // Mean 7 and deviation 9, cut at 0.1 mm from below: about 8.5 mm.
  EXPECT_NEAR(sum / days, 8.5, 0.6);
}

TEST_F(WeatherGenerator, MinimumAboveMaximumIsPutBelowIt) {
  struct Case {
    float tmax_mean, tmin_mean, expect_tmax, expect_tmin;
  };
  // No spread and no wet days: the maximum is its monthly mean.
  const Case cases[] = {{-5.0f, 5.0f, -5.0f, -6.0f}, {10.0f, 20.0f, 10.0f, 8.0f}};
  for (const Case& c : cases) {
    const int32_t m = cur_month;
    wgn_tmax_mean(m, 1) = c.tmax_mean;
    wgn_tmin_mean(m, 1) = c.tmin_mean;
    wgn_tmax_sd(m, 1) = wgn_tmin_sd(m, 1) = 0.0f;
    wgn_wet_probabilities(3, m, 1) = 0.0f;
    hru_precip(1) = 0.0f;
    int32_t j = 1;
    generate_weather_residuals(j);
    generate_air_temperature(j);
    EXPECT_FLOAT_EQ(hru_tmax(1), c.expect_tmax) << c.tmax_mean;
    EXPECT_FLOAT_EQ(hru_tmin(1), c.expect_tmin) << c.tmax_mean;
  }
}

TEST_F(WeatherGenerator, WetDayLowersTheMaximumRadiationAndRaisesHumidity) {
  // The same residuals and draws on a dry day and on a day of 0.05 mm: any
  // rain counts for the adjustments; the chain still records a dry day.
  struct Day {
    float tmax, solar, rh;
    int32_t state;
  };
  Day days[2];
  for (int32_t k = 0; k < 2; ++k) {
    start_generator_run(0);
    hru_precip(1) = k == 0 ? 0.0f : 0.05f;
    int32_t j = 1;
    generate_weather_residuals(j);
    generate_air_temperature(j);
    compute_solar_geometry(j);
    generate_solar_radiation(j);
    generate_relative_humidity(j);
    days[k] = {hru_tmax(1), hru_solar(1), hru_rel_humidity(1), hru_wet_state(1)};
  }
  EXPECT_EQ(days[0].state, 1);
  EXPECT_EQ(days[1].state, 1);  // 0.05 mm is below the wet-day threshold of the chain
  // Half the monthly range lower: 0.5 x (15 - 4).
  EXPECT_NEAR(days[0].tmax - days[1].tmax, 5.5f, 1e-4f);
  EXPECT_LT(days[1].solar, days[0].solar);
  EXPECT_GT(days[1].rh, days[0].rh);

  hru_precip(1) = 0.1f;
  int32_t j = 1;
  compute_solar_geometry(j);
  EXPECT_EQ(hru_wet_state(1), 2);
}

TEST_F(WeatherGenerator, SolarGeometryOfPolarNightPolarDayAndMidLatitudes) {
  struct Case {
    const char* what;
    float latitude_deg;
    int32_t day;
    float day_length_h, tolerance_h;
    bool sunlit;  // does the sun rise above the horizon during the day?
  };
  const Case cases[] = {
      {"polar night", 80.0f, 355, 0.0f, 0.0f, false},
      {"polar day", 80.0f, 172, 3.1416f * 7.6394f, 1e-5f, true},
      {"45 N at the summer solstice", 45.0f, 172, 15.4f, 0.3f, true},
      {"45 N at the winter solstice", 45.0f, 355, 8.6f, 0.3f, true},
      {"equator", 0.0f, 100, 12.0f, 0.01f, true},
      // The sun circles on the horizon: half a day, but no radiation.
      {"north pole at the equinox", 90.0f, 82, 12.0f, 0.01f, false},
  };
  for (const Case& c : cases) {
    sub_lat_sin(1) = std::sin(c.latitude_deg / 57.296f);
    sub_lat_cos(1) = c.latitude_deg == 90.0f ? 0.0f : std::cos(c.latitude_deg / 57.296f);
    set_calendar_day(2001, c.day);
    for (int32_t i = 1; i <= 24; ++i) hru_hourly_solar_fraction(1, i) = -1.0f;
    int32_t j = 1;
    compute_solar_geometry(j);
    EXPECT_NEAR(hru_day_length_h(1), c.day_length_h, c.tolerance_h) << c.what;
    EXPECT_TRUE(std::isfinite(hru_solar_max_mj_m2(1))) << c.what;
    if (!c.sunlit) {
      EXPECT_NEAR(hru_solar_max_mj_m2(1), 0.0f, 1e-6f) << c.what;
      // No hour keeps a share of an earlier day: every hour is written 0.
      for (int32_t i = 1; i <= 24; ++i) EXPECT_EQ(hru_hourly_solar_fraction(1, i), 0.0f);
      continue;
    }
    EXPECT_GT(hru_solar_max_mj_m2(1), 0.0f) << c.what;
    float sum = 0.0f;
    for (int32_t i = 1; i <= 24; ++i) {
      sum += hru_hourly_solar_fraction(1, i);
      // The sun stands as high before noon as after it.
      EXPECT_NEAR(hru_hourly_solar_fraction(1, i), hru_hourly_solar_fraction(1, 25 - i), 1e-6f)
          << c.what << " hour " << i;
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f) << c.what;
  }
  // Largest possible radiation at 45 N at the solstices: 0.8 of the
  // radiation above the atmosphere (about 41.9 and 10.4 MJ/m2).
  sub_lat_sin(1) = sub_lat_cos(1) = std::sin(45.0f / 57.296f);
  int32_t j = 1;
  set_calendar_day(2001, 172);
  compute_solar_geometry(j);
  EXPECT_NEAR(hru_solar_max_mj_m2(1), 33.5f, 0.5f);
  set_calendar_day(2001, 355);
  compute_solar_geometry(j);
  EXPECT_NEAR(hru_solar_max_mj_m2(1), 8.3f, 0.3f);

  // Polar night: a radiation residual that takes the day's radiation to
  // zero or below leaves 5 % of nothing.
  sub_lat_sin(1) = std::sin(80.0f / 57.296f);
  sub_lat_cos(1) = std::cos(80.0f / 57.296f);
  compute_solar_geometry(j);
  hru_residuals(3, 1) = 5.0f;
  hru_precip(1) = 0.0f;
  generate_solar_radiation(j);
  EXPECT_EQ(hru_solar(1), 0.0f);
}

// ------------------------------------------- statistics of a long series

// Monthly means of a long generated series of one HRU.
struct MonthlyMeans {
  double precip_mm[13]{};     // mean daily precipitation
  double wet_fraction[13]{};  // fraction of days with rain
  double tmax[13]{};
  double tmin[13]{};
  double solar[13]{};
  double wind[13]{};
  double rh_min = 1.0;
  double rh_max = 0.0;
};

MonthlyMeans generate_long_series(const int32_t& first_year, const int32_t& years) {
  double days[13]{};
  MonthlyMeans s;
  for (int32_t year = first_year; year < first_year + years; ++year) {
    const int32_t length = year % 4 == 0 ? 366 : 365;
    for (int32_t day = 1; day <= length; ++day) {
      set_calendar_day(year, day);
      generate_day(1);
      const int32_t m = cur_month;
      days[m] += 1.0;
      s.precip_mm[m] += static_cast<double>(hru_precip(1));
      s.wet_fraction[m] += hru_precip(1) > 0.0f ? 1.0 : 0.0;
      s.tmax[m] += static_cast<double>(hru_tmax(1));
      s.tmin[m] += static_cast<double>(hru_tmin(1));
      s.solar[m] += static_cast<double>(hru_solar(1));
      s.wind[m] += static_cast<double>(hru_wind(1));
      s.rh_min = std::min(s.rh_min, static_cast<double>(hru_rel_humidity(1)));
      s.rh_max = std::max(s.rh_max, static_cast<double>(hru_rel_humidity(1)));
    }
  }
  for (int32_t m = 1; m <= 12; ++m) {
    for (double* v :
         {&s.precip_mm[m], &s.wet_fraction[m], &s.tmax[m], &s.tmin[m], &s.solar[m], &s.wind[m]})
      *v /= days[m];
  }
  return s;
}

// The example station's statistics of subbasin 1 (HRU 1), read by the
// weather-statistics reader as the subbasin file reader would call it.
class GeneratedSeriesOfTheExampleStation : public molv::testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::start_from_pristine_state();
  }
  void TearDown() override {
    close_all_file_units();
    molv::testing::start_from_pristine_state();
    ScratchDirectory::TearDown();
  }

  // Reads the example station for subbasin 1 with the given rainfall
  // distribution and starts a fresh generator run.
  void read_station(const int32_t& dist_code) {
    rain_dist_code = dist_code;
    random_generator_cycles = 0;
    init_random_streams();
    if (dist_code == 1) {
      rain_mixed_exp_exponent = 1.3f;
      rain_mixed_exp_scale = compute_mixed_exponential_rain_scale(
          rain_mixed_exp_exponent, hru_random_seeds(random_stream_order(3), 1));
    }
    num_subbasins = 1;
    num_hrus = 0;
    cur_index = 1;
    sub_num_hrus(1) = 1;
    hru_subbasin(1) = 1;
    basin_halfhour_rain_adj = 1.0f;
    first_year_start_day = 1;
    write_file("station.wgen", read_file(std::string(MOLV_SOURCE_DIR) + "/examples/station.wgen"));
    weather_generator_file.open("station.wgen");
    read_weather_generator_file();
    num_hrus = 1;
    for (int32_t j = 1; j <= max_hrus; ++j) hru_wet_state(j) = 1;
    hru_residuals_prev.fill(0.0f);
  }
};

// The station's monthly precipitation totals (line 9 of the file).
constexpr double station_precip_total_mm[12] = {42, 37, 56, 79, 92, 101, 89, 94, 86, 73, 71, 52};

// The mean of (-ln u)^0.3 for uniform u: Gamma(1.3). Generated wind speeds
// scatter around this share of the monthly mean.
constexpr double wind_mean_share = 0.897471;

// 500 years of one HRU against the station's monthly statistics. The
// tolerances: mean daily precipitation within 12 % in every month and 4 %
// over the year (the skewed-normal correction is itself estimated from 1000
// draws, which leaves some months a few percent off), the fraction of wet
// days within 0.015, mean temperatures within 0.4 deg C, radiation within
// 3 %, wind within 3 % of the mean of the wind draw.
TEST_F(GeneratedSeriesOfTheExampleStation, MonthlyMeansFollowTheStatistics) {
  struct Case {
    const char* what;
    int32_t dist_code;
  };
  const Case cases[] = {{"skewed normal amounts", 0}, {"mixed exponential amounts", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    read_station(c.dist_code);
    const MonthlyMeans s = generate_long_series(1801, 500);
    double annual = 0.0;
    double annual_expected = 0.0;
    for (int32_t m = 1; m <= 12; ++m) {
      SCOPED_TRACE("month " + std::to_string(m));
      // The statistics count February with 29 days.
      const double days = leap_month_cumdays(m + 1) - leap_month_cumdays(m);
      const double expected_precip = station_precip_total_mm[m - 1] / days;
      EXPECT_NEAR(s.precip_mm[m], expected_precip, 0.12 * expected_precip);
      EXPECT_NEAR(s.wet_fraction[m], wgn_wet_probabilities(3, m, 1), 0.015);
      EXPECT_NEAR(s.tmax[m], wgn_tmax_mean(m, 1), 0.4);
      EXPECT_NEAR(s.tmin[m], wgn_tmin_mean(m, 1), 0.4);
      const double solar = wgn_solar_mean(m, 1);
      const double wind = wgn_wind_mean(m, 1);
      EXPECT_NEAR(s.solar[m], solar, 0.03 * solar);
      EXPECT_NEAR(s.wind[m], wind_mean_share * wind, 0.03 * wind);
      annual += s.precip_mm[m] * days;
      annual_expected += station_precip_total_mm[m - 1];
    }
    EXPECT_NEAR(annual, annual_expected, 0.04 * annual_expected);
    // The triangular draw is held to 0.001 at the bottom and below 1 at
    // the top.
    EXPECT_GE(s.rh_min, 0.001);
    EXPECT_LT(s.rh_max, 1.0);
    EXPECT_LT(s.rh_min, s.rh_max);
  }
}

}  // namespace
