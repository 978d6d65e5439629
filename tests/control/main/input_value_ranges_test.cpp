// Every range table of the input readers, tried on the example watershed:
// for every field of a fixed line, a value just outside its range, written
// in its columns (or in its place among the free-form values of its line),
// ends the run with status 1 naming the file, the line and the value; and
// for each class of range of a file, the first field of the class at each
// end of its range runs (the period cut to one day).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "control/basin_parameters.hpp"
#include "control/master_control_file.hpp"
#include "control/shared/value_range.hpp"
#include "control/watershed_water_quality.hpp"
#include "input/groundwater_file.hpp"
#include "input/subbasin_file.hpp"
#include "input/watershed_configuration.hpp"
#include "tests/example_run_directory.hpp"

using molv::FieldRange;
using molv::ValueRange;

namespace {

// One kind of input file: the example file (of the configuration laid over
// the example, "" for none) whose fields are edited, and its range table.
struct RangedFile {
  const char* kind;
  const char* variant;
  const char* file;
  std::span<const FieldRange> (*ranges)();
};

// The kind's name in a test's parameter line.
void PrintTo(const RangedFile& f, std::ostream* os) { *os << f.kind << " (" << f.file << ")"; }

const RangedFile ranged_files[] = {
    {"GroundwaterFile", "", "sub1.gwat", molv::groundwater_file_ranges},
    {"SubbasinFile", "", "sub2.subb", molv::subbasin_file_ranges},
    {"BasinFile", "", "brenlow.bas", molv::basin_parameter_ranges},
    {"MasterControlFile", "", "file.cio", molv::master_control_file_ranges},
    {"WatershedWaterQualityFile", "", "watershed.wq", molv::watershed_water_quality_ranges},
};

// The master control file's lines of the period: a run of one day.
constexpr int years_line = 8;
constexpr int last_day_line = 11;

struct Trial {
  std::string text;     // as written into the field
  std::string message;  // the value as the message gives it
};

// A real as written into a field: with its decimal point, which a
// fixed-column field without one would place by its implied decimals ("101"
// in a field of one decimal reads as 10.1).
std::string with_decimal_point(const std::string& text) {
  if (text.find('.') != std::string::npos) return text;
  const std::size_t exponent = text.find_first_of("eE");
  if (exponent == std::string::npos) return text + ".";
  return text.substr(0, exponent) + "." + text.substr(exponent);
}

// A value just outside the low or the high end of the range, as written
// into a field of `width` columns (0: free-form).
Trial just_outside(const ValueRange& r, bool below) {
  const float end = below ? r.low : r.high;
  char buf[40];
  if (below && end == FLT_MIN) return {"0", "0"};  // greater than 0: 0 itself lies outside
  if (r.whole) {
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(end) + (below ? -1 : 1));
    return {buf, buf};
  }
  // A hundredth beyond the end, or a hundredth of the end itself when it is
  // large.
  const float step = std::max(0.01f, std::fabs(end) * 0.01f);
  const float v = below ? end - step : end + step;
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return {with_decimal_point(buf), buf};
}

Trial at_end(const ValueRange& r, bool low) {
  const float end = low ? r.low : r.high;
  char buf[40];
  if (r.whole) {
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(end));
    return {buf, buf};
  }
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(end));
  return {with_decimal_point(buf), buf};
}

bool has_low(const ValueRange& r) { return r.low > -FLT_MAX; }
// A range that holds its low end (not "greater than 0").
bool holds_low(const ValueRange& r) { return has_low(r) && r.low != FLT_MIN; }
bool has_high(const ValueRange& r) { return r.high < FLT_MAX; }

class InputValueRanges : public molv::testing::ExampleRunDirectory,
                         public ::testing::WithParamInterface<RangedFile> {
 protected:
  // The text of line `n` (from 1) of a file, and the file with it replaced.
  static std::string line_of(const std::string& text, int n, std::size_t& begin, std::size_t& end) {
    begin = 0;
    for (int l = 1; l < n; ++l) {
      begin = text.find('\n', begin);
      if (begin == std::string::npos) return {};
      ++begin;
    }
    end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    return text.substr(begin, end - begin);
  }

  // Writes `value` into the field's place on its line: right-aligned in its
  // columns (the item-th value of a repeated field), or in place of the
  // position-th free-form value.
  ::testing::AssertionResult write_field(const std::string& file, const FieldRange& f,
                                         const std::string& value, int item = 1) {
    std::string text = read_file(file);
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string line = line_of(text, f.line, begin, end);
    if (begin >= text.size() && line.empty())
      return ::testing::AssertionFailure() << file << " has no line " << f.line;
    if (f.column > 0) {
      const auto first = static_cast<std::size_t>(f.column - 1 + (item - 1) * f.width);
      const auto width = static_cast<std::size_t>(f.width);
      if (value.size() > width)
        return ::testing::AssertionFailure() << value << " is wider than " << f.width;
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
        if (++place == f.position + item - 1) {
          line.replace(at, stop - at, value);
          found = true;
          break;
        }
        at = stop;
      }
      if (!found)
        return ::testing::AssertionFailure()
               << file << " line " << f.line << " has no value " << f.position;
    }
    text.replace(begin, end - begin, line);
    write_file(file, text);
    return ::testing::AssertionSuccess();
  }

  void cut_period_to_one_day() {
    const FieldRange years = molv::free_form_field(years_line, "", molv::value_range::any);
    const FieldRange last_day = molv::free_form_field(last_day_line, "", molv::value_range::any);
    ASSERT_TRUE(write_field("file.cio", years, "1"));
    ASSERT_TRUE(write_field("file.cio", last_day, "1"));
  }
};

// Every field with a bounded range: the value just beyond each bound is
// refused, named with the file and the line.
TEST_P(InputValueRanges, AValueJustOutsideEachFieldsRangeIsRefused) {
  const RangedFile& kind = GetParam();
  for (const FieldRange& f : kind.ranges()) {
    if (f.line <= 0) continue;  // fields of repeated records have cases of their own
    for (const bool below : {true, false}) {
      if (below ? !has_low(f.range) : !has_high(f.range)) continue;
      const Trial t = just_outside(f.range, below);
      copy_example(kind.variant);
      ASSERT_TRUE(write_field(kind.file, f, t.text)) << f.what;
      EXPECT_EQ(run_molv(), 1) << kind.file << " line " << f.line << " " << t.text << "\n"
                               << console_;
      const std::string place = std::string("\"") + kind.file + "\", line " +
                                std::to_string(f.line) + ", value \"" + t.message + "\"";
      EXPECT_NE(console_.find(place), std::string::npos)
          << f.what << ": expected " << place << " in\n"
          << console_;
      EXPECT_NE(console_.find(f.range.allowed), std::string::npos) << console_;
    }
  }
}

// For each class of range of the file (the first field of the class), each
// end of the range runs.
TEST_P(InputValueRanges, EachEndOfEachClassOfRangeRuns) {
  const RangedFile& kind = GetParam();
  std::vector<std::string> classes_seen;
  for (const FieldRange& f : kind.ranges()) {
    if (f.line <= 0 || (!has_low(f.range) && !has_high(f.range))) continue;
    const std::string cls = f.range.allowed;
    bool seen = false;
    for (const std::string& c : classes_seen) seen = seen || c == cls;
    if (seen) continue;
    classes_seen.push_back(cls);
    for (const bool low : {true, false}) {
      if (low ? !holds_low(f.range) : !has_high(f.range)) continue;
      const Trial t = at_end(f.range, low);
      copy_example(kind.variant);
      cut_period_to_one_day();
      ASSERT_TRUE(write_field(kind.file, f, t.text)) << f.what;
      record_inputs();
      EXPECT_EQ(run_molv(), 0) << kind.file << " line " << f.line << " " << t.text << "\n"
                               << console_;
      expect_inputs_kept_and_no_non_finite_numbers();
    }
  }
  EXPECT_FALSE(classes_seen.empty()) << kind.kind << " has no bounded field";
}

// The values of the configuration's command lines repeat over its lines:
// each is refused on the line of the command that holds it.
class CommandLineRanges : public InputValueRanges {};

TEST_F(CommandLineRanges, AValueOutsideItsRangeIsRefusedOnItsCommandsLine) {
  const std::span<const FieldRange> fields = molv::watershed_configuration_ranges();
  struct Case {
    int line;
    std::size_t field;  // its place in the table
    const char* text;
    const char* message;
  };
  // The monthly record of line 12 and the route of reach 1 on line 15.
  const Case cases[] = {
      {12, 0, "-1.0",
       "\"brenlow.cfg\", line 12, value \"-1\": the drainage area of the record's location, km2 "
       "(columns 41-46) must be 0 or more"},
      {15, 1, "1.5",
       "\"brenlow.cfg\", line 15, value \"1.5\": the fraction of the reach's inflow spread over "
       "its subbasin (columns 41-46) must be a fraction from 0 to 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    FieldRange f = fields[c.field];
    f.line = c.line;
    copy_example("");
    ASSERT_TRUE(write_field("brenlow.cfg", f, c.text));
    EXPECT_EQ(run_molv(), 1) << console_;
    EXPECT_NE(console_.find(c.message), std::string::npos) << console_;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRangeTable, InputValueRanges, ::testing::ValuesIn(ranged_files),
                         [](const ::testing::TestParamInfo<RangedFile>& p) {
                           return std::string(p.param.kind);
                         });

}  // namespace
