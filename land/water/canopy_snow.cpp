#include "land/water/canopy_snow.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/units.hpp"
#include "land/water/elevation_bands.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Leaf area index below which a plant's canopy holds no water.
constexpr float min_max_lai = 0.001f;

// The canopy takes water from a depth up to its capacity; water above the
// capacity (a shrinking canopy) is released into the depth.
void intercept(float& depth_mm, float& canopy_mm, float capacity_mm) {
  const float x = depth_mm - capacity_mm + canopy_mm;
  if (x < 0.0f) {
    canopy_mm += depth_mm;
    depth_mm = 0.0f;
  } else {
    depth_mm = x;
    canopy_mm = capacity_mm;
  }
}

// Takes an amount out of a series of depths, the earliest first; a negative
// amount (water released by the canopy) joins the first depth.
void take_in_order(Array<float, 1>& depths, int32_t first, int32_t last, float amount_mm) {
  if (last < first) return;
  if (amount_mm < 0.0f) {
    depths(first) -= amount_mm;
    return;
  }
  for (int32_t i = first; i <= last && amount_mm > 0.0f; ++i) {
    const float taken = std::min(depths(i), amount_mm);
    depths(i) -= taken;
    amount_mm -= taken;
  }
}

int32_t last_step_position() {
  return std::min(steps_per_day + 1, day_subdaily_precip_mm.extent(1));
}

// Adds a depth spread evenly over the hours and the steps (none below 0).
void spread_change(float change_mm) {
  if (steps_per_day <= 0) return;
  const float per_hour = change_mm / units::hours_per_day;
  for (int32_t k = 1; k <= 24; ++k)
    day_hourly_precip_mm(k) = std::max(0.0f, day_hourly_precip_mm(k) + per_hour);
  const float per_step = change_mm / static_cast<float>(steps_per_day);
  for (int32_t i = 2; i <= last_step_position(); ++i)
    day_subdaily_precip_mm(i) = std::max(0.0f, day_subdaily_precip_mm(i) + per_step);
}

}  // namespace

float melt_factor_mm_c(int32_t day, float factor_jun, float factor_dec) {
  // The season term is the same for every HRU of the day: made once.
  if (day_melt_season_day != day || day_melt_season_term == 0.0f) {
    day_melt_season_day = day;
    day_melt_season_term = std::sin(static_cast<float>(day - 81) / 58.09f);
  }
  return 0.5f * (factor_jun + factor_dec + day_melt_season_term * (factor_jun - factor_dec));
}

float snowmelt_mm(float snow_mm, float pack_temp_c, float tmax_c, float melt_base_c,
                  float melt_factor, float full_cover_mm, float cover_c1, float cover_c2) {
  float melt = melt_factor * ((pack_temp_c + tmax_c) / 2.0f - melt_base_c);
  if (snow_mm < full_cover_mm && full_cover_mm > 0.0f) {
    const float x = snow_mm / full_cover_mm;
    melt *= x / (x + std::exp(cover_c1 - cover_c2 * x));
  }
  return std::min(snow_mm, std::max(0.0f, melt));
}

void compute_canopy_interception() {
  const int32_t h = cur_hru;
  const int32_t plant = sched_plant_id(hru_rotation_year(h), hru_crop_index(h), h);
  if (plant < 1 || plant > plant_db_max_lai.extent(1)) return;
  const float lmax = plant_db_max_lai(plant);
  if (lmax < min_max_lai) return;
  const float capacity = hru_canopy_water_max_mm(h) * hru_lai(h) / lmax;
  const float c0 = hru_canopy_water_mm(h);
  float c = c0;
  const int32_t last = last_step_position();
  if (uses_subdaily_rain()) {
    for (int32_t i = 2; i <= last; ++i) intercept(day_subdaily_precip_mm(i), c, capacity);
  } else {
    intercept(day_precip_eff_mm, c, capacity);
  }
  // What the canopy took (or released) leaves every form of the day's water:
  // the daily depth, the steps and the hours, and the elevation bands, so
  // that no later step sees it again.
  const float intake = c - c0;
  if (uses_subdaily_rain()) {
    day_precip_eff_mm = std::max(0.0f, day_precip_eff_mm - intake);
  } else if (steps_per_day > 0) {
    take_in_order(day_subdaily_precip_mm, 2, last, intake);
  }
  if (steps_per_day > 0 || uses_subdaily_rain()) take_in_order(day_hourly_precip_mm, 1, 24, intake);
  remove_from_band_precipitation(h, intake);
  hru_canopy_water_mm(h) = c;
}

void simulate_snowpack() {
  const int32_t h = cur_hru;
  const int32_t s = hru_subbasin(h);
  const float lag = basin_snowpack_temp_lag;
  const float full = basin_snow_full_cover_mm;
  const float c1 = basin_snow_cover_curve(1);
  const float c2 = basin_snow_cover_curve(2);
  const float factor = melt_factor_mm_c(cur_day, sub_melt_factor_jun(s), sub_melt_factor_dec(s));

  if (hru_uses_elevation_bands(h)) {
    float weight = 0.0f;
    float snow = 0.0f;
    float precip = 0.0f;
    float snowfall = 0.0f;
    float melted = 0.0f;
    for (int32_t b = 1; b <= max_elevation_bands; ++b) {
      const float w = sub_band_fraction(b, s);
      if (w < 0.0f) break;
      float& pack_t = hru_band_snow_temp_c(b, h);
      float& band_snow = hru_band_snow_mm(b, h);
      pack_t = (1.0f - lag) * pack_t + lag * hru_band_tavg_c(b, h);
      if (hru_band_tavg_c(b, h) < sub_snowfall_temp_c(s)) {
        band_snow += hru_band_precip_mm(b, h);
        snowfall += hru_band_precip_mm(b, h) * w;
      } else if (hru_band_tmax(b, h) > sub_snowmelt_temp_c(s)) {
        const float m = snowmelt_mm(band_snow, pack_t, hru_band_tmax(b, h), sub_snowmelt_temp_c(s),
                                    factor, full, c1, c2);
        band_snow -= m;
        melted += m * w;
      }
      snow += band_snow * w;
      precip += hru_band_precip_mm(b, h) * w;
      weight += w;
    }
    // Sums over the bands are means over the share of the subbasin they
    // cover, as the day's weather of the HRU is.
    if (weight > 0.0f) {
      snow /= weight;
      precip /= weight;
      snowfall /= weight;
      melted /= weight;
    }
    day_snowfall_mm = snowfall;
    day_snowmelt_mm = melted;
    day_precip_eff_mm = std::max(0.0f, precip + day_snowmelt_mm - day_snowfall_mm);
    hru_snow_mm(h) = snow;
    spread_change(day_snowmelt_mm - day_snowfall_mm);
    return;
  }

  hru_snow_temp_c(h) = (1.0f - lag) * hru_snow_temp_c(h) + lag * hru_tavg_c(h);
  if (hru_tavg_c(h) <= sub_snowfall_temp_c(s)) {
    day_snowfall_mm = day_precip_eff_mm;
    hru_snow_mm(h) += day_snowfall_mm;
    day_precip_eff_mm = 0.0f;
    day_hourly_precip_mm.fill(0.0f);
    day_subdaily_precip_mm.fill(0.0f);
  }
  if (hru_tmax(h) > sub_snowmelt_temp_c(s) && hru_snow_mm(h) > 0.0f) {
    const float m = snowmelt_mm(hru_snow_mm(h), hru_snow_temp_c(h), hru_tmax(h),
                                sub_snowmelt_temp_c(s), factor, full, c1, c2);
    hru_snow_mm(h) -= m;
    day_snowmelt_mm = m;
    day_precip_eff_mm = std::max(0.0f, day_precip_eff_mm + m);
    if (steps_per_day > 0) {
      const float per_hour = m / units::hours_per_day;
      for (int32_t k = 1; k <= 24; ++k) day_hourly_precip_mm(k) += per_hour;
      const float per_step = m / static_cast<float>(steps_per_day);
      for (int32_t i = 2; i <= last_step_position(); ++i) day_subdaily_precip_mm(i) += per_step;
    }
  } else {
    day_snowmelt_mm = 0.0f;
  }
}

}  // namespace molv
