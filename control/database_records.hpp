// What the database readers (plant, tillage, pesticide, fertilizer, urban,
// septic) share: the check of a record's id against the table it is stored
// in and of a record line's values against the ranges of their fields, the reading of a record line
// that tells the end of the file apart from a value that cannot be converted, and the text of a
// value for an input-error message.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "common/text_io.hpp"
#include "common/value_range.hpp"

namespace molv {

// Raises InputError naming the database file, the record line and the id
// when `id` does not lie within 1 to `table_size`, the extent of the arrays
// the record is stored in. `database` names the kind of record
// ("plant", "pesticide", ...).
void check_database_id(const TextInput& file, const int32_t& line, const int32_t& id,
                       const int32_t& table_size, std::string_view database);

// The value a record id holds before the first line of the record is read,
// to tell an id that was read from one that could not be.
inline constexpr int32_t id_not_read = std::numeric_limits<int32_t>::min();

// Which ids end a database: 0 only, or (the plant database) 0 and below.
enum class EndingIds { zero, zero_or_less };

// After the read of the first line of a record, which starts with its id
// (set to id_not_read before the read): true when a record begins there;
// false at the end of the file or at an id that ends the database, whatever
// follows the id on its line (the rest of that record is not read). Any
// other value that cannot be converted raises InputError naming the file,
// the line and the value.
bool record_begins(const TextInput& file, const ReadStatus& status, const int32_t& id,
                   const EndingIds& ending);

// The status of one read of a record line: true when the line was read,
// false at the end of the file (which ends a database quietly); a value that
// cannot be converted raises InputError naming the file, the line and the
// value (a blank fixed-column field is still 0).
bool record_line_read(const TextInput& file, const ReadStatus& status);

// Holds the values just read from a record line to the ranges of their
// fields (the k-th value to fields[k]), naming the line read; as many
// fields as values.
void check_record_line(const TextInput& file, std::span<const FieldRange> fields,
                       std::span<const float> values);

// The shortest text that reads back as the same value ("0.95"), and several
// such texts separated by blanks, for the value of an input-error message.
std::string real_as_text(const float& value);
std::string reals_as_text(std::initializer_list<float> values);

}  // namespace molv
