/*
 * Turns one HRU's rain, snowmelt and run-on of a day into generated runoff, lagged runoff, a peak
 * rate and tributary losses, and calls the erosion routines with them. simulate_surface_hydrology
 * runs the steps; they hand results on through the shared state of cur_hru (day_precip_eff_mm,
 * hru_surq_gen_mm, day_surq_mm, peak_flow_rate_m3s), so their order matters. The equations stand
 * in functions that work on their arguments alone, and the compute functions without arguments
 * load and store the state around them. What the lag holds back stays in hru_surf_lag_store for
 * later days.
 */
#include "land/water/surface_runoff.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/units.hpp"
#include "land/water/canopy_snow.hpp"
#include "land/water/erosion.hpp"
#include "land/water/green_ampt.hpp"
#include "land/water/soil_water.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Retention (mm) below which the daily curve number is not raised further.
constexpr float min_retention_mm = 3.0f;
// Initial abstraction and its complement of the curve-number equation, as
// shares of the retention.
constexpr float initial_abstraction_share = 0.2f;
constexpr float abstraction_complement = 0.8f;
// 0.2 and 0.8 x the retention of curve number 98, mm.
constexpr float cn98_initial_abstraction_mm = 1.0367371f;
constexpr float cn98_complement_mm = 4.1469483f;
// Lower bound of the half-hour rain fraction's triangular draw.
constexpr float min_halfhour_fraction = 0.02083f;
// Element of random_stream_order naming the half-hour rain stream.
constexpr int32_t halfhour_rain_stream = 6;
// Floor of the surface lag store plus today's runoff, mm.
constexpr float lag_store_floor_mm = 1.0e-6f;
// Row of the surface lag store holding the water.
constexpr int32_t lag_water_row = 1;
// Row of the channel tables holding the tributary channel.
constexpr int32_t tributary_row = 1;
// Mode argument of the sediment routines that selects the current HRU.
constexpr int32_t current_hru_mode = 0;

bool has_current_plant(int32_t h) {
  const int32_t year = hru_rotation_year(h);
  const int32_t crop = hru_crop_index(h);
  // Both indices are checked before the table is read; one outside it counts as no plant.
  if (year < 1 || year > sched_plant_id.extent(1) || crop < 1 || crop > sched_plant_id.extent(2))
    return false;
  return sched_plant_id(year, crop, h) > 0;
}

// Spreads a depth evenly over the day's hourly and sub-daily step depths.
void spread_over_subdaily_depths(float depth_mm) {
  if (steps_per_day <= 0) return;
  const float per_hour = depth_mm / units::hours_per_day;
  for (int32_t k = 1; k <= 24; ++k) day_hourly_precip_mm(k) += per_hour;
  const float per_step = depth_mm / static_cast<float>(steps_per_day);
  // The day's steps sit in elements 2 to steps_per_day + 1, so element 1 gets nothing. With 48
  // steps, 12 mm adds 0.25 mm to each step and 0.5 mm to each hour.
  const int32_t last = std::min(steps_per_day + 1, day_subdaily_precip_mm.extent(1));
  for (int32_t i = 2; i <= last; ++i) day_subdaily_precip_mm(i) += per_step;
}

}  // namespace

float soil_water_retention_mm(float sw_mm, float retention_max_mm, float w1, float w2) {
  // The clamp keeps the exponential finite for extreme shape parameters.
  float x = std::clamp(w1 - w2 * sw_mm, -20.0f, 20.0f);
  const float denominator = sw_mm + std::exp(x);
  if (!(denominator > 0.001f)) return 0.0f;
  return retention_max_mm * (1.0f - sw_mm / denominator);
}

float curve_number_runoff_mm(float precip_mm, float curve_number) {
  if (!(curve_number > 0.0f)) return 0.0f;
  const float s = 25400.0f / curve_number - 254.0f;
  const float excess = precip_mm - initial_abstraction_share * s;
  // Without this test, squaring a negative excess would give runoff for rain below the initial
  // abstraction. Curve number 80 gives s = 63.5 mm, so 50 mm of rain leaves an excess of 37.3 mm
  // and runs off 13.8 mm.
  if (!(excess > 0.0f)) return 0.0f;
  return excess * excess / (precip_mm + abstraction_complement * s);
}

// Weights the two runoffs by area share. For 20 mm of rain q98 is 14.9 mm; with 2 mm of pervious
// runoff and a share of 0.3 the result is 1.4 + 4.5 = 5.9 mm.
float urban_runoff_mm(float pervious_runoff_mm, float precip_mm, float conn_imperv_frac) {
  float q98 = 0.0f;
  if (precip_mm > cn98_initial_abstraction_mm) {
    const float excess = precip_mm - cn98_initial_abstraction_mm;
    q98 = excess * excess / (precip_mm + cn98_complement_mm);
  }
  return (1.0f - conn_imperv_frac) * pervious_runoff_mm + conn_imperv_frac * q98;
}

float peak_rate_alpha(float halfhour_rain_frac, float conc_time_h) {
  const float remaining = 1.0f - halfhour_rain_frac;
  // The logarithm needs a positive remainder; a fraction of 1 or more gives the full peak. A
  // fraction of 0.5 with a concentration time of 1 h gives 1 - 0.25 = 0.75.
  if (!(remaining > 0.0f)) return 1.0f;
  float x = 2.0f * conc_time_h * std::log(remaining);
  return 1.0f - compute_clamped_exp(x);
}

float peak_runoff_rate_m3s(float alpha, float runoff_mm, float area_km2, float conc_time_h) {
  if (!(conc_time_h > 0.0f)) return 0.0f;
  // One mm on 1 km2 is 1000 m3, and spread over 3600 s that is 1 / 3.6 m3/s.
  return alpha * runoff_mm * area_km2 / (3.6f * conc_time_h);
}

TransmissionLoss tributary_transmission_loss(float conductivity_mm_h, float width_m,
                                             float length_km, float area_km2, float runoff_mm,
                                             float peak_m3s) {
  TransmissionLoss none{runoff_mm, 0.0f, peak_m3s, 0.0f, 1.0f};
  if (!(conductivity_mm_h > 0.0f)) return none;
  // Result for a channel that takes up the whole runoff; the exits below return it wherever the
  // equation has no solution or leaves no flow.
  TransmissionLoss all{0.0f, runoff_mm, 0.0f, 0.0f, 0.0f};
  const float volume = runoff_mm * area_km2 * 1000.0f;
  if (!(volume > 0.0f) || !(peak_m3s > 0.0f)) return all;
  // Flow time in hours if the whole volume (m3) passed at the peak rate, at most a day: 20000 m3
  // at 4 m3/s last 1.39 h.
  const float duration = std::min(24.0f, volume / (peak_m3s * units::seconds_per_hour));
  all.duration_h = duration;
  const float a = 2.6466f * conductivity_mm_h * duration / volume;
  // From 1 upwards the logarithm below is undefined.
  if (a >= 1.0f) return all;
  const float b = -2.22f * std::log(1.0f - a);
  const float big_b = 1.0f - std::exp(-0.4905f * b);
  if (big_b <= 1.0e-20f) return all;
  const float z = -b * width_m * length_km;
  if (z < -30.0f) return all;
  const float e = std::exp(z);
  all.decay = e;
  const float va =
      big_b > 0.01f ? -0.2258f * conductivity_mm_h * duration * (1.0f - e) / big_b : 0.0f;
  // At this volume e * volume + va is zero or less, so nothing reaches the end of the channel.
  if (volume <= -va / e) return all;
  const float qn = std::max(0.0f, (e * volume + va) / (area_km2 * 1000.0f));
  if (qn == 0.0f) return all;
  const float peak = std::max(
      0.0f, e * peak_m3s + (va - (1.0f - e) * volume) / (duration * units::seconds_per_hour));
  const float loss = runoff_mm - qn;
  if (loss < 0.0f) return {runoff_mm, 0.0f, peak, duration, e};
  return {qn, loss, peak, duration, e};
}

void compute_daily_curve_number() {
  const int32_t h = cur_hru;
  const float sw = hru_sw_mm(h);
  const float smax = hru_retention_max_mm(h);
  float r;
  if (basin_cn_update_method <= 0) {
    r = soil_water_retention_mm(sw, smax, hru_retention_shape(1, h), hru_retention_shape(2, h));
  } else {
    r = std::max(min_retention_mm, hru_retention_et_mm(h));
  }
  // Frozen soil shrinks the retention and so raises the curve number. With smax 200, r 100 and a
  // coefficient of 0.001, r becomes 19 mm and the curve number 93 instead of 72.
  if (sol_tmp_c(2, h) <= 0.0f) r = smax * (1.0f - std::exp(-basin_frozen_soil_coef * r));
  // The 3 mm floor holds the curve number at or below 25400 / 257 = 98.8.
  hru_daily_cn(h) = 25400.0f / (std::max(min_retention_mm, r) + 254.0f);
  hru_sw_start_mm(h) = sw;
}

void compute_curve_number_runoff() {
  const int32_t h = cur_hru;
  const float p = day_precip_eff_mm;
  const float q = curve_number_runoff_mm(p, hru_daily_cn(h));
  // A zero result leaves hru_surq_gen_mm at the value it had on entry.
  if (q > 0.0f) hru_surq_gen_mm(h) = q;
  if (hru_urban_method(h) > 0) {
    const int32_t type = hru_urban_type(h);
    const float f = (type >= 1 && type <= urban_db_conn_imperv_frac.extent(1))
                        ? urban_db_conn_imperv_frac(type)
                        : 0.0f;
    hru_surq_gen_mm(h) = urban_runoff_mm(hru_surq_gen_mm(h), p, f);
  }
}

void compute_surface_runoff_volume() {
  if (rain_runoff_routing_option == routing_option::daily_curve_number) {
    compute_curve_number_runoff();
  } else {
    compute_green_ampt_runoff();
  }
}

// Releases the share c of stored plus new runoff and keeps the rest: 10 mm generated, 2 mm stored
// and c = 0.6 release 7.2 mm and store 4.8 mm. Hourly routing releases c / 24 of the store each
// hour and overwrites the generated hourly depths with the released ones, so a second call would
// lag them again.
void lag_surface_runoff() {
  const int32_t h = cur_hru;
  const float c = hru_surq_lag_frac(h);
  float s = hru_surf_lag_store(lag_water_row, h);
  if (uses_hourly_routing()) {
    float released = 0.0f;
    for (int32_t k = 1; k <= 24; ++k) {
      s = std::max(lag_store_floor_mm, s + day_hourly_surq_mm(k));
      const float out = c * s / units::hours_per_day;
      day_hourly_surq_mm(k) = out;
      s -= out;
      released += out;
    }
    hru_surf_lag_store(lag_water_row, h) = s;
    day_surq_mm = released;
  } else {
    const float t = std::max(lag_store_floor_mm, hru_surq_gen_mm(h) + s);
    day_surq_mm = c * t;
    hru_surf_lag_store(lag_water_row, h) = t - c * t;
  }
}

void compute_halfhour_rain_fraction() {
  const int32_t h = cur_hru;
  const bool subdaily_steps =
      uses_subdaily_rain() && subdaily_step_min > 0 && subdaily_step_min <= 30 && steps_per_day > 0;
  if (!subdaily_steps) {
    // Run-on is already part of the effective precipitation here, so it is taken out with the
    // snowmelt to leave rain alone.
    const float rain =
        std::max(0.0f, std::max(0.0f, day_precip_eff_mm - day_snowmelt_mm) - hru_runon_mm(h));
    float x = -125.0f / (rain + 5.0f);
    // The upper limit falls as rain grows: 0.993 at 20 mm, 0.632 at 120 mm.
    const float upper = 1.0f - compute_clamped_exp(x);
    const int32_t s = hru_subbasin(h);
    const int32_t m = std::clamp(cur_month, 1, 12);
    const float mean = (s >= 1 && s <= wgn_halfhour_rain_fraction.extent(2))
                           ? wgn_halfhour_rain_fraction(m, s)
                           : min_halfhour_fraction;
    if (basin_halfhour_rain_fixed_flag != 0) {
      day_halfhour_rain_frac = mean;
    } else {
      const int32_t stream =
          std::clamp(random_stream_order(halfhour_rain_stream), 1, hru_random_seeds.extent(1));
      day_halfhour_rain_frac =
          draw_triangular(min_halfhour_fraction, mean, upper, hru_random_seeds(stream, h));
    }
    return;
  }
  // Steps in half an hour, 3 for 10-minute steps; the loop below slides this window over the day
  // and keeps the largest sum.
  const int32_t window = 30 / subdaily_step_min;
  const int32_t n = steps_per_day;
  const int32_t last = std::min(n + 1, day_subdaily_precip_mm.extent(1));
  const float spread = (day_snowmelt_mm + hru_runon_mm(h)) / static_cast<float>(n);
  float largest = 0.0f;
  for (int32_t start = 1; start + window - 1 <= last; ++start) {
    float sum = 0.0f;
    for (int32_t i = start; i < start + window; ++i)
      sum += std::max(0.0f, day_subdaily_precip_mm(i) - spread);
    largest = std::max(largest, sum);
  }
  // The cap of 0.99 keeps the logarithm in peak_rate_alpha finite.
  day_halfhour_rain_frac =
      hru_precip(h) > 0.01f ? std::min(0.99f, largest / hru_precip(h)) : min_halfhour_fraction;
}

void compute_peak_runoff_rate() {
  const int32_t h = cur_hru;
  const float alpha = peak_rate_alpha(day_halfhour_rain_frac, hru_conc_time_h(h));
  peak_flow_rate_m3s =
      peak_runoff_rate_m3s(alpha, day_surq_mm, hru_area_km2(h), hru_conc_time_h(h));
}

void compute_tributary_transmission_loss() {
  const int32_t h = cur_hru;
  const int32_t s = hru_subbasin(h);
  if (s < 1 || s > ch_conductivity_mm_h.extent(2)) return;
  if (!(ch_conductivity_mm_h(tributary_row, s) > 0.0f)) return;
  const TransmissionLoss t = tributary_transmission_loss(
      ch_conductivity_mm_h(tributary_row, s), ch_width_m(tributary_row, s), hru_trib_length_km(h),
      hru_area_km2(h), day_surq_mm, peak_flow_rate_m3s);
  day_surq_mm = t.runoff_mm;
  day_tloss_mm = t.loss_mm;
  peak_flow_rate_m3s = t.peak_m3s;
}

void simulate_surface_hydrology() {
  const int32_t h = cur_hru;
  if (has_current_plant(h)) compute_canopy_interception();
  simulate_snowpack();
  if (basin_crack_flow_flag == 1) compute_soil_crack_volume();
  // Run-on joins only after the interception and snowpack calls, but before the curve number and
  // runoff steps that need the full depth.
  day_precip_eff_mm += hru_runon_mm(h);
  spread_over_subdaily_depths(hru_runon_mm(h));
  compute_daily_curve_number();
  if (day_precip_eff_mm > 0.0f) {
    compute_surface_runoff_volume();
    if (hru_surq_gen_mm(h) > 0.0f && basin_crack_flow_flag == 1) reduce_runoff_by_crack_flow();
  }
  // Irrigation water that runs off joins the generated runoff; in hourly
  // routing it is spread over the day's hours before the lag.
  const float irrigation_runoff = hru_irr_runoff_mm(h);
  hru_surq_gen_mm(h) += irrigation_runoff;
  hru_irr_runoff_mm(h) = 0.0f;
  if (uses_hourly_routing() && irrigation_runoff != 0.0f) {
    const float per_hour = irrigation_runoff / units::hours_per_day;
    for (int32_t k = 1; k <= 24; ++k) day_hourly_surq_mm(k) += per_hour;
  }
  // Runs on dry days too, so that water stored earlier still drains.
  lag_surface_runoff();
  if (day_precip_eff_mm > 0.01f) compute_halfhour_rain_fraction();
  if (day_surq_mm > 1.0e-4f) {
    compute_peak_runoff_rate();
    if (day_surq_mm > 1.0e-4f && peak_flow_rate_m3s > 0.0f) {
      // Needs the peak rate of the lagged runoff and lowers both, so the erosion index comes after
      // it.
      compute_tributary_transmission_loss();
      compute_rainfall_erosion_index();
    }
  }
  // Tests the generated runoff, not the lagged one.
  if (hru_surq_gen_mm(h) > 1.0e-6f && peak_flow_rate_m3s > 1.0e-6f) {
    compute_musle_sediment_yield(current_hru_mode);
  }
  day_surq_mm = std::max(0.0f, day_surq_mm);
}

}  // namespace molv
