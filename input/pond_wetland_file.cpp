#include "input/pond_wetland_file.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <utility>

#include "common/units.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "input/input_warning.hpp"
#include "input/pond_wetland_volumes.hpp"
#include "input/subbasin_file.hpp"
#include "input/subbasin_hrus.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput pond_wetland_file;

namespace {

// The 45 values of the file, 0 until read. Volumes in 10^4 m3, areas in ha,
// concentrations in mg/L, settling rates in m/year as in the file.
struct PondWetlandInput {
  float pnd_drain_frac = 0.0f;
  float pnd_norm_area = 0.0f;
  float pnd_principal_volume = 0.0f;
  float pnd_max_area = 0.0f;
  float pnd_emergency_volume = 0.0f;
  float pnd_initial_volume = 0.0f;
  float pnd_sed_conc = 0.0f;
  float pnd_sed_eq_conc = 0.0f;
  float pnd_seep_k = 0.0f;
  int32_t pnd_target_month_end = 0;
  int32_t pnd_target_month_begin = 0;
  int32_t pnd_target_days = 0;
  float pnd_p_settle_in = 0.0f;
  float pnd_p_settle_out = 0.0f;
  float pnd_n_settle_in = 0.0f;
  float pnd_n_settle_out = 0.0f;
  float pnd_chla_coef = 0.0f;
  float pnd_secchi_coef = 0.0f;
  float pnd_no3 = 0.0f;
  float pnd_solp = 0.0f;
  float pnd_org_n = 0.0f;
  float pnd_org_p = 0.0f;
  int32_t settle_month_start = 0;
  int32_t settle_month_end = 0;
  float wet_drain_frac = 0.0f;
  float wet_norm_area = 0.0f;
  float wet_normal_volume = 0.0f;
  float wet_max_area = 0.0f;
  float wet_max_volume = 0.0f;
  float wet_initial_volume = 0.0f;
  float wet_sed_conc = 0.0f;
  float wet_sed_eq_conc = 0.0f;
  float wet_bottom_k = 0.0f;
  float wet_p_settle_in = 0.0f;
  float wet_p_settle_out = 0.0f;
  float wet_n_settle_in = 0.0f;
  float wet_n_settle_out = 0.0f;
  float wet_chla_coef = 0.0f;
  float wet_secchi_coef = 0.0f;
  float wet_no3 = 0.0f;
  float wet_solp = 0.0f;
  float wet_org_n = 0.0f;
  float wet_org_p = 0.0f;
  float pnd_evap_coef = 0.0f;
  float wet_evap_coef = 0.0f;
};

namespace vr = value_range;

// A month of a season, or 0: the value of a line left out. A season of
// months 0 and 0 holds no month; a 0 beside a month of the year stands
// before January (a season from 0 to 3 runs from January to March, one that
// wraps from 11 to 0 runs to December).
constexpr ValueRange season_month{0.0f, 12.0f, "a month from 1 to 12, or 0 (none)", true};
// A surface area given (above 0) lies within the subbasin (check_areas):
// every value up to the subbasin's area has a meaning.
constexpr ValueRange area_within_subbasin{-FLT_MAX, FLT_MAX,
                                          "any value; one above 0 at most the subbasin's area"};

// The values of the file, one a line, in the order of the lines; lines 1,
// 2, 25 and 28 are titles. A volume or an area at the lower or upper water
// level of 0 or less takes its default from the other level (neither volume
// given: the pond or wetland is absent), and so does a coefficient of 0 or
// less: every value of those lines has a meaning.
constexpr FieldRange ranges[] = {
    free_form_field(3, "the fraction of the land draining into the pond", vr::fraction),
    free_form_field(4,
                    "the pond surface area at the principal spillway, ha (0 or less: 0.08 x "
                    "the principal volume)",
                    area_within_subbasin),
    free_form_field(5,
                    "the pond volume at the principal spillway, 10^4 m3 (0 or less: 0.9 x the "
                    "emergency volume)",
                    vr::any),
    free_form_field(6,
                    "the pond surface area at the emergency spillway, ha (0 or less: 1.5 x the "
                    "principal area)",
                    area_within_subbasin),
    free_form_field(7,
                    "the pond volume at the emergency spillway, 10^4 m3 (0 or less: 1.11 x the "
                    "principal volume)",
                    vr::any),
    free_form_field(8, "the initial pond volume, 10^4 m3", vr::non_negative),
    free_form_field(9, "the initial sediment concentration of the pond, mg/L",
                    vr::sediment_in_water),
    free_form_field(10, "the equilibrium sediment concentration of the pond, mg/L",
                    vr::sediment_in_water),
    free_form_field(11, "the hydraulic conductivity of the pond bottom, mm/h", vr::non_negative),
    free_form_field(12, "the last month of the lowered-target season", season_month),
    free_form_field(13, "the first month of the lowered-target season", season_month),
    free_form_field(14, "the days to bring the pond to its target storage (0 or less: 15)",
                    vr::any),
    free_form_field(15, "the pond phosphorus settling rate in the season, m/year",
                    vr::non_negative),
    free_form_field(16, "the pond phosphorus settling rate out of the season, m/year",
                    vr::non_negative),
    free_form_field(17, "the pond nitrogen settling rate in the season, m/year", vr::non_negative),
    free_form_field(18, "the pond nitrogen settling rate out of the season, m/year",
                    vr::non_negative),
    free_form_field(19, "the pond chlorophyll-a coefficient (0 or less: 1)", vr::any),
    free_form_field(20, "the pond Secchi-depth coefficient (0 or less: 1)", vr::any),
    free_form_field(21, "the initial nitrate concentration of the pond, mg/L",
                    vr::concentration_in_water),
    free_form_field(22, "the initial soluble phosphorus concentration of the pond, mg/L",
                    vr::concentration_in_water),
    free_form_field(23, "the initial organic nitrogen concentration of the pond, mg/L",
                    vr::concentration_in_water),
    free_form_field(24, "the initial organic phosphorus concentration of the pond, mg/L",
                    vr::concentration_in_water),
    free_form_field(26, "the first month of the nutrient settling season", season_month),
    free_form_field(27, "the last month of the nutrient settling season", season_month),
    free_form_field(29, "the fraction of the land draining into the wetland", vr::fraction),
    free_form_field(30,
                    "the wetland surface area at the normal level, ha (0 or less: 0.08 x the "
                    "normal volume)",
                    area_within_subbasin),
    free_form_field(31,
                    "the wetland volume at the normal level, 10^4 m3 (0 or less: 0.9 x the "
                    "maximum volume)",
                    vr::any),
    free_form_field(32,
                    "the wetland surface area at the maximum level, ha (0 or less: 1.5 x the "
                    "normal area)",
                    area_within_subbasin),
    free_form_field(33,
                    "the wetland volume at the maximum level, 10^4 m3 (0 or less: 1.11 x the "
                    "normal volume)",
                    vr::any),
    free_form_field(34, "the initial wetland volume, 10^4 m3 (0 or less: the normal volume)",
                    vr::any),
    free_form_field(35, "the initial sediment concentration of the wetland, mg/L",
                    vr::sediment_in_water),
    free_form_field(36, "the equilibrium sediment concentration of the wetland, mg/L",
                    vr::sediment_in_water),
    free_form_field(37, "the hydraulic conductivity of the wetland bottom, mm/h", vr::non_negative),
    free_form_field(38, "the wetland phosphorus settling rate in the season, m/year",
                    vr::non_negative),
    free_form_field(39, "the wetland phosphorus settling rate out of the season, m/year",
                    vr::non_negative),
    free_form_field(40, "the wetland nitrogen settling rate in the season, m/year",
                    vr::non_negative),
    free_form_field(41, "the wetland nitrogen settling rate out of the season, m/year",
                    vr::non_negative),
    free_form_field(42, "the wetland chlorophyll-a coefficient (0 or less: 1)", vr::any),
    free_form_field(43, "the wetland Secchi-depth coefficient (0 or less: 1)", vr::any),
    free_form_field(44, "the initial nitrate concentration of the wetland, mg/L",
                    vr::concentration_in_water),
    free_form_field(45, "the initial soluble phosphorus concentration of the wetland, mg/L",
                    vr::concentration_in_water),
    free_form_field(46, "the initial organic nitrogen concentration of the wetland, mg/L",
                    vr::concentration_in_water),
    free_form_field(47, "the initial organic phosphorus concentration of the wetland, mg/L",
                    vr::concentration_in_water),
    // Open water evaporates at most a little more than the potential rate.
    free_form_field(48, "the pond evaporation coefficient (0 or less: 0.6)",
                    vr::evaporation_coefficient_or_default),
    free_form_field(49, "the wetland evaporation coefficient (0 or less: 0.6)",
                    vr::evaporation_coefficient_or_default),
};

// A pond or wetland lies within its subbasin: a surface area given (above
// 0) is at most the subbasin's area (km2, line 2 of the subbasin file).
constexpr std::size_t pond_principal_area_field = 1;
constexpr std::size_t pond_emergency_area_field = 3;
constexpr std::size_t wetland_normal_area_field = 25;
constexpr std::size_t wetland_maximum_area_field = 27;
static_assert(ranges[pond_principal_area_field].line == 4);
static_assert(ranges[pond_emergency_area_field].line == 6);
static_assert(ranges[wetland_normal_area_field].line == 30);
static_assert(ranges[wetland_maximum_area_field].line == 32);
constexpr FieldRange subbasin_area = free_form_field(2, "the subbasin area, km2", vr::any);
constexpr ValueRelation area_relation(const char* description, std::size_t area_field) {
  return {.description = description,
          .first = ranges[area_field],
          .second = subbasin_area,
          .agreement = Agreement::at_most,
          .requirement = "must be at most the hectares of",
          .second_file_kind = "subbasin file"};
}
constexpr ValueRelation area_relations[] = {
    area_relation("the pond's surface area at the principal spillway within its subbasin's area",
                  pond_principal_area_field),
    area_relation("the pond's surface area at the emergency spillway within its subbasin's area",
                  pond_emergency_area_field),
    area_relation("the wetland's surface area at the normal level within its subbasin's area",
                  wetland_normal_area_field),
    area_relation("the wetland's surface area at the maximum level within its subbasin's area",
                  wetland_maximum_area_field),
};

// Holds each area given to the area of subbasin s, as the subbasin file
// reader has set it before it reads this file (an area of 0 or less there
// is taken as 1 km2); a subbasin without an area yet holds nothing to.
void check_areas(const TextInput& f, const PondWetlandInput& v, const int32_t& s) {
  if (s < 1 || s > sub_area_km2.extent(1) || !(sub_area_km2(s) > 0.0f)) return;
  const float areas[] = {v.pnd_norm_area, v.pnd_max_area, v.wet_norm_area, v.wet_max_area};
  static_assert(std::size(areas) == std::size(area_relations));
  for (std::size_t k = 0; k < std::size(area_relations); ++k) {
    if (!(areas[k] > 0.0f)) continue;
    check_relation(f.name(), area_relations[k], areas[k], sub_area_km2(s) * units::ha_per_km2,
                   {.second_file = subbasin_file.name(), .second_written = sub_area_km2(s)});
  }
}

// Where one value of the file goes: a real or an integer.
struct FileValue {
  float* real = nullptr;
  int32_t* integer = nullptr;
};

// The values in the order of the table of ranges.
auto file_values(PondWetlandInput& v) {
  const auto real = [](float& x) { return FileValue{&x, nullptr}; };
  const auto integer = [](int32_t& x) { return FileValue{nullptr, &x}; };
  return std::to_array({real(v.pnd_drain_frac),
                        real(v.pnd_norm_area),
                        real(v.pnd_principal_volume),
                        real(v.pnd_max_area),
                        real(v.pnd_emergency_volume),
                        real(v.pnd_initial_volume),
                        real(v.pnd_sed_conc),
                        real(v.pnd_sed_eq_conc),
                        real(v.pnd_seep_k),
                        integer(v.pnd_target_month_end),
                        integer(v.pnd_target_month_begin),
                        integer(v.pnd_target_days),
                        real(v.pnd_p_settle_in),
                        real(v.pnd_p_settle_out),
                        real(v.pnd_n_settle_in),
                        real(v.pnd_n_settle_out),
                        real(v.pnd_chla_coef),
                        real(v.pnd_secchi_coef),
                        real(v.pnd_no3),
                        real(v.pnd_solp),
                        real(v.pnd_org_n),
                        real(v.pnd_org_p),
                        integer(v.settle_month_start),
                        integer(v.settle_month_end),
                        real(v.wet_drain_frac),
                        real(v.wet_norm_area),
                        real(v.wet_normal_volume),
                        real(v.wet_max_area),
                        real(v.wet_max_volume),
                        real(v.wet_initial_volume),
                        real(v.wet_sed_conc),
                        real(v.wet_sed_eq_conc),
                        real(v.wet_bottom_k),
                        real(v.wet_p_settle_in),
                        real(v.wet_p_settle_out),
                        real(v.wet_n_settle_in),
                        real(v.wet_n_settle_out),
                        real(v.wet_chla_coef),
                        real(v.wet_secchi_coef),
                        real(v.wet_no3),
                        real(v.wet_solp),
                        real(v.wet_org_n),
                        real(v.wet_org_p),
                        real(v.pnd_evap_coef),
                        real(v.wet_evap_coef)});
}
constexpr std::size_t file_value_count = std::size(ranges);
static_assert(std::tuple_size_v<decltype(file_values(std::declval<PondWetlandInput&>()))> ==
              file_value_count);

// Reads the lines of the file into `v` until the file ends, holding each
// value to its range on the line it was read from.
void read_file_lines(TextInput& f, PondWetlandInput& v) {
  const auto values = file_values(v);
  int32_t line = 0;  // the last line read or passed over
  for (std::size_t k = 0; k < file_value_count; ++k) {
    const FieldRange& field = ranges[k];
    // The title lines before the value.
    for (; line < field.line - 1; ++line)
      if (f.try_skip_lines(1) != ReadStatus::ok) return;
    ++line;
    const FileValue& value = values[k];
    const ReadStatus status =
        value.real != nullptr ? f.try_read_list(*value.real) : f.try_read_list(*value.integer);
    if (status == ReadStatus::end_of_file) return;
    if (status == ReadStatus::bad_value) {
      write_input_warning(f.name(), f.line_number(), f.failed_value(),
                          "the value cannot be converted; it is taken as 0");
      continue;
    }
    if (value.real != nullptr)
      check_range(f.name(), field, *value.real, 1, f.line_number());
    else
      check_range(f.name(), field, *value.integer, 1, f.line_number());
  }
}

// Settings the file holds that can never act, which the run takes as given:
// a pond runs only where more than 0.01 of the land drains into it, and a
// settling season runs from its first month to its last within the year.
constexpr std::size_t pond_drain_field = 0;
constexpr std::size_t settle_season_first_field = 22;
constexpr std::size_t settle_season_last_field = 23;
static_assert(ranges[settle_season_first_field].line == 26);
static_assert(ranges[settle_season_last_field].line == 27);

void warn_of_settings_that_never_act(const TextInput& f, const PondWetlandInput& v) {
  if (v.pnd_drain_frac > 0.0f && v.pnd_drain_frac <= least_pond_drain_fraction) {
    report_input_warning(f.name(), ranges[pond_drain_field].line, real_value_text(v.pnd_drain_frac),
                         "the fraction of the land draining into the pond is above 0 but at most "
                         "0.01: no pond runs (a pond runs where more than 0.01 of the land drains "
                         "into it)");
  }
  if (v.settle_month_start > v.settle_month_end) {
    report_input_warning(f.name(), ranges[settle_season_first_field].line,
                         std::to_string(v.settle_month_start),
                         "the first month of the nutrient settling season lies after its last "
                         "month (" +
                             std::to_string(v.settle_month_end) + ", line " +
                             std::to_string(ranges[settle_season_last_field].line) +
                             "): the season never applies, and the settling rates out of the "
                             "season apply all year");
  }
}

// The values of the file that must agree. The pond and the wetland each
// take a share of the land: together at most the whole of it, or land
// would drain into both. The upper level of each lies above its lower one:
// with its area or volume (both given) at or below the lower level's, the
// area-volume relation takes the exponent 0.9 through the lower level's
// point (checked for a pond or wetland that runs).
constexpr std::size_t wetland_drain_field = 24;
static_assert(ranges[wetland_drain_field].line == 29);
constexpr ValueRelation level_and_share_relations[] = {
    {"the land draining into the pond and into the wetland together at most the whole land",
     ranges[wetland_drain_field], ranges[pond_drain_field], Agreement::sum_at_most_one,
     "must be at most 1 less"},
    {"the pond volume at the emergency spillway above the volume at the principal spillway (both "
     "given)",
     ranges[4], ranges[2], Agreement::above_where_both_positive, "should be above", "",
     "the pond's surface area follows its principal spillway's point alone (exponent 0.9)"},
    {"the pond surface area at the emergency spillway above the area at the principal spillway "
     "(both given)",
     ranges[3], ranges[1], Agreement::above_where_both_positive, "should be above", "",
     "the pond's surface area follows its principal spillway's point alone (exponent 0.9)"},
    {"the wetland volume at the maximum level above the volume at the normal level (both given)",
     ranges[28], ranges[26], Agreement::above_where_both_positive, "should be above", "",
     "the wetland's surface area follows its normal level's point alone (exponent 0.9)"},
    {"the wetland surface area at the maximum level above the area at the normal level (both "
     "given)",
     ranges[27], ranges[25], Agreement::above_where_both_positive, "should be above", "",
     "the wetland's surface area follows its normal level's point alone (exponent 0.9)"},
};
static_assert(ranges[28].line == 33 && ranges[27].line == 32 && ranges[4].line == 7);

// Every relation of the file: the areas within the subbasin, then the
// shares of the land and the levels.
constexpr auto relations = [] {
  std::array<ValueRelation, std::size(area_relations) + std::size(level_and_share_relations)> t{};
  std::size_t k = 0;
  for (const ValueRelation& r : area_relations) t[k++] = r;
  for (const ValueRelation& r : level_and_share_relations) t[k++] = r;
  return t;
}();

void check_relations(const TextInput& f, const PondWetlandInput& v) {
  const std::string_view file = f.name();
  // Special project 2 runs no wetland.
  const bool wetland_runs = v.wet_drain_frac > 0.0f && special_project_code != 2;
  const auto& r = level_and_share_relations;
  if (wetland_runs) check_or_warn_relation(file, r[0], v.wet_drain_frac, v.pnd_drain_frac);
  if (v.pnd_drain_frac > least_pond_drain_fraction) {
    check_or_warn_relation(file, r[1], v.pnd_emergency_volume, v.pnd_principal_volume);
    check_or_warn_relation(file, r[2], v.pnd_max_area, v.pnd_norm_area);
  }
  if (wetland_runs) {
    check_or_warn_relation(file, r[3], v.wet_max_volume, v.wet_normal_volume);
    check_or_warn_relation(file, r[4], v.wet_max_area, v.wet_norm_area);
  }
}

// Defaults and unit changes, in this order. The volumes left out of a pond
// or wetland that serves land take their defaults first, so that the limits
// of the initial volumes and the nutrient masses below use the same volumes
// as the rest of the run.
void complete_pond_wetland_input(PondWetlandInput& v) {
  if (special_project_code == 2) v.wet_drain_frac = 0.0f;
  if (takes_level_volume_defaults(v.pnd_drain_frac, v.pnd_principal_volume, v.pnd_emergency_volume))
    default_level_volumes(v.pnd_principal_volume, v.pnd_emergency_volume);
  if (takes_level_volume_defaults(v.wet_drain_frac, v.wet_normal_volume, v.wet_max_volume)) {
    default_level_volumes(v.wet_normal_volume, v.wet_max_volume);
    default_wetland_initial_volume(v.wet_initial_volume, v.wet_normal_volume);
  }
  if (v.pnd_target_days <= 0) v.pnd_target_days = 15;
  if (v.pnd_initial_volume > v.pnd_principal_volume) v.pnd_initial_volume = v.pnd_principal_volume;
  if (v.wet_initial_volume > v.wet_normal_volume)
    v.wet_initial_volume = 0.95f * v.wet_normal_volume;
  for (float* c : {&v.pnd_chla_coef, &v.pnd_secchi_coef, &v.wet_chla_coef, &v.wet_secchi_coef})
    if (*c <= 0.0f) *c = 1.0f;
  for (float* c : {&v.pnd_evap_coef, &v.wet_evap_coef})
    if (*c <= 0.0f) *c = 0.6f;
  for (float* r :
       {&v.pnd_p_settle_in, &v.pnd_p_settle_out, &v.pnd_n_settle_in, &v.pnd_n_settle_out,
        &v.wet_p_settle_in, &v.wet_p_settle_out, &v.wet_n_settle_in, &v.wet_n_settle_out})
    *r /= 365.0f;
  // mg/L x 10^4 m3 = 10 kg. A pond or wetland that land drains into starts
  // here with 0 or more water (an initial pond volume below 0 is refused, a
  // wetland's 0 or less is its normal volume); only an absent one (no
  // drainage, or neither volume given) can still have an initial volume
  // below 0 (a pond limited by a principal volume below 0, a wetland given
  // less than no water), and it is given no nutrients.
  const float pnd_water = 10.0f * std::max(v.pnd_initial_volume, 0.0f);
  for (float* c : {&v.pnd_no3, &v.pnd_solp, &v.pnd_org_n, &v.pnd_org_p}) *c *= pnd_water;
  const float wet_water = 10.0f * std::max(v.wet_initial_volume, 0.0f);
  for (float* c : {&v.wet_no3, &v.wet_solp, &v.wet_org_n, &v.wet_org_p}) *c *= wet_water;
}

void copy_onto_hru(const PondWetlandInput& v, const int32_t& h) {
  hru_pond_drain_frac(h) = v.pnd_drain_frac;
  pnd_norm_area_ha(h) = v.pnd_norm_area;
  pnd_principal_volume_m3(h) = v.pnd_principal_volume;
  pnd_max_area_ha(h) = v.pnd_max_area;
  pnd_emergency_volume_m3(h) = v.pnd_emergency_volume;
  pnd_volume_m3(h) = v.pnd_initial_volume;
  pnd_sed_conc(h) = v.pnd_sed_conc;
  pnd_sed_eq_conc(h) = v.pnd_sed_eq_conc;
  pnd_seep_k_mm_h(h) = v.pnd_seep_k;
  pnd_target_month_end(h) = v.pnd_target_month_end;
  pnd_target_month_begin(h) = v.pnd_target_month_begin;
  pnd_target_days(h) = v.pnd_target_days;
  pnd_p_settle_rate(1, h) = v.pnd_p_settle_in;
  pnd_p_settle_rate(2, h) = v.pnd_p_settle_out;
  pnd_n_settle_rate(1, h) = v.pnd_n_settle_in;
  pnd_n_settle_rate(2, h) = v.pnd_n_settle_out;
  pnd_chla_coef(h) = v.pnd_chla_coef;
  pnd_secchi_coef(h) = v.pnd_secchi_coef;
  pnd_no3_surq_kg(h) = v.pnd_no3;
  pnd_solp_kg(h) = v.pnd_solp;
  pnd_org_n_kg(h) = v.pnd_org_n;
  pnd_org_p_kg(h) = v.pnd_org_p;
  hru_settle_season_start_month(h) = v.settle_month_start;
  hru_settle_season_end_month(h) = v.settle_month_end;
  wet_drain_frac(h) = v.wet_drain_frac;
  wet_norm_area_ha(h) = v.wet_norm_area;
  wet_normal_volume_m3(h) = v.wet_normal_volume;
  wet_max_area_ha(h) = v.wet_max_area;
  wet_max_volume_m3(h) = v.wet_max_volume;
  wet_volume_m3(h) = v.wet_initial_volume;
  wet_sed_conc(h) = v.wet_sed_conc;
  wet_sed_eq_conc(h) = v.wet_sed_eq_conc;
  wet_bottom_k_mmh(h) = v.wet_bottom_k;
  wet_p_settle_rate(1, h) = v.wet_p_settle_in;
  wet_p_settle_rate(2, h) = v.wet_p_settle_out;
  wet_n_settle_rate(1, h) = v.wet_n_settle_in;
  wet_n_settle_rate(2, h) = v.wet_n_settle_out;
  wet_chla_coef(h) = v.wet_chla_coef;
  wet_secchi_coef(h) = v.wet_secchi_coef;
  wet_no3_surq_kg(h) = v.wet_no3;
  wet_solp_kg(h) = v.wet_solp;
  wet_org_n_kg(h) = v.wet_org_n;
  wet_org_p_kg(h) = v.wet_org_p;
  pnd_evap_coef(h) = v.pnd_evap_coef;
  wet_evap_coef(h) = v.wet_evap_coef;
}

}  // namespace

std::span<const FieldRange> pond_wetland_file_ranges() { return ranges; }
std::span<const ValueRelation> pond_wetland_file_relations() { return relations; }
const FieldRange& pond_drain_fraction_field() { return ranges[pond_drain_field]; }

void read_pond_wetland_file() {
  TextInput& f = pond_wetland_file;
  PondWetlandInput v;
  if (f.is_open()) {
    read_file_lines(f, v);
    check_areas(f, v, cur_index);
    warn_of_settings_that_never_act(f, v);
    check_relations(f, v);
  }
  complete_pond_wetland_input(v);
  const SubbasinHruRange hrus = current_subbasin_hrus();
  for (int32_t h = hrus.first; h <= hrus.last; ++h) copy_onto_hru(v, h);
  f.close();
}

}  // namespace molv
