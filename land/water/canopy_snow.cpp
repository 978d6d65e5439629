#include "land/water/canopy_snow.hpp"

namespace molv {

void compute_canopy_interception() {}
void simulate_snowpack() {}
float melt_factor_mm_c(int32_t, float, float) { return 0.0f; }
float snowmelt_mm(float, float, float, float, float, float, float, float) { return 0.0f; }

}  // namespace molv
