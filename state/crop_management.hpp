// Crop management state kept with the operations of the schedule and with
// the operations that last several days.
#pragma once
#define MOLV_GROUP_FILE "state/defs/crop_management.def"
#include "state/declare_group.inc"
