#include "land/water/subbasin_aggregation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/file_units.hpp"
#include "common/text_format.hpp"
#include "common/units.hpp"
#include "output/land_day_tables.hpp"
#include "output/value_checks.hpp"
#include "state/basin_sum_slot.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "state/storage_locations.hpp"
#include "state/sub_sum_slot.hpp"

namespace molv {

namespace {

// Floor of the HRU loads before they are summed, kg/ha.
constexpr float load_floor_kg_ha = 1.0e-6f;
// Water yield (mm) and hourly runoff (mm) above which a water temperature is
// given; storage flow (m3) above which bacteria concentrations are.
constexpr float min_temperature_yield_mm = 0.1f;
constexpr float min_bacteria_flow_m3 = 0.1f;
// Land share of the watershed below which the subbasin has no land.
constexpr float min_land_fraction = 1.0e-6f;
constexpr float mg_per_kg = 1.0e6f;
constexpr float kg_per_g = 0.001f;
constexpr int32_t max_uh_ordinates = 49;
// Hours of the hourly curve at which the curve's minimum and maximum are renewed.
constexpr int32_t tmin_hour = 3;
constexpr int32_t tmax_hour = 15;

float runoff_temperature_c(float air_c) { return 5.0f + 0.75f * air_c; }

void apply_load_floors(int32_t h) {
  for (HruDayValue<float>* a :
       {&hru_surq_no3_kg_ha, &hru_latq_no3_kg_ha, &hru_gw_no3_kg_ha, &hru_surq_solp_kg_ha,
        &hru_gw_solp_kg_ha, &hru_sed_org_n_kg_ha, &hru_sed_org_p_kg_ha, &hru_sed_active_min_p_kg_ha,
        &hru_sed_stable_min_p_kg_ha}) {
    (*a)(h) = std::max(load_floor_kg_ha, (*a)(h));
  }
}

void add_hru_into_subbasin(int32_t h, int32_t s) {
  const float f = hru_watershed_fraction(h);
  const float area = hru_area_ha(h);
  sub_day_precip_mm(s) += hru_precip(h) * f;
  sub_day_snowmelt_mm(s) += day_snowmelt_mm * f;
  sub_day_pet_mm(s) += day_pet_mm * f;
  sub_day_et_mm(s) += day_et_mm * f;
  sub_day_sw_fc_mm(s) += hru_sw_fc_mm(h) * f;
  sub_day_sw_mm(s) += hru_sw_mm(h) * f;
  sub_day_perc_mm(s) += hru_perc_mm(h) * f;
  sub_day_surq_mm(s) += day_surq_mm * f;
  sub_day_gw_q_mm(s) += hru_gw_q_mm(h) * f;
  sub_day_wyld_mm(s) += hru_wyld_mm(h) * f;
  sub_day_latq_mm(s) += hru_latq_mm(h) * f;
  sub_day_sed_t(s) += hru_sed_yield_t(h);
  sub_day_sand_t(s) += hru_sed_sand_t(h);
  sub_day_silt_t(s) += hru_sed_silt_t(h);
  sub_day_clay_t(s) += hru_sed_clay_t(h);
  sub_day_small_agg_t(s) += hru_sed_small_agg_t(h);
  sub_day_large_agg_t(s) += hru_sed_large_agg_t(h);
  sub_day_surq_no3_kg_ha(s) += hru_surq_no3_kg_ha(h) * f;
  sub_day_latq_no3_kg_ha(s) += hru_latq_no3_kg_ha(h) * f;
  sub_day_gw_no3_kg_ha(s) += hru_gw_no3_kg_ha(h) * f;
  sub_day_surq_solp_kg_ha(s) += hru_surq_solp_kg_ha(h) * f;
  sub_day_gw_solp_kg_ha(s) += hru_gw_solp_kg_ha(h) * f;
  sub_day_sed_org_n_kg_ha(s) += hru_sed_org_n_kg_ha(h) * f;
  sub_day_sed_org_p_kg_ha(s) += hru_sed_org_p_kg_ha(h) * f;
  sub_day_sed_active_min_p_kg_ha(s) += hru_sed_active_min_p_kg_ha(h) * f;
  sub_day_sed_stable_min_p_kg_ha(s) += hru_sed_stable_min_p_kg_ha(h) * f;
  const int32_t k = basin_routed_pest;
  if (k > 0 && k <= hru_day_pest_sums.extent(1)) {
    sub_day_pest_sol(s) += hru_day_pest_sums(k, hru_pest_slot::surq_sol_mg, h) +
                           hru_day_pest_sums(k, hru_pest_slot::latq_mg, h);
    sub_day_pest_sorbed(s) += hru_day_pest_sums(k, hru_pest_slot::sorbed_mg, h);
  }
  sub_day_bact_p(s) += (day_bact_p_surq_sol + day_bact_p_surq_sorbed) * f;
  sub_day_bact_lp(s) += (day_bact_lp_surq_sol + day_bact_lp_surq_sorbed) * f;
  // The HRU's surface runoff in m3 carries its chlorophyll-a, CBOD and
  // oxygen; the rest of its yield is saturated with oxygen.
  const float surface_m3 = hru_wyld_mm(h) * day_surq_share_of_wyld * units::m3_per_mm_ha * area;
  sub_day_chla_kg(s) += hru_runoff_chla(h) * surface_m3 * 1.0e-6f;
  sub_day_cbod_kg(s) += hru_runoff_cbod_mg_l(h) * surface_m3 * kg_per_g;
  sub_day_do_kg(s) +=
      (hru_runoff_do_mg_l(h) * surface_m3 + (1.0f - day_surq_share_of_wyld) * hru_wyld_mm(h) *
                                                units::m3_per_mm_ha * area * do_saturation_mg_l) *
      kg_per_g;
  sub_day_water_temp_c(s) += runoff_temperature_c(hru_tavg_c(h)) * hru_wyld_mm(h) * f;
  if (uses_hourly_routing()) {
    // The hours carry the surface runoff that reached the channel today,
    // after transmission losses and the impoundments: their shape is the
    // lagged hourly runoff, their sum the day's.
    float hours_sum = 0.0f;
    for (int32_t hour = 1; hour <= 24; ++hour) hours_sum += day_hourly_surq_mm(hour);
    const float scale = hours_sum > 0.0f ? day_surq_mm / hours_sum : 0.0f;
    const float even = hours_sum > 0.0f ? 0.0f : day_surq_mm / units::hours_per_day;
    for (int32_t hour = 1; hour <= 24; ++hour) {
      const float q = day_hourly_surq_mm(hour) * scale + even;
      sub_hourly_surq_mm(s, hour) += q * f;
      sub_hourly_temp_c(s, hour) +=
          q * hru_area_frac(h) * runoff_temperature_c(compute_hourly_air_temperature(hour, h));
    }
  }
}

// The subbasin's unit hydrograph spreads each hour's runoff over the hours
// that follow; what falls beyond today waits in the carry, added to what
// earlier days carried there.
void convolve_unit_hydrograph(int32_t s) {
  const int32_t n = std::clamp(sub_uh_ordinate_count(s), 0, max_uh_ordinates);
  uh_convolution_work.fill(0.0f);
  for (int32_t hour = 1; hour <= 24; ++hour) {
    const float q = sub_hourly_surq_mm(s, hour);
    for (int32_t j = 1; j <= n; ++j)
      uh_convolution_work(hour + j - 1) += sub_uh_ordinates(s, j) * q;
  }
  for (int32_t hour = 1; hour <= 24; ++hour)
    sub_hourly_surq_mm(s, hour) = uh_convolution_work(hour) + sub_uh_carry(s, hour);
  for (int32_t i = 1; i <= max_uh_ordinates; ++i) {
    const float older = i + 24 <= max_uh_ordinates ? sub_uh_carry(s, i + 24) : 0.0f;
    sub_uh_carry(s, i) = older + uh_convolution_work(24 + i);
  }
}

const Layout<Times<4, Int>, Real, Real> hourly_flow_line("(4I6,1X,E10.4,2X,E10.4)");

void write_hourly_flow_lines(int32_t s, float area_ha) {
  for (int32_t hour = 1; hour <= 24; ++hour) {
    hourq_out_file.write(hourly_flow_line, cur_year, cur_index, hour,
                         storage_location_number(cur_cmd_ic),
                         hyd_storage_hourly(hyd_slot::water_m3, cur_cmd_ic, hour),
                         sub_hourly_surq_mm(s, hour) * area_ha * units::m3_per_mm_ha);
  }
}

void complete_subbasin_day(int32_t s) {
  const float land = sub_land_watershed_fraction(s);
  const float whole = sub_watershed_fraction(s);
  const float area = basin_area_ha * whole;
  for (Array<float, 1>* a :
       {&sub_day_snowmelt_mm, &sub_day_sw_fc_mm, &sub_day_sw_mm, &sub_day_perc_mm, &sub_day_surq_mm,
        &sub_day_gw_q_mm, &sub_day_wyld_mm, &sub_day_latq_mm}) {
    (*a)(s) = land > min_land_fraction ? (*a)(s) / land : 0.0f;
  }
  const float per_whole = whole > 0.0f ? 1.0f / whole : 0.0f;
  sub_day_precip_mm(s) *= per_whole;
  sub_day_pet_mm(s) *= per_whole;
  sub_day_et_mm(s) *= per_whole;
  for (Array<float, 1>* a :
       {&sub_day_sed_org_n_kg_ha, &sub_day_sed_org_p_kg_ha, &sub_day_sed_active_min_p_kg_ha,
        &sub_day_sed_stable_min_p_kg_ha, &sub_day_surq_no3_kg_ha, &sub_day_latq_no3_kg_ha,
        &sub_day_gw_no3_kg_ha, &sub_day_surq_solp_kg_ha, &sub_day_gw_solp_kg_ha, &sub_day_bact_p,
        &sub_day_bact_lp}) {
    (*a)(s) *= per_whole;
  }

  // The water leaving the subbasin is the sum of its HRUs' yield volumes.
  const int32_t first = sub_first_hru(s);
  const int32_t last = first + sub_num_hrus(s) - 1;
  float yield_m3 = 0.0f;
  float weighted_yield = 0.0f;
  for (int32_t h = first; h <= last; ++h) {
    yield_m3 += hru_wyld_mm(h) * hru_area_ha(h) * units::m3_per_mm_ha;
    weighted_yield += hru_wyld_mm(h) * hru_watershed_fraction(h);
  }
  sub_day_water_temp_c(s) = sub_day_wyld_mm(s) > min_temperature_yield_mm && weighted_yield > 0.0f
                                ? sub_day_water_temp_c(s) / weighted_yield
                                : 0.0f;

  const bool hourly = uses_hourly_routing();
  float surface_before_uh_mm = 0.0f;
  if (hourly) {
    for (int32_t hour = 1; hour <= 24; ++hour) {
      sub_hourly_surq_mm(s, hour) *= per_whole;
      surface_before_uh_mm += sub_hourly_surq_mm(s, hour);
      const float q = sub_hourly_surq_mm(s, hour);
      sub_hourly_temp_c(s, hour) =
          q > min_temperature_yield_mm ? sub_hourly_temp_c(s, hour) / q : 0.0f;
    }
    convolve_unit_hydrograph(s);
  }

  // The hourly water: the unit-hydrograph runoff of each hour and an even
  // share of the rest of the yield (the yield less today's surface runoff
  // before the unit hydrograph), both as volumes over the subbasin. The day's
  // water is their sum: the yield volume of the HRUs, shifted in time by
  // what the unit hydrograph carries into and out of the day.
  const float to_m3 = area * units::m3_per_mm_ha;
  float flow = yield_m3;
  if (hourly) {
    const float rest_m3 = std::max(0.0f, yield_m3 - surface_before_uh_mm * to_m3);
    float hourly_m3 = 0.0f;
    for (int32_t hour = 1; hour <= 24; ++hour) {
      const float m3 = sub_hourly_surq_mm(s, hour) * to_m3 + rest_m3 / units::hours_per_day;
      sub_hourly_flow_mm(hour) = to_m3 > 0.0f ? m3 / to_m3 : 0.0f;
      hourly_m3 += m3;
    }
    flow = hourly_m3;
  }

  // Daily storage location.
  const int32_t ic = cur_cmd_ic;
  for (int32_t v = 1; v <= hyd_storage.extent(1); ++v) hyd_storage(v, ic) = 0.0f;
  hyd_storage(hyd_slot::water_temp_c, ic) = sub_day_water_temp_c(s);
  hyd_storage(hyd_slot::water_m3, ic) = flow;
  hyd_storage(hyd_slot::sediment_t, ic) = sub_day_sed_t(s);
  hyd_storage(hyd_slot::org_n_kg, ic) = sub_day_sed_org_n_kg_ha(s) * area;
  hyd_storage(hyd_slot::org_p_kg, ic) =
      (sub_day_sed_org_p_kg_ha(s) + sub_day_sed_stable_min_p_kg_ha(s)) * area;
  hyd_storage(hyd_slot::no3_kg, ic) =
      (sub_day_surq_no3_kg_ha(s) + sub_day_latq_no3_kg_ha(s) + sub_day_gw_no3_kg_ha(s)) * area;
  hyd_storage(hyd_slot::min_p_kg, ic) =
      (sub_day_surq_solp_kg_ha(s) + sub_day_gw_solp_kg_ha(s) + sub_day_sed_active_min_p_kg_ha(s)) *
      area;
  hyd_storage(hyd_slot::pest_sol_mg, ic) = sub_day_pest_sol(s);
  hyd_storage(hyd_slot::pest_sorb_mg, ic) = sub_day_pest_sorbed(s);
  hyd_storage(hyd_slot::chla_kg, ic) = sub_day_chla_kg(s);
  hyd_storage(hyd_slot::cbod_kg, ic) = sub_day_cbod_kg(s);
  hyd_storage(hyd_slot::dis_ox_kg, ic) = sub_day_do_kg(s);
  if (flow > min_bacteria_flow_m3) {
    hyd_storage(hyd_slot::bact_p, ic) = sub_day_bact_p(s) * area / flow;
    hyd_storage(hyd_slot::bact_lp, ic) = sub_day_bact_lp(s) * area / flow;
  }
  hyd_storage(hyd_slot::sand_t, ic) = sub_day_sand_t(s);
  hyd_storage(hyd_slot::silt_t, ic) = sub_day_silt_t(s);
  hyd_storage(hyd_slot::clay_t, ic) = sub_day_clay_t(s);
  hyd_storage(hyd_slot::small_agg_t, ic) = sub_day_small_agg_t(s);
  hyd_storage(hyd_slot::large_agg_t, ic) = sub_day_large_agg_t(s);
  for (int32_t k = 1; k <= hyd_sum::count; ++k)
    hyd_storage_running_sum(k, ic) += hyd_storage(hyd_sum::summed_slot[k - 1], ic);

  if (hourly) {
    for (int32_t v = 1; v <= hyd_storage_hourly.extent(1); ++v)
      for (int32_t hour = 1; hour <= 24; ++hour) hyd_storage_hourly(v, ic, hour) = 0.0f;
    // Shares of the day's flow, so that the hours carry the day's loads
    // whole; a day without flow spreads its loads evenly.
    for (int32_t hour = 1; hour <= 24; ++hour) {
      const float m3 = sub_hourly_flow_mm(hour) * to_m3;
      if (flow > 0.0f && !(m3 > 0.0f)) continue;
      const float r = flow > 0.0f ? m3 / flow : 1.0f / units::hours_per_day;
      hyd_storage_hourly(hyd_slot::water_temp_c, ic, hour) = sub_hourly_temp_c(s, hour);
      hyd_storage_hourly(hyd_slot::water_m3, ic, hour) = m3;
      for (int32_t v :
           {hyd_slot::sediment_t, hyd_slot::org_n_kg, hyd_slot::org_p_kg, hyd_slot::no3_kg,
            hyd_slot::min_p_kg, hyd_slot::pest_sol_mg, hyd_slot::pest_sorb_mg, hyd_slot::chla_kg,
            hyd_slot::cbod_kg, hyd_slot::dis_ox_kg, hyd_slot::bact_p, hyd_slot::bact_lp}) {
        hyd_storage_hourly(v, ic, hour) = hyd_storage(v, ic) * r;
      }
    }
    if (hourly_flow_output_flag > 0 && hourq_out_file.is_open()) write_hourly_flow_lines(s, area);
  }

  if (cur_sim_year > output_skip_years) {
    using namespace sub_sum_slot;
    auto add = [s](int32_t c, float v) { sub_mon_sums(c, s) += v; };
    add(precip_mm, sub_day_precip_mm(s));
    add(snowmelt_mm, sub_day_snowmelt_mm(s));
    add(surq_mm, sub_day_surq_mm(s));
    add(wyld_mm, sub_day_wyld_mm(s));
    add(pet_mm, sub_day_pet_mm(s));
    add(et_mm, sub_day_et_mm(s));
    add(sed_t_ha, area > 0.0f ? sub_day_sed_t(s) / area : 0.0f);
    add(sed_org_n_kg_ha, sub_day_sed_org_n_kg_ha(s));
    add(sed_org_p_kg_ha, sub_day_sed_org_p_kg_ha(s));
    add(surq_no3_kg_ha, sub_day_surq_no3_kg_ha(s));
    add(surq_solp_kg_ha, sub_day_surq_solp_kg_ha(s));
    add(gw_q_mm, sub_day_gw_q_mm(s));
    add(perc_mm, sub_day_perc_mm(s));
    add(sed_min_p_kg_ha, sub_day_sed_active_min_p_kg_ha(s) + sub_day_sed_stable_min_p_kg_ha(s));
    add(latq_mm, sub_day_latq_mm(s));
    add(latq_no3_kg_ha, sub_day_latq_no3_kg_ha(s));
    add(gw_no3_kg_ha, sub_day_gw_no3_kg_ha(s));
    check_subbasin_day_values(s);
    if (print_code == 1) write_subbasin_daily_table();
  }
}

void clear_hru_inputs_for_next_day(int32_t h) {
  // Irrigation from a reach or a reservoir is applied again by the routing.
  if (hru_irr_source(h) <= 2) hru_irr_mm(h) = 0.0f;
  hru_sa_irr_mm(h) = 0.0f;
  hru_da_irr_mm(h) = 0.0f;
  hru_runon_mm(h) = 0.0f;
  pot_water_in_m3(h) = 0.0f;
  pot_sed_in_t(h) = 0.0f;
  pot_sand_in_t(h) = 0.0f;
  pot_silt_in_t(h) = 0.0f;
  pot_clay_in_t(h) = 0.0f;
  pot_small_agg_in_t(h) = 0.0f;
  pot_large_agg_in_t(h) = 0.0f;
}

}  // namespace

float compute_hourly_air_temperature(int32_t hour, int32_t hru) {
  if (hour == tmin_hour) hru_curve_tmin_c(hru) = hru_tmin(hru);
  if (hour == tmax_hour) hru_curve_tmax_c(hru) = hru_tmax(hru);
  const float tmax = hru_curve_tmax_c(hru);
  const float tmin = hru_curve_tmin_c(hru);
  return 0.5f * ((tmax + tmin) + (tmax - tmin) * std::cos(0.2618f * static_cast<float>(hour - 15)));
}

void aggregate_hrus_into_subbasin() {
  const int32_t h = cur_hru;
  const int32_t s = cur_cmd_inum1;
  // The HRU's sums must hold numbers before they reach a table.
  check_hru_day_values(h);
  if (print_code == 1 && cur_sim_year > output_skip_years) {
    write_hru_daily_table();
    write_impoundment_daily_table();
  }
  apply_load_floors(h);
  add_hru_into_subbasin(h, s);
  if (cur_hru_in_subbasin == sub_num_hrus(s)) complete_subbasin_day(s);
  clear_hru_inputs_for_next_day(h);
}

}  // namespace molv
