// The groundwater file: the shallow and deep aquifers below one HRU, their
// starting water, recharge delay, recession, revap and percolation
// parameters, the water table, and the nitrate and phosphorus of their water.
#pragma once

#include <span>

#include "common/text_io.hpp"
#include "common/value_range.hpp"

namespace molv {

// The groundwater file of the HRU being read, opened by read_subbasin_file
// before it calls read_groundwater_file, which reads it from its first line
// and closes it.
extern TextInput groundwater_file;

// Reads groundwater_file for the HRU cur_hru of the subbasin cur_index.
//
// Lines 1 to 9 (title and the first eight values) are required: a missing
// line or a value that cannot be read raises InputError naming the file and
// the line. Lines 10 to 14 may be missing (the values not reached keep what
// they held; the nitrate half-life counts as not given); a value there that
// cannot be read is passed over with a warning to "input.std".
//
// Afterwards: a deep aquifer of 0 mm or less holds 1000 mm, a delay of
// 1e-6 days or less is 1 day, a half-life of 0 or less is 365 days; the
// daily recession, delay and nitrate decay factors are derived; the
// shallow-aquifer nitrate is turned from mg/L into kg/ha; and the
// subbasin's bank revap coefficient (ch_bank_revap_coef) takes the HRU's
// revap coefficient (the subbasin's last HRU read gives the value; the HRU
// is kept in ch_bank_revap_hru).
void read_groundwater_file();

// The bank revap coefficient of reach r takes the revap coefficient of the
// HRU it was taken from at reading (none when no HRU gave it): after a
// change of that HRU's coefficient.
void take_bank_revap_coef(const int32_t& r);

// The ranges of the groundwater file's values, line by line. A value
// outside its range ends the run naming the file, the line and the value.
std::span<const FieldRange> groundwater_file_ranges();

}  // namespace molv
