/*
 * Reads parameter sets back from records of a run number and 12-column values, and joins the
 * envelope files of the definitions into two tables. The record reader takes each line twice:
 * first as text, to count its values and find the run number, then through the fixed format once
 * the file is set back to it. Between calls the file's position is the only state, so a caller
 * repeats the call until it returns false.
 */
#include "calibration/parameter_set_records.hpp"

#include <cfloat>
#include <span>
#include <string>

#include "calibration/calibration_roles.hpp"
#include "calibration/counted_noun.hpp"
#include "calibration/envelope_files.hpp"
#include "common/input_error.hpp"

namespace molv {

namespace {
constexpr std::size_t run_number_columns = 5;
constexpr std::size_t value_columns = 12;
// The values are held to the parameter lines of "changepar.dat" and their
// bounds (read_parameter_set_list).
constexpr FieldRange set_fields[] = {
    fixed_field(0, 1, 5,
                "the run number of the set, which its rerun takes (one that is no whole number "
                "above 0, as the asterisks of a number beyond 99999: the record's line)",
                {-FLT_MAX, FLT_MAX, "any value", true}),
    fixed_field(0, 6, 12,
                "the parameter values of the set side by side, in the order of the parameter "
                "lines of changepar.dat",
                {-FLT_MAX, FLT_MAX,
                 "one value per parameter line of changepar.dat, each within the bounds of its "
                 "line (as 5 significant digits hold them)"}),
};

}  // namespace

std::span<const FieldRange> parameter_set_record_ranges() { return set_fields; }

// Blank fields are passed over, not stopped at, so a value after a gap still counts. A line of 41
// characters has fields starting at 5, 17 and 29, hence up to 3 values; one of 5 characters or
// fewer gives 0.
int32_t count_record_values(std::string_view line) {
  int32_t values = 0;
  for (std::size_t start = run_number_columns; start < line.size(); start += value_columns) {
    if (line.substr(start, value_columns).find_first_not_of(' ') != std::string_view::npos)
      ++values;
  }
  return values;
}

bool read_parameter_set_record(CalibrationFile& f, int32_t npar, int32_t& number,
                               std::vector<double>& set) {
  std::string_view line;
  if (f.try_read_line(line) != ReadStatus::ok) return false;
  const std::string text(line);
  const int32_t at = f.line_number();
  const int32_t values = count_record_values(text);
  if (values != npar) {
    raise_input_error(f.name(), at, std::to_string(values),
                      "the parameter set holds " + counted_noun(values, "value", "values") + ", " +
                          "changepar.dat " + counted_noun(npar, "parameter", "parameters"));
  }
  // The number field as written; asterisks (a number beyond 99999) give 0.
  std::string_view head = std::string_view(text).substr(0, std::min<std::size_t>(5, text.size()));
  while (!head.empty() && head.front() == ' ') head.remove_prefix(1);
  // Zero is set before the conversion and again on failure, so a failed conversion cannot leave a
  // partial number.
  number = 0;
  if (!convert_integer(head, number)) number = 0;
  set.assign(static_cast<std::size_t>(npar), 0.0);
  f.rewind();
  f.skip_lines(at - 1);
  static const Format reader("(5X,100E12.5)");
  f.read_fixed(reader, std::span<double>(set));
  return true;
}

// Below 1 nothing is opened or written; above max_envelope_definitions the count is cut to that
// limit.
void merge_envelope_tables(int32_t nobj, const char* layout) {
  if (nobj < 1) return;
  const int32_t n = std::min(nobj, max_envelope_definitions);
  std::vector<CalibrationFile> minima(static_cast<std::size_t>(n));
  std::vector<CalibrationFile> maxima(static_cast<std::size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    minima[static_cast<std::size_t>(k)].open(envelope_minimum_file_name(k + 1));
    maxima[static_cast<std::size_t>(k)].open(envelope_maximum_file_name(k + 1));
  }
  static const Format reader("(1X,I4,2X,I3,1X,I2,22E11.3)");
  const Format writer(layout);
  std::vector<double> low(static_cast<std::size_t>(n)), high(static_cast<std::size_t>(n));
  // A row is written only after every minimum and maximum file has given a record, so the shortest
  // file sets the number of rows. Each read overwrites year, day and hour: the row carries the
  // date of the last maximum file, and the files must run in step.
  for (;;) {
    int32_t year = 0;
    int32_t day = 0;
    int32_t hour = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
      double v = 0.0;
      if (minima[k].try_read_fixed(reader, year, day, hour, v) != ReadStatus::ok) return;
      low[k] = v;
      if (maxima[k].try_read_fixed(reader, year, day, hour, v) != ReadStatus::ok) return;
      high[k] = v;
    }
    cal_envelope_min_table.write(writer, year, day, hour, std::span<const double>(low));
    cal_envelope_max_table.write(writer, year, day, hour, std::span<const double>(high));
  }
}

}  // namespace molv
