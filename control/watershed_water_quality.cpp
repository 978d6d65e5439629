// The watershed water-quality file: a title line and one value per line,
// each line optional.
#include "control/watershed_water_quality.hpp"

#include <cstdint>
#include <span>

#include "common/value_range.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput watershed_wq_file;

namespace {

namespace vr = value_range;

// The ranges of the file's values, by line. Every value of 0 or less takes
// its default, so the fields take every value; the shares of algal biomass
// and of radiation and the preference for ammonium are held to 1.
constexpr ValueRange share_or_default{-FLT_MAX, 1.0f, "at most 1"};
constexpr FieldRange ranges[] = {
    free_form_field(2, "the light averaging option (not used)", vr::any),
    // The algal growth limitation: each code names a way of combining the
    // light, nitrogen and phosphorus factors; no other value names one (the
    // algae would never grow).
    free_form_field(3,
                    "the algal growth limitation option (0 or less: 2; 1: the product of the "
                    "light, nitrogen and phosphorus factors; 2: light times the least of the "
                    "nutrient factors; 3: light times the harmonic mean of the nutrient "
                    "factors)",
                    ValueRange{-FLT_MAX, 3.0f, "a code of at most 3", true}),
    free_form_field(4, "the chlorophyll-a to algal biomass ratio, ug/mg (0 or less: 50)", vr::any),
    free_form_field(5, "the nitrogen fraction of algal biomass (0 or less: 0.08)",
                    share_or_default),
    free_form_field(6, "the phosphorus fraction of algal biomass (0 or less: 0.015)",
                    share_or_default),
    free_form_field(7, "the oxygen produced per unit of algal growth (0 or less: 1.6)", vr::any),
    free_form_field(8, "the oxygen used per unit of algal respiration (0 or less: 2)", vr::any),
    free_form_field(9, "the oxygen used per unit of ammonia oxidised (0 or less: 3.5)", vr::any),
    free_form_field(10, "the oxygen used per unit of nitrite oxidised (0 or less: 1.07)", vr::any),
    free_form_field(11, "the largest specific algal growth rate, 1/day (0 or less: 2)", vr::any),
    free_form_field(12, "the algal respiration rate, 1/day (0 or less: 0.3)", vr::any),
    free_form_field(13, "the photosynthetically active fraction of radiation (0 or less: 0.3)",
                    share_or_default),
    free_form_field(14, "the light saturation coefficient (0 or less: 0.75)", vr::any),
    free_form_field(15, "the half-saturation constant of nitrogen, mg/L (0 or less: 0.02)",
                    vr::any),
    free_form_field(16, "the half-saturation constant of phosphorus, mg/L (0 or less: 0.025)",
                    vr::any),
    free_form_field(17, "the non-algal light extinction, 1/m (0 or less: 1)", vr::any),
    free_form_field(18, "the linear algal self-shading coefficient (0 or less: 0.03)", vr::any),
    free_form_field(19, "the non-linear algal self-shading coefficient (0 or less: 0.054)",
                    vr::any),
    free_form_field(20, "the algal preference for ammonium (0 or less: 0.5)", share_or_default),
    free_form_field(21, "a value of no use to the model (not used)", vr::any),
};

constexpr const FieldRange& field_on(const int32_t& line) {
  for (const FieldRange& f : ranges)
    if (f.line == line) return f;
  return ranges[0];  // not reached: every value line has its field
}

// Reads the file's values in order until its end; every read after the end
// does nothing.
class WaterQualityLineReader {
 public:
  explicit WaterQualityLineReader(TextInput& file) : file_(file), ended_(!file.is_open()) {}

  void title() {
    if (!ended_) settle(file_.try_skip_lines(1), true);
  }
  // A value of line `line`, held to its field's range when it was read.
  template <class T>
  void value(T& v, const int32_t& line) {
    if (!ended_ && settle(file_.try_read_list(v), true))
      check_range(file_.name(), field_on(line), v, 1, file_.line_number());
  }
  // A value the model does not use: one that cannot be read is passed over.
  template <class T>
  void unused_value(T& v) {
    if (!ended_) settle(file_.try_read_list(v), false);
  }

 private:
  // True when the value was read.
  bool settle(const ReadStatus& status, const bool& value_used) {
    if (status == ReadStatus::ok) return true;
    if (status == ReadStatus::end_of_file) {
      ended_ = true;
      return false;
    }
    if (value_used) file_.require(status);
    return false;
  }

  TextInput& file_;
  bool ended_;
};

void default_if_not_positive(float& v, const float& fallback) {
  if (v <= 0.0f) v = fallback;
}

void clear_values() {
  basin_wq_light_avg_option = 0;
  basin_wq_algal_growth_option = 0;
  for (float* v :
       {&basin_wq_chla_algae_ratio, &basin_wq_algae_n_frac, &basin_wq_algae_p_frac,
        &basin_wq_o2_per_algal_growth, &basin_wq_o2_per_algal_resp, &basin_wq_o2_per_nh3_oxid,
        &basin_wq_o2_per_no2_oxid, &basin_wq_algae_max_growth, &basin_wq_algae_resp_rate,
        &basin_wq_par_frac, &basin_wq_light_sat_coef, &basin_wq_n_half_sat, &basin_wq_p_half_sat,
        &basin_wq_nonalgal_extinction, &basin_wq_self_shade_linear, &basin_wq_self_shade_nonlinear,
        &basin_wq_algae_nh4_preference})
    *v = 0.0f;
}

}  // namespace

std::span<const FieldRange> watershed_water_quality_ranges() { return ranges; }

void read_watershed_water_quality_file() {
  // Every reading starts from zero, so the values the file does not reach
  // take their defaults at every reading.
  clear_values();

  WaterQualityLineReader r(watershed_wq_file);
  r.title();                                  // 1
  r.unused_value(basin_wq_light_avg_option);  // 2
  r.value(basin_wq_algal_growth_option, 3);
  r.value(basin_wq_chla_algae_ratio, 4);
  r.value(basin_wq_algae_n_frac, 5);
  r.value(basin_wq_algae_p_frac, 6);
  r.value(basin_wq_o2_per_algal_growth, 7);
  r.value(basin_wq_o2_per_algal_resp, 8);
  r.value(basin_wq_o2_per_nh3_oxid, 9);
  r.value(basin_wq_o2_per_no2_oxid, 10);
  r.value(basin_wq_algae_max_growth, 11);
  r.value(basin_wq_algae_resp_rate, 12);
  r.value(basin_wq_par_frac, 13);
  r.value(basin_wq_light_sat_coef, 14);
  r.value(basin_wq_n_half_sat, 15);
  r.value(basin_wq_p_half_sat, 16);
  r.value(basin_wq_nonalgal_extinction, 17);
  r.value(basin_wq_self_shade_linear, 18);
  r.value(basin_wq_self_shade_nonlinear, 19);
  r.value(basin_wq_algae_nh4_preference, 20);
  float line_21 = 0.0f;
  r.unused_value(line_21);  // 21
  watershed_wq_file.close();

  if (basin_wq_algal_growth_option <= 0) basin_wq_algal_growth_option = 2;
  default_if_not_positive(basin_wq_chla_algae_ratio, 50.0f);
  default_if_not_positive(basin_wq_algae_n_frac, 0.08f);
  default_if_not_positive(basin_wq_algae_p_frac, 0.015f);
  default_if_not_positive(basin_wq_o2_per_algal_growth, 1.6f);
  default_if_not_positive(basin_wq_o2_per_algal_resp, 2.0f);
  default_if_not_positive(basin_wq_o2_per_nh3_oxid, 3.5f);
  default_if_not_positive(basin_wq_o2_per_no2_oxid, 1.07f);
  default_if_not_positive(basin_wq_algae_max_growth, 2.0f);
  default_if_not_positive(basin_wq_algae_resp_rate, 0.3f);
  default_if_not_positive(basin_wq_par_frac, 0.3f);
  default_if_not_positive(basin_wq_light_sat_coef, 0.75f);
  default_if_not_positive(basin_wq_n_half_sat, 0.02f);
  default_if_not_positive(basin_wq_p_half_sat, 0.025f);
  default_if_not_positive(basin_wq_nonalgal_extinction, 1.0f);
  default_if_not_positive(basin_wq_self_shade_linear, 0.03f);
  default_if_not_positive(basin_wq_self_shade_nonlinear, 0.054f);
  default_if_not_positive(basin_wq_algae_nh4_preference, 0.5f);

  // The light saturation coefficient is stored converted (x 0.001 x 60)
  // to the units of the in-stream light function; at every reading, on the
  // value as read.
  basin_wq_light_sat_coef = basin_wq_light_sat_coef * 0.001f * 60.0f;

  // Hourly routing runs the kinetics per hour.
  if (uses_hourly_routing()) {
    basin_wq_algae_max_growth = basin_wq_algae_max_growth / 24.0f;
    basin_wq_algae_resp_rate = basin_wq_algae_resp_rate / 24.0f;
  }
}

}  // namespace molv
