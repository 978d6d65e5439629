/*
 * Gathers the tables of value relations that the readers of the input files keep, each under the
 * name of its kind of file. No pair is checked here: an entry only holds the span its reader's
 * function returns, so a reader that gains its first table needs an entry of its own.
 */
#include "control/value_relation_lists.hpp"

#include <array>

#include "control/basin_parameters.hpp"
#include "control/management_databases.hpp"
#include "control/plant_database.hpp"
#include "control/urban_septic_databases.hpp"
#include "input/hru_general_file.hpp"
#include "input/management_file.hpp"
#include "input/pond_wetland_file.hpp"
#include "input/reach_files.hpp"
#include "input/reservoir_files.hpp"
#include "input/scheduled_operations_file.hpp"
#include "input/septic_file.hpp"
#include "input/soil_file.hpp"
#include "input/subbasin_file_ranges.hpp"
#include "input/water_use_file.hpp"
#include "input/weather_statistics_file.hpp"
#include "simulation/measured_weather.hpp"

namespace molv {

std::span<const FileRelations> input_value_relation_lists() {
  // Filled at the first call and kept for later ones. The size must follow the entries: one too
  // many does not compile, but one too few leaves a last element with a null kind and no
  // relations.
  static const std::array<FileRelations, 17> lists = {{
      {"plant database", plant_database_relations()},
      {"fertilizer database", fertilizer_database_relations()},
      {"urban database", urban_database_relations()},
      {"management file", management_file_relations()},
      {"scheduled operations file", practice_record_relations()},
      {"temperature file", temperature_file_relations()},
      // The basin file and the per-object files.
      {"basin file", basin_parameter_relations()},
      {"subbasin file", subbasin_file_relations()},
      {"HRU general file", hru_general_file_relations()},
      {"soil file", soil_file_relations()},
      {"septic file", septic_file_relations()},
      {"weather statistics file", weather_statistics_file_relations()},
      {"pond and wetland file", pond_wetland_file_relations()},
      {"water use file", water_use_file_relations()},
      {"reach file", reach_file_relations()},
      {"reservoir file", reservoir_file_relations()},
      {"solar radiation file", solar_radiation_file_relations()},
  }};
  // The span points into the array without copying it, which is valid after the return only
  // because the array is static.
  return lists;
}

}  // namespace molv
