#include "main/run_watershed_model.hpp"

#include <cstdio>

#include "calibration/calibration_driver.hpp"
#include "common/buffered_file.hpp"
#include "common/exit_status.hpp"
#include "common/file_units.hpp"
#include "common/text_format.hpp"
#include "control/dimension_prepass.hpp"
#include "control/model_setup.hpp"
#include "output/run_summaries.hpp"
#include "runs/check_input_series.hpp"
#include "runs/restore_initial_state.hpp"
#include "runs/save_initial_state.hpp"
#include "simulation/run_period.hpp"
#include "state/model_state.hpp"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace molv {

namespace {

// Results and operands too small to be normal numbers are treated as zero
// for the whole process (flush to zero, denormals are zero).
void set_flush_to_zero_mode() {
#if defined(__SSE__) || defined(__x86_64__)
  constexpr unsigned flush_to_zero = 0x8000;
  constexpr unsigned denormals_are_zero = 0x0040;
  _mm_setcsr(_mm_getcsr() | flush_to_zero | denormals_are_zero);
#endif
}

void write_banner() {
  std::printf(" %s\n", "               MOLV2005               ");
  std::printf("%s\n", "      Orvandel    ");
  std::printf("%s\n", "               PC Version             ");
  std::printf("%s\n", " Program reading from file.cio . . . executing");
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

int run_watershed_model() {
  // Every table layout was parsed and checked against its items when the
  // program was loaded; one that does not suit ends the run before any input
  // is read, not when its line is first written.
  check_registered_layouts();
  set_flush_to_zero_mode();
  program_id_text = program_identification;
  write_banner();

  // Nothing of an earlier run in the folder is lost to a run refused before
  // its first day: the output files opened while the inputs are read and
  // checked, and the headers and input summary written to them, are created
  // on disk only once every input has been read and checked.
  hold_output_file_creation();
  try {
    // Count every object of the input set, size the state once and give it
    // its starting values.
    count_dimensions_prepass();
    allocate_model_arrays();
    remember_allocated_dimensions();

    // The inputs, then everything derived from them and the headers; a
    // calibration rerun goes through the same two halves.
    read_model_inputs();
    // The calibration tools run after the simulation; their inputs are read
    // and checked now, so that one they cannot use ends the run before the
    // first day.
    if (calibration_mode > 0) read_calibration_inputs();
    derive_model_state_and_headers();
    // Every file read day by day is read through and checked now, so that
    // a wrong value or date in its last year ends the run before the first
    // day; the files are then back at their first records.
    check_input_series();
  } catch (...) {
    drop_held_output_files();
    throw;
  }
  create_held_output_files();

  // Two runs for special-project code 1, one per forecast cycle otherwise;
  // every further run starts from the initial state saved before the first.
  if (special_project_code == 1) {
    run_count = 2;
    save_initial_state();
  } else if (forecast_cycle_count > 1) {
    run_count = forecast_cycle_count;
    save_initial_state();
  } else {
    run_count = 1;
  }

  if (calibration_mode != 4) {
    for (cur_run = 1; cur_run <= run_count; ++cur_run) {
      run_simulation_period();
      compute_final_balance();
      write_average_annual_summaries();
      write_pesticide_summary();
      if (cur_run < run_count) restore_initial_state();
    }
  }

  // Every output file of the runs is written to its end and closed, each
  // close checked, before the run is reported complete: a disk that refuses
  // the last buffers ends the run as a write failure naming the file.
  close_every_output_file();
  std::printf("\n Execution successfully completed \n");
  std::fflush(stdout);
  cur_run = 1;

  if (calibration_mode > 0) {
    run_calibration();
    // The reruns' tables and the tools' own files, likewise.
    close_every_output_file();
  }
  return exit_code(ExitStatus::success);
}

}  // namespace molv
