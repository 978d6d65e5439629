// Scheduled land-use updates: on the dates of "lup.dat" the HRUs of the
// watershed take new shares of their subbasins, read from the update's
// HRU-fraction file, and every quantity that scales with an HRU's area
// follows.
#pragma once

#include <span>

#include "common/value_range.hpp"

namespace molv {

// Applies schedule entry land_use_update_index (the index is not changed):
// reads a title line and then one fraction per HRU, HRU 1 to max_hrus, each
// on a line of its own; a fraction of 0 or below becomes 1e-7. Recomputes
// the HRU areas and watershed weights and rescales the pond, wetland,
// pothole and monthly water-use values of each HRU to its new area. A file
// that cannot be opened, that ends before every HRU has its fraction, or
// that holds a value that is not a number is an InputError naming the file;
// nothing in the model state is changed by a file that fails.
void apply_land_use_update();

// The day's land-use updates: applies, in schedule order, every entry from
// land_use_update_index on whose date (lup_update_year, lup_update_day) is
// today (cur_year, cur_index) or already past, advancing
// land_use_update_index past each; an entry without a date (day 0) ends the
// schedule. An entry whose date went by unmet (two entries on one day, or a
// date before the run) is applied on the first day it is due, so one entry
// never holds back those after it. Called once a day by the day loop.
void apply_due_land_use_updates();

// The ranges of a line of an update's HRU-fraction file (one HRU a line:
// line 0, the line read is named).
std::span<const FieldRange> land_use_fraction_ranges();

}  // namespace molv
