#include "simulation/network_commands.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "common/units.hpp"
#include "simulation/command_line_checks.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "state/reach_sum_slot.hpp"

namespace molv {

namespace {

// Daily variables of a storage location: the water temperature and the two
// bacteria groups are concentrations, the rest amounts.
constexpr int32_t location_slots = hyd_slot::count;
constexpr int32_t slot_temperature = hyd_slot::water_temp_c;
constexpr int32_t slot_water = hyd_slot::water_m3;
constexpr int32_t slot_oxygen = hyd_slot::dis_ox_kg;
constexpr int32_t slot_bact_p = hyd_slot::bact_p;
constexpr int32_t slot_bact_lp = hyd_slot::bact_lp;
constexpr int32_t hours_per_day = units::hours_in_day;
constexpr float seconds_per_day = units::seconds_per_day;

// Slots that are not amounts: they follow the water unchanged when a part of
// it is taken away.
bool is_concentration_slot(int32_t k) {
  return k == slot_temperature || k == slot_bact_p || k == slot_bact_lp;
}

using LocationValues = float[location_slots + 1];  // position 0 unused

void copy_location(int32_t location, LocationValues& v) {
  for (int32_t k = 1; k <= location_slots; ++k) v[k] = hyd_storage(k, location);
}

void copy_location_hour(int32_t location, int32_t hour, LocationValues& v) {
  for (int32_t k = 1; k <= location_slots; ++k) v[k] = hyd_storage_hourly(k, location, hour);
}

// Dissolved oxygen (kg) of water Q (m3) at temperature t after aeration
// with coefficient f >= 1: the deficit below saturation shrinks to 1 / f of
// itself, an excess above saturation the same way.
float aerate_oxygen_kg(float water_temp_c, float oxygen_kg, float water_m3, float f) {
  const float saturation = compute_oxygen_saturation_mg_l(water_temp_c);
  const float present = oxygen_kg * units::mg_per_l_per_kg_per_m3 / water_m3;
  const float aerated = std::max(0.0f, saturation - (saturation - present) / f);
  return aerated * water_m3 / units::mg_per_l_per_kg_per_m3;
}

// Transfer month window: begin < end runs from begin to end; otherwise the
// window wraps over the year end, and equal months mean every month.
bool in_transfer_window(int32_t begin, int32_t end, int32_t month) {
  if (begin < end) return month >= begin && month <= end;
  return month >= begin || month <= end;
}

// Values of a reach's daily output vector that describe its outflow as
// amounts (water in m3/s, loads in t, kg, mg), each with the position of its
// monthly sum. The "in" values, the balance terms of the pesticide, the
// concentrations (sediment, bacteria, suspended solids) and the bed
// pesticide state do not change when water is taken from the outflow.
struct OutflowValue {
  int32_t day;    // position in ch_day_sums
  int32_t month;  // position in ch_mon_sums
};
constexpr OutflowValue reach_outflow_values[] = {
    {reach_day_slot::flow_out_cms, reach_mon_slot::flow_out_cms},
    {reach_day_slot::sed_out_t, reach_mon_slot::sed_out_t},
    {reach_day_slot::orgn_out_kg, reach_mon_slot::orgn_out_kg},
    {reach_day_slot::orgp_out_kg, reach_mon_slot::orgp_out_kg},
    {reach_day_slot::no3_out_kg, reach_mon_slot::no3_out_kg},
    {reach_day_slot::nh4_out_kg, reach_mon_slot::nh4_out_kg},
    {reach_day_slot::no2_out_kg, reach_mon_slot::no2_out_kg},
    {reach_day_slot::minp_out_kg, reach_mon_slot::minp_out_kg},
    {reach_day_slot::chla_out_kg, reach_mon_slot::chla_out_kg},
    {reach_day_slot::cbod_out_kg, reach_mon_slot::cbod_out_kg},
    {reach_day_slot::disox_out_kg, reach_mon_slot::disox_out_kg},
    {reach_day_slot::sol_pest_out_mg, reach_mon_slot::sol_pest_out_mg},
    {reach_day_slot::sorbed_pest_out_mg, reach_mon_slot::sorbed_pest_out_mg},
    {reach_day_slot::metal1_out_kg, reach_mon_slot::metal1_out_kg},
    {reach_day_slot::metal2_out_kg, reach_mon_slot::metal2_out_kg},
    {reach_day_slot::metal3_out_kg, reach_mon_slot::metal3_out_kg},
    {reach_day_slot::sand_out_t, reach_mon_slot::sand_out_t},
    {reach_day_slot::silt_out_t, reach_mon_slot::silt_out_t},
    {reach_day_slot::clay_out_t, reach_mon_slot::clay_out_t},
    {reach_day_slot::small_agg_out_t, reach_mon_slot::small_agg_out_t},
    {reach_day_slot::large_agg_out_t, reach_mon_slot::large_agg_out_t},
    {reach_day_slot::gravel_out_t, reach_mon_slot::gravel_out_t},
};

// What a volume of transferred water carries: N and P by form, algae and
// their chlorophyll-a, oxygen demand and dissolved oxygen (kg), both
// bacteria groups as concentration times volume, pesticide (mg) and
// sediment, in all and by size class (t).
struct CarriedLoads {
  float water_m3 = 0.0f;
  float orgn_kg = 0.0f, nh4_kg = 0.0f, no2_kg = 0.0f, no3_kg = 0.0f;
  float orgp_kg = 0.0f, minp_kg = 0.0f;
  float algae_kg = 0.0f, chla_kg = 0.0f;
  float cbod_kg = 0.0f, dox_kg = 0.0f;
  float bact_p_m3 = 0.0f, bact_lp_m3 = 0.0f;
  float pest_mg = 0.0f;
  float sed_t = 0.0f;
  float sed_class_t[hyd_slot::sediment_classes] = {};

  void add(const CarriedLoads& o) {
    water_m3 += o.water_m3;
    orgn_kg += o.orgn_kg;
    nh4_kg += o.nh4_kg;
    no2_kg += o.no2_kg;
    no3_kg += o.no3_kg;
    orgp_kg += o.orgp_kg;
    minp_kg += o.minp_kg;
    algae_kg += o.algae_kg;
    chla_kg += o.chla_kg;
    cbod_kg += o.cbod_kg;
    dox_kg += o.dox_kg;
    bact_p_m3 += o.bact_p_m3;
    bact_lp_m3 += o.bact_lp_m3;
    pest_mg += o.pest_mg;
    sed_t += o.sed_t;
    for (int32_t k = 0; k < hyd_slot::sediment_classes; ++k) sed_class_t[k] += o.sed_class_t[k];
  }
};

// Algal biomass (kg) of chlorophyll-a (kg), by the basin's ratio of
// chlorophyll-a to algae (ug/mg).
float algae_of_chla_kg(float chla_kg) {
  const float ratio = basin_wq_chla_algae_ratio > 0.0f ? basin_wq_chla_algae_ratio : 50.0f;
  return chla_kg * units::g_per_kg / ratio;
}

// The suspended sediment a reach holds in its water, in all and by class
// (t).
Array<float, 1>* const reach_sediment_stores[] = {&ch_sand_storage_t, &ch_silt_storage_t,
                                                  &ch_clay_storage_t, &ch_smag_storage_t,
                                                  &ch_lag_storage_t,  &ch_gravel_storage_t};
// The sediment concentrations of a reservoir's water by class (t/m3).
Array<float, 1>* const reservoir_sediment_concs[] = {&res_sand_conc_t_m3, &res_silt_conc_t_m3,
                                                     &res_clay_conc_t_m3, &res_smag_conc_t_m3,
                                                     &res_lag_conc_t_m3,  &res_gravel_conc_t_m3};

// Takes `taken` m3 (at most what it stores) from the water stored in reach
// r: the water leaves at the reach's concentrations, which stay, and takes
// its share of the suspended sediment.
CarriedLoads take_from_reach_storage(int32_t r, float taken) {
  CarriedLoads c;
  const float stored = ch_storage_m3(r);
  if (!(taken > 0.0f) || !(stored > 0.0f)) return c;
  const float kg = taken / units::mg_per_l_per_kg_per_m3;  // kg per mg/L
  c.water_m3 = taken;
  c.orgn_kg = ch_orgn_mg_l(r) * kg;
  c.nh4_kg = ch_nh4_mg_l(r) * kg;
  c.no2_kg = ch_no2_mg_l(r) * kg;
  c.no3_kg = ch_no3_mg_l(r) * kg;
  c.orgp_kg = ch_orgp_mg_l(r) * kg;
  c.minp_kg = ch_minp_mg_l(r) * kg;
  c.algae_kg = ch_algae_mg_l(r) * kg;
  c.chla_kg = ch_chla_mg_l(r) * kg;
  c.cbod_kg = ch_cbod_mg_l(r) * kg;
  c.dox_kg = ch_do_mg_l(r) * kg;
  c.bact_p_m3 = ch_bactp(r) * taken;
  c.bact_lp_m3 = ch_bactlp(r) * taken;
  c.pest_mg = ch_pest_conc(r) * taken;
  const float share = std::min(1.0f, taken / stored);
  c.sed_t = ch_sed_storage_t(r) * share;
  ch_sed_storage_t(r) -= c.sed_t;
  for (int32_t k = 0; k < hyd_slot::sediment_classes; ++k) {
    Array<float, 1>& store = *reach_sediment_stores[k];
    c.sed_class_t[k] = store(r) * share;
    store(r) -= c.sed_class_t[k];
  }
  ch_storage_m3(r) = taken < stored ? stored - taken : 0.0f;
  return c;
}

// Takes `taken` m3 (at most what it holds) from reservoir r: the N, P,
// chlorophyll-a and pesticide of its water leave in proportion, so that
// its concentrations stay; the sediment concentrations stay as they are.
CarriedLoads take_from_reservoir(int32_t r, float taken) {
  CarriedLoads c;
  const float volume = res_volume_m3(r);
  if (!(taken > 0.0f) || !(volume > 0.0f)) return c;
  const float share = std::min(1.0f, taken / volume);
  auto part = [share](float& held) {
    const float moved = held * share;
    held -= moved;
    return moved;
  };
  c.water_m3 = taken;
  c.orgn_kg = part(res_orgn_kg(r));
  c.nh4_kg = part(res_nh3_kg(r));
  c.no2_kg = part(res_no2_kg(r));
  c.no3_kg = part(res_no3_kg(r));
  c.orgp_kg = part(res_orgp_kg(r));
  c.minp_kg = part(res_minp_kg(r));
  c.chla_kg = part(res_chla_kg(r));
  c.algae_kg = algae_of_chla_kg(c.chla_kg);
  c.pest_mg = part(res_pest_mass_mg(r));
  c.sed_t = res_sed_conc_t_m3(r) * taken;
  for (int32_t k = 0; k < hyd_slot::sediment_classes; ++k) {
    const Array<float, 1>& conc = *reservoir_sediment_concs[k];
    c.sed_class_t[k] = conc(r) * taken;
  }
  res_volume_m3(r) = taken < volume ? volume - taken : 0.0f;
  return c;
}

// Takes up to `wanted` m3 from the day's outflow of a reach, held in storage
// location `location`, and returns the water actually taken with what it
// carries. The location keeps the rest of its water with its loads in
// proportion; the reach's output values of the day, and what the route
// command already added of them to the monthly sums, are brought to the
// outflow that remains.
CarriedLoads take_from_reach_outflow(int32_t reach, int32_t location, float wanted) {
  CarriedLoads c;
  const float water = hyd_storage(slot_water, location);
  if (water <= 0.0f || wanted <= 0.0f) return c;
  const float taken = std::min(wanted, water);
  const float kept = (water - taken) / water;

  // What leaves is what the location held less what it keeps, slot by slot.
  auto part = [location, kept](int32_t k) {
    const float held = hyd_storage(k, location);
    return held - held * kept;
  };
  c.water_m3 = taken;
  c.orgn_kg = part(hyd_slot::org_n_kg);
  c.nh4_kg = part(hyd_slot::nh4_kg);
  c.no2_kg = part(hyd_slot::no2_kg);
  c.no3_kg = part(hyd_slot::no3_kg);
  c.orgp_kg = part(hyd_slot::org_p_kg);
  c.minp_kg = part(hyd_slot::min_p_kg);
  c.chla_kg = part(hyd_slot::chla_kg);
  c.algae_kg = algae_of_chla_kg(c.chla_kg);
  c.cbod_kg = part(hyd_slot::cbod_kg);
  c.dox_kg = part(hyd_slot::dis_ox_kg);
  c.bact_p_m3 = hyd_storage(slot_bact_p, location) * taken;
  c.bact_lp_m3 = hyd_storage(slot_bact_lp, location) * taken;
  c.pest_mg = part(hyd_slot::pest_sol_mg) + part(hyd_slot::pest_sorb_mg);
  c.sed_t = part(hyd_slot::sediment_t);
  for (int32_t k = 0; k < hyd_slot::sediment_classes; ++k)
    c.sed_class_t[k] = part(hyd_slot::first_sediment_class + k);

  for (int32_t k = 1; k <= location_slots; ++k) {
    if (!is_concentration_slot(k)) hyd_storage(k, location) *= kept;
  }
  if (uses_hourly_routing()) {
    for (int32_t h = 1; h <= hours_per_day; ++h) {
      for (int32_t k = 1; k <= location_slots; ++k) {
        if (!is_concentration_slot(k)) hyd_storage_hourly(k, location, h) *= kept;
      }
    }
  }

  const float outflow_m3 = ch_day_sums(reach_day_slot::flow_out_cms, reach) * seconds_per_day;
  if (outflow_m3 > 0.0f) {
    const float reach_kept = std::max(0.0f, outflow_m3 - taken) / outflow_m3;
    for (const OutflowValue& v : reach_outflow_values) {
      const float before = ch_day_sums(v.day, reach);
      const float after = before * reach_kept;
      ch_day_sums(v.day, reach) = after;
      ch_mon_sums(v.month, reach) += after - before;
    }
  }
  return c;
}

// Concentration of `total` m3 of water made of `stored` m3 at concentration
// `held` and the water that brings `load` (per_unit: concentration units per
// unit of load and m3, 1000 for kg into mg/L).
float mixed(float held, float stored, float load, float per_unit, float total) {
  return (held * stored + load * per_unit) / total;
}

// Reach r receives the transferred water: its stored water and what the
// transfer brings mix, each constituent by its mass.
void add_to_reach(int32_t r, const CarriedLoads& c) {
  const float stored = std::max(0.0f, ch_storage_m3(r));
  const float total = stored + c.water_m3;
  if (!(total > 0.0f)) return;
  const float per_kg = units::mg_per_l_per_kg_per_m3;
  ch_orgn_mg_l(r) = mixed(ch_orgn_mg_l(r), stored, c.orgn_kg, per_kg, total);
  ch_nh4_mg_l(r) = mixed(ch_nh4_mg_l(r), stored, c.nh4_kg, per_kg, total);
  ch_no2_mg_l(r) = mixed(ch_no2_mg_l(r), stored, c.no2_kg, per_kg, total);
  ch_no3_mg_l(r) = mixed(ch_no3_mg_l(r), stored, c.no3_kg, per_kg, total);
  ch_orgp_mg_l(r) = mixed(ch_orgp_mg_l(r), stored, c.orgp_kg, per_kg, total);
  ch_minp_mg_l(r) = mixed(ch_minp_mg_l(r), stored, c.minp_kg, per_kg, total);
  ch_algae_mg_l(r) = mixed(ch_algae_mg_l(r), stored, c.algae_kg, per_kg, total);
  ch_chla_mg_l(r) = mixed(ch_chla_mg_l(r), stored, c.chla_kg, per_kg, total);
  ch_cbod_mg_l(r) = mixed(ch_cbod_mg_l(r), stored, c.cbod_kg, per_kg, total);
  ch_do_mg_l(r) = mixed(ch_do_mg_l(r), stored, c.dox_kg, per_kg, total);
  ch_bactp(r) = mixed(ch_bactp(r), stored, c.bact_p_m3, 1.0f, total);
  ch_bactlp(r) = mixed(ch_bactlp(r), stored, c.bact_lp_m3, 1.0f, total);
  ch_pest_conc(r) = mixed(ch_pest_conc(r), stored, c.pest_mg, 1.0f, total);
  ch_sed_storage_t(r) += c.sed_t;
  for (int32_t k = 0; k < hyd_slot::sediment_classes; ++k)
    (*reach_sediment_stores[k])(r) += c.sed_class_t[k];
  ch_storage_m3(r) += c.water_m3;
}

// Reservoir r receives the transferred water with its N, P,
// chlorophyll-a, pesticide and sediment; the reservoir holds no oxygen
// demand, dissolved oxygen or bacteria of its own, so those of the water
// are not kept, as with the reservoir's inflow.
void add_to_reservoir(int32_t r, const CarriedLoads& c) {
  const float volume = std::max(0.0f, res_volume_m3(r));
  const float total = volume + c.water_m3;
  if (!(total > 0.0f)) return;
  res_orgn_kg(r) += c.orgn_kg;
  res_nh3_kg(r) += c.nh4_kg;
  res_no2_kg(r) += c.no2_kg;
  res_no3_kg(r) += c.no3_kg;
  res_orgp_kg(r) += c.orgp_kg;
  res_minp_kg(r) += c.minp_kg;
  res_chla_kg(r) += c.chla_kg;
  res_pest_mass_mg(r) += c.pest_mg;
  res_pest_conc(r) = res_pest_mass_mg(r) / total;
  res_sed_conc_t_m3(r) = mixed(res_sed_conc_t_m3(r), volume, c.sed_t, 1.0f, total);
  for (int32_t k = 0; k < hyd_slot::sediment_classes; ++k) {
    Array<float, 1>& conc = *reservoir_sediment_concs[k];
    conc(r) = mixed(conc(r), volume, c.sed_class_t[k], 1.0f, total);
  }
  res_volume_m3(r) += c.water_m3;
}

// A reach, reservoir or transfer row named on a transfer line must be one
// that the state holds.
void require_transfer_number(int32_t number, int32_t count, const char* field) {
  if (number >= 1 && number <= count) return;
  raise_command_line_error(std::to_string(number), std::string("transfer command (code 4), ") +
                                                       field + ": not in 1 to " +
                                                       std::to_string(count));
}

}  // namespace

TransferObserver transfer_observer = nullptr;

float compute_oxygen_saturation_mg_l(float water_temp_c) {
  const float t = water_temp_c + 273.15f;
  if (t < 1.0f) return 0.0f;  // no water below absolute zero
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float t4 = t3 * t;
  const float c =
      std::exp(-139.3441f + 157570.1f / t - 66423080.0f / t2 + 1.2438e10f / t3 - 8.621949e11f / t4);
  if (!std::isfinite(c) || c < 0.0f) return 0.0f;
  return c;
}

void add_hydrographs() {
  const int32_t out = cur_cmd_ic;
  const int32_t first = cur_cmd_inum1;
  const int32_t second = cur_cmd_inum2;
  checked_storage_location(out, "add command (code 5), output location ic");
  checked_storage_location(first, "add command (code 5), first location inum1");
  checked_storage_location(second, "add command (code 5), second location inum2");

  // Both inputs are read before the output is written: either may be it.
  LocationValues a;
  LocationValues b;
  copy_location(first, a);
  copy_location(second, b);

  LocationValues sum = {};
  const float qa = a[slot_water];
  const float qb = b[slot_water];
  const float q = qa + qb;
  if (q > 0.1f) {
    for (const int32_t k : {slot_temperature, slot_bact_p, slot_bact_lp}) {
      sum[k] = (a[k] * qa + b[k] * qb) / q;
    }
  }
  for (int32_t k = slot_water; k <= location_slots; ++k) {
    if (k != slot_bact_p && k != slot_bact_lp) sum[k] = a[k] + b[k];
  }
  sum[slot_water] = std::max(0.0f, sum[slot_water]);
  for (int32_t k = 1; k <= location_slots; ++k) hyd_storage(k, out) = sum[k];

  if (!uses_hourly_routing()) return;
  for (int32_t h = 1; h <= hours_per_day; ++h) {
    copy_location_hour(first, h, a);
    copy_location_hour(second, h, b);
    // The hour's values are the hour's parts of the day's amounts, bacteria
    // included; the temperature is weighted by the hour's water and, like
    // the daily one, 0 when the two inputs hold 0.1 m3 or less together.
    const float hq = a[slot_water] + b[slot_water];
    hyd_storage_hourly(slot_temperature, out, h) =
        hq > 0.1f ? (a[slot_temperature] * a[slot_water] + b[slot_temperature] * b[slot_water]) / hq
                  : 0.0f;
    for (int32_t k = slot_water; k <= location_slots; ++k)
      hyd_storage_hourly(k, out, h) = a[k] + b[k];
  }
}

void apply_structure_aeration() {
  const int32_t out = cur_cmd_ic;
  const int32_t in = cur_cmd_inum1;
  checked_storage_location(out, "structure command (code 12), output location ic");
  checked_storage_location(in, "structure command (code 12), input location inum1");
  const float f = std::max(1.0f, cur_cmd_real_arg);

  LocationValues v;
  copy_location(in, v);
  const float q = v[slot_water];
  for (int32_t k = 1; k <= location_slots; ++k) hyd_storage(k, out) = v[k];
  hyd_storage(slot_oxygen, out) =
      q > 0.001f ? aerate_oxygen_kg(v[slot_temperature], v[slot_oxygen], q, f) : 0.0f;

  if (!uses_hourly_routing()) return;
  for (int32_t h = 1; h <= hours_per_day; ++h) {
    copy_location_hour(in, h, v);
    for (int32_t k = 1; k <= location_slots; ++k) hyd_storage_hourly(k, out, h) = v[k];
    const float hq = v[slot_water];
    if (hq > 0.0001f) {
      hyd_storage_hourly(slot_oxygen, out, h) =
          aerate_oxygen_kg(v[slot_temperature], v[slot_oxygen], hq, f);
    }
  }
}

void transfer_water() {
  const int32_t row = cur_cmd_transfer_no;
  require_transfer_number(row, cmd_transfer_month_begin.extent(1), "transfer number");
  const bool from_reservoir = cur_cmd_ic == transfer_object::reservoir;
  const int32_t source = cur_cmd_inum1;
  if (from_reservoir) {
    require_transfer_number(source, res_volume_m3.extent(1), "source reservoir inum1");
  } else {
    require_transfer_number(source, ch_storage_m3.extent(1), "source reach inum1");
    checked_storage_location(cmd_transfer_src_hyd(row),
                             "transfer command (code 4), location of the source reach's outflow");
  }
  const int32_t destination_kind = cur_cmd_inum2;
  const int32_t destination = cur_cmd_inum3;
  if (destination_kind == transfer_object::reach) {
    require_transfer_number(destination, ch_storage_m3.extent(1), "destination reach inum3");
  } else if (destination_kind == transfer_object::reservoir) {
    require_transfer_number(destination, res_volume_m3.extent(1), "destination reservoir inum3");
  } else {
    raise_command_line_error(std::to_string(destination_kind),
                             "transfer command (code 4): destination kind inum2 must be 1 "
                             "(reach) or 2 (reservoir)");
  }

  // The line is checked whole every day, inside its months or not.
  if (!in_transfer_window(cmd_transfer_month_begin(row), cmd_transfer_month_end(row), cur_month)) {
    return;
  }

  // The water there is: a reservoir's store, or a reach's outflow of the
  // day with the water stored in it.
  const float available =
      from_reservoir ? res_volume_m3(source)
                     : ch_day_sums(reach_day_slot::flow_out_cms, source) * seconds_per_day +
                           ch_storage_m3(source);
  if (available <= 0.0f) return;

  float amount = 0.0f;
  switch (cur_cmd_gis_code) {
    case transfer_rule::fraction:
      amount = available * cur_cmd_real_arg;
      break;
    case transfer_rule::above_amount:
      amount = std::max(0.0f, available - cur_cmd_real_arg);
      break;
    case transfer_rule::at_most:
      amount = std::min(available, cur_cmd_real_arg);
      break;
    default:
      break;
  }
  amount = std::min(amount, available);  // a fraction above 1 takes all there is
  if (amount <= 0.0f) return;

  // The source gives what it has with what its water carries; the
  // destination receives exactly that.
  if (transfer_observer != nullptr) transfer_observer(TransferMoment::before);
  CarriedLoads moved;
  if (from_reservoir) {
    moved = take_from_reservoir(source, amount);
  } else {
    const float stored = std::max(0.0f, ch_storage_m3(source));
    moved = take_from_reach_storage(source, std::min(amount, stored));
    if (amount > stored) {
      ch_storage_m3(source) = 0.0f;
      moved.add(take_from_reach_outflow(source, cmd_transfer_src_hyd(row), amount - stored));
    }
  }

  if (destination_kind == transfer_object::reach) {
    add_to_reach(destination, moved);
  } else {
    add_to_reservoir(destination, moved);
  }
  if (transfer_observer != nullptr) transfer_observer(TransferMoment::after);
}

}  // namespace molv
