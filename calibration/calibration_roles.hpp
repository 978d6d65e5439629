// The file roles of the calibration tools: every method keeps its files on
// these connections for the whole method (each method's driver names the
// files), and the shared readers and writers use them by role.
#pragma once

#include <cstdint>

#include "calibration/calibration_file.hpp"
#include "common/text_io.hpp"

namespace molv {

extern CalibrationFile cal_changepar_file;      // "changepar.dat"
extern CalibrationFile cal_objmet_file;         // "objmet.dat"
extern CalibrationFile cal_responsmet_file;     // "responsmet.dat"
extern CalibrationFile cal_control_file;        // the method's control file
extern CalibrationFile cal_report_file;         // the method's text report
extern CalibrationFile cal_objf_file;           // per-run objective-function records
extern CalibrationFile cal_par_file;            // per-run parameter-set records
extern CalibrationFile cal_resp_file;           // per-run response records
extern CalibrationFile cal_result_file;         // the method's main result
extern CalibrationFile cal_work_file_1;         // first method work file
extern CalibrationFile cal_work_file_2;         // second method work file
extern CalibrationFile cal_bias_file;           // per-run percent biases
extern CalibrationFile cal_scratch_file;        // "help", "helprank"
extern CalibrationFile cal_envelope_scratch;    // "helpmin", "helpmax"
extern CalibrationFile cal_envelope_file;       // "mn01" ... "mx40" being written
extern CalibrationFile cal_bestpar_file;        // "bestpar.out": the best parameter set
extern CalibrationFile cal_goodpar_file;        // good parameter sets
extern CalibrationFile cal_goodobjf_file;       // objective functions of the good sets
extern CalibrationFile cal_goodresp_file;       // responses of the good sets
extern CalibrationFile cal_bayes_table_file;    // sorted runs of the Bayesian threshold
extern CalibrationFile cal_unused_file;         // opened and never written ("test.out")
extern CalibrationFile cal_envelope_min_table;  // "minval.out"
extern CalibrationFile cal_envelope_max_table;  // "maxval.out"
extern CalibrationFile cal_bias_limit_file;     // "sunglasmet.in"
extern CalibrationFile cal_sg_objf_file;        // SUNGLASSES objective functions of the selection
extern CalibrationFile cal_sg_resp_file;        // SUNGLASSES responses of the selection

// Closes every role above.
void close_calibration_files();

// The simulated series file "autocal<n>.out" of calibration-output file
// number n, read from its first line: what the run has written so far is
// flushed and the file is opened for reading anew. n outside 1 to 70, or no
// calibration-output command of that number, is a fault of the caller
// (std::out_of_range).
TextInput& rewind_simulated_series(int32_t n);
// The observed series of calibration-output file number n, rewound.
TextInput& rewind_observed_series(int32_t n);
// Has a calibration-output command of the configuration file number n (its
// simulated and observed series files are open)?
bool calibration_location_exists(int32_t n);

}  // namespace molv
