#include "simulation/forecast_statistics.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "control/shared/file_units.hpp"
#include "control/shared/input_error.hpp"
#include "control/shared/text_io.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

using Monthly = std::array<float, 12>;

std::string real_text(const float& v) {
  char buf[40];
  const int32_t n = format_real_shortest(buf, v);
  return std::string(buf, static_cast<std::size_t>(n));
}

// Days of month m as the statistics count them (February 29).
float days_in_month(const int32_t& m) {
  return static_cast<float>(leap_month_cumdays(m + 1) - leap_month_cumdays(m));
}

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
    float wet = 0.0f;
    if (p_wd >= p_ww || p_wd <= 0.0f) {
      // No usable chain: the probabilities follow from the mean number of
      // wet days, which cannot exceed the days of the month.
      wet = std::min(std::max(0.1f, wet_days[i]), d);
      p_wd = 0.75f * wet / d;
      p_ww = p_wd + 0.25f;
    } else {
      const float denominator = 1.0f - p_ww + p_wd;
      if (denominator <= 0.0f) {
        raise_input_error(forecast_file.name(), wet_after_wet_line, real_text(p_ww),
                          "the probability of a wet day after a wet day in month " +
                              std::to_string(m) +
                              " leaves no dry days (it must be below 1 + P(wet after dry))");
      }
      wet = std::min(d * p_wd / denominator, d);
    }
    if (wet <= 0.0f) wet = 0.001f;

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
  } else if (!f.open(forecast_file_name.trimmed())) {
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
