/*
 * Turns the sums gathered over a run into per-year averages and writes the closing output from
 * them. write_average_annual_summaries drives the work: it counts the printed years, divides the
 * shared state arrays in place, and only then calls the writers, which expect averages. Crop
 * values are divided by seasons and monthly basin values by how often each month was printed, not
 * by the years. Because the state is overwritten, a second pass would divide it again. The year
 * count relies on cur_year standing one past the last simulated year, so all this belongs after
 * the run loop.
 */
#include "output/run_summaries.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "output/output_files.hpp"
#include "output/period_tables.hpp"
#include "state/basin_sum_slot.hpp"
#include "state/command_codes.hpp"
#include "state/hru_sum_slot.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "state/reach_sum_slot.hpp"
#include "state/storage_locations.hpp"

namespace molv {

namespace {

namespace bs = basin_slot;
namespace hs = hru_sum_slot;
namespace rs = res_sum_slot;

constexpr float no_land_area_ha = 1e-9f;
constexpr float season_guard = 1e-6f;
// One millimetre of water over one hectare is 0.001 m times 10000 m2, or 10 m3.
constexpr float m3_per_mm_ha = 10.0f;
constexpr float mg_per_kg = 1.0e6f;
// Marks the humus flows, which the carbon model does not report.
constexpr float not_reported = 99999.0f;

// Walks the storage as one flat block, so the same code serves any number of indices. Elements
// beyond the HRUs or reaches in use are divided too.
template <class T, int R>
void divide_all(Array<T, R>& a, float years) {
  T* p = a.data();
  for (std::size_t i = 0; i < a.size(); ++i) p[i] /= years;
}

// Chosen over the template for one-index integer arrays. The quotient is cut toward zero, so 7
// over 2 years becomes 3.
void divide_all(Array<int32_t, 1>& a, float years) {
  int32_t* p = a.data();
  for (std::size_t i = 0; i < a.size(); ++i)
    p[i] = static_cast<int32_t>(static_cast<float>(p[i]) / years);
}

// The printed years of the calendar of this run.
float years_of_this_run() {
  // With cur_year at 2010 after a 10-year run, the first year is 2000. Called before the loop
  // ends, this would give a year too early and could misplace the leap years.
  const int32_t first_year = cur_year - num_sim_years;  // the run loop has passed its last year
  return count_printed_years(first_year, num_sim_years, output_skip_years, first_year_start_day,
                             last_year_end_day, basin_fcst_day_count);
}

void average_crop_values() {
  const int32_t rotations = crop_yield_sum_kg_ha.extent(1);
  const int32_t crops = bounded(max_crops_per_year, crop_yield_sum_kg_ha.extent(2));
  const int32_t n = bounded(num_hrus, crop_yield_sum_kg_ha.extent(3));
  for (int32_t j = 1; j <= n; ++j) {
    // Only the rotation years of this HRU are filled; entries for later rotation years keep what
    // they held.
    const int32_t years = bounded(hru_rotation_years(j), rotations);
    for (int32_t r = 1; r <= years; ++r) {
      for (int32_t k = 1; k <= crops; ++k) {
        // A crop slot without a completed season has no average.
        const float seasons = static_cast<float>(crop_season_count(r, k, j));
        // The count is tested before the division, so zero seasons give 0 and not the sum over the
        // tiny guard. With 3 seasons and a sum of 12000 the average is practically 4000. The sums
        // themselves stay as they are.
        const bool counted = crop_season_count(r, k, j) > 0;
        hru_rot_crop_avg_yield_kg_ha(r, k, j) =
            counted ? crop_yield_sum_kg_ha(r, k, j) / (seasons + season_guard) : 0.0f;
        hru_rot_crop_avg_biomass_kg_ha(r, k, j) =
            counted ? crop_biomass_sum_kg_ha(r, k, j) / (seasons + season_guard) : 0.0f;
      }
    }
  }
}

// Needs res_aa_sums already divided by the years, since no year count enters here. The slots first
// gather plain m3 and tonnes over the reservoirs, and only afterwards become the mm and t/ha their
// names state.
void sum_reservoir_budget() {
  const int32_t n = bounded(num_reservoir_cmds, res_aa_sums.extent(2));
  for (int32_t i = 1; i <= n; ++i) {
    basin_aa_res_budget(res_budget_slot::evap_mm) += res_aa_sums(rs::evap_m3, i);
    basin_aa_res_budget(res_budget_slot::seep_mm) += res_aa_sums(rs::seep_m3, i);
    basin_aa_res_budget(res_budget_slot::precip_mm) += res_aa_sums(rs::precip_m3, i);
    basin_aa_res_budget(res_budget_slot::in_mm) += res_aa_sums(rs::in_m3, i);
    basin_aa_res_budget(res_budget_slot::sed_in_t_ha) += res_aa_sums(rs::sed_in_t, i);
    basin_aa_res_budget(res_budget_slot::out_mm) += res_aa_sums(rs::out_m3, i);
    basin_aa_res_budget(res_budget_slot::sed_out_t_ha) += res_aa_sums(rs::sed_out_t, i);
  }
  // For a basin of 1000 ha the divisor is 10000, so 50000 m3 becomes 5 mm. Sediment is divided by
  // the area alone. The caller has already turned away basins with almost no area.
  const float mm = m3_per_mm_ha * basin_area_ha;
  for (const int32_t k :
       {res_budget_slot::evap_mm, res_budget_slot::seep_mm, res_budget_slot::precip_mm,
        res_budget_slot::in_mm, res_budget_slot::out_mm})
    basin_aa_res_budget(k) /= mm;
  basin_aa_res_budget(res_budget_slot::sed_in_t_ha) /= basin_area_ha;
  basin_aa_res_budget(res_budget_slot::sed_out_t_ha) /= basin_area_ha;
}

void average_month() {
  const int32_t first_year = cur_year - num_sim_years;
  for (int32_t m = 1; m <= 12; ++m) {
    const float f = printed_month_count(m, first_year, num_sim_years, output_skip_years,
                                        first_year_start_day, last_year_end_day);
    // A month that was never printed is left as it is, which avoids dividing by zero. The count
    // may be a fraction, such as 2.5 when one of three printed Januaries was half covered.
    if (!(f > 0.0f)) continue;
    for (int32_t k = 1; k <= basin_month_slot::count; ++k) basin_aa_monthly_sums(m, k) /= f;
  }
}

void divide_basin_scalars(float years) {
  // A scalar listed here must not also appear in divide_bacteria_scalars, or it would be divided
  // twice.
  for (float* s : {&basin_aa_water_stress_days,
                   &basin_aa_temp_stress_days,
                   &basin_aa_n_stress_days,
                   &basin_aa_p_stress_days,
                   &basin_aa_pot_out_mm,
                   &basin_aa_pot_evap_mm,
                   &basin_aa_pot_seep_mm,
                   &basin_aa_pot_precip_mm,
                   &basin_aa_p_uptake_kg_ha,
                   &basin_aa_p_leached_kg_ha,
                   &basin_aa_p_active_to_solution_kg_ha,
                   &basin_aa_p_active_to_stable_kg_ha,
                   &basin_aa_fert_n_kg_ha,
                   &basin_aa_fert_p_kg_ha,
                   &basin_aa_denitrification_kg_ha,
                   &basin_aa_n_fixation_kg_ha,
                   &basin_aa_humus_org_n_min_kg_ha,
                   &basin_aa_n_active_to_stable_kg_ha,
                   &basin_aa_humus_org_p_min_kg_ha,
                   &basin_aa_fresh_org_n_min_kg_ha,
                   &basin_aa_fresh_org_p_min_kg_ha,
                   &basin_aa_rain_no3_kg_ha,
                   &basin_aa_fert_no3_kg_ha,
                   &basin_aa_fert_nh4_kg_ha,
                   &basin_aa_fert_org_n_kg_ha,
                   &basin_aa_fert_min_p_kg_ha,
                   &basin_aa_fert_org_p_kg_ha,
                   &basin_aa_yield_n_kg_ha,
                   &basin_aa_yield_p_kg_ha,
                   &basin_aa_nh4_volatilized_kg_ha,
                   &basin_aa_nh4_nitrified_kg_ha,
                   &basin_aa_no3_evap_up_kg_ha})
    *s /= years;
  // Set after the division, so the marker reaches the report as 99999 and not as a fraction of it.
  if (carbon_model_flag != 0) {
    basin_aa_humus_org_n_min_kg_ha = not_reported;
    basin_aa_n_active_to_stable_kg_ha = not_reported;
    basin_aa_humus_org_p_min_kg_ha = not_reported;
  }
}

// These are the stocks in the soil when the run ends, not sums over time, so they are not divided
// by the years. The totals are added to what the basin variables already hold.
void sum_final_soil_stocks() {
  const int32_t n = bounded(num_hrus, sol_no3.extent(2));
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t layers = bounded(hru_soil_layer_count(j), sol_no3.extent(1));
    float no3 = 0.0f, minp = 0.0f, orgn = 0.0f, orgp = 0.0f;
    for (int32_t l = 1; l <= layers; ++l) {
      no3 += sol_no3(l, j);
      minp += sol_solp(l, j) + sol_active_min_p(l, j) + sol_stable_min_p(l, j);
      // The pools that make up organic N and P depend on the carbon model: with it on, mannmass
      // takes the place of the active organic N, and manpmass joins the organic P.
      if (carbon_model_flag == 0) {
        orgn += sol_active_org_n(l, j) + sol_stable_org_n(l, j) + sol_fon(l, j);
        orgp += sol_fop(l, j) + sol_orgp(l, j);
      } else {
        orgn += sol_stable_org_n(l, j) + sol_fon(l, j) + mannmass(l, j);
        orgp += sol_fop(l, j) + sol_orgp(l, j) + manpmass(l, j);
      }
    }
    // Weights by the HRU's share of the watershed: 40 kg/ha on a fraction of 0.25 adds 10 kg/ha to
    // the basin value.
    const float f = hru_watershed_fraction(j);
    basin_final_soil_no3_kg_ha += no3 * f;
    basin_final_soil_org_n_kg_ha += orgn * f;
    basin_final_soil_min_p_kg_ha += minp * f;
    basin_final_soil_org_p_kg_ha += orgp * f;
  }
}

void divide_bacteria_scalars(float years) {
  for (float* s : {&basin_aa_bact_p_die_grow_sol, &basin_aa_bact_lp_die_grow_sol,
                   &basin_aa_bact_p_die_grow_sorbed, &basin_aa_bact_lp_die_grow_sorbed,
                   &basin_aa_bact_p_sol, &basin_aa_bact_lp_sol, &basin_aa_bact_p_sorbed,
                   &basin_aa_bact_lp_sorbed, &basin_aa_bact_p_incorp, &basin_aa_bact_lp_incorp})
    *s /= years;
}

// The 250 reals leave room for 125 pesticides, as each one prints two values.
const Layout<Int, Real, Run<Real>> average_annual_loadings_line(
    "(1X,I4,1X,F4.0,4X,1X,250(E16.4,1X))");

void write_average_annual_loadings(float years) {
  if (pesticide_output_flag != 1 || !output_pst_file.is_open()) return;
  output_pst_file.write_line("Average Annual Loadings");
  const int32_t pests = bounded(num_pest_used, hru_aa_pest_sums.extent(1));
  const int32_t n = bounded(num_hrus, hru_aa_pest_sums.extent(3));
  for (int32_t j = 1; j <= n; ++j) {
    // HRUs without pesticide get no line, so the HRU numbers in the table can have gaps.
    if (hru_has_pesticide(j) != 1) continue;
    FormattedWrite w(output_pst_file, average_annual_loadings_line);
    w.put(j).put(years);
    for (int32_t k = 1; k <= pests; ++k)
      w.put(hru_aa_pest_sums(k, 1, j)).put(hru_aa_pest_sums(k, 2, j));
    w.finish();
  }
}

const Layout<Times<6, Int>, Text, Text, Run<Real>> storage_location_totals_line(
    "(6I8,2(5X,A),8E12.4)");

// A command line as the modeller wrote it: its storage locations by their
// numbers, not by their columns of the storage table. The transfer's ic is
// the kind of its source; its totals are those of the location of that
// number, as written.
void write_storage_location_totals() {
  if (!hyd_out_file.is_open()) return;
  const int32_t lines = cmd_icode.extent(1);
  const int32_t columns = hyd_storage_running_sum.extent(2);
  // The list ends at the first code not above end_of_list, or at the end of the array; the index
  // is tested first so that no element past the array is read.
  for (int32_t i = 1; i <= lines && cmd_icode(i) > command_code::end_of_list; ++i) {
    const int32_t code = cmd_icode(i);
    const bool transfer = code == command_code::transfer;
    // A transfer holds the location number as written and has to be converted to a column; other
    // commands already hold the column. Lines whose column falls outside the table are skipped
    // before any total is read.
    const int32_t l = transfer ? storage_index(cmd_ic(i), columns) : cmd_ic(i);
    if (l < 1 || l > columns) continue;
    const auto written = [](const int32_t& index) { return storage_location_number(index); };
    // Which operands are storage locations depends on the command: both for add, the first for
    // structure, the second for route and reservoir. Only those are turned back into written
    // numbers; the others print unchanged.
    const bool inum1_location = code == command_code::add || code == command_code::structure;
    const bool inum2_location =
        code == command_code::route || code == command_code::reservoir || code == command_code::add;
    hyd_out_file.write(storage_location_totals_line, code, transfer ? cmd_ic(i) : written(l),
                       inum1_location ? written(cmd_inum1(i)) : cmd_inum1(i),
                       inum2_location ? written(cmd_inum2(i)) : cmd_inum2(i), cmd_inum3(i),
                       hyd_subed(l), hyd_recmonps(l), hyd_reccnstps(l),
                       std::span<const float>(&hyd_storage_running_sum(1, l), hyd_sum::count));
  }
}

void write_forecast_line() {
  // All three conditions have to hold: an active forecast, at least one forecast day and an open
  // file. At most 16 sums go on the line.
  if (forecast_active_flag != 1 || basin_fcst_day_count <= 0 || !molv_qst_file.is_open()) return;
  const std::span<const float> sums(basin_fcst_wb_sums.data(),
                                    std::min<std::size_t>(16, basin_fcst_wb_sums.size()));
  molv_qst_file.write_list(cur_run, sums);
}

}  // namespace

// Skipped years add nothing, so 3 full years with 1 skipped give 2, and skipping all of them gives
// 0. A first year of 365 days that starts on day 182 has 184 printed days and counts as 184/365,
// about 0.504.
float count_printed_years(int32_t first_calendar_year, int32_t sim_years, int32_t skip_years,
                          int32_t first_day, int32_t last_day, int32_t forecast_days) {
  float years = 0.0f;
  for (int32_t y = skip_years + 1; y <= sim_years; ++y) {
    const int32_t days = year_length(nonleap_of(first_calendar_year + y - 1));
    const int32_t start = y == 1 && first_day > 0 ? first_day : 1;
    const int32_t end = y == sim_years && last_day > 0 ? last_day : days;
    // Forecast days count into the first year and out of the last.
    int32_t printed = std::max(0, end - start + 1);
    // In a run of a single year with both a start and an end day, only this branch applies: the
    // forecast days are added and not taken off again.
    if (y == 1 && first_day > 0) {
      printed += forecast_days;
    } else if (y == sim_years && last_day > 0) {
      printed -= forecast_days;
    }
    years += static_cast<float>(printed) / static_cast<float>(days);
  }
  return years;
}

float printed_month_count(int32_t month, int32_t first_calendar_year, int32_t sim_years,
                          int32_t skip_years, int32_t first_day, int32_t last_day) {
  if (month < 1 || month > 12) return 0.0f;
  float count = 0.0f;
  for (int32_t y = skip_years + 1; y <= sim_years; ++y) {
    const int32_t nonleap = nonleap_of(first_calendar_year + y - 1);
    const int32_t start = y == 1 && first_day > 0 ? first_day : 1;
    const int32_t end = y == sim_years && last_day > 0 ? last_day : year_length(nonleap);
    const int32_t month_start = month_first_day(month, nonleap);
    const int32_t month_end = month_start + month_length(month, nonleap) - 1;
    // The overlap of the month with the printed part of the year, both ends included. In a common
    // year begun on day 46, February spans days 32 to 59 and has 59 - 46 + 1 = 14 printed days,
    // adding 14/28 = 0.5. January gives a negative number and adds nothing.
    const int32_t days = std::min(end, month_end) - std::max(start, month_start) + 1;
    if (days > 0)
      count += static_cast<float>(days) / static_cast<float>(month_length(month, nonleap));
  }
  return count;
}

// Reads the current calendar state, so the result holds only once the run loop has passed its last
// year.
float printed_years_of_run() { return years_of_this_run(); }

void compute_final_balance() {
  // The balance of the run's water and constituents is formed from the
  // average-annual values the report prints; nothing later reads it.
}

void write_average_annual_summaries() {
  const float years = years_of_this_run();
  // Without printed years there is nothing to average: the sums stay undivided and no table is
  // written.
  if (!(years > 0.0f)) return;

  // With practically no land, only the reach sums are averaged and only the reach and sediment
  // tables are called for. Leaving here also keeps the later divisions by the basin area away from
  // zero.
  if (basin_area_ha < no_land_area_ha) {
    divide_all(ch_aa_sums, years);
    if (print_code != 1) {
      write_reach_average_annual_table(years);
      write_sediment_average_annual_table(years);
    }
    return;
  }

  divide_all(hru_aa_sums, years);
  divide_all(hru_aa_wtr_sums, years);
  divide_all(hru_aa_biomass_t_ha, years);
  divide_all(hru_aa_max_lai, years);
  divide_all(hru_aa_yield_t_ha, years);
  divide_all(hru_aa_irr_count, years);
  divide_all(hru_aa_irr_mm, years);
  average_crop_values();
  divide_all(hru_aa_pest_sums, years);
  divide_all(hru_aa_mixing_eff, years);
  divide_all(ch_aa_sums, years);
  divide_all(sub_aa_sums, years);
  // Has to come before sum_reservoir_budget, which carries these yearly values into the basin
  // budget without dividing by the years itself.
  divide_all(res_aa_sums, years);
  sum_reservoir_budget();
  divide_all(basin_aa_sums, years);
  divide_all(basin_aa_pest_sums, years);
  divide_all(basin_aa_pest_applied, years);
  divide_all(basin_aa_pest_decayed, years);
  average_month();
  divide_basin_scalars(years);
  sum_final_soil_stocks();
  divide_bacteria_scalars(years);

  // A print_code of 1 suppresses the five average-annual tables only; the averaging above and the
  // writers after this block still run.
  if (print_code != 1) {
    write_hru_average_annual_table(years);
    write_impoundment_average_annual_table(years);
    write_reach_average_annual_table(years);
    write_sediment_average_annual_table(years);
    write_subbasin_average_annual_table(years);
  }
  write_average_annual_loadings(years);
  write_storage_location_totals();
  // Placed after all the averaging, so the report finds the basin values in their final per-year
  // form.
  write_final_basin_summary();
  write_forecast_line();
}

// The six amounts are matched by position, so their order in the text has to stay that of the
// arguments in write_pesticide_summary.
const Layout<Int, Text, Times<6, Real>> summary(
    "(/,'AVERAGE ANNUAL PESTICIDE SUMMARY DATA, PESTICIDE #',I3,': ',A16,/,T20,'APPLIED = ',"
    "F15.4,' mg/ha',/,T20,'DECAYED = ',F15.4,' mg/ha',/,T20,'IN SURFACE RUNOFF ENTERING "
    "STREAM (DISSOLVED) = ',F15.4,' mg/ha',/,T20,'IN SURFACE RUNOFF ENTERING STREAM (SORBED) "
    "= ',F15.4,' mg/ha',/,T20,'LEACHED OUT OF SOIL PROFILE = ',F15.4,' mg/ha',/,T20,'IN "
    "LATERAL FLOW ENTERING STREAM = ',F15.4,' mg/ha')");
const Layout<Real, Real> final_amounts(
    "(/,T20,'FINAL AMOUNT OF PESTICIDE ON PLANT = ',F15.4,' mg/ha',/,T20,'FINAL AMOUNT OF "
    "PESTICIDE IN GROUND = ',F15.4,' mg/ha')");

void write_pesticide_summary() {
  TextOutput* out = basin_report_file();
  const int32_t pests = bounded(num_pest_used, basin_aa_pest_sums.extent(1));
  for (int32_t i = 1; i <= pests; ++i) {
    namespace bp = basin_pest_slot;
    // These four values change from kg to mg in place, and do so even when there is no report
    // file. The method may therefore run only once, after the yearly division. The two runoff
    // values are printed without scaling.
    basin_aa_pest_sums(i, bp::leached_kg_ha) *= mg_per_kg;
    basin_aa_pest_sums(i, bp::latq_kg_ha) *= mg_per_kg;
    basin_aa_pest_applied(i) *= mg_per_kg;
    basin_aa_pest_decayed(i) *= mg_per_kg;
    if (out == nullptr) continue;

    const int32_t id = pest_used_db_id(i);
    // The id is checked before the name table is read; an id outside it prints with a blank name.
    // Names are cut to the 16 characters of the layout.
    const bool known = id >= 1 && id <= pest_db_names.extent(1);
    const std::string_view name = known ? pest_db_names(id).view().substr(0, 16) : "";
    out->write(summary, id, name, basin_aa_pest_applied(i), basin_aa_pest_decayed(i),
               basin_aa_pest_sums(i, bp::surq_sol_mg_ha), basin_aa_pest_sums(i, bp::sorbed_mg_ha),
               basin_aa_pest_sums(i, bp::leached_kg_ha), basin_aa_pest_sums(i, bp::latq_kg_ha));

    // What is left on foliage and in all soil layers at the end of the run, weighted by HRU share
    // and not averaged over years. On a fraction of 0.5, 0.002 kg/ha gives 0.001, printed as 1000
    // mg/ha.
    float plant = 0.0f, ground = 0.0f;
    const int32_t n = bounded(num_hrus, hru_foliage_pest_kg_ha.extent(2));
    for (int32_t j = 1; j <= n; ++j) {
      if (hru_has_pesticide(j) != 1) continue;
      const float f = hru_watershed_fraction(j);
      plant += hru_foliage_pest_kg_ha(i, j) * f;
      const int32_t layers = bounded(hru_soil_layer_count(j), sol_pest_kg_ha.extent(3));
      // The layer is the last index here, unlike the nutrient arrays, where it comes first.
      for (int32_t l = 1; l <= layers; ++l) ground += sol_pest_kg_ha(i, j, l) * f;
    }
    out->write(final_amounts, plant * mg_per_kg, ground * mg_per_kg);
  }
}

}  // namespace molv
