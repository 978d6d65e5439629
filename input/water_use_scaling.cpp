// A subbasin's monthly withdrawals from its pond and aquifers, shared out
// over its HRUs by area.
#include "input/water_use_scaling.hpp"

#include <cstdint>

#include "state/model_state.hpp"

namespace molv {

void scale_hru_monthly_withdrawals() {
  for (int32_t j = 1; j <= num_hrus; ++j) {
    const float share = hru_area_frac(j);
    for (int32_t m = 1; m <= 12; ++m) {
      hru_wuse_pond_1e4_m3(m, j) *= share;
      hru_wuse_shallow_1e4_m3(m, j) *= share;
      hru_wuse_deep_1e4_m3(m, j) *= share;
    }
    // No largest diversion given: at most the profile's water at field
    // capacity a day.
    if (hru_irr_max_diversion_mm(j) > -0.000001f && hru_irr_max_diversion_mm(j) < 0.000001f)
      hru_irr_max_diversion_mm(j) = hru_sw_fc_mm(j);
  }
}

}  // namespace molv
