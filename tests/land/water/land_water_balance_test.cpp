// The water balance of every land HRU-day of a whole run of the example
// watershed (daily curve-number runs and the hourly Green-Ampt set with
// crack flow): what reaches the HRU (precipitation, run-on, irrigation,
// septic effluent) equals what leaves it (evapotranspiration, surface runoff
// to the channel, transmission losses, delivered lateral and tile flow,
// percolation, pothole evaporation, water sent to another HRU's pothole) plus
// the change of its stores (canopy, snow, soil, pothole, lag stores). The
// wetland and the pond then take their share of the water yield, gain their
// rain and lose seepage, evaporation and the pond's water use; what the HRU
// yields at the end of the day is the rest. The aquifers take in
// percolation, transmission losses, returned water and the seepage of the
// pond and the wetland, and give up revap, groundwater flow, irrigation
// withdrawals and the monthly water use, with the recharge delay as a store;
// the water use takes what the water-use table asks, as far as each store
// lasts, and an HRU irrigating from the aquifers of its source subbasin
// takes from the other HRUs' aquifers what it books on them. The run also
// fills every subbasin's storage location with water and sediment. The
// example needs the tables the dimension pre-pass sizes, so each case runs
// in a process of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "control/dimension_prepass.hpp"
#include "control/model_setup.hpp"
#include "land/water/hru_day.hpp"
#include "simulation/run_period.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "tests/example_run_directory.hpp"

namespace fs = std::filesystem;

namespace molv {
namespace {

struct Stores {
  float canopy = 0.0f;
  float snow = 0.0f;
  float soil = 0.0f;
  float pothole_mm = 0.0f;
  float lag_mm = 0.0f;
  float runon = 0.0f;
  float irr = 0.0f;
  float irr_runoff = 0.0f;
  float sent_m3 = 0.0f;  // water received so far by the pothole this HRU drains to
  bool surface_runs = true;
  float shallow = 0.0f;
  float deep = 0.0f;
  float recharge = 0.0f;
  float returned = 0.0f;
  float effluent = 0.0f;
  float septic_soil = 0.0f;
  float sa_irr = 0.0f;  // withdrawals booked on the HRU's aquifers so far
  float da_irr = 0.0f;
  // At the water yield, before the wetland and the pond.
  float wyld = 0.0f;
  float wetland_m3 = 0.0f;
  float pond_m3 = 0.0f;
  // Before the monthly water use.
  float use_shallow = 0.0f;
  float use_deep = 0.0f;
  float use_pond_m3 = 0.0f;
};

// Every HRU's aquifers and the irrigation withdrawals booked on them, at the
// start of another HRU's day: its irrigation may draw on them.
struct Aquifers {
  float shallow = 0.0f;
  float deep = 0.0f;
  float booked = 0.0f;
};

struct Totals {
  double precip = 0.0;
  double residual = 0.0;
  double aquifer_residual = 0.0;
  double inflow = 0.0;
};

std::vector<Stores> day_start;
std::vector<Aquifers> others_at_start;
std::vector<Totals> totals;
int64_t checked_days = 0;
double irrigation_in_mm = 0.0;      // irrigation water that entered the HRUs
double runoff_irrigation_mm = 0.0;  // of it, the share that ran off
int64_t faults = 0;
float worst_land = 0.0f;
float worst_aquifer = 0.0f;
float worst_impoundment = 0.0f;
float worst_water_use = 0.0f;
double pond_seepage_mm = 0.0;       // pond seepage that reached the shallow aquifers
double wetland_seepage_mm = 0.0;    // wetland seepage, which leaves the HRU
double other_withdrawals_mm = 0.0;  // taken from an aquifer between its HRU's days
double water_used_mm = 0.0;         // taken from the aquifers and ponds by water use

float soil_water(int32_t h) {
  float sw = 0.0f;
  const int32_t n = std::min(hru_soil_layer_count(h), sol_water_mm.extent(1));
  for (int32_t j = 1; j <= n; ++j) sw += sol_water_mm(j, h);
  return sw;
}

float m3_to_mm(int32_t h, float m3) { return m3 / (10.0f * hru_area_ha(h)); }

int32_t pothole_target(int32_t h) {
  const int32_t j = hru_pothole_hru(h);
  return (pot_inflow_fraction(h) > 0.0f && j >= 1 && j <= num_hrus && j != h) ? j : 0;
}

void record_fault(const char* what, int32_t h, float residual, float scale) {
  if (faults < 10)
    std::fprintf(stderr, "%s: year %d day %d HRU %d residual %g (scale %g)\n", what,
                 static_cast<int>(cur_year), static_cast<int>(cur_day), static_cast<int>(h),
                 static_cast<double>(residual), static_cast<double>(scale));
  ++faults;
}

// The water-use table's depth over the HRU of this month's daily use, 10^4 m3.
float table_use_mm(int32_t h, float use_1e4_m3) {
  return use_1e4_m3 * 1.0e4f / (10.0f * hru_area_ha(h));
}

void watch_day(int32_t h, HruDayPoint point) {
  Stores& s = day_start[static_cast<std::size_t>(h)];
  switch (point) {
    case HruDayPoint::start: {
      for (int32_t i = 1; i <= num_hrus; ++i)
        others_at_start[static_cast<std::size_t>(i)] = {gw_shallow_mm(i), gw_deep_mm(i),
                                                        hru_sa_irr_mm(i) + hru_da_irr_mm(i)};
      s = Stores{};
      s.canopy = hru_canopy_water_mm(h);
      s.snow = hru_snow_mm(h);
      s.soil = soil_water(h);
      s.pothole_mm = hru_pothole_hru(h) == h ? m3_to_mm(h, pot_volume_m3(h)) : 0.0f;
      s.lag_mm =
          hru_surf_lag_store(1, h) + hru_lateral_lag_store(1, h) + hru_lateral_lag_store(3, h);
      s.runon = hru_runon_mm(h);
      s.irr = hru_irr_mm(h);
      s.irr_runoff = hru_irr_runoff_mm(h);
      const int32_t j = pothole_target(h);
      s.sent_m3 = j > 0 ? pot_water_in_m3(j) : 0.0f;
      s.surface_runs = pot_volume_m3(h) < 0.001f && current_impound_state(h) == 1;
      s.shallow = gw_shallow_mm(h);
      s.deep = gw_deep_mm(h);
      s.recharge = hru_gw_rchg_mm(h);
      s.returned = hru_aquifer_return_mm(h);
      s.sa_irr = hru_sa_irr_mm(h);
      s.da_irr = hru_da_irr_mm(h);
      break;
    }
    case HruDayPoint::before_septic:
      s.septic_soil = soil_water(h);
      break;
    case HruDayPoint::after_septic:
      s.effluent += soil_water(h) - s.septic_soil;
      break;
    case HruDayPoint::yield: {
      const int32_t j = pothole_target(h);
      const float sent = j > 0 ? m3_to_mm(h, pot_water_in_m3(j) - s.sent_m3) : 0.0f;
      const float in = hru_precip(h) + (s.surface_runs ? s.runon : 0.0f) + s.irr +
                       (s.irr_runoff - hru_irr_runoff_mm(h)) + s.effluent;
      const float pothole = hru_pothole_hru(h) == h ? m3_to_mm(h, pot_volume_m3(h)) : 0.0f;
      const float lag =
          hru_surf_lag_store(1, h) + hru_lateral_lag_store(1, h) + hru_lateral_lag_store(3, h);
      const float out = day_et_mm + (hru_canopy_water_mm(h) - s.canopy) +
                        (hru_snow_mm(h) - s.snow) + (soil_water(h) - s.soil) +
                        (pothole - s.pothole_mm) + (lag - s.lag_mm) + day_surq_mm + day_tloss_mm +
                        hru_latq_mm(h) + day_tile_q_mm + hru_perc_mm(h) + day_pot_evap_mm + sent;
      const float largest =
          std::max({s.soil, soil_water(h), s.snow, s.pothole_mm, pothole, s.lag_mm, lag, in});
      const float residual = in - out;
      if (std::fabs(residual) > 1.0e-6f * largest + 1.0e-5f) {
        record_fault("land", h, residual, largest);
      }
      worst_land = std::max(worst_land, std::fabs(residual));

      s.wyld = hru_wyld_mm(h);
      s.wetland_m3 = wet_volume_m3(h);
      s.pond_m3 = pnd_volume_m3(h);

      irrigation_in_mm += static_cast<double>(s.irr + (s.irr_runoff - hru_irr_runoff_mm(h)));
      runoff_irrigation_mm += static_cast<double>(s.irr_runoff - hru_irr_runoff_mm(h));
      Totals& t = totals[static_cast<std::size_t>(h)];
      t.precip += static_cast<double>(hru_precip(h));
      t.inflow += static_cast<double>(in);
      t.residual += static_cast<double>(residual);
      ++checked_days;
      break;
    }
    case HruDayPoint::before_water_use:
      s.use_shallow = gw_shallow_mm(h);
      s.use_deep = gw_deep_mm(h);
      s.use_pond_m3 = pnd_volume_m3(h);
      break;
    default:  // the points of the nutrient routines
      break;
    case HruDayPoint::end: {
      const float m3_per_mm = 10.0f * hru_area_ha(h);
      Totals& t = totals[static_cast<std::size_t>(h)];

      // Wetland and pond: the yield before them, with their rain, is the
      // yield after them plus their seepage, evaporation and storage gain.
      // The wetland's own surface yields nothing: its share of the drained
      // land's yield is not taken in, its rain is.
      const float wetland_surface_m3 =
          wet_drain_frac(h) > 0.0f ? wet_drain_frac(h) * m3_per_mm * s.wyld - day_wet_in_m3 : 0.0f;
      const float impoundment_in = s.wyld * m3_per_mm + day_wet_precip_m3 + day_pnd_precip_m3;
      const float impoundment_out = hru_wyld_mm(h) * m3_per_mm + day_wet_seep_m3 + day_wet_evap_m3 +
                                    day_pnd_seep_m3 + day_pnd_evap_m3 +
                                    (wet_volume_m3(h) - s.wetland_m3) +
                                    (s.use_pond_m3 - s.pond_m3) + wetland_surface_m3;
      const float impoundment_residual = (impoundment_in - impoundment_out) / m3_per_mm;
      const float impoundment_scale =
          std::max({s.wetland_m3, wet_volume_m3(h), s.pond_m3, s.use_pond_m3, impoundment_in}) /
          m3_per_mm;
      if (std::fabs(impoundment_residual) > 2.0e-6f * impoundment_scale + 1.0e-5f)
        record_fault("wetland and pond", h, impoundment_residual, impoundment_scale);
      worst_impoundment = std::max(worst_impoundment, std::fabs(impoundment_residual));
      t.residual += static_cast<double>(impoundment_residual);
      wetland_seepage_mm += static_cast<double>(day_wet_seep_m3 / m3_per_mm);

      // Monthly water use: the table's use, as far as each store lasts; a
      // negative shallow use is returned to the aquifer the next day.
      const int32_t m = cur_month;
      const float shallow_use = table_use_mm(h, hru_wuse_shallow_1e4_m3(m, h));
      const float deep_use = table_use_mm(h, hru_wuse_deep_1e4_m3(m, h));
      const float pond_use_m3 = hru_wuse_pond_1e4_m3(m, h) * 1.0e4f;
      const float use_residuals[] = {
          gw_shallow_mm(h) -
              (shallow_use > 0.0f ? std::max(0.0f, s.use_shallow - shallow_use) : s.use_shallow),
          hru_aquifer_return_mm(h) - (shallow_use < 0.0f ? -shallow_use : 0.0f),
          gw_deep_mm(h) - std::max(0.0f, s.use_deep - deep_use),
          (pnd_volume_m3(h) - std::max(0.0f, s.use_pond_m3 - pond_use_m3)) / m3_per_mm};
      for (const float r : use_residuals) {
        const float scale = std::max({s.use_shallow, s.use_deep, s.use_pond_m3 / m3_per_mm});
        if (std::fabs(r) > 1.0e-6f * scale + 1.0e-5f) record_fault("water use", h, r, scale);
        worst_water_use = std::max(worst_water_use, std::fabs(r));
      }
      water_used_mm +=
          static_cast<double>((s.use_shallow - gw_shallow_mm(h)) + (s.use_deep - gw_deep_mm(h)) +
                              (s.use_pond_m3 - pnd_volume_m3(h)) / m3_per_mm);

      // Aquifers, with the recharge on its way down as a store.
      const float d = gw_delay_factor(h);
      const float delay_store = d < 1.0f ? d / (1.0f - d) : 0.0f;
      const float change = (gw_shallow_mm(h) - s.shallow) + (gw_deep_mm(h) - s.deep) +
                           delay_store * (hru_gw_rchg_mm(h) - s.recharge);
      const float withdrawn = (hru_sa_irr_mm(h) - s.sa_irr) + (hru_da_irr_mm(h) - s.da_irr) +
                              (s.use_shallow - gw_shallow_mm(h)) + (s.use_deep - gw_deep_mm(h));
      // The pond's and the wetland's seepage recharge the shallow aquifer.
      const float gain = hru_perc_mm(h) + day_tloss_mm + s.returned + day_pnd_seep_mm +
                         day_wet_seep_mm - day_revap_mm - hru_gw_q_mm(h) - withdrawn;
      const float aquifer_residual = gain - change;
      const float aquifer_scale = std::max({gw_shallow_mm(h), gw_deep_mm(h), s.shallow, s.deep,
                                            delay_store * std::max(s.recharge, hru_gw_rchg_mm(h))});
      if (std::fabs(aquifer_residual) > 1.0e-6f * aquifer_scale + 1.0e-5f)
        record_fault("aquifer", h, aquifer_residual, aquifer_scale);
      worst_aquifer = std::max(worst_aquifer, std::fabs(aquifer_residual));
      t.aquifer_residual += static_cast<double>(aquifer_residual);
      pond_seepage_mm += static_cast<double>(day_pnd_seep_mm);

      // The other HRUs' aquifers lose what this HRU's irrigation booked on them.
      for (int32_t i = 1; i <= num_hrus; ++i) {
        if (i == h) continue;
        const Aquifers& o = others_at_start[static_cast<std::size_t>(i)];
        const float taken = (o.shallow - gw_shallow_mm(i)) + (o.deep - gw_deep_mm(i));
        const float booked = hru_sa_irr_mm(i) + hru_da_irr_mm(i) - o.booked;
        if (std::fabs(taken - booked) > 1.0e-6f * std::max(o.shallow, o.deep) + 1.0e-5f)
          record_fault("aquifer of another HRU", i, taken - booked, std::max(o.shallow, o.deep));
        other_withdrawals_mm += static_cast<double>(booked);
      }
      break;
    }
  }
}

class LandWaterBalance : public testing::ExampleRunDirectory {
 protected:
  void run_example(const std::string& variant) {
    copy_example(variant);
    count_dimensions_prepass();
    allocate_model_arrays();
    remember_allocated_dimensions();
    read_model_inputs();
    derive_model_state_and_headers();
    day_start.assign(static_cast<std::size_t>(num_hrus) + 1, Stores{});
    others_at_start.assign(static_cast<std::size_t>(num_hrus) + 1, Aquifers{});
    totals.assign(static_cast<std::size_t>(num_hrus) + 1, Totals{});
    watch_hru_days(watch_day);
    cur_run = 1;
    run_simulation_period();
    watch_hru_days(nullptr);
  }

  void expect_balances() {
    EXPECT_EQ(faults, 0) << "largest land residual " << worst_land << " mm, aquifer "
                         << worst_aquifer << " mm, wetland and pond " << worst_impoundment
                         << " mm, water use " << worst_water_use << " mm";
    EXPECT_GT(checked_days, 365 * num_hrus);
    for (int32_t h = 1; h <= num_hrus; ++h) {
      const Totals& t = totals[static_cast<std::size_t>(h)];
      if (t.precip <= 0.0) continue;
      EXPECT_LE(std::fabs(t.residual), 1.0e-4 * t.precip) << "HRU " << h;
      EXPECT_LE(std::fabs(t.aquifer_residual), 1.0e-4 * t.precip) << "HRU " << h;
    }
    // Every subbasin's location has carried water and sediment over the run.
    for (int32_t r = 1; r <= cmd_icode.extent(1) && cmd_icode(r) != command_code::end_of_list;
         ++r) {
      if (cmd_icode(r) != command_code::subbasin) continue;
      const int32_t ic = cmd_ic(r);
      EXPECT_GT(hyd_storage_running_sum(hyd_sum::water_m3, ic), 0.0f) << "location " << ic;
      EXPECT_GT(hyd_storage_running_sum(hyd_sum::sediment_t, ic), 0.0f) << "location " << ic;
    }
  }
};

TEST_F(LandWaterBalance, EveryHruDayOfTheExampleBalances) {
  run_example("");
  expect_balances();
  // The balance covers irrigation days, with a share of the water running
  // off, withdrawals from the aquifers of HRUs run before the irrigated one,
  // the seepage of the pond and the wetland and the town's and the
  // creamery's wells.
  EXPECT_GT(irrigation_in_mm, 0.0);
  EXPECT_GT(runoff_irrigation_mm, 0.0);
  EXPECT_GT(other_withdrawals_mm, 0.0);
  EXPECT_GT(pond_seepage_mm, 0.0);
  EXPECT_GT(wetland_seepage_mm, 0.0);
  EXPECT_GT(water_used_mm, 0.0);
}

TEST_F(LandWaterBalance, EveryHruDayOfTheGeneratedWeatherSetWithHargreavesBalances) {
  run_example("generated-weather");
  expect_balances();
}

TEST_F(LandWaterBalance, EveryHruDayOfTheHourlyGreenAmptSetBalances) {
  run_example("hourly");
  expect_balances();
  EXPECT_TRUE(exists("hourq.out"));
}

}  // namespace
}  // namespace molv
