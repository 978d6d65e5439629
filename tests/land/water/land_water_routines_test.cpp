// The water routines of the land phase on the state of one small HRU: the
// soil profile, cracks and saturation excess, canopy and snow (with
// elevation bands), the surface runoff lag and irrigation runoff,
// Green-Ampt, evaporation, the operation walks of the HRU day, the
// aggregation into the storage location with the unit hydrograph, the
// watershed day sums and the year-start resets. Every routine that moves
// water is checked for its balance.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "land/water/canopy_snow.hpp"
#include "land/water/evapotranspiration.hpp"
#include "land/water/green_ampt.hpp"
#include "land/water/hru_day.hpp"
#include "land/water/hru_period_sums.hpp"
#include "land/water/soil_water.hpp"
#include "land/water/subbasin_aggregation.hpp"
#include "land/water/surface_runoff.hpp"
#include "simulation/daily_resets.hpp"
#include "state/basin_sum_slot.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "tests/land_hru_fixture.hpp"

namespace molv {
namespace {

using testing::profile_water;

class LandWaterRoutines : public testing::LandHru {
 protected:
  // The soil routing's water balance of one call.
  void expect_profile_balance(float inflow) {
    EXPECT_NEAR(profile_water() - start_,
                inflow - hru_perc_mm(1) - hru_latq_mm(1) - day_tile_q_mm - day_sat_excess_up_mm,
                1.0e-4f);
  }
  void route(float infiltration) {
    start_ = profile_water();
    hru_perc_mm(1) = hru_latq_mm(1) = 0.0f;
    day_tile_q_mm = day_sat_excess_up_mm = 0.0f;
    day_infiltration_mm = infiltration;
    percolate_soil_profile();
  }
  float start_ = 0.0f;
};

// The HRU values of the day are kept once, for the HRU being simulated: the
// start of its day clears what the HRU before it left, and takes the plant
// growth factors back to no stress.
TEST_F(LandWaterRoutines, HruDayStartClearsTheValuesThePreviousHruLeft) {
  HruDayValue<float>* cleared[] = {&hru_surq_gen_mm,   &hru_latq_mm,        &hru_perc_mm,
                                   &hru_sed_yield_t,   &hru_sed_clay_t,     &hru_surq_no3_kg_ha,
                                   &hru_gw_solp_kg_ha, &hru_n_uptake_kg_ha, &hru_runoff_do_mg_l};
  HruDayValue<float>* relieved[] = {&hru_temp_stress_factor, &hru_n_stress_factor, &hru_p_stress,
                                    &hru_aeration_stress};
  for (HruDayValue<float>* v : cleared) v->set(7.0f);
  for (HruDayValue<float>* v : relieved) v->set(0.25f);
  reset_hru_daily_state();
  for (HruDayValue<float>* v : cleared) EXPECT_EQ((*v)(cur_hru), 0.0f);
  for (HruDayValue<float>* v : relieved) EXPECT_EQ((*v)(cur_hru), 1.0f);
}

TEST_F(LandWaterRoutines, SoilProfileRoutingBalances) {
  struct Case {
    float infiltration;
    float layer1_temp;
    float irrigation;
  };
  const Case cases[] = {{0.0f, 10.0f, 0.0f},    // at field capacity nothing moves
                        {30.0f, 10.0f, 0.0f},   // drains laterally and downward
                        {150.0f, 10.0f, 5.0f},  // beyond saturation of the top layer
                        {15.0f, -1.0f, 0.0f}};  // frozen top layer keeps the water
  for (const Case& c : cases) {
    SetUp();
    sol_tmp_c(1, 1) = c.layer1_temp;
    hru_irr_mm(1) = c.irrigation;
    route(c.infiltration);
    expect_profile_balance(c.infiltration + c.irrigation);
    EXPECT_EQ(hru_sw_mm(1), profile_water());
    if (c.infiltration == 0.0f) {
      EXPECT_EQ(hru_perc_mm(1) + hru_latq_mm(1), 0.0f);
    }
    if (c.layer1_temp < 0.0f) {
      EXPECT_EQ(hru_perc_mm(1), 0.0f);
      EXPECT_FLOAT_EQ(sol_water_mm(1, 1), 35.0f);
    }
  }
}

TEST_F(LandWaterRoutines, CrackBypassEntersTheProfileOnce) {
  basin_crack_flow_flag = 1;
  for (int32_t j = 1; j <= 3; ++j) sol_water_mm(j, 1) = 0.5f * sol_fc_water_mm(j, 1);
  hru_sw_mm(1) = profile_water();
  compute_soil_crack_volume();
  ASSERT_GT(day_crack_volume_mm, 0.0f);
  route(10.0f);
  EXPECT_GT(day_crack_bypass_mm, 0.0f);
  expect_profile_balance(10.0f);
}

TEST_F(LandWaterRoutines, SaturationExcessFromBelowJoinsTheSurfaceRunoff) {
  // A saturated profile on the impervious layer (the bottom layer cannot
  // percolate) on flat ground (no lateral flow) takes 20 mm: the top two
  // layers drain into the bottom one, which sends its excess back up, and
  // all 20 mm leave at the surface. The profile stays saturated.
  for (int32_t j = 1; j <= 3; ++j) sol_water_mm(j, 1) = sol_sat_water_mm(j, 1);
  hru_sw_mm(1) = profile_water();
  hru_impervious_depth_mm(1) = 1000.0f;
  hru_slope(1) = 0.0f;
  hru_surq_gen_mm(1) = 1.0f;
  hru_surf_lag_store(1, 1) = 0.0f;
  route(20.0f);
  EXPECT_NEAR(hru_surq_gen_mm(1), 21.0f, 1.0e-3f);
  EXPECT_NEAR(hru_surf_lag_store(1, 1), 20.0f, 1.0e-3f);
  EXPECT_NEAR(sol_water_mm(1, 1), 40.0f, 1.0e-3f);
  EXPECT_FLOAT_EQ(sol_water_mm(2, 1), 90.0f);
  EXPECT_FLOAT_EQ(sol_water_mm(3, 1), 140.0f);
  EXPECT_FLOAT_EQ(hru_sw_mm(1), profile_water());
  EXPECT_EQ(hru_perc_mm(1), 0.0f);
  EXPECT_EQ(hru_latq_mm(1), 0.0f);
}

TEST_F(LandWaterRoutines, CanopyIntakeLeavesEveryFormOfTheDaysWater) {
  sched_plant_id(1, 1, 1) = 1;
  hru_rotation_year(1) = 1;
  hru_crop_index(1) = 1;
  plant_db_max_lai(1) = 4.0f;
  hru_lai(1) = 4.0f;
  hru_canopy_water_max_mm(1) = 2.0f;

  // Daily rain: 5 mm, room for 1.5 mm on the canopy.
  hru_canopy_water_mm(1) = 0.5f;
  day_precip_eff_mm = 5.0f;
  compute_canopy_interception();
  EXPECT_FLOAT_EQ(day_precip_eff_mm, 3.5f);
  EXPECT_FLOAT_EQ(hru_canopy_water_mm(1), 2.0f);

  // Sub-daily rain: the steps, the hours and the day's depth lose the intake.
  rain_runoff_routing_option = 2;
  steps_per_day = 24;
  subdaily_step_min = 60;
  hru_canopy_water_mm(1) = 0.5f;
  day_subdaily_precip_mm.fill(0.0f);
  day_hourly_precip_mm.fill(0.0f);
  day_subdaily_precip_mm(2) = 1.0f;
  day_subdaily_precip_mm(3) = 4.0f;
  day_hourly_precip_mm(1) = 1.0f;
  day_hourly_precip_mm(2) = 4.0f;
  day_precip_eff_mm = 5.0f;
  compute_canopy_interception();
  EXPECT_FLOAT_EQ(day_precip_eff_mm, 3.5f);
  EXPECT_FLOAT_EQ(day_subdaily_precip_mm(2) + day_subdaily_precip_mm(3), 3.5f);
  EXPECT_FLOAT_EQ(day_hourly_precip_mm(1) + day_hourly_precip_mm(2), 3.5f);

  // Elevation bands: the snow step sets the day's water from the bands, so
  // the bands give up the intake in proportion.
  rain_runoff_routing_option = 0;
  steps_per_day = 0;
  sub_band_elev_m(1, 1) = 300.0f;
  sub_band_elev_m(2, 1) = 500.0f;
  sub_band_fraction(1, 1) = 0.5f;
  sub_band_fraction(2, 1) = 0.5f;
  hru_band_precip_mm(1, 1) = 4.0f;
  hru_band_precip_mm(2, 1) = 6.0f;
  hru_band_tavg_c(1, 1) = hru_band_tavg_c(2, 1) = 10.0f;
  hru_band_tmax(1, 1) = hru_band_tmax(2, 1) = 15.0f;
  hru_canopy_water_mm(1) = 0.0f;
  day_precip_eff_mm = 5.0f;
  compute_canopy_interception();
  simulate_snowpack();
  EXPECT_FLOAT_EQ(hru_canopy_water_mm(1), 2.0f);
  EXPECT_FLOAT_EQ(day_precip_eff_mm, 3.0f);
  EXPECT_FLOAT_EQ(hru_band_precip_mm(1, 1) / hru_band_precip_mm(2, 1), 4.0f / 6.0f);
}

TEST_F(LandWaterRoutines, BandSumsAreMeansOverTheSharesUsed) {
  // Two bands cover 0.6 of the subbasin; the third share is negative and
  // ends the list. Band 1 is cold and snows, band 2 melts its pack.
  sub_band_elev_m(1, 1) = 300.0f;
  sub_band_fraction(1, 1) = 0.3f;
  sub_band_fraction(2, 1) = 0.3f;
  sub_band_fraction(3, 1) = -1.0f;
  hru_band_precip_mm(1, 1) = 10.0f;
  hru_band_precip_mm(2, 1) = 10.0f;
  hru_band_tavg_c(1, 1) = -5.0f;
  hru_band_tmax(1, 1) = -1.0f;
  hru_band_tavg_c(2, 1) = 5.0f;
  hru_band_tmax(2, 1) = 10.0f;
  hru_band_snow_mm(1, 1) = 0.0f;
  hru_band_snow_mm(2, 1) = 30.0f;
  hru_band_snow_mm(3, 1) = 7.0f;  // beyond the list: untouched
  hru_snow_mm(1) = 15.0f;         // the mean of the bands used
  day_precip_eff_mm = 10.0f;
  simulate_snowpack();
  EXPECT_FLOAT_EQ(day_snowfall_mm, 5.0f);
  ASSERT_GT(day_snowmelt_mm, 0.0f);
  EXPECT_FLOAT_EQ(day_precip_eff_mm, 10.0f - 5.0f + day_snowmelt_mm);
  EXPECT_FLOAT_EQ(hru_snow_mm(1), 15.0f + day_snowfall_mm - day_snowmelt_mm);
  EXPECT_FLOAT_EQ(hru_snow_mm(1), 0.5f * (hru_band_snow_mm(1, 1) + hru_band_snow_mm(2, 1)));
  EXPECT_EQ(hru_band_snow_mm(3, 1), 7.0f);
}

TEST_F(LandWaterRoutines, SnowWithoutBandsBalances) {
  struct Case {
    float tavg, tmax, snow, precip;
  };
  const Case cases[] = {
      {-3.0f, 2.0f, 10.0f, 8.0f}, {-3.0f, -1.0f, 0.0f, 8.0f}, {6.0f, 12.0f, 20.0f, 3.0f}};
  for (const Case& c : cases) {
    hru_tavg_c(1) = c.tavg;
    hru_tmax(1) = c.tmax;
    hru_snow_mm(1) = c.snow;
    day_precip_eff_mm = c.precip;
    day_snowfall_mm = day_snowmelt_mm = 0.0f;
    simulate_snowpack();
    EXPECT_NEAR(hru_snow_mm(1) - c.snow + day_precip_eff_mm, c.precip, 1.0e-5f) << c.tavg;
    EXPECT_FLOAT_EQ(hru_snow_mm(1), c.snow + day_snowfall_mm - day_snowmelt_mm);
  }
}

TEST_F(LandWaterRoutines, IrrigationRunoffReachesTheChannelInBothRoutings) {
  for (const int32_t option : {0, 3}) {
    SetUp();
    rain_runoff_routing_option = option;
    steps_per_day = option == 3 ? 24 : 0;
    subdaily_step_min = option == 3 ? 60 : 0;
    day_precip_eff_mm = 0.0f;
    day_hourly_surq_mm.fill(0.0f);
    hru_irr_runoff_mm(1) = 2.4f;
    hru_surq_gen_mm(1) = 0.0f;
    simulate_surface_hydrology();
    EXPECT_EQ(hru_irr_runoff_mm(1), 0.0f);
    EXPECT_FLOAT_EQ(hru_surq_gen_mm(1), 2.4f);
    // A daily release fraction of 1 empties the lag store (to its floor);
    // hour by hour the store gives up a 24th of itself each hour.
    if (option == 0) {
      EXPECT_NEAR(day_surq_mm, 2.4f, 1.0e-4f);
    } else {
      EXPECT_GT(day_surq_mm, 0.5f);
    }
    EXPECT_NEAR(day_surq_mm + hru_surf_lag_store(1, 1), 2.4f, 3.0e-5f);
  }
}

TEST_F(LandWaterRoutines, SurfaceLagKeepsWhatItDoesNotRelease) {
  hru_surq_lag_frac(1) = 0.3f;
  hru_surf_lag_store(1, 1) = 5.0f;
  hru_surq_gen_mm(1) = 10.0f;
  lag_surface_runoff();
  EXPECT_FLOAT_EQ(day_surq_mm, 4.5f);
  EXPECT_FLOAT_EQ(day_surq_mm + hru_surf_lag_store(1, 1), 15.0f);
  rain_runoff_routing_option = 3;
  day_hourly_surq_mm.fill(0.0f);
  day_hourly_surq_mm(5) = 10.0f;
  hru_surf_lag_store(1, 1) = 5.0f;
  lag_surface_runoff();
  float hours = 0.0f;
  for (int32_t k = 1; k <= 24; ++k) hours += day_hourly_surq_mm(k);
  EXPECT_FLOAT_EQ(day_surq_mm, hours);
  EXPECT_NEAR(day_surq_mm + hru_surf_lag_store(1, 1), 15.0f, 1.0e-4f);
}

TEST_F(LandWaterRoutines, GreenAmptRunoffAndInfiltrationMakeUpTheRain) {
  // 24 hourly steps of 0.1 mm with a storm of 15, 20, 18, 16 and 3 mm in
  // hours 8 to 12. Ke = 56.82 x 10^0.286 / (1 + 0.051 exp(0.062 x 85)) - 2
  // = 8.057012 mm/h; the front's suction term is (1 - 100 / 150) x 0.45 x
  // 0.95 x 100 = 14.25 mm. The storm ponds in hours 9 to 11; every other
  // step infiltrates whole.
  rain_runoff_routing_option = 3;
  steps_per_day = 24;
  subdaily_step_min = 60;
  day_subdaily_precip_mm.fill(0.0f);
  const float storm[] = {15.0f, 20.0f, 18.0f, 16.0f, 3.0f};
  for (int32_t step = 1; step <= 24; ++step)
    day_subdaily_precip_mm(step + 1) = (step >= 8 && step <= 12) ? storm[step - 8] : 0.1f;
  hru_daily_cn(1) = 85.0f;
  sol_porosity(1, 1) = 0.45f;
  hru_ga_suction_mm(1) = 100.0f;
  hru_sw_mm(1) = 100.0f;
  hru_surq_gen_mm(1) = 0.0f;
  day_hourly_surq_mm.fill(0.0f);
  hru_ga_carry_flag(1) = 0;
  compute_green_ampt_runoff();
  // Infiltration of each ponded step, worked by substitution to 0.001 mm.
  struct Step {
    int32_t hour;
    float infiltration_mm;
  };
  const Step ponded[] = {{9, 13.290030f}, {10, 11.388191f}, {11, 10.579599f}};
  float total = 0.0f;
  for (int32_t hour = 1; hour <= 24; ++hour) {
    const float rain = day_subdaily_precip_mm(hour + 1);
    float infiltration = rain;
    for (const Step& p : ponded)
      if (p.hour == hour) infiltration = p.infiltration_mm;
    EXPECT_NEAR(day_hourly_surq_mm(hour) + infiltration, rain, 1.0e-4f) << "hour " << hour;
    total += day_hourly_surq_mm(hour);
  }
  EXPECT_NEAR(day_hourly_surq_mm(9), 6.709970f, 1.0e-4f);
  EXPECT_NEAR(hru_surq_gen_mm(1), 6.709970f + 6.611809f + 5.420401f, 3.0e-4f);
  EXPECT_NEAR(total, hru_surq_gen_mm(1), 1.0e-4f);
  // More than 12 mm: the next rain day starts from the rate at the start of
  // the last step, 8.057012 x (1 + 14.25 / 55.0578), the 73.8 mm of the
  // first 23 hours less their runoff having infiltrated.
  EXPECT_EQ(hru_ga_carry_flag(1), 1);
  EXPECT_NEAR(hru_ga_carry_rate_mmh(1), 10.142318f, 1.0e-4f);
}

TEST_F(LandWaterRoutines, EvaporationTakesCanopySnowAndSoilWater) {
  basin_pet_method = 0;
  hru_lai(1) = 1.0f;
  hru_soil_cover_kg_ha(1) = 500.0f;
  // 2 mm on the canopy and a PET of 1.5 mm: only the canopy evaporates.
  hru_canopy_water_mm(1) = 2.0f;
  day_pet_mm = 1.5f;
  compute_actual_evapotranspiration();
  EXPECT_FLOAT_EQ(day_canopy_evap_mm, 1.5f);
  EXPECT_FLOAT_EQ(hru_canopy_water_mm(1), 0.5f);
  EXPECT_EQ(day_soil_evap_mm, 0.0f);
  // A warm pack sublimates before the soil evaporates; the water lost from
  // canopy, snow and soil is the evaporation of the day.
  hru_canopy_water_mm(1) = 0.3f;
  hru_snow_mm(1) = 0.2f;
  day_pet_mm = 5.0f;
  day_sublimation_mm = day_soil_evap_mm = day_canopy_evap_mm = 0.0f;
  const float before = profile_water() + hru_snow_mm(1) + hru_canopy_water_mm(1);
  compute_actual_evapotranspiration();
  EXPECT_FLOAT_EQ(hru_snow_mm(1), 0.0f);
  EXPECT_FLOAT_EQ(day_sublimation_mm, 0.2f);
  EXPECT_GT(day_soil_evap_mm, day_sublimation_mm);
  const float after = profile_water() + hru_snow_mm(1) + hru_canopy_water_mm(1);
  EXPECT_NEAR(before - after, day_canopy_evap_mm + day_soil_evap_mm, 1.0e-6f * before + 1.0e-5f);
  EXPECT_FLOAT_EQ(hru_sw_mm(1), profile_water());
}

// Albedo, soil temperature, Penman-Monteith evapotranspiration and soil
// evaporation give the same result whether the values they keep were made
// from today's inputs, from the last case's or not made at all: a changed
// bulk density, layer depth, soil cover, canopy height or air temperature is
// seen.
TEST_F(LandWaterRoutines, KeptDerivedValuesFollowTheirInputs) {
  basin_pet_method = 1;
  hru_lai(1) = 1.0f;
  hru_solar(1) = 20.0f;
  hru_solar_max_mj_m2(1) = 30.0f;
  hru_rel_humidity(1) = 0.5f;
  hru_wind(1) = 2.0f;
  sub_elevation_m(1) = 300.0f;
  sub_co2_ppm(1) = 330.0f;
  hru_growing_flag(1) = 1;
  hru_rotation_year(1) = 1;
  hru_crop_index(1) = 1;
  sched_plant_id(1, 1, 1) = 1;
  plant_db_max_conductance(1) = 0.006f;
  plant_db_conductance_decline(1) = 0.2f;
  struct Case {
    float bd;
    float top_depth_mm;
    float cover_kg_ha;
    float canopy_height_m;
    float tavg_c;
  };
  const Case cases[] = {{1.3f, 100.0f, 500.0f, 0.5f, 10.0f},  {1.6f, 100.0f, 500.0f, 0.5f, 10.0f},
                        {1.6f, 150.0f, 500.0f, 0.5f, 10.0f},  {1.6f, 150.0f, 2000.0f, 0.5f, 10.0f},
                        {1.6f, 150.0f, 2000.0f, 1.5f, 10.0f}, {1.6f, 150.0f, 2000.0f, 2.5f, 18.0f},
                        {1.3f, 100.0f, 500.0f, 0.5f, 10.0f}};
  const auto day = [](const Case& c) {
    hru_profile_bd(1) = c.bd;
    sol_depth_mm(1, 1) = c.top_depth_mm;
    hru_soil_cover_kg_ha(1) = c.cover_kg_ha;
    hru_canopy_height_m(1) = c.canopy_height_m;
    hru_tavg_c(1) = c.tavg_c;
    for (int32_t j = 1; j <= 3; ++j) {
      sol_tmp_c(j, 1) = 10.0f;
      sol_water_mm(j, 1) = sol_fc_water_mm(j, 1);
    }
    hru_sw_mm(1) = profile_water();
    hru_snow_mm(1) = 0.0f;
    hru_canopy_water_mm(1) = 0.0f;
    day_sublimation_mm = 0.0f;
    compute_albedo();
    compute_soil_temperature();
    compute_potential_evapotranspiration();
    compute_actual_evapotranspiration();
    return std::array<float, 9>{day_albedo,         sol_tmp_c(1, 1),    sol_tmp_c(2, 1),
                                sol_tmp_c(3, 1),    day_pet_mm,         day_soil_evap_mm,
                                sol_water_mm(1, 1), sol_water_mm(2, 1), day_max_transp_mm};
  };
  for (const Case& c : cases) {
    const std::array<float, 9> kept = day(c);
    hru_soil_damping_terms.fill(0.0f);
    sol_evap_depth_terms.fill(0.0f);
    hru_canopy_roughness_terms.fill(0.0f);
    day_air_terms.fill(0.0f);
    day_cover_factor = 0.0f;
    wind_profile_term = 0.0f;
    EXPECT_EQ(kept, day(c)) << c.bd << " " << c.top_depth_mm << " " << c.cover_kg_ha << " "
                            << c.canopy_height_m << " " << c.tavg_c;
    EXPECT_GT(day_max_transp_mm, 0.0f);
  }
}

int32_t fake_applied = 0;
void fake_fertilizer_advancing() {
  ++fake_applied;
  ++hru_fert_op_counter(1);
}
void fake_fertilizer_stuck() { ++fake_applied; }

TEST_F(LandWaterRoutines, OperationWalksEndAtTheYearsLastOperation) {
  hru_rotation_year(1) = 1;
  for (int32_t k = 1; k <= max_ops_per_kind_year; ++k) {
    sched_fert_day(1, k, 1) = cur_day;
    sched_fert_hu_frac(1, k, 1) = 0.0f;
  }
  hru_heat_unit_frac(1) = 0.9f;
  hru_growing_flag(1) = 1;
  hru_fert_op_counter(1) = 1;
  fake_applied = 0;
  run_dated_then_heat_unit_operations(sched_fert_day, sched_fert_hu_frac, hru_fert_op_counter,
                                      false, fake_fertilizer_advancing);
  EXPECT_EQ(fake_applied, max_ops_per_kind_year);
  EXPECT_EQ(hru_fert_op_counter(1), max_ops_per_kind_year + 1);
  // An operation that does not advance its position runs once by date and
  // once by heat units, and the day goes on.
  hru_fert_op_counter(1) = 1;
  fake_applied = 0;
  run_dated_then_heat_unit_operations(sched_fert_day, sched_fert_hu_frac, hru_fert_op_counter,
                                      false, fake_fertilizer_stuck);
  EXPECT_EQ(fake_applied, 2);
  // A heat-unit trigger of 0 or less never runs a pesticide-style operation.
  for (int32_t k = 1; k <= max_ops_per_kind_year; ++k) sched_fert_day(1, k, 1) = 0;
  hru_fert_op_counter(1) = 1;
  fake_applied = 0;
  run_dated_then_heat_unit_operations(sched_fert_day, sched_fert_hu_frac, hru_fert_op_counter, true,
                                      fake_fertilizer_advancing);
  EXPECT_EQ(fake_applied, 0);
  // The release/impound and automatic-irrigation positions stop at the last slot.
  hru_impound_op_counter(1) = max_ops_per_kind_year;
  sched_impound_day(1, max_ops_per_kind_year, 1) = cur_day;
  advance_impound_position();
  EXPECT_EQ(hru_impound_op_counter(1), max_ops_per_kind_year);
  hru_autoirr_op_counter(1) = max_ops_per_kind_year;
  sched_autoirr_day(1, max_ops_per_kind_year, 1) = cur_day;
  advance_auto_irrigation_position();
  EXPECT_EQ(hru_autoirr_op_counter(1), max_ops_per_kind_year);
}

TEST_F(LandWaterRoutines, YearStartResetsBurnsAndTheWaterTableWindows) {
  hru_burn_op_counter(1) = 2;
  hru_wtab_excess_window(4, 1) = 3.0f;
  hru_wtab_pet_window(4, 1) = 3.0f;
  cur_sim_year = 2;
  reset_annual_accumulators();
  EXPECT_EQ(hru_burn_op_counter(1), 0);
  EXPECT_EQ(hru_wtab_excess_window(4, 1), 3.0f);  // within a run the windows go on
  cur_sim_year = 1;
  reset_annual_accumulators();
  EXPECT_EQ(hru_wtab_excess_window(4, 1), 0.0f);
  EXPECT_EQ(hru_wtab_pet_window(4, 1), 0.0f);
}

TEST_F(LandWaterRoutines, WatershedDaySumsInEveryRunOutsideAForecast) {
  output_skip_years = 0;
  cur_sim_year = 1;
  hru_watershed_fraction(1) = 0.5f;
  hru_precip(1) = 10.0f;
  for (const int32_t run : {1, 2}) {
    basin_day_sums.fill(0.0f);
    cur_run = run;
    forecast_active_flag = 0;
    accumulate_hru_outputs();
    EXPECT_FLOAT_EQ(basin_day_sums(basin_slot::precip_mm), 5.0f) << "run " << run;
  }
  basin_day_sums.fill(0.0f);
  forecast_active_flag = 1;
  accumulate_hru_outputs();
  EXPECT_EQ(basin_day_sums(basin_slot::precip_mm), 0.0f);
  EXPECT_FLOAT_EQ(basin_fcst_wb_sums(1), 5.0f);
}

class SubbasinAggregation : public LandWaterRoutines {
 protected:
  void SetUp() override {
    LandWaterRoutines::SetUp();
    basin_area_ha = 1000.0f;
    sub_watershed_fraction(1) = 0.1f;  // 100 ha
    sub_num_hrus(1) = 2;
    hru_subbasin(2) = 1;
    hru_area_ha(1) = 60.0f;
    hru_area_ha(2) = 40.0f;
    hru_watershed_fraction(1) = 0.06f;
    hru_watershed_fraction(2) = 0.04f;
    hru_area_frac(1) = 0.6f;
    hru_area_frac(2) = 0.4f;
    sub_land_watershed_fraction(1) = 0.06f;  // HRU 2 is open water
    cur_cmd_inum1 = 1;
    cur_cmd_ic = 1;
    print_code = 0;
    output_skip_years = 5;
    cur_sim_year = 1;
  }
  void run_day(float wyld1, float wyld2) {
    const float wyld[] = {wyld1, wyld2};
    for (int32_t i = 1; i <= 2; ++i) {
      cur_hru = i;
      cur_hru_in_subbasin = i;
      hru_wyld_mm(i) = wyld[i - 1];
      aggregate_hrus_into_subbasin();
    }
  }
};

TEST_F(SubbasinAggregation, LocationWaterIsTheSumOfTheHruYieldVolumes) {
  run_day(10.0f, 0.0f);
  EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_m3, 1), 10.0f * 60.0f * 10.0f);
  EXPECT_FLOAT_EQ(sub_day_wyld_mm(1), 10.0f);  // the land part's depth
  EXPECT_FLOAT_EQ(hyd_storage_running_sum(hyd_sum::water_m3, 1), 6000.0f);
  // The HRU's inputs for the next day are cleared.
  EXPECT_EQ(hru_runon_mm(1), 0.0f);
}

TEST_F(SubbasinAggregation, UnitHydrographCarriesLateRunoffOverSeveralDays) {
  rain_runoff_routing_option = 3;
  sub_uh_ordinate_count(1) = 30;
  for (int32_t j = 1; j <= 30; ++j) sub_uh_ordinates(1, j) = 1.0f / 30.0f;
  float total = 0.0f;
  float hourly_water = 0.0f;
  float daily_water = 0.0f;
  for (int32_t day = 1; day <= 3; ++day) {
    for (int32_t s = 1; s <= 24; ++s) sub_hourly_surq_mm(1, s) = sub_hourly_temp_c(1, s) = 0.0f;
    sub_day_wyld_mm.fill(0.0f);
    day_hourly_surq_mm.fill(0.0f);
    // 3 mm of runoff from HRU 1 in the last hour of day 1: over the
    // subbasin 1.8 mm, spread over 30 hours from hour 24 on.
    if (day == 1) day_hourly_surq_mm(24) = 3.0f;
    day_surq_mm = day == 1 ? 3.0f : 0.0f;
    cur_hru = 1;
    cur_hru_in_subbasin = 1;
    hru_wyld_mm(1) = day_surq_mm;
    aggregate_hrus_into_subbasin();
    day_hourly_surq_mm.fill(0.0f);
    day_surq_mm = 0.0f;
    cur_hru = 2;
    cur_hru_in_subbasin = 2;
    hru_wyld_mm(2) = 0.0f;
    aggregate_hrus_into_subbasin();
    for (int32_t hour = 1; hour <= 24; ++hour) {
      total += sub_hourly_surq_mm(1, hour);
      hourly_water += hyd_storage_hourly(hyd_slot::water_m3, 1, hour);
    }
    daily_water += hyd_storage(hyd_slot::water_m3, 1);
    if (day == 3) {
      // Hours 25 to 29 after day 1's last hour arrive on day 3.
      EXPECT_NEAR(sub_hourly_surq_mm(1, 5), 1.8f / 30.0f, 1.0e-6f);
      EXPECT_EQ(sub_hourly_surq_mm(1, 6), 0.0f);
    }
  }
  EXPECT_NEAR(total, 1.8f, 1.0e-5f);
  // The 1800 m3 of the first day's yield leave the location over the three
  // days, hour by hour and day by day alike.
  EXPECT_NEAR(daily_water, 1800.0f, 0.01f);
  EXPECT_NEAR(hourly_water, 1800.0f, 0.01f);
}

TEST(HourlyAirTemperature, CurveRenewsItsMinimumAndMaximum) {
  testing::ensure_state_allocated();
  hru_curve_tmin_c(1) = 0.0f;
  hru_curve_tmax_c(1) = 10.0f;
  hru_tmin(1) = 2.0f;
  hru_tmax(1) = 20.0f;
  EXPECT_NEAR(compute_hourly_air_temperature(3, 1), 2.0f, 1.0e-4f);
  EXPECT_FLOAT_EQ(compute_hourly_air_temperature(15, 1), 20.0f);
}

}  // namespace
}  // namespace molv
