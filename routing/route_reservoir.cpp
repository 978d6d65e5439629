/*
 * Takes one reservoir through one day: clears the day's values, loads the inflow, then either
 * copies the inflow to the output location or runs the balances that change the reservoir's
 * stores. The steps share globals rather than arguments: the current command names the reservoir
 * and its two locations, and the day_res_ and reach_pest_ values carry results from one step to
 * the next. The reset therefore has to come first, then the balances, then the steps that read
 * their results. The table values are checked for finiteness at the end, and after the skipped
 * years they are summed and printed.
 */
#include "routing/route_reservoir.hpp"

#include <cstdint>
#include <span>

#include "common/file_units.hpp"
#include "common/text_io.hpp"
#include "common/units.hpp"
#include "output/value_checks.hpp"
#include "routing/reach_processes.hpp"
#include "routing/reservoir_processes.hpp"
#include "routing/routed_day_observer.hpp"
#include "state/basin_sum_slot.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "state/reach_sum_slot.hpp"

namespace molv {

RoutedDayObserver reservoir_day_observer = nullptr;

namespace {

constexpr int32_t hours = units::hours_in_day;

// The added 0.1 m3 keeps an empty reservoir from dividing by zero and hardly shifts a full one: 50
// kg in 10000 m3 gives about 0.005 kg/m3, or 5 mg/l.
float concentration_mg_l(float mass_kg, float volume_m3) {
  return mass_kg / (volume_m3 + 0.1f) * units::mg_per_l_per_kg_per_m3;
}

// Turns the day's seepage volume into one depth over the subbasin's area and adds that depth to
// the shallow aquifer of each HRU there. For example, 5000 m3 under 200 ha is 5000 / (200 * 10) =
// 2.5 mm.
void send_seepage_to_aquifers(int32_t r) {
  // The negated comparison also stops a NaN, which would otherwise spread into the aquifers; the
  // area test below works the same way and prevents a division by zero.
  if (!(day_res_seep_m3 > 0.0f)) return;
  const int32_t s = res_subbasin(r);
  if (s < 1 || s > max_subbasins) return;
  const float area_ha = basin_area_ha * sub_watershed_fraction(s);
  if (!(area_ha > 0.0f)) return;
  const float depth_mm = day_res_seep_m3 / (area_ha * units::m3_per_mm_ha);
  for (int32_t j = 1; j <= num_hrus; ++j) {
    if (hru_subbasin(j) == s) gw_shallow_mm(j) += depth_mm;
  }
}

// Has to follow the balances, because it copies their day results. Water temperature and the slots
// from bact_p to metal_3_kg are taken from the inflow location instead.
void fill_output_location(int32_t in, int32_t out) {
  auto put = [out](int32_t slot, float v) { hyd_storage(slot, out) = v; };
  put(hyd_slot::water_temp_c, hyd_storage(hyd_slot::water_temp_c, in));
  put(hyd_slot::water_m3, day_res_out_m3);
  put(hyd_slot::sediment_t, day_res_sed_out_t);
  put(hyd_slot::org_n_kg, day_res_orgn_out_kg);
  put(hyd_slot::org_p_kg, day_res_orgp_out_kg);
  put(hyd_slot::no3_kg, day_res_no3_out_kg);
  put(hyd_slot::min_p_kg, day_res_minp_out_kg);
  // Both values are handled as masses in mg, whatever their names say; day_values adds them to get
  // the day's pesticide outflow.
  put(hyd_slot::pest_sol_mg, reach_sol_pest_out_conc);
  put(hyd_slot::pest_sorb_mg, reach_sorbed_pest_out_conc);
  put(hyd_slot::chla_kg, day_res_chla_out_kg);
  put(hyd_slot::nh4_kg, day_res_nh3_out_kg);
  put(hyd_slot::no2_kg, day_res_no2_out_kg);
  for (int32_t k = hyd_slot::bact_p; k <= hyd_slot::metal_3_kg; ++k) put(k, hyd_storage(k, in));
  if (!uses_hourly_routing()) return;
  // Slots whose day value is divided over the hours. They are plain numbers, so a change to the
  // numbering in hyd_slot has to be carried over here.
  const int32_t spread[] = {2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15};
  // The balances leave day totals, so each hour gets an equal share: a day value of 48 becomes 2
  // in each of 24 hours. Temperature is not an amount and is repeated undivided.
  for (int32_t h = 1; h <= hours; ++h) {
    for (int32_t k = 1; k <= 17; ++k) hyd_storage_hourly(k, out, h) = 0.0f;
    for (int32_t k : spread)
      hyd_storage_hourly(k, out, h) = hyd_storage(k, out) / units::hours_per_day;
    hyd_storage_hourly(hyd_slot::water_temp_c, out, h) = hyd_storage(hyd_slot::water_temp_c, in);
    // Bacteria are concentrations: the inflow's, unchanged.
    hyd_storage_hourly(hyd_slot::bact_p, out, h) = hyd_storage(hyd_slot::bact_p, in);
    hyd_storage_hourly(hyd_slot::bact_lp, out, h) = hyd_storage(hyd_slot::bact_lp, in);
    for (int32_t k = hyd_slot::metal_1_kg; k <= hyd_slot::gravel_t; ++k) {
      hyd_storage_hourly(k, out, h) = hyd_storage(k, in) / units::hours_per_day;
    }
  }
}

// The day's 41 values of the reservoir table and sums; concentrations only
// while the reservoir operates.
void day_values(int32_t r, int32_t in, bool operating, float v[res_sum_slot::count + 1]) {
  namespace s = res_sum_slot;
  // On an operating day the balances have already run, so this is the volume at the end of the
  // day, and the concentrations belong to that moment too.
  const float vol = res_volume_m3(r);
  auto conc = [&](float kg) { return operating ? concentration_mg_l(kg, vol) : 0.0f; };
  v[s::flow_in_cms] = day_res_in_m3 / units::seconds_per_day;
  v[s::flow_out_cms] = day_res_out_m3 / units::seconds_per_day;
  v[s::sed_in_t] = day_res_sed_in_t;
  v[s::sed_out_t] = day_res_sed_out_t;
  v[s::sed_conc_mg_l] = operating ? res_sed_conc_t_m3(r) * units::mg_per_l_per_t_per_m3 : 0.0f;
  v[s::pest_in_mg] = day_res_pest_in_mg;
  v[s::pest_reacted_mg] = reach_pest_reacted_mg;
  v[s::pest_volatilized_mg] = reach_pest_volatilized_mg;
  v[s::pest_settled_mg] = reach_pest_settled_mg;
  v[s::pest_resuspended_mg] = reach_pest_resuspended_mg;
  // The sign is turned for the checked and summed values; the daily line prints the same quantity
  // unturned.
  v[s::pest_diffused_mg] = -reach_pest_diffused_mg;
  v[s::bed_pest_reacted_mg] = reach_bed_pest_reacted_mg;
  v[s::pest_buried_mg] = reach_pest_buried_mg;
  v[s::pest_out_mg] = reach_sol_pest_out_conc + reach_sorbed_pest_out_conc;
  v[s::pest_conc_mg_m3] = res_pest_conc(r);
  v[s::bed_pest_conc_mg_m3] = res_bed_pest_conc(r);
  v[s::evap_m3] = day_res_evap_m3;
  v[s::seep_m3] = day_res_seep_m3;
  v[s::precip_m3] = day_res_precip_m3;
  v[s::in_m3] = day_res_in_m3;
  v[s::out_m3] = day_res_out_m3;
  v[s::orgn_in_kg] = hyd_storage(hyd_slot::org_n_kg, in);
  v[s::orgn_out_kg] = day_res_orgn_out_kg;
  v[s::orgp_in_kg] = hyd_storage(hyd_slot::org_p_kg, in);
  v[s::orgp_out_kg] = day_res_orgp_out_kg;
  v[s::no3_in_kg] = hyd_storage(hyd_slot::no3_kg, in);
  v[s::no3_out_kg] = day_res_no3_out_kg;
  v[s::no2_in_kg] = hyd_storage(hyd_slot::no2_kg, in);
  v[s::no2_out_kg] = day_res_no2_out_kg;
  v[s::nh3_in_kg] = hyd_storage(hyd_slot::nh4_kg, in);
  v[s::nh3_out_kg] = day_res_nh3_out_kg;
  v[s::minp_in_kg] = hyd_storage(hyd_slot::min_p_kg, in);
  v[s::minp_out_kg] = day_res_minp_out_kg;
  v[s::chla_in_kg] = hyd_storage(hyd_slot::chla_kg, in);
  v[s::chla_out_kg] = day_res_chla_out_kg;
  v[s::orgp_conc_mg_l] = conc(res_orgp_kg(r));
  v[s::minp_conc_mg_l] = conc(res_minp_kg(r));
  v[s::orgn_conc_mg_l] = conc(res_orgn_kg(r));
  v[s::no3_conc_mg_l] = conc(res_no3_kg(r));
  v[s::no2_conc_mg_l] = conc(res_no2_kg(r));
  v[s::nh3_conc_mg_l] = conc(res_nh3_kg(r));
}

// The repeat count of 41 in both formats has to agree with the length of the table that
// write_reservoir_day_line passes as one span.
const Layout<Int, Int, Run<Real>> reservoir_day_line("(\"RES   \",I8,1X,I4,41E12.4)");
const Layout<Int, Int, Run<Real>, Int> reservoir_day_line_with_year(
    "(\"RES   \",I8,1X,I4,41E12.4,1X,I4)");

void write_reservoir_day_line(int32_t r, int32_t in, const float v[res_sum_slot::count + 1]) {
  namespace s = res_sum_slot;
  // The order here is the column order of the printed line, which differs from the slot order of
  // v. Moving an entry moves its column for whoever reads the file.
  const float table[41] = {res_volume_m3(r),          v[s::flow_in_cms],
                           v[s::flow_out_cms],        day_res_precip_m3,
                           day_res_evap_m3,           day_res_seep_m3,
                           day_res_sed_in_t,          day_res_sed_out_t,
                           v[s::sed_conc_mg_l],       v[s::orgn_in_kg],
                           day_res_orgn_out_kg,       v[s::orgn_conc_mg_l],
                           v[s::orgp_in_kg],          day_res_orgp_out_kg,
                           v[s::orgp_conc_mg_l],      v[s::no3_in_kg],
                           day_res_no3_out_kg,        v[s::no3_conc_mg_l],
                           v[s::no2_in_kg],           day_res_no2_out_kg,
                           v[s::no2_conc_mg_l],       v[s::nh3_in_kg],
                           day_res_nh3_out_kg,        v[s::nh3_conc_mg_l],
                           v[s::minp_in_kg],          day_res_minp_out_kg,
                           v[s::minp_conc_mg_l],      hyd_storage(hyd_slot::chla_kg, in),
                           day_res_chla_out_kg,       res_secchi_depth_m(r),
                           day_res_pest_in_mg,        reach_pest_reacted_mg,
                           reach_pest_volatilized_mg, reach_pest_settled_mg,
                           reach_pest_resuspended_mg, reach_pest_diffused_mg,
                           reach_bed_pest_reacted_mg, reach_pest_buried_mg,
                           v[s::pest_out_mg],         res_pest_conc(r),
                           res_bed_pest_conc(r)};
  const std::span<const float> values(table, 41);
  // Project code 0 writes in the first run only, code 1 writes to the second file in whichever run
  // is current, and code 2 writes in the first run with the year added. Other codes write nothing,
  // and a file that is not open is passed over.
  if (cur_run == 1 && special_project_code == 0) {
    if (output_rsv_file.is_open()) output_rsv_file.write(reservoir_day_line, r, cur_day, values);
  } else if (special_project_code == 1) {
    if (output2_rsv_file.is_open()) output2_rsv_file.write(reservoir_day_line, r, cur_day, values);
  } else if (cur_run == 1 && special_project_code == 2) {
    if (output_rsv_file.is_open())
      output_rsv_file.write(reservoir_day_line_with_year, r, cur_day, values, cur_year);
  }
}

}  // namespace

// With a start in month 4 of 2000, March 2000 gives false, April 2000 gives true, and so does
// January 2001, because a later year skips the month test.
bool reservoir_in_operation(int32_t r) {
  return res_start_year(r) < cur_year ||
         (res_start_year(r) == cur_year && cur_month >= res_start_month(r));
}

void reset_reservoir_day() {
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  const int32_t out = cur_cmd_ic;
  // The output location is cleared before the inflow is read below, so the two locations must
  // differ or the inflow would be lost.
  for (int32_t k = 1; k <= hyd_slot::count; ++k) hyd_storage(k, out) = 0.0f;
  day_res_out_m3 = 0.0f;
  day_res_precip_m3 = 0.0f;
  day_res_evap_m3 = 0.0f;
  day_res_seep_m3 = 0.0f;
  day_res_withdrawal_m3 = 0.0f;
  day_res_irrigation_m3 = 0.0f;
  day_res_sed_out_t = 0.0f;
  day_res_sed_deposited_t = 0.0f;
  day_res_area_ha = 0.0f;
  day_res_pest_in_mg = 0.0f;
  day_res_orgn_out_kg = 0.0f;
  day_res_orgp_out_kg = 0.0f;
  day_res_no3_out_kg = 0.0f;
  day_res_nh3_out_kg = 0.0f;
  day_res_no2_out_kg = 0.0f;
  day_res_minp_out_kg = 0.0f;
  day_res_chla_out_kg = 0.0f;
  clear_day_pesticide_balance();
  for (int32_t k = 1; k <= hyd_slot::sediment_classes; ++k) day_res_sed_out_by_class_t(k) = 0.0f;
  const int32_t s = res_subbasin(r);
  // A reservoir with no valid subbasin number gets a potential evapotranspiration of 0 rather than
  // a read outside the array.
  day_pet_mm = s >= 1 && s <= max_subbasins ? sub_day_pet_mm(s) : 0.0f;
  day_res_in_m3 = hyd_storage(hyd_slot::water_m3, in);
  day_res_sed_in_t = hyd_storage(hyd_slot::sediment_t, in);
  // The trace is removed in the inflow location itself, so a reservoir not yet operating passes on
  // 0 as well.
  if (day_res_sed_in_t < 1e-6f) hyd_storage(hyd_slot::sediment_t, in) = 0.0f;
  for (int32_t k = 1; k <= hyd_slot::sediment_classes; ++k) {
    day_res_sed_in_by_class_t(k) = hyd_storage(hyd_slot::first_sediment_class + k - 1, in);
  }
  // Volume and pesticide mass, water and bed together, are recorded before the balances change
  // them, giving the day's starting point.
  day_res_start_volume_m3 = res_volume_m3(r);
  day_res_start_pest_mg = res_pest_mass_mg(r) + res_bed_pest_mass_mg(r);
  day_res_sol_pest_in_mg = hyd_storage(hyd_slot::pest_sol_mg, in);
  day_res_sorbed_pest_in_mg = hyd_storage(hyd_slot::pest_sorb_mg, in);
}

void route_reservoir() {
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  const int32_t out = cur_cmd_ic;
  reset_reservoir_day();
  const bool operating = reservoir_in_operation(r);
  // With 2 skipped years, the third simulated year is the first one summed and printed.
  const bool printed = cur_sim_year > output_skip_years;
  if (!operating) {
    // The reservoir's own stores are left alone here, and the day's outflow values keep the zeros
    // of the reset.
    for (int32_t k = 1; k <= hyd_slot::count; ++k) hyd_storage(k, out) = hyd_storage(k, in);
    if (uses_hourly_routing()) {
      for (int32_t h = 1; h <= hours; ++h) {
        for (int32_t k = 1; k <= hyd_slot::count; ++k) {
          hyd_storage_hourly(k, out, h) = hyd_storage_hourly(k, in, h);
        }
      }
    }
  } else {
    irrigate_from_reservoir();
    balance_reservoir_water_sediment();
    balance_reservoir_nutrients();
    balance_reservoir_pesticide();
    // This and the filling of the output location read day values that the reset zeroed, so they
    // would pass on zeros if moved above the balances.
    send_seepage_to_aquifers(r);
    fill_output_location(in, out);
  }
  // Positions count from 1, hence the extra element; element 0 is unused and the check below
  // starts at v + 1.
  float v[res_sum_slot::count + 1] = {};
  // Concentrations are also 0 in the skipped years, because the flag passed on needs both
  // conditions.
  day_values(r, in, operating && printed, v);
  check_finite_values(std::span<const float>(v + 1, res_sum_slot::count), "reservoir", r,
                      "day values of the reservoir table", res_sum_names);
  if (operating && printed) {
    for (int32_t k = 1; k <= res_sum_slot::count; ++k) res_mon_sums(k, r) += v[k];
    basin_day_sums(basin_slot::res_sed_deposit_t) += day_res_sed_deposited_t;
    // Retained water is inflow less outflow, so 12000 m3 in and 9000 m3 out add 3000 m3, including
    // what evaporated or seeped away.
    basin_day_sums(basin_slot::res_retained_m3) += day_res_in_m3 - day_res_out_m3;
  }
  // Unlike the sums, the line does not depend on operation, so days before the start month are
  // printed too.
  if (print_code == 1 && printed) write_reservoir_day_line(r, in, v);
  if (reservoir_day_observer != nullptr) reservoir_day_observer();
}

}  // namespace molv
