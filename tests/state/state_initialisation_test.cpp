// The initialisation sequence over the whole model state: what the lists set,
// what they leave, and that a reset gives back the starting state exactly.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "state/model_state.hpp"
#include "state/registry.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

bool all_bytes_are(const StateEntry& e, unsigned char byte) {
  const auto* p = static_cast<const unsigned char*>(e.data());
  const std::size_t n = e.element_count() * e.element_bytes;
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != byte) return false;
  return true;
}

// Writes a recognisable non-zero pattern over every element of an entry.
void scribble(const StateEntry& e) {
  auto* p = static_cast<unsigned char*>(const_cast<void*>(e.data()));
  if (p != nullptr) std::memset(p, 0x5a, e.element_count() * e.element_bytes);
}

bool is_dimension_or_fixed_size(const std::string& name) {
  return name.rfind("max_", 0) == 0 || name == "num_transfer_commands" || name == "num_hyd_vars" ||
         name == "num_hru_out_vars" || name == "num_reach_out_vars" || name == "num_sub_out_vars" ||
         name == "num_out_vars_112";
}

}  // namespace

TEST(StateInitialisation, EveryNameIsDeclaredOnce) {
  std::set<std::string> seen;
  for (const StateEntry& e : state_registry())
    EXPECT_TRUE(seen.insert(e.name).second) << e.name << " is declared twice";
  EXPECT_GT(seen.size(), 1000u);
}

// The descriptors do not carry the names: messages find them by address, for
// arrays and HRU day values alike, and name an array outside the state as
// such.
TEST(StateInitialisation, NamesAreFoundByAddress) {
  struct Case {
    const void* address;
    std::string name;
  };
  static Array<float, 1> outside("outside");
  const Case cases[] = {{&sol_water_mm, "sol_water_mm"},
                        {&hru_curve_tmax_c, "hru_curve_tmax_c"},
                        {&hru_latq_mm, "hru_latq_mm"},
                        {&sched_fert_day, "sched_fert_day"},
                        {&outside, "an array outside the state"}};
  for (const Case& c : cases) EXPECT_EQ(state_array_name(c.address), c.name);
}

TEST(StateInitialisation, ArraysOutsideEveryListStartAtZeroOrBlank) {
  molv::testing::ensure_state_allocated();
  for (const StateEntry& e : state_registry()) {
    if (e.rank == 0 || e.init_list != 0 || e.from_prepass) continue;
    if (std::string(e.name) == "leap_month_cumdays") continue;  // filled by init_scalars
    const unsigned char expected = e.kind == StateElementKind::text ? ' ' : 0;
    EXPECT_TRUE(all_bytes_are(e, expected)) << e.name;
  }
}

TEST(StateInitialisation, SampleOfListedStartingValues) {
  molv::testing::ensure_state_allocated();
  // One listed array or scalar of each list and kind, with its value, at an
  // element inside and one at the far end of its extents (headroom included).
  EXPECT_EQ(sched_plant_hu_frac(1, 1, 1), 300.0f);
  EXPECT_EQ(sched_plant_hu_frac(max_rotation_years, max_crops_per_year, max_hrus), 300.0f);
  EXPECT_EQ(sched_autofert_hu_frac(1, 1, max_hrus), 300.0f);
  EXPECT_EQ(sched_burn_hu_frac(max_rotation_years, max_ops_per_kind_year, max_hrus), 300.0f);
  EXPECT_EQ(sched_impound_flag(max_rotation_years, max_ops_per_kind_year, max_hrus), 1);
  EXPECT_EQ(wgn_precip_correction(12, max_subbasins), 1.0f);
  EXPECT_EQ(hru_hydgrp(max_hrus), FixedText<1>());
  EXPECT_EQ(sol_water_mm(max_soil_layers + 1, max_hrus), 0.0f);
  EXPECT_EQ(num_pest_used, 1);
  EXPECT_EQ(solar_reader_first_call, 1);
  EXPECT_EQ(pet_reader_first_call, 1);
  EXPECT_TRUE(septic_db_file_name.is_blank());
  EXPECT_TRUE(run_title.is_blank());
  const int32_t month_starts[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
  for (int32_t m = 1; m <= 13; ++m) EXPECT_EQ(leap_month_cumdays(m), month_starts[m - 1]) << m;
}

TEST(StateInitialisation, ResetGivesBackEveryListedValue) {
  molv::testing::ensure_state_allocated();
  const uint64_t listed = state_checksum({1, 2, 3, 4});
  // A previous run leaves something in every array and scalar of the lists.
  for (const StateEntry& e : state_registry())
    if (e.init_list != 0) scribble(e);
  ASSERT_NE(state_checksum({1, 2, 3, 4}), listed);
  run_initialisation_sequence();
  EXPECT_EQ(state_checksum({1, 2, 3, 4}), listed);
  // A second sequence in a row changes nothing.
  run_initialisation_sequence();
  EXPECT_EQ(state_checksum({1, 2, 3, 4}), listed);
}

TEST(StateInitialisation, ResetLeavesWhatNoListSets) {
  molv::testing::ensure_state_allocated();
  // The values the readers and writers store outside the lists, and the
  // dimension record, stay as they are over a reset.
  const std::string names[] = {"sub_rain_no3_conc", "sub_hargreaves_coef", "ch_day_sums"};
  for (const std::string& name : names) {
    const StateEntry* e = find_state_entry(name);
    ASSERT_NE(e, nullptr) << name;
    ASSERT_EQ(e->init_list, 0) << name;
    scribble(*e);
  }
  const uint64_t unlisted = state_checksum({0});
  run_initialisation_sequence();
  EXPECT_EQ(state_checksum({0}), unlisted);
  for (const StateEntry& e : state_registry()) {
    if (is_dimension_or_fixed_size(e.name)) {
      EXPECT_EQ(e.init_list, 0) << e.name;
    }
  }
}
