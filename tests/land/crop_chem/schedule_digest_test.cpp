// The digest of the management schedules: the day's schedule tests give the
// same operations with the digest made as when they read every table, on
// every day of the year and on both sides of the heat-unit triggers; and the
// open-water cover follows the crop carried into rotation year 1 at the year
// end.
#include "land/crop_chem/schedule_digest.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "land/water/aquifer_irrigation.hpp"
#include "land/water/hru_day.hpp"
#include "simulation/run_period.hpp"
#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

namespace molv {
namespace {

int32_t applied = 0;
void advancing_fertilizer() {
  ++applied;
  ++hru_fert_op_counter(cur_hru);
}

// A schedule of the test HRU: operations dated `days` (0 none) in the
// fertilizer, release/impound, automatic-irrigation and irrigation tables,
// with heat-unit triggers `triggers` (300 none).
struct Schedule {
  const char* what;
  std::vector<int32_t> days;
  std::vector<float> triggers;
  int32_t impounding_position;  // position whose pothole flag is 0; 0 none
  float threshold;              // auto-irrigation threshold of position 2
};

class ScheduleDigest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensure_state_allocated();
    run_initialisation_sequence();
    cur_hru = 1;
    hru_rotation_year(1) = 1;
    hru_rotation_years(1) = 1;
    hru_irr_source(1) = 5;
  }
  static void set(const Schedule& s) {
    for (int32_t k = 1; k <= max_ops_per_kind_year; ++k) {
      const std::size_t i = static_cast<std::size_t>(k - 1);
      const int32_t d = i < s.days.size() ? s.days[i] : 0;
      const float t = i < s.triggers.size() ? s.triggers[i] : 300.0f;
      sched_fert_day(1, k, 1) = sched_impound_day(1, k, 1) = sched_autoirr_day(1, k, 1) = d;
      sched_irr_day(1, k, 1) = d;
      sched_fert_hu_frac(1, k, 1) = sched_impound_hu_frac(1, k, 1) = t;
      sched_autoirr_hu_frac(1, k, 1) = sched_irr_hu_frac(1, k, 1) = t;
      sched_impound_flag(1, k, 1) = k == s.impounding_position ? 0 : 1;
      sched_autoirr_threshold(1, k, 1) = k == 2 ? s.threshold : 0.0f;
    }
  }
  static void forget_digest() {
    sched_op_date_key.fill(-1);
    sched_op_least_trigger.fill(-std::numeric_limits<float>::infinity());
  }
  // What the schedule tests do on every day, heat-unit fraction and
  // starting position: operations run, positions reached, states given.
  static std::vector<int32_t> outcomes() {
    std::vector<int32_t> seen;
    for (int32_t day = 1; day <= 366; ++day) {
      cur_day = day;
      for (const float heat : {0.0f, 0.2f, 0.5f, 0.9f, 1.5f, 400.0f}) {
        hru_growing_flag(1) = 1;
        hru_heat_unit_frac(1) = heat;
        for (int32_t k = 1; k <= max_ops_per_kind_year; ++k) {
          hru_fert_op_counter(1) = k;
          applied = 0;
          run_dated_then_heat_unit_operations(sched_fert_day, sched_fert_hu_frac,
                                              hru_fert_op_counter, false, advancing_fertilizer);
          seen.push_back(applied);
          hru_impound_op_counter(1) = k;
          advance_impound_position();
          seen.push_back(hru_impound_op_counter(1));
          seen.push_back(current_impound_state(1));
          hru_autoirr_op_counter(1) = k;
          advance_auto_irrigation_position();
          seen.push_back(hru_autoirr_op_counter(1));
          seen.push_back(auto_aquifer_irrigation_set(1) ? 1 : 0);
          hru_irr_op_counter(1) = k;
          seen.push_back(scheduled_aquifer_irrigation_due() ? 1 : 0);
        }
      }
    }
    return seen;
  }
};

TEST_F(ScheduleDigest, TestsGiveWhatTheTablesGive) {
  const Schedule cases[] = {
      {"no operation", {}, {}, 0, 0.0f},
      {"two dated operations", {79, 271}, {}, 0, 0.0f},
      {"dates 32 days apart share a bit", {100, 132}, {}, 0, 0.0f},
      {"heat-unit operations", {0, 0}, {0.15f, 1.2f}, 0, 0.0f},
      {"dated and heat-unit mixed", {120, 0, 250}, {300.0f, 0.5f}, 0, 0.0f},
      {"first and last day of a leap year", {1, 366}, {}, 0, 0.0f},
      {"impounding from position 2", {121, 200}, {}, 2, 0.0f},
      {"auto-irrigation set at position 2", {121}, {}, 0, 0.8f},
      {"every position dated", {50, 60, 70, 80}, {0.1f, 0.2f, 0.3f, 0.4f}, 1, 0.5f},
  };
  for (const Schedule& s : cases) {
    SCOPED_TRACE(s.what);
    set(s);
    forget_digest();
    const std::vector<int32_t> from_tables = outcomes();
    digest_management_schedules();
    EXPECT_EQ(outcomes(), from_tables);
  }
}

// Months without use (0 or -0 in every table) leave the stores as reading
// the tables does, whatever the stores hold; months with use take it.
TEST_F(ScheduleDigest, WaterUseMonthsGiveWhatTheTablesGive) {
  hru_area_ha(1) = 40.0f;
  for (int32_t m = 1; m <= 12; ++m) {
    hru_wuse_pond_1e4_m3(m, 1) = m == 3 ? 0.2f : (m == 4 ? -0.0f : 0.0f);
    hru_wuse_shallow_1e4_m3(m, 1) = m == 5 ? 0.1f : (m == 6 ? -0.05f : 0.0f);
    hru_wuse_deep_1e4_m3(m, 1) = m == 7 ? 0.3f : (m == 8 ? -0.0f : 0.0f);
  }
  auto outcomes = [] {
    std::vector<float> seen;
    for (int32_t m = 1; m <= 12; ++m) {
      for (const float store : {-0.0f, 0.0f, 5.0f, -1.0f}) {
        cur_month = m;
        pnd_volume_m3(1) = gw_shallow_mm(1) = gw_deep_mm(1) = store;
        withdraw_monthly_water_use();
        for (const float v :
             {pnd_volume_m3(1), gw_shallow_mm(1), gw_deep_mm(1), hru_aquifer_return_mm(1)}) {
          seen.push_back(v);
          seen.push_back(std::signbit(v) ? -1.0f : 1.0f);
        }
      }
    }
    return seen;
  };
  hru_water_use_months.fill(-1);
  const std::vector<float> from_tables = outcomes();
  digest_water_use();
  EXPECT_EQ(hru_water_use_months(1), (1 << 3) | (1 << 5) | (1 << 6) | (1 << 7));
  EXPECT_EQ(outcomes(), from_tables);
}

TEST_F(ScheduleDigest, OpenWaterFollowsTheCropCarriedIntoTheFirstYear) {
  constexpr int32_t corn = 1;
  constexpr int32_t water = 2;
  plant_db_rue(corn) = 30.0f;
  plant_db_rue(water) = 0.0f;
  num_hrus = 1;
  hru_rotation_years(1) = 2;
  hru_biomix_efficiency(1) = 0.0f;
  sched_plant_id(1, 1, 1) = corn;
  sched_plant_id(2, 1, 1) = water;
  digest_management_schedules();
  EXPECT_FALSE(is_open_water_hru(1));
  // The open-water cover grows across the end of rotation year 2 and goes
  // on as the first crop of year 1.
  hru_rotation_year(1) = 2;
  hru_crop_index(1) = 1;
  hru_growing_flag(1) = 1;
  advance_rotations_at_year_end();
  EXPECT_EQ(sched_plant_id(1, 1, 1), water);
  EXPECT_TRUE(is_open_water_hru(1));
  EXPECT_EQ(is_open_water_hru(1), first_crop_is_open_water(1));
}

}  // namespace
}  // namespace molv
