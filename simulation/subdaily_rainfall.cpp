#include "simulation/subdaily_rainfall.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/random_streams.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Smallest maximum half-hour fraction of a storm (about 1/48: the rain
// spread evenly over the day).
constexpr float min_halfhour_fraction = 0.02083f;
// Peak time as a fraction of the storm duration: minimum, mode, maximum.
constexpr float peak_frac_min = 0.05f;
constexpr float peak_frac_mode = 0.25f;
constexpr float peak_frac_max = 0.95f;
// exp(-4.605) is about 0.01: each limb delivers 99 % of its share within
// the storm.
constexpr float limb_constant = 4.605f;
constexpr float max_storm_hours = 24.0f;

float clamped_exp(float x) { return compute_clamped_exp(x); }

// Peak rainfall intensity (mm/h) of a day's rain p (mm) whose wettest half
// hour holds the fraction a, on a surface with time of concentration tc (h):
// the mean intensity over tc of the rain falling within tc of the peak. As
// tc goes to 0 this tends to -2 p ln(1 - a), the intensity of the wettest
// instant, which a time of concentration of 0 (or one too small for the
// exponential to tell from 1) is given instead of a division by zero.
float peak_intensity_mm_h(float p, float a, float tc) {
  const float log_dry = std::log(1.0f - a);
  const float instant = -2.0f * p * log_dry;
  if (!(tc > 0.0f)) return instant;
  const float r = p * (1.0f - clamped_exp(2.0f * tc * log_dry)) / tc;
  return r > 0.0f ? r : instant;
}

}  // namespace

void distribute_daily_rainfall(int32_t& hru) {
  const int32_t j = hru;
  const int32_t n_steps = steps_per_day;
  const int32_t dt = subdaily_step_min;
  const float p = hru_precip(j);
  if (n_steps < 1 || dt < 1 || !(p > 0.0f)) return;
  if (n_steps > hru_substep_precip.extent(2)) {
    throw std::logic_error("sub-daily steps per day (" + std::to_string(n_steps) +
                           ") beyond the sub-daily precipitation table");
  }
  subdaily_precip_clear_flag = 0;
  const int32_t s = hru_subbasin(j);
  const int32_t m = cur_month;

  // Maximum half-hour fraction of the day's rain, at most what a day of
  // this depth can hold.
  const float hi = 1.0f - clamped_exp(-125.0f / (p + 5.0f));
  const float a = draw_triangular(min_halfhour_fraction, wgn_halfhour_rain_fraction(m, s), hi,
                                  hru_random_seeds(10, j));
  float rmx = peak_intensity_mm_h(p, a, hru_conc_time_h(j));

  // Peak time fraction and the time constants of the two limbs.
  const float b =
      draw_triangular(peak_frac_min, peak_frac_mode, peak_frac_max, storm_peak_time_seed());
  const float kr = b / limb_constant;
  const float kf = (1.0f - b) / limb_constant;
  float d = p / (rmx * (kr + kf));
  if (d > max_storm_hours) {
    d = max_storm_hours;
    rmx = p / ((kr + kf) * max_storm_hours);
  }

  const float tp = b * d * 60.0f;  // peak time, minutes after the start of the day
  const auto peak_minute = static_cast<int32_t>(tp);
  const auto end_minute = static_cast<int32_t>(d * 60.0f);
  const float rising_scale = 60.0f * kr * d;
  const float falling_scale = 60.0f * kf * d;

  // Cumulative rain at t minutes on the rising and the falling limb.
  auto rising = [&](int32_t t) {
    return p * b - rmx * kr * d * (1.0f - std::exp((static_cast<float>(t) - tp) / rising_scale));
  };
  auto falling = [&](int32_t t) {
    return p * b + rmx * kf * d * (1.0f - std::exp((tp - static_cast<float>(t)) / falling_scale));
  };

  int32_t i = 1;
  int32_t t = dt;  // end of step 1
  float prev = 0.0f;
  float written = 0.0f;
  bool steps_ran_out = false;
  auto put_step = [&](float v) {
    hru_substep_precip(j, i) = v - prev;
    written += v - prev;
    t += dt;
    ++i;
    if (i > n_steps) {
      steps_ran_out = true;
      return;
    }
    prev = v;
  };
  while (!steps_ran_out && t < peak_minute) put_step(rising(t));
  while (!steps_ran_out && t < end_minute) put_step(falling(t));
  if (!steps_ran_out) {
    if (p > prev) hru_substep_precip(j, i) = p - prev;
  } else if (p > written) {
    // A step length that does not divide the day leaves the storm's tail
    // after the last step: it falls in the last step rather than nowhere.
    hru_substep_precip(j, n_steps) += p - written;
  }

  // Hourly sums of whole steps; steps longer than an hour give none.
  const int32_t per_hour = n_steps / 24;
  if (per_hour < 1) return;
  for (int32_t h = 1; h <= 24; ++h) {
    float sum = 0.0f;
    for (int32_t k = (h - 1) * per_hour + 1; k <= h * per_hour; ++k)
      sum += hru_substep_precip(j, k);
    hru_hourly_precip(j, h) += sum;
  }
}

}  // namespace molv
