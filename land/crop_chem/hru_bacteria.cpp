#include "land/crop_chem/hru_bacteria.hpp"

namespace molv {

void simulate_hru_bacteria() {}
void apply_manure_bacteria(const int32_t&, const float&) {}

}  // namespace molv
