#include "control/model_setup.hpp"

#include "common/record_references.hpp"
#include "control/basin_parameters.hpp"
#include "control/input_summary.hpp"
#include "control/management_databases.hpp"
#include "control/master_control_file.hpp"
#include "control/output_headers.hpp"
#include "control/plant_database.hpp"
#include "control/rain_nitrogen_and_land_use.hpp"
#include "control/run_header.hpp"
#include "control/urban_septic_databases.hpp"
#include "control/watershed_water_quality.hpp"
#include "input/input_warning.hpp"
#include "input/model_initialisation.hpp"
#include "input/watershed_configuration.hpp"
#include "land/crop_chem/crop_scheduler.hpp"
#include "simulation/forecast_statistics.hpp"
#include "simulation/measured_weather.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// A database record whose values do not agree and that no line names is
// not used: the run goes on, and the modeller is told.
void report_refused_records_named_by_no_line() {
  for (const RecordDatabase database :
       {RecordDatabase::plant, RecordDatabase::fertilizer, RecordDatabase::urban}) {
    for (const InputError& r : refusals_of_records_named_by_no_line(database))
      report_input_warning(r.file(), r.line(), r.value(), r.detail());
  }
}

}  // namespace

void read_model_inputs() {
  read_master_control_file();
  read_basin_parameters();
  read_watershed_water_quality_file();
  if (forecast_start_year > 0 && forecast_start_day > 0) read_forecast_statistics();
  read_plant_database();
  read_tillage_database();
  read_pesticide_database();
  read_fertilizer_database();
  read_urban_database();
  read_septic_database();
  read_land_use_update_schedule();
  read_watershed_configuration();
  report_refused_records_named_by_no_line();
  read_subbasin_rain_nitrogen();
}

void derive_model_state_and_headers() {
  init_model_state();
  set_starting_stand_nutrients();
  write_run_headers();
  write_input_summary_tables();
  open_measured_weather_files();
  write_output_headers();
  // Special-project code 2 simulates without the harvest-index targets of
  // the management files.
  if (special_project_code == 2) sched_harvest_index_target.fill(0.0f);
}

}  // namespace molv
