// The watershed configuration reader: the command table with its fixed
// columns, comment and end rules, the read-time actions of the record,
// save, concentration, calibration-output, transfer, route and reservoir
// commands, the checks of every number used as an index, the warnings of
// input.std and the special-project layout.
#include "input/watershed_configuration.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "input/command_files.hpp"
#include "input/reach_files.hpp"
#include "input/reservoir_files.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "state/storage_locations.hpp"
#include "tests/watershed_input_fixture.hpp"

namespace molv {
namespace {

// A command line in the normal layout: columns 11-16 code, 17-22 ic, 23-40
// inum1 to inum3, 41-46 the real field as written, 47-55 the GIS code,
// 56-58 the transfer number.
std::string command(const int32_t& icode, const int32_t& ic, const int32_t& inum1,
                    const int32_t& inum2 = 0, const int32_t& inum3 = 0, const char* real = "",
                    const int32_t& subed = 0, const int32_t& transfer = 0) {
  char buf[80];
  std::snprintf(buf, sizeof buf, " command  %6d%6d%6d%6d%6d%6s%9d%3d\n", icode, ic, inum1, inum2,
                inum3, real, subed, transfer);
  return buf;
}
// A file-name line: columns 11-23 and 24-36.
std::string names(const std::string& first, const std::string& second = "") {
  std::string s(10, ' ');
  s += first;
  s.resize(23, ' ');
  s += second;
  return s + "\n";
}
const std::string finish = command(0, 0, 0);
const std::string six_titles = "t1\nt2\nt3\nt4\nt5\nt6\n";

// A constant-record command that writes storage location `location` (record
// 1 of "feed.cnst", which the fixture writes), so that a command below may
// read the location: no command reads one that no command above it writes.
std::string feed(const int32_t& location, const char* file = "feed.cnst") {
  return command(11, location, 1, 0, 0, "   0.0") + names(file);
}

std::string loads(const int32_t& first) {
  std::string s;
  for (int32_t k = 0; k < 18; ++k) s += " " + std::to_string(first + k);
  return s;
}

class WatershedConfiguration : public testing::WatershedInputTest {
 protected:
  void SetUp() override {
    testing::WatershedInputTest::SetUp();
    cur_year = 1990;
    num_sim_years = 2;
    first_year_start_day = 1;
    run_title = "Brenlow test run";
    write_file("feed.cnst", six_titles + loads(1) + "\n");
  }
  void TearDown() override {
    close_command_files();
    forget_storage_location_numbers();
    testing::WatershedInputTest::TearDown();
  }
  void read_configuration(const std::string& text) {
    write_file("test.cfg", text);
    config_file.open("test.cfg");
    read_watershed_configuration();
  }
  // Reads a configuration that must fail; returns the error.
  InputError failing_configuration(const std::string& text) {
    try {
      read_configuration(text);
    } catch (const InputError& e) {
      return e;
    }
    ADD_FAILURE() << "no input error";
    return InputError("", 0, "", "");
  }
  static std::vector<std::string> lines_of(const std::string& name) {
    std::vector<std::string> lines;
    std::string text = read_file(name);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
};

TEST_F(WatershedConfiguration, RecordCommandsFillTheTableAndOpenTheirFiles) {
  write_file("rec1.dat", six_titles + "1 1990" + loads(10) + "\n2 1990" + loads(20) + "\n");
  write_file("point.cnst", six_titles + loads(30) + "\n");
  write_file("point.ann", six_titles + "1990" + loads(40) + "\n");
  write_file("point.day", six_titles + "first day\n");
  write_file("point.hr", six_titles + "first hour\n");
  read_configuration("* record commands\n" +                 //
                     command(7, 1, 1, 0, 0, "  12.5") +      // monthly, 12.5 km2
                     names("Rec1.Dat") +                     //
                     command(11, 2, 1, 0, 0, "   100") +     // constant: implied decimal
                     names("  POINT.CNST") +                 //
                     "*\n" +                                 //
                     command(8, 3, 1, 0, 0, "  10.0") +      // annual
                     names("point.ann") +                    //
                     command(10, 4, 1, 0, 0, "   6.4") +     // daily
                     names("point.day") +                    //
                     command(6, 5, 1) + names("point.hr") +  // hourly
                     finish);

  const std::vector<int32_t> codes{7, 11, 8, 10, 6, 0};
  for (int32_t r = 1; r <= 6; ++r) {
    EXPECT_EQ(cmd_icode(r), codes[static_cast<std::size_t>(r - 1)]) << "row " << r;
    if (r < 6) {
      EXPECT_EQ(cmd_ic(r), r);
    }
  }
  EXPECT_FLOAT_EQ(cmd_real_arg(1), 12.5f);
  EXPECT_FLOAT_EQ(cmd_real_arg(2), 10.0f);  // "   100" with one implied decimal
  EXPECT_FLOAT_EQ(cmd_real_arg(3), 10.0f);
  EXPECT_FLOAT_EQ(cmd_real_arg(4), 6.4f);

  // Base names as written, up to the first ".".
  EXPECT_EQ(hyd_recmonps(1), FixedText<10>("Rec1"));
  EXPECT_EQ(hyd_reccnstps(2), FixedText<10>("  POINT"));

  EXPECT_FLOAT_EQ(rec_mon_flow_m3(1, 1, 1), 10.0f);
  EXPECT_FLOAT_EQ(rec_mon_cmetal3_kg(1, 1, 2), 37.0f);
  EXPECT_FLOAT_EQ(rec_cnst_bactlp(1), 44.0f);
  EXPECT_FLOAT_EQ(rec_yr_sed_t(1, 1), 41.0f);

  // Day-by-day records stay open past their title lines.
  std::string_view line;
  ASSERT_TRUE(daily_record_file(1).is_open());
  ASSERT_EQ(daily_record_file(1).try_read_line(line), ReadStatus::ok);
  EXPECT_EQ(line, "first day");
  ASSERT_EQ(hourly_record_file(1).try_read_line(line), ReadStatus::ok);
  EXPECT_EQ(line, "first hour");

  EXPECT_FALSE(config_file.is_open());
  EXPECT_EQ(num_subbasins + num_hrus + num_route_cmds + num_reservoir_cmds, 0);
}

// Two record commands of one code and number share one table of loads (a
// day-by-day file: one file, read a line a day): only the same file of
// loads read whole may be named twice.
TEST_F(WatershedConfiguration, ARecordNumberNamesOneRecordFile) {
  write_file("rec1.dat", six_titles + "1 1990" + loads(10) + "\n");
  write_file("rec2.dat", six_titles + "1 1990" + loads(20) + "\n");
  write_file("point.day", six_titles + "first day\n");
  write_file("other.day", six_titles + "first day\n");
  struct Case {
    const char* what;
    int32_t code;
    const char* first;
    const char* second;
    int32_t second_number;
    bool refused;
  };
  const Case cases[] = {
      {"monthly, two files", 7, "rec1.dat", "rec2.dat", 1, true},
      {"monthly, the same file", 7, "rec1.dat", "rec1.dat", 1, false},
      {"daily, the same file", 10, "point.day", "point.day", 1, true},
      {"daily, two files", 10, "point.day", "other.day", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = command(c.code, 1, 1) + names(c.first) +
                             command(c.code, 2, c.second_number) + names(c.second) +
                             command(5, 3, 1, 2) + finish;
    if (!c.refused) {
      read_configuration(text);
    } else {
      const InputError e = failing_configuration(text);
      EXPECT_EQ(e.line(), 3);
      EXPECT_EQ(e.value(), "1");
      EXPECT_NE(e.detail().find("already that of the record command of code " +
                                std::to_string(c.code) + " on line 1"),
                std::string::npos)
          << e.detail();
    }
    close_command_files();
    forget_storage_location_numbers();
  }
}

TEST_F(WatershedConfiguration, RecordBaseNameIsTheNameBeforeItsFirstDot) {
  struct Case {
    const char* name;  // as written on the name line
    const char* file;  // the file opened
    const char* base;
  };
  const std::vector<Case> cases{
      {"Rec1.Dat", "rec1.dat", "Rec1"}, {"sewage", "sewage", ""},
      {".cnst", ".cnst", ""},           {"abcdefghijk.c", "abcdefghijk.c", "abcdefghij"},
      {"  Town.c", "town.c", "  Town"}, {"a.b.c", "a.b.c", "a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    init_arrays_part1();
    write_file(c.file, six_titles + loads(1) + "\n");
    read_configuration(command(11, 5, 1) + names(c.name) + finish);
    EXPECT_EQ(hyd_reccnstps(5), FixedText<10>(c.base));
    EXPECT_FLOAT_EQ(rec_cnst_flow_m3(1), 1.0f);
  }
}

TEST_F(WatershedConfiguration, NetworkAndOutputCommands) {
  write_file("observed.dat", "observed flows\n");
  read_configuration(feed(1) + feed(2) +                            //
                     command(5, 6, 1, 2) +                          //
                     command(12, 7, 6, 0, 0, "   2.0") +            //
                     command(4, 1, 1, 1, 2, "  0.50", 1, 3) +       // transfer, row 3
                     "            10   3   6\n" +                   //
                     command(9, 6, 1) + names("Save1.out") +        // title header
                     command(9, 6, 2, 0, 1) + names("save2.out") +  // dated header
                     command(14, 7, 3) + names("conc3.out") +       //
                     command(16, 7, 2) + names("observed.dat") +    //
                     command(15, 0, 0) + finish);

  EXPECT_EQ(cmd_icode(5), 4);
  EXPECT_EQ(cmd_gis_code(5), 1);
  EXPECT_EQ(cmd_transfer_no(5), 3);
  EXPECT_FLOAT_EQ(cmd_real_arg(5), 0.5f);
  EXPECT_EQ(cmd_transfer_month_begin(3), 10);
  EXPECT_EQ(cmd_transfer_month_end(3), 3);
  EXPECT_EQ(cmd_transfer_src_hyd(3), 6);
  EXPECT_EQ(cmd_icode(10), 15);
  EXPECT_EQ(cmd_icode(11), 0);

  // Save file with the title header: six lines, as many as a record file's
  // title lines.
  save_file(1).flush();
  const std::vector<std::string> save1 = lines_of("save1.out");
  ASSERT_EQ(save1.size(), 6u);
  std::string title(80, ' ');
  title.replace(0, 16, "Brenlow test run");
  EXPECT_EQ(save1[0], title);
  EXPECT_EQ(save1[1], std::string(80, ' '));
  EXPECT_EQ(save1[3], "");
  EXPECT_EQ(save1[5].size(), 241u);
  EXPECT_EQ(save1[5].substr(0, 37), " DAY YEAR HR   WATER m^3    SED tons ");
  EXPECT_EQ(save1[5].substr(229), "  TEMP degC ");

  save_file(2).flush();
  EXPECT_EQ(lines_of("save2.out"),
            std::vector<std::string>{"1990 1 1, Point Discharge File created with Save Comand"});

  concentration_file(3).flush();
  const std::vector<std::string> conc = lines_of("conc3.out");
  ASSERT_EQ(conc.size(), 6u);
  EXPECT_EQ(conc[5].size(), 222u);
  EXPECT_EQ(conc[5].substr(0, 24), " Year  Day  Hr FLOWm^3/s");
  EXPECT_EQ(conc[5].substr(211), "   TEMPdegC");

  EXPECT_TRUE(observed_data_file(2).is_open());
  EXPECT_TRUE(calibration_output_file(2).is_open());
  EXPECT_TRUE(std::filesystem::exists("autocal2.out"));
  EXPECT_EQ(warnings(), "");
}

TEST_F(WatershedConfiguration, DatedSaveHeaderReckonsTheStartYearsOwnLeapStatus) {
  struct Case {
    int32_t year, start_day;
    const char* date;
  };
  const std::vector<Case> cases{{1990, 1, "1990 1 1"},
                                {2001, 61, "2001 3 2"},  // 59 days before March
                                {2000, 61, "2000 3 1"},  // 60 days before March
                                {2003, 365, "20031231"},
                                {2004, 366, "20041231"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    cur_year = c.year;
    first_year_start_day = c.start_day;
    nonleap_flag = 0;
    read_configuration(feed(1) + command(9, 1, 1, 0, 1) + names("dated.out") + finish);
    save_file(1).flush();
    const std::vector<std::string> l = lines_of("dated.out");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].substr(0, 8), c.date);
    EXPECT_EQ(cur_day, c.start_day);
    EXPECT_EQ(nonleap_flag, 0);  // the calendar sets it when the run starts
    close_command_files();
  }
}

TEST_F(WatershedConfiguration, CommentsBlankLinesAndTheEndOfTheList) {
  // Only comments: an empty table and nothing counted.
  read_configuration("* one\n* two\n");
  EXPECT_EQ(cmd_icode(1), 0);
  EXPECT_EQ(warnings(), "");

  // A blank line ends the list; what follows is reported, not read.
  read_configuration(command(15, 0, 0) + "\n" + command(5, 3, 1, 2) + "* note\n");
  EXPECT_EQ(cmd_icode(1), 15);
  EXPECT_EQ(cmd_icode(2), 0);
  EXPECT_EQ(cmd_icode(3), 0);
  EXPECT_NE(warnings().find("\"test.cfg\", line 3: 2 non-blank line(s) after the end"),
            std::string::npos)
      << warnings();

  // A marker in column 2 is no comment: with the code columns blank the line
  // reads as code 0.
  init_arrays_part1();
  read_configuration(" *  note\n" + command(15, 0, 0));
  EXPECT_EQ(cmd_icode(1), 0);
  EXPECT_EQ(cmd_icode(2), 0);
  // With letters in a number field it cannot be read.
  const InputError e = failing_configuration(" * x      abc\n");
  EXPECT_EQ(e.file(), "test.cfg");
  EXPECT_EQ(e.line(), 1);
}

TEST_F(WatershedConfiguration, CommentLineAfterACommandIsItsNameLine) {
  write_file("point.day", six_titles + "first day\n");
  read_configuration(command(10, 1, 1) + "*         point.day\n" + finish);
  EXPECT_TRUE(daily_record_file(1).is_open());
  EXPECT_EQ(cmd_icode(2), 0);
  EXPECT_NE(warnings().find("\"test.cfg\", line 2: a line beginning with \"*\" is read as the "
                            "file-name line"),
            std::string::npos)
      << warnings();
}

TEST_F(WatershedConfiguration, NumbersOutsideTheirTablesAreInputErrors) {
  // The test state: 12 storage locations, 4 subbasin and reach slots, one
  // reservoir, one record of each tabled kind and one of command 13.
  struct Case {
    const char* what;
    std::string text;
    int32_t line;
    const char* value;
  };
  const std::vector<Case> cases{
      {"storage location 0", command(5, 0, 1, 2), 1, "0"},
      {"storage location past the table", command(5, 13, 1, 2), 1, "13"},
      {"added location 0", command(5, 3, 1, 0), 1, "0"},
      {"structure input location", command(12, 3, 0), 1, "0"},
      {"subbasin number", command(1, 1, 5) + names("sub.subb"), 1, "5"},
      {"reach number", command(2, 1, 5, 1) + names("r.chan"), 1, "5"},
      {"route inflow location", command(2, 1, 1, 0) + names("r.chan"), 1, "0"},
      {"reservoir number", command(3, 1, 2, 1) + names("r.resv"), 1, "2"},
      {"monthly record number", command(7, 1, 2) + names("r.mon"), 1, "2"},
      {"annual record number", command(8, 1, 0) + names("r.ann"), 1, "0"},
      {"hourly record number", command(6, 1, 2) + names("r.hr"), 1, "2"},
      {"external inflow record number", command(13, 1, 2) + names("r.inf"), 1, "2"},
      {"save file number", command(9, 1, 11) + names("s.out"), 1, "11"},
      {"concentration file number", command(14, 1, 0) + names("c.out"), 1, "0"},
      {"concentration time step 4", command(14, 1, 1, 4) + names("c.out"), 1, "4"},
      {"concentration time step -1", command(14, 1, 1, -1) + names("c.out"), 1, "-1"},
      {"calibration output number", command(16, 1, 71) + names("o.dat"), 1, "71"},
      {"transfer number 0", command(4, 1, 1, 1, 2, "", 1, 0) + "            1  12   3\n", 1, "0"},
      {"transfer number 101",
       command(4, 1, 1, 1, 2, "", 1, 0).replace(55, 3, "101") + "            1  12   3\n", 1,
       "101"},
      {"source reservoir", command(4, 2, 2, 1, 1, "", 1, 1) + "            1  12   3\n", 1, "2"},
      {"destination reach", command(4, 1, 1, 1, 9, "", 1, 1) + "            1  12   3\n", 1, "9"},
      // Reach 4 has a slot in the reach tables, but no route command routes it.
      {"source reach not routed", command(4, 1, 4, 1, 2, "", 1, 1) + "            1  12   3\n", 1,
       "4"},
      {"destination reach not routed", command(4, 1, 1, 1, 4, "", 1, 1) + "            1  12   3\n",
       1, "4"},
      // The test state has a reservoir slot, but no reservoir command routes it.
      {"source reservoir not routed", command(4, 2, 1, 1, 1, "", 1, 1) + "            1  12   3\n",
       1, "1"},
      {"destination reservoir not routed",
       feed(3) + command(4, 1, 1, 2, 1, "", 1, 1) + "            1  12   3\n", 3, "1"},
      {"destination kind 0", command(4, 1, 1, 0, 2, "", 1, 1) + "            1  12   3\n", 1, "0"},
      {"transfer month", command(4, 1, 1, 1, 2, "", 1, 1) + "            1  13   3\n", 2, "13"},
      {"negative transfer month", command(4, 1, 1, 1, 2, "", 1, 1) + "           -1  12   3\n", 2,
       "-1"},
      // The real argument and the GIS-code field, as each code reads them.
      {"transfer rule 4", command(4, 1, 1, 1, 2, "  0.50", 4, 1) + "            1  12   3\n", 1,
       "4"},
      {"transfer of 1.5 times the water", command(4, 1, 1, 1, 2, "   1.5", 1, 1), 1, "1.5"},
      {"transfer leaving a negative amount", command(4, 1, 1, 1, 2, "  -5.0", 2, 1), 1, "-5"},
      {"route spreading 1.5 times its inflow", command(2, 1, 1, 1, 0, "   1.5") + names("r.chan"),
       1, "1.5"},
      // The output tables write the GIS code in 8 columns.
      {"GIS code 100000000", command(1, 1, 1, 0, 0, "", 100000000) + names("sub.subb"), 1,
       "100000000"},
      {"GIS code -10000000", command(1, 1, 1, 0, 0, "", -10000000) + names("sub.subb"), 1,
       "-10000000"},
      {"record of a negative drainage area", command(7, 1, 1, 0, 0, "  -1.0") + names("r.mon"), 1,
       "-1"},
      {"source reach outflow location",
       command(4, 1, 1, 1, 2, "", 1, 1) + "            1  12   0\n", 2, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InputError e = failing_configuration("* header\n" + c.text + finish);
    EXPECT_EQ(e.file(), "test.cfg");
    EXPECT_EQ(e.line(), c.line + 1);
    EXPECT_EQ(e.value(), c.value);
  }

  // No more command lines than the table has rows.
  std::string many;
  for (int32_t k = 0; k < 12; ++k) many += command(15, 0, 0);
  const InputError e = failing_configuration(many + finish);
  EXPECT_EQ(e.line(), 13);
}

// Every command that reads a storage location must find it written by a
// command above it: otherwise it would read the values another command
// wrote there the day before, or a location that never holds anything. The
// refusal says which: the command further down that writes the location,
// this command itself, or none. Location 1 is written by the first line of
// each case (line 2 of the file, after the comment).
TEST_F(WatershedConfiguration, ReadsOfLocationsNoCommandAboveWritesAreInputErrors) {
  const std::string transfer = command(4, 1, 1, 1, 2, "", 1, 1);
  const char* none = "and no command of the list writes it";
  struct Case {
    const char* what;
    std::string text;  // after feed(1)
    int32_t line;      // of the text (1: its first line)
    const char* value;
    const char* why;  // the part of the detail that says who writes it
  };
  const std::vector<Case> cases{
      {"first added location", command(5, 3, 2, 1), 1, "2", none},
      {"second added location", command(5, 3, 1, 4), 1, "4", none},
      {"add reading its own location", command(5, 3, 1, 3), 1, "3",
       "this command writes it itself, after reading it"},
      {"structure input", command(12, 3, 5), 1, "5", none},
      {"route inflow", command(2, 3, 1, 6) + names("r.chan"), 1, "6", none},
      {"reservoir inflow", command(3, 3, 1, 7) + names("r.resv"), 1, "7", none},
      {"saved location", command(9, 8, 1) + names("s.out"), 1, "8", none},
      {"concentrations of a location", command(14, 9, 1) + names("c.out"), 1, "9", none},
      {"calibration output location", command(16, 10, 1) + names("o.dat"), 1, "10", none},
      {"transfer source reach outflow", transfer + "            1  12   2\n", 2, "2", none},
      {"a location written only further down", command(5, 3, 1, 4) + command(5, 4, 1, 1), 1, "4",
       "the command on line 5 (command code 5) writes it further down"},
      // The look-ahead passes over comments and the following lines of the
      // commands below (a file-name line read as a command line cannot be
      // read), and stops at the end of the list.
      {"a location written further down, below lines of other commands",
       command(2, 3, 1, 6) + names("r.chan") + "* the record\n" + feed(7) + feed(6), 1, "6",
       "the command on line 9 (command code 11) writes it further down"},
      {"a transfer source written further down", transfer + "            1  12   6\n" + feed(6), 2,
       "6", "the command on line 6 (command code 11) writes it further down"},
      {"a location written only after the end of the list",
       command(5, 3, 1, 4) + finish + command(5, 4, 1, 1), 1, "4", none},
      {"a line below that cannot be read", command(5, 3, 1, 4) + " command     abc\n", 1, "4",
       "nor any command below it down to line 5, which cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    init_arrays_part1();
    const InputError e = failing_configuration("* header\n" + feed(1) + c.text + finish);
    EXPECT_EQ(e.file(), "test.cfg");
    EXPECT_EQ(e.line(), c.line + 3);
    EXPECT_EQ(e.value(), c.value);
    EXPECT_NE(e.detail().find("is written by no command above it"), std::string::npos)
        << e.detail();
    EXPECT_NE(e.detail().find(c.why), std::string::npos) << e.detail();
    // Only a location that a command writes holds the values of the day
    // before.
    if (c.why == none) {
      EXPECT_EQ(e.detail().find("day before"), std::string::npos) << e.detail();
    }
    close_command_files();
  }

  // Locations written above are read freely, the same one twice included,
  // and a location may be written again further down.
  init_arrays_part1();
  write_file("o.dat", "observed\n");
  read_configuration(feed(1) + command(5, 2, 1, 1) + command(12, 3, 2) + command(5, 2, 3, 1) +
                     command(16, 2, 1) + names("o.dat") + transfer + "            1  12   3\n" +
                     finish);
  EXPECT_EQ(cmd_icode(6), 4);
}

// A command that clears a location before any command has read what was
// written there loses that water and those loads. A read in between by any
// command (an output command included) lets the location be written again;
// the transfer takes water from a reach's outflow in place and reads nothing
// on.
TEST_F(WatershedConfiguration, LocationsWrittenAgainBeforeAnyReadAreInputErrors) {
  const std::string transfer_from_2 = command(4, 1, 1, 1, 2, "", 1, 1) + "            1  12   2\n";
  struct Case {
    const char* what;
    std::string text;  // after feed(2) on lines 2 and 3
    int32_t line;      // of the text
    const char* value;
    const char* writer;
  };
  const std::vector<Case> cases{
      {"a record over a record", feed(2), 1, "2", "the command on line 2 (command code 11)"},
      {"an add over a record", feed(1) + command(5, 2, 1, 1), 3, "2",
       "the command on line 2 (command code 11)"},
      {"a structure over a record", feed(1) + command(12, 2, 1), 3, "2",
       "the command on line 2 (command code 11)"},
      {"a record after a transfer from the location", transfer_from_2 + feed(2), 3, "2",
       "the command on line 2 (command code 11)"},
      {"the second write of an add's location", command(5, 3, 2, 2) + command(5, 3, 2, 2), 2, "3",
       "the command on line 4 (command code 5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    init_arrays_part1();
    const InputError e = failing_configuration("* header\n" + feed(2) + c.text + finish);
    EXPECT_EQ(e.file(), "test.cfg");
    EXPECT_EQ(e.line(), c.line + 3);
    EXPECT_EQ(e.value(), c.value);
    EXPECT_NE(e.detail().find(std::string("is written again before any command has read what ") +
                              c.writer),
              std::string::npos)
        << e.detail();
    close_command_files();
  }

  // Read in between, by an add, an add of the location into itself or a
  // calibration output: written again freely.
  init_arrays_part1();
  write_file("o.dat", "observed\n");
  read_configuration(feed(2) + command(5, 3, 2, 2) + feed(2) + command(5, 2, 2, 2) +
                     command(16, 2, 1) + names("o.dat") + feed(2) + finish);
  EXPECT_EQ(cmd_icode(6), 11);
  // Nothing reads the add's location 3 (line 3) or the last record (line
  // 9): dead ends, warned of; the add on line 6 is the outlet.
  const std::string w = warnings();
  EXPECT_EQ(w.find("written again"), std::string::npos) << w;
  EXPECT_EQ(w.find(" Warning: file \"test.cfg\", line 3, value \"3\": no command below"), 0u) << w;
  EXPECT_NE(w.find("\n Warning: file \"test.cfg\", line 9, value \"2\": no command below"),
            std::string::npos)
      << w;
  EXPECT_EQ(std::count(w.begin(), w.end(), '\n'), 2) << w;
}

TEST_F(WatershedConfiguration, MissingFollowingLinesAndFileNamesAreInputErrors) {
  InputError e = failing_configuration(command(7, 1, 1));
  EXPECT_EQ(e.file(), "test.cfg");
  e = failing_configuration(command(4, 1, 1, 1, 2, "", 1, 1));
  EXPECT_EQ(e.file(), "test.cfg");
  e = failing_configuration(command(10, 1, 1) + names("") + finish);
  EXPECT_EQ(e.line(), 2);
  // A record file without its title lines.
  write_file("short.day", "t1\nt2\n");
  e = failing_configuration(command(10, 1, 1) + names("short.day") + finish);
  EXPECT_EQ(e.file(), "short.day");
  // A record file that is not there.
  e = failing_configuration(command(7, 1, 1) + names("none.mon") + finish);
  EXPECT_EQ(e.file(), "none.mon");
}

TEST_F(WatershedConfiguration, SpecialProjectLayoutAndAdjustments) {
  special_project_code = 2;
  // Only comments: the adjustments still run.
  ch_cover_factor(2) = 0.1f;
  read_configuration("* nothing\n");
  for (int32_t r = 1; r <= ch_cover_factor.extent(1); ++r)
    EXPECT_FLOAT_EQ(ch_cover_factor(r), 0.5f);

  // (10X,4I6,I5,F8.0,I8): the real field in columns 40-47, the GIS code in
  // 48-55; the constant loads are scaled once read.
  write_file("sewage.cnst", six_titles + "100 10 8 10 8 10 10 10 10 10 10 10 10 10 10 4 5 6\n");
  read_configuration(" constant     11     1     1     0    0    12.5     777\n" +
                     names("sewage.cnst") + " finish       0     0\n");
  EXPECT_EQ(cmd_icode(1), 11);
  EXPECT_EQ(cmd_inum3(1), 0);
  EXPECT_FLOAT_EQ(cmd_real_arg(1), 12.5f);
  EXPECT_EQ(cmd_gis_code(1), 777);
  EXPECT_FLOAT_EQ(rec_cnst_flow_m3(1), 50.0f);
  EXPECT_FLOAT_EQ(rec_cnst_orgn_kg(1), 2.0f);
  EXPECT_FLOAT_EQ(rec_cnst_no3_kg(1), 6.0f);
  EXPECT_FLOAT_EQ(rec_cnst_cmetal3_kg(1), 6.0f);

  // Transfer commands take the transfer rows in their order (the constant
  // records write the outflow locations they take water from).
  const std::string constant_line = " constant     11     5     1     0    0     0.0       0\n";
  read_configuration(constant_line + names("feed.cnst") + " constant     11     6     1\n" +
                     names("feed.cnst") +
                     " transfer      4     1     1     1    2     0.5       1\n" +
                     std::string("            4   9   5\n") +
                     " transfer      4     1     2     1    1     0.5       1\n" +
                     std::string("            5   8   6\n") + " finish       0     0\n");
  EXPECT_EQ(cmd_transfer_no(3), 1);
  EXPECT_EQ(cmd_transfer_no(4), 2);
  EXPECT_EQ(cmd_transfer_month_begin(2), 5);
  EXPECT_EQ(cmd_transfer_src_hyd(2), 6);
}

// Route and reservoir commands with the example watershed's reach,
// stream water-quality, reservoir and lake files.
class ExampleObjectFiles : public WatershedConfiguration {
 protected:
  static void copy_example(const std::string& name) {
    std::filesystem::copy_file(std::string(MOLV_SOURCE_DIR) + "/examples/" + name, name);
  }
};

TEST_F(ExampleObjectFiles, RouteAndReservoirCommandsReadTheirFiles) {
  for (const char* f : {"reach1.chan", "stream.wq", "millpond.resv", "millpond.wq"})
    copy_example(f);
  num_subbasins = 3;  // the reservoir lies in subbasin 3 of the example
  read_configuration(feed(1) + command(2, 2, 1, 1) + names("reach1.chan", "stream.wq") +
                     command(2, 3, 2, 2) + names("reach1.chan") +  // no water-quality file
                     command(3, 4, 1, 3) + names("millpond.resv", "millpond.wq") + finish);
  EXPECT_EQ(num_route_cmds, 2);
  EXPECT_EQ(num_reservoir_cmds, 1);
  EXPECT_FLOAT_EQ(ch_width_m(2, 1), 6.5f);
  EXPECT_FLOAT_EQ(ch_width_m(2, 2), 6.5f);
  EXPECT_EQ(res_subbasin(1), 3);
  EXPECT_EQ(cur_index, 1);
  EXPECT_FALSE(config_file.is_open());
  EXPECT_FALSE(stream_water_quality_file.is_open());
  EXPECT_FALSE(lake_water_quality_file.is_open());
}

TEST_F(ExampleObjectFiles, ReservoirWithoutLakeFileStillTakesTheQualityDefaults) {
  copy_example("millpond.resv");
  num_subbasins = 3;
  read_configuration(feed(3) + command(3, 4, 1, 3) + names("millpond.resv") + finish);
  EXPECT_EQ(num_reservoir_cmds, 1);
  EXPECT_FLOAT_EQ(res_chla_coef(1), 1.0f);
  EXPECT_FLOAT_EQ(res_secchi_coef(1), 1.0f);
}

TEST_F(ExampleObjectFiles, AReachOrReservoirSimulatedByTwoCommandsIsAnInputError) {
  for (const char* f : {"reach1.chan", "millpond.resv"}) copy_example(f);
  num_subbasins = 3;
  struct Case {
    const char* what;
    std::string text;  // after feed(1): the second command on line 5
    const char* detail;
  };
  const std::vector<Case> cases{
      {"reach 1 routed twice",
       command(2, 2, 1, 1) + names("reach1.chan") + command(2, 3, 1, 2) + names("reach1.chan"),
       "reach 1 is routed by the route command on line 3 already"},
      {"reservoir 1 routed twice",
       command(3, 2, 1, 1) + names("millpond.resv") + command(3, 3, 1, 2) + names("millpond.resv"),
       "reservoir 1 is routed by the reservoir command on line 3 already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    init_arrays_part1();
    num_subbasins = 3;
    const InputError e = failing_configuration(feed(1) + c.text + finish);
    EXPECT_EQ(e.file(), "test.cfg");
    EXPECT_EQ(e.line(), 5);
    EXPECT_EQ(e.value(), "1");
    EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.detail();
  }
}

// The water a route command writes into location 2 has to be carried on
// toward the outlet, the reservoir's location 4 (line 7); writing it out as
// concentrations or for calibration carries nothing on, saving it as a point
// discharge for another run does.
TEST_F(ExampleObjectFiles, WaterNoCommandCarriesTowardTheOutletIsWarnedOf) {
  for (const char* f : {"reach1.chan", "millpond.resv"}) copy_example(f);
  write_file("o.dat", "observed\n");
  const std::string network = feed(1) + command(2, 2, 1, 1) + names("reach1.chan") +  //
                              command(2, 3, 2, 1) + names("reach1.chan") +            //
                              command(3, 4, 1, 3) + names("millpond.resv");
  const std::string warning =
      " Warning: file \"test.cfg\", line 3, value \"2\": no command below this one (command code "
      "2) routes, adds, passes on or saves the water it writes into storage location 2: that "
      "water never reaches the watershed outlet (location 4, written on line 7)";
  struct Case {
    const char* what;
    std::string text;  // after the network, before the end of the list
    bool warned;
  };
  const std::vector<Case> cases{
      {"nothing reads the outflow of reach 1", "", true},
      {"only its concentrations are written out", command(14, 2, 1) + names("c.out"), true},
      {"only a calibration output reads it", command(16, 2, 1) + names("o.dat"), true},
      {"written out, then written again", command(14, 2, 1) + names("c.out") + feed(2), true},
      {"saved as a point discharge", command(9, 2, 1) + names("s.out"), false},
      {"added to the outlet's water below the outlet", command(5, 5, 2, 4), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    init_arrays_part1();
    num_subbasins = 3;
    input_std_file.open("input.std");
    read_configuration(network + c.text + finish);
    const std::string w = warnings();
    if (c.warned) {
      EXPECT_NE(w.find(warning), std::string::npos) << w;
    } else {
      EXPECT_EQ(w.find(", line 3,"), std::string::npos) << w;
    }
    // The outlet itself, and the water of the route command that it carries
    // on, are never warned of.
    EXPECT_EQ(w.find(", line 5,"), std::string::npos) << w;
    EXPECT_EQ(w.find(", line 7,"), std::string::npos) << w;
    close_command_files();
  }
}

// A location that a command writes and no command below reads is a dead
// end: its water never reaches the outlet, the location of the last route,
// reservoir, add or structure command. Each case writes its dead end into
// location 3 (or the number it gives) above a network of its own whose add
// on the last line is the outlet (location 9); the warning names the
// command's line and the water it carries. The locations are numbered as
// the pre-pass numbers them, 700000 the seventh.
TEST_F(ExampleObjectFiles, DeadEndsOfEveryCommandKindAreWarnedOfAtTheirLine) {
  for (const char* f : {"reach1.chan", "millpond.resv"}) copy_example(f);
  write_file("other.cnst", six_titles + loads(1) + "\n");
  write_file("point.day", six_titles + "first day\n");
  write_file("point.hr", six_titles + "first hour\n");
  write_file("point.inf", six_titles + "t7\nt8\nt9\nfirst day\n");
  std::string months;  // the two years of the run
  for (int32_t m = 0; m < 24; ++m)
    months += std::to_string(m % 12 + 1) + " " + std::to_string(1990 + m / 12) + loads(10) + "\n";
  write_file("rec1.dat", six_titles + months);
  write_file("point.ann", six_titles + "1990" + loads(40) + "\n1991" + loads(40) + "\n");
  write_file("o.dat", "observed\n");
  const auto record = [](const int32_t& code, const char* file) {
    return command(code, 3, 1, 0, 0, "   0.0") + names(file);
  };
  // The outlet's own record: a monthly one, its file that of the monthly
  // case (a record number names one file).
  const std::string outlet =
      command(7, 8, 1, 0, 0, "   0.0") + names("rec1.dat") + command(5, 9, 8, 8);
  struct Case {
    const char* what;
    std::string text;     // the list, the outlet's network included
    int32_t line;         // of the dead end, 0 none
    const char* warning;  // after " Warning: file "test.cfg", line <line>, "
  };
  const std::vector<Case> cases{
      {"a constant record", feed(3, "other.cnst") + outlet, 1,
       "value \"3\": no command below this one (command code 11) routes, adds, passes on or saves "
       "the water it writes into storage location 3: that water never reaches the watershed "
       "outlet (location 9, written on line 5); location 3 carries the water of the record "
       "other.cnst"},
      {"a daily record", record(10, "point.day") + outlet, 1,
       "(command code 10) routes, adds, passes on or saves the water it writes into storage "
       "location 3: that water never reaches the watershed outlet (location 9, written on line "
       "5); location 3 carries the water of the record point.day"},
      {"an hourly record", record(6, "point.hr") + outlet, 1,
       "(command code 6) routes, adds, passes on or saves the water it writes into storage "
       "location 3: that water never reaches the watershed outlet (location 9, written on line "
       "5); location 3 carries the water of the record point.hr"},
      {"an external inflow", record(13, "point.inf") + outlet, 1,
       "(command code 13) routes, adds, passes on or saves the water it writes into storage "
       "location 3: that water never reaches the watershed outlet (location 9, written on line "
       "5); location 3 carries the water of the record point.inf"},
      {"a monthly record, named as written", record(7, "Rec1.Dat") + outlet, 1,
       "location 3 carries the water of the record Rec1.Dat"},
      {"an annual record", record(8, "point.ann") + outlet, 1,
       "location 3 carries the water of the record point.ann"},
      {"an add of two records",
       feed(1) + command(8, 2, 1, 0, 0, "   0.0") + names("point.ann") + command(5, 3, 1, 2) +
           outlet,
       5,
       "(command code 5) routes, adds, passes on or saves the water it writes into storage "
       "location 3: that water never reaches the watershed outlet (location 9, written on line "
       "8); location 3 carries the water of the records feed.cnst and point.ann"},
      {"a structure", feed(1) + command(12, 3, 1) + outlet, 3,
       "(command code 12) routes, adds, passes on or saves the water it writes into storage "
       "location 3: that water never reaches the watershed outlet (location 9, written on line "
       "6); location 3 carries the water of the record feed.cnst"},
      {"a route", feed(1) + command(2, 3, 1, 1) + names("reach1.chan") + outlet, 3,
       "(command code 2) routes, adds, passes on or saves the water it writes into storage "
       "location 3: that water never reaches the watershed outlet (location 9, written on line "
       "7); location 3 carries the water of the record feed.cnst"},
      {"a reservoir", feed(1) + command(3, 3, 1, 1) + names("millpond.resv") + outlet, 3,
       "(command code 3) routes, adds, passes on or saves the water it writes into storage "
       "location 3: that water never reaches the watershed outlet (location 9, written on line "
       "7); location 3 carries the water of the record feed.cnst"},
      // What a location carries comes down through every command above it.
      {"an add of a route and a record",
       feed(1) + command(2, 2, 1, 1) + names("reach1.chan") + command(8, 4, 1, 0, 0, "   0.0") +
           names("point.ann") + command(5, 3, 2, 4) + outlet,
       7, "location 3 carries the water of the records feed.cnst and point.ann"},
      {"a location of a large number", feed(1) + command(5, 700000, 1, 1) + outlet, 3,
       "value \"700000\": no command below this one (command code 5) routes, adds, passes on or "
       "saves the water it writes into storage location 700000: that water never reaches the "
       "watershed outlet (location 9, written on line 6); location 700000 carries the water of "
       "the record feed.cnst"},
      // Every command that reads a location reads it: a record that only a
      // save, concentration or calibration output reads is no dead end.
      {"a record saved", feed(3) + command(9, 3, 1) + names("s.out") + outlet, 0, ""},
      {"a record written out as concentrations",
       feed(3) + command(14, 3, 1) + names("c.out") + outlet, 0, ""},
      {"a record read by a calibration output",
       feed(3) + command(16, 3, 1) + names("o.dat") + outlet, 0, ""},
      {"a record added into the outlet's network", feed(3) + feed(8) + command(5, 9, 8, 3), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    init_arrays_part1();
    number_storage_locations({1, 2, 3, 4, 8, 9, 700000});
    input_std_file.open("input.std");
    read_configuration(c.text + finish);
    const std::string w = warnings();
    if (c.line == 0) {
      EXPECT_EQ(w, "");
    } else {
      const std::string at = " Warning: file \"test.cfg\", line " + std::to_string(c.line) + ", ";
      EXPECT_EQ(w.find(at), 0u) << w;
      EXPECT_NE(w.find(c.warning), std::string::npos) << w;
      EXPECT_EQ(std::count(w.begin(), w.end(), '\n'), 1) << w;  // the outlet is not warned of
    }
    close_command_files();
  }

  // The command table holds the locations by their storage index: 3, 8 and
  // 700000 numbered 1 to 3. The transfer's ic is the kind of its source.
  init_arrays_part1();
  number_storage_locations({3, 8, 700000});
  read_configuration(feed(700000) + command(5, 3, 700000, 700000) + feed(8) +
                     command(4, 1, 1, 1, 2, "", 1, 1) + "            1  12   8\n" + finish);
  EXPECT_EQ(cmd_ic(1), 3);
  EXPECT_EQ(cmd_ic(2), 1);
  EXPECT_EQ(cmd_inum1(2), 3);
  EXPECT_EQ(cmd_inum2(2), 3);
  EXPECT_EQ(cmd_ic(3), 2);
  EXPECT_EQ(cmd_ic(4), transfer_object::reach);
  EXPECT_EQ(cmd_transfer_src_hyd(1), 2);
}

// A command code the model does not know is stored and skipped, with a
// warning naming its line; the lines below it are read as before.
TEST_F(WatershedConfiguration, AnUnknownCommandCodeIsWarnedOfAtItsLine) {
  read_configuration("* header\n" + command(17, 5, 0) + feed(1) + command(999999, 999999, 999999) +
                     finish);
  EXPECT_EQ(warnings(),
            " Warning: file \"test.cfg\", line 2, value \"17\": command code 17 is none of the "
            "commands 1 to 16: the line is skipped, every day of the run\n"
            " Warning: file \"test.cfg\", line 5, value \"999999\": command code 999999 is none "
            "of the commands 1 to 16: the line is skipped, every day of the run\n");
  EXPECT_EQ(cmd_icode(1), 17);
  EXPECT_EQ(cmd_icode(2), 11);
  EXPECT_FLOAT_EQ(rec_cnst_flow_m3(1), 1.0f);
  EXPECT_EQ(cmd_icode(3), 999999);
  EXPECT_EQ(cmd_icode(4), 0);
}

}  // namespace
}  // namespace molv
