// Soil layers of every HRU: physical, water, nutrient, carbon and pesticide state.
#pragma once
#define MOLV_GROUP_FILE "state/defs/soil_layers.def"
#include "state/declare_group.inc"
