// Runs the built program on the example watershed with one line of one
// input file changed: references that name nothing, impossible starting
// states, commands that read a storage location no command above writes,
// operations listed out of date order and values that drive the day's
// arithmetic out of the numbers the model holds all end the run with
// status 1 and a message naming the place, leaving every input file as it
// was and no NaN or infinity in any table.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/example_run_directory.hpp"

namespace fs = std::filesystem;

namespace {

struct Edit {
  const char* file;
  int line;          // the line (from 1) that is replaced
  const char* text;  // its new text (may hold several lines)
};

class RefusedInput : public molv::testing::ExampleRunDirectory {
 protected:
  void apply(const Edit& e) {
    std::string text = read_file(e.file);
    ASSERT_FALSE(text.empty()) << e.file;
    std::size_t begin = 0;
    for (int l = 1; l < e.line; ++l) begin = text.find('\n', begin) + 1;
    const std::size_t end = text.find('\n', begin);
    text.replace(begin, end - begin, e.text);
    write_file(e.file, text);
  }
};

struct Case {
  const char* what;
  const char* variant;  // configuration laid over the example ("" for none)
  Edit edit;
  const char* message;  // a part of the console message that must appear
};

}  // namespace

// Every case ends with status 1 and its message; the message of an input
// refused at reading names the file, the line and the value.
TEST_F(RefusedInput, EachCaseEndsWithStatusOneAndNamesWhatWasWrong) {
  const Case cases[] = {
      // References that name nothing.
      {"irrigation source outside 1 to 5",
       "",
       {"hru1.mgmt", 19, "7"},
       "\"hru1.mgmt\", line 19, value \"7\": the irrigation source is none of"},
      {"aquifer irrigation from a subbasin that does not exist",
       "",
       {"hru4.mgmt", 20, "9"},
       "\"hru4.mgmt\", line 20, value \"9\": the irrigation source location names nothing: the "
       "watershed configuration has no subbasin 9"},
      {"irrigation from a reach no command routes",
       "channel-options",
       {"hru2.mgmt", 20, "5"},
       "\"hru2.mgmt\", line 20, value \"5\": the irrigation source location names nothing: no "
       "route command"},
      {"irrigation from a reservoir no command routes",
       "channel-options",
       {"hru7.mgmt", 20, "2"},
       "\"hru7.mgmt\", line 20, value \"2\": the irrigation source location names nothing: no "
       "reservoir command"},
      {"reservoir irrigation whose location 0 stands for HRU 7, no reservoir",
       "channel-options",
       {"hru7.mgmt", 20, "0"},
       "\"hru7.mgmt\", line 20, value \"0\": the irrigation source location names nothing: no "
       "reservoir command of the watershed configuration routes reservoir 7 (a location of 0 or "
       "less stands for the HRU's number)"},
      {"reservoir outflow method outside 0 to 4",
       "",
       {"millpond.resv", 14, "5"},
       "\"millpond.resv\", line 14, value \"5\": the outflow method is none of"},
      // Impossible starting states.
      {"negative initial reservoir volume",
       "",
       {"millpond.resv", 9, "-10.0"},
       "\"millpond.resv\", line 9, value \"-10\": the initial volume of the reservoir cannot be "
       "negative"},
      {"negative initial pond volume",
       "",
       {"sub2.pond", 8, "-2.0"},
       "\"sub2.pond\", line 8, value \"-2\": an initial volume of water cannot be negative"},
      {"negative initial wetland volume",
       "",
       {"sub2.pond", 34, "-1.6"},
       "\"sub2.pond\", line 34, value \"-1.6\": an initial volume of water cannot be negative"},
      {"negative initial pothole volume",
       "",
       {"hru1.gen", 21, "-10.0"},
       "\"hru1.gen\", line 21, value \"-10\": the initial volume of the pothole cannot be "
       "negative"},
      {"share of the subbasin above 1 (a value shifted up by a lost line)",
       "",
       {"hru1.gen", 2, "90"},
       "\"hru1.gen\", line 2, value \"90\": the HRU's share of its subbasin's area must lie "
       "between 0 and 1"},
      {"share of the subbasin below 0",
       "",
       {"hru1.gen", 2, "-0.22"},
       "\"hru1.gen\", line 2, value \"-0.22\": the HRU's share"},
      // Storage locations read before any command writes them.
      {"add reading the outflow of a route command further down",
       "",
       {"brenlow.cfg", 14, " add           5     5     1     6"},
       "\"brenlow.cfg\", line 14, value \"6\": the second added storage location (command code 5) "
       "is written by no command above it: the command on line 15 (command code 2) writes it "
       "further down"},
      {"add feeding its own location back into itself",
       "",
       {"brenlow.cfg", 14, " add           5     5     1     5"},
       "\"brenlow.cfg\", line 14, value \"5\": the second added storage location (command code 5) "
       "is written by no command above it: this command writes it itself"},
      {"route whose inflow comes from further down",
       "",
       {"brenlow.cfg", 15, " route         2     6     1    11"},
       "\"brenlow.cfg\", line 15, value \"11\": the inflow storage location (command code 2) is "
       "written by no command above it: the command on line 25 (command code 5) writes it further "
       "down"},
      {"transfer from reach 1 before the route command writes its outflow",
       "",
       {"brenlow.cfg", 11,
        " transfer      4     1     1     1     2   0.5        1  1\n             1  12   6"},
       "\"brenlow.cfg\", line 12, value \"6\": the storage location of the source reach's outflow "
       "(command code 4) is written by no command above it: the command on line 16 (command code "
       "2) writes it further down"},
      // The command table: a location that no command writes, a subbasin,
      // reach or reservoir simulated by two commands, and a location written
      // again before any command has read it.
      {"add of a location that no command writes",
       "",
       {"brenlow.cfg", 14, " add           5     5     1    20"},
       "\"brenlow.cfg\", line 14, value \"20\": the second added storage location (command code "
       "5) is written by no command above it, and no command of the list writes it"},
      {"two subbasin commands for subbasin 2",
       "",
       {"brenlow.cfg", 9, " subbasin      1     3     2                        103"},
       "\"brenlow.cfg\", line 9, value \"2\": subbasin 2's land phase is simulated by the "
       "subbasin command on line 7 already"},
      {"two route commands for reach 2",
       "",
       {"brenlow.cfg", 36, " route         2    18     2    17"},
       "\"brenlow.cfg\", line 36, value \"2\": reach 2 is routed by the route command on line 21 "
       "already"},
      {"a second reservoir command for reservoir 1",
       "",
       {"brenlow.cfg", 40,
        " reservoir     3    20     1    19\n          millpond.resvmillpond.wq\n finish        0"},
       "\"brenlow.cfg\", line 40, value \"1\": reservoir 1 is routed by the reservoir command on "
       "line 38 already"},
      {"a record command over subbasin 3's outflow",
       "",
       {"brenlow.cfg", 12, " monthly       7     3     1               0.0"},
       "\"brenlow.cfg\", line 12, value \"3\": storage location 3 is written again before any "
       "command has read what the command on line 9 (command code 1) wrote there"},
      // Operations of one kind out of date order.
      {"fertilizer dated before the fertilizer listed above it",
       "",
       {"hru1.mgmt", 37, "  4 10           3    4                45.0   0.10"},
       "\"hru1.mgmt\", line 37, value \"4/10\": the operation (code 3) falls on day 100 of the "
       "rotation year, before the day 121 of the operation of its kind on line 33"},
      // Values that drive the day's arithmetic out of range: the run ends on
      // the day they do, naming the object and the quantity.
      {"growth of persistent bacteria on foliage of 8 per day",
       "",
       {"brenlow.bas", 53, "8.0             | p growth on foliage, 1/day"},
       " Error: on day 119 of year 2001, HRU 4: value 63 (\"bact p\") of its HRU table sums is "
       "+infinity"},
      {"sediment-capacity exponent of 2147483648",
       "",
       {"brenlow.bas", 24, "2147483648      | exponent of channel sediment capacity"},
       " Error: on day 104 of year 2001, reach 2: value 6 (\"sed out t\") of its day values of "
       "the reach table is +infinity"},
      {"gauge temperature of 1e18",
       "",
       {"gauges.tmp", 7, "2001  31.E18-12.8-10.6-13.4"},
       " Error: on day 3 of year 2001, HRU 1: value 25 (\"pet mm\") of its HRU table sums is "
       "+infinity"},
      {"reservoir bottom conductivity of 1e35 mm/h",
       "",
       {"millpond.resv", 13, "1e35            | bottom hydraulic conductivity, mm/h"},
       " Error: on day 1 of year 2001, reservoir 1: value 18 (\"seep m3\") of its day values of "
       "the reservoir table is NaN"},
      {"rainfall change of 1e30 %",
       "",
       {"sub1.subb", 37, " 1.00E30 1.00E30 1.00E30 1.00E30 1.00E30 1.00E30"},
       " Error: on day 56 of year 2001, HRU 2: value 4 (\"surq cnt mm\")"},
      // Values that cannot be: shares and fractions of the whole beyond it,
      // soils no soil can be, negative amounts applied, a month whose mean
      // minimum temperature is above its maximum.
      {"HRU shares of subbasin 1 adding up to 0.8",
       "",
       {"hru2.gen", 2, "0.58            | fraction of the subbasin area"},
       "\"sub1.subb\", line 56, value \"0.8\": the shares of the subbasin's area that its HRUs "
       "give (line 2 of each HRU general file: hru1.gen 0.22, hru2.gen 0.58) add up to 0.8"},
      {"HRU shares of subbasin 2 adding up to 1.5",
       "",
       {"hru3.gen", 2, "0.85            | fraction of the subbasin area"},
       "\"sub2.subb\", line 62, value \"1.5\": the shares of the subbasin's area"},
      {"elevation-band fractions adding up to 2",
       "",
       {"sub2.subb", 18,
        "   0.300   0.450   0.250   1.000   0.000   0.000   0.000   0.000   0.000   0.000"},
       "\"sub2.subb\", line 18, value \"2\": the elevation-band fractions add up to more than "
       "1.01 of the subbasin's area"},
      {"clay, silt and sand of 120 %",
       "",
       {"kestle.soil", 13,
        " Clay, %                          50.00       34.00       32.00       28.00"},
       "\"kestle.soil\", line 15, value \"120\": layer 1: clay, silt and sand"},
      {"negative bulk density",
       "",
       {"ashcombe.soil", 9,
        " Moist bulk density, Mg/m3         1.35       -1.42        1.50        1.55"},
       "\"ashcombe.soil\", line 9, value \"-1.42\": layer 2: the bulk density cannot be "
       "negative"},
      {"available water capacity given in percent",
       "",
       {"wendham.soil", 10,
        " Available water, mm/mm           23.00        0.20        0.17        0.16        0.15"},
       "\"wendham.soil\", line 10, value \"23\": layer 1: the available water capacity must lie "
       "between 0 and 1 mm/mm"},
      {"organic carbon of 450 %",
       "",
       {"tarrow.soil", 12, " Organic carbon, %               450.00        1.20        0.40"},
       "\"tarrow.soil\", line 12, value \"450\": layer 1: the organic carbon content must lie "
       "between 0 and 100 %"},
      {"ammonium share of 1.75",
       "",
       {"fertilizer.db", 4,
        "   4 UAN28      0.280   0.000   0.000   0.000   1.750   0.000      0.000      0.000"},
       "\"fertilizer.db\", line 4, value \"1.75\": fertilizer 4: the ammonium share of the "
       "mineral nitrogen"},
      {"mineral and organic N of a manure above its mass",
       "",
       {"fertilizer.db", 5,
        "   5 DAIRYMAN   0.507   0.005   0.531   0.007   0.990 10000.0  1000000.0      0.900"},
       "\"fertilizer.db\", line 5, value \"1.038\": fertilizer 5: the mineral and organic "
       "nitrogen fractions (0.507 0.531) add up to more than the whole fertilizer mass"},
      {"fertilizer of -500 kg/ha",
       "",
       {"hru1.mgmt", 33, "  5  1           3    1              -500.0   0.05"},
       "\"hru1.mgmt\", line 33, value \"-500\": amount of fertilizer applied (kg/ha) below 0"},
      {"continuous fertilization of -25 kg/ha",
       "",
       {"hru6.mgmt", 32, "  4 20          14  120   2 30    -25.00000"},
       "\"hru6.mgmt\", line 32, value \"-25\": amount of fertilizer per application (kg/ha) "
       "below 0"},
      {"pesticide of -1.12 kg/ha",
       "",
       {"hru1.mgmt", 35, "  5  6           4    1              -1.120"},
       "\"hru1.mgmt\", line 35, value \"-1.12\": amount of pesticide applied (kg/ha) below 0"},
      {"continuous pesticide of -0.5 kg/ha",
       "",
       {"hru7.mgmt", 33, "  5 10          15    4  60 14     -0.50000"},
       "\"hru7.mgmt\", line 33, value \"-0.5\": amount of pesticide per application (kg/ha) "
       "below 0"},
      {"March mean minimum temperature above its maximum",
       "",
       {"station.wgen", 6,
        "-11.60-10.50  6.00  1.20  7.10 12.40 15.10 14.30 10.00  4.10 -1.20 -7.90"},
       "\"station.wgen\", line 6, value \"6\": the mean minimum temperature of month 3 lies "
       "above its mean maximum (5.1 deg C on line 5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    copy_example(c.variant);
    apply(c.edit);
    record_inputs();
    EXPECT_EQ(run_molv(), 1) << console_;
    EXPECT_NE(console_.find(c.message), std::string::npos) << console_;
    EXPECT_EQ(console_.find("Execution successfully completed"), std::string::npos);
    expect_inputs_unchanged();
    for (const std::string& name : files_with_non_finite_numbers())
      ADD_FAILURE() << name << " holds a NaN or an infinity";
  }
}

// The commands that read locations written above them, and schedules whose
// dated lines of a kind keep their order around lines of other kinds and
// lines due by heat units, still run.
TEST_F(RefusedInput, ReadsOfLocationsWrittenAboveAndOrderedSchedulesStillRun) {
  const Case cases[] = {
      {"transfer from reach 1 after its route command",
       "",
       {"brenlow.cfg", 17,
        " transfer      4     1     1     1     2   0.5        1  1\n             1  12   6"},
       ""},
      {"add of a location to itself, written above",
       "",
       {"brenlow.cfg", 14, " add           5     5     1     1"},
       ""},
      // The command table: water that no command carries toward the outlet
      // is a warning, and the run goes on.
      {"subbasin 3's outflow added nowhere",
       "",
       {"brenlow.cfg", 25, " add           5    11    10    10"},
       " Warning: file \"brenlow.cfg\", line 9, value \"3\": no command below this one (command "
       "code 1) routes, adds, passes on or saves the water it writes into storage location 3: that "
       "water never reaches the watershed outlet (location 19, written on line 38)"},
      {"fertilizer due by heat units between two dated ones",
       "",
       {"hru1.mgmt", 36, "          0.100  3    1               150.0   0.05"},
       ""},
      {"two fertilizer lines on one day",
       "",
       {"hru1.mgmt", 37, "  5  1           3    4                45.0   0.10"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    copy_example(c.variant);
    apply(c.edit);
    record_inputs();
    EXPECT_EQ(run_molv(), 0) << console_;
    EXPECT_NE(console_.find("Execution successfully completed"), std::string::npos) << console_;
    if (*c.message != '\0') {
      EXPECT_NE(console_.find(c.message), std::string::npos) << console_;
    }
    expect_inputs_unchanged();
  }
}

// Input the run goes on with but that the modeller must see: a warning on
// the console (and in "input.std") at reading, and the run ends with
// status 0, every input file as it was.
TEST_F(RefusedInput, WarnedInputRunsToTheEndWithTheWarningOnTheConsole) {
  struct WarnedCase {
    const char* what;
    std::vector<Edit> edits;
    const char* warning;
  };
  const WarnedCase cases[] = {
      {"HRU shares of subbasin 1 adding up to 0.995",
       {{"hru2.gen", 2, "0.775           | fraction of the subbasin area"}},
       " Warning: file \"sub1.subb\", line 56, value \"0.995\": the shares of the subbasin's "
       "area that its HRUs give (line 2 of each HRU general file: hru1.gen 0.22, hru2.gen 0.775) "
       "add up to 0.995, not 1 (less than 1 % off); the run goes on with them as they are"},
      {"the woodland of HRU 5 growing at the start with 145.5 t/ha and no age",
       {{"hru5.mgmt", 4, "1               | 1: a crop is growing at the start"},
        {"hru5.mgmt", 5, "5               | plant number of the initial land cover"},
        {"hru5.mgmt", 7, "145500.0        | initial biomass, kg/ha"},
        {"hru5.mgmt", 31, "  1  1           1    5              1800.0   0.75    150000.0"}},
       " Warning: file \"hru5.mgmt\", line 7, value \"145500\": HRU 5: the trees growing at the "
       "start (plant 5) have a standing biomass but no age, so their first day of growth cuts the "
       "biomass to that of trees of age 0, leaving no residue; a planting line that gives the "
       "trees' age (integer 3) avoids it"},
  };
  for (const WarnedCase& c : cases) {
    SCOPED_TRACE(c.what);
    copy_example();
    for (const Edit& e : c.edits) apply(e);
    record_inputs();
    EXPECT_EQ(run_molv(), 0) << console_;
    EXPECT_NE(console_.find(c.warning), std::string::npos) << console_;
    EXPECT_NE(console_.find("Execution successfully completed"), std::string::npos) << console_;
    EXPECT_NE(read_file("input.std").find(c.warning), std::string::npos);
    expect_inputs_unchanged();
  }
}
