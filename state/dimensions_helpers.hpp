// Extents that the allocation computes from the dimension record.
#pragma once

#include <cstdint>

#include "state/bank_form.hpp"

namespace molv {

extern int32_t max_subbasins;
extern int32_t max_reaches;
extern int32_t max_hrus;

// Per-reach tables are indexed by reach number, which is the number of the
// subbasin the reach drains; they are sized by the larger of the subbasin and
// route-command counts so that no route command can reach past them.
inline int32_t reach_slots() { return max_subbasins > max_reaches ? max_subbasins : max_reaches; }

// hru_print_list holds the 20 HRU numbers of "file.cio" or, when none is
// given, every HRU.
inline int32_t hru_print_slots() { return max_hrus > 20 ? max_hrus : 20; }

}  // namespace molv
