#include "simulation/forecast_statistics.hpp"

#include <array>
#include <cfloat>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "common/master_control_lines.hpp"
#include "common/record_references.hpp"
#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "input/weather_statistics_file.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

using Monthly = std::array<float, 12>;

namespace vr = value_range;
namespace wsr = weather_statistics_range;

// The region count (line 2), then per region a title, the region number
// and ten lines of twelve monthly values (January in columns 1-6, each
// later month in the next 6 columns), which repeat region by region: their
// line is the one read. A count of 0 or less reads no region and a region
// number below 1 is region 1. The monthly lines are those of the
// weather-generator file's lines 5 to 14 and hold the same ranges; a
// month's mean minimum may not lie above its mean maximum.
constexpr auto ranges = [] {
  std::array<FieldRange, 2 + wsr::shared_monthly_fields.size()> t{};
  t[0] = fixed_field(2, 1, 6, "the number of forecast regions (0 or less: none)",
                     ValueRange{-FLT_MAX, FLT_MAX,
                                "a whole number; the file must hold a block for each region "
                                "counted",
                                true});
  t[1] = fixed_field(0, 1, 6, "the forecast region number (below 1: region 1)",
                     value_range::any_whole);
  for (std::size_t k = 0; k < wsr::shared_monthly_fields.size(); ++k) {
    t[2 + k] = wsr::shared_monthly_fields[k];
    t[2 + k].line = 0;
  }
  return t;
}();
constexpr std::size_t first_monthly_field = 2;
constexpr std::size_t tmin_field = 3;
constexpr std::size_t wet_days_field = 11;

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

std::span<const FieldRange> forecast_statistics_ranges() { return ranges; }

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

  // The regions the file holds, which the subbasin files name.
  begin_database_records(RecordDatabase::forecast_region, regions_held, f.name());
  f.skip_lines(1);
  int32_t region_count = 0;
  f.read_fixed(count_layout, region_count);
  check_range(f.name(), ranges[0], region_count, 1, f.line_number());

  for (int32_t block = 1; block <= region_count; ++block) {
    f.skip_lines(1);
    int32_t r = 0;
    f.read_fixed(count_layout, r);
    check_range(f.name(), ranges[1], r, 1, f.line_number());
    if (r < 1) r = 1;
    if (r > regions_held) {
      raise_input_error(f.name(), f.line_number(), std::to_string(r),
                        "forecast region number beyond the " + std::to_string(regions_held) +
                            " regions counted before the run");
    }
    mark_database_record(RecordDatabase::forecast_region, r, f.line_number());

    Monthly precip_total{};
    Monthly wet_after_dry{};
    Monthly wet_after_wet{};
    Monthly wet_days{};
    const std::span<float> monthly_values[] = {
        months_of(wgn_fcst_tmax_mean, r),
        months_of(wgn_fcst_tmin_mean, r),
        months_of(wgn_fcst_tmax_sd, r),
        months_of(wgn_fcst_tmin_sd, r),
        std::span<float>(precip_total),
        std::span<float>(&wgn_fcst_precip_stats(1, 2, r), 12),
        std::span<float>(&wgn_fcst_precip_stats(1, 3, r), 12),
        std::span<float>(wet_after_dry),
        std::span<float>(wet_after_wet),
        std::span<float>(wet_days)};
    static_assert(first_monthly_field + std::size(monthly_values) == std::size(ranges));
    // Each line's values are held to their range on the line they were
    // read from.
    int32_t wet_after_wet_line = 0;
    std::size_t k = first_monthly_field;
    for (const std::span<float> months : monthly_values) {
      f.read_fixed(monthly_layout, months);
      if (k == wet_days_field) {
        check_wet_days(f.name(), ranges[k], months, wet_after_dry, wet_after_wet, f.line_number());
      } else {
        check_ranges(f.name(), ranges[k], months, f.line_number());
      }
      if (k == tmin_field) {
        check_temperature_means(f, months_of(wgn_fcst_tmax_mean, r),
                                months_of(wgn_fcst_tmin_mean, r));
      }
      if (k == wet_days_field - 1) wet_after_wet_line = f.line_number();
      ++k;
    }

    derive_region_values(r, wet_after_dry, wet_after_wet, wet_days, precip_total,
                         wet_after_wet_line);
  }
  f.close();
}

}  // namespace molv
