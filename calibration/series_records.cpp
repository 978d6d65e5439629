#include "calibration/series_records.hpp"

#include <cfloat>
#include <span>

#include "common/text_output.hpp"
#include "input/input_warning.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// The largest observed value: more than a river carries in any unit of the
// series (a flow of 1e6 m3/s, five times the Amazon's in flood; a
// concentration of 2.65e6 mg/L, a litre of sediment; 1e12 bacteria a
// litre, a thousand times untreated sewage), and small enough that the sum
// of its squared differences over a run of hourly records fits the 4-byte
// reals of the per-run files, which the tools read back.
constexpr float largest_observed_value = 1.0e12f;

// The date fields are held to the time step of the calibration-output
// command that names the file (check_observed_series).
constexpr FieldRange observed_fields[] = {
    fixed_field(0, 2, 4,
                "the year of the record (year, day and hour all 0, as on a blank line: an undated "
                "line, which pairs with no record and may stand anywhere)",
                value_range::any_whole),
    fixed_field(0, 8, 3,
                "the day of the year of a daily or hourly series, the month of a monthly one, 0 "
                "in an annual one",
                {-FLT_MAX, FLT_MAX,
                 "a day of the record's year (1 to 365, 366 in a leap year) in a daily or hourly "
                 "series, a month from 1 to 12 in a monthly one; in an annual series any whole "
                 "number (a record whose day is not 0 pairs with none)",
                 true}),
    fixed_field(0, 12, 2,
                "the hour of a record of an hourly series, blank or 0 in the others (a record of "
                "an hour other than 0 in a daily, monthly or annual series pairs with none)",
                {-FLT_MAX, FLT_MAX,
                 "an hour from 0 to 23 in an hourly series; in the others any whole number", true}),
    fixed_field(0, 14, 11,
                "the observed values of the 22 variables side by side, in the order of the "
                "columns of the series records, the flow (m3/s) first (below 0: a missing value, "
                "which pairs with none)",
                {-FLT_MAX, largest_observed_value,
                 "at most 1e12 (more than a river carries in any unit of the series)"}),
};
constexpr const FieldRange& observed_values_field = observed_fields[3];

}  // namespace

std::span<const FieldRange> observed_series_ranges() { return observed_fields; }

void check_observed_values(const TextInput& in, const SeriesRecord& r) {
  int32_t item = 1;
  for (const double v : r.value)
    check_range(in.name(), observed_values_field, static_cast<float>(v), item++, in.line_number());
}

bool read_simulated_record(TextInput& in, SeriesRecord& r) {
  static const Format layout("(1X,I4,1X,A1,I3,1X,I2,22E11.3)");
  FixedText<1> step;
  const ReadStatus s =
      in.try_read_fixed(layout, r.year, step, r.day, r.hour, std::span<double>(r.value));
  if (s == ReadStatus::end_of_file) return false;
  in.require(s);
  r.step = step.data()[0];
  return true;
}

bool read_observed_record(TextInput& in, SeriesRecord& r) {
  static const Format layout("(1X,I4,2X,I3,1X,I2,22E11.3)");
  const ReadStatus s = in.try_read_fixed(layout, r.year, r.day, r.hour, std::span<double>(r.value));
  if (s == ReadStatus::end_of_file) return false;
  in.require(s);
  r.step = ' ';
  return true;
}

int32_t calibration_location_time_step(int32_t n) {
  for (int32_t j = 1; j <= cmd_icode.extent(1); ++j) {
    if (cmd_icode(j) == command_code::calibration_output && cmd_inum1(j) == n) return cmd_inum2(j);
  }
  return 0;
}

void write_calibration_warning(const std::string& file, const std::string& detail) {
  console_output().write_line(compose_input_warning(file, 0, "", detail));
}

}  // namespace molv
