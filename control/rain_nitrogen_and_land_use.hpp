// Two small basin-wide inputs read once at start-up: the rain nitrogen table
// (ammonium and nitrate in rain and their dry deposition, per subbasin) and
// the land-use update schedule "lup.dat" (dated changes of the HRU area
// fractions).
#pragma once

#include <span>

#include "common/value_range.hpp"

namespace molv {

// Fills sub_rain_nh4_conc, sub_rain_no3_conc, sub_nh4_dry_deposition_kg_ha_yr
// and sub_no3_dry_deposition_kg_ha_yr of subbasins 1 to num_subbasins from
// the table named rain_n_file_name ("file.cio" line 73, opened as written):
// five title lines, then one line per subbasin in subbasin order (columns
// 9-18, 19-28, 29-38, 39-48, three implied decimals). Subbasins after the
// end of the table get nitrate basin_rain_no3_conc, ammonium and deposition
// 0; a nitrate below 1e-6 becomes basin_rain_no3_conc_min. Without a table
// (blank name) every subbasin gets nitrate basin_rain_no3_conc and ammonium
// 0. A named table that does not exist, one of fewer than five lines, a
// value that cannot be read or a value outside its range
// (rain_nitrogen_table_ranges) raises InputError naming the file, the line
// and the value. Runs after the watershed configuration (which counts the
// subbasins).
void read_subbasin_rain_nitrogen();

// The ranges of a line of the rain nitrogen table (one line per subbasin:
// line 0, the line read is named).
std::span<const FieldRange> rain_nitrogen_table_ranges();

// Reads the schedule from land_use_update_file ("lup.dat", opened by
// read_master_control_file when present; no file: no updates) into
// lup_update_day (day of year, counted as in a year that is not a leap
// year), lup_update_year and lup_update_file_names, by update number. One
// update per line: number (columns 1-5; 0 ends the list), month (6-10), day
// of month (11-15), year (16-20), file of new HRU fractions (22-34). The
// simulation applies the updates in number order, each on its date, so
// these are input errors naming "lup.dat" and the line: a value that cannot
// be read, a number outside 1 to 50 or given twice, a month or day that is
// not a date, a blank file name, a number missing below a larger one, and
// an update not dated after the one numbered before it. The file is left
// open.
void read_land_use_update_schedule();

// The ranges of a line of "lup.dat" (one update a line: line 0, the line
// read is named).
std::span<const FieldRange> land_use_update_schedule_ranges();

}  // namespace molv
