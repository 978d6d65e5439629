#include "land/water/erosion.hpp"

namespace molv {

float rainfall_erosion_index(const float&, const float&) { return 0.0f; }

float musle_sediment_yield_t(const float&, const float&, const float&, const float&) {
  return 0.0f;
}

float enrichment_ratio(const float&) { return 0.0f; }

void compute_rainfall_erosion_index() {}

void compute_musle_sediment_yield(const int32_t&) {}

void compute_enrichment_ratio(const int32_t&) {}

void compute_baseflow_sediment() {}

}  // namespace molv
