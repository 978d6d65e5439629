// Watershed area, the shares of the watershed area held by every subbasin
// and HRU, and the area draining to every storage location and reach.
#pragma once

namespace molv {

// Once the whole watershed configuration with every subbasin, HRU and
// management file is read: basin_area_ha; sub_watershed_fraction and
// hru_watershed_fraction (area / watershed area); sub_land_watershed_fraction,
// the share of the subbasin's HRUs whose first crop grows (radiation-use
// efficiency above 1e-6), added onto what it holds; and, walking the command
// table in order up to its first code 0, hyd_drainage_area_km2 of every
// storage location (the real field of the record commands 6, 7, 8, 10 and
// 11; the subbasin area for command 1; the inflow's area for routes (2) and
// reservoirs (3); the sum of both inputs for adds (5)) and
// ch_drainage_area_km2 of every subbasin's and route's reach. Each area is
// taken as it stands when its row is met. The command numbers are those the
// configuration reader checked against their tables.
void compute_area_fractions_and_drainage_areas();

}  // namespace molv
