#include "land/water/field_edge_practices.hpp"

namespace molv {

float riparian_buffer_removal_fraction(const float&) { return 0.0f; }

float filter_runoff_reduction_pct(const float&, const float&) { return 0.0f; }

float filter_sediment_reduction_pct(const float&, const float&) { return 0.0f; }

void apply_filter_strip() {}

void apply_riparian_buffer() {}

void apply_grassed_waterway() {}

}  // namespace molv
