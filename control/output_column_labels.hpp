// Column labels of the HRU, subbasin, reach, reservoir and water-body
// tables, and the column positions listed in "hru.dat", "sub.dat",
// "rch.dat" and "rsv.dat". A label's place in its table is the output code
// of its variable: the code the output selections of "file.cio" name and
// the place of the variable's value in the value lists of the table writers.
#pragma once

#include <cstdint>

namespace molv {

// Label widths as printed: HRU, subbasin and water-body labels take 10
// columns, reach and reservoir labels 12; entries hold 13 characters.
inline constexpr int32_t hru_label_count = 71;
inline constexpr int32_t sub_label_count = 21;
inline constexpr int32_t reach_label_count = 42;
inline constexpr int32_t rsv_label_count = 41;
inline constexpr int32_t wtr_label_count = 40;

// Fills hru_out_col_names, sub_out_col_names, reach_out_col_names,
// rsv_out_col_names, wtr_out_col_names and the position tables
// hru_dat_col_pos, sub_dat_col_pos, rch_dat_col_pos and rsv_dat_col_pos,
// every entry, every time it is called.
void init_output_column_names();

}  // namespace molv
