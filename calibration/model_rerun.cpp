#include "calibration/model_rerun.hpp"

#include "calibration/parameter_changes.hpp"
#include "common/file_units.hpp"
#include "common/text_output.hpp"
#include "control/dimension_prepass.hpp"
#include "control/model_setup.hpp"
#include "input/command_files.hpp"
#include "input/input_warning.hpp"
#include "input/reservoir_files.hpp"
#include "output/run_summaries.hpp"
#include "simulation/measured_weather.hpp"
#include "simulation/run_period.hpp"
#include "state/model_state.hpp"

namespace molv {

void rerun_model(const std::vector<double>& parameter_set, const ParameterChangeTable& table,
                 int32_t run_number, int32_t summary_flag) {
  program_id_text = "MOLV  May '02 VERSION2003";
  console_output().write_list("simulation ", run_number);

  // Every file of the model starts again: inputs at their first line,
  // output tables empty ("hyd.out" and the unformatted tables too). The
  // readers below open them anew; the calibration tools' own files stay.
  close_all_file_units();
  close_command_files();
  close_reservoir_outflow_files();
  close_measured_weather_files();

  recount_dimensions();
  init_arrays_part1();
  init_arrays_part2();
  init_arrays_part3();
  init_scalars();

  // The inputs as at start-up, the changes on the values as read, then
  // everything derived from them. The readers' warnings were shown on the
  // console at the first reading; the rerun's "input.std" holds them again.
  input_warnings_on_console = false;
  read_model_inputs();
  input_warnings_on_console = true;
  apply_parameter_changes(parameter_set, table);
  derive_model_state_and_headers();

  run_simulation_period();
  if (summary_flag == 1) {
    compute_final_balance();
    write_average_annual_summaries();
    write_pesticide_summary();
  }
  output_rch_file.close();
  output_rsv_file.close();
}

}  // namespace molv
