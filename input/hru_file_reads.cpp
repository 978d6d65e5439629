/*
 * Hands check_record_reference the reader's current line, so call it before reading another line.
 */
#include "input/hru_file_reads.hpp"

namespace molv {

void check_record_number(const TextInput& file, int32_t number, RecordDatabase database,
                         const char* what) {
  check_record_reference(file.name(), file.line_number(), database, number, what);
}

}  // namespace molv
