#include "simulation/calibration_output.hpp"

#include <array>
#include <span>

#include "common/text_io.hpp"
#include "common/units.hpp"
#include "input/command_files.hpp"
#include "simulation/command_line_checks.hpp"
#include "simulation/save_commands.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// The 22 values of a daily or hourly line: the 19 flow and concentration
// values (bacteria per litre), then organic N + ammonium, total N and total
// P, all in mg/L.
std::array<float, 22> calibration_values(const LoadVector& v, bool hourly) {
  const std::array<float, 19> c = compute_concentration_values(v, hourly, true);
  std::array<float, 22> out{};
  for (std::size_t i = 0; i < c.size(); ++i) out[i] = c[i];
  out[19] = c[2] + c[5];            // organic N + ammonium
  out[20] = out[19] + c[4] + c[6];  // + nitrate + nitrite
  out[21] = c[3] + c[7];            // organic P + mineral P
  return out;
}

}  // namespace

const Layout<Int, Int, Run<Real>> daily_line("(1X,I4,2X,I3,3X,22E11.3)");
const Layout<Int, Int, Int, Run<Real>> hourly_line("(1X,I4,2X,I3,1X,I2,22E11.3)");

void write_calibration_concentrations() {
  if (cur_sim_year <= output_skip_years) return;
  const int32_t n = cur_cmd_inum1;
  // Only the numbers whose "autocal" files the configuration reader opens.
  if (n < 1 || n > max_calibration_output_files) return;
  const int32_t ic = checked_storage_location(cur_cmd_ic, "calibration-output command");
  TextOutput& out = calibration_output_file(n);
  if (!out.is_open()) return;

  switch (cur_cmd_inum2) {
    case output_frequency::daily: {
      const std::array<float, 22> c = calibration_values(daily_load_vector(ic), false);
      out.write(daily_line, cur_year, cur_day, std::span<const float>(c.data(), c.size()));
      break;
    }
    case output_frequency::hourly:
      if (!uses_hourly_routing()) break;
      for (int32_t h = 1; h <= units::hours_in_day; ++h) {
        const std::array<float, 22> c = calibration_values(hourly_load_vector(ic, h), true);
        out.write(hourly_line, cur_year, cur_day, h - 1,
                  std::span<const float>(c.data(), c.size()));
      }
      break;
    case output_frequency::monthly:
    case output_frequency::yearly:
      write_period_means(out, cur_cmd_inum2, n, ic, cmd_autocal_mon_sums, cmd_autocal_mon_days,
                         cmd_autocal_yr_sums, cmd_autocal_yr_days);
      break;
    default:
      break;  // no such kind of line
  }
}

}  // namespace molv
