// The water-use file: the example town wells, files that stop early, the
// implied decimals of its (6F10.1) fields, unconvertible lines, the reach
// withdrawals that stay with the subbasin, and a blank file name.
#include "input/water_use_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

// Runs the water-use reader on short texts and checks the monthly values left in the model state.
// The reader works through shared globals, so the state is reset and water_use_file opened before
// read_water_use_file is called. With cur_index at 3, num_hrus at 4 and two HRUs in the subbasin,
// the values land in HRUs 5 and 6. Three title lines are followed by eight lines of six months,
// January to June before July to December, for pond, reach, shallow aquifer and deep aquifer in
// that order.
class WaterUseFile : public molv::testing::ScratchDirectory {
 protected:
  static constexpr int32_t sub = 3;
  // Subbasin 3 holds HRUs 5 and 6, after four HRUs of earlier subbasins.
  static constexpr int32_t first_hru = 5;
  static constexpr int32_t last_hru = 6;

  void SetUp() override {
    ScratchDirectory::SetUp();
    // The state arrays must exist before reset() writes sub_num_hrus(sub) into them.
    molv::testing::ensure_state_allocated();
    reset();
  }
  void TearDown() override {
    // Units are closed while the scratch directory is still in place; a test that stops early may
    // leave one open.
    close_all_file_units();
    ScratchDirectory::TearDown();
  }
  void reset() {
    run_initialisation_sequence();
    cur_index = sub;
    // Starts at 0 so that finding last_hru here after a read shows that the reader itself set it.
    cur_hru = 0;
    // HRUs counted before this subbasin: its own two therefore begin at 4 + 1 = 5, which first_hru
    // and last_hru must match.
    num_hrus = 4;
    sub_num_hrus(sub) = 2;
  }

  // Ends each line with a newline, so an empty list gives a file of no lines at all.
  void read(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    write_file("town.wus", text);
    water_use_file.open("town.wus");
    read_water_use_file();
  }
  // Three lines, which makes the first pond line the fourth of the file.
  static std::vector<std::string> titles() { return {"Water use", "title 2", "title 3"}; }
};

// Six fields of ten columns: half a year of one source without withdrawals.
constexpr const char* zero_line = "       0.0       0.0       0.0       0.0       0.0       0.0";

TEST_F(WaterUseFile, ExampleTownAndCreameryWellsGoToEveryHruOfTheSubbasin) {
  water_use_file.open(std::string(MOLV_SOURCE_DIR) + "/examples/sub3.wuse");
  read_water_use_file();
  for (int32_t h = first_hru; h <= last_hru; ++h) {
    EXPECT_FLOAT_EQ(hru_wuse_shallow_1e4_m3(1, h), 0.12f) << h;
    EXPECT_FLOAT_EQ(hru_wuse_shallow_1e4_m3(4, h), 0.13f) << h;
    EXPECT_FLOAT_EQ(hru_wuse_shallow_1e4_m3(7, h), 0.18f) << h;
    EXPECT_FLOAT_EQ(hru_wuse_shallow_1e4_m3(12, h), 0.12f) << h;
    for (int32_t m = 1; m <= 12; ++m) {
      EXPECT_EQ(hru_wuse_pond_1e4_m3(m, h), 0.0f);
      // The creamery's deep well runs from June to September.
      EXPECT_FLOAT_EQ(hru_wuse_deep_1e4_m3(m, h), m >= 6 && m <= 9 ? 0.02f : 0.0f) << m;
    }
  }
  EXPECT_EQ(hru_wuse_shallow_1e4_m3(1, 4), 0.0f);  // an HRU of another subbasin
  // HRU 7 lies just past the subbasin's last one, so a loop running one too far would show here.
  EXPECT_EQ(hru_wuse_shallow_1e4_m3(1, 7), 0.0f);
  EXPECT_EQ(cur_hru, last_hru);
  EXPECT_FALSE(water_use_file.is_open());
}

TEST_F(WaterUseFile, ColumnsImpliedDecimalsAndTheFourSources) {
  std::vector<std::string> lines = titles();
  // February's pond withdrawal in columns 11-20; a field without a point
  // has one implied decimal (125 is 12.5); a blank field is 0.
  lines.push_back("       1.0      12.5         3                           6.0");
  lines.push_back("       7.0       8.0       9.0      10.0      11.0      12.0");
  // The third pair of six-month values is the reach's: January is 21 and December, the last field
  // of the next line, is 32.
  lines.push_back("      21.0      22.0      23.0      24.0      25.0      26.0");
  lines.push_back("      27.0      28.0      29.0      30.0      31.0      32.0");
  lines.push_back("       0.5       0.5       0.5       0.5       0.5       0.5");
  lines.push_back("       0.6       0.6       0.6       0.6       0.6       0.6");
  lines.push_back("       125       0.0       0.0       0.0       0.0       0.0");
  lines.push_back(zero_line);
  read(lines);
  for (int32_t h = first_hru; h <= last_hru; ++h) {
    EXPECT_FLOAT_EQ(hru_wuse_pond_1e4_m3(1, h), 1.0f);
    EXPECT_FLOAT_EQ(hru_wuse_pond_1e4_m3(2, h), 12.5f);
    EXPECT_FLOAT_EQ(hru_wuse_pond_1e4_m3(3, h), 0.3f);
    EXPECT_EQ(hru_wuse_pond_1e4_m3(4, h), 0.0f);
    EXPECT_FLOAT_EQ(hru_wuse_pond_1e4_m3(6, h), 6.0f);
    EXPECT_FLOAT_EQ(hru_wuse_pond_1e4_m3(12, h), 12.0f);
    EXPECT_FLOAT_EQ(hru_wuse_shallow_1e4_m3(9, h), 0.6f);
    EXPECT_FLOAT_EQ(hru_wuse_deep_1e4_m3(1, h), 12.5f);
  }
  EXPECT_FLOAT_EQ(sub_wuse_reach_1e4_m3(1, sub), 21.0f);
  EXPECT_FLOAT_EQ(sub_wuse_reach_1e4_m3(12, sub), 32.0f);
  // The neighbouring subbasin's reach stays untouched.
  EXPECT_EQ(sub_wuse_reach_1e4_m3(1, 2), 0.0f);
}

// A negative withdrawal gives water (to the pond, the reach or an aquifer)
// on each day of its month: it is taken as written, not refused.
TEST_F(WaterUseFile, NegativeWithdrawalsAreKept) {
  std::vector<std::string> lines = titles();
  lines.push_back("      -1.5       0.0       0.0       0.0       0.0       0.0");
  lines.push_back(zero_line);
  // Second field of the first reach line, so February.
  lines.push_back("       0.0      -2.0       0.0       0.0       0.0       0.0");
  lines.push_back(zero_line);
  lines.push_back("      -0.5       0.0       0.0       0.0       0.0       0.0");
  lines.push_back(zero_line);
  lines.push_back(zero_line);
  // Last field of the eighth data line, so December of the deep aquifer.
  lines.push_back("       0.0       0.0       0.0       0.0       0.0      -0.3");
  read(lines);
  for (int32_t h = first_hru; h <= last_hru; ++h) {
    EXPECT_FLOAT_EQ(hru_wuse_pond_1e4_m3(1, h), -1.5f);
    EXPECT_FLOAT_EQ(hru_wuse_shallow_1e4_m3(1, h), -0.5f);
    EXPECT_FLOAT_EQ(hru_wuse_deep_1e4_m3(12, h), -0.3f);
  }
  EXPECT_FLOAT_EQ(sub_wuse_reach_1e4_m3(2, sub), -2.0f);
}

TEST_F(WaterUseFile, FilesThatStopEarly) {
  const std::string pond1 = "       1.0       1.0       1.0       1.0       1.0       1.0";
  const std::string pond2 = "       2.0       2.0       2.0       2.0       2.0       2.0";
  // The two expected values tell the pond lines apart: January comes from the first, December from
  // the second.
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    float pond_jan, pond_dec;
  };
  std::vector<std::string> titles_and_pond = titles();
  titles_and_pond.push_back(pond1);
  titles_and_pond.push_back(pond2);
  std::vector<std::string> half = titles();
  half.push_back(pond1);
  const Case cases[] = {
      {"empty file", {}, 0.0f, 0.0f},
      {"only two titles", {"Water use", "title 2"}, 0.0f, 0.0f},
      {"titles only", titles(), 0.0f, 0.0f},
      {"ends after the first pond line", half, 1.0f, 0.0f},
      {"titles and the two pond lines", titles_and_pond, 1.0f, 2.0f},
  };
  for (const Case& c : cases) {
    // Each case starts from the initial state, so pond values of the case before cannot pass for
    // values read.
    reset();
    // What the reach withdrawals held before keeps when the file ends early.
    sub_wuse_reach_1e4_m3(3, sub) = 4.0f;
    // A leftover value that the read must replace by 0 although no shallow aquifer line is there,
    // unlike the reach value above.
    hru_wuse_shallow_1e4_m3(3, first_hru) = 9.0f;
    read(c.lines);
    for (int32_t h = first_hru; h <= last_hru; ++h) {
      EXPECT_EQ(hru_wuse_pond_1e4_m3(1, h), c.pond_jan) << c.what;
      EXPECT_EQ(hru_wuse_pond_1e4_m3(12, h), c.pond_dec) << c.what;
      EXPECT_EQ(hru_wuse_shallow_1e4_m3(3, h), 0.0f) << c.what;
      EXPECT_EQ(hru_wuse_deep_1e4_m3(3, h), 0.0f) << c.what;
    }
    EXPECT_EQ(sub_wuse_reach_1e4_m3(3, sub), 4.0f) << c.what;
    EXPECT_FALSE(water_use_file.is_open()) << c.what;
  }
}

// open() returns false for a name of blanks, yet the read still runs through both HRUs and
// overwrites the old 5.0 with 0.
TEST_F(WaterUseFile, BlankNameReadsAsAnEmptyFile) {
  hru_wuse_pond_1e4_m3(2, first_hru) = 5.0f;
  EXPECT_FALSE(water_use_file.open("             "));
  read_water_use_file();
  EXPECT_EQ(hru_wuse_pond_1e4_m3(2, first_hru), 0.0f);
  EXPECT_EQ(cur_hru, last_hru);
}

TEST_F(WaterUseFile, UnconvertibleLineKeepsItsFirstValuesAndIsReported) {
  // The reader's complaint about the bad field is looked for in this unit, so it must be open
  // before the read.
  input_std_file.open("input.std");
  std::vector<std::string> lines = titles();
  // January and February precede the bad field and are kept; March and the readable fields after
  // it, such as April's 4.0, become 0.
  lines.push_back("       1.0       2.0      x3.0       4.0       5.0       6.0");
  lines.push_back("       7.0       8.0       9.0      10.0      11.0      12.0");
  lines.push_back(zero_line);
  lines.push_back(zero_line);
  // The file ends here, after the first shallow aquifer line, so the values checked below also
  // show that reading went on past the bad line.
  lines.push_back("       0.5       0.5       0.5       0.5       0.5       0.5");
  read(lines);
  // Closed before the report is read back, so that no text is still waiting in a buffer.
  input_std_file.close();
  EXPECT_FLOAT_EQ(hru_wuse_pond_1e4_m3(2, first_hru), 2.0f);
  EXPECT_EQ(hru_wuse_pond_1e4_m3(3, first_hru), 0.0f);
  EXPECT_EQ(hru_wuse_pond_1e4_m3(4, first_hru), 0.0f);
  EXPECT_FLOAT_EQ(hru_wuse_pond_1e4_m3(7, first_hru), 7.0f);  // the next line is read
  EXPECT_FLOAT_EQ(hru_wuse_shallow_1e4_m3(1, last_hru), 0.5f);
  const std::string report = read_file("input.std");
  EXPECT_NE(report.find("town.wus"), std::string::npos) << report;
  // Three titles and then the bad line: the count includes the title lines.
  EXPECT_NE(report.find("line 4"), std::string::npos) << report;
  EXPECT_NE(report.find("x3.0"), std::string::npos) << report;
}

}  // namespace
