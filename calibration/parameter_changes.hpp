// Writing a parameter set into the model state: every line of the
// parameter-change table changes the model values its code names (basin
// values, or those of the listed or of all HRUs, reaches, subbasins, soil
// layers, plant or pesticide records), each held within the limits of its
// code narrowed to the range its field has where its file is read (the
// reader's range table and the band the reader keeps the value within), and
// recomputes what the readers derive from them at reading time (the copies
// they made of them included: the subbasins' snow values taken from the
// basin, a reach's bank revap coefficient, the monthly erodibility taken
// from the factor). A changed value means what it says: an initial soil
// concentration the chemical file leaves to its default is changed from
// that default, and whatever a change leaves, 0 included, stands at
// start-up instead of the default.
#pragma once

#include <cstdint>
#include <vector>

#include "calibration/parameter_change_file.hpp"

namespace molv {

// Limits of a code: the decimal numbers as the nearest 4-byte reals, held
// in 8 bytes.
struct ValueLimits {
  double lower = 0.0;
  double upper = 0.0;
};

// Change method 1 replaces the target by the value, 2 adds the value, 3
// multiplies by (1 + value / 100); any other method keeps the target. The
// result is then held within the limits (each step rounded to 4 bytes). An
// addition or percentage above 0 never lowers the target and one below 0
// never raises it: where the limits would (a target outside them), the
// target is kept as it was.
void change_one_value(float& target, const double& value, const int32_t& method,
                      const ValueLimits& limits);

// USLE topographic factor of a slope steepness (m/m) and a slope length (m).
float usle_topographic_factor_of_slope(const float& slope, const float& slope_length_m);

// True when a parameter line of this code and unit count changes a value:
// a code of the basin table for a unit count of 0, of the unit or
// soil-layer table (layer 1 or deeper, kinds 1 to 3) for a positive count.
// A negative count changes nothing whatever the code.
bool names_a_parameter(int32_t code, int32_t unit_count);

// Before the first simulated day: every listed unit of the table must name
// an object of its code's kind in the watershed read (an HRU or subbasin of
// the configuration, a reach a route command routes, a record of the plant
// or pesticide database), and the layer of a soil-layer code one the soil
// profiles hold. A unit that does not is an input error naming
// "changepar.dat", the line that holds the unit and the unit.
void check_parameter_units(const ParameterChangeTable& table);

// Applies one parameter set (value i for line i of the table) in file
// order, writing "changing parameters" to the console first. A listed unit
// that names no object of its kind (an HRU or subbasin beyond the
// watershed's, a reach no route command routes, a database record beyond
// the database), a soil layer outside the profiles, and a change leaving a
// value the readers refuse (layer bottoms not deepening down the profile, a
// half-cover snow fraction through which no snow-cover curve fits), are
// input errors naming "changepar.dat" and the line (for a unit, the line
// that holds it).
void apply_parameter_changes(const std::vector<double>& parameter_set,
                             const ParameterChangeTable& table);

}  // namespace molv
