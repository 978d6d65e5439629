/*
 * Holds drain tiles in one shared list until their HRU's soil layers are known, then checks them
 * against the profile and drops them. Separately, it finds the layer for the HRU's drain depth,
 * which the release coefficient then depends on.
 */
#include "input/tile_drain.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "input/input_warning.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

struct NotedTiles {
  int32_t hru = 0;
  // Owned copy of the name for the messages, as the view in tiles.file may outlive its text.
  std::string file;
  DrainTiles tiles;
};
std::vector<NotedTiles> noted_tiles;

}  // namespace

void note_drain_tiles(int32_t hru, const DrainTiles& tiles) {
  noted_tiles.push_back({hru, std::string(tiles.file), tiles});
}

void check_drain_tiles_within_profile(int32_t hru, std::string_view soil_file) {
  const int32_t n = std::min(hru_soil_layer_count(hru), sol_depth_mm.extent(1));
  const float bottom = n >= 1 ? sol_depth_mm(n, hru) : 0.0f;
  std::vector<NotedTiles> mine;
  for (const NotedTiles& t : noted_tiles)
    if (t.hru == hru) mine.push_back(t);
  // Dropped before the checks, so an InputError leaves no notes of this HRU behind.
  std::erase_if(noted_tiles, [&](const NotedTiles& t) { return t.hru == hru; });
  for (const NotedTiles& t : mine) {
    const DrainTiles& d = t.tiles;
    if (!warn_unless_agreed(t.file, *d.within_profile, d.depth_mm, bottom,
                            {.first_line = d.line, .second_file = soil_file},
                            "HRU " + std::to_string(hru)))
      continue;
    check_relation(t.file, *d.above_impervious, d.depth_mm, d.impervious_mm,
                   {.first_line = d.line,
                    .second_line = d.impervious_line,
                    .second_written = d.impervious_written});
  }
}

void set_drain_layer_and_lag_coef(const int32_t& hru) {
  const int32_t j = hru;
  hru_drain_layer(j) = 0;
  if (hru_drain_depth_mm(j) > 0.0f) {
    const int32_t n = std::min(hru_soil_layer_count(j), sol_depth_mm.extent(1));
    for (int32_t k = 1; k <= n; ++k) {
      // Strictly deeper: with bottoms at 300, 900 and 1500 mm, a drain at 900 mm gets layer 3.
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
  // A lag of 48 h gives 1 - exp(-0.5), about 0.39 a day; the 0.01 h bound also avoids dividing by
  // 0.
  hru_drain_lag_coef(j) = hru_drain_layer(j) >= 1 && hru_drain_lag_h(j) > 0.01f
                              ? 1.0f - std::exp(-units::hours_per_day / hru_drain_lag_h(j))
                              : 0.0f;
}

}  // namespace molv
