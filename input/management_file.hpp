// The management file: the land-management settings of one HRU (curve
// number, support practice, urban, irrigation and drain-tile settings, the
// land cover growing at the start) and its operation schedule, rotation
// year by rotation year, into the sched_ tables.
#pragma once

#include <cstdint>
#include <span>

#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// The management file of the HRU being read, opened by read_subbasin_file
// before it calls read_management_file, which reads it from its first line
// and closes it.
extern TextInput management_file;

// Reads management_file for the HRU cur_hru: the 30 header lines (all
// required), their defaults and limits, the urban curve-number blend, then
// one fixed-column operation line after another up to the end-of-year line
// of the last rotation year (required). Enters the pesticides of its
// pesticide and continuous-pesticide lines in the watershed list of
// pesticides in use.
//
// Input errors (InputError naming the file, the line and the value): a
// missing header line or schedule line, a value that cannot be read, a
// header value outside its range (management_file_ranges) or a field of an
// operation line outside the range of its kind (each kind's table beside
// the layout: a month outside 0..12, a day outside its month, shares
// outside 0..1, negative amounts, ...), more rotation years, crops or
// operations of a kind than the schedule tables hold, an initial crop or
// planted crop, tillage implement, fertilizer or pesticide that names no
// record of its database, an urban land type outside the urban database for
// an HRU with urban loads, an operation code outside 0..16, a dated
// operation listed before a line of its kind with a later date in the same
// rotation year, or on the same day for a kind of which at most one runs a
// day (it would never be reached), a line without a month and without a
// heat-unit fraction above 0 (it never runs), a drain tile lag of 0.01 h or
// less for tiles deeper than 0 (the tile water never leaves its store),
// values that do not agree (management_file_relations), and more pesticides
// in use than counted. A dated planting of another plant while a crop that
// only a harvest and kill or kill line ends (no warm-season annual) grows
// on is reported on the console and in "input.std": it never runs.
// A continuous fertilization of 0 days or less (it never ends by itself) is
// read with a warning. The irrigation source location is kept for
// check_irrigation_sources. A line of rotation year 1 that runs only on its
// own day and is dated before the run's first day is reported on the
// console and in "input.std" (once per file line): it is not run in the
// first simulated year.
void read_management_file();

// The ranges of the header's values, line by line (each value is held to
// its range as it is read: one outside ends the run naming the file, the
// line and the value).
std::span<const FieldRange> management_file_ranges();
// The ranges of the operation lines (line 0: each value is checked with the
// line it was read from): the date and heat-unit fields that every line but
// the end-of-year line holds, and the fields of each kind of operation line
// beyond them, the kind named with its operation code.
std::span<const FieldRange> management_operation_date_ranges();
std::span<const FileRanges> management_operation_ranges();

// The band the reader keeps the curve number II within, whatever the file
// gives (a value outside is taken at the nearer end).
inline constexpr ValueRange curve_number_band{35.0f, 98.0f, "kept within 35-98"};

// The values of a management file that must agree: the initial land
// cover's heat units above 0 where it grows at the start (warned where a
// planting of rotation year 1 gives them); a planting's or harvest's
// harvest index above 1 only for a crop whose potential harvest index in
// the plant database is above 1; a dated harvest and kill or kill on or
// after its crop's dated planting, and a dated planting after the dated
// harvest and kill or kill that ends the crop before it; the drain tiles,
// once the soil profile is read, above its bottom (warned: tiles below it
// drain nothing) and, within it, at most as deep as the HRU's impervious
// layer; and, warned, a heat-unit fraction above 0.0001 for a street
// sweeping or release and impound line without a month.
std::span<const ValueRelation> management_file_relations();

// After the whole watershed configuration is read: raises InputError naming
// the management file, its line 20 and the location read unless every HRU
// irrigated from a reach, a reservoir or an aquifer names a reach that a
// route command routes, a reservoir that a reservoir command routes, or a
// subbasin of the configuration (0: the HRU's own). Forgets the locations
// kept, as forget_irrigation_sources does before a new reading (which also
// forgets the lines reported as dated before the run's first day).
void check_irrigation_sources();
void forget_irrigation_sources();

// Enters a pesticide-database number in the watershed list of pesticides in
// use (pest_used_db_id, pest_db_used_slot, num_pest_used): nothing when it
// is already there, else it takes the next free position. Numbers below 1
// name no pesticide and are not entered. `file` is the file being read, for
// the messages: a number beyond the pesticide database, or a list already
// full, raises InputError.
void enter_pesticide_in_use(int32_t pest_db_id, const TextInput& file);

}  // namespace molv
