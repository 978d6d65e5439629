// A stand of grass growing at the start of the run, given by the management
// file's header (growing flag, plant, leaf area and biomass), against the
// same stand set by a planting line on the first day: the example's pasture
// HRU 4 as a 20 t/ha stand of PGRS (leaf area 0.8, 1900 heat units), with no
// other operation, so that only growth moves its biomass over 2001. Both
// stands hold the N and P of the plant's fractions at maturity (PGRS:
// 0.0145 kg N and 0.0019 kg P per kg): 20000 x 0.0145 = 290 kg N/ha and
// 20000 x 0.0019 = 38 kg P/ha. The header stand holds them from the start
// of the run; the planted stand gets them with the planting on 1 January.
// Without them the header stand was starved of N and P, and kept a leaf area
// of about 1.2 against 1.9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "tests/example_run_directory.hpp"

namespace molv {
namespace {

constexpr int32_t pasture_hru = 4;
constexpr int32_t days_of_2001 = 365;

// HRU 4's growth over 2001: its peak biomass less that of the first day
// (kg/ha) and its peak leaf area, read from the daily HRU table.
struct FirstYear {
  float gain = 0.0f;
  float peak_lai = 0.0f;
};

class StartingStand : public testing::ExampleRunDirectory {
 protected:
  // The example's management file of HRU 4 with the header's lines 4 to 8
  // (growing flag, plant, leaf area, biomass, heat units) and the schedule
  // replaced.
  static std::string pasture_file(const std::string& text, const std::string& cover,
                                  const std::string& schedule) {
    std::size_t from = 0;
    for (int32_t line = 1; line < 4; ++line) from = text.find('\n', from) + 1;
    std::size_t to = from;
    for (int32_t line = 4; line <= 8; ++line) to = text.find('\n', to) + 1;
    const std::size_t title = text.find(" mo dy");
    EXPECT_NE(title, std::string::npos);
    const std::size_t head_end = text.find('\n', title) + 1;
    return text.substr(0, from) + cover + text.substr(to, head_end - to) + schedule;
  }

  // The columns of "output.hru" by label, from "hru.dat": the column just
  // before the field, and its width.
  static std::map<std::string, std::pair<std::size_t, std::size_t>> hru_columns() {
    std::map<std::string, std::pair<std::size_t, std::size_t>> columns;
    std::istringstream in(read_file("hru.dat"));
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string label;
      std::size_t at = 0;
      std::size_t width = 0;
      if (words >> label >> at >> width) columns[label] = {at, width};
    }
    return columns;
  }

  FirstYear run_with(const std::string& cover, const std::string& schedule) {
    copy_example();
    write_file("hru4.mgmt", pasture_file(read_file("hru4.mgmt"), cover, schedule));
    EXPECT_EQ(run_molv(), 0) << console_;
    const auto columns = hru_columns();
    EXPECT_EQ(columns.count("BIOMt/ha"), 1u);
    EXPECT_EQ(columns.count("LAI"), 1u);
    const auto value = [&](const std::string& line, const char* label) {
      const auto& [at, width] = columns.at(label);
      return line.size() >= at + width ? std::strtof(line.substr(at, width).c_str(), nullptr)
                                       : 0.0f;
    };
    std::istringstream table(read_file("output.hru"));
    std::string line;
    FirstYear r;
    float first = -1.0f;
    float peak = 0.0f;
    int32_t days = 0;
    while (std::getline(table, line) && days < days_of_2001) {
      // An HRU line: the land cover, then the HRU number in columns 5-9.
      if (line.size() < 10 || line.compare(0, 4, "LULC") == 0) continue;
      if (std::strtol(line.substr(4, 5).c_str(), nullptr, 10) != pasture_hru) continue;
      const float biomass = value(line, "BIOMt/ha");
      if (first < 0.0f) first = biomass;
      peak = std::max(peak, biomass);
      r.peak_lai = std::max(r.peak_lai, value(line, "LAI"));
      ++days;
    }
    EXPECT_EQ(days, days_of_2001);
    r.gain = peak - first;
    return r;
  }
};

TEST_F(StartingStand, GrowsAsTheSameStandPlantedOnTheFirstDay) {
  const FirstYear header = run_with(
      "1               | growing at the start\n"
      "4               | PGRS\n"
      "0.8             | leaf area index\n"
      "20000.0         | biomass, kg/ha\n"
      "1900.0          | heat units to maturity\n",
      "                 0\n");
  const FirstYear planted = run_with(
      "0               | nothing growing at the start\n"
      "0               | no plant\n"
      "0.0             | leaf area index\n"
      "0.0             | biomass, kg/ha\n"
      "0.0             | heat units to maturity\n",
      "  1  1           1    4             1900.0   0.80     20000.0\n"
      "                 0\n");

  // The planted stand grows by several t/ha over the year (the daily table
  // gives the biomass in kg/ha); the header stand within a tenth of it.
  ASSERT_GT(planted.gain, 5000.0f);
  EXPECT_NEAR(header.gain, planted.gain, 0.1f * planted.gain);
  EXPECT_NEAR(header.peak_lai, planted.peak_lai, 0.1f * planted.peak_lai);
}

}  // namespace
}  // namespace molv
