// The weather-generator statistics of one subbasin: monthly means and
// spreads of temperature, precipitation, radiation, dew point and wind, and
// the wet-day chain, with everything derived from them before the first
// day (latitude functions, shortest day length and dormancy threshold,
// wet-day counts, the mean rain of a wet day, the correction of generated
// skewed rainfall, the wettest-half-hour fraction, annual heat units and
// temperature, the urban precipitation class, and the initial soil water
// and soil temperature of the subbasin's HRUs).
#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// The weather-generator file of the subbasin being read: the subbasin file
// reader opens it under the name of its line 12; read_weather_generator_file
// reads it and closes it.
extern TextInput weather_generator_file;

// The ranges of the monthly weather statistics that the weather-generator
// file and the forecast statistics file share.
namespace weather_statistics_range {
inline constexpr ValueRange latitude{-90.0f, 90.0f, "a latitude from -90 to 90 degrees"};
// A wet-after-dry probability of 0 or less gives no chain: the chain is
// then built from the mean number of wet days.
inline constexpr ValueRange wet_after_dry{
    -FLT_MAX, 1.0f,
    "a probability of at most 1 (0 or less: the chain is taken from the mean number of wet "
    "days)"};
// Checked month by month against the days of the month, in the months
// whose chain is built from it (check_wet_days).
inline constexpr ValueRange wet_days{
    0.0f, 31.0f,
    "from 0 to the days of its month (31; February 29; April, June, September and November "
    "30)"};

// The ten lines of monthly statistics that both files hold, January in
// columns 1-6 and each later month in the next 6 columns: lines 5 to 14 of
// the weather-generator file, and the lines after a forecast region's
// number (whose line is the one read). The mean temperatures are air
// temperatures; a skew below 0.2 counts as 0.2.
inline constexpr std::array<FieldRange, 10> shared_monthly_fields{
    fixed_field(5, 1, 6, "the mean daily maximum temperature of the month, deg C",
                value_range::air_temperature),
    fixed_field(6, 1, 6, "the mean daily minimum temperature of the month, deg C",
                value_range::air_temperature),
    fixed_field(7, 1, 6, "the standard deviation of the daily maximum temperature, deg C",
                value_range::non_negative),
    fixed_field(8, 1, 6, "the standard deviation of the daily minimum temperature, deg C",
                value_range::non_negative),
    fixed_field(9, 1, 6, "the mean total precipitation of the month, mm",
                value_range::non_negative),
    fixed_field(10, 1, 6, "the standard deviation of daily precipitation, mm",
                value_range::non_negative),
    fixed_field(11, 1, 6, "the skew coefficient of daily precipitation (below 0.2: 0.2)",
                value_range::any),
    fixed_field(12, 1, 6, "the probability of a wet day after a dry day", wet_after_dry),
    fixed_field(13, 1, 6, "the probability of a wet day after a wet day", value_range::probability),
    fixed_field(14, 1, 6, "the mean number of wet days in the month", wet_days),
};
// Line 16 of the weather-generator file: held, beside its range, to the
// top of the atmosphere at the subbasin's latitude (the file's reader checks
// it so once the latitude is known).
inline constexpr FieldRange solar_mean_field =
    fixed_field(16, 1, 6, "the mean daily solar radiation of the month, MJ/m2",
                ValueRange{0.0f, FLT_MAX,
                           "0 or more, and at most the month's mean radiation at the top of the "
                           "atmosphere at the subbasin's latitude"});
}  // namespace weather_statistics_range

// The mean, over the days of month m (1 to 12, of a year of 366 days), of
// the daily radiation at the top of the atmosphere at a latitude of sine
// and cosine given, MJ/m2.
float monthly_top_of_atmosphere_mj_m2(int32_t m, float sin_lat, float cos_lat);

// Reads the open weather-generator file of subbasin cur_index (18 lines,
// every one required: a title, three (12X,F7.2) lines and fourteen lines of
// twelve monthly (12F6.2) values) and derives the values above for the
// subbasin and its HRUs num_hrus + 1 to num_hrus + sub_num_hrus(cur_index).
// Runs after the HRU files of the subbasin, whose soil layer counts it uses.
// A missing line, a value that cannot be converted or a value outside its
// range (weather_statistics_file_ranges) is an input error naming the file,
// the line and the value. Leaves cur_hru at the subbasin's last HRU and
// closes the file.
void read_weather_generator_file();

// The ranges of the weather-generator file's values, line by line (the
// monthly lines: the January value's columns and the width of each month).
std::span<const FieldRange> weather_statistics_file_ranges();
// The values of the file that must agree.
std::span<const ValueRelation> weather_statistics_file_relations();

// True when a month's wet-day chain is built from its mean number of wet
// days: its probabilities give no chain (P(W|D) of 0 or less, or not
// below P(W|W)). Otherwise the count is not used.
bool chain_from_wet_days(const float& wet_after_dry, const float& wet_after_wet);

// Holds the monthly values of a mean-number-of-wet-days line to the days
// of each month (February 29), in the months whose chain is built from
// them (the probabilities of the two lines above): an input error naming
// the file, the line, the month's columns and the value.
void check_wet_days(std::string_view file, const FieldRange& field, std::span<const float> wet_days,
                    std::span<const float> wet_after_dry, std::span<const float> wet_after_wet,
                    int32_t line);

// The wet-day chain of month m (1 to 12) of a set of weather statistics:
// with usable probabilities (0 < P(W|D) < P(W|W)) the mean number of wet
// days follows from them; otherwise the probabilities follow from the given
// mean number of wet days. The wet days are limited to the days of the
// month (February 29; the readers refuse more beforehand). Returns the wet days (at least 0.001)
// and sets both probabilities. P(W|W) at or above 1 + P(W|D) leaves no dry day: an input error
// naming `file` and `line`.
float derive_wet_day_chain(float& wet_after_dry, float& wet_after_wet, const float& mean_wet_days,
                           const int32_t& month, std::string_view file, const int32_t& line);

// A month whose mean daily minimum temperature lies above its mean daily
// maximum gives no temperature range: the days generated from it would
// have minima above their maxima. Raises InputError naming `f`, the line
// just read (the minima, months 1 to 12) and the month's minimum; the
// maxima are on the line above.
void check_temperature_means(const TextInput& f, std::span<const float> tmax,
                             std::span<const float> tmin);

// Days of month m (1 to 12) as the weather statistics count them (February
// 29).
float days_in_month(const int32_t& m);

}  // namespace molv
