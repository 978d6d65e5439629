/*
 * Holds the connections shared by the calibration methods and gives access to the simulated and
 * observed series by file number. Both rewind functions ask calibration_location_exists first and
 * throw for a number without a command. A simulated series is read through a reader kept here,
 * apart from the output that writes it; an observed series is read through its own input, moved
 * back to the start.
 */
#include "calibration/calibration_roles.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "input/command_files.hpp"

namespace molv {

CalibrationFile cal_changepar_file;
CalibrationFile cal_objmet_file;
CalibrationFile cal_responsmet_file;
CalibrationFile cal_control_file;
CalibrationFile cal_report_file;
CalibrationFile cal_objf_file;
CalibrationFile cal_par_file;
CalibrationFile cal_resp_file;
CalibrationFile cal_result_file;
CalibrationFile cal_work_file_1;
CalibrationFile cal_work_file_2;
CalibrationFile cal_bias_file;
CalibrationFile cal_scratch_file;
CalibrationFile cal_envelope_scratch;
CalibrationFile cal_envelope_file;
CalibrationFile cal_bestpar_file;
CalibrationFile cal_goodpar_file;
CalibrationFile cal_goodobjf_file;
CalibrationFile cal_goodresp_file;
CalibrationFile cal_bayes_table_file;
CalibrationFile cal_unused_file;
CalibrationFile cal_envelope_min_table;
CalibrationFile cal_envelope_max_table;
CalibrationFile cal_bias_limit_file;
CalibrationFile cal_sg_objf_file;
CalibrationFile cal_sg_resp_file;

namespace {
// Reader n - 1 serves file number n. A returned reference points in here, so a second rewind of
// the same number restarts the reading of whoever holds the first.
std::array<TextInput, max_calibration_output_files> simulated_readers;
}

void close_calibration_files() {
  for (CalibrationFile* f :
       {&cal_changepar_file, &cal_objmet_file,        &cal_responsmet_file,   &cal_control_file,
        &cal_report_file,    &cal_objf_file,          &cal_par_file,          &cal_resp_file,
        &cal_result_file,    &cal_work_file_1,        &cal_work_file_2,       &cal_bias_file,
        &cal_scratch_file,   &cal_envelope_scratch,   &cal_envelope_file,     &cal_bestpar_file,
        &cal_goodpar_file,   &cal_goodobjf_file,      &cal_goodresp_file,     &cal_bayes_table_file,
        &cal_unused_file,    &cal_envelope_min_table, &cal_envelope_max_table})
    f->close();
  for (TextInput& r : simulated_readers) r.close();
}

bool calibration_location_exists(int32_t n) {
  // The range test also covers rewind_simulated_series, which indexes simulated_readers with n - 1
  // right after this check.
  if (n < 1 || n > max_calibration_output_files) return false;
  // The command's series file was opened by the watershed configuration; the
  // end of the run that wrote it has closed it since.
  return !calibration_output_file(n).name().empty() && observed_data_file(n).is_open();
}

TextInput& rewind_simulated_series(int32_t n) {
  if (!calibration_location_exists(n))
    throw std::out_of_range("no calibration-output command of file number " + std::to_string(n));
  TextOutput& out = calibration_output_file(n);
  // Text still buffered in the output would be missing for a separate reader, so it is flushed
  // before the file is opened.
  out.flush();
  TextInput& in = simulated_readers[static_cast<std::size_t>(n - 1)];
  // Opened anew: every run writes the file from its start.
  in.open(out.name());
  return in;
}

TextInput& rewind_observed_series(int32_t n) {
  if (!calibration_location_exists(n))
    throw std::out_of_range("no calibration-output command of file number " + std::to_string(n));
  TextInput& in = observed_data_file(n);
  in.rewind();
  return in;
}

}  // namespace molv
