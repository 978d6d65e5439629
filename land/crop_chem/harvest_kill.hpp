// Harvest and kill operations: the yield and its nutrients leave the field,
// residue and dead roots return to the soil layers.
#pragma once

namespace molv {

// Harvest and kill (operation code 5, and the dormancy harvest of
// warm-season annuals).
void apply_harvest_and_kill_operation();

// Harvest with residue (code 7, harvest type 0): the crop keeps growing.
void apply_harvest_operation();

// Harvest of the yield only (code 7, harvest type not 0).
void apply_yield_harvest_operation();

// Kill (code 8): the whole plant becomes residue.
void apply_kill_operation();

// Fills sol_root_fraction with the share of the root mass in each layer of
// cur_hru down to the root depth.
void compute_root_fraction_by_layer();

// Harvest index under the season's water deficit from the day's potential
// index, the minimum index, the mid-season ET and PET sums (mm) and the
// crop's potential index.
float water_deficit_harvest_index(float hi_today, float hi_min, float et_sum_mm, float pet_sum_mm,
                                  float hi_potential);

}  // namespace molv
