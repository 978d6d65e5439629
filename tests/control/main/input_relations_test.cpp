// Values that must agree, records that must be there and settings that can
// never act, each tried by single edits of the example watershed (or of the
// configuration named): every relation of every reader's list refused at a
// pair that does not agree and run at its boundary; every kind of record a
// line names, missing, refused at the line that names it with the database
// or file that lacks it; each setting that can never act refused, or warned
// on the console and in "input.std", at its line.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "control/shared/value_relations.hpp"
#include "control/value_relation_lists.hpp"
#include "tests/example_run_directory.hpp"

namespace {

// One edit: `text` written over the columns from `column` of the line (0:
// the whole line replaced).
struct Edit {
  const char* file;
  int line;
  int column;
  std::string text;
};

// The master control file's lines of the period: a run of one day.
constexpr int years_line = 8;
constexpr int last_day_line = 11;

class InputRelations : public molv::testing::ExampleRunDirectory {
 protected:
  void apply(const Edit& e) {
    std::string text = read_file(e.file);
    std::size_t begin = 0;
    for (int l = 1; l < e.line; ++l) {
      begin = text.find('\n', begin);
      ASSERT_NE(begin, std::string::npos) << e.file << " has no line " << e.line;
      ++begin;
    }
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (e.column == 0) {
      line = e.text;
    } else {
      const auto first = static_cast<std::size_t>(e.column - 1);
      if (line.size() < first + e.text.size()) line.resize(first + e.text.size(), ' ');
      line.replace(first, e.text.size(), e.text);
    }
    text.replace(begin, end - begin, line);
    write_file(e.file, text);
  }

  void cut_period_to_one_day() {
    apply({"file.cio", years_line, 0, "1               | years simulated"});
    apply({"file.cio", last_day_line, 0, "1               | last day"});
  }

  // Refused: status 1, the message on the console, no table closed.
  void expect_refused(const std::vector<Edit>& edits, const std::string& message,
                      const char* variant = "") {
    copy_example(variant);
    for (const Edit& e : edits) apply(e);
    record_inputs();
    EXPECT_EQ(run_molv(), 1) << console_;
    EXPECT_NE(console_.find(message), std::string::npos) << message << "\n" << console_;
    EXPECT_EQ(console_.find("Execution successfully completed"), std::string::npos);
    expect_inputs_unchanged();
  }

  // Run over one day: status 0; a warning, when given, on the console and
  // in "input.std".
  void expect_runs(const std::vector<Edit>& edits, const std::string& warning = "",
                   const char* variant = "") {
    copy_example(variant);
    cut_period_to_one_day();
    for (const Edit& e : edits) apply(e);
    record_inputs();
    EXPECT_EQ(run_molv(), 0) << console_;
    if (!warning.empty()) {
      EXPECT_NE(console_.find(warning), std::string::npos) << warning << "\n" << console_;
      EXPECT_NE(read_file("input.std").find(warning), std::string::npos) << warning;
    }
    expect_inputs_kept_and_no_non_finite_numbers();
  }
};

// A relation of a reader's list: the edits that break it (and the message
// naming both values and their lines), and the edits at its boundary, which
// run.
struct RelationCase {
  const char* relation;  // its description in the list
  std::vector<Edit> refused;
  const char* message;
  std::vector<Edit> boundary;
};

const RelationCase relation_cases[] = {
    // Corn: optimal 26 deg C, base 9; conductance point 4 kPa at 0.76.
    {"the base temperature of growth below the optimal",
     {{"plants.db", 3, 9, "   26.0"}},
     "\"plants.db\", line 3, value \"26\": the base temperature of growth, deg C (value 2 of the "
     "line) must be below the optimal temperature of growth, deg C: 26 on line 3",
     {{"plants.db", 3, 9, "   25.9"}}},
    {"the vapour pressure deficit of the conductance point above 1 kPa where the conductance "
     "declines",
     {{"plants.db", 4, 24, "     1.0"}},
     "\"plants.db\", line 4, value \"1\": the vapour pressure deficit of the conductance point, "
     "kPa (value 4 of the line) must be above 1 kPa where the conductance declines, as it does "
     "to the fraction of the maximum conductance left at that deficit (value 5 of the line): "
     "0.76 on line 4",
     {{"plants.db", 4, 24, "    1.01"}}},
    // Residential, medium density: impervious 0.38, connected 0.3; total N
    // of the solids 550 mg/kg, nitrate 7.2.
    {"the directly connected impervious fraction at most the impervious fraction",
     {{"urban.db", 3, 73, "   0.381"}},
     "\"urban.db\", line 3, value \"0.381\": the directly connected impervious fraction of the "
     "urban area (kept within 0.05-0.99) (columns 73-80) must be at most the impervious "
     "fraction of the urban area (kept within 0.05-0.99) (columns 65-72): 0.38 on line 3",
     {{"urban.db", 3, 73, "   0.380"}}},
    {"the nitrate in the solids at most their total nitrogen",
     {{"urban.db", 4, 53, "5000.000"}},
     "\"urban.db\", line 4, value \"5000\": the nitrate in the solids, mg/kg (columns 53-60) "
     "must be at most the total nitrogen in the solids, mg/kg (columns 37-44): 550 on line 4",
     {{"urban.db", 4, 53, " 550.000"}}},
    // The winter wheat of HRU 3 grows at the start.
    {"the heat units to maturity of the initial land cover above 0 where it grows at the start",
     {{"hru3.mgmt", 8, 0, "0.0             | heat units"}},
     "\"hru3.mgmt\", line 8, value \"0\": the heat units to maturity of the initial land cover "
     "must be above 0 where it grows at the start, as the growing flag (1: the initial land "
     "cover grows at the start; any other value: nothing grows): 1 on line 4",
     {{"hru3.mgmt", 8, 0, "0.1             | heat units"}}},
    // Corn planted by HRU 1 (its potential harvest index 0.5 on line 2 of
    // the plant database); the pasture cut by HRU 4 (0.88, line 17).
    {"a planting's target harvest index above 1 only for a crop whose potential harvest index "
     "is above 1",
     {{"hru1.mgmt", 34, 64, "1.01"}},
     "\"hru1.mgmt\", line 34, value \"1.01\": the target harvest index (0 or less: from the "
     "season's water use) (columns 64-67) may be above 1 only where so is the crop's potential "
     "harvest index (value 2 of the line): 0.5 on line 2 of \"plants.db\"",
     {{"hru1.mgmt", 34, 64, "1.00"}}},
    {"a harvest's harvest index above 1 only for a crop whose potential harvest index is above 1",
     {{"hru4.mgmt", 33, 45, "  1.20"}},
     "\"hru4.mgmt\", line 33, value \"1.2\": the harvest index of the harvest (0 or less: from "
     "the season's water use) (columns 45-50) may be above 1 only where so is the crop's "
     "potential harvest index (value 2 of the line): 0.88 on line 17 of \"plants.db\"",
     {{"hru4.mgmt", 33, 45, "  1.00"}}},
    // Gauge 2's 3 January: read through before the first day.
    {"a day's minimum temperature at most its maximum",
     {{"gauges.tmp", 7, 18, "-13.0-12.9"}},
     "\"gauges.tmp\", line 7, value \"-12.9\": the day's minimum temperature of a gauge, deg C "
     "(below -97: a gap) (columns 23-27) must be at most the day's maximum temperature of a "
     "gauge, deg C (below -97: a gap) (columns 18-22): -13 on line 7",
     {{"gauges.tmp", 5, 18, "-14.8-14.8"}}},
};

TEST_F(InputRelations, EachRelationIsRefusedAtAPairThatDoesNotAgreeAndRunsAtItsBoundary) {
  for (const RelationCase& c : relation_cases) {
    SCOPED_TRACE(c.relation);
    expect_refused(c.refused, c.message);
    expect_runs(c.boundary);
  }
}

// The lists' relations, each with its case above: a relation added to a
// list without one fails here.
TEST_F(InputRelations, EveryRelationOfEveryListHasItsCase) {
  std::set<std::string> tried;
  for (const RelationCase& c : relation_cases) tried.insert(c.relation);
  std::size_t listed = 0;
  for (const molv::FileRelations& list : molv::input_value_relation_lists()) {
    for (const molv::ValueRelation& r : list.relations) {
      ++listed;
      EXPECT_EQ(tried.count(r.description), 1u) << list.kind << ": " << r.description;
    }
  }
  EXPECT_EQ(listed, tried.size());
}

// Days of the other gauge or either value a gap: no pair to hold; the
// other gauge's pair at its own columns.
TEST_F(InputRelations, GaugeTemperaturesAreHeldPairByPair) {
  expect_refused({{"gauges.tmp", 7, 8, "-20.0 10.0"}},
                 "\"gauges.tmp\", line 7, value \"10\": the day's minimum temperature of a gauge, "
                 "deg C (below -97: a gap) (columns 13-17) must be at most the day's maximum "
                 "temperature of a gauge, deg C (below -97: a gap) (columns 8-12): -20 on line 7");
  // A gap of the maximum beside a minimum above anything: generated.
  expect_runs({{"gauges.tmp", 5, 8, "-99.0 10.0"}});
}

// A number naming a record that the database (or the forecast file) does
// not hold: refused at the line that names it, with the file that lacks it
// and the records it holds.
TEST_F(InputRelations, ARecordThatIsNotThereIsRefusedAtTheLineThatNamesIt) {
  struct Case {
    const char* what;
    const char* variant;
    std::vector<Edit> edits;
    const char* message;
  };
  const Case cases[] = {
      // Urea renumbered 8: the first line naming fertilizer 2 is HRU 2's
      // application of 25 March (HRU 1 names fertilizers 1 and 4 only).
      {"a fertilizer renumbered",
       "",
       {{"fertilizer.db", 2, 1, "   8"}},
       "\"hru2.mgmt\", line 49, value \"2\": fertilizer number names no record of the fertilizer "
       "database \"fertilizer.db\" (it holds 1, 3-5 and 8)"},
      {"a plant between the records held",
       "",
       {{"hru1.mgmt", 34, 20, "   7"}},
       "\"hru1.mgmt\", line 34, value \"7\": plant number names no record of the plant database "
       "\"plants.db\" (it holds 1-6 and 18)"},
      {"a tillage implement",
       "",
       {{"hru1.mgmt", 32, 20, "   9"}},
       "\"hru1.mgmt\", line 32, value \"9\": tillage number names no record of the tillage "
       "database \"tillage.db\" (it holds 1-6)"},
      // MCPA renumbered 5, and HRU 1's atrazine of 6 May made MCPA.
      {"a pesticide",
       "",
       {{"pesticide.db", 4, 1, "  5"}, {"hru1.mgmt", 35, 20, "   4"}},
       "\"hru1.mgmt\", line 35, value \"4\": pesticide number names no record of the pesticide "
       "database \"pesticide.db\" (it holds 1-3 and 5)"},
      {"an urban land type",
       "",
       {{"hru6.mgmt", 17, 0, "5               | urban land type"}},
       "\"hru6.mgmt\", line 17, value \"5\": the urban land type names no record of the urban "
       "database \"urban.db\" (it holds 1-4)"},
      // HRU 3's first practice record made a plant update of plant 7.
      {"a plant of a practice record",
       "",
       {{"hru3.prac", 2, 0, "  4  1     2002  8    7                  0.50000   3.00"}},
       "\"hru3.prac\", line 2, value \"7\": the plant to update: plant number names no record "
       "of the plant database \"plants.db\" (it holds 1-6 and 18)"},
      {"a route command's reach in a basin of 3",
       "",
       {{"brenlow.cfg", 15, 23, "     4"}},
       "\"brenlow.cfg\", line 15, value \"4\": reach number outside 1 to 3, the number of route "
       "commands of the configuration (command code 2)"},
      {"a subbasin command's subbasin in a basin of 3",
       "",
       {{"brenlow.cfg", 5, 23, "     4"}},
       "\"brenlow.cfg\", line 5, value \"4\": subbasin number outside 1 to 3, the number of "
       "subbasin commands of the configuration (command code 1)"},
      {"a forecast region",
       "forecast",
       {{"sub1.subb", 13, 0, "2               | forecast region"}},
       "\"sub1.subb\", line 13, value \"2\": the forecast region (0 or less: 1) names no region "
       "of the forecast file \"brenlow.fcst\" (it holds 1)"},
      // Subbasin 3 lists two regular HRU lines (62 and 63).
      {"a subbasin of no HRUs",
       "",
       {{"sub3.subb", 53, 0, "0               | number of HRUs"}},
       "\"sub3.subb\", line 53, value \"0\": the number of HRUs, special HRUs included must be 1 "
       "or more"},
      {"an HRU count short of the lines",
       "",
       {{"sub3.subb", 53, 0, "1               | number of HRUs"}},
       "\"sub3.subb\", line 53, value \"1\": the number of HRUs is less than the file lists: "
       "line 63 holds an HRU line beyond the count"},
      {"an HRU count beyond the lines",
       "",
       {{"sub3.subb", 53, 0, "3               | number of HRUs"}},
       "\"sub3.subb\", line 53, value \"3\": the number of HRUs is more than the file lists, 2 "
       "(0 special and 2 regular HRU lines from line 62)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_refused(c.edits, c.message, c.variant);
  }
}

// Lines and settings under which a line can never act: refused at their
// line, or (what the run can go on without) warned there.
TEST_F(InputRelations, SettingsThatCanNeverActAreRefusedOrWarned) {
  // A tile-drain record of HRU 3's practices: tiles at 1000 mm, drained in
  // 24 h, with the lag given.
  const auto tile_record = [](const char* lag) {
    return std::string("  4  1     2002  2") + std::string(17, ' ') + "  1000.00000" + " " +
           " 24.00" + " " + lag;
  };
  struct Case {
    const char* what;
    const char* variant;
    std::vector<Edit> edits;
    const char* message;
    bool refused;
  };
  const Case cases[] = {
      // HRU 3's fertilizer of 20 March without its month, and no heat-unit
      // fraction.
      {"a dated-only line of month 0",
       "",
       {{"hru3.mgmt", 31, 2, " 0"}},
       "\"hru3.mgmt\", line 31, value \"0\": the operation (code 3) has no month (columns 2-3) "
       "and no heat-unit fraction above 0 (columns 8-15), so it never runs",
       true},
      // HRU 2's tiles at 1000 mm.
      {"a management tile lag of 0.005 h",
       "",
       {{"hru2.mgmt", 27, 0, "0.005           | tile lag"}},
       "\"hru2.mgmt\", line 27, value \"0.005\": the drain tile lag time, h, of the tiles at 1000 "
       "mm (line 25) releases none of the tile water from its store at 0.01 h or less",
       true},
      {"a management tile lag of 0.01 h",
       "",
       {{"hru2.mgmt", 27, 0, "0.01            | tile lag"}},
       "\"hru2.mgmt\", line 27, value \"0.01\": the drain tile lag time",
       true},
      {"a management tile lag of 0.011 h", "", {{"hru2.mgmt", 27, 0, "0.011"}}, "", false},
      // 1e-3 or less with tiles: 96 h.
      {"a management tile lag of 0.001 h", "", {{"hru2.mgmt", 27, 0, "0.001"}}, "", false},
      {"a practice tile lag of 0.01 h",
       "",
       {{"hru3.prac", 2, 0, tile_record("    0.01000")}},
       "\"hru3.prac\", line 2, value \"0.01\": the drain tile lag time, h (columns 56-66) of the "
       "tiles at 1000 mm releases none of the tile water from its store at 0.01 h or less",
       true},
      // HRU 3's management gives no tiles and a lag of 0, which a lag of 0
      // keeps.
      {"a practice tile lag of 0 keeping a lag of 0",
       "",
       {{"hru3.prac", 2, 0, tile_record("    0.00000")}},
       "\"hru3.prac\", line 2, value \"0\": the drain tile lag time, h (columns 56-66) of 0 keeps "
       "the HRU's lag of 0 h",
       true},
      {"a practice tile lag of 0 keeping a lag of 24 h",
       "",
       {{"hru3.prac", 2, 0, tile_record("    0.00000")},
        {"hru3.mgmt", 27, 0, "24.0            | tile lag"}},
       "",
       false},
      {"a practice tile lag of 0.02 h",
       "",
       {{"hru3.prac", 2, 0, tile_record("    0.02000")}},
       "",
       false},
      {"3 years left out of a 3-year run",
       "",
       {{"file.cio", 60, 0, "3               | skipped years"}},
       "\"file.cio\", line 60, value \"3\": the number of first years left out of the output "
       "reaches the last year of the 3-year run (line 8): no year would be written",
       true},
      {"5 years left out of a 3-year run",
       "",
       {{"file.cio", 60, 0, "5               | skipped years"}},
       "\"file.cio\", line 60, value \"5\": the number of first years left out of the output "
       "reaches the last year",
       true},
      {"a forecast starting in 2004",
       "forecast",
       {{"file.cio", 31, 0, "2004            | forecast year"}},
       "\"file.cio\", line 31, value \"2004\": the forecast start year lies outside the run's "
       "period, day 1 of 2001 to day 365 of 2003 (lines 8 to 11): the forecast would never "
       "start",
       true},
      {"a forecast starting on day 366 of 2003",
       "forecast",
       {{"file.cio", 31, 0, "2003            | forecast year"},
        {"file.cio", 32, 0, "366             | forecast day"}},
       "\"file.cio\", line 32, value \"366\": the forecast start day of 2003 lies outside the "
       "run's period",
       true},
      // The forecast of day 182 of 2003 in a run ending on day 181.
      {"a forecast starting after the last day",
       "forecast",
       {{"file.cio", 11, 0, "181             | last day"}},
       "\"file.cio\", line 32, value \"182\": the forecast start day of 2003 lies outside the "
       "run's period, day 1 of 2001 to day 181 of 2003",
       true},
      // HRU 3's records of 2002 and 2003 in a run of 1 January 2001: the
      // first named, the others counted.
      {"practice records dated after the run",
       "",
       {},
       " Warning: file \"hru3.prac\", line 2, value \"4/1/2002\": the practice record is dated "
       "after the run's last day (day 1 of 2001): it is never applied, nor are the 2 records "
       "after it",
       false},
      // Its records of 1 April 2002 moved to the run's day, its waterway
      // of 1 June 2003 to 2004: that one alone.
      {"a practice record dated after the run",
       "",
       {{"hru3.prac", 2, 2, " 1"},
        {"hru3.prac", 2, 12, "2001"},
        {"hru3.prac", 3, 2, " 1"},
        {"hru3.prac", 3, 12, "2001"},
        {"hru3.prac", 4, 12, "2004"}},
       " Warning: file \"hru3.prac\", line 4, value \"6/1/2004\": the practice record is dated "
       "after the run's last day (day 1 of 2001): it is never applied\n",
       false},
      {"a pond drained by 0.005 of its land",
       "",
       {{"sub2.pond", 3, 0, "0.005           | pond fraction"}},
       " Warning: file \"sub2.pond\", line 3, value \"0.005\": the fraction of the land draining "
       "into the pond is above 0 but at most 0.01: no pond runs",
       false},
      {"a pond and wetland settling season of months 11 to 10",
       "",
       {{"sub2.pond", 26, 0, "11              | first month"}},
       " Warning: file \"sub2.pond\", line 26, value \"11\": the first month of the nutrient "
       "settling season lies after its last month (10, line 27): the season never applies",
       false},
      {"a lake settling season of months 11 to 10",
       "",
       {{"millpond.wq", 3, 0, "11              | first month"}},
       " Warning: file \"millpond.wq\", line 3, value \"11\": the first month of the settling "
       "season lies after its last month (10, line 4): the season never applies",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.refused)
      expect_refused(c.edits, c.message, c.variant);
    else
      expect_runs(c.edits, c.message, c.variant);
  }
}

}  // namespace
