#include "land/crop_chem/runoff_water_quality.hpp"

namespace molv {

void compute_runoff_water_quality() {}

}  // namespace molv
