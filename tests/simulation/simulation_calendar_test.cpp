// The run period: years and days with the leap-year rule, start and end
// days, the month of every day, the progress line, the start-of-day and
// start-of-year resets, the forecast switch and the rotation year end.
//
// The runs here have no HRUs, no weather sources, no land-use schedule and
// an empty command table, so they exercise the calendar alone.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "common/input_error.hpp"
#include "simulation/daily_resets.hpp"
#include "simulation/run_period.hpp"
#include "state/model_state.hpp"
#include "tests/simulation_state_fixture.hpp"

using namespace molv;

namespace {

using MonthDays = std::array<int32_t, 12>;

constexpr MonthDays leap_year = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr MonthDays common_year = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

MonthDays day_counts_by_month() {
  MonthDays d{};
  for (int32_t m = 1; m <= 12; ++m)
    d[static_cast<std::size_t>(m - 1)] = basin_aa_month_day_count(m);
  return d;
}

MonthDays add(const MonthDays& a, const MonthDays& b) {
  MonthDays s{};
  for (std::size_t m = 0; m < 12; ++m) s[m] = a[m] + b[m];
  return s;
}

void set_period(int32_t years, int32_t first_year, int32_t first_day, int32_t last_day,
                int32_t skip_years = 0) {
  num_sim_years = years;
  cur_year = first_year;
  first_year_start_day = first_day;
  last_year_end_day = last_day;
  output_skip_years = skip_years;
}

// Runs the period and returns what it printed on the console.
std::string run_period_capturing_console() {
  ::testing::internal::CaptureStdout();
  try {
    run_simulation_period();
  } catch (...) {
    ::testing::internal::GetCapturedStdout();
    throw;
  }
  return ::testing::internal::GetCapturedStdout();
}

class RunPeriod : public molv::testing::PristineState {};

}  // namespace

// Every simulated day after the skipped years counts once in the month it
// falls in, so the monthly counts show which days ran and which month each
// had.
TEST_F(RunPeriod, DaysAndMonthsOfThePeriod) {
  struct Case {
    const char* name;
    int32_t years, first_year, first_day, last_day, skip;
    MonthDays days;
    int32_t index_after;  // cur_index: one past the last simulated day
  };
  const Case cases[] = {
      {"leap year", 1, 2004, 0, 0, 0, leap_year, 367},
      {"1900 is a leap year (no century rule)", 1, 1900, 0, 0, 0, leap_year, 367},
      {"1901 is not", 1, 1901, 0, 0, 0, common_year, 366},
      {"days 100 to 200 of one year",
       1,
       2001,
       100,
       200,
       0,
       {0, 0, 0, 21, 31, 30, 19, 0, 0, 0, 0, 0},
       201},
      {"day 366 of a leap year", 1, 2004, 366, 366, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 367},
      {"start day in year 1 only, end day in the last year only", 3, 2003, 335, 31, 0,
       add(add({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 31}, leap_year),
           {31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       32},
      {"skipped first year", 2, 2003, 0, 0, 1, leap_year, 367},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    molv::testing::start_from_pristine_state();
    set_period(c.years, c.first_year, c.first_day, c.last_day, c.skip);
    run_period_capturing_console();
    EXPECT_EQ(day_counts_by_month(), c.days);
    EXPECT_EQ(cur_index, c.index_after);
    EXPECT_EQ(cur_year, c.first_year + c.years);
    EXPECT_EQ(cur_sim_year, c.years + 1);
    EXPECT_EQ(year_start_day, c.years == 1 && c.first_day >= 1 ? c.first_day : 1);
  }
}

TEST_F(RunPeriod, ProgressLineOncePerYearWithTheYearIndex) {
  set_period(3, 2001, 0, 0, 2);
  const std::string console = run_period_capturing_console();
  EXPECT_EQ(console,
            "  Executing year    1\n"
            "  Executing year    2\n"
            "  Executing year    3\n");
}

TEST_F(RunPeriod, NoYearsNoDaysNoConsoleLine) {
  set_period(0, 2001, 0, 0);
  EXPECT_EQ(run_period_capturing_console(), "");
  EXPECT_EQ(cur_year, 2001);
  EXPECT_EQ(cur_sim_year, 1);
  EXPECT_EQ(day_counts_by_month(), MonthDays{});
}

TEST_F(RunPeriod, TheMonthAfterTheLastDayOfAYearIsJanuary) {
  set_period(1, 2002, 300, 365);
  run_period_capturing_console();
  EXPECT_EQ(cur_month, 1);
  EXPECT_EQ(cur_day, 366);
  EXPECT_EQ(day_start_month, 12);  // recorded by the reset of the last day
}

TEST_F(RunPeriod, ThirtyDayWindowContinuesAcrossRuns) {
  set_period(1, 2001, 0, 0);
  run_period_capturing_console();
  EXPECT_EQ(window_30_day_index, 5);  // day 365 is position 5 of its window
  set_period(1, 2001, 1, 26);
  run_period_capturing_console();
  EXPECT_EQ(window_30_day_index, 1);
}

TEST_F(RunPeriod, StartAndEndDaysOutsideTheirYearsAreInputErrorsOfFileCio) {
  struct Case {
    const char* name;
    int32_t years, first_year, first_day, last_day;
    int32_t line;
  };
  const Case cases[] = {
      {"start day 367", 1, 2004, 367, 0, 10},
      {"start day 366 of a common year", 2, 2001, 366, 0, 10},
      {"end day 366 of a common last year", 2, 2004, 0, 366, 11},
      {"end before start in one year", 1, 2001, 200, 100, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    molv::testing::start_from_pristine_state();
    set_period(c.years, c.first_year, c.first_day, c.last_day);
    try {
      run_period_capturing_console();
      ADD_FAILURE() << "no input error";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "file.cio");
      EXPECT_EQ(e.line(), c.line);
    }
    EXPECT_EQ(day_counts_by_month(), MonthDays{});  // no day ran
  }
  // The same days in years that hold them.
  set_period(1, 2004, 366, 366);
  EXPECT_NO_THROW(run_period_capturing_console());
  set_period(2, 2001, 300, 100);
  EXPECT_NO_THROW(run_period_capturing_console());
}

// A first or last day of 0 or less is the first or last day of its year:
// the whole of 2001 runs.
TEST_F(RunPeriod, DaysOfZeroOrLessAreTheWholeYear) {
  const MonthDays whole_2001{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (const auto& [first, last] : {std::pair{-5, 0}, std::pair{0, -1}, std::pair{-400, -400}}) {
    SCOPED_TRACE(std::to_string(first) + " to " + std::to_string(last));
    molv::testing::start_from_pristine_state();
    set_period(1, 2001, first, last);
    EXPECT_NO_THROW(run_period_capturing_console());
    EXPECT_EQ(day_counts_by_month(), whole_2001);
  }
}

// ---- Forecast switch ----

namespace {

void set_forecast_region_statistics() {
  for (int32_t m = 1; m <= 12; ++m) {
    wgn_fcst_tmax_mean(m, 1) = 20.0f + static_cast<float>(m);
    wgn_fcst_tmin_mean(m, 1) = 5.0f + static_cast<float>(m);
    wgn_fcst_tmax_sd(m, 1) = 3.0f;
    wgn_fcst_tmin_sd(m, 1) = 2.0f;
    for (int32_t k = 1; k <= 3; ++k) {
      wgn_fcst_precip_stats(m, k, 1) = static_cast<float>(10 * k + m);
      wgn_fcst_wet_probabilities(k, m, 1) = 0.1f * static_cast<float>(k);
    }
  }
}

}  // namespace

TEST_F(RunPeriod, ForecastStartDaySwitchesToGeneratedWeather) {
  set_period(1, 2001, 0, 0);
  forecast_start_year = 2001;
  forecast_start_day = 32;
  cur_run = 3;
  run_period_capturing_console();
  EXPECT_EQ(forecast_active_flag, 1);
  EXPECT_EQ(precip_source, 2);
  EXPECT_EQ(temperature_source, 2);
  EXPECT_EQ(solar_source, 2);
  EXPECT_EQ(humidity_source, 2);
  EXPECT_EQ(wind_source, 2);
  EXPECT_EQ(random_generator_cycles, 3);  // advanced by the run number
}

TEST_F(RunPeriod, ForecastSwitchTakesTheStatisticsOfTheForecastRegion) {
  cur_run = 1;
  num_subbasins = 2;
  sub_forecast_region(1) = 0;  // no region given: region 1
  sub_forecast_region(2) = 1;
  set_forecast_region_statistics();
  wgn_tmax_mean(4, 3) = -1.0f;  // subbasin 3 is not in the watershed
  switch_to_forecast_weather();
  for (int32_t s = 1; s <= 2; ++s) {
    SCOPED_TRACE(s);
    EXPECT_FLOAT_EQ(wgn_tmax_mean(7, s), 27.0f);
    EXPECT_FLOAT_EQ(wgn_tmin_mean(7, s), 12.0f);
    EXPECT_FLOAT_EQ(wgn_tmax_sd(7, s), 3.0f);
    EXPECT_FLOAT_EQ(wgn_tmin_sd(7, s), 2.0f);
    EXPECT_FLOAT_EQ(wgn_precip_stats(7, 3, s), 37.0f);
    EXPECT_FLOAT_EQ(wgn_wet_probabilities(2, 7, s), 0.2f);
  }
  EXPECT_FLOAT_EQ(wgn_tmax_mean(4, 3), -1.0f);
}

TEST_F(RunPeriod, ForecastDateOutsideThePeriodNeverSwitches) {
  set_period(1, 2001, 0, 0);
  forecast_start_year = 2002;
  forecast_start_day = 10;
  precip_source = 1;
  run_period_capturing_console();
  EXPECT_EQ(forecast_active_flag, 0);
  EXPECT_EQ(random_generator_cycles, 0);
}

TEST_F(RunPeriod, ForecastSwitchReseedsTheRandomStreams) {
  cur_run = 1;
  num_subbasins = 0;
  switch_to_forecast_weather();
  const int32_t first_cycle_seed = hru_random_seeds(1, 1);
  switch_to_forecast_weather();  // a further cycle: other seeds
  EXPECT_EQ(random_generator_cycles, 2);
  EXPECT_NE(hru_random_seeds(1, 1), first_cycle_seed);
}

TEST_F(RunPeriod, ForecastRegionThatTheStatisticsDoNotHoldIsAnInputError) {
  forecast_file_name = "brenlow.fcst";
  num_subbasins = 1;
  sub_forecast_region(1) = 2;  // the test state holds region 1 only
  try {
    switch_to_forecast_weather();
    ADD_FAILURE() << "no input error";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "brenlow.fcst");
    EXPECT_EQ(e.value(), "2");
  }
}

// ---- Start-of-day and start-of-year resets ----

TEST_F(RunPeriod, DailyResetClearsEveryElementAndRelievesStress) {
  const int32_t last_hru = max_hrus;  // beyond the HRUs in use as well
  hru_precip(last_hru) = 3.0f;
  hru_band_tmax(10, last_hru) = 12.0f;
  hru_hourly_precip(last_hru, 24) = 1.0f;
  sub_day_wyld_mm(max_subbasins) = 5.0f;
  sub_hourly_surq_mm(1, 24) = 0.5f;
  ch_day_sums(2, 1) = 4.0f;
  basin_day_sums(112) = 6.0f;
  pet_from_file_mm = 4.5f;
  hru_water_stress_factor(last_hru) = 0.3f;
  cur_month = 7;

  reset_daily_values();
  EXPECT_EQ(hru_precip(last_hru), 0.0f);
  EXPECT_EQ(hru_band_tmax(10, last_hru), 0.0f);
  EXPECT_EQ(hru_hourly_precip(last_hru, 24), 0.0f);
  EXPECT_EQ(sub_day_wyld_mm(max_subbasins), 0.0f);
  EXPECT_EQ(sub_hourly_surq_mm(1, 24), 0.0f);
  EXPECT_EQ(ch_day_sums(2, 1), 0.0f);
  EXPECT_EQ(basin_day_sums(112), 0.0f);
  EXPECT_EQ(pet_from_file_mm, 0.0f);
  for (int32_t j = 1; j <= max_hrus; ++j) EXPECT_EQ(hru_water_stress_factor(j), 1.0f);
  EXPECT_EQ(day_start_month, 7);
}

// The monthly and whole-run sums are cleared once per run, at the start of
// the first year whose output is written; the yearly values every year.
TEST_F(RunPeriod, YearResetClearsTheRunSumsOnceAtTheFirstWrittenYear) {
  struct Case {
    const char* name;
    int32_t skip_years, year, already_cleared;
    bool clears;
  };
  const Case cases[] = {
      {"no skipped years, year 1", 0, 1, 0, true},
      {"second written year", 0, 2, 1, false},
      {"skipped year", 2, 2, 0, false},
      {"first written year after skipping", 2, 3, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    molv::testing::start_from_pristine_state();
    output_skip_years = c.skip_years;
    cur_sim_year = c.year;
    run_totals_cleared_flag = c.already_cleared;
    hru_mon_sums(70, max_hrus) = 1.0f;
    sub_mon_sums(1, 1) = 1.0f;
    ch_mon_sums(2, 1) = 1.0f;
    res_mon_sums(41, 1) = 1.0f;
    hru_aa_yield_t_ha(3) = 1.0f;
    hru_yr_yield_t_ha(3) = 2.0f;
    hru_base0_heat_frac(3) = 0.4f;
    hru_fert_op_counter(3) = 4;
    hru_autoirr_op_counter(max_hrus) = 3;

    reset_annual_accumulators();
    const float left = c.clears ? 0.0f : 1.0f;
    EXPECT_EQ(hru_mon_sums(70, max_hrus), left);
    EXPECT_EQ(sub_mon_sums(1, 1), left);
    EXPECT_EQ(ch_mon_sums(2, 1), left);
    EXPECT_EQ(res_mon_sums(41, 1), left);
    EXPECT_EQ(hru_aa_yield_t_ha(3), left);
    EXPECT_EQ(run_totals_cleared_flag, c.clears || c.already_cleared ? 1 : 0);
    EXPECT_EQ(hru_yr_yield_t_ha(3), 0.0f);
    EXPECT_EQ(hru_base0_heat_frac(3), 0.0f);
    EXPECT_EQ(hru_fert_op_counter(3), 1);
    EXPECT_EQ(hru_autoirr_op_counter(max_hrus), 1);
  }
}

// ---- Year end of the management rotation ----

TEST_F(RunPeriod, YearEndMovesEveryHruToTheNextRotationYear) {
  num_hrus = 3;
  max_crops_per_year = 2;  // as the test state was sized
  cur_sim_year = 3;
  plant_db_type(5) = 7;  // a tree crop reaching maturity in 3 years
  plant_db_years_to_maturity(5) = 3;

  // HRU 1: second and last rotation year, a tree still growing as crop 2.
  hru_rotation_years(1) = 2;
  hru_rotation_year(1) = 2;
  hru_crop_index(1) = 2;
  hru_growing_flag(1) = 1;
  hru_tree_age(1) = 3;
  sched_plant_id(2, 2, 1) = 5;
  sched_plant_maturity_heat_units(2, 2, 1) = 1800.0f;
  sched_harvest_index_target(2, 2, 1) = 0.4f;
  // HRU 2: no rotation; its tree ages by a year.
  hru_rotation_year(2) = 1;
  hru_crop_index(2) = 1;
  hru_tree_age(2) = 1;
  sched_plant_id(1, 1, 2) = 5;
  // HRU 3: two-year rotation in its first year, its pointers moved on.
  hru_rotation_years(3) = 2;
  hru_rotation_year(3) = 1;
  hru_crop_index(3) = 2;
  hru_harv_op_counter(3) = 3;
  hru_till_op_counter(3) = 2;
  hru_cn_op_counter(3) = 4;
  sched_plant_target_n_kg_ha(2, 1, 3) = 30.0f;
  crop_harvest_n_kg_ha(2, 1, 3) = 50.0f;

  advance_rotations_at_year_end();

  EXPECT_EQ(hru_rotation_year(1), 1);
  EXPECT_EQ(hru_tree_age(1), 3);  // at maturity, no older
  EXPECT_EQ(sched_plant_id(1, 1, 1), 5);
  EXPECT_FLOAT_EQ(sched_plant_maturity_heat_units(1, 1, 1), 1800.0f);
  EXPECT_FLOAT_EQ(sched_harvest_index_target(1, 1, 1), 0.4f);
  EXPECT_EQ(crop_season_count(2, 2, 1), 1);

  EXPECT_EQ(hru_rotation_year(2), 1);
  EXPECT_EQ(hru_tree_age(2), 2);

  EXPECT_EQ(hru_rotation_year(3), 2);
  EXPECT_EQ(hru_crop_index(3), 1);
  EXPECT_EQ(hru_harv_op_counter(3), 1);
  EXPECT_EQ(hru_till_op_counter(3), 1);
  EXPECT_EQ(hru_cn_op_counter(3), 1);
  EXPECT_FLOAT_EQ(sched_plant_target_n_kg_ha(2, 1, 3), (3.0f * 30.0f + 50.0f) / 4.0f);
  EXPECT_EQ(sched_plant_id(2, 1, 3), 0);  // nothing grows across: nothing carried
}

TEST_F(RunPeriod, YearEndCountsTheSeasonOfAGrowingCropInPrintedYearsOnly) {
  // Two years left out of the output: the crop growing across the ends of
  // years 1 and 2 adds no season, across the end of year 3 one.
  num_hrus = 1;
  max_crops_per_year = 2;
  output_skip_years = 2;
  hru_rotation_years(1) = 1;
  hru_growing_flag(1) = 1;
  sched_plant_id(1, 1, 1) = 4;
  const int32_t expected[] = {0, 0, 1};
  for (int32_t year = 1; year <= 3; ++year) {
    SCOPED_TRACE(year);
    cur_sim_year = year;
    hru_rotation_year(1) = 1;
    hru_crop_index(1) = 1;
    advance_rotations_at_year_end();
    EXPECT_EQ(crop_season_count(1, 1, 1), expected[year - 1]);
  }
}

TEST_F(RunPeriod, RotationAdvancesAtTheEndOfEverySimulatedYear) {
  // One subbasin of one HRU, without weather sources.
  num_subbasins = 1;
  sub_first_hru(1) = 1;
  sub_num_hrus(1) = 1;
  hru_subbasin(1) = 1;
  num_hrus = 1;
  hru_rotation_years(1) = 2;
  hru_rotation_year(1) = 1;
  set_period(3, 2001, 0, 0);
  run_period_capturing_console();
  EXPECT_EQ(hru_rotation_year(1), 2);  // 1 -> 2 -> 1 -> 2
}
