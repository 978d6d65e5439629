// The water balance of every land HRU-day of a whole run of the example
// watershed (daily curve-number runs and the hourly Green-Ampt set with
// crack flow): what reaches the HRU (precipitation, run-on, irrigation,
// septic effluent) equals what leaves it (evapotranspiration, surface runoff
// to the channel, transmission losses, delivered lateral and tile flow,
// percolation, pothole evaporation, water sent to another HRU's pothole) plus
// the change of its stores (canopy, snow, soil, pothole, lag stores); and the
// aquifers take in percolation, transmission losses and returned water less
// revap and groundwater flow, with the recharge delay as a store. The run
// also fills every subbasin's storage location with water and sediment. The
// example needs the tables the dimension pre-pass sizes, so each case runs in
// a process of its own.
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
#include "tests/scratch_directory.hpp"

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
};

struct Totals {
  double precip = 0.0;
  double residual = 0.0;
  double aquifer_residual = 0.0;
  double inflow = 0.0;
};

std::vector<Stores> day_start;
std::vector<Totals> totals;
int64_t checked_days = 0;
double irrigation_in_mm = 0.0;      // irrigation water that entered the HRUs
double runoff_irrigation_mm = 0.0;  // of it, the share that ran off
int64_t faults = 0;
float worst_land = 0.0f;
float worst_aquifer = 0.0f;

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

void watch_day(int32_t h, HruDayPoint point) {
  Stores& s = day_start[static_cast<std::size_t>(h)];
  switch (point) {
    case HruDayPoint::start: {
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

      // Aquifers, with the recharge on its way down as a store.
      const float d = gw_delay_factor(h);
      const float delay_store = d < 1.0f ? d / (1.0f - d) : 0.0f;
      const float change = (gw_shallow_mm(h) - s.shallow) + (gw_deep_mm(h) - s.deep) +
                           delay_store * (hru_gw_rchg_mm(h) - s.recharge);
      const float gain = hru_perc_mm(h) + day_tloss_mm + s.returned - day_revap_mm - hru_gw_q_mm(h);
      const float aquifer_residual = gain - change;
      const float aquifer_scale = std::max({gw_shallow_mm(h), gw_deep_mm(h), s.shallow, s.deep,
                                            delay_store * std::max(s.recharge, hru_gw_rchg_mm(h))});
      if (std::fabs(aquifer_residual) > 1.0e-6f * aquifer_scale + 1.0e-5f)
        record_fault("aquifer", h, aquifer_residual, aquifer_scale);
      worst_aquifer = std::max(worst_aquifer, std::fabs(aquifer_residual));

      irrigation_in_mm += static_cast<double>(s.irr + (s.irr_runoff - hru_irr_runoff_mm(h)));
      runoff_irrigation_mm += static_cast<double>(s.irr_runoff - hru_irr_runoff_mm(h));
      Totals& t = totals[static_cast<std::size_t>(h)];
      t.precip += static_cast<double>(hru_precip(h));
      t.inflow += static_cast<double>(in);
      t.residual += static_cast<double>(residual);
      t.aquifer_residual += static_cast<double>(aquifer_residual);
      ++checked_days;
      break;
    }
    default:  // the points of the nutrient routines
      break;
  }
}

class LandWaterBalance : public testing::ScratchDirectory {
 protected:
  void run_example(const std::string& variant) {
    const fs::path examples = fs::path(MOLV_SOURCE_DIR) / "examples";
    for (const fs::path& source : {examples, examples / variant}) {
      for (const auto& entry : fs::directory_iterator(source))
        if (entry.is_regular_file())
          fs::copy_file(entry.path(), dir_ / entry.path().filename(),
                        fs::copy_options::overwrite_existing);
      if (variant.empty()) break;
    }
    count_dimensions_prepass();
    allocate_model_arrays();
    remember_allocated_dimensions();
    read_model_inputs();
    derive_model_state_and_headers();
    day_start.assign(static_cast<std::size_t>(num_hrus) + 1, Stores{});
    totals.assign(static_cast<std::size_t>(num_hrus) + 1, Totals{});
    watch_hru_days(watch_day);
    cur_run = 1;
    run_simulation_period();
    watch_hru_days(nullptr);
  }

  void expect_balances() {
    EXPECT_EQ(faults, 0) << "largest land residual " << worst_land << " mm, aquifer "
                         << worst_aquifer << " mm";
    EXPECT_GT(checked_days, 365 * num_hrus);
    for (int32_t h = 1; h <= num_hrus; ++h) {
      const Totals& t = totals[static_cast<std::size_t>(h)];
      if (t.precip <= 0.0) continue;
      EXPECT_LE(std::fabs(t.residual), 1.0e-4 * t.precip) << "HRU " << h;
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
  // The balance covers irrigation days, with a share of the water running off.
  EXPECT_GT(irrigation_in_mm, 0.0);
  EXPECT_GT(runoff_irrigation_mm, 0.0);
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
