// Extents and starting values of the HRU land-phase state: water, energy,
// sediment and groundwater; ponds, wetlands and potholes; plants, management
// pointers, nutrients, bacteria and septic biozones; weather, random streams,
// lag stores, period sums and the tables of pesticides in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "state/hru_sum_slot.hpp"
#include "state/model_state.hpp"
#include "state/registry.hpp"
#include "state/test_reallocation.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

// A small watershed whose counts differ from one another, so that an extent
// taken from the wrong count, or a swapped index order, shows: 5 HRUs, 3
// pesticides in use (2 + 1), a 120-minute sub-daily step (12 + 1 steps).
constexpr int32_t kHrus = 5;
constexpr int32_t kPestUsed = 3;
constexpr int32_t kSteps = 13;

void set_land_phase_dimensions() {
  molv::testing::set_small_dimension_record();
  max_hrus = kHrus;
  max_pest_used = kPestUsed;
  max_steps_per_day = kSteps;
}

struct ExtentCase {
  const char* name;
  int rank;
  int32_t e1, e2, e3;
};

const ExtentCase kExtentCases[] = {
    // One element per HRU.
    {"gw_shallow_mm", 1, kHrus, 0, 0},
    {"hru_ga_carry_flag", 1, kHrus, 0, 0},
    {"pnd_volume_m3", 1, kHrus, 0, 0},
    {"pot_large_agg_in_t", 1, kHrus, 0, 0},
    {"hru_burn_op_counter", 1, kHrus, 0, 0},
    {"sep_coliform_loss_coef", 1, kHrus, 0, 0},
    {"hru_tree_age", 1, kHrus, 0, 0},
    // Settling rates: in and out of the settling season.
    {"pnd_p_settle_rate", 2, 2, kHrus, 0},
    {"wet_n_settle_rate", 2, 2, kHrus, 0},
    // The HRU comes first in the hour and step tables only.
    {"hru_hourly_precip", 2, kHrus, 24, 0},
    {"hru_hourly_solar_fraction", 2, kHrus, 24, 0},
    {"hru_substep_precip", 2, kHrus, kSteps, 0},
    // Slot or band first, HRU last.
    {"hru_band_precip_mm", 2, 10, kHrus, 0},
    {"hru_band_snow_mm", 2, 10, kHrus, 0},
    {"hru_random_seeds", 2, 10, kHrus, 0},
    {"hru_residuals_prev", 2, 3, kHrus, 0},
    {"hru_retention_shape", 2, 2, kHrus, 0},
    {"hru_surf_lag_store", 2, 17, kHrus, 0},
    {"hru_lateral_lag_store", 2, 4, kHrus, 0},
    {"hru_wtab_excess_window", 2, 30, kHrus, 0},
    {"hru_wuse_deep_1e4_m3", 2, 12, kHrus, 0},
    {"hru_waterway_chan_table", 2, 13, kHrus, 0},
    {"hru_mon_sums", 2, 70, kHrus, 0},
    {"hru_aa_wtr_sums", 2, 40, kHrus, 0},
    // Pesticides in use first, HRU last.
    {"hru_foliage_pest_kg_ha", 2, kPestUsed, kHrus, 0},
    {"hru_pest_sol1_retention_mm", 2, kPestUsed, kHrus, 0},
    {"hru_pest_lag_store", 3, kPestUsed, 3, kHrus},
    {"hru_day_pest_sums", 3, kPestUsed, 4, kHrus},
    {"hru_aa_pest_sums", 3, kPestUsed, 4, kHrus},
};

// Re-sizes the state from the small watershed and names every extent that
// does not match.
void allocate_land_phase_watershed_and_check_extents() {
  set_land_phase_dimensions();
  reallocate_model_state_for_test();
  for (const ExtentCase& c : kExtentCases) {
    const StateEntry* e = find_state_entry(c.name);
    if (e == nullptr || e->rank != c.rank) {
      ADD_FAILURE() << molv::testing::formatted("%s: missing or of another rank", c.name);
      continue;
    }
    const int32_t want[3] = {c.e1, c.e2, c.e3};
    for (int d = 1; d <= c.rank; ++d) {
      if (e->extent(d) != want[d - 1]) {
        ADD_FAILURE() << molv::testing::formatted("%s: extent %d is %d, expected %d", c.name, d,
                                                  e->extent(d), want[d - 1]);
      }
    }
  }
}

void ensure_some_state() { molv::testing::ensure_state_allocated(); }

template <typename T, int R>
bool every_element_is(const Array<T, R>& a, const T& v) {
  return !a.empty() && std::all_of(a.begin(), a.end(), [&](const T& x) { return x == v; });
}

// The values the first day relies on before any reader has run.
void expect_land_phase_starting_values() {
  // Pointers into the schedules name the first entry; the weather generator
  // starts dry.
  for (const Array<int32_t, 1>* a :
       {&hru_rotation_year, &hru_crop_index, &hru_cn_op_counter, &hru_harv_op_counter,
        &hru_till_op_counter, &hru_autoirr_op_counter, &hru_practice_counter, &hru_wet_state})
    EXPECT_TRUE(every_element_is(*a, 1)) << a->name();
  // No burn applied yet: the next burn is entry 1.
  EXPECT_TRUE(every_element_is(hru_burn_op_counter, 0));
  // The climatic water table starts at 0.8 m, inside its 0 to 2.5 m range.
  EXPECT_TRUE(every_element_is(hru_wtab_cli_m, 0.8f));
  // No carried-over state from a previous run.
  EXPECT_TRUE(every_element_is(hru_ga_carry_flag, 0));
  EXPECT_TRUE(every_element_is(hru_random_seeds, 0));
  for (const Array<float, 1>* a :
       {&gw_shallow_mm, &gw_deep_mm, &hru_snow_mm, &hru_irr_mm, &pnd_volume_m3, &wet_volume_m3,
        &pot_volume_m3, &pot_sed_t, &hru_biomass_kg_ha, &hru_lai, &sep_live_biomass,
        &hru_spare_uniform_solar})
    EXPECT_TRUE(every_element_is(*a, 0.0f)) << a->name();
  for (const Array<float, 2>* a :
       {&hru_band_snow_mm, &hru_surf_lag_store, &hru_lateral_lag_store, &hru_aa_sums,
        &hru_yr_wtr_sums, &hru_foliage_pest_kg_ha, &pnd_p_settle_rate})
    EXPECT_TRUE(every_element_is(*a, 0.0f)) << a->name();
  for (const Array<float, 3>* a : {&hru_pest_lag_store, &hru_mon_pest_sums, &hru_aa_pest_sums})
    EXPECT_TRUE(every_element_is(*a, 0.0f)) << a->name();
}

}  // namespace

// The state re-sized under a dimension record of its own.
TEST(HruLandPhaseExtents, SizedByTheWatershedCounts) {
  allocate_land_phase_watershed_and_check_extents();
}

TEST(HruLandPhaseState, StartingValuesInEveryElement) {
  ensure_some_state();
  run_initialisation_sequence();
  expect_land_phase_starting_values();
}

TEST(HruLandPhaseState, RerunSequenceResetsWhatThePreviousRunLeft) {
  ensure_some_state();
  run_initialisation_sequence();
  const int32_t last = max_hrus;
  // What a year of simulation leaves behind in the last HRU.
  hru_rotation_year(last) = 2;
  hru_crop_index(last) = 3;
  hru_cn_op_counter(last) = 4;
  hru_wet_state(last) = 2;
  hru_burn_op_counter(last) = 1;
  hru_wtab_cli_m(last) = 2.5f;
  hru_ga_carry_flag(last) = 1;
  hru_random_seeds(10, last) = 1094585182;
  gw_deep_mm(last) = 1000.0f;
  pnd_volume_m3(last) = 2.0e4f;
  pot_sed_t(last) = 3.0f;
  hru_band_snow_mm(10, last) = 15.0f;
  hru_lateral_lag_store(4, last) = 1.0f;
  hru_pest_lag_store(max_pest_used, 3, last) = 0.01f;
  hru_aa_pest_sums(max_pest_used, 4, last) = 7.0f;
  sep_live_biomass(last) = 0.3f;

  run_initialisation_sequence();
  expect_land_phase_starting_values();
}

TEST(HruLandPhaseState, ArraysOutsideTheListsKeepTheirValuesOverAReset) {
  ensure_some_state();
  // Weather of the day, septic parameters of the septic file and the monthly
  // sums are written by their own readers and resets, never by the lists.
  for (const char* name : {"hru_precip", "hru_hourly_precip", "sep_biozone_depth_mm",
                           "hru_mon_sums", "pot_area_ha", "hru_irr_op_counter"}) {
    const StateEntry* e = find_state_entry(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->init_list, 0) << name;
  }
  hru_precip(1) = 12.5f;
  hru_hourly_precip(1, 24) = 0.4f;
  sep_biozone_depth_mm(1) = 600.0f;
  hru_mon_sums(hru_sum_slot::count, 1) = 3.0f;
  run_initialisation_sequence();
  EXPECT_EQ(hru_precip(1), 12.5f);
  EXPECT_EQ(hru_hourly_precip(1, 24), 0.4f);
  EXPECT_EQ(sep_biozone_depth_mm(1), 600.0f);
  EXPECT_EQ(hru_mon_sums(hru_sum_slot::count, 1), 3.0f);
  hru_precip(1) = 0.0f;
  hru_hourly_precip(1, 24) = 0.0f;
  sep_biozone_depth_mm(1) = 0.0f;
  hru_mon_sums(70, 1) = 0.0f;
}
