// The model state: one global store of arrays and scalars that lives for the
// whole process. Every other folder reaches the state through this header.
#pragma once

#include "state/array.hpp"
#include "state/backups.hpp"
#include "state/basin_scalars.hpp"
#include "state/basin_tables.hpp"
#include "state/channel_depth_tables.hpp"
#include "state/control_scalars.hpp"
#include "state/crop_management.hpp"
#include "state/daily_scalars.hpp"
#include "state/databases.hpp"
#include "state/dimensions.hpp"
#include "state/fixed_text.hpp"
#include "state/hru_parameters.hpp"
#include "state/hru_plants.hpp"
#include "state/hru_water.hpp"
#include "state/hru_weather.hpp"
#include "state/hydrograph.hpp"
#include "state/impoundments.hpp"
#include "state/land_sediment_days.hpp"
#include "state/land_water_day.hpp"
#include "state/land_water_derived.hpp"
#include "state/reach_irrigators.hpp"
#include "state/reaches.hpp"
#include "state/reservoirs.hpp"
#include "state/routing_day.hpp"
#include "state/schedule_digest.hpp"
#include "state/schedules.hpp"
#include "state/soil_chemistry.hpp"
#include "state/soil_layers.hpp"
#include "state/subbasins.hpp"
namespace molv {

// Sets the five fixed sizes, creates every sized array once from the
// dimension record and runs the initialisation sequence.
void allocate_model_arrays();

// The initialisation sequence; always all four, in this order.
void init_arrays_part1();
void init_arrays_part2();
void init_arrays_part3();
void init_scalars();
void run_initialisation_sequence();

// Creates pest_db_used_flag (the one array the dimension pre-pass creates),
// or clears it when it already exists.
void create_pest_db_used_flag();

// Copies every live array into its backup, and back (repeated runs).
void copy_live_arrays_to_backups();
void copy_backups_to_live_arrays();

}  // namespace molv
