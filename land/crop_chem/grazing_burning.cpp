#include "land/crop_chem/grazing_burning.hpp"

#include "state/model_state.hpp"

namespace molv {

void apply_grazing_operation() {}
void apply_burn_operation() {}
void apply_due_burn_operations() {}

}  // namespace molv
