#include "common/numeric.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "state/model_state.hpp"

namespace molv {

float compute_manning_flow(const float& area_m2, const float& radius_m, const float& manning_n,
                           const float& slope) {
  if (!(manning_n > 0.0f) || radius_m < 0.0f || slope < 0.0f) return 0.0f;
  // The exponent is the model's constant 0.6666, not 2/3; the order of the
  // products is kept so that results match to the last bit.
  const float radius_term = std::pow(radius_m, 0.6666f);
  return area_m2 * radius_term * std::sqrt(slope) / manning_n;
}

void lowercase_and_left_adjust(FixedText<13>& name) {
  constexpr std::size_t n = FixedText<13>::size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = name[i];
    if (c >= 'A' && c <= 'Z') name[i] = static_cast<char>(c - 'A' + 'a');
  }
  std::size_t lead = 0;
  while (lead < n && is_blank_character(name[lead])) ++lead;
  if (lead == 0 || lead == n) return;
  for (std::size_t i = 0; i + lead < n; ++i) name[i] = name[i + lead];
  for (std::size_t i = n - lead; i < n; ++i) name[i] = ' ';
}

int32_t compute_day_of_year(const Array<int32_t, 1>& month_starts, const int32_t& day_of_month,
                            const int32_t& month) {
#ifdef MOLV_BOUNDS_CHECK
  if (month < 0 || month > 12) {
    std::fprintf(stderr, "compute_day_of_year: month %d outside 0 to 12\n",
                 static_cast<int>(month));
    std::abort();
  }
#endif
  if (month <= 0 || month > 12) return 0;
  // The table counts a leap year; from March on one day less gives the day
  // of year of every other year, so that 1 March is always day 60.
  if (month <= 2) return day_of_month + month_starts(month);
  return day_of_month + month_starts(month) - 1;
}

float compute_saturation_vapour_pressure(const float& air_temp_c) {
  const float denominator = air_temp_c + 237.3f;
  if (denominator == 0.0f) return 0.0f;
  return std::exp((16.78f * air_temp_c - 116.9f) / denominator);
}

bool can_fit_s_curve(const float& y1, const float& y2, const float& x1, const float& x2) {
  if (x1 == x2 || y1 == 0.0f || y2 == 0.0f) return false;
  const float ta = x1 / y1 - x1;
  const float tb = x2 / y2 - x2;
  // Written so that a NaN in any value also fails.
  return ta > 0.0f && tb > 0.0f && std::isfinite(ta) && std::isfinite(tb);
}

void fit_s_curve(const float& y1, const float& y2, const float& x1, const float& x2, float& c1,
                 float& c2) {
  if (!can_fit_s_curve(y1, y2, x1, x2)) {
    c1 = 0.0f;
    c2 = 0.0f;
    return;
  }
  const float a = std::log(x1 / y1 - x1);
  const float b = std::log(x2 / y2 - x2);
  c2 = (a - b) / (x2 - x1);
  c1 = a + x1 * c2;
}

float adjust_rate_for_temperature(const float& rate_20c, const float& theta,
                                  const float& water_temp_c) {
  const float excess = water_temp_c - 20.0f;
  return rate_20c * std::pow(theta, excess);
}

float compute_clamped_exp(float& x) {
  if (x < -20.0f) x = -20.0f;
  if (x > 20.0f) x = 20.0f;
  return std::exp(x);
}

void compute_month_from_day_of_year() {
  if (cur_day <= leap_month_cumdays(2)) {
    cur_month = 1;
    return;
  }
  for (int32_t m = 2; m <= 12; ++m) {
    if (cur_day <= leap_month_cumdays(m + 1) - nonleap_flag) {
      cur_month = m;
      return;
    }
  }
  // A day beyond the last day of the year.
  cur_month = 1;
}

}  // namespace molv
