// Reads of the parts of an input file that may end early: the end of the
// file ends the reading quietly, and a value that cannot be converted is
// passed over (its target keeps what it held) with a warning to
// "input.std", the reading going on with the next line.
#pragma once

#include <utility>

#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "input/input_warning.hpp"

namespace molv {

// False at the end of the file; true otherwise, after a warning when the
// read met a value it could not convert.
inline bool continue_after_tolerant_read(TextInput& in, const ReadStatus& status) {
  if (status == ReadStatus::end_of_file) return false;
  if (status == ReadStatus::bad_value)
    write_input_warning(in.name(), in.line_number(), in.failed_value(),
                        "the value cannot be converted and is passed over");
  return true;
}

// Free-form values from the next line (and the following ones until all are
// read), the rest of the last line ignored.
template <class... T>
bool read_tolerant_values(TextInput& in, T&&... targets) {
  return continue_after_tolerant_read(in, in.try_read_list(std::forward<T>(targets)...));
}

// One value from the next line, held to the range of its field on the line
// it was read from (a number, int32_t or float).
template <class T>
bool read_tolerant_checked(TextInput& in, const FieldRange& field, T& target) {
  if (!read_tolerant_values(in, target)) return false;
  check_range(in.name(), field, target, 1, in.line_number());
  return true;
}

// A title line, read and discarded.
inline bool skip_tolerant_title(TextInput& in) { return in.try_skip_lines(1) == ReadStatus::ok; }

// A fixed-column line.
template <class... T>
bool read_tolerant_fixed(TextInput& in, const Format& layout, T&&... targets) {
  return continue_after_tolerant_read(in, in.try_read_fixed(layout, std::forward<T>(targets)...));
}

}  // namespace molv
