// Record and save commands on a small watershed configuration: the
// configuration reader opens the record and output files, and the daily
// command sequence fills each record location, adds its running sums and
// writes the saved and concentration lines day by day.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "input/command_files.hpp"
#include "input/watershed_configuration.hpp"
#include "simulation/command_sequence.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

// Right-aligns a number in six characters, so 10 gets four blanks before it. The size test keeps
// the unsigned difference from wrapping round; a longer number is written whole and would shift
// the columns after it.
std::string i6(int32_t v) {
  std::string s = std::to_string(v);
  return std::string(s.size() < 6 ? 6 - s.size() : 0, ' ') + s;
}
// A command line in the configuration's columns: code, ic, inum1 to inum3.
std::string command(const char* name, int32_t code, int32_t ic, int32_t inum1 = 0,
                    int32_t inum2 = 0, int32_t inum3 = 0) {
  // The leading blank and the name are padded to ten characters. A name of more than nine would be
  // cut, which saveconc with eight just avoids.
  std::string s = " " + std::string(name);
  s.resize(10, ' ');
  return s + i6(code) + i6(ic) + i6(inum1) + i6(inum2) + i6(inum3) + "\n";
}
// A file name starts in column 11, after ten blanks, on the line below its command.
std::string file_line(const char* name) { return std::string(10, ' ') + name + "\n"; }

// 18 loads: the water, then zeros.
std::string loads(float water) {
  std::string s = std::to_string(water);
  for (int i = 1; i < 18; ++i) s += " 0";
  return s;
}
const std::string titles6 = "t\nt\nt\nt\nt\nt\n";

// A line break at the end of the text adds no empty line, so size() is the number of lines
// written.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class RecordSaveSequenceTest : public molv::testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    hyd_storage.fill(0.0f);
    hyd_storage_hourly.fill(0.0f);
    // The test compares the running sums with totals of two days, so nothing may be left from
    // before.
    hyd_storage_running_sum.fill(0.0f);
    // Removes commands left by an earlier configuration. The finish line carries code 0 as well.
    cmd_icode.fill(0);
    rec_daily_first_call.fill(1);
    rec_hourly_first_call.fill(1);
    rec_ext_first_call.fill(1);
    special_project_code = 0;
    rain_runoff_routing_option = routing_option::daily_curve_number;
    output_skip_years = 0;
    num_sim_years = 1;
    cur_year = 2001;
    nonleap_flag = 1;
    first_year_start_day = 1;
    year_start_day = 1;
    cur_sim_year = 1;
    run_title = "Small configuration of record and save commands";
  }
  void TearDown() override {
    config_file.close();
    close_command_files();
    ScratchDirectory::TearDown();
  }
  static void simulate_day(int32_t day) {
    cur_index = day;
    cur_day = day;
    compute_month_from_day_of_year();
    // The date and both months have to be in place before the commands run, since they read them.
    day_start_month = cur_month;
    run_command_sequence();
  }
};

TEST_F(RecordSaveSequenceTest, EveryRecordCommandFeedsItsLocationAndTheSavesWriteIt) {
  write_file("point.day", titles6 + "1 2001 " + loads(10.0f) + "\n2 2001 " + loads(20.0f) +
                              "\n3 2001 " + loads(30.0f) + "\n");
  std::string hourly = titles6;
  for (int32_t d = 1; d <= 2; ++d)
    for (int32_t h = 0; h < 24; ++h)
      hourly += std::to_string(d) + " 2001 " + std::to_string(h) + " " +
                loads(static_cast<float>(d)) + "\n";
  write_file("point.hr", hourly);
  // Day 2 is left out. The look-ahead of day 1 finds the record of day 3, so day 2 has no inflow
  // and the end of the file is not met.
  write_file("up.inf", titles6 + "t\nt\nt\n1 2001 100 0 0 0 0 0\n3 2001 300 0 0 0 0 0\n");
  // The row of December 2000 lies before the run and has to be passed over. If it were taken for
  // the first month, location 4 would show 999 instead of 31.
  write_file("mill.mon", titles6 + "12 2000 " + loads(999.0f) + "\n1 2001 " + loads(31.0f) +
                             "\n2 2001 " + loads(28.0f) + "\n");
  // Here too the row of the year before must be skipped, so that 2001 gives 7 and not 5.
  write_file("hatch.ann", titles6 + "2000 " + loads(5.0f) + "\n2001 " + loads(7.0f) + "\n");
  write_file("works.cnst", titles6 + loads(3.0f) + "\n");
  write_file("observed.txt", "observed series\n");
  // The numbers after each name are the code, the location and the file number. The save commands
  // stand behind the record commands, so they write the loads of the same day. The calibration
  // command has file number 2 and writes to autocal2.out, not to the file named below it.
  write_file("small.cfg",
             command("daily", 10, 1, 1) + file_line("point.day") + command("hourly", 6, 2, 1) +
                 file_line("point.hr") + command("inflow", 13, 3, 1) + file_line("up.inf") +
                 command("monthly", 7, 4, 1) + file_line("mill.mon") + command("annual", 8, 5, 1) +
                 file_line("hatch.ann") + command("constant", 11, 6, 1) + file_line("works.cnst") +
                 command("save", 9, 3, 1) + file_line("inflow.sav") +
                 command("saveconc", 14, 1, 1) + file_line("daily.conc") +
                 command("autocal", 16, 4, 2) + file_line("observed.txt") +
                 command("finish", 0, 0));
  // Only the configuration file is opened by hand; reading it opens the files it names.
  config_file.open("small.cfg");
  read_watershed_configuration();

  simulate_day(1);
  struct Case {
    const char* what;
    int32_t location;
    float day1, day2, running_sum;
  };
  // The running sum is the total after both days, as in 31 + 31 = 62 for the monthly record. The
  // inflow command adds nothing to it, though its first day has water.
  const Case cases[] = {
      {"daily record", 1, 10.0f, 20.0f, 30.0f},
      {"hourly record: the sum of 24 hours", 2, 24.0f, 48.0f, 72.0f},
      {"external inflow: no record of day 2, no running sums", 3, 100.0f, 0.0f, 0.0f},
      {"monthly record", 4, 31.0f, 31.0f, 62.0f},
      {"annual record", 5, 7.0f, 7.0f, 14.0f},
      {"constant record", 6, 3.0f, 3.0f, 6.0f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_m3, c.location), c.day1) << c.what;
  simulate_day(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_m3, c.location), c.day2);
    EXPECT_FLOAT_EQ(hyd_storage_running_sum(hyd_sum::water_m3, c.location), c.running_sum);
  }
  // The output files are closed before they are read back, so that buffered lines have reached
  // them.
  close_command_files();

  // The save file: six header lines, then one line per day of location 3.
  const std::vector<std::string> saved = lines_of(read_file("inflow.sav"));
  ASSERT_EQ(saved.size(), 8u);
  EXPECT_EQ(saved[5].substr(0, 25), " DAY YEAR HR   WATER m^3 ");
  EXPECT_EQ(saved[6].substr(0, 24), "   1 2001    0.10000E+03");
  EXPECT_EQ(saved[7].substr(0, 24), "   2 2001    0.00000E+00");

  // Concentrations of location 1 after their header; calibration output of
  // location 4 without one.
  const std::vector<std::string> conc = lines_of(read_file("daily.conc"));
  ASSERT_EQ(conc.size(), 8u);
  // This is the line of day 2: 20 m3 in 86400 s make 0.231E-03 m3/s.
  EXPECT_EQ(conc[7].substr(0, 26), " 2001    2   00  0.231E-03");
  const std::vector<std::string> cal = lines_of(read_file("autocal2.out"));
  ASSERT_EQ(cal.size(), 2u);
  // The monthly load of 31 m3 a day gives 31 / 86400 = 0.359E-03 m3/s.
  EXPECT_EQ(cal[1].substr(0, 24), " 2001    2     0.359E-03");
}

}  // namespace
