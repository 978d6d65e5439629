// Daily working values of the land phase and the routing.
#pragma once
#define MOLV_GROUP_FILE "state/defs/daily_scalars.def"
#include "state/declare_group.inc"
