// Values the land water routines derive from slowly changing inputs, kept with those inputs.
#pragma once
#define MOLV_GROUP_FILE "state/defs/land_water_derived.def"
#include "state/declare_group.inc"
