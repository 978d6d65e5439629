// One expectation for the tests of unusable input: the action ends with an
// input error that names the file, the line and the value.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/input_error.hpp"

namespace molv::testing {

// Runs `action`; succeeds when it raises an InputError with this file, line
// and value (the message of a failure says what was raised instead). An
// end-of-file error names the last line of the file plus one.
template <class Action>
::testing::AssertionResult raises_input_error(Action&& action, std::string_view file, int32_t line,
                                              std::string_view value) {
  try {
    action();
  } catch (const InputError& e) {
    if (e.file() == file && e.line() == line && e.value() == value)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "input error in file \"" << e.file() << "\", line " << e.line() << ", value \""
           << e.value() << "\"; expected file \"" << file << "\", line " << line << ", value \""
           << value << "\" (" << e.what() << ")";
  }
  return ::testing::AssertionFailure() << "no input error; expected file \"" << file << "\", line "
                                       << line << ", value \"" << value << "\"";
}

}  // namespace molv::testing
