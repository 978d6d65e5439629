#include "input/tile_drain.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "control/shared/units.hpp"
#include "input/input_warning.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

struct NotedTiles {
  int32_t hru = 0;
  std::string file;
  int32_t line = 0;
  float depth_mm = 0.0f;
  const ValueRelation* relation = nullptr;
};
std::vector<NotedTiles> noted_tiles;

}  // namespace

void note_drain_tiles(int32_t hru, std::string_view file, int32_t line, float depth_mm,
                      const ValueRelation& relation) {
  noted_tiles.push_back({hru, std::string(file), line, depth_mm, &relation});
}

void check_drain_tiles_within_profile(int32_t hru, std::string_view soil_file) {
  const int32_t n = std::min(hru_soil_layer_count(hru), sol_depth_mm.extent(1));
  const float bottom = n >= 1 ? sol_depth_mm(n, hru) : 0.0f;
  for (const NotedTiles& t : noted_tiles) {
    if (t.hru != hru) continue;
    warn_unless_agreed(t.file, *t.relation, t.depth_mm, bottom,
                       {.first_line = t.line, .second_file = soil_file},
                       "HRU " + std::to_string(hru));
  }
  std::erase_if(noted_tiles, [&](const NotedTiles& t) { return t.hru == hru; });
}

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
