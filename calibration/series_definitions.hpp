// "objmet.dat" and "responsmet.dat": the objective functions by which a
// calibration method scores a run against observations, and the responses
// it records of the simulated series alone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/value_range.hpp"

namespace molv {

class CalibrationFile;

inline constexpr int32_t max_series_definitions = 100;
inline constexpr int32_t series_variable_count = 22;

// The percent bias (objective method 8) is the one objective function of
// either sign; its absolute value (method 9) and the sums of squares
// (methods 1 to 7) are 0 or more.
inline constexpr int32_t percent_bias_method = 8;
inline constexpr int32_t absolute_percent_bias_method = 9;
inline constexpr bool objective_can_be_negative(int32_t method) {
  return method == percent_bias_method;
}

// One line of either file: the column of the series records compared
// (1 flow ... 22 total P), the method, the load flag (1: compare loads) and
// the location (file number n of a calibration-output command).
struct SeriesDefinition {
  int32_t variable = 0;
  int32_t method = 0;
  int32_t load_flag = 0;
  int32_t location = 0;
};

struct CalibrationDefinitions {
  std::vector<SeriesDefinition> objective;
  std::vector<double> weight;  // per objective function; 0 or below read as 1; never applied
  std::vector<SeriesDefinition> response;
  std::vector<double> threshold;  // per response, as read
  int32_t objective_count() const { return static_cast<int32_t>(objective.size()); }
  int32_t response_count() const { return static_cast<int32_t>(response.size()); }
};

// Counts the definition lines of the open "objmet.dat" and "responsmet.dat"
// (cal_objmet_file, cal_responsmet_file; a connection that is not open
// counts 0) from their current position: up to the end of the file, a
// variable number of 0 or below, or 100 lines.
void count_objective_and_response_lines(int32_t& objective_count, int32_t& response_count);

// Reads the counted definitions from the first line of each file. A method
// outside the file's methods, a variable number outside 1 to 22, or a
// location that no calibration-output command has, is an input error naming
// the file, the line and the value.
void read_objective_and_response_definitions(int32_t objective_count, int32_t response_count,
                                             CalibrationDefinitions& defs);

// The same checks of one definition just read from its open file (the
// objective functions of "objmet.dat" or the responses of
// "responsmet.dat"), for every mode that reads the file: methods 1 to 9 of
// an objective function, 1 and 2 of a response.
enum class DefinitionKind { objective, response };
void check_definition(const CalibrationFile& f, const SeriesDefinition& d, DefinitionKind kind);

// The fields of a definition line (4I3,F8.3) of "objmet.dat" and of
// "responsmet.dat", each a record line (line 0): the variable, the method,
// the load flag, the location and the weight or the threshold.
std::span<const FieldRange> objective_definition_ranges();
std::span<const FieldRange> response_definition_ranges();

// Describes the definitions in the report (cal_report_file), the objective
// functions first, and announces the responses on the console.
void describe_objective_and_response_definitions(const CalibrationDefinitions& defs);

}  // namespace molv
