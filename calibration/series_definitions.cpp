#include "calibration/series_definitions.hpp"

#include <array>
#include <string>
#include <string_view>

#include "calibration/calibration_roles.hpp"
#include "common/input_error.hpp"
#include "common/text_output.hpp"
#include "state/fixed_text.hpp"

namespace molv {

namespace {

const Layout<Times<4, Int>, Real> definition_layout_f("(4I3,F8.3)");

const auto& definition_layout() { return definition_layout_f; }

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
    if (v <= 0) break;
    ++count;
  }
  return count;
}

const std::array<FixedText<10>, 22> variable_names = {
    "flow",     "sediment",  "organic N",  "organic P",  "nitrate", "ammonia",
    "nitrite",  "mineral P", "CBOD",       "oxygen",     "chl-a",   "sol pest",
    "sor pest", "perc bact", "see manual", "see manual", "metal#2", "metal#3",
    "temperat", "kjel N",    "total N",    "total P"};
const std::array<FixedText<5>, 22> load_units = {
    "m3/s", "T/d", "T/d",   "T/d",   "T/d",   "T/d", "T/d", "T/d",  "T/d", "T/d", "kg/d",
    "T/d",  "T/d", "Gct/d", "*****", "*****", "T/d", "T/d", "heat", "T/d", "T/d", "T/d"};
const std::array<FixedText<5>, 22> concentration_units = {
    "m3/s", "mg/L", "mg/L", "mg/L", "mg/L", "mg/L", "mg/L", "mg/L", "mg/L", "mg/L", "ug/L",
    "mg/L", "mg/L", "ct/L", "****", "****", "mg/L", "mg/L", "degC", "mg/L", "mg/L", "mg/L"};
const std::array<FixedText<10>, 8> objective_method_names = {"SSQ",  "SSQ-log", "SSQ-sqrt", "",
                                                             "SSQR", "",        "",         "BIAS"};
const std::array<FixedText<10>, 5> response_method_names = {"aver.", "", "", "", ""};

// The slot of a name table; a method outside the table has a blank name.
template <std::size_t N>
FixedText<10> method_name(const std::array<FixedText<10>, N>& table, int32_t method) {
  if (method < 1 || method > static_cast<int32_t>(N)) return FixedText<10>();
  return table[static_cast<std::size_t>(method - 1)];
}

const Layout<Text, Text, Int> flow_description(
    "(A5,' for ',A10,'       (m^3/s)',' at location',I3)");
const Layout<Text, Text, Text, Int> concentration_description(
    "(A5,' for ',A10,' conc.',' (',A5,')',' at location',I3)");
const Layout<Text, Text, Text, Int> load_description(
    "(A5,' for ',A10,' load ',' (',A5,')',' at location',I3)");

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

// The objective-function methods (sums of squares of the values, of their
// logarithms and square roots, the relative one, the ranked sums, the
// percent bias and its absolute value) and the response methods (the mean,
// the share of time below the threshold).
constexpr int32_t last_objective_method = 9;
constexpr int32_t last_response_method = 2;
constexpr const char* objective_methods =
    "1 to 9 (1 sum of squares, 2 of logarithms, 3 of square roots, 4 relative, 5 to 7 their "
    "ranked sums, 8 percent bias, 9 its absolute value)";
constexpr const char* response_methods = "1 (mean) and 2 (share of time below the threshold)";

void check_codes(const CalibrationFile& f, const SeriesDefinition& d, const int32_t& last_method,
                 const char* methods) {
  if (d.method < 1 || d.method > last_method) {
    raise_input_error(f.name(), f.line_number(), std::to_string(d.method),
                      std::string("the method is none of ") + methods);
  }
  if (d.variable < 1 || d.variable > series_variable_count) {
    raise_input_error(f.name(), f.line_number(), std::to_string(d.variable),
                      "the variable number must be 1 to 22 (a column of the series files)");
  }
  if (!calibration_location_exists(d.location)) {
    raise_input_error(f.name(), f.line_number(), std::to_string(d.location),
                      "no calibration-output command of the watershed configuration writes "
                      "this location (file number)");
  }
}

// Reads one definition line and checks that it names a column and a
// location the tools can read.
void read_definition(CalibrationFile& f, SeriesDefinition& d, double& real_value,
                     const int32_t& last_method, const char* methods) {
  f.read_fixed(definition_layout(), d.variable, d.method, d.load_flag, d.location, real_value);
  check_codes(f, d, last_method, methods);
}

}  // namespace

void check_definition(const CalibrationFile& f, const SeriesDefinition& d, DefinitionKind kind) {
  if (kind == DefinitionKind::objective) {
    check_codes(f, d, last_objective_method, objective_methods);
  } else {
    check_codes(f, d, last_response_method, response_methods);
  }
}

void count_objective_and_response_lines(int32_t& objective_count, int32_t& response_count) {
  objective_count = count_definition_lines(cal_objmet_file);
  response_count = count_definition_lines(cal_responsmet_file);
}

const Layout<Int> objective_heading("('OBJECTIVE FUNCTION',I3,' =')");
const Layout<Int> response_heading("('OUTPUT ',I3,' =')");

void read_objective_and_response_definitions(int32_t objective_count, int32_t response_count,
                                             CalibrationDefinitions& defs) {
  defs.objective.assign(static_cast<std::size_t>(objective_count), SeriesDefinition());
  defs.weight.assign(static_cast<std::size_t>(objective_count), 0.0);
  defs.response.assign(static_cast<std::size_t>(response_count), SeriesDefinition());
  defs.threshold.assign(static_cast<std::size_t>(response_count), 0.0);

  cal_objmet_file.rewind();
  for (std::size_t i = 0; i < defs.objective.size(); ++i) {
    read_definition(cal_objmet_file, defs.objective[i], defs.weight[i], last_objective_method,
                    objective_methods);
    if (defs.weight[i] <= 0.0) defs.weight[i] = 1.0;
  }
  cal_responsmet_file.rewind();
  for (std::size_t i = 0; i < defs.response.size(); ++i)
    read_definition(cal_responsmet_file, defs.response[i], defs.threshold[i], last_response_method,
                    response_methods);
}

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
