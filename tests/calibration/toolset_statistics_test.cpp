// The routines of the calibration toolset that no mode calls: statistics of
// a series of runs, matched observations and the numeric helpers.
#include "calibration/toolset_statistics.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "state/model_state.hpp"
#include "tests/calibration_fixture.hpp"

namespace molv {
namespace {

// Checks each routine against small series whose results can be worked out by hand. The fixture
// gives the tests that use files or global state a scratch folder and a pristine model; those
// tests set the global file, mode or location first, then call the routine and compare its output
// arguments or the file it wrote. The numeric helpers work on their arguments alone and need no
// fixture.
class ToolsetStatistics : public testing::CalibrationFixture {};

TEST_F(ToolsetStatistics, StatisticsOfTwentyRuns) {
  // The table has its full length although 20 runs are used; counting the zeros after them would
  // pull the mean below 10.
  std::vector<double> table(max_statistics_runs, 0.0);
  for (int r = 0; r < 20; ++r) table[static_cast<std::size_t>(r)] = r + 1.0;
  std::vector<double> mean, log_sd, log_mean, sd, five;
  std::vector<double> minimum = {0.0};
  std::vector<double> maximum = {0.0};
  cal_result_file.open("calstat.out");
  write_objective_function_statistics_unused(20, 1, 0, table, mean, log_sd, log_mean, sd, minimum,
                                             maximum, five);
  EXPECT_NEAR(mean[0], 10.0, 1e-9);  // the 19 smallest
  // The mean of 1 to 19 is 190 / 19 = 10. The squared deviations sum to 570, and the divisor is
  // 18, one less than the count: sqrt(570 / 18) = 5.62731.
  EXPECT_NEAR(sd[0], 5.62731, 1e-5);
  EXPECT_NEAR(log_mean[0], 2.07052, 1e-5);
  EXPECT_NEAR(log_sd[0], 0.807476, 1e-5);
  EXPECT_DOUBLE_EQ(five[0], 1.0);
  EXPECT_DOUBLE_EQ(minimum[0], 0.0);  // 0 on entry stays for positive values
  // The maximum covers all 20 runs, including the largest one, which the mean leaves out.
  EXPECT_DOUBLE_EQ(maximum[0], 20.0);
  cal_result_file.flush();
  const auto lines = lines_of(read_file("calstat.out"));
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], " statistics on the objective functions");
  EXPECT_EQ(lines[2], " 0.100E+02");
  EXPECT_EQ(lines[15], std::string(78, '*'));
}

TEST(NumericHelpers, ErrorFunctionAndIndexSort) {
  EXPECT_FLOAT_EQ(compute_complementary_error_function_unused(0.0f), 1.0f);
  // The exact value is 0.157299, outside this tolerance: the test pins the routine's own
  // approximation, so replacing it with std::erfc would fail here.
  EXPECT_NEAR(compute_complementary_error_function_unused(1.0f), 0.157323f, 1e-5f);
  EXPECT_NEAR(compute_complementary_error_function_unused(-6.0f), 2.0f, 1e-4f);
  std::vector<double> v = {1.0, 3.0, 2.0};
  std::vector<int32_t> index;
  sort_descending_with_index_unused(v, 3, index);
  EXPECT_EQ(v, (std::vector<double>{3.0, 2.0, 1.0}));
  // The index gives the 1-based input position of each sorted value: 3.0 came from position 2.
  EXPECT_EQ(index, (std::vector<int32_t>{2, 3, 1}));
  std::vector<double> a = {3.0, 1.0, 2.0};
  sort_ascending_real8_unused(a, 3);
  EXPECT_EQ(a, (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST_F(ToolsetStatistics, WeightedTermsByCalibrationMode) {
  const std::vector<double> x = {2.0}, y = {4.0}, one = {1.0}, zero = {0.0}, w = {3.0};
  std::vector<double> terms;
  // The -1 and each earlier total must leave no trace, as a call starts its sum afresh.
  double sum = -1.0;
  calibration_mode = 2;
  sum_weighted_objective_terms_unused(1, x, y, one, zero, one, one, 0, one, terms, w, sum);
  EXPECT_DOUBLE_EQ(sum, 1.5);
  calibration_mode = 5;
  sum_weighted_objective_terms_unused(1, x, y, one, zero, one, one, 0, one, terms, w, sum);
  EXPECT_DOUBLE_EQ(sum, 12.0);
  calibration_mode = 7;
  sum_weighted_objective_terms_unused(1, x, y, one, zero, one, one, 0, one, terms, w, sum);
  EXPECT_DOUBLE_EQ(sum, 0.0);
  calibration_mode = 0;
}

TEST_F(ToolsetStatistics, MatchedObservationsCountedAndListed) {
  std::string s =
      simulated_daily(2001, 1, {3}) + simulated_daily(2001, 2, {4}) + simulated_daily(2001, 3, {2});
  // The negative observation on day 2 counts as missing, so only days 1 and 3 are matched.
  std::string o = observed(2001, 1, {2}) + observed(2001, 2, {-1}) + observed(2001, 3, {5});
  make_location(1, s, o);
  std::vector<int32_t> counts;
  count_matched_observations_unused(counts, {SeriesDefinition{1, 1, 0, 1}});
  EXPECT_EQ(counts, (std::vector<int32_t>{2}));
  int32_t count = 0;
  match_observations_unused(4, SeriesDefinition{1, 1, 0, 1}, 2.0, count);
  EXPECT_EQ(count, 2);
  // Each line holds the number of the pair, not the day, then observed minus simulated times the
  // factor 2.0, then the 4 passed in: (2 - 3) * 2 = -2 and (5 - 2) * 2 = 6.
  EXPECT_EQ(read_file("vaores.dat"), "     1     -2.000   4\n     2      6.000   4\n");
}

}  // namespace
}  // namespace molv
