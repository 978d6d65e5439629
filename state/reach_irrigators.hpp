// Index of the HRUs that irrigate from each reach.
#pragma once
#define MOLV_GROUP_FILE "state/defs/reach_irrigators.def"
#include "state/declare_group.inc"
