#include "routing/route_reach.hpp"

#include <algorithm>
#include <cstdint>

#include "common/units.hpp"
#include "land/crop_chem/carbon_nitrogen_model.hpp"
#include "output/value_checks.hpp"
#include "routing/reach_processes.hpp"
#include "routing/routed_day_observer.hpp"
#include "state/bank_form.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "state/reach_sum_slot.hpp"

namespace molv {

RoutedDayObserver reach_day_observer = nullptr;

namespace {

constexpr float min_spread_fraction = 0.0001f;
constexpr float max_sed_conc_mg_l = 200000.0f;
constexpr float min_sed_conc_flow_m3 = 0.01f;
constexpr int32_t hours = units::hours_in_day;

// The subbasin values of reach r (0 for a reach number without a subbasin).
float subbasin_pet_mm(int32_t r) { return r <= max_subbasins ? sub_day_pet_mm(r) : 0.0f; }
float subbasin_area_ha(int32_t r) {
  return r <= max_subbasins ? basin_area_ha * sub_watershed_fraction(r) : 0.0f;
}

void reset_reach_day() {
  const int32_t r = cur_cmd_inum1;
  const int32_t out = cur_cmd_ic;
  if (uses_hourly_routing()) {
    for (int32_t h = 1; h <= hours; ++h) {
      for (int32_t k = 1; k <= hyd_slot::count; ++k) hyd_storage_hourly(k, out, h) = 0.0f;
    }
  }
  for (int32_t k = 1; k <= hyd_slot::count; ++k) hyd_storage(k, out) = 0.0f;
  reach_outflow_m3 = 0.0f;
  reach_sed_out_t = 0.0f;
  for (int32_t k = 1; k <= hyd_slot::sediment_classes; ++k) reach_sed_out_by_class_t(k) = 0.0f;
  reach_travel_time_h = 0.0f;
  reach_evap_m3 = 0.0f;
  reach_trans_loss_m3 = 0.0f;
  reach_bank_return_m3 = 0.0f;
  reach_bank_evap_m3 = 0.0f;
  reach_bank_return_kg.fill(0.0f);
  reach_released_m3 = 0.0f;
  reach_added_water_m3 = 0.0f;
  reach_n_settled_kg = 0.0f;
  reach_p_settled_kg = 0.0f;
  reach_n_bed_source_kg = 0.0f;
  reach_p_bed_source_kg = 0.0f;
  reach_n_floor_kg = 0.0f;
  reach_p_floor_kg = 0.0f;
  reach_kinetics_limited_steps = 0;
  reach_irrigation_m3 = 0.0f;
  reach_withdrawal_m3 = 0.0f;
  reach_water_temp_c = 0.0f;
  chan_flow_rate_m3s = 0.0f;
  chan_flow_depth_m = 0.0f;
  chan_flow_area_m2 = 0.0f;
  clear_day_pesticide_balance();
  peak_flow_rate_m3s = 0.0f;
  do_saturation_mg_l = 0.0f;
  for (Array<float, 1>* a :
       {&reach_hr_start_storage_m3, &reach_hr_end_storage_m3, &reach_hr_outflow_m3,
        &reach_hr_trans_loss_m3,    &reach_hr_evap_m3,        &reach_hr_flow_rate_m3s,
        &reach_hr_flow_depth_m,     &reach_hr_flow_area_m2,   &reach_hr_travel_time_h,
        &reach_hr_sed_storage_t,    &reach_hr_sed_out_t,      &reach_hr_bed_erosion_t,
        &reach_hr_algae_mg_l,       &reach_hr_chla_mg_l,      &reach_hr_orgn_mg_l,
        &reach_hr_nh4_mg_l,         &reach_hr_no2_mg_l,       &reach_hr_no3_mg_l,
        &reach_hr_orgp_mg_l,        &reach_hr_minp_mg_l,      &reach_hr_cbod_mg_l,
        &reach_hr_do_mg_l,          &reach_hr_sol_pest_conc,  &reach_hr_sorbed_pest_conc}) {
    a->fill(0.0f);
  }
  ch_velocity_m_s.fill(0.0f);
  for (int32_t k = reach_day_slot::bank_erosion_t; k <= reach_day_slot::tss_mg_l; ++k) {
    ch_day_sums(k, r) = 0.0f;
  }
  day_pet_mm = subbasin_pet_mm(r);
  reach_start_storage_m3 = ch_storage_m3(r);
  reach_start_bank_storage_m3 = ch_bank_storage_m3(r);
  reach_start_sed_t = ch_sed_storage_t(r) + ch_channel_deposit_t(r) + ch_floodplain_deposit_t(r);
  reach_sed_withdrawn_t = 0.0f;
}

// The fraction f of the inflow is taken out of the channel and spread as
// run-on and layer-1 nutrients over every HRU of the reach's subbasin.
void spread_inflow_over_subbasin() {
  const float f = cur_cmd_real_arg;
  if (f <= min_spread_fraction) return;
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  const float area_ha = subbasin_area_ha(r);
  if (area_ha <= 0.0f) return;
  const float per_ha = f / area_ha;
  const int32_t first = r >= 1 && r <= sub_first_member_hru.extent(1) ? sub_first_member_hru(r) : 0;
  for (int32_t j = first; j != 0; j = hru_next_member_hru(j)) {
    hru_runon_mm(j) = hyd_storage(hyd_slot::water_m3, in) * f / (units::m3_per_mm_ha * area_ha);
    // The spread organic N joins the stable humus N of the surface layer
    // (under the carbon model its humus N too, which that model keeps).
    add_stable_humic_n(1, j, hyd_storage(hyd_slot::org_n_kg, in) * per_ha);
    sol_orgp(1, j) += hyd_storage(hyd_slot::org_p_kg, in) * per_ha;
    sol_no3(1, j) +=
        (hyd_storage(hyd_slot::no3_kg, in) + hyd_storage(hyd_slot::no2_kg, in)) * per_ha;
    sol_solp(1, j) += hyd_storage(hyd_slot::min_p_kg, in) * per_ha;
    sol_nh4(1, j) += hyd_storage(hyd_slot::nh4_kg, in) * per_ha;
  }
}

void route_water() {
  const bool hourly = uses_hourly_routing();
  switch (basin_channel_routing_method) {
    case 0:
      hourly ? route_water_variable_storage_hourly() : route_water_variable_storage();
      break;
    case 1:
      hourly ? route_water_muskingum_hourly() : route_water_muskingum();
      break;
    default:
      break;  // no water is routed
  }
}

// A closed reach keeps the day's routed outflow (every hour of it) in
// storage; then bank storage takes its share of the transmission loss,
// evaporates and returns part of its water to the outflow.
void exchange_bank_storage() {
  const int32_t r = cur_cmd_inum1;
  const bool hourly = uses_hourly_routing();
  if (ch_closed_flag(r) == 1) {
    ch_storage_m3(r) += reach_outflow_m3;
    reach_outflow_m3 = 0.0f;
    if (hourly) {
      // The water kept so far stays in the reach: every hour's start and
      // end storage hold it, so the sediment, quality and pesticide of the
      // hours mix with all the water there is, and hour 24 ends with the
      // day's storage.
      float kept = 0.0f;
      for (int32_t h = 1; h <= hours; ++h) {
        if (h > 1) reach_hr_start_storage_m3(h) += kept;
        kept += reach_hr_outflow_m3(h);
        reach_hr_outflow_m3(h) = 0.0f;
        reach_hr_end_storage_m3(h) += kept;
      }
    }
  }
  const float loss = reach_trans_loss_m3;
  const float deep = basin_trans_loss_deep_fraction;
  if (loss > 0.0f) {
    ch_bank_storage_m3(r) += (1.0f - deep) * loss;
    const float area_ha = subbasin_area_ha(r);
    if (basin_area_ha > 1e-9f && area_ha > 0.0f) {
      const float depth_mm = deep * loss / (area_ha * units::m3_per_mm_ha);
      const int32_t first =
          r >= 1 && r <= sub_first_member_hru.extent(1) ? sub_first_member_hru(r) : 0;
      for (int32_t j = first; j != 0; j = hru_next_member_hru(j)) gw_deep_mm(j) += depth_mm;
    }
  }
  const float evap = std::max(
      0.0f, std::min(ch_bank_revap_coef(r) * day_pet_mm * ch_length_km(r) * ch_width_m(2, r),
                     ch_bank_storage_m3(r)));
  ch_bank_storage_m3(r) -= evap;
  reach_bank_evap_m3 = evap;
  const float ret = (1.0f - ch_bank_recession_factor(r)) * ch_bank_storage_m3(r);
  ch_bank_storage_m3(r) -= ret;
  reach_bank_return_m3 = ret;
  reach_outflow_m3 += ret;
  if (hourly) {
    for (int32_t h = 1; h <= hours; ++h) reach_hr_outflow_m3(h) += ret / units::hours_per_day;
  }
  reach_released_m3 = reach_outflow_m3;
}

// Concentration (mg/L) of bank form k in the reach's water at the end of the
// day (daily routing) or of hour h.
float channel_conc_mg_l(int32_t k, int32_t r) {
  switch (k) {
    case bank_form::org_n:
      return ch_orgn_mg_l(r);
    case bank_form::nh4:
      return ch_nh4_mg_l(r);
    case bank_form::no2:
      return ch_no2_mg_l(r);
    case bank_form::no3:
      return ch_no3_mg_l(r);
    case bank_form::org_p:
      return ch_orgp_mg_l(r);
    default:
      return ch_minp_mg_l(r);
  }
}
float hour_conc_mg_l(int32_t k, int32_t h) {
  switch (k) {
    case bank_form::org_n:
      return reach_hr_orgn_mg_l(h);
    case bank_form::nh4:
      return reach_hr_nh4_mg_l(h);
    case bank_form::no2:
      return reach_hr_no2_mg_l(h);
    case bank_form::no3:
      return reach_hr_no3_mg_l(h);
    case bank_form::org_p:
      return reach_hr_orgp_mg_l(h);
    default:
      return reach_hr_minp_mg_l(h);
  }
}

// The bank storage keeps the N and P of the water it takes: its share of the
// transmission loss brings them at the reach's concentration (of each hour
// in hourly routing), its evaporation leaves them in the bank, and its
// return flow brings back the share of them that it takes of the bank's
// water. The deep share of the loss takes its N and P out of the basin.
void exchange_bank_nutrients() {
  const int32_t r = cur_cmd_inum1;
  const bool hourly = uses_hourly_routing();
  const float to_bank = 1.0f - basin_trans_loss_deep_fraction;
  const float before_return = ch_bank_storage_m3(r) + reach_bank_return_m3;
  const float returned =
      before_return > 0.0f ? std::min(1.0f, reach_bank_return_m3 / before_return) : 0.0f;
  constexpr float l = units::litres_per_m3;
  for (int32_t k = 1; k <= bank_form::count; ++k) {
    float gained = 0.0f;
    if (reach_trans_loss_m3 > 0.0f) {
      if (hourly) {
        for (int32_t h = 1; h <= hours; ++h)
          gained += to_bank * reach_hr_trans_loss_m3(h) * hour_conc_mg_l(k, h) / l;
      } else {
        gained = to_bank * reach_trans_loss_m3 * channel_conc_mg_l(k, r) / l;
      }
    }
    float& held = ch_bank_load_kg(k, r);
    held += std::max(0.0f, gained);
    const float back = returned * held;
    held -= back;
    reach_bank_return_kg(k) = back;
  }
}

void route_sediment() {
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  const float g = 1.0f - cur_cmd_real_arg;
  ch_eroded_orgn_kg(r) = 0.0f;
  ch_eroded_orgp_kg(r) = 0.0f;
  for (int32_t k = reach_day_slot::bank_erosion_t; k <= reach_day_slot::tss_mg_l; ++k) {
    ch_day_sums(k, r) = 0.0f;
  }
  reach_sed_out_t = 0.0f;
  for (int32_t k = 1; k <= hyd_slot::sediment_classes; ++k) reach_sed_out_by_class_t(k) = 0.0f;
  if (route_option_flag == 0 && r == in) {
    if (uses_hourly_routing()) {
      float sum = 0.0f;
      for (int32_t h = 1; h <= hours; ++h) {
        if (reach_hr_outflow_m3(h) > 0.0f && reach_hr_flow_depth_m(h) > 0.0f) {
          reach_hr_sed_out_t(h) = g * hyd_storage_hourly(hyd_slot::sediment_t, in, h);
          sum += reach_hr_sed_out_t(h);
        }
      }
      reach_sed_out_t = sum;
      reach_sed_out_by_class_t(2) = sum;
    } else if (reach_outflow_m3 > 0.0f && chan_flow_depth_m > 0.0f) {
      reach_sed_out_t = g * hyd_storage(hyd_slot::sediment_t, in);
      for (int32_t k = 1; k <= hyd_slot::sediment_classes; ++k) {
        reach_sed_out_by_class_t(k) = g * hyd_storage(hyd_slot::first_sediment_class + k - 1, in);
      }
    }
    return;
  }
  if (uses_hourly_routing()) {
    route_sediment_hourly();
    return;
  }
  switch (ch_sed_routing_method(r)) {
    case 0:
      route_sediment_bagnold();
      break;
    case 1:
      route_sediment_bank_bed_erosion();
      break;
    case 2:
      route_sediment_kodoatie();
      break;
    case 3:
      route_sediment_molinas_wu();
      break;
    case 4:
      route_sediment_yang();
      break;
    default:
      break;
  }
}

void route_quality() {
  if (uses_hourly_routing()) {
    // Kinetics with a stored temperature has no hourly form: sub-daily runs
    // use the hourly kinetics for it.
    if (basin_instream_kinetics_flag == 1 || basin_instream_kinetics_flag == 2) {
      simulate_reach_kinetics_hourly();
    } else if (basin_instream_kinetics_flag == 0) {
      mix_reach_quality_hourly();
    }
    return;
  }
  switch (basin_instream_kinetics_flag) {
    case 0:
      mix_reach_quality();
      break;
    case 1:
      simulate_reach_kinetics();
      break;
    case 2:
      simulate_reach_kinetics_stored_temperature();
      break;
    default:
      return;
  }
  keep_evaporated_reach_quality();
}

// The water temperature the reach works with today: the stored one under
// kinetics with a stored temperature, else the one derived from the air.
float reach_temperature_c(int32_t r) {
  if (basin_instream_kinetics_flag == 2 && !uses_hourly_routing()) return ch_water_temp_c(r);
  const int32_t j0 = r <= max_subbasins ? sub_first_hru(r) : 0;
  const float air = j0 >= 1 && j0 <= max_hrus ? hru_tavg_c(j0) : 0.0f;
  return reach_water_temp_from_air_c(air);
}

void store_reach_outflow() {
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  const int32_t out = cur_cmd_ic;
  const float g = 1.0f - cur_cmd_real_arg;
  const float q = reach_outflow_m3;
  auto put = [out](int32_t slot, float v) { hyd_storage(slot, out) = v; };
  reach_water_temp_c = reach_temperature_c(r);
  put(hyd_slot::water_temp_c, reach_water_temp_c);
  put(hyd_slot::water_m3, q);
  put(hyd_slot::sediment_t, reach_sed_out_t);
  put(hyd_slot::bact_p, ch_bactp(r));
  put(hyd_slot::bact_lp, ch_bactlp(r));
  for (int32_t k = hyd_slot::metal_1_kg; k <= hyd_slot::metal_3_kg; ++k)
    put(k, g * hyd_storage(k, in));
  for (int32_t k = 1; k <= hyd_slot::sediment_classes; ++k) {
    put(hyd_slot::first_sediment_class + k - 1, reach_sed_out_by_class_t(k));
  }
  constexpr float l = units::litres_per_m3;
  // The outflow carries the reach's water at its concentrations (the organic
  // N and P of the channel's erosion among them: they joined the water of
  // the day or hour they were eroded in) and the bank's return flow with
  // the N and P it brought back, each less the share irrigation and water
  // use took from the outflow; water that a negative water use adds
  // carries nothing. The return water holds no algae; its oxygen and oxygen
  // demand are the reach's.
  const float carrying = std::max(0.0f, q - reach_added_water_m3);
  const float kept = reach_released_m3 > 0.0f ? std::min(1.0f, carrying / reach_released_m3) : 0.0f;
  const float bank_water = kept * reach_bank_return_m3;
  if (!uses_hourly_routing()) {
    const float channel = std::max(0.0f, carrying - bank_water);
    auto form = [&](float c, int32_t k) {
      return c * channel / l + kept * reach_bank_return_kg(k);
    };
    put(hyd_slot::org_n_kg, form(ch_orgn_mg_l(r), bank_form::org_n));
    put(hyd_slot::org_p_kg, form(ch_orgp_mg_l(r), bank_form::org_p));
    put(hyd_slot::no3_kg, form(ch_no3_mg_l(r), bank_form::no3));
    put(hyd_slot::min_p_kg, form(ch_minp_mg_l(r), bank_form::min_p));
    put(hyd_slot::pest_sol_mg, reach_sol_pest_out_conc * carrying);
    put(hyd_slot::pest_sorb_mg, reach_sorbed_pest_out_conc * carrying);
    put(hyd_slot::chla_kg, ch_chla_mg_l(r) * channel / l);
    put(hyd_slot::nh4_kg, form(ch_nh4_mg_l(r), bank_form::nh4));
    put(hyd_slot::no2_kg, form(ch_no2_mg_l(r), bank_form::no2));
    put(hyd_slot::cbod_kg, ch_cbod_mg_l(r) * carrying / l);
    put(hyd_slot::dis_ox_kg, ch_do_mg_l(r) * carrying / l);
  } else {
    const float added_h = reach_added_water_m3 / units::hours_per_day;
    const float bank_water_h = bank_water / units::hours_per_day;
    const float kept_h = kept / units::hours_per_day;
    for (int32_t h = 1; h <= hours; ++h) {
      const float qh = reach_hr_outflow_m3(h);
      const float carrying_h = std::max(0.0f, qh - added_h);
      const float channel_h = std::max(0.0f, carrying_h - bank_water_h);
      auto hr = [out, h](int32_t slot, float v) {
        hyd_storage_hourly(slot, out, h) = v;
        hyd_storage(slot, out) += v;
      };
      auto form = [&](float c, int32_t k) {
        return c * channel_h / l + kept_h * reach_bank_return_kg(k);
      };
      hyd_storage_hourly(hyd_slot::water_temp_c, out, h) = reach_water_temp_c;
      hyd_storage_hourly(hyd_slot::water_m3, out, h) = qh;
      hyd_storage_hourly(hyd_slot::sediment_t, out, h) = reach_hr_sed_out_t(h);
      hr(hyd_slot::org_n_kg, form(reach_hr_orgn_mg_l(h), bank_form::org_n));
      hr(hyd_slot::org_p_kg, form(reach_hr_orgp_mg_l(h), bank_form::org_p));
      hr(hyd_slot::no3_kg, form(reach_hr_no3_mg_l(h), bank_form::no3));
      hr(hyd_slot::min_p_kg, form(reach_hr_minp_mg_l(h), bank_form::min_p));
      hr(hyd_slot::pest_sol_mg, reach_hr_sol_pest_conc(h) * carrying_h);
      hr(hyd_slot::pest_sorb_mg, reach_hr_sorbed_pest_conc(h) * carrying_h);
      hr(hyd_slot::chla_kg, reach_hr_chla_mg_l(h) * channel_h / l);
      hr(hyd_slot::nh4_kg, form(reach_hr_nh4_mg_l(h), bank_form::nh4));
      hr(hyd_slot::no2_kg, form(reach_hr_no2_mg_l(h), bank_form::no2));
      hr(hyd_slot::cbod_kg, reach_hr_cbod_mg_l(h) * carrying_h / l);
      hr(hyd_slot::dis_ox_kg, reach_hr_do_mg_l(h) * carrying_h / l);
      hyd_storage_hourly(hyd_slot::bact_p, out, h) = reach_hr_bactp(h);
      hyd_storage_hourly(hyd_slot::bact_lp, out, h) = reach_hr_bactlp(h);
      for (int32_t k = hyd_slot::metal_1_kg; k <= hyd_slot::metal_3_kg; ++k) {
        hyd_storage_hourly(k, out, h) = g * hyd_storage_hourly(k, in, h);
      }
    }
  }

  // The day's output vector.
  namespace d = reach_day_slot;
  auto in_load = [in, g](int32_t slot) { return g * hyd_storage(slot, in); };
  auto out_load = [out](int32_t slot) { return hyd_storage(slot, out); };
  auto set = [r](int32_t k, float v) { ch_day_sums(k, r) = v; };
  set(d::flow_in_cms, in_load(hyd_slot::water_m3) / units::seconds_per_day);
  set(d::flow_out_cms, q / units::seconds_per_day);
  set(d::evap_cms, reach_evap_m3 / units::seconds_per_day);
  set(d::trans_loss_cms, reach_trans_loss_m3 / units::seconds_per_day);
  set(d::sed_in_t, in_load(hyd_slot::sediment_t));
  set(d::sed_out_t, reach_sed_out_t);
  set(d::sed_conc_mg_l, q > min_sed_conc_flow_m3
                            ? std::min(max_sed_conc_mg_l, reach_sed_out_t / q * units::mg_per_kg)
                            : 0.0f);
  const int32_t pairs[][3] = {
      {d::orgn_in_kg, d::orgn_out_kg, hyd_slot::org_n_kg},
      {d::orgp_in_kg, d::orgp_out_kg, hyd_slot::org_p_kg},
      {d::no3_in_kg, d::no3_out_kg, hyd_slot::no3_kg},
      {d::nh4_in_kg, d::nh4_out_kg, hyd_slot::nh4_kg},
      {d::no2_in_kg, d::no2_out_kg, hyd_slot::no2_kg},
      {d::minp_in_kg, d::minp_out_kg, hyd_slot::min_p_kg},
      {d::chla_in_kg, d::chla_out_kg, hyd_slot::chla_kg},
      {d::cbod_in_kg, d::cbod_out_kg, hyd_slot::cbod_kg},
      {d::disox_in_kg, d::disox_out_kg, hyd_slot::dis_ox_kg},
      {d::sol_pest_in_mg, d::sol_pest_out_mg, hyd_slot::pest_sol_mg},
      {d::sorbed_pest_in_mg, d::sorbed_pest_out_mg, hyd_slot::pest_sorb_mg},
  };
  for (const auto& p : pairs) {
    set(p[0], in_load(p[2]));
    set(p[1], out_load(p[2]));
  }
  set(d::pest_reacted_mg, reach_pest_reacted_mg);
  set(d::pest_volatilized_mg, reach_pest_volatilized_mg);
  set(d::pest_settled_mg, reach_pest_settled_mg);
  set(d::pest_resuspended_mg, reach_pest_resuspended_mg);
  set(d::pest_diffused_mg, -reach_pest_diffused_mg);
  set(d::bed_pest_reacted_mg, reach_bed_pest_reacted_mg);
  set(d::pest_buried_mg, reach_pest_buried_mg);
  set(d::bed_pest_mg, ch_width_m(2, r) * ch_length_km(r) * 1000.0f * ch_bed_active_depth_m(r) *
                          ch_bed_pest_conc(r));
  set(d::bactp_out, out_load(hyd_slot::bact_p));
  set(d::bactlp_out, out_load(hyd_slot::bact_lp));
  set(d::metal1_out_kg, out_load(hyd_slot::metal_1_kg));
  set(d::metal2_out_kg, out_load(hyd_slot::metal_2_kg));
  set(d::metal3_out_kg, out_load(hyd_slot::metal_3_kg));
  if (ch_sed_routing_method(r) != 0) {
    for (int32_t k = 0; k < hyd_slot::sediment_classes; ++k) {
      set(d::sand_in_t + 2 * k, in_load(hyd_slot::first_sediment_class + k));
      set(d::sand_out_t + 2 * k, out_load(hyd_slot::first_sediment_class + k));
    }
  } else {
    for (int32_t k = d::sand_in_t; k <= d::gravel_out_t; ++k) set(k, 0.0f);
    set(d::silt_in_t, ch_day_sums(d::sed_in_t, r));
    set(d::silt_out_t, out_load(hyd_slot::sediment_t));
  }

  // The month's sums, after the years left out of the output.
  if (cur_sim_year <= output_skip_years) return;
  for (int32_t k = 1; k <= d::count; ++k) {
    const int32_t m = reach_mon_slot::of_day_value[k];
    if (m > 0) ch_mon_sums(m, r) += ch_day_sums(k, r);
  }
}

}  // namespace

void route_reach() {
  const int32_t r = cur_cmd_inum1;
  reset_reach_day();
  spread_inflow_over_subbasin();
  ch_velocity_m_s(r) = 0.0f;
  ch_flow_depth_m(r) = 0.0f;
  route_water();
  ch_flow_depth_m(r) = chan_flow_depth_m;
  exchange_bank_storage();
  route_sediment();
  route_quality();
  exchange_bank_nutrients();
  if (uses_hourly_routing()) {
    route_reach_pesticide_hourly();
  } else {
    route_reach_pesticide();
  }
  route_reach_bacteria();
  irrigate_from_reach();
  remove_reach_withdrawal();
  store_reach_outflow();
  // Checked here, where the reach that went out of range is known, before
  // its outflow reaches the commands below.
  check_reach_day_values(r);
  if (reach_day_observer != nullptr) reach_day_observer();
}

}  // namespace molv
