// Reruns of one changed parameter set (mode 4) on the example: a channel
// factor replaced by a value below 0 leaves no negative mass in the
// sediment table, and a soluble P brought to 0 raises no HRU's soil P to
// its default.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/example_run_directory.hpp"

namespace fs = std::filesystem;

namespace molv {
namespace {

class ChangedValueReruns : public testing::ExampleRunDirectory {
 protected:
  // The example with the given configurations laid over it, in order.
  void lay_out(const std::vector<std::string>& configurations) {
    const fs::path examples = fs::path(MOLV_SOURCE_DIR) / "examples";
    std::vector<fs::path> sources{examples};
    for (const std::string& c : configurations) sources.push_back(examples / c);
    for (const fs::path& source : sources)
      for (const auto& entry : fs::directory_iterator(source))
        if (entry.is_regular_file())
          fs::copy_file(entry.path(), dir_ / entry.path().filename(),
                        fs::copy_options::overwrite_existing);
  }
  // Mode 4 (line 56 of "file.cio") rerunning one parameter line of every
  // unit with the value of "bestpar.out".
  int rerun(const std::string& parameter_line, const std::string& value) {
    std::string cio = read_file("file.cio");
    std::size_t begin = 0;
    for (int l = 1; l < 56; ++l) begin = cio.find('\n', begin) + 1;
    cio.replace(begin, 1, "4");
    write_file("file.cio", cio);
    write_file("changepar.dat", "one change\n" + parameter_line + "\n");
    write_file("bestpar.out", "    1" + value + "\n");
    return run_molv();
  }
  // The numbers of the lines of a table that begin with `tag`, after the
  // tag.
  static std::vector<std::vector<double>> rows(const std::string& name, const std::string& tag) {
    std::vector<std::vector<double>> out;
    std::istringstream text(read_file(name));
    std::string line;
    while (std::getline(text, line)) {
      if (line.rfind(tag, 0) != 0) continue;
      std::istringstream fields(line.substr(tag.size()));
      std::vector<double> row;
      double v = 0.0;
      while (fields >> v) row.push_back(v);
      out.push_back(row);
    }
    return out;
  }
};

TEST_F(ChangedValueReruns, ChannelFactorsBelowZeroLeaveNoNegativeSediment) {
  const char* lines[] = {"  -5.00000   0.00000   50    1 2500CH_EROD",
                         "  -5.00000   0.00000   53    1 2500CH_COV"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    lay_out({"channel-options", "calibration-parasol"});
    ASSERT_EQ(rerun(line, "-5.00000E+00"), 0) << console_;
    const auto reach_days = rows("output.sed", "REACH");
    ASSERT_EQ(reach_days.size(), 3u * 365u);
    int negative = 0;
    for (const auto& row : reach_days)
      for (const double v : row) negative += v < 0.0 ? 1 : 0;
    EXPECT_EQ(negative, 0);
  }
}

TEST_F(ChangedValueReruns, SolublePBroughtToZeroIsNone) {
  lay_out({"calibration-parasol"});
  const std::string line = "-100.00000   0.00000   18    3 2500SOL_SOLP";
  // Day 1 of "output.sol": the day, the HRU, the residue and the soil's
  // soluble P, kg/ha.
  std::map<int, double> unchanged;
  ASSERT_EQ(rerun(line, " 0.00000E+00"), 0) << console_;
  for (const auto& row : rows("output.sol", "SOL"))
    if (row.size() >= 4 && row[0] == 1.0) unchanged[static_cast<int>(row[1])] = row[3];
  ASSERT_EQ(unchanged.size(), 7u);
  ASSERT_EQ(rerun(line, "-1.00000E+02"), 0) << console_;
  int hrus = 0;
  for (const auto& row : rows("output.sol", "SOL")) {
    if (row.size() < 4 || row[0] != 1.0) continue;
    const int hru = static_cast<int>(row[1]);
    SCOPED_TRACE(hru);
    ++hrus;
    EXPECT_LE(row[3], unchanged[hru]);
    EXPECT_EQ(row[3], 0.0);  // none: no soil P on the first day
  }
  EXPECT_EQ(hrus, 7);
}

}  // namespace
}  // namespace molv
