// Backups of the initial state for repeated runs.
#pragma once
#define MOLV_GROUP_FILE "state/defs/backups.def"
#include "state/declare_group.inc"
