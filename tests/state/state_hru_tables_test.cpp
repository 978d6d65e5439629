// Extents and starting values of the database, management-schedule, soil-layer
// and HRU-parameter tables of the model state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "state/model_state.hpp"
#include "state/registry.hpp"
#include "state/test_reallocation.hpp"

using namespace molv;

namespace {

// A small watershed: 3 HRUs; the deepest soil file has 4 layers and belongs
// to a septic HRU whose first layer is deeper than 10 mm, so initialisation
// inserts 4 boundaries (8 layers); one rotation year holds 3 plantings,
// 4 harvest-and-kill and 4 tillage lines; the plant database ends at id 9,
// tillage at 5, pesticides at 6; no septic database is named.
constexpr int32_t kHrus = 3;
constexpr int32_t kFileLayers = 4;
constexpr int32_t kRotationYears = 2 + 1;
constexpr int32_t kOpsPerKind = 1 + 4;    // 4 tillage lines, or 3 plantings + 1
constexpr int32_t kCropsPerYear = 1 + 4;  // 4 harvest-and-kill lines
constexpr int32_t kKind7Ops = 2;
constexpr int32_t kKind9Ops = 2;

void set_small_dimension_record() {
  max_hrus = kHrus;
  max_subbasins = 2;
  max_reaches = 2;
  max_reservoirs = 1;
  max_hyd_storages = 4;
  max_hourly_records = 1;
  max_monthly_records = 1;
  max_yearly_records = 1;
  max_daily_records = 1;
  max_constant_records = 1;
  max_cmd13_records = 0;
  max_soil_layers = kFileLayers + 3;
  max_rotation_years = kRotationYears;
  max_ops_per_kind_year = kOpsPerKind;
  max_crops_per_year = kCropsPerYear;
  max_kind7_ops_per_year = kKind7Ops;
  max_kind9_ops_per_year = kKind9Ops;
  max_plant_db = 9;
  max_till_db = 5;
  max_pest_db = 6;
  max_fert_db = 4;
  max_urban_db = 2;
  max_septic_db = 0;
  max_pest_used = 3;
  max_years = 4;
  max_steps_per_day = 25;
  max_gages = 1;
  max_forecast_regions = 1;
}

class HruTablesTest : public ::testing::Test {
 protected:
  // Every test sizes the state from the small watershed's record.
  void SetUp() override {
    set_small_dimension_record();
    reallocate_model_state_for_test();
  }
};

std::vector<int32_t> extents_of(const char* name) {
  const StateEntry* e = find_state_entry(name);
  if (e == nullptr) return {};
  std::vector<int32_t> x;
  for (int d = 1; d <= e->rank; ++d) x.push_back(e->extent(d));
  return x;
}

TEST_F(HruTablesTest, ExtentsFollowTheDimensionRecord) {
  const int32_t layers = max_soil_layers + 1;
  struct Case {
    const char* name;
    std::vector<int32_t> extents;
  };
  const std::vector<Case> cases = {
      // Soil profile: the layer extent holds the file's layers plus the four
      // inserted boundaries of a septic HRU.
      {"sol_water_mm", {kFileLayers + 4, kHrus}},
      {"sol_depth_mm", {layers, kHrus}},
      {"sol_pest_kg_ha", {3, kHrus, layers}},
      {"sol_pest_kd", {3, kHrus, layers}},
      {"sol_root_fraction", {layers}},
      // Schedules by rotation year, operation or crop slot, HRU.
      {"sched_plant_id", {kRotationYears, kCropsPerYear, kHrus}},
      {"sched_irr_day", {kRotationYears, kOpsPerKind, kHrus}},
      {"sched_harv_day", {kRotationYears, kKind7Ops, kHrus}},
      {"sched_contpest_day", {kRotationYears, kKind7Ops, kHrus}},
      {"sched_graze_day", {kRotationYears, kKind9Ops, kHrus}},
      {"sched_autofert_hu_frac", {kRotationYears, kOpsPerKind, kHrus}},
      {"sched_op_cn2", {kRotationYears, 2 * kOpsPerKind + kCropsPerYear, kHrus}},
      {"sched_practice_day", {20, kHrus}},
      // Databases by record id; the septic tables have one spare element.
      {"plant_db_n_frac", {3, 9}},
      {"plant_db_rue", {9}},
      {"till_db_depth_mm", {5}},
      {"pest_db_koc", {6}},
      {"pest_db_used_flag", {6}},
      {"fert_db_bactp", {4}},
      {"urban_db_impervious_cn", {2}},
      {"septic_db_flow", {1}},
      // Text tables sized by the input, not by fixed capacities.
      {"plant_db_code", {9}},
      {"till_db_names", {5}},
      {"pest_db_names", {6}},
      {"hru_hydgrp", {kHrus}},
      {"hru_soil_name", {kHrus}},
      {"hru_irrig_mark", {kHrus}},
      {"hru_cn2", {kHrus}},
  };
  for (const Case& c : cases) EXPECT_EQ(extents_of(c.name), c.extents) << c.name;
}

TEST_F(HruTablesTest, CurveNumberEntriesHoldEveryLineOfAYear) {
  // 3 plantings, 4 harvest-and-kill and 4 tillage lines share one numbering.
  const int32_t lines_in_year = 3 + 4 + 4;
  EXPECT_GE(sched_op_cn2.extent(2), lines_in_year);
}

template <typename T, int R>
bool every_element_is(const Array<T, R>& a, const T& v) {
  return std::all_of(a.begin(), a.end(), [&](const T& x) { return x == v; });
}

void expect_starting_values() {
  // Heat-unit triggers of every operation kind are never reached.
  const std::vector<const Array<float, 3>*> triggers = {
      &sched_plant_hu_frac,   &sched_harvkill_hu_frac, &sched_kill_hu_frac,
      &sched_irr_hu_frac,     &sched_fert_hu_frac,     &sched_pest_hu_frac,
      &sched_till_hu_frac,    &sched_harv_hu_frac,     &sched_graze_hu_frac,
      &sched_autoirr_hu_frac, &sched_autofert_hu_frac, &sched_sweep_hu_frac,
      &sched_impound_hu_frac, &sched_contfert_hu_frac, &sched_contpest_hu_frac,
      &sched_burn_hu_frac};
  for (const auto* t : triggers) {
    EXPECT_FALSE(t->empty()) << t->name();
    EXPECT_TRUE(every_element_is(*t, 300.0f)) << t->name();
  }

  struct IntCase {
    const Array<int32_t, 3>* a;
    int32_t value;
  };
  const std::vector<IntCase> int_cases = {
      {&sched_pest_day, 400},    // a day that never comes
      {&sched_impound_flag, 1},  // released unless a pothole line impounds
      {&sched_plant_id, 0},     {&sched_burn_day, 0},
      {&sched_impound_day, 0},  {&crop_season_count, 0},
  };
  for (const IntCase& c : int_cases) EXPECT_TRUE(every_element_is(*c.a, c.value)) << c.a->name();

  struct RealCase {
    const Array<float, 3>* a;
    float value;
  };
  const std::vector<RealCase> real_cases = {
      {&sched_irr_efficiency, 1.0f}, {&sched_autoirr_efficiency, 1.0f},
      {&sched_op_cn2, 0.0f},         {&sched_plant_maturity_heat_units, 0.0f},
      {&sol_pest_kg_ha, 0.0f},
  };
  for (const RealCase& c : real_cases) EXPECT_TRUE(every_element_is(*c.a, c.value)) << c.a->name();

  EXPECT_TRUE(every_element_is(hru_autofert_n_stress_threshold, -1.0f));
  EXPECT_TRUE(every_element_is(hru_drain_time_h, 0.0f));
  EXPECT_TRUE(every_element_is(hru_cn2, 0.0f));
  EXPECT_TRUE(every_element_is(hru_rotation_years, 0));
  EXPECT_TRUE(every_element_is(hru_profile_porosity, 0.0f));
  EXPECT_TRUE(every_element_is(sol_water_mm, 0.0f));
  EXPECT_TRUE(every_element_is(sol_no3, 0.0f));
  EXPECT_TRUE(every_element_is(pest_db_used_slot, 0));

  EXPECT_TRUE(every_element_is(plant_db_code, FixedText<4>("    ")));
  EXPECT_TRUE(every_element_is(pest_db_names, FixedText<17>()));
  EXPECT_TRUE(every_element_is(till_db_names, FixedText<8>()));
  EXPECT_TRUE(every_element_is(hru_hydgrp, FixedText<1>(" ")));
  EXPECT_TRUE(every_element_is(hru_soil_name, FixedText<16>()));
  EXPECT_TRUE(every_element_is(hru_irrig_mark, FixedText<1>(" ")));
}

TEST_F(HruTablesTest, StartingValuesAfterAllocation) { expect_starting_values(); }

// Leaves a value in the first element and in the last one, the headroom
// corner of every dimension (extra layers, extra rotation year, spare slots).
template <typename T, int R>
void leave_behind(Array<T, R>& a, const T& v) {
  if (a.empty()) return;
  *a.begin() = v;
  *(a.end() - 1) = v;
}

TEST_F(HruTablesTest, RerunSequenceRestoresStartingValues) {
  // What a previous run leaves behind: schedules read, soils initialised,
  // the databases read.
  leave_behind(sched_pest_day, 120);
  leave_behind(sched_plant_hu_frac, 0.15f);
  leave_behind(sched_autofert_hu_frac, 0.4f);
  leave_behind(sched_impound_flag, 0);
  leave_behind(sched_irr_efficiency, 0.7f);
  leave_behind(sched_op_cn2, 81.0f);
  leave_behind(hru_autofert_n_stress_threshold, 0.9f);
  leave_behind(hru_drain_time_h, 24.0f);
  leave_behind(hru_profile_porosity, 0.45f);
  leave_behind(sol_water_mm, 35.0f);
  leave_behind(sol_pest_kg_ha, 0.5f);
  leave_behind(plant_db_code, FixedText<4>("CORN"));
  leave_behind(pest_db_names, FixedText<17>("ATRAZINE"));
  leave_behind(till_db_names, FixedText<8>("DISKPLOW"));
  leave_behind(hru_hydgrp, FixedText<1>("B"));
  leave_behind(hru_soil_name, FixedText<16>("Houston Black"));
  leave_behind(hru_irrig_mark, FixedText<1>("x"));

  run_initialisation_sequence();
  expect_starting_values();
}

}  // namespace
