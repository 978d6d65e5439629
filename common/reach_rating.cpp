#include "common/reach_rating.hpp"

#include <cmath>

#include "common/numeric.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Travel time (h) through a reach of `length_km` at wave celerity
// `celerity_m_s`; a channel that carries no flow has none (0).
float travel_time_h(const float& length_km, const float& celerity_m_s) {
  if (!(celerity_m_s > 0.0f)) return 0.0f;
  return length_km / celerity_m_s / 3.6f;
}

}  // namespace

void compute_reach_rating_coefficients(const int32_t& reach) {
  const int32_t r = reach;
  for (int32_t k = 1; k <= 13; ++k) ch_hydraulic_table(k, r) = 0.0f;

  // Banks of 2 horizontal to 1 vertical unless given; the spare slot of a
  // grassed waterway has gentle banks of 8 to 1.
  if (ch_side_slope(r) <= 0.000001f) ch_side_slope(r) = r > max_subbasins ? 8.0f : 2.0f;
  float z = ch_side_slope(r);

  const float width = ch_width_m(2, r);
  const float depth = ch_bankfull_depth_m(r);
  const float slope = ch_slope(2, r);
  const float n = ch_manning_n(2, r);
  const float length = ch_length_km(r);

  // A channel without width or depth has no cross-section to rate.
  if (!(width > 0.0f) || !(depth > 0.0f)) {
    ch_hydraulic_table(6, r) = width > 0.0f ? width : 0.0f;
    ch_hydraulic_table(7, r) = depth;
    return;
  }

  // Trapezoidal section: bottom width from the top width and the banks;
  // banks that would meet below the bed are steepened to join a bottom of
  // half the top width.
  float bottom = width - z * (depth + depth);
  if (bottom <= 0.0f) {
    bottom = 0.5f * width;
    z = (width - bottom) / (2.0f * depth);
    ch_side_slope(r) = z;
  }
  ch_hydraulic_table(6, r) = bottom;
  ch_hydraulic_table(7, r) = depth;

  const float bank_length_per_depth = std::sqrt(z * z + 1.0f);

  // Full to the bankfull depth.
  const float area = (bottom + z * depth) * depth;
  const float perimeter = bottom + 2.0f * depth * bank_length_per_depth;
  const float radius = area / perimeter;
  ch_hydraulic_table(1, r) = area;
  ch_hydraulic_table(5, r) = compute_manning_flow(area, radius, n, slope);
  const float unit_area = 1.0f;
  const float velocity = compute_manning_flow(unit_area, radius, n, slope);
  const float celerity = velocity * 5.0f / 3.0f;
  ch_hydraulic_table(8, r) = velocity;
  ch_hydraulic_table(9, r) = celerity;
  ch_hydraulic_table(10, r) = travel_time_h(length, celerity);

  // Filled to one tenth of the bankfull depth.
  const float low_depth = 0.1f * depth;
  const float low_area = (bottom + z * low_depth) * low_depth;
  const float low_perimeter = (low_depth + low_depth) * bank_length_per_depth + bottom;
  const float low_radius = low_area / low_perimeter;
  const float low_velocity = compute_manning_flow(unit_area, low_radius, n, slope);
  const float low_celerity = low_velocity * 5.0f / 3.0f;
  ch_hydraulic_table(11, r) = low_velocity;
  ch_hydraulic_table(12, r) = low_celerity;
  ch_hydraulic_table(13, r) = travel_time_h(length, low_celerity);
}

}  // namespace molv
