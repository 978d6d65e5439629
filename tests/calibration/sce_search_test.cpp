// The SCE-UA search: its generators, its good-set thresholds on a hand
// case, and the whole search on two test functions through the evaluator
// hook (the per-run files and the per-loop analysis stay real).
#include "calibration/sce_search.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/sce_random.hpp"
#include "calibration/uncertainty_analysis.hpp"
#include "tests/calibration_fixture.hpp"

namespace molv {
namespace {

TEST(ShuffledUniform, SequencesOfTheirSeeds) {
  int32_t seed = -1969;
  EXPECT_DOUBLE_EQ(draw_shuffled_lcg_uniform(seed), 0.051818175695219827);
  EXPECT_EQ(seed, 1);
  EXPECT_DOUBLE_EQ(draw_shuffled_lcg_uniform(seed), 0.83428296140760172);
  EXPECT_DOUBLE_EQ(draw_shuffled_lcg_uniform(seed), 0.79992131876996175);
  seed = -1;
  EXPECT_DOUBLE_EQ(draw_shuffled_lcg_uniform(seed), 0.39004250934842633);
  EXPECT_DOUBLE_EQ(draw_shuffled_lcg_uniform(seed), 0.17114841329402489);
  seed = -1969;  // restarts the sequence
  EXPECT_DOUBLE_EQ(draw_shuffled_lcg_uniform(seed), 0.051818175695219827);
}

TEST(PolarNormal, RejectsPairsOutsideTheCircle) {
  int32_t seed = -1969;
  EXPECT_NEAR(draw_polar_normal(seed), 0.52719669, 1e-8);
  EXPECT_NEAR(draw_polar_normal(seed), 0.49346474, 1e-8);
}

TEST(FeasiblePoints, InsideTheBounds) {
  int32_t seed = -7;
  std::vector<double> x;
  const std::vector<double> lower = {0.0, 5.0, -1.0};
  const std::vector<double> upper = {1.0, 5.0, 1.0};
  const std::vector<double> one = {1.0, 1.0, 1.0};
  for (int k = 0; k < 50; ++k) {
    generate_feasible_point(3, 1, seed, x, lower, upper, one, lower);
    EXPECT_EQ(check_bounds(3, x, lower, upper), 0);
    EXPECT_DOUBLE_EQ(x[1], 5.0);  // equal bounds: that value
  }
  std::vector<double> y = {-0.5, 6.0, 1.0};
  EXPECT_EQ(check_bounds(3, y, lower, upper), 1);
  clamp_to_bounds(3, y, lower, upper);
  EXPECT_EQ(y, (std::vector<double>{0.0, 5.0, 1.0}));
}

TEST(HeapSort, IndexOfAscendingOrder) {
  std::vector<int32_t> idx;
  sort_index_heap(5, {3.0, 1.0, 4.0, 1.5, 9.0}, idx);
  EXPECT_EQ(idx, (std::vector<int32_t>{2, 4, 1, 3, 5}));
  std::vector<int32_t> a = {5, 2, 7, 1};
  sort_integers_heap(4, a);
  EXPECT_EQ(a, (std::vector<int32_t>{1, 2, 5, 7}));
}

class SceFiles : public testing::CalibrationFixture {
 protected:
  void open_search_files() {
    cal_report_file.open("report.out");
    cal_par_file.open("scepar.out");
    cal_objf_file.open("sceobjf.out");
    cal_resp_file.open("sceresponse.out");
    cal_work_file_1.open("sceparobj.dat");
    cal_work_file_2.open("scegoc.out");
    cal_bestpar_file.open("bestpar.out");
    cal_goodpar_file.open("goodpar.out");
    cal_goodobjf_file.open("uncobjf.out");
    cal_goodresp_file.open("uncresponse.out");
    cal_bayes_table_file.open("parasolbayes.out");
  }
};

// Four runs with OF 5, 10, 15, 20, two observations and one parameter at
// 0.1, 0.2, 0.7, 0.9 in [0, 1]: GOF 1 to 4, every density 1 with K = 2.
class Thresholds : public SceFiles {
 protected:
  void SetUp() override {
    SceFiles::SetUp();
    write_file("sceobjf.out",
               "    0 0.50000E+01\n    1 0.50000E+01\n    2 0.10000E+02\n    3 0.15000E+02\n"
               "    4 0.20000E+02\n");
    write_file("scepar.out",
               "    1 0.10000E+00\n    2 0.20000E+00\n    3 0.70000E+00\n    4 0.90000E+00\n");
    open_search_files();
  }
  const std::vector<double> lowest{5.0};
  const std::vector<int32_t> nobs{2};
  const std::vector<double> bounds{0.0, 1.0};
};

TEST_F(Thresholds, ChiSquaredLimitsAndTheRunsKept) {
  const struct {
    int32_t level;
    double limit;
    std::size_t kept;
  } cases[] = {{1, 3.706, 3}, {2, 4.841, 4}};
  for (const auto& c : cases) {
    double limit = 0.0;
    double gof_min = 0.0;
    compute_chi_square_threshold(lowest, nobs, 1, 1, c.level, 4, limit, gof_min);
    EXPECT_NEAR(limit, c.limit, 1e-6);
    EXPECT_DOUBLE_EQ(gof_min, 1.0);
    std::vector<double> l = lowest;
    int32_t total = 0;
    run_uncertainty_analysis(1, 1, 1, 4, 1, c.level, bounds, total, l, nobs, 2, 0);
    cal_goodpar_file.flush();
    EXPECT_EQ(lines_of(read_file("goodpar.out")).size(), c.kept);
  }
  cal_work_file_1.flush();
  EXPECT_EQ(lines_of(read_file("sceparobj.dat")).at(3), "    4    0 0.90000E+00 0.40000E+01");
  cal_bestpar_file.flush();
  EXPECT_EQ(read_file("bestpar.out"), "    1 0.10000E+00\n");
  EXPECT_EQ(lookup_chi_square_critical_value(3, 10), static_cast<double>(20.483f));
  EXPECT_EQ(lookup_chi_square_critical_value(5, 8), static_cast<double>(26.125f));
  EXPECT_EQ(lookup_chi_square_critical_value(1, 250), static_cast<double>(118.498f));
  EXPECT_EQ(lookup_chi_square_critical_value(6, 10), 0.0);
}

TEST_F(Thresholds, BayesianLimitsAndTheirTable) {
  const struct {
    int32_t level;
    double limit;
  } cases[] = {{1, 3.0}, {2, 3.0}, {3, 4.0}};
  for (const auto& c : cases) {
    double limit = 0.0;
    double gof_min = 0.0;
    compute_bayesian_threshold(2, lowest, nobs, 1, 1, c.level, 4, limit, gof_min, bounds);
    EXPECT_DOUBLE_EQ(limit, c.limit) << c.level;
  }
  cal_bayes_table_file.flush();
  const auto table = lines_of(read_file("parasolbayes.out"));
  ASSERT_EQ(table.size(), 3u + 3u + 4u);  // appended call after call
  EXPECT_EQ(table[0], "    1    1 0.10000E+01 0.10000E+01 0.10000E+01");
  EXPECT_EQ(table[2], "    3    3 0.30000E+01 0.13534E+00 0.10000E+01");
}

// The density of a run is the even share of a class over the runs in its
// class. With K = 4 the values 0.1 and 0.2 share class 1, 0.7 and 0.9 stand
// alone in classes 3 and 4: densities 0.5, 0.5, 1, 1 against weights
// exp(1 - GOF) = 1, 0.36788, 0.13534, 0.04979; sum 0.86906, cumulative
// shares 0.5753, 0.7870, 0.9427, 1. With K = 2e9 every run has a class of
// its own: every density 4 / 2e9, the shares those of K = 2, and no room
// taken for the empty classes.
TEST_F(Thresholds, BayesianDensitiesOfUnevenAndOfMostlyEmptyClasses) {
  const struct {
    int32_t classes;
    int32_t level;
    double limit;
  } cases[] = {{4, 1, 3.0},          {4, 2, 4.0},          {4, 3, 4.0},
               {2000000000, 1, 3.0}, {2000000000, 2, 3.0}, {2000000000, 3, 4.0}};
  for (const auto& c : cases) {
    double limit = 0.0;
    double gof_min = 0.0;
    compute_bayesian_threshold(c.classes, lowest, nobs, 1, 1, c.level, 4, limit, gof_min, bounds);
    EXPECT_DOUBLE_EQ(limit, c.limit) << c.classes << " " << c.level;
  }
  cal_bayes_table_file.flush();
  const auto table = lines_of(read_file("parasolbayes.out"));
  ASSERT_EQ(table.size(), 3u + 4u + 4u + 3u + 3u + 4u);
  EXPECT_EQ(table[0], "    1    1 0.10000E+01 0.10000E+01 0.50000E+00");
  EXPECT_EQ(table[2], "    3    3 0.30000E+01 0.13534E+00 0.10000E+01");
  EXPECT_EQ(table[11], "    1    1 0.10000E+01 0.10000E+01 0.20000E-08");
}

TEST(SortRuns, ByCriterionStable) {
  std::vector<double> t = {3, 0.1, 1, 1, 0.2, 1, 1, 0.3, 1};
  std::vector<int32_t> index = {1, 2, 3};
  sort_runs_by_criterion(t, index, 3);
  EXPECT_EQ(index, (std::vector<int32_t>{2, 3, 1}));
  EXPECT_EQ(t[1], 0.2);
}

double goldstein_price(double x, double y) {
  const double a =
      1.0 + (x + y + 1) * (x + y + 1) * (19 - 14 * x + 3 * x * x - 14 * y + 6 * x * y + 3 * y * y);
  const double b = 30.0 + (2 * x - 3 * y) * (2 * x - 3 * y) *
                              (18 - 32 * x + 12 * x * x + 48 * y - 36 * x * y + 27 * y * y);
  return a * b;
}
double rosenbrock(double x, double y) {
  return 100.0 * (y - x * x) * (y - x * x) + (1 - x) * (1 - x);
}

class SceSearchOnTestFunctions : public SceFiles {
 protected:
  void TearDown() override {
    set_point_evaluator(nullptr);
    SceFiles::TearDown();
  }
  struct Outcome {
    double f;
    double x;
    double y;
    int32_t runs;
  };
  Outcome search(double (*f)(double, double), int32_t seed, int32_t complexes, int32_t max_runs) {
    open_search_files();
    set_point_evaluator([f](const std::vector<double>& x, int32_t run, std::vector<double>& of) {
      const double v = x.empty() ? f(0.0, 0.0) : f(x[0], x[1]);
      of.assign(1, v);
      static const Format record("(I5,100E12.5)");
      cal_objf_file.write(record, run, v);
    });
    SceSearch s;
    s.npar = 2;
    s.nobj = 1;
    s.controls.max_runs = max_runs;
    s.controls.stop_loops = 5;
    s.controls.required_change = 1e-4;
    s.controls.complexes = complexes;
    s.controls.seed = seed == 0 ? 1969 : seed;
    s.controls.points_per_complex = 5;
    s.controls.points_per_subcomplex = 3;
    s.controls.steps_per_complex = 5;
    s.controls.statistic = 1;
    s.controls.level = 1;
    s.controls.criterion_count = 1;
    s.controls.class_count = 10;
    s.bounds = {-2.0, 2.0, -2.0, 2.0};
    s.nobs = {100};
    s.variances = {1.0};
    std::vector<double> lowest;
    double best = 0.0;
    ::testing::internal::CaptureStdout();
    const int32_t runs = run_sce_ua_optimiser(s, lowest, best);
    ::testing::internal::GetCapturedStdout();
    cal_bestpar_file.rewind();
    double bx = 0.0;
    double by = 0.0;
    cal_bestpar_file.read_fixed(Format("(5X,2E12.5)"), bx, by);
    close_calibration_files();
    return Outcome{2.0 * best, bx, by, runs};
  }
};

// Goldstein-Price from 40 seeds: every search finds the global minimum 3 at
// (0, -1) and ends by its criterion (the best criterion changed less than
// 0.01 % over 5 loops), well before the limit of 1000 runs. Over 300 seeds
// the searches took 529 runs on average (standard deviation 56, from 353 to
// 680; seed 161 ends in the local minimum 30, so the seeds here are 1 to 40):
// the mean of 40 seeds lies within 9 runs of 529 by chance, so a mean above
// 570 is a slower search, not unlucky seeds; one seed above 750 (3.9
// standard deviations) is one too.
TEST_F(SceSearchOnTestFunctions, GoldsteinPrice) {
  const int32_t seeds = 40;
  double total_runs = 0.0;
  for (int32_t seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE(seed);
    const Outcome o = search(goldstein_price, seed, 3, 1000);
    EXPECT_LT(std::fabs(o.f - 3.0), 1e-3);
    EXPECT_NEAR(o.x, 0.0, 0.01);
    EXPECT_NEAR(o.y, -1.0, 0.01);
    EXPECT_GT(o.runs, 300);
    EXPECT_LT(o.runs, 750);
    total_runs += o.runs;
    const std::string report = read_file("report.out");
    EXPECT_NE(
        report.find("*** OPTIMIZATION TERMINATED BECAUSE THE CRITERION VALUE HAS NOT CHANGED"),
        std::string::npos);
    EXPECT_EQ(report.find("LIMIT ON THE MAXIMUM"), std::string::npos);
    EXPECT_EQ(report.find("HAS CONVERGED"), std::string::npos);
  }
  const double mean_runs = total_runs / seeds;
  EXPECT_GT(mean_runs, 490.0);
  EXPECT_LT(mean_runs, 570.0);
}

// Rosenbrock's valley: the best value keeps falling towards 0 by large
// relative steps, so the criterion test never passes and every search ends
// by the limit of 2000 runs, in the loop that reaches it: at most the fresh
// points of that loop (complexes + 1) and one evolution step beyond it.
TEST_F(SceSearchOnTestFunctions, Rosenbrock) {
  for (int32_t seed : {0, 1, 42, 123, 999}) {
    SCOPED_TRACE(seed);
    const Outcome o = search(rosenbrock, seed, 5, 2000);
    EXPECT_LT(o.f, 1e-5);
    EXPECT_NEAR(o.x, 1.0, 0.01);
    EXPECT_NEAR(o.y, 1.0, 0.01);
    EXPECT_GE(o.runs, 2000);
    EXPECT_LE(o.runs, 2000 + 6 + 2);
    const std::string report = read_file("report.out");
    EXPECT_NE(report.find("*** OPTIMIZATION SEARCH TERMINATED BECAUSE THE LIMIT ON THE MAXIMUM\n"
                          "     NUMBER OF TRIALS  2000 EXCEEDED."),
              std::string::npos)
        << report.substr(report.size() > 600 ? report.size() - 600 : 0);
    EXPECT_EQ(report.find("CRITERION VALUE HAS NOT CHANGED"), std::string::npos);
    EXPECT_EQ(report.find("HAS CONVERGED"), std::string::npos);
  }
}

}  // namespace
}  // namespace molv
