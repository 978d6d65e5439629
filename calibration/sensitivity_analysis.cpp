/*
 * Samples parameter sets by Latin hypercube with one-at-a-time changes, reruns the model once per
 * set and passes the outcome on for ranking. read_sensitivity_inputs must come first: it fills the
 * shared calibration_inputs and refuses unusable input before a rerun starts, and
 * run_sensitivity_analysis takes its controls, table and definitions from there. The sample
 * travels through "senspar.out", which is rewound and read back one set at a time, each set giving
 * one rerun and one round of scores. The analysis follows the last rerun and precedes the closing
 * of the files.
 */
#include "calibration/sensitivity_analysis.hpp"

#include <cfloat>
#include <span>
#include <string>
#include <vector>

#include "calibration/calibration_inputs.hpp"
#include "calibration/calibration_roles.hpp"
#include "calibration/counted_noun.hpp"
#include "calibration/lhoat_analysis.hpp"
#include "calibration/lhoat_sampling.hpp"
#include "calibration/model_rerun.hpp"
#include "calibration/objective_functions.hpp"
#include "calibration/parameter_change_file.hpp"
#include "calibration/parameter_changes.hpp"
#include "calibration/parameter_selection.hpp"
#include "calibration/response_functions.hpp"
#include "calibration/series_definitions.hpp"
#include "common/input_error.hpp"
#include "common/text_output.hpp"

namespace molv {

namespace {
constexpr int32_t default_lh_seed = 1969;
// The run numbers of the per-run records ("senspar.out", "sensobjf.out",
// "sensrespons.out") stand in 5 columns.
constexpr int64_t max_lh_oat_runs = 99999;

// The controls; the interval count is also held to the runs it asks for
// (read_sensitivity_inputs).
constexpr FieldRange fields[] = {
    free_form_field(
        1, "m, the number of Latin-hypercube intervals of each parameter",
        {1.0f, FLT_MAX,
         "a whole number, 1 or more, whose m (parameters + 1) runs are at most 99999", true}),
    free_form_field(2,
                    "f, the one-at-a-time change of each parameter, a fraction of its range "
                    "(0 or less, or above 0.5: 0.5 / m)",
                    value_range::any),
    free_form_field(3, "the seed of the random draws (0: 1969)", value_range::any_whole),
};
// Refers to the first entry of the table, so the check and the published ranges share one limit
// and one text; the interval count must stay the first entry.
constexpr const FieldRange& interval_field = fields[0];
}  // namespace

std::span<const FieldRange> sensitivity_control_file_ranges() { return fields; }

const Layout<> title("(10X,'sensitivity analysis inputs and results')");

// Expects cal_control_file to be open at its first line. The count is read and checked first,
// since the fallback for the step divides by it and a 0 has to be rejected before that.
void read_sensitivity_controls(double& step_fraction, int32_t& interval_count, int32_t& seed,
                               int32_t* interval_line) {
  CalibrationFile& in = cal_control_file;
  in.read_list(interval_count);
  // Taken before the next read moves the file to another line.
  if (interval_line != nullptr) *interval_line = in.line_number();
  // Without intervals there are no points, no chains and no runs.
  check_range(in.name(), interval_field, interval_count, 1, in.line_number());
  in.read_list(step_fraction);
  in.read_list(seed);
  if (seed == 0) seed = default_lh_seed;
  // A step of exactly 0.5 is kept. With 10 intervals, a step of 0 or 0.6 becomes 0.5 / 10 = 0.05,
  // computed in 4-byte precision and then widened, so the double carries the rounding of the
  // 4-byte value.
  if (step_fraction <= 0.0 || step_fraction > 0.5)
    step_fraction = static_cast<double>(0.5f / static_cast<float>(interval_count));
}

void report_sensitivity_controls(const double& step_fraction, const int32_t& interval_count,
                                 const int32_t& seed) {
  CalibrationFile& report = cal_report_file;
  console_output().write_list(" ENTER THE SENSITIVITY ANALYSIS SUBROUTINE --- ");
  const std::string equals(49, '=');
  report.write_list(equals);
  report.write(title);
  report.write_list(equals);
  report.write_list(equals);
  report.write_list("Control parameter are :");
  report.write_list("number of intervals in Latin Hypercube = ", interval_count);
  report.write_list(" parameter change for OAT  = ", step_fraction);
  report.write_list(" random seed number = ", seed);
  report.write_list(equals);
}

const Layout<Run<Text>> header("(13X,100A10)");

void read_sensitivity_inputs(int32_t npar, int32_t nobj, int32_t nresp) {
  CalibrationInputs& in = calibration_inputs;
  cal_control_file.open_existing("sensin.dat");
  int32_t interval_line = 0;
  read_sensitivity_controls(in.sensitivity.step_fraction, in.sensitivity.interval_count,
                            in.sensitivity.seed, &interval_line);
  cal_control_file.close();
  read_objective_and_response_definitions(nobj, nresp, in.defs);
  // 100 is also the repeat count in the formats of the name header and of the set record, so a
  // full set stays on one line.
  if (npar > max_lh_oat_parameters) {
    raise_input_error(cal_changepar_file.name(), 0, std::to_string(npar),
                      "the sensitivity analysis takes at most 100 parameters");
  }
  // One run per chain point, m (npar + 1) in all: the sample and the tables
  // of the analysis are sized by it.
  const int64_t m = in.sensitivity.interval_count;
  // Formed in 64 bits, because the interval count has no practical upper limit of its own and the
  // product could overflow 32. With 4 parameters, 19999 intervals give 99995 runs and pass; 20000
  // give 100000 and are refused.
  const int64_t runs = m * (static_cast<int64_t>(npar) + 1);
  if (runs > max_lh_oat_runs)
    raise_input_error(cal_control_file.name(), interval_line, std::to_string(m),
                      "the analysis would run the model " + std::to_string(runs) + " times (" +
                          counted_noun(m, "interval", "intervals") + " x (" +
                          counted_noun(npar, "parameter", "parameters") +
                          " + 1)): the run numbers of its per-run files hold at most " +
                          std::to_string(max_lh_oat_runs) + " runs");
  read_changepar(in.table, npar);
  check_parameter_units(in.table);
  check_parameter_selection(in.table);
  check_observed_series(in.defs.objective);
  check_response_series(in.defs.response);
}

void run_sensitivity_analysis(int32_t npar, int32_t nobj, int32_t nresp) {
  CalibrationInputs& in = calibration_inputs;
  const ParameterChangeTable& table = in.table;
  CalibrationDefinitions& defs = in.defs;
  // Paired with the names below by position; a file added to one list needs its name at the same
  // place in the other.
  CalibrationFile* const written[] = {&cal_report_file, &cal_objf_file,   &cal_par_file,
                                      &cal_resp_file,   &cal_result_file, &cal_work_file_1,
                                      &cal_work_file_2};
  const char* const names[] = {"sensout.out",    "sensobjf.out",  "senspar.out", "sensrespons.out",
                               "sensresult.out", "lathyppar.out", "oatpar.out"};
  for (std::size_t k = 0; k < std::size(written); ++k) {
    written[k]->open(names[k]);
    // Removes what an earlier run left, which could otherwise be read back as further sets or
    // remain behind shorter new output.
    written[k]->empty();
  }

  const double step = in.sensitivity.step_fraction;
  const int32_t m = in.sensitivity.interval_count;
  int32_t seed = in.sensitivity.seed;
  report_sensitivity_controls(step, m, seed);
  describe_objective_and_response_definitions(defs);
  write_changepar_echo(table);

  cal_result_file.write(header, std::span<const FixedText<10>>(table.name));

  sample_latin_hypercube(npar, m, seed, table.bounds, step);
  console_output().write_empty_line();
  // The product fits 32 bits because read_sensitivity_inputs has held the runs to 99999.
  console_output().write_list("WARNING: the program will run ", m * npar + m, " times!!!");
  console_output().write_empty_line();

  cal_par_file.rewind();
  static const Format set_record("(5X,100E12.5)");
  std::vector<double> set(static_cast<std::size_t>(npar), 0.0);
  std::vector<double> objective_values;
  std::vector<double> response_values;
  int32_t run = 0;
  for (;;) {
    // The end of the file ends the loop, not a run count, so the records of the sample decide how
    // many reruns there are; they are numbered from 1. A record that does not fit the layout is
    // raised by require before the model sees a half-read set.
    const ReadStatus s = cal_par_file.try_read_fixed(set_record, std::span<double>(set));
    if (s == ReadStatus::end_of_file) break;
    cal_par_file.require(s);
    ++run;
    rerun_model(set, table, run, 0);
    compute_objective_functions(objective_values, defs.objective, run, scoring_mode::values_only);
    if (nresp > 0) compute_response_functions(defs.threshold, defs.response, run, response_values);
  }

  analyse_lh_oat_sensitivity(m, npar, nobj, nresp, table.name);

  for (CalibrationFile* f : {&cal_control_file, &cal_report_file, &cal_objf_file, &cal_par_file,
                             &cal_resp_file, &cal_result_file, &cal_objmet_file,
                             &cal_responsmet_file, &cal_work_file_1, &cal_work_file_2})
    f->close();
}

}  // namespace molv
