// The calibration set of the example watershed: a rerun repeats the normal
// run exactly, the outlet series of a known parameter set is the observed
// series of the example, and the calibration modes run end to end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "calibration/batch_runs.hpp"
#include "calibration/calibration_roles.hpp"
#include "calibration/model_rerun.hpp"
#include "calibration/objective_functions.hpp"
#include "common/file_units.hpp"
#include "input/command_files.hpp"
#include "input/reservoir_files.hpp"
#include "main/run_watershed_model.hpp"
#include "simulation/measured_weather.hpp"
#include "state/model_state.hpp"
#include "state/registry.hpp"
#include "tests/scratch_directory.hpp"

namespace fs = std::filesystem;

namespace molv {
namespace {

class CalibrationExample : public testing::ScratchDirectory {
 protected:
  // The example's files with the calibration set laid over them; the
  // observed outlet series starts empty.
  void copy_example() {
    const fs::path examples = fs::path(MOLV_SOURCE_DIR) / "examples";
    for (const fs::path& source : {examples, examples / "calibration"}) {
      for (const auto& entry : fs::directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        fs::copy_file(entry.path(), dir_ / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
        inputs_.insert(entry.path().filename().string());
      }
    }
    write_file("outlet.obs", "");
    inputs_.insert("outlet.obs");
  }
  // Line 56 of "file.cio": the calibration mode.
  void set_calibration_mode(int mode) {
    std::string cio = read_file("file.cio");
    std::size_t begin = 0;
    for (int l = 1; l < 56; ++l) begin = cio.find('\n', begin) + 1;
    cio.replace(begin, 1, std::to_string(mode));
    write_file("file.cio", cio);
  }
  int run_molv() {
    const std::string command = std::string("'") + MOLV_BINARY + "' 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) console_.append(buf, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Every file the run wrote, flushed, without the lines that carry the
  // program identification and the run's date and time.
  std::map<std::string, std::string> written_files() {
    close_all_file_units();
    close_command_files();
    close_reservoir_outflow_files();
    close_measured_weather_files();
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (inputs_.count(name) || !entry.is_regular_file()) continue;
      std::string text = read_file(name);
      std::string kept;
      std::size_t start = 0;
      while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size() - 1;
        const std::string line = text.substr(start, end - start + 1);
        if (line.find("VERSION200") == std::string::npos) kept += line;
        start = end + 1;
      }
      files[name] = kept;
    }
    return files;
  }
  // FNV-1a over the model state but the identification text and the run's
  // date and time.
  static uint64_t state_fingerprint() {
    uint64_t h = 1469598103934665603ull;
    for (const StateEntry& e : state_registry()) {
      if (std::strcmp(e.name, "program_id_text") == 0 || std::strcmp(e.name, "run_date_time") == 0)
        continue;
      const auto* p = static_cast<const unsigned char*>(e.data());
      for (std::size_t k = 0; k < e.element_count() * e.element_bytes; ++k) {
        h ^= p[k];
        h *= 1099511628211ull;
      }
    }
    return h;
  }
  static ParameterChangeTable every_hru_table(const std::vector<std::array<int32_t, 2>>& lines) {
    ParameterChangeTable t;
    t.resize(static_cast<int32_t>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      t.code[i] = lines[i][0];
      t.method[i] = lines[i][1];
      t.unit_count[i] = 2500;
      t.line[i] = static_cast<int32_t>(i + 2);
    }
    return t;
  }

  std::set<std::string> inputs_;
  std::string console_;
};

TEST_F(CalibrationExample, ARerunRepeatsTheNormalRun) {
  copy_example();
  set_calibration_mode(0);
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(run_watershed_model(), 0);
  const uint64_t normal_state = state_fingerprint();
  const auto normal = written_files();
  ASSERT_TRUE(normal.count("autocal1.out"));
  ASSERT_TRUE(normal.count("input.std"));
  write_file("outlet.obs", normal.at("autocal1.out"));

  // An empty set, and a set adding 0 to values inside their limits.
  const std::vector<double> none;
  rerun_model(none, ParameterChangeTable(), 1, 1);
  const uint64_t empty_set_state = state_fingerprint();
  const auto empty_set = written_files();
  const ParameterChangeTable zero_table = every_hru_table({{10, 2}, {1, 2}});
  rerun_model({0.0, 0.0}, zero_table, 2, 1);
  const uint64_t zero_set_state = state_fingerprint();
  const auto zero_set = written_files();
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(console.find(" simulation  2"), std::string::npos) << console;

  EXPECT_EQ(empty_set_state, normal_state);
  EXPECT_EQ(zero_set_state, normal_state);
  for (const auto& [name, text] : normal) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(empty_set.count(name));
    EXPECT_TRUE(empty_set.at(name) == text);
    EXPECT_TRUE(zero_set.at(name) == text);
  }
  EXPECT_NE(read_file("input.std").find("MOLV  May '02 VERSION2003"), std::string::npos);

  // Two reruns with one set score alike.
  cal_objf_file.open("objf.out");
  const std::vector<SeriesDefinition> defs = {{1, 1, 0, 1}, {1, 5, 0, 1}};
  const ParameterChangeTable known = every_hru_table({{10, 3}, {1, 1}});
  std::vector<double> first;
  std::vector<double> second;
  ::testing::internal::CaptureStdout();
  rerun_model({3.0, 0.30}, known, 3, 0);
  compute_objective_functions(first, defs, 3, scoring_mode::values_only);
  rerun_model({3.0, 0.30}, known, 3, 0);
  compute_objective_functions(second, defs, 3, scoring_mode::values_only);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(first, second);
  cal_objf_file.close();
  const std::string objf = read_file("objf.out");
  EXPECT_EQ(objf.substr(0, objf.size() / 2), objf.substr(objf.size() / 2));
}

// The observed outlet series of the example is the committed one, the
// outlet series of a rerun with a known set (curve numbers +3 %, baseflow
// alpha 0.30; the test ObservedSeries.calibration remakes it); the LH-OAT
// analysis of the example then runs 5 x (3 + 1) reruns.
TEST_F(CalibrationExample, SensitivityAnalysisEndToEnd) {
  copy_example();
  const std::string observed =
      read_file((fs::path(MOLV_SOURCE_DIR) / "examples" / "calibration" / "outlet.obs").string());
  ASSERT_EQ(std::count(observed.begin(), observed.end(), '\n'), 365);
  write_file("outlet.obs", observed);
  set_calibration_mode(1);

  ASSERT_EQ(run_molv(), 0) << console_;
  EXPECT_NE(console_.find("WARNING: the program will run  20  times!!!"), std::string::npos)
      << console_;
  EXPECT_NE(console_.find(" simulation  20"), std::string::npos);
  EXPECT_EQ(console_.find(" simulation  21"), std::string::npos);
  EXPECT_NE(console_.find("sensitivity analysis completed!"), std::string::npos);
  const std::string result = read_file("sensresult.out");
  std::size_t records = 0;
  std::size_t start = result.find('\n') + 1;
  while (start < result.size()) {
    const std::size_t end = result.find('\n', start);
    const std::string line = result.substr(start, end - start);
    ++records;
    ASSERT_EQ(line.size(), 37u) << line;
    EXPECT_EQ(line.substr(27, 10), "         4") << line;  // CBOD decay: flow cannot feel it
    start = end + 1;
  }
  EXPECT_EQ(records, 4u);  // two objective functions, two responses
  const std::string objf = read_file("sensobjf.out");
  EXPECT_EQ(std::count(objf.begin(), objf.end(), '\n'), 20);
  for (const std::string& name : inputs_) EXPECT_TRUE(exists(name)) << name;
}

// A parameter-change file of its title line only: the analysis runs its 5
// chains of one point each with the model as read, in the test build as in
// the release build.
TEST_F(CalibrationExample, AParameterFileWithoutParametersRunsOnePointPerInterval) {
  copy_example();
  write_file(
      "outlet.obs",
      read_file((fs::path(MOLV_SOURCE_DIR) / "examples" / "calibration" / "outlet.obs").string()));
  write_file("changepar.dat", "Brenlow Creek: no parameter\n");
  set_calibration_mode(1);

  ASSERT_EQ(run_molv(), 0) << console_;
  EXPECT_NE(console_.find("WARNING: the program will run  5  times!!!"), std::string::npos)
      << console_;
  EXPECT_NE(console_.find(" simulation  5"), std::string::npos);
  EXPECT_EQ(console_.find(" simulation  6"), std::string::npos);
  EXPECT_NE(console_.find("sensitivity analysis completed!"), std::string::npos);
  const std::string sets = read_file("senspar.out");
  EXPECT_EQ(sets, "    1\n    2\n    3\n    4\n    5\n");
  const std::string objf = read_file("sensobjf.out");
  ASSERT_EQ(std::count(objf.begin(), objf.end(), '\n'), 5);
  // Every run is the model as read: five equal scores.
  const std::string first = objf.substr(5, objf.find('\n') - 5);
  for (std::size_t at = 0; at < objf.size(); at = objf.find('\n', at) + 1)
    EXPECT_EQ(objf.substr(at + 5, first.size()), first) << objf;
}

// Every rerun reads the inputs again and writes its own "input.std" with the
// readers' warnings; the console shows each warning once, at the first
// reading, not once per rerun.
TEST_F(CalibrationExample, AnInputWarningIsShownOnceOnTheConsole) {
  copy_example();
  write_file(
      "outlet.obs",
      read_file((fs::path(MOLV_SOURCE_DIR) / "examples" / "calibration" / "outlet.obs").string()));
  std::string hru = read_file("hru1.gen");
  const std::size_t share = hru.find("0.22 ");
  ASSERT_NE(share, std::string::npos);
  hru.replace(share, 5, "0.215");  // subbasin 1's shares add up to 0.995
  write_file("hru1.gen", hru);
  set_calibration_mode(1);

  ASSERT_EQ(run_molv(), 0) << console_;
  const std::string warning = " Warning: file \"sub1.subb\", line 56, value \"0.995\"";
  const std::size_t first = console_.find(warning);
  ASSERT_NE(first, std::string::npos) << console_;
  EXPECT_EQ(console_.find(warning, first + 1), std::string::npos) << console_;
  EXPECT_NE(console_.find(" simulation  20"), std::string::npos);
  EXPECT_NE(read_file("input.std").find(warning), std::string::npos);  // the last rerun's
}

TEST_F(CalibrationExample, BatchMonteCarloRunsANumberedRange) {
  copy_example();
  write_file("outlet.obs", " 2001    1  0  0.100E+01\n");
  set_calibration_mode(0);
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(run_watershed_model(), 0);
  write_file(
      "batchin.dat",
      "batch parameters\n  -8.00000   4.00000   10    3 2500\n   0.30000   0.30000    1    1 "
      "2500\n");
  write_file("mcin.dat", "        17         5         7\n");
  write_file("molvfilenames.prn", "run5.q\nrun6.q\nrun7.q\n");
  run_batch_monte_carlo_unused();
  ::testing::internal::GetCapturedStdout();
  const std::string sets = read_file("batchpar.dat");
  EXPECT_EQ(sets.substr(0, 5), "    5");
  EXPECT_NE(sets.find("\n    7"), std::string::npos);
  EXPECT_EQ(std::count(sets.begin(), sets.end(), '\n'), 3);
  EXPECT_NE(sets.find(" 0.30000E+00\n"), std::string::npos);  // equal bounds: that value
  const std::string copy = read_file("run6.q");
  EXPECT_EQ(std::count(copy.begin(), copy.end(), '\n'), 365);
  EXPECT_EQ(copy.substr(0, 11), " 2001    1 ");
  const std::string objf = read_file("batchobjf.out");
  EXPECT_EQ(std::count(objf.begin(), objf.end(), '\n'), 3);
}

TEST_F(CalibrationExample, ModeSevenCountsModeZeroOpensNothing) {
  copy_example();
  fs::remove("objmet.dat");
  set_calibration_mode(7);
  ASSERT_EQ(run_molv(), 0) << console_;
  EXPECT_FALSE(exists("objmet.dat"));  // a missing definitions file counts 0, not created
  EXPECT_FALSE(exists("sensout.out"));

  fs::remove("changepar.dat");
  console_.clear();
  set_calibration_mode(1);
  EXPECT_EQ(run_molv(), 1) << console_;
  EXPECT_NE(console_.find("changepar.dat"), std::string::npos) << console_;
  EXPECT_FALSE(exists("changepar.dat"));

  console_.clear();
  set_calibration_mode(0);
  ASSERT_EQ(run_molv(), 0) << console_;
  EXPECT_FALSE(exists("changepar.dat"));
  EXPECT_FALSE(exists("helprank"));
}

}  // namespace
}  // namespace molv
