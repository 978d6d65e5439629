/*
 * Checks which files open_output_files creates, which caption lines they start with and what a
 * second call does to files that are already open. Apart from the check of file names, the tests
 * share one order: fresh_state, then the flags, then the opening call, then close_all_file_units,
 * and only then a look at the directory. The flags must be set before the opening call because
 * they decide which optional files it creates. Each pass has its own scratch directory, so that a
 * missing file really means it was not opened.
 */
#include "control/setup_output_files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "state/model_state.hpp"
#include "tests/setup_scratch_dir.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;
using molv::testing::file_exists;
using molv::testing::placed_line;
using molv::testing::read_lines;
using molv::testing::SetupScratchDirectory;

namespace {

// Allocates before initialising. The test without flags relies on this call to leave the two
// output flags and the project code at values that open no optional file.
void fresh_state() {
  molv::testing::ensure_state_allocated();
  run_initialisation_sequence();
}

// Files expected whatever the flags say. The three numbered names depend on the test state, one
// for each of its subbasins, so a change to the subbasin count there also changes this list.
const char* const always_opened[] = {"input.std",         "output.std",
                                     "output.hru",        "oput00001.hru",
                                     "oput00002.hru",     "oput00003.hru",
                                     "outputb.hru",       "output.wtr",
                                     "output.pst",        "output.sub",
                                     "outputb.sub",       "output.rch",
                                     "output.rsv",        "outputb.rch",
                                     "output.sed",        "rch.dat",
                                     "hru.dat",           "sub.dat",
                                     "rsv.dat",           "hyd.out",
                                     "chan.deg",          "temp",
                                     "molv.qst",          "tempvel.out",
                                     "tempdep.out",       "cmolv_daily.txt",
                                     "cmolv_balance.txt", "cmolv_profile.txt"};

}  // namespace

TEST(SetupOutputFiles, WithoutFlagsOnlyTheAlwaysOpenedFilesExist) {
  SetupScratchDirectory dir("outfiles");
  fresh_state();
  open_output_files();
  close_all_file_units();
  for (const char* f : always_opened) EXPECT_TRUE(file_exists(f)) << f;
  // The test state has 3 subbasins (subbasin dimension 4).
  EXPECT_FALSE(file_exists("oput00004.hru"));
  // output.sol is absent because open_soil_nutrient_table creates it, not open_output_files. The
  // others wait for a flag or for the project code.
  for (const char* f : {"output.sol", "hourq.out", "soilst.out", "output2.std", "output2.rch",
                        "output2.hru", "output2.rsv"})
    EXPECT_FALSE(file_exists(f)) << f;
  // This file is created without a caption, so it exists but holds no line.
  EXPECT_TRUE(read_lines("temp").empty());
  EXPECT_EQ(read_lines("tempvel.out"),
            (std::vector<std::string>{placed_line({{17, "CH_VEL"}}),
                                      placed_line({{3, "Day"}, {7, "Year"}, {18, "(m/s)"}})}));
  EXPECT_EQ(read_lines("tempdep.out"),
            (std::vector<std::string>{placed_line({{17, "AVE WATER"}}),
                                      placed_line({{3, "Day"}, {7, "Year"}, {18, "DEPTH(m)"}})}));
}

TEST(SetupOutputFiles, FlagsAndSpecialProjectOpenTheOptionalFiles) {
  // The first row holds the values to set, the second whether each optional file or group of files
  // should then exist.
  struct Case {
    int32_t hourly, storage, special;
    bool hourq, soilst, output2;
  };
  // The values mark the limits of each condition. Storage flag 2 opens its file and -1 does not,
  // so a nonzero value alone is not enough. The project code has to be 1 itself: 2 opens none of
  // the output2 files.
  const Case cases[] = {
      {1, 0, 0, true, false, false},    {0, 2, 0, false, true, false},
      {0, 0, 1, false, false, true},    {0, 0, 2, false, false, false},
      {-1, -1, 0, false, false, false},
  };
  for (const Case& c : cases) {
    // A file left by an earlier case would make file_exists true, so each case needs an empty
    // directory.
    SetupScratchDirectory dir("outflags");
    fresh_state();
    hourly_flow_output_flag = c.hourly;
    soil_storage_output_flag = c.storage;
    special_project_code = c.special;
    open_output_files();
    close_all_file_units();
    EXPECT_EQ(file_exists("hourq.out"), c.hourq) << c.hourly;
    EXPECT_EQ(file_exists("soilst.out"), c.soilst) << c.storage;
    for (const char* f : {"output2.std", "output2.rch", "output2.hru", "output2.rsv"})
      EXPECT_EQ(file_exists(f), c.output2) << f << " " << c.special;
  }
}

TEST(SetupOutputFiles, HeaderLinesColumnByColumn) {
  SetupScratchDirectory dir("outheads");
  fresh_state();
  hourly_flow_output_flag = 1;
  soil_storage_output_flag = 1;
  open_output_files();
  // The soil nutrient table is opened by a call of its own, after the other files; without it
  // there would be no output.sol to read below.
  open_soil_nutrient_table();
  close_all_file_units();

  // Name and unit run together without a blank, as in AREAkm2, and the gaps between entries vary.
  // SED_INtons fills columns 40 to 49, for example, and the next caption starts in 51.
  EXPECT_EQ(
      read_lines("output.sed"),
      (std::vector<std::string>{placed_line(
          {{8, "RCH"},           {17, "GIS"},           {23, "MON"},          {31, "AREAkm2"},
           {40, "SED_INtons"},   {51, "SED_OUTtons"},   {63, "SAND_INtons"},  {74, "SAND_OUTtons"},
           {87, "SILT_INtons"},  {98, "SILT_OUTtons"},  {111, "CLAY_INtons"}, {122, "CLAY_OUTtons"},
           {135, "SMAG_INtons"}, {146, "SMAG_OUTtons"}, {160, "LAG_INtons"},  {171, "LAG_OUTtons"},
           {184, "GRA_INtons"},  {195, "GRA_OUTtons"},  {208, "CH_BNKtons"},  {220, "CH_BEDtons"},
           {232, "CH_DEPtons"},  {244, "FP_DEPtons"},   {259, "TSSmg/L"}})}));
  // The captions are stacked over three lines: TOTAL, WATER YLD and (m**3) together head one
  // column, SURFACE, RUNOFF and (m**3) the next.
  EXPECT_EQ(read_lines("hourq.out"),
            (std::vector<std::string>{placed_line({{29, "TOTAL"}, {39, "SURFACE"}}),
                                      placed_line({{27, "WATER YLD"}, {39, "RUNOFF"}}),
                                      placed_line({{3, "YEAR"},
                                                   {10, "DAY"},
                                                   {15, "HOUR"},
                                                   {22, "SUB"},
                                                   {29, "(m**3)"},
                                                   {40, "(m**3)"}})}));
  // Layer numbers end 12 columns apart: 18, 30 and so on to 114 for layer 9. Layer 10 ends in 126,
  // and its two digits therefore start in 125.
  EXPECT_EQ(read_lines("soilst.out"),
            (std::vector<std::string>{placed_line({{15, "Soil Storage (mm)"}}),
                                      placed_line({{15, "Layer #"}}),
                                      placed_line({{3, "Day"},
                                                   {8, "HRU"},
                                                   {18, "1"},
                                                   {30, "2"},
                                                   {42, "3"},
                                                   {54, "4"},
                                                   {66, "5"},
                                                   {78, "6"},
                                                   {90, "7"},
                                                   {102, "8"},
                                                   {114, "9"},
                                                   {125, "10"}})}));
  // CN has a name in column 74 but no unit on the line below, so the third line ends with the unit
  // of ORG_P.
  EXPECT_EQ(read_lines("output.sol"),
            (std::vector<std::string>{
                placed_line({{19, "SURFACE"}, {34, "-------  SOIL PROFILE  -------"}}),
                placed_line({{8, "DAY"},
                             {12, "HRU"},
                             {19, "SOL_RSD"},
                             {31, "SOL_P"},
                             {42, "NO3"},
                             {51, "ORG_N"},
                             {61, "ORG_P"},
                             {74, "CN"}}),
                placed_line({{20, "(t/ha)"},
                             {29, "(kg/ha)"},
                             {39, "(kg/ha)"},
                             {49, "(kg/ha)"},
                             {59, "(kg/ha)"}})}));

  // Carbon-model files: one line of names separated by ";", a blank first.
  struct Carbon {
    const char* file;
    std::size_t length, names;
    const char* first;
    const char* last;
  };
  const Carbon carbon[] = {{"cmolv_daily.txt", 146, 19, " year;day;lay;hru;", ";soil_N:P"},
                           {"cmolv_balance.txt", 66, 9, " bal_c;sum_c_i;", ";sum_p_f"},
                           {"cmolv_profile.txt", 107, 15, " year;day;hru;cmass;", ";manpmass"}};
  // Length, number of names and both ends are compared instead of the full text, so a changed name
  // of equal length in the middle of the line passes.
  for (const Carbon& c : carbon) {
    const std::vector<std::string> lines = read_lines(c.file);
    ASSERT_EQ(lines.size(), 1u) << c.file;
    const std::string& l = lines[0];
    EXPECT_EQ(l.size(), c.length) << c.file;
    // Separators stand between names only, none after the last, so 19 names give 18 semicolons.
    EXPECT_EQ(static_cast<std::size_t>(std::count(l.begin(), l.end(), ';')), c.names - 1) << c.file;
    // The single blank is the leading one, which means that no name is padded.
    EXPECT_EQ(std::count(l.begin(), l.end(), ' '), 1) << c.file;
    // A search from position 0 with rfind can match only at the start of the line, so a result of
    // 0 means that the line begins with this text.
    EXPECT_EQ(l.rfind(c.first, 0), 0u) << c.file;
    EXPECT_EQ(l.substr(l.size() - std::string(c.last).size()), c.last) << c.file;
  }
}

TEST(SetupOutputFiles, ARerunLeavesOpenFilesWhereTheyAre) {
  SetupScratchDirectory dir("outrerun");
  fresh_state();
  open_output_files();
  // Text written between the two opening calls shows whether the second one empties or rewinds a
  // file: "first pass" would then be lost or overwritten.
  output_std_file.write_line("first pass");
  subbasin_hru_table_file(2).write_line("HRU line of the first pass");
  open_output_files();  // the calibration rerun opens the same files again
  output_std_file.write_line("second pass");
  close_all_file_units();
  // These two lines are the whole file, so opening adds no caption to output.std, and the second
  // pass continues where the first stopped.
  EXPECT_EQ(read_lines("output.std"), (std::vector<std::string>{"first pass", "second pass"}));
  EXPECT_EQ(read_lines("oput00002.hru"), (std::vector<std::string>{"HRU line of the first pass"}));
  // Captions are written even when the file is already open: two lines in each pass make 2 * 2 =
  // 4.
  EXPECT_EQ(read_lines("tempvel.out").size(), 4u);  // its header written by each pass
}

TEST(SetupOutputFiles, SubbasinTableNames) {
  // The subbasin number is padded with zeros to five digits, so 99999 is the largest that keeps
  // the names equally long.
  EXPECT_EQ(subbasin_hru_table_name(1), "oput00001.hru");
  EXPECT_EQ(subbasin_hru_table_name(123), "oput00123.hru");
  EXPECT_EQ(subbasin_hru_table_name(99999), "oput99999.hru");
}
