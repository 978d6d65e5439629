#include "land/crop_chem/harvest_kill.hpp"

#include "state/model_state.hpp"

namespace molv {

void apply_harvest_and_kill_operation() {}
void apply_harvest_operation() {}
void apply_yield_harvest_operation() {}
void apply_kill_operation() {}
void compute_root_fraction_by_layer() {}
float water_deficit_harvest_index(float hi_today, float, float, float, float) { return hi_today; }

}  // namespace molv
