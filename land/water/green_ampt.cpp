#include "land/water/green_ampt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "state/model_state.hpp"

namespace molv {

namespace {

// Days with this much step rain or less (mm) leave the soil surface alone.
constexpr float min_day_rain_mm = 0.1f;
// A day with more rain than this (mm) carries its final infiltration rate and
// a nearly saturated wetting front into the next rain day.
constexpr float carry_rain_mm = 12.0f;
// Moisture-deficit factor of a front that is close to saturation.
constexpr float saturated_deficit = 0.001f;
// Infiltration rate of a dry surface before the first step, mm/h.
constexpr float dry_start_rate_mm_h = 2000.0f;
// Share of the porosity that the wetting front fills.
constexpr float front_fill_share = 0.95f;
// Convergence and length limit of the substitution for the ponded step.
constexpr float substitution_tolerance_mm = 0.001f;
constexpr int32_t max_substitutions = 1000;

}  // namespace

float green_ampt_effective_conductivity_mm_h(float ksat_mm_h, float curve_number) {
  const float k1 = std::max(0.0f, ksat_mm_h);
  const float ke =
      56.82f * std::pow(k1, 0.286f) / (1.0f + 0.051f * std::exp(0.062f * curve_number)) - 2.0f;
  return ke <= 0.0f ? 0.001f : ke;
}

float green_ampt_ponded_infiltration_mm(float start_mm, float step_conductivity_mm,
                                        float suction_term_mm) {
  const float base = start_mm + suction_term_mm;
  float previous = step_conductivity_mm;
  float next = previous;
  for (int32_t i = 0; i < max_substitutions; ++i) {
    const float guess = std::max(previous + suction_term_mm, 1.0e-6f);
    next = start_mm + step_conductivity_mm +
           (base > 0.0f ? suction_term_mm * std::log(guess / base) : 0.0f);
    if (std::fabs(next - previous) <= substitution_tolerance_mm) break;
    previous = next;
  }
  return next;
}

void compute_green_ampt_runoff() {
  const int32_t h = cur_hru;
  const int32_t n = std::min(steps_per_day, day_subdaily_precip_mm.extent(1) - 1);
  if (n < 1 || subdaily_step_min <= 0) return;
  float day_rain = 0.0f;
  for (int32_t i = 1; i <= n + 1; ++i) day_rain += day_subdaily_precip_mm(i);
  if (day_rain <= min_day_rain_mm) return;

  const float ke = green_ampt_effective_conductivity_mm_h(sol_ksat_mm_h(1, h), hru_daily_cn(h));
  float rate;
  float deficit;
  if (hru_ga_carry_flag(h) == 1) {
    hru_ga_carry_flag(h) = 0;
    rate = hru_ga_carry_rate_mmh(h);
    hru_ga_carry_rate_mmh(h) = 0.0f;
    deficit = saturated_deficit;
  } else {
    rate = dry_start_rate_mm_h;
    const float fc = hru_sw_fc_mm(h);
    float sw = hru_sw_mm(h);
    if (sw >= fc) sw = 0.999f * fc;
    deficit = fc > 0.0f ? 1.0f - sw / fc : saturated_deficit;
  }
  const float suction = deficit * sol_porosity(1, h) * front_fill_share * hru_ga_suction_mm(h);
  const float step_h = static_cast<float>(subdaily_step_min) / 60.0f;
  const float step_conductivity = ke * step_h;

  float rain_sum = 0.0f;
  float infiltrated = 0.0f;
  float runoff_sum = 0.0f;
  float last_step_rate = rate;
  for (int32_t k = 0; k < n; ++k) {
    const float depth = day_subdaily_precip_mm(k + 2);
    const float intensity = depth / step_h;
    rain_sum += depth;
    if (k == n - 1) last_step_rate = rate;
    if (intensity <= rate) {
      infiltrated += intensity * step_h;
      if (!(runoff_sum > 0.0f)) runoff_sum = 0.0f;
    } else {
      infiltrated = green_ampt_ponded_infiltration_mm(infiltrated, step_conductivity, suction);
      const float cumulative_runoff = rain_sum - infiltrated;
      const float step_runoff = std::max(0.0f, cumulative_runoff - runoff_sum);
      runoff_sum = cumulative_runoff;
      hru_surq_gen_mm(h) += step_runoff;
      const int32_t hour = std::clamp(
          static_cast<int32_t>(std::ceil(static_cast<float>((k + 1) * subdaily_step_min) / 60.0f)),
          1, 24);
      day_hourly_surq_mm(hour) += step_runoff;
    }
    rate = ke * (1.0f + suction / (infiltrated + 1.0e-6f));
  }
  if (day_rain > carry_rain_mm) {
    hru_ga_carry_flag(h) = 1;
    hru_ga_carry_rate_mmh(h) = last_step_rate;
  }
}

}  // namespace molv
