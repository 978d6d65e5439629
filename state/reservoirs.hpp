// Reservoirs: parameters, release tables, state and output sums.
#pragma once
#define MOLV_GROUP_FILE "state/defs/reservoirs.def"
#include "state/declare_group.inc"
