// The HRU general file, one value per line (a label may follow the value).
// Lines 1 to 8 must be there; from line 9 on the file may end anywhere, and
// every default below is applied whether it did or not.
#include "input/hru_general_file.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "control/shared/input_error.hpp"
#include "control/shared/text_format.hpp"
#include "input/hru_file_reads.hpp"
#include "input/scheduled_operations_file.hpp"
#include "input/tolerant_line_reads.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput hru_general_file;

namespace {

std::string real_text(const float& v) {
  char buf[40];
  const int32_t n = format_real_shortest(buf, v);
  return std::string(buf, static_cast<std::size_t>(n));
}

// Lines 9 to 29, as far as the file goes. The two compensation factors are
// handed back rather than stored: the basin value stays unless the file
// gives a usable one.
void read_optional_lines(TextInput& in, const int32_t& j, float& soil_evap_comp,
                         float& plant_uptake_comp) {
  float* const before_pothole[] = {&hru_canopy_water_max_mm(j),
                                   &soil_evap_comp,
                                   &plant_uptake_comp,
                                   &hru_init_residue_kg_ha(j),
                                   &hru_orgn_enrichment_ratio(j),
                                   &hru_orgp_enrichment_ratio(j),
                                   &pot_inflow_fraction(j),
                                   &hru_unused_value_a(j),
                                   &hru_unused_value_b(j)};
  for (float* v : before_pothole)
    if (!read_tolerant_values(in, *v)) return;

  // The pothole section: its five values belong to the pothole HRU alone;
  // every other HRU passes over the same lines.
  if (!skip_tolerant_title(in)) return;
  if (hru_pothole_hru(j) == j) {
    float* const pothole[] = {&pot_tile_max_m3(j), &pot_max_volume_m3(j), &pot_volume_m3(j),
                              &pot_equilibrium_sed_conc(j), &pot_no3_loss_rate(j)};
    for (float* v : pothole) {
      if (!read_tolerant_values(in, *v)) return;
      if (v == &pot_volume_m3(j) && *v < 0.0f)
        raise_input_error(in.name(), in.line_number(), real_text(*v),
                          "the initial volume of the pothole cannot be negative");
    }
  } else {
    for (int32_t k = 0; k < 5; ++k)
      if (!skip_tolerant_title(in)) return;
  }

  float* const after_pothole[] = {&hru_impervious_depth_mm(j), &hru_drain_time_h(j),
                                  &hru_drain_lag_h(j),         &hru_drain_depth_mm(j),
                                  &hru_unused_value_c(j),      &hru_no3_attenuation_param(j)};
  for (float* v : after_pothole)
    if (!read_tolerant_values(in, *v)) return;
}

// USLE topographic factor from the slope steepness s (m/m) and the slope
// length (m): (L / 22.128)^m x (65.41 sin^2 + 4.56 sin + 0.065), with
// m = 0.6 (1 - exp(-35.835 s)) and sin the sine of the slope angle.
float usle_topographic_factor(const float& slope, const float& slope_length_m) {
  const float m = 0.6f * (1.0f - std::exp(-35.835f * slope));
  const float sine = std::sin(std::atan(slope));
  return std::pow(slope_length_m / 22.128f, m) * (65.41f * sine * sine + 4.56f * sine + 0.065f);
}

}  // namespace

void read_hru_general_file() {
  TextInput& in = hru_general_file;
  const int32_t j = cur_hru;
  const int32_t sub = cur_index;

  in.skip_lines(1);
  in.read_list(hru_area_frac(j));
  // A share outside 0 to 1 is most often a line lost or added above the
  // value, which shifts another value into it.
  if (hru_area_frac(j) < 0.0f || hru_area_frac(j) > 1.0f)
    raise_input_error(in.name(), in.line_number(), real_text(hru_area_frac(j)),
                      "the HRU's share of its subbasin's area must lie between 0 and 1");
  in.read_list(hru_slope_length_m(j));
  in.read_list(hru_slope(j));
  in.read_list(hru_overland_n(j));
  in.read_list(hru_lateral_lag_coef(j));
  in.read_list(hru_baseflow_sed_conc(j));
  in.read_list(hru_lateral_slope_length_m(j));

  float soil_evap_comp = 0.0f;
  float plant_uptake_comp = 0.0f;
  read_optional_lines(in, j, soil_evap_comp, plant_uptake_comp);

  if (soil_evap_comp > 0.0001f) hru_soil_evap_comp(j) = soil_evap_comp;
  if (plant_uptake_comp > 0.0001f) hru_plant_uptake_comp(j) = plant_uptake_comp;
  if (hru_impervious_depth_mm(j) <= 0.0f) hru_impervious_depth_mm(j) = basin_impervious_depth_mm;
  if (hru_drain_depth_mm(j) <= 0.0f) hru_drain_depth_mm(j) = 1000.0f;
  if (hru_drain_time_h(j) <= 0.0f) hru_drain_time_h(j) = 24.0f;
  if (hru_drain_lag_h(j) <= 0.0f) hru_drain_lag_h(j) = 96.0f;
  if (hru_area_frac(j) <= 0.0f) hru_area_frac(j) = 0.0000001f;
  if (hru_slope_length_m(j) <= 0.0f) hru_slope_length_m(j) = 50.0f;
  if (hru_slope(j) < 0.0001f) hru_slope(j) = 0.0001f;
  if (hru_slope(j) > 1.0f) hru_slope(j) = 1.0f;
  if (hru_lateral_slope_length_m(j) <= 0.0f) hru_lateral_slope_length_m(j) = hru_slope_length_m(j);
  if (hru_soil_evap_comp(j) <= 0.0f) hru_soil_evap_comp(j) = 0.95f;
  if (hru_plant_uptake_comp(j) <= 0.0f || hru_plant_uptake_comp(j) > 1.0f)
    hru_plant_uptake_comp(j) = 1.0f;
  if (hru_no3_attenuation_param(j) <= 0.0f) hru_no3_attenuation_param(j) = 35.0f;

  hru_usle_ls(j) = usle_topographic_factor(hru_slope(j), hru_slope_length_m(j));
  hru_area_km2(j) = hru_area_frac(j) * sub_area_km2(sub);
  hru_area_ha(j) = hru_area_km2(j) * 100.0f;
  // mg/L x mm x km2 = 0.001 t: the concentration as a factor on flow depth
  // times area.
  hru_baseflow_sed_conc(j) *= 0.001f;

  // Pothole depths (mm over the HRU) into volumes: 1 mm over 1 ha = 10 m3.
  const float m3_per_mm = 10.0f * hru_area_ha(j);
  pot_volume_m3(j) *= m3_per_mm;
  pot_max_volume_m3(j) *= m3_per_mm;
  pot_tile_max_m3(j) *= m3_per_mm;

  // The pothole starts with its water at the equilibrium concentration
  // (mg/L x m3 = g, 1e-6 t), all of it counted as silt.
  const float sed_t = pot_equilibrium_sed_conc(j) * pot_volume_m3(j) * 1.0e-6f;
  pot_sed_t(j) = sed_t;
  pot_silt_t(j) = sed_t;
  pot_sand_t(j) = 0.0f;
  pot_clay_t(j) = 0.0f;
  pot_small_agg_t(j) = 0.0f;
  pot_large_agg_t(j) = 0.0f;

  complete_waterway_defaults();
  in.close();
}

}  // namespace molv
