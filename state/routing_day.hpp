// Day values of the reach or reservoir being routed, and the retry state of dated irrigation.
#pragma once
#define MOLV_GROUP_FILE "state/defs/routing_day.def"
#include "state/declare_group.inc"
