// Records of parameter sets read back from "bestpar.out" and "goodpar.out",
// and the merge of the envelope files into "minval.out" and "maxval.out".
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "calibration/calibration_file.hpp"
#include "common/value_range.hpp"

namespace molv {

// The values of a record of a per-run or set file (I5,100E12.5): the
// fields of 12 columns after the 5 of the run number that hold more than
// blanks.
int32_t count_record_values(std::string_view line);

// Reads the next record (I5,100E12.5) of a set file: false at its end. The
// leading number is taken when it converts (asterisks of a run number
// beyond 99999 do not: then 0); a record whose value count is not npar is
// an input error naming the file and the line.
bool read_parameter_set_record(CalibrationFile& f, int32_t npar, int32_t& number,
                               std::vector<double>& set);

// The fields of a record (I5,100E12.5) of a set file that a rerun reads
// ("bestpar.out", "goodpar.out"), each a record line (line 0).
std::span<const FieldRange> parameter_set_record_ranges();

// Merges the envelope files of definitions 1..nobj record by record into
// the minimum and maximum tables (cal_envelope_min_table,
// cal_envelope_max_table) in the given layout; the end of any file ends it.
void merge_envelope_tables(int32_t nobj, const char* layout);

}  // namespace molv
