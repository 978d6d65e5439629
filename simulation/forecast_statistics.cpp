#include "simulation/forecast_statistics.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "control/shared/file_units.hpp"
#include "control/shared/input_error.hpp"
#include "control/shared/master_control_lines.hpp"
#include "control/shared/text_io.hpp"
#include "input/weather_statistics_file.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

using Monthly = std::array<float, 12>;

std::span<float> months_of(Array<float, 2>& table, const int32_t& r) {
  return std::span<float>(&table(1, r), 12);
}

// The wet-day chain, the fraction of wet days and the mean rain of a wet day
// of region r, month by month. `wet_after_wet_line` is the file line of the
// region's wet-after-wet probabilities, named when they leave no dry day.
void derive_region_values(const int32_t& r, Monthly& wet_after_dry, Monthly& wet_after_wet,
                          const Monthly& wet_days, const Monthly& precip_total,
                          const int32_t& wet_after_wet_line) {
  for (int32_t m = 1; m <= 12; ++m) {
    const std::size_t i = static_cast<std::size_t>(m - 1);
    const float d = days_in_month(m);
    float& p_wd = wet_after_dry[i];
    float& p_ww = wet_after_wet[i];
    const float wet =
        derive_wet_day_chain(p_wd, p_ww, wet_days[i], m, forecast_file.name(), wet_after_wet_line);

    wgn_fcst_wet_probabilities(1, m, r) = p_wd;
    wgn_fcst_wet_probabilities(2, m, r) = p_ww;
    wgn_fcst_wet_probabilities(3, m, r) = wet / d;
    wgn_fcst_precip_stats(m, 1, r) = precip_total[i] / wet;
    float& skew = wgn_fcst_precip_stats(m, 3, r);
    if (skew < 0.2f) skew = 0.2f;
  }
}

}  // namespace

void read_forecast_statistics() {
  TextInput& f = forecast_file;
  if (f.is_open()) {
    f.rewind();
  } else if (!f.open(forecast_file_name.trimmed(), {"file.cio", cio_line::forecast_file_name})) {
    raise_input_error("file.cio", 0, "",
                      "a forecast start date is given but no forecast statistics file is named");
  }

  static const Format count_layout("(I6)");
  static const Format monthly_layout("(12F6.2)");
  const int32_t regions_held = wgn_fcst_tmax_mean.extent(2);

  f.skip_lines(1);
  int32_t region_count = 0;
  f.read_fixed(count_layout, region_count);

  for (int32_t block = 1; block <= region_count; ++block) {
    f.skip_lines(1);
    int32_t r = 0;
    f.read_fixed(count_layout, r);
    if (r < 1) r = 1;
    if (r > regions_held) {
      raise_input_error(f.name(), f.line_number(), std::to_string(r),
                        "forecast region number beyond the " + std::to_string(regions_held) +
                            " regions counted before the run");
    }

    Monthly precip_total{};
    Monthly wet_after_dry{};
    Monthly wet_after_wet{};
    Monthly wet_days{};
    f.read_fixed(monthly_layout, months_of(wgn_fcst_tmax_mean, r));
    f.read_fixed(monthly_layout, months_of(wgn_fcst_tmin_mean, r));
    check_temperature_means(f, months_of(wgn_fcst_tmax_mean, r), months_of(wgn_fcst_tmin_mean, r));
    f.read_fixed(monthly_layout, months_of(wgn_fcst_tmax_sd, r));
    f.read_fixed(monthly_layout, months_of(wgn_fcst_tmin_sd, r));
    f.read_fixed(monthly_layout, std::span<float>(precip_total));
    f.read_fixed(monthly_layout, std::span<float>(&wgn_fcst_precip_stats(1, 2, r), 12));
    f.read_fixed(monthly_layout, std::span<float>(&wgn_fcst_precip_stats(1, 3, r), 12));
    f.read_fixed(monthly_layout, std::span<float>(wet_after_dry));
    f.read_fixed(monthly_layout, std::span<float>(wet_after_wet));
    const int32_t wet_after_wet_line = f.line_number();
    f.read_fixed(monthly_layout, std::span<float>(wet_days));

    derive_region_values(r, wet_after_dry, wet_after_wet, wet_days, precip_total,
                         wet_after_wet_line);
  }
  f.close();
}

}  // namespace molv
