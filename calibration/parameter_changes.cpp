#include "calibration/parameter_changes.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "control/shared/input_error.hpp"
#include "control/shared/numeric.hpp"
#include "control/shared/text_output.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr const char* changepar_name = "changepar.dat";
constexpr float ln2_approx = 0.693f;  // ln 2 as the readers use it for half-lives
constexpr float default_gw_no3_half_life_days = 365.0f;
constexpr int32_t every_layer_depth_code = 16;  // the depths of every soil layer of an HRU
constexpr int32_t replace_method = 1;           // the change method that replaces the value

ValueLimits limits(float lower, float upper) {
  return ValueLimits{static_cast<double>(lower), static_cast<double>(upper)};
}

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

void change_basin_value(const LineContext& c, int32_t code) {
  float* target = nullptr;
  ValueLimits lim;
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
    target = wq[code - 1];
    lim = limits(0.001f, 1.0f);
  } else {
    switch (code) {
      case 30:
        target = &basin_sed_capacity_coef;
        lim = limits(0.0f, 0.01f);
        break;
      case 31:
        target = &basin_sed_capacity_exp;
        lim = limits(1.0f, 1.5f);
        break;
      case 33:
        target = &basin_surf_lag_coef;
        lim = limits(0.0f, 4000.0f);
        break;
      case 34:
        target = &basin_melt_factor_max;
        lim = limits(0.0f, 10.0f);
        break;
      case 35:
        target = &basin_melt_factor_min;
        lim = limits(0.0f, 10.0f);
        break;
      case 36:
        target = &basin_snowfall_temp_c;
        lim = limits(0.0f, 5.0f);
        break;
      case 37:
        target = &basin_snowmelt_base_temp_c;
        lim = limits(0.0f, 5.0f);
        break;
      case 38:
        target = &basin_snowpack_temp_lag;
        lim = limits(0.01f, 1.0f);
        break;
      case 39:
        target = &basin_snow_full_cover_mm;
        lim = limits(0.001f, 1.0f);
        break;
      case 40:
        target = &basin_snow_half_cover_frac;
        lim = limits(0.001f, 1.0f);
        break;
      case 41:
        target = &basin_no3_perc_coef;
        lim = limits(0.0f, 1.0f);
        break;
      case 42:
        target = &basin_p_perc_coef;
        lim = limits(10.0f, 17.0f);
        break;
      case 43:
        target = &basin_p_soil_partition;
        lim = limits(100.0f, 200.0f);
        break;
      case 44:
        target = &basin_msk_k_weight_bankfull;
        lim = limits(0.0f, 1.0f);
        break;
      case 45:
        target = &basin_muskingum_x;
        lim = limits(0.0f, 0.5f);
        break;
      default:
        return;  // no basin value of this code
    }
  }
  change_one_value(*target, c.value, c.method, lim);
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

void change_soil_layer(const LineContext& c, int32_t code, int32_t hru) {
  const int32_t layer = code / 100;
  const int32_t kind = code % 100;
  if (kind < 1 || kind > 3) return;
  check_soil_layer_code(c, code);
  switch (kind) {
    case 1:
      change_one_value(sol_ksat_mm_h(layer, hru), c.value, c.method, limits(0.001f, 500.0f));
      break;
    case 2:
      change_one_value(sol_depth_mm(layer, hru), c.value, c.method, limits(1.0f, 5000.0f));
      check_layer_depths(c, hru);
      break;
    default:
      change_one_value(sol_awc_mm(layer, hru), c.value, c.method, limits(0.001f, 1.0f));
      break;
  }
}

// The decay factor of a half-life in days (0 for none).
float decay_factor_of_half_life(float half_life_days) {
  return half_life_days > 0.0f ? std::exp(-ln2_approx / half_life_days) : 0.0f;
}

void change_unit_value(const LineContext& c, int32_t code, int32_t u) {
  if (code >= 100) {
    change_soil_layer(c, code, u);
    return;
  }
  auto one = [&](float& target, float lower, float upper) {
    change_one_value(target, c.value, c.method, limits(lower, upper));
  };
  switch (code) {
    case 1:
      one(gw_alpha(u), 0.001f, 1.0f);
      gw_alpha_factor(u) = std::exp(-gw_alpha(u));
      break;
    case 2:
      one(gw_delay_days(u), 0.001f, 365.0f);
      if (gw_delay_days(u) < 0.01f) gw_delay_days(u) = 0.01f;
      gw_delay_factor(u) = std::exp(-1.0f / (gw_delay_days(u) + 0.000001f));
      break;
    case 3:
      one(gw_revap_coef(u), 0.02f, 0.2f);
      break;
    case 4:
      one(gw_deep_perc_frac(u), 0.001f, 1.0f);
      break;
    case 5:
      one(gw_revap_min_mm(u), 0.001f, 500.0f);
      break;
    case 6:
      one(gw_return_flow_min_mm(u), 0.001f, 5000.0f);
      break;
    case 7:
      one(hru_canopy_water_max_mm(u), 0.001f, 10.0f);
      break;
    case 8:
      one(gw_no3_ppm(u), 0.001f, 100.0f);
      break;
    case 10:
      one(hru_cn2(u), 30.0f, 98.0f);
      break;
    case 15:
      change_every_layer(c, sol_ksat_mm_h, u, limits(0.001f, 500.0f));
      break;
    case 16:
      change_every_layer(c, sol_depth_mm, u, limits(1.0f, 5000.0f));
      check_layer_depths(c, u);
      break;
    case 17:
      change_every_layer(c, sol_awc_mm, u, limits(0.001f, 1.0f));
      break;
    case 18:
      change_every_layer(c, sol_solp, u, limits(0.0f, 100.0f));
      break;
    case 19:
      change_every_layer(c, sol_stable_org_n, u, limits(0.0f, 10000.0f));
      break;
    case 20:
      change_every_layer(c, sol_orgp, u, limits(0.0f, 4000.0f));
      break;
    case 21:
      change_every_layer(c, sol_no3, u, limits(0.0f, 5.0f));
      break;
    case 22:
      one(hru_soil_albedo(u), 0.0f, 1.0f);
      break;
    case 23:
      one(hru_slope(u), 0.00001f, 0.6f);
      if (hru_slope_length_m(u) < 0.0f) hru_slope_length_m(u) = 0.0f;
      hru_usle_ls(u) = usle_topographic_factor_of_slope(hru_slope(u), hru_slope_length_m(u));
      break;
    case 24:
      one(hru_slope_length_m(u), 10.0f, 150.0f);
      hru_usle_ls(u) = usle_topographic_factor_of_slope(hru_slope(u), hru_slope_length_m(u));
      break;
    case 25:
      one(hru_biomix_efficiency(u), 0.0f, 1.0f);
      break;
    case 26:
      one(hru_usle_p(u), 0.1f, 1.0f);
      break;
    case 27:
      one(hru_soil_evap_comp(u), 0.0f, 1.0f);
      break;
    case 28:
      one(hru_plant_uptake_comp(u), 0.1f, 1.0f);
      break;
    case 31:
      one(ch_algae_settling_rate(u), 0.001f, 1.0f);
      break;
    case 32:
      one(ch_benthic_minp_source_rate(u), 0.001f, 1.0f);
      break;
    case 33:
      one(ch_benthic_nh4_source_rate(u), 0.001f, 1.0f);
      break;
    case 34:
      one(ch_orgn_settling_rate(u), 0.001f, 1.0f);
      break;
    case 35:
      one(ch_orgp_settling_rate(u), 0.001f, 1.0f);
      break;
    case 36:
      one(ch_cbod_decay_rate(u), 0.001f, 1.0f);
      break;
    case 37:
      one(ch_reaeration_rate(u), 0.001f, 1.0f);
      break;
    case 38:
      one(ch_cbod_settling_rate(u), 0.001f, 1.0f);
      break;
    case 39:
      one(ch_sed_oxygen_demand_rate(u), 0.001f, 1.0f);
      break;
    case 43:
      one(ch_nh4_to_no2_rate(u), 0.001f, 1.0f);
      break;
    case 44:
      one(ch_no2_to_no3_rate(u), 0.001f, 1.0f);
      break;
    case 45:
      one(ch_orgn_to_nh4_rate(u), 0.001f, 1.0f);
      break;
    case 46:
      one(ch_orgp_to_minp_rate(u), 0.001f, 1.0f);
      break;
    case 50:
      one(ch_erodibility_factor(u), -0.05f, 1.0f);
      break;
    case 51:
      one(ch_manning_n(2, u), 0.001f, 0.5f);
      break;
    case 52:
      one(sub_temp_lapse_rate(u), 0.0f, 50.0f);
      break;
    case 53:
      one(ch_cover_factor(u), -0.001f, 1.0f);
      break;
    case 54:
      one(ch_conductivity_mm_h(2, u), -0.01f, 150.0f);
      break;
    case 55: {
      // The state keeps only the decay factor; a change starts from the
      // half-life it stands for.
      const float decay = hru_gw_no3_decay(u);
      float half_life = (decay > 0.0f && decay < 1.0f) ? -ln2_approx / std::log(decay) : 0.0f;
      one(half_life, 0.0f, 365.0f);
      if (half_life <= 0.0f) half_life = default_gw_no3_half_life_days;
      hru_gw_no3_decay(u) = std::exp(-ln2_approx / half_life);
      break;
    }
    case 60: {
      float c_min = std::exp(plant_db_ln_min_cfactor(u));
      one(c_min, 0.001f, 0.5f);
      plant_db_ln_min_cfactor(u) = std::log(c_min);
      break;
    }
    case 61:
      one(plant_db_max_lai(u), 0.001f, 10.0f);
      break;
    case 62:
      one(pest_db_koc(u), 0.0f, 1000.0f);
      break;
    case 63:
      one(pest_db_washoff_frac(u), 0.0f, 1.0f);
      break;
    case 64:
      one(pest_db_foliage_half_life(u), 0.0f, 50.0f);
      pest_db_foliage_decay(u) = decay_factor_of_half_life(pest_db_foliage_half_life(u));
      break;
    case 65:
      one(pest_db_soil_half_life(u), 0.0f, 1000.0f);
      pest_db_soil_decay(u) = decay_factor_of_half_life(pest_db_soil_half_life(u));
      break;
    case 66:
      one(pest_db_app_efficiency(u), 0.0f, 1.0f);
      break;
    case 67:
      one(pest_db_solubility(u), 0.0f, 1000.0f);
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
    case 1:
      r = value;
      break;
    case 2:
      r = static_cast<double>(target) + value;
      break;
    case 3:
      r = static_cast<double>(target) * (value / 100.0 + 1.0);
      break;
    default:
      break;
  }
  float v = static_cast<float>(r);
  v = static_cast<float>(std::min(static_cast<double>(v), limits.upper));
  v = static_cast<float>(std::max(static_cast<double>(v), limits.lower));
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
