// Runs the built program on the example watershed with one line of one
// input file changed: references that name nothing, impossible starting
// states, commands that read a storage location no command above writes,
// operations listed in an order that leaves one never reached, a file
// named that does not exist and values that drive the day's arithmetic out
// of the numbers the model holds all end the run with status 1 and a
// message naming the place, leaving every input file as it was and no NaN
// or infinity in any table. Input to which the model gives a meaning (a
// date already passed that still starts its operation, a value that stands
// for a default, a reference nothing reads) runs as the same meaning
// written plainly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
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

  // The value of column `label` of a daily HRU table (output.hru,
  // output.wtr) for HRU `hru` on day `day` of the first simulated year.
  // Each line holds the land use, HRU, GIS code, subbasin, management code
  // and day of year in its first 33 columns, then fields of 10 columns, each
  // ending one column after the end of its label in the header line.
  float day_value(const char* table, const char* label, int hru, int day) const {
    const std::string text = read_file(table);
    const std::size_t header = text.find("\nLULC");
    const std::size_t header_end = text.find('\n', header + 1);
    const std::size_t at = text.find(label, header);
    if (header == std::string::npos || at == std::string::npos || at > header_end) {
      ADD_FAILURE() << table << " has no column " << label;
      return -1.0f;
    }
    const std::size_t field_end = at - (header + 1) + std::string(label).size() + 1;
    for (std::size_t line = header_end + 1; line < text.size();) {
      std::size_t next = text.find('\n', line);
      if (next == std::string::npos) next = text.size();
      const std::string row = text.substr(line, next - line);
      line = next + 1;
      if (row.size() < field_end) continue;
      if (std::atoi(row.substr(4, 5).c_str()) != hru || std::atoi(row.substr(29, 4).c_str()) != day)
        continue;
      return std::strtof(row.substr(field_end - 10, 10).c_str(), nullptr);
    }
    ADD_FAILURE() << table << " has no line for HRU " << hru << " on day " << day;
    return -1.0f;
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
       "\"hru1.mgmt\", line 19, value \"7\": the irrigation source (1 a reach, 2 a reservoir, "
       "3 the shallow aquifer, 4 the deep aquifer, 5 outside the watershed; 0 or less: 5) must "
       "be at most 5"},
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
      // Septic record 1 renumbered 5: the HRU's type 1 is left out.
      {"septic type the septic database leaves out",
       "",
       {"septic.db", 5,
        "  5 CONV Conventional septic tank and drain field                                 1"},
       "\"hru7.septic\", line 3, value \"1\": the septic system type names no record of the "
       "septic database \"septic.db\" (it holds 2-5)"},
      {"reservoir outflow method outside 0 to 4",
       "",
       {"millpond.resv", 14, "5"},
       "\"millpond.resv\", line 14, value \"5\": the outflow method (0: the spillway volumes "
       "and the principal release; 1: measured monthly outflow; 2: target storage; 3: measured "
       "daily outflow; 4: target volume with a smallest release) must be a code from 0 to 4"},
      // Impossible starting states.
      {"negative initial reservoir volume",
       "",
       {"millpond.resv", 9, "-10.0"},
       "\"millpond.resv\", line 9, value \"-10\": the initial volume of the reservoir, 10^4 m3 "
       "must be 0 or more"},
      {"negative initial pond volume",
       "",
       {"sub2.pond", 8, "-2.0"},
       "\"sub2.pond\", line 8, value \"-2\": the initial pond volume, 10^4 m3 must be 0 or more"},
      {"negative initial pothole volume",
       "",
       {"hru1.gen", 21, "-10.0"},
       "\"hru1.gen\", line 21, value \"-10\": the initial volume of the pothole, mm must be 0 "
       "or more"},
      {"share of the subbasin above 1 (a value shifted up by a lost line)",
       "",
       {"hru1.gen", 2, "90"},
       "\"hru1.gen\", line 2, value \"90\": the HRU's share of its subbasin's area (0: 1e-7) "
       "must be a fraction from 0 to 1"},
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
      {"fertilizer without a heat-unit fraction dated before the fertilizer listed above it",
       "",
       {"hru1.mgmt", 37, "  4 10           3    4                45.0   0.10"},
       "\"hru1.mgmt\", line 37, value \"4/10\": the operation (code 3) has no heat-unit "
       "fraction, so it runs only on its own day of the rotation year, day 100, and only after "
       "the operation of its kind on line 33, which runs only on day 121: its day is past by "
       "then, so it would never be reached"},
      {"tillage without a heat-unit fraction dated before the tillage listed above it",
       "",
       {"hru1.mgmt", 39, " 11  1           6    2\n  6  1           6    4"},
       "\"hru1.mgmt\", line 40, value \"6/1\": the operation (code 6) has no heat-unit "
       "fraction, so it runs only on its own day of the rotation year, day 152, and only after "
       "the operation of its kind on line 39, which runs only on day 305"},
      {"harvest dated before the harvest above it: its heat-unit fraction starts no dated "
       "harvest",
       "",
       {"hru4.mgmt", 34, "  6  1    0.500  7        0            0.85"},
       "\"hru4.mgmt\", line 34, value \"6/1\": the operation (code 7) runs only on its own day "
       "of the rotation year, day 152, and only after the operation of its kind on line 33, "
       "which runs only on day 161"},
      {"a second tillage on the day of the tillage above it",
       "",
       {"hru3.mgmt", 34, "  8 20           6    3\n  8 20           6    4"},
       "\"hru3.mgmt\", line 35, value \"8/20\": the operation (code 6) has no heat-unit "
       "fraction, so it runs only on its own day of the rotation year, day 232, and only after "
       "the operation of its kind on line 34, which runs only on day 232, the same day: no more "
       "than one operation of its kind runs a day, so it would never be reached"},
      {"practice record dated before the record above it",
       "",
       {"hru3.prac", 4,
        "  3  1     2002  7    1       0.35      0.00500   1.00    30.00000     0.40   0.02"},
       "\"hru3.prac\", line 4, value \"3/1/2002\": the practice record is applied only on its "
       "own day and year, and only after the record above it, due on day 91 of 2002: its date "
       "is past by then"},
      // A file named that does not exist.
      {"soil file misspelt on an HRU line",
       "",
       {"sub1.subb", 56, "hru1.gen     hru1.mgmt    wendhem.soil wendham.chem sub1.gwat"},
       " Input error in file \"wendhem.soil\": file not found; named on line 56 of "
       "\"sub1.subb\""},
      {"watershed water-quality file misspelt in the basin file",
       "",
       {"brenlow.bas", 64, "watershd.wq    | watershed water-quality file"},
       " Input error in file \"watershd.wq\": file not found; named on line 64 of "
       "\"brenlow.bas\""},
      {"daily PET file of the basin file that does not exist",
       "",
       {"brenlow.bas", 12, "brenlow.pet    | daily PET file (blank: none)"},
       " Input error in file \"brenlow.pet\": file not found; named on line 12 of "
       "\"brenlow.bas\""},
      // Names are lower-cased before they are looked for: the message gives
      // the name as written and as looked for.
      {"temperature file written with a capital letter that does not exist",
       "",
       {"file.cio", 39, "gaugesX.tmp"},
       " Input error in file \"gaugesX.tmp\": file not found (looked for as \"gaugesx.tmp\", and "
       "without regard to case); named on line 39 of \"file.cio\""},
      // A value that cannot be converted names its field, as a value out of
      // its range does: gauge 2's maximum of 20 January 2001 (line 24).
      {"a gauge temperature that is no number",
       "",
       {"gauges.tmp", 24, "2001 20 -5.9 -7.5 -x.1 -8.4"},
       " Input error in file \"gauges.tmp\", line 24, value \"-x.1\": the day's maximum "
       "temperature of a gauge, deg C (below -97: a gap) (columns 18-22): the value cannot be "
       "converted"},
      {"a subbasin latitude that is no number",
       "",
       {"sub2.subb", 5, "4x.2            | latitude, degrees"},
       " Input error in file \"sub2.subb\", line 5, value \"4x.2\": the latitude, degrees: the "
       "value cannot be converted"},
      // Read first to count the layers, the soil file names the columns.
      {"a soil layer depth that is no number",
       "",
       {"kestle.soil", 8,
        " Depth to layer bottom, mm       250.00      56x.00     1100.00     1600.00"},
       " Input error in file \"kestle.soil\", line 8, value \"56x.00\": the value (columns "
       "40-51) cannot be converted"},
      {"a daily record load that is no number",
       "",
       {"sorrel.day", 20,
        " 14 2001 1612.2 0.005247 0.4796 0.0556 5.5x7 0.0806 0.0322 0.0645 3.224 19.22 0.003224 "
        "0.0 0.0 1.612e+09 1.981e+09 0.0 0.0 0.0"},
       " Input error in file \"sorrel.day\", line 20, value \"5.5x7\": the nitrate N load, "
       "kg/day (value 7 of the line): the value cannot be converted"},
      // Values that drive the day's arithmetic out of range: the run ends on
      // the day they do, naming the object and the quantity.
      {"growth of persistent bacteria on foliage of 8 per day",
       "",
       {"brenlow.bas", 53, "8.0             | p growth on foliage, 1/day"},
       " Error: on day 119 of year 2001, HRU 4: value 63 (\"bact p\") of its HRU table sums is "
       "+infinity"},
      {"sediment-capacity coefficient of 3e38",
       "",
       {"brenlow.bas", 23, "3e38            | linear coefficient of channel sediment capacity"},
       " Error: on day 1 of year 2001, reach 1: value 6 (\"sed out t\") of its day values of "
       "the reach table is +infinity"},
      // An exponent of the velocity beyond the total-load laws' fifth power
      // is refused at its line.
      {"sediment-capacity exponent of 2147483648",
       "",
       {"brenlow.bas", 24, "2147483648      | exponent of channel sediment capacity"},
       " Input error in file \"brenlow.bas\", line 24, value \"2147483648\": the sediment "
       "capacity exponent (0 or less: 1) must be at most 5"},
      // A gauge temperature no air can have ends the run before the first
      // day, at its line.
      {"gauge temperature of 1e18",
       "",
       {"gauges.tmp", 7, "2001  31.E18-12.8-10.6-13.4"},
       "\"gauges.tmp\", line 7, value \"1e+18\": the day's maximum temperature of a gauge, deg C "
       "(below -97: a gap) (columns 8-12) must be an air temperature from -90 to 60 deg C"},
      {"reservoir bottom conductivity of 1e35 mm/h",
       "",
       {"millpond.resv", 13, "1e35            | bottom hydraulic conductivity, mm/h"},
       " Error: on day 1 of year 2001, reservoir 1: value 18 (\"seep m3\") of its day values of "
       "the reservoir table is NaN"},
      // A change of rainfall that would make the least rain more than half
      // the wettest day measured ends the run before the first day, at its
      // line.
      {"rainfall change of 1e30 %",
       "",
       {"sub1.subb", 37, " 1.00E30 1.00E30 1.00E30 1.00E30 1.00E30 1.00E30"},
       "\"sub1.subb\", line 37, value \"1e+30\": the change of rainfall, % (-100 or less: no "
       "rain) (columns 1-8) must be at most 1e6 % (0.1 mm of rain made 1000 mm, more than half "
       "the wettest day measured)"},
      // Values that cannot be: shares and fractions of the whole beyond it,
      // soils no soil can be, negative amounts applied, a month whose mean
      // minimum temperature is above its maximum.
      {"HRU shares of subbasin 1 adding up to 0.8",
       "",
       {"hru2.gen", 2, "0.58            | fraction of the subbasin area"},
       "\"sub1.subb\", line 56, value \"0.8\": the shares of the subbasin's area that its 2 HRUs "
       "give (line 2 of each HRU general file) add up to 0.8, not 1: hru2.gen 0.58, hru1.gen "
       "0.22 (more than 1 % off)"},
      {"HRU shares of subbasin 2 adding up to 1.5",
       "",
       {"hru3.gen", 2, "0.85            | fraction of the subbasin area"},
       "\"sub2.subb\", line 62, value \"1.5\": the shares of the subbasin's area"},
      // A value of the subbasin file refused where it is written, not
      // through the time of concentration it gives an HRU.
      {"negative tributary channel length",
       "",
       {"sub2.subb", 25, "-4.1            | tributary channel length, km"},
       "\"sub2.subb\", line 25, value \"-4.1\": the tributary channel length, km must be 0 or "
       "more"},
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
       "\"ashcombe.soil\", line 9, value \"-1.42\": the moist bulk density of the layer, Mg/m3 "
       "(0: 1.3; above 2: 2) (columns 40-51) must be from 0 to 2.65 g/cm3 (the density of "
       "quartz)"},
      {"available water capacity given in percent",
       "",
       {"wendham.soil", 10,
        " Available water, mm/mm           23.00        0.20        0.17        0.16        0.15"},
       "\"wendham.soil\", line 10, value \"23\": the available water capacity of the layer, "
       "mm/mm (held within 0.01 to 0.8) (columns 28-39) must be a fraction from 0 to 1"},
      {"organic carbon of 450 %",
       "",
       {"tarrow.soil", 12, " Organic carbon, %               450.00        1.20        0.40"},
       "\"tarrow.soil\", line 12, value \"450\": the organic carbon content of the layer, % "
       "(columns 28-39) must be a percentage from 0 to 100"},
      {"ammonium share of 1.75",
       "",
       {"fertilizer.db", 4,
        "   4 UAN28      0.280   0.000   0.000   0.000   1.750   0.000      0.000      0.000"},
       "\"fertilizer.db\", line 4, value \"1.75\": the ammonium share of the mineral nitrogen "
       "(columns 46-53) must be a fraction from 0 to 1"},
      {"mineral and organic N of a manure above its mass",
       "",
       {"fertilizer.db", 5,
        "   5 DAIRYMAN   0.507   0.005   0.531   0.007   0.990 10000.0  1000000.0      0.900"},
       "\"fertilizer.db\", line 5, value \"0.507\": the mineral nitrogen fraction of the "
       "fertilizer (columns 14-21) must add up to at most 1 (the whole mass) with the mineral "
       "phosphorus, organic nitrogen and organic phosphorus fractions of the fertilizer together "
       "(columns 22-45): 0.543 on line 5 (record 5, named by \"hru4.mgmt\", line 31)"},
      {"fertilizer of -500 kg/ha",
       "",
       {"hru1.mgmt", 33, "  5  1           3    1              -500.0   0.05"},
       "\"hru1.mgmt\", line 33, value \"-500\": the amount of fertilizer applied, kg/ha "
       "(columns 32-43) must be 0 or more"},
      {"continuous fertilization of -25 kg/ha",
       "",
       {"hru6.mgmt", 32, "  4 20          14  120   2 30    -25.00000"},
       "\"hru6.mgmt\", line 32, value \"-25\": the amount of fertilizer per application, kg/ha "
       "(columns 32-43) must be 0 or more"},
      {"pesticide of -1.12 kg/ha",
       "",
       {"hru1.mgmt", 35, "  5  6           4    1              -1.120"},
       "\"hru1.mgmt\", line 35, value \"-1.12\": the amount of pesticide applied, kg/ha "
       "(columns 32-43) must be 0 or more"},
      {"continuous pesticide of -0.5 kg/ha",
       "",
       {"hru7.mgmt", 33, "  5 10          15    4  60 14     -0.50000"},
       "\"hru7.mgmt\", line 33, value \"-0.5\": the amount of pesticide per application, kg/ha "
       "(its whole kilograms applied) (columns 32-43) must be 0 or more"},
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
       "water never reaches the watershed outlet (location 19, written on line 38); location 3 "
       "carries the water of subbasin 3"},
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
       "area that its 2 HRUs give (line 2 of each HRU general file) add up to 0.995, not 1: "
       "hru2.gen 0.775, hru1.gen 0.22 (less than 1 % off); the run goes on with them as they "
       "are"},
      {"subbasin area of 0",
       {{"sub3.subb", 2, "0.0             | subbasin area, km2"}},
       " Warning: file \"sub3.subb\", line 2, value \"0\": a subbasin area of 0 or less is taken "
       "as 1 km2"},
      {"the woodland of HRU 5 growing at the start with 145.5 t/ha and no age",
       {{"hru5.mgmt", 4, "1               | 1: a crop is growing at the start"},
        {"hru5.mgmt", 5, "5               | plant number of the initial land cover"},
        {"hru5.mgmt", 7, "145500.0        | initial biomass, kg/ha"},
        {"hru5.mgmt", 8, "1800.0          | heat units to maturity"},
        {"hru5.mgmt", 31, "  1  1           1    5              1800.0   0.75    150000.0"}},
       " Warning: file \"hru5.mgmt\", line 7, value \"145500\": HRU 5: the trees growing at the "
       "start (plant 5) have a standing biomass but no age, so their first day of growth cuts the "
       "biomass to that of trees of age 0, leaving no residue; a planting line that gives the "
       "trees' age (integer 3) avoids it"},
      {"a continuous fertilization of HRU 6 lasting 0 days",
       {{"hru6.mgmt", 32, "  4 20          14    0   2 30     25.00000"}},
       " Warning: file \"hru6.mgmt\", line 32, value \"0\": HRU 6: the continuous "
       "fertilization lasts 0 days or less, so it never ends by itself: once started it applies "
       "its amount every 30 days to the end of the run, and no continuous fertilization listed "
       "after it starts"},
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

namespace {

// A value of a daily HRU table on a day of the first simulated year (2001,
// whose days of year are those of the schedule lines): it lies within
// [low, high].
struct DayValue {
  const char* table;  // nullptr: no value is read
  const char* label;
  int hru;
  int day;
  float low;
  float high;
};

struct MeaningCase {
  const char* what;
  std::vector<Edit> edits;  // the input as a modeller may write it
  std::vector<Edit> plain;  // the same meaning written plainly (none: the example as it is)
  DayValue shown;           // the operation on the day it falls on
};

constexpr float any_amount = 1.0e30f;

}  // namespace

// A date already passed that still starts its operation, settings that no
// date starts, a dated tillage that its heat-unit fraction starts, a line
// the reader does not store, pond and wetland volumes that stand for their
// defaults, and an irrigation source no irrigation reads: each run ends with
// status 0, its daily tables are those of the same meaning written plainly
// (which differ from the example's, so the operation did something), and
// the operation shows on the day it falls on.
TEST_F(RefusedInput, InputGivenAMeaningRunsAsThatMeaningWrittenPlainly) {
  const MeaningCase cases[] = {
      // The first grazing of HRU 4 lasts days 244 to 248 (1 September, 5
      // days); the second, dated 1 August, starts the next day.
      {"grazing dated before the grazing above it",
       {{"hru4.mgmt", 35,
         "  9  1           9    5   5            25.0   8.00        12.0\n"
         "  8  1           9    5   5            25.0   8.00        12.0"}},
       {{"hru4.mgmt", 35,
         "  9  1           9    5   5            25.0   8.00        12.0\n"
         "  9  6           9    5   5            25.0   8.00        12.0"}},
       {"output.hru", "NGRZkg/ha", 4, 249, 1.0e-3f, any_amount}},
      // The street sweeping of 1 May is done on the first dry day from day
      // 121 on; the one dated 1 April then waits for the next dry day, as one
      // dated 2 May does.
      {"street sweeping dated before the sweeping above it",
       {{"hru6.mgmt", 33,
         "  5  1          12                     0.60   0.75\n"
         "  4  1          12                     0.60   0.75"}},
       {{"hru6.mgmt", 33,
         "  5  1          12                     0.60   0.75\n"
         "  5  2          12                     0.60   0.75"}},
       {nullptr, "", 0, 0, 0.0f, 0.0f}},
      // The continuous fertilization of 20 April runs days 110 to 229; the
      // one dated 1 March starts on day 230 with its first application.
      {"continuous fertilization dated before the one above it",
       {{"hru6.mgmt", 32,
         "  4 20          14  120   2 30     25.00000\n"
         "  3  1          14   30   2 10     25.00000"}},
       {{"hru6.mgmt", 32,
         "  4 20          14  120   2 30     25.00000\n"
         "  8 18          14   30   2 10     25.00000"}},
       {"output.hru", "NCFRTkg/ha", 6, 230, 1.0e-3f, any_amount}},
      // The continuous fertilization of 20 April of 0 days never ends: it
      // runs as one lasting longer than the run, and applies on day 230 (day
      // 121 of the operation, every 30 days), which the 120 days of the
      // example end before.
      {"continuous fertilization of 0 days",
       {{"hru6.mgmt", 32, "  4 20          14    0   2 30     25.00000"}},
       {{"hru6.mgmt", 32, "  4 20          14 9999   2 30     25.00000"}},
       {"output.hru", "NCFRTkg/ha", 6, 230, 1.0e-3f, any_amount}},
      // No date starts automatic fertilization: the settings of the last
      // line hold, as if it were the only one.
      {"automatic fertilization settings dated before the settings above them",
       {{"hru1.mgmt", 36,
         "  5  7          11    1             0.90000  60.00   150.00000 1.30   0.20\n"
         "  4  1          11    1             0.95000  30.00   150.00000 1.30   0.20"}},
       {{"hru1.mgmt", 36,
         "  4  1          11    1             0.95000  30.00   150.00000 1.30   0.20"}},
       {nullptr, "", 0, 0, 0.0f, 0.0f}},
      // The tillage of 1 November runs on day 305; the one dated 1 June with
      // a heat-unit fraction of 0.001 runs the next day: the base-zero heat
      // units of the field, fallow since the harvest of 15 October, have
      // passed that fraction of the year's by then.
      {"tillage with a heat-unit fraction dated before the tillage above it",
       {{"hru1.mgmt", 39, " 11  1           6    2\n  6  1    0.001  6    4"}},
       {{"hru1.mgmt", 39, " 11  1           6    2\n 11  2           6    4"}},
       {nullptr, "", 0, 0, 0.0f, 0.0f}},
      // A fertilizer line that names no fertilizer is not stored: the line
      // of 10 June below it is applied on its day, as in the example.
      {"fertilizer line naming no fertilizer, dated after the line below it",
       {{"hru1.mgmt", 37,
         "  7  1           3    0                50.0\n"
         "  6 10           3    4                45.0   0.10"}},
       {},
       {"output.hru", "N_APPkg/ha", 1, 161, 1.0e-3f, any_amount}},
      // An initial wetland volume below 0 stands, as 0 does, for the normal
      // volume: 1.8 x 10^4 m3 for the subbasin, 0.35 of it in HRU 3, 6300 m3
      // less a day's seepage, evaporation and outflow.
      {"negative initial wetland volume",
       {{"sub2.pond", 34, "-1.6"}},
       {{"sub2.pond", 34, "0.0"}},
       {"output.wtr", "WETVOLm^3", 3, 1, 6100.0f, 6300.0f}},
      // An initial wetland volume of 0 is the normal volume written plainly,
      // nutrients included.
      {"initial wetland volume 0",
       {{"sub2.pond", 34, "0.0"}},
       {{"sub2.pond", 34, "1.8"}},
       {"output.wtr", "WETVOLm^3", 3, 1, 6100.0f, 6300.0f}},
      // A pond volume at the principal spillway below 0 stands for 0.9 x the
      // emergency volume 3.6, which single precision makes 3.2399998 (the
      // number read for "3.24" lies one step above it). The pond of HRU 3
      // starts with 0.35 of the initial 2.0 x 10^4 m3: 7000 m3 less a day's
      // seepage, evaporation and release.
      {"pond volume at the principal spillway below 0",
       {{"sub2.pond", 5, "-2.4"}},
       {{"sub2.pond", 5, "3.2399998"}},
       {"output.wtr", "PNDVOLm^3", 3, 1, 6900.0f, 7000.0f}},
      // A wetland volume at the normal level below 0 stands for 0.9 x the
      // maximum volume 3.4 = 3.06; the initial 1.6 x 10^4 m3 lies below it
      // and keeps its nutrients: 5600 m3 in HRU 3 less a day's losses.
      {"wetland volume at the normal level below 0",
       {{"sub2.pond", 31, "-1.8"}},
       {{"sub2.pond", 31, "3.06"}},
       {"output.wtr", "WETVOLm^3", 3, 1, 5400.0f, 5600.0f}},
      // A wetland without drainage is absent, whatever its initial volume.
      {"negative initial volume of a wetland without drainage",
       {{"sub2.pond", 29, "0.0"}, {"sub2.pond", 34, "-1.6"}},
       {{"sub2.pond", 29, "0.0"}},
       {"output.wtr", "WETVOLm^3", 3, 1, 0.0f, 0.0f}},
      // A subbasin area of 0 is 1 km2, for the subbasin and the HRUs'
      // shares of it.
      {"subbasin area of 0",
       {{"sub1.subb", 2, "0.0             | subbasin area, km2"}},
       {{"sub1.subb", 2, "1.0             | subbasin area, km2"}},
       {nullptr, "", 0, 0, 0.0f, 0.0f}},
      // HRU 5 has no irrigation operation: its source location (0, its own
      // number, so reach 5, which no command routes) is never read.
      {"irrigation source naming nothing on an HRU that never irrigates",
       {{"hru5.mgmt", 19, "1"}, {"hru5.mgmt", 20, "0"}},
       {},
       {"output.hru", "IRRmm", 5, 200, 0.0f, 0.0f}},
  };
  copy_example();
  ASSERT_EQ(run_molv(), 0) << console_;
  const std::map<std::string, std::string> example = daily_tables();
  for (const MeaningCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> plain = example;
    if (!c.plain.empty()) {
      copy_example();
      for (const Edit& e : c.plain) apply(e);
      ASSERT_EQ(run_molv(), 0) << console_;
      plain = daily_tables();
      EXPECT_NE(plain, example) << "the plain form changes nothing";
    }
    copy_example();
    for (const Edit& e : c.edits) apply(e);
    record_inputs();
    EXPECT_EQ(run_molv(), 0) << console_;
    EXPECT_NE(console_.find("Execution successfully completed"), std::string::npos) << console_;
    expect_inputs_kept_and_no_non_finite_numbers();
    const std::map<std::string, std::string> tables = daily_tables();
    for (const auto& [name, text] : plain)
      EXPECT_TRUE(tables.at(name) == text) << name << " differs from the plain form's";
    if (c.shown.table != nullptr) {
      const float v = day_value(c.shown.table, c.shown.label, c.shown.hru, c.shown.day);
      EXPECT_GE(v, c.shown.low) << c.shown.label << " of HRU " << c.shown.hru << " on day "
                                << c.shown.day;
      EXPECT_LE(v, c.shown.high) << c.shown.label << " of HRU " << c.shown.hru << " on day "
                                 << c.shown.day;
    }
  }
}
