// The one error type of unusable input: the main program catches it, names
// the file, the line and the value on the console and ends the run with a
// non-zero exit status.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace molv {

class InputError : public std::runtime_error {
 public:
  // file: the input file's name; line: its line number (0 when no line
  // applies); value: the text that could not be used (may be empty);
  // detail: what was wrong, in the words of the reader.
  InputError(std::string_view file, int32_t line, std::string_view value, std::string_view detail);

  const std::string& file() const { return file_; }
  int32_t line() const { return line_; }
  const std::string& value() const { return value_; }
  const std::string& detail() const { return detail_; }

 private:
  std::string file_;
  int32_t line_;
  std::string value_;
  std::string detail_;
};

// The text that names a place in an input file: lead, then ` "file"`,
// `, line n` (when n > 0), `, value "v"` (when given) and `: detail`.
std::string compose_input_message(std::string_view lead, std::string_view file, int32_t line,
                                  std::string_view value, std::string_view detail);

// The text of a sum of input values for a message: rounded to six decimals,
// so that the rounding of 4-byte reals does not show (0.22 + 0.58 reads
// "0.8", not "0.79999995").
std::string sum_as_text(float sum);

// Raises an InputError; the readers call this where input cannot be used.
[[noreturn]] void raise_input_error(std::string_view file, int32_t line, std::string_view value,
                                    std::string_view detail);

}  // namespace molv
