// Single edits of the example watershed's input files, field by field: where
// each field of a kind's range table lies on a line of the example's file,
// the values at and just beyond the ends of its range as written into a
// field, and the writing of one value into its columns (or its place among
// the free-form values of its line). Shared by the range tests and the range
// sweep, which edit the example's files in scratch copies.
#pragma once

#include <cfloat>
#include <cstddef>
#include <string>
#include <vector>

#include "common/value_range.hpp"
#include "tools/input_reference/input_file_kinds.hpp"

namespace molv {

// A value as written into a field, and as a message gives it.
struct FieldValue {
  std::string text;
  std::string message;
};

// A real as written into a field: with its decimal point, which a
// fixed-column field without one would place by its implied decimals ("101"
// in a field of one decimal reads as 10.1).
std::string with_decimal_point(const std::string& text);

// A value just outside the low or the high end of the range.
FieldValue value_just_outside(const ValueRange& r, bool below);
// The low or the high end of the range itself.
FieldValue value_at_end(const ValueRange& r, bool low);
// A real value written plainly ("%g" with its decimal point); a whole value
// of a whole range as an integer.
FieldValue value_written(const ValueRange& r, float v);

inline bool has_low(const ValueRange& r) { return r.low > -FLT_MAX; }
// A range that holds its low end (not "greater than 0").
inline bool holds_low(const ValueRange& r) { return has_low(r) && r.low != FLT_MIN; }
inline bool has_high(const ValueRange& r) { return r.high < FLT_MAX; }

// The fields of the kind that lie on a line of the example's file, with that
// line: a field of a repeated record on the record line of its kind (or the
// line the kind's list gives it); lines used only beside others left out.
std::vector<FieldRange> placed_fields(const InputFileKind& kind);

// The text of line `n` (from 1) of a file, with where it begins and ends in
// the text (begin at the end of the text when there is no such line).
std::string line_of(const std::string& text, int n, std::size_t& begin, std::size_t& end);

// Writes `value` into the field's place on its line of `text`: right-aligned
// in its columns (the item-th value of a field repeated along its line), or
// in place of the position-th free-form value. Returns "" when written, or
// why it could not be (no such line or value, a value wider than the field).
std::string write_field(std::string& text, const FieldRange& f, const std::string& value,
                        int item = 1);

}  // namespace molv
