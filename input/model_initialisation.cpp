#include "input/model_initialisation.hpp"

#include <cstdint>
#include <string>

#include "common/input_error.hpp"
#include "input/pond_wetland_initialisation.hpp"
#include "input/soil_initialisation.hpp"
#include "input/travel_times.hpp"
#include "input/water_use_scaling.hpp"
#include "input/watershed_areas.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// The routed pesticide by its place in the list of pesticides in use; a
// pesticide no HRU uses has no place (0) and nothing is routed.
void locate_routed_pesticide() {
  if (basin_routed_pest <= 0) return;
  if (basin_routed_pest > pest_db_used_slot.extent(1))
    raise_input_error(basin_file_name.trimmed(), 0, std::to_string(basin_routed_pest),
                      "routed pesticide not in the pesticide database (largest id " +
                          std::to_string(pest_db_used_slot.extent(1)) + ")");
  basin_routed_pest = pest_db_used_slot(basin_routed_pest);
}

// The number of pesticides that the management and chemical files name;
// while the readers ran num_pest_used was the next free place of the list.
void count_pesticides_in_use() {
  int32_t used = 0;
  for (const int32_t& flag : pest_db_used_flag) used += flag;
  num_pest_used = used;
}

}  // namespace

void init_model_state() {
  locate_routed_pesticide();
  count_pesticides_in_use();

  // Per HRU only what the readers stored: the watershed shares of the area
  // step below still hold 0 here.
  for (cur_index = 1; cur_index <= num_hrus; ++cur_index) {
    init_soil_nutrients();
    init_soil_physics();
  }

  compute_area_fractions_and_drainage_areas();
  scale_hru_monthly_withdrawals();
  init_concentration_times();
  init_ponds_and_wetlands();
}

}  // namespace molv
