#include "land/crop_chem/urban_loads.hpp"

namespace molv {

void compute_urban_loads() {}
float compute_urban_regression_load(const int32_t&) { return 0.0f; }
void apply_street_sweeping() {}

}  // namespace molv
