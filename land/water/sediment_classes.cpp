/*
 * Carries the unmet part of an amount from one size class to the next and drops whatever the five
 * cannot cover.
 */
#include "land/water/sediment_classes.hpp"

#include <algorithm>

namespace molv {

void remove_from_size_classes(const float& amount, float& large_agg, float& sand, float& small_agg,
                              float& silt, float& clay) {
  float rest = amount;
  for (float* c : {&large_agg, &sand, &small_agg, &silt, &clay}) {
    if (rest <= 0.0f) break;
    if (*c >= rest) {
      *c -= rest;
      rest = 0.0f;
    } else {
      // A negative class counts as empty, so it cannot increase the rest.
      rest -= std::max(0.0f, *c);
      *c = 0.0f;
    }
  }
  large_agg = std::max(0.0f, large_agg);
  sand = std::max(0.0f, sand);
  small_agg = std::max(0.0f, small_agg);
  silt = std::max(0.0f, silt);
  clay = std::max(0.0f, clay);
}

}  // namespace molv
