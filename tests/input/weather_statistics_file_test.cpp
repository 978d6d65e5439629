// The weather-generator statistics file: the example station with its
// derived values worked out by hand, the wet-day chain and its fall-back,
// latitude and dormancy, the urban precipitation class and initial soil
// water, the start temperature, the half-hour fraction and its limits, the
// rainfall corrections, and files that cannot be used.
#include "input/weather_statistics_file.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "common/random_streams.hpp"
#include "state/model_state.hpp"
#include "tests/input_error_expectation.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

using Monthly = std::array<float, 12>;

std::string monthly_line(const Monthly& v) {
  std::string s;
  char buf[16];
  for (const float& x : v) {
    std::snprintf(buf, sizeof buf, "%6.2f", static_cast<double>(x));
    s += buf;
  }
  return s;
}

std::string station_line(const char* label, const float& v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%-12s%7.2f", label, static_cast<double>(v));
  return buf;
}

Monthly all(const float& v) {
  Monthly m;
  m.fill(v);
  return m;
}

class WeatherStatisticsFile : public molv::testing::ScratchDirectory {
 protected:
  static constexpr int32_t sub = 2;
  // Subbasin 2 holds HRUs 3 to 5 (two subbasin HRUs were read before).
  static constexpr int32_t first_hru = 3;
  static constexpr int32_t last_hru = 5;

  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    reset();
  }
  void TearDown() override {
    close_all_file_units();
    ScratchDirectory::TearDown();
  }

  // A fresh state and the example file, for each case of a table.
  void reset() {
    run_initialisation_sequence();
    init_random_streams();
    cur_index = sub;
    cur_hru = 0;
    num_hrus = 2;
    sub_num_hrus(sub) = 3;
    hru_soil_layer_count(3) = 2;
    hru_soil_layer_count(4) = 3;
    hru_soil_layer_count(5) = 0;
    sub_latitude_deg(sub) = 43.24f;
    basin_halfhour_rain_adj = 1.0f;
    first_year_start_day = 1;
    lines_ = example_lines();
  }

  static std::vector<std::string> example_lines() {
    std::istringstream in(read_file(std::string(MOLV_SOURCE_DIR) + "/examples/station.wgen"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // Line n (1-based) of the file to be read.
  std::string& line(const int n) { return lines_[static_cast<std::size_t>(n - 1)]; }

  void read() {
    std::string text;
    for (const std::string& l : lines_) text += l + "\n";
    write_file("station.wgen", text);
    weather_generator_file.open("station.wgen");
    read_weather_generator_file();
  }

  std::vector<std::string> lines_;
};

TEST_F(WeatherStatisticsFile, ExampleStationAndItsDerivedValues) {
  read();
  EXPECT_FLOAT_EQ(wgn_latitude_deg(sub), 43.22f);
  EXPECT_FLOAT_EQ(wgn_station_elev_m(sub), 305.0f);
  EXPECT_FLOAT_EQ(wgn_tmax_mean(6, sub), 24.9f);
  EXPECT_FLOAT_EQ(wgn_tmin_mean(2, sub), -10.5f);
  EXPECT_FLOAT_EQ(wgn_tmin_sd(12, sub), 6.4f);
  EXPECT_FLOAT_EQ(wgn_precip_stats(12, 2, sub), 6.29f);
  EXPECT_FLOAT_EQ(wgn_precip_stats(1, 3, sub), 2.1f);
  EXPECT_FLOAT_EQ(wgn_solar_mean(7, sub), 22.5f);
  EXPECT_FLOAT_EQ(wgn_dewpoint_mean(1, sub), -9.4f);
  EXPECT_FLOAT_EQ(wgn_wind_mean(12, sub), 4.8f);

  // The subbasin's own latitude (43.24) is kept.
  EXPECT_FLOAT_EQ(sub_latitude_deg(sub), 43.24f);
  EXPECT_NEAR(sub_lat_sin(sub), 0.685054f, 1e-5f);
  EXPECT_NEAR(sub_min_day_length_h(sub), 8.78208f, 1e-3f);

  // January: 31 x 0.24 / (1 - 0.46 + 0.24) = 9.53846 wet days, 42 mm of
  // them: 4.40323 mm a wet day.
  EXPECT_FLOAT_EQ(wgn_wet_probabilities(1, 1, sub), 0.24f);
  EXPECT_FLOAT_EQ(wgn_wet_probabilities(2, 1, sub), 0.46f);
  EXPECT_NEAR(wgn_wet_probabilities(3, 1, sub), 0.307692f, 1e-5f);
  EXPECT_NEAR(wgn_precip_stats(1, 1, sub), 4.40323f, 1e-4f);
  EXPECT_NEAR(sub_wet_days_per_year(sub), 110.1597f, 1e-3f);
  // Months above 0 deg C: April to November, 3352.7 deg C days in all.
  EXPECT_NEAR(sub_annual_heat_units(sub), 3352.7f, 1e-2f);
  EXPECT_NEAR(sub_annual_tavg_c(sub), 7.7625f, 1e-4f);
  // January: smoothed half-hour maximum (4.9 + 4.1 + 4.4) / 3 over 18 years.
  EXPECT_NEAR(wgn_halfhour_rain_fraction(1, sub), 0.159480f, 1e-4f);

  // 872 mm a year: class 2, and 872 / (exp(9.043 - 0.002135 x 872) + 872).
  EXPECT_EQ(sub_urban_precip_region(sub), 2);
  for (int32_t h = first_hru; h <= last_hru; ++h) {
    EXPECT_NEAR(hru_init_sw_fc_fraction(h), 0.398794f, 1e-5f) << h;
    EXPECT_FLOAT_EQ(hru_dormancy_threshold_h(h), 1.0f) << h;  // beyond 40 degrees
  }
  // Soil layers start at January's mean temperature, (-2.8 - 11.6) / 2.
  EXPECT_FLOAT_EQ(sol_tmp_c(1, 3), -7.2f);
  EXPECT_FLOAT_EQ(sol_tmp_c(2, 3), -7.2f);
  EXPECT_EQ(sol_tmp_c(3, 3), 0.0f);  // HRU 3 has two layers
  EXPECT_FLOAT_EQ(sol_tmp_c(3, 4), -7.2f);
  EXPECT_EQ(sol_tmp_c(1, 5), 0.0f);             // no layers
  EXPECT_EQ(hru_init_sw_fc_fraction(2), 0.0f);  // not of this subbasin
  EXPECT_EQ(hru_init_sw_fc_fraction(6), 0.0f);
  EXPECT_EQ(cur_hru, last_hru);
  EXPECT_FALSE(weather_generator_file.is_open());
}

TEST_F(WeatherStatisticsFile, WetDayChainAndItsFallBack) {
  struct Case {
    const char* what;
    int32_t month;
    float wet_after_dry, wet_after_wet, wet_days;  // lines 12, 13, 14
    float expect_wd, expect_ww, expect_fraction;
  };
  const Case cases[] = {
      {"no chain: 5 wet days of 31", 1, 0.0f, 0.46f, 5.0f, 0.75f * 5.0f / 31.0f,
       0.75f * 5.0f / 31.0f + 0.25f, 5.0f / 31.0f},
      {"chain given: 30 x 0.2 / 0.7 wet days", 4, 0.2f, 0.5f, 12.0f, 0.2f, 0.5f, 0.2f / 0.7f},
      {"wet after dry not below wet after wet", 2, 0.5f, 0.4f, 8.0f, 0.75f * 8.0f / 29.0f,
       0.75f * 8.0f / 29.0f + 0.25f, 8.0f / 29.0f},
      {"no chain and no wet days: 0.1 wet days", 3, -0.1f, 0.3f, 0.0f, 0.75f * 0.1f / 31.0f,
       0.75f * 0.1f / 31.0f + 0.25f, 0.1f / 31.0f},
      {"no chain: every day of the month wet", 1, 0.0f, 0.46f, 31.0f, 0.75f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    reset();
    Monthly wd = all(0.24f), ww = all(0.46f), days = all(9.0f), total = all(60.0f);
    wd[c.month - 1] = c.wet_after_dry;
    ww[c.month - 1] = c.wet_after_wet;
    days[c.month - 1] = c.wet_days;
    line(9) = monthly_line(total);
    line(12) = monthly_line(wd);
    line(13) = monthly_line(ww);
    line(14) = monthly_line(days);
    read();
    EXPECT_NEAR(wgn_wet_probabilities(1, c.month, sub), c.expect_wd, 1e-5f) << c.what;
    EXPECT_NEAR(wgn_wet_probabilities(2, c.month, sub), c.expect_ww, 1e-5f) << c.what;
    EXPECT_NEAR(wgn_wet_probabilities(3, c.month, sub), c.expect_fraction, 1e-5f) << c.what;
    // Mean rain of a wet day: the month's 60 mm over its wet days.
    const float d =
        static_cast<float>(leap_month_cumdays(c.month + 1) - leap_month_cumdays(c.month));
    EXPECT_NEAR(wgn_precip_stats(c.month, 1, sub), 60.0f / (c.expect_fraction * d), 1e-2f)
        << c.what;
  }
}

TEST_F(WeatherStatisticsFile, LatitudeDayLengthAndDormancyThreshold) {
  struct Case {
    const char* what;
    float sub_lat, station_lat, basin_threshold;
    float expect_lat, expect_threshold;
  };
  const Case cases[] = {
      {"45 degrees", 45.0f, 43.22f, -1.0f, 45.0f, 1.0f},
      {"30 degrees", 30.0f, 43.22f, -1.0f, 30.0f, 0.5f},
      {"10 degrees", 10.0f, 43.22f, -1.0f, 10.0f, -1.0f},
      {"basin value 0 used unchanged", 30.0f, 43.22f, 0.0f, 30.0f, 0.0f},
      {"basin value -1e-6 used unchanged", 30.0f, 43.22f, -1.0e-6f, 30.0f, -1.0e-6f},
      {"no subbasin latitude: the station's", 0.0f, 43.22f, -1.0f, 43.22f, 1.0f},
      {"southern subbasin: the station's", -30.0f, -30.0f, -1.0f, -30.0f, 0.5f},
      {"southern subbasin, northern station", -30.0f, 35.0f, -1.0f, 35.0f, 0.75f},
  };
  for (const Case& c : cases) {
    reset();
    sub_latitude_deg(sub) = c.sub_lat;
    basin_lat_threshold = c.basin_threshold;
    line(2) = station_line("Latitude", c.station_lat);
    // A radiation that every month brings to each of these latitudes.
    line(16) = monthly_line(all(5.0f));
    read();
    EXPECT_FLOAT_EQ(sub_latitude_deg(sub), c.expect_lat) << c.what;
    const float rad = c.expect_lat / 57.296f;
    EXPECT_NEAR(sub_lat_sin(sub), std::sin(rad), 1e-6f) << c.what;
    EXPECT_NEAR(sub_lat_cos(sub), std::cos(rad), 1e-6f) << c.what;
    EXPECT_NEAR(sub_min_day_length_h(sub), 7.6394f * std::acos(0.4348f * std::fabs(std::tan(rad))),
                1e-4f)
        << c.what;
    EXPECT_FLOAT_EQ(hru_dormancy_threshold_h(4), c.expect_threshold) << c.what;
  }
  // Within the polar circle the tangent term passes 1: no shortest day.
  reset();
  sub_latitude_deg(sub) = 67.0f;
  // Little sun reaches the polar circle in its winter months: the
  // example's Brenlow radiation is more than the top of the atmosphere
  // holds there.
  line(16) = monthly_line(all(0.0f));
  read();
  EXPECT_EQ(sub_min_day_length_h(sub), 0.0f);
}

TEST_F(WeatherStatisticsFile, UrbanPrecipitationClassAndInitialSoilWater) {
  struct Case {
    const char* what;
    Monthly totals;
    float basin_fraction;
    int32_t expect_region;
    float expect_fraction;
  };
  Monthly just_above = {42.1f, 42.0f, 42.0f, 42.0f, 42.0f, 42.0f,
                        42.0f, 42.0f, 43.0f, 43.0f, 43.0f, 43.0f};
  const float p = 508.1f;
  const Case cases[] = {
      {"508 mm stays class 1",
       {42, 42, 42, 42, 42, 42, 42, 42, 43, 43, 43, 43},
       0.0f,
       1,
       508.0f / (std::exp(9.043f - 0.002135f * 508.0f) + 508.0f)},
      {"508.1 mm is class 2", just_above, 0.0f, 2, p / (std::exp(9.043f - 0.002135f * p) + p)},
      {"1200 mm is class 3; basin fraction 0.8", all(100.0f), 0.8f, 3, 0.8f},
      {"no rain: dry soil, class 1", all(0.0f), -0.5f, 1, 0.0f},
  };
  for (const Case& c : cases) {
    reset();
    basin_init_soil_water_frac = c.basin_fraction;
    line(9) = monthly_line(c.totals);
    read();
    EXPECT_EQ(sub_urban_precip_region(sub), c.expect_region) << c.what;
    EXPECT_NEAR(hru_init_sw_fc_fraction(3), c.expect_fraction, 1e-5f) << c.what;
    EXPECT_NEAR(hru_init_sw_fc_fraction(5), c.expect_fraction, 1e-5f) << c.what;
  }
}

TEST_F(WeatherStatisticsFile, SoilStartsAtTheMeanTemperatureOfTheStartMonth) {
  // Monthly means (tmax + tmin) / 2 of the example: month m gives
  // 4 m + 1 when tmax = 4 m + 6 and tmin = 4 m - 4.
  Monthly tmax{}, tmin{};
  for (int m = 1; m <= 12; ++m) {
    tmax[m - 1] = 4.0f * static_cast<float>(m) + 6.0f;
    tmin[m - 1] = 4.0f * static_cast<float>(m) - 4.0f;
  }
  const struct {
    int32_t day, month;
  } cases[] = {{0, 1}, {1, 1}, {31, 1}, {32, 2}, {59, 2}, {60, 3}, {100, 4}, {365, 12}, {366, 12}};
  for (const auto& c : cases) {
    reset();
    line(5) = monthly_line(tmax);
    line(6) = monthly_line(tmin);
    first_year_start_day = c.day;
    read();
    EXPECT_FLOAT_EQ(sol_tmp_c(1, 4), 4.0f * static_cast<float>(c.month) + 1.0f) << c.day;
    EXPECT_FLOAT_EQ(sol_tmp_c(3, 4), 4.0f * static_cast<float>(c.month) + 1.0f) << c.day;
  }
}

TEST_F(WeatherStatisticsFile, HalfHourFractionLimitsAndRecordYears) {
  // Zero years of record count as ten.
  line(4) = station_line("Years 0.5 h", 0.0f);
  read();
  Monthly zero_years{};
  for (int m = 1; m <= 12; ++m) zero_years[m - 1] = wgn_halfhour_rain_fraction(m, sub);
  reset();
  line(4) = station_line("Years 0.5 h", 10.0f);
  read();
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(wgn_halfhour_rain_fraction(m, sub), zero_years[m - 1]);

  // A month without rain: 0.95; no half-hour maxima: the floor 0.1; a large
  // adjustment factor: the ceiling 0.95.
  reset();
  Monthly totals = all(60.0f);
  totals[6] = 0.0f;
  line(9) = monthly_line(totals);
  line(15) = monthly_line(all(0.0f));
  read();
  EXPECT_FLOAT_EQ(wgn_halfhour_rain_fraction(7, sub), 0.95f);
  EXPECT_FLOAT_EQ(wgn_halfhour_rain_fraction(1, sub), 0.1f);
  reset();
  basin_halfhour_rain_adj = 10.0f;
  read();
  EXPECT_FLOAT_EQ(wgn_halfhour_rain_fraction(6, sub), 0.95f);
}

TEST_F(WeatherStatisticsFile, RainfallCorrectionsDrawFromACopyOfTheSeed) {
  const int32_t seed_before = hru_random_seeds(random_stream_order(3), sub);
  line(11) = monthly_line(all(0.0f));  // skew 0 is raised to 0.2
  read();
  EXPECT_EQ(hru_random_seeds(random_stream_order(3), sub), seed_before);
  Monthly first{};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_FLOAT_EQ(wgn_precip_stats(m, 3, sub), 0.2f);
    // Amounts below 0.01 mm count as 0.01, so the generated mean is a
    // little above the statistics and the factor a little below 1.
    EXPECT_GT(wgn_precip_correction(m, sub), 0.8f) << m;
    EXPECT_LT(wgn_precip_correction(m, sub), 1.05f) << m;
    first[m - 1] = wgn_precip_correction(m, sub);
  }
  // The same seed gives the same factors.
  reset();
  line(11) = monthly_line(all(0.0f));
  read();
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(wgn_precip_correction(m, sub), first[m - 1]);

  // Mixed exponential rainfall: no correction.
  reset();
  rain_dist_code = 1;
  read();
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(wgn_precip_correction(m, sub), 1.0f);
}

TEST_F(WeatherStatisticsFile, MissingLinesAndUnusableValuesAreInputErrors) {
  for (int n = 2; n <= 18; ++n) {
    reset();
    lines_.resize(static_cast<std::size_t>(n - 1));
    try {
      read();
      ADD_FAILURE() << "file ending before line " << n;
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "station.wgen");
      EXPECT_GE(e.line(), n - 1) << n;
      EXPECT_LE(e.line(), n) << n;
    }
  }
  struct Case {
    const char* what;
    int line;
    std::string text;
  };
  Monthly ww = all(0.46f);
  ww[4] = 1.3f;  // May: P(W|D) 0.27, so 1 - 1.3 + 0.27 < 0
  // More wet days than the month has: 40 in January, 29.5 in February, 30.5
  // in April.
  Monthly january = all(9.0f), february = all(9.0f), april = all(9.0f);
  january[0] = 40.0f;
  february[1] = 29.5f;
  april[3] = 30.5f;
  const Case cases[] = {
      {"letters in a temperature field", 5, "  abc" + monthly_line(all(1.0f)).substr(5)},
      {"letters in the latitude", 2, "Latitude     4x.22"},
      {"wet after wet leaves no dry day", 13, monthly_line(ww)},
      {"40 wet days in January", 14, monthly_line(january)},
      {"29.5 wet days in February", 14, monthly_line(february)},
      {"30.5 wet days in April", 14, monthly_line(april)},
      {"a latitude beyond the pole", 2, station_line("Latitude", 90.5f)},
  };
  for (const Case& c : cases) {
    reset();
    line(c.line) = c.text;
    // The wet days build the chain where P(W|D) is 0.
    if (c.line == 14) line(12) = monthly_line(all(0.0f));
    try {
      read();
      ADD_FAILURE() << c.what;
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "station.wgen") << c.what;
      EXPECT_EQ(e.line(), c.line) << c.what;
    }
  }
}

// Where the month's probabilities give the chain its wet days are not used,
// so no count is refused there: 40 wet days in January beside the example's
// P(W|D) 0.24 and P(W|W) 0.46 read, and January's wet-day fraction comes
// from the chain, 0.24 / (1 - 0.46 + 0.24) = 0.307692.
TEST_F(WeatherStatisticsFile, WetDaysOfAMonthWithAChainAreNotUsed) {
  for (const float wet_days : {40.0f, -3.0f}) {
    reset();
    Monthly january = all(9.0f);
    january[0] = wet_days;
    line(14) = monthly_line(january);
    EXPECT_NO_THROW(read()) << wet_days;
    EXPECT_NEAR(wgn_wet_probabilities(3, 1, sub), 0.307692f, 1e-5f) << wet_days;
  }
}

// A month whose mean minimum temperature lies above its mean maximum is
// refused at the line of the minima, naming the month and its maximum; a
// month whose two means are equal reads.
TEST_F(WeatherStatisticsFile, MonthWithItsMeanMinimumAboveItsMaximum) {
  struct Case {
    const char* what;
    int month;
    float tmax, tmin;
    const char* value;  // empty: the file reads
    const char* detail;
  };
  const Case cases[] = {
      {"March minimum above its maximum", 3, 5.0f, 6.5f, "6.5",
       "the mean minimum temperature of month 3 lies above its mean maximum (5 deg C on line 5)"},
      {"December minimum above a negative maximum", 12, -4.0f, -3.9f, "-3.9", "of month 12"},
      {"January, the first month", 1, -2.8f, 0.0f, "0", "of month 1"},
      {"equal means", 7, 20.0f, 20.0f, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    Monthly tmax = all(25.0f);
    Monthly tmin = all(10.0f);
    tmax[static_cast<std::size_t>(c.month - 1)] = c.tmax;
    tmin[static_cast<std::size_t>(c.month - 1)] = c.tmin;
    line(5) = monthly_line(tmax);
    line(6) = monthly_line(tmin);
    if (c.value[0] == '\0') {
      EXPECT_NO_THROW(read());
      continue;
    }
    EXPECT_TRUE(molv::testing::raises_input_error([this] { read(); }, "station.wgen", 6, c.value));
    close_all_file_units();
    try {
      read();
    } catch (const InputError& e) {
      EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.detail();
    }
  }
}

}  // namespace
