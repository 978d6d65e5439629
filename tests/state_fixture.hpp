// Shared by the tests that need the model state: the state may be allocated
// once per process, so every test executable allocates it here, once, from a
// small hand-made dimension record.
#pragma once

#include "state/model_state.hpp"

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

// Allocates the state once per process (later calls do nothing) and returns
// with the initialisation sequence run.
inline void ensure_state_allocated() {
  static bool done = false;
  if (done) return;
  set_small_dimension_record();
  create_pest_db_used_flag();
  allocate_model_arrays();
  done = true;
}

}  // namespace molv::testing
