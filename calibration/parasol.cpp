#include "calibration/parasol.hpp"

#include <span>
#include <string>
#include <vector>

#include "calibration/calibration_roles.hpp"
#include "calibration/model_rerun.hpp"
#include "calibration/objective_functions.hpp"
#include "calibration/parameter_change_file.hpp"
#include "calibration/parameter_set_records.hpp"
#include "calibration/response_functions.hpp"
#include "calibration/sce_controls.hpp"
#include "calibration/sce_search.hpp"
#include "calibration/series_definitions.hpp"
#include "calibration/series_records.hpp"
#include "calibration/uncertainty_analysis.hpp"
#include "control/shared/input_error.hpp"
#include "control/shared/text_output.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr int32_t max_envelope_objectives = 40;

struct ParasolInputs {
  ParameterChangeTable table;
  CalibrationDefinitions defs;
  SceControls controls;
  std::vector<int32_t> nobs;
  std::vector<double> means;
  std::vector<double> variances;
};

void open_parasol_files(bool rerun_analysis) {
  cal_control_file.open_existing("parasolin.dat");
  cal_report_file.open(rerun_analysis ? "parasolout2.out" : "parasolout.out");
  cal_objf_file.open("sceobjf.out");
  cal_resp_file.open("sceresponse.out");
  cal_par_file.open("scepar.out");
  cal_work_file_1.open("sceparobj.dat");
  cal_work_file_2.open("scegoc.out");
  cal_goodresp_file.open("uncresponse.out");
  cal_goodpar_file.open("goodpar.out");
  cal_goodobjf_file.open("uncobjf.out");
  cal_bestpar_file.open("bestpar.out");
  if (!rerun_analysis) cal_unused_file.open("test.out");
  if (!cal_bayes_table_file.is_open()) {
    cal_bayes_table_file.open("parasolbayes.out");
    cal_bayes_table_file.empty();
  }
}

// The inputs, the controls and the observation statistics, checked before
// any run.
const Layout<Int, Int, Real, Real> read_parasol_inputs_row("(I5,I5,2E11.3)");

void read_parasol_inputs(ParasolInputs& in, int32_t npar, int32_t nobj, int32_t nresp,
                         bool search_runs) {
  read_changepar(in.table, npar);
  read_objective_and_response_definitions(nobj, nresp, in.defs);
  read_sce_controls(in.controls, npar, nobj);
  check_sce_controls(in.controls, npar, nobj, search_runs);
  if (calibration_mode == 3 && nobj > max_envelope_objectives)
    raise_input_error(cal_objmet_file.name(), 0, std::to_string(nobj),
                      "the reruns of the good sets keep envelopes of at most 40 objective "
                      "functions");
  compute_observation_statistics(in.nobs, in.defs.objective, in.means, in.variances);
  CalibrationFile& report = cal_report_file;
  report.write_list("OF   # obs| average |variance    ");
  for (std::size_t k = 0; k < in.nobs.size(); ++k)
    report.write(read_parasol_inputs_row, static_cast<int32_t>(k + 1), in.nobs[k], in.means[k],
                 in.variances[k]);
  int32_t criterion_obs = 0;
  for (int32_t k = 0; k < in.controls.criterion_count; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    if (in.nobs[i] < 1)
      raise_input_error(cal_objmet_file.name(), k + 1, std::to_string(k + 1),
                        "an objective function of the criterion has no observations");
    criterion_obs += in.nobs[i];
  }
  if (in.controls.statistic == 1 && criterion_obs <= npar)
    raise_input_error(cal_objmet_file.name(), 0, std::to_string(criterion_obs),
                      "the chi-squared statistic needs more observations than the " +
                          std::to_string(npar) + " parameters");
}

void close_parasol_files() {
  for (CalibrationFile* f :
       {&cal_control_file, &cal_report_file, &cal_objf_file, &cal_resp_file, &cal_par_file,
        &cal_objmet_file, &cal_responsmet_file, &cal_work_file_1, &cal_work_file_2,
        &cal_bestpar_file, &cal_goodresp_file, &cal_goodpar_file, &cal_goodobjf_file,
        &cal_unused_file})
    f->close();
}

void rerun_good_sets(ParasolInputs& in) {
  console_output().write_list("start rerunning goodpar.out parameter sets....");
  cal_report_file.open("batchout.dat");
  cal_objf_file.open("batchobjf.out");
  cal_par_file.open("batchpar.out");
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
    merge_envelope_tables(in.defs.objective_count(), "(1X,I4,2X,I3,1X,I2,100E10.3)");
  }
  for (CalibrationFile* f :
       {&cal_changepar_file, &cal_report_file, &cal_objf_file, &cal_par_file, &cal_result_file,
        &cal_resp_file, &cal_envelope_min_table, &cal_envelope_max_table})
    f->close();
}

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

void run_parasol(int32_t npar, int32_t nobj, int32_t nresp) {
  open_parasol_files(false);
  ParasolInputs in;
  read_parasol_inputs(in, npar, nobj, nresp, true);
  const SceSearch s = make_sce_search(npar, nobj, nresp, scoring_mode::values_only, in.controls,
                                      in.table, in.defs, in.nobs, in.variances);
  std::vector<double> lowest;
  double best = 0.0;
  const int32_t runs = run_sce_ua_optimiser(s, lowest, best);
  CalibrationFile& report = cal_report_file;
  report.write_empty_line();
  report.write_list("*** AUTOCALIBRATION SUCCESSFULLY ENDED ***");
  report.write_empty_line();
  int32_t total_obs = 0;
  run_uncertainty_analysis(nobj, in.controls.criterion_count, npar, runs, in.controls.statistic,
                           in.controls.level, in.table.bounds, total_obs, lowest, in.nobs,
                           in.controls.class_count, nresp);
  close_parasol_files();
  if (calibration_mode == 3) rerun_good_sets(in);
  rerun_best_set(in.table);
}

void rerun_parasol_uncertainty_analysis(int32_t npar, int32_t nobj, int32_t nresp) {
  open_parasol_files(true);
  ParasolInputs in;
  read_parasol_inputs(in, npar, nobj, nresp, false);
  // The runs of the earlier search: lowest values and count from its
  // per-run objective functions, after the record of run 0.
  std::vector<double> lowest(static_cast<std::size_t>(nobj), 1.0e10);
  std::vector<double> of(static_cast<std::size_t>(nobj), 0.0);
  cal_objf_file.rewind();
  cal_objf_file.skip_lines(1);
  static const Format reader("(5X,100E12.5)");
  int32_t runs = 0;
  while (cal_objf_file.try_read_fixed(reader, std::span<double>(of)) == ReadStatus::ok) {
    ++runs;
    for (std::size_t k = 0; k < of.size(); ++k) lowest[k] = std::min(lowest[k], of[k]);
  }
  // The run files must come from one search.
  if (cal_par_file.line_count() != runs)
    raise_input_error(cal_par_file.name(), 0, std::to_string(cal_par_file.line_count()),
                      "the parameter sets do not belong to the " + std::to_string(runs) +
                          " runs of sceobjf.out (one search)");
  if (nresp > 0 && cal_resp_file.line_count() != runs)
    raise_input_error(cal_resp_file.name(), 0, std::to_string(cal_resp_file.line_count()),
                      "the responses do not belong to the " + std::to_string(runs) +
                          " runs of sceobjf.out (one search)");
  int32_t total_obs = 0;
  run_uncertainty_analysis(nobj, in.controls.criterion_count, npar, runs, in.controls.statistic,
                           in.controls.level, in.table.bounds, total_obs, lowest, in.nobs,
                           in.controls.class_count, nresp);
  cal_changepar_file.close();
  close_parasol_files();
}

}  // namespace molv
