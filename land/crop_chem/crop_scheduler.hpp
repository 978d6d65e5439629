// The management scheduler of the crop operations of an HRU (planting,
// harvest and kill, harvest only, kill, tillage, the automatic harvest of
// warm-season annuals at dormancy) and the dormancy of the growing crop.
#pragma once

namespace molv {

// Fires the crop operations of cur_hru due today; called by
// run_plant_growth when the HRU has a management rotation.
void run_scheduled_operations();

// Starts the crop of the next slot of the rotation year.
void apply_planting_operation();

// Puts the crop of cur_hru into dormancy on short days, with the losses of
// its land-cover type, and wakes it when the days lengthen.
void update_plant_dormancy();

// True when today's day length of HRU j lies within its dormancy threshold
// of the year's shortest day length.
bool is_dormancy_day(int j);

}  // namespace molv
