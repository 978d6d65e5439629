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

#include "control/shared/value_range.hpp"
#include "input/groundwater_file.hpp"
#include "input/management_file.hpp"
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
    {"ManagementFileHeader", "", "hru3.mgmt", molv::management_file_ranges},
};

// The master control file's lines of the period: a run of one day.
constexpr int years_line = 8;
constexpr int last_day_line = 11;

struct Trial {
  std::string text;     // as written into the field
  std::string message;  // the value as the message gives it
};

// A value just outside the low or the high end of the range, as written
// into a field of `width` columns (0: free-form).
Trial just_outside(const ValueRange& r, bool below) {
  const float end = below ? r.low : r.high;
  char buf[40];
  if (r.whole) {
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(end) + (below ? -1 : 1));
    return {buf, buf};
  }
  // A hundredth beyond the end, or a hundredth of the end itself when it is
  // large.
  const float step = std::max(0.01f, std::fabs(end) * 0.01f);
  const float v = below ? end - step : end + step;
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return {buf, buf};
}

Trial at_end(const ValueRange& r, bool low) {
  const float end = low ? r.low : r.high;
  char buf[40];
  if (r.whole)
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(end));
  else
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(end));
  return {buf, buf};
}

bool has_low(const ValueRange& r) { return r.low > -FLT_MAX; }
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
      if (low ? !has_low(f.range) : !has_high(f.range)) continue;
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

INSTANTIATE_TEST_SUITE_P(EveryRangeTable, InputValueRanges, ::testing::ValuesIn(ranged_files),
                         [](const ::testing::TestParamInfo<RangedFile>& p) {
                           return std::string(p.param.kind);
                         });

// Fields of the records repeated over lines (management operations,
// practice records), edited in the example's files: a value outside its
// range is refused naming the file, the line, the value, the field's
// columns and its range; a value at an end of its range runs (one day).
class RepeatedRecordRanges : public InputValueRanges {};

TEST_F(RepeatedRecordRanges, EachKindOfRecordHoldsItsFieldsToTheirRanges) {
  struct Case {
    const char* file;
    int line;
    int column;
    int width;
    const char* text;
    const char* message;  // "": the run ends with status 0
  };
  const Case cases[] = {
      // Management operations: the date, then fields of each kind of line.
      {"hru3.mgmt", 31, 2, 2, "13",
       "\"hru3.mgmt\", line 31, value \"13\": the month of the operation (columns 2-3) must be "
       "a month from 1 to 12, or 0 (scheduled by heat units)"},
      {"hru3.mgmt", 32, 5, 2, "31",
       "\"hru3.mgmt\", line 32, value \"31\": the day of the operation (columns 5-6) must be a "
       "day of April, from 1 to 30"},
      {"hru3.mgmt", 31, 45, 6, "1.50",
       "\"hru3.mgmt\", line 31, value \"1.5\": the fraction of the fertilizer applied to the "
       "top 10 mm (1e-6 or less: 0.2) (columns 45-50) must be a fraction up to 1"},
      {"hru5.mgmt", 31, 29, 2, "-5",
       "\"hru5.mgmt\", line 31, value \"-5\": the age of the trees planted, years (columns "
       "29-30) must be a whole number, 0 or more"},
      {"hru5.mgmt", 31, 52, 11, "-1.0",
       "\"hru5.mgmt\", line 31, value \"-1\": the biomass at planting, kg/ha (columns 52-62) "
       "must be 0 or more"},
      {"hru3.mgmt", 37, 76, 5, "101.0",
       "\"hru3.mgmt\", line 37, value \"101\": the curve number II from the planting on (0 or "
       "less: unchanged) (columns 76-80) must be a curve number up to 100"},
      {"hru3.mgmt", 33, 32, 12, "101.0",
       "\"hru3.mgmt\", line 33, value \"101\": the curve number II from the harvest on"},
      {"hru3.mgmt", 34, 32, 12, "120.0",
       "\"hru3.mgmt\", line 34, value \"120\": the curve number II from the tillage on"},
      {"hru2.mgmt", 37, 52, 11, "1.5",
       "\"hru2.mgmt\", line 37, value \"1.5\": the irrigation efficiency (below 1e-6: 1) "
       "(columns 52-62) must be a fraction up to 1"},
      {"hru2.mgmt", 37, 64, 4, "1.10",
       "\"hru2.mgmt\", line 37, value \"1.1\": the fraction of the irrigation water that runs "
       "off (columns 64-67) must be a fraction from 0 to 1"},
      {"hru4.mgmt", 33, 32, 12, "1.20",
       "\"hru4.mgmt\", line 33, value \"1.2\": the harvest efficiency (0 or less: 1) (columns "
       "32-43) must be a fraction up to 1"},
      {"hru4.mgmt", 35, 20, 4, "0",
       "\"hru4.mgmt\", line 35, value \"0\": the number of days of the grazing (columns 20-23) "
       "must be 1 or more"},
      {"hru4.mgmt", 35, 45, 6, "-8.00",
       "\"hru4.mgmt\", line 35, value \"-8\": the biomass trampled per day of grazing, kg/ha "
       "(columns 45-50) must be 0 or more"},
      {"hru4.mgmt", 32, 20, 4, "3",
       "\"hru4.mgmt\", line 32, value \"3\": the automatic irrigation trigger"},
      {"hru4.mgmt", 32, 45, 6, "-0.80",
       "\"hru4.mgmt\", line 32, value \"-0.8\": the automatic irrigation efficiency (0 and "
       "above 1: 1) (columns 45-50) must be 0 or more"},
      {"hru1.mgmt", 36, 32, 12, "1.50",
       "\"hru1.mgmt\", line 36, value \"1.5\": the nitrogen stress factor below which "
       "fertilizer is applied (0 or less: none is) (columns 32-43) must be a stress factor up to "
       "1"},
      {"hru1.mgmt", 36, 69, 6, "1.20",
       "\"hru1.mgmt\", line 36, value \"1.2\": the fraction of the fertilizer applied to the "
       "top 10 mm (1e-6 or less: 0.2) (columns 69-74)"},
      {"hru6.mgmt", 33, 32, 12, "1.60",
       "\"hru6.mgmt\", line 33, value \"1.6\": the removal efficiency of the sweeper (columns "
       "32-43) must be a fraction from 0 to 1"},
      {"hru1.mgmt", 31, 20, 4, "2",
       "\"hru1.mgmt\", line 31, value \"2\": the impoundment flag of the release/impound "
       "operation (columns 20-23) must be 0 or 1"},
      {"hru7.mgmt", 33, 25, 3, "0",
       "\"hru7.mgmt\", line 33, value \"0\": the number of days of the continuous pesticide "
       "application (columns 25-27) must be 1 or more"},
      {"hru7.mgmt", 31, 32, 12, "1.40",
       "\"hru7.mgmt\", line 31, value \"1.4\": the fraction of the plant and residue left by "
       "a burn (columns 32-43) must be a fraction from 0 to 1"},
      // Practice records.
      {"hru3.prac", 2, 2, 2, "13",
       "\"hru3.prac\", line 2, value \"13\": the month of the practice record (columns 2-3) "
       "must be a month from 1 to 12, or 0 (no date)"},
      {"hru3.prac", 2, 5, 2, "31",
       "\"hru3.prac\", line 2, value \"31\": the day of the practice record (columns 5-6) "
       "must be a day of April, from 1 to 30"},
      {"hru3.prac", 2, 49, 6, "1.50",
       "\"hru3.prac\", line 2, value \"1.5\": the USLE P factor with the contouring (columns "
       "49-54) must be a factor from 0 to 1"},
      {"hru3.prac", 2, 36, 12, "101.0",
       "\"hru3.prac\", line 2, value \"101\": the curve number II with the contouring (kept "
       "within 35 to 98) (columns 36-47) must be a curve number from 0 to 100"},
      {"hru3.prac", 4, 56, 11, "-30.0",
       "\"hru3.prac\", line 4, value \"-30\": the width of the waterway, m (columns 56-66) "
       "must be 0 or more"},
      // The ends of the ranges run.
      {"hru3.mgmt", 31, 45, 6, "1.00", ""},
      {"hru5.mgmt", 31, 29, 2, "0", ""},
      {"hru3.mgmt", 37, 76, 5, "100.0", ""},
      {"hru2.mgmt", 37, 64, 4, "1.00", ""},
      {"hru4.mgmt", 35, 20, 4, "1", ""},
      {"hru1.mgmt", 31, 20, 4, "0", ""},
      {"hru3.mgmt", 31, 2, 2, "0", ""},
      {"hru3.prac", 2, 49, 6, "1.00", ""},
      {"hru3.prac", 2, 36, 12, "0.0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " line " + std::to_string(c.line) + " columns " +
                 std::to_string(c.column) + ": " + c.text);
    copy_example();
    const bool runs = *c.message == '\0';
    if (runs) cut_period_to_one_day();
    const FieldRange f = molv::fixed_field(c.line, c.column, c.width, "", molv::value_range::any);
    ASSERT_TRUE(write_field(c.file, f, c.text));
    record_inputs();
    if (runs) {
      EXPECT_EQ(run_molv(), 0) << console_;
      expect_inputs_kept_and_no_non_finite_numbers();
    } else {
      EXPECT_EQ(run_molv(), 1) << console_;
      EXPECT_NE(console_.find(c.message), std::string::npos) << console_;
      expect_inputs_unchanged();
    }
  }
}

}  // namespace
