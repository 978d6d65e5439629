/*
 * Sorts a read already made into three outcomes: go on, end the database quietly, or raise an
 * input error. Nothing is kept between calls.
 */
#include "control/database_records.hpp"

#include <stdexcept>

namespace molv {

void check_database_id(const TextInput& file, const int32_t& line, const int32_t& id,
                       const int32_t& table_size, std::string_view database) {
  if (id >= 1 && id <= table_size) return;
  std::string detail(database);
  detail += " id outside the ";
  detail += database;
  detail += " database table (ids 1 to ";
  detail += std::to_string(table_size);
  detail += ")";
  raise_input_error(file.name(), line, std::to_string(id), detail);
}

void check_record_line(const TextInput& file, std::span<const FieldRange> fields,
                       std::span<const float> values) {
  // A mismatch is a mistake in the calling reader, not in the input file, hence no InputError.
  if (fields.size() != values.size())
    throw std::logic_error("a record line checked against the ranges of another");
  for (std::size_t k = 0; k < values.size(); ++k)
    check_range(file.name(), fields[k], values[k], 1, file.line_number());
}

bool record_begins(const TextInput& file, const ReadStatus& status, const int32_t& id,
                   const EndingIds& ending) {
  if (status == ReadStatus::end_of_file) return false;
  // The marker is itself negative, so without this guard an unreadable id would pass for an ending
  // under zero_or_less.
  if (id != id_not_read) {
    // An id of -3 ends the database under zero_or_less but begins a record under zero.
    const bool ends = ending == EndingIds::zero ? id == 0 : id <= 0;
    if (ends) return false;
  }
  // Must follow the id test, or unreadable text after an ending 0 would raise an error.
  file.require(status);
  return true;
}

bool record_line_read(const TextInput& file, const ReadStatus& status) {
  if (status == ReadStatus::end_of_file) return false;
  file.require(status);
  return true;
}

std::string real_as_text(const float& value) {
  char text[32];
  const int32_t n = format_real_shortest(text, value);
  // The length comes from n, so no terminator is needed.
  return std::string(text, static_cast<std::size_t>(n));
}

std::string reals_as_text(std::initializer_list<float> values) {
  std::string text;
  for (const float v : values) {
    if (!text.empty()) text += ' ';
    text += real_as_text(v);
  }
  return text;
}

}  // namespace molv
