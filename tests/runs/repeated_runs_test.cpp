// Repeated runs in one process: every further run starts from the state the
// first run started from. The example watershed laid over with the
// repeated-runs configuration (special-project code 1, a land-use update in
// 2002) runs twice, and the forecast configuration three cycles; the state
// is compared value for value through the state registry.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "output/run_summaries.hpp"
#include "routing/routed_day_observer.hpp"
#include "runs/restore_initial_state.hpp"
#include "runs/save_initial_state.hpp"
#include "simulation/run_period.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "state/registry.hpp"
#include "tests/example_watershed_fixture.hpp"

namespace molv {
namespace {

// The bytes of every array and scalar of the state, by name.
using StateImage = std::map<std::string, std::vector<unsigned char>>;

StateImage image_of_state() {
  StateImage image;
  for (const StateEntry& e : state_registry()) {
    const std::size_t n = e.element_count() * e.element_bytes;
    const auto* p = static_cast<const unsigned char*>(e.data());
    image[e.name] =
        n > 0 && p != nullptr ? std::vector<unsigned char>(p, p + n) : std::vector<unsigned char>();
  }
  return image;
}

// The names of the entries whose bytes differ, but those left out.
std::vector<std::string> differing(const StateImage& a, const StateImage& b,
                                   const std::vector<std::string>& left_out) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a) {
    bool skip = false;
    for (const std::string& l : left_out) skip = skip || name == l;
    if (skip) continue;
    const auto it = b.find(name);
    if (it == b.end() || it->second != bytes) names.push_back(name);
  }
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += " " + n;
  return s;
}

void one_run() {
  run_simulation_period();
  compute_final_balance();
  write_average_annual_summaries();
  write_pesticide_summary();
}

// The water leaving every reach on every day of a run, in the order routed.
struct RoutedDay {
  int32_t year, day, reach;
  float outflow_m3;
};
std::vector<RoutedDay>* routed_days = nullptr;
void note_routed_day() {
  if (routed_days == nullptr) return;
  routed_days->push_back(
      {cur_year, cur_index, cur_cmd_inum1, hyd_storage(hyd_slot::water_m3, cur_cmd_ic)});
}

class RepeatedRuns : public molv::testing::ExampleWatershed {
 protected:
  void TearDown() override {
    reach_day_observer = nullptr;
    routed_days = nullptr;
    ExampleWatershed::TearDown();
  }
};

TEST_F(RepeatedRuns, SecondRunEndsInTheStateOfTheFirst) {
  copy_example("repeated-runs");
  set_up_example();
  ASSERT_EQ(special_project_code, 1);
  ASSERT_GT(lup_update_year(1), 0) << "the configuration holds a land-use update";
  const float wheat_share = hru_area_frac(3);
  save_initial_state();
  const StateImage start_of_run_1 = image_of_state();

  cur_run = 1;
  one_run();
  EXPECT_NE(hru_area_frac(3), wheat_share) << "the update of 2002 changed the areas";
  const StateImage end_of_run_1 = image_of_state();

  restore_initial_state();
  EXPECT_EQ(hru_area_frac(3), wheat_share) << "the restore gives back the areas";
  EXPECT_EQ(land_use_update_index, 1);
  const StateImage start_of_run_2 = image_of_state();
  const std::vector<std::string> at_start = differing(start_of_run_1, start_of_run_2, {"cur_run"});
  EXPECT_TRUE(at_start.empty()) << "differ at the start of run 2:" << joined(at_start);
  cur_run = 2;
  one_run();
  const StateImage end_of_run_2 = image_of_state();

  const std::vector<std::string> names = differing(end_of_run_1, end_of_run_2, {"cur_run"});
  EXPECT_TRUE(names.empty()) << "differ at the end of run 2:" << joined(names);
}

// The program on the repeated-runs configuration: the second run writes the
// tables the first run wrote, line for line. "output2.std" repeats
// "output.std" (one set-up heads both); every table both runs write to holds
// its header, then the lines of the first run, then the same lines again.
// The per-run line counts are the example's: 1095 days (2001-2003) of 7
// HRUs, 3 subbasins, 3 reaches and one reservoir, daily lines only.
TEST_F(RepeatedRuns, SecondRunWritesTheTablesOfTheFirstLineForLine) {
  copy_example("repeated-runs");
  const std::string command = std::string("'") + MOLV_BINARY + "' 2>&1";
  std::FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string console;
  char buf[4096];
  std::size_t got = 0;
  while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) console.append(buf, got);
  const int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << console;

  const auto lines = [](const std::string& name) {
    std::vector<std::string> out;
    const std::string text = read_file(name);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      out.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return out;
  };
  // The first line where two line ranges part, or "" when they agree.
  const auto first_difference = [](const std::vector<std::string>& a, std::size_t a_from,
                                   const std::vector<std::string>& b, std::size_t b_from,
                                   std::size_t count) {
    for (std::size_t k = 0; k < count; ++k)
      if (a[a_from + k] != b[b_from + k])
        return "line " + std::to_string(a_from + k + 1) + ": \"" + a[a_from + k] +
               "\" against line " + std::to_string(b_from + k + 1) + ": \"" + b[b_from + k] + "\"";
    return std::string();
  };

  const auto first_std = lines("output.std");
  const auto second_std = lines("output2.std");
  ASSERT_GT(first_std.size(), 100u);
  ASSERT_EQ(second_std.size(), first_std.size());
  EXPECT_EQ(first_difference(first_std, 0, second_std, 0, first_std.size()), "")
      << "output.std against output2.std";

  const int32_t days = 365 * 3;
  const struct {
    const char* file;
    std::size_t header_lines;
    std::size_t lines_per_run;
  } tables[] = {
      {"output2.hru", 9, 7 * days}, {"output2.rch", 9, 3 * days}, {"output2.rsv", 9, 1 * days},
      {"output.sub", 9, 3 * days},  {"output.wtr", 9, 0},         {"output.sed", 1, 3 * days},
      {"output.pst", 11, 0},        {"output.sol", 3, 0},         {"hyd.out", 1, 0},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.file);
    const auto all = lines(t.file);
    ASSERT_GT(all.size(), t.header_lines);
    const std::size_t body = all.size() - t.header_lines;
    ASSERT_EQ(body % 2, 0u) << body << " lines after the header";
    const std::size_t per_run = body / 2;
    if (t.lines_per_run > 0) {
      EXPECT_EQ(per_run, t.lines_per_run);
    }
    EXPECT_EQ(first_difference(all, t.header_lines, all, t.header_lines + per_run, per_run), "");
  }
  // The first run's own tables hold their headers only.
  for (const char* f : {"output.hru", "output.rch", "output.rsv"})
    EXPECT_EQ(lines(f).size(), 9u) << f;
}

TEST_F(RepeatedRuns, ForecastCyclesRestoreTheSameStateEachTime) {
  copy_example("forecast");
  set_up_example();
  ASSERT_EQ(forecast_cycle_count, 3);
  save_initial_state();
  const StateImage start = image_of_state();

  std::vector<StateImage> restored;
  std::vector<std::vector<RoutedDay>> cycles(3);
  reach_day_observer = note_routed_day;
  for (cur_run = 1; cur_run <= 3; ++cur_run) {
    routed_days = &cycles[static_cast<std::size_t>(cur_run - 1)];
    one_run();
    EXPECT_EQ(forecast_active_flag, 1) << "cycle " << cur_run << " reached the forecast";
    if (cur_run < 3) {
      restore_initial_state();
      restored.push_back(image_of_state());
    }
  }
  ASSERT_EQ(restored.size(), 2u);
  // The reaches carry the same water in every cycle up to the day before the
  // forecast start (1 July 2003), and other water after it: each cycle draws
  // its own forecast weather.
  for (std::size_t c = 1; c < 3; ++c) {
    SCOPED_TRACE("cycle " + std::to_string(c + 1));
    ASSERT_EQ(cycles[c].size(), cycles[0].size());
    ASSERT_FALSE(cycles[0].empty());
    int32_t before_differ = 0, after_differ = 0;
    for (std::size_t i = 0; i < cycles[0].size(); ++i) {
      const RoutedDay& a = cycles[0][i];
      const RoutedDay& b = cycles[c][i];
      ASSERT_TRUE(a.year == b.year && a.day == b.day && a.reach == b.reach);
      const bool before = a.year < forecast_start_year ||
                          (a.year == forecast_start_year && a.day < forecast_start_day);
      if (a.outflow_m3 != b.outflow_m3) ++(before ? before_differ : after_differ);
    }
    EXPECT_EQ(before_differ, 0);
    EXPECT_GT(after_differ, 0);
  }
  // Both restores put back the same values, and what they put back is the
  // state the first cycle started from (the accumulators and run counters
  // aside, which the restore clears where the set-up left values of its own).
  const std::vector<std::string> between = differing(restored[0], restored[1], {"cur_run"});
  EXPECT_TRUE(between.empty()) << "the two restores differ in:" << joined(between);
  for (const char* name : {"wgn_tmax_mean", "wgn_precip_stats", "sol_water_mm", "gw_shallow_mm",
                           "hru_random_seeds", "precip_source", "cur_year", "hru_area_frac"})
    EXPECT_EQ(restored[0].at(name), start.at(name)) << name;
}

}  // namespace
}  // namespace molv
