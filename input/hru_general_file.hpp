// The HRU general file: topography, overland and lateral flow, canopy,
// compensation factors, residue, enrichment ratios, the pothole of a
// pothole HRU, the impervious layer, drain tiles and nitrate attenuation of
// one HRU, with the HRU's area and its USLE topographic factor.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// The HRU general file of the HRU being read. read_subbasin_file opens it
// (by the name on the HRU's line of the subbasin file) before it calls
// read_hru_general_file, which reads it from its first line and closes it.
extern TextInput hru_general_file;

// Reads hru_general_file for the HRU cur_hru of the subbasin cur_index, whose
// sub_area_km2 is already stored, and whose hru_pothole_hru is already set
// (the five pothole values are read only when it names the HRU itself).
//
// Lines 1 to 8 (title and the first seven values) are required: a missing
// line or a value that cannot be read raises InputError naming the file and
// the line, and so does a value outside its range (hru_general_file_ranges).
// From line 9 on the file may end anywhere (the values not reached
// keep what they held); a value there that cannot be read is passed over
// with a warning to "input.std".
//
// Afterwards, in every case: the compensation factors (the file's value when
// above 0.0001, else the basin value; 0.95 and 1 when that is not usable),
// the defaults of impervious depth, drain depth, time and lag, area
// fraction, slope lengths and nitrate attenuation, the slope limited to
// 0.0001..1, the USLE LS factor, hru_area_km2 and hru_area_ha, the baseflow
// sediment concentration turned into t per (mm x km2), the pothole volumes
// turned from mm into m3 over the HRU and the pothole's starting sediment
// (equilibrium concentration x starting volume, all of it silt). Last, the
// grassed-waterway records of the HRU's scheduled-operations file (read
// before this file) receive their length and slope defaults, which need the
// HRU's area and slope.
void read_hru_general_file();

// The ranges of the HRU general file's values, line by line (the pothole
// lines 19 to 23 are held to theirs on the pothole HRU, which reads them).
// A value outside its range ends the run naming the file, the line and the
// value.
std::span<const FieldRange> hru_general_file_ranges();
// The values of the HRU general file that must agree.
std::span<const ValueRelation> hru_general_file_relations();
// Holds HRU h's share of the runoff routed into a pothole (read from its
// HRU general file) to the pothole that takes its runoff, known once every
// HRU line of the subbasin file is read: warned where none does.
void check_pothole_of_hru(std::string_view general_file, const int32_t& h,
                          std::string_view subbasin_file);

// The band the reader keeps the average slope within, whatever the file
// gives (a value outside is taken at the nearer end), m/m.
inline constexpr ValueRange hru_slope_band{0.0001f, 1.0f, "kept within 0.0001-1"};

}  // namespace molv
