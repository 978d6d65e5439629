#include "land/crop_chem/fertilizer_application.hpp"

#include "state/model_state.hpp"

namespace molv {

void apply_fertilizer_operation() {}
void apply_due_fertilizer_operations() {}
void apply_continuous_fertilization() {}
void apply_auto_fertilization() {}
float foliage_interception_fraction(float) { return 0.0f; }
void apply_fertilizer_bacteria(int, float) {}

}  // namespace molv
