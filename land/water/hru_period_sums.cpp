/*
 * Adds the finished day of the current HRU to the running sums that output is made from. Pesticide
 * values are set first, in every year; the other sums start only after the skipped output years.
 * Each HRU then goes into its own monthly sums and into either the forecast sums or the watershed
 * day sums. Depths and per-hectare loads are weighted by the HRU's share of the watershed, while
 * masses and volumes are added whole. All of it reads shared day values, so it has to run before
 * the next HRU's reset.
 */
#include "land/water/hru_period_sums.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "common/units.hpp"
#include "state/basin_sum_slot.hpp"
#include "state/hru_sum_slot.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Position of a value in the watershed water-balance sums of a forecast
// period (basin_fcst_wb_sums).
namespace fcst_slot {
// Positions count from 1 and are the layout of the stored sums, so code that reads
// basin_fcst_wb_sums must use the same numbers. Names such as precip_mm also exist in the other
// slot namespaces, which is why each function below opens only the one it needs.
inline constexpr int32_t precip_mm = 1;
inline constexpr int32_t snowfall_mm = 2;
inline constexpr int32_t snowmelt_mm = 3;
inline constexpr int32_t sublimation_mm = 4;
inline constexpr int32_t surq_mm = 5;  // surface runoff to the channel + transmission losses
inline constexpr int32_t latq_mm = 6;
inline constexpr int32_t tile_q_mm = 7;
inline constexpr int32_t gw_q_mm = 8;
inline constexpr int32_t revap_mm = 9;
inline constexpr int32_t da_rchg_mm = 10;
inline constexpr int32_t gw_rchg_mm = 11;
inline constexpr int32_t wyld_mm = 12;
inline constexpr int32_t perc_mm = 13;
inline constexpr int32_t et_mm = 14;
inline constexpr int32_t pet_mm = 15;
inline constexpr int32_t tloss_mm = 16;
}  // namespace fcst_slot

// Turns kg into mg, and so kg/ha into mg/ha.
constexpr float mg_per_kg = 1.0e6f;

// Every value is added as it stands for the day. For temperatures, curve number and soil water the
// result is a sum of daily values, which gives a mean only after division by the number of days.
void add_monthly_sums(int32_t h) {
  using namespace hru_sum_slot;
  const float area = hru_area_ha(h);
  // An HRU without area gets a factor of 0, so its loads add 0 instead of infinity or NaN. For 20
  // ha the factor is 0.05, and 50 t of sediment become 2.5 t/ha.
  const float per_ha = area > 0.0f ? 1.0f / area : 0.0f;
  auto add = [h](int32_t c, float v) { hru_mon_sums(c, h) += v; };
  add(precip_mm, hru_precip(h));
  add(snowfall_mm, day_snowfall_mm);
  add(snowmelt_mm, day_snowmelt_mm);
  // Transmission losses are added back, so this is the runoff before the loss: 8 mm delivered and
  // 2 mm lost count as 10 mm. The loss also has its own slot, so the delivered part can be
  // recovered by subtraction.
  add(surq_cnt_mm, day_surq_mm + day_tloss_mm);
  add(latq_mm, hru_latq_mm(h));
  add(gw_q_mm, hru_gw_q_mm(h));
  add(revap_mm, day_revap_mm);
  add(da_rchg_mm, day_da_rchg_mm);
  add(gw_rchg_mm, hru_gw_rchg_mm(h));
  add(wyld_mm, hru_wyld_mm(h));
  add(perc_mm, hru_perc_mm(h));
  add(et_mm, day_et_mm);
  add(tloss_mm, day_tloss_mm);
  add(sed_yield_t_ha, hru_sed_yield_t(h) * per_ha);
  add(plant_et_mm, day_plant_et_mm);
  add(soil_evap_mm, day_soil_evap_mm);
  add(cont_fert_n_kg_ha, day_cont_fert_n_kg_ha);
  add(cont_fert_p_kg_ha, day_cont_fert_p_kg_ha);
  add(surq_gen_mm, hru_surq_gen_mm(h));
  add(daily_cn, hru_daily_cn(h));
  add(sw_start_mm, hru_sw_start_mm(h));
  add(sa_irr_mm, hru_sa_irr_mm(h));
  add(da_irr_mm, hru_da_irr_mm(h));
  add(pet_mm, day_pet_mm);
  add(graze_n_kg_ha, day_graze_n_kg_ha);
  add(graze_p_kg_ha, day_graze_p_kg_ha);
  add(auto_fert_n_kg_ha, day_auto_fert_n_kg_ha);
  add(auto_fert_p_kg_ha, day_auto_fert_p_kg_ha);
  add(soil_temp_c, sol_tmp_c(2, h));
  // Stress is counted in fractions of a day: a factor of 0.7 adds 0.3, so ten such days make 3
  // stress days.
  add(water_stress_days, 1.0f - hru_water_stress_factor(h));
  add(temp_stress_days, 1.0f - hru_temp_stress_factor(h));
  add(n_stress_days, 1.0f - hru_n_stress_factor(h));
  add(p_stress_days, 1.0f - hru_p_stress(h));
  add(sed_org_n_kg_ha, hru_sed_org_n_kg_ha(h));
  add(sed_org_p_kg_ha, hru_sed_org_p_kg_ha(h));
  add(surq_no3_kg_ha, hru_surq_no3_kg_ha(h));
  add(latq_no3_kg_ha, hru_latq_no3_kg_ha(h));
  add(surq_solp_kg_ha, hru_surq_solp_kg_ha(h));
  add(n_uptake_kg_ha, hru_n_uptake_kg_ha(h));
  add(no3_leached_kg_ha, hru_no3_leached_kg_ha(h));
  add(p_uptake_kg_ha, hru_p_uptake_kg_ha(h));
  add(labile_to_active_p_kg_ha, day_labile_to_active_p_kg_ha);
  add(active_to_stable_p_kg_ha, day_active_to_stable_p_kg_ha);
  add(fert_n_kg_ha, day_fert_n_kg_ha);
  add(fert_p_kg_ha, day_fert_p_kg_ha);
  add(n_fixed_kg_ha, day_n_fixed_kg_ha);
  add(denitrification_kg_ha, day_denitrification_kg_ha);
  add(active_n_min_kg_ha, day_active_n_min_kg_ha);
  add(active_to_stable_n_kg_ha, day_active_to_stable_n_kg_ha);
  add(humus_p_min_kg_ha, day_humus_p_min_kg_ha);
  add(fresh_n_min_kg_ha, day_fresh_n_min_kg_ha);
  add(fresh_p_min_kg_ha, day_fresh_p_min_kg_ha);
  add(rain_no3_kg_ha, day_rain_no3_kg_ha);
  add(tmax_c, hru_tmax(h));
  add(tmin_c, hru_tmin(h));
  add(tavg_c, hru_tavg_c(h));
  add(solar_mj_m2, hru_solar(h));
  add(usle_t_ha, day_usle_t_ha);
  add(tile_q_mm, day_tile_q_mm);
  // Dissolved and sediment-bound bacteria share one slot, so the two cannot be told apart in the
  // monthly sums.
  add(bact_p, day_bact_p_surq_sol + day_bact_p_surq_sorbed);
  add(bact_lp, day_bact_lp_surq_sol + day_bact_lp_surq_sorbed);
  add(gw_no3_kg_ha, hru_gw_no3_kg_ha(h));
  add(gw_solp_kg_ha, hru_gw_solp_kg_ha(h));
  add(sed_min_p_kg_ha, hru_sed_active_min_p_kg_ha(h) + hru_sed_stable_min_p_kg_ha(h));
}

// Collects the day's values in a local array first and touches the HRU's sums only if one of them
// is not zero.
void add_impoundment_sums(int32_t h) {
  using namespace hru_wtr_slot;
  const float area = hru_area_ha(h);
  // With 10 m3 to a millimetre over a hectare, 500 m3 on 20 ha are 2.5 mm. As in the monthly sums,
  // an area of 0 gives factors of 0.
  const float per_mm = area > 0.0f ? 1.0f / (units::m3_per_mm_ha * area) : 0.0f;
  const float per_ha = area > 0.0f ? 1.0f / area : 0.0f;
  // Starts at zero, so a slot without a put below adds nothing. Slots count from 1 and the array
  // from 0, hence the c - 1.
  std::array<float, filled> day{};
  auto put = [&day](int32_t c, float v) { day[static_cast<std::size_t>(c - 1)] = v; };
  put(pnd_evap_mm, day_pnd_evap_m3 * per_mm);
  put(pnd_seep_mm, day_pnd_seep_m3 * per_mm);
  put(pnd_precip_mm, day_pnd_precip_m3 * per_mm);
  put(pnd_in_mm, day_pnd_in_m3 * per_mm);
  put(pnd_sed_in_t_ha, day_pnd_sed_in_t * per_ha);
  put(pnd_out_mm, day_pnd_out_m3 * per_mm);
  put(pnd_sed_out_t_ha, day_pnd_sed_out_t * per_ha);
  put(wet_precip_mm, day_wet_precip_m3 * per_mm);
  put(wet_in_mm, day_wet_in_m3 * per_mm);
  put(wet_sed_in_t_ha, day_wet_sed_in_t * per_ha);
  put(wet_evap_mm, day_wet_evap_m3 * per_mm);
  put(wet_seep_mm, day_wet_seep_m3 * per_mm);
  put(wet_out_mm, day_wet_out_m3 * per_mm);
  put(wet_sed_out_t_ha, day_wet_sed_out_t * per_ha);
  // These four pothole values are already depths and need no conversion; the inflow below is a
  // volume and does.
  put(pot_precip_mm, day_pot_precip_mm);
  put(pot_evap_mm, day_pot_evap_mm);
  put(pot_seep_mm, day_pot_seep_mm);
  put(pot_out_mm, day_pot_out_mm);
  put(pot_in_mm, pot_water_in_m3(h) * per_mm);
  put(pot_sed_in_t_ha, pot_sed_in_t(h) * per_ha);
  put(pot_sed_out_t_ha, day_pot_sed_out_t * per_ha);
  // A sum that starts at +0 never becomes -0, and x + 0 is x for every other
  // x: a day on which the HRU's ponds, wetland and pothole add only zeros
  // leaves its sums as they are, and their cache lines untouched.
  bool adds_something = false;
  // NaN compares unequal to 0, so a day with an invalid value is still added and shows up in the
  // sums.
  for (const float v : day) adds_something = adds_something || v != 0.0f;
  if (!adds_something) return;
  for (int32_t c = 1; c <= filled; ++c)
    hru_mon_wtr_sums(c, h) += day[static_cast<std::size_t>(c - 1)];
}

// The weight f makes each sum a watershed mean once all HRUs are in: 12 mm on an HRU with a
// quarter of the watershed adds 3 mm.
void add_forecast_sums(int32_t h, float f) {
  using namespace fcst_slot;
  auto add = [f](int32_t c, float v) { basin_fcst_wb_sums(c) += v * f; };
  add(precip_mm, hru_precip(h));
  add(snowfall_mm, day_snowfall_mm);
  add(snowmelt_mm, day_snowmelt_mm);
  add(sublimation_mm, day_sublimation_mm);
  add(surq_mm, day_surq_mm + day_tloss_mm);
  add(latq_mm, hru_latq_mm(h));
  add(tile_q_mm, day_tile_q_mm);
  add(gw_q_mm, hru_gw_q_mm(h));
  add(revap_mm, day_revap_mm);
  add(da_rchg_mm, day_da_rchg_mm);
  add(gw_rchg_mm, hru_gw_rchg_mm(h));
  add(wyld_mm, hru_wyld_mm(h));
  add(perc_mm, hru_perc_mm(h));
  add(et_mm, day_et_mm);
  add(pet_mm, day_pet_mm);
  add(tloss_mm, day_tloss_mm);
  // Called once per HRU, so the day is counted only with HRU 1; otherwise it would be counted as
  // often as there are HRUs.
  if (h == 1) ++basin_fcst_day_count;
}

// The unit of the slot decides about the weight: depths, temperatures and per-hectare loads are
// multiplied by f, tonnes and cubic metres are not. Weighting a total, or leaving f off a depth,
// would spoil the watershed value.
void add_watershed_day_sums(int32_t h, float f) {
  using namespace basin_slot;
  auto add = [](int32_t c, float v) { basin_day_sums(c) += v; };
  add(precip_mm, hru_precip(h) * f);
  add(surq_mm, (day_surq_mm + day_tloss_mm) * f);
  add(latq_mm, hru_latq_mm(h) * f);
  add(perc_mm, hru_perc_mm(h) * f);
  add(wyld_mm, hru_wyld_mm(h) * f);
  add(et_mm, day_et_mm * f);
  add(tmax_c, hru_tmax(h) * f);
  add(tmin_c, hru_tmin(h) * f);
  // Sediment and impoundment values are watershed totals (t, m3).
  add(sed_yield, hru_sed_yield_t(h));
  add(pnd_sed_in_t, day_pnd_sed_in_t);
  add(pnd_sed_out_t, day_pnd_sed_out_t);
  add(pnd_sed_retained_t, day_pnd_sed_settled_t);
  add(wet_sed_retained_t, day_wet_sed_settled_t);
  add(wet_sed_in_t, day_wet_sed_in_t);
  add(wet_sed_out_t, day_wet_sed_out_t);
  add(pnd_evap_m3, day_pnd_evap_m3);
  add(pnd_seep_m3, day_pnd_seep_m3);
  add(pnd_precip_m3, day_pnd_precip_m3);
  add(pnd_in_m3, day_pnd_in_m3);
  add(pnd_out_m3, day_pnd_out_m3);
  add(wet_evap_m3, day_wet_evap_m3);
  add(wet_seep_m3, day_wet_seep_m3);
  add(wet_precip_m3, day_wet_precip_m3);
  add(wet_in_m3, day_wet_in_m3);
  add(wet_out_m3, day_wet_out_m3);
  // Inflow minus outflow only: 100 m3 in and 70 m3 out count as 30 m3, whatever part evaporated or
  // seeped. It is negative on a day when more flows out than in.
  add(pnd_retained_m3, day_pnd_in_m3 - day_pnd_out_m3);
  // From here on the values are depths and per-hectare loads again, so the weight returns.
  add(sw_mm, hru_sw_mm(h) * f);
  add(snowmelt_mm, day_snowmelt_mm * f);
  add(sublimation_mm, day_sublimation_mm * f);
  add(tloss_mm, day_tloss_mm * f);
  add(snowfall_mm, day_snowfall_mm * f);
  add(sed_org_n_kg_ha, hru_sed_org_n_kg_ha(h) * f);
  add(sed_org_p_kg_ha, hru_sed_org_p_kg_ha(h) * f);
  add(surq_no3_kg_ha, hru_surq_no3_kg_ha(h) * f);
  add(surq_solp_kg_ha, hru_surq_solp_kg_ha(h) * f);
  add(n_uptake_kg_ha, hru_n_uptake_kg_ha(h) * f);
  add(latq_no3_kg_ha, hru_latq_no3_kg_ha(h) * f);
  add(no3_leached_kg_ha, hru_no3_leached_kg_ha(h) * f);
  add(gw_q_mm, hru_gw_q_mm(h) * f);
  add(revap_mm, day_revap_mm * f);
  add(da_rchg_mm, day_da_rchg_mm * f);
  add(gw_rchg_mm, hru_gw_rchg_mm(h) * f);
  add(pet_mm, day_pet_mm * f);
  add(tile_q_mm, day_tile_q_mm * f);
  add(gw_no3_kg_ha, hru_gw_no3_kg_ha(h) * f);
}

// The HRU's values are assigned and so hold this day only, while the watershed's are added to. The
// HRU part is done even in skipped years; printed guards just the watershed part.
void set_pesticide_values(int32_t h, float f, bool printed) {
  if (hru_has_pesticide(h) != 1) return;
  const float area = hru_area_ha(h);
  // Limited by the table's extent, so a larger count of pesticides in use cannot index past it.
  const int32_t used = std::min(num_pest_used, hru_surq_pest_sol.extent(1));
  for (int32_t k = 1; k <= used; ++k) {
    const float sol = hru_surq_pest_sol(k, h);
    const float sorbed = hru_surq_pest_sorbed(k, h);
    const float lateral = day_latq_pest_kg_ha(k);
    // From kg/ha to mg for the whole HRU: 0.002 kg/ha on 20 ha are 40000 mg. The total two lines
    // down leaves the area out and stays per hectare.
    hru_day_pest_sums(k, hru_pest_slot::surq_sol_mg, h) = mg_per_kg * sol * area;
    hru_day_pest_sums(k, hru_pest_slot::sorbed_mg, h) = mg_per_kg * sorbed * area;
    hru_day_pest_sums(k, hru_pest_slot::surq_total_mg_ha, h) = (sol + sorbed) * mg_per_kg;
    hru_day_pest_sums(k, hru_pest_slot::latq_mg, h) = mg_per_kg * lateral * area;
    if (!printed) continue;
    basin_day_pest_sums(k, basin_pest_slot::surq_sol_mg_ha) += sol * f * mg_per_kg;
    basin_day_pest_sums(k, basin_pest_slot::sorbed_mg_ha) += sorbed * f * mg_per_kg;
    // Leached and lateral amounts stay in kg/ha, without the mg factor of the two watershed sums
    // above.
    basin_day_pest_sums(k, basin_pest_slot::leached_kg_ha) += day_perc_pest_kg_ha(k) * f;
    basin_day_pest_sums(k, basin_pest_slot::latq_kg_ha) += lateral * f;
  }
}

}  // namespace

void accumulate_hru_outputs() {
  const int32_t h = cur_hru;
  const float f = hru_watershed_fraction(h);
  // With 2 skipped years, years 1 and 2 add nothing and year 3 is the first to be summed.
  const bool printed = cur_sim_year > output_skip_years;
  // Has to stay ahead of the return below, because the HRU's daily pesticide values are needed in
  // skipped years too.
  set_pesticide_values(h, f, printed);
  if (!printed) return;
  add_monthly_sums(h);
  add_impoundment_sums(h);
  // Outside a forecast the watershed's day values get every HRU in every
  // run, so that each run's tables and budgets are complete.
  if (forecast_active_flag == 1) {
    add_forecast_sums(h, f);
  } else {
    add_watershed_day_sums(h, f);
  }
}

}  // namespace molv
