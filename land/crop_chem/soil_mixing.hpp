// Tillage and biological mixing of the upper soil layers of an HRU.
#pragma once

#include <cstdint>

namespace molv {

// Mixes the layers of HRU h within the mixing depth: v <= 1e-6 for the
// tillage of the HRU's next tillage operation, the HRU's biological mixing
// efficiency for the year-end biological mixing.
void mix_soil_layers(const int32_t& h, const float& v);

// Carbon model: raises the tillage disturbance factor of the mixed layers of
// HRU h and replaces the mixing efficiency e by the one counted in the
// run sums. depth_mm is the mixing depth, thickness_mm the layer
// thicknesses (layer 1 first).
void update_tillage_decomposition_factor(const int32_t& h, const float& v, float& e,
                                         const float& depth_mm, const float* thickness_mm);

}  // namespace molv
