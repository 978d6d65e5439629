/*
 * Runs one day for each HRU of a subbasin: the day values are reset, then either open-water
 * evaporation or the full land sequence runs, then the results are added to the period sums and
 * aggregated into the subbasin. The routines take no HRU argument for the most part; they pass
 * data through shared state, above all cur_hru and the day_ values, so the call order is part of
 * the calculation. Operation schedules are read through per-HRU positions, with a digest asked
 * first so that most table reads can be skipped. A land day is compiled twice, with and without
 * calls to a watcher.
 */
#include "land/water/hru_day.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "land/crop_chem/carbon_nitrogen_model.hpp"
#include "land/crop_chem/conservation_practices.hpp"
#include "land/crop_chem/fertilizer_application.hpp"
#include "land/crop_chem/grazing_burning.hpp"
#include "land/crop_chem/hru_bacteria.hpp"
#include "land/crop_chem/nutrient_water_transport.hpp"
#include "land/crop_chem/pesticide_fate.hpp"
#include "land/crop_chem/plant_growth.hpp"
#include "land/crop_chem/runoff_water_quality.hpp"
#include "land/crop_chem/schedule_digest.hpp"
#include "land/crop_chem/sediment_nutrient_loss.hpp"
#include "land/crop_chem/septic_biozone.hpp"
#include "land/crop_chem/soil_nutrient_cycling.hpp"
#include "land/crop_chem/urban_loads.hpp"
#include "land/water/aquifer_irrigation.hpp"
#include "land/water/canopy_snow.hpp"
#include "land/water/erosion.hpp"
#include "land/water/evapotranspiration.hpp"
#include "land/water/field_edge_practices.hpp"
#include "land/water/groundwater.hpp"
#include "land/water/hru_period_sums.hpp"
#include "land/water/hru_pond.hpp"
#include "land/water/hru_pothole.hpp"
#include "land/water/hru_wetland.hpp"
#include "land/water/lagged_delivery.hpp"
#include "land/water/soil_water.hpp"
#include "land/water/subbasin_aggregation.hpp"
#include "land/water/surface_runoff.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Open water reflects little and evaporates at 0.7 of its potential rate.
constexpr float open_water_albedo = 0.08f;
// Multiplies potential evaporation: 6.0 mm potential gives 4.2 mm actual.
constexpr float open_water_et_share = 0.7f;
// Effective precipitation from which foliar pesticide is washed off, mm.
constexpr float foliar_wash_off_mm = 2.54f;
// A pothole holding this much water (m3) takes the HRU's surface water.
constexpr float pothole_holding_m3 = 0.001f;
// A pothole holding this much water (m3) takes the HRU's evaporation.
constexpr float pothole_evaporating_m3 = 1.0e-6f;
// Release/impound operations below this heat-unit fraction advance by date only.
constexpr float impound_hu_min = 1.0e-4f;
// sched_impound_flag value of a position in which nothing is impounded.
constexpr int32_t not_impounding = 1;
// Irrigation sources up to this one (reach 1, reservoir 2) are applied by the
// routing commands.
constexpr int32_t irrigation_source_reservoir = 2;
// Mode argument of the sediment-loss routines that selects the current HRU.
constexpr int32_t current_hru_mode = 0;

// True when the operation position lies inside the year's operation slots.
bool op_slot(int32_t position) { return position >= 1 && position <= max_ops_per_kind_year; }

// Keeps the rotation year usable as a table index. The inner max keeps the upper bound at 1 or
// more even for an empty table, because std::clamp is undefined when its upper bound lies below
// its lower one.
int32_t rotation_year_of(int32_t h) {
  return std::clamp(hru_rotation_year(h), 1, std::max(1, sched_fert_day.extent(1)));
}

}  // namespace

// Automatic irrigation does not use this switch; it compares its triggers with the crop's fraction
// directly.
float scheduling_heat_fraction(int32_t h) {
  return hru_growing_flag(h) != 0 ? hru_heat_unit_frac(h) : hru_base0_heat_frac(h);
}

namespace {

// Position in the schedule digest of the kind whose tables these are; 0 for
// tables the digest does not hold.
int32_t digest_kind_of(const Array<int32_t, 3>& day_table) {
  // Tables are recognised by address, not by content. A copy of a table therefore gets 0, and the
  // caller then reads the tables without asking the digest.
  if (&day_table == &sched_fert_day) return sched_digest_slot::fertilizer;
  if (&day_table == &sched_pest_day) return sched_digest_slot::pesticide;
  return 0;
}

}  // namespace

void run_dated_then_heat_unit_operations(const Array<int32_t, 3>& day_table,
                                         const Array<float, 3>& hu_table,
                                         Array<int32_t, 1>& counter, bool hu_needs_positive,
                                         void (*apply)()) {
  // The digest is only a filter: a false answer skips the table read, so it must never be false
  // for a year that holds an operation due now. Suppose slots 3 and 4 are dated today and 5 is
  // later: apply runs for 3 and 4, the counter reaches 5, and the heat-unit test below is made on
  // slot 5.
  const int32_t h = cur_hru;
  const int32_t year = rotation_year_of(h);
  const int32_t kind = digest_kind_of(day_table);
  // Every operation dated today runs, in schedule order; the walk ends at the
  // year's last operation slot whatever the operation routine does with the
  // position.
  if (kind == 0 || sched_digest::may_be_dated(kind, year, h, cur_day)) {
    for (int32_t walked = 0; walked < max_ops_per_kind_year; ++walked) {
      // The position is read again on each pass because apply moves the counter. A position
      // outside the slots is rejected before the table is indexed.
      const int32_t k = counter(h);
      if (!op_slot(k) || day_table(year, k, h) != cur_day) break;
      apply();
      if (counter(h) == k) break;  // the operation did not advance: nothing more to run
    }
  }
  // At most one operation a day is started by heat units, however many triggers have been passed;
  // the next one waits for the next day.
  const int32_t k = counter(h);
  if (!op_slot(k)) return;
  const float heat = scheduling_heat_fraction(h);
  if (kind != 0 && !sched_digest::may_trigger(kind, year, h, heat)) return;
  const float trigger = hu_table(year, k, h);
  // Written as a negated comparison so that a NaN trigger is refused as well as zero and negative
  // ones.
  if (hu_needs_positive && !(trigger > 0.0f)) return;
  // The comparison is strict: at a trigger of 0.15 a fraction of exactly 0.15 still waits.
  if (heat > trigger) apply();
}

void run_burn_operations(void (*apply)()) {
  const int32_t h = cur_hru;
  const int32_t year = rotation_year_of(h);
  // The burn counter holds the last position done, not the next one, so 0 means that slot 1 is
  // pending. The other schedules here read the table at the counter itself.
  int32_t next = hru_burn_op_counter(h) + 1;
  if (!op_slot(next)) return;
  if (sched_digest::may_be_dated(sched_digest_slot::burn, year, h, cur_day)) {
    const int32_t d = sched_burn_day(year, next, h);
    // At most one burn runs by date, without the walk used for fertilizer and pesticide. A day of
    // 0 or less is no date.
    if (d > 0 && d == cur_day) apply();
    // The burn may have moved the counter, so the slot is worked out and checked again before its
    // heat-unit trigger is read.
    next = hru_burn_op_counter(h) + 1;
    if (!op_slot(next)) return;
  }
  const float heat = scheduling_heat_fraction(h);
  if (!sched_digest::may_trigger(sched_digest_slot::burn, year, h, heat)) return;
  if (heat > sched_burn_hu_frac(year, next, h)) apply();
}

void advance_auto_irrigation_position() {
  const int32_t h = cur_hru;
  const int32_t year = rotation_year_of(h);
  int32_t k = hru_autoirr_op_counter(h);
  if (!op_slot(k)) return;
  // The position moves only if a next slot exists, so it rests on the last slot instead of running
  // off the table. The local k moves along with the counter, so the heat-unit test below looks at
  // the new position and the two tests together can advance by two slots in one day.
  if (sched_digest::may_be_dated(sched_digest_slot::auto_irrigation, year, h, cur_day) &&
      sched_autoirr_day(year, k, h) == cur_day && op_slot(k + 1))
    hru_autoirr_op_counter(h) = ++k;
  if (sched_digest::may_trigger(sched_digest_slot::auto_irrigation, year, h,
                                hru_heat_unit_frac(h)) &&
      hru_heat_unit_frac(h) > sched_autoirr_hu_frac(year, k, h) && op_slot(k + 1))
    hru_autoirr_op_counter(h) = k + 1;
}

void advance_impound_position() {
  const int32_t h = cur_hru;
  const int32_t year = rotation_year_of(h);
  const int32_t k = hru_impound_op_counter(h);
  // Both the current and the next slot must exist, so a position on the last slot stays there and
  // its state goes on applying.
  if (!op_slot(k) || !op_slot(k + 1)) return;
  if (sched_digest::may_be_dated(sched_digest_slot::release_impound, year, h, cur_day) &&
      sched_impound_day(year, k, h) == cur_day) {
    // Date and heat units are alternatives here: one call moves the position by one slot at most.
    hru_impound_op_counter(h) = k + 1;
  } else {
    const float heat = scheduling_heat_fraction(h);
    if (!sched_digest::may_trigger(sched_digest_slot::release_impound, year, h, heat)) return;
    const float trigger = sched_impound_hu_frac(year, k, h);
    // A trigger of 0 fails the first test, so such a position is left by its date alone and not as
    // soon as any heat has built up.
    if (trigger > impound_hu_min && heat > trigger) hru_impound_op_counter(h) = k + 1;
  }
}

// The impoundment state of the HRU's current release/impound position.
int32_t current_impound_state(int32_t h) {
  // A position outside the slots counts as not impounding, so an HRU without such operations gets
  // its normal surface hydrology.
  const int32_t k = hru_impound_op_counter(h);
  if (!op_slot(k)) return not_impounding;
  const int32_t year = rotation_year_of(h);
  // The digest may hold one flag that stands for the whole year; -1 means it has no such answer
  // and the table is read at the current position. The digest has to agree with the table, since
  // its answer is returned without a check.
  const int32_t common = sched_digest::year_fact(sched_digest_slot::impound_flag, year, h);
  if (common != -1) return common;
  return sched_impound_flag(year, k, h);
}

bool auto_aquifer_irrigation_set(int32_t hru) {
  const int32_t k = hru_autoirr_op_counter(hru);
  if (!op_slot(k)) return false;
  const int32_t year = rotation_year_of(hru);
  // A digest value of 0 settles the question without touching the threshold table; every other
  // value leads to the read below.
  if (sched_digest::year_fact(sched_digest_slot::auto_irrigation_threshold, year, hru) == 0)
    return false;
  return sched_autoirr_threshold(year, k, hru) > 0.0f;
}

bool is_open_water_hru(int32_t hru) {
  // A stored answer of 0 or 1 is used as it is. A negative value means nothing is stored, and the
  // first crop is examined instead.
  const int32_t cover = hru_open_water_cover(hru);
  if (cover >= 0) return cover == 1;
  return first_crop_is_open_water(hru);
}

float open_water_pet_mm(float tavg_c, float solar_mj_m2) {
  // The exponential needs kelvin, and d is its derivative with respect to temperature. At 20 C and
  // 20 MJ/m2, tk is 293.15, d about 1.46 and d / (d + 0.68) about 0.68; the radiation term is 1.28
  // x 7.54 = 9.65, which gives about 6.6 mm.
  const float tk = tavg_c + 273.15f;
  const float d = std::exp(21.255f - 5304.0f / tk) * 5304.0f / (tk * tk);
  return 1.28f * (0.92f * solar_mj_m2 / 2.44f) * d / (d + 0.68f);
}

float updated_retention_mm(int32_t method, float retention_mm, float retention_max_mm,
                           float cn_et_coef, float pet_mm, float water_in_mm, float surq_mm,
                           float tile_mm, float latq_mm, float perc_mm, float cap_factor) {
  // Retention is room for water: water coming in lowers it, and water leaving raises it. With
  // retention 100, maximum 200, coefficient 1 and PET 5, e is 5 x exp(-0.5) = 3.03; 20 mm in and 4
  // mm of runoff then give 87.03 by method 1. A maximum of 0 gives a ratio of 0, so nothing is
  // divided by zero and e is the full PET.
  const float ratio = retention_max_mm > 0.0f ? retention_mm / retention_max_mm : 0.0f;
  const float e = pet_mm * std::exp(-cn_et_coef * ratio);
  if (method == 1) return retention_mm - water_in_mm + surq_mm + e;
  if (method == 2)
    return std::min(cap_factor * retention_max_mm,
                    retention_mm - water_in_mm + surq_mm + tile_mm + latq_mm + perc_mm + e);
  return retention_mm;
}

void reset_hru_daily_state() {
  // The day_ values are shared by all HRUs, so whatever is not cleared here would carry over from
  // the HRU before. Many routines of the land day run only under a condition, and the zero set
  // here is then the value that the sums receive.
  const int32_t h = cur_hru;
  // Loaded before any process runs, because infiltration, the retention update, foliar wash-off
  // and the sediment losses all depend on it.
  day_precip_eff_mm = hru_precip(h);
  day_pet_mm = day_et_mm = day_plant_et_mm = day_soil_evap_mm = 0.0f;
  day_canopy_evap_mm = day_max_transp_mm = 0.0f;
  day_albedo = day_root_depth_mm = 0.0f;
  day_surq_mm = day_surq_share_of_wyld = day_infiltration_mm = day_tile_q_mm = 0.0f;
  day_tloss_mm = day_snowfall_mm = day_snowmelt_mm = day_halfhour_rain_frac = 0.0f;
  peak_flow_rate_m3s = day_revap_mm = day_da_rchg_mm = 0.0f;
  day_usle_t_ha = day_usle_ei = day_enrich_ratio = 0.0f;
  day_fert_n_kg_ha = day_fert_p_kg_ha = day_auto_fert_n_kg_ha = day_auto_fert_p_kg_ha = 0.0f;
  day_cont_fert_n_kg_ha = day_cont_fert_p_kg_ha = day_graze_n_kg_ha = day_graze_p_kg_ha = 0.0f;
  day_n_fixed_kg_ha = day_rain_no3_kg_ha = 0.0f;
  day_planting_n_kg_ha = day_planting_p_kg_ha = 0.0f;
  day_active_n_min_kg_ha = day_active_to_stable_n_kg_ha = day_humus_p_min_kg_ha = 0.0f;
  day_fresh_n_min_kg_ha = day_fresh_p_min_kg_ha = day_denitrification_kg_ha = 0.0f;
  day_labile_to_active_p_kg_ha = day_active_to_stable_p_kg_ha = 0.0f;
  day_plant_n_demand_kg_ha = day_biomass_potential_kg_ha = 0.0f;
  do_saturation_mg_l = 0.0f;
  day_bact_p_surq_sol = day_bact_p_surq_sorbed = 0.0f;
  day_bact_lp_surq_sol = day_bact_lp_surq_sorbed = 0.0f;
  day_pnd_precip_m3 = day_pnd_in_m3 = day_pnd_out_m3 = day_pnd_evap_m3 = day_pnd_seep_m3 = 0.0f;
  day_pnd_sed_in_t = day_pnd_sed_out_t = 0.0f;
  day_wet_precip_m3 = day_wet_in_m3 = day_wet_out_m3 = day_wet_evap_m3 = day_wet_seep_m3 = 0.0f;
  day_wet_sed_in_t = day_wet_sed_out_t = 0.0f;
  day_pot_precip_mm = day_pot_evap_mm = day_pot_seep_mm = day_pot_out_mm = 0.0f;
  day_pot_sed_out_t = 0.0f;
  day_pnd_seep_mm = day_wet_seep_mm = day_pnd_sed_settled_t = day_wet_sed_settled_t = 0.0f;
  day_pnd_sand_in_t = day_pnd_silt_in_t = day_pnd_clay_in_t = 0.0f;
  day_pnd_small_agg_in_t = day_pnd_large_agg_in_t = 0.0f;
  day_pnd_sand_out_t = day_pnd_silt_out_t = day_pnd_clay_out_t = 0.0f;
  day_pnd_small_agg_out_t = day_pnd_large_agg_out_t = 0.0f;
  day_pot_sand_out_t = day_pot_silt_out_t = day_pot_clay_out_t = 0.0f;
  day_pot_small_agg_out_t = day_pot_large_agg_out_t = day_pot_sed_settled_t = 0.0f;
  day_bact_p_perc = day_bact_lp_perc = 0.0f;
  day_sublimation_mm = 0.0f;
  day_crack_volume_mm = day_layer_excess_mm = day_layer_perc_mm = day_layer_latq_mm = 0.0f;
  day_crack_bypass_mm = day_sat_excess_up_mm = 0.0f;
  crack_volume_offset_mm = 0.0f;
  // The HRU's water, sediment and nutrient values of the day start from
  // nothing, its plant growth factors from no stress.
  hru_surq_gen_mm.set(0.0f);
  hru_latq_mm.set(0.0f);
  hru_perc_mm.set(0.0f);
  hru_sw_start_mm.set(0.0f);
  hru_sed_yield_t.set(0.0f);
  hru_sed_sand_t.set(0.0f);
  hru_sed_silt_t.set(0.0f);
  hru_sed_clay_t.set(0.0f);
  hru_sed_small_agg_t.set(0.0f);
  hru_sed_large_agg_t.set(0.0f);
  hru_sed_org_n_kg_ha.set(0.0f);
  hru_sed_org_p_kg_ha.set(0.0f);
  hru_sed_active_min_p_kg_ha.set(0.0f);
  hru_sed_stable_min_p_kg_ha.set(0.0f);
  hru_surq_no3_kg_ha.set(0.0f);
  hru_surq_solp_kg_ha.set(0.0f);
  hru_latq_no3_kg_ha.set(0.0f);
  hru_gw_no3_kg_ha.set(0.0f);
  hru_gw_solp_kg_ha.set(0.0f);
  hru_no3_leached_kg_ha.set(0.0f);
  hru_n_uptake_kg_ha.set(0.0f);
  hru_p_uptake_kg_ha.set(0.0f);
  hru_runoff_cbod_mg_l.set(0.0f);
  hru_runoff_chla.set(0.0f);
  hru_runoff_do_mg_l.set(0.0f);
  // A factor of 1 means unstressed. The monthly sums add 1 minus the factor, so an HRU whose
  // growth routine leaves these alone adds no stress days.
  hru_temp_stress_factor.set(1.0f);
  hru_n_stress_factor.set(1.0f);
  hru_p_stress.set(1.0f);
  hru_aeration_stress.set(1.0f);

  day_hourly_precip_mm.fill(0.0f);
  day_hourly_surq_mm.fill(0.0f);
  day_latq_pest_kg_ha.fill(0.0f);
  day_perc_pest_kg_ha.fill(0.0f);
  day_subdaily_precip_mm.fill(0.0f);
  // With every hourly and step depth at 0 the HRU's hours and steps stay as
  // cleared: their tables, HRU by hour, are not walked for nothing.
  if (subdaily_precip_clear_flag != 1) {
    for (int32_t k = 1; k <= 24; ++k) day_hourly_precip_mm(k) = hru_hourly_precip(h, k);
    // Step i is stored at i + 1 and element 1 stays 0, so the limit is one less than the work
    // array's extent. With 96 steps the array needs 97 elements; a shorter array or source table
    // cuts the copy short instead of overrunning.
    const int32_t steps = std::min(steps_per_day, day_subdaily_precip_mm.extent(1) - 1);
    for (int32_t i = 1; i <= std::min(steps, hru_substep_precip.extent(2)); ++i)
      day_subdaily_precip_mm(i + 1) = hru_substep_precip(h, i);
  }
}

namespace {

// While this is null the land days run in the build without watch points.
HruDayWatcher hru_day_watcher = nullptr;

// The land HRU day comes in two builds: the watched day of a test that set a
// watcher, and the day of the program, whose points are no code at all. The
// watcher is tested once per HRU day, not at every point.
template <bool watched>
void watch(int32_t h, HruDayPoint point) {
  if constexpr (watched) {
    // Tested again at each point because a watcher may remove itself in the middle of a day.
    if (hru_day_watcher != nullptr) hru_day_watcher(h, point);
  }
}

// Sets only albedo, potential and actual evaporation; no soil, plant or runoff process runs for
// such an HRU.
void simulate_open_water_day(int32_t h) {
  day_albedo = open_water_albedo;
  day_pet_mm = open_water_pet_mm(hru_tavg_c(h), hru_solar(h));
  day_et_mm = open_water_et_share * day_pet_mm;
}

// Inlined into both builds of the land HRU day: in the day loop a call of
// its own would cost more than its arithmetic.
[[gnu::always_inline]] inline void update_retention(int32_t h) {
  // An HRU without a valid subbasin gets a coefficient of 0, which makes the evapotranspiration
  // term equal to the full PET.
  const int32_t s = hru_subbasin(h);
  const float coef = (s >= 1 && s <= sub_cn_et_coef.extent(1)) ? sub_cn_et_coef(s) : 0.0f;
  hru_retention_et_mm(h) =
      updated_retention_mm(basin_cn_update_method, hru_retention_et_mm(h), hru_retention_max_mm(h),
                           coef, day_pet_mm, day_precip_eff_mm, day_surq_mm, day_tile_q_mm,
                           hru_latq_mm(h), hru_perc_mm(h), basin_retention_cap_factor);
}

// Order matters throughout: each step reads what earlier ones left in the shared state. Expects
// cur_hru to equal h and the day values to be freshly reset, since most of the routines called are
// not given the HRU.
template <bool watched>
void simulate_land_hru_day(int32_t h) {
  watch<watched>(h, HruDayPoint::start);
  advance_auto_irrigation_position();
  apply_conservation_practice_updates();
  compute_albedo();
  compute_soil_temperature();
  // When a pothole holds water or the position impounds, this block is skipped and
  // day_infiltration_mm keeps the 0 of the reset. A pothole between the two volume limits still
  // gets surface hydrology but no land evapotranspiration below.
  if (pot_volume_m3(h) < pothole_holding_m3 && current_impound_state(h) == not_impounding) {
    // Irrigation runoff joins the generated runoff but was never water on
    // the surface: only the runoff of the surface water leaves the
    // infiltration.
    const float irrigation_runoff = hru_irr_runoff_mm(h);
    simulate_surface_hydrology();
    const float surface_runoff = hru_surq_gen_mm(h) - irrigation_runoff;
    // With 30 mm of effective precipitation, 12 mm of generated runoff and 5 mm of that from
    // irrigation, 7 mm leave the surface and 23 mm infiltrate. The floor keeps runoff larger than
    // the precipitation from giving a negative depth.
    day_infiltration_mm = std::max(0.0f, day_precip_eff_mm - surface_runoff);
  }
  percolate_soil_profile();
  compute_potential_evapotranspiration();
  if (pot_volume_m3(h) < pothole_evaporating_m3) compute_actual_evapotranspiration();
  compute_water_table_depth();
  // Placed after percolation and potential evapotranspiration because it reads lateral flow,
  // percolation, tile flow and PET of the same day.
  update_retention(h);

  watch<watched>(h, HruDayPoint::before_operations);
  // Operations come before plant growth and soil cycling, so what is applied today takes part in
  // today's growth and turnover. The false lets a fertilizer trigger of 0 count as a trigger; the
  // pesticide call passes true.
  run_dated_then_heat_unit_operations(sched_fert_day, sched_fert_hu_frac, hru_fert_op_counter,
                                      false, apply_fertilizer_operation);
  watch<watched>(h, HruDayPoint::after_fertilizer);
  run_burn_operations(apply_burn_operation);
  watch<watched>(h, HruDayPoint::after_burn);
  apply_continuous_fertilization();
  watch<watched>(h, HruDayPoint::after_continuous_fertilization);
  apply_continuous_pesticide();
  apply_grazing_operation();
  watch<watched>(h, HruDayPoint::after_grazing);
  run_plant_growth();
  watch<watched>(h, HruDayPoint::after_plant_growth);
  // A part that no routine set today is still 0 from the reset and adds nothing.
  day_et_mm = day_plant_et_mm + day_soil_evap_mm + day_canopy_evap_mm;
  // The same flag selects the organic nitrogen loss further down. The two choices have to stay in
  // step, so that the loss is computed with the model that maintains the soil pools.
  if (carbon_model_flag != 0) {
    simulate_carbon_nitrogen_cycling();
  } else {
    mineralize_and_decompose();
  }
  watch<watched>(h, HruDayPoint::after_soil_cycling);
  nitrify_and_volatilize();
  watch<watched>(h, HruDayPoint::after_nitrification);
  equilibrate_mineral_phosphorus();
  watch<watched>(h, HruDayPoint::after_phosphorus_equilibrium);
  if (hru_biozone_layer(h) > 0) {
    watch<watched>(h, HruDayPoint::before_septic);
    simulate_septic_biozone();
    watch<watched>(h, HruDayPoint::after_septic);
  }
  simulate_groundwater();
  // Application comes before wash-off, decay and transport, so pesticide applied today is already
  // exposed to today's rain.
  run_dated_then_heat_unit_operations(sched_pest_day, sched_pest_hu_frac, hru_pest_op_counter, true,
                                      apply_pesticide_operation);
  if (day_precip_eff_mm >= foliar_wash_off_mm) wash_off_foliar_pesticide();
  decay_pesticides();
  transport_soil_pesticide();
  // Losses with sediment need runoff, a peak rate that is not practically zero, and precipitation.
  // If one is missing, the enrichment ratio is not computed and stays at 0.
  if (hru_surq_gen_mm(h) > 0.0f && peak_flow_rate_m3s > 1.0e-6f && day_precip_eff_mm > 0.0f) {
    watch<watched>(h, HruDayPoint::before_sediment_nutrients);
    compute_enrichment_ratio(current_hru_mode);
    if (hru_sed_yield_t(h) > 0.0f) compute_sediment_pesticide_loss(current_hru_mode);
    if (carbon_model_flag != 0) {
      compute_sediment_organic_n_carbon_model(current_hru_mode);
    } else {
      compute_sediment_organic_n(current_hru_mode);
    }
    compute_sediment_phosphorus_loss(current_hru_mode);
    watch<watched>(h, HruDayPoint::after_sediment_nutrients);
  }
  // Added before nitrate transport, so nitrogen brought by today's rain can move with today's
  // water.
  add_rain_nitrogen_deposition();
  watch<watched>(h, HruDayPoint::after_rain_deposition);
  transport_soil_nitrate();
  watch<watched>(h, HruDayPoint::after_nitrate_transport);
  transport_soluble_phosphorus();
  watch<watched>(h, HruDayPoint::after_phosphorus_transport);
  compute_runoff_water_quality();
  simulate_hru_bacteria();
  if (hru_urban_method(h) > 0) compute_urban_loads();
  watch<watched>(h, HruDayPoint::field_loads);
  if (pot_inflow_fraction(h) > 0.0f) simulate_hru_pothole();
  // Moved only now, so that the surface hydrology and the pothole of one day both see the same
  // impoundment state.
  advance_impound_position();
  compute_baseflow_sediment();
  watch<watched>(h, HruDayPoint::after_pothole);
  compute_groundwater_soluble_p();
  compute_groundwater_nitrate();
  watch<watched>(h, HruDayPoint::after_groundwater_loads);
  // The lag stores come before the filter strip, buffer and waterway and before the water yield,
  // so those work on what is delivered today and not on what was generated today.
  lag_surface_loads();
  watch<watched>(h, HruDayPoint::after_surface_lag);
  lag_lateral_and_tile_flow();
  watch<watched>(h, HruDayPoint::after_lateral_lag);
  if (hru_filter_strip_flag(h) > 0.0f) apply_filter_strip();
  if (hru_buffer_width_m(h) > 0.0f) apply_riparian_buffer();
  if (hru_waterway_flag(h) == 1.0f) apply_grassed_waterway();
  // Lateral flow 2, surface runoff 5, tile flow 0 and groundwater flow 3 mm give a yield of 10 mm
  // and a surface share of 0.5. The floor at 0 and the test below keep the share from being
  // divided by zero or by a negative yield.
  hru_wyld_mm(h) = std::max(0.0f, hru_latq_mm(h) + day_surq_mm + day_tile_q_mm + hru_gw_q_mm(h));
  day_surq_share_of_wyld = hru_wyld_mm(h) > 0.0f ? day_surq_mm / hru_wyld_mm(h) : 0.0f;
  watch<watched>(h, HruDayPoint::yield);
  simulate_hru_wetland();
  watch<watched>(h, HruDayPoint::after_wetland);
  simulate_hru_pond();
  watch<watched>(h, HruDayPoint::after_pond);
  // Today's soil water has already been computed, so water applied here can percolate on the next
  // day at the earliest. The scheduled application runs before the automatic one.
  if (hru_irr_source(h) > irrigation_source_reservoir) {
    if (scheduled_aquifer_irrigation_due()) irrigate_scheduled_from_aquifer_or_outside();
    if (auto_aquifer_irrigation_set(h)) irrigate_auto_from_aquifer_or_outside();
  }
  watch<watched>(h, HruDayPoint::before_water_use);
  withdraw_monthly_water_use();
  watch<watched>(h, HruDayPoint::end);
}

// The watched day, kept out of the day loop of the program.
[[gnu::noinline, gnu::cold]] void simulate_watched_land_hru_day(int32_t h) {
  simulate_land_hru_day<true>(h);
}

}  // namespace

void watch_hru_days(HruDayWatcher watcher) { hru_day_watcher = watcher; }

// Relies on the HRUs of a subbasin having consecutive numbers: a first HRU of 7 and a count of 3
// run 7, 8 and 9. An invalid subbasin number or an empty subbasin returns before cur_hru is
// touched.
void simulate_subbasin_hrus_day() {
  const int32_t s = cur_cmd_inum1;
  if (s < 1 || s > sub_num_hrus.extent(1)) return;
  const int32_t count = sub_num_hrus(s);
  if (count < 1) return;
  cur_hru_in_subbasin = 1;
  cur_hru = sub_first_hru(s);
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t h = cur_hru;
    reset_hru_daily_state();
    if (is_open_water_hru(h)) {
      simulate_open_water_day(h);
    } else if (hru_day_watcher != nullptr) [[unlikely]] {
      simulate_watched_land_hru_day(h);
    } else {
      simulate_land_hru_day<false>(h);
    }
    // Both calls read the shared day values, so they must come before the next pass resets them.
    accumulate_hru_outputs();
    aggregate_hrus_into_subbasin();
    // After the last HRU cur_hru is left one past the subbasin's range, so later code must set it
    // before using it.
    ++cur_hru;
    ++cur_hru_in_subbasin;
  }
}

}  // namespace molv
