// The two level volumes of a pond (principal and emergency spillway) or of a
// wetland (normal and maximum water level), in 10^4 m3, and the defaults
// that stand in for a volume left out (0 or less). The pond and wetland file
// applies them before it limits the initial volumes and turns the initial
// concentrations into masses, and the pond and wetland initialisation before
// it fits the area-volume relations: a volume left out thus makes the same
// pond or wetland as its default written in the file.
#pragma once

namespace molv {

// A missing upper volume is this many times the lower one ...
constexpr float upper_per_lower_level_volume = 1.11f;
// ... and a missing lower volume this share of the upper one.
constexpr float lower_per_upper_level_volume = 0.9f;

// A pond or wetland takes its volume defaults only where land drains into it
// and its two volumes add up to more than 0 (so at least one is given);
// otherwise it is absent.
inline bool takes_level_volume_defaults(const float& drain_frac, const float& lower,
                                        const float& upper) {
  return drain_frac != 0.0f && lower + upper > 0.0f;
}

// The missing one of the two volumes (one of them is given).
inline void default_level_volumes(float& lower, float& upper) {
  if (upper <= 0.0f) upper = upper_per_lower_level_volume * lower;
  if (lower <= 0.0f) lower = lower_per_upper_level_volume * upper;
}

// A wetland given no initial water (0 or less) starts at its normal volume.
inline void default_wetland_initial_volume(float& initial, const float& normal) {
  if (initial <= 0.0f) initial = normal;
}

}  // namespace molv
