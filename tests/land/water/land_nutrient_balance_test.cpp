// The nitrogen and phosphorus balance of every land HRU-day of a whole run of
// the example watershed, with the soil's own cycling and with the carbon and
// nitrogen model: the N and P of the plant and of every soil pool (nitrate,
// ammonium, fresh, active and stable organic N; labile, active and stable
// mineral P, humic and fresh organic P; under the carbon model the humus N it
// keeps as a percentage of the soil mass and the manure pools) change over
// each routine of the day by what the routine brings in or takes out, and no
// plant or soil pool is ever negative.
//
// The routines are told apart by the watch points of the HRU day. Terms with
// a day value are read from it: fertilizer, continuous and automatic
// fertilization, grazing manure, the N and P of a planted stand (a stand
// growing at the start holds them from its first day, in the store the run
// starts from), fixation, denitrification, the loads with sediment, surface
// runoff, lateral and tile flow and percolation, rain nitrate. Yield N and P, and soluble P leached
// out of a single-layer soil, are the growth of the run's watershed sums over the routine, divided
// by the HRU's weight (the example skips no output year). The terms without a day value are
// measured as the change over their routine and only their sign is checked: the burn, grazing
// intake and the volatilization only take N away (the burn moves the plant's P to the soil), rain
// brings in at least its nitrate, and the attenuation of lateral nitrate only removes. The septic
// biozone adds its effluent's organic N and its P (the flow of the HRU's septic record, m3/day,
// times its volume factor, L/m3, times the concentrations, mg/L, over the HRU's area) and removes
// mineral N only: its organic N and P are the effluent's, its mineral N at most the effluent's.
// Between two days of an HRU its pools change only by what a reach spreads onto its subbasin's
// land: the spread fraction of the reach's inflow of organic, nitrate, nitrite and ammonium N and
// of organic and mineral P, over the subbasin's area, read at the end of the route command.
//
// Under the carbon model the stable humic N (kg/ha) is a copy of the model's
// humus N: every routine other than the model's cycling changes both alike,
// between days too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "control/dimension_prepass.hpp"
#include "control/model_setup.hpp"
#include "land/crop_chem/carbon_nitrogen_model.hpp"
#include "land/water/hru_day.hpp"
#include "routing/routed_day_observer.hpp"
#include "simulation/run_period.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "tests/example_run_directory.hpp"

namespace fs = std::filesystem;

namespace molv {
namespace {

// Layers of a soil whose two views of humus N are compared.
constexpr int32_t max_layers_followed = 16;

// The N and P of an HRU at a watch point, kg/ha, summed in double.
struct Holdings {
  double n = 0.0;
  double p = 0.0;
  double org_n = 0.0;  // of n, the organic N (fresh, active, humic, manure)
  // By layer, the stable humic N as stored (kg/ha) and the carbon model's
  // humus N.
  std::array<double, max_layers_followed> stable_layer{};
  std::array<double, max_layers_followed> humus_layer{};
  double yield_n = 0.0;  // the run's sums of yield N and P and of leached P
  double yield_p = 0.0;
  double leached_p = 0.0;
  float latq_no3 = 0.0f;
  bool valid = false;
};

// Largest residual of each routine, and the number of faults.
struct RoutineRecord {
  double worst_n = 0.0;
  double worst_p = 0.0;
  double worst_share = 0.0;  // largest residual as a share of the HRU's N or P
  double created_n = 0.0;    // over the run, all HRUs, kg/ha (unweighted)
  double created_p = 0.0;
  double lost_n = 0.0;
  double lost_p = 0.0;
  double copy_drift = 0.0;  // carbon model: stable humic N changed beyond humus N, over the run
  int64_t faults = 0;
};

constexpr int32_t point_count = static_cast<int32_t>(HruDayPoint::end) + 2;
constexpr int32_t between_days = point_count - 1;  // the record of the night

const char* point_name(int32_t i) {
  static const char* const names[point_count] = {"start",
                                                 "water routines",
                                                 "fertilizer",
                                                 "burn",
                                                 "continuous fertilization",
                                                 "grazing",
                                                 "plant growth and operations",
                                                 "soil cycling",
                                                 "nitrification and volatilization",
                                                 "mineral P equilibrium",
                                                 "before septic",
                                                 "septic biozone",
                                                 "before sediment",
                                                 "losses with sediment",
                                                 "rain deposition",
                                                 "nitrate transport",
                                                 "soluble P transport",
                                                 "loads leaving the field",
                                                 "pothole",
                                                 "groundwater loads",
                                                 "surface lag store",
                                                 "lateral lag store",
                                                 "water yield",
                                                 "wetland",
                                                 "pond",
                                                 "before water use",
                                                 "end of day",
                                                 "between days"};
  return names[i];
}

std::vector<Holdings> last;     // per HRU, at its last watch point
std::vector<Holdings> day_end;  // per HRU, at the end of its last day
RoutineRecord routines[point_count];
int64_t checked_days = 0;
int64_t negative_pools = 0;
int64_t whole_day_faults = 0;
double worst_day_n = 0.0;
double worst_day_p = 0.0;
double day_residual_n = 0.0;  // the day's residual so far
double day_residual_p = 0.0;
double day_tolerance_n = 0.0;
double day_tolerance_p = 0.0;
double septic_net_n = 0.0;
double burnt_n = 0.0;
double grazed_n = 0.0;
double volatilized_n = 0.0;
double yield_n_total = 0.0;
double effluent_org_n = 0.0;  // over the run, all HRUs, kg/ha (unweighted)
// The plant N that the stands growing at the start hold on their first day,
// all HRUs, kg/ha: part of the store the run starts from.
double starting_plant_n = 0.0;
// Per HRU, what the reaches spread onto it since its last day (kg/ha), and
// over the run.
std::vector<double> spread_n;
std::vector<double> spread_p;
double spread_n_total = 0.0;

double dbl(float x) { return static_cast<double>(x); }

// Single precision holds a pool to about 6e-8 of its size; a routine changes
// a pool a few dozen times at most, and the floors the routines set (1e-6
// kg/ha for some pools of a layer) add up to far less than the absolute part.
double tolerance(double scale) { return 1.0e-6 * scale + 1.0e-4; }

void note_negative(int32_t h, int32_t layer, const char* pool, float value) {
  if (negative_pools < 10)
    std::fprintf(stderr, "negative %s: year %d day %d HRU %d layer %d: %g\n", pool,
                 static_cast<int>(cur_year), static_cast<int>(cur_day), static_cast<int>(h),
                 static_cast<int>(layer), static_cast<double>(value));
  ++negative_pools;
}

Holdings holdings(int32_t h) {
  Holdings s;
  s.n = hru_plant_n_kg_ha(h);
  s.p = hru_plant_p_kg_ha(h);
  if (hru_plant_n_kg_ha(h) < 0.0f) note_negative(h, 0, "plant N", hru_plant_n_kg_ha(h));
  if (hru_plant_p_kg_ha(h) < 0.0f) note_negative(h, 0, "plant P", hru_plant_p_kg_ha(h));
  if (hru_biomass_kg_ha(h) < 0.0f) note_negative(h, 0, "biomass", hru_biomass_kg_ha(h));
  const int32_t n = std::min(hru_soil_layer_count(h), sol_no3.extent(1));
  const bool carbon = carbon_model_flag != 0;
  for (int32_t l = 1; l <= n; ++l) {
    const struct {
      const char* name;
      float value;
      bool is_n;
      bool organic;
    } pools[] = {{"nitrate", sol_no3(l, h), true, false},
                 {"ammonium", sol_nh4(l, h), true, false},
                 {"fresh organic N", sol_fon(l, h), true, true},
                 {"active organic N", sol_active_org_n(l, h), true, true},
                 {"manure N", mannmass(l, h), true, true},
                 {"labile P", sol_solp(l, h), false, false},
                 {"active mineral P", sol_active_min_p(l, h), false, false},
                 {"stable mineral P", sol_stable_min_p(l, h), false, false},
                 {"humic P", sol_orgp(l, h), false, true},
                 {"fresh organic P", sol_fop(l, h), false, true},
                 {"manure P", manpmass(l, h), false, true}};
    for (const auto& pool : pools) {
      if (pool.value < 0.0f) note_negative(h, l, pool.name, pool.value);
      (pool.is_n ? s.n : s.p) += dbl(pool.value);
      if (pool.is_n && pool.organic) s.org_n += dbl(pool.value);
    }
    const double stable = dbl(sol_stable_org_n(l, h));
    if (carbon) {
      const double humus = dbl(sol_n(l, h)) / 100.0 * dbl(soil_layer_mass_kg_ha(l, h));
      if (humus < 0.0) note_negative(h, l, "humus N", static_cast<float>(humus));
      s.n += humus;
      s.org_n += humus;
      if (l <= max_layers_followed) {
        s.stable_layer[static_cast<std::size_t>(l - 1)] = stable;
        s.humus_layer[static_cast<std::size_t>(l - 1)] = humus;
      }
    } else {
      if (stable < 0.0) note_negative(h, l, "stable organic N", sol_stable_org_n(l, h));
      s.n += stable;
      s.org_n += stable;
    }
  }
  s.yield_n = basin_aa_yield_n_kg_ha;
  s.yield_p = basin_aa_yield_p_kg_ha;
  s.leached_p = basin_aa_p_leached_kg_ha;
  s.latq_no3 = hru_latq_no3_kg_ha(h);
  s.valid = true;
  return s;
}

// A residual beyond the tolerance: reported (the first few) and counted.
void check(int32_t h, int32_t point, double residual_n, double residual_p, double scale_n,
           double scale_p, const char* what = "") {
  RoutineRecord& r = routines[point];
  r.worst_n = std::max(r.worst_n, std::fabs(residual_n));
  r.worst_p = std::max(r.worst_p, std::fabs(residual_p));
  if (scale_n > 0.0) r.worst_share = std::max(r.worst_share, std::fabs(residual_n) / scale_n);
  if (scale_p > 0.0) r.worst_share = std::max(r.worst_share, std::fabs(residual_p) / scale_p);
  const bool n_fault = std::fabs(residual_n) > tolerance(scale_n);
  const bool p_fault = std::fabs(residual_p) > tolerance(scale_p);
  if (n_fault) (residual_n > 0.0 ? r.created_n : r.lost_n) += std::fabs(residual_n);
  if (p_fault) (residual_p > 0.0 ? r.created_p : r.lost_p) += std::fabs(residual_p);
  if (!n_fault && !p_fault) return;
  if (r.faults < 8)
    std::fprintf(stderr, "%s%s: year %d day %d HRU %d: N %+.5f P %+.5f kg/ha\n", point_name(point),
                 what, static_cast<int>(cur_year), static_cast<int>(cur_day), static_cast<int>(h),
                 residual_n, residual_p);
  ++r.faults;
}

// The day's effluent of the septic systems of HRU h, kg/ha.
struct Effluent {
  double org_n = 0.0;
  double mineral_n = 0.0;
  double p = 0.0;
};
Effluent septic_effluent(int32_t h) {
  const int32_t r = hru_septic_db_id(h);
  if (r < 1 || r > septic_db_flow.extent(1) || hru_area_ha(h) <= 0.0f) return {};
  // m3/day x L/m3 x mg/L = mg/day; 1e6 mg a kg.
  const double kg_ha_per_mg_l =
      dbl(septic_db_flow(r)) * dbl(sep_effluent_nutrient_factor(h)) / 1.0e6 / dbl(hru_area_ha(h));
  Effluent e;
  e.org_n = dbl(septic_db_orgn_conc(r)) * kg_ha_per_mg_l;
  e.mineral_n =
      dbl(septic_db_nh4_conc(r) + septic_db_no3_conc(r) + septic_db_no2_conc(r)) * kg_ha_per_mg_l;
  e.p = dbl(septic_db_orgp_conc(r) + septic_db_minp_conc(r)) * kg_ha_per_mg_l;
  return e;
}

// At the end of a route command: the N and P its reach spreads onto the
// HRUs of its subbasin, kg/ha of the subbasin.
void record_spread() {
  const float f = cur_cmd_real_arg;
  const int32_t r = cur_cmd_inum1;
  const int32_t in = cur_cmd_inum2;
  if (f <= 0.0001f || r < 1 || r > sub_watershed_fraction.extent(1)) return;
  const double area_ha = dbl(basin_area_ha) * dbl(sub_watershed_fraction(r));
  if (area_ha <= 0.0) return;
  const auto slot = [&](int32_t k) { return dbl(hyd_storage(k, in)) * dbl(f) / area_ha; };
  const double n = slot(hyd_slot::org_n_kg) + slot(hyd_slot::no3_kg) + slot(hyd_slot::no2_kg) +
                   slot(hyd_slot::nh4_kg);
  const double p = slot(hyd_slot::org_p_kg) + slot(hyd_slot::min_p_kg);
  for (int32_t j = 1; j <= num_hrus; ++j) {
    if (hru_subbasin(j) != r) continue;
    spread_n[static_cast<std::size_t>(j)] += n;
    spread_p[static_cast<std::size_t>(j)] += p;
    spread_n_total += n;
  }
}

// Under the carbon model, each layer's stored stable N changes as the
// model's humus N does (the two differ until the model first cycles a
// layer): a routine that takes a share of the humus N (the burn, the losses
// with sediment) takes the same share of the stored N, one that adds humus
// N (the septic effluent, the spreading from a reach) adds the same mass.
void check_stable_copy(int32_t h, int32_t point, const Holdings& before, const Holdings& now,
                       bool adds) {
  double copy = 0.0;
  double scale = 0.0;
  for (std::size_t l = 0; l < max_layers_followed; ++l) {
    const double humus = before.humus_layer[l];
    const double share = humus > 0.0 && !adds ? before.stable_layer[l] / humus : 1.0;
    copy += (now.stable_layer[l] - before.stable_layer[l]) - share * (now.humus_layer[l] - humus);
    scale += std::max(now.stable_layer[l], before.stable_layer[l]);
  }
  routines[point].copy_drift += copy;
  if (std::fabs(copy) > tolerance(scale))
    check(h, point, copy, 0.0, 0.0, 0.0, " (stable humic N against the model's humus N)");
}

void watch_day(int32_t h, HruDayPoint at) {
  const int32_t point = static_cast<int32_t>(at);
  const Holdings now = holdings(h);
  Holdings& before = last[static_cast<std::size_t>(h)];
  const double w = hru_watershed_fraction(h);
  const double dn = now.n - before.n;
  const double dp = now.p - before.p;
  const double scale_n = std::max(now.n, before.n);
  const double scale_p = std::max(now.p, before.p);

  if (at == HruDayPoint::start) {
    const Holdings& night = day_end[static_cast<std::size_t>(h)];
    const auto i = static_cast<std::size_t>(h);
    if (night.valid) {
      check(h, between_days, now.n - night.n - spread_n[i], now.p - night.p - spread_p[i],
            std::max(now.n, night.n), std::max(now.p, night.p));
      if (carbon_model_flag != 0) check_stable_copy(h, between_days, night, now, true);
    } else {
      starting_plant_n += dbl(hru_plant_n_kg_ha(h));
    }
    spread_n[i] = spread_p[i] = 0.0;
    day_residual_n = day_residual_p = 0.0;
    day_tolerance_n = tolerance(now.n);
    day_tolerance_p = tolerance(now.p);
    before = now;
    return;
  }

  // What the routine that ends here brought in (+) or took out (-); a
  // measured term is the change itself, its sign checked.
  double in_n = 0.0;
  double in_p = 0.0;
  double sign_n = 0.0;  // a measured change of the wrong sign
  double sign_p = 0.0;
  switch (at) {
    case HruDayPoint::after_fertilizer:
      in_n = day_fert_n_kg_ha;
      in_p = day_fert_p_kg_ha;
      break;
    case HruDayPoint::after_burn:
      in_n = dn;
      sign_n = std::max(0.0, dn);
      burnt_n -= dn;
      break;
    case HruDayPoint::after_continuous_fertilization:
      in_n = day_cont_fert_n_kg_ha;
      in_p = day_cont_fert_p_kg_ha;
      break;
    case HruDayPoint::after_grazing: {
      // The manure is known; the intake is the rest, and never negative.
      in_n = dn;
      in_p = dp;
      sign_n = std::max(0.0, dn - dbl(day_graze_n_kg_ha));
      sign_p = std::max(0.0, dp - dbl(day_graze_p_kg_ha));
      grazed_n += dbl(day_graze_n_kg_ha) - dn;
      break;
    }
    case HruDayPoint::after_plant_growth: {
      const double yield_n = w > 0.0 ? (now.yield_n - before.yield_n) / w : 0.0;
      const double yield_p = w > 0.0 ? (now.yield_p - before.yield_p) / w : 0.0;
      yield_n_total += yield_n * w;
      in_n =
          dbl(day_planting_n_kg_ha) + dbl(day_auto_fert_n_kg_ha) + dbl(day_n_fixed_kg_ha) - yield_n;
      in_p = dbl(day_planting_p_kg_ha) + dbl(day_auto_fert_p_kg_ha) - yield_p;
      break;
    }
    case HruDayPoint::after_soil_cycling:
      in_n = -day_denitrification_kg_ha;
      break;
    case HruDayPoint::after_nitrification:
      in_n = dn;
      sign_n = std::max(0.0, dn);
      volatilized_n -= dn;
      break;
    case HruDayPoint::after_septic: {
      // The biozone removes mineral N only (nitrification, denitrification).
      const Effluent e = septic_effluent(h);
      const double mineral = dn - (now.org_n - before.org_n);
      in_n = e.org_n + mineral;
      in_p = e.p;
      sign_n = std::max(0.0, mineral - e.mineral_n);
      septic_net_n += dn;
      effluent_org_n += e.org_n;
      break;
    }
    case HruDayPoint::after_sediment_nutrients:
      in_n = -hru_sed_org_n_kg_ha(h);
      in_p =
          -(hru_sed_org_p_kg_ha(h) + hru_sed_active_min_p_kg_ha(h) + hru_sed_stable_min_p_kg_ha(h));
      break;
    case HruDayPoint::after_rain_deposition:
      in_n = dn;
      sign_n = std::min(0.0, dn - dbl(day_rain_no3_kg_ha));
      break;
    case HruDayPoint::after_nitrate_transport: {
      const double out = hru_surq_no3_kg_ha(h) + (hru_latq_no3_kg_ha(h) - before.latq_no3) +
                         hru_no3_leached_kg_ha(h);
      in_n = dn;
      sign_n = std::max(0.0, dn + out);  // the attenuated nitrate is dn + out below 0
      break;
    }
    case HruDayPoint::after_phosphorus_transport:
      in_p = -hru_surq_solp_kg_ha(h);
      if (hru_soil_layer_count(h) == 1 && w > 0.0) in_p -= (now.leached_p - before.leached_p) / w;
      break;
    default:  // the routines that keep N and P where they are
      break;
  }
  const double residual_n = (dn - in_n) + sign_n;
  const double residual_p = (dp - in_p) + sign_p;
  check(h, point, residual_n, residual_p, scale_n, scale_p);
  if (carbon_model_flag != 0 && at != HruDayPoint::after_soil_cycling)
    check_stable_copy(h, point, before, now, at == HruDayPoint::after_septic);

  day_residual_n += residual_n;
  day_residual_p += residual_p;
  day_tolerance_n += tolerance(scale_n);
  day_tolerance_p += tolerance(scale_p);
  before = now;

  if (at == HruDayPoint::end) {
    worst_day_n = std::max(worst_day_n, std::fabs(day_residual_n));
    worst_day_p = std::max(worst_day_p, std::fabs(day_residual_p));
    if (std::fabs(day_residual_n) > day_tolerance_n || std::fabs(day_residual_p) > day_tolerance_p)
      ++whole_day_faults;
    day_end[static_cast<std::size_t>(h)] = now;
    ++checked_days;
  }
}

class LandNutrientBalance : public testing::ExampleRunDirectory {
 protected:
  // Runs the example with a configuration laid over it and, when given, an
  // edit of the copied input.
  void run_example(const std::string& variant, const std::function<void()>& edit = nullptr) {
    copy_example(variant);
    if (edit) edit();
    count_dimensions_prepass();
    allocate_model_arrays();
    remember_allocated_dimensions();
    read_model_inputs();
    derive_model_state_and_headers();
    // The yield terms are read from the watershed sums, which grow in
    // printed years only.
    ASSERT_EQ(output_skip_years, 0);
    for (RoutineRecord& r : routines) r = RoutineRecord{};
    checked_days = negative_pools = whole_day_faults = 0;
    worst_day_n = worst_day_p = 0.0;
    septic_net_n = burnt_n = grazed_n = volatilized_n = yield_n_total = 0.0;
    effluent_org_n = spread_n_total = starting_plant_n = 0.0;
    last.assign(static_cast<std::size_t>(num_hrus) + 1, Holdings{});
    day_end.assign(static_cast<std::size_t>(num_hrus) + 1, Holdings{});
    spread_n.assign(static_cast<std::size_t>(num_hrus) + 1, 0.0);
    spread_p.assign(static_cast<std::size_t>(num_hrus) + 1, 0.0);
    watch_hru_days(watch_day);
    reach_day_observer = record_spread;
    cur_run = 1;
    run_simulation_period();
    watch_hru_days(nullptr);
    reach_day_observer = nullptr;
  }

  // Replaces the text `from` of the copied input file `name` (found once)
  // by `to`.
  void edit_input(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = read_file(name);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << name << ": " << from;
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << name << ": " << from;
    write_file(name, text.replace(at, from.size(), to));
  }

  static void expect_balances() {
    for (int32_t i = 1; i < point_count; ++i) {
      const RoutineRecord& r = routines[i];
      if (r.copy_drift != 0.0)
        std::fprintf(stderr, "%-34s stable humic N changed beyond the humus N by %.4f kg/ha\n",
                     point_name(i), r.copy_drift);
      if (r.worst_n > 0.0 || r.worst_p > 0.0)
        std::fprintf(stderr,
                     "%-34s worst N %.6f P %.6f (%.1e)  created N %.3f P %.3f  lost N %.3f P %.3f "
                     "faults %lld\n",
                     point_name(i), r.worst_n, r.worst_p, r.worst_share, r.created_n, r.created_p,
                     r.lost_n, r.lost_p, static_cast<long long>(r.faults));
      EXPECT_EQ(r.faults, 0) << point_name(i);
    }
    EXPECT_EQ(negative_pools, 0);
    EXPECT_EQ(whole_day_faults, 0) << "worst day N " << worst_day_n << " P " << worst_day_p;
    EXPECT_GT(checked_days, 365 * num_hrus);
  }
};

TEST_F(LandNutrientBalance, EveryHruDayOfTheExampleBalances) {
  run_example("");
  expect_balances();
  // The run covers harvests, burning, grazing, volatilization and the septic
  // biozone.
  EXPECT_GT(yield_n_total, 0.0);
  EXPECT_GT(burnt_n, 0.0);
  EXPECT_GT(grazed_n, 0.0);
  EXPECT_GT(volatilized_n, 0.0);
  EXPECT_NE(septic_net_n, 0.0);
  // The stands growing at the start hold the N of their biomass at the
  // plant's fraction at maturity from the first day, as a planted stand
  // does from its planting: HRU 3 900 kg/ha of WHTW x 0.014, HRU 4 2000 and
  // HRU 7 1800 kg/ha of PGRS x 0.0145, HRU 6 1500 kg/ha of LAWN x 0.014:
  // 12.6 + 29 + 26.1 + 21 = 88.7 kg/ha.
  EXPECT_NEAR(starting_plant_n, 88.7, 1.0e-3);
}

TEST_F(LandNutrientBalance, EveryHruDayOfTheCarbonModelSetBalances) {
  run_example("carbon-model");
  ASSERT_NE(carbon_model_flag, 0);
  expect_balances();
  EXPECT_GT(yield_n_total, 0.0);
  EXPECT_GT(burnt_n, 0.0);
}

// Heavy loads of organic N onto the soil, with the soil's own cycling and
// with the carbon model (which keeps its humus N as a share of the soil
// mass and rewrites the stable humic N from it): septic systems on HRU 7
// with 8000 m3 of effluent a day, 10 m3 a day per ha of its 799.5 ha, and
// three tenths of the inflow of reach 1 spread over subbasin 1 (HRUs 1 and
// 2). Each day the effluent brings 18 mg/L x 8000 m3 x 1000 L/m3 / 1e6 mg/kg
// / 799.5 ha = 0.1801 kg/ha of organic N, half of it to the stable humic N.
struct HeavyLoad {
  const char* name;
  const char* variant;
  bool septic;  // else spread from reach 1
};
void PrintTo(const HeavyLoad& load, std::ostream* os) { *os << load.name; }

class LandNutrientBalanceUnderHeavyLoads : public LandNutrientBalance,
                                           public ::testing::WithParamInterface<HeavyLoad> {};

TEST_P(LandNutrientBalanceUnderHeavyLoads, EveryHruDayBalances) {
  const HeavyLoad& c = GetParam();
  run_example(c.variant, [&] {
    if (c.septic) {
      // The flow of record 1 (conventional systems), columns 5-12.
      edit_input("septic.db", "\n       0.800   0.000 180.000", "\n    8000.000   0.000 180.000");
    } else {
      // The spread fraction of the route command, columns 41-46.
      edit_input("brenlow.cfg", " route         2     6     1     5\n",
                 " route         2     6     1     5         0.3\n");
    }
  });
  expect_balances();
  if (c.septic) {
    // 1095 days of 0.1801 kg/ha.
    EXPECT_NEAR(effluent_org_n, 197.2, 0.1);
    EXPECT_DOUBLE_EQ(spread_n_total, 0.0);
  } else {
    // A few kg of N a year on each of the two HRUs at least.
    EXPECT_GT(spread_n_total, 2.0 * 3.0 * 2.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Loads, LandNutrientBalanceUnderHeavyLoads,
    ::testing::Values(HeavyLoad{"SepticSoilCycling", "", true},
                      HeavyLoad{"SepticCarbonModel", "carbon-model", true},
                      HeavyLoad{"SpreadFromReach1SoilCycling", "", false},
                      HeavyLoad{"SpreadFromReach1CarbonModel", "carbon-model", false}),
    [](const ::testing::TestParamInfo<HeavyLoad>& load) { return std::string(load.param.name); });

TEST_F(LandNutrientBalance, EveryHruDayOfTheGeneratedWeatherSetBalances) {
  run_example("generated-weather");
  expect_balances();
}

TEST_F(LandNutrientBalance, EveryHruDayOfTheHourlyGreenAmptSetBalances) {
  run_example("hourly");
  expect_balances();
}

}  // namespace
}  // namespace molv
