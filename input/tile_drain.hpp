// The tile drains of an HRU in its soil profile: the layer that holds them
// and the daily release coefficient of the drained water.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// Sets hru_drain_layer of HRU j to the first soil layer whose bottom lies
// below hru_drain_depth_mm (0 when the depth is 0 or less or lies below the
// profile), and hru_drain_lag_coef to 1 - exp(-24 / hru_drain_lag_h) for a
// drained HRU with a lag above 0.01 h, else 0. Used by the soil
// initialisation and by a tile-drain practice.
void set_drain_layer_and_lag_coef(const int32_t& hru);

// The release coefficient alone, for the drain layer HRU j already has.
void set_drain_lag_coef(const int32_t& hru);

// The bottom of an HRU's soil profile (its last layer's bottom, line 8 of
// the soil file), which drain tiles must lie above to lie in a layer.
inline constexpr FieldRange soil_profile_bottom_field =
    fixed_field(8, 28, 12, "the depth to the bottom of the soil profile (its last layer), mm",
                value_range::any);

// Drain tiles that a file gives HRU `hru` at `depth_mm` (above 0) on
// `line`, kept until the HRU's soil profile is read (the management and
// scheduled-operations files come before the soil file): `within_profile`
// holds the depth below the profile's bottom (a warned relation of the
// file's list), `above_impervious` the depth at most that of the
// impervious layer the tiles drain above (`impervious` as the model keeps
// it and as the file writes it, on `impervious_line`; 0: no line).
struct DrainTiles {
  std::string_view file;
  int32_t line = 0;
  float depth_mm = 0.0f;
  const ValueRelation* within_profile = nullptr;
  const ValueRelation* above_impervious = nullptr;
  float impervious_mm = 0.0f;
  float impervious_written = 0.0f;
  int32_t impervious_line = 0;
};
void note_drain_tiles(int32_t hru, const DrainTiles& tiles);

// Once HRU `hru`'s soil profile is read: tiles noted for it at or below the
// bottom of the profile lie in no layer and drain nothing; each is reported
// on the console and in "input.std" at its line (the run goes on without
// tile flow from them). Tiles within the profile below their impervious
// layer would drain more than the water above field capacity: InputError
// naming both depths. Forgets the HRU's tiles noted.
void check_drain_tiles_within_profile(int32_t hru, std::string_view soil_file);

}  // namespace molv
