// The basin parameter file, read line by line in a fixed order: titles,
// free-form values (the first value of a line, a label may follow), two
// 13-character file names and one integer in columns 1-4.
#include "control/basin_parameters.hpp"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "common/file_units.hpp"
#include "common/master_control_lines.hpp"
#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "control/database_records.hpp"
#include "control/watershed_water_quality.hpp"
#include "input/input_warning.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

namespace vr = value_range;

// The ranges of the file's values, by line. Most values of 0 or less (or
// of 1e-6 or less) take a default, so their fields take every value; a
// share among them is still held to 1.
constexpr ValueRange share_or_default{-FLT_MAX, 1.0f, "at most 1"};
constexpr ValueRange flag{0.0f, 1.0f, "0 or 1", true};
// A code or flag read as an integer whose every value has a meaning.
constexpr ValueRange muskingum_x{-FLT_MAX, 0.5f, "at most 0.5 (0 or less: 0.2)"};
constexpr ValueRange sediment_exponent{-FLT_MAX, 5.0f, "at most 5"};
// The two weights of the Muskingum storage constant (both 0 or less: 0.75
// and 0.25); a weight given beside a positive one is held to 0 or more
// once both are read (given_weight below).
constexpr ValueRange muskingum_weight{-FLT_MAX, FLT_MAX,
                                      "0 or more when the other weight is given"};
// The method codes: each names a routine, and no other value names one
// (a reach without an in-stream method would drop the N and P it receives).
// Their meanings stand in the fields' descriptions.
constexpr ValueRange pet_method_code = vr::code(0.0f, 3.0f, "a code from 0 to 3");
constexpr ValueRange routing_option_code = vr::code(0.0f, 3.0f, "a code from 0 to 3");
constexpr ValueRange channel_routing_code = vr::code(0.0f, 1.0f, "0 or 1");
constexpr ValueRange instream_method = vr::code(0.0f, 2.0f, "a code from 0 to 2");
// A curve-number method below 0 is taken as 0.
constexpr ValueRange cn_method_code{-FLT_MAX, 2.0f, "a code of at most 2", true};
// The routed pesticide: a record of the pesticide database, whose largest
// number is checked once the databases are counted (check_codes).
constexpr ValueRange routed_pesticide{0.0f, FLT_MAX,
                                      "0 or a pesticide number of the pesticide database", true};
constexpr ValueRange file_name = vr::text(
    "blank, or a file name of up to 13 characters, one the folder holds (capitals read as small "
    "letters, leading blanks dropped)");
constexpr FieldRange ranges[] = {
    // Thresholds of the air temperature: within what the air can be.
    free_form_field(4, "the snowfall temperature, deg C", vr::air_temperature),
    free_form_field(5, "the snow-melt base temperature, deg C", vr::air_temperature),
    free_form_field(6, "the melt factor on 21 June, mm/deg C/day (0 or less: 4.5)", vr::any),
    free_form_field(7, "the melt factor on 21 December, mm/deg C/day (0 or less: 4.5)", vr::any),
    free_form_field(8, "the snow-pack temperature lag factor (0 or less: 1)", share_or_default),
    free_form_field(9, "the snow water of complete cover, mm (0 or less: 1)", vr::any),
    free_form_field(10, "the fraction of that water at 50 % cover (0 or less: 0.5)",
                    share_or_default),
    free_form_field(11,
                    "the PET method (0: Priestley-Taylor, 1: Penman-Monteith, 2: Hargreaves, 3: "
                    "read from the PET file of line 12)",
                    pet_method_code),
    fixed_field(12, 1, 13,
                "the daily PET file (blank: none; its records read under PET method 3 only)",
                file_name),
    free_form_field(13, "the soil evaporation compensation factor", vr::fraction),
    free_form_field(14, "the plant uptake compensation factor", vr::fraction),
    free_form_field(15, "the leaf area index that stops evaporation (0 or less: 3)", vr::any),
    free_form_field(16,
                    "the initial soil water, a fraction of field capacity (0 or less: from the "
                    "annual rainfall)",
                    share_or_default),
    free_form_field(18,
                    "the rainfall, runoff and routing option (0: daily rain, curve number, "
                    "daily routing; 1: daily rain, Green & Ampt, daily routing; 2: sub-daily "
                    "rain, Green & Ampt, daily routing; 3: sub-daily rain, Green & Ampt, hourly "
                    "routing)",
                    routing_option_code),
    free_form_field(19, "the soil crack flow flag", flag),
    free_form_field(20, "the surface runoff lag coefficient (0 or less: 4)", vr::any),
    free_form_field(21, "the half-hour rainfall adjustment (0 or less: 1)", vr::any),
    free_form_field(22, "the peak-rate factor of channel sediment (0 or less: 1)", vr::any),
    free_form_field(23, "the linear sediment capacity coefficient (0 or less: 0.0001)", vr::any),
    // The sediment a stream carries grows at most with the fifth power of
    // its velocity (the total-load laws); a larger power overflows the
    // capacity of the fastest flows.
    free_form_field(24, "the sediment capacity exponent (0 or less: 1)", sediment_exponent),
    free_form_field(26, "the nitrate in rain, mg N/L (0 or less: 1)", vr::any),
    free_form_field(27, "the humus mineralisation rate (0 or less: 0.0003)", vr::any),
    free_form_field(28, "the nitrogen uptake distribution parameter (0 or less: 20)", vr::any),
    free_form_field(29, "the phosphorus uptake distribution parameter (0 or less: 20)", vr::any),
    free_form_field(30, "the nitrate percolation coefficient (0 or less: 0.2)", share_or_default),
    free_form_field(31, "the phosphorus percolation coefficient (0 or less: 10)", vr::any),
    free_form_field(32, "the phosphorus soil partitioning coefficient (0 or less: 175)", vr::any),
    free_form_field(33, "the phosphorus availability index (0 or less: 0.4)", share_or_default),
    free_form_field(34, "the residue decomposition coefficient (0 or less: 0.05)", vr::any),
    free_form_field(36, "the pesticide percolation coefficient (0 or less: 0.5)", share_or_default),
    free_form_field(38, "the subbasin algae and CBOD loadings flag", flag),
    free_form_field(40, "the die-off of persistent bacteria in soil solution, 1/day",
                    vr::non_negative),
    free_form_field(41, "the growth of persistent bacteria in soil solution, 1/day",
                    vr::non_negative),
    free_form_field(42, "the die-off of less persistent bacteria in soil solution, 1/day",
                    vr::non_negative),
    free_form_field(43, "the growth of less persistent bacteria in soil solution, 1/day",
                    vr::non_negative),
    free_form_field(44, "the die-off of persistent bacteria adsorbed to soil, 1/day",
                    vr::non_negative),
    free_form_field(45, "the growth of persistent bacteria adsorbed to soil, 1/day",
                    vr::non_negative),
    free_form_field(46, "the die-off of less persistent bacteria adsorbed to soil, 1/day",
                    vr::non_negative),
    free_form_field(47, "the growth of less persistent bacteria adsorbed to soil, 1/day",
                    vr::non_negative),
    free_form_field(48, "the bacteria soil partitioning coefficient (0 or less: 75)", vr::any),
    free_form_field(49, "the temperature factor of bacteria (0 or less: 1.07)", vr::any),
    free_form_field(50, "the fraction of persistent bacteria on foliage washed off", vr::fraction),
    free_form_field(51, "the fraction of less persistent bacteria on foliage washed off",
                    vr::fraction),
    free_form_field(52, "the die-off of persistent bacteria on foliage, 1/day", vr::non_negative),
    free_form_field(53, "the growth of persistent bacteria on foliage, 1/day", vr::non_negative),
    free_form_field(54, "the die-off of less persistent bacteria on foliage, 1/day",
                    vr::non_negative),
    free_form_field(55, "the growth of less persistent bacteria on foliage, 1/day",
                    vr::non_negative),
    fixed_field(56, 1, 4, "the fixed half-hour rainfall flag (not 0: fixed)",
                value_range::any_whole),
    free_form_field(58, "the channel routing method (0: variable storage, 1: Muskingum)",
                    channel_routing_code),
    free_form_field(59,
                    "the Muskingum weight of the bankfull travel time (both weights 0 or less: "
                    "0.75 and 0.25)",
                    muskingum_weight),
    free_form_field(60,
                    "the Muskingum weight of the low-flow travel time (both weights 0 or less: "
                    "0.75 and 0.25)",
                    muskingum_weight),
    free_form_field(61, "the Muskingum weighting factor X", muskingum_x),
    free_form_field(62, "the channel change flag", flag),
    free_form_field(63,
                    "the in-stream water-quality method (0: mixing only, 1: kinetics, 2: daily "
                    "kinetics with the stored water temperature, hourly routing running 1)",
                    instream_method),
    fixed_field(64, 1, 13,
                "the watershed water-quality file (blank: none, every value its default)",
                file_name),
    free_form_field(65, "the fraction of transmission losses to the deep aquifer", vr::fraction),
    // Open water evaporates at most a little more than the potential rate.
    free_form_field(66, "the reach evaporation coefficient (0 or less: 0.6)",
                    vr::evaporation_coefficient_or_default),
    free_form_field(67, "the routed pesticide (0: none)", routed_pesticide),
    free_form_field(68,
                    "the daily curve-number method (0 or below: from soil water, 1: from plant "
                    "evapotranspiration, 2: as 1, with tile, lateral and percolation terms and "
                    "a cap)",
                    cn_method_code),
    free_form_field(69, "the default curve-number coefficient (0 or less: 1)", vr::any),
    free_form_field(70, "the denitrification rate coefficient (0 or less: 1.4)", vr::any),
    free_form_field(71, "the soil-water threshold of denitrification (0 or less: 1.1)", vr::any),
    // A split of the bacteria applied with manure is a share of them.
    free_form_field(72, "the manure bacteria split factor (1e-6 or less: 0.15)", share_or_default),
    free_form_field(73, "the bacteria percolation coefficient (0 or less: 10)", vr::any),
    free_form_field(74, "the minimum daily loss of less persistent bacteria (negative: 0)",
                    vr::any),
    free_form_field(75, "the minimum daily loss of persistent bacteria (negative: 0)", vr::any),
    free_form_field(76, "the die-off of less persistent bacteria in streams, 1/day",
                    vr::non_negative),
    free_form_field(77, "the die-off of persistent bacteria in streams, 1/day", vr::non_negative),
    free_form_field(80, "the hours added to the unit-hydrograph time base", vr::any),
    free_form_field(81, "the default depth to an impervious layer, mm (1e-6 or less: 6000)",
                    vr::any),
    free_form_field(85, "the frozen-soil coefficient (0 or less: 0.000862)", vr::any),
    free_form_field(86, "the dormancy day-length threshold, h (negative: from the latitude)",
                    vr::any),
    free_form_field(87, "the cap of the daily retention parameter (0 or less: 1)", vr::any),
    free_form_field(88, "the nitrogen fixation coefficient (0 or less: 0.5)", vr::any),
    free_form_field(89, "the largest daily nitrogen fixation, kg/ha (0 or less: 20)", vr::any),
    free_form_field(90, "the default anion-exclusion fraction (1e-6 or less: 0.2)",
                    share_or_default),
    free_form_field(91,
                    "the default organic N content of eroded channel material, kg/kg (1e-6 or "
                    "less: none)",
                    share_or_default),
    free_form_field(92,
                    "the default organic P content of eroded channel material, kg/kg (1e-6 or "
                    "less: none)",
                    share_or_default),
    free_form_field(94, "the rain nitrate of subbasins given none, mg N/L (1e-6 or less: 0.2)",
                    vr::any),
    free_form_field(99, "the smallest daily residue decay rate (1e-6 or less: 0.01)", vr::any),
    free_form_field(100,
                    "the USLE cover factor method (0 or below: from the plant's least cover "
                    "factor and the residue cover, above 0: from the residue cover and the "
                    "canopy)",
                    value_range::any_whole),
    free_form_field(101, "the residue coefficient of the cover factor (1e-6 or less: 0.3)",
                    vr::any),
    free_form_field(102, "the velocity below which a reach neither deposits nor erodes, m/s",
                    vr::non_negative),
    free_form_field(103,
                    "the carbon model flag (0: off; 1: on, with the update of the tillage "
                    "factor of the layers each tillage or biological mixing reaches; any "
                    "other value: on, without that update)",
                    value_range::any_whole),
};
// A Muskingum weight given beside a positive one.
constexpr ValueRange given_weight{0.0f, FLT_MAX, muskingum_weight.allowed};
constexpr FieldRange bankfull_weight =
    free_form_field(59, "the Muskingum weight of the bankfull travel time", given_weight);
constexpr FieldRange low_flow_weight =
    free_form_field(60, "the Muskingum weight of the low-flow travel time", given_weight);

// The field of a line of the table.
constexpr const FieldRange& field_on(const int32_t& line) {
  for (const FieldRange& f : ranges)
    if (f.line == line) return f;
  return ranges[0];  // not reached: every value line has its field
}

// The values of the basin file that must agree. A pool of bacteria decays
// at its die-off less its growth: a growth above the die-off makes the pool
// multiply every day.
constexpr const char* bacteria_multiply =
    "the bacteria multiply every day (a net decay below 0) beyond the minimum daily loss";
constexpr ValueRelation relations[] = {
    {"the growth of persistent bacteria in soil solution at most their die-off", field_on(41),
     field_on(40), Agreement::at_most, "should be at most", "", bacteria_multiply},
    {"the growth of less persistent bacteria in soil solution at most their die-off", field_on(43),
     field_on(42), Agreement::at_most, "should be at most", "", bacteria_multiply},
    {"the growth of persistent bacteria adsorbed to soil at most their die-off", field_on(45),
     field_on(44), Agreement::at_most, "should be at most", "", bacteria_multiply},
    {"the growth of less persistent bacteria adsorbed to soil at most their die-off", field_on(47),
     field_on(46), Agreement::at_most, "should be at most", "", bacteria_multiply},
    {"the growth of persistent bacteria on foliage at most their die-off", field_on(53),
     field_on(52), Agreement::at_most, "should be at most", "", bacteria_multiply},
    {"the growth of less persistent bacteria on foliage at most their die-off", field_on(55),
     field_on(54), Agreement::at_most, "should be at most", "", bacteria_multiply},
};

void check_bacteria_rates(const TextInput& file) {
  const float* const growth_and_die_off[][2] = {
      {&basin_bactp_soln_growth, &basin_bactp_soln_die_off},
      {&basin_bactlp_soln_growth, &basin_bactlp_soln_die_off},
      {&basin_bactp_sorbed_growth, &basin_bactp_sorbed_die_off},
      {&basin_bactlp_sorbed_growth, &basin_bactlp_sorbed_die_off},
      {&basin_bactp_foliage_growth, &basin_bactp_foliage_die_off},
      {&basin_bactlp_foliage_growth, &basin_bactlp_foliage_die_off},
  };
  static_assert(std::size(growth_and_die_off) == std::size(relations));
  for (std::size_t k = 0; k < std::size(relations); ++k)
    check_or_warn_relation(file.name(), relations[k], *growth_and_die_off[k][0],
                           *growth_and_die_off[k][1]);
}

// Reads the lines of the basin file one kind at a time. In the required
// part every read must succeed; in the optional part the end of the file
// ends the reading quietly and every later read does nothing.
class BasinLineReader {
 public:
  explicit BasinLineReader(TextInput& file) : file_(file) {}

  void begin_optional_part() { optional_ = true; }
  bool ended() const { return ended_; }
  // The file line of the value read last, for messages.
  int32_t line() const { return file_.line_number(); }

  void title() {
    if (ended_) return;
    settle(file_.try_skip_lines(1), true);
  }
  // A value of line `line`, held to its field's range when it was read.
  void value(float& v, const int32_t& line) {
    if (ended_) return;
    if (settle(file_.try_read_list(v), true))
      check_range(file_.name(), field_on(line), v, 1, file_.line_number());
  }
  void value(int32_t& v, const int32_t& line) {
    if (ended_) return;
    if (settle(file_.try_read_list(v), true))
      check_range(file_.name(), field_on(line), v, 1, file_.line_number());
  }
  // A value the model does not use: one that cannot be read is passed over.
  void unused_value() {
    if (ended_) return;
    float ignored = 0.0f;
    settle(file_.try_read_list(ignored), false);
  }
  void name(FixedText<13>& v) {
    static const Format name_field("(A13)");
    if (ended_) return;
    settle(file_.try_read_fixed(name_field, v), true);
  }
  void integer_in_columns_1_4(int32_t& v, const int32_t& line) {
    static const Format field("(I4)");
    if (ended_) return;
    if (settle(file_.try_read_fixed(field, v), true))
      check_range(file_.name(), field_on(line), v, 1, file_.line_number());
  }

 private:
  // True when the value was read.
  bool settle(const ReadStatus& status, const bool& value_used) {
    if (status == ReadStatus::ok) return true;
    if (status == ReadStatus::end_of_file && optional_) {
      ended_ = true;
      return false;
    }
    if (status == ReadStatus::bad_value && !value_used) return false;
    file_.require(status);
    return false;
  }

  TextInput& file_;
  bool optional_ = false;
  bool ended_ = false;
};

// The values of the optional part (lines 73 to 103) start from their
// initial values at every reading, so that a file that ends early gives the
// same values at start-up and at every rerun.
void clear_optional_values() {
  basin_bact_perc_coef = 0.0f;
  basin_bactlp_min_daily_loss = 0.0f;
  basin_bactp_min_daily_loss = 0.0f;
  basin_bactlp_stream_die_off = 0.0f;
  basin_bactp_stream_die_off = 0.0f;
  basin_uh_time_base_adj_h = 0.0f;
  basin_impervious_depth_mm = 0.0f;
  basin_frozen_soil_coef = 0.0f;
  basin_lat_threshold = -1.0f;  // not given: derived from each subbasin's latitude
  basin_retention_cap_factor = 0.0f;
  basin_n_fix_coef = 0.0f;
  basin_n_fix_max_kg_ha = 0.0f;
  basin_anion_excl_default = 0.0f;
  basin_rte_default_1 = 0.0f;
  basin_rte_default_2 = 0.0f;
  basin_rain_no3_conc_min = 0.0f;
  basin_min_residue_decay = 0.0f;
  basin_cfactor_method = 0;
  basin_residue_cover_coef = 0.0f;
  basin_reach_low_flow_limit = 0.0f;
  carbon_model_flag = 0;
}

// A value of zero or less (or of `threshold` or less) takes its default.
void default_if_not_above(float& v, const float& threshold, const float& fallback) {
  if (v <= threshold) v = fallback;
}
void default_if_not_positive(float& v, const float& fallback) {
  default_if_not_above(v, 0.0f, fallback);
}

// The lines of the checks made once the file is read.
struct CodeLines {
  int32_t muskingum_weights = 0;  // line of the second weight
};

// Lines 1 to 72, the required part.
void read_required_lines(BasinLineReader& r, float& soil_evap_comp, float& plant_uptake_comp,
                         int32_t& half_cover_line, int32_t& pet_file_line, int32_t& pest_line,
                         CodeLines& code_lines) {
  r.title();  // 1
  r.title();  // 2
  r.title();  // 3
  // Snow
  r.value(basin_snowfall_temp_c, 4);
  r.value(basin_snowmelt_base_temp_c, 5);
  r.value(basin_melt_factor_max, 6);
  r.value(basin_melt_factor_min, 7);
  r.value(basin_snowpack_temp_lag, 8);
  r.value(basin_snow_full_cover_mm, 9);
  r.value(basin_snow_half_cover_frac, 10);
  half_cover_line = r.line();
  // Evapotranspiration and initial soil water
  r.value(basin_pet_method, 11);
  r.name(pet_file_name);  // 12
  pet_file_line = r.line();
  r.value(soil_evap_comp, 13);
  r.value(plant_uptake_comp, 14);
  r.value(basin_evap_lai_threshold, 15);
  r.value(basin_init_soil_water_frac, 16);
  r.title();  // 17
  // Runoff and channel sediment
  r.value(rain_runoff_routing_option, 18);
  r.value(basin_crack_flow_flag, 19);
  r.value(basin_surf_lag_coef, 20);
  r.value(basin_halfhour_rain_adj, 21);
  r.value(basin_peak_rate_factor, 22);
  r.value(basin_sed_capacity_coef, 23);
  r.value(basin_sed_capacity_exp, 24);
  r.title();  // 25
  // Soil nutrients
  r.value(basin_rain_no3_conc, 26);
  r.value(basin_humus_min_rate, 27);
  r.value(basin_n_uptake_dist, 28);
  r.value(basin_p_uptake_dist, 29);
  r.value(basin_no3_perc_coef, 30);
  r.value(basin_p_perc_coef, 31);
  r.value(basin_p_soil_partition, 32);
  r.value(basin_p_availability_index, 33);
  r.value(basin_residue_decomp_coef, 34);
  r.title();  // 35
  // Pesticides, algae and CBOD
  r.value(basin_pest_perc_coef, 36);
  r.title();  // 37
  r.value(basin_algae_cbod_loading_flag, 38);
  r.title();  // 39
  // Bacteria: p persistent, lp less persistent
  r.value(basin_bactp_soln_die_off, 40);
  r.value(basin_bactp_soln_growth, 41);
  r.value(basin_bactlp_soln_die_off, 42);
  r.value(basin_bactlp_soln_growth, 43);
  r.value(basin_bactp_sorbed_die_off, 44);
  r.value(basin_bactp_sorbed_growth, 45);
  r.value(basin_bactlp_sorbed_die_off, 46);
  r.value(basin_bactlp_sorbed_growth, 47);
  r.value(basin_bact_soil_partition, 48);
  r.value(basin_bact_temp_theta, 49);
  r.value(basin_bactp_washoff_frac, 50);
  r.value(basin_bactlp_washoff_frac, 51);
  r.value(basin_bactp_foliage_die_off, 52);
  r.value(basin_bactp_foliage_growth, 53);
  r.value(basin_bactlp_foliage_die_off, 54);
  r.value(basin_bactlp_foliage_growth, 55);
  r.integer_in_columns_1_4(basin_halfhour_rain_fixed_flag, 56);
  r.title();  // 57
  // Channel routing
  r.value(basin_channel_routing_method, 58);
  r.value(basin_msk_k_weight_bankfull, 59);
  r.value(basin_msk_k_weight_low_flow, 60);
  code_lines.muskingum_weights = r.line();
  r.value(basin_muskingum_x, 61);
  r.value(basin_channel_change_flag, 62);
  r.value(basin_instream_kinetics_flag, 63);
  r.name(basin_wq_file_name);  // 64
  r.value(basin_trans_loss_deep_fraction, 65);
  r.value(basin_reach_evap_coef, 66);
  r.value(basin_routed_pest, 67);
  pest_line = r.line();
  // Curve number, denitrification and manure bacteria
  r.value(basin_cn_update_method, 68);
  r.value(basin_cn_coef_default, 69);
  r.value(basin_denit_rate_coef, 70);
  r.value(basin_denit_sw_threshold, 71);
  r.value(basin_manure_bact_factor, 72);
}

// Lines 73 to 103, the optional part.
void read_optional_lines(BasinLineReader& r) {
  r.begin_optional_part();
  r.value(basin_bact_perc_coef, 73);
  r.value(basin_bactlp_min_daily_loss, 74);
  r.value(basin_bactp_min_daily_loss, 75);
  r.value(basin_bactlp_stream_die_off, 76);
  r.value(basin_bactp_stream_die_off, 77);
  r.unused_value();  // 78: lp die-off in reservoirs
  r.unused_value();  // 79: p die-off in reservoirs
  r.value(basin_uh_time_base_adj_h, 80);
  r.value(basin_impervious_depth_mm, 81);
  r.unused_value();  // 82
  r.unused_value();  // 83
  r.unused_value();  // 84
  r.value(basin_frozen_soil_coef, 85);
  r.value(basin_lat_threshold, 86);
  r.value(basin_retention_cap_factor, 87);
  r.value(basin_n_fix_coef, 88);
  r.value(basin_n_fix_max_kg_ha, 89);
  r.value(basin_anion_excl_default, 90);
  r.value(basin_rte_default_1, 91);
  r.value(basin_rte_default_2, 92);
  r.unused_value();  // 93
  r.value(basin_rain_no3_conc_min, 94);
  r.unused_value();  // 95-98: basin in-stream rates; each reach has its own
  r.unused_value();
  r.unused_value();
  r.unused_value();
  r.value(basin_min_residue_decay, 99);
  r.value(basin_cfactor_method, 100);
  r.value(basin_residue_cover_coef, 101);
  r.value(basin_reach_low_flow_limit, 102);
  r.value(carbon_model_flag, 103);
}

// Every value of zero or less (or of 1e-6 or less) that has a default takes
// it; the lower limits of the bacteria losses and the cover-factor method.
void apply_defaults() {
  default_if_not_positive(basin_melt_factor_max, 4.5f);
  default_if_not_positive(basin_melt_factor_min, 4.5f);
  default_if_not_positive(basin_snowpack_temp_lag, 1.0f);
  default_if_not_positive(basin_snow_full_cover_mm, 1.0f);
  default_if_not_positive(basin_snow_half_cover_frac, 0.5f);
  default_if_not_positive(basin_evap_lai_threshold, 3.0f);
  default_if_not_positive(basin_surf_lag_coef, 4.0f);
  default_if_not_positive(basin_halfhour_rain_adj, 1.0f);
  default_if_not_positive(basin_peak_rate_factor, 1.0f);
  default_if_not_positive(basin_sed_capacity_coef, 0.0001f);
  default_if_not_positive(basin_sed_capacity_exp, 1.0f);
  default_if_not_positive(basin_rain_no3_conc, 1.0f);
  default_if_not_positive(basin_humus_min_rate, 0.0003f);
  default_if_not_positive(basin_n_uptake_dist, 20.0f);
  default_if_not_positive(basin_p_uptake_dist, 20.0f);
  default_if_not_positive(basin_no3_perc_coef, 0.2f);
  default_if_not_positive(basin_p_perc_coef, 10.0f);
  default_if_not_positive(basin_p_soil_partition, 175.0f);
  default_if_not_positive(basin_p_availability_index, 0.4f);
  default_if_not_positive(basin_residue_decomp_coef, 0.05f);
  default_if_not_positive(basin_pest_perc_coef, 0.5f);
  default_if_not_positive(basin_bact_soil_partition, 75.0f);
  default_if_not_positive(basin_bact_temp_theta, 1.07f);
  // The two weights of the Muskingum storage constant go together: both
  // are replaced only when neither is given.
  if (basin_msk_k_weight_bankfull <= 0.0f && basin_msk_k_weight_low_flow <= 0.0f) {
    basin_msk_k_weight_bankfull = 0.75f;
    basin_msk_k_weight_low_flow = 0.25f;
  }
  default_if_not_positive(basin_muskingum_x, 0.2f);
  default_if_not_positive(basin_reach_evap_coef, 0.6f);
  default_if_not_positive(basin_cn_coef_default, 1.0f);
  default_if_not_positive(basin_denit_rate_coef, 1.4f);
  default_if_not_positive(basin_denit_sw_threshold, 1.1f);
  default_if_not_above(basin_manure_bact_factor, 0.000001f, 0.15f);
  default_if_not_positive(basin_bact_perc_coef, 10.0f);
  default_if_not_above(basin_impervious_depth_mm, 0.000001f, 6000.0f);
  default_if_not_positive(basin_frozen_soil_coef, 0.000862f);
  default_if_not_positive(basin_retention_cap_factor, 1.0f);
  default_if_not_positive(basin_n_fix_coef, 0.5f);
  default_if_not_positive(basin_n_fix_max_kg_ha, 20.0f);
  default_if_not_above(basin_anion_excl_default, 0.000001f, 0.2f);
  default_if_not_above(basin_rte_default_1, 0.000001f, 0.0f);
  default_if_not_above(basin_rte_default_2, 0.000001f, 0.0f);
  default_if_not_above(basin_rain_no3_conc_min, 0.000001f, 0.2f);
  default_if_not_above(basin_min_residue_decay, 0.000001f, 0.01f);
  default_if_not_above(basin_residue_cover_coef, 0.000001f, 0.3f);

  if (basin_bactlp_min_daily_loss < 0.0f) basin_bactlp_min_daily_loss = 0.0f;
  if (basin_bactp_min_daily_loss < 0.0f) basin_bactp_min_daily_loss = 0.0f;
  if (basin_cfactor_method < 0) basin_cfactor_method = 0;
  // A curve-number method below 0 is the soil-water method, as 0.
  if (basin_cn_update_method < 0) basin_cn_update_method = 0;
}

// The PET file of method 3, the Muskingum weights and the routed pesticide,
// which must lie within the pesticide database (the method codes are held
// to their fields' ranges as they are read).
void check_codes(const TextInput& file, const CodeLines& lines, const int32_t& pet_file_line,
                 const int32_t& pest_line) {
  if (basin_pet_method == 3 && pet_file_name.is_blank()) {
    raise_input_error(file.name(), pet_file_line, "",
                      "PET method 3 reads daily PET from a file, but no PET file is named");
  }
  // The storage constant weighs the two travel times by their shares of
  // the weights' sum, which must therefore be positive. Weights both left
  // out have taken their defaults; one given beside the other is not
  // negative.
  check_range(file.name(), bankfull_weight, basin_msk_k_weight_bankfull, 1,
              lines.muskingum_weights - 1);
  check_range(file.name(), low_flow_weight, basin_msk_k_weight_low_flow, 1,
              lines.muskingum_weights);
  if (!(basin_msk_k_weight_bankfull + basin_msk_k_weight_low_flow > 0.0f)) {
    raise_input_error(
        file.name(), lines.muskingum_weights,
        real_as_text(basin_msk_k_weight_bankfull) + " " + real_as_text(basin_msk_k_weight_low_flow),
        "the two Muskingum weights of the travel times must add up to more than 0");
  }
  if (basin_routed_pest > max_pest_db) {
    raise_input_error(file.name(), pest_line, std::to_string(basin_routed_pest),
                      std::string(field_on(67).what) + " must be " + field_on(67).range.allowed +
                          " (0 for none, ids 1 to " + std::to_string(max_pest_db) + ")");
  }
}

// The snow-cover curve passes through 50 % cover at the half-cover fraction
// and 95 % cover at 0.95 of the full-cover snow water.
void fit_snow_cover_curve(const TextInput& file, const int32_t& half_cover_line) {
  const float half_cover = 0.5f;
  const float near_full_cover = 0.95f;
  if (!can_fit_s_curve(half_cover, near_full_cover, basin_snow_half_cover_frac, near_full_cover)) {
    raise_input_error(file.name(), half_cover_line, real_as_text(basin_snow_half_cover_frac),
                      "snow water fraction of 50 % snow cover must differ from 0.95, the "
                      "fraction of 95 % cover: no snow-cover curve passes through both");
  }
  fit_s_curve(half_cover, near_full_cover, basin_snow_half_cover_frac, near_full_cover,
              basin_snow_cover_curve(1), basin_snow_cover_curve(2));
}

void form_derived_values() {
  basin_water_uptake_dist = 10.0f;
  basin_water_uptake_norm = 1.0f - std::exp(-basin_water_uptake_dist);
  basin_n_uptake_norm = 1.0f - std::exp(-basin_n_uptake_dist);
  basin_p_uptake_norm = 1.0f - std::exp(-basin_p_uptake_dist);

  basin_bactp_soln_net_decay = basin_bactp_soln_die_off - basin_bactp_soln_growth;
  basin_bactlp_soln_net_decay = basin_bactlp_soln_die_off - basin_bactlp_soln_growth;
  basin_bactp_sorbed_net_decay = basin_bactp_sorbed_die_off - basin_bactp_sorbed_growth;
  basin_bactlp_sorbed_net_decay = basin_bactlp_sorbed_die_off - basin_bactlp_sorbed_growth;
  basin_bactp_foliage_net_decay = basin_bactp_foliage_die_off - basin_bactp_foliage_growth;
  basin_bactlp_foliage_net_decay = basin_bactlp_foliage_die_off - basin_bactlp_foliage_growth;

  basin_active_humus_frac = 0.02f;
}

}  // namespace

std::span<const FieldRange> basin_parameter_ranges() { return ranges; }
std::span<const ValueRelation> basin_parameter_relations() { return relations; }

void read_basin_parameters() {
  if (!basin_file.is_open()) {
    raise_input_error("file.cio", cio_line::basin_file_name, basin_file_name.trimmed(),
                      "no basin parameter file named");
  }
  clear_optional_values();
  float soil_evap_comp = 0.0f;
  float plant_uptake_comp = 0.0f;
  int32_t half_cover_line = 0;
  int32_t pet_file_line = 0;
  int32_t pest_line = 0;
  CodeLines code_lines;

  BasinLineReader r(basin_file);
  read_required_lines(r, soil_evap_comp, plant_uptake_comp, half_cover_line, pet_file_line,
                      pest_line, code_lines);
  read_optional_lines(r);

  // The compensation factors are basin values that every HRU takes; an
  // HRU file with its own value replaces them later.
  hru_soil_evap_comp.fill(soil_evap_comp);
  hru_plant_uptake_comp.fill(plant_uptake_comp);

  apply_defaults();
  check_codes(basin_file, code_lines, pet_file_line, pest_line);
  fit_snow_cover_curve(basin_file, half_cover_line);

  lowercase_and_left_adjust(pet_file_name);
  lowercase_and_left_adjust(basin_wq_file_name);
  watershed_wq_file.open(basin_wq_file_name.trimmed(),
                         {basin_file.name(), basin_line::water_quality_file_name});

  check_bacteria_rates(basin_file);
  form_derived_values();
  basin_file.close();
}

}  // namespace molv
