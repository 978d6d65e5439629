// The reservoir file, its measured outflow files and the lake water-quality
// file of one reservoir. Single values stand one per line (a label may
// follow the value); the monthly tables are read six values at a time; the
// two outflow file names stand in columns 1 to 13 of their lines.
#include "input/reservoir_files.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/shared/input_error.hpp"
#include "control/shared/numeric.hpp"
#include "control/shared/random_draws.hpp"
#include "control/shared/text_format.hpp"
#include "input/tolerant_line_reads.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput reservoir_file;
TextInput lake_water_quality_file;

namespace {

std::vector<std::unique_ptr<TextInput>> daily_outflow_files;

// The outflow methods of a reservoir, from the spillway volumes (0) to the
// target volume with a minimum release (4).
constexpr int32_t first_outflow_method = 0;
constexpr int32_t last_outflow_method = 4;

std::string real_text(const float& v) {
  char buf[40];
  const int32_t n = format_real_shortest(buf, v);
  return std::string(buf, static_cast<std::size_t>(n));
}

// The reservoir number of the command being read, checked against the
// reservoir tables before anything is stored.
int32_t checked_reservoir_number(const TextInput& in) {
  const int32_t i = cur_index;
  if (i < 1 || i > res_subbasin.extent(1))
    raise_input_error(in.name(), 0, std::to_string(i),
                      "reservoir number outside 1 to " + std::to_string(res_subbasin.extent(1)));
  return i;
}

// A month of the line just read: 0 (not given) to 12.
void check_month(const TextInput& in, const int32_t& month) {
  if (month >= 0 && month <= 12) return;
  raise_input_error(in.name(), in.line_number(), std::to_string(month),
                    "the month lies outside 0 to 12");
}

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

  // Without a file (none named) every value takes its default.
  if (!in.is_open() || !skip_tolerant_title(in)) return;
  if (!read_tolerant_values(in, res_subbasin(i))) return;
  if (res_subbasin(i) > subbasin_count)
    raise_input_error(in.name(), in.line_number(), std::to_string(res_subbasin(i)),
                      "subbasin outside 1 to " + std::to_string(subbasin_count));
  if (!read_tolerant_values(in, res_start_month(i))) return;
  check_month(in, res_start_month(i));
  if (!read_tolerant_values(in, res_start_year(i))) return;

  float* const spillways_and_start[] = {&res_emergency_area_ha(i),
                                        &res_emergency_volume_m3(i),
                                        &res_principal_area_ha(i),
                                        &res_principal_volume_m3(i),
                                        &res_volume_m3(i),
                                        &res_sed_conc_t_m3(i),
                                        &res_equilibrium_sed_conc_t_m3(i),
                                        &particle_size_um,
                                        &res_bottom_conductivity_mm_h(i)};
  for (float* v : spillways_and_start) {
    if (!read_tolerant_values(in, *v)) return;
    // Less than no water at the start would evaporate and seep as a gain.
    if (v == &res_volume_m3(i) && *v < 0.0f)
      raise_input_error(in.name(), in.line_number(), real_text(*v),
                        "the initial volume of the reservoir cannot be negative");
  }
  if (!read_tolerant_values(in, res_outflow_method(i))) return;
  if (res_outflow_method(i) < first_outflow_method || res_outflow_method(i) > last_outflow_method)
    raise_input_error(in.name(), in.line_number(), std::to_string(res_outflow_method(i)),
                      "the outflow method is none of 0 (spillway volumes), 1 (measured monthly "
                      "outflow), 2 (target storage), 3 (measured daily outflow) and 4 (target "
                      "volume with a minimum release)");

  // A title line, then six monthly values from month `first`.
  const auto read_half_year = [&](Array<float, 2>& table, const int32_t& first) {
    if (!skip_tolerant_title(in)) return false;
    return read_tolerant_values(in, std::span<float>(&table(first, i), 6));
  };
  if (!read_half_year(res_max_daily_outflow_m3, 1)) return;
  if (!read_half_year(res_max_daily_outflow_m3, 7)) return;
  if (!read_half_year(res_min_daily_outflow_m3, 1)) return;
  if (!read_half_year(res_min_daily_outflow_m3, 7)) return;
  if (!read_tolerant_values(in, res_principal_release_m3(i))) return;

  if (!read_tolerant_fixed(in, name_layout, names.monthly)) return;
  names.monthly_line = in.line_number();
  if (!read_tolerant_values(in, res_nonflood_begin_month(i))) return;
  check_month(in, res_nonflood_begin_month(i));
  if (!read_tolerant_values(in, res_nonflood_end_month(i))) return;
  check_month(in, res_nonflood_end_month(i));
  if (!read_tolerant_values(in, res_target_days(i))) return;
  if (!read_half_year(res_target_volume_m3, 1)) return;
  if (!read_half_year(res_target_volume_m3, 7)) return;

  if (!read_tolerant_fixed(in, name_layout, names.daily)) return;
  names.daily_line = in.line_number();
  if (!read_half_year(res_withdrawal_m3, 1)) return;
  if (!read_half_year(res_withdrawal_m3, 7)) return;
  float* const last_values[] = {&res_withdrawal_return_fraction(i), &res_evap_coef(i),
                                &res_method4_min_release_m3(i), &res_method4_target_m3(i)};
  for (float* v : last_values)
    if (!read_tolerant_values(in, *v)) return;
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

// Outflow method 1: one record of the twelve monthly mean outflows (m3/s)
// per simulated year, from the first simulated year on, as far as the file
// goes; stored in m3/day.
void read_monthly_outflow_records(TextInput& outflow, const int32_t& i) {
  const int32_t years = std::min(num_sim_years + 2, res_measured_outflow_m3.extent(3));
  for (int32_t y = 1; y <= years; ++y) {
    std::array<float, 12> flow{};
    if (!read_tolerant_values(outflow, std::span<float>(flow))) break;
    for (int32_t m = 1; m <= 12; ++m)
      res_measured_outflow_m3(i, m, y) = flow[static_cast<std::size_t>(m - 1)] * 86400.0f;
  }
}

}  // namespace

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
    if (!skip_tolerant_title(in) || !skip_tolerant_title(in)) return;
    if (!read_tolerant_values(in, res_nutrient_season_begin_month(i))) return;
    check_month(in, res_nutrient_season_begin_month(i));
    if (!read_tolerant_values(in, res_nutrient_season_end_month(i))) return;
    check_month(in, res_nutrient_season_end_month(i));
    float* const settling_and_coefs[] = {&res_p_settling_rate(1, i), &res_p_settling_rate(2, i),
                                         &res_n_settling_rate(1, i), &res_n_settling_rate(2, i),
                                         &res_chla_coef(i),          &res_secchi_coef(i)};
    for (float* v : settling_and_coefs)
      if (!read_tolerant_values(in, *v)) return;
    for (float& c : initial_conc)
      if (!read_tolerant_values(in, c)) return;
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
      if (!read_tolerant_values(in, *v)) return;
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
  // x depth x surface area in m2), from the values as read.
  res_pest_mass_mg(i) = res_pest_conc(i) * volume;
  const float area_ha =
      volume > 0.0f ? res_area_coef(i) * std::pow(volume, res_area_exponent(i)) : 0.0f;
  res_bed_pest_mass_mg(i) = res_bed_pest_conc(i) * res_bed_active_depth_m(i) * area_ha * 10000.0f;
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
