// The reservoir file, its measured outflow files and the lake water-quality
// file of one reservoir. Single values stand one per line (a label may
// follow the value); the monthly tables are read six values at a time; the
// two outflow file names stand in columns 1 to 13 of their lines.
#include "input/reservoir_files.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/input_error.hpp"
#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/text_format.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "input/input_warning.hpp"
#include "input/tolerant_line_reads.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput reservoir_file;
TextInput lake_water_quality_file;

namespace {

std::vector<std::unique_ptr<TextInput>> daily_outflow_files;

// The reservoir number of the command being read, checked against the
// reservoir tables before anything is stored.
int32_t checked_reservoir_number(const TextInput& in) {
  const int32_t i = cur_index;
  if (i < 1 || i > res_subbasin.extent(1))
    raise_input_error(in.name(), 0, std::to_string(i),
                      "reservoir number outside 1 to " + std::to_string(res_subbasin.extent(1)));
  return i;
}

namespace vr = value_range;

// A month of a reservoir's calendar: 0 (not given) to 12.
constexpr ValueRange month_or_none{0.0f, 12.0f, "a month from 1 to 12, or 0", true};
// A subbasin the configuration holds; checked against their count.
constexpr ValueRange subbasin_number{-FLT_MAX, FLT_MAX,
                                     "a whole number, at most the number of "
                                     "subbasins",
                                     true};
// A reservoir's surface: 1e6 ha (10,000 km2) is more than the largest
// reservoir (Lake Volta, 8,500 km2) covers.
constexpr ValueRange surface_area_or_default{-FLT_MAX, 1.0e6f,
                                             "at most 1e6 ha (10,000 km2, more than the largest "
                                             "reservoir covers)"};
constexpr ValueRange outflow_file_name = vr::text(
    "a file name of up to 13 characters (blank: none); under its outflow method one the folder "
    "holds, and then its title line and records");

// The reservoir file, line by line. The spillway areas and volumes, the
// particle size, the release days and the method-4 target have defaults for
// 0 or less; a largest daily outflow of 0 or less sets no limit; the first
// year of operation may lie before or after the run.
constexpr FieldRange reservoir_ranges[] = {
    free_form_field(2, "the subbasin of the reservoir (0 or less: 1)", subbasin_number),
    free_form_field(3, "the first month of operation (0: January)", month_or_none),
    free_form_field(4, "the first year of operation", value_range::any_whole),
    free_form_field(5, "the surface area at the emergency spillway, ha (0 or less: the default)",
                    surface_area_or_default),
    free_form_field(6, "the volume at the emergency spillway, 10^4 m3 (0 or less: the default)",
                    vr::any),
    free_form_field(7, "the surface area at the principal spillway, ha (0 or less: the default)",
                    surface_area_or_default),
    free_form_field(8, "the volume at the principal spillway, 10^4 m3 (0 or less: the default)",
                    vr::any),
    free_form_field(9, "the initial volume of the reservoir, 10^4 m3", vr::non_negative),
    free_form_field(10, "the initial sediment concentration, mg/L", vr::sediment_in_water),
    free_form_field(11, "the equilibrium sediment concentration, mg/L", vr::sediment_in_water),
    free_form_field(12, "the median particle size of the sediment, micrometres (0 or less: 10)",
                    vr::any),
    free_form_field(13, "the bottom hydraulic conductivity, mm/h", vr::non_negative),
    free_form_field(14,
                    "the outflow method (0: the spillway volumes and the principal release; 1: "
                    "measured monthly outflow; 2: target storage; 3: measured daily outflow; 4: "
                    "target volume with a smallest release)",
                    vr::code(0.0f, 4.0f, "a code from 0 to 4")),
    free_form_field(16, "the largest daily outflow of the month, m3/s (0 or less: no limit)",
                    vr::any),
    free_form_field(18, "the largest daily outflow of the month, m3/s (0 or less: no limit)",
                    vr::any),
    free_form_field(20, "the smallest daily outflow of the month, m3/s", vr::non_negative),
    free_form_field(22, "the smallest daily outflow of the month, m3/s", vr::non_negative),
    free_form_field(23, "the average principal-spillway release, m3/s", vr::non_negative),
    fixed_field(24, 1, 13, "the monthly outflow file (read only under outflow method 1)",
                outflow_file_name),
    free_form_field(25, "the first month of the non-flood season", month_or_none),
    free_form_field(26, "the last month of the non-flood season", month_or_none),
    free_form_field(27, "the days to release storage above the target (0 or less: 15)", vr::any),
    free_form_field(29, "the target storage of the month, 10^4 m3 (0 or less: the seasonal rule)",
                    vr::any),
    free_form_field(31, "the target storage of the month, 10^4 m3 (0 or less: the seasonal rule)",
                    vr::any),
    fixed_field(32, 1, 13, "the daily outflow file (read only under outflow method 3)",
                outflow_file_name),
    free_form_field(34, "the consumptive withdrawal of the month, 10^4 m3/day", vr::non_negative),
    free_form_field(36, "the consumptive withdrawal of the month, 10^4 m3/day", vr::non_negative),
    free_form_field(37, "the fraction of the withdrawal returned", vr::fraction),
    // Open water evaporates at most a little more than the potential rate.
    free_form_field(38, "the evaporation coefficient (0 or less: 0.6)",
                    vr::evaporation_coefficient_or_default),
    free_form_field(39,
                    "the smallest daily release of outflow method 4, a share of the principal "
                    "volume",
                    vr::non_negative),
    free_form_field(40,
                    "the target storage of outflow method 4, a share of the principal volume "
                    "(below 1e-6: 1)",
                    vr::any),
};
// The places of the fields in the table.
namespace reservoir_field {
constexpr std::size_t subbasin = 0, start_month = 1, start_year = 2, spillways = 3,
                      outflow_method = 12, largest_outflow = 13, smallest_outflow = 15,
                      principal_release = 17, nonflood_begin = 19, nonflood_end = 20,
                      target_days = 21, target_storage = 22, withdrawal = 25, last_values = 27;
}  // namespace reservoir_field
static_assert(reservoir_ranges[reservoir_field::outflow_method].line == 14);
static_assert(reservoir_ranges[reservoir_field::principal_release].line == 23);
static_assert(reservoir_ranges[reservoir_field::nonflood_begin].line == 25);
static_assert(reservoir_ranges[reservoir_field::withdrawal].line == 34);
static_assert(reservoir_ranges[reservoir_field::last_values].line == 37);

// The values of a reservoir file that must agree, each with a meaning the
// model gives a pair that does not (warned, and run as the model takes
// it). The emergency spillway lies above the principal one: with its area
// or volume (both given) at or below the principal's, the area-volume
// relation takes the exponent 0.9 through the principal spillway's point.
// A month's outflow is raised to its smallest and then held to its largest
// (one above 0), so a smallest above the largest never applies.
constexpr ValueRelation reservoir_relations[] = {
    {"the volume at the emergency spillway above the volume at the principal spillway (both "
     "given)",
     reservoir_ranges[reservoir_field::spillways + 1],
     reservoir_ranges[reservoir_field::spillways + 3], Agreement::above_where_both_positive,
     "should be above", "",
     "the surface area follows the principal spillway's point alone (exponent 0.9)"},
    {"the surface area at the emergency spillway above the surface area at the principal "
     "spillway (both given)",
     reservoir_ranges[reservoir_field::spillways], reservoir_ranges[reservoir_field::spillways + 2],
     Agreement::above_where_both_positive, "should be above", "",
     "the surface area follows the principal spillway's point alone (exponent 0.9)"},
    {"a month's smallest daily outflow at most its largest (one above 0)",
     reservoir_ranges[reservoir_field::smallest_outflow],
     reservoir_ranges[reservoir_field::largest_outflow], Agreement::at_most_where_second_positive,
     "should be at most", "",
     "the month's outflow is held to the largest, and the smallest never applies"},
};

// A reservoir operates from the first day of its first month and year of
// operation (month 0: January); one whose first day lies after the run's
// last day never operates, and passes its inflow through unchanged all
// run: warned, at the year's line (or the month's, within the last year).
// cur_year is the first year of the run while the input is read.
void warn_of_start_after_run(const TextInput& in, const int32_t& i) {
  if (num_sim_years < 1) return;
  const int32_t last_year = cur_year + num_sim_years - 1;
  const bool leap = last_year % 4 == 0;
  const int32_t last_day = last_year_end_day >= 1 ? last_year_end_day : (leap ? 366 : 365);
  const int32_t month = std::clamp(res_start_month(i), 1, 12);
  const int32_t first_day = leap_month_cumdays(month) + 1 - (month > 2 && !leap ? 1 : 0);
  const int32_t year = res_start_year(i);
  if (year < last_year || (year == last_year && first_day <= last_day)) return;
  const std::string run_end = "the run's last day (day " + std::to_string(last_day) + " of " +
                              std::to_string(last_year) + ")";
  const std::string never =
      ": the reservoir never operates, and its inflow passes through "
      "unchanged";
  if (year > last_year)
    report_input_warning(in.name(), reservoir_ranges[reservoir_field::start_year].line,
                         std::to_string(year),
                         "the first year of operation lies after " + run_end + never);
  else
    report_input_warning(in.name(), reservoir_ranges[reservoir_field::start_month].line,
                         std::to_string(res_start_month(i)),
                         "the first month of operation, in " + std::to_string(year) +
                             ", begins after " + run_end + never);
}

// Holds the values read to the relations of the reservoir file (a value
// the file does not reach is 0: no pair).
void check_reservoir_relations(const TextInput& in, const int32_t& i) {
  const std::string_view file = in.name();
  check_or_warn_relation(file, reservoir_relations[0], res_emergency_volume_m3(i),
                         res_principal_volume_m3(i));
  check_or_warn_relation(file, reservoir_relations[1], res_emergency_area_ha(i),
                         res_principal_area_ha(i));
  for (int32_t m = 1; m <= 12; ++m) {
    const int32_t half = m <= 6 ? 0 : 1;
    const int32_t item = m <= 6 ? m : m - 6;
    check_or_warn_relation(
        file, reservoir_relations[2], res_min_daily_outflow_m3(m, i),
        res_max_daily_outflow_m3(m, i),
        {.first_line = reservoir_ranges[reservoir_field::smallest_outflow + half].line,
         .second_line = reservoir_ranges[reservoir_field::largest_outflow + half].line,
         .first_item = item,
         .second_item = item});
  }
}

// The lake water-quality file. The settling of nutrients and the start
// concentrations cannot be negative (a negative settling would make N and
// P). The start pesticide concentrations and the bed depth of 1e-6 or less
// take their defaults (no pesticide, a bed of 0.03 m) after the start
// masses are taken: those masses take such a value as none.
constexpr FieldRange lake_quality_ranges[] = {
    free_form_field(3, "the first month of the settling season", month_or_none),
    free_form_field(4, "the last month of the settling season", month_or_none),
    free_form_field(5, "the phosphorus settling velocity in the season, m/year", vr::non_negative),
    free_form_field(6, "the phosphorus settling velocity out of the season, m/year",
                    vr::non_negative),
    free_form_field(7, "the nitrogen settling velocity in the season, m/year", vr::non_negative),
    free_form_field(8, "the nitrogen settling velocity out of the season, m/year",
                    vr::non_negative),
    free_form_field(9, "the chlorophyll-a coefficient (1e-6 or less: 1)", vr::any),
    free_form_field(10, "the Secchi-depth coefficient (1e-6 or less: 1)", vr::any),
    free_form_field(11, "the initial organic P, mg/L", vr::concentration_in_water),
    free_form_field(12, "the initial soluble P, mg/L", vr::concentration_in_water),
    free_form_field(13, "the initial organic N, mg/L", vr::concentration_in_water),
    free_form_field(14, "the initial nitrate N, mg/L", vr::concentration_in_water),
    free_form_field(15, "the initial ammonium N, mg/L", vr::concentration_in_water),
    free_form_field(16, "the initial nitrite N, mg/L", vr::concentration_in_water),
    free_form_field(18, "the initial pesticide in the water, mg/m3 (1e-6 or less: none)", vr::any),
    free_form_field(19, "the pesticide reaction coefficient in the water, 1/day (default 0.007)",
                    vr::any),
    free_form_field(20, "the pesticide volatilisation velocity, m/day (default 0.01)", vr::any),
    free_form_field(21, "the pesticide partition coefficient, m3/g (default 0)", vr::any),
    free_form_field(22, "the settling velocity of sorbed pesticide, m/day (default 1)", vr::any),
    free_form_field(23, "the resuspension velocity of bed pesticide, m/day (default 0.002)",
                    vr::any),
    free_form_field(24, "the diffusive mixing velocity, m/day (default 0.001)", vr::any),
    free_form_field(25, "the initial pesticide in the bed, mg/m3 (1e-6 or less: none)", vr::any),
    free_form_field(26, "the pesticide reaction coefficient in the bed, 1/day (default 0.05)",
                    vr::any),
    free_form_field(27, "the burial velocity of bed pesticide, m/day (default 0.002)", vr::any),
    free_form_field(28,
                    "the depth of the active bed layer, m (1e-6 or less: 0.03, after the start "
                    "mass)",
                    vr::any),
};

// Where the two outflow file names were found, for the messages about them.
struct OutflowFileNames {
  FixedText<13> monthly;  // outflow method 1
  FixedText<13> daily;    // outflow method 3
  int32_t monthly_line = 0;
  int32_t daily_line = 0;
};

// Lines 2 to 40 of the reservoir file, as far as the file goes; the
// particle size of line 12 is handed back.
void read_reservoir_lines(TextInput& in, const int32_t& i, float& particle_size_um,
                          OutflowFileNames& names) {
  static const Format name_layout("(A13)");
  const int32_t subbasin_count = max_subbasins - 1;

  // Without a file (none named) every value takes its default. Each value
  // is held to its range on the line it was read from.
  if (!in.is_open() || !skip_tolerant_title(in)) return;
  const auto checked = [&](auto& v, const std::size_t& field) {
    return read_tolerant_checked(in, reservoir_ranges[field], v);
  };
  if (!checked(res_subbasin(i), reservoir_field::subbasin)) return;
  if (res_subbasin(i) > subbasin_count)
    raise_input_error(in.name(), in.line_number(), std::to_string(res_subbasin(i)),
                      "subbasin outside 1 to " + std::to_string(subbasin_count));
  if (!checked(res_start_month(i), reservoir_field::start_month)) return;
  if (!checked(res_start_year(i), reservoir_field::start_year)) return;

  float* const spillways_and_start[] = {&res_emergency_area_ha(i),
                                        &res_emergency_volume_m3(i),
                                        &res_principal_area_ha(i),
                                        &res_principal_volume_m3(i),
                                        &res_volume_m3(i),
                                        &res_sed_conc_t_m3(i),
                                        &res_equilibrium_sed_conc_t_m3(i),
                                        &particle_size_um,
                                        &res_bottom_conductivity_mm_h(i)};
  std::size_t field = reservoir_field::spillways;
  for (float* v : spillways_and_start)
    if (!checked(*v, field++)) return;
  if (!checked(res_outflow_method(i), reservoir_field::outflow_method)) return;

  // A title line, then six monthly values from month `first`.
  const auto read_half_year = [&](Array<float, 2>& table, const int32_t& first,
                                  const std::size_t& range) {
    if (!skip_tolerant_title(in)) return false;
    const std::span<float> months(&table(first, i), 6);
    if (!read_tolerant_values(in, months)) return false;
    check_ranges(in.name(), reservoir_ranges[range], months, in.line_number());
    return true;
  };
  if (!read_half_year(res_max_daily_outflow_m3, 1, reservoir_field::largest_outflow)) return;
  if (!read_half_year(res_max_daily_outflow_m3, 7, reservoir_field::largest_outflow + 1)) return;
  if (!read_half_year(res_min_daily_outflow_m3, 1, reservoir_field::smallest_outflow)) return;
  if (!read_half_year(res_min_daily_outflow_m3, 7, reservoir_field::smallest_outflow + 1)) return;
  if (!checked(res_principal_release_m3(i), reservoir_field::principal_release)) return;

  if (!read_tolerant_fixed(in, name_layout, names.monthly)) return;
  names.monthly_line = in.line_number();
  if (!checked(res_nonflood_begin_month(i), reservoir_field::nonflood_begin)) return;
  if (!checked(res_nonflood_end_month(i), reservoir_field::nonflood_end)) return;
  if (!checked(res_target_days(i), reservoir_field::target_days)) return;
  if (!read_half_year(res_target_volume_m3, 1, reservoir_field::target_storage)) return;
  if (!read_half_year(res_target_volume_m3, 7, reservoir_field::target_storage + 1)) return;

  if (!read_tolerant_fixed(in, name_layout, names.daily)) return;
  names.daily_line = in.line_number();
  if (!read_half_year(res_withdrawal_m3, 1, reservoir_field::withdrawal)) return;
  if (!read_half_year(res_withdrawal_m3, 7, reservoir_field::withdrawal + 1)) return;
  float* const last_values[] = {&res_withdrawal_return_fraction(i), &res_evap_coef(i),
                                &res_method4_min_release_m3(i), &res_method4_target_m3(i)};
  field = reservoir_field::last_values;
  for (float* v : last_values)
    if (!checked(*v, field++)) return;
}

// Opens the measured outflow file that an outflow method needs and reads
// its title line; a file not named, missing or without a title line ends
// the run.
void open_outflow_file(TextInput& outflow, FixedText<13> name, const TextInput& in,
                       const int32_t& name_line, const char* what) {
  lowercase_and_left_adjust(name);
  if (!outflow.open(name.trimmed(), {in.name(), name_line}))
    raise_input_error(in.name(), name_line, "",
                      std::string("no ") + what + " file is named for the outflow method");
  outflow.skip_lines(1);
}

// A month's measured mean daily outflow, m3/s: one record (line) a year.
constexpr FieldRange measured_monthly_outflow =
    free_form_field(0, "the measured mean daily outflow of the month, m3/s", vr::non_negative);

// Outflow method 1: one record of the twelve monthly mean outflows (m3/s)
// per simulated year, from the first simulated year on, as far as the file
// goes; stored in m3/day.
void read_monthly_outflow_records(TextInput& outflow, const int32_t& i) {
  const int32_t years = std::min(num_sim_years + 2, res_measured_outflow_m3.extent(3));
  for (int32_t y = 1; y <= years; ++y) {
    std::array<float, 12> flow{};
    if (!read_tolerant_values(outflow, std::span<float>(flow))) break;
    check_ranges(outflow.name(), measured_monthly_outflow, flow, outflow.line_number());
    for (int32_t m = 1; m <= 12; ++m)
      res_measured_outflow_m3(i, m, y) = flow[static_cast<std::size_t>(m - 1)] * 86400.0f;
  }
}

}  // namespace

std::span<const FieldRange> reservoir_file_ranges() { return reservoir_ranges; }
std::span<const ValueRelation> reservoir_file_relations() { return reservoir_relations; }
std::span<const FieldRange> lake_water_quality_file_ranges() { return lake_quality_ranges; }
std::span<const FieldRange> reservoir_monthly_outflow_file_ranges() {
  return {&measured_monthly_outflow, 1};
}

TextInput& reservoir_daily_outflow_file(int32_t n) {
  if (n < 1) throw std::out_of_range("reservoir number below 1");
  const auto k = static_cast<std::size_t>(n);
  if (daily_outflow_files.size() <= k) daily_outflow_files.resize(k + 1);
  if (!daily_outflow_files[k]) daily_outflow_files[k] = std::make_unique<TextInput>();
  return *daily_outflow_files[k];
}

void close_reservoir_outflow_files() {
  for (auto& f : daily_outflow_files)
    if (f) f->close();
}

void read_reservoir_file() {
  TextInput& in = reservoir_file;
  const int32_t i = checked_reservoir_number(in);

  // The pesticide masses of a reservoir come only from its lake
  // water-quality file: without one it starts free of pesticide.
  res_pest_mass_mg(i) = 0.0f;
  res_bed_pest_mass_mg(i) = 0.0f;

  float particle_size_um = 0.0f;
  OutflowFileNames names;
  read_reservoir_lines(in, i, particle_size_um, names);
  check_reservoir_relations(in, i);
  warn_of_start_after_run(in, i);

  if (res_subbasin(i) <= 0) res_subbasin(i) = 1;
  if (res_target_days(i) <= 0) res_target_days(i) = 15;
  if (particle_size_um <= 0.0f) particle_size_um = 10.0f;

  // Spillways, volumes in 10^4 m3 until they are turned into m3 below.
  float& principal = res_principal_volume_m3(i);
  float& emergency = res_emergency_volume_m3(i);
  if (principal <= 0.0f) principal = principal + emergency > 0.0f ? 0.9f * emergency : 60000.0f;
  if (emergency <= 0.0f) emergency = 1.11f * principal;
  if (res_principal_area_ha(i) <= 0.0f) res_principal_area_ha(i) = 0.08f * principal;
  if (res_emergency_area_ha(i) <= 0.0f) res_emergency_area_ha(i) = 1.5f * res_principal_area_ha(i);
  res_volume_m3(i) = std::min(res_volume_m3(i), principal + 0.1f * (emergency - principal));
  if (res_evap_coef(i) <= 0.0f) res_evap_coef(i) = 0.6f;

  emergency *= 10000.0f;
  principal *= 10000.0f;
  res_volume_m3(i) *= 10000.0f;
  res_principal_release_m3(i) *= 86400.0f;

  // Concentrations from mg/L to t/m3; the initial sediment is all silt.
  res_sed_conc_t_m3(i) *= 0.000001f;
  res_silt_conc_t_m3(i) = res_sed_conc_t_m3(i);
  res_sand_conc_t_m3(i) = 0.0f;
  res_clay_conc_t_m3(i) = 0.0f;
  res_smag_conc_t_m3(i) = 0.0f;
  res_lag_conc_t_m3(i) = 0.0f;
  res_gravel_conc_t_m3(i) = 0.0f;
  res_equilibrium_sed_conc_t_m3(i) *= 0.000001f;

  for (int32_t m = 1; m <= 12; ++m) {
    res_withdrawal_m3(m, i) *= 10000.0f;
    res_target_volume_m3(m, i) *= 10000.0f;
    res_max_daily_outflow_m3(m, i) *= 86400.0f;
    res_min_daily_outflow_m3(m, i) *= 86400.0f;
  }

  // Outflow method 4: target and minimum release given as fractions of the
  // principal volume, kept as volumes.
  if (res_method4_target_m3(i) < 0.000001f) res_method4_target_m3(i) = 1.0f;
  res_method4_target_m3(i) *= principal;
  res_method4_min_release_m3(i) *= principal;

  if (res_outflow_method(i) == 3)
    open_outflow_file(reservoir_daily_outflow_file(i), names.daily, in, names.daily_line,
                      "daily outflow");

  basin_res_counter += 1.0f;
  basin_init_res_vol_m3 += res_volume_m3(i);
  basin_init_res_sed_t += res_volume_m3(i) * res_sed_conc_t_m3(i);

  // Surface area (ha) = a x volume (m3)^b through the spillway points; the
  // defaults above keep both volumes and both areas positive.
  const float principal_area = res_principal_area_ha(i);
  const float emergency_area = res_emergency_area_ha(i);
  float b = 0.9f;
  float a = principal_area / std::pow(principal, 0.9f);
  if (emergency_area > principal_area && emergency > principal) {
    float d = std::log10(emergency) - std::log10(principal);
    if (d <= 0.0001f) d = 0.001f;
    const float e = (std::log10(emergency_area) - std::log10(principal_area)) / d;
    if (e <= 0.9f) {
      b = e;
      a = emergency_area / std::pow(emergency, e);
    }
  }
  res_area_exponent(i) = b;
  res_area_coef(i) = a;

  res_settling_factor(i) = std::exp(-0.184f * particle_size_um);

  if (res_outflow_method(i) == 1) {
    TextInput monthly_outflow;
    open_outflow_file(monthly_outflow, names.monthly, in, names.monthly_line, "monthly outflow");
    read_monthly_outflow_records(monthly_outflow, i);
    monthly_outflow.close();
  }
  in.close();
}

void read_lake_water_quality_file() {
  TextInput& in = lake_water_quality_file;
  const int32_t i = checked_reservoir_number(in);

  // Initial concentrations, mg/L (0 when the file does not reach them), in
  // the order organic P, mineral P, organic N, nitrate, ammonium, nitrite.
  std::array<float, 6> initial_conc{};
  [&] {
    if (!in.is_open()) return;
    std::size_t field = 0;
    const auto checked = [&](auto& v) {
      return read_tolerant_checked(in, lake_quality_ranges[field++], v);
    };
    if (!skip_tolerant_title(in) || !skip_tolerant_title(in)) return;
    if (!checked(res_nutrient_season_begin_month(i))) return;
    if (!checked(res_nutrient_season_end_month(i))) return;
    // The season runs from its first month to its last within the year: one
    // whose first month lies after its last never applies.
    if (res_nutrient_season_begin_month(i) > res_nutrient_season_end_month(i)) {
      report_input_warning(
          in.name(), lake_quality_ranges[0].line,
          std::to_string(res_nutrient_season_begin_month(i)),
          "the first month of the settling season lies after its last month (" +
              std::to_string(res_nutrient_season_end_month(i)) + ", line " +
              std::to_string(lake_quality_ranges[1].line) +
              "): the season never applies, and the settling out of the season applies all "
              "year");
    }
    float* const settling_and_coefs[] = {&res_p_settling_rate(1, i), &res_p_settling_rate(2, i),
                                         &res_n_settling_rate(1, i), &res_n_settling_rate(2, i),
                                         &res_chla_coef(i),          &res_secchi_coef(i)};
    for (float* v : settling_and_coefs)
      if (!checked(*v)) return;
    for (float& c : initial_conc)
      if (!checked(c)) return;
    if (!skip_tolerant_title(in)) return;
    float* const pesticide[] = {&res_pest_conc(i),
                                &res_pest_water_reaction_rate(i),
                                &res_pest_volatilization_velocity(i),
                                &res_pest_partition_coef(i),
                                &res_pest_settling_velocity(i),
                                &res_pest_resuspension_velocity(i),
                                &res_pest_diffusion_velocity(i),
                                &res_bed_pest_conc(i),
                                &res_bed_pest_reaction_rate(i),
                                &res_pest_burial_velocity(i),
                                &res_bed_active_depth_m(i)};
    for (float* v : pesticide)
      if (!checked(*v)) return;
  }();

  // Apparent settling velocities from m/year to m/day.
  for (int32_t s = 1; s <= 2; ++s) {
    res_p_settling_rate(s, i) /= 365.0f;
    res_n_settling_rate(s, i) /= 365.0f;
  }

  // mg/L x m3 = g; / 1000 = kg.
  const float volume = res_volume_m3(i);
  float* const masses[] = {&res_orgp_kg(i), &res_minp_kg(i), &res_orgn_kg(i),
                           &res_no3_kg(i),  &res_nh3_kg(i),  &res_no2_kg(i)};
  for (std::size_t k = 0; k < initial_conc.size(); ++k)
    *masses[k] = initial_conc[k] * volume / 1000.0f;

  // Pesticide in the water (mg/m3 x m3) and in the active bed layer (mg/m3
  // x depth x surface area in m2), from the values as read; a concentration
  // or depth below 0 counts as none (its default comes afterwards), so that
  // no start mass is negative.
  res_pest_mass_mg(i) = std::max(res_pest_conc(i), 0.0f) * volume;
  const float area_ha =
      volume > 0.0f ? res_area_coef(i) * std::pow(volume, res_area_exponent(i)) : 0.0f;
  res_bed_pest_mass_mg(i) = std::max(res_bed_pest_conc(i), 0.0f) *
                            std::max(res_bed_active_depth_m(i), 0.0f) * area_ha * 10000.0f;
  in.close();
}

void apply_reservoir_quality_defaults() {
  const int32_t i = cur_index;
  if (i < 1 || i > res_subbasin.extent(1))
    raise_input_error("", 0, std::to_string(i),
                      "reservoir number outside 1 to " + std::to_string(res_subbasin.extent(1)));
  struct QualityDefault {
    float* value;
    float fallback;
  };
  const QualityDefault defaults[] = {{&res_chla_coef(i), 1.0f},
                                     {&res_secchi_coef(i), 1.0f},
                                     {&res_pest_conc(i), 0.0f},
                                     {&res_pest_water_reaction_rate(i), 0.007f},
                                     {&res_pest_volatilization_velocity(i), 0.01f},
                                     {&res_pest_partition_coef(i), 0.0f},
                                     {&res_pest_settling_velocity(i), 1.0f},
                                     {&res_pest_resuspension_velocity(i), 0.002f},
                                     {&res_pest_diffusion_velocity(i), 0.001f},
                                     {&res_bed_pest_conc(i), 0.0f},
                                     {&res_bed_pest_reaction_rate(i), 0.05f},
                                     {&res_pest_burial_velocity(i), 0.002f},
                                     {&res_bed_active_depth_m(i), 0.03f}};
  for (const QualityDefault& d : defaults)
    if (*d.value <= 0.000001f) *d.value = d.fallback;
}

}  // namespace molv
