// Rewinding the input series before a further run: which files of the
// command table, the measured weather and the reservoirs go back to their
// first data line, and what a file that ends within its title lines does.
#include "runs/rewind_input_series.hpp"

#include <gtest/gtest.h>

#include <string>

#include "input/command_files.hpp"
#include "input/reservoir_files.hpp"
#include "simulation/measured_weather.hpp"
#include "simulation/record_commands.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "tests/input_error_expectation.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

namespace molv {
namespace {

std::string titles(int n) {
  std::string s;
  for (int k = 1; k <= n; ++k) s += "title " + std::to_string(k) + "\n";
  return s;
}

class RewindInputSeries : public molv::testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    run_initialisation_sequence();
    // Starting with a table of closing rows and zero file counts, a test rewinds just the files it
    // sets up itself.
    cmd_icode.fill(command_code::end_of_list);
    cmd_inum1.fill(0);
    num_pcp_files = 0;
    num_tmp_files = 0;
    num_reservoir_cmds = 0;
  }
  void TearDown() override {
    // The readers are reached through free functions and outlive the fixture, so they are closed
    // here, before the base class leaves and deletes the directory holding their files.
    close_command_files();
    close_measured_weather_files();
    close_reservoir_outflow_files();
    ScratchDirectory::TearDown();
  }
  // A file of `head` title lines and three data lines "data 1" .. "data 3",
  // opened past its titles and read to its end.
  void open_read_to_end(TextInput& in, const std::string& name, int head) {
    write_file(name, titles(head) + "data 1\ndata 2\ndata 3\n");
    ASSERT_TRUE(in.open(name));
    // With 6 titles this consumes 9 lines, so the next read fails unless a rewind has happened in
    // between.
    in.skip_lines(head + 3);
  }
  static std::string next_line(TextInput& in) {
    std::string_view line;
    // Any status but ok gives the marker text, which no data line equals. The call consumes a
    // line, so a position has to be checked before it.
    return in.try_read_line(line) == ReadStatus::ok ? std::string(line) : "(end of file)";
  }
  static void command_row(int32_t row, int32_t code, int32_t file_number) {
    cmd_icode(row) = code;
    cmd_inum1(row) = file_number;
  }
};

TEST_F(RewindInputSeries, RecordFilesOfTheCommandTable) {
  struct Case {
    const char* what;
    int32_t code;
    int head;                       // title lines of the file
    TextInput& (*file)(int32_t n);  // the file of record number 1
    bool rewound;
  };
  // The last three rows pair a code that must not rewind with a file that another code does
  // rewind, showing that the code decides and not the number 1 alone.
  const Case cases[] = {
      {"hourly record", command_code::hourly_record, 6, hourly_record_file, true},
      {"daily record", command_code::daily_record, 6, daily_record_file, true},
      {"external inflow", command_code::external_inflow, 9, external_inflow_file, true},
      {"add command naming number 1", command_code::add, 6, daily_record_file, false},
      {"monthly record", command_code::monthly_record, 6, hourly_record_file, false},
      {"closing line", command_code::end_of_list, 9, external_inflow_file, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    close_command_files();
    cmd_icode.fill(command_code::end_of_list);
    // A row of another kind comes first, so the search has to go on past it to reach the row under
    // test.
    command_row(1, command_code::subbasin, 1);
    command_row(2, c.code, 1);
    TextInput& in = c.file(1);
    open_read_to_end(in, "series.txt", c.head);
    rewind_input_series();
    EXPECT_EQ(next_line(in), c.rewound ? "data 1" : "(end of file)");
  }
}

TEST_F(RewindInputSeries, OneFileNamedByTwoCommandsEndsAtTheSameLine) {
  command_row(1, command_code::daily_record, 2);
  command_row(2, command_code::daily_record, 2);
  open_read_to_end(daily_record_file(2), "twice.dat", 6);
  rewind_input_series();
  EXPECT_EQ(daily_record_file(2).line_number(), 6);
  EXPECT_EQ(next_line(daily_record_file(2)), "data 1");
}

TEST_F(RewindInputSeries, WeatherFilesWithNamesOnly) {
  // The count covers both slots, so slot 2 is passed over for its blank name and not for its
  // number.
  num_pcp_files = 2;
  pcp_file_names(1) = "rain1.pcp";
  pcp_file_names(2) = "";  // a blank slot: its file is left where it stands
  open_read_to_end(precipitation_file(1), "rain1.pcp", 4);
  open_read_to_end(precipitation_file(2), "rain2.pcp", 4);
  num_tmp_files = 1;
  tmp_file_names(1) = "heat.tmp";
  open_read_to_end(temperature_file(1), "heat.tmp", 4);
  solar_file_name = "sun.slr";
  // One title line here against four in the rain and temperature files: a wrong skip count would
  // return a title or a later data line instead of "data 1".
  open_read_to_end(solar_radiation_file(), "sun.slr", 1);
  wind_file_name = "";
  open_read_to_end(wind_speed_file(), "wind.wnd", 1);
  rewind_input_series();
  EXPECT_EQ(next_line(precipitation_file(1)), "data 1");
  EXPECT_EQ(next_line(precipitation_file(2)), "(end of file)");
  EXPECT_EQ(next_line(temperature_file(1)), "data 1");
  EXPECT_EQ(next_line(solar_radiation_file()), "data 1");
  EXPECT_EQ(next_line(wind_speed_file()), "(end of file)");
}

TEST_F(RewindInputSeries, ReservoirsReleasingMeasuredDailyOutflow) {
  num_reservoir_cmds = 1;
  for (const int32_t method : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE("outflow method " + std::to_string(method));
    res_outflow_method(1) = method;
    // Writing and opening the file anew puts it back at its end, so the rewind for method 3 cannot
    // carry over into the pass for method 4.
    open_read_to_end(reservoir_daily_outflow_file(1), "outflow.day", 1);
    rewind_input_series();
    EXPECT_EQ(next_line(reservoir_daily_outflow_file(1)), method == 3 ? "data 1" : "(end of file)");
  }
}

TEST_F(RewindInputSeries, DailyRecordIsSkippedForwardToTheFirstDayAgain) {
  // The file begins two days before the first simulated day, 3 January.
  std::string text = titles(6);
  for (int32_t day = 1; day <= 5; ++day) {
    text += std::to_string(day) + " 2001";
    // Value c of day d is 10d + c, so the first value is 31 on day 3 and 41 on day 4, which tells
    // the days apart.
    for (int32_t c = 1; c <= 18; ++c) text += " " + std::to_string(day * 10 + c);
    text += "\n";
  }
  write_file("points.dat", text);
  ASSERT_TRUE(daily_record_file(1).open("points.dat"));
  daily_record_file(1).skip_lines(6);
  command_row(1, command_code::daily_record, 1);
  cur_cmd_ic = 1;
  cur_cmd_inum1 = 1;
  cur_year = 2001;
  year_start_day = 3;
  cur_index = 3;
  rain_runoff_routing_option = routing_option::daily_curve_number;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    // The first-call flag is raised again for each run, since the rewind goes back to 1 January
    // and the reader has to move forward to day 3 once more.
    rec_daily_first_call.fill(1);
    cur_cmd_ic = 1;
    cur_cmd_inum1 = 1;
    read_daily_record();
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_m3, 1), 31.0f) << "the record of 3 January";
    read_daily_record();
    EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_m3, 1), 41.0f);
    // Run 2 depends on this: two records have been read by now, and without the rewind the file
    // would stand beyond 4 January.
    rewind_input_series();
  }
}

TEST_F(RewindInputSeries, FileEndingWithinItsTitleLinesIsAnInputError) {
  command_row(1, command_code::external_inflow, 1);
  write_file("short.inf", titles(9));
  ASSERT_TRUE(external_inflow_file(1).open("short.inf"));
  external_inflow_file(1).skip_lines(9);
  // The file is cut to 5 lines between the runs.
  write_file("short.inf", titles(5));
  EXPECT_TRUE(molv::testing::raises_input_error([] { rewind_input_series(); }, "short.inf", 6, ""));
}

}  // namespace
}  // namespace molv
