#include "land/water/green_ampt.hpp"

namespace molv {

void compute_green_ampt_runoff() {}
float green_ampt_effective_conductivity_mm_h(float, float) { return 0.0f; }
float green_ampt_ponded_infiltration_mm(float start_mm, float, float) { return start_mm; }

}  // namespace molv
