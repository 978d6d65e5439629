#include "control/value_relation_lists.hpp"

#include <array>

#include "control/management_databases.hpp"
#include "control/plant_database.hpp"
#include "control/urban_septic_databases.hpp"
#include "input/management_file.hpp"
#include "input/pond_wetland_file.hpp"
#include "input/scheduled_operations_file.hpp"
#include "input/subbasin_file_ranges.hpp"
#include "simulation/measured_weather.hpp"

namespace molv {

std::span<const FileRelations> input_value_relation_lists() {
  static const std::array<FileRelations, 8> lists = {{
      {"plant database", plant_database_relations()},
      {"fertilizer database", fertilizer_database_relations()},
      {"urban database", urban_database_relations()},
      {"management file", management_file_relations()},
      {"scheduled operations file", practice_record_relations()},
      {"temperature file", temperature_file_relations()},
      {"subbasin file", subbasin_file_relations()},
      {"pond and wetland file", pond_wetland_file_relations()},
  }};
  return lists;
}

}  // namespace molv
