// The two aquifers under a land HRU (delayed recharge, deep loss, revap and
// groundwater flow above their thresholds, the water-table height) and the
// climatic water-table depth of the last 30 days.
#pragma once

namespace molv {

void simulate_groundwater();
void compute_water_table_depth();

// One day of the aquifers, given the delayed-recharge input and the stores.
struct AquiferDay {
  float recharge_mm;
  float deep_mm;
  float revap_mm;
  float flow_mm;
  float shallow_mm;
  float water_table_m;
};
AquiferDay aquifer_day(float delay_factor, float recharge_yesterday_mm, float returned_mm,
                       float perc_mm, float tloss_mm, float deep_frac, float alpha,
                       float alpha_factor, float flow_yesterday_mm, float shallow_mm,
                       float flow_min_mm, float revap_min_mm, float revap_coef, float pet_mm,
                       float specific_yield, float water_table_m);

}  // namespace molv
