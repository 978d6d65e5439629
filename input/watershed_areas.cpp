#include "input/watershed_areas.hpp"

#include <cstdint>
#include <string>

#include "common/input_error.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Shares of the watershed area; the area is the sum of the subbasin areas,
// which the subbasin reader makes positive (1 km2 for an area of 0 or
// less), so a watershed with subbasins and no area cannot come from its
// input.
void compute_area_fractions() {
  basin_area_ha = 100.0f * basin_area_km2;
  if (num_subbasins < 1 && num_hrus < 1) return;
  if (!(basin_area_km2 > 0.0f))
    raise_input_error(config_file_name.trimmed(), 0, std::to_string(basin_area_km2),
                      "the subbasins of the watershed have no area");

  for (int32_t i = 1; i <= num_subbasins; ++i)
    sub_watershed_fraction(i) = sub_area_km2(i) / basin_area_km2;
  for (int32_t j = 1; j <= num_hrus; ++j)
    hru_watershed_fraction(j) = hru_area_km2(j) / basin_area_km2;

  // Land HRUs: every HRU the day simulates as land. Open water is an HRU
  // with a rotation whose first crop has a radiation-use efficiency of 1e-6
  // or less; an HRU without a first crop, or without a rotation, is land.
  for (int32_t j = 1; j <= num_hrus; ++j) {
    const int32_t p = sched_plant_id(1, 1, j);
    const bool open_water = hru_rotation_years(j) > 0 && p >= 1 && p <= plant_db_rue.extent(1) &&
                            plant_db_rue(p) <= 1.0e-6f;
    if (!open_water) sub_land_watershed_fraction(hru_subbasin(j)) += hru_watershed_fraction(j);
  }
}

// The rows of the command table up to the first code 0.
int32_t listed_rows() {
  const int32_t rows = cmd_icode.extent(1);
  for (int32_t r = 1; r <= rows; ++r)
    if (cmd_icode(r) == command_code::end_of_list) return r - 1;
  return rows;
}

void compute_drainage_areas() {
  const int32_t rows = listed_rows();

  // Record commands carry the area of their source on the command line.
  for (int32_t r = 1; r <= rows; ++r) {
    switch (cmd_icode(r)) {
      case command_code::hourly_record:
      case command_code::monthly_record:
      case command_code::yearly_record:
      case command_code::daily_record:
      case command_code::constant_record:
        hyd_drainage_area_km2(cmd_ic(r)) = cmd_real_arg(r);
        break;
      default:
        break;
    }
  }

  // The network in file order: every location takes the area of what flows
  // into it as that stands when its row is met.
  for (int32_t r = 1; r <= rows; ++r) {
    const int32_t ic = cmd_ic(r);
    const int32_t n1 = cmd_inum1(r);
    const int32_t n2 = cmd_inum2(r);
    switch (cmd_icode(r)) {
      case command_code::subbasin: {
        const float a = sub_watershed_fraction(n1) * basin_area_km2;
        hyd_drainage_area_km2(ic) = a;
        ch_drainage_area_km2(n1) = a;
        break;
      }
      case command_code::route:
        hyd_drainage_area_km2(ic) = hyd_drainage_area_km2(n2);
        ch_drainage_area_km2(n1) = hyd_drainage_area_km2(n2);
        break;
      case command_code::reservoir:
        hyd_drainage_area_km2(ic) = hyd_drainage_area_km2(n2);
        break;
      case command_code::add:
        hyd_drainage_area_km2(ic) = hyd_drainage_area_km2(n1) + hyd_drainage_area_km2(n2);
        break;
      default:
        break;
    }
  }
}

}  // namespace

void compute_area_fractions_and_drainage_areas() {
  compute_area_fractions();
  compute_drainage_areas();
}

}  // namespace molv
