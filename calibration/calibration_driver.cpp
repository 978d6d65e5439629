#include "calibration/calibration_driver.hpp"

#include "calibration/calibration_inputs.hpp"
#include "calibration/calibration_roles.hpp"
#include "calibration/parameter_change_file.hpp"
#include "calibration/parasol.hpp"
#include "calibration/sensitivity_analysis.hpp"
#include "calibration/series_definitions.hpp"
#include "calibration/set_reruns.hpp"
#include "calibration/sunglasses.hpp"
#include "common/text_output.hpp"
#include "input/input_warning.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// The line of "file.cio" that holds the calibration mode.
constexpr int32_t calibration_mode_line = 56;

// The modes that select a tool: 1 LH-OAT, 2 and 3 ParaSol, 4 and 5 the
// reruns of the best and the good sets, 6 the ParaSol selection again, 8
// SUNGLASSES and 9 its selection again.
bool selects_a_tool(int32_t mode) { return (mode >= 1 && mode <= 6) || mode == 8 || mode == 9; }

}  // namespace

void read_calibration_inputs() {
  CalibrationInputs& in = calibration_inputs;
  in = CalibrationInputs();
  if (!selects_a_tool(calibration_mode)) {
    // Nothing of the tools is read, run or written.
    report_input_warning("file.cio", calibration_mode_line, std::to_string(calibration_mode),
                         "the calibration mode selects no calibration tool (1 to 6, 8 or 9 do): "
                         "the run is a plain one");
    return;
  }
  // "changepar.dat" must exist for every method; a missing definitions file
  // counts no definitions. None of them is created.
  cal_changepar_file.open_existing("changepar.dat");
  in.parameter_count = count_changepar_lines();
  cal_changepar_file.rewind();
  cal_objmet_file.open_if_exists("objmet.dat");
  cal_responsmet_file.open_if_exists("responsmet.dat");
  count_objective_and_response_lines(in.objective_count, in.response_count);
  cal_objmet_file.rewind();
  cal_responsmet_file.rewind();

  const int32_t npar = in.parameter_count;
  const int32_t nobj = in.objective_count;
  const int32_t nresp = in.response_count;
  switch (calibration_mode) {
    case 1:
      read_sensitivity_inputs(npar, nobj, nresp);
      break;
    case 2:
    case 3:
    case 6:
      read_parasol_inputs(npar, nobj, nresp);
      break;
    case 4:
    case 5:
      read_set_rerun_inputs();
      break;
    case 8:
    case 9:
      read_sunglasses_inputs(npar, nobj, nresp);
      break;
    default:
      break;  // selects_a_tool() leaves no other mode
  }
  // Every value is kept: the files are read no further.
  close_calibration_files();
  cal_bias_limit_file.close();
}

void run_calibration() {
  CalibrationInputs& in = calibration_inputs;
  int32_t npar = in.parameter_count;
  int32_t nobj = in.objective_count;
  int32_t nresp = in.response_count;

  TextOutput& console = console_output();
  if (calibration_mode == 1) {
    console.write_list("starting sensitivity analysis...");
    run_sensitivity_analysis(npar, nobj, nresp);
    console.write_list("sensitivity analysis completed!");
  }
  if (calibration_mode == 2 || calibration_mode == 3) {
    console.write_list(" starting PARASOL method...");
    run_parasol(npar, nobj, nresp);
    console.write_list("PARASOL method completed!");
  }
  if (calibration_mode == 4) {
    console.write_list("RERUN best parameter file...");
    rerun_best_parameter_set(npar, nobj, nresp);
  }
  if (calibration_mode == 5) {
    console.write_list("rerun good parameter sets...");
    rerun_good_parameter_sets(npar);
    console.write_list("Batchruns completed!");
  }
  if (calibration_mode == 6) {
    console.write_list("rerun uncertainty analysis");
    rerun_parasol_uncertainty_analysis(npar, nobj, nresp);
  }
  if (calibration_mode == 8) {
    console.write_list("start sunglasses method");
    run_sunglasses(npar, nobj, nresp);
  }
  if (calibration_mode == 9) {
    console.write_list("rerun uncertainty analysis");
    rerun_sunglasses_uncertainty_analysis(npar, nobj, nresp);
  }
}

}  // namespace molv
