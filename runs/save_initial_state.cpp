#include "runs/save_initial_state.hpp"

#include "runs/state_image.hpp"
#include "state/model_state.hpp"

namespace molv {

void save_initial_state() {
  calendar_scalars_saved(1) = cur_year;
  calendar_scalars_saved(2) = precip_source;
  calendar_scalars_saved(3) = temperature_source;
  calendar_scalars_saved(4) = humidity_source;
  calendar_scalars_saved(5) = solar_source;
  calendar_scalars_saved(6) = wind_source;
  random_generator_cycles_saved = random_generator_cycles;
  basin_real_scalars_saved(1) = basin_water_balance_mm;
  basin_real_scalars_saved(2) = basin_init_pnd_vol_m3;
  basin_real_scalars_saved(3) = basin_init_res_vol_m3;
  basin_real_scalars_saved(4) = basin_init_res_sed_t;
  // Every backup pair, in declaration order: the weather-generator tables
  // first, then the land, channel and reservoir state.
  copy_live_arrays_to_backups();
  keep_image_of_state();
}

}  // namespace molv
