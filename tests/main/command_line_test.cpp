// The program's command line: -h and --help print the usage and --version
// the version, each ending with status 0; any other argument, or one more
// after those, prints the usage on the standard error stream and ends with
// status 2. None of them reads or writes a file: a copy of the example
// keeps every file as it was, and no run starts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/example_run_directory.hpp"

namespace {

class CommandLine : public molv::testing::ExampleRunDirectory {};

constexpr const char* usage_start = "Usage: molv [-h | --help | --version]\n";

}  // namespace

TEST_F(CommandLine, EachArgumentIsAnsweredWithoutReadingOrWritingAFile) {
  struct Case {
    const char* arguments;
    int status;
    const char* on_stdout;  // the start of the standard output ("" : nothing)
    const char* on_stderr;  // the start of the standard error ("" : nothing)
  };
  const Case cases[] = {
      {"--help", 0, usage_start, ""},
      {"-h", 0, usage_start, ""},
      {"--version", 0, "MOLV  Sept '05 VERSION2005\n", ""},
      {"--bogus", 2, "", " Error: molv does not take the argument \"--bogus\"\n\nUsage: molv"},
      {"file.cio", 2, "", " Error: molv does not take the argument \"file.cio\"\n\nUsage: molv"},
      {"--help extra", 2, "", " Error: molv does not take the argument \"extra\"\n\nUsage: molv"},
      {"--version --help", 2, "",
       " Error: molv does not take the argument \"--help\"\n\nUsage: molv"},
  };
  copy_example();
  const std::map<std::string, std::string> example = folder_files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(run_molv_with_streams(c.arguments), c.status) << stdout_ << stderr_;
    if (*c.on_stdout == '\0') {
      EXPECT_EQ(stdout_, "");
    } else {
      EXPECT_EQ(stdout_.rfind(c.on_stdout, 0), 0u) << stdout_;
    }
    if (*c.on_stderr == '\0') {
      EXPECT_EQ(stderr_, "");
    } else {
      EXPECT_EQ(stderr_.rfind(c.on_stderr, 0), 0u) << stderr_;
    }
    EXPECT_EQ(stdout_.find("MOLV2005"), std::string::npos);  // no banner: no run started
    expect_folder_as(example);
  }
}

// The usage says how the program is run, what it reads and writes and what
// its exit statuses mean, and where to read on; it is the same on the
// standard error stream after an argument it does not take.
TEST_F(CommandLine, TheUsageTellsHowToRunAndEveryExitStatus) {
  ASSERT_EQ(run_molv_with_streams("--help"), 0);
  const std::string usage = stdout_;
  for (const char* said :
       {"without arguments in the folder that holds the master control\nfile \"file.cio\"",
        "writes its tables", "Exit status:\n", "  0  the run ended normally\n",
        "  1  unusable input", "  2  an argument molv does not take", "  3  out of memory\n",
        "  4  an output file", "  5  an internal fault", "standard error", "README"}) {
    EXPECT_NE(usage.find(said), std::string::npos) << said << "\n" << usage;
  }
  ASSERT_EQ(run_molv_with_streams("--bogus"), 2);
  EXPECT_NE(stderr_.find("\n\n" + usage), std::string::npos) << stderr_;
  // An empty folder: answered all the same, no "file.cio" looked for.
  EXPECT_TRUE(folder_files().empty());
  ASSERT_EQ(run_molv_with_streams("--version"), 0);
  EXPECT_EQ(stderr_, "");
  EXPECT_TRUE(folder_files().empty());
}
