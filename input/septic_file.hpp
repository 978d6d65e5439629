// The septic file of one HRU: where the septic biozone lies in the soil
// profile and the coefficients of its biomass, clogging, bacteria and
// nitrogen processes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// The septic file of the current HRU: the subbasin file reader opens it
// when a regular HRU line names one; read_septic_file reads it and closes it.
extern TextInput septic_file;

// Reads the open septic file of cur_hru: two title lines (required), the
// septic database record of the HRU's systems on line 3 (required: a record
// 1 to max_septic_db, stored in hru_septic_db_id; anything else is an input
// error naming line 3), then one value per line (lines 4 to 19, free-form),
// each optional: the file may end at any of them. Lines 6, 12 and 17 are
// read and not used. A value that cannot be converted stays 0, writes a
// warning to "input.std", and reading goes on with the next line. Every
// value of 1e-6 or less, read or not, takes its default afterwards: biozone
// top 600 mm, thickness 20 mm, effluent nutrient factor 1000, bacteria
// die-off 108, biomass growth 0.42, clogging coefficient 30 and exponent
// 0.7, plaque BOD term 0.1, mortality 0.29, respiration 0.18, sloughing
// 4e-4, nitrification 1 and denitrification 0.05. Closes the file.
void read_septic_file();

// The ranges of the septic file's values, line by line (the record of line
// 3 is held to the records of the septic database read). A value outside
// its range ends the run naming the file, the line and the value.
std::span<const FieldRange> septic_file_ranges();
// The values of the septic file that must agree (with the soil of the HRU).
std::span<const ValueRelation> septic_file_relations();
// Holds the septic biozone of HRU h (read, with its defaults) within the
// HRU's soil profile of the depth given, read from the soil file named:
// warned when it reaches below it.
void check_biozone_within_profile(std::string_view soil_file_name, const int32_t& h,
                                  const float& profile_depth_mm);

}  // namespace molv
