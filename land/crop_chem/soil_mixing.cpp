#include "land/crop_chem/soil_mixing.hpp"

#include "state/model_state.hpp"

namespace molv {

void mix_soil_layers(const int32_t&, const float&) {}
void update_tillage_decomposition_factor(const int32_t&, const float&, float&, const float&,
                                         const float*) {}

}  // namespace molv
