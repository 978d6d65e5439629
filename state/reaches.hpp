// Reaches: parameters, geometry and rating, state, hourly work tables and output sums.
#pragma once
#define MOLV_GROUP_FILE "state/defs/reaches.def"
#include "state/declare_group.inc"
