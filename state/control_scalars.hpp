// Control scalars: counts, run settings, file names and current objects.
#pragma once
#define MOLV_GROUP_FILE "state/defs/control_scalars.def"
#include "state/declare_group.inc"
