// The monthly consumptive water use of one subbasin: water taken from the
// pond, the main reach, the shallow aquifer and the deep aquifer on each
// day of each month, 10^4 m3.
#pragma once

#include <span>

#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// The water-use file of the subbasin being read: the subbasin file reader
// opens it under the name of its line 33 (a blank name opens nothing and
// reads as an empty file); read_water_use_file reads it and closes it.
extern TextInput water_use_file;

// Reads the water-use file of subbasin cur_index: three title lines, then
// eight (6F10.1) lines of six months each: pond, reach, shallow aquifer and
// deep aquifer withdrawals, months 1 to 6 and 7 to 12 of each. Every line is
// optional: the file may end anywhere, and the withdrawals it does not give
// are 0 (the reach withdrawals keep what they held). A line whose values
// cannot be converted keeps those read before the fault, writes a warning
// to "input.std" and reading goes on with the next line. The reach values
// go to sub_wuse_reach_1e4_m3; the pond and aquifer values are copied to
// every HRU of the subbasin (hru_wuse_pond_1e4_m3, hru_wuse_shallow_1e4_m3,
// hru_wuse_deep_1e4_m3), not yet scaled by the HRU's share of the subbasin.
// Leaves cur_hru at the subbasin's last HRU and closes the file.
void read_water_use_file();

// The ranges of the water-use file's values, line by line, six months side
// by side. Every withdrawal has a meaning (a negative one gives water), so
// no value is refused; the table is the file's layout in one place.
std::span<const FieldRange> water_use_file_ranges();
// The values of the water use file that must agree (with the subbasin's
// pond).
std::span<const ValueRelation> water_use_file_relations();

}  // namespace molv
