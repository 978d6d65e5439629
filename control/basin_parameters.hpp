// The basin parameter file: the watershed-wide parameters of snow, potential
// evapotranspiration, runoff, channel sediment, soil nutrients and
// pesticides, bacteria, channel routing, curve numbers and denitrification,
// with the names of the daily PET file and of the watershed water-quality
// file.
#pragma once

#include <span>

#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// Reads the basin file that read_master_control_file opened (basin_file of
// common/file_units.hpp) from its first line, applies the defaults
// of values of zero or less, copies the soil evaporation and plant uptake
// compensation factors to every HRU, forms the derived values (uptake
// normalisers, snow-cover curve, net bacteria decay rates), opens the
// watershed water-quality file for read_watershed_water_quality_file and
// closes the basin file. Runs at start-up and before every calibration
// rerun; every value is set anew each time.
//
// Lines 1 to 72 are required: a missing line or a value that cannot be read
// raises InputError naming the file and the line. Lines 73 to 103 may be
// missing (the file may end anywhere among them; the values not reached
// keep their initial values and take their defaults), but a value there
// that cannot be read is an input error too, unless the model does not use
// it. Also input errors: a value outside its field's range
// (basin_parameter_ranges: among them a PET method, rainfall/runoff/routing
// option, channel routing method, in-stream water-quality method or
// curve-number method outside its codes), a negative Muskingum weight
// beside a positive one, a snow half-cover fraction of 0.95 (the two points
// of the snow-cover curve coincide), the PET method 3 (read from file)
// without a PET file, a routed pesticide id above the pesticide database,
// and a water-quality file name that names no file. A blank water-quality
// file name opens nothing, so every water-quality value takes its default.
void read_basin_parameters();

// The ranges of the basin file's values, line by line.
std::span<const FieldRange> basin_parameter_ranges();
// The values of the basin file that must agree.
std::span<const ValueRelation> basin_parameter_relations();

}  // namespace molv
