#include "input/weather_statistics_file.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

#include "common/input_error.hpp"
#include "common/random_draws.hpp"
#include "common/solar_geometry.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "input/subbasin_file.hpp"
#include "input/subbasin_hrus.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput weather_generator_file;

namespace {

using Monthly = std::array<float, 12>;

namespace vr = value_range;
namespace wsr = weather_statistics_range;

// The station lines hold their value in columns 13-19 (12X,F7.2); the
// monthly lines hold January in columns 1-6 and each later month in the
// next 6 columns (12F6.2). The temperatures and the dew point are air
// temperatures, the wind a wind at the surface; a month's mean minimum may not lie above its mean
// maximum (check_temperature_means, on line 6). Fewer than 1 year of half-hour record counts as 10
// years and a skew below 0.2 as 0.2, so every value of those lines has a meaning.
constexpr FieldRange station_ranges[] = {
    fixed_field(2, 13, 7, "the latitude of the weather station", wsr::latitude),
    fixed_field(3, 13, 7, "the elevation of the weather station, m", vr::any),
    fixed_field(4, 13, 7, "the years of maximum half-hour rainfall record (below 1: 10)", vr::any),
};
constexpr FieldRange later_monthly_ranges[] = {
    fixed_field(15, 1, 6, "the maximum half-hour rainfall of the month, mm", vr::non_negative),
    wsr::solar_mean_field,
    fixed_field(17, 1, 6, "the mean dew-point temperature of the month, deg C",
                vr::air_temperature),
    fixed_field(18, 1, 6, "the mean daily wind speed of the month, m/s", vr::wind_speed),
};
// Lines 2 to 18 in their order: the station lines, the monthly lines the
// forecast file shares, and the file's own monthly lines.
constexpr auto ranges = [] {
  std::array<FieldRange, std::size(station_ranges) + wsr::shared_monthly_fields.size() +
                             std::size(later_monthly_ranges)>
      t{};
  std::size_t k = 0;
  for (const FieldRange& f : station_ranges) t[k++] = f;
  for (const FieldRange& f : wsr::shared_monthly_fields) t[k++] = f;
  for (const FieldRange& f : later_monthly_ranges) t[k++] = f;
  return t;
}();
// The positions in `ranges` of the station lines and of the first monthly
// line (line 5); the wet-day line is checked month by month.
constexpr std::size_t station_fields = 3;
constexpr std::size_t wet_days_field = 12;
constexpr std::size_t solar_field = 14;
constexpr std::size_t dew_point_field = 15;
constexpr std::size_t tmax_field = station_fields;
static_assert(std::size(ranges) == 17);
static_assert(ranges[dew_point_field].line == 17 && ranges[tmax_field].line == 5);

// The values of the file that must agree. Air holds no more vapour than
// saturates it at its temperature: a month's mean dew point lies at or
// below its mean daily maximum temperature (above it, the mean humidity
// the generator draws around is beyond saturated air).
constexpr ValueRelation relations[] = {
    {"a month's mean dew point at most its mean daily maximum temperature", ranges[dew_point_field],
     ranges[tmax_field], Agreement::at_most, "must be at most"},
};

// Line of the wet-after-wet probabilities, named when they cannot be used.
constexpr int32_t wet_after_wet_line = 13;
// Number of skewed-normal amounts drawn to find each month's correction.
constexpr int32_t correction_draws = 1000;

std::string real_text(const float& v) {
  char buf[40];
  const int32_t n = format_real_shortest(buf, v);
  return std::string(buf, static_cast<std::size_t>(n));
}

// Month of a day of year counted as in a year that is not a leap year; day
// 366, past the last month of such a year, is taken as December.
int32_t month_of_day(const int32_t& day) {
  if (day <= 31) return 1;
  for (int32_t m = 2; m <= 12; ++m)
    if (day < leap_month_cumdays(m + 1)) return m;
  return 12;
}

// Dormancy threshold (h) added to the shortest day length: the basin value
// when the basin file gives one, else 1 h poleward of 40 degrees, -1 h
// (never dormant) equatorward of 20 degrees and a linear change between.
float dormancy_threshold_h(const float& latitude_deg) {
  if (basin_lat_threshold >= -1.0e-6f) return basin_lat_threshold;
  const float lat = std::fabs(latitude_deg);
  if (lat > 40.0f) return 1.0f;
  if (lat < 20.0f) return -1.0f;
  return (lat - 20.0f) / 20.0f;
}

// Seed of the precipitation stream from which the rainfall corrections are
// drawn: that of the HRU numbered like the subbasin, or of the subbasin's
// first HRU when there is no HRU of that number. The stream order is the
// identity until the random streams are set up.
int32_t correction_seed(const int32_t& s) {
  int32_t stream = random_stream_order(3);
  if (stream < 1 || stream > hru_random_seeds.extent(1)) stream = 3;
  int32_t hru = s;
  if (hru > hru_random_seeds.extent(2)) hru = num_hrus + 1;
  if (hru < 1 || hru > hru_random_seeds.extent(2)) hru = 1;
  return hru_random_seeds(stream, hru);
}

// A month's mean daily radiation is at most the mean, over the days of the
// month, of the radiation at the top of the atmosphere at the subbasin's
// latitude (of sine and cosine given).
void check_monthly_radiation(const TextInput& f, std::span<const float> means, const float& sin_lat,
                             const float& cos_lat, const std::string& latitude_text) {
  const FieldRange& field = ranges[solar_field];
  for (int32_t m = 1; m <= 12 && m <= static_cast<int32_t>(means.size()); ++m) {
    const float top = monthly_top_of_atmosphere_mj_m2(m, sin_lat, cos_lat);
    const float mean = means[static_cast<std::size_t>(m - 1)];
    if (mean <= top) continue;
    raise_input_error(f.name(), field.line, real_text(mean),
                      std::string(field.what) + " (" + field_place_text(field, m) +
                          ") must be at most the month's mean radiation at the top of the "
                          "atmosphere at " +
                          latitude_text + ", " + real_text(top) + " MJ/m2");
  }
}

}  // namespace

std::span<const FieldRange> weather_statistics_file_ranges() { return ranges; }

float monthly_top_of_atmosphere_mj_m2(int32_t m, float sin_lat, float cos_lat) {
  const int32_t first = leap_month_cumdays(m) + 1;
  const int32_t last = leap_month_cumdays(m + 1);
  float sum = 0.0f;
  for (int32_t d = first; d <= last; ++d)
    sum += extraterrestrial_radiation_mj_m2(
        sun_of_day(static_cast<float>(d), sin_lat, cos_lat).max_radiation_mj_m2);
  return last >= first ? sum / static_cast<float>(last - first + 1) : 0.0f;
}
std::span<const ValueRelation> weather_statistics_file_relations() { return relations; }

bool chain_from_wet_days(const float& wet_after_dry, const float& wet_after_wet) {
  return wet_after_dry >= wet_after_wet || wet_after_dry <= 0.0f;
}

void check_wet_days(std::string_view file, const FieldRange& field, std::span<const float> wet_days,
                    std::span<const float> wet_after_dry, std::span<const float> wet_after_wet,
                    int32_t line) {
  for (std::size_t i = 0; i < wet_days.size() && i < 12; ++i) {
    if (i < wet_after_dry.size() && i < wet_after_wet.size() &&
        !chain_from_wet_days(wet_after_dry[i], wet_after_wet[i]))
      continue;
    const auto m = static_cast<int32_t>(i) + 1;
    check_range(file, field, wet_days[i], m, line);
    FieldRange of_month = field;
    of_month.range.high = days_in_month(m);
    check_range(file, of_month, wet_days[i], m, line);
  }
}

void check_temperature_means(const TextInput& f, std::span<const float> tmax,
                             std::span<const float> tmin) {
  for (std::size_t i = 0; i < tmin.size() && i < tmax.size(); ++i) {
    if (tmin[i] <= tmax[i]) continue;
    raise_input_error(f.name(), f.line_number(), real_text(tmin[i]),
                      "the mean minimum temperature of month " + std::to_string(i + 1) +
                          " lies above its mean maximum (" + real_text(tmax[i]) +
                          " deg C on line " + std::to_string(f.line_number() - 1) + ")");
  }
}

float days_in_month(const int32_t& m) {
  return static_cast<float>(leap_month_cumdays(m + 1) - leap_month_cumdays(m));
}

float derive_wet_day_chain(float& wet_after_dry, float& wet_after_wet, const float& mean_wet_days,
                           const int32_t& month, std::string_view file, const int32_t& line) {
  const float d = days_in_month(month);
  float w = 0.0f;
  if (chain_from_wet_days(wet_after_dry, wet_after_wet)) {
    // No usable chain: probabilities from the mean number of wet days,
    // which cannot exceed the days of the month.
    w = std::min(std::max(0.1f, mean_wet_days), d);
    wet_after_dry = 0.75f * w / d;
    wet_after_wet = wet_after_dry + 0.25f;
  } else {
    const float denominator = 1.0f - wet_after_wet + wet_after_dry;
    if (denominator <= 0.0f)
      raise_input_error(file, line, real_text(wet_after_wet),
                        "the probability of a wet day after a wet day in month " +
                            std::to_string(month) +
                            " leaves no dry days (it must be below 1 + P(wet after dry))");
    w = d * wet_after_dry / denominator;
  }
  if (w <= 0.0f) w = 0.001f;
  if (w > d) w = d;
  return w;
}

void read_weather_generator_file() {
  TextInput& f = weather_generator_file;
  const int32_t s = cur_index;
  static const Format station_line("(12X,F7.2)");
  static const Format monthly_line("(12F6.2)");
  const auto months_of = [s](Array<float, 2>& a) { return std::span<float>(&a(1, s), 12); };
  const auto stat_months = [s](const int32_t& k) {
    return std::span<float>(&wgn_precip_stats(1, k, s), 12);
  };

  // Lines 1 to 18. The monthly totals, wet-day counts and half-hour maxima
  // (lines 9, 14 and 15) and the years of half-hour record (line 4) are
  // held only while the file is read.
  float halfhour_years = 0.0f;
  Monthly precip_total{};
  Monthly wet_days{};
  Monthly halfhour_max{};
  Monthly wet_after_dry{};
  Monthly wet_after_wet{};
  float* const station_values[] = {&wgn_latitude_deg(s), &wgn_station_elev_m(s), &halfhour_years};
  const std::span<float> monthly_values[] = {months_of(wgn_tmax_mean),
                                             months_of(wgn_tmin_mean),
                                             months_of(wgn_tmax_sd),
                                             months_of(wgn_tmin_sd),
                                             std::span<float>(precip_total),
                                             stat_months(2),
                                             stat_months(3),
                                             std::span<float>(wet_after_dry),
                                             std::span<float>(wet_after_wet),
                                             std::span<float>(wet_days),
                                             std::span<float>(halfhour_max),
                                             months_of(wgn_solar_mean),
                                             months_of(wgn_dewpoint_mean),
                                             months_of(wgn_wind_mean)};
  static_assert(std::size(station_values) + std::size(monthly_values) == std::size(ranges));

  // Each line's values are held to their range on the line they were read
  // from.
  f.skip_lines(1);
  std::size_t field = 0;
  for (float* const v : station_values) {
    f.read_fixed(station_line, *v);
    check_range(f.name(), ranges[field++], *v, 1, f.line_number());
  }
  for (const std::span<float> months : monthly_values) {
    f.read_fixed(monthly_line, months);
    if (field == wet_days_field) {
      check_wet_days(f.name(), ranges[field], months, wet_after_dry, wet_after_wet,
                     f.line_number());
    } else {
      check_ranges(f.name(), ranges[field], months, f.line_number());
    }
    if (field == station_fields + 1) {
      check_temperature_means(f, months_of(wgn_tmax_mean), months_of(wgn_tmin_mean));
    }
    if (field == dew_point_field) {
      for (int32_t m = 1; m <= 12; ++m)
        check_relation(f.name(), relations[0], wgn_dewpoint_mean(m, s), wgn_tmax_mean(m, s),
                       {.first_item = m, .second_item = m});
    }
    ++field;
  }

  // Latitude: a subbasin latitude below 0.0001 (none given, or south of the
  // equator) is replaced by the station's.
  const bool station_latitude = sub_latitude_deg(s) < 1.0e-4f;
  if (station_latitude) sub_latitude_deg(s) = wgn_latitude_deg(s);
  const float lat_rad = sub_latitude_deg(s) / 57.296f;
  sub_lat_sin(s) = std::sin(lat_rad);
  sub_lat_cos(s) = std::cos(lat_rad);
  // The latitude the radiation is held to, as a message names it.
  std::string latitude_text = "the latitude of subbasin " + std::to_string(s) + ", " +
                              real_text(sub_latitude_deg(s)) + " degrees";
  if (station_latitude)
    latitude_text += " (the station's, line 2: the subbasin file gives less than 0.0001)";
  else if (!subbasin_file.name().empty())
    latitude_text += " (line 5 of \"" + std::string(subbasin_file.name()) + "\")";
  check_monthly_radiation(f, months_of(wgn_solar_mean), sub_lat_sin(s), sub_lat_cos(s),
                          latitude_text);

  // Shortest day length of the year (h); none inside the polar circles.
  const float t = 0.4348f * std::fabs(std::tan(lat_rad));
  sub_min_day_length_h(s) = t < 1.0f ? 7.6394f * std::acos(t) : 0.0f;
  const float dormancy_h = dormancy_threshold_h(sub_latitude_deg(s));

  // Half-hour maxima smoothed over the month and its two neighbours.
  Monthly halfhour_smoothed{};
  for (int32_t i = 0; i < 12; ++i)
    halfhour_smoothed[i] =
        (halfhour_max[(i + 11) % 12] + halfhour_max[i] + halfhour_max[(i + 1) % 12]) / 3.0f;

  float annual_precip = 0.0f;
  for (const float& p : precip_total) annual_precip += p;

  // Wet days and the mean rain of a wet day, month by month.
  for (int32_t m = 1; m <= 12; ++m) {
    const int32_t i = m - 1;
    const float d = days_in_month(m);
    float& skew = wgn_precip_stats(m, 3, s);
    if (skew < 0.2f) skew = 0.2f;
    const float tavg = (wgn_tmax_mean(m, s) + wgn_tmin_mean(m, s)) / 2.0f;
    if (tavg > 0.0f) sub_annual_heat_units(s) += tavg * d;

    float& p_wd = wet_after_dry[i];
    float& p_ww = wet_after_wet[i];
    const float w = derive_wet_day_chain(p_wd, p_ww, wet_days[i], m, f.name(), wet_after_wet_line);
    wet_days[i] = w;
    wgn_wet_probabilities(1, m, s) = p_wd;
    wgn_wet_probabilities(2, m, s) = p_ww;
    wgn_wet_probabilities(3, m, s) = w / d;
    wgn_precip_stats(m, 1, s) = precip_total[i] / w;
  }

  float wet_days_per_year = 0.0f;
  float tmax_sum = 0.0f;
  float tmin_sum = 0.0f;
  for (int32_t m = 1; m <= 12; ++m) {
    wet_days_per_year += wet_days[m - 1];
    tmax_sum += wgn_tmax_mean(m, s);
    tmin_sum += wgn_tmin_mean(m, s);
  }
  sub_wet_days_per_year(s) = wet_days_per_year;
  sub_annual_tavg_c(s) = (tmax_sum + tmin_sum) / 24.0f;

  // Corrections of generated skewed-normal rainfall, and the fraction of a
  // wet day's rain falling in its wettest half hour. The draws come from a
  // copy of a precipitation seed; the HRU's own stream does not advance.
  int32_t seed = correction_seed(s);
  float u_prev = draw_park_miller_uniform(seed);
  if (halfhour_years < 1.0f) halfhour_years = 10.0f;
  for (int32_t m = 1; m <= 12; ++m) {
    const int32_t i = m - 1;
    const float mean = wgn_precip_stats(m, 1, s);
    if (rain_dist_code == 0) {
      const float sd = wgn_precip_stats(m, 2, s);
      const float g = wgn_precip_stats(m, 3, s);  // at least 0.2
      const float h = g / 6.0f;
      float sum = 0.0f;
      for (int32_t k = 0; k < correction_draws; ++k) {
        const float u = draw_park_miller_uniform(seed);
        const float z = draw_box_muller_normal(u_prev, u);
        u_prev = u;
        const float c = h * (z - h) + 1.0f;
        const float r = mean + 2.0f * sd / g * (c * c * c - 1.0f);
        sum += std::max(0.01f, r);
      }
      wgn_precip_correction(m, s) = sum > 0.0f ? mean * 1000.0f / sum : 1.0f;
    }

    // ln(0.5 / (years x wet days)) is negative for every record holding
    // more than half a wet day; otherwise the fraction takes its floor.
    float frac = 0.95f;
    if (mean > 1.0e-4f) {
      const float l = std::log(0.5f / (halfhour_years * wet_days[i]));
      frac = l < 0.0f ? basin_halfhour_rain_adj * (1.0f - std::exp(halfhour_smoothed[i] / l / mean))
                      : 0.1f;
    }
    wgn_halfhour_rain_fraction(m, s) = std::clamp(frac, 0.1f, 0.95f);
  }

  // Urban precipitation class, initial soil water and soil temperature.
  if (annual_precip > 1016.0f)
    sub_urban_precip_region(s) = 3;
  else if (annual_precip > 508.0f)
    sub_urban_precip_region(s) = 2;
  const float sw_fraction =
      basin_init_soil_water_frac > 0.0f
          ? basin_init_soil_water_frac
          : annual_precip / (std::exp(9.043f - 0.002135f * annual_precip) + annual_precip);
  const int32_t start_month = month_of_day(first_year_start_day);
  const float start_temp_c = (wgn_tmax_mean(start_month, s) + wgn_tmin_mean(start_month, s)) / 2.0f;

  const SubbasinHruRange hrus = current_subbasin_hrus();
  for (int32_t h = hrus.first; h <= hrus.last; ++h) {
    const int32_t layers = std::min(hru_soil_layer_count(h), sol_tmp_c.extent(1));
    for (int32_t k = 1; k <= layers; ++k) sol_tmp_c(k, h) = start_temp_c;
    hru_init_sw_fc_fraction(h) = sw_fraction;
    hru_dormancy_threshold_h(h) = dormancy_h;
    cur_hru = h;
  }
  f.close();
}

}  // namespace molv
