#include "input/hru_file_reads.hpp"

#include <string>

namespace molv {

void check_month_and_day(const TextInput& file, int32_t month, int32_t day) {
  static constexpr int32_t days_in_month[13] = {31, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 0 || month > 12) {
    raise_input_error(file.name(), file.line_number(), std::to_string(month),
                      "the month lies outside 0 to 12");
  }
  const int32_t first = month == 0 ? 0 : 1;
  if (day < first || day > days_in_month[month]) {
    raise_input_error(file.name(), file.line_number(), std::to_string(day),
                      month == 0 ? "the day lies outside 0 to 31"
                                 : "the day lies outside its month " + std::to_string(month));
  }
}

void check_record_number(const TextInput& file, int32_t number, int32_t count, const char* what) {
  if (number >= 1 && number <= count) return;
  raise_input_error(file.name(), file.line_number(), std::to_string(number),
                    std::string(what) + " outside 1 to " + std::to_string(count));
}

}  // namespace molv
