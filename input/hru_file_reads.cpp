#include "input/hru_file_reads.hpp"

#include <string>

namespace molv {

void check_record_number(const TextInput& file, int32_t number, int32_t count, const char* what) {
  if (number >= 1 && number <= count) return;
  raise_input_error(file.name(), file.line_number(), std::to_string(number),
                    std::string(what) + " outside 1 to " + std::to_string(count));
}

}  // namespace molv
