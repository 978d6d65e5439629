// Times of concentration (overland flow plus tributary channel flow, by
// Manning's equation in the kinematic form of the rational method), the
// daily release fractions of the lag stores, the bank storage of each
// subbasin's reach and the triangular unit hydrographs of sub-daily runs.
#include "input/travel_times.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/input_error.hpp"
#include "common/reach_rating.hpp"
#include "common/text_format.hpp"
#include "input/soil_file.hpp"
#include "input/tile_drain.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

std::string value_text(const float& v) {
  char buf[40];
  const int32_t n = format_real_shortest(buf, v);
  return std::string(buf, static_cast<std::size_t>(n));
}

// The files whose values failed are no longer open here; the messages name
// them by the object they describe. The subbasin reader refuses its values
// where they are written (a negative tributary length, no tributary channel
// beside an HRU without overland roughness) and gives the area, the
// tributary slope and Manning n their defaults and bounds, so the subbasin
// checks below guard the arithmetic only.
[[noreturn]] void raise_hru_error(const int32_t& j, const float& value, const std::string& detail) {
  raise_input_error("HRU general file of HRU " + std::to_string(j), 0, value_text(value), detail);
}
[[noreturn]] void raise_subbasin_error(const int32_t& i, const float& value,
                                       const std::string& detail) {
  raise_input_error("subbasin file of subbasin " + std::to_string(i), 0, value_text(value), detail);
}

// Largest saturated conductivity (mm/h) of the layers of HRU j; 0 when it
// has no layer with a positive one.
float largest_layer_conductivity(const int32_t& j) {
  const int32_t layers = std::min(hru_soil_layer_count(j), sol_ksat_mm_h.extent(1));
  float k_max = 0.0f;
  for (int32_t k = 1; k <= layers; ++k) k_max = std::max(k_max, sol_ksat_mm_h(k, j));
  return k_max;
}

// Channel factors of subbasin i's tributary: Manning n^0.75 and
// slope^0.375, and its area (km2).
struct TributaryChannel {
  float n_factor;
  float slope_factor;
  float subbasin_area_km2;
};
TributaryChannel tributary_channel(const int32_t& i) {
  const float area = basin_area_km2 * sub_watershed_fraction(i);
  if (!(area > 0.0f)) raise_subbasin_error(i, area, "the subbasin has no area (km2)");
  if (!(ch_slope(1, i) > 0.0f))
    raise_subbasin_error(i, ch_slope(1, i), "the tributary channel slope must be greater than 0");
  if (ch_manning_n(1, i) < 0.0f)
    raise_subbasin_error(i, ch_manning_n(1, i), "the tributary channel Manning n is negative");
  return {std::pow(ch_manning_n(1, i), 0.75f), std::pow(ch_slope(1, i), 0.375f), area};
}

// Travel times and release fractions of HRU j in subbasin i; the subbasin's
// time of concentration is rewritten by each of its HRUs in turn.
void init_hru_travel_times(const int32_t& j, const int32_t& i) {
  if (hru_overland_n(j) < 0.0f)
    raise_hru_error(j, hru_overland_n(j), "the overland Manning n is negative");
  if (!(hru_slope(j) > 0.0f)) raise_hru_error(j, hru_slope(j), "the slope must be greater than 0");
  const float t_overland = 0.0556f * std::pow(hru_slope_length_m(j) * hru_overland_n(j), 0.6f) /
                           std::pow(hru_slope(j), 0.3f);
  hru_overland_time_h(j) = t_overland;

  const TributaryChannel trib = tributary_channel(i);
  const float sub_length_km = hru_trib_length_km(j);
  const float t_sub_channel = 0.62f * sub_length_km * trib.n_factor /
                              (std::pow(trib.subbasin_area_km2, 0.125f) * trib.slope_factor);
  sub_conc_time_h(i) = t_overland + t_sub_channel;

  // The HRU's share of the tributary, over the HRU's own area.
  hru_trib_length_km(j) = sub_length_km * hru_watershed_fraction(j) / sub_watershed_fraction(i);
  const float hru_area = basin_area_km2 * hru_watershed_fraction(j);
  const float t_channel = hru_area > 0.0f ? 0.62f * hru_trib_length_km(j) * trib.n_factor /
                                                (std::pow(hru_area, 0.125f) * trib.slope_factor)
                                          : 0.0f;
  hru_conc_time_h(j) = t_overland + t_channel;
  if (!(hru_conc_time_h(j) > 0.0f))
    raise_hru_error(j, hru_overland_n(j),
                    "overland Manning n and tributary channel give a time of concentration of 0");

  hru_sub_tc_ratio(j) = sub_conc_time_h(i) > 0.0f
                            ? std::min(0.95f, std::sqrt(hru_conc_time_h(j) / sub_conc_time_h(i)))
                            : 0.95f;

  hru_surq_lag_frac(j) =
      special_project_code == 2 ? 1.0f : 1.0f - std::exp(-basin_surf_lag_coef / hru_conc_time_h(j));

  // Lateral flow: the travel time in days given in the HRU file, else the
  // time to cross the lateral slope length at the largest conductivity.
  float lateral_days = hru_lateral_lag_coef(j);
  if (lateral_days <= 0.0f) {
    const float k_max = largest_layer_conductivity(j);
    if (k_max <= 0.0f)
      raise_input_error(soil_file_name_of_hru(j), 0, value_text(k_max),
                        "no soil layer has a saturated conductivity above 0, so the lateral flow "
                        "travel time of HRU " +
                            std::to_string(j) + " cannot be derived");
    lateral_days = 10.4f * hru_lateral_slope_length_m(j) / k_max;
  }
  hru_lateral_lag_coef(j) = lateral_days > 0.0f ? 1.0f - std::exp(-1.0f / lateral_days) : 1.0f;

  set_drain_lag_coef(j);

  // The reach of the subbasin, once, at its first HRU: its rating table and
  // the recession of its bank storage (the first HRU's baseflow recession
  // when the reach file gives none).
  if (j == sub_first_hru(i)) {
    if (ch_length_km(i) > 0.0f) compute_reach_rating_coefficients(i);
    if (ch_bank_alpha(i) <= 0.0f) ch_bank_alpha(i) = gw_alpha(j);
    ch_bank_recession_factor(i) = std::exp(-ch_bank_alpha(i));
  }
}

// Triangular unit hydrograph of subbasin i: hourly ordinates over a time
// base of 0.6 tc plus the basin's added hours (at most 48 h), peaking at
// 0.375 of it, summing to 1.
void init_unit_hydrograph(const int32_t& i) {
  const float time_base =
      std::min(48.0f, 0.6f * sub_conc_time_h(i) + (basin_uh_time_base_adj_h + 0.5f));
  const float time_to_peak = 0.375f * time_base;
  const int32_t max_ordinates = sub_uh_ordinates.extent(2);
  if (!(time_base > 0.0f)) {
    // A time base shortened to nothing: all of an hour's runoff leaves
    // within the hour.
    sub_uh_ordinate_count(i) = 1;
    sub_uh_ordinates(i, 1) = 1.0f;
    return;
  }
  const int32_t n = std::clamp(static_cast<int32_t>(time_base) + 1, 1, max_ordinates);
  sub_uh_ordinate_count(i) = n;

  float q_before = 0.0f;
  float sum = 0.0f;
  for (int32_t k = 1; k <= n; ++k) {
    const float t = static_cast<float>(k);
    float q = time_to_peak > t ? t / time_to_peak : (time_base - t) / (time_base - time_to_peak);
    q = std::max(q, 0.0f);
    sub_uh_ordinates(i, k) = (q_before + q) / 2.0f;
    sum += sub_uh_ordinates(i, k);
    q_before = q;
  }
  if (!(sum > 0.0f)) {
    sub_uh_ordinates(i, 1) = 1.0f;
    for (int32_t k = 2; k <= n; ++k) sub_uh_ordinates(i, k) = 0.0f;
    return;
  }
  for (int32_t k = 1; k <= n; ++k) sub_uh_ordinates(i, k) /= sum;
}

}  // namespace

void init_concentration_times() {
  const int32_t subbasin_slots = sub_conc_time_h.extent(1);
  for (int32_t j = 1; j <= num_hrus; ++j) {
    const int32_t i = hru_subbasin(j);
    if (i < 1 || i > subbasin_slots)
      raise_input_error("HRU general file of HRU " + std::to_string(j), 0, std::to_string(i),
                        "the HRU belongs to no subbasin of the subbasin tables");
    init_hru_travel_times(j, i);
  }

  if (uses_subdaily_rain()) {
    const int32_t subbasins = std::min(num_subbasins, subbasin_slots);
    for (int32_t i = 1; i <= subbasins; ++i) init_unit_hydrograph(i);
  }
}

}  // namespace molv
