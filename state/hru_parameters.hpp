// HRU input parameters and the values derived from them at initialisation.
#pragma once
#define MOLV_GROUP_FILE "state/defs/hru_parameters.def"
#include "state/declare_group.inc"
