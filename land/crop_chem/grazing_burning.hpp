// Grazing (operation code 9) and burning (code 16) of the standing plant.
#pragma once

namespace molv {

// Starts, continues or ends the grazing of cur_hru; called every day for
// every land HRU before run_plant_growth.
void apply_grazing_operation();

// Burns the next burn operation of cur_hru.
void apply_burn_operation();

// The day's burn rule of cur_hru: the next burn fires on its day, then the
// one after on its heat-unit trigger; calls apply_burn_operation for each.
void apply_due_burn_operations();

}  // namespace molv
