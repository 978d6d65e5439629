// Subbasins: parameters, weather-generator and gauge statistics, daily totals and output sums.
#pragma once
#define MOLV_GROUP_FILE "state/defs/subbasins.def"
#include "state/declare_group.inc"
