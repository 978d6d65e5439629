#include "common/curve_number.hpp"

#include <cmath>

#include "common/numeric.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Retention parameter (mm) of a curve number.
float retention_mm(const float& cn) { return 254.0f * (100.0f / cn - 1.0f); }

}  // namespace

bool compute_curve_number_coefficients(const float& cn2, const int32_t& hru) {
  const int32_t j = hru;
  float cn = cn2;
  if (!(cn >= curve_number_min)) cn = curve_number_min;  // also a NaN
  if (cn > curve_number_max) cn = curve_number_max;

  // Curve numbers of dry (I) and wet (III) antecedent moisture.
  const float c = 100.0f - cn;
  float cn1 = cn - 20.0f * c / (c + std::exp(2.533f - 0.0636f * c));
  if (cn1 < 0.4f * cn) cn1 = 0.4f * cn;
  const float cn3 = cn * std::exp(0.006729f * c);
  hru_cn1(j) = cn1;
  hru_cn3(j) = cn3;

  const float smax = retention_mm(cn1);
  hru_retention_max_mm(j) = smax;
  const float s3 = retention_mm(cn3);

  // The daily retention is S3 when the profile holds its field-capacity
  // water and 2.54 mm when it is saturated.
  const float y1 = 1.0f - s3 / smax;
  const float y2 = 1.0f - 2.54f / smax;
  const float x1 = hru_sw_fc_mm(j);
  const float x2 = hru_sat_water_mm(j);
  const bool fits = x1 > 0.0f && x2 > 0.0f && can_fit_s_curve(y1, y2, x1, x2);
  if (fits) {
    fit_s_curve(y1, y2, x1, x2, hru_retention_shape(1, j), hru_retention_shape(2, j));
  } else {
    hru_retention_shape(1, j) = 0.0f;
    hru_retention_shape(2, j) = 0.0f;
  }

  hru_retention_et_mm(j) = 0.9f * smax;
  return fits;
}

}  // namespace molv
