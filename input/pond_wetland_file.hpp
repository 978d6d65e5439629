// The pond and wetland file of one subbasin: one pond and one wetland that
// serve the subbasin, with the share of the land draining into each, their
// surface areas and volumes at two water levels, their initial water,
// sediment and nutrients, bottom seepage, nutrient settling, chlorophyll-a,
// Secchi-depth and evaporation coefficients, and the pond's release toward a
// lowered target storage.
#pragma once

#include <span>

#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// The pond and wetland file of the subbasin being read: the subbasin file
// reader opens it under the name of its line 31 (a blank name opens nothing
// and reads as an empty file); read_pond_wetland_file reads it and closes it.
extern TextInput pond_wetland_file;

// Reads the pond and wetland file of subbasin cur_index (49 lines, each one
// optional: reading stops quietly where the file ends) and copies every
// value onto each HRU num_hrus + 1 to num_hrus + sub_num_hrus(cur_index).
// A value that cannot be converted stays 0, writes a warning to "input.std",
// and reading goes on with the next line; a value outside its range
// (pond_wetland_file_ranges) is an input error naming the file, the line
// and the value. Then, before the copy: special-project code 2 switches the
// wetland off (drainage fraction 0); a pond or wetland that land drains
// into and whose file gives one of its two volumes takes the default of the
// other (0.9 x the upper volume, 1.11 x the lower one), and such a
// wetland's initial volume of 0 or less becomes its normal volume; target
// days of 0 or less become 15; the initial pond volume is limited to the
// principal-spillway volume, and an initial wetland volume above the normal
// volume becomes 0.95 x that volume; chlorophyll-a and Secchi coefficients
// of 0 or less become 1 and evaporation coefficients 0.6; the settling
// rates are turned from m/year into m/day; the initial nutrient
// concentrations (mg/L) become masses (kg) with the initial volume of the
// whole subbasin pond or wetland (concentration x 10 x 10^4 m3; an absent
// pond or wetland whose initial volume is still below 0 is given none).
// Volumes stay in 10^4 m3, areas in ha and sediment in mg/L: the pond and
// wetland initialisation converts them and scales volumes, areas and
// nutrient masses by each HRU's share of the subbasin. Closes the file.
void read_pond_wetland_file();

// The ranges of the file's values, line by line: drainage fractions 0 to 1;
// initial pond volume, conductivities and settling rates 0 or more;
// nutrient concentrations 0 to 1e6 mg/L and sediment 0 to 2.65e6 mg/L;
// season months 1 to 12, or 0 for none. Areas and level volumes,
// the wetland's initial volume, the target days and the coefficients take
// any value (0 or less: their defaults).
std::span<const FieldRange> pond_wetland_file_ranges();
// The values that must agree: each surface area given (above 0) at most the
// area of the subbasin the pond or wetland lies in, the shares of the land
// and the levels of the pond and of the wetland.
std::span<const ValueRelation> pond_wetland_file_relations();
// The field of the fraction of the land draining into the pond (line 3),
// and the fraction above which a pond runs.
const FieldRange& pond_drain_fraction_field();
inline constexpr float least_pond_drain_fraction = 0.01f;

}  // namespace molv
