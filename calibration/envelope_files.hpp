// Minimum and maximum envelopes of the simulated series over the reruns of
// good parameter sets: per objective-function definition i (1 to 40) the
// files "mn<ii>" and "mx<ii>" follow the simulated series of its location
// record by record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calibration/series_definitions.hpp"

namespace molv {

inline constexpr int32_t max_envelope_definitions = 40;

// "mn01" ... "mn40" and "mx01" ... "mx40".
std::string envelope_minimum_file_name(int32_t definition);
std::string envelope_maximum_file_name(int32_t definition);

// The envelope pass after a run's objective functions: run 1 (or less)
// starts both files of every definition from the run's values, a later run
// lowers the minimum and raises the maximum record by record. Definitions
// beyond the 40th have no envelope files.
void update_envelope_files(const std::vector<SeriesDefinition>& defs, int32_t run_number);

// Copies a text file line by line as 150-character lines (longer lines
// cut, shorter ones padded with blanks); the target is created or
// overwritten.
void copy_text_file(const std::string& source, const std::string& target);

}  // namespace molv
