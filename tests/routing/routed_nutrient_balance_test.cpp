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
// at its concentrations; the inflow's chlorophyll-a enters as algae. The
// reach's N and P at the start of the day and the inflow make the day's
// mixture; the kinetics change its total only by the settling of algae and
// organic N and P and by the benthic sources of ammonium and mineral P
// (worked here from the rates at the water temperature); the mixture leaves
// with the outflow, stays with the stored water, or goes with the water the
// reach loses otherwise (evaporation, bed loss, irrigation, withdrawal, less
// the bank's return flow, which takes the reach's concentration). A day (or
// hour) with too little flow only mixes, without reactions; only an empty
// reach receiving no water loses what loads reach it. An hourly run mixes
// hour by hour, each hour carrying its water to the next.
// Under kinetics with a stored temperature the reactions act on the stored
// water before the inflow is mixed in, and ammonium and nitrite below 0.001
// mg/L are taken as 0.001 (the difference counted as created).
//
// In the reservoir the N and P held and received settle by the season's
// apparent velocity over the surface area, against the day's water, and
// leave in proportion to the outflow (its chlorophyll-a is worked from P and
// carries none).
//
// Each balance was tried against slips of its store, and failed on them
// (and no other balance did). Losses: the pothole's nitrate loss applied
// twice; the recharge delay losing a tenth of its carry; the aquifer's decay
// applied twice, and groundwater flow carrying nine tenths of its nitrate; a
// surface and a lateral lag store losing a tenth of their content a day; the
// riparian buffer applied twice to groundwater nitrate, and the filter strip
// twice to organic P; the wetland's N and P and the pond's N settling
// applied twice; water use taking a tenth of the surface nitrate; the
// subbasin's nitrate without that of lateral flow, its P without that of
// groundwater; low-flow reach mixing that leaves the stored water out; the
// organic N settling of the daily kinetics applied twice; the reservoir's N
// and P settling applied twice. Gains: the aquifer taking in the day's
// recharge twice; a filter strip multiplying organic N by 1 plus its
// removal; reach mixing that weights the stored water twice.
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
#include "simulation/run_period.hpp"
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
                                              "reservoir"};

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
// Less water than a litre, held and received, holds no concentration.
constexpr double least_held_water_m3 = 0.001;
double reach_emptied = 0.0;  // N and P of loads that came without water into an empty reach, kg
int64_t still_days = 0;      // days (hours) with too little flow to react, which only mix
int64_t still_hours = 0;
double reach_settled = 0.0;      // net N and P the kinetics settled (+) or added (-), kg
double reach_lost_water = 0.0;   // N and P gone with water lost other than by the outflow, kg
double reach_bank_return = 0.0;  // N and P the bank's return flow took on, kg
double land_algae = 0.0;         // algal N and P of the subbasins' chlorophyll-a, kg
int64_t kinetic_days = 0;

double rate_at(float rate_20c, double theta, double t) {
  return dbl(rate_20c) * std::pow(theta, t - 20.0);
}

// Change of the total N and P (mg/L) the kinetics of one step make in the
// water `mixed` at `t` deg C and `d` m deep: settling of algae and of organic
// N and P out, the benthic sources of ammonium and mineral P in.
struct KineticChange {
  double n = 0.0, p = 0.0;
};
// A step can take a concentration below nothing, which is then stored as 0
// (`after` holds the stored values): algae that settle more than they hold
// settle what they hold after the step's growth and respiration (between no
// growth and growth at the full rate: the middle is taken, half the range
// goes to `uncertain`), and a nutrient driven below nothing by rates above
// the whole or by the algae's uptake gains at most that overshoot (added to
// `uncertain`, mg/L).
KineticChange kinetic_change(int32_t r, const ReachWater& mixed, const ReachWater& after, double t,
                             double d, bool stored_temperature, double& uncertain) {
  const double s1 = rate_at(ch_algae_settling_rate(r), 1.024, t);
  const double s2 = rate_at(ch_benthic_minp_source_rate(r), 1.074, t);
  const double s3 = rate_at(ch_benthic_nh4_source_rate(r), 1.074, t);
  const double s4 = rate_at(ch_orgn_settling_rate(r), 1.024, t);
  const double s5 = rate_at(ch_orgp_settling_rate(r), 1.024, t);
  const double a1 = dbl(basin_wq_algae_n_frac);
  const double a2 = dbl(basin_wq_algae_p_frac);
  const double algae = dbl(mixed.algae);
  double algae_settling = d > 0.0 ? s1 / d : 0.0;
  if (stored_temperature) algae_settling = d > 0.0 ? std::min(1.0, s1 / d) : 1.0;
  if (!stored_temperature) {
    const double mu = rate_at(basin_wq_algae_max_growth, 1.047, t);
    const double rho = rate_at(basin_wq_algae_resp_rate, 1.047, t);
    const double least_held = std::max(0.0, 1.0 - rho);
    if (after.algae <= 0.0f && algae > 0.0 && algae_settling > least_held) {
      const double most_held = std::min(algae_settling, least_held + mu);
      algae_settling = 0.5 * (least_held + most_held);
      uncertain += 0.5 * (most_held - least_held) * algae * (a1 + a2);
    }
    const double b1 = rate_at(ch_nh4_to_no2_rate(r), 1.083, t);
    const double b2 = rate_at(ch_no2_to_no3_rate(r), 1.047, t);
    const double b3 = rate_at(ch_orgn_to_nh4_rate(r), 1.047, t);
    const double b4 = rate_at(ch_orgp_to_minp_rate(r), 1.047, t);
    if (after.nh4 <= 0.0f) uncertain += std::max(0.0, b1 - 1.0) * dbl(mixed.nh4) + a1 * mu * algae;
    if (after.no2 <= 0.0f) uncertain += std::max(0.0, b2 - 1.0) * dbl(mixed.no2);
    if (after.no3 <= 0.0f) uncertain += a1 * mu * algae;
    if (after.orgn <= 0.0f) uncertain += std::max(0.0, b3 + s4 - 1.0) * dbl(mixed.orgn);
    if (after.orgp <= 0.0f) uncertain += std::max(0.0, b4 + s5 - 1.0) * dbl(mixed.orgp);
    if (after.minp <= 0.0f) uncertain += a2 * mu * algae;
  }
  const double depth_l = d * 1000.0;
  KineticChange k;
  k.n = (depth_l > 0.0 ? s3 / depth_l : 0.0) - a1 * algae_settling * algae - s4 * dbl(mixed.orgn);
  k.p = (depth_l > 0.0 ? s2 / depth_l : 0.0) - a2 * algae_settling * algae - s5 * dbl(mixed.orgp);
  return k;
}

// The mixture of water of concentrations `c` (s m3) with an inflow of v m3
// whose loads (kg) `slot` gives; concentrations below `least` mg/L are 0.
template <class Slot>
ReachWater mixture(const ReachWater& c, double s, Slot slot, double v, double least) {
  ReachWater m;
  const double volume = s + v;
  if (volume <= 0.0) return m;
  auto mix = [&](float held, double load_kg) {
    const double x = (dbl(held) * s / 1000.0 + load_kg) * 1000.0 / volume;
    return static_cast<float>(x < least ? 0.0 : x);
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

void check_reach_nutrients() {
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  const int32_t out = cur_cmd_ic;
  const double g = 1.0 - dbl(cur_cmd_real_arg);
  check_subbasin_location(r);
  ReachWater& start = reach_start[static_cast<std::size_t>(r)];
  const ReachWater end = reach_water(r);
  const int32_t flag = basin_instream_kinetics_flag;
  const double s0 = dbl(reach_start_storage_m3);
  const double stored = dbl(ch_storage_m3(r));
  const double eroded_n = dbl(ch_eroded_orgn_kg(r));
  const double eroded_p = dbl(ch_eroded_orgp_kg(r));
  const double out_n = vector_n([out](int32_t k) { return dbl(hyd_storage(k, out)); });
  const double out_p = vector_p([out](int32_t k) { return dbl(hyd_storage(k, out)); });

  // Amounts of N and P that enter (+) or leave (-) the day's water, kg,
  // with the scale of the day's amounts and the floors the routines set.
  double n = water_n(start) * s0 / 1000.0 + eroded_n - out_n - water_n(end) * stored / 1000.0;
  double p = water_p(start) * s0 / 1000.0 + eroded_p - out_p - water_p(end) * stored / 1000.0;
  double scale_n = water_n(start) * s0 / 1000.0 + out_n + water_n(end) * stored / 1000.0;
  double scale_p = water_p(start) * s0 / 1000.0 + out_p + water_p(end) * stored / 1000.0;
  double floor = 0.0;  // concentrations below 1e-6 mg/L are stored as 0
  auto take = [&](double add_n, double add_p) {
    n += add_n;
    p += add_p;
    scale_n += std::fabs(add_n);
    scale_p += std::fabs(add_p);
  };

  if (!uses_hourly_routing()) {
    const double v = g * dbl(hyd_storage(hyd_slot::water_m3, in));
    const double in_n = g * vector_n([in](int32_t k) { return dbl(hyd_storage(k, in)); });
    const double in_p = g * vector_p([in](int32_t k) { return dbl(hyd_storage(k, in)); });
    take(in_n, in_p);
    const double least_inflow = flag == 0 ? 0.01 : flag == 1 ? 0.0001 : 0.001;
    const bool flows = dbl(reach_outflow_m3) / 86400.0 > 0.01 && v > least_inflow;
    floor = 1.0e-6 * 10.0 * (v + s0) / 1000.0;
    if (v + s0 < least_held_water_m3) {
      // No water held or received: the loads have nothing to stay in.
      const double lost_n = water_n(start) * s0 / 1000.0 + in_n;
      const double lost_p = water_p(start) * s0 / 1000.0 + in_p;
      reach_emptied += lost_n + lost_p;
      take(-lost_n, -lost_p);
    } else {
      // The water lost other than by the outflow, at the day's concentration.
      const double lost_water = v + s0 - dbl(reach_outflow_m3) - stored;
      take(-water_n(end) * lost_water / 1000.0, -water_p(end) * lost_water / 1000.0);
      reach_lost_water += (water_n(end) + water_p(end)) * lost_water / 1000.0;
      reach_bank_return += (water_n(end) + water_p(end)) * dbl(reach_bank_return_m3) / 1000.0;
      if (!flows) ++still_days;
      if (flows && (flag == 1 || flag == 2)) {
        ++kinetic_days;
        KineticChange k;
        double volume = v + s0;
        if (flag == 1) {
          // On the mixture of the stored water and the inflow.
          ReachWater mixed = mixture(
              start, s0, [in, g](int32_t slot) { return g * dbl(hyd_storage(slot, in)); }, v, 0.0);
          if (mixed.orgn < 1.0e-6f) mixed.orgn = 0.0f;
          double uncertain = 0.0;
          k = kinetic_change(r, mixed, end, air_water_temp_c(r), dbl(chan_flow_depth_m), false,
                             uncertain);
          floor += uncertain * volume / 1000.0;
        } else {
          // On the stored water before the inflow is mixed in, at its own
          // temperature; ammonium and nitrite below 0.001 mg/L are raised to
          // it.
          volume = s0;
          const double t = start.temp_c <= 0.0f ? 0.1 : dbl(start.temp_c);
          double unused = 0.0;
          k = kinetic_change(r, start, end, t, dbl(chan_flow_depth_m), true, unused);
          k.n += std::max(0.0, 0.001 - dbl(start.nh4)) + std::max(0.0, 0.001 - dbl(start.no2));
          // Organic N is kept at 1e-5 mg/L, and the algae that respire and
          // grow at 0.001 mg/L at least.
          const double mu = rate_at(basin_wq_algae_max_growth, 1.047, t);
          const double rho = rate_at(basin_wq_algae_resp_rate, 1.047, t);
          const double least_algae = std::max(0.0, 0.001 - dbl(start.algae)) * (mu + rho);
          floor += (1.0e-5 + dbl(basin_wq_algae_n_frac) * least_algae +
                    dbl(basin_wq_algae_p_frac) * least_algae) *
                   s0 / 1000.0;
        }
        reach_settled -= (k.n + k.p) * volume / 1000.0;
        take(k.n * volume / 1000.0, k.p * volume / 1000.0);
      }
    }
  } else {
    // Hour by hour: each hour mixes what the hour before left with its
    // inflow; its water leaves, passes to the next hour or is lost.
    ReachWater prev = start;
    for (int32_t h = 1; h <= 24; ++h) {
      const double s = dbl(reach_hr_start_storage_m3(h));
      const double q = dbl(reach_hr_outflow_m3(h));
      const double v = g * dbl(hyd_storage_hourly(hyd_slot::water_m3, in, h));
      const double next = h < 24 ? dbl(reach_hr_start_storage_m3(h + 1)) : stored;
      const double in_n =
          g * vector_n([in, h](int32_t k) { return dbl(hyd_storage_hourly(k, in, h)); });
      const double in_p =
          g * vector_p([in, h](int32_t k) { return dbl(hyd_storage_hourly(k, in, h)); });
      const ReachWater now = hour_water(h);
      floor += 1.0e-6 * 10.0 * (v + s) / 1000.0;
      // The water the hour hands on to the next at its start storage.
      if (h > 1) take(water_n(prev) * s / 1000.0, water_p(prev) * s / 1000.0);
      take(in_n, in_p);
      const bool flows = q / 3600.0 > 0.01;
      if (v + s < least_held_water_m3) {
        const double lost_n = water_n(prev) * s / 1000.0 + in_n;
        const double lost_p = water_p(prev) * s / 1000.0 + in_p;
        reach_emptied += lost_n + lost_p;
        take(-lost_n, -lost_p);
      } else {
        if (flows && v <= 0.001) take(-in_n, -in_p);  // too little inflow to mix
        if (!flows) ++still_hours;
        const double lost_water = v + s - q - next;
        take(-water_n(now) * lost_water / 1000.0, -water_p(now) * lost_water / 1000.0);
        reach_lost_water += (water_n(now) + water_p(now)) * lost_water / 1000.0;
        reach_bank_return +=
            (water_n(now) + water_p(now)) * dbl(reach_bank_return_m3) / 24.0 / 1000.0;
        if (flows && (flag == 1 || flag == 2)) {
          const double volume = v + s;
          const double mixed_in = v > 0.001 ? 1.0 : 0.0;
          const ReachWater mixed = mixture(
              prev, s,
              [in, h, g, mixed_in](int32_t slot) {
                return mixed_in * g * dbl(hyd_storage_hourly(slot, in, h));
              },
              v, 1.0e-6);
          double uncertain = 0.0;
          const KineticChange k = kinetic_change(r, mixed, now, air_water_temp_c(r),
                                                 dbl(reach_hr_flow_depth_m(h)), false, uncertain);
          floor += uncertain * volume / 1000.0;
          reach_settled -= (k.n + k.p) * volume / 1000.0;
          take(k.n * volume / 1000.0, k.p * volume / 1000.0);
        }
        // What this hour hands on to the next.
        if (h < 24) take(-water_n(now) * next / 1000.0, -water_p(now) * next / 1000.0);
      }
      prev = now;
    }
    if (flag == 1 || flag == 2) ++kinetic_days;
  }
  ++records[reach].checked;
  if (water_n(end) + water_p(end) > 0.0) ++records[reach].active;
  check(reach, "N", r, -n, scale_n, floor, floor);
  check(reach, "P", r, -p, scale_p, floor, floor);
  start = end;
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

// ------------------------------------------------------------------- runs

// Text of an input file given anew: the first `text` becomes `replacement`.
struct Edit {
  const char* file;
  const char* text;
  const char* replacement;
};

struct Configuration {
  const char* name;
  const char* variant;  // the configuration laid over the example
  std::vector<Edit> edits;
};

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
    reach_emptied = reach_settled = reach_lost_water = reach_bank_return = land_algae = 0.0;
    kinetic_days = still_days = still_hours = 0;
    hru_before.assign(static_cast<std::size_t>(num_hrus) + 1, HruHoldings{});
    const auto subbasins = static_cast<std::size_t>(max_subbasins) + 1;
    subbasin_n.assign(subbasins, 0.0);
    subbasin_p.assign(subbasins, 0.0);
    subbasin_day.assign(subbasins, -1);
    reach_start.assign(static_cast<std::size_t>(ch_algae_mg_l.extent(1)) + 1, ReachWater{});
    for (int32_t r = 1; r <= ch_algae_mg_l.extent(1); ++r)
      reach_start[static_cast<std::size_t>(r)] = reach_water(r);
    reservoir_start.assign(static_cast<std::size_t>(res_orgn_kg.extent(1)) + 1, ReservoirHeld{});
    for (int32_t r = 1; r <= res_orgn_kg.extent(1); ++r)
      reservoir_start[static_cast<std::size_t>(r)] = reservoir_held(r);
    watch_hru_days(watch_hru);
    reach_day_observer = check_reach_nutrients;
    reservoir_day_observer = check_reservoir_nutrients;
    cur_run = 1;
    run_simulation_period();
    watch_hru_days(nullptr);
    reach_day_observer = nullptr;
    reservoir_day_observer = nullptr;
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
    std::fprintf(stderr,
                 "reach N and P: %.3f kg of loads without water into an empty reach, %.3f kg net "
                 "settled, %.3f kg gone with the water lost otherwise (%.3f kg taken on by the "
                 "bank's return flow), %lld kinetic days, %lld days and %lld hours that only "
                 "mix; %.3f kg algal N and P of the subbasins' chlorophyll-a\n",
                 reach_emptied, reach_settled, reach_lost_water, reach_bank_return,
                 static_cast<long long>(kinetic_days), static_cast<long long>(still_days),
                 static_cast<long long>(still_hours), land_algae);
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
  // The filter strip, the pond and the reservoir settle or remove.
  for (Store s : {edge_practices, pond, reservoir}) EXPECT_GT(records[s].moved, 0.0);
  if (basin_instream_kinetics_flag != 0) {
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
        Configuration{"stored_temperature_kinetics", "channel-options", {}}),
    [](const ::testing::TestParamInfo<Configuration>& p) { return p.param.name; });

}  // namespace
}  // namespace molv
