// Checks shared by the per-HRU readers (HRU general, management,
// groundwater and scheduled-operations files); their values' ranges stand
// in each reader's range table.
#pragma once

#include <cstdint>

#include "control/shared/text_io.hpp"

namespace molv {

// Raises InputError naming the file, the line just read and the number,
// unless 1 <= number <= count: a record number of a database or table that
// holds count records, named by `what` in the message.
void check_record_number(const TextInput& file, int32_t number, int32_t count, const char* what);

}  // namespace molv
