#include "control/master_control_file.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/file_units.hpp"
#include "common/master_control_lines.hpp"
#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/random_streams.hpp"
#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "control/output_column_labels.hpp"
#include "control/setup_output_files.hpp"
#include "simulation/run_period.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr std::string_view master_file = "file.cio";
constexpr int32_t max_weather_files = 18;  // names lines 35-37 and 39-41 have room for
constexpr int32_t reach_label_count = 42;  // reach variables that have a column label
constexpr int32_t reach_line_values = 20;  // line 65
constexpr int32_t sub_line_values = 15;    // line 67
constexpr int32_t hru_line_values = 20;    // line 69
constexpr int32_t print_line_values = 20;  // line 71
// The subbasin and HRU variables that have a column (num_sub_out_vars and
// num_hru_out_vars of the model state).
constexpr int32_t sub_output_variables = 21;
constexpr int32_t hru_output_variables = 71;

std::string as_text(int32_t v) { return std::to_string(v); }

namespace vr = value_range;

// The ranges of the file's fields, by line. The days of the period are
// held to their years below as well (check_simulation_days), the gauge
// counts to the gauge tables; gauge counts of 0 or less, forecast settings
// of 0 or less and an exponent of 0 or less have meanings of their own, and
// so has a weather source other than 1 or 2: that weather is neither read
// nor generated, and stays 0.
constexpr ValueRange flag{0.0f, 1.0f, "0 or 1", true};
// A code or count read as an integer whose every value has a meaning.
// The sub-daily step: sub-daily precipitation records (read for the
// rainfall, runoff and routing options 2 and 3 of the basin file) need a
// step of at most a day; refused there.
constexpr ValueRange subdaily_step{
    -FLT_MAX, FLT_MAX, "1 to 1440 where sub-daily precipitation is read, else any whole number",
    true};
constexpr ValueRange code_0_to_2 = vr::code(0.0f, 2.0f, "a code from 0 to 2");
constexpr ValueRange file_count{0.0f, static_cast<float>(max_weather_files),
                                "a whole number from 0 to 18", true};
constexpr ValueRange day_of_year{-FLT_MAX, 366.0f, cio_line::day_of_year_allowed, true};
// The output selections: a code of the variables that have a column (0 or
// less: none; a first value of 0 or less selects every column), an HRU of
// the watershed.
constexpr ValueRange reach_column_code{-FLT_MAX, static_cast<float>(reach_label_count),
                                       "a reach output column code of at most 42", true};
constexpr ValueRange sub_column_code{-FLT_MAX, static_cast<float>(sub_output_variables),
                                     "a subbasin output column code of at most 21", true};
constexpr ValueRange hru_column_code{-FLT_MAX, static_cast<float>(hru_output_variables),
                                     "an HRU output column code of at most 71", true};
constexpr ValueRange printed_hru{-FLT_MAX, FLT_MAX, "an HRU number of the watershed", true};
constexpr ValueRange run_title_text = vr::text("any text (80 columns)");
constexpr ValueRange file_name = vr::text(
    "a file name of up to 13 characters, one the folder holds (capitals read as small letters, "
    "leading blanks dropped)");
constexpr ValueRange file_name_or_blank = vr::text(
    "blank, or a file name of up to 13 characters, one the folder holds (capitals read as small "
    "letters, leading blanks dropped)");
constexpr ValueRange rain_nitrogen_file_name = vr::text(
    "blank, or a file name of up to 13 characters, one the folder holds (used as written)");
constexpr ValueRange weather_file_names = vr::text(
    "six names of 13 columns each, blank or a file name one the folder holds (capitals read as "
    "small letters, leading blanks dropped)");
constexpr FieldRange ranges[] = {
    fixed_field(3, 1, 80, "the run title, characters 1-80 (printed in the table headers)",
                run_title_text),
    fixed_field(4, 1, 80, "the run title, characters 81-160", run_title_text),
    fixed_field(5, 1, 80, "the run title, characters 161-240", run_title_text),
    fixed_field(7, 1, 13, "the watershed configuration file", file_name),
    free_form_field(8, "the number of years simulated", vr::count),
    free_form_field(9, "the first calendar year simulated", value_range::any_whole),
    free_form_field(10, "the day of year on which the run starts (0 or less: the year's first)",
                    day_of_year),
    free_form_field(11, "the day of year on which the run ends (0 or less: the year's last)",
                    day_of_year),
    free_form_field(13,
                    "the random-number cycling code (0: the fixed seeds and stream order; "
                    "above 0: seeds advanced by draws it scales, and the streams shuffled)",
                    vr::count),
    free_form_field(14, "the precipitation source (1: measured, 2: generated, other: none)",
                    value_range::any_whole),
    free_form_field(15, "the sub-daily time step, minutes (0 or less: none)", subdaily_step),
    free_form_field(16,
                    "the rainfall distribution code (1: mixed exponential, other: skewed normal)",
                    value_range::any_whole),
    free_form_field(17, "the mixed exponential exponent (0 or less: 1.3)", vr::any),
    free_form_field(18, "the number of precipitation files", file_count),
    free_form_field(19, "the number of precipitation gauges (0 or less: per file x files)",
                    value_range::any_whole),
    free_form_field(20, "the precipitation gauges per file (0 or less: 10)",
                    value_range::any_whole),
    free_form_field(21, "the temperature source (1: measured, 2: generated, other: none)",
                    value_range::any_whole),
    free_form_field(22, "the number of temperature files", file_count),
    free_form_field(23, "the number of temperature gauges (0 or less: per file x files)",
                    value_range::any_whole),
    free_form_field(24, "the temperature gauges per file (0 or less: 10)", value_range::any_whole),
    free_form_field(25, "the solar-radiation source (1: measured, 2: generated, other: none)",
                    value_range::any_whole),
    free_form_field(26, "the number of solar-radiation gauges", vr::count),
    free_form_field(27, "the relative-humidity source (1: measured, 2: generated, other: none)",
                    value_range::any_whole),
    free_form_field(28, "the number of relative-humidity gauges", vr::count),
    free_form_field(29, "the wind-speed source (1: measured, 2: generated, other: none)",
                    value_range::any_whole),
    free_form_field(30, "the number of wind-speed gauges", vr::count),
    // A forecast runs only when its year, day and cycle count are all
    // above 0.
    free_form_field(31, "the forecast start year (0 or less: none)", value_range::any_whole),
    free_form_field(32, "the forecast start day (0 or less: none)", value_range::any_whole),
    free_form_field(33, "the number of forecast cycles (0 or less: 1)", value_range::any_whole),
    fixed_field(35, 1, 13, "the precipitation files 1-6", weather_file_names),
    fixed_field(36, 1, 13, "the precipitation files 7-12", weather_file_names),
    fixed_field(37, 1, 13, "the precipitation files 13-18", weather_file_names),
    fixed_field(39, 1, 13, "the temperature files 1-6", weather_file_names),
    fixed_field(40, 1, 13, "the temperature files 7-12", weather_file_names),
    fixed_field(41, 1, 13, "the temperature files 13-18", weather_file_names),
    fixed_field(42, 1, 13, "the solar-radiation file (blank: none)", file_name_or_blank),
    fixed_field(43, 1, 13, "the relative-humidity file (blank: none)", file_name_or_blank),
    fixed_field(44, 1, 13, "the wind-speed file (blank: none)", file_name_or_blank),
    fixed_field(45, 1, 13, "the forecast statistics file (blank: no forecast)", file_name_or_blank),
    fixed_field(47, 1, 13, "the basin parameter file", file_name),
    fixed_field(49, 1, 13, "the plant database", file_name),
    fixed_field(50, 1, 13, "the tillage database", file_name),
    fixed_field(51, 1, 13, "the pesticide database", file_name),
    fixed_field(52, 1, 13, "the fertilizer database", file_name),
    fixed_field(53, 1, 13, "the urban database", file_name),
    // The print code (0 monthly, 1 daily, 2 annual tables) is listed
    // before the special-project code, the other code from 0 to 2.
    free_form_field(59, "the print code (0: monthly tables, 1: daily tables, 2: annual tables)",
                    code_0_to_2),
    free_form_field(
        55,
        "the special-project code (0: none; 1: the period simulated twice, the second "
        "run from the first's initial state; 2: the subbasin parameters of line 3 of each subbasin "
        "file and the wider command fields of the configuration read, the soil "
        "conductivities taken from the clay, no wetland, no surface runoff lag)",
        code_0_to_2),
    // A code of the calibration tools; a code of none is warned of.
    free_form_field(56, "the calibration mode (0 or less: none)", value_range::any_whole),
    fixed_field(57, 1, 13, "(a name not used)", vr::text("any text")),
    free_form_field(60, "the number of first years left out of the output", vr::count),
    free_form_field(61, "the logarithmic reach flows flag", flag),
    free_form_field(62, "the pesticide output flag", flag),
    free_form_field(63, "(a flag not used)", value_range::any_whole),
    free_form_field(65,
                    "the reach output columns, values 1-20 (0 or less: none; a first value of 0 "
                    "or less: every column)",
                    reach_column_code),
    free_form_field(67,
                    "the subbasin output columns, values 1-15 (0 or less: none; a first value "
                    "of 0 or less: every column)",
                    sub_column_code),
    free_form_field(69,
                    "the HRU output columns, values 1-20 (0 or less: none; a first value of 0 "
                    "or less: every column)",
                    hru_column_code),
    free_form_field(71,
                    "the HRUs printed, values 1-20 (0 or less: none; a first value of 0 or "
                    "less: every HRU)",
                    printed_hru),
    fixed_field(73, 1, 13, "the rain nitrogen table (blank: none)", rain_nitrogen_file_name),
    free_form_field(74, "the hourly flow output flag", flag),
    free_form_field(75, "the soil water storage output flag (above 0: on)", value_range::any_whole),
    free_form_field(76, "the soil nutrient output flag", flag),
    free_form_field(77,
                    "the routing option flag (0: a route command whose reach number is its "
                    "inflow's location passes the inflow sediment through unrouted; other: "
                    "every reach routes its sediment)",
                    value_range::any_whole),
    fixed_field(78, 1, 13, "the septic database (blank: none)", file_name_or_blank),
    free_form_field(79, "the binary output flag", flag),
};

// The field of a line of the table.
const FieldRange& field_on(const int32_t& line) {
  for (const FieldRange& f : ranges)
    if (f.line == line) return f;
  throw std::logic_error("no field of line " + std::to_string(line) + " of file.cio");
}

// Lines of the settings held to the run's period.
constexpr int32_t forecast_year_line = 31;
constexpr int32_t forecast_day_line = 32;
constexpr int32_t skipped_years_line = 60;

int32_t days_of_year(int64_t calendar_year) { return calendar_year % 4 == 0 ? 366 : 365; }

// Settings that act only within the run's period: years left out of the
// output that reach its last year leave every table empty, and a forecast
// whose start day the run never reaches never starts. The run begins on its
// first day (0 or less: the year's first) of its first year and ends on its
// last day (0 or less: the year's last) of its last year; the days of the
// period themselves are checked where the period is set up.
void check_settings_within_period() {
  if (num_sim_years < 1) return;
  if (output_skip_years >= num_sim_years) {
    raise_input_error(master_file, skipped_years_line, as_text(output_skip_years),
                      "the number of first years left out of the output reaches the last year "
                      "of the " +
                          as_text(num_sim_years) +
                          "-year run (line 8): no year would be written; leave out fewer years");
  }
  if (!(forecast_start_year > 0 && forecast_start_day > 0)) return;
  const int32_t first_year = cur_year;
  const int32_t last_year = cur_year + num_sim_years - 1;
  const int32_t first_day = first_year_start_day >= 1 ? first_year_start_day : 1;
  const int32_t last_day = last_year_end_day >= 1 ? last_year_end_day : days_of_year(last_year);
  const std::string period = "the run's period, day " + as_text(first_day) + " of " +
                             as_text(first_year) + " to day " + as_text(last_day) + " of " +
                             as_text(last_year) + " (lines 8 to 11)";
  if (forecast_start_year < first_year || forecast_start_year > last_year) {
    raise_input_error(
        master_file, forecast_year_line, as_text(forecast_start_year),
        "the forecast start year lies outside " + period + ": the forecast would never start");
  }
  const bool before_first = forecast_start_year == first_year && forecast_start_day < first_day;
  const bool after_last = forecast_start_year == last_year && forecast_start_day > last_day;
  if (before_first || after_last || forecast_start_day > days_of_year(forecast_start_year)) {
    raise_input_error(master_file, forecast_day_line, as_text(forecast_start_day),
                      "the forecast start day of " + as_text(forecast_start_year) +
                          " lies outside " + period + ": the forecast would never start");
  }
}

// The value of a value line, held to the range of its line.
template <class T>
void check_value(const TextInput& cio, const T& v) {
  for (const FieldRange& f : ranges)
    if (f.line == cio.line_number() && !f.range.text) check_range(master_file, f, v);
}
template <class T>
void read_value(TextInput& cio, T& v) {
  cio.read_list(v);
  check_value(cio, v);
}
// A value of the optional lines: checked when it was read.
template <class T>
void try_read_value(TextInput& cio, T& v) {
  if (cio.try_read_list(v) == ReadStatus::ok) check_value(cio, v);
}

// A name line: the file name in columns 1 to 13, the rest of the line free.
void read_name(TextInput& cio, FixedText<13>& name) {
  static const Format name_field("(A13)");
  cio.read_fixed(name_field, name);
}

// One of the three run-title lines: 80 columns into characters
// 80 part + 1 to 80 part + 80 of the run title.
void read_run_title_line(TextInput& cio, int32_t part) {
  static const Format title_field("(A80)");
  FixedText<80> text;
  cio.read_fixed(title_field, text);
  std::memcpy(run_title.data() + 80 * part, text.data(), 80);
}

// Three lines of six 13-character names: the 18 weather files of a kind.
void read_weather_file_names(TextInput& cio, Array<FixedText<13>, 1>& names) {
  static const Format six_names("(6A13)");
  for (int32_t first = 1; first <= max_weather_files; first += 6) {
    cio.read_fixed(six_names, std::span<FixedText<13>>(&names(first), 6));
  }
}

// The input files the readers after "file.cio" consume. A file still open
// (a forecast file nobody read) is left where it stands; a blank name opens
// nothing; a name that leads to no file ends the run.
void open_input_unit(TextInput& file, const FixedText<13>& name, const int32_t& cio_line_no) {
  if (!file.is_open()) file.open(name.trimmed(), {master_file, cio_line_no});
}

// The gauge tables were sized by the dimension pre-pass; a count they cannot
// hold would make the weather readers write past them.
void require_gauge_room(const int32_t& gauges, int32_t line, const char* kind) {
  if (gauges > max_gages) {
    raise_input_error(master_file, line, as_text(gauges),
                      std::string("more ") + kind + " gauges than the weather tables hold (" +
                          as_text(max_gages) + ")");
  }
}

void apply_mixed_exponential_scale() {
  if (rain_mixed_exp_exponent <= 0.0f) rain_mixed_exp_exponent = 1.3f;
  // The precipitation-amount stream of HRU 1 (role 3 of the stream order).
  const int32_t stream = random_stream_order(3);
  const int32_t seed =
      stream >= 1 && stream <= hru_random_seeds.extent(1) ? hru_random_seeds(stream, 1) : 0;
  if (seed < 1 || seed > 2147483646) {
    throw std::logic_error(
        "the random streams must be seeded before the mixed-exponential rainfall scale is derived");
  }
  rain_mixed_exp_scale = compute_mixed_exponential_rain_scale(rain_mixed_exp_exponent, seed);
}

// Weather rules, after the weather lines: sub-daily steps, the random
// streams, the rainfall scale, gauge defaults, forecast cycles and names.
void apply_weather_rules(int32_t step_line, int32_t pcp_gage_line, int32_t tmp_gage_line) {
  if (subdaily_step_min > 0) steps_per_day = 1440 / subdaily_step_min;
  if (steps_per_day >= max_steps_per_day) {
    raise_input_error(master_file, step_line, as_text(subdaily_step_min),
                      "more sub-daily steps than the sub-daily tables hold");
  }

  // The weather generator's random streams are seeded from the cycling code
  // of line 13 before the rainfall scale reads the seed of HRU 1.
  init_random_streams();
  if (rain_dist_code == 1) apply_mixed_exponential_scale();

  if (pcp_gages_per_file <= 0) pcp_gages_per_file = 10;
  if (num_pcp_gages <= 0) num_pcp_gages = pcp_gages_per_file * num_pcp_files;
  if (tmp_gages_per_file <= 0) tmp_gages_per_file = 10;
  if (num_tmp_gages <= 0) num_tmp_gages = tmp_gages_per_file * num_tmp_files;
  require_gauge_room(num_pcp_gages, pcp_gage_line, "precipitation");
  require_gauge_room(num_tmp_gages, tmp_gage_line, "temperature");
  require_gauge_room(num_solar_gages, cio_line::solar_gauges, "solar-radiation");
  require_gauge_room(num_humidity_gages, cio_line::humidity_gauges, "relative-humidity");
  require_gauge_room(num_wind_gages, cio_line::wind_gauges, "wind-speed");

  if (!(forecast_start_year > 0 && forecast_start_day > 0 && forecast_cycle_count > 0)) {
    forecast_cycle_count = 1;
  }

  for (int32_t f = 1; f <= num_pcp_files; ++f) lowercase_and_left_adjust(pcp_file_names(f));
  for (int32_t f = 1; f <= num_tmp_files; ++f) lowercase_and_left_adjust(tmp_file_names(f));
  lowercase_and_left_adjust(solar_file_name);
  lowercase_and_left_adjust(humidity_file_name);
  lowercase_and_left_adjust(wind_file_name);
  lowercase_and_left_adjust(forecast_file_name);

  if (forecast_file_name.is_blank()) {
    // No statistics: no forecast period, but the cycle count stays (the
    // period is then simulated that many times with the same weather).
    forecast_start_year = 0;
    forecast_start_day = 0;
  } else {
    open_input_unit(forecast_file, forecast_file_name, cio_line::forecast_file_name);
  }
}

// One output selection: the positive codes of the line, in their order,
// each held to the range of its line (an HRU number to the HRUs of the
// watershed, `table_size`); the rest of the first entries cleared. Returns
// the number selected.
template <std::size_t N>
int32_t select_positive_codes(const std::array<int32_t, N>& values, int32_t table_size,
                              int32_t line, int32_t field_line, Array<int32_t, 1>& selection) {
  const FieldRange& field = field_on(field_line);
  int32_t count = 0;
  int32_t item = 0;
  for (const int32_t code : values) {
    ++item;
    if (code <= 0) continue;
    check_range(master_file, field, code, item, line);
    if (code > table_size) {
      const std::string place = field_place_text(field, item);
      raise_input_error(master_file, line, as_text(code),
                        std::string(field.what) + (place.empty() ? "" : " (" + place + ")") +
                            " must be " + field.range.allowed + " (1 to " + as_text(table_size) +
                            ")");
    }
    selection(++count) = code;
  }
  for (int32_t k = count + 1; k <= static_cast<int32_t>(N); ++k) selection(k) = 0;
  return count;
}

void select_every_code(int32_t table_size, Array<int32_t, 1>& selection, int32_t& count) {
  for (int32_t k = 1; k <= table_size; ++k) selection(k) = k;
  count = table_size;
}

struct OutputSelectionLines {
  std::array<int32_t, reach_line_values> reach{};
  std::array<int32_t, sub_line_values> sub{};
  std::array<int32_t, hru_line_values> hru{};
  std::array<int32_t, print_line_values> printed{};
  int32_t reach_line = cio_line::reach_columns;
  int32_t sub_line = cio_line::subbasin_columns;
  int32_t hru_line = cio_line::hru_columns;
  int32_t printed_line = cio_line::printed_hrus;
};

// Column rules: a first value of 0 or less selects every column (every HRU);
// otherwise the positive values, in order.
void apply_column_rules(const OutputSelectionLines& s) {
  num_reach_out_cols = select_positive_codes(s.reach, reach_label_count, s.reach_line,
                                             cio_line::reach_columns, reach_out_cols);
  if (s.reach[0] <= 0) select_every_code(reach_label_count, reach_out_cols, num_reach_out_cols);

  num_sub_out_cols = select_positive_codes(s.sub, num_sub_out_vars, s.sub_line,
                                           cio_line::subbasin_columns, sub_out_cols);
  if (s.sub[0] <= 0) select_every_code(num_sub_out_vars, sub_out_cols, num_sub_out_cols);

  num_hru_out_cols = select_positive_codes(s.hru, num_hru_out_vars, s.hru_line,
                                           cio_line::hru_columns, hru_out_cols);
  if (s.hru[0] <= 0) select_every_code(num_hru_out_vars, hru_out_cols, num_hru_out_cols);

  num_hru_print = select_positive_codes(s.printed, max_hrus, s.printed_line, cio_line::printed_hrus,
                                        hru_print_list);
  if (s.printed[0] <= 0) select_every_code(max_hrus, hru_print_list, num_hru_print);
}

// Lines 72 to 79: the file may end anywhere among them, and a value that
// cannot be read leaves its variable as it was.
void read_optional_lines(TextInput& cio) {
  static const Format name_field("(A13)");
  if (cio.try_skip_lines(1) == ReadStatus::ok) {             // line 72
    (void)cio.try_read_fixed(name_field, rain_n_file_name);  // line 73, as written
  }
  try_read_value(cio, hourly_flow_output_flag);   // line 74
  try_read_value(cio, soil_storage_output_flag);  // line 75
  try_read_value(cio, soil_nutrient_print_flag);  // line 76
  if (soil_nutrient_print_flag == 1) open_soil_nutrient_table();
  try_read_value(cio, route_option_flag);                     // line 77
  (void)cio.try_read_fixed(name_field, septic_db_file_name);  // line 78
  lowercase_and_left_adjust(septic_db_file_name);
  // The land-use update schedule is optional: without "lup.dat" there are
  // no updates.
  if (!land_use_update_file.is_open()) land_use_update_file.open_if_exists("lup.dat");
  try_read_value(cio, binary_output_flag);  // line 79
}

}  // namespace

std::span<const FieldRange> master_control_file_ranges() { return ranges; }

float compute_mixed_exponential_rain_scale(const float& exponent, const int32_t& seed) {
  int32_t draw_seed = seed;
  float sum = 0.0f;
  for (int32_t k = 0; k < 10000; ++k) {
    const float u = draw_park_miller_uniform(draw_seed);
    sum += std::pow(-std::log(u), exponent);
  }
  return sum > 0.0f ? 10100.0f / sum : 1.0f;
}

void read_master_control_file() {
  config_file_name.blank();
  basin_file_name.blank();
  forecast_file_name.blank();
  plant_db_file_name.blank();
  till_db_file_name.blank();
  pest_db_file_name.blank();
  fert_db_file_name.blank();
  urban_db_file_name.blank();
  septic_db_file_name.blank();

  TextInput cio;
  cio.open(master_file);

  // General settings, lines 1 to 11.
  cio.skip_lines(2);
  for (int32_t part = 0; part < 3; ++part) read_run_title_line(cio, part);
  cio.skip_lines(1);
  read_name(cio, config_file_name);
  read_value(cio, num_sim_years);
  read_value(cio, cur_year);
  read_value(cio, first_year_start_day);
  read_value(cio, last_year_end_day);
  // A day of 0 or less is the whole year's end of the period, as 0; the
  // days are held to their years before any reader takes the first day
  // as the run's.
  first_year_start_day = std::max(first_year_start_day, 0);
  last_year_end_day = std::max(last_year_end_day, 0);
  check_simulation_days();
  lowercase_and_left_adjust(config_file_name);
  open_input_unit(config_file, config_file_name, cio_line::config_file_name);

  // Weather settings, lines 12 to 45.
  cio.skip_lines(1);
  read_value(cio, random_generator_cycles);
  read_value(cio, precip_source);
  read_value(cio, subdaily_step_min);
  const int32_t step_line = cio.line_number();
  read_value(cio, rain_dist_code);
  read_value(cio, rain_mixed_exp_exponent);
  read_value(cio, num_pcp_files);
  read_value(cio, num_pcp_gages);
  const int32_t pcp_gage_line = cio.line_number();
  read_value(cio, pcp_gages_per_file);
  read_value(cio, temperature_source);
  read_value(cio, num_tmp_files);
  read_value(cio, num_tmp_gages);
  const int32_t tmp_gage_line = cio.line_number();
  read_value(cio, tmp_gages_per_file);
  read_value(cio, solar_source);
  read_value(cio, num_solar_gages);
  read_value(cio, humidity_source);
  read_value(cio, num_humidity_gages);
  read_value(cio, wind_source);
  read_value(cio, num_wind_gages);
  read_value(cio, forecast_start_year);
  read_value(cio, forecast_start_day);
  read_value(cio, forecast_cycle_count);
  cio.skip_lines(1);
  read_weather_file_names(cio, pcp_file_names);
  cio.skip_lines(1);
  read_weather_file_names(cio, tmp_file_names);
  read_name(cio, solar_file_name);
  read_name(cio, humidity_file_name);
  read_name(cio, wind_file_name);
  read_name(cio, forecast_file_name);
  apply_weather_rules(step_line, pcp_gage_line, tmp_gage_line);

  // Basin file and databases, lines 46 to 53.
  cio.skip_lines(1);
  read_name(cio, basin_file_name);
  lowercase_and_left_adjust(basin_file_name);
  open_input_unit(basin_file, basin_file_name, cio_line::basin_file_name);
  cio.skip_lines(1);
  read_name(cio, plant_db_file_name);
  read_name(cio, till_db_file_name);
  read_name(cio, pest_db_file_name);
  read_name(cio, fert_db_file_name);
  read_name(cio, urban_db_file_name);
  lowercase_and_left_adjust(plant_db_file_name);
  lowercase_and_left_adjust(till_db_file_name);
  lowercase_and_left_adjust(pest_db_file_name);
  lowercase_and_left_adjust(fert_db_file_name);
  lowercase_and_left_adjust(urban_db_file_name);
  open_input_unit(plant_db_file, plant_db_file_name, cio_line::plant_db_file_name);
  open_input_unit(till_db_file, till_db_file_name, cio_line::till_db_file_name);
  open_input_unit(pest_db_file, pest_db_file_name, cio_line::pest_db_file_name);
  open_input_unit(fert_db_file, fert_db_file_name, cio_line::fert_db_file_name);
  open_input_unit(urban_db_file, urban_db_file_name, cio_line::urban_db_file_name);

  // Special project, calibration and output selections, lines 54 to 71.
  FixedText<13> unused_name;
  int32_t unused_flag = 0;
  OutputSelectionLines selections;
  cio.skip_lines(1);
  read_value(cio, special_project_code);
  read_value(cio, calibration_mode);
  read_name(cio, unused_name);  // line 57: a name no part of the model uses
  cio.skip_lines(1);
  read_value(cio, print_code);
  read_value(cio, output_skip_years);
  read_value(cio, ch_out_log_flow_flag);
  read_value(cio, pesticide_output_flag);
  read_value(cio, unused_flag);  // line 63: a flag no part of the model uses
  cio.skip_lines(1);
  cio.read_list(std::span(selections.reach));
  selections.reach_line = cio.line_number();
  cio.skip_lines(1);
  cio.read_list(std::span(selections.sub));
  selections.sub_line = cio.line_number();
  cio.skip_lines(1);
  cio.read_list(std::span(selections.hru));
  selections.hru_line = cio.line_number();
  cio.skip_lines(1);
  cio.read_list(std::span(selections.printed));
  selections.printed_line = cio.line_number();

  read_optional_lines(cio);
  check_settings_within_period();

  apply_column_rules(selections);
  open_output_files();
  cio.close();
}

}  // namespace molv
