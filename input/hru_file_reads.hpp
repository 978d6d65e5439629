// Reads and checks shared by the per-HRU readers (HRU general, management,
// groundwater and scheduled-operations files).
#pragma once

#include <cstdint>

#include "control/shared/text_io.hpp"

namespace molv {

// A month and day of month of the line just read: the month must lie in 0
// (no date: the operation is due by heat units) to 12; with a month the day
// must be one of that month (29 February counts); without one the day is
// not used but must still lie in 0 to 31. Anything else raises InputError
// naming the file, the line and the value.
void check_month_and_day(const TextInput& file, int32_t month, int32_t day);

// Raises InputError naming the file, the line just read and the number,
// unless 1 <= number <= count: a record number of a database or table that
// holds count records, named by `what` in the message.
void check_record_number(const TextInput& file, int32_t number, int32_t count, const char* what);

}  // namespace molv
