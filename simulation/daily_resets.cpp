#include "simulation/daily_resets.hpp"

#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

void reset_daily_values() {
  // Weather of the day; the weather driver fills what its sources give.
  hru_precip.fill(0.0f);
  hru_tmax.fill(0.0f);
  hru_tmin.fill(0.0f);
  hru_tavg_c.fill(0.0f);
  hru_solar.fill(0.0f);
  hru_solar_max_mj_m2.fill(0.0f);
  hru_rel_humidity.fill(0.0f);
  hru_wind.fill(0.0f);
  hru_day_length_h.fill(0.0f);
  // The hourly shares of the radiation are written for every HRU and hour
  // each day by the solar geometry (measured radiation) or by it and the
  // copies to the subbasin's other HRUs (generated radiation); only with no
  // radiation source do they need clearing.
  if (solar_source != weather_source::measured && solar_source != weather_source::generated)
    hru_hourly_solar_fraction.fill(0.0f);
  // The hourly and step depths and the elevation-band values are cleared
  // only when a routine wrote them since the last clearing: in daily-rain
  // runs and in watersheds without bands they stay 0 all along.
  if (subdaily_precip_clear_flag != 1) {
    hru_hourly_precip.fill(0.0f);
    hru_substep_precip.fill(0.0f);
    subdaily_precip_clear_flag = 1;
  }
  if (band_weather_clear_flag != 1) {
    hru_band_precip_mm.fill(0.0f);
    hru_band_tmax.fill(0.0f);
    hru_band_tmin.fill(0.0f);
    hru_band_tavg_c.fill(0.0f);
    band_weather_clear_flag = 1;
  }

  // Water of the HRU day.
  hru_wyld_mm.fill(0.0f);
  hru_daily_cn.fill(0.0f);
  pot_area_ha.fill(0.0f);

  // Sediment yield and its size classes.

  // Nutrients and runoff quality.

  // Pesticides leaving the HRUs.
  hru_surq_pest_sol.fill(0.0f);
  hru_surq_pest_sorbed.fill(0.0f);
  hru_day_pest_sums.fill(0.0f);

  // Subbasin sums of the day, daily and hourly.
  sub_day_precip_mm.fill(0.0f);
  sub_day_snowmelt_mm.fill(0.0f);
  sub_day_pet_mm.fill(0.0f);
  sub_day_et_mm.fill(0.0f);
  sub_day_sw_mm.fill(0.0f);
  sub_day_sw_fc_mm.fill(0.0f);
  sub_day_surq_mm.fill(0.0f);
  sub_day_latq_mm.fill(0.0f);
  sub_day_gw_q_mm.fill(0.0f);
  sub_day_perc_mm.fill(0.0f);
  sub_day_wyld_mm.fill(0.0f);
  sub_day_water_temp_c.fill(0.0f);
  sub_day_sed_t.fill(0.0f);
  sub_day_sand_t.fill(0.0f);
  sub_day_silt_t.fill(0.0f);
  sub_day_clay_t.fill(0.0f);
  sub_day_small_agg_t.fill(0.0f);
  sub_day_large_agg_t.fill(0.0f);
  sub_day_sed_org_n_kg_ha.fill(0.0f);
  sub_day_sed_org_p_kg_ha.fill(0.0f);
  sub_day_sed_active_min_p_kg_ha.fill(0.0f);
  sub_day_sed_stable_min_p_kg_ha.fill(0.0f);
  sub_day_surq_no3_kg_ha.fill(0.0f);
  sub_day_latq_no3_kg_ha.fill(0.0f);
  sub_day_gw_no3_kg_ha.fill(0.0f);
  sub_day_surq_solp_kg_ha.fill(0.0f);
  sub_day_gw_solp_kg_ha.fill(0.0f);
  sub_day_pest_sol.fill(0.0f);
  sub_day_pest_sorbed.fill(0.0f);
  sub_day_chla_kg.fill(0.0f);
  sub_day_cbod_kg.fill(0.0f);
  sub_day_do_kg.fill(0.0f);
  sub_day_bact_p.fill(0.0f);
  sub_day_bact_lp.fill(0.0f);
  sub_hourly_surq_mm.fill(0.0f);
  sub_hourly_temp_c.fill(0.0f);

  // The reaches' and the basin's values of the day.
  ch_day_sums.fill(0.0f);
  basin_day_sums.fill(0.0f);
  basin_day_pest_sums.fill(0.0f);
  pet_from_file_mm = 0.0f;

  // No plant stress until the day's growth says otherwise.
  hru_water_stress_factor.fill(1.0f);

  // The month of the day about to be simulated, computed the evening before
  // or at the start of the year; the month close-out compares it with the
  // month of the next day.
  day_start_month = cur_month;
}

void reset_annual_accumulators() {
  // The rotation year starts again with its first operation of each kind
  // (the crop, harvest, tillage and curve-number pointers are set back by
  // the year end of the run period).
  hru_pest_op_counter.fill(1);
  hru_contpest_op_counter.fill(1);
  hru_fert_op_counter.fill(1);
  hru_impound_op_counter.fill(1);
  hru_sweep_op_counter.fill(1);
  hru_irr_op_counter.fill(1);
  hru_graze_op_counter.fill(1);
  hru_contfert_op_counter.fill(1);
  hru_autoirr_op_counter.fill(1);
  hru_burn_op_counter.fill(0);  // burns are numbered by their place in the rotation year
  // Every run's climatic water table starts from empty 30-day windows, not
  // from the last days of the run before.
  if (cur_sim_year == 1) {
    hru_wtab_excess_window.fill(0.0f);
    hru_wtab_pet_window.fill(0.0f);
  }

  hru_base0_heat_frac.fill(0.0f);
  hru_yr_yield_t_ha.fill(0.0f);
  hru_yr_biomass_t_ha.fill(0.0f);
  hru_yr_max_lai.fill(0.0f);
  hru_yr_autofert_min_n_kg_ha.fill(0.0f);

  // The monthly and whole-run sums hold only written years: what the years
  // left out of the output added to them is discarded once, at the start of
  // the first written year of the run.
  if (run_totals_cleared_flag == 1) return;
  if (cur_sim_year <= output_skip_years) return;
  hru_mon_sums.fill(0.0f);
  hru_mon_wtr_sums.fill(0.0f);
  sub_mon_sums.fill(0.0f);
  ch_mon_sums.fill(0.0f);
  res_mon_sums.fill(0.0f);
  hru_aa_yield_t_ha.fill(0.0f);
  hru_aa_biomass_t_ha.fill(0.0f);
  hru_aa_max_lai.fill(0.0f);
  run_totals_cleared_flag = 1;
}

}  // namespace molv
