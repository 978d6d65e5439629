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

#include "control/management_databases.hpp"
#include "control/plant_database.hpp"
#include "control/shared/value_range.hpp"
#include "control/urban_septic_databases.hpp"
#include "input/groundwater_file.hpp"
#include "input/reach_files.hpp"
#include "input/record_files.hpp"
#include "input/reservoir_files.hpp"
#include "tests/example_run_directory.hpp"

using molv::FieldRange;
using molv::ValueRange;

namespace {

// One kind of input file: the example file (of the configuration laid over
// the example, "" for none) whose fields are edited, and its range table.
// The fields of a record that repeats over lines (line 0 in the table) are
// edited on `record_line` of the example, when given (a record of several
// lines has an entry per line of the record, with that line's fields).
struct RangedFile {
  const char* kind;
  const char* variant;
  const char* file;
  std::span<const FieldRange> (*ranges)();
  int record_line = 0;
};

// The kind's name in a test's parameter line.
void PrintTo(const RangedFile& f, std::ostream* os) { *os << f.kind << " (" << f.file << ")"; }

const RangedFile ranged_files[] = {
    {"GroundwaterFile", "", "sub1.gwat", molv::groundwater_file_ranges},
    {"ReachFile", "", "reach1.chan", molv::reach_file_ranges},
    {"StreamWaterQualityFile", "", "stream.wq", molv::stream_water_quality_file_ranges},
    {"ReservoirFile", "", "millpond.resv", molv::reservoir_file_ranges},
    {"LakeWaterQualityFile", "", "millpond.wq", molv::lake_water_quality_file_ranges},
    {"ConstantRecordFile", "", "sewage.cnst", molv::constant_record_file_ranges},
    // the open-water record for its type and growth line (the points of a
    // growing plant's leaf-area curve lie strictly within 0 and 1), the
    // deciduous forest for the other lines
    {"PlantDatabaseLine1", "", "plants.db", [] { return molv::plant_database_ranges(1); }, 31},
    {"PlantDatabaseLine2", "", "plants.db", [] { return molv::plant_database_ranges(2); }, 32},
    {"PlantDatabaseLine3", "", "plants.db", [] { return molv::plant_database_ranges(3); }, 23},
    {"PlantDatabaseLine4", "", "plants.db", [] { return molv::plant_database_ranges(4); }, 24},
    {"PlantDatabaseLine5", "", "plants.db", [] { return molv::plant_database_ranges(5); }, 25},
    {"TillageDatabase", "", "tillage.db", molv::tillage_database_ranges, 4},
    {"PesticideDatabase", "", "pesticide.db", molv::pesticide_database_ranges, 1},
    {"FertilizerDatabase", "", "fertilizer.db", molv::fertilizer_database_ranges, 4},
    // the urban land type of HRU 6 and the septic systems of HRU 7 (the
    // urban record's first line and the septic record's first line hold no
    // bounded field)
    {"UrbanDatabaseLine2", "", "urban.db", [] { return molv::urban_database_ranges(2); }, 4},
    {"SepticDatabaseLine2", "", "septic.db", [] { return molv::septic_database_ranges(2); }, 6},
    {"SepticDatabaseLine3", "", "septic.db", [] { return molv::septic_database_ranges(3); }, 7},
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

// The field on the line where it is edited: its own, or the record line of
// its kind for a field of a repeated record.
FieldRange at_its_line(const FieldRange& f, const RangedFile& kind) {
  FieldRange at = f;
  if (at.line <= 0) at.line = kind.record_line;
  return at;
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
  for (const FieldRange& field : kind.ranges()) {
    const FieldRange f = at_its_line(field, kind);
    if (f.line <= 0) continue;  // repeated records without a record line: cases of their own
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
  for (const FieldRange& field : kind.ranges()) {
    const FieldRange f = at_its_line(field, kind);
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

// Rows of records that repeat over lines (a load a day, a month or a year):
// each row's values are held to the same ranges, whether the row is read
// before the first day or on its day.
TEST_F(InputValueRanges, RowsOfRepeatedRecordsAreHeldToTheirRanges) {
  struct Case {
    const char* file;
    int line;
    int position;  // of the value on its line
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {"creamery.mon", 21, 7, "-1.4",
       "\"creamery.mon\", line 21, value \"-1.4\": the nitrate N load, kg/day (value 7 of the "
       "line) must be 0 or more"},
      {"creamery.mon", 19, 1, "13",
       "\"creamery.mon\", line 19, value \"13\": the month of the row must be a month from 1 to "
       "12"},
      {"hatchery.ann", 8, 2, "-5",
       "\"hatchery.ann\", line 8, value \"-5\": the water load, m3/day (value 2 of the line) must "
       "be 0 or more"},
      // Read on its day, during the run.
      {"sorrel.day", 8, 4, "-0.01",
       "\"sorrel.day\", line 8, value \"-0.01\": the sediment load, t/day (value 4 of the line) "
       "must be 0 or more"},
      {"headwater.inf", 11, 8, "-0.2",
       "\"headwater.inf\", line 11, value \"-0.2\": the mineral P load, kg/day (value 8 of the "
       "line) must be 0 or more"},
  };
  for (const Case& c : cases) {
    copy_example();
    ASSERT_TRUE(write_field(
        c.file, molv::free_form_field(c.line, "", molv::value_range::any, c.position), c.value));
    EXPECT_EQ(run_molv(), 1) << c.file << "\n" << console_;
    EXPECT_NE(console_.find(c.message), std::string::npos) << c.message << "\n" << console_;
  }
}

// The database records repeat over the lines of their file: a value outside
// its range is refused naming the line it was written on, in the first
// record and in later ones, on each kind of line of a record of several.
class RepeatedRecordRanges : public InputValueRanges {};

TEST_F(RepeatedRecordRanges, AValueOutsideItsRangeIsRefusedOnItsRecordsLine) {
  using molv::fixed_field;
  using molv::free_form_field;
  constexpr ValueRange any = molv::value_range::any;
  struct Case {
    const char* file;
    FieldRange field;  // where the value is written
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"tillage.db", fixed_field(4, 25, 8, "", any), "1.500",
       "\"tillage.db\", line 4, value \"1.5\": the mixing efficiency of the implement (columns "
       "25-32) must be a fraction from 0 to 1"},
      {"pesticide.db", fixed_field(1, 52, 5, "", any), "1.50",
       "\"pesticide.db\", line 1, value \"1.5\": the application efficiency of the pesticide"},
      {"pesticide.db", fixed_field(3, 31, 5, "", any), "-0.10",
       "\"pesticide.db\", line 3, value \"-0.1\": the fraction of the pesticide washed off the "
       "foliage (columns 31-35) must be a fraction from 0 to 1"},
      {"fertilizer.db", fixed_field(1, 38, 8, "", any), "1.200",
       "\"fertilizer.db\", line 1, value \"1.2\": the organic phosphorus fraction of the "
       "fertilizer (columns 38-45) must be a fraction from 0 to 1"},
      {"fertilizer.db", fixed_field(5, 54, 8, "", any), "-10.0",
       "\"fertilizer.db\", line 5, value \"-10\": the persistent bacteria in the fertilizer "
       "(columns 54-61) must be 0 or more"},
      {"plants.db", free_form_field(2, "", any, 2), "-0.5",
       "\"plants.db\", line 2, value \"-0.5\": the potential harvest index (above 1.001: from "
       "the whole biomass) (value 2 of the line) must be 0 or more"},
      {"plants.db", fixed_field(5, 1, 8, "", any), "-0.100",
       "\"plants.db\", line 5, value \"-0.1\": the fraction of a tree stand's biomass falling "
       "at dormancy (columns 1-8) must be a fraction from 0 to 1"},
      {"plants.db", free_form_field(8, "", any, 5), "1.2",
       "\"plants.db\", line 8, value \"1.2\": the nitrogen fraction of the biomass at "
       "emergence (value 5 of the line) must be a fraction from 0 to 1"},
      {"plants.db", free_form_field(11, "", any, 3), "9",
       "\"plants.db\", line 11, value \"9\": the land-cover type (value 3 of the line) must be "
       "a land-cover type from 1 to 7"},
      {"plants.db", fixed_field(25, 9, 8, "", any), "-5.000",
       "\"plants.db\", line 25, value \"-5\": the years for a tree stand to reach full "
       "development (columns 9-16) must be from 0 to 2e9 years"},
      {"urban.db", fixed_field(2, 37, 8, "", any), "-550.000",
       "\"urban.db\", line 2, value \"-550\": the total nitrogen in the solids, mg/kg (columns "
       "37-44) must be 0 or more"},
      {"urban.db", fixed_field(8, 61, 6, "", any), "101.0",
       "\"urban.db\", line 8, value \"101\": the curve number of the impervious area (0 or "
       "less: 98) (columns 61-66) must be 100 or less"},
      {"septic.db", fixed_field(15, 37, 8, "", any), "-60.000",
       "\"septic.db\", line 15, value \"-60\": the ammonium concentration of the effluent "
       "(columns 37-44) must be 0 or more"},
      {"septic.db", fixed_field(16, 5, 8, "", any), "-3.000",
       "\"septic.db\", line 16, value \"-3\": the organic phosphorus concentration of the "
       "effluent (columns 5-12) must be 0 or more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " line " + std::to_string(c.field.line));
    copy_example();
    ASSERT_TRUE(write_field(c.file, c.field, c.text));
    record_inputs();
    EXPECT_EQ(run_molv(), 1) << console_;
    EXPECT_NE(console_.find(c.message), std::string::npos) << c.message << "\n" << console_;
    expect_inputs_kept_and_no_non_finite_numbers();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRangeTable, InputValueRanges, ::testing::ValuesIn(ranged_files),
                         [](const ::testing::TestParamInfo<RangedFile>& p) {
                           return std::string(p.param.kind);
                         });

}  // namespace
