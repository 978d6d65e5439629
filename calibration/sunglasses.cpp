/*
 * Runs a parameter search, or takes up the run files of an earlier one, and then narrows its runs
 * to those near a criterion limit derived from their biases. The inputs are read first into the
 * shared calibration_inputs; the mode functions later open the result files, report the inputs,
 * search or analyse again, and make the selection. The selection gets the runs through the
 * calibration files, which it rewinds and reads run by run, so it must come after the search and
 * before the files are closed.
 */
#include "calibration/sunglasses.hpp"

#include <algorithm>
#include <cfloat>
#include <span>
#include <string>

#include "calibration/calibration_inputs.hpp"
#include "calibration/calibration_roles.hpp"
#include "calibration/counted_noun.hpp"
#include "calibration/objective_functions.hpp"
#include "calibration/parameter_change_file.hpp"
#include "calibration/parameter_changes.hpp"
#include "calibration/sce_controls.hpp"
#include "calibration/sce_search.hpp"
#include "calibration/series_definitions.hpp"
#include "calibration/uncertainty_analysis.hpp"
#include "common/input_error.hpp"
#include "common/text_output.hpp"
#include "input/input_warning.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// The 5 columns passed over are the place of the run number that set_record writes, so records of
// that layout read back as bare values.
const Format run_record_reader_f("(5X,100E12.5)");

const Format& run_record_reader() { return run_record_reader_f; }
const Layout<Int, Run<Real>> set_record_f("(I5,100E12.5)");

const auto& set_record() { return set_record_f; }

// The run files of an earlier search that mode 9 analyses again.
const EarlierSearchFiles earlier_sunglasses_search = {
    "sceobjf.out", "scepar.out", "respons.out", "sunglasbias.out",
    "mode 8 (the SUNGLASSES search) writes the runs of a search, which mode 9 analyses again"};

// The observation statistics of the objective functions, from the
// simulated series of the normal run.
struct ObservationStatistics {
  std::vector<int32_t> nobs;
  std::vector<double> means;
  std::vector<double> variances;
};

// A new search opens the search files for its own runs. A repeated analysis reopens them as
// inputs, so sunglasbias.out must not be opened again further down. The Bayes table is opened and
// emptied only when it is not open yet; one already in use is left as it is.
void open_sunglasses_files(bool rerun_analysis) {
  cal_report_file.open("sunglasses.out");
  if (rerun_analysis) {
    // Read, not written: the files of the earlier search.
    reopen_earlier_search(earlier_sunglasses_search, calibration_inputs.response_count);
  } else {
    cal_objf_file.open("sceobjf.out");
    cal_resp_file.open("respons.out");
    cal_par_file.open("scepar.out");
  }
  cal_work_file_1.open("sceparobj.dat");
  cal_work_file_2.open("scegoc.out");
  cal_bestpar_file.open("bestpar.out");
  cal_goodresp_file.open("paruncbias.out");
  cal_goodpar_file.open("pargoodpar.out");
  cal_goodobjf_file.open("paruncobjf.out");
  if (!rerun_analysis) cal_bias_file.open("sunglasbias.out");
  cal_sg_resp_file.open("sunglasuncbias.out");
  cal_sg_objf_file.open("sunglasuncobjf.out");
  if (!cal_bayes_table_file.is_open()) {
    cal_bayes_table_file.open("sunglasbayes.out");
    cal_bayes_table_file.empty();
  }
}

// The echo of the inputs kept, then the observation statistics, the
// observations of the criterion checked.
void report_sunglasses_inputs(ObservationStatistics& st, int32_t npar) {
  CalibrationInputs& in = calibration_inputs;
  write_changepar_echo(in.table);
  describe_objective_and_response_definitions(in.defs);
  report_sce_controls(in.sce);
  // Fills st, which the checks below and later the search or the analysis read. Only the first
  // criterion_count functions enter the criterion, so only these must have observations.
  compute_observation_statistics(st.nobs, in.defs.objective, st.means, st.variances);
  int32_t criterion_obs = 0;
  for (int32_t k = 0; k < in.sce.criterion_count; ++k) {
    if (st.nobs[static_cast<std::size_t>(k)] < 1)
      raise_input_error(cal_objmet_file.name(), k + 1, std::to_string(k + 1),
                        "an objective function of the criterion has no observations");
    criterion_obs += st.nobs[static_cast<std::size_t>(k)];
  }
  // With 5 parameters, 5 observations in the criterion are refused and 6 are accepted.
  if (in.sce.statistic == 1 && criterion_obs <= npar)
    raise_input_error(cal_objmet_file.name(), 0, std::to_string(criterion_obs),
                      "the chi-squared statistic needs more observations than the " +
                          counted_noun(npar, "parameter", "parameters"));
  CalibrationFile& report = cal_report_file;
  report.write_list("# observations |average   |variance    ");
  for (std::size_t k = 0; k < st.nobs.size(); ++k)
    report.write_list(static_cast<int32_t>(k + 1), st.nobs[k], st.means[k], st.variances[k]);
  report.write_empty_line();
  report.write_list("*** AUTOCALIBRATION SUCCESSFULLY ENDED ***");
  report.write_empty_line();
}

}  // namespace

namespace {

// A line of limits; its objective function is checked against the count
// of "objmet.dat".
constexpr FieldRange bias_limit_fields[] = {
    fixed_field(0, 1, 5,
                "the objective function whose limits the line gives, its line of objmet.dat",
                {-FLT_MAX, FLT_MAX,
                 "a whole number from 1 to the number of objective functions of objmet.dat", true}),
    fixed_field(0, 6, 10,
                "the lower limit of the objective function's percent bias, % (a value that cannot "
                "be read: the limit of an earlier line, or 0, kept, with a warning in the report)",
                value_range::any),
    fixed_field(0, 16, 10,
                "the upper limit of the objective function's percent bias, % (a value that cannot "
                "be read: the limit of an earlier line, or 0, kept, with a warning in the report)",
                value_range::any),
};

}  // namespace

std::span<const FieldRange> bias_limit_file_ranges() { return bias_limit_fields; }

// Each line is read twice: first its number alone, so that a wrong number is refused before it is
// used as an index, then the whole line straight into the places of that function. A function
// without a line, or a file that is not open, leaves the limits at 0 and 0. When two lines name
// one function, the later one overwrites what can be read from it.
void read_bias_limits(int32_t nobj, BiasLimits& limits) {
  CalibrationFile& f = cal_bias_limit_file;
  limits.lower.assign(static_cast<std::size_t>(nobj), 0.0);
  limits.upper.assign(static_cast<std::size_t>(nobj), 0.0);
  limits.unreadable_lines.clear();
  if (!f.is_open()) return;
  f.rewind();
  static const Format number_layout("(I5)");
  static const Format line_layout("(I5,2F10.3)");
  for (;;) {
    int32_t k = 0;
    const ReadStatus s = f.try_read_fixed(number_layout, k);
    if (s == ReadStatus::end_of_file) break;
    f.require(s);
    const int32_t at = f.line_number();
    if (k < 1 || k > nobj)
      raise_input_error(f.name(), at, std::to_string(k),
                        "the objective function number must be 1 to " + std::to_string(nobj));
    f.rewind();
    f.skip_lines(at - 1);
    double& lo = limits.lower[static_cast<std::size_t>(k - 1)];
    double& hi = limits.upper[static_cast<std::size_t>(k - 1)];
    // The limits before a bad field are taken, the others kept.
    if (f.try_read_fixed(line_layout, k, lo, hi) == ReadStatus::bad_value)
      limits.unreadable_lines.push_back(at);
  }
}

namespace {

// select_sunglasses_sets empties the file that cal_goodpar_file is open on, so both modes call
// this first; otherwise pargoodpar.out would lose its contents.
void switch_to_sunglasses_good_sets() {
  cal_goodpar_file.close();
  cal_goodpar_file.open("SGgoodpar.out");
}

}  // namespace

// Each pass carries the largest remaining value to its final place, so the compared range shrinks
// by one. The strict comparison leaves equal values in order. Positions count from 1: {3, 1, 2}
// becomes {1, 2, 3} with index {2, 3, 1}. With n of 0 or below, both vectors stay as they are.
void sort_ascending_with_index(std::vector<double>& values, std::vector<int32_t>& index,
                               int32_t n) {
  if (n <= 0) return;
  index.resize(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) index[static_cast<std::size_t>(i)] = i + 1;
  for (int32_t p = 1; p <= n; ++p) {
    for (int32_t j = 0; j + 1 < n - p + 1; ++j) {
      const std::size_t a = static_cast<std::size_t>(j);
      if (values[a] > values[a + 1]) {
        std::swap(values[a], values[a + 1]);
        std::swap(index[a], index[a + 1]);
      }
    }
  }
}

const Layout<Run<Real>> vector_record("(5X,100E12.5)");
const Layout<Run<Real>> fixed_record("(5X,100F12.5)");

// Works in two passes. The first takes the runs from the lowest criterion up and widens the bias
// ranges until every objective function has gone below its lower and above its upper limit; the
// criterion reached there becomes the limit. The second rereads the files in run order and writes
// out the runs up to about 1 percent above it. Without a limit, the bias ranges are reported and
// the result files stay empty.
void select_sunglasses_sets(int32_t nobj, int32_t npar, int32_t runs,
                            const std::vector<double>& bounds, const std::vector<int32_t>& nobs,
                            int32_t nresp, const BiasLimits& limits) {
  CalibrationFile& report = cal_report_file;
  for (int32_t at : limits.unreadable_lines)
    report.write_line(compose_input_warning(cal_bias_limit_file.name(), at, "",
                                            "a bias limit cannot be read; the earlier limit is "
                                            "kept"));
  const std::vector<double>& lower_limit = limits.lower;
  const std::vector<double>& upper_limit = limits.upper;
  report.write_empty_line();
  report.write_empty_line();
  report.write_list("*** UNCERTAINTY ANALYSIS RESULT ***");
  report.write_empty_line();
  report.write_list("Results using SUNGLASSES");
  // The result files hold this selection only, also after a failed one.
  cal_sg_objf_file.empty();
  cal_goodpar_file.empty();
  cal_sg_resp_file.empty();

  const std::size_t no = static_cast<std::size_t>(nobj);
  const std::size_t np = static_cast<std::size_t>(npar);
  const std::size_t nr = static_cast<std::size_t>(std::max(nresp, 0));
  const std::size_t n = static_cast<std::size_t>(std::max(runs, 0));
  static const Format criterion_reader("(10X,100E12.5)");
  std::vector<double> crit(n, 0.0);
  // A record holds the npar parameters and then the criterion, hence the extra place and row[np].
  std::vector<double> row(np + 1, 0.0);
  cal_work_file_1.rewind();
  for (std::size_t i = 0; i < n; ++i) {
    cal_work_file_1.read_fixed(criterion_reader, std::span<double>(row));
    crit[i] = row[np];
  }
  // The biases of runs 0..N, held in memory.
  std::vector<double> bias((n + 1) * no, 0.0);
  cal_bias_file.rewind();
  for (std::size_t r = 0; r <= n; ++r)
    cal_bias_file.read_fixed(run_record_reader(), std::span<double>(&bias[r * no], no));
  std::vector<int32_t> idx;
  // idx holds run numbers from 1, which fit the bias rows directly because row 0 belongs to run 0.
  // crit is no longer in run order after this, so the second pass takes the criterion from the
  // file again.
  sort_ascending_with_index(crit, idx, runs);
  std::vector<double> bmax(no, -1.0e10), bmin(no, 1.0e10);
  std::vector<int32_t> covered(no, 0);
  std::size_t m = 0;
  bool selected_limit = false;
  // The ranges only widen and covered is never reset. With limits -10 and 10 and biases -4, 12 and
  // -15 in the order of the criterion, the range grows to -4..12 and then to -15..12, so the
  // function is covered at m = 3.
  for (m = 1; m <= n; ++m) {
    const std::size_t r = static_cast<std::size_t>(idx[m - 1]);
    for (std::size_t k = 0; k < no; ++k) {
      bmax[k] = std::max(bmax[k], bias[r * no + k]);
      bmin[k] = std::min(bmin[k], bias[r * no + k]);
      if (lower_limit[k] > bmin[k] && bmax[k] > upper_limit[k]) covered[k] = 1;
    }
    // The last run ends the loop before the test, so coverage that only this run completes counts
    // as no selection.
    if (m == n) break;
    if (std::all_of(covered.begin(), covered.end(), [](int32_t c) { return c == 1; })) {
      selected_limit = true;
      break;
    }
  }
  if (!selected_limit) {
    report.write_list("sunglasses couldnt make any selection");
    report.write_list("maximum biases");
    report.write(vector_record, std::span<const double>(bmax));
    report.write_list("minimum biases");
    report.write(vector_record, std::span<const double>(bmin));
    report.write_list(std::span<const int32_t>(covered));
    return;
  }
  const double limit = crit[m - 1];
  console_output().write_list("objective function limit", limit);
  report.write_list("objective function limit", limit);
  report.write_list("maximum biases");
  report.write_list(std::span<const double>(bmax));
  report.write_list("minimum biases");
  report.write_list(std::span<const double>(bmin));

  std::vector<double> par_min(np), par_max(np);
  // The ranges start crossed over, so the first kept value between the bounds sets both ends.
  for (std::size_t p = 0; p < np; ++p) {
    par_min[p] = bounds[2 * p + 1];
    par_max[p] = bounds[2 * p];
  }
  std::vector<double> of_min(no, 1.0e10), of_max(no, -1.0e10);
  std::vector<double> resp_min(nr, 1.0e10), resp_max(nr, -1.0e10);
  std::vector<double> all_min(nr, 1.0e10), all_max(nr, -1.0e10);
  std::vector<double> of(no, 0.0), resp(nr, 0.0);
  cal_objf_file.rewind();
  cal_objf_file.skip_lines(1);
  cal_work_file_1.rewind();
  cal_resp_file.rewind();
  int32_t kept = 0;
  const double slack = static_cast<double>(1.01f);
  for (std::size_t i = 1; i <= n; ++i) {
    // The files are read in every pass, also for runs then dropped, so that they stay at the same
    // run.
    cal_objf_file.read_fixed(run_record_reader(), std::span<double>(of));
    cal_work_file_1.read_fixed(criterion_reader, std::span<double>(row));
    const bool have_response =
        nr > 0 ? cal_resp_file.try_read_fixed(run_record_reader(), std::span<double>(resp)) ==
                     ReadStatus::ok
               : false;
    if (have_response) {
      // Done before the keep test: these ranges span every run with a readable response, resp_min
      // and resp_max the kept runs alone.
      widen_ranges(all_min, all_max, resp);
    }
    // With a limit of 200, a criterion of 201 gives the ratio 1.005 and is kept, while 203 gives
    // 1.015 and is dropped.
    const double q = static_cast<double>(static_cast<float>(row[np]));
    // A limit of 0 (runs matching their observations) keeps the runs of 0.
    const bool keep = limit > 0.0 ? q / limit <= slack : q <= 0.0;
    if (!keep) continue;
    widen_ranges(par_min, par_max, row);
    widen_ranges(of_min, of_max, of);
    const int32_t run = static_cast<int32_t>(i);
    cal_sg_objf_file.write(set_record(), run, std::span<const double>(of));
    cal_goodpar_file.write(set_record(), run, std::span<const double>(row.data(), np));
    if (nr > 0) {
      cal_sg_resp_file.write(set_record(), run, std::span<const double>(resp));
      widen_ranges(resp_min, resp_max, resp);
    }
    ++kept;
  }
  report.write_list("*****statistics of selected space  *****");
  report.write_list("       *****  SUNGLASSES *****");
  report.write_list(" Number of observations = ", std::span<const int32_t>(nobs));
  write_selected_space_statistics(npar, limit, kept, bounds, par_min, par_max, of_min, of_max,
                                  resp_min, resp_max, all_min, all_max);
}

// Mode 9 turns on the rerun side of the shared readers. The bias limit file must be opened before
// read_bias_limits, which would otherwise take it as absent and leave limits of 0.
void read_sunglasses_inputs(int32_t npar, int32_t nobj, int32_t nresp) {
  CalibrationInputs& in = calibration_inputs;
  const bool rerun_analysis = calibration_mode == 9;
  read_search_controls("sunglasses.in", rerun_analysis, npar, nobj, nresp, in);
  // The limits of the selection at the end; a missing file gives none.
  cal_bias_limit_file.open_if_exists("sunglasmet.in");
  read_bias_limits(nobj, in.bias_limits);
  read_search_observations(earlier_sunglasses_search, rerun_analysis, npar, nresp, in);
}

// The statistics must be filled before make_sce_search takes the counts and variances. The
// selection needs the run count the search returns; lowest and best are not used after it.
void run_sunglasses(int32_t npar, int32_t nobj, int32_t nresp) {
  CalibrationInputs& in = calibration_inputs;
  open_sunglasses_files(false);
  ObservationStatistics st;
  report_sunglasses_inputs(st, npar);
  const SceSearch s = make_sce_search(npar, nobj, nresp, scoring_mode::with_biases, in.sce,
                                      in.table, in.defs, st.nobs, st.variances);
  std::vector<double> lowest;
  double best = 0.0;
  const int32_t runs = run_sce_ua_optimiser(s, lowest, best);
  switch_to_sunglasses_good_sets();
  select_sunglasses_sets(nobj, npar, runs, in.table.bounds, st.nobs, nresp, in.bias_limits);
  close_calibration_files();
}

// Follows run_sunglasses with the uncertainty analysis in place of the search, so the run count
// comes from the inputs kept. lowest is a copy, which keeps the analysis from changing those
// inputs.
void rerun_sunglasses_uncertainty_analysis(int32_t npar, int32_t nobj, int32_t nresp) {
  CalibrationInputs& in = calibration_inputs;
  open_sunglasses_files(true);
  ObservationStatistics st;
  report_sunglasses_inputs(st, npar);
  // The runs of the earlier search, counted before the first day.
  std::vector<double> lowest = in.earlier.lowest;
  const int32_t runs = in.earlier.runs;
  int32_t total_obs = 0;
  run_uncertainty_analysis(nobj, in.sce.criterion_count, npar, runs, in.sce.statistic, in.sce.level,
                           in.table.bounds, total_obs, lowest, st.nobs, in.sce.class_count, nresp);
  switch_to_sunglasses_good_sets();
  select_sunglasses_sets(nobj, npar, runs, in.table.bounds, st.nobs, nresp, in.bias_limits);
  close_calibration_files();
}

}  // namespace molv
