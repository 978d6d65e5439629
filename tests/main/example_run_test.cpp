// Runs the built program on a scratch copy of the example watershed: the
// set-up reads the whole input set and writes its output files with their
// headers, the period is simulated year by year, and every input file is
// left as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/example_run_directory.hpp"

namespace fs = std::filesystem;

namespace {

class ExampleRun : public molv::testing::ExampleRunDirectory {};

}  // namespace

TEST_F(ExampleRun, SetUpReadsTheWholeInputSetAndWritesItsFiles) {
  copy_example();
  ASSERT_EQ(run_molv(), 0) << console_;
  EXPECT_EQ(console_.find("rror"), std::string::npos) << console_;

  // The three simulated years, each announced once, then the closing line.
  const std::size_t year1 = console_.find(" Executing year    1");
  const std::size_t year3 = console_.find(" Executing year    3");
  ASSERT_NE(year1, std::string::npos) << console_;
  ASSERT_NE(year3, std::string::npos) << console_;
  EXPECT_LT(year1, year3);
  EXPECT_EQ(console_.find(" Executing year    4"), std::string::npos);
  EXPECT_NE(console_.find("\n Execution successfully completed \n", year3), std::string::npos);

  // Every table and header file of the set-up exists, one HRU table per
  // subbasin among them.
  const char* written[] = {"input.std",     "output.std",    "output.hru",  "output.sub",
                           "output.rch",    "output.rsv",    "output.sed",  "output.wtr",
                           "output.pst",    "hyd.out",       "chan.deg",    "rch.dat",
                           "hru.dat",       "sub.dat",       "rsv.dat",     "oput00001.hru",
                           "oput00002.hru", "oput00003.hru", "tempvel.out", "tempdep.out"};
  for (const char* name : written) EXPECT_TRUE(exists(name)) << name;
  EXPECT_FALSE(exists("oput00004.hru"));
  EXPECT_FALSE(exists("lup.dat"));  // optional input: not created when absent

  // The run header opens "input.std" with the identification block and the
  // title of "file.cio".
  const std::string std_text = read_file("input.std");
  EXPECT_EQ(std_text.substr(0, 2), "1\n");
  EXPECT_NE(std_text.find("MOLV  Sept '05 VERSION2005"), std::string::npos);
  EXPECT_NE(std_text.find("Number of years in run:    3"), std::string::npos);

  // The input summary comes from the derived state: the seven HRUs with
  // their subbasins, and the channel table of the three reaches.
  EXPECT_NE(std_text.find("HRU Input Summary Table 1:"), std::string::npos);
  EXPECT_NE(std_text.find("            3     7     799.50"), std::string::npos);
  EXPECT_EQ(std_text.find("            3     8 "), std::string::npos);
  EXPECT_NE(std_text.find("Tributary/Main Channel Characteristics"), std::string::npos);

  // No input file was changed.
  expect_inputs_unchanged();
}

TEST_F(ExampleRun, GeneratedWeatherVariantSetsUpAsWell) {
  copy_example("generated-weather");
  ASSERT_EQ(run_molv(), 0) << console_;
  EXPECT_NE(console_.find(" Execution successfully completed "), std::string::npos);
  const std::string std_text = read_file("input.std");
  EXPECT_NE(std_text.find("Multiple gages simulated for watershed"), std::string::npos);
}

TEST_F(ExampleRun, CarbonModelVariantRunsAndKeepsItsBalances) {
  copy_example("carbon-model");
  ASSERT_EQ(run_molv(), 0) << console_;
  EXPECT_NE(console_.find(" Execution successfully completed "), std::string::npos);
  // Every layer line of HRU 1 has carbon, nitrogen and phosphorus balances
  // of 0 within single precision: columns 5, 8 and 11 against the initial
  // totals beside them.
  const std::string balance = read_file("cmolv_balance.txt");
  ASSERT_EQ(balance.substr(0, 6), " bal_c");
  std::size_t begin = balance.find('\n') + 1;
  while (begin < balance.size()) {
    const std::size_t end = balance.find('\n', begin);
    const std::string line = balance.substr(begin, end - begin);
    begin = end + 1;
    std::vector<float> v;
    std::size_t p = 0;
    while (p < line.size()) {
      const std::size_t q = line.find(';', p);
      v.push_back(std::stof(line.substr(p, q - p)));
      if (q == std::string::npos) break;
      p = q + 1;
    }
    ASSERT_GE(v.size(), 13u) << line;
    for (std::size_t i : {4u, 7u, 10u})
      EXPECT_LE(std::fabs(v[i]), 1.0e-5f * v[i + 1] + 2.0e-3f) << line << ", column " << i + 1;
  }
  // HRU 1 writes one line per layer and day to the daily and balance files
  // and one line per day to the profile file: 1095 days.
  const auto data_lines = [&](const char* name) {
    const std::string text = read_file(name);
    return std::count(text.begin(), text.end(), '\n') - 1;
  };
  const auto days = data_lines("cmolv_profile.txt");
  EXPECT_EQ(days, 1095);
  EXPECT_GT(data_lines("cmolv_balance.txt"), days);
  EXPECT_EQ(data_lines("cmolv_balance.txt") % 1095, 0);
  EXPECT_EQ(data_lines("cmolv_daily.txt"), data_lines("cmolv_balance.txt"));
}

TEST_F(ExampleRun, HourlyVariantRunsAndWritesTheHourlyFlows) {
  copy_example("hourly");
  ASSERT_EQ(run_molv(), 0) << console_;
  EXPECT_NE(console_.find(" Execution successfully completed "), std::string::npos);
  // Three header lines, then 24 lines per subbasin command and day, the
  // years left out of the output included: 3 subbasins over 1095 days.
  const std::string hourly = read_file("hourq.out");
  const auto lines = static_cast<std::size_t>(std::count(hourly.begin(), hourly.end(), '\n'));
  EXPECT_EQ(lines, 3u + 24u * 3u * 1095u);
}

// What this version cannot do yet ends the run with a message and a
// non-zero status instead of a run that only looks complete.
// The repeated-run configurations run end to end: the period twice
// (special-project code 1) and once per forecast cycle.
TEST_F(ExampleRun, RepeatedRunConfigurationsRunEveryRun) {
  struct Case {
    const char* variant;
    int runs;
  };
  for (const Case& c : {Case{"repeated-runs", 2}, Case{"forecast", 3}}) {
    SCOPED_TRACE(c.variant);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    console_.clear();
    copy_example(c.variant);
    ASSERT_EQ(run_molv(), 0) << console_;
    int years = 0;
    for (std::size_t at = console_.find(" Executing year    1"); at != std::string::npos;
         at = console_.find(" Executing year    1", at + 1))
      ++years;
    EXPECT_EQ(years, c.runs) << console_;
    EXPECT_NE(console_.find(" Execution successfully completed "), std::string::npos);
  }
}

TEST_F(ExampleRun, RunsThisVersionCannotMakeEndWithAMessage) {
  struct Case {
    int line;  // line of "file.cio" (from 1) that is changed
    const char* value;
    const char* message;
    bool simulated;  // the period is simulated before the message
    int status;
  };
  const Case cases[] = {
      // calibration mode 1 runs the tools after the period, but their inputs
      // are read before its first day; their parameter file is missing from
      // the example
      {56, "1", "Input error in file \"changepar.dat\": file not found", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    console_.clear();
    copy_example();
    std::string cio = read_file("file.cio");
    std::size_t begin = 0;
    for (int l = 1; l < c.line; ++l) begin = cio.find('\n', begin) + 1;
    cio.replace(begin, 1, c.value);
    write_file("file.cio", cio);
    EXPECT_EQ(run_molv(), c.status) << console_;
    EXPECT_NE(console_.find(c.message), std::string::npos) << console_;
    EXPECT_EQ(console_.find(" Executing year    1") != std::string::npos, c.simulated);
  }
}

// Each kind of ending has its own exit status: unusable input 1, a request
// this version does not carry out 2, an output file that cannot be written 4.
TEST_F(ExampleRun, EveryKindOfEndingHasItsOwnExitStatus) {
  struct Case {
    const char* what;
    void (*spoil)(const fs::path& dir);
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"basin file missing", [](const fs::path& d) { fs::remove(d / "brenlow.bas"); }, 1,
       "brenlow.bas"},
      {"output table cannot be created",
       [](const fs::path& d) { fs::create_directory(d / "output.rch"); }, 4, "output.rch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    console_.clear();
    copy_example();
    c.spoil(dir_);
    EXPECT_EQ(run_molv(), c.status) << console_;
    EXPECT_NE(console_.find(c.message), std::string::npos) << console_;
    EXPECT_EQ(console_.find("Execution successfully completed"), std::string::npos) << console_;
  }
}
