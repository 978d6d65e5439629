/*
 * Turns the stored records of a parameter search into a limit on one combined criterion, then
 * selects the runs that lie within it. run_uncertainty_analysis drives both passes: a threshold
 * function first reads objective functions and parameters in step, scales them by variances taken
 * from the incoming lowest values and writes each parameter set with its criterion to
 * cal_work_file_1. The second pass reads that file back beside the objective functions and
 * responses, so the threshold step has to come first. The passes share file objects whose read
 * position is state, hence the rewinds and the skipped first objective record. Ranges gathered
 * over all runs and over the kept runs end in the report.
 */
#include "calibration/uncertainty_analysis.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "calibration/calibration_roles.hpp"
#include "calibration/series_records.hpp"
#include "common/text_output.hpp"

namespace molv {

namespace {

// Upper-tail chi-squared quantiles for 1 to 100 degrees of freedom at 90,
// 95, 97.5, 99 and 99.9 %, to three decimals as in the published tables.
constexpr std::array<std::array<float, 5>, 100> chi_square_table = {{
#include "calibration/chi_square_table.inc"
}};

// A lowest objective value of 0 (a run that matches its observations)
// would make every criterion 0/0.
constexpr double smallest_lowest_value = 1.0e-30;

// Skips the five columns of the run number, so that the values read start with the first real one.
const Format run_record_reader_f("(5X,100E12.5)");

const Format& run_record_reader() { return run_record_reader_f; }
// The criterion comes last, right after the parameters. The second pass relies on this order when
// it takes the criterion from the place after the last parameter.
const Layout<Int, Int, Run<Real>, Real> criterion_record_f("(2I5,100E12.5)");

const auto& criterion_record() { return criterion_record_f; }
const Layout<Int, Run<Real>> set_record_f("(I5,100E12.5)");

const auto& set_record() { return set_record_f; }

// The global objective function of a run held in 4 bytes after every term.
float global_objective(const std::vector<double>& of, const std::vector<double>& variance,
                       int32_t m) {
  // Each term is added in double and the sum rounded to float at once, so the result depends on
  // the order of the terms. With objectives 8 and 3 and variances 2 and 1 the sum is 8/4 + 3/2 =
  // 3.5.
  float gof = 0.0f;
  for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k)
    gof = static_cast<float>(static_cast<double>(gof) + of[k] / (2.0 * variance[k]));
  return gof;
}

// Estimates each variance as the lowest objective value over its number of observations. A lowest
// value of 50 with 25 observations gives 2, so a run that reaches that lowest value adds 50 / (2 *
// 2) = 12.5, half the observation count, to its global criterion. A count of 0 is taken as 1 to
// avoid dividing by zero.
std::vector<double> criterion_variances(const std::vector<double>& lowest,
                                        const std::vector<int32_t>& nobs, int32_t m) {
  std::vector<double> v(static_cast<std::size_t>(m), 0.0);
  for (std::size_t k = 0; k < v.size(); ++k)
    v[k] = std::max(lowest[k], smallest_lowest_value) / static_cast<double>(std::max(nobs[k], 1));
  return v;
}

}  // namespace

double lookup_chi_square_critical_value(int32_t level, int32_t degrees_of_freedom) {
  if (degrees_of_freedom <= 0 || level < 1 || level > 5) return 0.0;
  // Rows and columns start at 0 while both arguments start at 1: level 2 with 3 degrees of freedom
  // reads row 2, column 1, and 150 degrees of freedom read the last row, 99.
  const std::size_t row = static_cast<std::size_t>(std::min(degrees_of_freedom, 100) - 1);
  return static_cast<double>(chi_square_table[row][static_cast<std::size_t>(level - 1)]);
}

// Finds the lowest criterion in one pass over the runs and scales it up to the limit. The vectors
// lowest and nobs need at least m entries.
void compute_chi_square_threshold(const std::vector<double>& lowest,
                                  const std::vector<int32_t>& nobs, int32_t npar, int32_t m,
                                  int32_t level, int32_t runs, double& limit, double& gof_min) {
  cal_objf_file.rewind();
  cal_par_file.rewind();
  cal_bestpar_file.rewind();
  cal_work_file_1.rewind();
  // Passes over the leading record, so that the first objective record read belongs to the same
  // run as the first parameter record.
  cal_objf_file.skip_lines(1);
  gof_min = 1.0e10;
  const std::vector<double> variance = criterion_variances(lowest, nobs, m);
  std::vector<double> of(static_cast<std::size_t>(m), 0.0);
  std::vector<double> x(static_cast<std::size_t>(npar), 0.0);
  std::vector<double> best(x.size(), 0.0);
  int32_t best_run = 0;
  for (int32_t j = 1; j <= runs; ++j) {
    // One record is taken from each file per run. Reading one without the other would pair the
    // objectives of a run with the parameters of another.
    cal_objf_file.read_fixed(run_record_reader(), std::span<double>(of));
    cal_par_file.read_fixed(run_record_reader(), std::span<double>(x));
    const float gof = global_objective(of, variance, m);
    // The strict comparison keeps the earliest of several runs with an equal criterion.
    if (gof_min > static_cast<double>(gof)) {
      gof_min = static_cast<double>(gof);
      best = x;
      best_run = j;
    }
    // The criterion is stored with five decimals in exponent form, so the second pass compares a
    // rounded value with a limit that was computed from unrounded ones.
    cal_work_file_1.write(criterion_record(), j, 0, std::span<const double>(x), gof);
  }
  cal_work_file_1.end_here();
  // The best set of this call only: no best run leaves the file empty.
  cal_bestpar_file.empty();
  if (best_run > 0) cal_bestpar_file.write(set_record(), best_run, std::span<const double>(best));
  int32_t total = 0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k) total += nobs[k];
  const double chi2 = lookup_chi_square_critical_value(level, npar);
  // With a lowest criterion of 50, chi2 of 7.8, 103 observations and 3 parameters, the limit is 50
  // * (1 + 7.8 / 100) = 53.9.
  limit = gof_min * (1.0 + chi2 / static_cast<double>(total - npar));
}

// After each pass the largest remaining criterion stands at the end, so the next pass stops one
// row earlier. Rows with equal criteria are not swapped and keep their run order. The number of
// comparisons grows with the square of n.
void sort_runs_by_criterion(std::vector<double>& table, std::vector<int32_t>& index, int32_t n) {
  for (int32_t b = 0; b < n; ++b) {
    for (int32_t i = 1; i <= n - b - 1; ++i) {
      const std::size_t a = static_cast<std::size_t>(i - 1);
      if (table[3 * a] > table[3 * (a + 1)]) {
        for (std::size_t c = 0; c < 3; ++c) std::swap(table[3 * a + c], table[3 * (a + 1) + c]);
        std::swap(index[a], index[a + 1]);
      }
    }
  }
}

const Layout<Int, Int, Run<Real>> table_record("(2I5,100E12.5)");

// Works in stages that depend on each other: read the runs and find the lowest criterion, derive
// weights from it, count class members, turn the counts into densities, then sort and accumulate.
// bounds holds a lower and an upper value for each parameter in turn.
void compute_bayesian_threshold(int32_t classes, const std::vector<double>& lowest,
                                const std::vector<int32_t>& nobs, int32_t npar, int32_t m,
                                int32_t level, int32_t runs, double& limit, double& gof_min,
                                const std::vector<double>& bounds) {
  cal_objf_file.rewind();
  cal_par_file.rewind();
  cal_work_file_1.rewind();
  cal_objf_file.skip_lines(1);
  gof_min = 1.0e10;
  int32_t best_run = 0;
  const std::size_t np = static_cast<std::size_t>(npar);
  const std::size_t nk = static_cast<std::size_t>(std::max(classes, 1));
  const std::size_t nr = static_cast<std::size_t>(std::max(runs, 0));
  // One row of np classes per run, addressed as j * np + p; in_class below uses the same layout.
  std::vector<int32_t> run_class(nr * np, 1);
  // Three values per run: criterion, weight and sampling density. The sort moves them together.
  std::vector<double> table(3 * nr, 0.0);
  std::vector<int32_t> index(nr, 0);
  const float level_share = level == 1 ? 0.90f : level == 2 ? 0.95f : level == 3 ? 0.975f : 0.0f;
  const std::vector<double> variance = criterion_variances(lowest, nobs, m);
  for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k)
    cal_report_file.write_list(variance[k], lowest[k], nobs[k]);
  std::vector<double> of(static_cast<std::size_t>(m), 0.0);
  std::vector<double> x(np, 0.0);
  std::vector<double> best(np, 0.0);
  for (std::size_t j = 0; j < nr; ++j) {
    // Keeps the run number, counted from 1, so that it can still be written beside the rank once
    // the rows are sorted.
    index[j] = static_cast<int32_t>(j + 1);
    cal_objf_file.read_fixed(run_record_reader(), std::span<double>(of));
    cal_par_file.read_fixed(run_record_reader(), std::span<double>(x));
    const float gof = global_objective(of, variance, m);
    for (std::size_t p = 0; p < np; ++p) {
      const double lower = bounds[2 * p];
      const double upper = bounds[2 * p + 1];
      // Equal bounds: every run in the first class; a value below the
      // lower bound counts in the first class too, one above the upper
      // bound in the last (the place held within the classes before it is
      // made a whole number).
      int32_t c = 1;
      if (upper > lower) {
        // With 5 classes over bounds 0 to 10, a value of 7 has place 3.5 and falls in class 4. A
        // value of 10 has place 5, which would give class 6, so the clamp below brings it back to
        // 5. Limiting the place before the cast keeps far outlying values within the integer
        // range.
        const double place = std::clamp(static_cast<double>(nk) * (x[p] - lower) / (upper - lower),
                                        0.0, static_cast<double>(nk));
        c = static_cast<int32_t>(place) + 1;
      }
      c = std::clamp(c, 1, static_cast<int32_t>(nk));
      run_class[j * np + p] = c;
    }
    table[3 * j] = static_cast<double>(gof);
    if (gof_min > static_cast<double>(gof)) {
      gof_min = static_cast<double>(gof);
      best = x;
      best_run = static_cast<int32_t>(j + 1);
    }
    cal_work_file_1.write(criterion_record(), static_cast<int32_t>(j + 1), 0,
                          std::span<const double>(x), gof);
  }
  cal_work_file_1.end_here();
  if (best_run > 0) {
    cal_bestpar_file.write(set_record(), best_run, std::span<const double>(best));
  } else if (nr == 0) {
    cal_bestpar_file.empty();  // no run: no best set of this call
  }
  // Needs the final lowest criterion, hence a loop of its own. The best run gets weight 1 and a
  // run 2 above it about 0.135. Subtracting before the exponential keeps large criteria from
  // turning every weight into 0.
  for (std::size_t j = 0; j < nr; ++j) table[3 * j + 1] = std::exp(gof_min - table[3 * j]);
  // The runs in each run's class of each parameter, counted over the sorted
  // classes of the runs: the counts are held per run, not per class, so a
  // class count far above the runs takes no room for its empty classes.
  std::vector<int32_t> in_class(nr * np, 0);
  std::vector<int32_t> sorted(nr, 0);
  for (std::size_t p = 0; p < np; ++p) {
    for (std::size_t j = 0; j < nr; ++j) sorted[j] = run_class[j * np + p];
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t j = 0; j < nr; ++j) {
      // The width of the equal range is the number of runs sharing this class: for classes 2, 1,
      // 2, 3 a run in class 2 gets 2. Each run finds at least itself, so the division below never
      // meets a count of 0.
      const auto same = std::equal_range(sorted.begin(), sorted.end(), run_class[j * np + p]);
      in_class[j * np + p] = static_cast<int32_t>(same.second - same.first);
    }
  }
  // Density of the sampling around each run: the geometric mean over the
  // parameters of (even share of a class) / (runs in the run's class), in
  // 8 bytes, so that many parameters neither under- nor overflow.
  const double even_share = static_cast<double>(static_cast<float>(nr) / static_cast<float>(nk));
  for (std::size_t j = 0; j < nr; ++j) {
    double log_sum = 0.0;
    for (std::size_t p = 0; p < np; ++p) {
      const int32_t n = in_class[j * np + p];
      log_sum += std::log(even_share / static_cast<double>(n));
    }
    const float d = np > 0 ? static_cast<float>(std::exp(log_sum / static_cast<double>(np))) : 1.0f;
    table[3 * j + 2] = static_cast<double>(d);
  }
  // The total of weight times density scales the shares below, so that they add up to about 1 over
  // all runs.
  float sum = 0.0f;
  for (std::size_t j = 0; j < nr; ++j)
    sum = static_cast<float>(static_cast<double>(sum) + table[3 * j + 1] * table[3 * j + 2]);
  sort_runs_by_criterion(table, index, runs);
  float share = 0.0f;
  limit = nr > 0 ? table[3 * (nr - 1)] : gof_min;  // a share that never passes: the last run
  for (std::size_t j = 0; j < nr; ++j) {
    // Written before the test, so the table file ends with the run that sets the limit; runs
    // ranked after it are not listed.
    cal_bayes_table_file.write(table_record, static_cast<int32_t>(j + 1), index[j],
                               std::span<const double>(&table[3 * j], 3));
    share = static_cast<float>(static_cast<double>(share) +
                               table[3 * j + 1] * table[3 * j + 2] / static_cast<double>(sum));
    // With shares of 0.5, 0.3 and 0.16 at the 0.95 level, the sum passes at the third run with
    // 0.96, and that run's criterion becomes the limit.
    if (share > level_share) {
      limit = table[3 * j];
      break;
    }
  }
}

const Layout<Run<Real>> value_record("(5X,100E12.5)");
const Layout<Run<Real>> fixed_value_record("(5X,100F12.5)");

// Callers start lo high and hi low, so that the first values taken in set both ends. A NaN
// compares false both times and leaves the range as it was.
void widen_ranges(std::vector<double>& lo, std::vector<double>& hi,
                  const std::vector<double>& values) {
  for (std::size_t k = 0; k < lo.size(); ++k) {
    lo[k] = std::min(lo[k], values[k]);
    hi[k] = std::max(hi[k], values[k]);
  }
}

void write_selected_space_statistics(
    int32_t npar, double limit, int32_t kept, const std::vector<double>& bounds,
    const std::vector<double>& par_min, const std::vector<double>& par_max,
    const std::vector<double>& of_min, const std::vector<double>& of_max,
    const std::vector<double>& resp_min, const std::vector<double>& resp_max,
    const std::vector<double>& all_resp_min, const std::vector<double>& all_resp_max) {
  CalibrationFile& report = cal_report_file;
  const std::size_t np = par_min.size();
  const std::size_t nr = resp_min.size();
  std::vector<double> par_pct(np, 0.0);
  for (std::size_t p = 0; p < np; ++p) {
    // Selected values from 2 to 5 within bounds of 0 to 10 span 30 %.
    const double range = bounds[2 * p + 1] - bounds[2 * p];
    // A parameter with equal bounds spans none of its range.
    par_pct[p] = range > 0.0 ? (par_max[p] - par_min[p]) * 100.0 / range : 0.0;
  }
  std::vector<double> resp_pct(nr, 0.0);
  for (std::size_t r = 0; r < nr; ++r) {
    const double range = all_resp_max[r] - all_resp_min[r];
    // A response that hardly varies over all runs keeps 0 %, since dividing by such a small range
    // would give a meaningless percentage.
    if (static_cast<float>(range) > 1.0e-6f)
      resp_pct[r] = (resp_max[r] - resp_min[r]) * 100.0 / range;
  }
  auto vector_line = [&](const char* label, const std::vector<double>& v,
                         const Layout<Run<Real>>& f) {
    report.write_list(label);
    report.write(f, std::span<const double>(v));
  };
  report.write_list(" Number of free parameters = ", npar);
  report.write_list(" Limit on global objective function = ", limit);
  report.write_list(" number of selections", kept);
  console_output().write_list(" number of selections", kept);
  report.write_empty_line();
  vector_line("minimum parameter values", par_min, value_record);
  vector_line("maximum parameter values", par_max, value_record);
  vector_line("percentage of range ", par_pct, fixed_value_record);
  report.write_empty_line();
  vector_line("mimimum objective function values", of_min, value_record);
  vector_line("maximum objective function values", of_max, value_record);
  report.write_empty_line();
  vector_line("minimum output values", resp_min, value_record);
  vector_line("maximum output values", resp_max, value_record);
  vector_line("percentage of range", resp_pct, fixed_value_record);
}

// The objective records are read with m values by the threshold step and with nof values here, and
// the observation total reported covers nof entries of nobs.
void run_uncertainty_analysis(int32_t nof, int32_t m, int32_t npar, int32_t runs, int32_t statistic,
                              int32_t level, const std::vector<double>& bounds,
                              int32_t& total_observations, std::vector<double>& lowest,
                              const std::vector<int32_t>& nobs, int32_t classes, int32_t nresp) {
  CalibrationFile& report = cal_report_file;
  report.write_empty_line();
  report.write_empty_line();
  report.write_list("*** UNCERTAINTY ANALYSIS RESULT ***");
  report.write_empty_line();
  total_observations = 0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(nof); ++k) total_observations += nobs[k];
  double limit = 0.0;
  double gof_min = 0.0;
  if (statistic == 1) {
    report.write_list("Results using Xi squared statistics");
    compute_chi_square_threshold(lowest, nobs, npar, m, level, runs, limit, gof_min);
  } else if (statistic == 2) {
    report.write_list("Results using Bayesian statistics");
    compute_bayesian_threshold(classes, lowest, nobs, npar, m, level, runs, limit, gof_min, bounds);
  }
  const std::size_t no = static_cast<std::size_t>(nof);
  const std::size_t nr = static_cast<std::size_t>(std::max(nresp, 0));
  const std::size_t np = static_cast<std::size_t>(npar);
  std::vector<double> of_min(no, 1.0e20), of_max(no, -1.0e20);
  std::vector<double> sel_of_min(no, 1.0e20), sel_of_max(no, -1.0e20);
  std::vector<double> resp_min(nr, 1.0e20), resp_max(nr, 0.0);
  std::vector<double> sel_resp_min(nr, 1.0e20), sel_resp_max(nr, 0.0);
  std::vector<double> sel_par_min(np), sel_par_max(np);
  // The selected range starts reversed, with the upper bound as minimum and the lower as maximum,
  // so that the first kept run within the bounds sets both ends.
  for (std::size_t p = 0; p < np; ++p) {
    sel_par_min[p] = bounds[2 * p + 1];
    sel_par_max[p] = bounds[2 * p];
  }
  // Must follow the threshold step, which derives its variances from the incoming values.
  lowest.assign(no, 1.0e20);
  console_output().write_list("objective function limit", limit);

  cal_resp_file.rewind();
  cal_objf_file.rewind();
  cal_work_file_1.rewind();
  // The result files hold this call's selection only.
  cal_goodpar_file.empty();
  cal_goodresp_file.empty();
  cal_goodobjf_file.empty();
  cal_objf_file.skip_lines(1);
  // Skips the two five-column integers that precede the parameters in the criterion file.
  static const Format criterion_reader("(10X,100E12.5)");
  std::vector<double> of(no, 0.0);
  // One place more than the parameters, for the criterion that ends each record.
  std::vector<double> x(np + 1, 0.0);
  std::vector<double> resp(nr, 0.0);
  int32_t kept = 0;
  // The 1 % allowance also absorbs the rounding of criteria stored as text: with a limit of 50,
  // runs up to about 50.5 are kept.
  const double slack = static_cast<double>(1.01f);
  for (int32_t j = 1; j <= runs; ++j) {
    cal_objf_file.read_fixed(run_record_reader(), std::span<double>(of));
    cal_work_file_1.read_fixed(criterion_reader, std::span<double>(x));
    const double gof = static_cast<double>(static_cast<float>(x[np]));
    bool have_responses = false;
    if (nr > 0) {
      have_responses = cal_resp_file.try_read_fixed(run_record_reader(), std::span<double>(resp)) ==
                       ReadStatus::ok;
    } else {
      // With no responses to read, the file is still advanced by one record per run.
      have_responses = cal_resp_file.try_skip_lines(1) == ReadStatus::ok;
    }
    if (have_responses) {
      widen_ranges(resp_min, resp_max, resp);
    }
    // Done before the selection test, because these ranges and the returned lowest values cover
    // all runs.
    widen_ranges(of_min, of_max, of);
    // A limit of 0 (a run matching its observations) keeps the runs whose
    // criterion is 0.
    const bool keep = limit > 0.0 ? gof / limit <= slack : gof <= 0.0;
    if (!keep) continue;
    // x also holds the criterion, but the range vectors have one entry per parameter, so it is
    // left out.
    widen_ranges(sel_par_min, sel_par_max, x);
    widen_ranges(sel_of_min, sel_of_max, of);
    cal_goodobjf_file.write(set_record(), j, std::span<const double>(of));
    // The span stops after the parameters, which keeps the criterion out of the record.
    cal_goodpar_file.write(set_record(), j, std::span<const double>(x.data(), np));
    if (nr > 0) {
      cal_goodresp_file.write(set_record(), j, std::span<const double>(resp));
      widen_ranges(sel_resp_min, sel_resp_max, resp);
    }
    ++kept;
  }
  // Hands back the minima over all runs read, not just the kept ones; with no runs they stay at
  // 1.0e20.
  lowest = of_min;
  auto vector_line = [&](const char* label, const std::vector<double>& v,
                         const Layout<Run<Real>>& f) {
    report.write_list(label);
    report.write(f, std::span<const double>(v));
  };
  report.write_list("*****statistics of the entire space*****");
  report.write_list("minimum global objective function", gof_min);
  report.write_list("total number of runs = ", runs);
  vector_line("minimum objective functions", of_min, value_record);
  vector_line("maximum objective function values", of_max, value_record);
  report.write_empty_line();
  vector_line("minimum output values", resp_min, value_record);
  vector_line("maximum output values", resp_max, value_record);
  report.write_empty_line();
  report.write_list("*****statistics of selected space  *****");
  if (level == 1) report.write_list("90% probability uncertainty analysis");
  if (level == 2) report.write_list("95% probability uncertainty analysis");
  if (level == 3) report.write_list("97.5% probability uncertainty analysis");
  report.write_list(" Total number of observations = ", total_observations);
  // The response ranges over all runs go in last, as the base for the percentages of the selected
  // ones.
  write_selected_space_statistics(npar, limit, kept, bounds, sel_par_min, sel_par_max, sel_of_min,
                                  sel_of_max, sel_resp_min, sel_resp_max, resp_min, resp_max);
}

}  // namespace molv
