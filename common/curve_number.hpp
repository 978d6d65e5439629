// Curve-number coefficients of an HRU: the curve numbers of dry and wet
// antecedent moisture, the largest retention parameter and the shape of the
// curve that relates the daily retention parameter to the profile's water.
#pragma once

#include <cstdint>

namespace molv {

// Derives, from the curve number for average moisture `cn2`, for HRU `hru`:
// hru_cn1 and hru_cn3 (moisture conditions I and III), hru_retention_max_mm
// (Smax, the retention of CN1), the shape coefficients
// hru_retention_shape(1..2, hru) of the curve y = x / (x + exp(c1 - c2 x))
// of the profile water x through (hru_sw_fc_mm, 1 - S3 / Smax) and
// (hru_sat_water_mm, 1 - 2.54 / Smax), and resets hru_retention_et_mm to
// 0.9 Smax. cn2 itself is not stored (hru_cn2 keeps its value).
//
// The curve number used is cn2 kept within 35 to 98, so that Smax is always
// positive and finite. Returns false, with both shape coefficients 0, when
// the HRU's profile water cannot carry the retention curve (field-capacity
// or saturation water not positive, or both equal): the soil set-up checks
// the result and reports the soil; callers that change the curve number of
// an HRU already set up may ignore it.
bool compute_curve_number_coefficients(const float& cn2, const int32_t& hru);

// Bounds of the curve number for average moisture used by the coefficients.
inline constexpr float curve_number_min = 35.0f;
inline constexpr float curve_number_max = 98.0f;

}  // namespace molv
