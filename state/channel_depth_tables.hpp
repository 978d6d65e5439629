// Depth search tables of the reaches, made as the routing needs them.
#pragma once
#define MOLV_GROUP_FILE "state/defs/channel_depth_tables.def"
#include "state/declare_group.inc"
