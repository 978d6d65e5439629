// The HRU general file, one value per line (a label may follow the value).
// Lines 1 to 8 must be there; from line 9 on the file may end anywhere, and
// every default below is applied whether it did or not.
#include "input/hru_general_file.hpp"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>

#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "input/hru_file_reads.hpp"
#include "input/input_warning.hpp"
#include "input/scheduled_operations_file.hpp"
#include "input/tolerant_line_reads.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput hru_general_file;

namespace {

namespace vr = value_range;

// A compensation factor spreads a demand over the soil depth: 1 is no
// compensation, and a factor of 0.0001 or less leaves the basin value.
constexpr ValueRange compensation_factor{-FLT_MAX, 1.0f,
                                         "1 or less (0.0001 or less: the basin value)"};

// One value a line, in the order of the lines (line 18 is the title of the
// pothole section); lines 2 to 8 must be there. Where the model gives every
// value a meaning (a default for 0 or less, a clamp), the field takes any
// value and its text says what is made of it.
constexpr FieldRange ranges[] = {
    // A share outside 0 to 1 is most often a line lost or added above the
    // value, which shifts another value into it.
    free_form_field(2, "the HRU's share of its subbasin's area (0: 1e-7)", vr::fraction),
    free_form_field(3, "the average slope length, m (0 or less: 50)", vr::any),
    free_form_field(4, "the average slope, m/m (held within 0.0001 to 1)", vr::any),
    free_form_field(5, "the Manning roughness of overland flow", vr::non_negative),
    free_form_field(6,
                    "the lateral-flow travel time, days (0 or less: from the lateral slope "
                    "length and the soil's conductivity)",
                    vr::any),
    free_form_field(7, "the sediment concentration of lateral and groundwater flow, mg/L",
                    vr::sediment_in_water),
    free_form_field(
        8, "the slope length of lateral subsurface flow, m (0 or less: the slope length)", vr::any),
    free_form_field(9, "the maximum canopy water storage, mm", vr::non_negative),
    free_form_field(10, "the soil evaporation compensation factor", compensation_factor),
    free_form_field(11,
                    "the plant uptake compensation factor (0.0001 or less: the basin value; "
                    "above 1: 1)",
                    vr::any),
    free_form_field(12, "the initial residue on the soil surface, kg/ha (0 or less: none)",
                    vr::any),
    free_form_field(13, "the enrichment ratio of organic N (0.001 or less: the day's ratio)",
                    vr::any),
    free_form_field(14, "the enrichment ratio of organic P (0.001 or less: the day's ratio)",
                    vr::any),
    free_form_field(15, "the fraction of the HRU's runoff routed into the pothole", vr::fraction),
    free_form_field(16, "an unused value", vr::any),
    free_form_field(17, "an unused value", vr::any),
    free_form_field(19, "the largest daily tile outflow of the pothole, mm", vr::non_negative),
    free_form_field(20, "the maximum volume of the pothole, mm", vr::non_negative),
    free_form_field(21, "the initial volume of the pothole, mm", vr::non_negative),
    free_form_field(22, "the equilibrium sediment concentration of pothole water, mg/L",
                    vr::sediment_in_water),
    free_form_field(23, "the fraction of the pothole's nitrate lost per day", vr::fraction),
    free_form_field(24, "the depth to the impervious layer, mm (0 or less: the basin value)",
                    vr::any),
    free_form_field(25, "the time for the drain tiles to reach field capacity, h (0 or less: 24)",
                    vr::any),
    free_form_field(26, "the drain-tile lag time, h (0 or less: 96)", vr::any),
    free_form_field(27, "the depth of the drain tiles, mm (0 or less: 1000)", vr::any),
    free_form_field(28, "an unused value", vr::any),
    free_form_field(29, "the nitrate attenuation parameter below the soil profile (0 or less: 35)",
                    vr::any),
};
// Lines 2 to 8 must be there; lines 19 to 23 (values 16 to 20 of the table)
// are the pothole section.
constexpr std::size_t required_values = 7;
constexpr std::size_t first_pothole_value = 16;
constexpr std::size_t pothole_values = 5;

// Reads value k of the table from the next line and holds it to its range.
// False when an optional line is missing: the reading ends there.
bool read_value(TextInput& in, std::size_t k, float& target) {
  if (k >= required_values) return read_tolerant_checked(in, ranges[k], target);
  in.read_list(target);
  check_range(in.name(), ranges[k], target, 1, in.line_number());
  return true;
}

// Every line of the file after its title, as far as the file goes. The two
// compensation factors are handed back rather than stored: the basin value
// stays unless the file gives a usable one. The pothole section's five
// values belong to the pothole HRU alone; every other HRU passes over the
// same lines.
void read_values(TextInput& in, const int32_t& j, float& soil_evap_comp, float& plant_uptake_comp) {
  float* const values[] = {&hru_area_frac(j),
                           &hru_slope_length_m(j),
                           &hru_slope(j),
                           &hru_overland_n(j),
                           &hru_lateral_lag_coef(j),
                           &hru_baseflow_sed_conc(j),
                           &hru_lateral_slope_length_m(j),
                           &hru_canopy_water_max_mm(j),
                           &soil_evap_comp,
                           &plant_uptake_comp,
                           &hru_init_residue_kg_ha(j),
                           &hru_orgn_enrichment_ratio(j),
                           &hru_orgp_enrichment_ratio(j),
                           &pot_inflow_fraction(j),
                           &hru_unused_value_a(j),
                           &hru_unused_value_b(j),
                           &pot_tile_max_m3(j),
                           &pot_max_volume_m3(j),
                           &pot_volume_m3(j),
                           &pot_equilibrium_sed_conc(j),
                           &pot_no3_loss_rate(j),
                           &hru_impervious_depth_mm(j),
                           &hru_drain_time_h(j),
                           &hru_drain_lag_h(j),
                           &hru_drain_depth_mm(j),
                           &hru_unused_value_c(j),
                           &hru_no3_attenuation_param(j)};
  static_assert(std::size(values) == std::size(ranges));

  in.skip_lines(1);
  for (std::size_t k = 0; k < std::size(values); ++k) {
    if (k == first_pothole_value) {
      if (!skip_tolerant_title(in)) return;
      if (hru_pothole_hru(j) != j) {
        for (std::size_t p = 0; p < pothole_values; ++p)
          if (!skip_tolerant_title(in)) return;
        k += pothole_values - 1;
        continue;
      }
    }
    if (!read_value(in, k, *values[k])) return;
  }
}

// The values of the file that must agree. A pothole holds at most its
// maximum volume: the water above it spills on the first day.
constexpr std::size_t pothole_max_volume_field = 17;
constexpr std::size_t pothole_volume_field = 18;
static_assert(ranges[pothole_volume_field].line == 21 &&
              ranges[pothole_max_volume_field].line == 20);
constexpr std::size_t pothole_inflow_field = 13;
static_assert(ranges[pothole_inflow_field].line == 15);
// The pothole that takes an HRU's runoff: the HRU's own for the subbasin's
// first special HRU, the flagged regular HRU's for the regular HRUs, none
// otherwise (set from the subbasin file's HRU lines).
constexpr FieldRange pothole_of_hru_field = free_form_field(
    0,
    "the HRU whose pothole takes the runoff (0: none; the first special HRU its own, a regular "
    "HRU the flagged regular line's)",
    vr::any);
constexpr ValueRelation relations[] = {
    {"the fraction of the runoff routed into a pothole 0 where no pothole takes the HRU's runoff",
     ranges[pothole_inflow_field], pothole_of_hru_field, Agreement::zero_unless_second_above_bound,
     "should be 0 where no pothole takes the HRU's runoff, as", "subbasin file",
     "none of the runoff is routed"},
    {"the initial volume of the pothole at most its maximum volume", ranges[pothole_volume_field],
     ranges[pothole_max_volume_field], Agreement::at_most, "should be at most", "",
     "the water above the maximum spills on the first day"},
};

// USLE topographic factor from the slope steepness s (m/m) and the slope
// length (m): (L / 22.128)^m x (65.41 sin^2 + 4.56 sin + 0.065), with
// m = 0.6 (1 - exp(-35.835 s)) and sin the sine of the slope angle.
float usle_topographic_factor(const float& slope, const float& slope_length_m) {
  const float m = 0.6f * (1.0f - std::exp(-35.835f * slope));
  const float sine = std::sin(std::atan(slope));
  return std::pow(slope_length_m / 22.128f, m) * (65.41f * sine * sine + 4.56f * sine + 0.065f);
}

}  // namespace

std::span<const FieldRange> hru_general_file_ranges() { return ranges; }
std::span<const ValueRelation> hru_general_file_relations() { return relations; }

void check_pothole_of_hru(std::string_view general_file, const int32_t& h,
                          std::string_view subbasin_file) {
  check_or_warn_relation(general_file, relations[0], pot_inflow_fraction(h),
                         static_cast<float>(hru_pothole_hru(h)),
                         {.second_line = -1, .second_file = subbasin_file});
}

void read_hru_general_file() {
  TextInput& in = hru_general_file;
  const int32_t j = cur_hru;
  const int32_t sub = cur_index;

  float soil_evap_comp = 0.0f;
  float plant_uptake_comp = 0.0f;
  read_values(in, j, soil_evap_comp, plant_uptake_comp);
  if (hru_pothole_hru(j) == j && in.is_open())
    check_or_warn_relation(in.name(), relations[1], pot_volume_m3(j), pot_max_volume_m3(j));

  if (soil_evap_comp > 0.0001f) hru_soil_evap_comp(j) = soil_evap_comp;
  if (plant_uptake_comp > 0.0001f) hru_plant_uptake_comp(j) = plant_uptake_comp;
  if (hru_impervious_depth_mm(j) <= 0.0f) hru_impervious_depth_mm(j) = basin_impervious_depth_mm;
  if (hru_drain_depth_mm(j) <= 0.0f) hru_drain_depth_mm(j) = 1000.0f;
  if (hru_drain_time_h(j) <= 0.0f) hru_drain_time_h(j) = 24.0f;
  if (hru_drain_lag_h(j) <= 0.0f) hru_drain_lag_h(j) = 96.0f;
  if (hru_area_frac(j) <= 0.0f) hru_area_frac(j) = 0.0000001f;
  if (hru_slope_length_m(j) <= 0.0f) hru_slope_length_m(j) = 50.0f;
  if (hru_slope(j) < hru_slope_band.low) hru_slope(j) = hru_slope_band.low;
  if (hru_slope(j) > hru_slope_band.high) hru_slope(j) = hru_slope_band.high;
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
