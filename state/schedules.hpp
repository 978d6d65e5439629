// Management schedules by rotation year, operation and HRU, and scheduled practices.
#pragma once
#define MOLV_GROUP_FILE "state/defs/schedules.def"
#include "state/declare_group.inc"
