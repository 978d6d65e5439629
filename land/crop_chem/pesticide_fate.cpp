#include "land/crop_chem/pesticide_fate.hpp"

#include "state/model_state.hpp"

namespace molv {

void apply_pesticide_operation() {}
void apply_due_pesticide_operations() {}
void apply_continuous_pesticide() {}
void wash_off_foliar_pesticide() {}
void decay_pesticides() {}
void transport_soil_pesticide() {}
void compute_sediment_pesticide_loss(const int32_t&) {}

}  // namespace molv
