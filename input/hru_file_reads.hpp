// Reads and checks shared by the per-HRU readers (HRU general, management,
// groundwater and scheduled-operations files).
#pragma once

#include <cstdint>

#include "control/shared/text_io.hpp"

namespace molv {

// One free-form value from the next line of a part of a file that may end
// early: false at the end of the file (the value keeps what it held); a
// value that cannot be read is passed over (it keeps what it held) with a
// warning to "input.std", and reading goes on with the next line.
bool read_optional_value(TextInput& file, float& value);

// Passes over the next line of a part of a file that may end early; false
// at the end of the file.
bool skip_optional_line(TextInput& file);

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
