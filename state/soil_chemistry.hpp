// Soil chemistry, bacteria and septic values that the nutrient, bacteria and
// septic routines keep.
#pragma once
#define MOLV_GROUP_FILE "state/defs/soil_chemistry.def"
#include "state/declare_group.inc"
