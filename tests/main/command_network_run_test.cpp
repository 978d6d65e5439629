// Runs the built program on the example watershed with its configuration
// changed as a modeller might change it: a command that reads the location
// above the one meant leaves a dead end, a line of 9s is an unknown command
// of a large location number, and a location renumbered keeps its meaning.
// Each run ends with status 0 and the warning at the line of its cause, on
// the console and in "input.std"; a large location number asks no memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/example_run_directory.hpp"

namespace {

struct Edit {
  int line;          // the line of brenlow.cfg (from 1) that is replaced
  std::string text;  // its new text (may hold several lines)
};

class CommandNetworkRun : public molv::testing::ExampleRunDirectory {
 protected:
  void apply(const std::vector<Edit>& edits) {
    std::string text = read_file("brenlow.cfg");
    ASSERT_FALSE(text.empty());
    // From the last line up, so that a line inserted leaves the numbers of
    // the lines above as they are.
    for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
      std::size_t begin = 0;
      for (int l = 1; l < e->line; ++l) begin = text.find('\n', begin) + 1;
      const std::size_t end = text.find('\n', begin);
      text.replace(begin, end - begin, e->text);
    }
    write_file("brenlow.cfg", text);
  }

  // Runs molv here, its console into `console_`; returns its exit status
  // and the largest resident memory of that one run, in kB.
  int run_measured(long& peak_kb) {
    peak_kb = -1;
    const std::string log = dir_.string() + ".console";
    const pid_t pid = fork();
    if (pid == 0) {
      if (std::freopen(log.c_str(), "w", stdout) == nullptr) _exit(127);
      dup2(fileno(stdout), fileno(stderr));
      execl(MOLV_BINARY, MOLV_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
    peak_kb = usage.ru_maxrss;
    console_ = read_file(log);
    std::remove(log.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A table the run wrote from its third line on (the second holds the date
  // and time of the run).
  std::string table(const char* name) const {
    const std::string text = read_file(name);
    std::size_t at = text.find('\n');
    at = at == std::string::npos ? at : text.find('\n', at + 1);
    return at == std::string::npos ? text : text.substr(at + 1);
  }
};

struct Case {
  const char* what;
  std::vector<Edit> edits;
  const char* warning;  // the whole warning line as the console shows it
};

const char* const tables[] = {"output.rch", "output.sub", "output.rsv", "output.hru", "output.std"};

}  // namespace

// Each edit runs to the end with its warning, once, on the console and in
// "input.std", and the run holds no more memory than the example's own:
// the storage table has a column for each location number written, not for
// every number up to the largest.
TEST_F(CommandNetworkRun, DeadEndsAndUnknownCommandsAreWarnedOfAtTheirLine) {
  copy_example();
  long example_kb = 0;
  ASSERT_EQ(run_measured(example_kb), 0) << console_;
  EXPECT_EQ(console_.find("Warning"), std::string::npos) << console_;

  const std::string nines(58, '9');
  const Case cases[] = {
      {"route reach 3 reading location 15 instead of 17",
       {{36, " route         2    18     3    15"}},
       " Warning: file \"brenlow.cfg\", line 34, value \"17\": no command below this one (command "
       "code 5) routes, adds, passes on or saves the water it writes into storage location 17: "
       "that water never reaches the watershed outlet (location 19, written on line 38); "
       "location 17 carries the water of subbasins 1-3 and the records creamery.mon, "
       "headwater.inf, sewage.cnst, hatchery.ann and sorrel.day"},
      {"a line of 9s above the reservoir command",
       {{38, nines + "\n reservoir     3    19     1    18"}},
       " Warning: file \"brenlow.cfg\", line 38, value \"999999\": command code 999999 is none of "
       "the commands 1 to 16: the line is skipped, every day of the run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    copy_example();
    apply(c.edits);
    record_inputs();
    long peak_kb = 0;
    EXPECT_EQ(run_measured(peak_kb), 0) << console_;
    EXPECT_NE(console_.find("Execution successfully completed"), std::string::npos) << console_;
    const std::string line = std::string(c.warning) + "\n";
    EXPECT_NE(console_.find(line), std::string::npos) << console_;
    EXPECT_EQ(console_.find(line), console_.rfind(line)) << console_;
    EXPECT_EQ(console_.find("Warning"), console_.rfind("Warning")) << console_;
    EXPECT_NE(read_file("input.std").find(line), std::string::npos);
    // One location more than the example's 19 takes 3.4 kB (its daily,
    // hourly and summed loads and one command row); 999999 of them would
    // take 3.3 GB. The margin allows for the allocator of the test build.
    EXPECT_LT(peak_kb, example_kb + 16384) << "example: " << example_kb << " kB";
    expect_inputs_unchanged();
  }
}

// A location is named by any number: the example with location 17
// renumbered 170000 runs as the example, and hyd.out names the location as
// written.
TEST_F(CommandNetworkRun, ALocationRenumberedKeepsItsMeaning) {
  copy_example();
  ASSERT_EQ(run_molv(), 0) << console_;
  std::vector<std::string> example;
  for (const char* t : tables) example.push_back(table(t));
  const std::string example_hyd = read_file("hyd.out");

  copy_example();
  apply({{34, " add           5170000    15    16"}, {36, " route         2    18     3170000"}});
  ASSERT_EQ(run_molv(), 0) << console_;
  EXPECT_EQ(console_.find("Warning"), std::string::npos) << console_;
  for (std::size_t k = 0; k < std::size(tables); ++k)
    EXPECT_EQ(table(tables[k]), example[k]) << tables[k];
  // The add's and the route's lines of hyd.out, the example's 17 written
  // 170000 in its field of 8.
  std::string renumbered = example_hyd;
  for (const char* line :
       {"       5      17      15      16", "       2      18       3      17"}) {
    const std::size_t at = renumbered.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    const std::size_t field = std::string(line)[7] == '5' ? at + 8 : at + 24;
    renumbered.replace(field, 8, "  170000");
  }
  EXPECT_EQ(read_file("hyd.out"), renumbered);
}
