#include "runs/rewind_input_series.hpp"

#include <cstdint>

#include "common/text_io.hpp"
#include "input/command_files.hpp"
#include "input/reservoir_files.hpp"
#include "simulation/measured_weather.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr int32_t record_title_lines = 6;
constexpr int32_t inflow_title_lines = 9;
constexpr int32_t gauge_file_head_lines = 4;  // 3 title lines and the gauge elevations
constexpr int32_t series_title_lines = 1;
constexpr int32_t measured_outflow_method = 3;

bool is_named(const FixedText<13>& name) { return !name.trimmed().empty(); }

// Back to the first line, then past the lines before the first record.
void rewind_past(TextInput& file, int32_t head_lines) {
  if (!file.is_open()) return;
  file.rewind();
  file.skip_lines(head_lines);
}

}  // namespace

void rewind_input_series() {
  // The record files of the command table, row by row (the rows after the
  // closing line hold code 0 and rewind nothing).
  const int32_t rows = cmd_icode.extent(1);
  for (int32_t j = 1; j <= rows; ++j) {
    cur_cmd_icode = cmd_icode(j);
    cur_cmd_ic = cmd_ic(j);
    cur_cmd_inum1 = cmd_inum1(j);
    cur_cmd_inum2 = cmd_inum2(j);
    cur_cmd_inum3 = cmd_inum3(j);
    cur_cmd_real_arg = cmd_real_arg(j);
    cur_cmd_gis_code = cmd_gis_code(j);
    if (cur_cmd_inum1 < 1) continue;  // no file of that number was opened
    switch (cur_cmd_icode) {
      case command_code::hourly_record:
        rewind_past(hourly_record_file(cur_cmd_inum1), record_title_lines);
        break;
      case command_code::daily_record:
        rewind_past(daily_record_file(cur_cmd_inum1), record_title_lines);
        break;
      case command_code::external_inflow:
        rewind_past(external_inflow_file(cur_cmd_inum1), inflow_title_lines);
        break;
      default:
        break;
    }
  }

  // Measured weather.
  for (int32_t f = 1; f <= num_pcp_files && f <= pcp_file_names.extent(1); ++f)
    if (is_named(pcp_file_names(f))) rewind_past(precipitation_file(f), gauge_file_head_lines);
  for (int32_t f = 1; f <= num_tmp_files && f <= tmp_file_names.extent(1); ++f)
    if (is_named(tmp_file_names(f))) rewind_past(temperature_file(f), gauge_file_head_lines);
  if (is_named(solar_file_name)) rewind_past(solar_radiation_file(), series_title_lines);
  if (is_named(humidity_file_name)) rewind_past(humidity_file(), series_title_lines);
  if (is_named(wind_file_name)) rewind_past(wind_speed_file(), series_title_lines);
  if (is_named(pet_file_name)) rewind_past(pet_file(), series_title_lines);

  // Reservoirs releasing a measured daily outflow.
  for (int32_t j = 1; j <= num_reservoir_cmds && j <= res_outflow_method.extent(1); ++j) {
    if (res_outflow_method(j) == measured_outflow_method)
      rewind_past(reservoir_daily_outflow_file(j), series_title_lines);
  }
}

}  // namespace molv
