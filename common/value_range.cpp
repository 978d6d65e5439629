/*
 * Holds values read from input files to the ranges of their fields and ends the run at the first
 * one outside. The check_range overloads test a single value with in_range and leave a failure to
 * refuse, which words the message and raises the error; check_ranges repeats the real-valued check
 * along a line. check_day_of_month makes the plain range check first and then compares the day
 * with the length of its month.
 */
#include "common/value_range.hpp"

#include <array>

#include "common/input_error.hpp"
#include "common/text_format.hpp"

namespace molv {

namespace {

std::string real_text(float v) {
  char buf[40];
  const int32_t n = format_real_shortest(buf, v);
  return std::string(buf, static_cast<std::size_t>(n));
}

[[noreturn]] void refuse(std::string_view file, const FieldRange& field, std::string_view value,
                         int32_t item, int32_t line) {
  std::string detail = field.what;
  const std::string place = field_place_text(field, item);
  if (!place.empty()) detail += " (" + place + ")";
  detail += " must be ";
  detail += field.range.allowed;
  raise_input_error(file, line > 0 ? line : field.line, value, detail);
}

}  // namespace

std::string field_place_text(const FieldRange& field, int32_t item) {
  if (field.column > 0 && field.width > 0) {
    // Items count from 1, so the first adds no offset: with column 17 and width 8, item 3 starts
    // at 17 + 2 * 8 = 33 and the text is "columns 33-40".
    const int32_t first = field.column + (item - 1) * field.width;
    return "columns " + std::to_string(first) + "-" + std::to_string(first + field.width - 1);
  }
  const int32_t place = field.position + item - 1;
  // Position 2 with item 2 gives place 3. Place 1 yields an empty text, and the callers then leave
  // out the brackets.
  if (place > 1) return "value " + std::to_string(place) + " of the line";
  return {};
}

void check_range(std::string_view file, const FieldRange& field, float value, int32_t item,
                 int32_t line) {
  if (!in_range(field.range, value)) refuse(file, field, real_text(value), item, line);
}

void check_range(std::string_view file, const FieldRange& field, int32_t value, int32_t item,
                 int32_t line) {
  // Integers of input files are counts, codes, days and years: far below
  // the 2^24 up to which a float holds every integer.
  const auto v = static_cast<float>(value);
  // The message takes the integer itself rather than its float copy, so it shows every digit that
  // was read.
  if (!in_range(field.range, v)) refuse(file, field, std::to_string(value), item, line);
}

void check_ranges(std::string_view file, const FieldRange& field, std::span<const float> values,
                  int32_t line) {
  int32_t item = 1;
  for (const float v : values) check_range(file, field, v, item++, line);
}

void check_day_of_month(std::string_view file, const FieldRange& day_field, int32_t month,
                        int32_t day, int32_t line) {
  static constexpr std::array<int32_t, 12> days_in_month = {31, 29, 31, 30, 31, 30,
                                                            31, 31, 30, 31, 30, 31};
  // Comes before the look at the month, so a day outside the field's own range is refused even
  // when the month is of no use.
  check_range(file, day_field, day, 1, line);
  // Such a month would index outside the tables below, so no month length is compared.
  if (month < 1 || month > 12) return;
  const int32_t last = days_in_month[static_cast<std::size_t>(month - 1)];
  // Day 31 passes a field range of 1 to 31 but is refused for month 4, where `last` is 30; in
  // month 2, day 29 passes and day 30 does not.
  if (day > last) {
    static constexpr std::array<const char*, 12> names = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    std::string detail = day_field.what;
    const std::string place = field_place_text(day_field);
    if (!place.empty()) detail += " (" + place + ")";
    detail += " must be a day of ";
    detail += names[static_cast<std::size_t>(month - 1)];
    detail += ", from 1 to " + std::to_string(last);
    raise_input_error(file, line > 0 ? line : day_field.line, std::to_string(day), detail);
  }
}

}  // namespace molv
