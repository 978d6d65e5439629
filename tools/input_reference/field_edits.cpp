/*
 * Turns the rows of a range table into edits of an input file's text. placed_fields first gives
 * the fields a usable line, because write_field takes the line from the FieldRange as it stands.
 * The value functions return a pair: the text to write and the form in which a message is expected
 * to show it. write_field then puts the text over the old value and reports failure through its
 * return value, not by an exception.
 */
#include "tools/input_reference/field_edits.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <span>

namespace molv {

// "101" becomes "101." and "1e+06" becomes "1.e+06": the point has to stand before the exponent,
// since one added at the end would not be a number.
std::string with_decimal_point(const std::string& text) {
  if (text.find('.') != std::string::npos) return text;
  const std::size_t exponent = text.find_first_of("eE");
  if (exponent == std::string::npos) return text + ".";
  return text.substr(0, exponent) + "." + text.substr(exponent);
}

FieldValue value_just_outside(const ValueRange& r, bool below) {
  const float end = below ? r.low : r.high;
  char buf[40];
  if (below && end == FLT_MIN) return {"0", "0"};  // greater than 0: 0 itself lies outside
  if (r.whole) {
    // Whole ends step by one: a low end of 1 gives "0", a high end of 12 gives "13".
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(end) + (below ? -1 : 1));
    return {buf, buf};
  }
  // A hundredth beyond the end, or a hundredth of the end itself when it is
  // large.
  const float step = std::max(0.01f, std::fabs(end) * 0.01f);
  // An end of 100 moves by 1 to 101; an end of 0.5 moves by the floor of 0.01 to 0.51, as a
  // hundredth of it would be only 0.005.
  const float v = below ? end - step : end + step;
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  // A message gives a whole value of up to nine digits in full (1010000).
  char whole[40];
  // "%g" keeps six significant digits and turns to an exponent from a million on, so 1010000 would
  // read 1.01e+06 without this case.
  if (std::fabs(v) < 1.0e9f && v == std::trunc(v))
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(v));
  else
    std::snprintf(whole, sizeof whole, "%s", buf);
  return {with_decimal_point(buf), whole};
}

FieldValue value_written(const ValueRange& r, float v) {
  char buf[40];
  if (r.whole) {
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    return {buf, buf};
  }
  // Values that need more than six significant digits are rounded here: 1234567 is written as
  // 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return {with_decimal_point(buf), buf};
}

FieldValue value_at_end(const ValueRange& r, bool low) {
  return value_written(r, low ? r.low : r.high);
}

namespace {

// The field on the line where it is edited: its own, or the record line of
// its kind for a field of a repeated record.
FieldRange at_its_line(const FieldRange& f, const InputFileKind& kind) {
  FieldRange at = f;
  if (at.line <= 0) at.line = kind.record_line;
  return at;
}

}  // namespace

std::vector<FieldRange> placed_fields(const InputFileKind& kind) {
  const std::span<const FieldRange> fields = kind.ranges();
  const std::vector<int> lines =
      kind.field_lines != nullptr ? kind.field_lines() : std::vector<int>{};
  std::vector<FieldRange> placed;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    FieldRange f = at_its_line(fields[k], kind);
    // The kind's list replaces the record line only for a field without a line of its own; fields
    // beyond the end of the list keep the record line.
    if (k < lines.size() && fields[k].line <= 0) f.line = lines[k];
    bool beside = false;
    for (const int line : kind.lines_used_beside_others) beside = beside || f.line == line;
    // A line of 0, from the table or from the kind's list, leaves the field out.
    if (f.line > 0 && !beside) placed.push_back(f);
  }
  return placed;
}

std::string line_of(const std::string& text, int n, std::size_t& begin, std::size_t& end) {
  begin = 0;
  for (int l = 1; l < n; ++l) {
    begin = text.find('\n', begin);
    if (begin == std::string::npos) {
      begin = text.size();
      end = text.size();
      return {};
    }
    ++begin;
  }
  end = text.find('\n', begin);
  if (end == std::string::npos) end = text.size();
  return text.substr(begin, end - begin);
}

std::string write_field(std::string& text, const FieldRange& f, const std::string& value,
                        int item) {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string line = line_of(text, f.line, begin, end);
  // The empty piece after the closing newline counts as no line, while a blank line further up
  // begins before the end of the text and can be edited.
  if (begin >= text.size() && line.empty()) return "the file has no line " + std::to_string(f.line);
  if (f.column > 0) {
    // Column 28, width 12 and item 3 give 28 - 1 + 24 = 51, counted from 0.
    const auto first = static_cast<std::size_t>(f.column - 1 + (item - 1) * f.width);
    const auto width = static_cast<std::size_t>(f.width);
    if (value.size() > width) return value + " is wider than " + std::to_string(f.width);
    // A short line is filled with blanks first, so that the replacement has its full width to work
    // on.
    if (line.size() < first + width) line.resize(first + width, ' ');
    line.replace(first, width, std::string(width - value.size(), ' ') + value);
  } else {
    const auto separator = [](char c) { return c == ' ' || c == '\t' || c == ','; };
    std::size_t at = 0;
    int place = 0;
    bool found = false;
    while (at < line.size()) {
      while (at < line.size() && separator(line[at])) ++at;
      if (at >= line.size()) break;
      std::size_t stop = at;
      while (stop < line.size() && !separator(line[stop])) ++stop;
      // A run of separators counts as one, so two commas in a row do not make an empty value.
      // Position 1 with item 3 is the third value.
      if (++place == f.position + item - 1) {
        line.replace(at, stop - at, value);
        found = true;
        break;
      }
      at = stop;
    }
    if (!found)
      return "line " + std::to_string(f.line) + " has no value " + std::to_string(f.position);
  }
  // The text is changed only here, after the failing cases have returned, so a refused edit leaves
  // it as it was.
  text.replace(begin, end - begin, line);
  return "";
}

}  // namespace molv
