// Plant, tillage, pesticide, fertilizer, urban and septic databases.
#pragma once
#define MOLV_GROUP_FILE "state/defs/databases.def"
#include "state/declare_group.inc"
