/*
 * Reruns the model for parameter sets that an earlier calibration run wrote: the best set in mode
 * 4, the good sets otherwise. read_set_rerun_inputs comes first: it reads the definitions, the
 * parameter table and the sets into the shared calibration_inputs and checks them before a rerun
 * starts. The rerun functions then open their output files, echo the inputs and, for each set, run
 * the model and compute objective and response values. The good sets also build envelope tables,
 * which are merged after the last rerun.
 */
#include "calibration/set_reruns.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "calibration/calibration_inputs.hpp"
#include "calibration/calibration_roles.hpp"
#include "calibration/model_rerun.hpp"
#include "calibration/objective_functions.hpp"
#include "calibration/parameter_changes.hpp"
#include "calibration/parameter_selection.hpp"
#include "calibration/parameter_set_records.hpp"
#include "calibration/response_functions.hpp"
#include "calibration/series_records.hpp"
#include "common/input_error.hpp"
#include "common/text_output.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

const Layout<Times<4, Int>, Real> definition_layout_f("(4I3,F8.3)");

const auto& definition_layout() { return definition_layout_f; }

// Counts and reads in one pass from the first line, so no earlier count is needed. defs and reals
// grow together and keep matching indices.
void read_definitions(CalibrationFile& f, int32_t most, DefinitionKind kind,
                      std::vector<SeriesDefinition>& defs, std::vector<double>& reals) {
  f.rewind();
  defs.clear();
  reals.clear();
  while (static_cast<int32_t>(defs.size()) < most) {
    SeriesDefinition d;
    double r = 0.0;
    const ReadStatus s =
        f.try_read_fixed(definition_layout(), d.variable, d.method, d.load_flag, d.location, r);
    if (s == ReadStatus::end_of_file) break;
    f.require(s);
    // Tested before check_definition, so that a closing line with a variable of 0 is not refused
    // for its other codes.
    if (d.variable < 1) break;
    // Held as in every other mode that reads the file.
    check_definition(f, d, kind);
    defs.push_back(d);
    reals.push_back(r);
  }
  // Fewer than the limit means the loop met the end of the file or a closing line, and nothing is
  // left to look for.
  if (static_cast<int32_t>(defs.size()) < most) return;
  // A definition beyond the last one kept would be passed over unseen.
  SeriesDefinition d;
  double r = 0.0;
  const ReadStatus s =
      f.try_read_fixed(definition_layout(), d.variable, d.method, d.load_flag, d.location, r);
  // With a limit of 100, the end of the file or a closing line after the 100th definition is
  // accepted, while a further line with variable 3 is an error. A line that does not fit the
  // layout raises nothing here, as only status ok counts.
  if (s == ReadStatus::ok && d.variable >= 1)
    raise_input_error(f.name(), f.line_number(), std::to_string(d.variable),
                      "the batch reruns keep at most " + std::to_string(most) + " definitions");
}

// Writes with the layout the lines were read with, so the echo has the columns of the input.
// Weights appear as adjusted, 1 in place of 0 or below.
void echo_definitions(const std::vector<SeriesDefinition>& defs, const std::vector<double>& reals) {
  for (std::size_t i = 0; i < defs.size(); ++i)
    cal_report_file.write(definition_layout(), defs[i].variable, defs[i].method, defs[i].load_flag,
                          defs[i].location, reals[i]);
}

}  // namespace

const Layout<> header("(10X,'BATCH RUNS '/10X,46('='))");

namespace {

// Who writes the set files these modes rerun.
constexpr const char* best_set_writers =
    "modes 2, 3, 6, 8 and 9 write the best parameter set, which mode 4 reruns";
constexpr const char* good_set_writers =
    "modes 2, 3 and 6 (ParaSol) write the good parameter sets, which mode 5 reruns";

}  // namespace

void read_batch_definitions(ParameterChangeTable& table, CalibrationDefinitions& defs) {
  read_definitions(cal_responsmet_file, max_series_definitions, DefinitionKind::response,
                   defs.response, defs.threshold);
  read_definitions(cal_objmet_file, max_batch_objectives, DefinitionKind::objective, defs.objective,
                   defs.weight);
  for (double& w : defs.weight)
    if (w <= 0.0) w = 1.0;
  // The parameter table as the counter takes it.
  cal_changepar_file.rewind();
  const int32_t n = count_changepar_lines();
  if (n > 100)
    raise_input_error(cal_changepar_file.name(), 0, std::to_string(n),
                      "a parameter-set record holds at most 100 parameters");
  // Counting has consumed the lines of the table, so the file goes back to its start before they
  // are read.
  cal_changepar_file.rewind();
  read_changepar(table, n);
}

// Needs cal_report_file open. The rerun functions open it only after read_set_rerun_inputs has
// finished, which is why the echo is a step of its own.
void echo_batch_inputs(const CalibrationDefinitions& defs) {
  console_output().write_list(" ENTER THE BATCH RUN SUBROUTINE --- ");
  cal_report_file.write(header);
  console_output().write_list(" READING CHANGEPAR.DAT ");
  cal_report_file.write_list(" output codes are : ");
  echo_definitions(defs.response, defs.threshold);
  cal_report_file.write_list(" objective codes are : ");
  echo_definitions(defs.objective, defs.weight);
}

void read_batch_inputs(ParameterChangeTable& table, CalibrationDefinitions& defs) {
  read_batch_definitions(table, defs);
  echo_batch_inputs(defs);
}

void read_set_rerun_inputs() {
  CalibrationInputs& in = calibration_inputs;
  read_batch_definitions(in.table, in.defs);
  check_parameter_units(in.table);
  check_parameter_selection(in.table);
  check_observed_series(in.defs.objective);
  check_response_series(in.defs.response);
  const bool best = calibration_mode == 4;
  CalibrationFile& sets = best ? cal_bestpar_file : cal_result_file;
  open_earlier_run_file({&sets, best ? "bestpar.out" : "goodpar.out"},
                        best ? best_set_writers : good_set_writers);
  // Takes the parameter table, so it has to follow read_batch_definitions. The sets are in memory
  // afterwards and the file is no longer needed.
  read_parameter_set_list(sets, in.table, best ? best_set_writers : good_set_writers, in.sets);
  sets.close();
}

void rerun_best_parameter_set(int32_t /*npar*/, int32_t /*nobj*/, int32_t /*nresp*/) {
  CalibrationInputs& in = calibration_inputs;
  cal_objf_file.open("objf.out");
  cal_resp_file.open("respons.out");
  cal_report_file.open("batchout.dat");
  cal_objf_file.empty();
  cal_resp_file.empty();
  echo_batch_inputs(in.defs);
  std::vector<double> of;
  std::vector<double> resp;
  for (std::size_t k = 0; k < in.sets.size(); ++k) {
    // A run number written as asterisks: the record's position.
    const int32_t run = in.sets.number[k] > 0 ? in.sets.number[k] : in.sets.line[k];
    rerun_model(in.sets.values[k], in.table, run, 1);
    compute_objective_functions(of, in.defs.objective, run, scoring_mode::values_only);
    compute_response_functions(in.defs.threshold, in.defs.response, run, resp);
  }
  for (CalibrationFile* f : {&cal_objf_file, &cal_resp_file, &cal_report_file}) f->close();
}

void rerun_good_parameter_sets(int32_t /*npar*/) {
  CalibrationInputs& in = calibration_inputs;
  cal_report_file.open("batchout.dat");
  cal_objf_file.open("batchobjf.out");
  cal_par_file.open("batchpar.out");
  cal_resp_file.open("batchrespons.out");
  cal_envelope_min_table.open("minval.out");
  cal_envelope_max_table.open("maxval.out");
  for (CalibrationFile* f : {&cal_report_file, &cal_objf_file, &cal_resp_file,
                             &cal_envelope_min_table, &cal_envelope_max_table})
    f->empty();
  echo_batch_inputs(in.defs);
  std::vector<double> of;
  std::vector<double> resp;
  // Numbers the runs 1, 2, 3 in list order; the numbers stored with the sets are not used here.
  int32_t run = 0;
  for (const std::vector<double>& set : in.sets.values) {
    ++run;
    rerun_model(set, in.table, run, 0);
    compute_objective_functions(of, in.defs.objective, run, scoring_mode::with_envelopes);
    compute_response_functions(in.defs.threshold, in.defs.response, run, resp);
  }
  // Has to wait for the last rerun. The date fields of this format stand in the same columns as in
  // an observed series record: the year in 2 to 5, the day in 8 to 10, the hour in 12 and 13.
  merge_envelope_tables(in.defs.objective_count(), "(1X,I4,2X,I3,1X,I2,40E11.3)");
  for (CalibrationFile* f : {&cal_changepar_file, &cal_report_file, &cal_objf_file, &cal_par_file,
                             &cal_resp_file, &cal_envelope_min_table, &cal_envelope_max_table})
    f->close();
}

}  // namespace molv
