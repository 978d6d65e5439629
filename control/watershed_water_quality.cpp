// The watershed water-quality file: a title line and one value per line,
// each line optional.
#include "control/watershed_water_quality.hpp"

#include <cstdint>

#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput watershed_wq_file;

namespace {

// Reads the file's values in order until its end; every read after the end
// does nothing.
class WaterQualityLineReader {
 public:
  explicit WaterQualityLineReader(TextInput& file) : file_(file), ended_(!file.is_open()) {}

  void title() {
    if (!ended_) settle(file_.try_skip_lines(1), true);
  }
  template <class T>
  void value(T& v) {
    if (!ended_) settle(file_.try_read_list(v), true);
  }
  // A value the model does not use: one that cannot be read is passed over.
  template <class T>
  void unused_value(T& v) {
    if (!ended_) settle(file_.try_read_list(v), false);
  }

 private:
  void settle(const ReadStatus& status, const bool& value_used) {
    if (status == ReadStatus::ok) return;
    if (status == ReadStatus::end_of_file) {
      ended_ = true;
      return;
    }
    if (!value_used) return;
    file_.require(status);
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

void read_watershed_water_quality_file() {
  // Every reading starts from zero, so the values the file does not reach
  // take their defaults at every reading.
  clear_values();

  WaterQualityLineReader r(watershed_wq_file);
  r.title();                                  // 1
  r.unused_value(basin_wq_light_avg_option);  // 2
  r.value(basin_wq_algal_growth_option);      // 3
  r.value(basin_wq_chla_algae_ratio);         // 4
  r.value(basin_wq_algae_n_frac);             // 5
  r.value(basin_wq_algae_p_frac);             // 6
  r.value(basin_wq_o2_per_algal_growth);      // 7
  r.value(basin_wq_o2_per_algal_resp);        // 8
  r.value(basin_wq_o2_per_nh3_oxid);          // 9
  r.value(basin_wq_o2_per_no2_oxid);          // 10
  r.value(basin_wq_algae_max_growth);         // 11
  r.value(basin_wq_algae_resp_rate);          // 12
  r.value(basin_wq_par_frac);                 // 13
  r.value(basin_wq_light_sat_coef);           // 14
  r.value(basin_wq_n_half_sat);               // 15
  r.value(basin_wq_p_half_sat);               // 16
  r.value(basin_wq_nonalgal_extinction);      // 17
  r.value(basin_wq_self_shade_linear);        // 18
  r.value(basin_wq_self_shade_nonlinear);     // 19
  r.value(basin_wq_algae_nh4_preference);     // 20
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
