// Backups for repeated runs, basin-level tables and the control, basin and
// daily scalars of the model state: backup pairs that match their live
// arrays, a save and restore that gives back every value, the extents of the
// basin tables, and the starting values of the scalars, also after a rerun.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "state/model_state.hpp"
#include "state/registry.hpp"
#include "state/test_reallocation.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

void ensure_some_state() { molv::testing::ensure_state_allocated(); }

bool same_bytes(const StateEntry& a, const StateEntry& b) {
  const std::size_t n = a.element_count() * a.element_bytes;
  return n == b.element_count() * b.element_bytes && std::memcmp(a.data(), b.data(), n) == 0;
}

// Checks every backup pair against the state this process holds; returns the
// number of faults and names each as a failure of the test.
int count_backup_pair_faults() {
  int faults = 0;
  auto fault = [&faults](const char* what, const char* name) {
    ADD_FAILURE() << molv::testing::formatted("%s: %s", name, what);
    ++faults;
  };
  for (const BackupPair& p : backup_pairs()) {
    const StateEntry* live = find_state_entry(p.live);
    const StateEntry* saved = find_state_entry(p.saved);
    if (live == nullptr) {
      fault("live array not declared", p.live);
      continue;
    }
    if (saved == nullptr) {
      fault("backup not declared", p.saved);
      continue;
    }
    if (std::string(p.saved) != std::string(p.live) + "_saved")
      fault("backup does not bear its live array's name", p.saved);
    if (live->kind != saved->kind || live->element_bytes != saved->element_bytes)
      fault("element type differs from the live array", p.saved);
    if (live->rank != saved->rank || live->rank == 0) {
      fault("rank differs from the live array", p.saved);
      continue;
    }
    for (int d = 1; d <= live->rank; ++d)
      if (live->extent(d) != saved->extent(d)) fault("extent differs from the live array", p.saved);
  }
  // Every backup array belongs to a pair, except the two saved-scalar slots.
  for (const StateEntry& e : state_registry()) {
    const std::string_view name = e.name;
    if (e.rank == 0 || name.size() < 6 || name.substr(name.size() - 6) != "_saved") continue;
    if (name == "calendar_scalars_saved" || name == "basin_real_scalars_saved") continue;
    bool paired = false;
    for (const BackupPair& p : backup_pairs()) paired = paired || name == p.saved;
    if (!paired) fault("backup without a live array", e.name);
  }
  return faults;
}

// Re-sizes the state for a watershed of 2 subbasins and 5 route commands (the
// reach tables take 6 slots, the subbasin tables 3) with 25 HRUs, 3 pesticides
// in use and 6 soil layers.
void allocate_uneven_watershed_and_check_backups() {
  molv::testing::set_small_dimension_record();
  max_hrus = 25;
  max_subbasins = 3;
  max_reaches = 6;
  max_reservoirs = 2;
  max_pest_used = 3;
  max_soil_layers = 6;
  max_rotation_years = 3;
  max_crops_per_year = 3;
  reallocate_model_state_for_test();
  EXPECT_EQ(count_backup_pair_faults(), 0);
  if (ch_bed_pest_conc_saved.extent(1) != 6) {
    ADD_FAILURE() << molv::testing::formatted("ch_bed_pest_conc_saved: %d reach slots",
                                              ch_bed_pest_conc_saved.extent(1));
  }
  if (wgn_tmax_mean_saved.extent(2) != 3) {
    ADD_FAILURE() << molv::testing::formatted("wgn_tmax_mean_saved: %d subbasins",
                                              wgn_tmax_mean_saved.extent(2));
  }
  // More HRUs than the 20 numbers of "file.cio": the print list holds them all.
  if (hru_print_list.extent(1) != 25) {
    ADD_FAILURE() << molv::testing::formatted("hru_print_list: %d elements",
                                              hru_print_list.extent(1));
  }
}

}  // namespace

TEST(BackupPairs, EachBackupHasTheTypeAndExtentsOfItsLiveArray) {
  allocate_uneven_watershed_and_check_backups();
}

TEST(BackupPairs, SeventyEightLiveArraysAreBackedUp) {
  ensure_some_state();
  // The 60 pairs of the initial state, and 18 for the land-use updates and tree ages.
  EXPECT_EQ(backup_pairs().size(), 78u);
  EXPECT_EQ(count_backup_pair_faults(), 0);
}

TEST(BackupPairs, RestoreGivesBackEveryValueSavedBeforeTheFirstRun) {
  ensure_some_state();
  run_initialisation_sequence();
  const int32_t h = max_hrus;
  const int32_t top = sol_no3.extent(1);
  const int32_t reach = ch_bed_pest_conc.extent(1);
  const int32_t res = res_volume_m3.extent(1);
  const int32_t sub = wgn_precip_stats.extent(3);
  const int32_t pest = max_pest_used;
  // The initial state as the readers and model initialisation leave it.
  hru_lai(h) = 2.5f;
  hru_growing_flag(h) = 1;
  sol_no3(top, h) = 14.0f;
  sol_pest_kg_ha(pest, h, sol_pest_kg_ha.extent(3)) = 0.3f;
  sched_plant_maturity_heat_units(max_rotation_years, max_crops_per_year, h) = 1700.0f;
  wgn_precip_stats(12, 3, sub) = 1.9f;
  ch_bed_pest_conc(reach) = 8.0f;
  res_volume_m3(res) = 3.0e6f;
  pot_sed_t(h) = 0.4f;
  copy_live_arrays_to_backups();
  for (const BackupPair& p : backup_pairs())
    EXPECT_TRUE(same_bytes(*find_state_entry(p.live), *find_state_entry(p.saved))) << p.saved;

  // The first run changes the live state ...
  hru_lai(h) = 0.1f;
  hru_growing_flag(h) = 0;
  sol_no3(top, h) = 1.0f;
  sol_pest_kg_ha(pest, h, sol_pest_kg_ha.extent(3)) = 0.0f;
  sched_plant_maturity_heat_units(max_rotation_years, max_crops_per_year, h) = 0.0f;
  wgn_precip_stats(12, 3, sub) = 0.0f;
  ch_bed_pest_conc(reach) = 0.5f;
  res_volume_m3(res) = 1.0f;
  pot_sed_t(h) = 0.0f;
  // ... and the restore before the second run puts back what was saved.
  copy_backups_to_live_arrays();
  EXPECT_EQ(hru_lai(h), 2.5f);
  EXPECT_EQ(hru_growing_flag(h), 1);
  EXPECT_EQ(sol_no3(top, h), 14.0f);
  EXPECT_EQ(sol_pest_kg_ha(pest, h, sol_pest_kg_ha.extent(3)), 0.3f);
  EXPECT_EQ(sched_plant_maturity_heat_units(max_rotation_years, max_crops_per_year, h), 1700.0f);
  EXPECT_EQ(wgn_precip_stats(12, 3, sub), 1.9f);
  EXPECT_EQ(ch_bed_pest_conc(reach), 8.0f);
  EXPECT_EQ(res_volume_m3(res), 3.0e6f);
  EXPECT_EQ(pot_sed_t(h), 0.4f);
  for (const BackupPair& p : backup_pairs())
    EXPECT_TRUE(same_bytes(*find_state_entry(p.live), *find_state_entry(p.saved))) << p.live;
}

TEST(BasinTables, ExtentsUnderTheSmallWatershed) {
  ensure_some_state();
  struct Case {
    const char* name;
    int rank;
    int32_t e1, e2, e3;
    std::size_t element_bytes;
  };
  const int32_t soil = max_soil_layers + 1;
  const Case cases[] = {
      // Fewer HRUs than the 20 numbers of "file.cio".
      {"hru_print_list", 1, 20, 0, 0, 4},
      {"hru_out_cols", 1, 71, 0, 0, 4},
      {"hru_dat_col_pos", 1, 71, 0, 0, 4},
      {"basin_day_sums", 1, 112, 0, 0, 4},
      {"basin_aa_sums", 1, 112, 0, 0, 4},
      {"basin_aa_monthly_sums", 2, 12, 8, 0, 4},
      {"basin_fcst_wb_sums", 1, 24, 0, 0, 4},
      {"basin_aa_res_budget", 1, 7, 0, 0, 4},
      {"pest_used_db_id", 1, max_pest_used, 0, 0, 4},
      {"basin_yr_pest_sums", 2, max_pest_used, 5, 0, 4},
      {"day_subdaily_precip_mm", 1, max_steps_per_day + 1, 0, 0, 4},
      {"day_hourly_surq_mm", 1, 24, 0, 0, 4},
      {"leap_month_cumdays", 1, 13, 0, 0, 4},
      {"random_stream_order", 1, 9, 0, 0, 4},
      {"run_date_time", 1, 8, 0, 0, 4},
      {"lup_update_day", 1, 100, 0, 0, 4},
      {"lup_update_file_names", 1, 50, 0, 0, 17},
      {"hru_out_col_names", 1, 71, 0, 0, 13},
      {"reach_out_col_names", 1, 42, 0, 0, 13},
      {"rsv_out_col_names", 1, 41, 0, 0, 13},
      {"wtr_out_col_names", 1, 40, 0, 0, 13},
      {"input_summary_marks", 1, 7, 0, 0, 1},
      {"basin_snow_cover_curve", 1, 2, 0, 0, 4},
      {"pcp_file_names", 1, 18, 0, 0, 13},
      {"run_title", 0, 0, 0, 0, 240},
      {"program_id_text", 0, 0, 0, 0, 80},
      {"calendar_scalars_saved", 1, 10, 0, 0, 4},
      {"basin_real_scalars_saved", 1, 10, 0, 0, 4},
      {"sol_pest_kg_ha_saved", 3, max_pest_used, max_hrus, soil, 4},
      {"sol_water_mm_saved", 2, soil, max_hrus, 0, 4},
      {"ch_bed_pest_conc_saved", 1, reach_slots(), 0, 0, 4},
  };
  for (const Case& c : cases) {
    const StateEntry* e = find_state_entry(c.name);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->rank, c.rank) << c.name;
    EXPECT_EQ(e->element_bytes, c.element_bytes) << c.name;
    const int32_t want[3] = {c.e1, c.e2, c.e3};
    for (int d = 1; d <= c.rank && d <= e->rank; ++d)
      EXPECT_EQ(e->extent(d), want[d - 1]) << c.name << " extent " << d;
  }
}

TEST(ControlAndBasinScalars, StartingValuesOfTheInitialisationSequence) {
  ensure_some_state();
  run_initialisation_sequence();
  // Counters and flags that start at 1.
  EXPECT_EQ(num_pest_used, 1);
  EXPECT_EQ(solar_reader_first_call, 1);
  EXPECT_EQ(humidity_reader_first_call, 1);
  EXPECT_EQ(wind_reader_first_call, 1);
  EXPECT_EQ(pet_reader_first_call, 1);
  EXPECT_EQ(land_use_update_index, 1);
  // Dormancy threshold not given, so that the subbasin latitude decides it.
  EXPECT_EQ(basin_lat_threshold, -1.0f);
  EXPECT_EQ(forecast_active_flag, 0);
  EXPECT_EQ(num_hrus, 0);
  const int32_t month_starts[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
  for (int32_t m = 1; m <= 13; ++m) EXPECT_EQ(leap_month_cumdays(m), month_starts[m - 1]) << m;
  // Optional file names start blank: a blank name means the file is not given.
  for (const FixedText<13>* name : {&solar_file_name, &humidity_file_name, &wind_file_name,
                                    &pet_file_name, &rain_n_file_name, &septic_db_file_name})
    EXPECT_EQ(name->view(), std::string(13, ' '));
  EXPECT_EQ(run_title.view(), std::string(240, ' '));
  for (const FixedText<13>& name : pcp_file_names) EXPECT_EQ(name.view(), std::string(13, ' '));
  for (const FixedText<13>& name : tmp_file_names) EXPECT_EQ(name.view(), std::string(13, ' '));
}

TEST(ControlAndBasinScalars, RerunResetsListedValuesAndKeepsTheOthers) {
  ensure_some_state();
  run_initialisation_sequence();
  // What start-up writes into values that no list sets.
  hru_out_col_names(1) = "PRECIPmm";
  random_stream_order(9) = 4;
  basin_file_name = "basins.bsn";
  // What a first run leaves in values that the lists set.
  num_pest_used = 4;
  cur_year = 1998;
  random_generator_cycles_saved = 3;
  basin_lat_threshold = 0.5f;
  basin_water_balance_mm = -12.0f;
  basin_snow_cover_curve(2) = 4.8f;
  septic_db_file_name = "septwq.dat";
  pcp_file_names(18) = "pcp18.pcp";
  run_title = "Orvandel basin";
  calendar_scalars_saved(6) = 2;
  basin_real_scalars_saved(4) = 55.0f;
  hru_lai_saved(max_hrus) = 3.0f;
  sol_water_mm_saved(sol_water_mm_saved.extent(1), max_hrus) = 20.0f;
  res_volume_m3_saved(res_volume_m3_saved.extent(1)) = 1.0e5f;
  basin_aa_sums(112) = 9.0f;
  basin_aa_pest_applied(max_pest_used) = 1.0f;
  basin_fcst_wb_sums(24) = 1.0f;
  basin_fcst_day_count = 31;
  hru_print_list(20) = 7;
  sep_biomass_growth_today = 0.25f;
  sep_mort_today = 0.1f;
  window_30_day_index = 30;
  day_bact_lp_surq_sol = 1.0e5f;
  run_initialisation_sequence();
  EXPECT_EQ(num_pest_used, 1);
  EXPECT_EQ(cur_year, 0);
  EXPECT_EQ(random_generator_cycles_saved, 0);
  EXPECT_EQ(basin_lat_threshold, -1.0f);
  EXPECT_EQ(basin_water_balance_mm, 0.0f);
  EXPECT_EQ(basin_snow_cover_curve(2), 0.0f);
  EXPECT_TRUE(septic_db_file_name.is_blank());
  EXPECT_TRUE(pcp_file_names(18).is_blank());
  EXPECT_TRUE(run_title.is_blank());
  EXPECT_EQ(calendar_scalars_saved(6), 0);
  EXPECT_EQ(basin_real_scalars_saved(4), 0.0f);
  EXPECT_EQ(hru_lai_saved(max_hrus), 0.0f);
  EXPECT_EQ(sol_water_mm_saved(sol_water_mm_saved.extent(1), max_hrus), 0.0f);
  EXPECT_EQ(res_volume_m3_saved(res_volume_m3_saved.extent(1)), 0.0f);
  EXPECT_EQ(basin_aa_sums(112), 0.0f);
  EXPECT_EQ(basin_aa_pest_applied(max_pest_used), 0.0f);
  EXPECT_EQ(basin_fcst_wb_sums(24), 0.0f);
  EXPECT_EQ(basin_fcst_day_count, 0);
  EXPECT_EQ(hru_print_list(20), 0);
  EXPECT_EQ(sep_biomass_growth_today, 0.0f);
  EXPECT_EQ(sep_mort_today, 0.0f);
  EXPECT_EQ(window_30_day_index, 0);
  EXPECT_EQ(day_bact_lp_surq_sol, 0.0f);
  // Labels and stream order are written once at start-up and must survive.
  EXPECT_EQ(hru_out_col_names(1), "PRECIPmm");
  EXPECT_EQ(random_stream_order(9), 4);
  EXPECT_EQ(basin_file_name, "basins.bsn");
}
