// Runs of the built program that must not end as a success: an output file
// (or the console) the disk refuses ends the run with status 4 naming it;
// input that names nothing, cannot be held in 4 bytes, has a line beyond any
// layout or is a directory ends it with status 1 naming the file, the line
// and the value. Each case is the example (or a configuration laid over it)
// with one edit; no input file is created or changed, and no table holds NaN.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tests/example_run_directory.hpp"

namespace fs = std::filesystem;

namespace {

class RefusedRun : public molv::testing::ExampleRunDirectory {
 public:  // the cases' edits use them too
  // Replaces the first `from` of line `line` (from 1) of an input file by
  // `to`, and records the edited file as the input to keep.
  void edit(const std::string& file, int line, const std::string& from, const std::string& to) {
    std::string text = read_file(file);
    std::size_t begin = 0;
    for (int l = 1; l < line; ++l) begin = text.find('\n', begin) + 1;
    const std::size_t end = text.find('\n', begin);
    const std::size_t at = text.substr(begin, end - begin).find(from);
    ASSERT_NE(at, std::string::npos) << file << " line " << line << " has no \"" << from << '"';
    text.replace(begin + at, from.size(), to);
    write_file(file, text);
    inputs_[file] = text;
  }
  static bool full_disk_available() { return fs::exists("/dev/full"); }
};

constexpr const char* closing_line = "Execution successfully completed";

}  // namespace

// Every output file's last buffer is written and its close checked before
// the closing line: a file on a full disk (here a link to /dev/full in
// place of the file) ends the run with status 4 naming it, whether its
// lines go at set-up, every day or after the run, in repeated runs, forecast
// cycles and calibration reruns as in a single run.
TEST_F(RefusedRun, AnOutputFileOnAFullDiskEndsTheRunNamingIt) {
  if (!full_disk_available()) GTEST_SKIP() << "no /dev/full here";
  struct Case {
    const char* variant;
    const char* file;
    bool calibration;  // mode 4 reruns the best parameter set after the closing line
  };
  const Case cases[] = {
      {"", "input.std", false},
      {"", "output.std", false},
      {"", "output.hru", false},
      {"", "oput00001.hru", false},
      {"", "output.sub", false},
      {"", "output.sed", false},
      {"", "output.wtr", false},
      {"", "output.sol", false},
      {"", "output.pst", false},
      {"", "output.rch", false},
      {"", "hyd.out", false},
      {"", "chan.deg", false},
      {"", "tempvel.out", false},
      {"", "rch.dat", false},
      {"carbon-model", "cmolv_daily.txt", false},
      {"repeated-runs", "output2.std", false},
      {"forecast", "hyd.out", false},
      {"calibration-parasol", "output.std", true},
      {"calibration-parasol", "batchout.dat", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " " + c.file);
    copy_example(c.variant);
    if (c.calibration) edit("file.cio", 56, "2", "4");
    fs::create_symlink("/dev/full", c.file);
    EXPECT_EQ(run_molv(), 4) << console_;
    EXPECT_NE(console_.find(std::string("cannot write to the file \"") + c.file + "\""),
              std::string::npos)
        << console_;
    if (!c.calibration) {
      EXPECT_EQ(console_.find(closing_line), std::string::npos) << console_;
    }
    expect_inputs_kept_and_no_non_finite_numbers();
  }
}

// A console that cannot be written ends the run with status 4 and says so
// on the standard error stream.
TEST_F(RefusedRun, AConsoleThatCannotBeWrittenIsReportedOnStandardError) {
  if (!full_disk_available()) GTEST_SKIP() << "no /dev/full here";
  copy_example();
  EXPECT_EQ(run_molv("/dev/full"), 4) << console_;
  EXPECT_NE(console_.find("cannot write to the console"), std::string::npos) << console_;
  expect_inputs_kept_and_no_non_finite_numbers();
}

// A console whose reader has gone before the run starts (a pipe without its
// reading end) likewise: status 4, said on the standard error stream.
TEST_F(RefusedRun, AConsolePipeWithoutAReaderIsReportedOnStandardError) {
  copy_example();
  int console[2];
  ASSERT_EQ(::pipe(console), 0);
  ::close(console[0]);
  const int errors = ::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(errors, 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(console[1], 1);
    ::dup2(errors, 2);
    ::execl(MOLV_BINARY, MOLV_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(console[1]);
  ::close(errors);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 4);
  const std::string said = read_file("errors.txt");
  EXPECT_NE(said.find("cannot write to the console"), std::string::npos) << said;
  fs::remove("errors.txt");
  expect_inputs_kept_and_no_non_finite_numbers();
}

// A name field of tabs only is as blank as one of blanks only: the run goes
// as it goes with blanks (on without the file, or refused where the name is
// needed), never on to a file named "".
TEST_F(RefusedRun, ANameOfTabsIsBlank) {
  struct Case {
    const char* file;
    int line;
    const char* from;
    const char* to;  // applied before the blank name
    int status;
    const char* message;
  };
  const Case cases[] = {
      // the PET file line of the basin file, with a method that needs no file
      {"brenlow.bas", 0, "", "", 0, closing_line},
      // and with PET method 3, which reads the file
      {"brenlow.bas", 11, "1 ", "3 ", 1, "Input error in file \"brenlow.bas\", line 12"},
  };
  for (const Case& c : cases) {
    for (const char* blank : {"\t", " ", "\t\t\t"}) {
      SCOPED_TRACE(std::string(c.file) + " " + c.to + " blank of " + std::to_string(blank[0]));
      copy_example();
      if (c.line > 0) edit(c.file, c.line, c.from, c.to);
      edit("brenlow.bas", 12, " ", blank);
      EXPECT_EQ(run_molv(), c.status) << console_;
      EXPECT_NE(console_.find(c.message), std::string::npos) << console_;
      expect_inputs_kept_and_no_non_finite_numbers();
    }
  }
  // The first precipitation file name of "file.cio" (line 35), and the
  // solar-radiation file name (line 42: blank means generated), in column 1.
  struct NameCase {
    int line;
    const char* name;  // what the blanks replace
    const char* blanks[3];
    int status;
    const char* message;
  };
  const NameCase names[] = {
      {35,
       "gauges.pcp",
       {"\t", "          ", "\t  \t"},
       1,
       "Input error in file \"file.cio\", line 35"},
      {42, "   ", {"\t  ", "   ", "\t\t\t"}, 0, closing_line},
  };
  for (const NameCase& c : names) {
    for (const char* blank : c.blanks) {
      SCOPED_TRACE(std::to_string(c.line) + " blank of " + std::to_string(blank[0]));
      copy_example();
      edit("file.cio", c.line, c.name, blank);
      EXPECT_EQ(run_molv(), c.status) << console_;
      EXPECT_NE(console_.find(c.message), std::string::npos) << console_;
      expect_inputs_kept_and_no_non_finite_numbers();
    }
  }
}

// A value the 4-byte state cannot hold is refused where it is read, in
// every kind of input file, tolerant reads included.
TEST_F(RefusedRun, AValueBeyondFourBytesIsRefusedNamingFileLineAndValue) {
  struct Case {
    const char* file;
    int line;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"ashcombe.chem", 4, "10.00", " 1e39"},                     // fixed columns, tolerant read
      {"fertilizer.db", 1, "0.820", " 1e39"},                     // fertilizer database
      {"tillage.db", 1, "0.950", " 1e39"},                        // tillage database
      {"septic.db", 6, "0.800", " 1e39"},                         // septic database
      {"rain_n.tbl", 6, "0.450", " 1e39"},                        // rain nitrogen table
      {"sewage.cnst", 7, "1900.0", "1.0e39"},                     // constant record file
      {"creamery.mon", 7, "221.00", " 1e+39"},                    // monthly record file
      {"gauges.tmp", 5, " -3.0", " 1e39"},                        // gauge file, F5.1
      {"brenlow.bas", 11, "1              ", "2147483648     "},  // an integer beyond 4 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    copy_example();
    edit(c.file, c.line, c.from, c.to);
    std::string value = c.to;
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of(' ') + 1);
    EXPECT_EQ(run_molv(), 1) << console_;
    const std::string named = std::string("Input error in file \"") + c.file + "\", line " +
                              std::to_string(c.line) + ", value \"" + value + "\"";
    EXPECT_NE(console_.find(named), std::string::npos) << named << "\n" << console_;
    EXPECT_NE(console_.find("does not fit a 4-byte"), std::string::npos) << console_;
    EXPECT_EQ(console_.find(closing_line), std::string::npos) << console_;
    expect_inputs_kept_and_no_non_finite_numbers();
  }
}

// A line beyond the longest any layout has, and a directory where an input
// file is expected, are refused naming the file (and the line).
TEST_F(RefusedRun, AnOverlongLineOrADirectoryIsRefusedNamingIt) {
  struct Case {
    const char* what;
    void (*spoil)(RefusedRun& t);
    const char* message;
  };
  const Case cases[] = {
      {"a gauge line without its line end",
       [](RefusedRun& t) { t.edit("gauges.pcp", 100, " 0.0  0.0", std::string(70000, ' ')); },
       "Input error in file \"gauges.pcp\", line 100: the line is longer than 65536 characters"},
      {"the basin file a directory",
       [](RefusedRun& t) {
         fs::remove("brenlow.bas");
         t.inputs_.erase("brenlow.bas");
         fs::create_directory("brenlow.bas");
       },
       "Input error in file \"brenlow.bas\": a directory stands where this input file is "
       "expected"},
      {"a subbasin file a directory of its name in capitals",
       [](RefusedRun& t) {
         fs::remove("sub1.subb");
         t.inputs_.erase("sub1.subb");
         fs::create_directory("SUB1.SUBB");
       },
       "Input error in file \"sub1.subb\": a directory stands where this input file is expected"},
      {"the optional land-use update file a directory",
       [](RefusedRun&) { fs::create_directory("lup.dat"); },
       "Input error in file \"lup.dat\": a directory stands where this input file is expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    copy_example();
    c.spoil(*this);
    EXPECT_EQ(run_molv(), 1) << console_;
    EXPECT_NE(console_.find(c.message), std::string::npos) << console_;
    EXPECT_EQ(console_.find(closing_line), std::string::npos) << console_;
    expect_inputs_kept_and_no_non_finite_numbers();
  }
}

// A run refused before its first day loses nothing of the run before it:
// after a good run, an input that cannot be used (a value out of its range,
// a file named that does not exist, a calibration input the tools cannot
// use) ends the next run with status 1 and its message on the standard
// error stream alone, and every file of the folder, the earlier run's
// tables and the calibration tools' files included, is as the good run
// left it: none created, truncated or changed.
TEST_F(RefusedRun, ARunRefusedBeforeItsFirstDayLeavesEveryFileAsItWas) {
  struct Case {
    const char* what;
    const char* variant;
    bool best_set_rerun;  // calibration mode 4: the tools rerun the best parameter set
    void (*refuse)(RefusedRun&);
    const char* message;
  };
  const Case cases[] = {
      {"a negative tributary channel length", "", false,
       [](RefusedRun& r) { r.edit("sub2.subb", 25, "4.1", "-4.1"); },
       " Input error in file \"sub2.subb\", line 25, value \"-4.1\": the tributary channel "
       "length, km must be 0 or more"},
      {"a soil file misspelt", "", false,
       [](RefusedRun& r) { r.edit("sub1.subb", 56, "wendham.soil", "wendhem.soil"); },
       " Input error in file \"wendhem.soil\": file not found; named on line 56 of "
       "\"sub1.subb\""},
      {"the best parameter set rerun with a negative tributary channel length",
       "calibration-parasol", true, [](RefusedRun& r) { r.edit("sub2.subb", 25, "4.1", "-4.1"); },
       " Input error in file \"sub2.subb\", line 25"},
      {"the best parameter set rerun with its file of sets emptied", "calibration-parasol", true,
       [](RefusedRun& r) {
         r.write_file("bestpar.out", "");
         r.inputs_["bestpar.out"] = "";
       },
       "\"bestpar.out\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    copy_example(c.variant);
    if (c.best_set_rerun) edit("file.cio", 56, "2", "4");
    ASSERT_EQ(run_molv_with_streams(), 0) << stderr_;
    ASSERT_NE(stdout_.find(closing_line), std::string::npos) << stdout_;
    c.refuse(*this);
    const std::map<std::string, std::string> before = folder_files();
    EXPECT_EQ(run_molv_with_streams(), 1) << stdout_ << stderr_;
    EXPECT_NE(stderr_.find(c.message), std::string::npos) << stderr_;
    EXPECT_EQ(stdout_.find("error"), std::string::npos) << stdout_;
    EXPECT_EQ(stdout_.find(closing_line), std::string::npos) << stdout_;
    expect_folder_as(before);
  }
}

// Each message on its stream: input errors and the stop on a value driven
// out of the numbers the model holds on the standard error stream, which
// then holds nothing else; the banner, progress, warnings and the closing
// line on the standard output. The stop names the object's input files,
// as the watershed configuration and the subbasin file name them.
TEST_F(RefusedRun, ErrorsGoToTheStandardErrorStreamAndTheRestToTheStandardOutput) {
  struct Case {
    const char* what;
    void (*change)(RefusedRun&);
    int status;
    const char* on_stdout;  // besides the banner
    const char* on_stderr;  // the whole of it
  };
  const Case cases[] = {
      {"an unusable value", [](RefusedRun& r) { r.edit("sub2.subb", 25, "4.1", "-4.1"); }, 1, "",
       " Input error in file \"sub2.subb\", line 25, value \"-4.1\": the tributary channel "
       "length, km must be 0 or more\n"},
      {"an HRU's bacteria driven to infinity",
       [](RefusedRun& r) { r.edit("brenlow.bas", 53, "0.0", "8.0"); }, 1, "",
       " Error: on day 119 of year 2001, HRU 4: value 63 (\"bact p\") of its HRU table sums is "
       "+infinity; the first of the HRU's own values out of them: the persistent bacteria in the "
       "soil solution (NaN); the input drives the model outside the numbers it can hold; its "
       "input files: "
       "\"hru4.gen\" (HRU general), \"ashcombe.soil\" (soil), \"ashcombe.chem\" (soil "
       "chemical), \"hru4.mgmt\" (management), \"sub2.gwat\" (groundwater), \"sub2.subb\" "
       "(subbasin); the basin-wide input files: \"brenlow.bas\" (basin), \"watershed.wq\" "
       "(watershed water quality)\n"},
      {"a reach's sediment driven to infinity",
       [](RefusedRun& r) { r.edit("brenlow.bas", 23, "0.0001", "3e38  "); }, 1, "",
       " Error: on day 1 of year 2001, reach 1: value 6 (\"sed out t\") of its day values of "
       "the reach table is +infinity; the input drives the model outside the numbers it can "
       "hold; its input files: \"reach1.chan\" (reach), \"stream.wq\" (stream water quality); "
       "the basin-wide input files: \"brenlow.bas\" (basin), \"watershed.wq\" (watershed "
       "water quality)\n"},
      {"a reservoir's seepage driven to NaN",
       [](RefusedRun& r) { r.edit("millpond.resv", 13, "0.5", "1e35"); }, 1, "",
       " Error: on day 1 of year 2001, reservoir 1: value 18 (\"seep m3\") of its day values of "
       "the reservoir table is NaN; the input drives the model outside the numbers it can hold; "
       "its input files: \"millpond.resv\" (reservoir), \"millpond.wq\" (lake water quality); "
       "the basin-wide input files: \"brenlow.bas\" (basin), \"watershed.wq\" (watershed "
       "water quality)\n"},
      {"a subbasin area of 0, warned of",
       [](RefusedRun& r) { r.edit("sub3.subb", 2, "12.3", "0.0"); }, 0,
       " Warning: file \"sub3.subb\", line 2, value \"0\": a subbasin area of 0 or less is taken "
       "as 1 km2",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    copy_example();
    c.change(*this);
    EXPECT_EQ(run_molv_with_streams(), c.status) << stdout_ << stderr_;
    EXPECT_EQ(stdout_.rfind("                MOLV2005               \n", 0), 0u) << stdout_;
    EXPECT_NE(stdout_.find(c.on_stdout), std::string::npos) << stdout_;
    EXPECT_EQ(stderr_, c.on_stderr);
    EXPECT_EQ(stdout_.find(closing_line) != std::string::npos, c.status == 0) << stdout_;
  }
}
