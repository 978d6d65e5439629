#include "calibration/parameter_change_file.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "calibration/calibration_roles.hpp"
#include "calibration/parameter_changes.hpp"
#include "common/input_error.hpp"

namespace molv {

void ParameterChangeTable::resize(int32_t n) {
  count = n > 0 ? n : 0;
  const std::size_t k = static_cast<std::size_t>(count);
  bounds.assign(2 * k, 0.0);
  code.assign(k, 0);
  unit_count.assign(k, 0);
  units.assign(k * max_parameter_units, 0);
  method.assign(k, 0);
  name.assign(k, FixedText<10>());
  line.assign(k, 0);
}

namespace {

const Format parameter_line_layout_f("(2F10.5,3I5)");

// The change methods: replace the value, add to it, scale it by a percentage.
constexpr int32_t first_change_method = 1;
constexpr int32_t last_change_method = 3;

const Format& parameter_line_layout() { return parameter_line_layout_f; }
const Format unit_list_layout_f("(50I5)");

const Format& unit_list_layout() { return unit_list_layout_f; }

// Does the parameter line carry a unit list (the list lines that follow it)?
bool has_unit_list(int32_t unit_count) {
  return unit_count != 0 && unit_count <= max_parameter_units;
}

}  // namespace

int32_t count_changepar_lines() {
  CalibrationFile& f = cal_changepar_file;
  f.skip_lines(1);
  int32_t count = 0;
  std::vector<int32_t> list(max_parameter_units);
  for (;;) {
    double lower = 0.0;
    double upper = 0.0;
    int32_t code = 0;
    int32_t method = 0;
    int32_t units = 0;
    const ReadStatus s =
        f.try_read_fixed(parameter_line_layout(), lower, upper, code, method, units);
    if (s == ReadStatus::end_of_file) break;
    f.require(s);
    if (code == 0) break;
    if (has_unit_list(units)) {
      const std::size_t k = static_cast<std::size_t>(std::max(units, 0));
      const ReadStatus u = f.try_read_fixed(unit_list_layout(), std::span(list.data(), k));
      if (u == ReadStatus::end_of_file) break;
      f.require(u);
    }
    ++count;
  }
  return count;
}

const Layout<> title("(10X,'Parameter list of changepar.dat')");
const Layout<> heading(
    "(//8X,'INITIAL PARAMETER VALUES AND PARAMETER BOUNDS'/8X,45('=')//2X,'PARAMETER',5X,"
    "'INITIAL VALUE',5X,'LOWER BOUND',5X,'UPPER BOUND'/2X,9('-'),5X,13('-'),5X,11('-'),5X,"
    "11('-'))");
const Layout<Int, Real, Real, Int, Int, Int, Text> echo_layout("(I4,2F10.5,3I5,A10)");

void read_changepar(ParameterChangeTable& table, int32_t n) {
  CalibrationFile& f = cal_changepar_file;
  table.resize(n);
  f.rewind();
  f.skip_lines(1);
  static const Format line_layout("(2F10.5,3I5,A10)");
  for (int32_t i = 1; i <= n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    double lower = 0.0;
    double upper = 0.0;
    int32_t code = 0;
    int32_t method = 0;
    int32_t units = 0;
    FixedText<10> name;
    f.read_fixed(line_layout, lower, upper, code, method, units, name);
    table.line[k] = f.line_number();
    table.bounds[2 * k] = lower;
    table.bounds[2 * k + 1] = upper;
    table.code[k] = code;
    table.method[k] = method;
    table.unit_count[k] = units;
    table.name[k] = name;
    if (method < first_change_method || method > last_change_method)
      raise_input_error(f.name(), table.line[k], std::to_string(method),
                        "the change method is none of 1 (replace), 2 (add) and 3 (multiply by 1 + "
                        "value / 100)");
    if (!names_a_parameter(code, units))
      raise_input_error(f.name(), table.line[k], std::to_string(code),
                        units == 0 ? "the parameter code names no watershed-wide value"
                                   : "the parameter code names no value of the HRUs, reaches, "
                                     "subbasins, soil layers or database records");
    if (lower > upper) {
      // The searches draw every value between the bounds.
      raise_input_error(f.name(), table.line[k], format_text(Format("(2F10.5)"), lower, upper),
                        "the lower bound of the parameter is above its upper bound");
    }
    if (has_unit_list(units)) {
      const std::size_t count = static_cast<std::size_t>(std::max(units, 0));
      if (count > 0) {
        f.read_fixed(unit_list_layout(),
                     std::span(table.units.data() + k * max_parameter_units, count));
      } else {
        f.skip_lines(1);  // a negative count consumes one line, read as an empty list
      }
    }
  }
}

void write_changepar_echo(const ParameterChangeTable& table) {
  CalibrationFile& report = cal_report_file;
  const std::string equals(49, '=');
  report.write_list(equals);
  report.write(title);
  report.write_list(equals);
  report.write(heading);
  for (int32_t i = 1; i <= table.count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    report.write(echo_layout, i, table.lower_bound(i), table.upper_bound(i), table.code[k],
                 table.method[k], table.unit_count[k], table.name[k]);
  }
}

}  // namespace molv
