/*
 * Runs a parameter search followed by the selection of good sets, or the selection alone on the
 * files of an earlier search. The inputs go first into the shared calibration_inputs, from which
 * both run functions work. A full run opens its files, reports and checks the inputs, searches,
 * selects, and closes the files before it reruns any set. That order matters because the reruns
 * read back the selection's output and use several of the same file objects under other names.
 */
#include "calibration/parasol.hpp"

#include <span>
#include <string>
#include <vector>

#include "calibration/calibration_inputs.hpp"
#include "calibration/calibration_roles.hpp"
#include "calibration/counted_noun.hpp"
#include "calibration/model_rerun.hpp"
#include "calibration/objective_functions.hpp"
#include "calibration/parameter_change_file.hpp"
#include "calibration/parameter_changes.hpp"
#include "calibration/parameter_set_records.hpp"
#include "calibration/response_functions.hpp"
#include "calibration/sce_controls.hpp"
#include "calibration/sce_search.hpp"
#include "calibration/series_definitions.hpp"
#include "calibration/series_records.hpp"
#include "calibration/uncertainty_analysis.hpp"
#include "common/input_error.hpp"
#include "common/text_output.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Checked in mode 3 only, by read_parasol_inputs, whose message spells out the 40 and must change
// with it.
constexpr int32_t max_envelope_objectives = 40;

// The observation statistics of the objective functions, from the
// simulated series of the normal run.
struct ObservationStatistics {
  // Index k of all three vectors belongs to objective function k + 1.
  std::vector<int32_t> nobs;
  std::vector<double> means;
  std::vector<double> variances;
};

// The run files of an earlier search that mode 6 analyses again.
const EarlierSearchFiles earlier_parasol_search = {
    "sceobjf.out", "scepar.out", "sceresponse.out", nullptr,
    "mode 2 or 3 (the ParaSol search) writes the runs of a search, which mode 6 analyses again"};

// The selection again reports to parasolout2.out, so the report of the search stays under its own
// name, while the selection files such as goodpar.out and bestpar.out take the same names in both
// cases.
void open_parasol_files(bool rerun_analysis) {
  cal_report_file.open(rerun_analysis ? "parasolout2.out" : "parasolout.out");
  if (rerun_analysis) {
    // Read, not written: the files of the earlier search.
    reopen_earlier_search(earlier_parasol_search, calibration_inputs.response_count);
  } else {
    cal_objf_file.open("sceobjf.out");
    cal_resp_file.open("sceresponse.out");
    cal_par_file.open("scepar.out");
  }
  cal_work_file_1.open("sceparobj.dat");
  cal_work_file_2.open("scegoc.out");
  cal_goodresp_file.open("uncresponse.out");
  cal_goodpar_file.open("goodpar.out");
  cal_goodobjf_file.open("uncobjf.out");
  cal_bestpar_file.open("bestpar.out");
  if (!rerun_analysis) cal_unused_file.open("test.out");
  // close_parasol_files leaves this table open, and the test keeps a later call from opening and
  // emptying it a second time.
  if (!cal_bayes_table_file.is_open()) {
    cal_bayes_table_file.open("parasolbayes.out");
    cal_bayes_table_file.empty();
  }
}

// The echo of the inputs kept, then the observation statistics, the
// observations of the criterion checked.
const Layout<Int, Int, Real, Real> read_parasol_inputs_row("(I5,I5,2E11.3)");

// Fills st, which starts empty, so it must run before the search or the selection is given the
// observation counts and variances. The statistics are written to the report before the checks, so
// they are there to consult when a check raises an error.
void report_parasol_inputs(ObservationStatistics& st, int32_t npar) {
  CalibrationInputs& in = calibration_inputs;
  write_changepar_echo(in.table);
  describe_objective_and_response_definitions(in.defs);
  report_sce_controls(in.sce);
  compute_observation_statistics(st.nobs, in.defs.objective, st.means, st.variances);
  CalibrationFile& report = cal_report_file;
  report.write_list("OF   # obs| average |variance    ");
  for (std::size_t k = 0; k < st.nobs.size(); ++k)
    report.write(read_parasol_inputs_row, static_cast<int32_t>(k + 1), st.nobs[k], st.means[k],
                 st.variances[k]);
  // Only the first criterion_count functions enter the criterion, and each needs an observation.
  // With counts 30 and 0, a criterion of one function passes, while one of two is refused at
  // function 2.
  int32_t criterion_obs = 0;
  for (int32_t k = 0; k < in.sce.criterion_count; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    if (st.nobs[i] < 1)
      raise_input_error(cal_objmet_file.name(), k + 1, std::to_string(k + 1),
                        "an objective function of the criterion has no observations");
    criterion_obs += st.nobs[i];
  }
  // Equality is refused too, so at least one observation remains beyond the parameters: with 6
  // parameters, 6 observations fail and 7 pass. Functions outside the criterion add nothing to the
  // sum.
  if (in.sce.statistic == 1 && criterion_obs <= npar)
    raise_input_error(cal_objmet_file.name(), 0, std::to_string(criterion_obs),
                      "the chi-squared statistic needs more observations than the " +
                          counted_noun(npar, "parameter", "parameters"));
}

// Has to run before the reruns, which open the report, objective, response and parameter file
// objects under the batch names and read goodpar.out and bestpar.out. cal_changepar_file is not in
// the list; rerun_good_sets and the selection again close it themselves.
void close_parasol_files() {
  for (CalibrationFile* f :
       {&cal_control_file, &cal_report_file, &cal_objf_file, &cal_resp_file, &cal_par_file,
        &cal_objmet_file, &cal_responsmet_file, &cal_work_file_1, &cal_work_file_2,
        &cal_bestpar_file, &cal_goodresp_file, &cal_goodpar_file, &cal_goodobjf_file,
        &cal_unused_file})
    f->close();
}

// Takes the good sets one by one: the model runs first, since the objective and response functions
// are computed from the series it simulates. The objective functions are scored with envelopes
// here, unlike in the search, which asks for values only.
void rerun_good_sets(CalibrationInputs& in) {
  console_output().write_list("start rerunning goodpar.out parameter sets....");
  cal_report_file.open("batchout.dat");
  cal_objf_file.open("batchobjf.out");
  cal_par_file.open("batchpar.out");
  // The selection wrote this file through cal_goodpar_file; it is read here through another file
  // object.
  cal_result_file.open_existing("goodpar.out");
  cal_resp_file.open("batchrespons.out");
  cal_envelope_min_table.open("minval.out");
  cal_envelope_max_table.open("maxval.out");
  cal_objf_file.empty();
  cal_resp_file.empty();
  cal_envelope_min_table.empty();
  cal_envelope_max_table.empty();
  const int32_t npar = in.table.count;
  std::vector<double> set;
  std::vector<double> of;
  std::vector<double> resp;
  // run counts the sets from 1 in file order and numbers the reruns and their records. ordinal
  // receives the number written in goodpar.out, which is not used further.
  int32_t run = 0;
  int32_t ordinal = 0;
  while (read_parameter_set_record(cal_result_file, npar, ordinal, set)) {
    ++run;
    rerun_model(set, in.table, run, 0);
    compute_objective_functions(of, in.defs.objective, run, scoring_mode::with_envelopes);
    compute_response_functions(in.defs.threshold, in.defs.response, run, resp);
  }
  if (run == 0) {
    write_calibration_warning("goodpar.out", "no good parameter set: nothing is rerun");
  } else {
    // Merging waits until the last set has been scored, because the envelopes span all the reruns.
    // With no set rerun it is skipped, and the two tables stay empty.
    merge_envelope_tables(in.defs.objective_count(), "(1X,I4,2X,I3,1X,I2,100E10.3)");
  }
  for (CalibrationFile* f :
       {&cal_changepar_file, &cal_report_file, &cal_objf_file, &cal_par_file, &cal_result_file,
        &cal_resp_file, &cal_envelope_min_table, &cal_envelope_max_table})
    f->close();
}

// Reads only the first record of bestpar.out and, unlike rerun_good_sets, passes the number in
// that record on to the rerun. A file without a record gives a warning, not an error.
void rerun_best_set(const ParameterChangeTable& table) {
  console_output().write_list("ParaSol is rerunning the best parameter set");
  cal_bestpar_file.open_existing("bestpar.out");
  std::vector<double> set;
  int32_t ordinal = 0;
  if (read_parameter_set_record(cal_bestpar_file, table.count, ordinal, set)) {
    rerun_model(set, table, ordinal, 1);
  } else {
    write_calibration_warning("bestpar.out", "no best parameter set: nothing is rerun");
  }
  cal_bestpar_file.close();
}

}  // namespace

// The controls are read before the observations, into the same inputs. The envelope limit concerns
// mode 3 alone, the one mode that reruns the good sets: 41 objective functions are refused there
// but pass this test in mode 2.
void read_parasol_inputs(int32_t npar, int32_t nobj, int32_t nresp) {
  CalibrationInputs& in = calibration_inputs;
  const bool rerun_analysis = calibration_mode == 6;
  read_search_controls("parasolin.dat", rerun_analysis, npar, nobj, nresp, in);
  if (calibration_mode == 3 && nobj > max_envelope_objectives)
    raise_input_error(cal_objmet_file.name(), 0, std::to_string(nobj),
                      "the reruns of the good sets keep envelopes of at most 40 objective "
                      "functions");
  read_search_observations(earlier_parasol_search, rerun_analysis, npar, nresp, in);
}

void run_parasol(int32_t npar, int32_t nobj, int32_t nresp) {
  CalibrationInputs& in = calibration_inputs;
  open_parasol_files(false);
  ObservationStatistics st;
  report_parasol_inputs(st, npar);
  // Takes the observation counts and variances from st, so it cannot move above
  // report_parasol_inputs.
  const SceSearch s = make_sce_search(npar, nobj, nresp, scoring_mode::values_only, in.sce,
                                      in.table, in.defs, st.nobs, st.variances);
  std::vector<double> lowest;
  double best = 0.0;
  // The returned number of runs and the values left in lowest are what the selection below works
  // from.
  const int32_t runs = run_sce_ua_optimiser(s, lowest, best);
  CalibrationFile& report = cal_report_file;
  report.write_empty_line();
  report.write_list("*** AUTOCALIBRATION SUCCESSFULLY ENDED ***");
  report.write_empty_line();
  int32_t total_obs = 0;
  run_uncertainty_analysis(nobj, in.sce.criterion_count, npar, runs, in.sce.statistic, in.sce.level,
                           in.table.bounds, total_obs, lowest, st.nobs, in.sce.class_count, nresp);
  // Ends the writing of goodpar.out and bestpar.out before either is opened for reading.
  close_parasol_files();
  if (calibration_mode == 3) rerun_good_sets(in);
  rerun_best_set(in.table);
}

// No search takes place: the run count and the lowest values come from in.earlier, filled when the
// inputs were read. The selection is given a copy of the lowest values, so in.earlier keeps its
// own.
void rerun_parasol_uncertainty_analysis(int32_t npar, int32_t nobj, int32_t nresp) {
  CalibrationInputs& in = calibration_inputs;
  open_parasol_files(true);
  ObservationStatistics st;
  report_parasol_inputs(st, npar);
  // The runs of the earlier search, counted before the first day.
  std::vector<double> lowest = in.earlier.lowest;
  int32_t total_obs = 0;
  run_uncertainty_analysis(nobj, in.sce.criterion_count, npar, in.earlier.runs, in.sce.statistic,
                           in.sce.level, in.table.bounds, total_obs, lowest, st.nobs,
                           in.sce.class_count, nresp);
  cal_changepar_file.close();
  close_parasol_files();
}

}  // namespace molv
