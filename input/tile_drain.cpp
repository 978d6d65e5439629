#include "input/tile_drain.hpp"

#include <algorithm>
#include <cmath>

#include "control/shared/units.hpp"
#include "state/model_state.hpp"

namespace molv {

void set_drain_layer_and_lag_coef(const int32_t& hru) {
  const int32_t j = hru;
  hru_drain_layer(j) = 0;
  if (hru_drain_depth_mm(j) > 0.0f) {
    const int32_t n = std::min(hru_soil_layer_count(j), sol_depth_mm.extent(1));
    for (int32_t k = 1; k <= n; ++k) {
      if (sol_depth_mm(k, j) > hru_drain_depth_mm(j)) {
        hru_drain_layer(j) = k;
        break;
      }
    }
  }
  set_drain_lag_coef(j);
}

void set_drain_lag_coef(const int32_t& hru) {
  const int32_t j = hru;
  hru_drain_lag_coef(j) = hru_drain_layer(j) >= 1 && hru_drain_lag_h(j) > 0.01f
                              ? 1.0f - std::exp(-units::hours_per_day / hru_drain_lag_h(j))
                              : 0.0f;
}

}  // namespace molv
