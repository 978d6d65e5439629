// Checks shared by the per-HRU readers (HRU general, management,
// groundwater and scheduled-operations files); their values' ranges stand
// in each reader's range table.
#pragma once

#include <cstdint>

#include "common/record_references.hpp"
#include "common/text_io.hpp"

namespace molv {

// Raises InputError naming the file, the line just read and the number,
// and the database with the records it holds, unless the database holds
// record `number`; `what` names the number in the message.
void check_record_number(const TextInput& file, int32_t number, RecordDatabase database,
                         const char* what);

}  // namespace molv
