// "changepar.dat": the model values a calibration method varies, each with
// its search range, its code, its change method and the units it acts on.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/value_range.hpp"
#include "state/fixed_text.hpp"

namespace molv {

inline constexpr int32_t max_parameter_units = 2000;
inline constexpr int32_t units_per_list_line = 50;  // the (50I5) lines of a unit list

// The parameter lines of "changepar.dat", in file order, numbered from 1.
struct ParameterChangeTable {
  int32_t count = 0;
  std::vector<double> bounds;       // 2 x count: lower, upper of line 1, then of line 2, ...
  std::vector<int32_t> code;        // parameter_code per line
  std::vector<int32_t> unit_count;  // 0 basin, 1..2000 listed, > 2000 all, < 0 none
  std::vector<int32_t> units;       // count x 2000: row i the unit list of line i
  std::vector<int32_t> method;      // change_method per line
  std::vector<FixedText<10>> name;  // parameter_name per line
  std::vector<int32_t> line;        // line of "changepar.dat" the parameter stands on

  void resize(int32_t n);
  double lower_bound(int32_t i) const { return bounds[2 * static_cast<std::size_t>(i - 1)]; }
  double upper_bound(int32_t i) const { return bounds[2 * static_cast<std::size_t>(i - 1) + 1]; }
  int32_t parameter_code(int32_t i) const { return code[static_cast<std::size_t>(i - 1)]; }
  int32_t units_listed(int32_t i) const { return unit_count[static_cast<std::size_t>(i - 1)]; }
  int32_t change_method(int32_t i) const { return method[static_cast<std::size_t>(i - 1)]; }
  // The line of "changepar.dat" that holds entry j (from 1) of the unit
  // list of line i: the list starts on the line after the parameter line,
  // 50 entries a line.
  int32_t unit_line(int32_t i, int32_t j) const {
    return line[static_cast<std::size_t>(i - 1)] + 1 + (j - 1) / units_per_list_line;
  }
  // Entry j (from 1) of the unit list of line i.
  int32_t unit(int32_t i, int32_t j) const {
    return units[static_cast<std::size_t>(i - 1) * max_parameter_units +
                 static_cast<std::size_t>(j - 1)];
  }
};

// Counts the parameter lines of the open "changepar.dat" (cal_changepar_file)
// from its current position (the title line): lines up to the end of the
// file or a parameter code 0, a line whose unit list the end of the file
// cuts off not counted. A file without its title line ends the run with an
// InputError naming it.
int32_t count_changepar_lines();

// Reads the n counted parameter lines of "changepar.dat" from its first
// line into the table. A change method other than 1 to 3, a code that names
// no value for the line's unit count, and a lower bound above the upper one
// are input errors naming the line.
void read_changepar(ParameterChangeTable& table, int32_t n);

// The fields of a parameter line (2F10.5,3I5,A10) and of a unit list line
// (50I5) of "changepar.dat", each a record line (line 0): the bounds, the
// code, the change method, the unit count, the name; then the units.
std::span<const FieldRange> parameter_change_file_ranges();
std::span<const FieldRange> unit_list_line_ranges();

// The echo of the table in the report (cal_report_file): the heading, then
// one row per parameter line.
void write_changepar_echo(const ParameterChangeTable& table);

}  // namespace molv
