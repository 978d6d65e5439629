// The reach routing file and the stream water-quality file of one reach,
// one value per line (a label may follow the value), with a fixed-column
// line of monthly erodibility in the reach file.
#include "input/reach_files.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "common/input_error.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "input/input_warning.hpp"
#include "input/tolerant_line_reads.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput reach_file;
TextInput stream_water_quality_file;

namespace {

// The reach number of the command being read, checked against the reach
// tables before anything is stored.
int32_t checked_reach_number(const TextInput& in) {
  const int32_t i = cur_index;
  if (i < 1 || i > ch_erodibility_factor.extent(1))
    raise_input_error(
        in.name(), 0, std::to_string(i),
        "reach number outside 1 to " + std::to_string(ch_erodibility_factor.extent(1)));
  return i;
}

namespace vr = value_range;

// At most 1 kg per kg; 0 or less takes the basin's content.
constexpr ValueRange content_or_basin_value{-FLT_MAX, 1.0f, "1 kg/kg or less"};
// The flag of a reach that keeps its outflow: 0 or 1.
constexpr ValueRange closed_flag{0.0f, 1.0f,
                                 "0 (the reach releases its outflow) or 1 (it keeps it)", true};

// The sediment transport methods of a reach: 0 (or less) the simplified
// capacity method to 4 Yang's.
constexpr int32_t last_sed_routing_method = 4;
constexpr ValueRange sediment_routing_method{-FLT_MAX, static_cast<float>(last_sed_routing_method),
                                             "a code of at most 4", true};

// The reach file, line by line. The channel has no cross-section without
// its width and depth. Slope, length, Manning n, erodibility and cover
// factors, width/depth ratio, side slope, bulk densities, erodibility
// coefficients and median sizes have defaults or clamps for every value; a
// bank recession constant of 0 or less is replaced when the bank storage
// is set up.
constexpr FieldRange reach_ranges[] = {
    free_form_field(2, "the bankfull width of the main channel, m", vr::positive),
    free_form_field(3, "the bankfull depth of the main channel, m", vr::positive),
    free_form_field(4, "the main-channel slope, m/m (0 or less: 0.0001)", vr::any),
    free_form_field(5, "the main-channel length, km (0 or less: 0.001)", vr::any),
    free_form_field(6, "the Manning n of the main channel (kept within 0.01-0.7)", vr::any),
    free_form_field(7, "the hydraulic conductivity of the channel bed, mm/h", vr::non_negative),
    free_form_field(8, "the channel erodibility factor (kept within 0-1)", vr::any),
    free_form_field(9, "the channel cover factor (kept within 0-1)", vr::any),
    free_form_field(10, "the bankfull width/depth ratio (0 or less: 3.5)", vr::any),
    free_form_field(11, "the bank storage recession constant, 1/day (0 or less: the default)",
                    vr::any),
    free_form_field(12, "the closed-reach flag", closed_flag),
    free_form_field(13, "the organic N of eroded channel material, kg/kg (0 or less: the basin's)",
                    content_or_basin_value),
    free_form_field(14, "the organic P of eroded channel material, kg/kg (0 or less: the basin's)",
                    content_or_basin_value),
    free_form_field(15, "the bank side slope (0 or less: 2)", vr::any),
    // No denser than the mineral grains of the bank and bed.
    free_form_field(16, "the bank bulk density, g/cm3 (0 or less: 1.4)",
                    vr::bulk_density_or_default),
    free_form_field(17, "the bed bulk density, g/cm3 (0 or less: 1.5)",
                    vr::bulk_density_or_default),
    free_form_field(18, "the bank erodibility coefficient (0 or less: from the texture)", vr::any),
    free_form_field(19, "the bed erodibility coefficient (0 or less: from the texture)", vr::any),
    free_form_field(20, "the bank median particle size, micrometres (0 or less: 50)", vr::any),
    free_form_field(21, "the bed median particle size, micrometres (0 or less: 500)", vr::any),
    fixed_field(24, 1, 6, "the channel erodibility of the month", vr::fraction),
    free_form_field(25,
                    "the sediment routing method (0 or less: the simplified capacity method; 1: "
                    "excess shear; 2: Kodoatie; 3: Molinas and Wu; 4: Yang)",
                    sediment_routing_method),
};
constexpr std::size_t monthly_erodibility_field = 20;
constexpr std::size_t sed_routing_method_field = 21;
static_assert(reach_ranges[sed_routing_method_field].line == 25);

// The stream water-quality file: every rate of 0 or less (the pesticide
// values: 1e-6 or less) takes its default, but the settling of CBOD, which
// has none: a negative settling rate would make CBOD.
constexpr FieldRange stream_quality_ranges[] = {
    free_form_field(3, "the algal settling rate, m/day (0 or less: 1)", vr::any),
    free_form_field(4, "the benthic source rate of mineral P, mg/m2/day (0 or less: 0.05)",
                    vr::any),
    free_form_field(5, "the benthic source rate of ammonium N, mg/m2/day (0 or less: 0.5)",
                    vr::any),
    free_form_field(6, "the organic N settling rate, 1/day (0 or less: 0.05)", vr::any),
    free_form_field(7, "the organic P settling rate, 1/day (0 or less: 0.05)", vr::any),
    free_form_field(8, "the sixth rate (not used; 0 or less: 2.5)", vr::any),
    free_form_field(9, "the seventh rate (not used; 0 or less: 2.5)", vr::any),
    free_form_field(10, "the CBOD deoxygenation rate, 1/day (0 or less: 1.71)", vr::any),
    free_form_field(11, "the reaeration rate, 1/day (0 or less: 50)", vr::any),
    free_form_field(12, "the CBOD settling rate, 1/day", vr::non_negative),
    free_form_field(13, "the sediment oxygen demand rate, mg O2/m2/day (0 or less: 2)", vr::any),
    free_form_field(14, "the twelfth rate (not used; 0 or less: 2)", vr::any),
    free_form_field(15, "the thirteenth rate (not used; 0 or less: 1.71)", vr::any),
    free_form_field(16, "the ammonium to nitrite oxidation rate, 1/day (0 or less: 0.55)", vr::any),
    free_form_field(17, "the nitrite to nitrate oxidation rate, 1/day (0 or less: 1.1)", vr::any),
    free_form_field(18, "the organic N hydrolysis rate, 1/day (0 or less: 0.21)", vr::any),
    free_form_field(19, "the organic P mineralisation rate, 1/day (0 or less: 0.35)", vr::any),
    free_form_field(21, "the pesticide reaction coefficient in the water, 1/day (default 0.007)",
                    vr::any),
    free_form_field(22, "the pesticide volatilisation velocity, m/day (default 0.01)", vr::any),
    free_form_field(23, "the pesticide partition coefficient, m3/g (default 0)", vr::any),
    free_form_field(24, "the settling velocity of sorbed pesticide, m/day (default 1)", vr::any),
    free_form_field(25, "the resuspension velocity of bed pesticide, m/day (default 0.002)",
                    vr::any),
    free_form_field(26, "the diffusive mixing velocity, m/day (default 0.001)", vr::any),
    free_form_field(27, "the initial pesticide in the bed, mg/m3 (default 0)", vr::any),
    free_form_field(28, "the pesticide reaction coefficient in the bed, 1/day (default 0.05)",
                    vr::any),
    free_form_field(29, "the burial velocity of bed pesticide, m/day (default 0.002)", vr::any),
    free_form_field(30, "the depth of the active bed layer, m (default 0.03)", vr::any),
};

// Fractions of clay, silt, sand and gravel of channel material from its
// median particle size d (mm): the class that holds d gets 0.65. The upper
// bound of each class belongs to it.
struct MaterialFractions {
  float clay, silt, sand, gravel;
};
MaterialFractions fractions_from_median_size(const float& d_mm) {
  if (d_mm <= 0.005f) return {0.65f, 0.15f, 0.15f, 0.05f};
  if (d_mm <= 0.05f) return {0.15f, 0.65f, 0.15f, 0.05f};
  if (d_mm <= 2.0f) return {0.15f, 0.15f, 0.65f, 0.05f};
  return {0.05f, 0.15f, 0.15f, 0.65f};
}

// Erodibility coefficient of the excess-shear erosion of channel material
// from its clay fraction and bulk density (g/cm3, positive after its
// default).
float erodibility_from_clay(const float& clay_fraction, const float& bulk_density) {
  const float shear =
      0.121f * std::pow(100.0f * clay_fraction, 0.41f) * std::pow(bulk_density, 3.1f);
  return 5.66f / bulk_density * std::exp(-shear);
}

// Lines 9 to 25, as far as the file goes, each value held to its range on
// the line it was read from.
void read_optional_reach_lines(TextInput& in, const int32_t& i,
                               std::array<float, 12>& monthly_erodibility) {
  float* const before_closed_flag[] = {&ch_cover_factor(i), &ch_width_depth_ratio(i),
                                       &ch_bank_alpha(i)};
  std::size_t field = 7;
  for (float* v : before_closed_flag)
    if (!read_tolerant_checked(in, reach_ranges[field++], *v)) return;
  if (!read_tolerant_checked(in, reach_ranges[field++], ch_closed_flag(i))) return;
  float* const material[] = {
      &ch_eroded_orgn_content(i),  &ch_eroded_orgp_content(i), &ch_side_slope(i),
      &ch_bank_bulk_density(i),    &ch_bed_bulk_density(i),    &ch_bank_erodibility_coef(i),
      &ch_bed_erodibility_coef(i), &ch_bank_d50_um(i),         &ch_bed_d50_um(i)};
  for (float* v : material)
    if (!read_tolerant_checked(in, reach_ranges[field++], *v)) return;
  if (!skip_tolerant_title(in) || !skip_tolerant_title(in)) return;
  static const Format monthly_layout("(12F6.2)");
  if (!read_tolerant_fixed(in, monthly_layout, std::span<float>(monthly_erodibility))) return;
  check_ranges(in.name(), reach_ranges[monthly_erodibility_field], monthly_erodibility,
               in.line_number());
  read_tolerant_checked(in, reach_ranges[sed_routing_method_field], ch_sed_routing_method(i));
}

}  // namespace

std::span<const FieldRange> reach_file_ranges() { return reach_ranges; }
std::span<const FieldRange> stream_water_quality_file_ranges() { return stream_quality_ranges; }

// The values of the reach file that must agree. The banks of a channel of
// the bankfull depth and side slope given leave a bottom only where the top
// width is more than twice the side slope times the depth; otherwise the
// channel's hydraulic table takes a bottom half the top width and the side
// slope that meets the top width.
constexpr std::size_t side_slope_field = 13;
static_assert(reach_ranges[side_slope_field].line == 15);
constexpr ValueRelation reach_relations[] = {
    {"the bankfull width above twice the side slope times the bankfull depth (a channel with a "
     "bottom)",
     reach_ranges[0], reach_ranges[1], Agreement::above_second_times_bound,
     "should be above twice the bank side slope times", "",
     "the channel takes a bottom half the top width, and the side slope that meets the top "
     "width"},
};

std::span<const ValueRelation> reach_file_relations() { return reach_relations; }

void read_reach_routing_file() {
  TextInput& in = reach_file;
  const int32_t i = checked_reach_number(in);
  if (!in.is_open())
    raise_input_error(in.name(), 1, "", "no reach file is open for reach " + std::to_string(i));

  // Lines 2 to 8 are required.
  in.skip_lines(1);
  float* const required[] = {
      &ch_width_m(2, i),   &ch_bankfull_depth_m(i),     &ch_slope(2, i),          &ch_length_km(i),
      &ch_manning_n(2, i), &ch_conductivity_mm_h(2, i), &ch_erodibility_factor(i)};
  std::size_t field = 0;
  for (float* v : required) {
    in.read_list(*v);
    check_range(in.name(), reach_ranges[field++], *v, 1, in.line_number());
  }

  // The monthly values start from nothing at every read, so that a file
  // without them takes the erodibility factor of this reading.
  std::array<float, 12> monthly{};
  read_optional_reach_lines(in, i, monthly);
  float monthly_sum = 0.0f;
  for (int32_t m = 1; m <= 12; ++m) {
    ch_erodibility_by_month(i, m) = monthly[static_cast<std::size_t>(m - 1)];
    monthly_sum += monthly[static_cast<std::size_t>(m - 1)];
  }

  ch_erodibility_factor(i) =
      std::clamp(ch_erodibility_factor(i), channel_factor_band.low, channel_factor_band.high);
  ch_cover_factor(i) =
      std::clamp(ch_cover_factor(i), channel_factor_band.low, channel_factor_band.high);
  if (ch_slope(2, i) <= 0.0f) ch_slope(2, i) = 0.0001f;
  ch_manning_n(2, i) = std::clamp(ch_manning_n(2, i), main_channel_manning_n_band.low,
                                  main_channel_manning_n_band.high);
  if (ch_length_km(i) <= 0.0f) ch_length_km(i) = 0.001f;
  if (ch_width_depth_ratio(i) <= 0.0f) ch_width_depth_ratio(i) = 3.5f;
  if (ch_side_slope(i) <= 0.000001f) ch_side_slope(i) = 2.0f;
  const std::string slope_text = "the side slope: " + real_value_text(ch_side_slope(i)) +
                                 " (line " + std::to_string(reach_ranges[side_slope_field].line) +
                                 "; 0 or less: 2)";
  check_or_warn_relation(in.name(), reach_relations[0], ch_width_m(2, i), ch_bankfull_depth_m(i),
                         {.bound = 2.0f * ch_side_slope(i), .bound_text = slope_text});
  if (ch_sed_routing_method(i) <= 0) ch_sed_routing_method(i) = 0;

  if (ch_bank_d50_um(i) <= 0.000001f) ch_bank_d50_um(i) = 50.0f;
  const MaterialFractions bank = fractions_from_median_size(ch_bank_d50_um(i) / 1000.0f);
  ch_bank_clay_fraction(i) = bank.clay;
  ch_bank_silt_fraction(i) = bank.silt;
  ch_bank_sand_fraction(i) = bank.sand;
  ch_bank_gravel_fraction(i) = bank.gravel;
  if (ch_bed_d50_um(i) <= 0.000001f) ch_bed_d50_um(i) = 500.0f;
  const MaterialFractions bed = fractions_from_median_size(ch_bed_d50_um(i) / 1000.0f);
  ch_bed_clay_fraction(i) = bed.clay;
  ch_bed_silt_fraction(i) = bed.silt;
  ch_bed_sand_fraction(i) = bed.sand;
  ch_bed_gravel_fraction(i) = bed.gravel;

  if (ch_bank_bulk_density(i) <= 0.000001f) ch_bank_bulk_density(i) = 1.4f;
  if (ch_bed_bulk_density(i) <= 0.000001f) ch_bed_bulk_density(i) = 1.5f;
  if (ch_bank_erodibility_coef(i) <= 0.000001f)
    ch_bank_erodibility_coef(i) = erodibility_from_clay(bank.clay, ch_bank_bulk_density(i));
  if (ch_bed_erodibility_coef(i) <= 0.000001f)
    ch_bed_erodibility_coef(i) = erodibility_from_clay(bed.clay, ch_bed_bulk_density(i));

  ch_erodibility_months_from_factor(i) = monthly_sum < 0.000001f ? 1 : 0;
  take_erodibility_factor_by_month(i);

  if (ch_eroded_orgn_content(i) <= 0.0f) ch_eroded_orgn_content(i) = basin_rte_default_1;
  if (ch_eroded_orgp_content(i) <= 0.0f) ch_eroded_orgp_content(i) = basin_rte_default_2;

  // The channel as it starts: downcutting is bounded by these, and the depth,
  // slope and width are put back before each further run.
  ch_initial_depth_m(i) = ch_bankfull_depth_m(i);
  ch_initial_length_km(i) = ch_length_km(i);
  ch_initial_slope(i) = ch_slope(2, i);
  ch_initial_width_m(i) = ch_width_m(2, i);
  in.close();
}

void take_erodibility_factor_by_month(const int32_t& i) {
  if (ch_erodibility_months_from_factor(i) != 1) return;
  for (int32_t m = 1; m <= 12; ++m) ch_erodibility_by_month(i, m) = ch_erodibility_factor(i);
}

void read_stream_water_quality_file() {
  TextInput& in = stream_water_quality_file;
  const int32_t i = checked_reach_number(in);

  // Lines 3 to 19: nutrient, algae and oxygen rates; line 20 a title; lines
  // 21 to 30: pesticide in the water column and the bed.
  float* const kinetics[] = {
      &ch_algae_settling_rate(i), &ch_benthic_minp_source_rate(i), &ch_benthic_nh4_source_rate(i),
      &ch_orgn_settling_rate(i),  &ch_orgp_settling_rate(i),       &ch_swq_value6_unused(i),
      &ch_swq_value7_unused(i),   &ch_cbod_decay_rate(i),          &ch_reaeration_rate(i),
      &ch_cbod_settling_rate(i),  &ch_sed_oxygen_demand_rate(i),   &ch_swq_value12_unused(i),
      &ch_swq_value13_unused(i),  &ch_nh4_to_no2_rate(i),          &ch_no2_to_no3_rate(i),
      &ch_orgn_to_nh4_rate(i),    &ch_orgp_to_minp_rate(i)};
  float* const pesticide[] = {&ch_pest_water_reaction_rate(i),
                              &ch_pest_volatilization_velocity(i),
                              &ch_pest_partition_coef(i),
                              &ch_pest_settling_velocity(i),
                              &ch_pest_resuspension_velocity(i),
                              &ch_pest_diffusion_velocity(i),
                              &ch_bed_pest_conc(i),
                              &ch_bed_pest_reaction_rate(i),
                              &ch_pest_burial_velocity(i),
                              &ch_bed_active_depth_m(i)};

  [&] {
    // A route command without a water-quality file: every rate its default.
    if (!in.is_open()) return;
    std::size_t field = 0;
    const auto checked = [&](float& v) {
      return read_tolerant_checked(in, stream_quality_ranges[field++], v);
    };
    if (!skip_tolerant_title(in) || !skip_tolerant_title(in)) return;
    for (float* v : kinetics)
      if (!checked(*v)) return;
    if (!skip_tolerant_title(in)) return;
    for (float* v : pesticide)
      if (!checked(*v)) return;
  }();

  // Defaults of the kinetic rates (at or below 0), in line order; the CBOD
  // settling rate has none.
  struct RateDefault {
    float* value;
    float fallback;
  };
  const RateDefault kinetic_defaults[] = {
      {&ch_algae_settling_rate(i), 1.0f},     {&ch_benthic_minp_source_rate(i), 0.05f},
      {&ch_benthic_nh4_source_rate(i), 0.5f}, {&ch_orgn_settling_rate(i), 0.05f},
      {&ch_orgp_settling_rate(i), 0.05f},     {&ch_swq_value6_unused(i), 2.5f},
      {&ch_swq_value7_unused(i), 2.5f},       {&ch_cbod_decay_rate(i), 1.71f},
      {&ch_reaeration_rate(i), 50.0f},        {&ch_sed_oxygen_demand_rate(i), 2.0f},
      {&ch_swq_value12_unused(i), 2.0f},      {&ch_swq_value13_unused(i), 1.71f},
      {&ch_nh4_to_no2_rate(i), 0.55f},        {&ch_no2_to_no3_rate(i), 1.1f},
      {&ch_orgn_to_nh4_rate(i), 0.21f},       {&ch_orgp_to_minp_rate(i), 0.35f}};
  for (const RateDefault& d : kinetic_defaults)
    if (*d.value <= 0.0f) *d.value = d.fallback;

  // Pesticide values at or below 1e-6.
  const RateDefault pesticide_defaults[] = {{&ch_pest_water_reaction_rate(i), 0.007f},
                                            {&ch_pest_volatilization_velocity(i), 0.01f},
                                            {&ch_pest_partition_coef(i), 0.0f},
                                            {&ch_pest_settling_velocity(i), 1.0f},
                                            {&ch_pest_resuspension_velocity(i), 0.002f},
                                            {&ch_pest_diffusion_velocity(i), 0.001f},
                                            {&ch_bed_pest_conc(i), 0.0f},
                                            {&ch_bed_pest_reaction_rate(i), 0.05f},
                                            {&ch_pest_burial_velocity(i), 0.002f},
                                            {&ch_bed_active_depth_m(i), 0.03f}};
  for (const RateDefault& d : pesticide_defaults)
    if (*d.value <= 0.000001f) *d.value = d.fallback;

  // Hourly routing takes the kinetic rates per hour; the unused values and
  // the pesticide values stay per day.
  if (uses_hourly_routing()) {
    float* const hourly[] = {
        &ch_algae_settling_rate(i), &ch_benthic_minp_source_rate(i), &ch_benthic_nh4_source_rate(i),
        &ch_orgn_settling_rate(i),  &ch_orgp_settling_rate(i),       &ch_cbod_decay_rate(i),
        &ch_reaeration_rate(i),     &ch_cbod_settling_rate(i),       &ch_sed_oxygen_demand_rate(i),
        &ch_nh4_to_no2_rate(i),     &ch_no2_to_no3_rate(i),          &ch_orgn_to_nh4_rate(i),
        &ch_orgp_to_minp_rate(i)};
    for (float* v : hourly) *v /= 24.0f;
  }
  in.close();
}

}  // namespace molv
