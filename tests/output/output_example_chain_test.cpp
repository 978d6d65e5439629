// The chain of the period sums over the example watershed: the built program
// runs the monthly configuration (day 70 of 2001 to day 200 of 2003), and
// every yearly line holds the sums of the monthly lines of its year and the
// average-annual line the yearly sums over the printed years, column by
// column wherever the value is a plain sum.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/scratch_directory.hpp"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

class ExampleChain : public molv::testing::ScratchDirectory {
 protected:
  void run_configuration(const std::string& variant) {
    const fs::path examples = fs::path(MOLV_SOURCE_DIR) / "examples";
    for (const fs::path& source : {examples, examples / variant}) {
      for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.is_regular_file())
          fs::copy_file(entry.path(), dir_ / entry.path().filename(),
                        fs::copy_options::overwrite_existing);
      }
    }
    const std::string command = std::string("'") + MOLV_BINARY + "' >console.txt 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file("console.txt");
  }
  Lines lines_of(const std::string& name) {
    Lines out;
    std::string text = read_file(name);
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find('\n', at);
      out.push_back(text.substr(at, end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return out;
  }
};

double number(const std::string& line, std::size_t first, std::size_t width) {
  return std::stod(line.substr(first, width));
}

// One table line: its period and the values of the checked columns.
struct PeriodLine {
  int period;  // month 1-12, calendar year, or 0 for the average-annual line
  std::vector<double> values;
};

// Checks, for one object's lines in file order, that each yearly line holds
// the sums of the months before it and the average-annual line the sum of
// the years over `years`. `digits` is the rounding of one printed value.
void check_chain(const std::vector<PeriodLine>& lines, double years, double digits,
                 const std::string& what) {
  std::vector<double> months, run;
  int year_lines = 0;
  for (const PeriodLine& l : lines) {
    if (months.empty()) months.assign(l.values.size(), 0.0);
    if (run.empty()) run.assign(l.values.size(), 0.0);
    if (l.period >= 1 && l.period <= 12) {
      for (std::size_t k = 0; k < l.values.size(); ++k) months[k] += l.values[k];
    } else if (l.period > 12) {
      ++year_lines;
      for (std::size_t k = 0; k < l.values.size(); ++k) {
        const double tolerance = 13.0 * digits + 1e-3 * std::fabs(l.values[k]);
        EXPECT_NEAR(months[k], l.values[k], tolerance)
            << what << " year " << l.period << " column " << k;
        run[k] += l.values[k];
        months[k] = 0.0;
      }
    } else {
      for (std::size_t k = 0; k < l.values.size(); ++k) {
        const double tolerance = 4.0 * digits + 1e-3 * std::fabs(l.values[k]);
        EXPECT_NEAR(run[k] / years, l.values[k], tolerance) << what << " run average, column " << k;
      }
    }
  }
  EXPECT_EQ(year_lines, 3) << what;
}

TEST_F(ExampleChain, YearLinesSumTheirMonthsAndTheRunAveragesTheYears) {
  run_configuration("monthly");
  const double years = 296.0 / 365.0 + 1.0 + 200.0 / 365.0;

  // Watershed lines of "output.std": all columns but the soil water (8) are sums.
  std::vector<PeriodLine> basin;
  for (const std::string& l : lines_of("output.std")) {
    if (l.size() != 135 || l[4] < '0' || l[4] > '9' ||
        l.substr(0, 5).find_first_not_of(" 0123456789") != std::string::npos)
      continue;
    PeriodLine p{std::stoi(l.substr(0, 5)), {}};
    for (int c = 0; c < 15; ++c)
      if (c != 6) p.values.push_back(number(l, 5 + 7 * static_cast<std::size_t>(c), 7));
    for (int c = 0; c < 3; ++c)
      p.values.push_back(number(l, 111 + 8 * static_cast<std::size_t>(c), 8));
    basin.push_back(p);
  }
  ASSERT_EQ(basin.size(), 29u + 3u);
  check_chain(basin, years, 0.005, "basin");

  // HRU lines of "output.hru": the selection 67 1 2 5 6 7 8 9 10 17 18 20 21
  // 22 23 24 29 49 64 65; the places of its plain sums but the bacteria count.
  const std::vector<int> hru_sum_places = {2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 17, 18};
  std::map<int, std::vector<PeriodLine>> hrus;
  const Lines hru_lines = lines_of("output.hru");
  for (std::size_t i = 9; i < hru_lines.size(); ++i) {
    const std::string& l = hru_lines[i];
    const bool run_line = l[31] == '.';
    PeriodLine p{run_line ? 0 : std::stoi(l.substr(29, 4)), {}};
    for (const int place : hru_sum_places)
      p.values.push_back(number(l, 43 + 10 * static_cast<std::size_t>(place - 1), 10));
    hrus[std::stoi(l.substr(4, 5))].push_back(p);
  }
  ASSERT_EQ(hrus.size(), 4u);  // the print list: HRUs 2, 3, 5 and 7
  for (const auto& [h, lines] : hrus) {
    EXPECT_EQ(lines.size(), 29u + 3u + 1u) << h;
    check_chain(lines, years, 0.0005, "HRU " + std::to_string(h));
  }

  // Subbasin lines of "output.sub": codes 1 to 15, all sums but the soil water (5).
  std::map<int, std::vector<PeriodLine>> subs;
  const Lines sub_lines = lines_of("output.sub");
  for (std::size_t i = 9; i < sub_lines.size(); ++i) {
    const std::string& l = sub_lines[i];
    const bool run_line = l[22] == '.';
    PeriodLine p{run_line ? 0 : std::stoi(l.substr(20, 4)), {}};
    for (int k = 1; k <= 15; ++k)
      if (k != 5) p.values.push_back(number(l, 34 + 10 * static_cast<std::size_t>(k - 1), 10));
    subs[std::stoi(l.substr(6, 4))].push_back(p);
  }
  ASSERT_EQ(subs.size(), 3u);
  for (const auto& [j, lines] : subs)
    check_chain(lines, years, 0.0005, "subbasin " + std::to_string(j));
}

}  // namespace
