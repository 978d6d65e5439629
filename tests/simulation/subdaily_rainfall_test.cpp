// The storm hyetograph of a day's rain: the steps hold the whole day's
// rain, never a negative amount, the hours are sums of whole steps, and
// the same seeds give the same storm.
#include "simulation/subdaily_rainfall.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/random_streams.hpp"
#include "land/water/elevation_bands.hpp"
#include "land/water/hru_day.hpp"
#include "state/model_state.hpp"
#include "tests/weather_test_fixture.hpp"

using namespace molv;

namespace {

class SubdailyRainfall : public molv::testing::WeatherTest {
 protected:
  std::vector<float> steps(int32_t j) const {
    std::vector<float> v;
    for (int32_t k = 1; k <= steps_per_day; ++k) v.push_back(hru_substep_precip(j, k));
    return v;
  }
};

struct StormCase {
  const char* what;
  float precip_mm;
  int32_t step_min;
  float conc_time_h;
  float halfhour_fraction;
};

// Short and long storms, hourly and longer steps, a step length that does
// not divide the day, a surface with no time of concentration.
constexpr StormCase kStorms[] = {
    {"light rain, hourly steps", 0.02f, 60, 0.5f, 0.3f},
    {"moderate rain, hourly steps", 12.5f, 60, 1.2f, 0.3f},
    {"heavy rain, intense burst", 85.0f, 60, 0.2f, 0.8f},
    {"storm longer than a day", 40.0f, 60, 50.0f, 0.05f},
    {"two-hour steps", 25.0f, 120, 3.0f, 0.3f},
    {"90-minute steps", 18.0f, 90, 6.0f, 0.2f},
    {"100-minute steps leave the day's last 40 minutes", 30.0f, 100, 50.0f, 0.05f},
    {"no time of concentration", 10.0f, 60, 0.0f, 0.4f},
};

TEST_F(SubdailyRainfall, StepsHoldTheWholeDayAndHoursSumWholeSteps) {
  for (const StormCase& c : kStorms) {
    molv::testing::start_day(2001, 180);
    molv::testing::set_subdaily_steps(c.step_min);
    hru_precip(1) = c.precip_mm;
    hru_conc_time_h(1) = c.conc_time_h;
    wgn_halfhour_rain_fraction(cur_month, 1) = c.halfhour_fraction;
    // A value already in the hours stays under the added steps.
    for (int32_t h = 1; h <= 24; ++h) hru_hourly_precip(1, h) = 0.5f;
    int32_t hru = 1;
    distribute_daily_rainfall(hru);

    const std::vector<float> v = steps(1);
    float sum = 0.0f;
    for (float x : v) {
      EXPECT_TRUE(std::isfinite(x)) << c.what;
      EXPECT_GE(x, 0.0f) << c.what;
      sum += x;
    }
    EXPECT_NEAR(sum, c.precip_mm, 1e-5f + 1e-5f * c.precip_mm) << c.what;

    const int32_t per_hour = steps_per_day / 24;
    for (int32_t h = 1; h <= 24; ++h) {
      float expected = 0.5f;
      for (int32_t k = (h - 1) * per_hour + 1; k <= h * per_hour; ++k)
        expected += hru_substep_precip(1, k);
      EXPECT_NEAR(hru_hourly_precip(1, h), expected, 1e-5f) << c.what << ", hour " << h;
    }
    // The other HRUs are not touched.
    for (int32_t k = 1; k <= steps_per_day; ++k) EXPECT_EQ(hru_substep_precip(2, k), 0.0f);
  }
}

TEST_F(SubdailyRainfall, AStormLongerThanADayReachesTheLastStep) {
  molv::testing::set_subdaily_steps(60);
  hru_precip(1) = 40.0f;
  hru_conc_time_h(1) = 50.0f;  // slow response: low peak, a storm of 24 h
  int32_t hru = 1;
  distribute_daily_rainfall(hru);
  EXPECT_GT(hru_substep_precip(1, 1), 0.0f);
  EXPECT_GT(hru_substep_precip(1, 24), 0.0f);
}

TEST_F(SubdailyRainfall, AQuickSurfaceGetsAShortIntenseStorm) {
  molv::testing::set_subdaily_steps(60);
  hru_precip(1) = 20.0f;
  hru_conc_time_h(1) = 0.1f;
  wgn_halfhour_rain_fraction(cur_month, 1) = 0.9f;
  int32_t hru = 1;
  distribute_daily_rainfall(hru);
  float peak = 0.0f;
  int32_t wet_steps = 0;
  for (int32_t k = 1; k <= 24; ++k) {
    peak = std::max(peak, hru_substep_precip(1, k));
    if (hru_substep_precip(1, k) > 0.0f) ++wet_steps;
  }
  EXPECT_GT(peak, 0.3f * 20.0f);
  EXPECT_LT(wet_steps, 24);
}

TEST_F(SubdailyRainfall, NothingIsWrittenWithoutStepsOrRain) {
  struct Case {
    const char* what;
    float precip_mm;
    int32_t step_min;
  };
  const Case cases[] = {{"no sub-daily step", 10.0f, 0}, {"no rain", 0.0f, 60}};
  for (const Case& c : cases) {
    molv::testing::start_day(2001, 10);
    subdaily_step_min = c.step_min;
    steps_per_day = c.step_min > 0 ? 1440 / c.step_min : 0;
    hru_precip(1) = c.precip_mm;
    const int32_t seed10 = hru_random_seeds(10, 1);
    const int32_t peak_seed = peak_time_seed();
    int32_t hru = 1;
    distribute_daily_rainfall(hru);
    for (int32_t k = 1; k < hru_substep_precip.extent(2); ++k)
      EXPECT_EQ(hru_substep_precip(1, k), 0.0f) << c.what;
    for (int32_t h = 1; h <= 24; ++h) EXPECT_EQ(hru_hourly_precip(1, h), 0.0f) << c.what;
    EXPECT_EQ(hru_random_seeds(10, 1), seed10) << c.what;
    EXPECT_EQ(peak_time_seed(), peak_seed) << c.what;
  }
}

// The day's reset clears the steps, hours and band values only when a
// routine wrote them since its last clearing: whatever a storm or a band
// writes reaches the HRU's day and is gone the next morning, over days with
// and without rain.
TEST_F(SubdailyRainfall, WhatADayWroteReachesTheHruAndIsClearedTheNextDay) {
  molv::testing::set_subdaily_steps(60);
  sub_band_elev_m(1, 1) = 500.0f;
  sub_band_fraction(1, 1) = 1.0f;
  const float rain_of_day[] = {0.0f, 14.0f, 0.0f, 0.0f, 6.0f, 9.0f, 0.0f};
  int32_t day = 100;
  for (const float rain : rain_of_day) {
    molv::testing::start_day(2001, ++day);
    for (int32_t k = 1; k < hru_substep_precip.extent(2); ++k)
      EXPECT_EQ(hru_substep_precip(1, k), 0.0f) << "day " << day << ", step " << k;
    for (int32_t h = 1; h <= 24; ++h)
      EXPECT_EQ(hru_hourly_precip(1, h), 0.0f) << "day " << day << ", hour " << h;
    EXPECT_EQ(hru_band_precip_mm(1, 1), 0.0f) << "day " << day;

    hru_precip(1) = rain;
    int32_t hru = 1;
    distribute_daily_rainfall(hru);
    // Snow melt added to the bands' rain (a negative depth taken away).
    if (rain > 0.0f) remove_from_band_precipitation(1, -2.0f);
    cur_hru = 1;
    reset_hru_daily_state();
    float steps_sum = 0.0f;
    float hours_sum = 0.0f;
    for (int32_t k = 1; k <= steps_per_day; ++k) {
      EXPECT_EQ(day_subdaily_precip_mm(k + 1), hru_substep_precip(1, k)) << "day " << day;
      steps_sum += day_subdaily_precip_mm(k + 1);
    }
    for (int32_t h = 1; h <= 24; ++h) {
      EXPECT_EQ(day_hourly_precip_mm(h), hru_hourly_precip(1, h)) << "day " << day;
      hours_sum += day_hourly_precip_mm(h);
    }
    EXPECT_NEAR(steps_sum, rain, 1e-4f) << "day " << day;
    EXPECT_NEAR(hours_sum, rain, 1e-4f) << "day " << day;
    EXPECT_EQ(hru_band_precip_mm(1, 1), rain > 0.0f ? 2.0f : 0.0f) << "day " << day;
  }
}

TEST_F(SubdailyRainfall, TheSameSeedsGiveTheSameStorms) {
  molv::testing::set_subdaily_steps(60);
  auto storms_of_a_week = [&] {
    std::vector<float> all;
    for (int32_t day = 1; day <= 7; ++day) {
      molv::testing::start_day(2001, day);
      for (int32_t j = 1; j <= 3; ++j) {
        hru_precip(j) = 3.0f * static_cast<float>(day + j);
        int32_t hru = j;
        distribute_daily_rainfall(hru);
        for (int32_t k = 1; k <= 24; ++k) all.push_back(hru_substep_precip(j, k));
      }
    }
    return all;
  };
  const std::vector<float> first = storms_of_a_week();
  EXPECT_NE(peak_time_seed(), 8);
  // Seeding the streams again, as a repeated run does, sets the peak-time
  // seed back with them.
  init_random_streams();
  EXPECT_EQ(peak_time_seed(), 8);
  EXPECT_EQ(storms_of_a_week(), first);
}

}  // namespace
