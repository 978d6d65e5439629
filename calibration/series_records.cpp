#include "calibration/series_records.hpp"

#include <span>

#include "common/text_output.hpp"
#include "input/input_warning.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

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
