// The ponds and wetlands of every HRU made ready for the first day: defaults
// of missing spillway volumes and areas, volumes in m3 and concentrations in
// t/m3, the area-volume relations, the HRU's share of its subbasin's pond
// and wetland, the settling factor of impounded sediment and the basin
// totals of the pond budget.
#pragma once

namespace molv {

// Last step of init_model_state, after the areas (hru_area_frac,
// hru_watershed_fraction, basin_area_ha) are known; converts in place, so it
// runs once after every reading of the pond and wetland files. For every
// HRU: the wetland, then the pond; a water body whose drained fraction is 0
// or whose file gives neither volume holds no water (its drained fraction
// becomes 0 in the second case). Areas, volumes and the initial nutrient
// masses are scaled to the HRU's share of the subbasin. Then every HRU's
// settling factor from the texture of its top soil layer, and the drained
// pond area and the reservoir area count of the watershed.
void init_ponds_and_wetlands();

}  // namespace molv
