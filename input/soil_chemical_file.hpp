// The soil chemical file of one HRU: initial nitrate, organic nitrogen,
// soluble and organic phosphorus concentrations of each soil layer, and the
// pesticides present at the start with their amounts.
#pragma once

#include <span>

#include "common/text_io.hpp"
#include "common/value_range.hpp"

namespace molv {

// The soil chemical file of the current HRU: the subbasin file reader opens
// it under the name of the HRU line (a blank name opens nothing: the HRU
// then starts from the defaults alone); read_soil_chemical_file reads and
// closes it.
extern TextInput soil_chemical_file;

// Reads the chemical file of cur_hru and closes it. Layer concentrations
// (mg/kg) go to sol_no3, sol_stable_org_n, sol_solp and sol_orgp, layer 1
// first; each pesticide line with a database number above 0 enters the
// number in the watershed list of pesticides in use (pest_used_db_id,
// pest_db_used_slot, num_pest_used as the next free position) and stores the
// foliage amount, the soil amount (layer 1 of sol_pest_kg_ha) and the
// enrichment ratio at the pesticide's list position. Every line is optional;
// a line that cannot be converted keeps what it gave before the fault and
// writes a warning to "input.std". A pesticide number outside the pesticide
// database, a new pesticide beyond the allocated list, or a pesticide amount
// outside its range (soil_chemical_file_ranges) is an input error.
void read_soil_chemical_file();

// The ranges of the soil chemical file's values: the layer lines, and the
// four values of a pesticide line (line 0: every line from line 12 on). A
// value outside its range ends the run naming the file, the line and the
// value.
std::span<const FieldRange> soil_chemical_file_ranges();

}  // namespace molv
