// LH-OAT sensitivity analysis: the generator, the Latin-hypercube and
// one-at-a-time sample, the controls and the ranking from run files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calibration/lhoat_analysis.hpp"
#include "calibration/lhoat_sampling.hpp"
#include "calibration/sensitivity_analysis.hpp"
#include "common/input_error.hpp"
#include "tests/calibration_fixture.hpp"

namespace molv {
namespace {

// Checks a sensitivity analysis stage by stage, from random draws through the sample and its
// controls to the ranks. The file-based tests go through shared cal_ file objects, opened before a
// call and flushed before their output is read back by name. The ranking test writes its own small
// chains and scores instead of using a drawn sample, so its results can be worked by hand.
class LhOat : public testing::CalibrationFixture {};

TEST(LcgUniform, DrawsFromTheSeed) {
  int32_t seed = 1969;
  EXPECT_NEAR(draw_lcg_uniform(seed), 0.0316642f, 1e-7f);
  EXPECT_NEAR(draw_lcg_uniform(seed), 0.0171794f, 1e-7f);
  int32_t negative = -5;  // used through its bit pattern
  const float u = draw_lcg_uniform(negative);
  EXPECT_GE(u, 0.0f);
  EXPECT_LT(u, 1.0f);
}

TEST(RandomPermutation, EveryNumberOnce) {
  int32_t seed = 42;
  std::vector<int32_t> perm;
  draw_random_permutation(perm, 7, seed);
  std::vector<int32_t> sorted = perm;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(LhOat, SampleOfTwoIntervalsAndTwoParameters) {
  cal_par_file.open("senspar.out");
  cal_work_file_1.open("lathyppar.out");
  cal_work_file_2.open("oatpar.out");
  int32_t seed = 1969;
  // Bounds are lower, upper pairs, and a step is 0.25 of the range: 2.5 and 25 here. The first
  // chain moves 2.8332 down to 0.33323, then 190.96 to 165.96; the second moves the second
  // parameter first, up from 124.65 to 149.65.
  sample_latin_hypercube(2, 2, seed, {0.0, 10.0, 100.0, 200.0}, 0.25);
  // 16 draws: 4 x m x npar.
  int32_t after = 1969;
  // Replaying the draws on a second seed pins their number: one draw more or fewer would leave the
  // seeds different.
  for (int k = 0; k < 16; ++k) draw_lcg_uniform(after);
  EXPECT_EQ(seed, after);

  cal_par_file.flush();
  const std::vector<std::string> expected = {
      "    1 0.28332E+01 0.19096E+03", "    2 0.33323E+00 0.19096E+03",
      "    3 0.33323E+00 0.16596E+03", "    4 0.81755E+01 0.12465E+03",
      "    5 0.81755E+01 0.14965E+03", "    6 0.56755E+01 0.14965E+03"};
  EXPECT_EQ(lines_of(read_file("senspar.out")), expected);

  // Each parameter's Latin-hypercube values fill the two intervals.
  cal_work_file_1.flush();
  const auto lh = lines_of(read_file("lathyppar.out"));
  ASSERT_EQ(lh.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // A 4-character number precedes 12-character fields. The values lie on a 0 to 1 scale, so two
    // intervals meet at 0.5.
    const double a = std::stod(lh[0].substr(4 + 12 * i, 12));
    const double b = std::stod(lh[1].substr(4 + 12 * i, 12));
    EXPECT_LT(std::min(a, b), 0.5);
    EXPECT_GE(std::max(a, b), 0.5);
  }
  // The chains: a "loop" record, then the point and one step per parameter.
  cal_work_file_2.flush();
  const auto oat = lines_of(read_file("oatpar.out"));
  ASSERT_EQ(oat.size(), 8u);
  EXPECT_EQ(oat[0], " loop 1");
  EXPECT_EQ(oat[1].substr(0, 8), "   1   0");
  EXPECT_EQ(oat[4], " loop 2");
}

TEST_F(LhOat, ControlsAndTheirReplacements) {
  struct Case {
    const char* text;
    int32_t m;
    double f;
    int32_t seed;
  };
  // A step fraction of 0 becomes 0.05 and a seed of 0 becomes 1969. The fraction 0.5 is still
  // accepted, but just above it or below 0 gives 0.125.
  const Case cases[] = {
      {"10\n0\n0\n", 10, static_cast<double>(0.05f), 1969},
      {"4\n0.5\n7\n", 4, 0.5, 7},
      {"4\n0.5000001\n7\n", 4, 0.125, 7},
      {"4\n-0.1\n7\n", 4, 0.125, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    write_file("sensin.dat", c.text);
    cal_control_file.open_existing("sensin.dat");
    double f = 0.0;
    int32_t m = 0;
    int32_t seed = 0;
    read_sensitivity_controls(f, m, seed);
    report_sensitivity_controls(f, m, seed);
    EXPECT_EQ(m, c.m);
    EXPECT_DOUBLE_EQ(f, c.f);
    EXPECT_EQ(seed, c.seed);
  }
  const std::string report = report_text();
  EXPECT_NE(report.find("          sensitivity analysis inputs and results"), std::string::npos);
  EXPECT_NE(report.find(" random seed number =  1969"), std::string::npos);

  // Fewer than one interval: no sample could be drawn.
  write_file("sensin.dat", "0\n0.1\n1\n");
  cal_control_file.open_existing("sensin.dat");
  double f = 0.0;
  int32_t m = 0;
  int32_t seed = 0;
  try {
    read_sensitivity_controls(f, m, seed);
    FAIL() << "an interval count of 0 must end the run";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "sensin.dat");
    EXPECT_EQ(e.line(), 1);
    EXPECT_EQ(e.value(), "0");
  }
}

TEST(PartialEffect, OfOneStep) {
  // The results fit 50 x |b - a| / (|a| + |b|): 50 x 1 / 5 = 10 here. The absolute values keep -10
  // and 10 from cancelling in the divisor.
  EXPECT_DOUBLE_EQ(lh_oat_partial_effect(2.0, 3.0), 10.0);
  EXPECT_DOUBLE_EQ(lh_oat_partial_effect(6.0, 6.0), 0.0);
  // Percent biases of opposite signs: a finite, positive effect.
  EXPECT_DOUBLE_EQ(lh_oat_partial_effect(-10.0, 10.0), 50.0);
  EXPECT_DOUBLE_EQ(lh_oat_partial_effect(-4.0, -6.0), 10.0);
}

TEST(RankValues, LargestFirstTiesInOrder) {
  std::vector<double> sorted;
  std::vector<int32_t> rank;
  std::vector<int32_t> order;
  // Ranks follow the input order, while the order vector lists input positions from 1, largest
  // value first; the two are inverse permutations.
  rank_values({1.0, 3.0, 3.0, 2.0}, sorted, 4, rank, order);
  EXPECT_EQ(rank, (std::vector<int32_t>{4, 1, 2, 3}));
  EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 4, 1}));
  EXPECT_EQ(sorted, (std::vector<double>{3.0, 3.0, 2.0, 1.0}));
}

TEST_F(LhOat, RankingFromRunFiles) {
  // The second column is the parameter changed, 0 at the start, and an effect compares
  // neighbouring scores. Chain 1: P2 from 4 to 6 gives 10, P3 gives 0, P1 from 6 to 5 gives
  // 4.5455. Chain 2: P1 from 10 to 8 gives 5.5556, the others 0.
  std::string oat = " loop 1\n   1   0\n   2   2\n   3   3\n   4   1\n";
  oat += " loop 2\n   1   0\n   2   1\n   3   3\n   4   2\n";
  write_file("oatpar.out", oat);
  const double scores[] = {4, 6, 6, 5, 10, 8, 8, 8};
  std::string objf;
  std::string resp;
  for (int r = 0; r < 8; ++r) {
    char line[64];
    std::snprintf(line, sizeof line, "*****%12.5E\n", scores[r]);  // run number unread
    objf += line;
    std::snprintf(line, sizeof line, "%5d%12.5E\n", r + 1, 1.0);
    resp += line;
  }
  write_file("sensobjf.out", objf);
  write_file("sensrespons.out", resp);
  cal_work_file_2.open("oatpar.out");
  cal_objf_file.open("sensobjf.out");
  cal_resp_file.open("sensrespons.out");
  cal_result_file.open("sensresult.out");
  analyse_lh_oat_sensitivity(2, 3, 1, 1, {"P1", "P2", "P3"});
  cal_result_file.flush();
  // P3 has no effect and ranks 4, the parameter count plus one, not 3. The responses are all 1, so
  // the output row is all 4.
  EXPECT_EQ(read_file("sensresult.out"),
            "of   1|         1         2         4\n"
            "out  1|         4         4         4\n");
  const std::string report = report_text();
  // The three rows are the largest effect, the variance and the mean over the chains. P1 has mean
  // 5.0505 and, with divisor n - 1 = 1, variance 0.51015.
  EXPECT_NE(report.find("     0.55556E+01 0.10000E+02 0.00000E+00"), std::string::npos) << report;
  EXPECT_NE(report.find("     0.51015E+00 0.50000E+02 0.00000E+00"), std::string::npos);
  EXPECT_NE(report.find("     0.50505E+01 0.50000E+01 0.00000E+00"), std::string::npos);
  EXPECT_NE(report.find("P1            1   0.505E+01"), std::string::npos);
  EXPECT_NE(report.find("P3            4   0.000E+00"), std::string::npos);
  EXPECT_NE(report.find(" OUTPUT VALUE  1"), std::string::npos);
}

}  // namespace
}  // namespace molv
