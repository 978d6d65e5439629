/*
 * Scores the run made before the calibration, fills a population with random points, then in each
 * loop rescales the criterion, replaces the worst points, deals the population into complexes,
 * evolves sub-complexes and merges them back. Each new point adds one to the run count and can
 * reduce the shared lowest values, from which the next loop takes its criterion scale. Populations
 * must be sorted by criterion before they are dealt, sampled or reported, since a place stands for
 * a rank. The evaluator and the history of the best criterion belong to the process, not to one
 * search.
 */
#include "calibration/sce_search.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "calibration/calibration_roles.hpp"
#include "calibration/model_rerun.hpp"
#include "calibration/objective_functions.hpp"
#include "calibration/response_functions.hpp"
#include "calibration/sce_random.hpp"
#include "calibration/series_records.hpp"
#include "calibration/uncertainty_analysis.hpp"
#include "common/text_output.hpp"
#include "input/command_files.hpp"

namespace molv {

namespace {

// Shared by all searches of the process; while it is empty, evaluate_parameter_set runs the model.
PointEvaluator custom_evaluator;

// A lowest objective value of 0 would make the criterion scale 0.
constexpr double smallest_lowest_value = 1.0e-30;
// The single-precision 0.2 widened to double, about 0.200000003, so contracted points differ in
// their late digits from those a double 0.2 would give.
const double contraction_factor = static_cast<double>(0.2f);

// Criterion history of the best point over the last 20 loops, kept for the
// process.
std::array<double, 20> best_history{};

const Layout<Int, Run<Real>> set_record_f("(I5,100E12.5)");

const auto& set_record() { return set_record_f; }

// Criterion scale v(k) = L(k) / n(k) and its sum S.
struct CriterionScale {
  std::vector<double> v;
  double sum = 0.0;
};

// Lowest values of 50 and 20 over 100 and 10 observations give v = 0.5 and 2 and S = 2.5. A count
// of 0 is taken as 1, so v stays above 0 and criterion_of can divide by it.
CriterionScale criterion_scale(const std::vector<double>& lowest, const std::vector<int32_t>& nobs,
                               int32_t m) {
  CriterionScale c;
  c.v.resize(static_cast<std::size_t>(m));
  for (std::size_t k = 0; k < c.v.size(); ++k) {
    c.v[k] = std::max(lowest[k], smallest_lowest_value) / static_cast<double>(std::max(nobs[k], 1));
    c.sum += c.v[k];
  }
  return c;
}

// C is S times the sum of of(k) / (2 v(k)). With v = 0.5 and 2, scores of 60 and 20 give 2.5 * (60
// + 5) = 162.5. Two values of C can be compared only under the same scale. terms may be null;
// otherwise it needs one place per objective and receives the summands before the factor S.
double criterion_of(const CriterionScale& c, const double* of, std::vector<double>* terms) {
  double sum = 0.0;
  for (std::size_t k = 0; k < c.v.size(); ++k) {
    const double t = of[k] / (2.0 * c.v[k]);
    if (terms) (*terms)[k] = t;
    sum += t;
  }
  return c.sum * sum;
}

const Layout<Int, Run<Real>> criterion_record_f("(I5,41E12.5)");

// The record holds the summand of each objective, then C itself as the last value.
void write_criterion_record(int32_t run, const CriterionScale& c, const double* of) {
  std::vector<double> terms(c.v.size(), 0.0);
  const double crit = criterion_of(c, of, &terms);
  terms.push_back(crit);
  cal_work_file_2.write(criterion_record_f, run, std::span<const double>(terms));
}

// Nash-Sutcliffe efficiency 1 - L / n / var of an objective function. It
// is undefined without observations or where they do not vary (a variance
// of 0): taken as 0.
bool efficiency_defined(int32_t n, double variance) { return n >= 1 && variance > 0.0; }
// A lowest value of 20 over 10 observations with variance 4 gives 1 - 2 / 4 = 0.5.
double efficiency(double lowest, int32_t n, double variance) {
  if (!efficiency_defined(n, variance)) return 0.0;
  return 1.0 - lowest / static_cast<double>(n) / variance;
}

struct Population {
  int32_t npar = 0;
  int32_t m = 0;
  std::vector<double> x;  // point i, parameter j at i * npar + j
  std::vector<double> f;  // point i, objective k at i * m + k
  std::vector<double> c;
  std::vector<int32_t> id;
  // The pointer holds only until the next resize, and i must be an existing place.
  double* point(int32_t i) {
    return &x[static_cast<std::size_t>(i) * static_cast<std::size_t>(npar)];
  }
  double* scores(int32_t i) {
    return &f[static_cast<std::size_t>(i) * static_cast<std::size_t>(m)];
  }
  // Discards all points by setting their values back to 0. npar and m must be set before, because
  // they fix the lengths of x and f.
  void resize(int32_t n) {
    const std::size_t k = static_cast<std::size_t>(n);
    x.assign(k * static_cast<std::size_t>(npar), 0.0);
    f.assign(k * static_cast<std::size_t>(m), 0.0);
    c.assign(k, 0.0);
    id.assign(k, 0);
  }
};

// Point i of one population (parameters, scores, criterion and run number)
// into place j of another of the same dimensions.
void copy_point(Population& from, int32_t i, Population& to, int32_t j) {
  std::copy(from.point(i), from.point(i) + to.npar, to.point(j));
  std::copy(from.scores(i), from.scores(i) + to.m, to.scores(j));
  to.c[static_cast<std::size_t>(j)] = from.c[static_cast<std::size_t>(i)];
  to.id[static_cast<std::size_t>(j)] = from.id[static_cast<std::size_t>(i)];
}

// Sorts the first n points by criterion, ascending.
void sort_population(Population& p, int32_t n) {
  std::vector<int32_t> idx;
  std::vector<double> c(p.c.begin(), p.c.begin() + n);
  sort_index_heap(n, c, idx);
  // The copy is needed because places in p are overwritten while points are still to be read from
  // their old places. Points from place n on are left alone.
  Population old = p;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t from = idx[static_cast<std::size_t>(i)] - 1;
    copy_point(old, from, p, i);
  }
}

// Place 0 is taken as the best, so the population must be sorted first. The rewind makes each call
// write from the start of the file instead of after the set written before.
void write_best_set(const Population& pop) {
  cal_bestpar_file.rewind();
  cal_bestpar_file.write(set_record(), pop.id[0],
                         std::span<const double>(pop.x.data(), static_cast<std::size_t>(pop.npar)));
}

const Layout<> head("(/1X,'LOOP',1X,'TRIALS',1X,'COMPLXS',2X,'PAR RNG')");

const Layout<Int, Int, Int, Real> loop_row("(I5,1X,I5,3X,I5,G10.3)");

void write_loop_line(int32_t loop, int32_t runs, int32_t complexes, double spread) {
  cal_report_file.write(head);
  cal_report_file.write(loop_row, loop, runs, complexes, spread);
}

// Evaluation of one new point (steps A to C of the evolution): the run, the
// lowest values and the criterion record; returns C.
double evaluate_new_point(const SceSearch& s, const std::vector<double>& y, int32_t& runs,
                          const CriterionScale& scale, std::vector<double>& lowest,
                          std::vector<double>& of) {
  // Counted before the run, because the records and the id of the point carry this number.
  ++runs;
  evaluate_parameter_set(s, y, runs, of);
  const int32_t m = s.controls.criterion_count;
  // Only lowest moves here. The scale stays that of the current loop, so that C of the new point
  // can be compared with the points already rated.
  for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k)
    lowest[k] = std::min(lowest[k], of[k]);
  write_criterion_record(runs, scale, of.data());
  return criterion_of(scale, of.data(), nullptr);
}

// The competitive evolution of a sub-complex of p points (sorted by
// criterion): reflection, half reflection, contraction and the last resort.
void evolve_sub_complex(const SceSearch& s, Population& sub, int32_t p, int32_t& runs,
                        const CriterionScale& scale, std::vector<double>& lowest) {
  const int32_t npar = s.npar;
  const int32_t m = s.controls.criterion_count;
  const std::size_t np = static_cast<std::size_t>(npar);
  std::vector<double> lower(np), upper(np);
  for (std::size_t j = 0; j < np; ++j) {
    lower[j] = s.bounds[2 * j];
    upper[j] = s.bounds[2 * j + 1];
  }
  std::vector<double> ce(np, 0.0), w(np), y(np);
  for (std::size_t j = 0; j < np; ++j) {
    // The centroid ce leaves out the worst point, which the sort has put at place p - 1. p must be
    // at least 2 for the division.
    for (int32_t i = 0; i < p - 1; ++i) ce[j] += sub.point(i)[j];
    ce[j] /= static_cast<double>(p - 1);
    w[j] = sub.point(p - 1)[j];
  }
  const double fw = sub.c[static_cast<std::size_t>(p - 1)];
  std::vector<double> of;
  // Takes y, of and runs as they stand at the call, so it has to follow directly on the evaluation
  // of y.
  auto replace = [&](double crit) {
    std::copy(y.begin(), y.end(), sub.point(p - 1));
    std::copy(of.begin(), of.begin() + m, sub.scores(p - 1));
    sub.c[static_cast<std::size_t>(p - 1)] = crit;
    sub.id[static_cast<std::size_t>(p - 1)] = runs;
  };
  bool half_outside = false;
  // a = 1 reflects the worst point through the centroid, a = 2 goes half as far beyond it. With ce
  // = 4 and w = 7 the trials are 1 and 2.5. A trial outside the bounds is moved onto them before
  // its run.
  for (int32_t a = 1; a <= 2; ++a) {
    for (std::size_t j = 0; j < np; ++j) y[j] = ce[j] + (ce[j] - w[j]) / static_cast<double>(a);
    const bool outside = check_bounds(npar, y, lower, upper) == 1;
    if (a == 2) half_outside = outside;
    if (outside) clamp_to_bounds(npar, y, lower, upper);
    const double crit = evaluate_new_point(s, y, runs, scale, lowest, of);
    // A tie also replaces the worst point, which lets the search move across flat parts of the
    // criterion.
    if (crit <= fw) {
      replace(crit);
      return;
    }
    // Leaves the sub-complex as it was; the trials that failed show only in the records and
    // perhaps in the lowest values.
    if (runs >= s.controls.max_runs) return;
  }
  // Lies a fifth of the way from the centroid to the worst point: ce = 4 and w = 7 give 4.6. It is
  // within the bounds when both of those are.
  for (std::size_t j = 0; j < np; ++j) y[j] = ce[j] - contraction_factor * (ce[j] - w[j]);
  double crit = evaluate_new_point(s, y, runs, scale, lowest, of);
  if (crit <= fw) {
    replace(crit);
    return;
  }
  if (runs >= s.controls.max_runs) return;
  if (half_outside) clamp_to_bounds(npar, y, lower, upper);
  crit = evaluate_new_point(s, y, runs, scale, lowest, of);
  // There is no comparison with fw here: once this step is reached the worst point gives way even
  // to a higher criterion.
  replace(crit);
}

}  // namespace

void set_point_evaluator(PointEvaluator evaluator) { custom_evaluator = std::move(evaluator); }

// bounds, nobs and variances are copied, so a later change to table.bounds does not reach the
// search, while table and defs are seen through pointers.
SceSearch make_sce_search(int32_t npar, int32_t nobj, int32_t nresp, int32_t mode_flag,
                          const SceControls& controls, const ParameterChangeTable& table,
                          CalibrationDefinitions& defs, const std::vector<int32_t>& nobs,
                          const std::vector<double>& variances) {
  SceSearch s;
  s.npar = npar;
  s.nobj = nobj;
  s.nresp = nresp;
  s.mode_flag = mode_flag;
  s.controls = controls;
  s.bounds = table.bounds;
  s.nobs = nobs;
  s.variances = variances;
  s.table = &table;
  s.defs = &defs;
  return s;
}

// Run 0 writes no parameter record, reruns nothing and computes no responses; it only scores the
// output already there. With a custom evaluator the parameter record is still written, but the run
// and its scoring are left to that function.
void evaluate_parameter_set(const SceSearch& s, const std::vector<double>& x, int32_t run_number,
                            std::vector<double>& objective_values) {
  if (run_number > 0) cal_par_file.write(set_record(), run_number, std::span<const double>(x));
  if (custom_evaluator) {
    custom_evaluator(x, run_number, objective_values);
    return;
  }
  if (run_number > 0) rerun_model(x, *s.table, run_number, 0);
  compute_objective_functions(objective_values, s.defs->objective, run_number, s.mode_flag);
  if (run_number > 0) {
    std::vector<double> responses;
    compute_response_functions(s.defs->threshold, s.defs->response, run_number, responses);
  }
}

// Builds a heap with the largest value on top, then moves the top behind the shrinking heap until
// one entry is left. idx holds positions counted from 1: a = 3, 1, 2 gives 2, 3, 1. a itself is
// not changed.
void sort_index_heap(int32_t n, const std::vector<double>& a, std::vector<int32_t>& idx) {
  idx.resize(static_cast<std::size_t>(std::max(n, 0)));
  for (int32_t i = 1; i <= n; ++i) idx[static_cast<std::size_t>(i - 1)] = i;
  // A single entry must leave here: r would drop from 1 to 0 below and miss the test that ends the
  // loop.
  if (n < 2) return;
  auto I = [&](int32_t k) -> int32_t& { return idx[static_cast<std::size_t>(k - 1)]; };
  auto A = [&](int32_t k) { return a[static_cast<std::size_t>(k - 1)]; };
  int32_t l = n / 2 + 1;
  int32_t r = n;
  for (;;) {
    int32_t t = 0;
    // While l is above 1 the heap is being built, from the last parent back to the root. After
    // that each pass lifts out the last entry to make room for the top.
    if (l > 1) {
      --l;
      t = I(l);
    } else {
      t = I(r);
      I(r) = I(1);
      --r;
      if (r == 1) {
        I(1) = t;
        return;
      }
    }
    const double q = A(t);
    int32_t i = l;
    int32_t j = 2 * l;
    // Sifts t down: the larger child moves up as long as it exceeds q. Setting j past r ends the
    // descent.
    while (j <= r) {
      if (j < r && A(I(j)) < A(I(j + 1))) ++j;
      if (q < A(I(j))) {
        I(i) = I(j);
        i = j;
        j = 2 * j;
      } else {
        j = r + 1;
      }
    }
    I(i) = t;
  }
}

void sort_integers_heap(int32_t n, std::vector<int32_t>& a) {
  // A double holds each int32_t exactly, so the detour through the index sort loses nothing.
  std::vector<double> v(a.begin(), a.begin() + std::max(n, 0));
  std::vector<int32_t> idx;
  sort_index_heap(n, v, idx);
  for (int32_t i = 0; i < n; ++i)
    a[static_cast<std::size_t>(i)] =
        static_cast<int32_t>(v[static_cast<std::size_t>(idx[static_cast<std::size_t>(i)] - 1)]);
}

// The spread is the geometric mean of each parameter's width over its range: ratios of 0.1 and
// 0.001 give 0.01. With no parameter counted the spread is 0 and flag is 1, so a population whose
// bounds are all equal counts as converged.
void compute_population_spread(int32_t n, int32_t npar, const std::vector<double>& x,
                               const std::vector<double>& range, double& spread, int32_t& flag) {
  double log_sum = 0.0;
  int32_t counted = 0;
  for (int32_t j = 0; j < npar; ++j) {
    // A parameter with equal bounds cannot spread; it does not count.
    if (!(range[static_cast<std::size_t>(j)] > 0.0)) continue;
    double lo = x[static_cast<std::size_t>(j)];
    double hi = lo;
    for (int32_t i = 0; i < n; ++i) {
      const double v = x[static_cast<std::size_t>(i) * static_cast<std::size_t>(npar) +
                         static_cast<std::size_t>(j)];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // The small term keeps the logarithm finite when all points agree in this parameter. Such a
    // parameter weighs heavily: beside a single other one with ratio 1 it brings the spread to
    // 1e-10, far below the limit.
    log_sum += std::log((hi - lo) / range[static_cast<std::size_t>(j)] + 1.0e-20);
    ++counted;
  }
  spread = counted > 0 ? std::exp(log_sum / static_cast<double>(counted)) : 0.0;
  flag = spread <= 0.001 ? 1 : 0;
}

const Layout<> enter(
    "(//2X,50('=')/2X,'ENTER THE SHUFFLED COMPLEX EVOLUTION',' GLOBAL SEARCH'/2X,50('='))");
const Layout<Int> results("(/1X,'RESULTS FOR LOOP ',I3/1X,22('-'))");

// finish passes the run limit, then the step, complex and loop at which it was reached, in the
// order of the integer fields.
const Layout<Int, Int, Int, Int> trials_limit_ending(
    "(//1X,'*** OPTIMIZATION SEARCH TERMINATED BECAUSE THE',' LIMIT ON THE MAXIMUM'/5X,"
    "'NUMBER OF TRIALS ',I5,' EXCEEDED.  SEARCH WAS STOPPED AT'/5X,'SUB-COMPLEX ',I3,' OF "
    "COMPLEX ',I3,' IN SHUFFLING LOOP ',I3,' ***')");
const Layout<Real, Int> criterion_ending(
    "(//1X,'*** OPTIMIZATION TERMINATED BECAUSE THE CRITERION',' VALUE HAS NOT CHANGED '/"
    "5X,F5.2,' PERCENT IN',I3,' SHUFFLING LOOPS ***')");
const Layout<Real> convergence_ending(
    "(//1X,'*** OPTIMIZATION TERMINATED BECAUSE THE POPULATION',' HAS CONVERGED INTO '/4X,"
    "F5.2,' PERCENT OF THE',' FEASIBLE SPACE ***')");

// Once the number of complexes is accepted, each way out goes through finish, which reads ending,
// the stop places and the first place of the population. These must be set, and the population
// sorted, before it is called.
int32_t run_sce_ua_optimiser(const SceSearch& s, std::vector<double>& lowest,
                             double& best_criterion) {
  const SceControls& ctl = s.controls;
  CalibrationFile& report = cal_report_file;
  TextOutput& console = console_output();
  // Outside 1 to 1319 complexes nothing is run, and lowest and best_criterion keep what the caller
  // put there.
  if (ctl.complexes <= 0 || ctl.complexes >= 1320) return 0;
  console.write_list(" ENTER THE SCEUA SUBROUTINE --- ");
  // The total of a long search before its first run: its limit (a loop's
  // fresh points may pass it by up to the number of complexes).
  console.write_list("WARNING: the search will run the model up to about ", ctl.max_runs,
                     " times!!!");
  const int32_t npar = s.npar;
  const int32_t m = ctl.criterion_count;
  const std::size_t np = static_cast<std::size_t>(npar);
  std::vector<std::array<double, 20>> history(static_cast<std::size_t>(m));
  for (auto& h : history) h.fill(0.0);
  std::vector<double> lower(np), upper(np), range(np), spread_one(np, 1.0);
  for (std::size_t j = 0; j < np; ++j) {
    lower[j] = s.bounds[2 * j];
    upper[j] = s.bounds[2 * j + 1];
    range[j] = upper[j] - lower[j];
  }
  // A negative seed makes the first draw restart the shared generator, so the same nonzero seed
  // repeats the same sequence. That draw then sets seed to 1.
  int32_t seed = -std::abs(ctl.seed);
  // 5 complexes of 11 points make a population of 55.
  int32_t npt = ctl.points_per_complex * ctl.complexes;
  const int32_t ngs = ctl.complexes;
  const int32_t npg = ctl.points_per_complex;
  const int32_t nps = ctl.points_per_subcomplex;
  report.write(enter);
  console.write_list(" ***  Evolution Loop Number ", 0);

  int32_t runs = 0;
  int32_t loop = 0;
  int32_t stop_step = 0;
  int32_t stop_complex = 0;
  int32_t stop_loop = 0;
  Population pop;
  pop.npar = npar;
  pop.m = m;
  enum class Ending { limit, criterion, convergence };
  Ending ending = Ending::limit;

  std::vector<double> of0;
  evaluate_parameter_set(s, {}, 0, of0);
  lowest.resize(static_cast<std::size_t>(s.nobj), 0.0);
  // The minima start from the scores of run 0, so a final lowest value cannot lie above that of
  // the run before the calibration.
  for (std::size_t k = 0; k < lowest.size(); ++k) lowest[k] = of0[k];
  // An undefined efficiency is marked in the report and, once per
  // objective function, warned of on the console, as an undefined percent
  // bias is.
  std::vector<char> warned(static_cast<std::size_t>(s.nobj), 0);
  // Objectives with a method other than 1 get no line, and without defs nothing is written.
  auto nash_lines = [&](const char* text) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(s.nobj); ++k) {
      if (!s.defs || s.defs->objective[k].method != 1) continue;
      const int32_t number = static_cast<int32_t>(k + 1);
      if (efficiency_defined(s.nobs[k], s.variances[k])) {
        report.write_list(text, number, "=", efficiency(lowest[k], s.nobs[k], s.variances[k]));
        continue;
      }
      const std::string why =
          s.nobs[k] < 1 ? "no observation pairs" : "the observed values do not vary";
      report.write_list(text, number, "=", 0.0, "undefined (" + why + "), taken as 0");
      if (warned[k]) continue;
      warned[k] = 1;
      write_calibration_warning(observed_data_file(s.defs->objective[k].location).name(),
                                why + ": the Nash-Sutcliffe efficiency of objective function " +
                                    std::to_string(number) + " is undefined and taken as 0");
    }
  };
  double spread = 0.0;
  int32_t converged = 0;
  // The stop places are still 0 when the limit is reached before the first loop.
  auto finish = [&]() {
    if (ending == Ending::limit) {
      report.write(trials_limit_ending, ctl.max_runs, stop_step, stop_complex, stop_loop);
    } else if (ending == Ending::criterion) {
      report.write(criterion_ending, ctl.required_change * 100.0, ctl.stop_loops);
    } else {
      report.write(convergence_ending, spread * 100.0);
    }
    // The population is still empty when the run limit is 0 or less: no set is written and the
    // criterion is given as 0.
    if (!pop.id.empty()) write_best_set(pop);
    best_criterion = pop.c.empty() ? 0.0 : pop.c[0];
    return runs;
  };
  if (runs >= ctl.max_runs) return finish();
  nash_lines("Initial Nash-Sutcliff efficiency of OF ");

  // The initial population.
  pop.resize(npt);
  std::vector<double> of;
  std::vector<double> xi;
  // A fresh random feasible point at place i of the population: one run,
  // its scores, and the lowest values so far.
  auto draw_random_point = [&](int32_t i) {
    ++runs;
    generate_feasible_point(npar, 1, seed, xi, lower, upper, spread_one, lower);
    std::copy(xi.begin(), xi.end(), pop.point(i));
    evaluate_parameter_set(s, xi, runs, of);
    for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k) {
      pop.scores(i)[k] = of[k];
      lowest[k] = std::min(lowest[k], of[k]);
    }
  };
  for (int32_t i = 0; i < npt; ++i) {
    draw_random_point(i);
    if (runs >= ctl.max_runs) {
      // Shrinks npt to the points really drawn: a limit of 30 runs leaves 30 of 55. The places
      // behind hold zeros, so the steps below must go by npt. The return on the run limit further
      // down keeps such a short population from being dealt into complexes.
      npt = i + 1;
      break;
    }
  }
  // Waits for the whole initial population, so that its points are all rated against the same
  // lowest values.
  CriterionScale scale = criterion_scale(lowest, s.nobs, m);
  write_criterion_record(0, scale, of0.data());
  for (int32_t i = 0; i < npt; ++i) {
    pop.c[static_cast<std::size_t>(i)] = criterion_of(scale, pop.scores(i), nullptr);
    // Equals the run number, because runs began at 0 and each point took one run.
    pop.id[static_cast<std::size_t>(i)] = i + 1;
    write_criterion_record(i + 1, scale, pop.scores(i));
  }
  sort_population(pop, npt);
  compute_population_spread(npt, npar, pop.x, range, spread, converged);
  write_best_set(pop);
  report.write(results, 0);
  report.write_list("best result corresponds to simulation", pop.id[0]);
  write_loop_line(0, runs, ngs, spread);
  nash_lines("Lowest Nash-Sutcliff efficiency of OF");
  int32_t total_obs = 0;
  run_uncertainty_analysis(s.nobj, m, npar, runs, ctl.statistic, ctl.level, s.bounds, total_obs,
                           lowest, s.nobs, ctl.class_count, s.nresp);
  // Tested before convergence, so a search that meets both reports the run limit.
  if (runs >= ctl.max_runs) return finish();
  if (converged == 1) {
    ending = Ending::convergence;
    return finish();
  }

  Population complex;
  complex.npar = npar;
  complex.m = m;
  Population sub;
  sub.npar = npar;
  sub.m = m;
  // Places within the complex, counted from 1.
  std::vector<int32_t> pos(static_cast<std::size_t>(nps));
  for (;;) {
    ++loop;
    console.write_list(" ***  Evolution Loop Number ", loop);
    // The loop before may have reduced the lowest values, so C is worked out anew for the whole
    // population; values from an older scale could not be ranked with new ones.
    scale = criterion_scale(lowest, s.nobs, m);
    for (int32_t i = 0; i < npt; ++i)
      pop.c[static_cast<std::size_t>(i)] = criterion_of(scale, pop.scores(i), nullptr);
    sort_population(pop, npt);
    // The NGS + 1 worst points give way to fresh random points.
    for (int32_t r = std::max(npt - ngs, 1); r <= npt; ++r) {
      const int32_t i = r - 1;
      draw_random_point(i);
      pop.c[static_cast<std::size_t>(i)] = criterion_of(scale, pop.scores(i), nullptr);
      pop.id[static_cast<std::size_t>(i)] = runs;
      write_criterion_record(runs, scale, pop.scores(i));
    }
    sort_population(pop, npt);
    bool limit_reached = false;
    for (int32_t g = 1; g <= ngs && !limit_reached; ++g) {
      // Members k = 1..NPG of complex g stand at places (k - 1) NGS + g.
      const int32_t members = npg;
      complex.resize(members);
      for (int32_t k = 0; k < members; ++k) {
        // With 5 complexes the second one takes places 1, 6, 11 and so on, counted from 0, so good
        // and poor points are spread over the complexes.
        const int32_t place = k * ngs + g - 1;
        copy_point(pop, place, complex, k);
      }
      for (int32_t step = 1; step <= ctl.steps_per_complex; ++step) {
        // A sub-complex as large as its complex takes all members in order, without using random
        // numbers.
        if (nps == npg) {
          for (int32_t k = 0; k < nps; ++k) pos[static_cast<std::size_t>(k)] = k + 1;
        } else {
          // Favours the better places by a falling linear weight. For 11 points a = 11.5: u = 0
          // gives place 1, u = 0.5 gives 1 + trunc(11.5 - sqrt(66.25)) = 4, and u just below 1
          // gives 11. Place 1 has a chance of 1/6, place 11 one of 1/66.
          auto draw_position = [&]() {
            const double u = draw_shuffled_lcg_uniform(seed);
            const double a = static_cast<double>(npg) + 0.5;
            return 1 + static_cast<int32_t>(
                           std::trunc(a - std::sqrt(a * a - static_cast<double>(npg) *
                                                                static_cast<double>(npg + 1) * u)));
          };
          pos[0] = draw_position();
          for (int32_t k = 1; k < nps; ++k) {
            int32_t candidate = 0;
            bool taken = true;
            // Draws again until the place is new, which can end only if the sub-complex is no
            // larger than the complex.
            while (taken) {
              candidate = draw_position();
              taken = std::find(pos.begin(), pos.begin() + k, candidate) != pos.begin() + k;
            }
            pos[static_cast<std::size_t>(k)] = candidate;
          }
          // The complex is sorted by criterion, so ascending places yield a sorted sub-complex.
          // evolve_sub_complex needs this, as it takes the last point for the worst.
          sort_integers_heap(nps, pos);
        }
        sub.resize(nps);
        for (int32_t k = 0; k < nps; ++k) {
          const int32_t from = pos[static_cast<std::size_t>(k)] - 1;
          copy_point(complex, from, sub, k);
        }
        evolve_sub_complex(s, sub, nps, runs, scale, lowest);
        // The points return to the places they came from, so the complex keeps its size and the
        // points not drawn are untouched.
        for (int32_t k = 0; k < nps; ++k) {
          const int32_t to = pos[static_cast<std::size_t>(k)] - 1;
          copy_point(sub, k, complex, to);
        }
        // Restores place as rank before the next step draws by it.
        sort_population(complex, members);
        // The break leaves only the steps: the complex is still written back below, so what it
        // gained before the limit is kept.
        if (runs >= ctl.max_runs) {
          stop_step = step;
          stop_complex = g;
          stop_loop = loop;
          limit_reached = true;
          break;
        }
      }
      // Uses the same places as the dealing; those of different complexes do not overlap, so the
      // order of writing back does not matter.
      for (int32_t k = 0; k < members; ++k) {
        const int32_t place = k * ngs + g - 1;
        copy_point(complex, k, pop, place);
      }
    }
    // Mixes the complexes again: the next loop deals from this common order. It also puts the best
    // point at place 0 for the lines below.
    sort_population(pop, npt);
    best_criterion = pop.c[0];
    compute_population_spread(npt, npar, pop.x, range, spread, converged);
    report.write_list("best result corresponds to simulation", pop.id[0]);
    write_loop_line(loop, runs, ngs, spread);
    nash_lines("Lowest Nash-Sutcliff efficiency of OF");
    run_uncertainty_analysis(s.nobj, m, npar, runs, ctl.statistic, ctl.level, s.bounds, total_obs,
                             lowest, s.nobs, ctl.class_count, s.nresp);
    write_best_set(pop);
    if (runs >= ctl.max_runs) {
      ending = Ending::limit;
      return finish();
    }
    // Stagnation of the best criterion and of the lowest values.
    best_history[19] = pop.c[0];
    // With stop_loops = 5 the test begins in loop 6, where best_history[14] holds the best
    // criterion of loop 1, five shifts old. stop_loops must not exceed 19, or back would leave the
    // array.
    if (loop > ctl.stop_loops) {
      // The change is taken relative to the mean of both values: 102 and 100 give 2 / 101, about
      // 0.0198, which passes a required change of 0.02. Two zeros count as unchanged, without a
      // division by 0.
      auto small_change = [&](double before, double now) {
        const double denominator = std::fabs(before + now) * 0.5;
        if (denominator == 0.0) return std::fabs(before - now) == 0.0;
        return std::fabs(before - now) / denominator < ctl.required_change;
      };
      const std::size_t back = static_cast<std::size_t>(19 - ctl.stop_loops);
      bool passed = small_change(best_history[back], best_history[19]);
      for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k) {
        history[k][19] = lowest[k];
        passed = passed && small_change(history[k][back], history[k][19]);
      }
      if (passed) {
        ending = Ending::criterion;
        return finish();
      }
    }
    // Ages the entries by one place; best_history[19] is written afresh in the next loop. Going
    // upwards matters, since each place must be read before it is overwritten.
    for (std::size_t l = 0; l < 19; ++l) {
      best_history[l] = best_history[l + 1];
      for (auto& h : history) h[l] = h[l + 1];
    }
    // Comes last, so the run limit or the stagnation is reported when it holds as well.
    if (converged == 1) {
      ending = Ending::convergence;
      return finish();
    }
  }
}

}  // namespace molv
