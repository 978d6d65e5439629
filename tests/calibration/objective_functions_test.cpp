// Scoring runs against observations: pairing by date, the nine methods,
// loads, observation statistics, responses and the envelope files, on a
// small daily fixture worked out by hand.
#include "calibration/objective_functions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/envelope_files.hpp"
#include "calibration/response_functions.hpp"
#include "state/command_codes.hpp"
#include "tests/calibration_fixture.hpp"

namespace molv {
namespace {

// Scores small simulated series against observations and checks the values, the warnings and the
// files written. A test builds a location from simulated and observed text, opens the output files
// the call needs, then passes series definitions that select variable, method, load flag and
// location. Results come back in definition order and go to run records as well. Objective
// functions and observation statistics work on the date pairs, whereas responses and envelopes
// work on the simulated records.
class ObjectiveFunctions : public testing::CalibrationFixture {
 protected:
  // Simulated days 1-6 of 2001 with flows 3, 4, 2, 1, 9, 6; observed days
  // 1, 2, 3, 4, 6 with 2, 5, -1 (missing), 1, 4: pairs (2,3), (5,4), (1,1),
  // (4,6).
  void make_daily_fixture() {
    const double sim[] = {3, 4, 2, 1, 9, 6};
    std::string s;
    for (int d = 1; d <= 6; ++d) s += simulated_daily(2001, d, {sim[d - 1]});
    const int obs_days[] = {1, 2, 3, 4, 6};
    const double obs[] = {2, 5, -1, 1, 4};
    std::string o;
    for (int k = 0; k < 5; ++k) o += observed(2001, obs_days[k], {obs[k]});
    make_location(1, s, o);
    cal_objf_file.open("objf.out");
    cal_resp_file.open("resp.out");
    cal_bias_file.open("bias.out");
  }
  // The fields are variable, method, load flag and location, so this is the flow at location 1,
  // not turned into a load.
  static SeriesDefinition flow(int32_t method) { return SeriesDefinition{1, method, 0, 1}; }
};

TEST_F(ObjectiveFunctions, EveryMethodOnTheDailyFixture) {
  make_daily_fixture();
  // The index is the method. From the pairs, 1 is the sum of squares, 1 + 1 + 0 + 4 = 6; 2 and 3
  // are the same sum on logarithms and square roots; 4 divides each square by the pair's mean, 0.4
  // + 0.2222 + 0 + 0.8; 5 sorts both sides first, 1, 2, 4, 5 against 1, 3, 4, 6, giving 2; 8 is
  // the percent bias, 100 x 2 / 12.
  const double expected[] = {0,       6,        0.378597, 0.358790, 1.422222, 2,
                             47.9147, 1.084324, 16.6667,  16.6667,  0};
  std::vector<SeriesDefinition> defs;
  for (int32_t m = 0; m <= 10; ++m) defs.push_back(flow(m));
  std::vector<double> values;
  compute_objective_functions(values, defs, 3, scoring_mode::values_only);
  ASSERT_EQ(values.size(), 11u);
  for (int32_t m = 0; m <= 10; ++m)
    EXPECT_NEAR(values[m], expected[m], 1e-5 * std::max(1.0, expected[m])) << "method " << m;

  cal_objf_file.flush();
  const auto lines = lines_of(read_file("objf.out"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 29), "    3 0.00000E+00 0.60000E+01");

  // No definitions: the record holds the run number alone.
  compute_objective_functions(values, {}, 4, scoring_mode::values_only);
  cal_objf_file.flush();
  EXPECT_EQ(lines_of(read_file("objf.out")).at(1), "    4");
}

TEST_F(ObjectiveFunctions, PercentBiasesOfTheRun) {
  make_daily_fixture();
  std::vector<double> values;
  compute_objective_functions(values, {flow(1), flow(3)}, 1, scoring_mode::with_biases);
  cal_bias_file.flush();
  // Observed 12, simulated 14 in the pairs: +16.667 % for every definition.
  EXPECT_EQ(read_file("bias.out"), "    1 0.16667E+02 0.16667E+02\n");
}

TEST_F(ObjectiveFunctions, LoadsOfDailyRecordsAndMonthlyRecordsAsTheyStand) {
  std::string s = simulated_daily(2001, 1, {3, 8});
  s += record(2001, 'm', 2, -1, {3, 8});
  std::string o = observed(2001, 1, {2, 10}) + observed(2001, 2, {2, 10});
  make_location(2, s, o);
  cal_objf_file.open("objf.out");
  std::vector<double> values;
  // Sediment load: (20, 24) on day 1, (10, 8) unconverted in month 2.
  compute_objective_functions(values, {SeriesDefinition{2, 1, 1, 2}}, 1, 0);
  // Scoring multiplies concentration by flow without a unit factor: 10 x 2 observed and 8 x 3
  // simulated differ by 4, squared 16. The monthly record differs by 2, squared 4.
  EXPECT_DOUBLE_EQ(values[0], 16.0 + 4.0);
  // A load definition on the flow compares the flows.
  compute_objective_functions(values, {SeriesDefinition{1, 1, 1, 2}}, 1, 0);
  EXPECT_DOUBLE_EQ(values[0], 2.0);
}

TEST_F(ObjectiveFunctions, ObservationStatistics) {
  make_daily_fixture();
  std::vector<int32_t> counts;
  std::vector<double> means;
  std::vector<double> variances;
  compute_observation_statistics(counts, {flow(1)}, means, variances);
  EXPECT_EQ(counts[0], 4);
  EXPECT_DOUBLE_EQ(means[0], 3.0);
  // The divisor is the number of pairs, not one less: (1 + 4 + 4 + 1) / 4 = 2.5. The missing day 3
  // counts in neither the mean nor the variance.
  EXPECT_DOUBLE_EQ(variances[0], 2.5);
}

TEST_F(ObjectiveFunctions, EmptySeriesGiveNoPairsAndAWarning) {
  make_location(1, "", observed(2001, 1, {2}));
  make_location(2, simulated_daily(2001, 1, {3}), "");
  cal_objf_file.open("objf.out");
  std::vector<double> values;
  ::testing::internal::CaptureStdout();
  // Location 1 lacks simulated records and location 2 lacks observations. Both must score 0,
  // including method 8, whose percent bias would otherwise divide by a sum of 0. The statistics
  // count pairs, so location 1's lone observation still gives a count of 0.
  compute_objective_functions(values, {flow(1), SeriesDefinition{1, 8, 0, 2}}, 1, 0);
  std::vector<int32_t> counts;
  std::vector<double> means;
  std::vector<double> variances;
  compute_observation_statistics(counts, {flow(1), SeriesDefinition{1, 1, 0, 2}}, means, variances);
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(values, (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(variances, (std::vector<double>{0.0, 0.0}));
  EXPECT_NE(console.find("autocal1.out"), std::string::npos) << console;
  EXPECT_NE(console.find("obs2.dat"), std::string::npos) << console;
}

// Observations that sum to 0 against simulated flows that do not: no bias
// can be related to them. Like a definition without pairs, the value is
// warned of, marked undefined in the report and recorded as 0.
TEST_F(ObjectiveFunctions, PercentBiasOfObservationsSummingToZeroIsUndefined) {
  make_location(1, simulated_daily(2001, 1, {1}) + simulated_daily(2001, 2, {2}),
                observed(2001, 1, {0}) + observed(2001, 2, {0}));
  cal_objf_file.open("objf.out");
  cal_bias_file.open("bias.out");
  std::vector<double> values;
  ::testing::internal::CaptureStdout();
  compute_objective_functions(values, {flow(8), flow(9), flow(1)}, 5, scoring_mode::with_biases);
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(values, (std::vector<double>{0.0, 0.0, 5.0}));  // 1 + 4 for the squares
  cal_bias_file.flush();
  EXPECT_EQ(read_file("bias.out"), "    5 0.00000E+00 0.00000E+00 0.00000E+00\n");
  // Methods 8 and 9, then the bias pass of all three definitions.
  std::size_t warnings = 0;
  for (std::size_t at = console.find("the observed values sum to 0: the percent bias is undefined");
       at != std::string::npos; at = console.find("the observed values sum to 0", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 5u) << console;
  EXPECT_NE(console.find("autocal1.out"), std::string::npos) << console;
  // Definition 3 uses method 1 and has a valid score of 5, so this message comes from the bias
  // pass.
  const std::string report = report_text();
  EXPECT_NE(report.find("percent bias of objective function 3 in run 5 undefined (the observed "
                        "values sum to 0), taken as 0"),
            std::string::npos)
      << report;
}

TEST_F(ObjectiveFunctions, ResponsesOfTheSimulatedSeries) {
  make_daily_fixture();
  std::vector<double> thresholds = {0.0, 3.0, 3.0, 0.0000001};
  const std::vector<SeriesDefinition> defs = {
      {1, 1, 0, 1}, {1, 2, 0, 1}, {1, 2, 1, 1}, {1, 7, 0, 1}};
  std::vector<double> values;
  // All six simulated days count here, not just the four paired ones: method 1 gives the mean, 25
  // / 6 = 4.16667, and method 2 the percentage below the threshold, 2 of 6. The load flag in the
  // third definition leaves a flow unchanged.
  compute_response_functions(thresholds, defs, 2, values);
  EXPECT_NEAR(values[0], 4.16667, 1e-5);
  EXPECT_NEAR(values[1], 33.3333, 1e-4);  // 2 and 1 below 3; 3 itself is not below
  EXPECT_NEAR(values[2], 33.3333, 1e-4);
  EXPECT_EQ(values[3], 0.0);
  EXPECT_EQ(thresholds[3], 0.0);  // a threshold below 1e-6 is set to 0
  cal_resp_file.flush();
  EXPECT_EQ(read_file("resp.out").substr(0, 17), "    2 0.41667E+01");
}

TEST_F(ObjectiveFunctions, ResponseLoadsConvertOnlyDailyAndHourlyRecords) {
  std::string s = simulated_daily(2001, 1, {2, 10});
  s += record(2001, 'm', 1, -1, {2, 10});
  make_location(3, s, "");
  cal_resp_file.open("resp.out");
  std::vector<double> thresholds = {0.0};
  std::vector<double> values;
  compute_response_functions(thresholds, {SeriesDefinition{2, 1, 1, 3}}, 1, values);
  // Unlike the scoring loads, the daily response load takes the unit factor: 10 x 0.0864 x 2 =
  // 1.728. The monthly 10 is used as it stands, so the mean is 5.864. The factor is widened from
  // float because 0.0864 as a double is a slightly different number.
  const double daily_load = 10.0 * static_cast<double>(0.0864f) * 2.0;
  EXPECT_NEAR(values[0], (daily_load + 10.0) / 2.0, 1e-9);
}

TEST_F(ObjectiveFunctions, EnvelopesFollowTheRunsRecordByRecord) {
  cal_objf_file.open("objf.out");
  // Rewrites location 1 for a new run after closing the files of the run before. One observation
  // is enough, since the envelopes get a record for each simulated day.
  auto run_with = [&](const std::vector<double>& flows, int32_t run) {
    std::string s;
    for (std::size_t d = 0; d < flows.size(); ++d)
      s += simulated_daily(2001, static_cast<int>(d + 1), {flows[d], 5.0});
    close_command_files();
    make_location(1, s, observed(2001, 1, {1.0}));
    std::vector<double> values;
    compute_objective_functions(values, {flow(1), SeriesDefinition{2, 1, 1, 1}}, run,
                                scoring_mode::with_envelopes);
  };
  run_with({3, 4, 2}, 1);
  EXPECT_EQ(read_file("mn01"), read_file("mx01"));  // one run: equal files
  // The number in the name is that of the definition, not the location: both definitions use
  // location 1.
  const auto first = lines_of(read_file("mn02"));
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].substr(0, 24), " 2001    1  0  0.130E+01");  // 5 mg/L x 3 m3/s x 0.0864

  // The second run is merged day by day with the first: 3 and 1, 4 and 6, 2 and 2 leave minima 1,
  // 4, 2 and maxima 3, 6, 2. Neither envelope has to match a whole run.
  run_with({1, 6, 2}, 2);
  const auto mn = lines_of(read_file("mn01"));
  const auto mx = lines_of(read_file("mx01"));
  ASSERT_EQ(mn.size(), 3u);
  ASSERT_EQ(mx.size(), 3u);
  // Year, day and hour fill the first 13 characters; the value takes the next 11.
  EXPECT_EQ(mn[0].substr(13, 11), "  0.100E+01");
  EXPECT_EQ(mx[0].substr(13, 11), "  0.300E+01");
  EXPECT_EQ(mn[1].substr(13, 11), "  0.400E+01");
  EXPECT_EQ(mx[1].substr(13, 11), "  0.600E+01");
  EXPECT_EQ(mn[2].substr(13, 11), "  0.200E+01");
  EXPECT_EQ(mx[2].substr(13, 11), "  0.200E+01");
}

// The factor turns mg/L times m3/s, which is g/s, into tonnes per time step: 3600 / 1,000,000 =
// 0.0036 for an hour, against 0.0864 for a day. The daily factor would give 1.728 here instead of
// 0.072, so the command's hourly setting has to be in place before scoring.
TEST_F(ObjectiveFunctions, HourlyEnvelopeLoadsTakeTheHourlyFactor) {
  // Calibration-output command 16 of file number 1, hourly.
  cmd_icode(1) = command_code::calibration_output;
  cmd_inum1(1) = 1;
  cmd_inum2(1) = 1;
  std::string s = record(2001, ' ', 1, 0, {2, 10}) + record(2001, ' ', 1, 1, {2, 10});
  make_location(1, s, observed(2001, 1, {1.0}));
  cal_objf_file.open("objf.out");
  std::vector<double> values;
  compute_objective_functions(values, {SeriesDefinition{2, 1, 1, 1}}, 1, 2);
  const auto mn = lines_of(read_file("mn01"));
  ASSERT_EQ(mn.size(), 2u);
  EXPECT_EQ(mn[0].substr(13, 11), "  0.720E-01");  // 10 x 2 x 0.0036, hour 0 included
  EXPECT_EQ(mn[1].substr(13, 11), "  0.720E-01");
}

}  // namespace
}  // namespace molv
