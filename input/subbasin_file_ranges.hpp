// The ranges of the subbasin file's values, for the subbasin reader, the
// dimension pre-pass (which reads the HRU count first) and the tests.
#pragma once

#include <span>

#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// The ranges of the subbasin file's values, line by line (the HRU lines'
// pothole flag, line 0, repeats over the regular HRU lines).
std::span<const FieldRange> subbasin_file_ranges();
// The field of the HRU count (line 53).
const FieldRange& subbasin_hru_count_field();
// The field of the monthly changes of temperature, January to June (line
// 41; July to December on line 43, in the same columns).
const FieldRange& subbasin_temperature_change_field();
// The field of the monthly changes of solar radiation, January to June
// (line 45; July to December on line 47).
const FieldRange& subbasin_solar_change_field();
// The values of the subbasin file that must agree: its elevation within
// those of its elevation bands, and the monthly changes of its weather with
// the values they change (the weather statistics it names).
std::span<const ValueRelation> subbasin_file_relations();

}  // namespace molv
