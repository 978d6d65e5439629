// What a parameter change selects, checked against what the input set
// holds before the first simulated day: the database records and the soil
// layers of the HRUs that its units name.
#pragma once

#include "calibration/parameter_change_file.hpp"

namespace molv {

// After check_parameter_units (every listed unit within the objects of its
// kind): a listed plant record that the plant database does not hold (a
// number between its records), a listed pesticide record the pesticide
// database does not hold, and a soil layer below the last layer of a
// listed HRU are input errors naming "changepar.dat", the line that holds
// the unit and the unit.
void check_parameter_selection(const ParameterChangeTable& table);

}  // namespace molv
