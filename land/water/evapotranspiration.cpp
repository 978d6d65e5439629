#include "land/water/evapotranspiration.hpp"

namespace molv {

void compute_albedo() {}
void compute_soil_temperature() {}
void compute_potential_evapotranspiration() {}
void compute_actual_evapotranspiration() {}
float hargreaves_pet_mm(float, float, float, float, float, float) { return 0.0f; }
PriestleyTaylor priestley_taylor_pet(float, float, float, float, float, float) { return {}; }

}  // namespace molv
