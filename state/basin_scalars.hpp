// Basin scalars: basin parameters, watershed water quality and basin totals.
#pragma once
#define MOLV_GROUP_FILE "state/defs/basin_scalars.def"
#include "state/declare_group.inc"
