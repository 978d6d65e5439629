// Ponds, wetlands and potholes.
#pragma once
#define MOLV_GROUP_FILE "state/defs/impoundments.def"
#include "state/declare_group.inc"
