// HRU weather, random streams, time-loop values, output sums and pesticide tables.
#pragma once
#define MOLV_GROUP_FILE "state/defs/hru_weather.def"
#include "state/declare_group.inc"
