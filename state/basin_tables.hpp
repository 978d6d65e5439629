// Fixed-size and basin-level tables: month tables, output selections and labels, basin sums.
#pragma once
#define MOLV_GROUP_FILE "state/defs/basin_tables.def"
#include "state/declare_group.inc"
