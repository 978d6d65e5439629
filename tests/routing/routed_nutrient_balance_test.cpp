// The nitrogen and phosphorus balance of every store the loads pass through
// after they leave the field, over every day of whole runs of the example
// watershed and of its routing configurations: each store changes by what
// enters it less what leaves, settles, transforms or is lost. A residual
// either way, gain or loss, fails beyond the single-precision rounding of
// the store's day amounts and the named floors of that day.
//
// On the HRU day, told apart by the watch points: the pothole (its nitrate
// loss a share of what it holds after the day's releases), the recharge on
// its way down to the shallow aquifer (a store of d / (1 - d) times the
// day's recharge, d the delay factor) and the aquifer itself (the water
// leaving it by groundwater flow, revap and deep percolation carries its
// concentration, and what stays decays by the day's factor), the surface
// and lateral lag stores, the edge-of-field practices (they only remove,
// never the groundwater's P, and they treat the sediment-bound P loads
// alike and lateral and groundwater nitrate alike), the wetland and the
// pond (their settling is the apparent settling velocity of the season over
// the surface area at the day's start, against the water they keep; a dry
// day keeps what the water body held and received for its next water). The loads of the HRUs,
// after the pond and each raised to 1e-6 kg/ha at least, are the subbasin's
// storage location.
//
// In each reach the water column holds total N (organic, ammonium, nitrite,
// nitrate and the N of the algae) and total P (organic, mineral and algal)
// at its concentrations, the bank storage holds the N and P of the water it
// took, and the channel bed those of water that dried or was too little to
// hold them; the inflow's chlorophyll-a enters as algae, and the channel's
// erosion brings its organic N and P. Over every reach-day, what the water,
// the bank and the bed held at the start and received, with what the
// kinetics added (the bed's sources and the least concentrations of the
// stored-temperature kinetics), equals what left with the outflow, went to
// the bed (the deep share of the transmission loss, and the settling of the
// kinetics), left with irrigation and water use, and what the water, the
// bank and the bed hold at the end. Each step (the day, or each of 24 hours)
// hands its water on at its concentrations: evaporation leaves the N and P
// in the water, the bank takes its share of the transmission loss at the
// step's concentrations (the algae's N and P go to the bed), and the bank's
// return flow brings back what the bank storage gave up. An outflow without
// water carries no N or P. The kinetics' pools are held to the rates: at
// most the full settling rates settle, the bed's sources add theirs, and
// without kinetics nothing settles. Runs at rates of 30 a day make steps
// whose losses exceed what a form holds, and (hour by hour) forms below 1e-6
// mg/L; reaches that receive a ten thousandth of their inflow and evaporate
// at 1.3 times the potential rate dry up; channels eroding organic N and P
// lose their outflow to a withdrawal of a million m3 a day.
//
// In the reservoir the N and P held and received settle by the season's
// apparent velocity over the surface area, against the day's water, and
// leave in proportion to the outflow (its chlorophyll-a is worked from P and
// carries none).
//
// A transfer moves N and P with its water: what its source gave (a reach's
// water at its concentrations, a reservoir's pools with the algal N and P
// of its chlorophyll-a) and what the outflow of a source reach gave, the
// destination received; the next reach and reservoir days start from what
// the transfer left.
//
// Each balance was tried against slips of its store, and failed on them (and
// no other balance did). Losses: the pothole's nitrate loss applied twice;
// the recharge delay losing a tenth of its carry; the aquifer's decay
// applied twice, and groundwater flow carrying nine tenths of its nitrate; a
// surface and a lateral lag store losing a tenth of their content a day; the
// riparian buffer applied twice to groundwater nitrate, and the filter strip
// twice to organic P; the wetland's N and P and the pond's N settling
// applied twice; water use taking a tenth of the surface nitrate; the
// subbasin's nitrate without that of lateral flow, its P without that of
// groundwater; low-flow reach mixing that leaves the stored water out; the
// organic N settling of the daily kinetics applied twice; the reservoir's N
// and P settling applied twice; the bank's return flow at the reach's
// concentration instead of the bank's; the kinetics storing a form driven
// below 0 as 0 instead of limiting its losses; evaporation that dries a
// reach, and a step holding under a litre, dropping what the water held
// instead of leaving it on the bed; forms below 1e-6 mg/L stored as 0;
// hourly routing leaving out the eroded organic N; a transfer adding its
// water to the destination at the destination's concentrations, dropping
// the loads it takes from the outflow, or leaving a reservoir source the N
// and P of the water it gives. N and P without water:
// the daily outflow carrying the eroded N and P past a withdrawal that takes
// all its water. Gains: the aquifer taking in the day's recharge twice; a filter strip
// multiplying organic N by 1 plus its removal; reach mixing that weights the
// stored water twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "control/dimension_prepass.hpp"
#include "control/model_setup.hpp"
#include "land/water/hru_day.hpp"
#include "land/water/lagged_delivery.hpp"
#include "routing/reservoir_processes.hpp"
#include "routing/routed_day_observer.hpp"
#include "simulation/network_commands.hpp"
#include "simulation/run_period.hpp"
#include "state/bank_form.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "tests/example_run_directory.hpp"

namespace molv {
namespace {

double dbl(float x) { return static_cast<double>(x); }

// The stores balanced, in the order the loads reach them.
enum Store : int32_t {
  pothole,
  recharge_delay,
  shallow_aquifer,
  surface_lag,
  lateral_lag,
  edge_practices,
  wetland,
  pond,
  land_after_pond,
  subbasin_location,
  reach,
  reservoir,
  transfer,
  store_count
};

const char* const store_names[store_count] = {"pothole",
                                              "recharge on its way to the aquifer",
                                              "shallow aquifer",
                                              "surface lag store",
                                              "lateral lag store",
                                              "edge-of-field practices",
                                              "wetland",
                                              "pond",
                                              "loads after the pond",
                                              "subbasin storage location",
                                              "reach",
                                              "reservoir",
                                              "transfer"};

struct StoreRecord {
  double worst = 0.0;        // largest residual, kg
  double worst_share = 0.0;  // largest residual over its scale
  double moved = 0.0;        // what the store settled, lost or removed over the run, kg
  int64_t checked = 0;       // store-days (or HRU-days) checked
  int64_t active = 0;        // days on which the store held or moved N or P
  int64_t faults = 0;
};
StoreRecord records[store_count];

// Single precision rounds an amount to 2^-24 of itself; a store's day takes
// each of its amounts through a few operations, and a load in kg/ha is
// rounded again with the HRU's area.
constexpr double float_rounding = 5.9604645e-8;
constexpr double roundings_per_day = 16.0;

// Residual `gained` (kg: what the store and the loads it passes on hold
// beyond its balance; a loss is negative) of a balance whose day amounts
// (what the store held, received, kept and gave) add up to `amounts` kg. A
// residual within the rounding of those amounts passes, and beyond it only
// what the program's named floors may add (`floor_gain`) or drop
// (`floor_loss`) that day.
void check(Store s, const char* element, int32_t id, double gained, double amounts,
           double floor_gain = 0.0, double floor_loss = 0.0) {
  StoreRecord& r = records[s];
  r.worst = std::max(r.worst, std::fabs(gained));
  if (amounts > 0.0) r.worst_share = std::max(r.worst_share, std::fabs(gained) / amounts);
  const double rounding = roundings_per_day * float_rounding * amounts;
  if (gained <= rounding + floor_gain && -gained <= rounding + floor_loss) return;
  if (r.faults < 8)
    std::fprintf(stderr, "%s %s: year %d day %d object %d: off by %g kg of %g kg\n", store_names[s],
                 element, static_cast<int>(cur_year), static_cast<int>(cur_day),
                 static_cast<int>(id), gained, amounts);
  ++r.faults;
}

// ---------------------------------------------------------------- HRU day

// The N and P (kg) of an HRU and of the stores it feeds, at a watch point.
struct HruHoldings {
  double load_n = 0.0, load_p = 0.0;  // the day's loads leaving the HRU
  double surq_no3 = 0.0;
  double gw_no3 = 0.0;
  double gw_solp = 0.0;
  double surf_n = 0.0, surf_p = 0.0;  // surface lag store
  double lat_n = 0.0;                 // lateral lag store
  double delay_n = 0.0;               // recharge on its way to the aquifer
  float rchg_no3_kg_ha = 0.0f;        // the day's nitrate recharge, which the delay holds
  double loads[9] = {};               // the nine loads, kg, in the order of load_pools
  double aquifer_n = 0.0;
  double pot_n = 0.0;  // the pothole this HRU feeds
  double wet_n = 0.0, wet_p = 0.0, pnd_n = 0.0, pnd_p = 0.0;
  float wet_volume = 0.0f, pnd_volume = 0.0f;
  double wet_floor = 0.0, pnd_floor = 0.0;  // pond pools cleared below 1e-6 kg
  bool impounding = false;  // the pothole of the HRU impounds at the field-loads point
  float pot_volume = 0.0f;  // its water then, with what other HRUs sent
};

std::vector<HruHoldings> hru_before;
std::vector<double> subbasin_n, subbasin_p;  // the day's loads of each subbasin's HRUs, kg
std::vector<int32_t> subbasin_day;           // the day those loads are of

int32_t pothole_of(int32_t h) {
  const int32_t j = hru_pothole_hru(h);
  return pot_inflow_fraction(h) > 0.0f && j >= 1 && j <= num_hrus ? j : 0;
}

// The HRU's nine N and P loads (kg/ha): four of N, then five of P.
constexpr int32_t n_loads = 4;
constexpr int32_t all_loads = 9;
enum LoadPool : int32_t {
  org_n_load,
  surq_no3_load,
  latq_no3_load,
  gw_no3_load,
  org_p_load,
  active_min_p_load,
  stable_min_p_load,
  surq_solp_load,
  gw_solp_load
};
float load_pool(int32_t h, int32_t k) {
  switch (k) {
    case org_n_load:
      return hru_sed_org_n_kg_ha(h);
    case surq_no3_load:
      return hru_surq_no3_kg_ha(h);
    case latq_no3_load:
      return hru_latq_no3_kg_ha(h);
    case gw_no3_load:
      return hru_gw_no3_kg_ha(h);
    case org_p_load:
      return hru_sed_org_p_kg_ha(h);
    case active_min_p_load:
      return hru_sed_active_min_p_kg_ha(h);
    case stable_min_p_load:
      return hru_sed_stable_min_p_kg_ha(h);
    case surq_solp_load:
      return hru_surq_solp_kg_ha(h);
    default:
      return hru_gw_solp_kg_ha(h);
  }
}

HruHoldings hru_holdings(int32_t h) {
  HruHoldings s;
  const double a = dbl(hru_area_ha(h));
  for (int32_t k = 0; k < all_loads; ++k) s.loads[k] = a * dbl(load_pool(h, k));
  s.load_n = a * (dbl(hru_sed_org_n_kg_ha(h)) + dbl(hru_surq_no3_kg_ha(h)) +
                  dbl(hru_latq_no3_kg_ha(h)) + dbl(hru_gw_no3_kg_ha(h)));
  s.load_p = a * (dbl(hru_sed_org_p_kg_ha(h)) + dbl(hru_sed_active_min_p_kg_ha(h)) +
                  dbl(hru_sed_stable_min_p_kg_ha(h)) + dbl(hru_surq_solp_kg_ha(h)) +
                  dbl(hru_gw_solp_kg_ha(h)));
  s.surq_no3 = a * dbl(hru_surq_no3_kg_ha(h));
  s.gw_no3 = a * dbl(hru_gw_no3_kg_ha(h));
  s.gw_solp = a * dbl(hru_gw_solp_kg_ha(h));
  s.surf_n = a * (dbl(hru_surf_lag_store(surf_lag::org_n, h)) +
                  dbl(hru_surf_lag_store(surf_lag::surq_no3, h)));
  s.surf_p = a * (dbl(hru_surf_lag_store(surf_lag::org_p, h)) +
                  dbl(hru_surf_lag_store(surf_lag::surq_solp, h)) +
                  dbl(hru_surf_lag_store(surf_lag::active_min_p, h)) +
                  dbl(hru_surf_lag_store(surf_lag::stable_min_p, h)));
  s.lat_n = a * dbl(hru_lateral_lag_store(lat_lag::latq_no3, h));
  const double d = dbl(gw_delay_factor(h));
  s.delay_n = d < 1.0 ? a * d / (1.0 - d) * dbl(hru_rchg_no3_kg_ha(h)) : 0.0;
  s.rchg_no3_kg_ha = hru_rchg_no3_kg_ha(h);
  s.aquifer_n = a * dbl(gw_shallow_no3_kg_ha(h));
  const int32_t j = pothole_of(h);
  s.pot_n = j > 0 ? dbl(pot_no3_kg(j)) : 0.0;
  const float wet[] = {wet_org_n_kg(h),  wet_no3_surq_kg(h), wet_no3_latq_kg(h),
                       wet_no3_gw_kg(h), wet_org_p_kg(h),    wet_stable_min_p_kg(h),
                       wet_solp_kg(h),   wet_solp_gw_kg(h)};
  const float pnd[] = {pnd_org_n_kg(h),  pnd_no3_surq_kg(h), pnd_no3_latq_kg(h),
                       pnd_no3_gw_kg(h), pnd_org_p_kg(h),    pnd_stable_min_p_kg(h),
                       pnd_solp_kg(h),   pnd_solp_gw_kg(h)};
  for (int k = 0; k < 8; ++k) {
    (k < 4 ? s.wet_n : s.wet_p) += dbl(wet[k]);
    (k < 4 ? s.pnd_n : s.pnd_p) += dbl(pnd[k]);
    if (pnd[k] < 1.0e-6f) s.pnd_floor += dbl(pnd[k]);
  }
  s.wet_volume = wet_volume_m3(h);
  s.pnd_volume = pnd_volume_m3(h);
  return s;
}

int32_t settling_column(int32_t h) {
  const int32_t m = cur_month;
  return hru_settle_season_start_month(h) <= m && m <= hru_settle_season_end_month(h) ? 1 : 2;
}

// Share of a water body's N or P that settles: the apparent velocity (m/day)
// over the surface area (ha) against the water (m3), at most the whole.
double settled_share(float velocity_m_day, double area_ha, double water_m3) {
  return std::min(1.0, dbl(velocity_m_day) * area_ha * 1.0e4 / water_m3);
}

// Days on which a wetland or pond dried up, by store.
int64_t dry_days[store_count] = {};

// Wetland or pond: the N or P held before (`held`, of which `floor` kg the
// pond clears as too small) and received (`drained`) against what it and the
// HRU's loads hold after. `dry` keeps everything; `settles` is the share
// that settles, or a negative value when it cannot be worked out (no water
// kept after a release of all of it).
void check_water_body(Store s, const char* element, int32_t h, double before, double after,
                      double held, double drained, double floor, bool dry, double settles) {
  const double amounts = before + after + held + drained;
  double lost = before - after;
  double expected = 0.0;
  if (dry) {
    expected = 0.0;
    if (element[0] == 'N') ++dry_days[s];
  } else if (settles >= 0.0) {
    expected = settles * (held + drained);
  } else {
    expected = std::max(0.0, std::min(lost, held + drained));
  }
  if (lost > 1.0e-9 && element[0] == 'N') ++records[s].active;
  records[s].moved += lost;
  check(s, element, h, expected - lost, amounts, 0.0, floor);
}

void watch_hru(int32_t h, HruDayPoint at) {
  HruHoldings& before = hru_before[static_cast<std::size_t>(h)];
  const HruHoldings now = hru_holdings(h);
  const double a = dbl(hru_area_ha(h));
  switch (at) {
    case HruDayPoint::start: {
      const int32_t s = hru_subbasin(h);
      if (s >= 1 && s < static_cast<int32_t>(subbasin_day.size()) &&
          subbasin_day[static_cast<std::size_t>(s)] != cur_index) {
        subbasin_day[static_cast<std::size_t>(s)] = cur_index;
        subbasin_n[static_cast<std::size_t>(s)] = subbasin_p[static_cast<std::size_t>(s)] = 0.0;
      }
      break;
    }
    case HruDayPoint::field_loads: {
      const int32_t j = pothole_of(h);
      before = now;
      before.impounding = j > 0 && current_impound_state(j) == 0;
      before.pot_volume = j > 0 ? pot_volume_m3(j) : 0.0f;
      return;
    }
    case HruDayPoint::after_pothole: {
      const int32_t j = pothole_of(h);
      ++records[pothole].checked;
      const double x_before = before.load_n + before.pot_n;
      const double x_after = now.load_n + now.pot_n;
      double loss = 0.0;
      const double rain = dbl(day_precip_eff_mm) * 10.0 * a;
      if (j == h && before.impounding && dbl(before.pot_volume) + rain > 0.0) {
        // What the pothole held after its spill and tile releases.
        const double held = before.pot_n - (now.surq_no3 - before.surq_no3);
        loss = dbl(pot_no3_loss_rate(h)) * held;
      }
      if (now.pot_n > 1.0e-9) ++records[pothole].active;
      records[pothole].moved += loss;
      check(pothole, "N", h, x_after - x_before + loss, x_before + x_after + loss, 0.0, 1.0e-6);
      check(pothole, "P", h, now.load_p - before.load_p, before.load_p + now.load_p);
      break;
    }
    case HruDayPoint::after_groundwater_loads: {
      // The nitrate leached below the profile today enters the delay; what
      // leaves it is the day's recharge into the aquifer.
      ++records[recharge_delay].checked;
      ++records[shallow_aquifer].checked;
      const double leached = a * dbl(hru_no3_leached_kg_ha(h));
      const double recharge = a * dbl(hru_rchg_no3_kg_ha(h));
      // Yesterday's recharge below 1e-6 kg/ha is dropped from the delay.
      const double dropped = before.rchg_no3_kg_ha < 1.0e-6f ? before.delay_n : 0.0;
      if (now.delay_n > 1.0e-9) ++records[recharge_delay].active;
      check(recharge_delay, "N", h, (now.delay_n - before.delay_n) - (leached - recharge - dropped),
            now.delay_n + before.delay_n + leached + recharge);
      // The aquifer gains the recharge and gives the groundwater's nitrate
      // to the HRU's loads; revap and deep percolation take their water's
      // share at the aquifer's concentration (1e-6 kg/ha at least each, and
      // none from less than a millimetre of water), and what is left decays
      // by the day's factor. Less than 1e-6 kg/ha is no nitrate.
      const double gw_no3 = now.gw_no3 - before.gw_no3;
      double held = before.aquifer_n + recharge;
      if (held < 1.0e-6 * a) held = 0.0;
      const double water =
          dbl(day_revap_mm) + dbl(day_da_rchg_mm) + dbl(gw_shallow_mm(h)) + dbl(hru_gw_q_mm(h));
      double conc = water > 1.0 ? held / water : 0.0;  // kg per mm
      if (conc < 1.0e-6 * a) conc = 0.0;
      const double revap = std::max(1.0e-6 * a, dbl(day_revap_mm) * conc);
      const double deep = std::max(1.0e-6 * a, dbl(day_da_rchg_mm) * conc);
      const double left = std::max(0.0, held - gw_no3 - revap - deep);
      const double decayed = left * (1.0 - dbl(hru_gw_no3_decay(h)));
      if (now.aquifer_n > 1.0e-9) ++records[shallow_aquifer].active;
      records[shallow_aquifer].moved += before.aquifer_n + recharge - gw_no3 - now.aquifer_n;
      check(shallow_aquifer, "N", h, now.aquifer_n - (left - decayed),
            before.aquifer_n + recharge + gw_no3 + revap + deep + now.aquifer_n);
      check(shallow_aquifer, "N of the groundwater flow", h, gw_no3 - dbl(hru_gw_q_mm(h)) * conc,
            gw_no3 + held);
      check(shallow_aquifer, "N of the other loads", h,
            (now.load_n - now.gw_no3) - (before.load_n - before.gw_no3),
            now.load_n + before.load_n);
      // Groundwater P comes from the aquifer's concentration: no other
      // load changes.
      check(shallow_aquifer, "P", h, (now.load_p - before.load_p) - (now.gw_solp - before.gw_solp),
            now.load_p + before.load_p);
      break;
    }
    case HruDayPoint::after_surface_lag: {
      ++records[surface_lag].checked;
      if (now.surf_n + now.surf_p > 1.0e-9) ++records[surface_lag].active;
      // Each of the two N and four P slots is kept at 1e-9 kg/ha at least.
      check(surface_lag, "N", h, (now.load_n + now.surf_n) - (before.load_n + before.surf_n),
            before.load_n + before.surf_n + now.load_n + now.surf_n, 2.0e-9 * a);
      check(surface_lag, "P", h, (now.load_p + now.surf_p) - (before.load_p + before.surf_p),
            before.load_p + before.surf_p + now.load_p + now.surf_p, 4.0e-9 * a);
      break;
    }
    case HruDayPoint::after_lateral_lag: {
      ++records[lateral_lag].checked;
      if (now.lat_n > 1.0e-9) ++records[lateral_lag].active;
      // A store below 1e-6 kg/ha is dropped, and then delivers nothing.
      const double dropped = now.lat_n == 0.0 && now.loads[latq_no3_load] == 0.0 ? 1.0e-6 * a : 0.0;
      check(lateral_lag, "N", h, (now.load_n + now.lat_n) - (before.load_n + before.lat_n),
            before.load_n + before.lat_n + now.load_n + now.lat_n, 0.0, dropped);
      check(lateral_lag, "P", h, now.load_p - before.load_p, before.load_p + now.load_p);
      break;
    }
    case HruDayPoint::yield: {
      // The filter strip, the riparian buffer and the grassed waterway
      // remove, never add; none touches the groundwater's P; each treats
      // the three sediment-bound P loads alike and the buffer lateral and
      // groundwater nitrate alike, so each group keeps one share.
      ++records[edge_practices].checked;
      const double removed = (before.load_n - now.load_n) + (before.load_p - now.load_p);
      if (removed > 1.0e-9) ++records[edge_practices].active;
      records[edge_practices].moved += removed;
      for (int32_t k = 0; k < all_loads; ++k) {
        check(edge_practices, k < n_loads ? "N" : "P", h,
              std::max(0.0, now.loads[k] - before.loads[k]), before.loads[k] + now.loads[k]);
      }
      check(edge_practices, "P of the groundwater", h,
            now.loads[gw_solp_load] - before.loads[gw_solp_load],
            now.loads[gw_solp_load] + before.loads[gw_solp_load]);
      auto one_share = [&](const char* element, std::initializer_list<int32_t> group) {
        double held = 0.0, kept = 0.0;
        for (int32_t k : group) {
          held += before.loads[k];
          kept += now.loads[k];
        }
        if (held <= 0.0) return;
        for (int32_t k : group) {
          check(edge_practices, element, h, now.loads[k] - kept / held * before.loads[k],
                before.loads[k] + now.loads[k] + held + kept);
        }
      };
      one_share("P bound to sediment", {org_p_load, active_min_p_load, stable_min_p_load});
      one_share("N of lateral and groundwater flow", {latq_no3_load, gw_no3_load});
      break;
    }
    case HruDayPoint::after_wetland: {
      const float b = std::min(1.0f, wet_drain_frac(h));
      if (b <= 0.0f || hru_area_ha(h) <= 0.0f) break;
      ++records[wetland].checked;
      const double area =
          before.wet_volume > 0.0f
              ? dbl(wet_area_coef(h)) * std::pow(dbl(before.wet_volume), dbl(wet_area_exp(h)))
              : 0.0;
      const bool dry = wet_volume_m3(h) == 0.0f && day_wet_out_m3 == 0.0f;
      const double kept = dbl(wet_volume_m3(h));
      const int32_t c = settling_column(h);
      const double sn = kept > 0.0 ? settled_share(wet_n_settle_rate(c, h), area, kept) : -1.0;
      const double sp = kept > 0.0 ? settled_share(wet_p_settle_rate(c, h), area, kept) : -1.0;
      check_water_body(wetland, "N", h, before.load_n + before.wet_n, now.load_n + now.wet_n,
                       before.wet_n, dbl(b) * before.load_n, 0.0, dry, sn);
      check_water_body(wetland, "P", h, before.load_p + before.wet_p, now.load_p + now.wet_p,
                       before.wet_p, dbl(b) * before.load_p, 0.0, dry, sp);
      break;
    }
    case HruDayPoint::after_pond: {
      const float b = std::min(1.0f, hru_pond_drain_frac(h));
      if (b <= 0.01f || hru_area_ha(h) <= 0.0f) break;
      ++records[pond].checked;
      const double area =
          before.pnd_volume > 0.0f
              ? dbl(pnd_area_coef(h)) * std::pow(dbl(before.pnd_volume), dbl(pnd_area_exp(h)))
              : 0.0;
      const double v = dbl(pnd_volume_m3(h));
      const bool dry = v == 0.0 && day_pnd_out_m3 == 0.0f;
      const int32_t c = settling_column(h);
      // A pond left without water after its release settles nothing.
      const double sn = v > 0.0 ? settled_share(pnd_n_settle_rate(c, h), area, v) : 0.0;
      const double sp = v > 0.0 ? settled_share(pnd_p_settle_rate(c, h), area, v) : 0.0;
      check_water_body(pond, "N", h, before.load_n + before.pnd_n, now.load_n + now.pnd_n,
                       before.pnd_n, dbl(b) * before.load_n, before.pnd_floor, dry, sn);
      check_water_body(pond, "P", h, before.load_p + before.pnd_p, now.load_p + now.pnd_p,
                       before.pnd_p, dbl(b) * before.load_p, before.pnd_floor, dry, sp);
      break;
    }
    case HruDayPoint::end: {
      // Irrigation and water use move no N or P; the loads go to the
      // subbasin.
      ++records[land_after_pond].checked;
      check(land_after_pond, "N", h, now.load_n - before.load_n, now.load_n + before.load_n);
      check(land_after_pond, "P", h, now.load_p - before.load_p, now.load_p + before.load_p);
      // The subbasin takes each load at 1e-6 kg/ha at least.
      double raised_n = 0.0, raised_p = 0.0;
      for (int32_t k = 0; k < all_loads; ++k) {
        const float x = load_pool(h, k);
        if (x < 1.0e-6f) (k < n_loads ? raised_n : raised_p) += a * (dbl(1.0e-6f) - dbl(x));
      }
      const int32_t s = hru_subbasin(h);
      if (s >= 1 && s < static_cast<int32_t>(subbasin_n.size())) {
        subbasin_n[static_cast<std::size_t>(s)] += now.load_n + raised_n;
        subbasin_p[static_cast<std::size_t>(s)] += now.load_p + raised_p;
      }
      break;
    }
    default:
      return;  // the points of the field's own routines
  }
  before = now;
  before.impounding = false;
}

// ----------------------------------------------------------------- reaches

// Concentrations of a reach's water, mg/L.
struct ReachWater {
  float algae = 0, orgn = 0, nh4 = 0, no2 = 0, no3 = 0, orgp = 0, minp = 0;
  float temp_c = 0;
};

ReachWater reach_water(int32_t r) {
  return {ch_algae_mg_l(r), ch_orgn_mg_l(r), ch_nh4_mg_l(r),  ch_no2_mg_l(r),
          ch_no3_mg_l(r),   ch_orgp_mg_l(r), ch_minp_mg_l(r), ch_water_temp_c(r)};
}

ReachWater hour_water(int32_t h) {
  return {
      reach_hr_algae_mg_l(h), reach_hr_orgn_mg_l(h), reach_hr_nh4_mg_l(h),  reach_hr_no2_mg_l(h),
      reach_hr_no3_mg_l(h),   reach_hr_orgp_mg_l(h), reach_hr_minp_mg_l(h), 0.0f};
}

double water_n(const ReachWater& c) {
  return dbl(c.orgn) + dbl(c.nh4) + dbl(c.no2) + dbl(c.no3) +
         dbl(basin_wq_algae_n_frac) * dbl(c.algae);
}
double water_p(const ReachWater& c) {
  return dbl(c.orgp) + dbl(c.minp) + dbl(basin_wq_algae_p_frac) * dbl(c.algae);
}

// Algae (kg) carried by a load of chlorophyll-a (kg).
double algae_of_chla(double chla_kg) {
  const double ratio = basin_wq_chla_algae_ratio > 0.0f ? dbl(basin_wq_chla_algae_ratio) : 50.0;
  return chla_kg * 1000.0 / ratio;
}

// Total N and P (kg) of a load vector, read slot by slot.
template <class Slot>
double vector_n(Slot slot) {
  return slot(hyd_slot::org_n_kg) + slot(hyd_slot::no3_kg) + slot(hyd_slot::nh4_kg) +
         slot(hyd_slot::no2_kg) +
         dbl(basin_wq_algae_n_frac) * algae_of_chla(slot(hyd_slot::chla_kg));
}
template <class Slot>
double vector_p(Slot slot) {
  return slot(hyd_slot::org_p_kg) + slot(hyd_slot::min_p_kg) +
         dbl(basin_wq_algae_p_frac) * algae_of_chla(slot(hyd_slot::chla_kg));
}

std::vector<ReachWater> reach_start;  // per reach, its water at the start of the day
// Per reach, the N and P its bank storage holds at the start of the day, kg.
struct BankHeld {
  double n = 0.0, p = 0.0;
};
std::vector<BankHeld> bank_start;
// Per reach, the N and P the channel bed keeps where its water dried, kg.
std::vector<BankHeld> bed_start;
// Less water than a litre, held and received, holds no concentration.
constexpr double least_held_water_m3 = 0.001;
double reach_emptied = 0.0;   // N and P of loads that came into a step holding under a litre, kg
double reach_residual = 0.0;  // N and P the reaches' days left unaccounted (rounding), kg
double bed_most = 0.0;        // the most N and P the dry bed of a reach held at a day's end, kg
double eroded_total = 0.0;    // organic N and P of the channels' erosion, kg
int64_t dried_steps = 0;      // steps whose evaporation left the reach under a litre
int64_t bed_days = 0;         // reach-days ending with N or P on the dry bed
int64_t eroded_unflowing_days = 0;  // reach-days of erosion whose outflow carries no water
int64_t tiny_days = 0;           // reach-days with an N, P or algae concentration of 0 to 1e-6 mg/L
double reach_settled = 0.0;      // net N and P the kinetics settled (+) or added (-), kg
double reach_floors = 0.0;       // N and P the kinetics' least concentrations added, kg
double reach_to_bed = 0.0;       // N and P the deep share of the transmission loss took, kg
double reach_bank_gain = 0.0;    // N and P the bank storage took in, kg
double reach_bank_return = 0.0;  // N and P the bank's return flow brought back, kg
double land_algae = 0.0;         // algal N and P of the subbasins' chlorophyll-a, kg
int64_t kinetic_days = 0;
int64_t limited_steps = 0;  // steps of the kinetics whose losses were limited

BankHeld bank_held(int32_t r) {
  return {dbl(ch_bank_load_kg(bank_form::org_n, r)) + dbl(ch_bank_load_kg(bank_form::nh4, r)) +
              dbl(ch_bank_load_kg(bank_form::no2, r)) + dbl(ch_bank_load_kg(bank_form::no3, r)),
          dbl(ch_bank_load_kg(bank_form::org_p, r)) + dbl(ch_bank_load_kg(bank_form::min_p, r))};
}
BankHeld bed_held(int32_t r) {
  return {
      dbl(ch_bed_residue_kg(bank_form::org_n, r)) + dbl(ch_bed_residue_kg(bank_form::nh4, r)) +
          dbl(ch_bed_residue_kg(bank_form::no2, r)) + dbl(ch_bed_residue_kg(bank_form::no3, r)),
      dbl(ch_bed_residue_kg(bank_form::org_p, r)) + dbl(ch_bed_residue_kg(bank_form::min_p, r))};
}

// Whether water of concentrations c holds an N, P or algae form of more
// than 0 and less than 1e-6 mg/L.
bool holds_a_trace(const ReachWater& c) {
  for (float x : {c.algae, c.orgn, c.nh4, c.no2, c.no3, c.orgp, c.minp}) {
    if (x > 0.0f && x < 1.0e-6f) return true;
  }
  return false;
}

// The N and P forms the bank storage keeps (all but the algae's), mg/L.
double bank_n(const ReachWater& c) { return dbl(c.orgn) + dbl(c.nh4) + dbl(c.no2) + dbl(c.no3); }
double bank_p(const ReachWater& c) { return dbl(c.orgp) + dbl(c.minp); }

double rate_at(float rate_20c, double theta, double t) {
  return dbl(rate_20c) * std::pow(theta, t - 20.0);
}

// The most N and P (mg/L) one step of the kinetics can settle from water of
// concentrations `mixed` at t deg C and d m deep (algae, organic N and P at
// their full rates), and what the bed's ammonium and mineral P sources add.
struct KineticBounds {
  double n_settled = 0.0, p_settled = 0.0, n_source = 0.0, p_source = 0.0;
};
KineticBounds kinetic_bounds(int32_t r, const ReachWater& mixed, double t, double d,
                             bool stored_temperature) {
  const double s1 = rate_at(ch_algae_settling_rate(r), 1.024, t);
  double algae_settling = d > 0.0 ? s1 / d : 0.0;
  if (stored_temperature) algae_settling = d > 0.0 ? std::min(1.0, s1 / d) : 1.0;
  const double algae = dbl(mixed.algae);
  KineticBounds k;
  k.n_settled = dbl(basin_wq_algae_n_frac) * algae_settling * algae +
                rate_at(ch_orgn_settling_rate(r), 1.024, t) * dbl(mixed.orgn);
  k.p_settled = dbl(basin_wq_algae_p_frac) * algae_settling * algae +
                rate_at(ch_orgp_settling_rate(r), 1.024, t) * dbl(mixed.orgp);
  const double depth_l = d * 1000.0;
  k.n_source = depth_l > 0.0 ? rate_at(ch_benthic_nh4_source_rate(r), 1.074, t) / depth_l : 0.0;
  k.p_source = depth_l > 0.0 ? rate_at(ch_benthic_minp_source_rate(r), 1.074, t) / depth_l : 0.0;
  return k;
}

// The mixture of water of concentrations `c` (s m3) with an inflow of v m3
// whose loads (kg) `slot` gives.
template <class Slot>
ReachWater mixture(const ReachWater& c, double s, Slot slot, double v) {
  ReachWater m;
  const double volume = s + v;
  if (volume <= 0.0) return m;
  auto mix = [&](float held, double load_kg) {
    return static_cast<float>((dbl(held) * s / 1000.0 + load_kg) * 1000.0 / volume);
  };
  m.algae = mix(c.algae, algae_of_chla(slot(hyd_slot::chla_kg)));
  m.orgn = mix(c.orgn, slot(hyd_slot::org_n_kg));
  m.nh4 = mix(c.nh4, slot(hyd_slot::nh4_kg));
  m.no2 = mix(c.no2, slot(hyd_slot::no2_kg));
  m.no3 = mix(c.no3, slot(hyd_slot::no3_kg));
  m.orgp = mix(c.orgp, slot(hyd_slot::org_p_kg));
  m.minp = mix(c.minp, slot(hyd_slot::min_p_kg));
  return m;
}

double air_water_temp_c(int32_t r) {
  const int32_t j0 = r <= max_subbasins ? sub_first_hru(r) : 0;
  const double t = j0 >= 1 && j0 <= max_hrus ? 0.75 * dbl(hru_tavg_c(j0)) + 5.0 : 5.0;
  return t <= 0.0 ? 0.1 : t;
}

// The subbasin command's storage location holds the loads of its HRUs.
void check_subbasin_location(int32_t s) {
  if (s < 1 || s >= static_cast<int32_t>(subbasin_day.size()) ||
      subbasin_day[static_cast<std::size_t>(s)] != cur_index)
    return;
  for (int32_t i = 1; i <= cmd_icode.extent(1); ++i) {
    if (cmd_icode(i) == command_code::end_of_list) break;
    if (cmd_icode(i) != command_code::subbasin || cmd_inum1(i) != s) continue;
    const int32_t loc = cmd_ic(i);
    ++records[subbasin_location].checked;
    const double n =
        dbl(hyd_storage(hyd_slot::org_n_kg, loc)) + dbl(hyd_storage(hyd_slot::no3_kg, loc));
    const double p =
        dbl(hyd_storage(hyd_slot::org_p_kg, loc)) + dbl(hyd_storage(hyd_slot::min_p_kg, loc));
    const double expected_n = subbasin_n[static_cast<std::size_t>(s)];
    const double expected_p = subbasin_p[static_cast<std::size_t>(s)];
    check(subbasin_location, "N", s, n - expected_n, n + expected_n);
    land_algae += (dbl(basin_wq_algae_n_frac) + dbl(basin_wq_algae_p_frac)) *
                  algae_of_chla(dbl(hyd_storage(hyd_slot::chla_kg, loc)));
    check(subbasin_location, "P", s, p - expected_p, p + expected_p);
    return;
  }
}

// N and P (kg) of the reach's day, each term from the model's pools: what
// the water held at the start and received (the bank storage with it), what
// the kinetics added and settled, against what left with the outflow, what
// the water lost otherwise took (transmission loss to the bed, irrigation and
// water use), what evaporation took from less than a litre left, and what
// the water and the bank hold at the end.
struct NP {
  double n = 0.0, p = 0.0;
};

void check_reach_nutrients() {
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  const int32_t out = cur_cmd_ic;
  const double g = 1.0 - dbl(cur_cmd_real_arg);
  check_subbasin_location(r);
  ReachWater& start = reach_start[static_cast<std::size_t>(r)];
  BankHeld& bank0 = bank_start[static_cast<std::size_t>(r)];
  BankHeld& bed0 = bed_start[static_cast<std::size_t>(r)];
  const ReachWater end = reach_water(r);
  const BankHeld bank1 = bank_held(r);
  const BankHeld bed1 = bed_held(r);
  const int32_t flag = basin_instream_kinetics_flag;
  const bool hourly = uses_hourly_routing();
  const double to_bank = 1.0 - dbl(basin_trans_loss_deep_fraction);
  const double stored = dbl(ch_storage_m3(r));

  double n = 0.0, p = 0.0;              // entered (+) less left (-), kg
  double scale_n = 0.0, scale_p = 0.0;  // the day's amounts
  auto take = [&](double add_n, double add_p) {
    n += add_n;
    p += add_p;
    scale_n += std::fabs(add_n);
    scale_p += std::fabs(add_p);
  };
  take(water_n(start) * dbl(reach_start_storage_m3) / 1000.0,
       water_p(start) * dbl(reach_start_storage_m3) / 1000.0);
  take(bank0.n, bank0.p);
  take(bed0.n, bed0.p);
  const NP eroded{dbl(ch_eroded_orgn_kg(r)), dbl(ch_eroded_orgp_kg(r))};
  take(eroded.n, eroded.p);
  eroded_total += eroded.n + eroded.p;
  if (eroded.n + eroded.p > 0.0 && !(hyd_storage(hyd_slot::water_m3, out) > 0.0f))
    ++eroded_unflowing_days;
  const double out_n = vector_n([out](int32_t k) { return dbl(hyd_storage(k, out)); });
  const double out_p = vector_p([out](int32_t k) { return dbl(hyd_storage(k, out)); });
  take(-out_n, -out_p);
  // N and P leave only with water.
  if (!(hyd_storage(hyd_slot::water_m3, out) > 0.0f)) {
    check(reach, "N of an outflow without water", r, out_n, 0.0);
    check(reach, "P of an outflow without water", r, out_p, 0.0);
  }
  take(-water_n(end) * stored / 1000.0, -water_p(end) * stored / 1000.0);
  take(-bank1.n, -bank1.p);
  take(-bed1.n, -bed1.p);
  if (bed1.n + bed1.p > 0.0) ++bed_days;
  bed_most = std::max(bed_most, bed1.n + bed1.p);
  bool trace = holds_a_trace(end);

  // The steps of the day (one, or the 24 hours): each mixes the water it
  // starts with and its inflow, reacts, and hands its water on: out of the
  // reach (`leaving`, before irrigation and water use), to the bed (the
  // transmission loss, the bank taking its share) or to the next step.
  NP released;              // what left the reach before irrigation and water use took their share
  NP gained;                // what the bank took in
  NP day_in;                // what the day's inflow brought
  int32_t dried_today = 0;  // steps that left their N and P on the bed
  double next = 0.0;
  for (int32_t h = 1; h <= (hourly ? 24 : 1); ++h) {
    const ReachWater prev = hourly && h > 1 ? hour_water(h - 1) : start;
    const ReachWater now = hourly ? hour_water(h) : end;
    const double s = hourly ? dbl(reach_hr_start_storage_m3(h)) : dbl(reach_start_storage_m3);
    const double v = hourly ? g * dbl(hyd_storage_hourly(hyd_slot::water_m3, in, h))
                            : g * dbl(hyd_storage(hyd_slot::water_m3, in));
    const double evap = hourly ? dbl(reach_hr_evap_m3(h)) : dbl(reach_evap_m3);
    const double lost = hourly ? dbl(reach_hr_trans_loss_m3(h)) : dbl(reach_trans_loss_m3);
    auto in_slot = [in, h, hourly](int32_t k) {
      return dbl(hourly ? hyd_storage_hourly(k, in, h) : hyd_storage(k, in));
    };
    const double in_n = g * vector_n(in_slot);
    const double in_p = g * vector_p(in_slot);
    take(in_n, in_p);
    if (h > 1) take(water_n(prev) * s / 1000.0, water_p(prev) * s / 1000.0);
    trace = trace || holds_a_trace(now);
    double leaving = 0.0;
    if (hourly) {
      next = h < 24 ? dbl(reach_hr_start_storage_m3(h + 1)) : dbl(reach_hr_end_storage_m3(24));
      leaving = v + s - evap - lost - next;
    } else {
      leaving = dbl(reach_released_m3) - dbl(reach_bank_return_m3);
      next = v + s - evap - lost - leaving;
    }
    // A step holding under a litre keeps nothing in its water: what it held
    // and received stays on the bed (counted with the bed's N and P), as
    // does what the water held when evaporation leaves under a litre.
    // Evaporation otherwise leaves the N and P in the water.
    day_in.n += in_n;
    day_in.p += in_p;
    if (v + s < least_held_water_m3) reach_emptied += in_n + in_p;
    if (v + s < least_held_water_m3 || (evap > 0.0 && v + s - evap < least_held_water_m3)) {
      ++dried_steps;
      ++dried_today;
    }
    // The step's concentrations are worked over all its water: a volume's
    // rounding moves that much water at them. Where evaporation leaves
    // little of the water, that is much more than the N and P it holds.
    scale_n += water_n(now) * (v + s) / 1000.0;
    scale_p += water_p(now) * (v + s) / 1000.0;
    take(-water_n(now) * lost / 1000.0, -water_p(now) * lost / 1000.0);
    reach_to_bed += (water_n(now) + water_p(now)) * lost / 1000.0;
    gained.n += to_bank * bank_n(now) * lost / 1000.0;
    gained.p += to_bank * bank_p(now) * lost / 1000.0;
    released.n += water_n(now) * leaving / 1000.0;
    released.p += water_p(now) * leaving / 1000.0;
    take(-water_n(now) * leaving / 1000.0, -water_p(now) * leaving / 1000.0);
    if (h < 24 && hourly) take(-water_n(now) * next / 1000.0, -water_p(now) * next / 1000.0);
  }
  if (trace) ++tiny_days;
  // What the bed keeps goes through the arithmetic of each step that leaves
  // it there and of the one that takes it up again.
  const double held0 = dbl(reach_start_storage_m3) / 1000.0;
  scale_n += 2.0 * dried_today * (bed0.n + bed1.n + day_in.n + eroded.n + water_n(start) * held0);
  scale_p += 2.0 * dried_today * (bed0.p + bed1.p + day_in.p + eroded.p + water_p(start) * held0);
  // The water the reach keeps, less what irrigation took from it.
  take(-water_n(end) * (next - stored) / 1000.0, -water_p(end) * (next - stored) / 1000.0);
  // The bank gains its share of the loss; what it returns joins what left.
  take(gained.n, gained.p);
  const NP returned{bank0.n + gained.n - bank1.n, bank0.p + gained.p - bank1.p};
  reach_bank_gain += gained.n + gained.p;
  reach_bank_return += returned.n + returned.p;
  released.n += returned.n;
  released.p += returned.p;
  take(-returned.n, -returned.p);
  take(released.n, released.p);
  // Irrigation and water use take their share of the outflow; water added
  // by a negative use carries nothing.
  const double q0 = dbl(reach_released_m3);
  const double kept =
      q0 > 0.0 ? std::min(1.0, (dbl(reach_outflow_m3) - dbl(reach_added_water_m3)) / q0) : 0.0;
  take(-(1.0 - kept) * released.n, -(1.0 - kept) * released.p);

  // The kinetics: settling to the bed, the bed's sources and the least
  // concentrations, each held to what the rates allow.
  const NP settled{dbl(reach_n_settled_kg), dbl(reach_p_settled_kg)};
  const NP sources{dbl(reach_n_bed_source_kg), dbl(reach_p_bed_source_kg)};
  const NP floors{dbl(reach_n_floor_kg), dbl(reach_p_floor_kg)};
  take(sources.n - settled.n + floors.n, sources.p - settled.p + floors.p);
  reach_settled += settled.n + settled.p - sources.n - sources.p;
  reach_floors += floors.n + floors.p;
  reach_to_bed -= gained.n + gained.p;
  limited_steps += reach_kinetics_limited_steps;
  if (flag == 1 || flag == 2) ++kinetic_days;
  if (flag == 0 || (hourly && flag == 2)) {
    check(reach, "N settled without kinetics", r, settled.n + sources.n + std::fabs(floors.n), 0.0);
    check(reach, "P settled without kinetics", r, settled.p + sources.p + std::fabs(floors.p), 0.0);
  } else if (!hourly && dbl(reach_outflow_m3) / 86400.0 > 0.01) {
    // A day that reacts: at most the full rates settle, the sources add
    // theirs, over the water the step works on.
    const bool stored_temperature = flag == 2;
    const double s0 = dbl(reach_start_storage_m3);
    const double v = g * dbl(hyd_storage(hyd_slot::water_m3, in));
    // The mixture takes up the bed's N and P and the day's eroded organic N
    // and P as organic N and P: the bounds allow at most that much more.
    const double bed_org_n = bed0.n + eroded.n, bed_org_p = bed0.p + eroded.p;
    const ReachWater mixed =
        stored_temperature
            ? start
            : mixture(
                  start, s0,
                  [in, g, bed_org_n, bed_org_p](int32_t k) {
                    return g * dbl(hyd_storage(k, in)) + (k == hyd_slot::org_n_kg   ? bed_org_n
                                                          : k == hyd_slot::org_p_kg ? bed_org_p
                                                                                    : 0.0);
                  },
                  v);
    const double t =
        stored_temperature ? (start.temp_c <= 0.0f ? 0.1 : dbl(start.temp_c)) : air_water_temp_c(r);
    const double volume = (stored_temperature ? s0 : s0 + v) / 1000.0;
    const KineticBounds k = kinetic_bounds(r, mixed, t, dbl(chan_flow_depth_m), stored_temperature);
    if (settled.n + settled.p + sources.n + sources.p > 0.0) {
      const double most_n = k.n_settled * volume, most_p = k.p_settled * volume;
      check(reach, "N settled", r, std::max(0.0, settled.n - most_n) + std::max(0.0, -settled.n),
            settled.n + most_n);
      check(reach, "P settled", r, std::max(0.0, settled.p - most_p) + std::max(0.0, -settled.p),
            settled.p + most_p);
      check(reach, "N from the bed", r, sources.n - k.n_source * volume,
            sources.n + k.n_source * volume);
      check(reach, "P from the bed", r, sources.p - k.p_source * volume,
            sources.p + k.p_source * volume);
    }
  }
  ++records[reach].checked;
  if (water_n(end) + water_p(end) + bank1.n + bank1.p > 0.0) ++records[reach].active;
  reach_residual += n + p;
  check(reach, "N", r, -n, scale_n);
  check(reach, "P", r, -p, scale_p);
  start = end;
  bank0 = bank1;
  bed0 = bed1;
}

// -------------------------------------------------------------- reservoirs

struct ReservoirHeld {
  double n = 0.0, p = 0.0;
};
std::vector<ReservoirHeld> reservoir_start;

ReservoirHeld reservoir_held(int32_t r) {
  return {dbl(res_orgn_kg(r)) + dbl(res_no3_kg(r)) + dbl(res_no2_kg(r)) + dbl(res_nh3_kg(r)),
          dbl(res_orgp_kg(r)) + dbl(res_minp_kg(r))};
}

void check_reservoir_nutrients() {
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  ReservoirHeld& start = reservoir_start[static_cast<std::size_t>(r)];
  const ReservoirHeld end = reservoir_held(r);
  ++records[reservoir].checked;
  if (!reservoir_in_operation(r)) {
    check(reservoir, "N (out of operation)", r, end.n - start.n, start.n + end.n);
    check(reservoir, "P (out of operation)", r, end.p - start.p, start.p + end.p);
    start = end;
    return;
  }
  ++records[reservoir].active;
  auto slot = [in](int32_t k) { return dbl(hyd_storage(k, in)); };
  const double in_n = slot(hyd_slot::org_n_kg) + slot(hyd_slot::no3_kg) + slot(hyd_slot::nh4_kg) +
                      slot(hyd_slot::no2_kg);
  const double in_p = slot(hyd_slot::org_p_kg) + slot(hyd_slot::min_p_kg);
  const double out_n = dbl(day_res_orgn_out_kg) + dbl(day_res_no3_out_kg) +
                       dbl(day_res_nh3_out_kg) + dbl(day_res_no2_out_kg);
  const double out_p = dbl(day_res_orgp_out_kg) + dbl(day_res_minp_out_kg);
  const double v = dbl(res_volume_m3(r));
  double settles_n = 0.0;
  double settles_p = 0.0;
  if (v >= 1.0) {
    const int32_t m = cur_month >= 1 && cur_month <= 12 ? cur_month : 1;
    const int32_t i =
        res_nutrient_season_begin_month(r) <= m && m <= res_nutrient_season_end_month(r) ? 1 : 2;
    const double water = v + dbl(day_res_out_m3);
    settles_n = settled_share(res_n_settling_rate(i, r), dbl(day_res_area_ha), water);
    settles_p = settled_share(res_p_settling_rate(i, r), dbl(day_res_area_ha), water);
  }
  const double settled_n = settles_n * (start.n + in_n);
  const double settled_p = settles_p * (start.p + in_p);
  records[reservoir].moved += settled_n + settled_p;
  // Masses below 1e-4 kg are dropped, four N and two P.
  check(reservoir, "N", r, -(start.n + in_n - out_n - end.n - settled_n),
        start.n + in_n + out_n + end.n + settled_n, 0.0, 4.0e-4);
  check(reservoir, "P", r, -(start.p + in_p - out_p - end.p - settled_p),
        start.p + in_p + out_p + end.p + settled_p, 0.0, 2.0e-4);
  start = end;
}

// --------------------------------------------------------------- transfers

// The stores a transfer works on (the current command's): its source and
// destination, each a reach or a reservoir, and the location of a source
// reach's outflow.
struct TransferStores {
  bool from_reservoir = false, to_reservoir = false;
  int32_t source = 0, destination = 0, outflow = 0;
};
TransferStores transfer_stores() {
  TransferStores t;
  t.from_reservoir = cur_cmd_ic == transfer_object::reservoir;
  t.to_reservoir = cur_cmd_inum2 == transfer_object::reservoir;
  t.source = cur_cmd_inum1;
  t.destination = cur_cmd_inum3;
  if (!t.from_reservoir) t.outflow = cmd_transfer_src_hyd(cur_cmd_transfer_no);
  return t;
}

// N and P (kg) of the water of a reach (at its concentrations) or of a
// reservoir (its pools, with the algal N and P of its chlorophyll-a, which
// a transfer carries as algae into a reach).
struct HeldNP {
  double n = 0.0, p = 0.0, water = 0.0;
};
HeldNP water_body_held(bool reservoir_store, int32_t id) {
  if (reservoir_store) {
    const ReservoirHeld r = reservoir_held(id);
    const double algae = algae_of_chla(dbl(res_chla_kg(id)));
    return {r.n + dbl(basin_wq_algae_n_frac) * algae, r.p + dbl(basin_wq_algae_p_frac) * algae,
            dbl(res_volume_m3(id))};
  }
  const ReachWater c = reach_water(id);
  const double m3 = dbl(ch_storage_m3(id));
  return {water_n(c) * m3 / 1000.0, water_p(c) * m3 / 1000.0, m3};
}

struct TransferHeld {
  HeldNP source, destination, outflow;
};
TransferHeld transfer_held(const TransferStores& t) {
  TransferHeld h;
  h.source = water_body_held(t.from_reservoir, t.source);
  if (t.from_reservoir != t.to_reservoir || t.source != t.destination)
    h.destination = water_body_held(t.to_reservoir, t.destination);
  if (t.outflow > 0) {
    auto slot = [&t](int32_t k) { return dbl(hyd_storage(k, t.outflow)); };
    h.outflow = {vector_n(slot), vector_p(slot), slot(hyd_slot::water_m3)};
  }
  return h;
}

TransferHeld transfer_before;

// What the source and the outflow gave, the destination received: N and P
// move with the water, none made or lost. The reach and reservoir days that
// follow start from what the transfer left.
void check_transfer(TransferMoment at) {
  const TransferStores t = transfer_stores();
  if (at == TransferMoment::before) {
    transfer_before = transfer_held(t);
    return;
  }
  const TransferHeld& b = transfer_before;
  const TransferHeld a = transfer_held(t);
  ++records[transfer].checked;
  const double received = a.destination.water - b.destination.water;
  if (received > 0.0) ++records[transfer].active;
  records[transfer].moved +=
      (a.destination.n - b.destination.n) + (a.destination.p - b.destination.p);
  const double gained_n =
      (a.source.n + a.destination.n + a.outflow.n) - (b.source.n + b.destination.n + b.outflow.n);
  const double gained_p =
      (a.source.p + a.destination.p + a.outflow.p) - (b.source.p + b.destination.p + b.outflow.p);
  check(transfer, "N", t.source, gained_n,
        b.source.n + b.destination.n + b.outflow.n + a.source.n + a.destination.n + a.outflow.n);
  check(transfer, "P", t.source, gained_p,
        b.source.p + b.destination.p + b.outflow.p + a.source.p + a.destination.p + a.outflow.p);
  for (const auto& [reservoir_store, id] :
       {std::pair{t.from_reservoir, t.source}, std::pair{t.to_reservoir, t.destination}}) {
    if (reservoir_store)
      reservoir_start[static_cast<std::size_t>(id)] = reservoir_held(id);
    else
      reach_start[static_cast<std::size_t>(id)] = reach_water(id);
  }
}

// ------------------------------------------------------------------- runs

// Text of an input file given anew: the first `text` becomes `replacement`.
struct Edit {
  const char* file;
  const char* text;
  const char* replacement;
};

// The edge of the reaches' balance a configuration reaches.
enum class ReachEdge {
  none,
  drying,                   // evaporation dries reaches that receive little water
  erosion_without_outflow,  // channels erode on days whose outflow the withdrawal takes
  traces,                   // the kinetics leave forms below 1e-6 mg/L
  transfers,                // transfers move water between reaches and the reservoir
};

struct Configuration {
  const char* name;
  const char* variant;  // the configuration laid over the example
  std::vector<Edit> edits;
  ReachEdge edge = ReachEdge::none;
};

std::vector<Edit> joined(std::initializer_list<std::vector<Edit>> parts) {
  std::vector<Edit> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Each route command spreads 0.9999 of its inflow over its subbasin, the
// channel beds hold their water and the reaches evaporate at 1.3 times the
// potential rate: the little water each reach receives dries up.
std::vector<Edit> drying_reaches(bool hourly) {
  return {{"brenlow.cfg", " route         2     6     1     5\n",
           " route         2     6     1     5      0.9999\n"},
          hourly ? Edit{"brenlow.cfg", " route         2     9     2     8         0.1\n",
                        " route         2     9     2     8      0.9999\n"}
                 : Edit{"brenlow.cfg", " route         2     9     2     8\n",
                        " route         2     9     2     8      0.9999\n"},
          {"brenlow.cfg", " route         2    18     3    17\n",
           " route         2    18     3    17      0.9999\n"},
          {"reach1.chan", "3.0             | bed hydraulic", "0.0             | bed hydraulic"},
          {"reach2.chan", "5.0             | bed hydraulic", "0.0             | bed hydraulic"},
          {"reach3.chan", "2.0             | bed hydraulic", "0.0             | bed hydraulic"},
          {"brenlow.bas", "0.6             | reach evaporation",
           "1.3             | reach evaporation"}};
}

// Eroded channel material of 0.002 N and 0.0005 P, and a withdrawal of 10^6
// m3 a day from reach 3 from July to December (line 7 of its water use file,
// `withdrawals` as the configuration has it, before the line that follows),
// which leaves it days of erosion whose outflow it takes whole.
std::vector<Edit> eroded_and_withdrawn(const char* withdrawals =
                                           "     0.000     0.000     0.000"
                                           "     0.000     0.000     0.000"
                                           "\n     0.120") {
  return {{"brenlow.bas", "0.0             | default organic N of eroded",
           "0.002           | default organic N of eroded"},
          {"brenlow.bas", "0.0             | default organic P of eroded",
           "0.0005          | default organic P of eroded"},
          {"sub3.wuse", withdrawals,
           "   100.000   100.000   100.000   100.000   100.000   100.000\n     0.120"}};
}

// Channels of erodibility and cover factor 1 in every month.
std::vector<Edit> erodible_channels() {
  return {
      {"reach1.chan", "0.05            | channel erodibility",
       "1.0             | channel erodibility"},
      {"reach1.chan", "0.2             | channel cover", "1.0             | channel cover"},
      {"reach1.chan", "  0.07  0.08  0.09  0.07  0.05  0.04  0.03  0.03  0.04  0.05  0.06  0.07",
       "  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00"},
      {"reach2.chan", "0.08            | channel erodibility",
       "1.0             | channel erodibility"},
      {"reach2.chan", "0.1             | channel cover", "1.0             | channel cover"},
      {"reach2.chan", "  0.10  0.11  0.12  0.10  0.08  0.06  0.05  0.05  0.06  0.08  0.09  0.10",
       "  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00"},
      {"reach3.chan", "0.03            | channel erodibility",
       "1.0             | channel erodibility"},
      {"reach3.chan", "0.15            | channel cover", "1.0             | channel cover"},
      {"reach3.chan", "  0.04  0.04  0.05  0.04  0.03  0.02  0.02  0.02  0.02  0.03  0.03  0.04",
       "  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00  1.00"}};
}

// Transfers: from April to September 0.1 of reach 3's water (its storage
// and outflow) to the reservoir; from October to March 5000 m3 a day of the
// reservoir's water back to reach 1, routed the next day; and, with
// `between_reaches`, 0.3 of reach 1's water to reach 2 every month.
std::vector<Edit> transfers(bool between_reaches) {
  std::vector<Edit> edits = {{"brenlow.cfg", " finish        0     0",
                              " transfer      4     1     3     2     1   0.1        1  2\n"
                              "             4   9  18\n"
                              " transfer      4     2     1     1     1 5000.        3  3\n"
                              "            10   3  19\n"
                              " finish        0     0"}};
  if (between_reaches) {
    edits.push_back({"brenlow.cfg", "          reach1.chan  stream.wq\n",
                     "          reach1.chan  stream.wq\n"
                     " transfer      4     1     1     1     2   0.3        1  1\n"
                     "             1  12   6\n"});
  }
  return edits;
}

// Rates of ammonium oxidation, organic N hydrolysis and organic P
// mineralisation of 30 a day.
std::vector<Edit> fast_rates() {
  return {{"stream.wq", "0.55            | ammonium", "30.0            | ammonium"},
          {"stream.wq", "0.21            | organic N", "30.0            | organic N"},
          {"stream.wq", "0.35            | organic P", "30.0            | organic P"}};
}

void PrintTo(const Configuration& c, std::ostream* os) { *os << c.name; }

class RoutedNutrientBalance : public testing::ExampleRunDirectory,
                              public ::testing::WithParamInterface<Configuration> {
 protected:
  static void edit(const Edit& e) {
    std::string text = read_file(e.file);
    const std::size_t at = text.find(e.text);
    ASSERT_NE(at, std::string::npos) << e.file << ": " << e.text;
    text.replace(at, std::string(e.text).size(), e.replacement);
    std::ofstream(e.file) << text;
  }

  void run(const Configuration& c) {
    copy_example(c.variant);
    for (const Edit& e : c.edits) edit(e);
    count_dimensions_prepass();
    allocate_model_arrays();
    remember_allocated_dimensions();
    read_model_inputs();
    derive_model_state_and_headers();
    for (StoreRecord& r : records) r = StoreRecord{};
    for (int64_t& d : dry_days) d = 0;
    reach_emptied = reach_residual = reach_settled = reach_floors = reach_to_bed = reach_bank_gain =
        reach_bank_return = land_algae = 0.0;
    kinetic_days = limited_steps = 0;
    bed_most = eroded_total = 0.0;
    dried_steps = bed_days = eroded_unflowing_days = tiny_days = 0;
    hru_before.assign(static_cast<std::size_t>(num_hrus) + 1, HruHoldings{});
    const auto subbasins = static_cast<std::size_t>(max_subbasins) + 1;
    subbasin_n.assign(subbasins, 0.0);
    subbasin_p.assign(subbasins, 0.0);
    subbasin_day.assign(subbasins, -1);
    reach_start.assign(static_cast<std::size_t>(ch_algae_mg_l.extent(1)) + 1, ReachWater{});
    bank_start.assign(static_cast<std::size_t>(ch_algae_mg_l.extent(1)) + 1, BankHeld{});
    bed_start.assign(static_cast<std::size_t>(ch_algae_mg_l.extent(1)) + 1, BankHeld{});
    for (int32_t r = 1; r <= ch_algae_mg_l.extent(1); ++r) {
      reach_start[static_cast<std::size_t>(r)] = reach_water(r);
      bank_start[static_cast<std::size_t>(r)] = bank_held(r);
      bed_start[static_cast<std::size_t>(r)] = bed_held(r);
    }
    reservoir_start.assign(static_cast<std::size_t>(res_orgn_kg.extent(1)) + 1, ReservoirHeld{});
    for (int32_t r = 1; r <= res_orgn_kg.extent(1); ++r)
      reservoir_start[static_cast<std::size_t>(r)] = reservoir_held(r);
    watch_hru_days(watch_hru);
    reach_day_observer = check_reach_nutrients;
    reservoir_day_observer = check_reservoir_nutrients;
    transfer_observer = check_transfer;
    cur_run = 1;
    run_simulation_period();
    watch_hru_days(nullptr);
    reach_day_observer = nullptr;
    reservoir_day_observer = nullptr;
    transfer_observer = nullptr;
  }

  static void expect_balances() {
    for (int32_t s = 0; s < store_count; ++s) {
      const StoreRecord& r = records[s];
      std::fprintf(stderr,
                   "%-36s %7lld days, %7lld active, moved %12.3f kg, worst %.3g kg (%.1e), "
                   "faults %lld\n",
                   store_names[s], static_cast<long long>(r.checked),
                   static_cast<long long>(r.active), r.moved, r.worst, r.worst_share,
                   static_cast<long long>(r.faults));
      EXPECT_EQ(r.faults, 0) << store_names[s];
    }
    std::fprintf(
        stderr,
        "reach N and P: %.3f kg of organic N and P eroded from the channels (%lld "
        "reach-days of it with an outflow without water), %lld steps that left their "
        "N and P on the dry bed, %lld reach-days ending with N or P on the dry bed (at most %.3f "
        "kg), %lld reach-days holding a form below 1e-6 mg/L\n",
        eroded_total, static_cast<long long>(eroded_unflowing_days),
        static_cast<long long>(dried_steps), static_cast<long long>(bed_days), bed_most,
        static_cast<long long>(tiny_days));
    std::fprintf(stderr,
                 "reach N and P: %.3f kg of loads into steps holding under a litre, %.3f kg net "
                 "settled, %.3f kg added by the kinetics' least concentrations, %.3f kg to the "
                 "bed with the transmission loss, %.3f kg into the bank storage and %.3f kg back "
                 "with its return flow; %lld kinetic days, %lld steps with losses limited to what "
                 "a form held; %.3f kg algal N and P of the subbasins' chlorophyll-a; %.4f kg left "
                 "unaccounted by the reaches' days\n",
                 reach_emptied, reach_settled, reach_floors, reach_to_bed, reach_bank_gain,
                 reach_bank_return, static_cast<long long>(kinetic_days),
                 static_cast<long long>(limited_steps), land_algae, reach_residual);
  }
};

TEST_P(RoutedNutrientBalance, EveryStoreDayBalances) {
  const Configuration& c = GetParam();
  run(c);
  expect_balances();
  // Three years; every store was reached and held N or P on some days.
  const int64_t days = 3 * 365;
  EXPECT_EQ(records[reach].checked, 3 * days);
  EXPECT_EQ(records[reservoir].checked, days);
  EXPECT_EQ(records[subbasin_location].checked, 3 * days);
  for (Store s : {recharge_delay, shallow_aquifer, surface_lag, lateral_lag, edge_practices,
                  wetland, pond, reach, reservoir}) {
    EXPECT_GT(records[s].active, 0) << store_names[s];
  }
  // A pothole gets nitrate only from the runoff of other HRUs.
  bool pothole_fed = false;
  for (int32_t h = 1; h <= num_hrus; ++h) pothole_fed |= pothole_of(h) > 0 && pothole_of(h) != h;
  if (pothole_fed) {
    EXPECT_GT(records[pothole].active, 0);
  }
  // The configuration of the leaky pond and wetland dries both up, again
  // and again.
  if (std::string(c.name) == "drying_pond_and_wetland") {
    EXPECT_GT(dry_days[wetland], 10);
    EXPECT_GT(dry_days[pond], 10);
  }
  // Every reach-day closes its N and P to 0.002 kg, at the edges too.
  EXPECT_LE(records[reach].worst, 0.002);
  // The reaches' edges each configuration is there for are reached.
  switch (c.edge) {
    case ReachEdge::drying:
      EXPECT_GT(dried_steps, 0);
      EXPECT_GT(bed_days, 0);
      break;
    case ReachEdge::erosion_without_outflow:
      EXPECT_GT(eroded_total, 0.0);
      EXPECT_GT(eroded_unflowing_days, 0);
      break;
    case ReachEdge::traces:
      EXPECT_GT(tiny_days, 0);
      break;
    case ReachEdge::transfers:
      EXPECT_GT(records[transfer].active, 0);
      EXPECT_GT(records[transfer].moved, 0.0);
      break;
    case ReachEdge::none:
      break;
  }
  // The filter strip, the pond and the reservoir settle or remove.
  for (Store s : {edge_practices, pond, reservoir}) EXPECT_GT(records[s].moved, 0.0);
  // Reaches that dry up never flow enough to react.
  if (basin_instream_kinetics_flag != 0 && c.edge != ReachEdge::drying) {
    EXPECT_GT(kinetic_days, 0);
    EXPECT_NE(reach_settled, 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, RoutedNutrientBalance,
    ::testing::Values(
        Configuration{"example", "", {}},
        // The pothole of HRU 1 is the one of subbasin 1's regular HRUs, HRU 2
        // drains a third of its runoff into it, and the reaches run the daily
        // kinetics.
        Configuration{
            "pothole_inflow_and_daily_kinetics",
            "",
            {{"sub1.subb", "hru1.gen     hru1.mgmt    wendham.soil wendham.chem sub1.gwat\n", "\n"},
             {"sub1.subb", "Regular HRUs\n",
              "Regular HRUs\nhru1.gen     hru1.mgmt    wendham.soil wendham.chem sub1.gwat"
              "                                 1\n"},
             {"hru2.gen", "0.00            | fraction of the HRU draining into the pothole",
              "0.30            | fraction of the HRU draining into the pothole"},
             {"brenlow.bas", "0               | in-stream water-quality transformations",
              "1               | in-stream water-quality transformations"}}},
        // The pond and the wetland of subbasin 2 on beds that leak 40 and 20
        // mm/h: they dry up within days and fill again with the runoff.
        Configuration{
            "drying_pond_and_wetland",
            "",
            {{"sub2.pond", "0.4             | hydraulic conductivity of the pond bottom",
              "40.0            | hydraulic conductivity of the pond bottom"},
             {"sub2.pond", "0.2             | hydraulic conductivity of the wetland bottom",
              "20.0            | hydraulic conductivity of the wetland bottom"}}},
        Configuration{"hourly_mixing", "hourly", {}},
        Configuration{"hourly_kinetics", "hourly-routing", {}},
        Configuration{"stored_temperature_kinetics", "channel-options", {}},
        // Rates of ammonium oxidation, organic N hydrolysis and organic P
        // mineralisation of 30 a day: a step's losses would take more than
        // a form holds, and are limited to it.
        Configuration{
            "daily_kinetics_at_fast_rates",
            "",
            {{"brenlow.bas", "0               | in-stream water-quality transformations",
              "1               | in-stream water-quality transformations"},
             {"stream.wq", "0.55            | ammonium", "30.0            | ammonium"},
             {"stream.wq", "0.21            | organic N", "30.0            | organic N"},
             {"stream.wq", "0.35            | organic P", "30.0            | organic P"}}},
        // Forms fall below 1e-6 mg/L in the hours, and are kept.
        Configuration{"hourly_kinetics_at_fast_rates", "hourly-routing", fast_rates(),
                      ReachEdge::traces},
        // The reaches dry up, daily and hour by hour: their N and P stay on
        // the bed for the next water.
        Configuration{"drying_reaches", "", drying_reaches(false), ReachEdge::drying},
        Configuration{"drying_reaches_hourly", "hourly-routing", drying_reaches(true),
                      ReachEdge::drying},
        // The eroded organic N and P join the water, and leave with the
        // withdrawal where it takes the whole outflow.
        // Daily: bank erosion by excess shear (the channel-options reaches
        // route their sediment in six classes).
        Configuration{"eroded_and_withdrawn_by_class", "channel-options",
                      eroded_and_withdrawn("     0.500     0.500     0.500     0.500     0.500"
                                           "     0.500\n     0.120"),
                      ReachEdge::erosion_without_outflow},
        Configuration{"eroded_and_withdrawn_hourly", "hourly-routing", eroded_and_withdrawn(),
                      ReachEdge::erosion_without_outflow},
        Configuration{"eroded_and_withdrawn_hourly_erodible", "hourly-routing",
                      joined({eroded_and_withdrawn(), erodible_channels()}),
                      ReachEdge::erosion_without_outflow},
        // Water moves between the reaches and the reservoir, from the
        // reaches' storage and their outflow, daily and hour by hour.
        Configuration{"transfers", "", transfers(true), ReachEdge::transfers},
        Configuration{"transfers_hourly", "hourly-routing", transfers(false), ReachEdge::transfers},
        Configuration{
            "stored_temperature_kinetics_at_fast_rates",
            "channel-options",
            {{"stream.wq", "0.55            | ammonium", "30.0            | ammonium"},
             {"stream.wq", "0.21            | organic N", "30.0            | organic N"},
             {"stream.wq", "0.35            | organic P", "30.0            | organic P"}}}),
    [](const ::testing::TestParamInfo<Configuration>& p) { return p.param.name; });

}  // namespace
}  // namespace molv
