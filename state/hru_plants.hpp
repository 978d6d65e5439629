// HRU plants, management state, nutrients, bacteria, septic biozones and urban areas.
#pragma once
#define MOLV_GROUP_FILE "state/defs/hru_plants.def"
#include "state/declare_group.inc"
