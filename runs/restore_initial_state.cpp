#include "runs/restore_initial_state.hpp"

#include <cstdint>

#include "common/curve_number.hpp"
#include "common/random_streams.hpp"
#include "common/reach_rating.hpp"
#include "runs/rewind_input_series.hpp"
#include "runs/state_image.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

template <class... A>
void clear(A&... arrays) {
  (arrays.fill({}), ...);
}
template <class... A>
void set_to_one(A&... arrays) {
  (arrays.fill(1), ...);
}
// A live array back from its backup (the live array's name + "_saved").
#define MOLV_RESTORE(live) live.copy_from(live##_saved)

// The sediment saved as a total starts the run as silt.
template <class A>
void copy_whole(A& to, const A& from) {
  to.copy_from(from);
}

void clear_run_accumulators() {
  clear(hru_aa_irr_mm, hru_aa_sums, hru_aa_pest_sums, hru_aa_wtr_sums, hru_mon_pest_sums,
        hru_yr_sums, hru_yr_pest_sums, hru_yr_wtr_sums);
  clear(ch_aa_sums, ch_yr_sums, res_aa_sums, res_yr_sums, basin_aa_res_budget, sub_aa_sums,
        sub_yr_sums);
  clear(basin_aa_sums, basin_mon_sums, basin_yr_sums, basin_aa_pest_sums, basin_mon_pest_sums,
        basin_yr_pest_sums, basin_aa_monthly_sums, basin_aa_pest_decayed, basin_fcst_wb_sums);
  for (float* s : {&basin_final_soil_min_p_kg_ha,
                   &basin_final_soil_no3_kg_ha,
                   &basin_final_soil_org_n_kg_ha,
                   &basin_final_soil_org_p_kg_ha,
                   &basin_aa_bact_lp_incorp,
                   &basin_aa_bact_p_incorp,
                   &basin_aa_bact_lp_sol,
                   &basin_aa_bact_p_sol,
                   &basin_aa_bact_lp_sorbed,
                   &basin_aa_bact_p_sorbed,
                   &basin_aa_bact_lp_die_grow_sol,
                   &basin_aa_bact_lp_die_grow_sorbed,
                   &basin_aa_bact_p_die_grow_sol,
                   &basin_aa_bact_p_die_grow_sorbed,
                   &basin_aa_no3_evap_up_kg_ha,
                   &basin_aa_pot_evap_mm,
                   &basin_aa_pot_out_mm,
                   &basin_aa_pot_precip_mm,
                   &basin_aa_pot_seep_mm,
                   &basin_aa_denitrification_kg_ha,
                   &basin_aa_n_fixation_kg_ha,
                   &basin_aa_fert_min_p_kg_ha,
                   &basin_aa_fert_nh4_kg_ha,
                   &basin_aa_fert_no3_kg_ha,
                   &basin_aa_fert_org_n_kg_ha,
                   &basin_aa_fert_org_p_kg_ha,
                   &basin_aa_fert_n_kg_ha,
                   &basin_aa_fert_p_kg_ha,
                   &basin_aa_humus_org_n_min_kg_ha,
                   &basin_aa_humus_org_p_min_kg_ha,
                   &basin_aa_nh4_nitrified_kg_ha,
                   &basin_aa_n_stress_days,
                   &basin_aa_p_active_to_solution_kg_ha,
                   &basin_aa_p_active_to_stable_kg_ha,
                   &basin_aa_p_leached_kg_ha,
                   &basin_aa_p_stress_days,
                   &basin_aa_p_uptake_kg_ha,
                   &basin_aa_rain_no3_kg_ha,
                   &basin_aa_fresh_org_n_min_kg_ha,
                   &basin_aa_fresh_org_p_min_kg_ha,
                   &basin_aa_n_active_to_stable_kg_ha,
                   &basin_aa_temp_stress_days,
                   &basin_aa_nh4_volatilized_kg_ha,
                   &basin_aa_water_stress_days,
                   &basin_aa_yield_n_kg_ha,
                   &basin_aa_yield_p_kg_ha})
    *s = 0.0f;
  basin_fcst_day_count = 0;
  days_simulated = 0.0f;
  month_count = 0;
  run_totals_cleared_flag = 0;
}

void restore_calendar_and_weather() {
  basin_water_balance_mm = basin_real_scalars_saved(1);
  basin_init_pnd_vol_m3 = basin_real_scalars_saved(2);
  basin_init_res_vol_m3 = basin_real_scalars_saved(3);
  basin_init_res_sed_t = basin_real_scalars_saved(4);
  cur_year = calendar_scalars_saved(1);

  clear(basin_aa_month_day_count);
  forecast_active_flag = 0;
  set_to_one(pcp_file_first_call, tmp_file_first_call, hru_wet_state);
  solar_reader_first_call = 1;
  humidity_reader_first_call = 1;
  wind_reader_first_call = 1;
  pet_reader_first_call = 1;

  precip_source = calendar_scalars_saved(2);
  temperature_source = calendar_scalars_saved(3);
  humidity_source = calendar_scalars_saved(4);
  solar_source = calendar_scalars_saved(5);
  wind_source = calendar_scalars_saved(6);

  clear(hru_residuals_prev);
  MOLV_RESTORE(wgn_tmax_mean);
  MOLV_RESTORE(wgn_tmin_mean);
  MOLV_RESTORE(wgn_tmin_sd);
  MOLV_RESTORE(wgn_tmax_sd);
  MOLV_RESTORE(wgn_precip_stats);
  MOLV_RESTORE(wgn_wet_probabilities);
  random_generator_cycles = random_generator_cycles_saved;

  MOLV_RESTORE(hru_band_snow_mm);
  MOLV_RESTORE(hru_snow_mm);
  clear(hru_snow_temp_c, hru_band_snow_temp_c, hru_curve_tmax_c, hru_curve_tmin_c);
  // not yet wired: hru_tavg_prev_c (the previous day's mean temperature of
  // the snow routine is not declared in the state yet)
}

void restore_plants_and_soil() {
  MOLV_RESTORE(hru_growing_flag);
  MOLV_RESTORE(hru_lai);
  // The plant N and P (and optimal fractions) come back from the image: a
  // stand growing at the start holds those of its biomass, others none.
  clear(hru_canopy_height_m, hru_canopy_water_mm, crop_biomass_sum_kg_ha,
        hru_rot_crop_avg_biomass_kg_ha);
  MOLV_RESTORE(hru_biomass_kg_ha);
  MOLV_RESTORE(hru_heat_unit_frac);
  MOLV_RESTORE(sched_plant_maturity_heat_units);
  MOLV_RESTORE(sched_plant_target_n_kg_ha);
  clear(crop_harvest_n_kg_ha, crop_yield_sum_kg_ha, hru_rot_crop_avg_yield_kg_ha,
        hru_harvest_index_today, hru_lai_curve_frac_prev, hru_lai_at_decline, hru_root_frac,
        hru_et_sum_midseason_mm, hru_pet_sum_midseason_mm, hru_contfert_active,
        hru_contfert_days_since_app, hru_dormant_flag, hru_graze_active, hru_aa_irr_count,
        crop_season_count, hru_contfert_day_count, hru_graze_day_count);
  set_to_one(hru_crop_index, hru_harv_op_counter, hru_till_op_counter, hru_rotation_year);
  MOLV_RESTORE(hru_aa_mixing_eff);
  MOLV_RESTORE(hru_foliage_pest_kg_ha);
  // Tree ages as the management files set them (the year end advances them).
  MOLV_RESTORE(hru_tree_age);

  MOLV_RESTORE(sol_pest_kg_ha);
  MOLV_RESTORE(sol_no3);
  MOLV_RESTORE(sol_stable_org_n);
  MOLV_RESTORE(sol_orgp);
  MOLV_RESTORE(sol_solp);
  MOLV_RESTORE(sol_tmp_c);
  MOLV_RESTORE(sol_rsd);
  MOLV_RESTORE(hru_soil_cover_kg_ha);
  MOLV_RESTORE(sol_fon);
  MOLV_RESTORE(sol_fop);
  MOLV_RESTORE(sol_active_org_n);
  MOLV_RESTORE(sol_active_min_p);
  MOLV_RESTORE(sol_stable_min_p);
  MOLV_RESTORE(sol_water_mm);
  MOLV_RESTORE(hru_sw_mm);
  MOLV_RESTORE(sol_crack_volume_mm);
  // The carbon model's soil organic N (sol_n) is set at start-up and kept
  // from the image: clearing it would start a further run without it.
  clear(sol_nh4, mannmass, manpmass, mancmass);

  clear(hru_lateral_lag_store, hru_ga_carry_rate_mmh, hru_pest_lag_store, hru_surf_lag_store);
}

// The land-use update schedule starts again from its first entry, with the
// HRU areas and every value an update rescales as at the start.
void restore_land_use() {
  land_use_update_index = 1;
  MOLV_RESTORE(hru_area_frac);
  MOLV_RESTORE(hru_area_km2);
  MOLV_RESTORE(hru_area_ha);
  MOLV_RESTORE(hru_watershed_fraction);
  MOLV_RESTORE(pnd_norm_area_ha);
  MOLV_RESTORE(pnd_max_area_ha);
  MOLV_RESTORE(pnd_principal_volume_m3);
  MOLV_RESTORE(pnd_emergency_volume_m3);
  MOLV_RESTORE(wet_norm_area_ha);
  MOLV_RESTORE(wet_max_area_ha);
  MOLV_RESTORE(wet_normal_volume_m3);
  MOLV_RESTORE(wet_max_volume_m3);
  MOLV_RESTORE(pot_max_volume_m3);
  MOLV_RESTORE(pot_tile_max_m3);
  MOLV_RESTORE(hru_wuse_pond_1e4_m3);
  MOLV_RESTORE(hru_wuse_shallow_1e4_m3);
  MOLV_RESTORE(hru_wuse_deep_1e4_m3);
}

void restore_hru_water_and_impoundments() {
  // Cleared before the curve numbers are recomputed, so that every HRU
  // starts with the retention the recomputation gives, as at start-up.
  clear(hru_bact_lp_foliage, hru_bact_p_foliage, hru_bact_lp_sol, hru_bact_lp_sorbed,
        hru_bact_p_sol, hru_bact_p_sorbed, basin_aa_pest_applied, hru_gw_rchg_mm, hru_ga_carry_flag,
        hru_usle_c, hru_runon_mm, hru_retention_et_mm, hru_urban_buildup_days,
        hru_pest_sol1_retention_mm, hru_irr_mm, hru_gw_q_mm);
  for (int32_t j = 1; j <= num_hrus && j <= hru_cn2.extent(1); ++j)
    (void)compute_curve_number_coefficients(hru_cn2(j), j);

  MOLV_RESTORE(gw_shallow_mm);
  MOLV_RESTORE(gw_deep_mm);
  clear(hru_sa_irr_mm, hru_da_irr_mm);
  // The 30-day windows of the water-table routine start empty.
  clear(hru_wtab_excess_window, hru_wtab_pet_window);
  window_30_day_index = 0;

  MOLV_RESTORE(pot_volume_m3);
  MOLV_RESTORE(pot_sed_t);
  MOLV_RESTORE(pot_no3_kg);
  clear(pot_sand_t);
  copy_whole(pot_silt_t, pot_sed_t_saved);
  clear(pot_clay_t, pot_small_agg_t, pot_large_agg_t, pot_water_in_m3, pot_sed_in_t, pot_sand_in_t,
        pot_silt_in_t, pot_clay_in_t, pot_small_agg_in_t, pot_large_agg_in_t);

  MOLV_RESTORE(pnd_volume_m3);
  MOLV_RESTORE(pnd_sed_conc);
  clear(pnd_sand_conc);
  copy_whole(pnd_silt_conc, pnd_sed_conc_saved);
  clear(pnd_clay_conc, pnd_small_agg_conc, pnd_large_agg_conc);
  MOLV_RESTORE(pnd_no3_surq_kg);
  MOLV_RESTORE(pnd_solp_kg);
  MOLV_RESTORE(pnd_org_n_kg);
  MOLV_RESTORE(pnd_org_p_kg);
  clear(pnd_chla_kg, pnd_no3_gw_kg, pnd_no3_latq_kg, pnd_secchi_m, pnd_stable_min_p_kg,
        pnd_solp_gw_kg);

  MOLV_RESTORE(wet_volume_m3);
  MOLV_RESTORE(wet_sed_conc);
  clear(wet_sand_conc);
  copy_whole(wet_silt_conc, wet_sed_conc_saved);
  clear(wet_clay_conc, wet_small_agg_conc, wet_large_agg_conc);
  MOLV_RESTORE(wet_no3_surq_kg);
  MOLV_RESTORE(wet_org_n_kg);
  MOLV_RESTORE(wet_org_p_kg);
  MOLV_RESTORE(wet_solp_kg);
  clear(wet_chla_kg, wet_no3_gw_kg, wet_no3_latq_kg, wet_secchi_m, wet_stable_min_p_kg,
        wet_solp_gw_kg);
}

// Every reach named by a route command gets its main channel as read (a
// degraded channel would keep its end-of-run geometry) and a rating table
// rebuilt from it.
void restore_reaches() {
  const int32_t slots = ch_initial_depth_m.extent(1);
  for (int32_t r = 1; r <= slots && r <= ch_bankfull_depth_m.extent(1); ++r)
    ch_bankfull_depth_m(r) = ch_initial_depth_m(r);
  const int32_t rows = cmd_icode.extent(1);
  for (int32_t i = 1; i <= rows; ++i) {
    if (cmd_icode(i) == command_code::end_of_list) break;
    if (cmd_icode(i) != command_code::route) continue;
    const int32_t r = cmd_inum1(i);
    if (r < 1 || r > slots || r >= ch_slope.extent(2)) continue;
    ch_slope(2, r) = ch_initial_slope(r);
    ch_width_m(2, r) = ch_initial_width_m(r);
    compute_reach_rating_coefficients(r);
  }

  clear(ch_storage_m3, ch_bank_storage_m3, ch_bank_load_kg, ch_bed_residue_kg,
        hyd_storage_running_sum, ch_prev_inflow_m3, ch_prev_outflow_m3);
  MOLV_RESTORE(ch_bed_pest_conc);
  clear(ch_pest_conc, ch_nh4_mg_l, ch_chla_mg_l, ch_minp_mg_l, ch_no3_mg_l, ch_no2_mg_l,
        ch_orgn_mg_l, ch_orgp_mg_l, ch_sed_storage_t, ch_algae_mg_l, ch_cbod_mg_l, ch_do_mg_l,
        hyd_storage, hyd_storage_hourly);
  // The sediment of the channels by class, their deposits and the reach
  // water temperature start at 0, as in the first run.
  clear(ch_sand_storage_t, ch_silt_storage_t, ch_clay_storage_t, ch_smag_storage_t,
        ch_lag_storage_t, ch_gravel_storage_t, ch_channel_deposit_t, ch_sand_deposit_t,
        ch_silt_deposit_t, ch_clay_deposit_t, ch_smag_deposit_t, ch_lag_deposit_t,
        ch_gravel_deposit_t, ch_channel_deposit_last_t, ch_floodplain_deposit_t,
        ch_fp_silt_deposit_t, ch_fp_clay_deposit_t, ch_floodplain_deposit_last_t, ch_water_temp_c);
}

void restore_reservoirs() {
  MOLV_RESTORE(res_volume_m3);
  MOLV_RESTORE(res_sed_conc_t_m3);
  clear(res_sand_conc_t_m3);
  copy_whole(res_silt_conc_t_m3, res_sed_conc_t_m3_saved);
  clear(res_clay_conc_t_m3, res_smag_conc_t_m3, res_lag_conc_t_m3, res_gravel_conc_t_m3);
  MOLV_RESTORE(res_pest_conc);
  MOLV_RESTORE(res_bed_pest_conc);
  MOLV_RESTORE(res_minp_kg);
  MOLV_RESTORE(res_orgp_kg);
  MOLV_RESTORE(res_no3_kg);
  MOLV_RESTORE(res_no2_kg);
  MOLV_RESTORE(res_nh3_kg);
  MOLV_RESTORE(res_orgn_kg);
  clear(res_chla_kg, res_secchi_depth_m);
}

#undef MOLV_RESTORE

}  // namespace

void restore_initial_state() {
  // Everything as it stood before the first run, then the steps of the
  // restore, which give the values a further run starts from where these
  // are not the saved ones (sediment as silt, recomputed curve numbers and
  // rating tables, reseeded streams).
  put_back_image_of_state();
  clear_run_accumulators();
  restore_calendar_and_weather();
  restore_plants_and_soil();
  restore_land_use();
  restore_hru_water_and_impoundments();
  restore_reaches();
  restore_reservoirs();

  clear(hru_random_seeds, hru_spare_uniform_solar, hru_spare_uniform_precip, hru_spare_uniform_tmax,
        hru_spare_uniform_tmin);
  init_random_streams();

  set_to_one(rec_hourly_first_call, rec_ext_first_call, rec_daily_first_call);
  rewind_input_series();
}

}  // namespace molv
