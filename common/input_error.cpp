/*
 * Turns the place and cause of unusable input into one message and throws it. raise_input_error
 * constructs the InputError, whose what() text comes from compose_input_message, while the
 * separate parts stay readable through its accessors.
 */
#include "common/input_error.hpp"

#include <cmath>
#include <cstddef>

#include "common/text_format.hpp"

namespace molv {

std::string compose_input_message(std::string_view lead, std::string_view file, int32_t line,
                                  std::string_view value, std::string_view detail) {
  std::string m(lead);
  m += " \"";
  m += file;
  m += "\"";
  if (line > 0) {
    m += ", line ";
    m += std::to_string(line);
  }
  if (!value.empty()) {
    m += ", value \"";
    m += value;
    m += "\"";
  }
  if (!detail.empty()) {
    m += ": ";
    m += detail;
  }
  return m;
}

// The parts are copied into strings, so the error stays valid after the caller's text is gone.
InputError::InputError(std::string_view file, int32_t line, std::string_view value,
                       std::string_view detail)
    : std::runtime_error(compose_input_message(" Input error in file", file, line, value, detail)),
      file_(file),
      line_(line),
      value_(value),
      detail_(detail) {}

std::string sum_as_text(float sum) {
  constexpr float per_unit = 1.0e6f;  // six decimals
  // At a million and above, neighbouring floats lie at least 0.0625 apart, so six decimals have no
  // meaning and the sum is left as it is; a NaN also skips the rounding.
  if (std::fabs(sum) < per_unit) sum = std::round(sum * per_unit) / per_unit;
  char buf[40];
  const int32_t n = format_real_shortest(buf, sum);
  return std::string(buf, static_cast<std::size_t>(n));
}

void raise_input_error(std::string_view file, int32_t line, std::string_view value,
                       std::string_view detail) {
  throw InputError(file, line, value, detail);
}

}  // namespace molv
