#include "land/crop_chem/carbon_nitrogen_model.hpp"

namespace molv {

void simulate_carbon_nitrogen_cycling() {}
void denitrify_layer(const int32_t&, const int32_t&, const float&, float& denitrified_kg_ha,
                     const float&) {
  denitrified_kg_ha = 0.0f;
}
float soil_layer_mass_kg_ha(int32_t, int32_t) { return 0.0f; }

}  // namespace molv
