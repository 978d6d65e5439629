/*
 * Carries one HRU's groundwater storage through a day and separately tracks a climatic water
 * table. aquifer_day is pure arithmetic on plain values; simulate_groundwater feeds it the state
 * of cur_hru and stores the result, so today's recharge and flow become the next call's yesterday
 * values. The day's percolation, losses and potential evapotranspiration must therefore be set
 * first. compute_water_table_depth uses none of the aquifer results.
 */
#include "land/water/groundwater.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "state/model_state.hpp"

namespace molv {

namespace {

// Recharge (mm) too small to keep.
constexpr float min_recharge_mm = 1.0e-6f;
// Deepest climatic water table, m.
constexpr float deepest_water_table_m = 2.5f;
// Largest daily share of the distance to its target that the climatic water
// table moves.
constexpr float max_water_table_rate = 0.1f;
constexpr int32_t window_days = 30;

}  // namespace

AquiferDay aquifer_day(float delay_factor, float recharge_yesterday_mm, float returned_mm,
                       float perc_mm, float tloss_mm, float deep_frac, float alpha,
                       float alpha_factor, float flow_yesterday_mm, float shallow_mm,
                       float flow_min_mm, float revap_min_mm, float revap_coef, float pet_mm,
                       float specific_yield, float water_table_m) {
  AquiferDay d{};
  // The delay factor spreads inflow over days: at 0.9, 2 mm yesterday and 12 mm of inflow today
  // give 1.8 + 1.2 = 3 mm.
  float r = delay_factor * recharge_yesterday_mm + (1.0f - delay_factor) * (perc_mm + tloss_mm);
  if (r < min_recharge_mm) r = 0.0f;
  d.recharge_mm = r;
  d.deep_mm = deep_frac * r;
  // Water returned by the HRU's water use joins the shallow aquifer whole.
  float s = shallow_mm + r - d.deep_mm + returned_mm;
  d.water_table_m = std::max(
      1.0e-6f, alpha_factor * water_table_m +
                   r * (1.0f - alpha_factor) / (800.0f * specific_yield * alpha + 1.0e-6f));
  const float q = s > flow_min_mm
                      ? alpha_factor * flow_yesterday_mm + (r - d.deep_mm) * (1.0f - alpha_factor)
                      : 0.0f;
  const float demand = revap_coef * pet_mm;
  if (s < revap_min_mm) {
    d.revap_mm = 0.0f;
  } else if (s - demand < revap_min_mm) {
    // Only the water above the threshold can leave: with s 105, threshold 100 and demand 8, 5 mm
    // go.
    d.revap_mm = s - revap_min_mm;
    s = revap_min_mm;
  } else {
    d.revap_mm = demand;
    s -= demand;
  }
  // Revap may have lowered s since q was computed, so the flow threshold is tested again and caps
  // the flow.
  if (s < flow_min_mm) {
    d.flow_mm = 0.0f;
    d.shallow_mm = s;
  } else if (s - q < flow_min_mm) {
    d.flow_mm = s - flow_min_mm;
    d.shallow_mm = flow_min_mm;
  } else {
    d.flow_mm = q;
    d.shallow_mm = s - q;
  }
  return d;
}

void simulate_groundwater() {
  const int32_t h = cur_hru;
  const AquiferDay d =
      aquifer_day(gw_delay_factor(h), hru_gw_rchg_mm(h), hru_aquifer_return_mm(h), hru_perc_mm(h),
                  day_tloss_mm, gw_deep_perc_frac(h), gw_alpha(h), gw_alpha_factor(h),
                  hru_gw_q_mm(h), gw_shallow_mm(h), gw_return_flow_min_mm(h), gw_revap_min_mm(h),
                  gw_revap_coef(h), day_pet_mm, gw_specific_yield(h), gw_water_table_m(h));
  // Cleared once added, or the same return would enter the aquifer again on the next call.
  hru_aquifer_return_mm(h) = 0.0f;
  hru_gw_rchg_mm(h) = d.recharge_mm;
  day_da_rchg_mm = d.deep_mm;
  gw_deep_mm(h) += d.deep_mm;
  gw_water_table_m(h) = d.water_table_m;
  day_revap_mm = d.revap_mm;
  hru_gw_q_mm(h) = d.flow_mm;
  gw_shallow_mm(h) = d.shallow_mm;
}

void compute_water_table_depth() {
  const int32_t h = cur_hru;
  // Today's values overwrite one slot of the 30-day window; the index is not advanced here.
  const int32_t k = std::clamp(window_30_day_index, 1, window_days);
  hru_wtab_excess_window(k, h) = day_precip_eff_mm - day_surq_mm - day_pet_mm;
  hru_wtab_pet_window(k, h) = day_pet_mm;
  float surplus = 0.0f;
  float pet = 0.0f;
  for (int32_t i = 1; i <= window_days; ++i) {
    surplus += hru_wtab_excess_window(i, h);
    pet += hru_wtab_pet_window(i, h);
  }
  const float r = pet > 1.0e-4f ? surplus / pet : 0.0f;
  const float target = r > 0.0f ? 0.0f : deepest_water_table_m;
  // The wetter or drier the window, the faster the move: r = 0.05 takes 2 m to 1.9 m, while r =
  // -0.4 is capped at 0.1 and gives 2.05 m.
  const float rate = std::min(max_water_table_rate, std::fabs(r));
  float w = hru_wtab_cli_m(h);
  if (w < 1.0e-6f) w = 0.0f;
  hru_wtab_cli_m(h) = w - rate * (w - target);
}

}  // namespace molv
