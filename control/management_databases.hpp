// The databases of management inputs, one fixed-column line per record,
// stored by record id: tillage implements (mixing efficiency and depth),
// pesticides (sorption, wash-off, half-lives, application efficiency,
// solubility) and fertilizers and manures (nutrient and bacteria contents).
#pragma once

#include <span>

#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// Each reader reads the database that read_master_control_file opened
// (till_db_file, pest_db_file, fert_db_file of common/
// file_units.hpp) from its first line to the end of the file or a line
// whose id is 0, stores every line at its id and closes the file; it does
// nothing when the database is not open. Input errors (file, line, value):
// an id outside its table (a negative id included), a value that cannot be
// converted (a blank field is 0), a value outside the range of its field
// (the tables below). A fertilizer whose mineral and organic shares of
// nitrogen and phosphorus together make more than its whole mass
// (fertilizer_database_relations) is kept with its refusal
// (keep_record_refusal, common/record_references.hpp), which ends
// the run at the first line that applies the fertilizer.
void read_tillage_database();

// Also derives the daily decay factors exp(-0.693 / half-life) on the
// foliage and in the soil (0 for a half-life of 0 or less) and, for the
// pesticide routed in the channels (basin_routed_pest, so the basin
// parameter file comes first), sets routed_pest_solubility_x1000.
void read_pesticide_database();

void read_fertilizer_database();

// The ranges of the fields of a record line of each database, in the order
// of the line (line 0: each record is checked on the line it was read from).
std::span<const FieldRange> tillage_database_ranges();
std::span<const FieldRange> pesticide_database_ranges();
std::span<const FieldRange> fertilizer_database_ranges();
// The values of a fertilizer record that must agree: its mineral and
// organic nitrogen and phosphorus shares together at most its whole mass.
std::span<const ValueRelation> fertilizer_database_relations();

}  // namespace molv
