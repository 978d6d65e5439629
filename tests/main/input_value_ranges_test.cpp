// Every range table of the input readers, tried on the example watershed:
// for every field of a fixed line, a value just outside its range, written
// in its columns (or in its place among the free-form values of its line),
// ends the run with status 1 naming the file, the line and the value; and
// for each class of range of a file, the first field of the class at each
// end of its range runs (the period cut to one day).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/value_range.hpp"
#include "control/value_relation_lists.hpp"
#include "input/watershed_configuration.hpp"
#include "tests/example_run_directory.hpp"
#include "tools/input_reference/field_edits.hpp"
#include "tools/input_reference/input_file_kinds.hpp"

namespace molv {
// The kind's name in a test's parameter line (found by argument-dependent
// lookup in the kind's namespace).
void PrintTo(const InputFileKind& f, std::ostream* os) { *os << f.name << " (" << f.file << ")"; }
}  // namespace molv

using molv::FieldRange;
using molv::ValueRange;

namespace {

using RangedFile = molv::InputFileKind;

// The kinds of input file whose example file the range tests edit.
const std::vector<RangedFile> ranged_files = [] {
  std::vector<RangedFile> edited;
  for (const RangedFile& kind : molv::input_file_kinds())
    if (kind.edited_by_range_tests) edited.push_back(kind);
  return edited;
}();

// The master control file's lines of the period: a run of one day.
constexpr int years_line = 8;
constexpr int last_day_line = 11;
constexpr int first_year_line = 9;
constexpr int forecast_year_line = 31;  // the forecast's start day on the next line

using Trial = molv::FieldValue;
using molv::has_high;
using molv::has_low;
using molv::holds_low;

Trial just_outside(const ValueRange& r, bool below) { return molv::value_just_outside(r, below); }
Trial at_end(const ValueRange& r, bool low) { return molv::value_at_end(r, low); }

// The fields of the kind that lie on a line of the example file, with that
// line; a kind's list of lines gives one line to each field of its table.
std::vector<FieldRange> fields_on_their_lines(const RangedFile& kind) {
  const std::vector<int> lines =
      kind.field_lines != nullptr ? kind.field_lines() : std::vector<int>{};
  if (!lines.empty()) {
    EXPECT_EQ(lines.size(), kind.ranges().size()) << kind.name;
  }
  return molv::placed_fields(kind);
}

class InputValueRanges : public molv::testing::ExampleRunDirectory,
                         public ::testing::WithParamInterface<RangedFile> {
 protected:
  static std::string line_of(const std::string& text, int n, std::size_t& begin, std::size_t& end) {
    return molv::line_of(text, n, begin, end);
  }

  // Writes `value` into the field's place on its line of the scratch copy's
  // file.
  ::testing::AssertionResult write_field(const std::string& file, const FieldRange& f,
                                         const std::string& value, int item = 1) {
    std::string text = read_file(file);
    const std::string refused = molv::write_field(text, f, value, item);
    if (!refused.empty()) return ::testing::AssertionFailure() << file << ": " << refused;
    write_file(file, text);
    return ::testing::AssertionSuccess();
  }

  // A run of the first day only; a forecast starts on that day.
  void cut_period_to_one_day() {
    const FieldRange years = molv::free_form_field(years_line, "", molv::value_range::any);
    const FieldRange last_day = molv::free_form_field(last_day_line, "", molv::value_range::any);
    ASSERT_TRUE(write_field("file.cio", years, "1"));
    ASSERT_TRUE(write_field("file.cio", last_day, "1"));
    std::size_t begin = 0;
    std::size_t end = 0;
    const std::string cio = read_file("file.cio");
    const std::string forecast_year = line_of(cio, forecast_year_line, begin, end);
    if (forecast_year.rfind("0 ", 0) == 0) return;
    const std::string first_year = line_of(cio, first_year_line, begin, end);
    const auto any = molv::value_range::any;
    ASSERT_TRUE(write_field("file.cio", molv::free_form_field(forecast_year_line, "", any),
                            first_year.substr(0, first_year.find(' '))));
    ASSERT_TRUE(
        write_field("file.cio", molv::free_form_field(forecast_year_line + 1, "", any), "1"));
  }
};

// Every field with a bounded range: the value just beyond each bound is
// refused, named with the file and the line.
TEST_P(InputValueRanges, AValueJustOutsideEachFieldsRangeIsRefused) {
  const RangedFile& kind = GetParam();
  for (const FieldRange& f : fields_on_their_lines(kind)) {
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

// True when the field is one of a pair of values that must agree, or one
// of the fields that a value of a relation of its kind sums (the columns of
// several fields of its line).
bool in_a_relation(const FieldRange& f, const RangedFile& kind) {
  const auto same = [&](const FieldRange& g) {
    return std::string_view(g.what) == f.what && g.column == f.column && g.position == f.position;
  };
  for (const molv::FileRelations& list : molv::input_value_relation_lists())
    for (const molv::ValueRelation& r : list.relations)
      if (same(r.first) || same(r.second)) return true;
  if (kind.relations == nullptr || f.column < 1) return false;
  const auto within = [&](const FieldRange& g) {
    return g.column > 0 && g.width > f.width && f.column >= g.column &&
           f.column + f.width <= g.column + g.width;
  };
  for (const molv::ValueRelation& r : kind.relations())
    if (within(r.first) || within(r.second)) return true;
  return false;
}

// For each class of range of the file (the first field of the class), each
// end of the range runs.
TEST_P(InputValueRanges, EachEndOfEachClassOfRangeRuns) {
  const RangedFile& kind = GetParam();
  std::vector<std::string> classes_seen;
  for (const FieldRange& f : fields_on_their_lines(kind)) {
    if (!has_low(f.range) && !has_high(f.range)) continue;
    bool elsewhere = false;
    for (const int line : kind.ends_shown_elsewhere_lines) elsewhere = elsewhere || f.line == line;
    // A value that must agree with another cannot take every end of its
    // range alone: the relations' tests run each pair at its boundary.
    if (elsewhere || in_a_relation(f, kind)) continue;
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
  EXPECT_FALSE(classes_seen.empty()) << kind.name << " has no bounded field";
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
  // The monthly record of line 12, the route of reach 1 on line 15 and
  // subbasin 1 on line 5.
  const Case cases[] = {
      {12, 0, "-1.0",
       "\"brenlow.cfg\", line 12, value \"-1\": the drainage area of the record's location, km2 "
       "(columns 41-46) must be 0 or more"},
      {15, 1, "1.5",
       "\"brenlow.cfg\", line 15, value \"1.5\": the fraction of the reach's inflow spread over "
       "its subbasin (columns 41-46) must be a fraction from 0 to 1"},
      {5, 6, "100000000",
       "\"brenlow.cfg\", line 5, value \"100000000\": the GIS code of the subbasin (columns "
       "47-55) must be a whole number from -9999999 to 99999999 (the width of the GIS-code "
       "column of the output tables)"},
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

// A refusal names the value's own line and place, and says each meaning
// once: a constant, monthly, daily or inflow row written over two lines
// (the daily and inflow files read through before the first day), a first
// day beyond its year
// (before any warning that takes it as the run's first day), a share whose
// default the field names.
TEST_F(InputValueRanges, ARefusalNamesTheCauseOnce) {
  struct Case {
    const char* what;
    const char* file;
    int line;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      // Loads 10 to 18 on line 8: the soluble pesticide is value 3 there.
      {"a constant row over two lines", "sewage.cnst", 7,
       "1900.0 0.0285 5.700 0.9500 15.20 2.850 0.3800 1.520 19.00\n"
       "11.40 0.0 -1.0 0.0 2.394e+09 0.0950 0.0 0.0 0.0",
       "\"sewage.cnst\", line 8, value \"-1\": the soluble pesticide load, mg/day (value 3 of the "
       "line) must be 0 or more"},
      // Loads 6 to 18 of March 2001 on line 22: the nitrite N is value 2 there.
      {"a monthly row over two lines", "creamery.mon", 21,
       "  3  2001 251.90 0.0151 3.023 0.7557 1.260\n"
       "2.015 -0.1 1.008 20.15 1.008 0.0 0.0 0.0 5.038e+08 2.519e+09 0.0 0.0 0.0",
       "\"creamery.mon\", line 22, value \"-0.1\": the nitrite N load, kg/day (value 2 of the "
       "line) must be 0 or more"},
      // The sediment load on the row's first line, the loads after CBOD on the next.
      {"a daily row over two lines", "sorrel.day", 8,
       "  2 2001 2659.2 -0.01 1.016 0.1238 9.080 0.1330 0.0532 0.1064 5.318\n"
       "31.30 0.005318 0.0 0.0 2.659e+09 5.390e+09 0.0 0.0 0.0",
       "\"sorrel.day\", line 8, value \"-0.01\": the sediment load, t/day (value 4 of the line) "
       "must be 0 or more"},
      {"an inflow record over two lines", "headwater.inf", 11,
       "  2 2001 6156.0 0.0410\n2.131 0.2772 16.82 -0.2",
       "\"headwater.inf\", line 12, value \"-0.2\": the mineral P load, kg/day (value 4 of the "
       "line) must be 0 or more"},
      // 2001 is no leap year.
      {"a first day of 366", "file.cio", 10,
       "366             | day of year on which the run starts",
       "\"file.cio\", line 10, value \"366\": the day of year on which the run starts must be a "
       "day of its year: at most 365, or 366 in a leap year (2001 has 365 days; 0 or less: the "
       "first day of the year)"},
      {"a snow-pack lag factor of 1.5", "brenlow.bas", 8,
       "1.5             | snow-pack temperature lag factor",
       "\"brenlow.bas\", line 8, value \"1.5\": the snow-pack temperature lag factor (0 or less: "
       "1) must be at most 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    copy_example();
    std::string text = read_file(c.file);
    std::size_t begin = 0;
    std::size_t end = 0;
    line_of(text, c.line, begin, end);
    text.replace(begin, end - begin, c.text);
    write_file(c.file, text);
    EXPECT_EQ(run_molv(), 1) << console_;
    EXPECT_NE(console_.find(c.message), std::string::npos) << console_;
    EXPECT_EQ(console_.find("Warning"), std::string::npos) << console_;
  }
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

// Channel and reservoir values that would make or lose water or mass, each
// refused with the range its meaning allows (worked from the meaning, not
// from the tables).
TEST_F(InputValueRanges, ChannelAndReservoirValuesOutsideTheirMeaningAreRefused) {
  struct Case {
    const char* file;
    int line;
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {"reach1.chan", 12, "2",
       "\"reach1.chan\", line 12, value \"2\": the closed-reach flag must be 0 (the reach "
       "releases its outflow) or 1 (it keeps it)"},
      {"reach1.chan", 13, "1.5",
       "\"reach1.chan\", line 13, value \"1.5\": the organic N of eroded channel material, "
       "kg/kg (0 or less: the basin's) must be 1 kg/kg or less"},
      {"millpond.resv", 37, "1.2",
       "\"millpond.resv\", line 37, value \"1.2\": the fraction of the withdrawal returned must "
       "be a fraction from 0 to 1"},
      {"millpond.wq", 5, "-10.0",
       "\"millpond.wq\", line 5, value \"-10\": the phosphorus settling velocity in the season, "
       "m/year must be 0 or more"},
  };
  for (const Case& c : cases) {
    copy_example();
    ASSERT_TRUE(
        write_field(c.file, molv::free_form_field(c.line, "", molv::value_range::any), c.value));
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
       "\"plants.db\", line 11, value \"9\": the land-cover type (1: warm-season annual "
       "legume, 2: cool-season annual legume, 3: perennial legume, 4: warm-season annual, 5: "
       "cool-season annual, 6: perennial, 7: trees) (value 3 of the line) must be a land-cover "
       "type from 1 to 7"},
      // the soybean's leaf area reaching its maximum: no curve reaches it
      {"plants.db", free_form_field(7, "", any, 7), "1.0",
       "\"plants.db\", line 7, value \"1\": the leaf-area fraction of the second leaf-area "
       "point (value 7 of the line) must be greater than 0 and less than 1 (a cover that does "
       "not grow: from 0 to 1)"},
      {"plants.db", fixed_field(25, 9, 8, "", any), "-5.000",
       "\"plants.db\", line 25, value \"-5\": the years for a tree stand to reach full "
       "development (columns 9-16) must be from 0 to 2e9 years"},
      {"urban.db", fixed_field(2, 37, 8, "", any), "-550.000",
       "\"urban.db\", line 2, value \"-550\": the total nitrogen in the solids, mg/kg (columns "
       "37-44) must be from 0 to 1e6 mg/kg"},
      {"urban.db", fixed_field(8, 61, 6, "", any), "101.0",
       "\"urban.db\", line 8, value \"101\": the curve number of the impervious area (0 or "
       "less: 98) (columns 61-66) must be 100 or less"},
      {"septic.db", fixed_field(15, 37, 8, "", any), "-60.000",
       "\"septic.db\", line 15, value \"-60\": the ammonium concentration of the effluent "
       "(columns 37-44) must be from 0 to 1e6 mg/L"},
      {"septic.db", fixed_field(16, 5, 8, "", any), "-3.000",
       "\"septic.db\", line 16, value \"-3\": the organic phosphorus concentration of the "
       "effluent (columns 5-12) must be from 0 to 1e6 mg/L"},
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
                           return std::string(p.param.name);
                         });

// The list the range tests are instantiated from is built while the
// program starts: every kind edited is there, with its table (a kind built
// later than the list would be missing from it, its fields never tried).
TEST(InputValueRangeKinds, EveryKindEditedHasItsRangeTests) {
  std::vector<std::string> expected;
  for (const RangedFile& kind : molv::input_file_kinds())
    if (kind.edited_by_range_tests) expected.emplace_back(kind.name);
  std::vector<std::string> listed;
  for (const RangedFile& kind : ranged_files) {
    listed.emplace_back(kind.name);
    EXPECT_FALSE(kind.ranges().empty()) << kind.name;
  }
  EXPECT_EQ(listed, expected);
  for (const char* name : {"MasterControlFile", "SubbasinFile", "SoilFile", "HruGeneralFile"})
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
}

// Fields of the records repeated over lines (management operations,
// practice records), edited in the example's files: a value outside its
// range is refused naming the file, the line, the value, the field's
// columns and its range; a value at an end of its range runs (one day).
class ScheduleRecordRanges : public InputValueRanges {};

TEST_F(ScheduleRecordRanges, EachKindOfRecordHoldsItsFieldsToTheirRanges) {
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
       "\"hru1.mgmt\", line 31, value \"2\": the impoundment flag (0: the pothole impounds its "
       "water from the operation on, 1: it releases its water and impounds none) (columns 20-23) "
       "must be 0 or 1"},
      {"hru3.mgmt", 32, 17, 2, "17",
       "\"hru3.mgmt\", line 32, value \"17\": the operation code (0: the end of the rotation "
       "year, 1: planting, 2: irrigation, 3: fertilizer application, 4: pesticide application, 5: "
       "harvest and kill, 6: tillage, 7: harvest only, 8: kill, 9: grazing, 10: automatic "
       "irrigation, 11: automatic fertilization, 12: street sweeping, 13: release or impound, 14: "
       "continuous fertilization, 15: continuous pesticide, 16: burning) (columns 17-18) must be "
       "a code from 0 to 16"},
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
      {"hru3.prac", 3, 17, 2, "9",
       "\"hru3.prac\", line 3, value \"9\": the practice type (1: terrace, 2: tile drain, 3: "
       "contouring, 4: filter strip, 5: strip cropping, 6: fire, 7: grassed waterway, 8: plant "
       "parameter update) (columns 17-18) must be a code from 1 to 8"},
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
      // a month of 0 on the automatic fertilization settings, which no
      // date or heat-unit fraction starts
      {"hru1.mgmt", 36, 2, 2, "0", ""},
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

// Fields with cases of their own: a value of a month beyond the first, a
// bound that depends on the month, values read day by day during the run
// (a day's gauge record is checked when it is read, so the run ends on
// that day), and the meanings that the weather files give to values
// outside the physical range (a gap below -97, no rain from -97 to 0),
// which run as the meaning written plainly: the same tables.
class WeatherAndNitrogenValueRanges : public InputValueRanges {
 protected:
  struct Edit {
    std::string file;
    int line;  // 0: the whole file, written anew
    std::string text;
  };
  struct Case {
    const char* what;
    const char* variant;
    std::vector<Edit> edits;
    // "": runs (one day); otherwise refused with status 1 and this text.
    std::string message;
    // A run that writes the tables of the unedited input.
    bool same_tables;
  };

  void apply(const Edit& e) {
    if (e.line == 0) {
      write_file(e.file, e.text);
      return;
    }
    std::string text = read_file(e.file);
    std::size_t begin = 0;
    std::size_t end = 0;
    line_of(text, e.line, begin, end);
    ASSERT_LT(begin, text.size()) << e.file << " has no line " << e.line;
    text.replace(begin, end - begin, e.text);
    write_file(e.file, text);
  }

  // The tables of a one-day run of the configuration as given.
  std::map<std::string, std::string> tables_of_one_day(const std::string& variant) {
    copy_example(variant);
    cut_period_to_one_day();
    EXPECT_EQ(run_molv(), 0) << console_;
    return daily_tables();
  }
};

TEST_F(WeatherAndNitrogenValueRanges, RefusedOrRunAsTheMeaning) {
  const std::string wind_cio[] = {"1               | wind speed: 1 measured, 2 generated",
                                  "1               | number of wind-speed gauges",
                                  "wind.wnd       | wind-speed file (none: generated)"};
  const std::string pet_bas[] = {
      "3               | PET: 0 Priestley-Taylor, 1 Penman-Monteith, 2 "
      "Hargreaves",
      "brenlow.pet    | daily PET file (blank: none)"};
  const Case cases[] = {
      // The weather statistics: July is the seventh month, columns 37-42.
      {"July mean rainfall of -89 mm",
       "generated-weather",
       {{"station.wgen", 9,
         " 42.00 37.00 56.00 79.00 92.00101.00-89.00 94.00 86.00 73.00 71.00 52.00"}},
       "\"station.wgen\", line 9, value \"-89\": the mean total precipitation of the month, "
       "mm "
       "(columns 37-42) must be 0 or more",
       false},
      {"July probability of a wet day after a wet day of 1.2",
       "generated-weather",
       {{"station.wgen", 13,
         "  0.46  0.45  0.46  0.48  0.46  0.43  1.20  0.39  0.41  0.43  0.47  0.48"}},
       "\"station.wgen\", line 13, value \"1.2\": the probability of a wet day after a wet "
       "day "
       "(columns 37-42) must be a probability from 0 to 1",
       false},
      // The wet days of a month are used where its P(W|D) of 0 gives no
      // chain.
      {"29.5 wet days in February",
       "generated-weather",
       {{"station.wgen", 12,
         "  0.24  0.00  0.25  0.27  0.27  0.25  0.22  0.22  0.21  0.22  0.25  0.26"},
        {"station.wgen", 14,
         "  9.54 29.50  9.81 10.25 10.33  9.15  8.12  8.22  7.87  8.63  9.62 10.33"}},
       "\"station.wgen\", line 14, value \"29.5\": the mean number of wet days in the month "
       "(columns 7-12) must be from 0 to the days of its month",
       false},
      {"30.5 wet days in November",
       "forecast",
       {{"brenlow.fcst", 12,
         "  0.21  0.22  0.26  0.30  0.32  0.30  0.26  0.25  0.24  0.23  0.00  0.23"},
        {"brenlow.fcst", 14,
         "  8.00  7.90 10.30 11.50 12.40 11.20  9.30  8.90  8.50  8.40 30.50  8.50"}},
       "\"brenlow.fcst\", line 14, value \"30.5\": the mean number of wet days in the month "
       "(columns 61-66) must be from 0 to the days of its month",
       false},
      {"-0.5 wet days in March, the chain from them",
       "generated-weather",
       {{"station.wgen", 12,
         "  0.24  0.22  0.00  0.27  0.27  0.25  0.22  0.22  0.21  0.22  0.25  0.26"},
        {"station.wgen", 14,
         "  9.54  8.07 -0.50 10.25 10.33  9.15  8.12  8.22  7.87  8.63  9.62 10.33"}},
       "\"station.wgen\", line 14, value \"-0.5\": the mean number of wet days in the month "
       "(columns 13-18) must be from 0 to the days of its month",
       false},
      {"29 wet days in February, the chain from them",
       "generated-weather",
       {{"station.wgen", 12,
         "  0.24  0.00  0.25  0.27  0.27  0.25  0.22  0.22  0.21  0.22  0.25  0.26"},
        {"station.wgen", 14,
         "  9.54 29.00  9.81 10.25 10.33  9.15  8.12  8.22  7.87  8.63  9.62 10.33"}},
       "",
       false},
      // Beside a chain of the probabilities the count is not used: the
      // tables of the file as given.
      {"40 wet days in January beside a chain",
       "generated-weather",
       {{"station.wgen", 14,
         " 40.00  8.07  9.81 10.25 10.33  9.15  8.12  8.22  7.87  8.63  9.62 10.33"}},
       "",
       true},
      {"a forecast region's March minimum above its maximum",
       "forecast",
       {{"brenlow.fcst", 6,
         " -8.60 -6.90  9.00  4.00  9.80 15.20 17.60 16.50 11.80  5.30 -0.60 -6.20"}},
       "\"brenlow.fcst\", line 6, value \"9\": the mean minimum temperature of month 3 lies "
       "above its mean maximum (8.6 deg C on line 5)",
       false},
      // The land-use updates.
      {"update number -1",
       "repeated-runs",
       {{"lup.dat", 1, "   -1    6    1 2002 pasture02.dat"}},
       "\"lup.dat\", line 1, value \"-1\": the land-use update number (columns 1-5) must be "
       "an "
       "update number from 1 to 50 (0: the end of the list)",
       false},
      {"update number 51",
       "repeated-runs",
       {{"lup.dat", 1, "   51    6    1 2002 pasture02.dat"}},
       "\"lup.dat\", line 1, value \"51\": the land-use update number (columns 1-5)",
       false},
      {"an update on 31 June",
       "repeated-runs",
       {{"lup.dat", 1, "    1    6   31 2002 pasture02.dat"}},
       "\"lup.dat\", line 1, value \"31\": the day of the update (columns 11-15) must be a "
       "day "
       "of June, from 1 to 30",
       false},
      {"an update on 30 June",
       "repeated-runs",
       {{"lup.dat", 1, "    1    6   30 2002 pasture02.dat"}},
       "",
       true},
      // The rain nitrogen table: subbasin 2's dry nitrate deposition.
      {"dry nitrate deposition of -3.1 kg/ha",
       "",
       {{"rain_n.tbl", 7, "sub    2     0.420     0.790     1.900    -3.100"}},
       "\"rain_n.tbl\", line 7, value \"-3.1\": the dry deposition of nitrate, kg N/ha a "
       "year "
       "(columns 39-48) must be 0 or more",
       false},
      // Gauge records, read day by day: a refused value ends the run before
      // the first day, when the files are read through.
      {"a wind speed of -1.5 m/s on 2 January",
       "",
       {{"file.cio", 29, wind_cio[0]},
        {"file.cio", 30, wind_cio[1]},
        {"file.cio", 44, wind_cio[2]},
        {"wind.wnd", 0, "Wind speed, m/s\n2001  1   3.500\n2001  2  -1.500\n"}},
       "\"wind.wnd\", line 3, value \"-1.5\": the day's wind speed of a gauge, m/s (columns "
       "8-15) "
       "must be from 0 to 100 m/s (or below -97: a gap)",
       false},
      {"a PET of -0.5 mm on 2 January",
       "",
       {{"brenlow.bas", 11, pet_bas[0]},
        {"brenlow.bas", 12, pet_bas[1]},
        {"brenlow.pet", 0, "Daily PET, mm\n2001  1  1.2\n2001  2 -0.5\n"}},
       "\"brenlow.pet\", line 3, value \"-0.5\": the day's potential evapotranspiration of "
       "the "
       "basin, mm (columns 8-12) must be 0 or more",
       false},
      // -50 mm is no gap: the day has no rain, as 0.0 written.
      {"a gauge precipitation of -50 mm", "", {{"gauges.pcp", 5, "2001  1-50.0  0.0"}}, "", true},
      // A gap of gauge 2's temperature on 1 January: generated.
      {"a gauge 2 temperature gap of -99",
       "",
       {{"gauges.tmp", 5, "2001  1 -3.0-14.3-99.0-99.0"}},
       "",
       false},
  };
  std::map<std::string, std::map<std::string, std::string>> plain;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool runs = c.message.empty();
    if (c.same_tables && plain.count(c.variant) == 0)
      plain[c.variant] = tables_of_one_day(c.variant);
    copy_example(c.variant);
    if (runs) cut_period_to_one_day();
    for (const Edit& e : c.edits) apply(e);
    record_inputs();
    if (!runs) {
      EXPECT_EQ(run_molv(), 1) << console_;
      EXPECT_NE(console_.find(c.message), std::string::npos) << console_;
      EXPECT_EQ(console_.find("Execution successfully completed"), std::string::npos);
      continue;
    }
    EXPECT_EQ(run_molv(), 0) << console_;
    expect_inputs_kept_and_no_non_finite_numbers();
    if (c.same_tables) {
      const std::map<std::string, std::string> tables = daily_tables();
      for (const auto& [name, text] : plain[c.variant]) EXPECT_EQ(tables.at(name), text) << name;
    }
  }
}

// What a quantity can physically be, by single edits of the example: a day's
// gauge value (checked in the read-through), a layer's depth and content, a month's
// mean radiation against the month's radiation at the top of the
// atmosphere. Each bound just outside is refused with its file, line, value
// and range; just inside, the run ends 0 (a day's values one day, the
// others the period's first month).
TEST_F(WeatherAndNitrogenValueRanges, PhysicalBoundsJustOutsideAreRefusedAndJustInsideRun) {
  const std::string humidity_cio[] = {
      "1               | relative humidity: 1 measured, 2 generated",
      "1               | number of relative-humidity gauges",
      "humid.hmd      | relative-humidity file (none: generated)"};
  const std::string wind_cio[] = {"1               | wind speed: 1 measured, 2 generated",
                                  "1               | number of wind-speed gauges",
                                  "wind.wnd       | wind-speed file (none: generated)"};
  const std::string solar_cio[] = {"1               | solar radiation: 1 measured, 2 generated",
                                   "1               | number of solar-radiation gauges",
                                   "solar.slr      | solar-radiation file (none: generated)"};
  const std::string two_days = "2               | day of year on which the run ends (last year)";
  const auto humidity = [&](const char* value) {
    return std::vector<Edit>{{"file.cio", 27, humidity_cio[0]},
                             {"file.cio", 28, humidity_cio[1]},
                             {"file.cio", 43, humidity_cio[2]},
                             {"humid.hmd", 0, std::string("Humidity\n2001  1") + value + "\n"}};
  };
  const auto wind = [&](const char* value) {
    return std::vector<Edit>{
        {"file.cio", 29, wind_cio[0]},
        {"file.cio", 30, wind_cio[1]},
        {"file.cio", 44, wind_cio[2]},
        {"wind.wnd", 0, std::string("Wind speed, m/s\n2001  1") + value + "\n"}};
  };
  // On 1 January the top of the atmosphere over Brenlow Creek (latitudes
  // 43.19 to 43.27) receives 11.67 to 11.72 MJ/m2; a July day 40.49 on the
  // month's mean.
  const auto solar = [&](const char* value) {
    return std::vector<Edit>{
        {"file.cio", 25, solar_cio[0]},
        {"file.cio", 26, solar_cio[1]},
        {"file.cio", 42, solar_cio[2]},
        {"solar.slr", 0, std::string("Solar radiation\n2001  1") + value + "\n"}};
  };
  const std::string station_radiation =
      "  6.50  9.70 13.50 17.10 20.50 22.70 %s 19.70 15.20 10.50  6.50  5.20";
  const auto july_radiation = [&](const char* july) {
    std::string line = station_radiation;
    line.replace(line.find("%s"), 2, july);
    return line;
  };
  const std::string max_air = "(columns 8-12) must be an air temperature from -90 to 60 deg C";
  const Case cases[] = {
      // Gauge temperatures: gauge 1's maximum, gauge 2's minimum (value 3
      // of the minima, columns 23-27), on 1 January.
      {"a gauge maximum of 60.1 deg C",
       "",
       {{"gauges.tmp", 5, "2001  1 60.1-14.3 -3.4-14.8"}},
       "\"gauges.tmp\", line 5, value \"60.1\": the day's maximum temperature of a gauge, deg C "
       "(below -97: a gap) " +
           max_air,
       false},
      {"a gauge maximum of 60 deg C",
       "",
       {{"gauges.tmp", 5, "2001  1 60.0-14.3 -3.4-14.8"}},
       "",
       false},
      {"gauge 2's minimum of -90.1 deg C",
       "",
       {{"gauges.tmp", 5, "2001  1 -3.0-14.3 -3.4-90.1"}},
       "\"gauges.tmp\", line 5, value \"-90.1\": the day's minimum temperature of a gauge, deg C "
       "(below -97: a gap) (columns 23-27) must be an air temperature from -90 to 60 deg C",
       false},
      {"gauge 2's minimum of -90 deg C",
       "",
       {{"gauges.tmp", 5, "2001  1 -3.0-14.3 -3.4-90.0"}},
       "",
       false},
      // -95 is no gap (below -97) and no temperature of the air either.
      {"a gauge minimum of -95 deg C",
       "",
       {{"gauges.tmp", 5, "2001  1 -3.0-95.0 -3.4-14.8"}},
       "\"gauges.tmp\", line 5, value \"-95\": the day's minimum temperature of a gauge",
       false},
      // A maximum of 1e18 on 2 January ends the run before the first day,
      // at its line.
      {"a gauge maximum of 1e18 on 2 January",
       "",
       {{"file.cio", 11, two_days}, {"gauges.tmp", 6, "2001  21.e18-14.5 -7.9-14.8"}},
       "\"gauges.tmp\", line 6, value \"1e+18\": the day's maximum temperature of a gauge",
       false},
      // Up to 1.2 a humidity is a fraction the daily weather holds to 0.99;
      // above it, no fraction (a percentage written in its place).
      {"a relative humidity of 1.21", "", humidity("   1.210"),
       "\"humid.hmd\", line 2, value \"1.21\": the day's relative humidity of a gauge, a fraction "
       "(below -97: a gap; otherwise held within 0.01 to 0.99) (columns 8-15) must be a fraction "
       "of saturation, at most 1.2 (1.21: a percentage?)",
       false},
      {"a relative humidity of 85", "", humidity("  85.000"),
       "\"humid.hmd\", line 2, value \"85\": the day's relative humidity of a gauge, a fraction "
       "(below -97: a gap; otherwise held within 0.01 to 0.99) (columns 8-15) must be a fraction "
       "of saturation, at most 1.2 (85: a percentage?)",
       false},
      {"a relative humidity of 1.2", "", humidity("   1.200"), "", false},
      {"a wind speed of 100.5 m/s", "", wind(" 100.500"),
       "\"wind.wnd\", line 2, value \"100.5\": the day's wind speed of a gauge, m/s (columns 8-15) "
       "must be from 0 to 100 m/s (or below -97: a gap)",
       false},
      {"a wind speed of 100 m/s", "", wind(" 100.000"), "", false},
      // 1 MJ/m2 above the top of the atmosphere is taken: the light of a
      // low sun that the sunrise-to-sunset total leaves out.
      {"a radiation of 12.8 MJ/m2 on 1 January", "", solar("  12.800"),
       "\"solar.slr\", line 2, value \"12.8\": the day's solar radiation of a gauge, MJ/m2 (below "
       "-97: a gap; -97 to 0: none) (columns 8-15) must be at most the day's radiation at the top "
       "of the atmosphere over subbasin",
       false},
      {"a radiation of 12.6 MJ/m2 on 1 January", "", solar("  12.600"), "", false},
      {"a July mean radiation of 41 MJ/m2",
       "",
       {{"station.wgen", 16, july_radiation(" 41.00")}},
       "\"station.wgen\", line 16, value \"41\": the mean daily solar radiation of the month, "
       "MJ/m2 (columns 37-42) must be at most the month's mean radiation at the top of the "
       "atmosphere at the latitude of subbasin 1, 43.24 degrees (line 5 of \"sub1.subb\"), ",
       false},
      {"a July mean radiation of 40 MJ/m2",
       "",
       {{"station.wgen", 16, july_radiation(" 40.00")}},
       "",
       false},
      // At the pole no sun rises in January: the example's 6.5 MJ/m2 is
      // refused, a station of the pole's statistics runs.
      {"subbasin 2 at the pole with Brenlow's radiation",
       "",
       {{"sub2.subb", 5, "90.0            | latitude, degrees"}},
       "\"station.wgen\", line 16, value \"6.5\": the mean daily solar radiation of the month, "
       "MJ/m2 (columns 1-6) must be at most",
       false},
      {"subbasin 2 at the pole with no radiation",
       "",
       {{"sub2.subb", 5, "90.0            | latitude, degrees"},
        {"station.wgen", 16,
         "  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00"}},
       "",
       false},
      // The last layer of the Kestle soil (layer 4, columns 64-75).
      {"a last layer bottom at 1e18 mm",
       "",
       {{"kestle.soil", 8,
         " Depth to layer bottom, mm       250.00      560.00     1100.00      1.0e18"}},
       "\"kestle.soil\", line 8, value \"1e+18\": the depth to the bottom of the layer, mm "
       "(0.001 or less: the profile ends above the layer; refused for the first layer) "
       "(columns 64-75) must be at most 50000 mm (50 m)",
       false},
      {"a last layer bottom at 50 m",
       "",
       {{"kestle.soil", 8,
         " Depth to layer bottom, mm       250.00      560.00     1100.00    50000.00"}},
       "",
       false},
      {"a soluble P of 1e18 mg/kg",
       "",
       {{"tarrow.chem", 6, " Soluble P, mg/kg                1.0e18        4.00        2.00"}},
       "\"tarrow.chem\", line 6, value \"1e+18\": the initial soluble phosphorus of the layer, "
       "mg/kg (0.0001 or less: the default) (columns 28-39) must be at most 1e6 mg/kg",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool runs = c.message.empty();
    copy_example(c.variant);
    if (runs) cut_period_to_one_day();
    for (const Edit& e : c.edits) apply(e);
    record_inputs();
    if (!runs) {
      EXPECT_EQ(run_molv(), 1) << console_;
      EXPECT_NE(console_.find(c.message), std::string::npos) << console_;
      EXPECT_EQ(console_.find("Execution successfully completed"), std::string::npos);
      continue;
    }
    EXPECT_EQ(run_molv(), 0) << console_;
    expect_inputs_kept_and_no_non_finite_numbers();
  }
}

// Values a file gives a meaning of their own, where the range once refused
// them: each runs without a warning and writes the tables of its meaning
// written plainly (or of the file as given, where the value is not used).
TEST_F(WeatherAndNitrogenValueRanges, ValuesGivenAMeaningRunAsTheMeaningWrittenPlainly) {
  struct Meaning {
    const char* what;
    const char* variant;
    std::vector<Edit> edits;
    std::vector<Edit> plain;  // the meaning written plainly; none: the file as given
    const char* last_day;     // the period's last day of 2001 (the first: 1)
  };
  const auto cio_day = [](int line, const char* day) {
    return Edit{"file.cio", line,
                std::string(day) + (line == 10 ? "               | day of year on which the run "
                                                 "starts"
                                               : "               | day of year on which the run "
                                                 "ends (last year)")};
  };
  const auto tile_practice = [&](const char* depth) {
    std::string text = read_file(std::string(MOLV_SOURCE_DIR) + "/examples/hru3.prac");
    const std::string record =
        std::string("  1  1     2001  2    1       0.00") + depth + "  24.00       96.00  6000.00";
    text.insert(text.find('\n') + 1, record + "\n");
    return Edit{"hru3.prac", 0, text};
  };
  const Meaning meanings[] = {
      {"a first day of -5 is the year's first", "", {cio_day(10, "-5")}, {cio_day(10, "1")}, "3"},
      {"a last day of -3 is the year's last",
       "",
       {cio_day(11, "-3")},
       {cio_day(11, "365")},
       nullptr},
      {"a management tile depth of -10 mm is no tiles",
       "",
       {{"hru2.mgmt", 25, "-10.0           | drain tile depth, mm (0: no tiles)"}},
       {{"hru2.mgmt", 25, "0.0             | drain tile depth, mm (0: no tiles)"}},
       "365"},
      {"a practice tile depth of -50 mm is no tiles",
       "",
       {tile_practice("       -50.00")},
       {tile_practice("         0.00")},
       "5"},
      {"a January rainfall change of -101 % is no rain",
       "",
       {{"sub1.subb", 37, "-101.000   0.000   0.000   0.000   0.000   0.000"}},
       {{"sub1.subb", 37, "-100.000   0.000   0.000   0.000   0.000   0.000"}},
       "31"},
      {"a curve-number method of -1 is method 0",
       "",
       {{"brenlow.bas", 68, "-1              | daily curve number from: 0 soil water, 1 plant ET"}},
       {},
       "31"},
      {"a January target storage of -5 with outflow method 2 is the seasonal rule",
       "",
       {{"millpond.resv", 14, "2               | outflow method"},
        {"millpond.resv", 29, "-5.000 140.000 135.000 135.000 150.000 150.000"}},
       {{"millpond.resv", 14, "2               | outflow method"},
        {"millpond.resv", 29, "0.000 140.000 135.000 135.000 150.000 150.000"}},
       "31"},
      {"the month of a monthly record's row is not used",
       "",
       {{"creamery.mon", 19,
         " 13  2001 225.40 0.0135 2.705 0.6762 1.127 1.803 0.1127 0.9016 18.03 0.9016 0.0 0.0 "
         "0.0 4.508e+08 2.254e+09 0.0 0.0 0.0"}},
       {},
       "31"},
  };
  for (const Meaning& m : meanings) {
    SCOPED_TRACE(m.what);
    const auto run = [&](const std::vector<Edit>& edits) {
      copy_example(m.variant);
      cut_period_to_one_day();
      if (m.last_day != nullptr) apply(cio_day(11, m.last_day));
      for (const Edit& e : edits) apply(e);
      EXPECT_EQ(run_molv(), 0) << console_;
      // The one-day period leaves the example's practice records of the
      // later years unapplied, which is warned of; nothing else is.
      std::string others;
      std::size_t at = 0;
      while (at < console_.size()) {
        const std::size_t end = std::min(console_.find('\n', at), console_.size());
        const std::string line = console_.substr(at, end - at);
        if (line.find("dated after the run's last day") == std::string::npos) others += line + "\n";
        at = end + 1;
      }
      EXPECT_EQ(others.find("arning"), std::string::npos) << console_;
      return daily_tables();
    };
    const std::map<std::string, std::string> plain = run(m.plain);
    const std::map<std::string, std::string> given = run(m.edits);
    for (const auto& [name, text] : plain) EXPECT_EQ(given.at(name), text) << name;
  }
}

// Fields of records repeated over lines (the pesticide lines of a soil
// chemical file) and the later layers of a layer line, by single edits of
// the example: refused naming the file, the line, the value and the range
// (and the layer's columns), or run when the model gives the value a
// meaning.
class RepeatedFieldRanges : public InputValueRanges {};

TEST_F(RepeatedFieldRanges, ValuesOfRepeatedRecordsAndLaterLayers) {
  namespace vr = molv::value_range;
  struct Case {
    const char* what;
    const char* file;
    FieldRange field;  // where the edit goes (line, columns or place)
    int item;          // the layer of a layer line
    const char* text;
    const char* refusal;  // expected in the message; nullptr: the run ends 0
  };
  const Case cases[] = {
      {"soil pesticide below 0", "wendham.chem", molv::free_form_field(12, "", vr::any, 3), 1,
       "-0.080", "\"wendham.chem\", line 12, value \"-0.08\""},
      {"enrichment ratio below 0: the day's sediment ratio", "wendham.chem",
       molv::free_form_field(12, "", vr::any, 4), 1, "-1.00", nullptr},
      {"a line of pesticide number 0 names none: its amounts are not used", "wendham.chem",
       molv::free_form_field(12, "", vr::any, 1), 1, "0", nullptr},
      {"clay of layer 3 below 0", "wendham.soil", molv::fixed_field(13, 28, 12, "", vr::any), 3,
       "-5.00", "\"wendham.soil\", line 13, value \"-5\""},
      {"the columns of layer 3", "wendham.soil", molv::fixed_field(13, 28, 12, "", vr::any), 3,
       "-5.00", "(columns 52-63) must be a percentage from 0 to 100"},
      {"rock fragments of layer 5 above 100 %", "wendham.soil",
       molv::fixed_field(16, 28, 12, "", vr::any), 5, "100.50",
       "\"wendham.soil\", line 16, value \"100.5\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    copy_example();
    cut_period_to_one_day();
    ASSERT_TRUE(write_field(c.file, c.field, c.text, c.item));
    // On a line of pesticide number 0, a soil amount below 0 as well.
    if (c.field.column == 0 && c.field.position == 1) {
      ASSERT_TRUE(write_field(c.file, molv::free_form_field(12, "", vr::any, 3), "-0.080"));
    }
    record_inputs();
    const int status = run_molv();
    if (c.refusal == nullptr) {
      EXPECT_EQ(status, 0) << console_;
      expect_inputs_kept_and_no_non_finite_numbers();
      continue;
    }
    EXPECT_EQ(status, 1) << console_;
    EXPECT_NE(console_.find(c.refusal), std::string::npos) << console_;
  }
}

}  // namespace
