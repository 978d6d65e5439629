#pragma once

// Daily lines of the land phase: the subbasin aggregation calls these for every
// HRU of the day (HRU and impoundment lines) and after the subbasin's last HRU
// (subbasin line). They read the state only.
namespace molv {

// The current HRU's daily line ("output.hru", the per-subbasin HRU file and the
// unformatted HRU file when selected).
void write_hru_daily_table();

// The current HRU's daily pond, wetland and pothole line ("output.wtr").
void write_impoundment_daily_table();

// The current subbasin's daily line ("output.sub" and its unformatted twin).
void write_subbasin_daily_table();

}  // namespace molv
