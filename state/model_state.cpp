// Definitions of every array and scalar of the model state.
//
// The descriptors and scalars sit in memory in the order of their
// definitions, so the groups that an HRU's day reads come first and
// together: the descriptors of the arrays of one HRU-day then share cache
// lines with each other rather than with those of the reaches, reservoirs,
// backups and set-up tables. Every group of state/defs/all_groups.def is
// defined here once (a missing group fails the link, a repeated one the
// compilation).
#include "state/model_state.hpp"

namespace molv {
#define MOLV_ARRAY(name, type, rank, extents, list, value) Array<type, rank> name{#name};
#define MOLV_PREPASS_ARRAY(name, type, rank, extents) Array<type, rank> name{#name};
#define MOLV_SCALAR(name, type, list, value) type name{};
#define MOLV_BACKUP(live, saved)
// The HRU-day groups.
#include "state/defs/basin_scalars.def"
#include "state/defs/basin_tables.def"
#include "state/defs/control_scalars.def"
#include "state/defs/crop_management.def"
#include "state/defs/daily_scalars.def"
#include "state/defs/databases.def"
#include "state/defs/dimensions.def"
#include "state/defs/hru_parameters.def"
#include "state/defs/hru_plants.def"
#include "state/defs/hru_water.def"
#include "state/defs/hru_weather.def"
#include "state/defs/impoundments.def"
#include "state/defs/land_sediment_days.def"
#include "state/defs/land_water_day.def"
#include "state/defs/land_water_derived.def"
#include "state/defs/schedule_digest.def"
#include "state/defs/schedules.def"
#include "state/defs/soil_chemistry.def"
#include "state/defs/soil_layers.def"
#include "state/defs/subbasins.def"
// The routing, the set-up and the repeated runs.
#include "state/defs/backups.def"
#include "state/defs/channel_depth_tables.def"
#include "state/defs/hydrograph.def"
#include "state/defs/reach_irrigators.def"
#include "state/defs/reaches.def"
#include "state/defs/reservoirs.def"
#include "state/defs/routing_day.def"
#undef MOLV_ARRAY
#undef MOLV_PREPASS_ARRAY
#undef MOLV_SCALAR
#undef MOLV_BACKUP
}  // namespace molv
