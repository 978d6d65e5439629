// Storage locations, record tables, reaches, subbasins and reservoirs of the
// model state: their extents under one small watershed and their starting
// values after the initialisation sequence, also after a rerun.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "state/reach_sum_slot.hpp"
#include "state/registry.hpp"
#include "state/test_reallocation.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

// A small watershed with more route commands than subbasins (5 subbasin slots,
// 8 route-command slots), 4 forecast regions and no external-inflow command.
void set_small_watershed_dimensions() {
  max_hrus = 3;
  max_subbasins = 5;
  max_reaches = 8;
  max_reservoirs = 2;
  max_hyd_storages = 12;
  max_hourly_records = 1;
  max_monthly_records = 2;
  max_yearly_records = 3;
  max_daily_records = 1;
  max_constant_records = 2;
  max_cmd13_records = 0;
  max_soil_layers = 4;
  max_rotation_years = 2;
  max_ops_per_kind_year = 3;
  max_crops_per_year = 2;
  max_kind7_ops_per_year = 2;
  max_kind9_ops_per_year = 2;
  max_plant_db = 2;
  max_till_db = 2;
  max_pest_db = 2;
  max_fert_db = 2;
  max_urban_db = 2;
  max_septic_db = 0;
  max_pest_used = 2;
  max_years = 4;
  max_steps_per_day = 25;
  max_gages = 3;
  max_forecast_regions = 4;
}

struct ExtentCase {
  const char* name;
  int rank;
  int32_t e1, e2, e3;
};

// Per-reach tables take the 8 route-command slots, the geometry tables one
// more for the grassed-waterway scratch channel; per-subbasin tables keep 5.
constexpr ExtentCase kExtentCases[] = {
    {"ch_storage_m3", 1, 8, 0, 0},
    {"ch_erodibility_by_month", 2, 8, 12, 0},
    {"ch_day_sums", 2, 59, 8, 0},
    {"ch_aa_sums", 2, 59, 8, 0},
    {"ch_flow_depth_m", 1, 8, 0, 0},
    {"ch_bankfull_depth_m", 1, 9, 0, 0},
    {"ch_length_km", 1, 9, 0, 0},
    {"ch_width_m", 2, 2, 9, 0},
    {"ch_conductivity_mm_h", 2, 2, 9, 0},
    {"ch_hydraulic_table", 2, 13, 9, 0},
    {"sub_area_km2", 1, 5, 0, 0},
    {"sub_wuse_reach_1e4_m3", 2, 12, 5, 0},
    {"sub_uh_ordinates", 2, 5, 49, 0},
    {"sub_hourly_surq_mm", 2, 5, 24, 0},
    {"sub_mon_sums", 2, 21, 5, 0},
    {"wgn_precip_stats", 3, 12, 3, 5},
    {"wgn_wet_probabilities", 3, 3, 12, 5},
    // Forecast statistics: one column per forecast region, not per subbasin.
    {"wgn_fcst_tmax_mean", 2, 12, 4, 0},
    {"wgn_fcst_precip_stats", 3, 12, 3, 4},
    {"wgn_fcst_wet_probabilities", 3, 3, 12, 4},
    {"gage_pcp_elev_m", 1, 3, 0, 0},
    {"hyd_storage", 2, 33, 12, 0},
    {"hyd_storage_hourly", 3, 33, 12, 24},
    {"hyd_storage_running_sum", 2, 8, 12, 0},
    {"cmd_icode", 1, 12, 0, 0},
    {"cmd_transfer_src_hyd", 1, 100, 0, 0},
    {"rec_yr_flow_m3", 2, 3, 4, 0},
    {"rec_mon_cmetal3_kg", 3, 2, 4, 12},
    {"rec_cnst_bactp", 1, 2, 0, 0},
    // No command 13: the external-inflow tables exist without elements.
    {"rec_ext_first_call", 1, 0, 0, 0},
    {"rec_ext_flow_m3", 1, 0, 0, 0},
    {"cmd_save_mon_sums", 2, 50, 16, 0},
    {"cmd_autocal_yr_sums", 2, 100, 16, 0},
    {"res_measured_outflow_m3", 3, 2, 12, 4},
    {"res_max_daily_outflow_m3", 2, 12, 2, 0},
    {"res_n_settling_rate", 2, 2, 2, 0},
    {"res_mon_sums", 2, 41, 2, 0},
    {"reach_hr_outflow_m3", 1, 24, 0, 0},
    {"reach_sed_out_by_class_t", 1, 6, 0, 0},
    {"uh_convolution_work", 1, 73, 0, 0},
};

// Re-sizes the state from the small watershed and names every extent that
// does not match.
void allocate_small_watershed_and_check_extents() {
  set_small_watershed_dimensions();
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
  if (!rec_ext_first_call.allocated()) {
    ADD_FAILURE() << molv::testing::formatted("rec_ext_first_call: not created");
  }
}

// The value tests work on whatever state this process holds; when none is
// allocated yet they take the shared small one.
void ensure_some_state() { molv::testing::ensure_state_allocated(); }

}  // namespace

TEST(ReachSlots, LargerOfSubbasinAndRouteCommandCounts) {
  struct Case {
    int32_t subbasins, reaches, slots;
  };
  const Case cases[] = {{5, 8, 8}, {8, 5, 8}, {6, 6, 6}, {1, 1, 1}};
  const int32_t keep_sub = max_subbasins, keep_rch = max_reaches;
  for (const Case& c : cases) {
    max_subbasins = c.subbasins;
    max_reaches = c.reaches;
    EXPECT_EQ(reach_slots(), c.slots) << c.subbasins << " subbasins, " << c.reaches << " reaches";
  }
  max_subbasins = keep_sub;
  max_reaches = keep_rch;
}

// The state re-sized under a dimension record of its own.
TEST(RoutingObjectsExtents, SizedByTheWatershedCounts) {
  allocate_small_watershed_and_check_extents();
}

TEST(RoutingObjectsState, StartingValuesCoverEveryElement) {
  ensure_some_state();
  run_initialisation_sequence();
  // Non-zero starts, in every element.
  for (int32_t v : rec_hourly_first_call) EXPECT_EQ(v, 1);
  for (int32_t v : rec_daily_first_call) EXPECT_EQ(v, 1);
  for (int32_t v : sub_urban_precip_region) EXPECT_EQ(v, 1);
  for (float v : wgn_precip_correction) EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(wgn_precip_correction.size(), 12u * static_cast<std::size_t>(max_subbasins));
  for (const FixedText<10>& t : hyd_recmonps) EXPECT_EQ(t.view(), std::string(10, ' '));
  for (const FixedText<10>& t : hyd_reccnstps) EXPECT_EQ(t.view(), std::string(10, ' '));
  // Zero starts of the rating table (scratch channel included) and the sums.
  for (float v : ch_hydraulic_table) EXPECT_EQ(v, 0.0f);
  for (float v : res_aa_sums) EXPECT_EQ(v, 0.0f);
  for (float v : reach_sed_out_by_class_t) EXPECT_EQ(v, 0.0f);
}

TEST(RoutingObjectsState, RerunResetsListedArraysAndKeepsReaderFilledOnes) {
  ensure_some_state();
  const int32_t loc = hyd_storage.extent(2);
  const int32_t reach = ch_storage_m3.extent(1);
  const int32_t scratch = ch_width_m.extent(2);  // grassed-waterway channel
  const int32_t sub = sub_area_km2.extent(1);
  const int32_t res = res_volume_m3.extent(1);
  const int32_t year = res_measured_outflow_m3.extent(3);
  // What a previous run leaves behind.
  hyd_storage(hyd_slot::water_m3, loc) = 5.0e4f;
  hyd_storage_hourly(hyd_slot::unfilled_33, loc, 24) = 1.0f;
  ch_storage_m3(reach) = 900.0f;
  ch_width_m(2, scratch) = 3.0f;
  ch_hydraulic_table(10, scratch) = 2.5f;
  wgn_precip_correction(12, sub) = 0.7f;
  sub_urban_precip_region(sub) = 3;
  rec_daily_first_call(1) = 0;
  res_measured_outflow_m3(res, 12, year) = 44.0f;
  res_volume_m3(res) = 1.0e6f;
  cmd_icode(loc) = command_code::route;
  hyd_recmonps(loc) = "pnt01";
  sub_rain_no3_conc(sub) = 1.5f;                           // filled by its reader, in no list
  ch_day_sums(reach_day_slot::flow_in_cms, reach) = 7.0f;  // cleared each day, in no list
  run_initialisation_sequence();
  EXPECT_EQ(hyd_storage(hyd_slot::water_m3, loc), 0.0f);
  EXPECT_EQ(hyd_storage_hourly(hyd_slot::unfilled_33, loc, 24), 0.0f);
  EXPECT_EQ(ch_storage_m3(reach), 0.0f);
  EXPECT_EQ(ch_width_m(2, scratch), 0.0f);
  EXPECT_EQ(ch_hydraulic_table(10, scratch), 0.0f);
  EXPECT_EQ(wgn_precip_correction(12, sub), 1.0f);
  EXPECT_EQ(sub_urban_precip_region(sub), 1);
  EXPECT_EQ(rec_daily_first_call(1), 1);
  EXPECT_EQ(res_measured_outflow_m3(res, 12, year), 0.0f);
  EXPECT_EQ(res_volume_m3(res), 0.0f);
  EXPECT_EQ(cmd_icode(loc), 0);
  EXPECT_TRUE(hyd_recmonps(loc).is_blank());
  EXPECT_EQ(sub_rain_no3_conc(sub), 1.5f);
  EXPECT_EQ(ch_day_sums(reach_day_slot::flow_in_cms, reach), 7.0f);
}
