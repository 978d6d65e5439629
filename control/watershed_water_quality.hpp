// The watershed water-quality file: the basin-wide constants of the
// in-stream algae, nutrient and oxygen kinetics (QUAL2E relations).
#pragma once

#include <span>

#include "common/text_io.hpp"
#include "common/value_range.hpp"

namespace molv {

// The watershed water-quality file, opened by read_basin_parameters under
// the name of line 64 of the basin file (not open when that name is blank)
// and read and closed by read_watershed_water_quality_file.
extern TextInput watershed_wq_file;

// Reads watershed_wq_file from its first line into the basin_wq_ scalars and
// closes it: a title line and 20 values, one per line, every line optional
// (the file may end anywhere; the values not reached take their defaults).
// Every value of zero or less takes its default; the light saturation
// coefficient is stored x 0.001 x 60; with hourly routing
// (rain_runoff_routing_option 3) the algal growth and respiration rates are
// made per hour. A value that cannot be read raises InputError naming the
// file and the line, unless the model does not use it (lines 2 and 21).
// Without an open file every value takes its default. Runs after
// read_basin_parameters, at start-up and before every calibration rerun.
void read_watershed_water_quality_file();

// The ranges of the file's values, line by line: a share of algal biomass
// or of radiation, or the preference for ammonium, above 1 is an input
// error.
std::span<const FieldRange> watershed_water_quality_ranges();

}  // namespace molv
