#include "calibration/parameter_changes.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>

#include "common/input_error.hpp"
#include "common/numeric.hpp"
#include "common/text_output.hpp"
#include "common/value_range.hpp"
#include "control/basin_parameters.hpp"
#include "control/management_databases.hpp"
#include "control/plant_database.hpp"
#include "control/watershed_water_quality.hpp"
#include "input/groundwater_file.hpp"
#include "input/hru_general_file.hpp"
#include "input/management_file.hpp"
#include "input/reach_files.hpp"
#include "input/soil_chemical_file.hpp"
#include "input/soil_file.hpp"
#include "input/soil_initialisation.hpp"
#include "input/subbasin_file.hpp"
#include "input/subbasin_file_ranges.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr const char* changepar_name = "changepar.dat";
constexpr float ln2_approx = 0.693f;            // ln 2 as the readers use it for half-lives
constexpr int32_t every_layer_depth_code = 16;  // the depths of every soil layer of an HRU
constexpr int32_t replace_method = 1;           // the change method that replaces the value
constexpr int32_t add_method = 2;               // the change method that adds to the value
constexpr int32_t percent_method = 3;           // the change method that scales by a percentage

// A code naming a field its file's range table does not hold is a fault of
// the program.
[[noreturn]] void no_such_field(const char* where, int32_t at) {
  throw std::logic_error(std::string("no field ") + where + " " + std::to_string(at) +
                         " in the range table of a changed value");
}

// The range of the field on `line` of a file's range table (the first field
// of the line).
ValueRange field_on_line(std::span<const FieldRange> table, int32_t line) {
  for (const FieldRange& f : table)
    if (f.line == line) return f.range;
  no_such_field("on line", line);
}

// The range of the field of a database record at `column` (fixed layout) or
// at `position` among the free-form values of its record line.
ValueRange field_at_column(std::span<const FieldRange> table, int32_t column) {
  for (const FieldRange& f : table)
    if (f.column == column) return f.range;
  no_such_field("at column", column);
}
ValueRange field_at_position(std::span<const FieldRange> table, int32_t position) {
  for (const FieldRange& f : table)
    if (f.column == 0 && f.position == position) return f.range;
  no_such_field("at place", position);
}

// The values of both ranges.
ValueRange narrower(const ValueRange& a, const ValueRange& b) {
  return ValueRange{std::max(a.low, b.low), std::min(a.high, b.high), a.allowed, a.whole};
}

// The limits a changed value is held within: those of its code, narrowed to
// the range its field has where the file is read (the range table, and the
// band the reader keeps the value within), so that a rerun never uses a
// value a reader would not.
ValueLimits limits(float lower, float upper, const ValueRange& field = value_range::any) {
  return ValueLimits{static_cast<double>(std::max(lower, field.low)),
                     static_cast<double>(std::min(upper, field.high))};
}

// The fields the changes land on, by file and line.
ValueRange groundwater_field(int32_t line) {
  return field_on_line(groundwater_file_ranges(), line);
}
ValueRange hru_field(int32_t line) { return field_on_line(hru_general_file_ranges(), line); }
ValueRange management_field(int32_t line) { return field_on_line(management_file_ranges(), line); }
ValueRange soil_field(int32_t line) { return field_on_line(soil_file_ranges(), line); }
ValueRange soil_chemical_field(int32_t line) {
  return field_on_line(soil_chemical_file_ranges(), line);
}
ValueRange reach_field(int32_t line) { return field_on_line(reach_file_ranges(), line); }
ValueRange stream_quality_field(int32_t line) {
  return field_on_line(stream_water_quality_file_ranges(), line);
}
ValueRange pesticide_field(int32_t column) {
  return field_at_column(pesticide_database_ranges(), column);
}
ValueRange basin_field(int32_t line) { return field_on_line(basin_parameter_ranges(), line); }

// Lines of the soil file's layer fields the changes land on.
constexpr int32_t soil_depth_line = 8;
constexpr int32_t soil_water_capacity_line = 10;
constexpr int32_t soil_conductivity_line = 11;
constexpr int32_t soil_albedo_line = 17;

// Lines of the files whose values the codes change.
namespace file_line {
// groundwater file
constexpr int32_t gw_delay = 4, gw_alpha = 5, gw_return_flow_min = 6, gw_revap_coef = 7,
                  gw_revap_min = 8, gw_deep_perc = 9, gw_no3_half_life = 14;
// HRU general file
constexpr int32_t slope_length = 3, slope = 4, canopy_water = 9, soil_evap_comp = 10,
                  plant_uptake_comp = 11;
// management file
constexpr int32_t biomix = 10, curve_number = 11, usle_p = 12;
// soil chemical file
constexpr int32_t nitrate = 4, humic_n = 5, soluble_p = 6, humic_p = 7;
// reach file
constexpr int32_t manning_n = 6, conductivity = 7, erodibility = 8, cover = 9;
// basin file
constexpr int32_t snowfall_temp = 4, snowmelt_temp = 5, melt_factor_jun = 6, melt_factor_dec = 7,
                  snowpack_lag = 8, snow_full_cover = 9, snow_half_cover = 10, surface_lag = 20,
                  sed_capacity_coef = 23, sed_capacity_exp = 24, no3_perc = 30, p_perc = 31,
                  p_partition = 32, msk_bankfull_weight = 59, muskingum_x = 61;
// watershed water-quality file: codes 1 to 17 on lines 4 to 20
constexpr int32_t first_water_quality = 4;
// subbasin file
constexpr int32_t temp_lapse = 22;
// plant database record: line and place of the value on it
constexpr int32_t plant_growth = 2, max_lai_place = 3, plant_stress = 4, min_cfactor_place = 2;
}  // namespace file_line

// What a code acts on when the line lists units (or asks for all of them).
enum class UnitKind { none, hru, reach, subbasin, plant, pesticide };

UnitKind unit_kind(int32_t code) {
  if (code >= 100) return UnitKind::hru;  // soil-layer codes
  if ((code >= 1 && code <= 28) || code == 55) return UnitKind::hru;
  if ((code >= 31 && code <= 51) || code == 53 || code == 54) return UnitKind::reach;
  if (code == 52) return UnitKind::subbasin;
  if (code == 60 || code == 61) return UnitKind::plant;
  if (code >= 62 && code <= 67) return UnitKind::pesticide;
  return UnitKind::none;
}

// Units changed by a line of more than 2000 units ("all of them").
int32_t all_units_of_kind(UnitKind k) {
  switch (k) {
    case UnitKind::hru:
      return max_hrus;
    case UnitKind::reach:
    case UnitKind::subbasin:
      return max_subbasins;
    case UnitKind::plant:
      return max_plant_db;
    case UnitKind::pesticide:
      return max_pest_db;
    case UnitKind::none:
      break;
  }
  return 0;
}

// Highest unit number the target arrays of a kind hold.
int32_t unit_extent(UnitKind k) {
  switch (k) {
    case UnitKind::hru:
      return max_hrus;
    case UnitKind::reach:
      return reach_slots();
    case UnitKind::subbasin:
      return max_subbasins;
    case UnitKind::plant:
      return max_plant_db;
    case UnitKind::pesticide:
      return max_pest_db;
    case UnitKind::none:
      break;
  }
  return 0;
}

struct LineContext {
  int32_t line = 0;  // line of "changepar.dat"
  double value = 0.0;
  int32_t method = 0;
};

[[noreturn]] void refuse(const LineContext& c, const std::string& value, const std::string& why) {
  raise_input_error(changepar_name, c.line, value, why);
}

// The layer bottoms of an HRU must deepen down its profile.
void check_layer_depths(const LineContext& c, int32_t hru) {
  for (int32_t k = 2; k <= hru_soil_layer_count(hru); ++k) {
    if (sol_depth_mm(k, hru) <= sol_depth_mm(k - 1, hru)) {
      refuse(c, std::to_string(sol_depth_mm(k, hru)),
             "the change leaves the bottom of layer " + std::to_string(k) + " of HRU " +
                 std::to_string(hru) + " no deeper than the layer above");
    }
  }
}

void change_every_layer(const LineContext& c, Array<float, 2>& a, int32_t hru, ValueLimits lim) {
  for (int32_t k = 1; k <= hru_soil_layer_count(hru); ++k)
    change_one_value(a(k, hru), c.value, c.method, lim);
}

// An initial concentration of every layer (mg/kg, as the chemical file gives
// it). A layer the file leaves to its default is changed from the default
// the initialisation would give it, so that a change moves the value the
// model uses the way it asks; whatever the change leaves, 0 included, is then
// taken as it stands: a concentration brought to 0 is none.
void change_every_layer_concentration(const LineContext& c, SoilNutrient nutrient,
                                      Array<float, 2>& a, int32_t hru, ValueLimits lim) {
  for (int32_t k = 1; k <= hru_soil_layer_count(hru); ++k) {
    if (takes_default_concentration(nutrient, a(k, hru)))
      a(k, hru) = default_initial_concentration(nutrient, k, hru);
    change_one_value(a(k, hru), c.value, c.method, lim);
    keep_concentration_as_changed(nutrient, k, hru);
  }
}

// The basin value a basin code changes, with its limits. The water-quality
// codes 1 to 17 are the values of lines 4 to 20 of the watershed
// water-quality file, in line order.
struct BasinTarget {
  float* target = nullptr;
  ValueLimits lim;
};

BasinTarget basin_target(int32_t code) {
  if (code >= 1 && code <= 17) {
    float* const wq[] = {&basin_wq_chla_algae_ratio,    &basin_wq_algae_n_frac,
                         &basin_wq_algae_p_frac,        &basin_wq_o2_per_algal_growth,
                         &basin_wq_o2_per_algal_resp,   &basin_wq_o2_per_nh3_oxid,
                         &basin_wq_o2_per_no2_oxid,     &basin_wq_algae_max_growth,
                         &basin_wq_algae_resp_rate,     &basin_wq_par_frac,
                         &basin_wq_light_sat_coef,      &basin_wq_n_half_sat,
                         &basin_wq_p_half_sat,          &basin_wq_nonalgal_extinction,
                         &basin_wq_self_shade_linear,   &basin_wq_self_shade_nonlinear,
                         &basin_wq_algae_nh4_preference};
    const ValueRange field =
        field_on_line(watershed_water_quality_ranges(), file_line::first_water_quality + code - 1);
    return {wq[code - 1], limits(0.001f, 1.0f, field)};
  }
  switch (code) {
    case 30:
      return {&basin_sed_capacity_coef,
              limits(0.0f, 0.01f, basin_field(file_line::sed_capacity_coef))};
    case 31:
      return {&basin_sed_capacity_exp,
              limits(1.0f, 1.5f, basin_field(file_line::sed_capacity_exp))};
    case 33:
      return {&basin_surf_lag_coef, limits(0.0f, 4000.0f, basin_field(file_line::surface_lag))};
    case 34:
      return {&basin_melt_factor_max, limits(0.0f, 10.0f, basin_field(file_line::melt_factor_jun))};
    case 35:
      return {&basin_melt_factor_min, limits(0.0f, 10.0f, basin_field(file_line::melt_factor_dec))};
    case 36:
      return {&basin_snowfall_temp_c, limits(0.0f, 5.0f, basin_field(file_line::snowfall_temp))};
    case 37:
      return {&basin_snowmelt_base_temp_c,
              limits(0.0f, 5.0f, basin_field(file_line::snowmelt_temp))};
    case 38:
      return {&basin_snowpack_temp_lag, limits(0.01f, 1.0f, basin_field(file_line::snowpack_lag))};
    case 39:
      return {&basin_snow_full_cover_mm,
              limits(0.001f, 1.0f, basin_field(file_line::snow_full_cover))};
    case 40:
      return {&basin_snow_half_cover_frac,
              limits(0.001f, 1.0f, basin_field(file_line::snow_half_cover))};
    case 41:
      return {&basin_no3_perc_coef, limits(0.0f, 1.0f, basin_field(file_line::no3_perc))};
    case 42:
      return {&basin_p_perc_coef, limits(10.0f, 17.0f, basin_field(file_line::p_perc))};
    case 43:
      return {&basin_p_soil_partition, limits(100.0f, 200.0f, basin_field(file_line::p_partition))};
    case 44:
      return {&basin_msk_k_weight_bankfull,
              limits(0.0f, 1.0f, basin_field(file_line::msk_bankfull_weight))};
    case 45:
      return {&basin_muskingum_x, limits(0.0f, 0.5f, basin_field(file_line::muskingum_x))};
    default:
      return {};  // no basin value of this code
  }
}

void change_basin_value(const LineContext& c, int32_t code) {
  const BasinTarget t = basin_target(code);
  if (t.target == nullptr) return;
  change_one_value(*t.target, c.value, c.method, t.lim);
  if (code == 40) {
    // The snow-cover curve through 50 % cover at the new fraction and 95 %
    // cover at 0.95.
    const float half = 0.5f;
    const float near_full = 0.95f;
    if (!can_fit_s_curve(half, near_full, basin_snow_half_cover_frac, near_full))
      refuse(c, std::to_string(basin_snow_half_cover_frac),
             "the snow water fraction of 50 % snow cover must differ from 0.95: no snow-cover "
             "curve passes through both points");
    fit_s_curve(half, near_full, basin_snow_half_cover_frac, near_full, basin_snow_cover_curve(1),
                basin_snow_cover_curve(2));
  } else if (code == 44) {
    basin_msk_k_weight_low_flow = 1.0f - basin_msk_k_weight_bankfull;
  } else if (code >= 34 && code <= 37) {
    // The subbasins whose files leave their snow values to the basin took
    // them as they were read.
    for (int32_t s = 1; s <= std::min(num_subbasins, sub_snow_from_basin.extent(2)); ++s)
      take_basin_snow_values(s);
  }
}

// The layer of a soil-layer code must be one the soil profiles hold.
void check_soil_layer_code(const LineContext& c, int32_t code) {
  const int32_t layer = code / 100;
  if (layer > sol_depth_mm.extent(1))
    refuse(c, std::to_string(code),
           "soil layer " + std::to_string(layer) + " lies beyond the " +
               std::to_string(sol_depth_mm.extent(1)) + " layers the soil profiles hold");
}

// The limits of the layer values of the soil file that the soil codes change.
ValueLimits conductivity_limits() {
  return limits(0.001f, 500.0f, soil_field(soil_conductivity_line));
}
ValueLimits depth_limits() { return limits(1.0f, 5000.0f, soil_field(soil_depth_line)); }
ValueLimits water_capacity_limits() {
  return limits(0.001f, 1.0f, narrower(soil_field(soil_water_capacity_line), available_water_band));
}

void change_soil_layer(const LineContext& c, int32_t code, int32_t hru) {
  const int32_t layer = code / 100;
  const int32_t kind = code % 100;
  if (kind < 1 || kind > 3) return;
  check_soil_layer_code(c, code);
  switch (kind) {
    case 1:
      change_one_value(sol_ksat_mm_h(layer, hru), c.value, c.method, conductivity_limits());
      break;
    case 2:
      change_one_value(sol_depth_mm(layer, hru), c.value, c.method, depth_limits());
      check_layer_depths(c, hru);
      break;
    default:
      change_one_value(sol_awc_mm(layer, hru), c.value, c.method, water_capacity_limits());
      break;
  }
}

// The decay factor of a half-life in days (0 for none: nothing is left after
// a day).
float decay_factor_of_half_life(float half_life_days) {
  return half_life_days > 0.0f ? std::exp(-ln2_approx / half_life_days) : 0.0f;
}

// Columns of the pesticide database record.
namespace column {
constexpr int32_t koc = 21, washoff = 31, foliage_half_life = 36, soil_half_life = 44,
                  app_efficiency = 52, solubility = 57;
}  // namespace column

// A stream water-quality rate: its code and the line of the file it is read
// from.
struct StreamRate {
  int32_t code;
  Array<float, 1>* rate;
  int32_t line;
};

void change_unit_value(const LineContext& c, int32_t code, int32_t u) {
  if (code >= 100) {
    change_soil_layer(c, code, u);
    return;
  }
  auto one = [&](float& target, float lower, float upper, const ValueRange& field) {
    change_one_value(target, c.value, c.method, limits(lower, upper, field));
  };
  const StreamRate stream_rates[] = {
      {31, &ch_algae_settling_rate, 3},     {32, &ch_benthic_minp_source_rate, 4},
      {33, &ch_benthic_nh4_source_rate, 5}, {34, &ch_orgn_settling_rate, 6},
      {35, &ch_orgp_settling_rate, 7},      {36, &ch_cbod_decay_rate, 10},
      {37, &ch_reaeration_rate, 11},        {38, &ch_cbod_settling_rate, 12},
      {39, &ch_sed_oxygen_demand_rate, 13}, {43, &ch_nh4_to_no2_rate, 16},
      {44, &ch_no2_to_no3_rate, 17},        {45, &ch_orgn_to_nh4_rate, 18},
      {46, &ch_orgp_to_minp_rate, 19}};
  for (const StreamRate& s : stream_rates) {
    if (s.code != code) continue;
    one((*s.rate)(u), 0.001f, 1.0f, stream_quality_field(s.line));
    return;
  }
  switch (code) {
    case 1:
      one(gw_alpha(u), 0.001f, 1.0f, groundwater_field(file_line::gw_alpha));
      gw_alpha_factor(u) = std::exp(-gw_alpha(u));
      break;
    case 2:
      // A delay brought to 0 is no delay: 0.01 day, recharge reaching the
      // aquifer on its day, not the 1 day a file's 0 stands for.
      one(gw_delay_days(u), 0.001f, 365.0f, groundwater_field(file_line::gw_delay));
      if (gw_delay_days(u) < 0.01f) gw_delay_days(u) = 0.01f;
      gw_delay_factor(u) = std::exp(-1.0f / (gw_delay_days(u) + 0.000001f));
      break;
    case 3:
      one(gw_revap_coef(u), 0.02f, 0.2f, groundwater_field(file_line::gw_revap_coef));
      // The reach of the subbasin took its bank revap coefficient from its
      // last HRU as the groundwater files were read.
      for (int32_t r = 1; r <= ch_bank_revap_hru.extent(1); ++r)
        if (ch_bank_revap_hru(r) == u) take_bank_revap_coef(r);
      break;
    case 4:
      one(gw_deep_perc_frac(u), 0.001f, 1.0f, groundwater_field(file_line::gw_deep_perc));
      break;
    case 5:
      one(gw_revap_min_mm(u), 0.001f, 500.0f, groundwater_field(file_line::gw_revap_min));
      break;
    case 6:
      one(gw_return_flow_min_mm(u), 0.001f, 5000.0f,
          groundwater_field(file_line::gw_return_flow_min));
      break;
    case 7:
      one(hru_canopy_water_max_mm(u), 0.001f, 10.0f, hru_field(file_line::canopy_water));
      break;
    case 8:
      // Shown in "input.std" only: no file gives it.
      one(gw_no3_ppm(u), 0.001f, 100.0f, value_range::non_negative);
      break;
    case 10:
      one(hru_cn2(u), 30.0f, 98.0f,
          narrower(management_field(file_line::curve_number), curve_number_band));
      break;
    case 15:
      change_every_layer(c, sol_ksat_mm_h, u, conductivity_limits());
      break;
    case 16:
      change_every_layer(c, sol_depth_mm, u, depth_limits());
      check_layer_depths(c, u);
      break;
    case 17:
      change_every_layer(c, sol_awc_mm, u, water_capacity_limits());
      break;
    case 18:
      change_every_layer_concentration(
          c, SoilNutrient::soluble_p, sol_solp, u,
          limits(0.0f, 100.0f, soil_chemical_field(file_line::soluble_p)));
      break;
    case 19:
      change_every_layer_concentration(
          c, SoilNutrient::humic_n, sol_stable_org_n, u,
          limits(0.0f, 10000.0f, soil_chemical_field(file_line::humic_n)));
      break;
    case 20:
      change_every_layer_concentration(
          c, SoilNutrient::humic_p, sol_orgp, u,
          limits(0.0f, 4000.0f, soil_chemical_field(file_line::humic_p)));
      break;
    case 21:
      change_every_layer_concentration(c, SoilNutrient::nitrate, sol_no3, u,
                                       limits(0.0f, 5.0f, soil_chemical_field(file_line::nitrate)));
      break;
    case 22:
      one(hru_soil_albedo(u), 0.0f, 1.0f, narrower(soil_field(soil_albedo_line), soil_albedo_band));
      break;
    case 23:
      one(hru_slope(u), 0.00001f, 0.6f, narrower(hru_field(file_line::slope), hru_slope_band));
      if (hru_slope_length_m(u) < 0.0f) hru_slope_length_m(u) = 0.0f;
      hru_usle_ls(u) = usle_topographic_factor_of_slope(hru_slope(u), hru_slope_length_m(u));
      break;
    case 24:
      one(hru_slope_length_m(u), 10.0f, 150.0f, hru_field(file_line::slope_length));
      hru_usle_ls(u) = usle_topographic_factor_of_slope(hru_slope(u), hru_slope_length_m(u));
      break;
    case 25:
      // 0 is no biological mixing (a file's 0 stands for 0.2).
      one(hru_biomix_efficiency(u), 0.0f, 1.0f, management_field(file_line::biomix));
      break;
    case 26:
      one(hru_usle_p(u), 0.1f, 1.0f, management_field(file_line::usle_p));
      break;
    case 27:
      // 0 draws the soil evaporation from the deeper layers to the full (a
      // file's 0 stands for the basin value).
      one(hru_soil_evap_comp(u), 0.0f, 1.0f, hru_field(file_line::soil_evap_comp));
      break;
    case 28:
      one(hru_plant_uptake_comp(u), 0.1f, 1.0f, hru_field(file_line::plant_uptake_comp));
      break;
    case 50:
      one(ch_erodibility_factor(u), -0.05f, 1.0f,
          narrower(reach_field(file_line::erodibility), channel_factor_band));
      take_erodibility_factor_by_month(u);
      break;
    case 51:
      one(ch_manning_n(2, u), 0.001f, 0.5f,
          narrower(reach_field(file_line::manning_n), main_channel_manning_n_band));
      break;
    case 52:
      one(sub_temp_lapse_rate(u), 0.0f, 50.0f,
          field_on_line(subbasin_file_ranges(), file_line::temp_lapse));
      break;
    case 53:
      one(ch_cover_factor(u), -0.001f, 1.0f,
          narrower(reach_field(file_line::cover), channel_factor_band));
      break;
    case 54:
      one(ch_conductivity_mm_h(2, u), -0.01f, 150.0f, reach_field(file_line::conductivity));
      break;
    case 55: {
      // The state keeps only the decay factor; a change starts from the
      // half-life it stands for (one too long for a 4-byte factor to show,
      // from the longest the code allows). A half-life brought to 0 leaves
      // no nitrate after a day, as for the pesticides: it does not take the
      // 365 days a file's 0 stands for.
      constexpr float longest_half_life_days = 365.0f;
      const float decay = hru_gw_no3_decay(u);
      float half_life = decay >= 1.0f  ? longest_half_life_days
                        : decay > 0.0f ? -ln2_approx / std::log(decay)
                                       : 0.0f;
      one(half_life, 0.0f, longest_half_life_days, groundwater_field(file_line::gw_no3_half_life));
      hru_gw_no3_decay(u) = decay_factor_of_half_life(half_life);
      break;
    }
    case 60: {
      float c_min = std::exp(plant_db_ln_min_cfactor(u));
      one(c_min, 0.001f, 0.5f,
          field_at_position(plant_database_ranges(file_line::plant_stress),
                            file_line::min_cfactor_place));
      plant_db_ln_min_cfactor(u) = std::log(c_min);
      break;
    }
    case 61:
      // Held within 0.001 to 10, the band the plant database reader keeps
      // it within.
      one(plant_db_max_lai(u), 0.001f, 10.0f,
          field_at_position(plant_database_ranges(file_line::plant_growth),
                            file_line::max_lai_place));
      break;
    case 62:
      one(pest_db_koc(u), 0.0f, 1000.0f, pesticide_field(column::koc));
      break;
    case 63:
      one(pest_db_washoff_frac(u), 0.0f, 1.0f, pesticide_field(column::washoff));
      break;
    case 64:
      one(pest_db_foliage_half_life(u), 0.0f, 50.0f, pesticide_field(column::foliage_half_life));
      pest_db_foliage_decay(u) = decay_factor_of_half_life(pest_db_foliage_half_life(u));
      break;
    case 65:
      one(pest_db_soil_half_life(u), 0.0f, 1000.0f, pesticide_field(column::soil_half_life));
      pest_db_soil_decay(u) = decay_factor_of_half_life(pest_db_soil_half_life(u));
      break;
    case 66:
      one(pest_db_app_efficiency(u), 0.0f, 1.0f, pesticide_field(column::app_efficiency));
      break;
    case 67:
      one(pest_db_solubility(u), 0.0f, 1000.0f, pesticide_field(column::solubility));
      // basin_routed_pest still holds the database record number here.
      if (u == basin_routed_pest) routed_pest_solubility_x1000 = pest_db_solubility(u) * 1000.0f;
      break;
    default:
      break;  // no unit value of this code
  }
}

// Does the code change anything when the line lists units?
bool has_unit_target(int32_t code) {
  if (code >= 100) {
    const int32_t kind = code % 100;
    return kind >= 1 && kind <= 3;
  }
  switch (code) {
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 29:
    case 30:
    case 40:
    case 41:
    case 42:
    case 47:
    case 48:
    case 49:
      return false;
    default:
      return unit_kind(code) != UnitKind::none;
  }
}

// Does the code name a value of the basin table (a line without units)?
bool has_basin_target(int32_t code) {
  return (code >= 1 && code <= 17) || code == 30 || code == 31 || (code >= 33 && code <= 45);
}

// Is unit u one of the objects of its kind in the watershed read: an HRU or
// a subbasin of the configuration, a reach that a route command routes, a
// record of the plant or pesticide database?
bool unit_exists(UnitKind kind, int32_t u) {
  if (u < 1 || u > unit_extent(kind)) return false;
  switch (kind) {
    case UnitKind::hru:
      return u <= num_hrus;
    case UnitKind::subbasin:
      return u <= num_subbasins;
    case UnitKind::reach:
      for (int32_t row = 1; row <= cmd_icode.extent(1); ++row) {
        if (cmd_icode(row) == command_code::end_of_list) break;
        if (cmd_icode(row) == command_code::route && cmd_inum1(row) == u) return true;
      }
      return false;
    default:
      return true;
  }
}

// The line of parameter line i in "changepar.dat" (0 for a table not read
// from the file).
int32_t parameter_line(const ParameterChangeTable& table, int32_t i) {
  return table.line.empty() ? 0 : table.line[static_cast<std::size_t>(i - 1)];
}

// Entry j of the unit list of line i must name an object of its kind; the
// refusal names the line that holds the entry.
void require_listed_unit(const ParameterChangeTable& table, int32_t i, int32_t j, UnitKind kind) {
  const int32_t u = table.unit(i, j);
  if (unit_exists(kind, u)) return;
  LineContext c;
  c.line = table.line.empty() ? 0 : table.unit_line(i, j);
  refuse(c, std::to_string(u),
         "the unit names none of the objects the code acts on (the HRUs and subbasins of the "
         "watershed, the reaches its route commands route, the records of the plant and "
         "pesticide databases)");
}

}  // namespace

bool names_a_parameter(int32_t code, int32_t unit_count) {
  if (unit_count == 0) return has_basin_target(code);
  if (unit_count < 0) return true;  // a line of no units changes nothing and names nothing
  if (code >= 100) return code / 100 >= 1 && has_unit_target(code);
  return has_unit_target(code);
}

void change_one_value(float& target, const double& value, const int32_t& method,
                      const ValueLimits& limits) {
  double r = static_cast<double>(target);
  switch (method) {
    case replace_method:
      r = value;
      break;
    case add_method:
      r = static_cast<double>(target) + value;
      break;
    case percent_method:
      r = static_cast<double>(target) * (value / 100.0 + 1.0);
      break;
    default:
      break;
  }
  float v = static_cast<float>(r);
  v = static_cast<float>(std::min(static_cast<double>(v), limits.upper));
  v = static_cast<float>(std::max(static_cast<double>(v), limits.lower));
  // An addition or a percentage asks for a direction: one above 0 raises
  // the value, one below 0 lowers it. A value the limits would move the
  // other way (one outside them before the change) keeps what it was; a
  // replacement asks for a value, not a direction, and is held as it comes.
  const bool asks_direction = method == add_method || method == percent_method;
  if (asks_direction && ((value > 0.0 && v < target) || (value < 0.0 && v > target))) return;
  target = v;
}

float usle_topographic_factor_of_slope(const float& slope, const float& slope_length_m) {
  const float m = 0.6f * (1.0f - std::exp(-35.835f * slope));
  const float sine = std::sin(std::atan(slope));
  return std::pow(slope_length_m / 22.128f, m) * (65.41f * sine * sine + 4.56f * sine + 0.065f);
}

void apply_parameter_changes(const std::vector<double>& parameter_set,
                             const ParameterChangeTable& table) {
  console_output().write_list("changing parameters");
  for (int32_t i = 1; i <= table.count; ++i) {
    LineContext c;
    c.line = parameter_line(table, i);
    c.value = parameter_set[static_cast<std::size_t>(i - 1)];
    c.method = table.change_method(i);
    const int32_t code = table.parameter_code(i);
    const int32_t count = table.units_listed(i);
    if (count == 0) {
      change_basin_value(c, code);
      continue;
    }
    if (count < 0 || !has_unit_target(code)) continue;
    const UnitKind kind = unit_kind(code);
    if (count > max_parameter_units) {
      const int32_t last = std::min(count, all_units_of_kind(kind));
      for (int32_t u = 1; u <= last; ++u) change_unit_value(c, code, u);
      continue;
    }
    for (int32_t j = 1; j <= count; ++j) {
      const int32_t u = table.unit(i, j);
      require_listed_unit(table, i, j, kind);
      change_unit_value(c, code, u);
    }
  }
}

void check_parameter_units(const ParameterChangeTable& table) {
  for (int32_t i = 1; i <= table.count; ++i) {
    const int32_t code = table.parameter_code(i);
    const int32_t count = table.units_listed(i);
    if (count <= 0 || !has_unit_target(code)) continue;
    LineContext c;
    c.line = parameter_line(table, i);
    if (code >= 100) check_soil_layer_code(c, code);
    const UnitKind kind = unit_kind(code);
    const bool all = count > max_parameter_units;
    const int32_t last = all ? std::min(count, all_units_of_kind(kind)) : count;
    for (int32_t j = 1; j <= last; ++j) {
      if (!all) require_listed_unit(table, i, j, kind);
      // Replacing the depth of every layer by one value leaves the layers of
      // a profile of two or more no deeper than the layer above, whatever
      // the value: the first rerun would refuse it.
      const int32_t hru = all ? j : table.unit(i, j);
      if (code == every_layer_depth_code && table.change_method(i) == replace_method &&
          hru <= num_hrus && hru_soil_layer_count(hru) >= 2) {
        c.line = all ? parameter_line(table, i) : table.unit_line(i, j);
        refuse(c, std::to_string(hru),
               "replacing the depth of every soil layer by one value leaves layer 2 of HRU " +
                   std::to_string(hru) + " no deeper than layer 1");
      }
    }
  }
}

}  // namespace molv
