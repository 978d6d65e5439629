#include "input/input_warning.hpp"

#include "control/shared/file_units.hpp"

namespace molv {

std::string compose_input_warning(std::string_view file, int32_t line, std::string_view value,
                                  std::string_view detail) {
  std::string m = " Warning: file \"";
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

void write_input_warning(std::string_view file, int32_t line, std::string_view value,
                         std::string_view detail) {
  if (!input_std_file.is_open()) return;
  input_std_file.write_line(compose_input_warning(file, line, value, detail));
}

}  // namespace molv
