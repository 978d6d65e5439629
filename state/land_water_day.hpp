// Day values of the land phase's water, energy and soil routines.
#pragma once
#define MOLV_GROUP_FILE "state/defs/land_water_day.def"
#include "state/declare_group.inc"
