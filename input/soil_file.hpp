// The soil file of one HRU: name, hydrologic group, rooting depth, anion
// exclusion, crack potential and one line per physical property with a value
// for every layer; then the shaping of the layer profile (a 10 mm surface
// layer, boundaries at the rooting depth and at the top and bottom of a
// septic biozone) and the layer defaults.
#pragma once

#include <cfloat>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// The soil file of the current HRU: the subbasin file reader opens it under
// the name of the HRU line; read_soil_file reads it and closes it.
extern TextInput soil_file;

// find_soil_layer_for_depth reports in the state scalar split_soil_layer the
// layer whose bottom it placed at the depth asked for (when it placed none:
// the layer that holds that depth).

// Boundaries the reader may insert into a profile beyond the layers of its
// file: the surface layer, the rooting depth and the biozone top and bottom.
// The dimension pre-pass leaves this room in max_soil_layers, so a file may
// give at most max_soil_layers - soil_layer_headroom layers.
inline constexpr int32_t soil_layer_headroom = 4;

// Reads the open soil file of cur_hru and closes it; shapes the profile and
// applies the layer defaults. A missing line among lines 1 to 18, a value that
// cannot be converted, a profile without a layer, depths that do not
// increase with the layer number, more layers than the state has room for,
// a value outside its range (soil_file_ranges) or clay, silt and sand that
// add up to more than 100 % are input errors naming the file and the line.
void read_soil_file();

// The ranges of the soil file's values, line by line; a field of a layer
// line holds the values of every layer read side by side. A value outside
// its range ends the run naming the file, the line, the layer's columns and
// the value.
std::span<const FieldRange> soil_file_ranges();
// The values of the soil file that must agree.
std::span<const ValueRelation> soil_file_relations();

// The bands the soil reader keeps values within, whatever the file gives (a
// value outside is taken at the nearer end): the available water capacity
// of a layer, and the moist soil albedo (below 0.1: 0.1).
inline constexpr ValueRange available_water_band{0.01f, 0.8f, "kept within 0.01-0.8"};
inline constexpr ValueRange soil_albedo_band{0.1f, FLT_MAX, "0.1 or more"};

// Places a layer boundary of cur_hru at `depth_mm` (mm): an existing bottom
// within 10 mm is moved there, otherwise the layer that holds the depth is
// split in two, both halves with the old layer's properties. The deepest
// layer is never split. Reports the layer in split_soil_layer.
void find_soil_layer_for_depth(float& depth_mm);

// Saturated conductivity (mm/h) of a layer estimated from its clay content
// (%): with a = 100 - clay, 12.7 a / (a + exp(11.45 - 0.097 a)) + 1.
void compute_layer_conductivity_from_clay(const float& clay_pct, float& conductivity_mm_h);

// Splits layer `layer` of HRU `hru` in two: every layer property from that
// layer down moves one layer deeper, so that layers `layer` and `layer` + 1
// carry the same texture, water, nutrient and carbon values (the caller then
// sets the new boundary). The layer count grows by 1. Raises an input error
// naming the HRU's soil file when the profile has no room for another layer.
void duplicate_soil_layer(int32_t hru, int32_t layer);

// The name of the soil file read for HRU `hru` (blank before it is read),
// for the messages of the soil initialisation.
std::string_view soil_file_name_of_hru(int32_t hru);

// Fixed-column layout of a layer line of the soil and soil chemical files:
// columns 1-27 ignored, then one F12.2 field per layer, max_soil_layers
// fields.
const Format& soil_layer_line_layout();

}  // namespace molv
