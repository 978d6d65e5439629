// The dimension record: allocation sizes counted by the dimension pre-pass,
// and the five fixed sizes of the state.
#pragma once
#define MOLV_GROUP_FILE "state/defs/dimensions.def"
#include "state/declare_group.inc"
