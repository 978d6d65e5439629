#include "input/subbasin_file.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_units.hpp"
#include "common/numeric.hpp"
#include "common/record_references.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "input/groundwater_file.hpp"
#include "input/hru_general_file.hpp"
#include "input/input_warning.hpp"
#include "input/management_file.hpp"
#include "input/object_input_files.hpp"
#include "input/pond_wetland_file.hpp"
#include "input/scheduled_operations_file.hpp"
#include "input/septic_file.hpp"
#include "input/soil_chemical_file.hpp"
#include "input/soil_file.hpp"
#include "input/water_use_file.hpp"
#include "input/weather_statistics_file.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput subbasin_file;

namespace {

namespace vr = value_range;

// The lines of the file's values and their ranges. Many values have a
// meaning for 0 or less (a default, applied once the HRU lines are read) or
// are held within a band: their fields take every value.
constexpr ValueRange latitude{-90.0f, 90.0f, "a latitude from -90 to 90 degrees"};
// A year's rain changes with height by at most the rain of the wettest
// year measured (26470 mm, Cherrapunji) over a kilometre.
constexpr float wettest_year_mm = 26470.0f;
constexpr ValueRange precipitation_lapse{-wettest_year_mm, wettest_year_mm,
                                         "from -26470 to 26470 mm/km (the wettest year measured, "
                                         "26470 mm, over a kilometre)"};
// A change of rainfall multiplies every day's rain: one of 1e6 % (10001
// times) already makes the least rain a gauge measures (0.1 mm) a day of
// 1000 mm, more than half the wettest day measured (1825 mm, Foc-Foc).
constexpr float largest_rain_change_pct = 1.0e6f;
constexpr ValueRange rain_change{-FLT_MAX, largest_rain_change_pct,
                                 "at most 1e6 % (0.1 mm of rain made 1000 mm, more than half the "
                                 "wettest day measured)"};
// The fractions of the bands used are held to 1.01 together.
constexpr ValueRange band_fraction{
    -FLT_MAX, FLT_MAX,
    "any value, the fractions of the bands used (those before the first negative one) adding "
    "up to at most 1.01"};
// Values held by their relations alone (listed with the relations): any
// value that agrees.
constexpr ValueRange band_elevation{
    -FLT_MAX, FLT_MAX,
    "any value, the lowest band that holds a share of the area at most and the highest at least "
    "the subbasin's elevation"};
constexpr ValueRange subbasin_elevation{
    -FLT_MAX, FLT_MAX,
    "any value within the elevations of the bands that hold a share of the area (where there "
    "are such bands)"};
constexpr ValueRange temperature_change{
    -FLT_MAX, FLT_MAX,
    "any value that keeps the month's mean daily maximum and minimum temperatures of the "
    "weather statistics within -90 to 60 deg C"};
constexpr ValueRange solar_change{
    -FLT_MAX, FLT_MAX,
    "any value that keeps the month's mean daily radiation of the weather statistics at most the "
    "month's mean at the top of the atmosphere"};
// The checks whose bounds are known only from other files: given as the
// reader makes them, and left out of the range tests (no fixed bound).
constexpr ValueRange measured_gauge{
    -FLT_MAX, FLT_MAX,
    "where this weather is measured (the master control file's source 1): a gauge of its "
    "gauge file, 1 to the number of gauges there; where it is generated: any whole number",
    true};
constexpr ValueRange measured_wind_gauge{
    -FLT_MAX, FLT_MAX,
    "where wind is measured and the PET method is Penman-Monteith: a gauge of the wind-speed "
    "file, 1 to the number of gauges there; otherwise: any whole number",
    true};
constexpr ValueRange forecast_region{
    -FLT_MAX, FLT_MAX,
    "when a forecast runs: a region the forecast file holds (0 or less: region 1); otherwise: "
    "any whole number",
    true};
constexpr ValueRange pothole_flags{-FLT_MAX, FLT_MAX,
                                   "any whole number (1 on one regular HRU line at most)", true};
// The file names, 13 characters each, read lower-cased and left-adjusted.
constexpr ValueRange weather_generator_name =
    vr::text("a file name of up to 13 characters, one the folder holds (blank is refused)");
constexpr ValueRange hru_file_name =
    vr::text("a file name of up to 13 characters, one the folder holds (blank is refused)");
constexpr ValueRange special_file_name = vr::text(
    "a file name of up to 13 characters, one the folder holds (blank is refused on a line that "
    "names an HRU general file)");
constexpr ValueRange optional_name =
    vr::text("blank, or a file name of up to 13 characters, one the folder holds");
namespace field {
enum Index : std::size_t {
  area,
  hargreaves,
  cn_et_coef,
  melt_jun,
  melt_dec,
  snowfall_temp,
  snowmelt_temp,
  snow_lag,
  latitude_deg,
  elevation,
  pcp_gauge,
  tmp_gauge,
  solar_gauge,
  humidity_gauge,
  wind_gauge,
  weather_generator,
  forecast_region,
  band_elevation,
  band_fraction,
  band_snow,
  precip_lapse,
  temp_lapse,
  snow,
  trib_length,
  trib_slope,
  trib_width,
  trib_conductivity,
  trib_manning_n,
  pond_file,
  water_use_file,
  co2,
  rain_change_jan,
  rain_change_jul,
  temp_change_jan,
  temp_change_jul,
  solar_change_jan,
  solar_change_jul,
  humidity_change_jan,
  humidity_change_jul,
  hru_count,
  special_general,
  special_management,
  special_soil,
  special_chemical,
  special_groundwater,
  special_operations,
  hru_general,
  hru_management,
  hru_soil,
  hru_chemical,
  hru_groundwater,
  hru_operations,
  hru_septic,
  pothole_flag,
};
}  // namespace field
constexpr FieldRange ranges[] = {
    free_form_field(2, "the subbasin area, km2 (0 or less: 1)", vr::any),
    // Line 3, read in special-project mode 2 only; values below 1e-6 take
    // the basin values (the curve-number coefficient at 1e-6 or less).
    fixed_field(3, 1, 8, "the Hargreaves coefficient (below 1e-6: 0.0023)", vr::any),
    fixed_field(3, 9, 4, "the curve-number coefficient of plant ET (1e-6 or less: the basin's)",
                vr::any),
    fixed_field(3, 13, 8, "the melt factor on 21 June, mm/deg C/day (below 1e-6: the basin's)",
                vr::any),
    fixed_field(3, 21, 8, "the melt factor on 21 December, mm/deg C/day (below 1e-6: the basin's)",
                vr::any),
    fixed_field(3, 29, 8, "the snowfall temperature, deg C (below 1e-6: the basin's)", vr::any),
    fixed_field(3, 37, 8, "the snow-melt base temperature, deg C (below 1e-6: the basin's)",
                vr::any),
    fixed_field(3, 45, 8, "the snow-pack temperature lag factor (not used)", vr::any),
    free_form_field(5, "the latitude, degrees", latitude),
    free_form_field(6, "the elevation, m", subbasin_elevation),
    // Gauges of measured weather are held to the gauges of their kind; a
    // kind that is generated reads none.
    free_form_field(7, "the precipitation gauge", measured_gauge),
    free_form_field(8, "the temperature gauge", measured_gauge),
    free_form_field(9, "the solar-radiation gauge", measured_gauge),
    free_form_field(10, "the relative-humidity gauge", measured_gauge),
    free_form_field(11, "the wind-speed gauge", measured_wind_gauge),
    fixed_field(12, 1, 13, "the weather-generator statistics file", weather_generator_name),
    free_form_field(13, "the forecast region (0 or less: 1)", forecast_region),
    fixed_field(16, 1, 8, "the elevation of the band, m", band_elevation),
    // A negative fraction ends the bands; the fractions of the bands used
    // are held to 1.01 of the area together.
    fixed_field(18, 1, 8,
                "the fraction of the subbasin's area in the band (below 0: no band from it on)",
                band_fraction),
    fixed_field(20, 1, 8, "the initial snow water of the band, mm", vr::non_negative),
    free_form_field(21, "the precipitation lapse rate, mm/km per year", precipitation_lapse),
    free_form_field(22, "the temperature lapse rate, deg C/km", vr::any),
    free_form_field(23, "the initial snow water, mm", vr::non_negative),
    free_form_field(25, "the tributary channel length, km", vr::non_negative),
    free_form_field(26, "the tributary channel slope, m/m (0 or less: 0.0001)", vr::any),
    free_form_field(27, "the tributary channel width, m", vr::non_negative),
    free_form_field(28, "the tributary bed hydraulic conductivity, mm/h", vr::non_negative),
    free_form_field(29, "the tributary Manning n (held within 0.005 to 0.7)", vr::any),
    fixed_field(31, 1, 13, "the pond and wetland file (blank: no pond or wetland)", optional_name),
    fixed_field(33, 1, 13, "the monthly water-use file (blank: no water use)", optional_name),
    free_form_field(35, "the CO2 concentration, ppmv (0 or less: 330)", vr::any),
    // A day's rain is never below 0: a change of -100 % or less leaves none.
    fixed_field(37, 1, 8, "the change of rainfall, % (-100 or less: no rain)", rain_change),
    fixed_field(39, 1, 8, "the change of rainfall, % (-100 or less: no rain)", rain_change),
    fixed_field(41, 1, 8, "the change of temperature, deg C", temperature_change),
    fixed_field(43, 1, 8, "the change of temperature, deg C", temperature_change),
    // The day's radiation stays 0 or more and its humidity within 0.01 to
    // 0.99 whatever change is added.
    fixed_field(45, 1, 8, "the change of solar radiation, MJ/m2", solar_change),
    fixed_field(47, 1, 8, "the change of solar radiation, MJ/m2", solar_change),
    fixed_field(49, 1, 8, "the change of relative humidity", vr::any),
    fixed_field(51, 1, 8, "the change of relative humidity", vr::any),
    // A subbasin without HRUs has no land phase: its area would get no water.
    free_form_field(53, "the number of HRUs, special HRUs included",
                    ValueRange{1.0f, FLT_MAX, "1 or more", true}),
    // The first special HRU line (lines 58 and 60 hold the second and the
    // third in the same columns); its septic name and pothole flag are not
    // read.
    fixed_field(56, 1, 13,
                "the HRU general file of the special HRU (blank: no HRU on the line; the first "
                "special line's HRU is the subbasin's pothole HRU)",
                optional_name),
    fixed_field(56, 14, 13, "the management file of the special HRU", special_file_name),
    fixed_field(56, 27, 13, "the soil file of the special HRU", special_file_name),
    fixed_field(56, 40, 13, "the soil chemical file of the special HRU (blank: none)",
                optional_name),
    fixed_field(56, 53, 13, "the groundwater file of the special HRU", special_file_name),
    fixed_field(56, 66, 13, "the scheduled-operations file of the special HRU (blank: none)",
                optional_name),
    // The regular HRU lines, one per HRU beyond the special ones.
    fixed_field(0, 1, 13, "the HRU general file", hru_file_name),
    fixed_field(0, 14, 13, "the management file", hru_file_name),
    fixed_field(0, 27, 13, "the soil file", hru_file_name),
    fixed_field(0, 40, 13, "the soil chemical file (blank: none)", optional_name),
    fixed_field(0, 53, 13, "the groundwater file", hru_file_name),
    fixed_field(0, 66, 13, "the scheduled-operations file (blank: none)", optional_name),
    fixed_field(0, 79, 13, "the septic file (blank: none)", optional_name),
    // 1 makes the HRU's pothole take the runoff of the regular HRUs; any
    // other value leaves it without.
    fixed_field(0, 92, 4,
                "the pothole flag (1: the HRU's pothole takes the runoff of every regular HRU of "
                "the subbasin, on one regular line at most; any other value: no pothole)",
                pothole_flags),
};
static_assert(std::size(ranges) == field::pothole_flag + 1);

// The subbasin's elevation is the mean of its area, whose parts its bands
// hold: it lies within the elevations of the bands that hold a share of the
// area (those before the first negative share, whose share is above 0). A
// band outside them would lapse the weather of the gauge to heights the
// subbasin does not reach.
constexpr FieldRange lowest_band = fixed_field(
    16, 1, 8, "the elevation of the lowest band that holds a share of the area, m", vr::any);
constexpr FieldRange highest_band = fixed_field(
    16, 1, 8, "the elevation of the highest band that holds a share of the area, m", vr::any);
constexpr FieldRange mean_elevation = free_form_field(6, "the subbasin's elevation, m", vr::any);
constexpr ValueRelation band_relations[] = {
    {.description = "the lowest elevation band at most the subbasin's elevation",
     .first = lowest_band,
     .second = mean_elevation,
     .agreement = Agreement::at_most,
     .requirement = "must be at most"},
    {.description = "the highest elevation band at least the subbasin's elevation",
     .first = highest_band,
     .second = mean_elevation,
     .agreement = Agreement::at_least,
     .requirement = "must be at least"},
};
constexpr std::size_t lowest_band_relation = 0;
constexpr std::size_t highest_band_relation = 1;

// Holds the bands in use (the first band's elevation and share above 0) to
// the subbasin's elevation.
void check_band_elevations(const TextInput& f, const int32_t& s, const int32_t& band_line) {
  if (!(sub_band_elev_m(1, s) > 0.0f && sub_band_fraction(1, s) > 0.0f)) return;
  int32_t lowest = 1;
  int32_t highest = 1;
  for (int32_t b = 2; b <= 10 && sub_band_fraction(b, s) >= 0.0f; ++b) {
    if (!(sub_band_fraction(b, s) > 0.0f)) continue;
    if (sub_band_elev_m(b, s) < sub_band_elev_m(lowest, s)) lowest = b;
    if (sub_band_elev_m(b, s) > sub_band_elev_m(highest, s)) highest = b;
  }
  const int32_t elevation_line = ranges[field::elevation].line;
  check_relation(f.name(), band_relations[lowest_band_relation], sub_band_elev_m(lowest, s),
                 sub_elevation_m(s),
                 {.first_line = band_line, .second_line = elevation_line, .first_item = lowest});
  check_relation(f.name(), band_relations[highest_band_relation], sub_band_elev_m(highest, s),
                 sub_elevation_m(s),
                 {.first_line = band_line, .second_line = elevation_line, .first_item = highest});
}

// The values of the file that must agree with the values they change. A
// month's change of temperature and of radiation is added to every day's
// value of the month, measured or generated, and nothing bounds the
// result: held here to the bounds a measured value is held to, the air
// temperatures within -90 to 60 deg C and the radiation at most that at
// the top of the atmosphere, for the month's means of the subbasin's
// weather statistics. (A rainfall change of -100 % or less gives no rain
// and the humidity is held within 0.01 to 0.99: those changes need no
// bound.)
namespace wsr = weather_statistics_range;
static_assert(ranges[field::temp_change_jul].line == ranges[field::temp_change_jan].line + 2);
static_assert(ranges[field::solar_change_jul].line == ranges[field::solar_change_jan].line + 2);
constexpr ValueRelation weather_change_relations[] = {
    {"a month's change of temperature and its mean daily maximum temperature together at most "
     "60 deg C",
     ranges[field::temp_change_jan], wsr::shared_monthly_fields[0], Agreement::sum_at_most_bound,
     "must be at most 60 deg C (the hottest air measured) less", "weather statistics", "",
     vr::hottest_air_c},
    {"a month's change of temperature and its mean daily minimum temperature together at least "
     "-90 deg C",
     ranges[field::temp_change_jan], wsr::shared_monthly_fields[1], Agreement::sum_at_least_bound,
     "must be at least -90 deg C (the coldest air measured) less", "weather statistics", "",
     vr::coldest_air_c},
    {"a month's change of radiation and its mean daily radiation together at most the month's "
     "mean at the top of the atmosphere",
     ranges[field::solar_change_jan], wsr::solar_mean_field, Agreement::sum_at_most_bound,
     "must be at most the month's mean radiation at the top of the atmosphere less",
     "weather statistics"},
};

// Holds the monthly changes of the subbasin's weather to the relations,
// against the weather statistics of the file named (read).
void check_weather_changes(const TextInput& f, const int32_t& s, std::string_view statistics) {
  const std::string at_latitude = "the top of the atmosphere at the latitude of subbasin " +
                                  std::to_string(s) + ", " + real_value_text(sub_latitude_deg(s)) +
                                  " degrees: ";
  for (int32_t m = 1; m <= 12; ++m) {
    const int32_t half = m <= 6 ? 0 : 1;
    const int32_t item = m <= 6 ? m : m - 6;
    const RelationPlace temperature{.first_line = ranges[field::temp_change_jan + half].line,
                                    .first_item = item,
                                    .second_item = m,
                                    .second_file = statistics};
    check_relation(f.name(), weather_change_relations[0], sub_temp_change_c(s, m),
                   wgn_tmax_mean(m, s), temperature);
    check_relation(f.name(), weather_change_relations[1], sub_temp_change_c(s, m),
                   wgn_tmin_mean(m, s), temperature);
    const float top = monthly_top_of_atmosphere_mj_m2(m, sub_lat_sin(s), sub_lat_cos(s));
    const std::string top_text = at_latitude + real_value_text(top) + " MJ/m2";
    check_relation(f.name(), weather_change_relations[2], sub_solar_change(s, m),
                   wgn_solar_mean(m, s),
                   {.first_line = ranges[field::solar_change_jan + half].line,
                    .first_item = item,
                    .second_item = m,
                    .second_file = statistics,
                    .bound = top,
                    .bound_text = top_text});
  }
}

// Every relation of the file: the bands, then the monthly changes.
constexpr auto relations = [] {
  std::array<ValueRelation, std::size(band_relations) + std::size(weather_change_relations)> t{};
  std::size_t k = 0;
  for (const ValueRelation& r : band_relations) t[k++] = r;
  for (const ValueRelation& r : weather_change_relations) t[k++] = r;
  return t;
}();

void check(const TextInput& f, const field::Index& k, const float& value) {
  check_range(f.name(), ranges[k], value, 1, f.line_number());
}
void check(const TextInput& f, const field::Index& k, const int32_t& value) {
  check_range(f.name(), ranges[k], value, 1, f.line_number());
}
void check(const TextInput& f, const field::Index& k, std::span<const float> values) {
  check_ranges(f.name(), ranges[k], values, f.line_number());
}

std::string real_text(const float& v) {
  char buf[40];
  const int32_t n = format_real_shortest(buf, v);
  return std::string(buf, static_cast<std::size_t>(n));
}

// The names of one HRU line, columns 1 to 91, and the pothole flag of a
// regular line (columns 92-95).
struct HruLine {
  FixedText<13> general;
  FixedText<13> management;
  FixedText<13> soil;
  FixedText<13> chemical;
  FixedText<13> groundwater;
  FixedText<13> operations;
  FixedText<13> septic;
  int32_t pothole_flag = 0;
  int32_t line = 0;  // line number in the subbasin file
};

// A special HRU line: the names of columns 1 to 78; its septic name and
// pothole flag are not read.
HruLine read_special_hru_line(TextInput& f) {
  static const Format layout("(6A13)");
  HruLine l;
  f.read_fixed(layout, l.general, l.management, l.soil, l.chemical, l.groundwater, l.operations);
  l.line = f.line_number();
  return l;
}

HruLine read_regular_hru_line(TextInput& f) {
  static const Format layout("(7A13,I4)");
  HruLine l;
  f.read_fixed(layout, l.general, l.management, l.soil, l.chemical, l.groundwater, l.operations,
               l.septic, l.pothole_flag);
  l.line = f.line_number();
  check_range(f.name(), ranges[field::pothole_flag], l.pothole_flag, 1, l.line);
  return l;
}

// Gauge g of a kind of weather read from measured records: it must be one of
// the gauges of that kind (and within the gauge tables). A kind generated
// by the weather generator reads no gauge, so its number is not used.
void check_gauge(const TextInput& f, const int32_t& gauge, const int32_t& source,
                 const int32_t& gauge_count, const char* kind) {
  if (source != 1) return;
  const int32_t limit = std::min(gauge_count, max_gages);
  if (gauge >= 1 && gauge <= limit) return;
  raise_input_error(f.name(), f.line_number(), std::to_string(gauge),
                    std::string("the ") + kind + " gauge must be one of the " +
                        std::to_string(std::max(limit, 0)) + " measured gauges (1 to " +
                        std::to_string(std::max(limit, 0)) + ")");
}

// Reads six monthly values (6F8.3) into months `first` to `first` + 5 of a
// (subbasin, month) table.
void read_half_year(TextInput& f, Array<float, 2>& table, const int32_t& s, const int32_t& first) {
  static const Format layout("(6F8.3)");
  std::array<float, 6> v{};
  f.read_fixed(layout, std::span<float>(v));
  for (int32_t k = 0; k < 6; ++k) table(s, first + k) = v[static_cast<std::size_t>(k)];
}

// A file name of the subbasin file, lower-cased and left-adjusted.
FixedText<13> read_file_name(TextInput& f) {
  static const Format layout("(A13)");
  FixedText<13> name;
  f.read_fixed(layout, name);
  lowercase_and_left_adjust(name);
  return name;
}

void require_name(const TextInput& f, const HruLine& l, const FixedText<13>& name,
                  const char* what) {
  if (!name.is_blank()) return;
  raise_input_error(f.name(), l.line, "",
                    std::string("the HRU line names no ") + what + " file (columns left blank)");
}

// Opens and reads the files of one HRU (cur_hru) in their fixed order: the
// scheduled operations and the septic systems first (the soil reader places
// layer boundaries at the septic biozone), then the HRU general, soil
// chemical, management, soil and groundwater files.
void read_hru_files(const TextInput& f, HruLine& l, const bool& regular) {
  const NamedAt hru_line{f.name(), l.line};
  require_name(f, l, l.general, "HRU general");
  require_name(f, l, l.management, "management");
  require_name(f, l, l.soil, "soil");
  require_name(f, l, l.groundwater, "groundwater");
  lowercase_and_left_adjust(l.general);
  lowercase_and_left_adjust(l.management);
  lowercase_and_left_adjust(l.soil);
  lowercase_and_left_adjust(l.chemical);
  lowercase_and_left_adjust(l.groundwater);

  if (!l.operations.is_blank()) {
    lowercase_and_left_adjust(l.operations);
    scheduled_operations_file.open(l.operations.trimmed(), hru_line);
    read_scheduled_operations_file();
  }
  if (regular && !l.septic.is_blank()) {
    lowercase_and_left_adjust(l.septic);
    septic_file.open(l.septic.trimmed(), hru_line);
    septic_file.describe_fields(septic_file_ranges());
    read_septic_file();
  }

  soil_chemical_file.open(l.chemical.trimmed(), hru_line);  // blank: no chemical file
  soil_file.open(l.soil.trimmed(), hru_line);
  hru_general_file.open(l.general.trimmed(), hru_line);
  management_file.open(l.management.trimmed(), hru_line);
  groundwater_file.open(l.groundwater.trimmed(), hru_line);
  // A value that cannot be converted is named by the file's range table.
  soil_chemical_file.describe_fields(soil_chemical_file_ranges());
  soil_file.describe_fields(soil_file_ranges());
  hru_general_file.describe_fields(hru_general_file_ranges());
  groundwater_file.describe_fields(groundwater_file_ranges());
  note_hru_input_files(cur_hru, {l.general.trimmed(), l.soil.trimmed(), l.chemical.trimmed(),
                                 l.management.trimmed(), l.groundwater.trimmed()});
  read_hru_general_file();
  read_soil_chemical_file();
  read_management_file();
  if (!l.operations.is_blank()) check_kept_tile_drain_lag(l.operations.trimmed());
  read_soil_file();
  read_groundwater_file();
}

}  // namespace

void take_basin_snow_values(const int32_t& s) {
  if (sub_snow_from_basin(1, s) == 1) sub_melt_factor_jun(s) = basin_melt_factor_max;
  if (sub_snow_from_basin(2, s) == 1) sub_melt_factor_dec(s) = basin_melt_factor_min;
  if (sub_snow_from_basin(3, s) == 1) sub_snowfall_temp_c(s) = basin_snowfall_temp_c;
  if (sub_snow_from_basin(4, s) == 1) sub_snowmelt_temp_c(s) = basin_snowmelt_base_temp_c;
}

namespace {

// Subbasin defaults, applied once the HRU lines are read.
void apply_subbasin_defaults(const int32_t& s) {
  if (sub_area_km2(s) <= 0.0f) sub_area_km2(s) = 1.0f;
  if (sub_hargreaves_coef(s) < 1.0e-6f) sub_hargreaves_coef(s) = 0.0023f;
  if (sub_cn_et_coef(s) <= 1.0e-6f)
    sub_cn_et_coef(s) = basin_cn_coef_default > 1.0e-6f ? basin_cn_coef_default : 1.0f;
  if (sub_forecast_region(s) <= 0) sub_forecast_region(s) = 1;
  if (sub_co2_ppm(s) <= 0.0f) sub_co2_ppm(s) = 330.0f;
  if (ch_slope(1, s) <= 0.0f) ch_slope(1, s) = 1.0e-4f;
  ch_manning_n(1, s) = std::clamp(ch_manning_n(1, s), 0.005f, 0.7f);
  // A snow value the subbasin file leaves below 1e-6 (or does not read) is
  // the basin's.
  const float* const snow[] = {&sub_melt_factor_jun(s), &sub_melt_factor_dec(s),
                               &sub_snowfall_temp_c(s), &sub_snowmelt_temp_c(s)};
  for (int32_t k = 1; k <= 4; ++k) sub_snow_from_basin(k, s) = *snow[k - 1] < 1.0e-6f ? 1 : 0;
  take_basin_snow_values(s);
}

// Band fractions that are given but cover less than 0.99 of the subbasin
// are reported; the run goes on with them as they are. Fractions that the
// weather uses (the bands before the first negative one) and that cover
// more than 1.01 of it would add the excess to every band-weighted rain
// and temperature: they are refused.
constexpr float band_sum_limit = 1.01f;
void check_band_fractions(const TextInput& f, const int32_t& s, const int32_t& line) {
  float used = 0.0f;
  for (int32_t b = 1; b <= 10 && sub_band_fraction(b, s) >= 0.0f; ++b)
    used += sub_band_fraction(b, s);
  if (used > band_sum_limit)
    raise_input_error(f.name(), line, sum_as_text(used),
                      "the elevation-band fractions add up to more than " +
                          real_text(band_sum_limit) + " of the subbasin's area");
  float sum = 0.0f;
  for (int32_t b = 1; b <= 10; ++b) sum += sub_band_fraction(b, s);
  if (sum <= 1.0e-5f || sum >= 0.99f || !input_std_file.is_open()) return;
  static const Format message(
      "('ERROR: Elevation Band Fractions in Subbasin ',I4,' do not add up to 100% of subbasin "
      "area!')");
  input_std_file.write(message, s);
}

// Where an HRU of the subbasin is named: its line of the subbasin file and
// its HRU general file, which gives the HRU's share of the subbasin's area.
struct HruPlace {
  int32_t line = 0;
  std::string general;
};

// The HRUs' shares of the subbasin's area must cover it: a sum off by more
// than 1 % takes that much of the subbasin's rain, runoff and loads into
// or out of the basin, and is refused; one off by more than 0.1 % (shares
// printed to a few digits) is reported and used as it is. The message
// names the sum, the number of HRUs and the largest shares (every share
// of a subbasin of a few HRUs).
constexpr float share_sum_refused = 0.01f;
constexpr float share_sum_reported = 0.001f;
constexpr std::size_t shares_named = 3;
void check_area_shares(const TextInput& f, const int32_t& first_hru,
                       const std::vector<HruPlace>& places) {
  if (places.empty()) return;
  float sum = 0.0f;
  for (std::size_t k = 0; k < places.size(); ++k)
    sum += hru_area_frac(first_hru + static_cast<int32_t>(k));
  const float off = std::fabs(sum - 1.0f);
  if (off <= share_sum_reported) return;

  // The positions of the largest shares, the largest first (in file order
  // among equal ones).
  std::vector<std::size_t> order(places.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  const auto share_of = [&](const std::size_t& k) {
    return hru_area_frac(first_hru + static_cast<int32_t>(k));
  };
  std::stable_sort(order.begin(), order.end(), [&](const std::size_t& a, const std::size_t& b) {
    return share_of(a) > share_of(b);
  });
  const std::size_t named = std::min(shares_named, order.size());
  std::string listing;
  for (std::size_t k = 0; k < named; ++k) {
    if (k > 0) listing += ", ";
    listing += places[order[k]].general + " " + real_text(share_of(order[k]));
  }
  const std::string count = std::to_string(places.size());
  const std::string detail = "the shares of the subbasin's area that its " + count +
                             (places.size() == 1 ? " HRU gives" : " HRUs give") +
                             " (line 2 of each HRU general file) add up to " + sum_as_text(sum) +
                             ", not 1" + (named < order.size() ? "; the largest: " : ": ") +
                             listing;
  const int32_t line = places.front().line;
  if (off > share_sum_refused)
    raise_input_error(f.name(), line, sum_as_text(sum), detail + " (more than 1 % off)");
  report_input_warning(f.name(), line, sum_as_text(sum),
                       detail + " (less than 1 % off); the run goes on with them as they are");
}

// Runoff reaches the subbasin's outlet over the land and down the
// tributary channel: an HRU whose overland flow has no roughness, in a
// subbasin without a tributary channel, would have no time of
// concentration.
void check_runoff_paths(const TextInput& f, const int32_t& first_hru,
                        const std::vector<HruPlace>& places, const float& trib_length_km,
                        const int32_t& trib_length_line) {
  if (trib_length_km > 0.0f) return;
  for (std::size_t k = 0; k < places.size(); ++k) {
    if (hru_overland_n(first_hru + static_cast<int32_t>(k)) > 0.0f) continue;
    raise_input_error(f.name(), trib_length_line, real_text(trib_length_km),
                      "a tributary channel length of 0, and the overland Manning n of " +
                          places[k].general +
                          " is 0: the HRU's runoff would have no time of concentration");
  }
}

}  // namespace

std::span<const FieldRange> subbasin_file_ranges() { return ranges; }
const FieldRange& subbasin_hru_count_field() { return ranges[field::hru_count]; }
const FieldRange& subbasin_temperature_change_field() { return ranges[field::temp_change_jan]; }
const FieldRange& subbasin_solar_change_field() { return ranges[field::solar_change_jan]; }
std::span<const ValueRelation> subbasin_file_relations() { return relations; }

void read_subbasin_file() {
  TextInput& f = subbasin_file;
  const int32_t s = cur_index;
  if (s < 1 || s > sub_area_km2.extent(1))
    raise_input_error(f.name(), 0, std::to_string(s),
                      "subbasin number outside the subbasin tables");

  // Lines 1 to 3: area and, in special-project mode 2 only, the subbasin's
  // evapotranspiration and snow parameters (otherwise they take the basin
  // values below).
  f.skip_lines(1);
  f.read_list(sub_area_km2(s));
  check(f, field::area, sub_area_km2(s));
  if (sub_area_km2(s) <= 0.0f) {
    // An area of 0 or less is 1 km2; it is set at once, so that the HRU
    // files read below take their shares of 1 km2.
    report_input_warning(f.name(), f.line_number(), real_text(sub_area_km2(s)),
                         "a subbasin area of 0 or less is taken as 1 km2");
    sub_area_km2(s) = 1.0f;
  }
  sub_hargreaves_coef(s) = 0.0f;
  sub_cn_et_coef(s) = 0.0f;
  sub_melt_factor_jun(s) = 0.0f;
  sub_melt_factor_dec(s) = 0.0f;
  sub_snowfall_temp_c(s) = 0.0f;
  sub_snowmelt_temp_c(s) = 0.0f;
  if (special_project_code == 2) {
    static const Format parameter_line("(F8.4,F4.2,5F8.3)");
    float snow_lag_factor = 0.0f;  // read and not used: the snow step takes the basin value
    f.read_fixed(parameter_line, sub_hargreaves_coef(s), sub_cn_et_coef(s), sub_melt_factor_jun(s),
                 sub_melt_factor_dec(s), sub_snowfall_temp_c(s), sub_snowmelt_temp_c(s),
                 snow_lag_factor);
    const float* const line3[] = {&sub_hargreaves_coef(s), &sub_cn_et_coef(s),
                                  &sub_melt_factor_jun(s), &sub_melt_factor_dec(s),
                                  &sub_snowfall_temp_c(s), &sub_snowmelt_temp_c(s),
                                  &snow_lag_factor};
    for (std::size_t k = 0; k < std::size(line3); ++k)
      check(f, static_cast<field::Index>(field::hargreaves + k), *line3[k]);
  } else {
    f.skip_lines(1);
  }

  // Lines 4 to 13: location, gauges, weather-generator file, forecast region.
  f.skip_lines(1);
  f.read_list(sub_latitude_deg(s));
  check(f, field::latitude_deg, sub_latitude_deg(s));
  f.read_list(sub_elevation_m(s));
  check(f, field::elevation, sub_elevation_m(s));
  f.read_list(sub_pcp_gage(s));
  check_gauge(f, sub_pcp_gage(s), precip_source, num_pcp_gages, "precipitation");
  f.read_list(sub_tmp_gage(s));
  check_gauge(f, sub_tmp_gage(s), temperature_source, num_tmp_gages, "temperature");
  f.read_list(sub_solar_gage(s));
  check_gauge(f, sub_solar_gage(s), solar_source, num_solar_gages, "solar-radiation");
  f.read_list(sub_humidity_gage(s));
  check_gauge(f, sub_humidity_gage(s), humidity_source, num_humidity_gages, "relative-humidity");
  f.read_list(sub_wind_gage(s));
  // Wind records are read only for the Penman-Monteith method.
  check_gauge(f, sub_wind_gage(s), basin_pet_method == 1 ? wind_source : 0, num_wind_gages,
              "wind-speed");
  const FixedText<13> wgn_name = read_file_name(f);
  if (wgn_name.is_blank())
    raise_input_error(f.name(), f.line_number(), "",
                      "the subbasin names no weather-generator statistics file");
  weather_generator_file.open(wgn_name.trimmed(), f.here());
  weather_generator_file.describe_fields(weather_statistics_file_ranges());
  f.read_list(sub_forecast_region(s));
  check(f, field::forecast_region, sub_forecast_region(s));
  const bool forecast_runs = forecast_start_year > 0 && forecast_start_day > 0;
  // The region (0 or less: region 1) must be one the forecast file holds.
  const int32_t region = sub_forecast_region(s) <= 0 ? 1 : sub_forecast_region(s);
  if (forecast_runs && !database_holds_record(RecordDatabase::forecast_region, region))
    check_record_reference(f.name(), f.line_number(), RecordDatabase::forecast_region,
                           sub_forecast_region(s), "the forecast region (0 or less: 1)");

  // Lines 14 to 29: elevation bands, lapse rates, snow, tributary channel.
  static const Format band_line("(10F8.3)");
  std::array<float, 10> band_snow_mm{};
  f.skip_lines(2);
  f.read_fixed(band_line, std::span<float>(&sub_band_elev_m(1, s), 10));
  check(f, field::band_elevation, std::span<const float>(&sub_band_elev_m(1, s), 10));
  const int32_t band_elevation_line = f.line_number();
  f.skip_lines(1);
  f.read_fixed(band_line, std::span<float>(&sub_band_fraction(1, s), 10));
  check(f, field::band_fraction, std::span<const float>(&sub_band_fraction(1, s), 10));
  const int32_t band_fraction_line = f.line_number();
  check_band_elevations(f, s, band_elevation_line);
  f.skip_lines(1);
  f.read_fixed(band_line, std::span<float>(band_snow_mm));
  check(f, field::band_snow, band_snow_mm);
  f.read_list(sub_precip_lapse(s));
  check(f, field::precip_lapse, sub_precip_lapse(s));
  f.read_list(sub_temp_lapse_rate(s));
  check(f, field::temp_lapse, sub_temp_lapse_rate(s));
  float snow_mm = 0.0f;
  f.read_list(snow_mm);
  check(f, field::snow, snow_mm);
  f.skip_lines(1);
  float trib_length_km = 0.0f;
  f.read_list(trib_length_km);
  check(f, field::trib_length, trib_length_km);
  const int32_t trib_length_line = f.line_number();
  f.read_list(ch_slope(1, s));
  check(f, field::trib_slope, ch_slope(1, s));
  f.read_list(ch_width_m(1, s));
  check(f, field::trib_width, ch_width_m(1, s));
  f.read_list(ch_conductivity_mm_h(1, s));
  check(f, field::trib_conductivity, ch_conductivity_mm_h(1, s));
  f.read_list(ch_manning_n(1, s));
  check(f, field::trib_manning_n, ch_manning_n(1, s));

  // Lines 30 to 51: pond and wetland file, water-use file (a blank name
  // reads as an empty file), CO2 and the monthly climate-change adjustments.
  f.skip_lines(1);
  const FixedText<13> pond_name = read_file_name(f);
  pond_wetland_file.open(pond_name.trimmed(), f.here());
  pond_wetland_file.describe_fields(pond_wetland_file_ranges());
  f.skip_lines(1);
  const FixedText<13> water_use_name = read_file_name(f);
  water_use_file.open(water_use_name.trimmed(), f.here());
  water_use_file.describe_fields(water_use_file_ranges());
  f.skip_lines(1);
  f.read_list(sub_co2_ppm(s));
  check(f, field::co2, sub_co2_ppm(s));
  auto half_year = static_cast<std::size_t>(field::rain_change_jan);
  for (Array<float, 2>* table :
       {&sub_rain_change_pct, &sub_temp_change_c, &sub_solar_change, &sub_humidity_change}) {
    for (const int32_t first_month : {1, 7}) {
      f.skip_lines(1);
      read_half_year(f, *table, s, first_month);
      for (int32_t m = first_month; m < first_month + 6; ++m)
        check_range(f.name(), ranges[half_year], (*table)(s, m), m - first_month + 1,
                    f.line_number());
      ++half_year;
    }
  }

  // Lines 52 and 53: the HRU count, special HRUs included.
  f.skip_lines(1);
  int32_t hru_count = 0;
  f.read_list(hru_count);
  check(f, field::hru_count, hru_count);
  if (static_cast<int64_t>(num_hrus) + hru_count > hru_subbasin.extent(1))
    raise_input_error(f.name(), f.line_number(), std::to_string(hru_count),
                      "the HRUs of this subbasin go beyond the " +
                          std::to_string(hru_subbasin.extent(1)) +
                          " HRUs counted for the watershed");
  sub_num_hrus(s) = hru_count;

  // Lines 54 to 60: three special HRU lines, each after a title line; one
  // whose HRU general name is blank holds no HRU. The first holds the
  // subbasin's pothole HRU.
  f.skip_lines(1);
  std::vector<HruPlace> places;
  int32_t p = 1;  // position of the next HRU in the subbasin
  for (int32_t k = 1; k <= 3; ++k) {
    f.skip_lines(1);
    HruLine l = read_special_hru_line(f);
    if (l.general.is_blank()) continue;
    if (p > hru_count)
      raise_input_error(f.name(), l.line, std::to_string(hru_count),
                        "the subbasin has more special HRU lines than its number of HRUs");
    const int32_t h = num_hrus + p;
    cur_hru = h;
    if (p == 1) sub_first_hru(s) = h;
    if (k == 1) hru_pothole_hru(h) = h;
    read_hru_files(f, l, false);
    places.push_back({l.line, std::string(l.general.trimmed())});
    ++p;
  }

  // Line 61, then one regular line per remaining HRU. A flagged line makes
  // its HRU's pothole take the runoff of every regular HRU of the subbasin.
  f.skip_lines(1);
  const int32_t first_regular = p;
  int32_t flagged_line = 0;
  for (; p <= hru_count; ++p) {
    HruLine l = read_regular_hru_line(f);
    const int32_t h = num_hrus + p;
    cur_hru = h;
    if (p == 1) sub_first_hru(s) = h;
    if (l.pothole_flag == 1) {
      if (flagged_line > 0)
        raise_input_error(f.name(), l.line, std::to_string(l.pothole_flag),
                          "a second pothole HRU in the subbasin (the first is flagged on line " +
                              std::to_string(flagged_line) + ")");
      flagged_line = l.line;
      for (int32_t q = first_regular; q <= hru_count; ++q) hru_pothole_hru(num_hrus + q) = h;
    }
    read_hru_files(f, l, true);
    places.push_back({l.line, std::string(l.general.trimmed())});
  }

  check_area_shares(f, num_hrus + 1, places);
  for (std::size_t k = 0; k < places.size(); ++k)
    check_pothole_of_hru(places[k].general, num_hrus + 1 + static_cast<int32_t>(k), f.name());
  check_runoff_paths(f, num_hrus + 1, places, trib_length_km, trib_length_line);
  apply_subbasin_defaults(s);
  check_band_fractions(f, s, band_fraction_line);

  // Subbasin values onto its HRUs.
  for (int32_t h = num_hrus + 1; h <= num_hrus + hru_count; ++h) {
    hru_subbasin(h) = s;
    hru_gis_code(h) = sub_gis_code(s);
    for (int32_t b = 1; b <= 10; ++b) hru_band_snow_mm(b, h) = band_snow_mm[b - 1];
    hru_snow_mm(h) = snow_mm;
    hru_trib_length_km(h) = trib_length_km;
  }
  if (hru_count > 0) cur_hru = num_hrus + hru_count;
  basin_area_km2 += sub_area_km2(s);

  // The weather statistics need the HRU numbers and the soil layers; the
  // lapse rate is stored per wet day.
  read_weather_generator_file();
  check_weather_changes(f, s, wgn_name.trimmed());
  if (sub_wet_days_per_year(s) > 0.0f) sub_precip_lapse(s) /= sub_wet_days_per_year(s);
  read_pond_wetland_file();
  read_water_use_file();
  f.close();
}

}  // namespace molv
