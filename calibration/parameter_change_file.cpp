/*
 * Reads the parameter lines of "changepar.dat" in two passes and echoes them to the report. The
 * first pass only counts, so that the table can be sized; the second rewinds, reads that many
 * lines and checks each one. Both must step over the unit lists by the same rule, or the second
 * would take a list line for a parameter line. The field descriptions give other code the columns
 * and ranges, and supply the range for the check of the change method.
 */
#include "calibration/parameter_change_file.hpp"

#include <algorithm>
#include <cfloat>
#include <span>
#include <string>

#include "calibration/calibration_roles.hpp"
#include "calibration/parameter_changes.hpp"
#include "common/input_error.hpp"

namespace molv {

// Drops the old contents and sets each entry to zero or blank; a negative n gives an empty table.
// Each line gets a full row of 2000 units however few it lists, so the row of line i starts at (i
// - 1) x 2000 and 10 lines take 20000 entries.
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

// The counting pass leaves out the name, which plays no part in finding the end of the lines.
const Format parameter_line_layout_f("(2F10.5,3I5)");

// The fields of a parameter line; the lower bound above the upper one and
// a code that names no value for the line's unit count are refused by the
// reader, beside the change method's range.
constexpr FieldRange parameter_line_fields[] = {
    fixed_field(0, 1, 10, "the lower bound of the parameter's search range",
                {-FLT_MAX, FLT_MAX, "any value, at most the upper bound"}),
    fixed_field(0, 11, 10, "the upper bound of the parameter's search range",
                {-FLT_MAX, FLT_MAX, "any value, at least the lower bound"}),
    fixed_field(0, 21, 5,
                "the parameter code, the value changed (0: the end of the parameter lines; the "
                "codes are listed above the table)",
                {-FLT_MAX, FLT_MAX,
                 "for a unit count of 0 a code of the basin table, for a count above 0 one of "
                 "the unit or soil-layer table (for a count below 0 any whole number)",
                 true}),
    fixed_field(0, 26, 5,
                "the change method (1: the value replaced by the parameter's value, 2: the "
                "parameter's value added to it, 3: the value multiplied by 1 + the parameter's "
                "value / 100)",
                value_range::code(1.0f, 3.0f, "a code from 1 to 3")),
    fixed_field(
        0, 31, 5,
        "the unit count (0: the watershed-wide value of the basin table; 1 to 2000: the "
        "units listed on the unit list lines that follow; above 2000: the units from 1 to the "
        "count, every unit of the code's kind the watershed holds up to it; below 0: none, the "
        "line changes nothing and the line after it is "
        "passed over)",
        value_range::any_whole),
    fixed_field(0, 36, 10, "the parameter's name, its label in the reports",
                value_range::text("any text of up to 10 characters")),
};
// Bound by position: the change method must stay the fourth entry of the table above, or the check
// in read_changepar takes another field's range.
constexpr const FieldRange& change_method_field = parameter_line_fields[3];

// Describes one entry, although a list line holds 50 of them side by side.
constexpr FieldRange unit_list_fields[] = {
    fixed_field(0, 1, 5,
                "a unit of the list, 50 a line side by side on as many lines as the unit count "
                "asks: an HRU, a reach, a subbasin, a plant or a pesticide record, as the code "
                "acts on (an HRU for a soil-layer code)",
                {1.0f, FLT_MAX,
                 "an object of the code's kind that the watershed holds (an HRU or a subbasin of "
                 "the configuration, a reach a route command routes, a record the plant or "
                 "pesticide database holds; for a soil-layer code an HRU whose profile holds the "
                 "layer)",
                 true}),
};

const Format& parameter_line_layout() { return parameter_line_layout_f; }
const Format unit_list_layout_f("(50I5)");

const Format& unit_list_layout() { return unit_list_layout_f; }

// Does the parameter line carry a unit list (the list lines that follow it)?
bool has_unit_list(int32_t unit_count) {
  // True for 1 to 2000 and also for a negative count, which still has one line after it to pass
  // over. A count of 0 or of 2001 and more is followed directly by the next parameter line.
  return unit_count != 0 && unit_count <= max_parameter_units;
}

}  // namespace

// The spans view constant tables that live as long as the program, so callers may keep them.
std::span<const FieldRange> parameter_change_file_ranges() { return parameter_line_fields; }
std::span<const FieldRange> unit_list_line_ranges() { return unit_list_fields; }

int32_t count_changepar_lines() {
  CalibrationFile& f = cal_changepar_file;
  // The title line is skipped from wherever the file stands; unlike read_changepar, this pass does
  // not rewind.
  f.skip_lines(1);
  int32_t count = 0;
  // One buffer for all the lists, whose contents are not used. It is large enough because
  // has_unit_list turns away any count above 2000.
  std::vector<int32_t> list(max_parameter_units);
  for (;;) {
    double lower = 0.0;
    double upper = 0.0;
    int32_t code = 0;
    int32_t method = 0;
    int32_t units = 0;
    const ReadStatus s =
        f.try_read_fixed(parameter_line_layout(), lower, upper, code, method, units);
    // The end of the file is a regular end of the list, as is code 0 below; any other status is
    // left to require.
    if (s == ReadStatus::end_of_file) break;
    f.require(s);
    if (code == 0) break;
    if (has_unit_list(units)) {
      // A negative count becomes an empty list, whose read still uses up one line. The second pass
      // skips one line in the same case.
      const std::size_t k = static_cast<std::size_t>(std::max(units, 0));
      // The layout is used again for each further 50 entries, so 120 units take three lines.
      const ReadStatus u = f.try_read_fixed(unit_list_layout(), std::span(list.data(), k));
      if (u == ReadStatus::end_of_file) break;
      f.require(u);
    }
    // Counted only once its list has been read in full, so the second pass can read each counted
    // line with its units.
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

// n must come from count_changepar_lines on the same file: this pass does not look for code 0 or
// the end of the file. Each line is stored first and then checked, so an error can name the line
// it stands on.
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
    // Taken before the unit list is read, while the file still stands at the parameter line;
    // unit_line counts the list lines from this number.
    table.line[k] = f.line_number();
    table.bounds[2 * k] = lower;
    table.bounds[2 * k + 1] = upper;
    table.code[k] = code;
    table.method[k] = method;
    table.unit_count[k] = units;
    table.name[k] = name;
    check_range(f.name(), change_method_field, method, 1, table.line[k]);
    // Whether a code is valid depends on the unit count: code 40 names a basin value with a count
    // of 0 but is refused with a count of 5.
    if (!names_a_parameter(code, units))
      raise_input_error(f.name(), table.line[k], std::to_string(code),
                        units == 0 ? "the parameter code names no watershed-wide value"
                                   : "the parameter code names no value of the HRUs, reaches, "
                                     "subbasins, soil layers or database records");
    // Equal bounds pass and hold the parameter at a single value.
    if (lower > upper) {
      // The searches draw every value between the bounds.
      raise_input_error(f.name(), table.line[k], format_text(Format("(2F10.5)"), lower, upper),
                        "the lower bound of the parameter is above its upper bound");
    }
    if (has_unit_list(units)) {
      const std::size_t count = static_cast<std::size_t>(std::max(units, 0));
      if (count > 0) {
        // Fills the start of this line's row; the entries beyond the count keep the 0 from resize.
        f.read_fixed(unit_list_layout(),
                     std::span(table.units.data() + k * max_parameter_units, count));
      } else {
        f.skip_lines(1);  // a negative count consumes one line, read as an empty list
      }
    }
  }
}

// Prints the table as read, so it belongs after read_changepar and needs the report open.
void write_changepar_echo(const ParameterChangeTable& table) {
  CalibrationFile& report = cal_report_file;
  const std::string equals(49, '=');
  report.write_list(equals);
  report.write(title);
  report.write_list(equals);
  report.write(heading);
  // Runs from 1 because the bound accessors and the printed numbers do; the vectors themselves are
  // indexed with k, one lower.
  for (int32_t i = 1; i <= table.count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    report.write(echo_layout, i, table.lower_bound(i), table.upper_bound(i), table.code[k],
                 table.method[k], table.unit_count[k], table.name[k]);
  }
}

}  // namespace molv
