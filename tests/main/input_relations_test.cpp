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

#include "common/value_relations.hpp"
#include "control/value_relation_lists.hpp"
#include "tests/example_run_directory.hpp"

namespace {

// One edit: `text` written over the columns from `column` of the line (0:
// the whole line replaced); line 0: a file written whole.
using Edit = molv::testing::ExampleRunDirectory::LineEdit;

// The master control file's lines of the period: a run of one day.
constexpr int years_line = 8;
constexpr int last_day_line = 11;

class InputRelations : public molv::testing::ExampleRunDirectory {
 protected:
  void apply(const Edit& e) {
    // Line 0: a file of its own, written whole.
    if (e.line == 0) {
      write_file(e.file, e.text);
      return;
    }
    apply_line_edit(e);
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
// run. A warned relation (one the model gives a meaning) runs at the edits
// that break it, with the message as its warning.
struct RelationCase {
  const char* relation;  // its description in the list
  std::vector<Edit> refused;
  const char* message;
  std::vector<Edit> boundary;
  bool warned = false;
};

// The example with its radiation measured at one gauge ("solar.slr", 10
// MJ/m2 on 1 January 2001), and an edit besides.
std::vector<Edit> measured_radiation(const Edit& besides) {
  return {{"file.cio", 25, 0, "1               | solar radiation: 1 measured, 2 generated"},
          {"file.cio", 26, 0, "1               | number of solar-radiation gauges"},
          {"file.cio", 42, 0, "solar.slr      | solar-radiation file (none: generated)"},
          {"solar.slr", 0, 0, "Solar radiation\n2001  1  10.000\n"},
          besides};
}

// A practice record of HRU 3 (line 2 of "hru3.prac"): tiles at `depth` mm,
// drained in 24 h, with a lag of 96 h and the impervious layer at
// `impervious` mm (blank: 6000).
std::string practice_tile_record(const char* depth, const char* impervious) {
  return std::string("  4  1     2002  2") + std::string(17, ' ') + depth + " " + " 24.00" + " " +
         "   96.00000" + " " + impervious;
}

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
    // Corn's leaf-area points: 0.06 of the maximum at 0.15 of the season,
    // 0.93 at 0.52. The first line to name corn is HRU 1's planting.
    {"the growing-season fraction of the first leaf-area point below that of the second",
     {{"plants.db", 2, 25, "    0.52"}},
     "\"plants.db\", line 2, value \"0.52\": the growing-season fraction of the first "
     "leaf-area point (value 4 of the line) must be below the growing-season fraction of the "
     "second leaf-area point (value 6 of the line): 0.52 on line 2 (record 1, named by "
     "\"hru1.mgmt\", line 34)",
     {{"plants.db", 2, 25, "    0.51"}}},
    {"the leaf-area fraction of the first leaf-area point below that of the second",
     {{"plants.db", 2, 33, "    0.93"}, {"plants.db", 2, 49, "    0.05"}},
     "\"plants.db\", line 2, value \"0.93\": the leaf-area fraction of the first leaf-area "
     "point (value 5 of the line) must be below the leaf-area fraction of the second leaf-area "
     "point (value 7 of the line): 0.05 on line 2 (record 1, named by \"hru1.mgmt\", line 34)",
     {{"plants.db", 2, 33, "    0.92"}}},
    // The pasture's dormant leaf area 0.75 (line 19), its maximum 3.8 (line
    // 17); HRU 4's pasture growing at the start (line 5) names it first.
    {"the leaf area index kept during dormancy of a perennial or trees at most the maximum leaf "
     "area index",
     {{"plants.db", 19, 73, "    3.90"}},
     "\"plants.db\", line 19, value \"3.9\": the leaf area index kept during dormancy (value 10 "
     "of the line) must be at most, for a perennial or trees, the maximum leaf area index (kept "
     "within 0-10) (value 3 of the line): 3.8 on line 17 (record 4, named by \"hru4.mgmt\", line "
     "5)",
     {{"plants.db", 19, 73, "    3.80"}}},
    // 11-52-00: mineral N 0.11, mineral P 0.227; first applied by HRU 2 on
    // 28 April.
    {"the mineral and organic nitrogen and phosphorus fractions of a fertilizer together at most "
     "its whole mass",
     {{"fertilizer.db", 3, 14, "   0.500"}, {"fertilizer.db", 3, 22, "   0.600"}},
     "\"fertilizer.db\", line 3, value \"0.5\": the mineral nitrogen fraction of the fertilizer "
     "(columns 14-21) must add up to at most 1 (the whole mass) with the mineral phosphorus, "
     "organic nitrogen and organic phosphorus fractions of the fertilizer together (columns "
     "22-45): 0.6 on line 3 (record 3, named by \"hru2.mgmt\", line 32)",
     {{"fertilizer.db", 3, 14, "   0.400"}, {"fertilizer.db", 3, 22, "   0.600"}}},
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
    // The pasture of HRU 4 grows at the start, and the schedule plants
    // nothing.
    {"the heat units to maturity of the initial land cover above 0 where it grows at the start "
     "and no planting of rotation year 1 gives them",
     {{"hru4.mgmt", 8, 0, "0.0             | heat units"}},
     "\"hru4.mgmt\", line 8, value \"0\": the heat units to maturity of the initial land cover "
     "must be above 0 where no planting of rotation year 1 gives them and it grows at the "
     "start, as the growing flag (1: the initial land cover grows at the start; any other "
     "value: nothing grows): 1 on line 4",
     {{"hru4.mgmt", 8, 0, "0.1             | heat units"}}},
    // The winter wheat of HRU 3 grows at the start; the wheat sown on 1
    // October (line 37) gives 1800.
    {"the heat units to maturity of the initial land cover above 0 where it grows at the start "
     "(a planting of rotation year 1 gives them)",
     {{"hru3.mgmt", 8, 0, "0.0             | heat units"}},
     " Warning: file \"hru3.mgmt\", line 8, value \"0\": HRU 3: the heat units to maturity of "
     "the initial land cover must be above 0 where it grows at the start, as the growing flag "
     "(1: the initial land cover grows at the start; any other value: nothing grows): 1 on line "
     "4: the land cover takes the heat units of rotation year 1's first planting",
     {{"hru3.mgmt", 8, 0, "0.1             | heat units"}},
     true},
    // HRU 1's corn, planted on 5 May (day 125) on line 34, harvested on
    // 15 October (line 38); its soybean of the second year harvested on
    // 5 October (day 278, line 46) before the wheat sown on 12 October
    // (line 47).
    {"a dated harvest and kill or kill of a crop planted by date on or after its planting",
     {{"hru1.mgmt", 38, 2, " 5"}, {"hru1.mgmt", 38, 5, " 4"}},
     "\"hru1.mgmt\", line 38, value \"124\": the day of the year of the harvest and kill or kill "
     "of the crop (columns 2-6) must be on or after (it runs only on its own day, once its crop "
     "is planted) the day of the year of the planting (columns 2-6): 125 on line 34",
     {{"hru1.mgmt", 38, 2, " 5"}, {"hru1.mgmt", 38, 5, " 5"}}},
    {"a dated planting after the dated harvest and kill or kill that ends the crop before it",
     {{"hru1.mgmt", 47, 5, " 5"}},
     "\"hru1.mgmt\", line 47, value \"278\": the day of the year of the planting (columns 2-6) "
     "must be after (it runs only on its own day, once no crop grows) the day of the year of the "
     "harvest and kill or kill of the crop (columns 2-6): 278 on line 46",
     {{"hru1.mgmt", 47, 5, " 6"}}},
    // HRU 2's tiles at 1000 mm, its impervious layer (line 24 of
    // "hru2.gen") raised from 1800 mm into the profile.
    {"the drain tile depth at most the HRU's depth to the impervious layer",
     {{"hru2.gen", 24, 0, "900.0           | depth to the impervious layer, mm"}},
     "\"hru2.mgmt\", line 25, value \"1000\": the drain tile depth, mm (0 or less: no tiles) "
     "must be at most the HRU's depth to the impervious layer, mm (line 24 of its HRU general "
     "file; 0 or less there: the basin's): 900",
     {{"hru2.gen", 24, 0, "1000.0          | depth to the impervious layer, mm"}}},
    // HRU 2's tiles at 1000 mm in the Kestle profile of 1600 mm.
    {"the drain tile depth above the bottom of the soil profile",
     {{"hru2.mgmt", 25, 0, "5000.0          | tile depth"}},
     " Warning: file \"hru2.mgmt\", line 25, value \"5000\": HRU 2: the drain tile depth, mm (0 "
     "or less: no tiles) must be above the depth to the bottom of the soil profile (its last "
     "layer), mm (columns 28-39): 1600 on line 8 of \"kestle.soil\": no soil layer holds the "
     "tiles, so they drain nothing (no tile flow)",
     {{"hru2.mgmt", 25, 0, "1599.0          | tile depth"}},
     true},
    // HRU 6's street sweeping of 1 May without its month.
    {"the heat-unit fraction of a street sweeping or release or impound line without a month "
     "above 0.0001",
     {{"hru6.mgmt", 33, 2, " 0"}, {"hru6.mgmt", 33, 8, " 0.00005"}},
     " Warning: file \"hru6.mgmt\", line 33, value \"5e-05\": HRU 6: the heat-unit fraction "
     "that starts the operation (0 or less: its date only; above 0.5 for a planting: 0.15) "
     "(columns 8-15) must be above, for the line without a month (columns 2-3) to start, the "
     "heat-unit fraction above which street sweeping and release or impound start (0.0001): "
     "1e-04: it "
     "never starts, nor any later line of its kind in the rotation year",
     {{"hru6.mgmt", 33, 2, " 0"}, {"hru6.mgmt", 33, 8, " 0.00011"}},
     true},
    // A tile-drain record of HRU 3 (Ashcombe profile of 1500 mm).
    {"the drain tile depth of a tile-drain record at most its depth to the impervious layer",
     {{"hru3.prac", 2, 0, practice_tile_record("  1000.00000", "  900.00")}},
     "\"hru3.prac\", line 2, value \"1000\": the drain tile depth, mm (0 or less: no tiles) "
     "(columns 36-47) must be at most the depth to the impervious layer, mm (below 1e-6: 6000) "
     "(columns 68-75): 900 on line 2",
     {{"hru3.prac", 2, 0, practice_tile_record("  1000.00000", " 1000.00")}}},
    // HRU 3's grassed waterway of 2003 (line 4): 1 m deep, 30 m wide.
    {"the depth of a grassed waterway below a sixteenth of its width",
     {{"hru3.prac", 4, 56, "   16.00000"}},
     " Warning: file \"hru3.prac\", line 4, value \"1\": HRU 3: the depth of the waterway, m "
     "(below 0: 0) (columns 49-54) must be below a sixteenth of the width of the waterway, m "
     "(columns 56-66): 16 on line 4: its side slopes of 1 in 8 leave it no bottom, so the "
     "waterway is taken as 0 m deep",
     {{"hru3.prac", 4, 56, "   16.10000"}},
     true},
    {"the drain tile depth of a tile-drain record above the bottom of the soil profile",
     {{"hru3.prac", 2, 0, practice_tile_record("  1500.00000", "        ")}},
     " Warning: file \"hru3.prac\", line 2, value \"1500\": HRU 3: the drain tile depth, mm (0 "
     "or less: no tiles) (columns 36-47) must be above the depth to the bottom of the soil "
     "profile (its last layer), mm (columns 28-39): 1500 on line 8 of \"ashcombe.soil\": no "
     "soil layer holds the tiles, so they drain nothing (no tile flow)",
     {{"hru3.prac", 2, 0, practice_tile_record("  1499.00000", "        ")}},
     true},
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
    // Subbasin 2, 352 m, has bands at 322, 356 and 394 m holding 0.3,
    // 0.45 and 0.25 of its area.
    {"the lowest elevation band at most the subbasin's elevation",
     {{"sub2.subb", 16, 1, "3000.0003500.0004000.000"}},
     "\"sub2.subb\", line 16, value \"3000\": the elevation of the lowest band that holds a "
     "share of the area, m (columns 1-8) must be at most the subbasin's elevation, m: 352 on "
     "line 6",
     {{"sub2.subb", 16, 1, " 352.000"}}},
    // A band of no share (the third) is none of the subbasin's.
    {"the highest elevation band at least the subbasin's elevation",
     {{"sub2.subb", 16, 9, " 351.900"}, {"sub2.subb", 18, 17, "   0.000"}},
     "\"sub2.subb\", line 16, value \"351.9\": the elevation of the highest band that holds a "
     "share of the area, m (columns 9-16) must be at least the subbasin's elevation, m: 352 on "
     "line 6",
     {{"sub2.subb", 16, 9, " 352.000"}, {"sub2.subb", 18, 17, "   0.000"}}},
    // Subbasin 2 covers 27.4 km2; its pond 1.6 and 2.1 ha, its wetland
    // 3.5 and 5.2 ha.
    {"the pond's surface area at the principal spillway within its subbasin's area",
     {{"sub2.pond", 4, 0, "2740.1          | pond area"}},
     "\"sub2.pond\", line 4, value \"2740.1\": the pond surface area at the principal "
     "spillway, ha (0 or less: 0.08 x the principal volume) must be at most the hectares of "
     "the subbasin area, km2: 27.4 on line 2 of \"sub2.subb\"",
     {{"sub2.pond", 4, 0, "2740.0          | pond area"}}},
    {"the pond's surface area at the emergency spillway within its subbasin's area",
     {{"sub2.pond", 6, 0, "11084.0         | pond area"}},
     "\"sub2.pond\", line 6, value \"11084\": the pond surface area at the emergency "
     "spillway, ha (0 or less: 1.5 x the principal area) must be at most the hectares of the "
     "subbasin area, km2: 27.4 on line 2 of \"sub2.subb\"",
     {{"sub2.pond", 6, 0, "2740.0          | pond area"}}},
    {"the wetland's surface area at the normal level within its subbasin's area",
     {{"sub2.pond", 30, 0, "2741.0          | wetland area"}},
     "\"sub2.pond\", line 30, value \"2741\": the wetland surface area at the normal level, "
     "ha (0 or less: 0.08 x the normal volume) must be at most the hectares of the subbasin "
     "area, km2: 27.4 on line 2 of \"sub2.subb\"",
     {{"sub2.pond", 30, 0, "2740.0          | wetland area"}}},
    {"the wetland's surface area at the maximum level within its subbasin's area",
     {{"sub2.pond", 32, 0, "2740.5          | wetland area"}},
     "\"sub2.pond\", line 32, value \"2740.5\": the wetland surface area at the maximum "
     "level, ha (0 or less: 1.5 x the normal area) must be at most the hectares of the "
     "subbasin area, km2: 27.4 on line 2 of \"sub2.subb\"",
     {{"sub2.pond", 32, 0, "2740.0          | wetland area"}}},
    // Gauge 2's 3 January: read through before the first day.
    {"a day's minimum temperature at most its maximum",
     {{"gauges.tmp", 7, 18, "-13.0-12.9"}},
     "\"gauges.tmp\", line 7, value \"-12.9\": the day's minimum temperature of a gauge, deg C "
     "(below -97: a gap) (columns 23-27) must be at most the day's maximum temperature of a "
     "gauge, deg C (below -97: a gap) (columns 18-22): -13 on line 7",
     {{"gauges.tmp", 5, 18, "-14.8-14.8"}}},
    // The Brenlow basin's bacteria grow at 0 a day in every pool, and die
    // off at 0.03 (persistent in solution and on foliage), 0.025 (persistent,
    // adsorbed), 0.8, 0.65 and 0.7 (less persistent).
    {"the growth of persistent bacteria in soil solution at most their die-off",
     {{"brenlow.bas", 41, 0, "0.9             | growth"}},
     " Warning: file \"brenlow.bas\", line 41, value \"0.9\": the growth of persistent bacteria in "
     "soil solution, 1/day "
     "should be at most the die-off of persistent bacteria in soil solution, 1/day: 0.03 on line "
     "40: the bacteria multiply every "
     "day (a net decay below 0) beyond the minimum daily loss",
     {{"brenlow.bas", 41, 0, "0.030             | growth"}},
     true},
    {"the growth of less persistent bacteria in soil solution at most their die-off",
     {{"brenlow.bas", 43, 0, "0.9             | growth"}},
     " Warning: file \"brenlow.bas\", line 43, value \"0.9\": the growth of less persistent "
     "bacteria in soil solution, 1/day "
     "should be at most the die-off of less persistent bacteria in soil solution, 1/day: 0.8 on "
     "line 42: the bacteria multiply every "
     "day (a net decay below 0) beyond the minimum daily loss",
     {{"brenlow.bas", 43, 0, "0.80             | growth"}},
     true},
    {"the growth of persistent bacteria adsorbed to soil at most their die-off",
     {{"brenlow.bas", 45, 0, "0.9             | growth"}},
     " Warning: file \"brenlow.bas\", line 45, value \"0.9\": the growth of persistent bacteria "
     "adsorbed to soil, 1/day "
     "should be at most the die-off of persistent bacteria adsorbed to soil, 1/day: 0.025 on line "
     "44: the bacteria multiply every "
     "day (a net decay below 0) beyond the minimum daily loss",
     {{"brenlow.bas", 45, 0, "0.025             | growth"}},
     true},
    {"the growth of less persistent bacteria adsorbed to soil at most their die-off",
     {{"brenlow.bas", 47, 0, "0.9             | growth"}},
     " Warning: file \"brenlow.bas\", line 47, value \"0.9\": the growth of less persistent "
     "bacteria adsorbed to soil, 1/day "
     "should be at most the die-off of less persistent bacteria adsorbed to soil, 1/day: 0.65 on "
     "line 46: the bacteria multiply every "
     "day (a net decay below 0) beyond the minimum daily loss",
     {{"brenlow.bas", 47, 0, "0.65             | growth"}},
     true},
    {"the growth of persistent bacteria on foliage at most their die-off",
     {{"brenlow.bas", 53, 0, "0.9             | growth"}},
     " Warning: file \"brenlow.bas\", line 53, value \"0.9\": the growth of persistent bacteria on "
     "foliage, 1/day "
     "should be at most the die-off of persistent bacteria on foliage, 1/day: 0.03 on line 52: the "
     "bacteria multiply every "
     "day (a net decay below 0) beyond the minimum daily loss",
     {{"brenlow.bas", 53, 0, "0.030             | growth"}},
     true},
    {"the growth of less persistent bacteria on foliage at most their die-off",
     {{"brenlow.bas", 55, 0, "0.9             | growth"}},
     " Warning: file \"brenlow.bas\", line 55, value \"0.9\": the growth of less persistent "
     "bacteria on foliage, 1/day "
     "should be at most the die-off of less persistent bacteria on foliage, 1/day: 0.7 on line 54: "
     "the bacteria multiply every "
     "day (a net decay below 0) beyond the minimum daily loss",
     {{"brenlow.bas", 55, 0, "0.70             | growth"}},
     true},
    // Subbasin 1 takes gauge 1, whose 1 January 2001 is made 35.0 deg C at
    // most and -70.0 at least.
    {"a day's maximum temperature and its subbasin's change of temperature of the month together "
     "at most 60 deg C",
     {{"gauges.tmp", 5, 8, " 35.0"}, {"sub1.subb", 41, 1, "  30.000"}},
     "\"gauges.tmp\", line 5, value \"35\": the day's maximum temperature of a gauge, deg C "
     "(below -97: a gap) (columns 8-12) must be at most 60 deg C (the hottest air measured) "
     "less the change of temperature, deg C (columns 1-8): 30 on line 41 of \"sub1.subb\"",
     {{"gauges.tmp", 5, 8, " 35.0"}, {"sub1.subb", 41, 1, "  25.000"}}},
    {"a day's minimum temperature and its subbasin's change of temperature of the month together "
     "at least -90 deg C",
     {{"gauges.tmp", 5, 13, "-70.0"}, {"sub1.subb", 41, 1, " -25.000"}},
     "\"gauges.tmp\", line 5, value \"-70\": the day's minimum temperature of a gauge, deg C "
     "(below -97: a gap) (columns 13-17) must be at least -90 deg C (the coldest air measured) "
     "less the change of temperature, deg C (columns 1-8): -25 on line 41 of \"sub1.subb\"",
     {{"gauges.tmp", 5, 13, "-70.0"}, {"sub1.subb", 41, 1, " -20.000"}}},
    // Radiation measured at one gauge: 10 MJ/m2 on 1 January, when the top
    // of the atmosphere gives 11.67 to 11.72 over the subbasins, and 1
    // MJ/m2 more is the light of a low sun: 12.67 to 12.72.
    {"a day's radiation and its subbasin's change of radiation of the month together at most "
     "the day's radiation at the top of the atmosphere",
     measured_radiation({"sub1.subb", 45, 1, "   3.000"}),
     "\"solar.slr\", line 2, value \"10\": the day's solar radiation of a gauge, MJ/m2 (below "
     "-97: a gap; -97 to 0: none) (columns 8-15) must be at most the day's radiation at the top "
     "of the atmosphere less the change of solar radiation, MJ/m2 (columns 1-8): 3 on line 45 "
     "of \"sub1.subb\" (the top of the atmosphere over subbasin 1: 11.6",
     measured_radiation({"sub1.subb", 45, 1, "   2.500"})},
    // Subbasin 1 takes the Brenlow statistics: June's mean maximum 24.9
    // deg C, January's mean minimum -11.6 deg C and mean radiation 6.5
    // MJ/m2 (the top of the atmosphere gives about 14 at 43.24 degrees).
    {"a month's change of temperature and its mean daily maximum temperature together at most "
     "60 deg C",
     {{"sub1.subb", 41, 41, "  40.000"}},
     "\"sub1.subb\", line 41, value \"40\": the change of temperature, deg C (columns 41-48) "
     "must be at most 60 deg C (the hottest air measured) less the mean daily maximum "
     "temperature of the month, deg C (columns 31-36): 24.9 on line 5 of \"station.wgen\"",
     {{"sub1.subb", 41, 41, "  35.000"}}},
    {"a month's change of temperature and its mean daily minimum temperature together at least "
     "-90 deg C",
     {{"sub1.subb", 41, 1, " -80.000"}},
     "\"sub1.subb\", line 41, value \"-80\": the change of temperature, deg C (columns 1-8) "
     "must be at least -90 deg C (the coldest air measured) less the mean daily minimum "
     "temperature of the month, deg C (columns 1-6): -11.6 on line 6 of \"station.wgen\"",
     // Gauge 1's minimum of the run's day raised to -10 deg C, which the
     // change takes to -88.
     {{"sub1.subb", 41, 1, " -78.000"}, {"gauges.tmp", 5, 13, "-10.0"}}},
    {"a month's change of radiation and its mean daily radiation together at most the month's "
     "mean at the top of the atmosphere",
     {{"sub1.subb", 45, 1, "  50.000"}},
     "\"sub1.subb\", line 45, value \"50\": the change of solar radiation, MJ/m2 (columns 1-8) "
     "must be at most the month's mean radiation at the top of the atmosphere less the mean "
     "daily solar radiation of the month, MJ/m2 (columns 1-6): 6.5 on line 16 of "
     "\"station.wgen\" (the top of the atmosphere at the latitude of subbasin 1, 43.24 "
     "degrees: ",
     {{"sub1.subb", 45, 1, "   5.000"}}},
    // HRU 2, the regular HRU of subbasin 1, whose line is not flagged: no
    // pothole takes its runoff; HRU 1, the first special HRU, has its own.
    {"the fraction of the runoff routed into a pothole 0 where no pothole takes the HRU's runoff",
     {{"hru2.gen", 15, 0, "0.5             | fraction into the pothole"}},
     " Warning: file \"hru2.gen\", line 15, value \"0.5\": the fraction of the HRU's runoff "
     "routed into the pothole should be 0 where no pothole takes the HRU's runoff, as the HRU "
     "whose "
     "pothole takes the runoff (0: none; the first special HRU its own, a regular HRU the "
     "flagged regular line's): 0 of \"sub1.subb\": none of the runoff is routed",
     {{"hru1.gen", 15, 0, "0.5             | fraction into the pothole"}},
     true},
    // The pothole of HRU 1: 10 mm at the start, 60 mm at most.
    {"the initial volume of the pothole at most its maximum volume",
     {{"hru1.gen", 21, 0, "70.0            | initial pothole volume, mm"}},
     " Warning: file \"hru1.gen\", line 21, value \"70\": the initial volume of the pothole, mm "
     "should be at most the maximum volume of the pothole, mm: 60 on line 20: the water above "
     "the maximum spills on the first day",
     {{"hru1.gen", 21, 0, "60.0            | initial pothole volume, mm"}},
     true},
    // HRU 1's Wendham soil: roots to 1500 mm in a profile of 1700.
    {"the maximum rooting depth within the profile (at most the depth of its deepest layer)",
     {{"wendham.soil", 4, 29, "     1800.00"}},
     " Warning: file \"wendham.soil\", line 4, value \"1800\": the maximum rooting depth, mm "
     "(0.001 or less: the profile's depth) (columns 29-40) should be at most, in the deepest "
     "layer, the depth to the bottom of the layer, mm (0.001 or less: the profile ends above "
     "the layer; refused for the first layer) (columns 76-87): 1700 on line 8: the "
     "roots reach no deeper than the profile's bottom",
     {{"wendham.soil", 4, 29, "     1700.00"}},
     true},
    // HRU 7's biozone from 600 mm, 50 mm thick, in the Ashcombe soil of
    // 1500 mm.
    {"the biozone within the soil profile (its top and its thickness together at most the depth "
     "of the profile)",
     {{"hru7.septic", 5, 0, "1000.0          | biozone thickness, mm"}},
     " Warning: file \"hru7.septic\", line 4, value \"600\": the depth to the top of the "
     "biozone, mm (1e-6 or less: 600) should lie within the soil profile, added to the "
     "thickness of the biozone, mm (1e-6 or less: 20): 1000 on line 5 (the soil profile of "
     "\"ashcombe.soil\" ends at 1500 mm): the biozone is the profile's deepest layer",
     {{"hru7.septic", 5, 0, "900.0           | biozone thickness, mm"}},
     true},
    // January of the Brenlow statistics: mean maximum -2.8 deg C.
    {"a month's mean dew point at most its mean daily maximum temperature",
     {{"station.wgen", 17, 1, "  30.0"}},
     "\"station.wgen\", line 17, value \"30\": the mean dew-point temperature of the month, deg "
     "C (columns 1-6) must be at most the mean daily maximum temperature of the month, deg C "
     "(columns 1-6): -2.8 on line 5",
     {{"station.wgen", 17, 1, " -2.80"}}},
    // Subbasin 2's pond drains 0.18 of its land, its wetland 0.12; the
    // pond's spillways at 1.6 ha and 2.4 (principal), 2.1 ha and 3.6
    // (emergency); the wetland's levels at 3.5 ha and 1.8 (normal), 5.2 ha
    // and 3.4 (maximum), volumes in 10^4 m3.
    {"the land draining into the pond and into the wetland together at most the whole land",
     {{"sub2.pond", 3, 0, "0.7             | pond fraction"},
      {"sub2.pond", 29, 0, "0.6             | wetland fraction"}},
     "\"sub2.pond\", line 29, value \"0.6\": the fraction of the land draining into the "
     "wetland must be at most 1 less the fraction of the land draining into the pond: 0.7 on "
     "line 3",
     {{"sub2.pond", 3, 0, "0.75            | pond fraction"},
      {"sub2.pond", 29, 0, "0.25            | wetland fraction"}}},
    {"the pond volume at the emergency spillway above the volume at the principal spillway (both "
     "given)",
     {{"sub2.pond", 7, 0, "2.4             | emergency volume"}},
     " Warning: file \"sub2.pond\", line 7, value \"2.4\": the pond volume at the emergency "
     "spillway, 10^4 m3 (0 or less: 1.11 x the principal volume) should be above the pond "
     "volume at the principal spillway, 10^4 m3 (0 or less: 0.9 x the emergency volume): 2.4 "
     "on line 5: the pond's surface area follows its principal spillway's point alone "
     "(exponent 0.9)",
     {{"sub2.pond", 7, 0, "2.41            | emergency volume"}},
     true},
    {"the pond surface area at the emergency spillway above the area at the principal spillway "
     "(both given)",
     {{"sub2.pond", 6, 0, "1.0             | emergency area"}},
     " Warning: file \"sub2.pond\", line 6, value \"1\": the pond surface area at the "
     "emergency spillway, ha (0 or less: 1.5 x the principal area) should be above the pond "
     "surface area at the principal spillway, ha (0 or less: 0.08 x the principal volume): 1.6 "
     "on line 4: the pond's surface area follows its principal spillway's point alone "
     "(exponent 0.9)",
     {{"sub2.pond", 6, 0, "1.7             | emergency area"}},
     true},
    {"the wetland volume at the maximum level above the volume at the normal level (both given)",
     {{"sub2.pond", 33, 0, "1.5             | maximum volume"}},
     " Warning: file \"sub2.pond\", line 33, value \"1.5\": the wetland volume at the maximum "
     "level, 10^4 m3 (0 or less: 1.11 x the normal volume) should be above the wetland volume "
     "at the normal level, 10^4 m3 (0 or less: 0.9 x the maximum volume): 1.8 on line 31: the "
     "wetland's surface area follows its normal level's point alone (exponent 0.9)",
     {{"sub2.pond", 33, 0, "1.9             | maximum volume"}},
     true},
    {"the wetland surface area at the maximum level above the area at the normal level (both "
     "given)",
     {{"sub2.pond", 32, 0, "3.5             | maximum area"}},
     " Warning: file \"sub2.pond\", line 32, value \"3.5\": the wetland surface area at the "
     "maximum level, ha (0 or less: 1.5 x the normal area) should be above the wetland surface "
     "area at the normal level, ha (0 or less: 0.08 x the normal volume): 3.5 on line 30: the "
     "wetland's surface area follows its normal level's point alone (exponent 0.9)",
     {{"sub2.pond", 32, 0, "3.6             | maximum area"}},
     true},
    // Subbasin 3 names no pond and wetland file.
    {"a month's pond withdrawal 0 where the subbasin's pond does not run",
     {{"sub3.wuse", 4, 11, "     0.500"}},
     " Warning: file \"sub3.wuse\", line 4, value \"0.5\": the pond withdrawal of months 1 to "
     "6, 10^4 m3 a day (below 0: added) (columns 11-20) should be 0 where no pond runs (one "
     "runs where more than 0.01 of the land drains into it), as the fraction of the land "
     "draining into the pond: 0 (the subbasin file names no pond and wetland file): nothing is "
     "taken from the pond, and water given to it stays there",
     {{"sub3.wuse", 4, 11, "     0.000"}},
     true},
    // Reach 1: 6.5 m wide, 0.9 m deep, banks of side slope 2.
    {"the bankfull width above twice the side slope times the bankfull depth (a channel with a "
     "bottom)",
     {{"reach1.chan", 2, 0, "3.0             | bankfull width, m"}},
     " Warning: file \"reach1.chan\", line 2, value \"3\": the bankfull width of the main "
     "channel, m should be above twice the bank side slope times the bankfull depth of the main "
     "channel, m: 0.9 on line 3 (the side slope: 2 (line 15; 0 or less: 2)): the channel takes "
     "a bottom half the top width, and the side slope that meets the top width",
     {{"reach1.chan", 2, 0, "3.61            | bankfull width, m"}},
     true},
    // The Millpond's spillways: 30 ha and 150 (principal), 38 ha and 210
    // (emergency), volumes in 10^4 m3; 0.05 to 14 m3/s of outflow a day
    // all year.
    {"the volume at the emergency spillway above the volume at the principal spillway (both "
     "given)",
     {{"millpond.resv", 6, 0, "100.0           | emergency volume"}},
     " Warning: file \"millpond.resv\", line 6, value \"100\": the volume at the emergency "
     "spillway, 10^4 m3 (0 or less: the default) should be above the volume at the principal "
     "spillway, 10^4 m3 (0 or less: the default): 150 on line 8: the surface area follows the "
     "principal spillway's point alone (exponent 0.9)",
     {{"millpond.resv", 6, 0, "150.1           | emergency volume"}},
     true},
    {"the surface area at the emergency spillway above the surface area at the principal "
     "spillway (both given)",
     {{"millpond.resv", 5, 0, "20.0            | emergency area"}},
     " Warning: file \"millpond.resv\", line 5, value \"20\": the surface area at the "
     "emergency spillway, ha (0 or less: the default) should be above the surface area at the "
     "principal spillway, ha (0 or less: the default): 30 on line 7: the surface area follows "
     "the principal spillway's point alone (exponent 0.9)",
     {{"millpond.resv", 5, 0, "30.1            | emergency area"}},
     true},
    {"a month's smallest daily outflow at most its largest (one above 0)",
     {{"millpond.resv", 22, 0, "0.050 0.050 0.050 0.050 0.050 15.000"}},
     " Warning: file \"millpond.resv\", line 22, value \"15\": the smallest daily outflow of "
     "the month, m3/s (value 6 of the line) should be at most the largest daily outflow of the "
     "month, m3/s (0 or less: no limit) (value 6 of the line): 14 on line 18: the month's "
     "outflow is held to the largest, and the smallest never applies",
     {{"millpond.resv", 22, 0, "0.050 0.050 0.050 0.050 0.050 14.000"}},
     true},
};

TEST_F(InputRelations, EachRelationIsRefusedAtAPairThatDoesNotAgreeAndRunsAtItsBoundary) {
  for (const RelationCase& c : relation_cases) {
    SCOPED_TRACE(c.relation);
    if (c.warned) {
      expect_runs(c.refused, c.message);
    } else {
      expect_refused(c.refused, c.message);
    }
    expect_runs(c.boundary);
    if (c.warned) {
      EXPECT_EQ(console_.find(c.message), std::string::npos) << console_;
    }
  }
}

// The relations of a database record matter where a line names the record:
// one that no line names is warned (its refusal's words, and that the run
// goes on without it); a value the model keeps within a band is quoted as
// the file writes it.
TEST_F(InputRelations, ARecordNoLineNamesIsWarnedAndValuesAreQuotedAsWritten) {
  // Industrial (record 4, line 7), which no HRU takes.
  expect_runs({{"urban.db", 7, 73, "   0.850"}},
              " Warning: file \"urban.db\", line 7, value \"0.85\": the directly connected "
              "impervious fraction of the urban area (kept within 0.05-0.99) (columns 73-80) must "
              "be at most the impervious fraction of the urban area (kept within 0.05-0.99) "
              "(columns 65-72): 0.84 on line 7 (record 4, which no line of the input set names: "
              "the run goes on without it)");
  // The town's medium-density residential: a connected fraction of 1.2,
  // kept as 0.99, beside an impervious fraction of 0.38.
  expect_refused({{"urban.db", 3, 73, "   1.200"}},
                 "\"urban.db\", line 3, value \"1.2\": the directly connected impervious "
                 "fraction of the urban area (kept within 0.05-0.99) (columns 73-80) must be at "
                 "most the impervious fraction of the urban area (kept within 0.05-0.99) (columns "
                 "65-72): 0.38 on line 3 (record 2, named by \"hru6.mgmt\", line 17)");
}

// A dated planting that can never run because the crop before it grows on
// (no line ends it, and it is no warm-season annual, which the onset of
// dormancy ends): warned at the planting; a warm-season annual's, or a
// planting of the plant growing (which gives it its settings), is not.
TEST_F(InputRelations, APlantingWhileACropGrowsOnIsWarned) {
  const std::string warning =
      " Warning: file \"hru3.mgmt\", line 37, value \"10/1\": HRU 3: the planting runs only on "
      "its own day, day 274, and only when no crop grows: the crop growing when the rotation "
      "year begins (plant 3) grows on, as no harvest and kill or kill line ends it before this "
      "line, so the planting never runs";
  // HRU 3's wheat growing at the start, its harvest of 15 July (line 33)
  // made a tillage, and the wheat of 1 October made corn.
  expect_runs({{"hru3.mgmt", 33, 17, " 6    3"}, {"hru3.mgmt", 37, 20, "   1"}}, warning);
  // The same wheat sown again.
  expect_runs({{"hru3.mgmt", 33, 17, " 6    3"}});
  EXPECT_EQ(console_.find("the planting runs only on its own day"), std::string::npos);
  // HRU 1's soybean (a warm-season annual legume) harvested by the onset
  // of dormancy, its harvest of 5 October (line 46) made a tillage.
  expect_runs({{"hru1.mgmt", 46, 17, " 6    3"}});
  EXPECT_EQ(console_.find("the planting runs only on its own day"), std::string::npos);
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

// A day's gauge temperatures take the change of their own month: 1 July
// 2001 (line 186) with July's change, on line 43, and with none of January.
TEST_F(InputRelations, AGaugeDayTakesTheChangeOfItsMonth) {
  expect_refused({{"gauges.tmp", 186, 8, " 35.0"}, {"sub1.subb", 43, 1, "  30.000"}},
                 "\"gauges.tmp\", line 186, value \"35\": the day's maximum temperature of a "
                 "gauge, deg C (below -97: a gap) (columns 8-12) must be at most 60 deg C (the "
                 "hottest air measured) less the change of temperature, deg C (columns 1-8): 30 on "
                 "line 43 of \"sub1.subb\"");
  // The same day with January's change of 30 deg C: -3 deg C on 1 January
  // is 27, and 35 in July stays 35.
  copy_example();
  apply({"gauges.tmp", 186, 8, " 35.0"});
  apply({"sub1.subb", 41, 1, "  30.000"});
  apply({"file.cio", 8, 0, "1               | years simulated"});
  apply({"file.cio", 11, 0, "182             | last day"});
  record_inputs();
  EXPECT_EQ(run_molv(), 0) << console_;
  expect_inputs_kept_and_no_non_finite_numbers();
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
      // HRU 1's metolachlor residue in the soil made pesticide 7.
      {"a pesticide of a soil chemical file",
       "",
       {{"wendham.chem", 12, 0, "      7     0.000     0.080      0.00"}},
       "\"wendham.chem\", line 12, value \"7\": pesticide number names no record of the "
       "pesticide database \"pesticide.db\" (it holds 1-4)"},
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

// The lines after a subbasin's HRU lines are read only where they hold an
// HRU line the count leaves out: one whose first name is a file of the
// folder. A comment or the Ctrl-Z of an old editor after them runs.
TEST_F(InputRelations, LinesAfterTheHruLinesAreReadOnlyWhereTheyNameHruFiles) {
  const std::string last =
      "hru7.gen     hru7.mgmt    ashcombe.soilashcombe.chemsub3.gwat                 hru7.septic   "
      "  0";
  expect_refused({{"sub3.subb", 63, 0, last + "\nhru5.gen     hru5.mgmt"}},
                 "\"sub3.subb\", line 53, value \"2\": the number of HRUs is less than the file "
                 "lists: line 64 holds an HRU line beyond the count");
  // The first name written in capitals is the same file.
  expect_refused({{"sub3.subb", 63, 0, last + "\n  HRU5.GEN"}}, "line 64 holds an HRU line");
  expect_runs({{"sub3.subb", 63, 0, last + "\nHRU lines checked 2026-03-01 by the modeller"}});
  expect_runs({{"sub3.subb", 63, 0, last + "\n\x1a"}});
  expect_runs({{"sub3.subb", 63, 0, last + "\n\n   \n"}});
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
      // HRU 6's street sweeping of 1 May without its month: a kind that
      // starts by heat units only above 0.0001.
      {"a street sweeping line of month 0 without a heat-unit fraction",
       "",
       {{"hru6.mgmt", 33, 2, " 0"}},
       "\"hru6.mgmt\", line 33, value \"0\": the operation (code 12) has no month (columns 2-3) "
       "and no heat-unit fraction above 0.0001 (columns 8-15), so it never runs",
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
      // The Millpond operates from January 1962; the run ends on day 1 of
      // 2001.
      {"a reservoir operating from 2002",
       "",
       {{"millpond.resv", 4, 0, "2002            | first year of operation"}},
       " Warning: file \"millpond.resv\", line 4, value \"2002\": the first year of operation "
       "lies after the run's last day (day 1 of 2001): the reservoir never operates, and its "
       "inflow passes through unchanged",
       false},
      {"a reservoir operating from February of the run's year",
       "",
       {{"millpond.resv", 4, 0, "2001            | first year of operation"},
        {"millpond.resv", 3, 0, "2               | first month of operation"}},
       " Warning: file \"millpond.resv\", line 3, value \"2\": the first month of operation, "
       "in 2001, begins after the run's last day (day 1 of 2001): the reservoir never operates",
       false},
      {"a reservoir operating from the run's day",
       "",
       {{"millpond.resv", 4, 0, "2001            | first year of operation"}},
       "",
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
