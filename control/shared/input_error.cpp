/*
 * Builds the text of input errors and throws them, keeping the parts of the message next to the
 * finished text.
 */
#include "control/shared/input_error.hpp"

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

InputError::InputError(std::string_view file, int32_t line, std::string_view value,
                       std::string_view detail)
    : std::runtime_error(compose_input_message(" Input error in file", file, line, value, detail)),
      file_(file),
      line_(line),
      value_(value),
      detail_(detail) {}

void raise_input_error(std::string_view file, int32_t line, std::string_view value,
                       std::string_view detail) {
  throw InputError(file, line, value, detail);
}

}  // namespace molv
