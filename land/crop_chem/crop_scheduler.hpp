// The management scheduler of the crop operations of an HRU (planting,
// harvest and kill, harvest only, kill, tillage, the automatic harvest of
// warm-season annuals at dormancy) and the dormancy of the growing crop.
#pragma once

#include <cstdint>

namespace molv {

// Fires the crop operations of cur_hru due today; called by
// run_plant_growth when the HRU has a management rotation.
void run_scheduled_operations();

// Starts the crop of the next slot of the rotation year.
void apply_planting_operation();

// Gives the standing biomass a planting set on HRU j the N and P of the
// plant's fractions at maturity, booked in day_planting_n_kg_ha and
// day_planting_p_kg_ha; called by apply_planting_operation.
void set_planted_stand_nutrients(int32_t j);

// Gives every stand growing at the start of the run (the management file's
// growing flag, leaf area and biomass) the N and P that a planting of the
// same biomass gives; run once the inputs are read, before the state is
// saved for repeated runs.
void set_starting_stand_nutrients();

// Puts the crop of cur_hru into dormancy on short days, with the losses of
// its land-cover type, and wakes it when the days lengthen.
void update_plant_dormancy();

// True when today's day length of HRU j lies within its dormancy threshold
// of the year's shortest day length.
bool is_dormancy_day(int j);

}  // namespace molv
