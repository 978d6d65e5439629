// Size classes of the land phase's sediment: sand, silt, clay, small and large
// aggregates. Settling and trapping remove the coarsest first.
#pragma once

namespace molv {

// Takes an amount (a mass or a concentration) out of the five size classes in
// the settling order large aggregates, sand, small aggregates, silt, clay:
// each class gives what it holds before the next gives the rest; every class
// ends at 0 or above. An amount of 0 or less removes nothing.
void remove_from_size_classes(const float& amount, float& large_agg, float& sand, float& small_agg,
                              float& silt, float& clay);

}  // namespace molv
