/*
 * Turns the fixed-column lines of "objmet.dat" and "responsmet.dat" into checked definitions and
 * describes them in the report. The work takes two passes: count_objective_and_response_lines
 * finds how many lines there are, then read_objective_and_response_definitions sizes the vectors
 * by those counts, rewinds the files and checks each line as it is read. The field tables serve
 * both as the published ranges and as the limits of the checks. The description comes last, as it
 * uses the variable number as a table index without testing it.
 */
#include "calibration/series_definitions.hpp"

#include <array>
#include <cfloat>
#include <string>
#include <string_view>

#include "calibration/calibration_roles.hpp"
#include "common/input_error.hpp"
#include "common/text_output.hpp"
#include "state/fixed_text.hpp"

namespace molv {

namespace {

// Columns 1 to 12 hold four integers of 3 columns each, columns 13 to 20 the real. A line "  1  3
// 0  2   0.500" gives variable 1, method 3, load flag 0, location 2 and a weight or threshold of
// 0.5.
const Layout<Times<4, Int>, Real> definition_layout_f("(4I3,F8.3)");

const auto& definition_layout() { return definition_layout_f; }

// Starts at the file's current position and checks neither method nor location; that is left to
// the reading pass. A line that breaks the layout is still an error here.
int32_t count_definition_lines(CalibrationFile& f) {
  int32_t count = 0;
  while (count < max_series_definitions) {
    int32_t v = 0;
    int32_t m = 0;
    int32_t l = 0;
    int32_t n = 0;
    double w = 0.0;
    const ReadStatus s = f.try_read_fixed(definition_layout(), v, m, l, n, w);
    if (s == ReadStatus::end_of_file) break;
    f.require(s);
    // A blank line reads as 0 and ends the count as well. The line is consumed but not counted,
    // and definitions after it are ignored.
    if (v <= 0) break;
    ++count;
  }
  return count;
}

// Indexed by variable - 1, in step with the two unit tables below; a column added to one needs an
// entry in the others.
const std::array<FixedText<10>, 22> variable_names = {
    "flow",     "sediment",  "organic N",  "organic P",  "nitrate", "ammonia",
    "nitrite",  "mineral P", "CBOD",       "oxygen",     "chl-a",   "sol pest",
    "sor pest", "perc bact", "see manual", "see manual", "metal#2", "metal#3",
    "temperat", "kjel N",    "total N",    "total P"};
// The first slot, the flow, is not printed from either unit table, because describe uses a layout
// with the flow's unit built in; it keeps the other slots aligned with the names.
const std::array<FixedText<5>, 22> load_units = {
    "m3/s", "T/d", "T/d",   "T/d",   "T/d",   "T/d", "T/d", "T/d",  "T/d", "T/d", "kg/d",
    "T/d",  "T/d", "Gct/d", "*****", "*****", "T/d", "T/d", "heat", "T/d", "T/d", "T/d"};
const std::array<FixedText<5>, 22> concentration_units = {
    "m3/s", "mg/L", "mg/L", "mg/L", "mg/L", "mg/L", "mg/L", "mg/L", "mg/L", "mg/L", "ug/L",
    "mg/L", "mg/L", "ct/L", "****", "****", "mg/L", "mg/L", "degC", "mg/L", "mg/L", "mg/L"};
// Indexed by method - 1. Methods 4, 6 and 7 have blank slots and method 9 lies past the end, where
// method_name also yields a blank.
const std::array<FixedText<10>, 8> objective_method_names = {"SSQ",  "SSQ-log", "SSQ-sqrt", "",
                                                             "SSQR", "",        "",         "BIAS"};
const std::array<FixedText<10>, 5> response_method_names = {"aver.", "", "", "", ""};

// The slot of a name table; a method outside the table has a blank name.
template <std::size_t N>
FixedText<10> method_name(const std::array<FixedText<10>, N>& table, int32_t method) {
  // Methods count from 1, slots from 0: method 8 takes slot 7 of the objective names, while 9
  // would read past the array without this test.
  if (method < 1 || method > static_cast<int32_t>(N)) return FixedText<10>();
  return table[static_cast<std::size_t>(method - 1)];
}

const Layout<Text, Text, Int> flow_description(
    "(A5,' for ',A10,'       (m^3/s)',' at location',I3)");
const Layout<Text, Text, Text, Int> concentration_description(
    "(A5,' for ',A10,' conc.',' (',A5,')',' at location',I3)");
const Layout<Text, Text, Text, Int> load_description(
    "(A5,' for ',A10,' load ',' (',A5,')',' at location',I3)");

// Needs a variable from 1 to 22: a 0 would wrap to a huge unsigned index and read outside the
// tables. Variable 9 with a load flag of 0 takes slot 8, "CBOD" in "mg/L".
void describe(CalibrationFile& report, const SeriesDefinition& d, const FixedText<10>& method) {
  const std::size_t v = static_cast<std::size_t>(d.variable - 1);
  if (d.variable == 1) {
    report.write(flow_description, method, variable_names[v], d.location);
  } else if (d.load_flag == 0) {
    report.write(concentration_description, method, variable_names[v], concentration_units[v],
                 d.location);
  } else {
    report.write(load_description, method, variable_names[v], load_units[v], d.location);
  }
}

// The fields of a definition line. The variable numbers name the columns of
// a daily or hourly record of the series files (a monthly or annual record
// holds 16 means); a number of 0 or below ends the definitions before it is
// checked. The location is checked against the calibration-output commands
// of the watershed configuration.
constexpr FieldRange variable_field =
    fixed_field(0, 1, 3,
                "the variable, a column of the series records (1: flow, m3/s; 2: sediment; 3: "
                "organic N; 4: organic P; 5: nitrate; 6: ammonium; 7: nitrite; 8: mineral P; 9: "
                "CBOD; 10: dissolved oxygen; 11: chlorophyll a; 12: soluble pesticide; 13: "
                "sorbed pesticide; 14: persistent bacteria; 15: less persistent bacteria; 16 to "
                "18: conservative metals 1 to 3; 19: water temperature; 20: organic N and "
                "ammonium; 21: total N; 22: total P; 0 or below: the end of the definitions, "
                "the lines after it not read)",
                value_range::code(1.0f, 22.0f, "a code from 1 to 22"));
// The numeric range is left open because the valid locations are a set given by the configuration,
// not an interval; check_codes looks the number up instead. The limits 1 to 70 stand only in the
// text.
constexpr FieldRange location_field =
    fixed_field(0, 10, 3,
                "the location: the file number of the calibration-output command whose series "
                "is taken",
                {-FLT_MAX, FLT_MAX,
                 "the file number of a calibration-output command of the watershed "
                 "configuration (1 to 70)",
                 true});

constexpr FieldRange objective_fields[] = {
    variable_field,
    fixed_field(0, 4, 3,
                "the objective function's method (1: the sum of squares of the differences of "
                "the observed and simulated values; 2: of the differences of their logarithms; "
                "3: of their square roots; 4: the relative sum of squares, each square divided "
                "by the mean of the two values; 5, 6 and 7: the sums of squares of methods 1, 2 "
                "and 3 over the values ranked by size; 8: the percent bias; 9: its absolute "
                "value)",
                value_range::code(1.0f, 9.0f, "a code from 1 to 9")),
    fixed_field(0, 7, 3,
                "the load flag (1: the loads compared, each value times the flow, on a daily or "
                "hourly series of a variable other than the flow; any other value: the values as "
                "the series hold them)",
                value_range::any_whole),
    location_field,
    fixed_field(0, 13, 8, "the weight of the objective function (not used)", value_range::any),
};

constexpr FieldRange response_fields[] = {
    variable_field,
    fixed_field(0, 4, 3,
                "the response's method (1: the mean of the simulated values; 2: the percentage "
                "of the simulated values below the threshold)",
                value_range::code(1.0f, 2.0f, "a code from 1 to 2")),
    fixed_field(0, 7, 3,
                "the load flag (1: the loads, each value times 0.0864 times the flow, in t/day, "
                "on a daily or hourly series of a variable other than the flow; any other "
                "value: the values as the series hold them)",
                value_range::any_whole),
    location_field,
    fixed_field(0, 13, 8,
                "the threshold of method 2, in the units of the values taken (below 0.000001: 0)",
                value_range::any),
};

// Has to run right after the line is read, because the error takes the file's current line number.
// The method is tested first, then the variable, then the location, and a line with several bad
// codes is reported for the first of them.
void check_codes(const CalibrationFile& f, const SeriesDefinition& d, const FieldRange& method) {
  check_range(f.name(), method, d.method, 1, f.line_number());
  check_range(f.name(), variable_field, d.variable, 1, f.line_number());
  if (!calibration_location_exists(d.location)) {
    raise_input_error(f.name(), f.line_number(), std::to_string(d.location),
                      "no calibration-output command of the watershed configuration writes "
                      "this location (file number)");
  }
}

// Reads one definition line and checks that it names a column and a
// location the tools can read.
void read_definition(CalibrationFile& f, SeriesDefinition& d, double& real_value,
                     const FieldRange& method) {
  f.read_fixed(definition_layout(), d.variable, d.method, d.load_flag, d.location, real_value);
  check_codes(f, d, method);
}

// Both references pick the method by its index, so it has to stay the second entry of each table;
// a field inserted before it would put the wrong limits on the method.
constexpr const FieldRange& objective_method_field = objective_fields[1];
constexpr const FieldRange& response_method_field = response_fields[1];

}  // namespace

std::span<const FieldRange> objective_definition_ranges() { return objective_fields; }
std::span<const FieldRange> response_definition_ranges() { return response_fields; }

// For callers that read the lines themselves. The kind selects the method limits: method 5 passes
// for an objective function and is refused for a response.
void check_definition(const CalibrationFile& f, const SeriesDefinition& d, DefinitionKind kind) {
  check_codes(f, d,
              kind == DefinitionKind::objective ? objective_method_field : response_method_field);
}

void count_objective_and_response_lines(int32_t& objective_count, int32_t& response_count) {
  objective_count = count_definition_lines(cal_objmet_file);
  response_count = count_definition_lines(cal_responsmet_file);
}

const Layout<Int> objective_heading("('OBJECTIVE FUNCTION',I3,' =')");
const Layout<Int> response_heading("('OUTPUT ',I3,' =')");

void read_objective_and_response_definitions(int32_t objective_count, int32_t response_count,
                                             CalibrationDefinitions& defs) {
  // Discards definitions from an earlier read and gives each vector its counted size, so that a
  // weight or a threshold shares the index of its definition. With a count of 0 the vectors are
  // empty and the matching loop below reads nothing.
  defs.objective.assign(static_cast<std::size_t>(objective_count), SeriesDefinition());
  defs.weight.assign(static_cast<std::size_t>(objective_count), 0.0);
  defs.response.assign(static_cast<std::size_t>(response_count), SeriesDefinition());
  defs.threshold.assign(static_cast<std::size_t>(response_count), 0.0);

  cal_objmet_file.rewind();
  for (std::size_t i = 0; i < defs.objective.size(); ++i) {
    read_definition(cal_objmet_file, defs.objective[i], defs.weight[i], objective_method_field);
    if (defs.weight[i] <= 0.0) defs.weight[i] = 1.0;
  }
  cal_responsmet_file.rewind();
  for (std::size_t i = 0; i < defs.response.size(); ++i)
    read_definition(cal_responsmet_file, defs.response[i], defs.threshold[i],
                    response_method_field);
}

// cal_report_file has to be open, and the definitions must have passed the checks. The headings
// count from 1, so index 0 appears as objective function 1.
void describe_objective_and_response_definitions(const CalibrationDefinitions& defs) {
  CalibrationFile& report = cal_report_file;
  report.write_list("Objective functions are (objmet.dat): ");
  for (std::size_t h = 0; h < defs.objective.size(); ++h) {
    report.write(objective_heading, static_cast<int32_t>(h + 1));
    describe(report, defs.objective[h],
             method_name(objective_method_names, defs.objective[h].method));
  }
  console_output().write_list(" READING RESPONSE CONTROL PARAMETERS");
  report.write_list("Response functions are (responsmet.dat): ");
  for (std::size_t h = 0; h < defs.response.size(); ++h) {
    report.write(response_heading, static_cast<int32_t>(h + 1));
    describe(report, defs.response[h], method_name(response_method_names, defs.response[h].method));
  }
}

}  // namespace molv
