// HRU water, energy, sediment and groundwater state.
#pragma once
#define MOLV_GROUP_FILE "state/defs/hru_water.def"
#include "state/declare_group.inc"
