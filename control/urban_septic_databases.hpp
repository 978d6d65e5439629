// The urban land-type database (impervious fractions, curve number of the
// impervious area, build-up and wash-off of solids and their nutrient
// contents) and the septic effluent database (flow and effluent
// concentrations of the nitrogen and phosphorus forms), stored by record id.
#pragma once

#include <cstdint>
#include <span>

#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// Reads the urban database that read_master_control_file opened
// (urban_db_file of common/file_units.hpp) from its first line to
// the end of the file or a record whose id is 0, two lines a record, stores
// every record at its id with its limits and defaults (impervious and
// connected impervious fractions within 0.05 to 0.99, 1 day to half the
// maximum solids, 1000 kg per curb km of maximum solids and curve number 98
// when not given) and closes the file. Does nothing when no urban database
// is open.
void read_urban_database();

// Opens the septic database named by septic_db_file_name itself (nothing
// happens when the name is blank), passes over its four title lines, stores
// every record of three lines at its id, without defaults, up to the end of
// the file or a record whose id is 0, and closes it. Runs once per process:
// calibration reruns keep the values of the first reading.
void read_septic_database();

// Both: a missing named file, an id outside its table, a value that cannot
// be converted (a blank field is 0), a value outside the range of its field
// (the tables below) and, for the septic database, fewer than four title
// lines are input errors (file, line, value). An urban record whose values
// do not agree is kept with its refusal (keep_record_refusal,
// common/record_references.hpp), which ends the run at the first
// management file that takes the land type.

// The ranges of the fields of a record, its lines in order (line 0: each
// record is checked on the lines it was read from); with a record line
// (from 1), the fields of that line only.
std::span<const FieldRange> urban_database_ranges();
std::span<const FieldRange> urban_database_ranges(int32_t record_line);
// The values of an urban record that must agree: the directly connected
// impervious fraction at most the impervious fraction, the nitrate of the
// solids at most their total nitrogen.
std::span<const ValueRelation> urban_database_relations();
std::span<const FieldRange> septic_database_ranges();
std::span<const FieldRange> septic_database_ranges(int32_t record_line);

}  // namespace molv
