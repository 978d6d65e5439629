// The plant database: the growth parameters of every land cover the model
// can grow (crops, pastures, trees, and covers without growth such as open
// water), stored by plant id, with the curves derived from them.
#pragma once

#include <cstdint>
#include <span>

#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// Reads the plant database that read_master_control_file opened as
// plant_db_file (common/file_units.hpp), from its first line to the
// end of the file or a record whose id is 0 or less, and closes it. Each
// record of five lines is stored at its plant id, with its defaults and
// limits; for a growing plant (radiation-use efficiency above 0, code other
// than "WATR") it derives the leaf-area, nitrogen and phosphorus curves, the
// logarithm of the minimum cover factor and the decline of stomatal
// conductance. Reads basin_residue_decomp_coef, so the basin parameter file
// comes first. Does nothing when no plant database is open.
//
// Input errors (file, line, value): a value that cannot be converted, a
// value outside the range of its field (the table below; a plant number
// above 5000 is refused by the dimension pre-pass already). The leaf-area
// points of a growing plant outside their ranges, points through which no
// leaf-area or nutrient curve passes, a conductance-decline point at a
// deficit of exactly 1 kPa and the pairs of plant_database_relations that
// do not agree are kept with the record (keep_record_refusal,
// common/record_references.hpp): they end the run at the first line that
// names the plant.
void read_plant_database();

// The ranges of the fields of a record, its five lines in order (line 0:
// each record is checked on the lines it was read from); with a record line
// (1 to 5), the fields of that line only.
std::span<const FieldRange> plant_database_ranges();
// The plant number (line 1, value 1), which the dimension pre-pass holds to
// its range before the tables are sized by it.
const FieldRange& plant_number_field();
std::span<const FieldRange> plant_database_ranges(int32_t record_line);

// The values of a growing plant's record that must agree: the base
// temperature below the optimal, the conductance point's deficit above
// 1 kPa where the conductance declines, the second leaf-area point later in
// the season and higher than the first, the leaf area index a perennial or
// a tree stand keeps during dormancy at most its maximum.
std::span<const ValueRelation> plant_database_relations();

}  // namespace molv
