// Shared by the tests that need the model state: the state may be allocated
// once per process, so every test executable allocates it here, once, from a
// small hand-made dimension record.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/record_references.hpp"
#include "state/model_state.hpp"
#include "state/test_reallocation.hpp"

namespace molv::testing {

// The dimension record the tests allocate from.
inline void set_small_dimension_record() {
  max_hrus = 7;
  max_subbasins = 4;
  max_reaches = 4;
  max_reservoirs = 1;
  max_hyd_storages = 12;
  num_transfer_commands = 0;
  max_save_commands = 0;
  max_cmd16_autocal = 0;
  max_hourly_records = 1;
  max_monthly_records = 1;
  max_yearly_records = 1;
  max_daily_records = 1;
  max_constant_records = 1;
  max_cmd13_records = 1;
  max_soil_layers = 9;
  max_rotation_years = 2;
  max_ops_per_kind_year = 4;
  max_crops_per_year = 2;
  max_kind7_ops_per_year = 1;
  max_kind9_ops_per_year = 1;
  max_plant_db = 6;
  max_till_db = 3;
  max_pest_db = 3;
  max_fert_db = 3;
  max_urban_db = 2;
  max_septic_db = 0;
  max_pest_used = 2;
  max_years = 5;
  max_steps_per_day = 25;
  max_gages = 1;
  // Sizes of the per-file first-call tables of the measured weather files.
  num_pcp_files = 2;
  num_tmp_files = 2;
  max_forecast_regions = 1;
}

// Every database as holding each record its tables have room for, and the
// forecast file each region: the readers' tests fill the database tables
// themselves, without reading the databases, and name records freely.
inline void hold_every_database_record() {
  const auto hold_all = [](RecordDatabase database, int32_t table_size) {
    begin_database_records(database, table_size, "");
    for (int32_t k = 1; k <= table_size; ++k) mark_database_record(database, k, 0);
  };
  hold_all(RecordDatabase::plant, plant_db_rue.extent(1));
  hold_all(RecordDatabase::tillage, till_db_depth_mm.extent(1));
  hold_all(RecordDatabase::pesticide, pest_db_koc.extent(1));
  hold_all(RecordDatabase::fertilizer, fert_db_min_n_frac.extent(1));
  hold_all(RecordDatabase::urban, urban_db_imperv_frac.extent(1));
  hold_all(RecordDatabase::septic, septic_db_flow.extent(1));
  hold_all(RecordDatabase::forecast_region, wgn_fcst_tmax_mean.extent(2));
}

// Allocates the state from the small record once per process and returns
// with the initialisation sequence run (every database holding each record:
// hold_every_database_record); later calls do nothing unless a test re-sized
// the state in between (reallocate_model_state_for_test), which gives the
// small state back.
inline void ensure_state_allocated() {
  static int32_t allocation = -1;
  if (allocation == model_state_allocations()) return;
  set_small_dimension_record();
  reallocate_model_state_for_test();
  hold_every_database_record();
  allocation = model_state_allocations();
}

// Re-sizes the state from the dimension record as it stands (a test that
// set its own record): the state as allocate_model_arrays leaves it.
inline void allocate_state_for_this_record() {
  reallocate_model_state_for_test();
  hold_every_database_record();
}

// printf-style text for the message of a failed expectation.
[[gnu::format(printf, 1, 2)]] inline std::string formatted(const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

}  // namespace molv::testing
