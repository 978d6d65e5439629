// Day values of the current HRU's erosion, pond, wetland and pothole.
#pragma once
#define MOLV_GROUP_FILE "state/defs/land_sediment_days.def"
#include "state/declare_group.inc"
