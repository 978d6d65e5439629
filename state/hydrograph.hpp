// Hydrograph storage locations, the command table, record, transfer, save and calibration-output
// tables.
#pragma once
#define MOLV_GROUP_FILE "state/defs/hydrograph.def"
#include "state/declare_group.inc"
