// The ranges of the subbasin file's values, for the subbasin reader, the
// dimension pre-pass (which reads the HRU count first) and the tests.
#pragma once

#include <span>

#include "control/shared/value_range.hpp"
#include "control/shared/value_relations.hpp"

namespace molv {

// The ranges of the subbasin file's values, line by line (the HRU lines'
// pothole flag, line 0, repeats over the regular HRU lines).
std::span<const FieldRange> subbasin_file_ranges();
// The field of the HRU count (line 53).
const FieldRange& subbasin_hru_count_field();
// The values of the subbasin file that must agree: its elevation within
// those of its elevation bands.
std::span<const ValueRelation> subbasin_file_relations();

}  // namespace molv
