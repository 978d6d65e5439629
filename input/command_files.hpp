// The files that commands of the watershed configuration keep open for the
// run, each known by its command kind and its file or record number (the
// command's inum1): read_watershed_configuration opens them, the daily
// commands and the calibration tools read or write them.
//
//   hourly record files (command 6)        record numbers 1 to max_hourly_records
//   daily record files (command 10)        record numbers 1 to max_daily_records
//   external daily inflow files (command 13) record numbers 1 to max_cmd13_records
//   save files (command 9)                 file numbers 1 to 10
//   concentration files (command 14)       file numbers 1 to 50
//   observed-data and calibration-output files (command 16), 1 to 70
//
// A number outside its range is a fault of the caller (std::out_of_range);
// the configuration reader checks every number before it opens a file.
#pragma once

#include <cstdint>

#include "common/text_io.hpp"

namespace molv {

inline constexpr int32_t max_save_files = 10;
inline constexpr int32_t max_concentration_files = 50;
inline constexpr int32_t max_calibration_output_files = 70;

// Record files read day by day, positioned after their title lines by the
// configuration reader. The table of each kind grows to the largest number
// opened; a number not opened gives a file that is not open.
TextInput& hourly_record_file(int32_t n);
TextInput& daily_record_file(int32_t n);
TextInput& external_inflow_file(int32_t n);

// Point-discharge save files and concentration files, created with their
// headers by the configuration reader.
TextOutput& save_file(int32_t n);
TextOutput& concentration_file(int32_t n);

// Observed data of calibration-output command n and its output file
// "autocal<n>.out".
TextInput& observed_data_file(int32_t n);
TextOutput& calibration_output_file(int32_t n);

// Closes every file above (flushing the output ones); the end of the process
// and the tests call it.
void close_command_files();

}  // namespace molv
