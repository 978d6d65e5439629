// The scheduled-operations file: dated conservation-practice records of one
// HRU (terraces, tile drains, contouring, filter strips, strip cropping,
// fire, grassed waterways, plant parameter updates), each in force from its
// day and calendar year on.
#pragma once

#include <span>
#include <string_view>

#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// The scheduled-operations file of the HRU being read, opened by
// read_subbasin_file (only when the HRU's line names one) before it calls
// read_scheduled_operations_file, which reads it to its end and closes it.
extern TextInput scheduled_operations_file;

// Reads scheduled_operations_file for the HRU cur_hru into the practice
// tables (sched_practice_day, sched_practice_year, sched_practice_type and
// the tables of each type), record 1 onward in file order;
// practice_record_index ends as the number of records stored.
//
// The title line is required (InputError when missing). A record line whose
// values cannot all be read is still stored with the values read before the
// fault (the others 0), with a warning to "input.std"; blank lines are no
// records; lines beyond the 20 records an HRU holds are not stored, with a
// warning; a record dated before the one above it (which would hold back
// every later record) is stored with a warning. Input errors: a month
// outside 0..12, a day outside its month, a value of its type outside its
// range (a P factor outside 0..1, a curve number outside 0..100, a negative
// depth, time, length, width, Manning n, harvest index or leaf area), a
// plant update naming no plant the plant database holds, a tile-drain
// record whose own lag of 0.01 h or less (above 0) would keep the water of
// its tiles in their lag store. Once the soil profile is read, tiles at or
// below its bottom are warned (they drain nothing) and tiles within it
// below the record's impervious layer refused (practice_record_relations). Records dated after the
// run's last day (never applied) are stored, with one warning on the console and in "input.std"
// naming the first of them and the count of the others.
//
// The file is read before the HRU general file, so the two defaults of a
// grassed waterway that need the HRU's area and slope are left to
// complete_waterway_defaults.
void read_scheduled_operations_file();

// Gives the grassed-waterway records (type 7) of the HRU cur_hru their
// defaults that depend on the HRU: a length of 0 or less becomes the square
// root of hru_area_km2, a slope of 0 or less 0.75 x hru_slope.
// read_hru_general_file calls it once it has set the HRU's area and slope.
void complete_waterway_defaults();

// The ranges of the record lines (line 0: each value is checked with the
// line it was read from): the date fields every record holds, and the
// fields of each practice type beyond them, the type named with its code.
std::span<const FieldRange> practice_record_date_ranges();
std::span<const FileRanges> practice_record_ranges();
// The values of a record that must agree: a tile-drain record's tiles at
// most as deep as its impervious layer, and above the bottom of the HRU's
// soil profile (warned: tiles below it drain nothing); a grassed waterway's
// depth below a sixteenth of its width (warned: it is taken as 0 m deep).
std::span<const ValueRelation> practice_record_relations();
// Once the HRU's management file is read (it gives the HRU's drain lag): a
// tile-drain record of the HRU's scheduled-operations file (named
// `practice_file`) that keeps the lag in force (a lag of 0), for tiles
// deeper than 0 and with no lag of the file set above it, raises InputError
// naming the record's line when that lag is 0.01 h or less.
void check_kept_tile_drain_lag(std::string_view practice_file);

}  // namespace molv
