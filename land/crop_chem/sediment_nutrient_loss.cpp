#include "land/crop_chem/sediment_nutrient_loss.hpp"

namespace molv {

void compute_sediment_organic_n(const int32_t&) {}
void compute_sediment_organic_n_carbon_model(const int32_t&) {}
void compute_sediment_phosphorus_loss(const int32_t&) {}

}  // namespace molv
