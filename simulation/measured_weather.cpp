#include "simulation/measured_weather.hpp"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "common/master_control_lines.hpp"
#include "common/solar_geometry.hpp"
#include "common/text_format.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "input/input_warning.hpp"
#include "input/object_input_files.hpp"
#include "input/subbasin_file_ranges.hpp"
#include "simulation/command_line_checks.hpp"
#include "simulation/subdaily_rainfall.hpp"
#include "simulation/weather_generator.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr int32_t max_weather_files = 18;
// Gauges one line of a layout holds: 300 precipitation (and radiation,
// humidity, wind) fields; 287 elevation fields of a temperature header.
constexpr int32_t max_gauges_per_line = 300;
constexpr int32_t max_tmp_gauges_per_file = 287;
// A gauge value below this is a gap in the record.
constexpr float missing_limit = -97.0f;
constexpr float missing_value = -99.0f;

namespace vr = value_range;

// The ranges of the gauge files, one table per kind. The elevations of the
// header (line 4) are whole metres, above or below sea level. The values
// of a day's record (line 0: the line read is named) lie in the columns of
// the file's first gauge, each later gauge in the next columns. Every
// value below -97 is a gap, generated; the daily weather limits
// precipitation and radiation to 0 or more and relative humidity to 0.01
// to 0.99, so every value of those up to what the quantity can be has a
// meaning. A value that is not a gap is held to what it can physically be:
// a temperature to what the air at the Earth's surface sees (a pair that
// sums to 0 is a gap), a humidity to 1.2 (a fraction: up to 1.2 a gauge
// near saturation may report it, the daily weather takes it as 0.99), a
// day's radiation to the radiation at the top of the atmosphere over the
// subbasin that takes it on that day and the light of a low sun (checked
// with the subbasin's latitude, check_radiation_of_day), a wind speed to 0
// or more and below the strongest winds measured; the daily PET file
// (named in the basin file) has no gaps: its PET must be 0 or more.
// The dates of the records are checked against the day being simulated.
constexpr ValueRange elevation_m{-FLT_MAX, FLT_MAX, "any whole number of metres", true};

constexpr FieldRange precipitation_ranges[] = {
    fixed_field(4, 8, 5, "the elevation of a precipitation gauge, m", elevation_m),
    fixed_field(0, 8, 5,
                "the day's precipitation of a gauge, mm (below -97: a gap; -97 to 0: no rain)",
                vr::any),
};
constexpr FieldRange subdaily_precipitation_ranges[] = {
    fixed_field(4, 13, 5, "the elevation of a precipitation gauge, m", elevation_m),
    // Hour h counts the hour from h to h + 1; 24 closes the day.
    fixed_field(0, 8, 2, "the hour of a sub-daily record",
                ValueRange{0.0f, 24.0f, "an hour from 0 to 24", true}),
    fixed_field(0, 11, 2, "the minute of a sub-daily record (not used)", value_range::any_whole),
    fixed_field(0, 13, 5,
                "the step's precipitation of a gauge, mm (below -97: the day is a gap; -97 to 0: "
                "no rain)",
                vr::any),
};
constexpr FieldRange temperature_ranges[] = {
    fixed_field(4, 8, 10, "the elevation of a temperature gauge, m", elevation_m),
    // Gauge k of the file: the maximum is value 2k - 1 of the maxima field,
    // the minimum value 2k - 1 of the minima field (5 columns each).
    fixed_field(0, 8, 5, "the day's maximum temperature of a gauge, deg C (below -97: a gap)",
                vr::air_temperature),
    fixed_field(0, 13, 5, "the day's minimum temperature of a gauge, deg C (below -97: a gap)",
                vr::air_temperature),
};
// A day's minimum temperature of a gauge lies at or below its maximum
// (checked where neither is a gap): the day's range of temperature, and the
// energy of the potential evapotranspiration with it, is never negative.
//
// A subbasin's change of temperature of the month is added to every day's
// maximum and minimum of its gauge: the values after the change are held to
// the bounds of an air temperature, as the values read are.
const ValueRelation temperature_relations[] = {
    {"a day's minimum temperature at most its maximum", temperature_ranges[2],
     temperature_ranges[1], Agreement::at_most, "must be at most"},
    {"a day's maximum temperature and its subbasin's change of temperature of the month together "
     "at most 60 deg C",
     temperature_ranges[1], subbasin_temperature_change_field(), Agreement::sum_at_most_bound,
     "must be at most 60 deg C (the hottest air measured) less", "subbasin file", "",
     vr::hottest_air_c},
    {"a day's minimum temperature and its subbasin's change of temperature of the month together "
     "at least -90 deg C",
     temperature_ranges[2], subbasin_temperature_change_field(), Agreement::sum_at_least_bound,
     "must be at least -90 deg C (the coldest air measured) less", "subbasin file", "",
     vr::coldest_air_c},
};
// A measured day's radiation is held to the top of the atmosphere over each
// subbasin that takes it (check_radiation_of_day), not through check_range.
constexpr FieldRange solar_radiation_ranges[] = {
    fixed_field(0, 8, 8,
                "the day's solar radiation of a gauge, MJ/m2 (below -97: a gap; -97 to 0: none)",
                ValueRange{-FLT_MAX, FLT_MAX,
                           "at most the day's radiation at the top of the atmosphere over each "
                           "subbasin that takes it, and 1 MJ/m2 more (or below -97: a gap)"}),
};
// A subbasin's change of radiation of the month is added to every day's
// radiation of its gauge: the value after the change is held, as the value
// read is, to the day's radiation at the top of the atmosphere over the
// subbasin.
const ValueRelation solar_radiation_relations[] = {
    {"a day's radiation and its subbasin's change of radiation of the month together at most "
     "the day's radiation at the top of the atmosphere",
     solar_radiation_ranges[0], subbasin_solar_change_field(), Agreement::sum_at_most_bound,
     "must be at most the day's radiation at the top of the atmosphere less", "subbasin file"},
};
constexpr FieldRange humidity_ranges[] = {
    fixed_field(0, 8, 8,
                "the day's relative humidity of a gauge, a fraction (below -97: a gap; otherwise "
                "held within 0.01 to 0.99)",
                ValueRange{-FLT_MAX, 1.2f,
                           "a fraction of saturation, at most 1.2 (above 1: taken as 0.99, with a "
                           "warning)"}),
};
constexpr FieldRange wind_speed_ranges[] = {
    fixed_field(
        0, 8, 8, "the day's wind speed of a gauge, m/s",
        ValueRange{0.0f, vr::strongest_wind_m_s, "from 0 to 100 m/s (or below -97: a gap)"}),
};
constexpr FieldRange pet_ranges[] = {
    fixed_field(0, 8, 5, "the day's potential evapotranspiration of the basin, mm",
                vr::non_negative),
};
constexpr const FieldRange& hour_field = subdaily_precipitation_ranges[1];

// The day's radiation at the top of the atmosphere, reckoned from sunrise
// to sunset of the sun's centre, leaves out light that reaches the ground
// on every day of a low sun: refraction shows the sun while it stands up to
// about 0.6 degrees below the horizon, the sky scatters twilight down while
// it stands up to 6 degrees below, and a pyranometer's zero offset of a few
// W/m2 adds some tenths of a MJ/m2 a day. A measured day may exceed the top
// of the atmosphere by this much: radiation measured in a polar night or on
// a day the sun barely rises is taken.
constexpr float low_sun_allowance_mj_m2 = 1.0f;

// A relative humidity read as a fraction: above 1 (air beyond saturation,
// as a gauge near saturation can report) it is taken and the daily weather
// holds it to 0.99; above this it is no fraction at all.
constexpr float largest_humidity_fraction = 1.2f;

// The fields of each kind of gauge file, as a value that cannot be
// converted is named: the date of a record and the fields of its range
// table (a temperature gauge's maximum and minimum alternate, 10 columns a
// gauge).
// The date of a record must be that of the day it is read for: the records
// (and blank lines) before the first simulated day are passed over, and from
// then on every record carries the date of the next day simulated.
constexpr FieldRange record_year =
    fixed_field(0, 1, 4, "the year of the record",
                ValueRange{-FLT_MAX, FLT_MAX, "the year of the day the record is read for", true});
constexpr FieldRange record_day = fixed_field(
    0, 5, 3, "the day of year of the record",
    ValueRange{-FLT_MAX, FLT_MAX, "the day of year of the day the record is read for", true});
// Column 10 of a sub-daily record tells a timed record from a date-only one.
constexpr FieldRange subdaily_mark = fixed_field(
    0, 10, 1,
    "the mark between the hour and the minute (a character: a timed record, one step of the "
    "day; a blank: a date-only record, the whole day's precipitation from column 13)",
    vr::text("any character, or a blank; a day holds one date-only record or as many timed "
             "records as the day has steps"));
constexpr FieldRange precipitation_fields[] = {record_year, record_day, precipitation_ranges[0],
                                               precipitation_ranges[1]};
constexpr FieldRange subdaily_precipitation_fields[] = {record_year,
                                                        record_day,
                                                        subdaily_precipitation_ranges[0],
                                                        subdaily_precipitation_ranges[1],
                                                        subdaily_precipitation_ranges[2],
                                                        subdaily_precipitation_ranges[3]};
constexpr FieldRange temperature_fields[] = {
    record_year, record_day, temperature_ranges[0],
    fixed_field(0, 8, 10, temperature_ranges[1].what, temperature_ranges[1].range),
    fixed_field(0, 13, 10, temperature_ranges[2].what, temperature_ranges[2].range)};
constexpr FieldRange solar_radiation_fields[] = {record_year, record_day,
                                                 solar_radiation_ranges[0]};
constexpr FieldRange humidity_fields[] = {record_year, record_day, humidity_ranges[0]};
constexpr FieldRange wind_speed_fields[] = {record_year, record_day, wind_speed_ranges[0]};
constexpr FieldRange pet_fields[] = {record_year, record_day, pet_ranges[0]};

// The tables of the input reference: the header's elevations, then the
// fields of a day's record from its date on.
constexpr FieldRange precipitation_table[] = {precipitation_ranges[0], record_year, record_day,
                                              precipitation_ranges[1]};
constexpr FieldRange subdaily_precipitation_table[] = {
    subdaily_precipitation_ranges[0], record_year,   record_day,
    subdaily_precipitation_ranges[1], subdaily_mark, subdaily_precipitation_ranges[2],
    subdaily_precipitation_ranges[3]};
constexpr FieldRange temperature_table[] = {temperature_ranges[0], record_year, record_day,
                                            temperature_ranges[1], temperature_ranges[2]};

// Lines of "file.cio" that name the files and set the sources.

struct WeatherFiles {
  TextInput pcp[max_weather_files];
  TextInput tmp[max_weather_files];
  TextInput solar;
  TextInput humidity;
  TextInput wind;
  TextInput pet;
};
WeatherFiles files;

// Work values of the readers, indexed by gauge number (element 0 unused),
// sized once for max_gages and cleared at every call.
struct GaugeWork {
  std::vector<float> totals;       // day totals
  std::vector<float> record;       // values of one record
  std::vector<float> steps;        // sub-daily: step k of gauge g at (k - 1) x stride + g
  std::vector<float> hourly;       // sub-daily: hour h of gauge g at (h - 1) x stride + g
  std::vector<char> gap;           // sub-daily: a step of the day is a gap
  std::vector<float> pairs;        // temperature: maximum at 2g, minimum at 2g + 1
  std::vector<int32_t> hru_gauge;  // gauge of each HRU's subbasin, by HRU
  std::size_t stride = 0;
};
GaugeWork work;

void size_work_arrays() {
  const std::size_t stride = static_cast<std::size_t>(std::max(max_gages, 1)) + 1;
  const std::size_t steps = static_cast<std::size_t>(std::max(steps_per_day, 1));
  const std::size_t hrus = static_cast<std::size_t>(std::max(num_hrus, 0)) + 1;
  if (work.stride != stride || work.steps.size() < stride * steps) {
    work.stride = stride;
    work.totals.assign(stride, 0.0f);
    work.record.assign(stride, 0.0f);
    work.steps.assign(stride * steps, 0.0f);
    work.hourly.assign(stride * 24, 0.0f);
    work.gap.assign(stride, 0);
    work.pairs.assign(2 * stride, 0.0f);
  }
  if (work.hru_gauge.size() < hrus) work.hru_gauge.assign(hrus, 0);
}

bool is_blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string real_text(float v) {
  char buf[40];
  const int32_t n = format_real_shortest(buf, v);
  return std::string(buf, static_cast<std::size_t>(n));
}

bool dated_before(int32_t year, int32_t day, int32_t other_year, int32_t other_day) {
  return year < other_year || (year == other_year && day < other_day);
}

std::string simulated_day_text() { return day_of_year_text(cur_index, cur_year); }

[[noreturn]] void raise_file_ends(const TextInput& f) {
  raise_input_error(f.name(), 0, simulated_day_text(),
                    "the file ends (after line " + std::to_string(f.line_number()) +
                        ") before the record of this day");
}

// A record read at the start of a run that lies past the first simulated
// day: the day is not in the file.
[[noreturn]] void raise_day_passed(const TextInput& f, int32_t year, int32_t day) {
  raise_input_error(f.name(), f.line_number(), day_of_year_text(day, year),
                    "the records pass over " + simulated_day_text() +
                        ", the first simulated day, which the file does not hold");
}

[[noreturn]] void raise_wrong_date(const TextInput& f, int32_t year, int32_t day) {
  if (dated_before(year, day, cur_year, cur_index)) {
    raise_input_error(f.name(), f.line_number(), day_of_year_text(day, year),
                      "the record is out of order: it is dated before " + simulated_day_text() +
                          ", the day being simulated");
  }
  raise_input_error(f.name(), f.line_number(), day_of_year_text(day, year),
                    "the record of " + simulated_day_text() +
                        ", the day being simulated, is missing: the next record is dated later");
}

// The next line, which must exist and hold a record of the day being
// simulated (not a blank line).
std::string_view peek_record_line(TextInput& f) {
  std::string_view line;
  if (f.try_peek_line(line) != ReadStatus::ok) raise_file_ends(f);
  if (is_blank(line)) {
    raise_input_error(
        f.name(), f.line_number() + 1, "",
        "a blank line stands where the record of " + simulated_day_text() + " should be");
  }
  return line;
}

// A measured kind whose file is not named cannot be read. `file_number`
// is 0 for the kinds of a single file.
void require_named(const TextInput& f, const FixedText<13>& name, int32_t cio_line_no,
                   const char* kind, int32_t file_number) {
  if (f.is_open()) return;
  if (name.is_blank()) {
    std::string what = std::string(kind) + " is measured, but its file";
    if (file_number > 0) what += " number " + std::to_string(file_number);
    raise_input_error("file.cio", cio_line_no, "", what + " is not named");
  }
  throw std::logic_error("the weather file \"" + std::string(name.trimmed()) +
                         "\" is read before open_measured_weather_files opened it");
}

void require_table_room(int32_t count, int32_t extent, const char* what) {
  if (count > extent) {
    throw std::logic_error(std::string(what) + ": " + std::to_string(count) +
                           " files, but the first-call table holds " + std::to_string(extent));
  }
}

// The subbasin of HRU j, which the watershed configuration gave every HRU.
int32_t subbasin_of(int32_t j) {
  const int32_t s = hru_subbasin(j);
  if (s < 1 || s > sub_pcp_gage.extent(1)) {
    throw std::logic_error("HRU " + std::to_string(j) + " belongs to no subbasin (" +
                           std::to_string(s) + ")");
  }
  return s;
}

enum class GaugeKind { precipitation, temperature, solar, humidity, wind };

const char* gauge_kind_name(GaugeKind k) {
  switch (k) {
    case GaugeKind::precipitation:
      return "precipitation";
    case GaugeKind::temperature:
      return "temperature";
    case GaugeKind::solar:
      return "solar-radiation";
    case GaugeKind::humidity:
      return "relative-humidity";
    case GaugeKind::wind:
      return "wind-speed";
  }
  return "weather";
}

int32_t gauge_total(GaugeKind k) {
  switch (k) {
    case GaugeKind::precipitation:
      return num_pcp_gages;
    case GaugeKind::temperature:
      return num_tmp_gages;
    case GaugeKind::solar:
      return num_solar_gages;
    case GaugeKind::humidity:
      return num_humidity_gages;
    case GaugeKind::wind:
      return num_wind_gages;
  }
  return 0;
}

// The file under which an error about gauge g of a kind is reported: the
// file whose columns hold the gauge, or the kind's first file.
std::string gauge_file_name(GaugeKind k, int32_t g) {
  auto among = [g](TextInput* kind_files, int32_t nfiles, int32_t per_file, int32_t total) {
    std::string name;
    for (int32_t f = std::min(nfiles, max_weather_files); f >= 1; --f) {
      const GaugeColumns c = gauges_of_file(f, nfiles, per_file, total);
      if (!kind_files[f - 1].is_open()) continue;
      name = kind_files[f - 1].name();
      if (g >= c.first) break;
    }
    return name;
  };
  std::string name;
  switch (k) {
    case GaugeKind::precipitation:
      name = among(files.pcp, num_pcp_files, pcp_gages_per_file, num_pcp_gages);
      break;
    case GaugeKind::temperature:
      name = among(files.tmp, num_tmp_files, tmp_gages_per_file, num_tmp_gages);
      break;
    case GaugeKind::solar:
      name = files.solar.name();
      break;
    case GaugeKind::humidity:
      name = files.humidity.name();
      break;
    case GaugeKind::wind:
      name = files.wind.name();
      break;
  }
  return name.empty() ? std::string(gauge_kind_name(k)) + " records" : name;
}

// Gauge g of subbasin s for a kind: one of the gauges its records hold.
int32_t checked_gauge(int32_t g, int32_t s, GaugeKind k) {
  const int32_t limit = std::min(gauge_total(k), static_cast<int32_t>(work.stride) - 1);
  if (g < 1 || g > limit) {
    raise_input_error(gauge_file_name(k, g), 0, std::to_string(g),
                      "subbasin " + std::to_string(s) + " names " + gauge_kind_name(k) + " gauge " +
                          std::to_string(g) + ", but the measured records hold gauges 1 to " +
                          std::to_string(std::max(limit, 0)));
  }
  return g;
}

int32_t hru_count() {
  if (num_hrus > hru_precip.extent(1)) {
    throw std::logic_error("num_hrus (" + std::to_string(num_hrus) +
                           ") beyond the allocated HRU tables");
  }
  return num_hrus;
}

// ---- Opening ----

void open_gauge_file(TextInput& f, const FixedText<13>& name, const GaugeColumns& cols,
                     int32_t limit, const Format& elevation_layout, Array<int32_t, 1>& elevations,
                     int32_t cio_line_no, std::span<const FieldRange> fields) {
  if (name.is_blank()) {
    f.close();
    return;
  }
  f.open(name.trimmed(), {"file.cio", cio_line_no});
  f.describe_fields(fields);
  if (cols.count > limit) {
    raise_input_error("file.cio", cio_line_no, std::to_string(cols.count),
                      "the file \"" + f.name() + "\" would hold " + std::to_string(cols.count) +
                          " gauges; a line of its records holds at most " + std::to_string(limit));
  }
  f.skip_lines(3);
  if (cols.count < 1) {
    f.skip_lines(1);
    return;
  }
  if (cols.last > elevations.extent(1)) {
    throw std::logic_error("gauge " + std::to_string(cols.last) +
                           " beyond the gauge elevation table");
  }
  f.read_fixed(elevation_layout,
               std::span<int32_t>(&elevations(cols.first), static_cast<std::size_t>(cols.count)));
}

void open_titled_file(TextInput& f, const FixedText<13>& name, const NamedAt& named_at,
                      std::span<const FieldRange> fields) {
  if (name.is_blank()) {
    f.close();
    return;
  }
  f.open(name.trimmed(), named_at);
  f.describe_fields(fields);
  f.skip_lines(1);
}

void check_single_file_gauges(const TextInput& f, int32_t gauges, int32_t cio_line_no) {
  if (f.is_open() && gauges > max_gauges_per_line) {
    raise_input_error("file.cio", cio_line_no, std::to_string(gauges),
                      "a line of the file \"" + f.name() + "\" holds at most " +
                          std::to_string(max_gauges_per_line) + " gauges");
  }
}

// ---- Precipitation ----

template <class FirstCall>
void read_daily_precipitation_files(FirstCall&& first_call) {
  static const Format layout("(I4,I3,300F5.1)");
  for (int32_t f = 1; f <= num_pcp_files; ++f) {
    const GaugeColumns cols = gauges_of_file(f, num_pcp_files, pcp_gages_per_file, num_pcp_gages);
    TextInput& file = files.pcp[f - 1];
    if (!file.is_open() && cols.count < 1) continue;
    require_named(file, pcp_file_names(f),
                  cio_line::precip_file_names + (f - 1) / cio_line::names_per_line, "precipitation",
                  f);
    read_weather_record_of_day(file, first_call(f), layout,
                               std::span<float>(&work.totals[static_cast<std::size_t>(cols.first)],
                                                static_cast<std::size_t>(cols.count)));
  }
}

// Clock hour (0 to 24) of a sub-daily record to hour slot 1 to 24: the
// hour from h to h + 1 is slot h + 1; a record stamped 24:00 closes the
// day and belongs to its last hour.
int32_t hour_slot(const TextInput& f, int32_t hour) {
  check_range(f.name(), hour_field, hour, 1, f.line_number());
  return hour == 24 ? 24 : hour + 1;
}

const Layout<Int, Int> subdaily_date_error_message(
    "(10X,'ERROR: Precipitation data dates do not match for',' simulation year: ',I4,"
    "' and julian date: ',I3)");

[[noreturn]] void raise_subdaily_date_error(const TextInput& f, int32_t year, int32_t day) {
  if (input_std_file.is_open()) {
    input_std_file.write(subdaily_date_error_message, cur_year, cur_index);
    input_std_file.flush();
  }
  raise_input_error(f.name(), f.line_number(), day_of_year_text(day, year),
                    "Precipitation data dates do not match for simulation year " +
                        std::to_string(cur_year) + " and julian date " + std::to_string(cur_index));
}

struct SubdailyRecord {
  bool timed = false;
  int32_t year = 0;
  int32_t day = 0;
  int32_t hour = 0;
};

// Reads the next sub-daily record; its values go to work.record for the
// file's gauges. Column 10 tells a timed record (a mark between hour and
// minute) from a date-only record (blank).
SubdailyRecord read_subdaily_record(TextInput& f, const GaugeColumns& cols) {
  static const Format timed_layout("(I4,I3,I2,1X,I2,300F5.1)");
  static const Format date_only_layout("(I4,I3,5X,300F5.1)");
  const std::string_view line = peek_record_line(f);
  SubdailyRecord r;
  r.timed = line.size() >= 10 && line[9] != ' ' && line[9] != '\t';
  const std::span<float> values(&work.record[static_cast<std::size_t>(cols.first)],
                                static_cast<std::size_t>(std::max(cols.count, 0)));
  if (r.timed) {
    int32_t minute = 0;
    f.read_fixed(timed_layout, r.year, r.day, r.hour, minute, values);
  } else {
    f.read_fixed(date_only_layout, r.year, r.day, values);
  }
  return r;
}

// Step k of the day from the record just read: into the gauge's step
// value, day total and hourly sum; a gap in any step makes the day a gap.
void add_subdaily_step(const TextInput& f, const SubdailyRecord& r, const GaugeColumns& cols,
                       int32_t k) {
  const std::size_t slot = static_cast<std::size_t>(hour_slot(f, r.hour));
  const std::size_t step_base = static_cast<std::size_t>(k - 1) * work.stride;
  const std::size_t hour_base = (slot - 1) * work.stride;
  for (int32_t g = cols.first; g <= cols.last; ++g) {
    const auto gi = static_cast<std::size_t>(g);
    const float v = work.record[gi];
    work.steps[step_base + gi] = v;
    work.totals[gi] += v;
    work.hourly[hour_base + gi] += v;
    if (v < missing_limit) work.gap[gi] = 1;
  }
}

void read_subdaily_precipitation_file(TextInput& f, int32_t& first_call, const GaugeColumns& cols) {
  SubdailyRecord r;
  if (first_call != 0) {
    // The first day of the run: pass over the records before it.
    first_call = 0;
    for (;;) {
      std::string_view line;
      if (f.try_peek_line(line) != ReadStatus::ok) raise_file_ends(f);
      if (is_blank(line)) {
        f.skip_lines(1);
        continue;
      }
      r = read_subdaily_record(f, cols);
      if (r.year == cur_year && r.day == cur_index) break;
      if (!dated_before(r.year, r.day, cur_year, cur_index)) raise_day_passed(f, r.year, r.day);
    }
  } else {
    r = read_subdaily_record(f, cols);
    if (r.year != cur_year || r.day != cur_index) raise_subdaily_date_error(f, r.year, r.day);
  }

  if (!r.timed) {
    // One record for the whole day: its values are the day totals.
    for (int32_t g = cols.first; g <= cols.last; ++g) {
      const auto gi = static_cast<std::size_t>(g);
      work.totals[gi] = work.record[gi];
    }
    return;
  }
  add_subdaily_step(f, r, cols, 1);
  for (int32_t k = 2; k <= steps_per_day; ++k) {
    r = read_subdaily_record(f, cols);
    if (r.year != cur_year || r.day != cur_index) raise_subdaily_date_error(f, r.year, r.day);
    if (!r.timed) {
      raise_input_error(f.name(), f.line_number(), day_of_year_text(r.day, r.year),
                        "a date-only record among the " + std::to_string(steps_per_day) +
                            " timed records of the day");
    }
    add_subdaily_step(f, r, cols, k);
  }
}

template <class FirstCall>
void read_subdaily_precipitation_files(FirstCall&& first_call) {
  if (steps_per_day < 1) {
    raise_input_error("file.cio", cio_line::subdaily_step, std::to_string(subdaily_step_min),
                      "sub-daily precipitation records need the length of a step: the "
                      "sub-daily time step, minutes, must be 1 to 1440 where sub-daily "
                      "precipitation is read, else any whole number");
  }
  std::fill(work.steps.begin(),
            work.steps.begin() + static_cast<std::ptrdiff_t>(work.stride) * steps_per_day, 0.0f);
  std::fill(work.hourly.begin(), work.hourly.end(), 0.0f);
  std::fill(work.gap.begin(), work.gap.end(), 0);
  for (int32_t f = 1; f <= num_pcp_files; ++f) {
    const GaugeColumns cols = gauges_of_file(f, num_pcp_files, pcp_gages_per_file, num_pcp_gages);
    TextInput& file = files.pcp[f - 1];
    if (!file.is_open() && cols.count < 1) continue;
    require_named(file, pcp_file_names(f),
                  cio_line::precip_file_names + (f - 1) / cio_line::names_per_line, "precipitation",
                  f);
    std::fill(work.record.begin(), work.record.end(), 0.0f);
    read_subdaily_precipitation_file(file, first_call(f), cols);
  }
  for (std::size_t g = 1; g < work.stride; ++g)
    if (work.gap[g] != 0) work.totals[g] = missing_value;
}

// The HRUs' gauges; with sub-daily records the step and hourly values of
// each HRU's gauge, in the order of the HRU tables (HRU fastest).
void pass_gauge_values_to_hrus(bool subdaily, int32_t nh) {
  for (int32_t j = 1; j <= nh; ++j) {
    const int32_t s = subbasin_of(j);
    work.hru_gauge[static_cast<std::size_t>(j)] =
        checked_gauge(sub_pcp_gage(s), s, GaugeKind::precipitation);
  }
  if (!subdaily) return;
  subdaily_precip_clear_flag = 0;
  for (int32_t k = 1; k <= steps_per_day; ++k) {
    const std::size_t base = static_cast<std::size_t>(k - 1) * work.stride;
    for (int32_t j = 1; j <= nh; ++j)
      hru_substep_precip(j, k) = work.steps[base + static_cast<std::size_t>(work.hru_gauge[j])];
  }
  for (int32_t h = 1; h <= 24; ++h) {
    const std::size_t base = static_cast<std::size_t>(h - 1) * work.stride;
    for (int32_t j = 1; j <= nh; ++j)
      hru_hourly_precip(j, h) = work.hourly[base + static_cast<std::size_t>(work.hru_gauge[j])];
  }
}

void clear_hru_subdaily_precipitation(int32_t j) {
  for (int32_t k = 1; k <= steps_per_day; ++k) hru_substep_precip(j, k) = 0.0f;
  for (int32_t h = 1; h <= 24; ++h) hru_hourly_precip(j, h) = 0.0f;
}

// ---- Temperature, radiation, humidity, wind ----

// The values of the single file of a kind (gauges 1 to `gauges`) into
// work.totals.
void read_single_gauge_file(TextInput& f, int32_t& first_call, int32_t gauges,
                            const FixedText<13>& name, int32_t cio_line_no, const char* what) {
  static const Format layout("(I4,I3,300F8.3)");
  require_named(f, name, cio_line_no, what, 0);
  const int32_t count = std::clamp(gauges, 0, static_cast<int32_t>(work.stride) - 1);
  std::fill(work.totals.begin(), work.totals.end(), 0.0f);
  read_weather_record_of_day(f, first_call, layout,
                             std::span<float>(&work.totals[1], static_cast<std::size_t>(count)));
}

// The first relative humidity of the read-through above saturation, and
// how many there are: one warning names them.
struct HumidityAboveSaturation {
  int32_t count = 0;
  int32_t line = 0;
  int32_t gauge = 0;
  float value = 0.0f;
};

// The day's relative humidity of every gauge that is not a gap: a fraction
// up to 1.2; a value above 1 noted in `above` when given.
void check_humidity_values(const TextInput& f, int32_t gauges, HumidityAboveSaturation* above) {
  const FieldRange& field = humidity_ranges[0];
  const int32_t count = std::clamp(gauges, 0, static_cast<int32_t>(work.stride) - 1);
  for (int32_t g = 1; g <= count; ++g) {
    const float v = work.totals[static_cast<std::size_t>(g)];
    if (v < missing_limit) continue;
    if (v > largest_humidity_fraction) {
      raise_input_error(f.name(), f.line_number(), real_text(v),
                        std::string(field.what) + " (" + field_place_text(field, g) +
                            ") must be a fraction of saturation, at most 1.2 (" + real_text(v) +
                            ": a percentage?)");
    }
    if (v > 1.0f && above != nullptr) {
      if (above->count == 0) *above = {0, f.line_number(), g, v};
      ++above->count;
    }
  }
}

// Every value of the day's record of a single-file kind that is not a gap,
// held to the field's range.
void check_gauge_values(const TextInput& f, const FieldRange& field, int32_t gauges) {
  const int32_t count = std::clamp(gauges, 0, static_cast<int32_t>(work.stride) - 1);
  for (int32_t g = 1; g <= count; ++g) {
    const float v = work.totals[static_cast<std::size_t>(g)];
    if (v >= missing_limit) check_range(f.name(), field, v, g, f.line_number());
  }
}

// A gauge's maximum and minimum of the day are measured when neither is a
// gap and they do not sum to 0: a pair such as 0.0 and 0.0, or 5.0 and
// -5.0, is how a file without the gap mark leaves a day out, and both
// values are generated.
bool is_measured_pair(float tmax, float tmin) {
  return tmax >= missing_limit && tmin >= missing_limit && tmax + tmin != 0.0f;
}

// The day's maxima and minima of a temperature file that are not gaps:
// gauge k's maximum is value 2k - 1 of the maxima field, its minimum value
// 2k - 1 of the minima field. A pair summing to 0 is a gap as a whole.
void check_day_temperatures(const TextInput& f, std::span<const float> pairs) {
  for (std::size_t k = 0; k + 1 < pairs.size(); k += 2) {
    const float tmax = pairs[k];
    const float tmin = pairs[k + 1];
    if (tmax >= missing_limit && tmin >= missing_limit && tmax + tmin == 0.0f) continue;
    const auto item = static_cast<int32_t>(k) + 1;
    if (tmax >= missing_limit)
      check_range(f.name(), temperature_ranges[1], tmax, item, f.line_number());
    if (tmin >= missing_limit)
      check_range(f.name(), temperature_ranges[2], tmin, item, f.line_number());
  }
}

// A day's measured radiation (not a gap) reaches no subbasin that takes it
// with more than the radiation at the top of the atmosphere over the
// subbasin on that day and the allowance for the light of a low or set sun.
void check_radiation_of_day(const TextInput& f) {
  const int32_t nh = hru_count();
  int32_t checked_subbasin = 0;
  for (int32_t j = 1; j <= nh; ++j) {
    const int32_t s = subbasin_of(j);
    if (s == checked_subbasin) continue;  // the HRUs of a subbasin share its gauge
    checked_subbasin = s;
    const int32_t g = checked_gauge(sub_solar_gage(s), s, GaugeKind::solar);
    const float v = work.totals[static_cast<std::size_t>(g)];
    if (v < missing_limit) continue;
    const SunOfDay sun = sun_of_day(static_cast<float>(cur_day), sub_lat_sin(s), sub_lat_cos(s));
    const float top = extraterrestrial_radiation_mj_m2(sun.max_radiation_mj_m2);
    const float bound = top + low_sun_allowance_mj_m2;
    const float change = sub_solar_change(s, cur_month);
    if (v <= bound && values_agree(solar_radiation_relations[0], v, change, bound)) continue;
    if (v <= bound) {
      const std::string subbasin_file = subbasin_input_file(s);
      const std::string top_text =
          "the top of the atmosphere over subbasin " + std::to_string(s) + ": " + real_text(top) +
          " MJ/m2 (latitude " + real_text(sub_latitude_deg(s)) + " degrees, day " +
          std::to_string(cur_day) + "), and " + real_text(low_sun_allowance_mj_m2) +
          " MJ/m2 more for the light of a low or set sun";
      check_relation(f.name(), solar_radiation_relations[0], v, change,
                     {.first_line = f.line_number(),
                      .second_line = subbasin_solar_change_field().line + (cur_month <= 6 ? 0 : 2),
                      .first_item = g,
                      .second_item = cur_month <= 6 ? cur_month : cur_month - 6,
                      .second_file = subbasin_file,
                      .bound = bound,
                      .bound_text = top_text});
    }
    const FieldRange& field = solar_radiation_ranges[0];
    raise_input_error(f.name(), f.line_number(), real_text(v),
                      std::string(field.what) + " (" + field_place_text(field, g) +
                          ") must be at most the day's radiation at the top of the atmosphere "
                          "over subbasin " +
                          std::to_string(s) + ", " + real_text(top) + " MJ/m2 (latitude " +
                          real_text(sub_latitude_deg(s)) + " degrees, day " +
                          std::to_string(cur_day) + "), and " + real_text(low_sun_allowance_mj_m2) +
                          " MJ/m2 more for the light of a low or set sun");
  }
}

// The HRU values of a single-file kind: the gauge's value, or a gap filled
// by `generate` once per subbasin.
template <class Generate>
void set_hru_values_of_kind(GaugeKind kind, const Array<int32_t, 1>& gauge_of,
                            Array<float, 1>& hru_value, Generate generate) {
  const int32_t nh = hru_count();
  int32_t cached_subbasin = 0;
  float cached_value = 0.0f;
  for (int32_t j = 1; j <= nh; ++j) {
    const int32_t s = subbasin_of(j);
    const int32_t g = checked_gauge(gauge_of(s), s, kind);
    const float v = work.totals[static_cast<std::size_t>(g)];
    if (v >= missing_limit) {
      hru_value(j) = v;
    } else if (s == cached_subbasin) {
      hru_value(j) = cached_value;
    } else {
      int32_t hru = j;
      generate(hru);
      cached_subbasin = s;
      cached_value = hru_value(j);
    }
  }
}

// The day's records of every precipitation file into the gauge work
// values.
template <class FirstCall>
void read_precipitation_records(FirstCall&& first_call) {
  if (num_pcp_files > max_weather_files) {
    throw std::logic_error("more precipitation files than file.cio names");
  }
  require_table_room(num_pcp_files, pcp_file_first_call.extent(1), "precipitation");
  size_work_arrays();
  std::fill(work.totals.begin(), work.totals.end(), 0.0f);
  if (uses_subdaily_rain()) {
    read_subdaily_precipitation_files(first_call);
  } else {
    read_daily_precipitation_files(first_call);
  }
}

// The day's records of every temperature file into work.pairs, each value
// held to its range and each measured pair to a minimum at most its
// maximum.
template <class FirstCall>
void read_temperature_records(FirstCall&& first_call) {
  static const Format layout("(I4,I3,600F5.1)");
  if (num_tmp_files > max_weather_files) {
    throw std::logic_error("more temperature files than file.cio names");
  }
  require_table_room(num_tmp_files, tmp_file_first_call.extent(1), "temperature");
  size_work_arrays();
  std::fill(work.pairs.begin(), work.pairs.end(), 0.0f);
  for (int32_t f = 1; f <= num_tmp_files; ++f) {
    const GaugeColumns cols = gauges_of_file(f, num_tmp_files, tmp_gages_per_file, num_tmp_gages);
    TextInput& file = files.tmp[f - 1];
    if (!file.is_open() && cols.count < 1) continue;
    require_named(file, tmp_file_names(f),
                  cio_line::temp_file_names + (f - 1) / cio_line::names_per_line, "temperature", f);
    read_weather_record_of_day(
        file, first_call(f), layout,
        std::span<float>(&work.pairs[2 * static_cast<std::size_t>(cols.first)],
                         2 * static_cast<std::size_t>(cols.count)));
    if (file.is_open()) {
      check_day_temperatures(
          file, std::span<const float>(&work.pairs[2 * static_cast<std::size_t>(cols.first)],
                                       2 * static_cast<std::size_t>(std::max(cols.count, 0))));
      for (int32_t k = 1; k <= cols.count; ++k) {
        const auto g = static_cast<std::size_t>(cols.first + k - 1);
        const float tx = work.pairs[2 * g];
        const float tn = work.pairs[2 * g + 1];
        if (!is_measured_pair(tx, tn)) continue;
        // Gauge k's maximum and minimum: value 2k - 1 of their fields.
        check_relation(file.name(), temperature_relations[0], tn, tx,
                       {.first_line = file.line_number(),
                        .second_line = file.line_number(),
                        .first_item = 2 * k - 1,
                        .second_item = 2 * k - 1});
      }
    }
  }
}

}  // namespace

std::span<const FieldRange> precipitation_file_ranges() { return precipitation_table; }
std::span<const FieldRange> subdaily_precipitation_file_ranges() {
  return subdaily_precipitation_table;
}
std::span<const FieldRange> temperature_file_ranges() { return temperature_table; }
std::span<const ValueRelation> temperature_file_relations() { return temperature_relations; }
std::span<const FieldRange> solar_radiation_file_ranges() { return solar_radiation_fields; }
std::span<const ValueRelation> solar_radiation_file_relations() {
  return solar_radiation_relations;
}
std::span<const FieldRange> humidity_file_ranges() { return humidity_fields; }
std::span<const FieldRange> wind_speed_file_ranges() { return wind_speed_fields; }
std::span<const FieldRange> pet_file_ranges() { return pet_fields; }

GaugeColumns gauges_of_file(int32_t f, int32_t nfiles, int32_t per_file, int32_t total) {
  const int32_t per = per_file < 1 ? 10 : per_file;
  GaugeColumns c;
  c.first = (f - 1) * per + 1;
  c.last = f == nfiles ? total : std::min(f * per, total);
  c.count = std::max(0, c.last - c.first + 1);
  if (c.count == 0) c.last = c.first - 1;
  return c;
}

void read_weather_record_of_day(TextInput& f, int32_t& first_call, const Format& layout,
                                std::span<float> values) {
  int32_t year = 0;
  int32_t day = 0;
  if (first_call != 0) {
    // The first day of the run: pass over blank lines and the records
    // before it.
    first_call = 0;
    for (;;) {
      std::string_view line;
      if (f.try_peek_line(line) != ReadStatus::ok) raise_file_ends(f);
      if (is_blank(line)) {
        f.skip_lines(1);
        continue;
      }
      f.read_fixed(layout, year, day, values);
      if (year == cur_year && day == cur_index) return;
      if (!dated_before(year, day, cur_year, cur_index)) raise_day_passed(f, year, day);
    }
  }
  peek_record_line(f);
  f.read_fixed(layout, year, day, values);
  if (year != cur_year || day != cur_index) raise_wrong_date(f, year, day);
}

void open_measured_weather_files() {
  static const Format daily_elevations("(7X,300I5)");
  static const Format subdaily_elevations("(12X,300I5)");
  static const Format temperature_elevations("(7X,287I10)");
  const int32_t pcp_files = std::min(num_pcp_files, max_weather_files);
  const int32_t tmp_files = std::min(num_tmp_files, max_weather_files);
  const Format& pcp_layout = uses_subdaily_rain() ? subdaily_elevations : daily_elevations;
  for (int32_t f = 1; f <= pcp_files; ++f) {
    open_gauge_file(files.pcp[f - 1], pcp_file_names(f),
                    gauges_of_file(f, num_pcp_files, pcp_gages_per_file, num_pcp_gages),
                    max_gauges_per_line, pcp_layout, gage_pcp_elev_m,
                    cio_line::precip_file_names + (f - 1) / cio_line::names_per_line,
                    uses_subdaily_rain()
                        ? std::span<const FieldRange>(subdaily_precipitation_fields)
                        : std::span<const FieldRange>(precipitation_fields));
  }
  for (int32_t f = 1; f <= tmp_files; ++f) {
    open_gauge_file(files.tmp[f - 1], tmp_file_names(f),
                    gauges_of_file(f, num_tmp_files, tmp_gages_per_file, num_tmp_gages),
                    max_tmp_gauges_per_file, temperature_elevations, gage_tmp_elev_m,
                    cio_line::temp_file_names + (f - 1) / cio_line::names_per_line,
                    temperature_fields);
  }
  open_titled_file(files.solar, solar_file_name, {"file.cio", cio_line::solar_file_name},
                   solar_radiation_fields);
  open_titled_file(files.humidity, humidity_file_name, {"file.cio", cio_line::humidity_file_name},
                   humidity_fields);
  open_titled_file(files.wind, wind_file_name, {"file.cio", cio_line::wind_file_name},
                   wind_speed_fields);
  open_titled_file(files.pet, pet_file_name, {basin_file_name.trimmed(), basin_line::pet_file_name},
                   pet_fields);
  check_single_file_gauges(files.solar, num_solar_gages, cio_line::solar_gauges);
  check_single_file_gauges(files.humidity, num_humidity_gages, cio_line::humidity_gauges);
  check_single_file_gauges(files.wind, num_wind_gages, cio_line::wind_gauges);
}

void read_measured_precipitation() {
  read_precipitation_records([](int32_t f) -> int32_t& { return pcp_file_first_call(f); });
  const bool subdaily = uses_subdaily_rain();

  const int32_t nh = hru_count();
  pass_gauge_values_to_hrus(subdaily, nh);
  // Where the runoff works on sub-daily steps, generated rain is spread
  // over the day like measured daily rain, so that it can run off.
  const bool spread_gaps = uses_green_ampt() && steps_per_day >= 1;
  int32_t cached_subbasin = 0;
  float cached_precip = 0.0f;
  for (int32_t j = 1; j <= nh; ++j) {
    const int32_t s = hru_subbasin(j);
    const float t = work.totals[static_cast<std::size_t>(work.hru_gauge[j])];
    int32_t hru = j;
    if (t >= missing_limit) {
      hru_precip(j) = t;
      if (rain_runoff_routing_option == routing_option::daily_green_ampt && t >= 0.01f)
        distribute_daily_rainfall(hru);
      continue;
    }
    if (s == cached_subbasin) {
      hru_precip(j) = cached_precip;
    } else {
      generate_precipitation(hru);
      cached_subbasin = s;
      cached_precip = hru_precip(j);
    }
    if (spread_gaps) {
      clear_hru_subdaily_precipitation(j);
      if (hru_precip(j) >= 0.01f) distribute_daily_rainfall(hru);
    }
  }
}

// The day's measured maximum and minimum of gauge g, taken by subbasin s,
// held with the subbasin's change of temperature of the month to the
// bounds of an air temperature; a pair that breaks them is named at the
// gauge file's line of the day.
void check_changed_temperatures(const int32_t& s, const int32_t& g, const float& tx,
                                const float& tn) {
  const float change = sub_temp_change_c(s, cur_month);
  if (values_agree(temperature_relations[1], tx, change) &&
      values_agree(temperature_relations[2], tn, change))
    return;
  for (int32_t f = 1; f <= num_tmp_files; ++f) {
    const GaugeColumns cols = gauges_of_file(f, num_tmp_files, tmp_gages_per_file, num_tmp_gages);
    if (g < cols.first || g > cols.last) continue;
    const TextInput& file = files.tmp[static_cast<std::size_t>(f - 1)];
    const std::string subbasin_file = subbasin_input_file(s);
    const FieldRange& change_field = subbasin_temperature_change_field();
    const int32_t k = g - cols.first + 1;  // the gauge's place in its file
    const RelationPlace place{.first_line = file.line_number(),
                              .second_line = change_field.line + (cur_month <= 6 ? 0 : 2),
                              .first_item = 2 * k - 1,
                              .second_item = cur_month <= 6 ? cur_month : cur_month - 6,
                              .second_file = subbasin_file};
    check_relation(file.name(), temperature_relations[1], tx, change, place);
    check_relation(file.name(), temperature_relations[2], tn, change, place);
  }
}

void read_measured_temperature() {
  read_temperature_records([](int32_t f) -> int32_t& { return tmp_file_first_call(f); });

  const int32_t nh = hru_count();
  int32_t cached_subbasin = 0;
  float cached_tmax = 0.0f;
  float cached_tmin = 0.0f;
  for (int32_t j = 1; j <= nh; ++j) {
    int32_t hru = j;
    // The residuals of every HRU advance every day, measured or not.
    generate_weather_residuals(hru);
    const int32_t s = subbasin_of(j);
    const int32_t g = checked_gauge(sub_tmp_gage(s), s, GaugeKind::temperature);
    const float tx = work.pairs[2 * static_cast<std::size_t>(g)];
    const float tn = work.pairs[2 * static_cast<std::size_t>(g) + 1];
    if (is_measured_pair(tx, tn)) {
      hru_tmax(j) = tx;
      hru_tmin(j) = tn;
      check_changed_temperatures(s, g, tx, tn);
    } else if (s == cached_subbasin) {
      hru_tmax(j) = cached_tmax;
      hru_tmin(j) = cached_tmin;
    } else {
      generate_air_temperature(hru);
      cached_subbasin = s;
      cached_tmax = hru_tmax(j);
      cached_tmin = hru_tmin(j);
    }
  }
}

void read_measured_solar_radiation() {
  size_work_arrays();
  read_single_gauge_file(files.solar, solar_reader_first_call, num_solar_gages, solar_file_name,
                         cio_line::solar_file_name, "solar radiation");
  const int32_t nh = hru_count();
  for (int32_t j = 1; j <= nh; ++j) {
    int32_t hru = j;
    compute_solar_geometry(hru);
  }
  check_radiation_of_day(files.solar);
  set_hru_values_of_kind(GaugeKind::solar, sub_solar_gage, hru_solar,
                         [](int32_t& hru) { generate_solar_radiation(hru); });
}

void read_measured_humidity() {
  size_work_arrays();
  read_single_gauge_file(files.humidity, humidity_reader_first_call, num_humidity_gages,
                         humidity_file_name, cio_line::humidity_file_name, "relative humidity");
  check_humidity_values(files.humidity, num_humidity_gages, nullptr);
  set_hru_values_of_kind(GaugeKind::humidity, sub_humidity_gage, hru_rel_humidity,
                         [](int32_t& hru) { generate_relative_humidity(hru); });
}

void read_measured_wind_speed() {
  size_work_arrays();
  read_single_gauge_file(files.wind, wind_reader_first_call, num_wind_gages, wind_file_name,
                         cio_line::wind_file_name, "wind speed");
  check_gauge_values(files.wind, wind_speed_ranges[0], num_wind_gages);
  set_hru_values_of_kind(GaugeKind::wind, sub_wind_gage, hru_wind,
                         [](int32_t& hru) { generate_wind_speed(hru); });
}

WeatherReadThrough::WeatherReadThrough() {
  std::fill(std::begin(pcp_first_call), std::end(pcp_first_call), 1);
  std::fill(std::begin(tmp_first_call), std::end(tmp_first_call), 1);
}

void check_weather_records_of_day(WeatherReadThrough& through, bool gauges) {
  if (gauges) {
    if (precip_source == weather_source::measured)
      read_precipitation_records(
          [&through](int32_t f) -> int32_t& { return through.pcp_first_call[f - 1]; });
    if (temperature_source == weather_source::measured) {
      read_temperature_records(
          [&through](int32_t f) -> int32_t& { return through.tmp_first_call[f - 1]; });
      // Each measured pair with its subbasin's change of temperature of the
      // month, as the day's HRUs take it.
      const int32_t nh = hru_count();
      int32_t checked_subbasin = 0;
      for (int32_t j = 1; j <= nh; ++j) {
        const int32_t s = subbasin_of(j);
        if (s == checked_subbasin) continue;
        checked_subbasin = s;
        const int32_t g = checked_gauge(sub_tmp_gage(s), s, GaugeKind::temperature);
        const float tx = work.pairs[2 * static_cast<std::size_t>(g)];
        const float tn = work.pairs[2 * static_cast<std::size_t>(g) + 1];
        if (is_measured_pair(tx, tn)) check_changed_temperatures(s, g, tx, tn);
      }
    }
    if (solar_source == weather_source::measured) {
      size_work_arrays();
      read_single_gauge_file(files.solar, through.solar_first_call, num_solar_gages,
                             solar_file_name, cio_line::solar_file_name, "solar radiation");
      check_radiation_of_day(files.solar);
    }
    if (humidity_source == weather_source::measured) {
      size_work_arrays();
      read_single_gauge_file(files.humidity, through.humidity_first_call, num_humidity_gages,
                             humidity_file_name, cio_line::humidity_file_name, "relative humidity");
      HumidityAboveSaturation above;
      check_humidity_values(files.humidity, num_humidity_gages, &above);
      if (above.count > 0) {
        if (through.humidity_above_one == 0) {
          through.humidity_above_one_line = above.line;
          through.humidity_above_one_gauge = above.gauge;
          through.humidity_above_one_value = above.value;
        }
        through.humidity_above_one += above.count;
      }
    }
    if (wind_source == weather_source::measured && basin_pet_method == 1) {
      size_work_arrays();
      read_single_gauge_file(files.wind, through.wind_first_call, num_wind_gages, wind_file_name,
                             cio_line::wind_file_name, "wind speed");
      check_gauge_values(files.wind, wind_speed_ranges[0], num_wind_gages);
    }
  }
  if (basin_pet_method == 3) {
    float pet = 0.0f;
    read_pet_record_of_day(through.pet_first_call, pet);
  }
}

void report_weather_read_through(const WeatherReadThrough& through) {
  if (through.humidity_above_one == 0) return;
  const FieldRange& field = humidity_ranges[0];
  std::string detail = std::string(field.what) + " (" +
                       field_place_text(field, through.humidity_above_one_gauge) +
                       ") lies above 1, beyond saturated air; the daily weather takes it as 0.99";
  if (through.humidity_above_one > 1) {
    detail += " (" + std::to_string(through.humidity_above_one) +
              " values of the run's records lie above 1, this the first)";
  }
  report_input_warning(files.humidity.name(), through.humidity_above_one_line,
                       real_text(through.humidity_above_one_value), detail);
}

void read_pet_record_of_day(int32_t& first_call, float& pet_mm) {
  static const Format layout("(I4,I3,F5.1)");
  TextInput& f = files.pet;
  if (!f.is_open()) {
    throw std::logic_error("the PET file is read before open_measured_weather_files opened it");
  }
  read_weather_record_of_day(f, first_call, layout, std::span<float>(&pet_mm, 1));
  check_range(f.name(), pet_ranges[0], pet_mm, 1, f.line_number());
}

TextInput& precipitation_file(int32_t f) {
  if (f < 1 || f > max_weather_files) throw std::out_of_range("precipitation file number");
  return files.pcp[f - 1];
}

TextInput& temperature_file(int32_t f) {
  if (f < 1 || f > max_weather_files) throw std::out_of_range("temperature file number");
  return files.tmp[f - 1];
}

TextInput& solar_radiation_file() { return files.solar; }
TextInput& humidity_file() { return files.humidity; }
TextInput& wind_speed_file() { return files.wind; }
TextInput& pet_file() { return files.pet; }

void rewind_measured_weather_files() {
  auto rewind_past = [](TextInput& f, int32_t header_lines) {
    if (!f.is_open()) return;
    f.rewind();
    f.skip_lines(header_lines);
  };
  for (TextInput& f : files.pcp) rewind_past(f, 4);
  for (TextInput& f : files.tmp) rewind_past(f, 4);
  rewind_past(files.solar, 1);
  rewind_past(files.humidity, 1);
  rewind_past(files.wind, 1);
  rewind_past(files.pet, 1);
}

void close_measured_weather_files() {
  for (TextInput& f : files.pcp) f.close();
  for (TextInput& f : files.tmp) f.close();
  files.solar.close();
  files.humidity.close();
  files.wind.close();
  files.pet.close();
}

}  // namespace molv
