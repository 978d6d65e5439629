// Water quality, pesticide and bacteria of the reach being routed: mixing,
// the kinetics of one day worked by hand, the hourly kinetics of a run with
// a stored-temperature setting, bacteria die-off over the travel time, and
// the pesticide of water and bed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "common/reach_rating.hpp"
#include "routing/reach_processes.hpp"
#include "routing/route_reach.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "tests/simulation_state_fixture.hpp"

namespace molv {
namespace {

constexpr int32_t reach = 1;
constexpr int32_t inflow = 2;
constexpr int32_t outflow = 3;

// Concentrations of the N and P forms, mg/L.
struct Quality8 {
  float algae, orgn, nh4, no2, no3, orgp, minp;
};

class ReachQuality : public testing::PristineState {
 protected:
  void SetUp() override {
    testing::PristineState::SetUp();
    cur_cmd_inum1 = reach;
    cur_cmd_inum2 = inflow;
    cur_cmd_ic = outflow;
    cur_cmd_real_arg = 0.0f;
    basin_wq_chla_algae_ratio = 50.0f;
    sub_first_hru(reach) = 1;
    hru_tavg_c(1) = 20.0f;  // water at 0.75 x 20 + 5 = 20 deg C: no temperature correction
    hru_day_length_h(1) = 0.0f;
    rain_runoff_routing_option = 0;
  }
};

TEST_F(ReachQuality, MixingWeighsTheStoredWaterAndTheInflow) {
  reach_start_storage_m3 = 10000.0f;
  reach_outflow_m3 = 20000.0f;
  ch_no3_mg_l(reach) = 2.0f;
  hyd_storage(hyd_slot::water_m3, inflow) = 30000.0f;
  hyd_storage(hyd_slot::no3_kg, inflow) = 150.0f;  // 5 mg/L
  hyd_storage(hyd_slot::chla_kg, inflow) = 3.0f;   // 0.1 mg/L chlorophyll-a, 2 mg/L algae
  mix_reach_quality();
  EXPECT_NEAR(ch_no3_mg_l(reach), 4.25f, 1e-5f);
  EXPECT_NEAR(ch_algae_mg_l(reach), 1.5f, 1e-5f);
  EXPECT_NEAR(ch_chla_mg_l(reach), 0.075f, 1e-6f);
}

// A day with at most 864 m3 of outflow (0.01 m3/s) or too little inflow
// mixes the inflow into the water the reach holds, under every routine; the
// kinetics leave out their reactions (organic N settling at 0.5 a day and
// CBOD decaying would show). Only an empty reach receiving no water ends the
// day without nitrate.
struct LowFlowDay {
  const char* name;
  void (*routine)();
  float stored_m3, outflow_m3, inflow_m3, inflow_no3_kg;
  float no3_mg_l, orgn_mg_l;  // expected
};

TEST_F(ReachQuality, LowFlowDayMixesWithoutReacting) {
  const LowFlowDay days[] = {
      // (2 x 10000 + 150000) / 40000; organic N 1 x 10000 / 40000
      {"mixing, 864 m3 out", mix_reach_quality, 10000.0f, 864.0f, 30000.0f, 150.0f, 4.25f, 0.25f},
      {"kinetics, 864 m3 out", simulate_reach_kinetics, 10000.0f, 864.0f, 30000.0f, 150.0f, 4.25f,
       0.25f},
      {"stored temperature, 864 m3 out", simulate_reach_kinetics_stored_temperature, 10000.0f,
       864.0f, 30000.0f, 150.0f, 4.25f, 0.25f},
      // (2 x 1000 + 0.001 x 1000) / 1000.005: a load too small for a
      // concentration of its own still enters
      {"mixing, 0.005 m3 in", mix_reach_quality, 1000.0f, 20000.0f, 0.005f, 0.001f, 2.00099f,
       0.999995f},
      {"kinetics, no inflow", simulate_reach_kinetics, 1000.0f, 0.0f, 0.0f, 0.0f, 2.0f, 1.0f},
      // an empty reach takes the inflow's 1000 / 500
      {"mixing, empty reach", mix_reach_quality, 0.0f, 0.0f, 500.0f, 1.0f, 2.0f, 0.0f},
      {"mixing, no water at all", mix_reach_quality, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {"kinetics, no water at all", simulate_reach_kinetics, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const LowFlowDay& d : days) {
    SCOPED_TRACE(d.name);
    ch_no3_mg_l(reach) = 2.0f;
    ch_orgn_mg_l(reach) = 1.0f;
    ch_cbod_mg_l(reach) = 3.0f;
    ch_orgn_settling_rate(reach) = 0.5f;
    ch_cbod_decay_rate(reach) = 0.2f;
    chan_flow_depth_m = 0.5f;
    reach_start_storage_m3 = d.stored_m3;
    reach_outflow_m3 = d.outflow_m3;
    hyd_storage(hyd_slot::water_m3, inflow) = d.inflow_m3;
    hyd_storage(hyd_slot::no3_kg, inflow) = d.inflow_no3_kg;
    d.routine();
    EXPECT_NEAR(ch_no3_mg_l(reach), d.no3_mg_l, 2e-6f * d.no3_mg_l + 1e-7f);
    EXPECT_NEAR(ch_orgn_mg_l(reach), d.orgn_mg_l, 2e-6f * d.orgn_mg_l + 1e-7f);
  }
}

// Hour by hour the same: an hour without outflow mixes its inflow into the
// water it holds and hands the mixture on.
TEST_F(ReachQuality, HourWithoutOutflowMixesAndHandsOn) {
  rain_runoff_routing_option = 3;
  ch_no3_mg_l(reach) = 2.0f;
  for (int32_t h = 1; h <= 24; ++h) reach_hr_start_storage_m3(h) = 2000.0f;
  reach_hr_start_storage_m3(1) = 1000.0f;
  hyd_storage_hourly(hyd_slot::water_m3, inflow, 1) = 1000.0f;
  hyd_storage_hourly(hyd_slot::no3_kg, inflow, 1) = 4.0f;
  for (void (*routine)() : {mix_reach_quality_hourly, simulate_reach_kinetics_hourly}) {
    ch_no3_mg_l(reach) = 2.0f;
    routine();
    // (2 x 1000 + 4000) / 2000, kept by the hours after
    EXPECT_NEAR(reach_hr_no3_mg_l(1), 3.0f, 1e-6f);
    EXPECT_NEAR(reach_hr_no3_mg_l(24), 3.0f, 1e-6f);
    EXPECT_NEAR(ch_no3_mg_l(reach), 3.0f, 1e-6f);
  }
}

TEST_F(ReachQuality, KineticsDayWorkedByHand) {
  reach_start_storage_m3 = 0.0f;
  reach_outflow_m3 = 10000.0f;
  chan_flow_depth_m = 0.5f;
  hyd_storage(hyd_slot::water_m3, inflow) = 10000.0f;
  hyd_storage(hyd_slot::cbod_kg, inflow) = 40.0f;    // 4 mg/L
  hyd_storage(hyd_slot::dis_ox_kg, inflow) = 50.0f;  // 5 mg/L
  hyd_storage(hyd_slot::org_n_kg, inflow) = 10.0f;   // 1 mg/L
  ch_cbod_decay_rate(reach) = 0.2f;
  ch_cbod_settling_rate(reach) = 0.1f;
  ch_reaeration_rate(reach) = 0.5f;
  ch_orgn_to_nh4_rate(reach) = 0.1f;
  basin_wq_algal_growth_option = 1;
  simulate_reach_kinetics();
  const float dosat = oxygen_saturation_mg_l(20.0f);
  EXPECT_NEAR(dosat, 9.092f, 2e-3f);
  EXPECT_NEAR(do_saturation_mg_l, dosat, 1e-6f);
  EXPECT_NEAR(ch_cbod_mg_l(reach), 2.8f, 1e-5f);
  EXPECT_NEAR(ch_do_mg_l(reach), 5.0f + 0.5f * (dosat - 5.0f) - 0.2f * 4.0f, 1e-4f);
  EXPECT_NEAR(ch_orgn_mg_l(reach), 0.9f, 1e-5f);
  EXPECT_NEAR(ch_nh4_mg_l(reach), 0.1f, 1e-5f);
  // The loads leaving follow the concentrations and the outflow.
  EXPECT_NEAR(reach_water_temp_from_air_c(-10.0f), 0.1f, 1e-7f);
}

// A day of algae at 20 deg C (no temperature correction): growth limited by
// light (12 h of 20 MJ/m2 with a PAR share of 0.5 at 0.5 m depth) and by
// nitrogen and phosphorus, ammonium preferred half and half, nitrification
// slowed by 2 mg/L of oxygen. Values worked by hand: oxygen saturation
// 9.09252 mg/L; inhibition 1 - exp(-1.2) = 0.698806; FN = 2 / 2.02 =
// 0.990099; FP = 0.05 / 0.075 = 0.666667; I = 0.833333, FL = 0.92 x 0.5 x
// ln(1.33333 / (0.5 + 0.833333 exp(-0.5))) / 0.5 = 0.259674; ammonium share
// F1 = 0.25 / (0.25 + 0.75) = 0.25.
TEST_F(ReachQuality, AlgaeDayWithLightNutrientsAndNitrificationWorkedByHand) {
  reach_start_storage_m3 = 0.0f;
  reach_outflow_m3 = 10000.0f;
  chan_flow_depth_m = 0.5f;
  hru_day_length_h(1) = 12.0f;
  hru_solar(1) = 20.0f;
  hyd_storage(hyd_slot::water_m3, inflow) = 10000.0f;
  // Loads of 10000 m3 (kg = 10 x mg/L): algae 2 mg/L as 0.1 mg/L of
  // chlorophyll-a, organic N 1, NH4 0.5, NO2 0.2, NO3 1.5, organic P 0.1,
  // mineral P 0.05, CBOD 4, oxygen 2 mg/L.
  hyd_storage(hyd_slot::chla_kg, inflow) = 1.0f;
  hyd_storage(hyd_slot::org_n_kg, inflow) = 10.0f;
  hyd_storage(hyd_slot::nh4_kg, inflow) = 5.0f;
  hyd_storage(hyd_slot::no2_kg, inflow) = 2.0f;
  hyd_storage(hyd_slot::no3_kg, inflow) = 15.0f;
  hyd_storage(hyd_slot::org_p_kg, inflow) = 1.0f;
  hyd_storage(hyd_slot::min_p_kg, inflow) = 0.5f;
  hyd_storage(hyd_slot::cbod_kg, inflow) = 40.0f;
  hyd_storage(hyd_slot::dis_ox_kg, inflow) = 20.0f;
  ch_algae_settling_rate(reach) = 0.1f;
  ch_benthic_minp_source_rate(reach) = 5.0f;
  ch_benthic_nh4_source_rate(reach) = 10.0f;
  ch_orgn_settling_rate(reach) = 0.05f;
  ch_orgp_settling_rate(reach) = 0.05f;
  ch_cbod_decay_rate(reach) = 0.2f;
  ch_reaeration_rate(reach) = 0.5f;
  ch_cbod_settling_rate(reach) = 0.1f;
  ch_sed_oxygen_demand_rate(reach) = 20.0f;
  ch_nh4_to_no2_rate(reach) = 0.5f;
  ch_no2_to_no3_rate(reach) = 1.0f;
  ch_orgn_to_nh4_rate(reach) = 0.1f;
  ch_orgp_to_minp_rate(reach) = 0.2f;
  basin_wq_algae_max_growth = 2.0f;
  basin_wq_algae_resp_rate = 0.1f;
  basin_wq_algae_n_frac = 0.08f;
  basin_wq_algae_p_frac = 0.015f;
  basin_wq_o2_per_algal_growth = 1.6f;
  basin_wq_o2_per_algal_resp = 2.0f;
  basin_wq_o2_per_nh3_oxid = 3.5f;
  basin_wq_o2_per_no2_oxid = 1.07f;
  basin_wq_nonalgal_extinction = 1.0f;
  // Self-shading would raise the extinction; the daily kinetics keep 1/m.
  basin_wq_self_shade_linear = 0.03f;
  basin_wq_self_shade_nonlinear = 0.05f;
  basin_wq_light_sat_coef = 0.5f;
  basin_wq_n_half_sat = 0.02f;
  basin_wq_p_half_sat = 0.025f;
  basin_wq_algae_nh4_preference = 0.5f;
  basin_wq_par_frac = 0.5f;
  auto agrees = [](float actual, float expected) {
    return std::fabs(actual - expected) <= 2e-5f * std::fabs(expected) + 1e-6f;
  };
  // Growth options: 1 multiplies FN and FP, 2 takes the smaller, 3 their
  // harmonic mean; mu = 2 x FL x the nutrient term.
  struct Option {
    int32_t option;
    float mu;
    float algae;
  };
  const Option options[] = {
      {1, 0.342804f, 2.08561f}, {2, 0.346232f, 2.09246f}, {3, 0.413823f, 2.22765f}};
  for (const Option& o : options) {
    SCOPED_TRACE(o.option);
    basin_wq_algal_growth_option = o.option;
    ch_algae_mg_l(reach) = 0.0f;
    ch_cbod_mg_l(reach) = 0.0f;
    simulate_reach_kinetics();
    // A + (mu - 0.1 - 0.1 / 0.5) A
    EXPECT_TRUE(agrees(ch_algae_mg_l(reach), o.algae)) << ch_algae_mg_l(reach);
    EXPECT_TRUE(agrees(ch_chla_mg_l(reach), o.algae * 0.05f)) << ch_chla_mg_l(reach);
    if (o.option != 1) continue;
    // The saturation polynomial loses a few digits in single precision.
    EXPECT_NEAR(do_saturation_mg_l, 9.09252f, 5e-4f);
    EXPECT_TRUE(agrees(ch_cbod_mg_l(reach), 2.8f)) << ch_cbod_mg_l(reach);
    // 2 + 0.5 (9.09252 - 2) + (1.6 mu - 0.2) 2 - 0.8 - 20 / 500
    //   - 3.5 x 0.5 x 0.698806 x 0.5 - 1.07 x 0.698806 x 0.2
    EXPECT_NEAR(ch_do_mg_l(reach), 4.64223f, 3e-4f);
    EXPECT_TRUE(agrees(ch_orgn_mg_l(reach), 0.866f)) << ch_orgn_mg_l(reach);
    // 0.5 + 0.1 - 0.349403 x 0.5 + 10 / 500 - 0.25 x 0.08 mu x 2
    EXPECT_TRUE(agrees(ch_nh4_mg_l(reach), 0.431586f)) << ch_nh4_mg_l(reach);
    EXPECT_TRUE(agrees(ch_no2_mg_l(reach), 0.234940f)) << ch_no2_mg_l(reach);
    // 1.5 + 0.698806 x 0.2 - 0.75 x 0.08 mu x 2
    EXPECT_TRUE(agrees(ch_no3_mg_l(reach), 1.59862f)) << ch_no3_mg_l(reach);
    EXPECT_TRUE(agrees(ch_orgp_mg_l(reach), 0.078f)) << ch_orgp_mg_l(reach);
    // 0.05 + 0.02 + 5 / 500 - 0.015 mu x 2
    EXPECT_TRUE(agrees(ch_minp_mg_l(reach), 0.0697159f)) << ch_minp_mg_l(reach);
  }
}

// One hour of algae in an hourly run: the hour's light is 0.1 of the day's
// 20 MJ/m2 times the PAR share 0.5 (I = 1), and self-shading raises the
// extinction to 1 + 0.03 x 100 + 0.05 x 100^0.66667 = 5.07723 1/m for the
// 100 ug/L of chlorophyll-a; FL = ln(1.5 / (0.5 + exp(-2.53862))) /
// 2.53862 = 0.374992 and mu = 0.1 x FL x 0.990099 x 0.666667 = 0.0247519
// per hour. Values worked by hand.
TEST_F(ReachQuality, AlgaeHourWithSelfShadingWorkedByHand) {
  rain_runoff_routing_option = 3;
  hru_solar(1) = 20.0f;
  hru_hourly_solar_fraction(1, 1) = 0.1f;
  reach_hr_outflow_m3(1) = 10000.0f;
  reach_hr_start_storage_m3(1) = 0.0f;
  reach_hr_flow_depth_m(1) = 0.5f;
  hyd_storage_hourly(hyd_slot::water_m3, inflow, 1) = 10000.0f;
  hyd_storage_hourly(hyd_slot::chla_kg, inflow, 1) = 1.0f;     // 2 mg/L of algae
  hyd_storage_hourly(hyd_slot::nh4_kg, inflow, 1) = 5.0f;      // 0.5 mg/L
  hyd_storage_hourly(hyd_slot::no2_kg, inflow, 1) = 2.0f;      // 0.2 mg/L
  hyd_storage_hourly(hyd_slot::no3_kg, inflow, 1) = 15.0f;     // 1.5 mg/L
  hyd_storage_hourly(hyd_slot::min_p_kg, inflow, 1) = 0.5f;    // 0.05 mg/L
  hyd_storage_hourly(hyd_slot::dis_ox_kg, inflow, 1) = 20.0f;  // 2 mg/L
  // Rates per hour.
  basin_wq_algae_max_growth = 0.1f;
  basin_wq_algae_resp_rate = 0.005f;
  ch_algae_settling_rate(reach) = 0.004f;
  ch_nh4_to_no2_rate(reach) = 0.02f;
  ch_no2_to_no3_rate(reach) = 0.04f;
  basin_wq_algae_n_frac = 0.08f;
  basin_wq_algae_p_frac = 0.015f;
  basin_wq_nonalgal_extinction = 1.0f;
  basin_wq_self_shade_linear = 0.03f;
  basin_wq_self_shade_nonlinear = 0.05f;
  basin_wq_light_sat_coef = 0.5f;
  basin_wq_n_half_sat = 0.02f;
  basin_wq_p_half_sat = 0.025f;
  basin_wq_algae_nh4_preference = 0.5f;
  basin_wq_par_frac = 0.5f;
  basin_wq_algal_growth_option = 1;
  simulate_reach_kinetics_hourly();
  auto agrees = [](float actual, float expected) {
    return std::fabs(actual - expected) <= 2e-5f * std::fabs(expected) + 1e-6f;
  };
  // A + (mu - 0.005 - 0.004 / 0.5) A
  EXPECT_TRUE(agrees(reach_hr_algae_mg_l(1), 2.02350f)) << reach_hr_algae_mg_l(1);
  EXPECT_TRUE(agrees(reach_hr_chla_mg_l(1), 0.101175f)) << reach_hr_chla_mg_l(1);
  // Nitrification slowed by 1 - exp(-0.6 x 2); uptake a quarter from NH4.
  EXPECT_TRUE(agrees(reach_hr_nh4_mg_l(1), 0.492022f)) << reach_hr_nh4_mg_l(1);
  EXPECT_TRUE(agrees(reach_hr_no2_mg_l(1), 0.201398f)) << reach_hr_no2_mg_l(1);
  EXPECT_TRUE(agrees(reach_hr_no3_mg_l(1), 1.50262f)) << reach_hr_no3_mg_l(1);
  EXPECT_TRUE(agrees(reach_hr_minp_mg_l(1), 0.0492574f)) << reach_hr_minp_mg_l(1);
  // The hours without outflow or water are cleared, and the day ends with
  // hour 24.
  EXPECT_EQ(reach_hr_algae_mg_l(2), 0.0f);
  EXPECT_EQ(ch_algae_mg_l(reach), 0.0f);
}

// A step that flows and reacts mixes in an inflow of a litre or less like
// any other: 1000 m3 at 2 mg/L of nitrate take in 0.5 litre carrying 1 g,
// (2 kg + 0.001 kg) / 1000.0005 m3 = 2.000999 mg/L (no rates, 10000 m3 out).
TEST_F(ReachQuality, TinyInflowOfAReactingStepIsMixedIn) {
  for (void (*routine)() :
       {simulate_reach_kinetics, mix_reach_quality_hourly, simulate_reach_kinetics_hourly}) {
    SetUp();
    const bool hourly = routine != simulate_reach_kinetics;
    rain_runoff_routing_option = hourly ? 3 : 0;
    ch_no3_mg_l(reach) = 2.0f;
    reach_start_storage_m3 = 1000.0f;
    reach_outflow_m3 = 10000.0f;
    chan_flow_depth_m = 0.5f;
    hyd_storage(hyd_slot::water_m3, inflow) = 0.0005f;
    hyd_storage(hyd_slot::no3_kg, inflow) = 0.001f;
    reach_hr_start_storage_m3(1) = 1000.0f;
    reach_hr_outflow_m3(1) = 1000.0f;
    reach_hr_flow_depth_m(1) = 0.5f;
    hyd_storage_hourly(hyd_slot::water_m3, inflow, 1) = 0.0005f;
    hyd_storage_hourly(hyd_slot::no3_kg, inflow, 1) = 0.001f;
    for (int32_t h = 2; h <= 24; ++h) reach_hr_start_storage_m3(h) = 1000.0f;
    routine();
    EXPECT_NEAR(hourly ? reach_hr_no3_mg_l(1) : ch_no3_mg_l(reach), 2.000999f, 2e-6f);
  }
}

// Steps of the kinetics whose rates would take more from a form than it
// holds (10000 m3 of water at 20 deg C, 0.5 m deep, 30 mg/L of oxygen so
// that nitrification is not slowed, no light so that algae do not grow):
// each form loses at most what it holds, its sinks sharing that in the
// proportion of their rates, and what it loses the forms it feeds gain.
struct FastStep {
  const char* name;
  float nh4_rate, no2_rate, orgn_rate, orgn_settling, orgp_rate, orgp_settling, algae_settling;
  Quality8 held;               // algae, organic N, NH4, NO2, NO3, organic P, mineral P, mg/L
  Quality8 after;              // worked by hand
  float n_settled, p_settled;  // mg/L
};

TEST_F(ReachQuality, FastRatesTakeAtMostWhatEachFormHolds) {
  const FastStep steps[] = {
      // nitrite 1 mg/L at 3 a day: all 1 mg/L to nitrate
      {"nitrite oxidation 3/day",
       0.0f,
       3.0f,
       0.0f,
       0.0f,
       0.0f,
       0.0f,
       0.0f,
       {0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.0f, 0.0f},
       {0.0f, 0.0f, 0.0f, 0.0f, 1.5f, 0.0f, 0.0f},
       0.0f,
       0.0f},
      // ammonium 1 mg/L at 2 a day passes all of it to nitrite; nitrite
      // 0.5 mg/L at 4 a day passes its 0.5 on: nitrite 0.5 + 1 - 0.5
      {"nitrification 2/day and 4/day",
       2.0f,
       4.0f,
       0.0f,
       0.0f,
       0.0f,
       0.0f,
       0.0f,
       {0.0f, 0.0f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f},
       {0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.0f, 0.0f},
       0.0f,
       0.0f},
      // organic N 2 mg/L, hydrolysis 1.5 and settling 0.5 a day (4 mg/L
      // asked of 2): 3/4 of it to ammonium, 1/4 settles
      {"organic N 1.5/day + settling 0.5/day",
       0.0f,
       0.0f,
       1.5f,
       0.5f,
       0.0f,
       0.0f,
       0.0f,
       {0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
       {0.0f, 0.0f, 1.5f, 0.0f, 0.0f, 0.0f, 0.0f},
       0.5f,
       0.0f},
      // organic P 0.4 mg/L, mineralisation 3 and settling 1 a day: 0.3 to
      // mineral P (0.1 + 0.3), 0.1 settles
      {"organic P 3/day + settling 1/day",
       0.0f,
       0.0f,
       0.0f,
       0.0f,
       3.0f,
       1.0f,
       0.0f,
       {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.4f, 0.1f},
       {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.4f},
       0.0f,
       0.1f},
      // algae 2 mg/L settling 1 m/day over 0.5 m (2 a day): all settle,
      // with 0.08 and 0.015 of their mass as N and P
      {"algae settling 2/day",
       0.0f,
       0.0f,
       0.0f,
       0.0f,
       0.0f,
       0.0f,
       1.0f,
       {2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
       {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
       0.16f,
       0.03f},
      // rates within what the forms hold take their full share: ammonium
      // 1 mg/L at 0.5 a day
      {"ammonium oxidation 0.5/day",
       0.5f,
       0.0f,
       0.0f,
       0.0f,
       0.0f,
       0.0f,
       0.0f,
       {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
       {0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f},
       0.0f,
       0.0f},
  };
  for (const FastStep& c : steps) {
    for (const bool hourly : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (hourly ? ", hourly" : ", daily"));
      SetUp();
      reach_n_settled_kg = reach_p_settled_kg = 0.0f;  // the route command clears them
      basin_wq_algae_n_frac = 0.08f;
      basin_wq_algae_p_frac = 0.015f;
      basin_wq_algae_resp_rate = 0.0f;
      ch_nh4_to_no2_rate(reach) = c.nh4_rate;
      ch_no2_to_no3_rate(reach) = c.no2_rate;
      ch_orgn_to_nh4_rate(reach) = c.orgn_rate;
      ch_orgn_settling_rate(reach) = c.orgn_settling;
      ch_orgp_to_minp_rate(reach) = c.orgp_rate;
      ch_orgp_settling_rate(reach) = c.orgp_settling;
      ch_algae_settling_rate(reach) = c.algae_settling;
      // 10000 m3: a load of 10 kg is 1 mg/L; chlorophyll-a is 50 / 1000 of
      // the algae.
      const float held[] = {c.held.algae * 0.05f, c.held.orgn, c.held.nh4,  c.held.no2,
                            c.held.no3,           c.held.orgp, c.held.minp, 30.0f};
      const int32_t slots[] = {hyd_slot::chla_kg,  hyd_slot::org_n_kg, hyd_slot::nh4_kg,
                               hyd_slot::no2_kg,   hyd_slot::no3_kg,   hyd_slot::org_p_kg,
                               hyd_slot::min_p_kg, hyd_slot::dis_ox_kg};
      for (int32_t i = 0; i < 8; ++i) {
        hyd_storage(slots[i], inflow) = 10.0f * held[i];
        hyd_storage_hourly(slots[i], inflow, 1) = 10.0f * held[i];
      }
      hyd_storage(hyd_slot::water_m3, inflow) = 10000.0f;
      hyd_storage_hourly(hyd_slot::water_m3, inflow, 1) = 10000.0f;
      if (hourly) {
        // Hour 1 flows and reacts; the hours after hand its water on.
        rain_runoff_routing_option = 3;
        reach_hr_outflow_m3(1) = 10000.0f;
        reach_hr_flow_depth_m(1) = 0.5f;
        for (int32_t h = 2; h <= 24; ++h) reach_hr_start_storage_m3(h) = 10000.0f;
        simulate_reach_kinetics_hourly();
      } else {
        reach_outflow_m3 = 10000.0f;
        chan_flow_depth_m = 0.5f;
        simulate_reach_kinetics();
      }
      const float got[] = {ch_algae_mg_l(reach), ch_orgn_mg_l(reach), ch_nh4_mg_l(reach),
                           ch_no2_mg_l(reach),   ch_no3_mg_l(reach),  ch_orgp_mg_l(reach),
                           ch_minp_mg_l(reach)};
      const float want[] = {c.after.algae, c.after.orgn, c.after.nh4, c.after.no2,
                            c.after.no3,   c.after.orgp, c.after.minp};
      for (int32_t i = 0; i < 7; ++i) {
        EXPECT_GE(got[i], 0.0f) << "form " << i;
        EXPECT_NEAR(got[i], want[i], 1e-5f) << "form " << i;
      }
      // The N and P settled to the bed, kg of the 10000 m3; with them the
      // step keeps the N and P it started with.
      EXPECT_NEAR(reach_n_settled_kg, 10.0f * c.n_settled, 1e-4f);
      EXPECT_NEAR(reach_p_settled_kg, 10.0f * c.p_settled, 1e-4f);
      const float n0 = 0.08f * c.held.algae + c.held.orgn + c.held.nh4 + c.held.no2 + c.held.no3;
      const float p0 = 0.015f * c.held.algae + c.held.orgp + c.held.minp;
      EXPECT_NEAR(0.08f * got[0] + got[1] + got[2] + got[3] + got[4] + c.n_settled, n0, 1e-5f);
      EXPECT_NEAR(0.015f * got[0] + got[5] + got[6] + c.p_settled, p0, 1e-5f);
    }
  }
}

// The stored-temperature kinetics limit the same way on the water the reach
// holds (10000 m3 at 20 deg C), before a litre of inflow is mixed in:
// nitrite 1 mg/L at 3 a day all to nitrate; ammonium is kept at 0.001 mg/L
// and organic N at 1e-5 mg/L, which the day counts as added.
TEST_F(ReachQuality, StoredTemperatureKineticsTakeAtMostWhatNitriteHolds) {
  ch_no2_to_no3_rate(reach) = 3.0f;
  ch_water_temp_c(reach) = 20.0f;
  ch_no2_mg_l(reach) = 1.0f;
  ch_no3_mg_l(reach) = 0.5f;
  ch_do_mg_l(reach) = 30.0f;
  reach_start_storage_m3 = 10000.0f;
  reach_outflow_m3 = 10000.0f;
  chan_flow_depth_m = 0.5f;
  hyd_storage(hyd_slot::water_m3, inflow) = 0.002f;
  reach_n_floor_kg = 0.0f;  // the route command clears it
  simulate_reach_kinetics_stored_temperature();
  EXPECT_EQ(ch_no2_mg_l(reach), 0.0f);
  EXPECT_NEAR(ch_no3_mg_l(reach), 1.5f, 1e-5f);
  EXPECT_NEAR(ch_nh4_mg_l(reach), 0.001f, 1e-7f);
  EXPECT_NEAR(ch_orgn_mg_l(reach), 0.00001f, 1e-9f);
  // 0.001 + 1e-5 mg/L over 10000 m3
  EXPECT_NEAR(reach_n_floor_kg, 0.0101f, 1e-6f);
}

TEST_F(ReachQuality, StoredTemperatureKineticsInAnHourlyRunStillSendsLoadsOut) {
  // A straight channel carrying a steady hourly flow with nitrate.
  ch_width_m(2, reach) = 10.0f;
  ch_bankfull_depth_m(reach) = 1.0f;
  ch_side_slope(reach) = 2.0f;
  ch_manning_n(2, reach) = 0.04f;
  ch_slope(2, reach) = 0.001f;
  ch_length_km(reach) = 5.0f;
  compute_reach_rating_coefficients(reach);
  rain_runoff_routing_option = 3;
  basin_instream_kinetics_flag = 2;
  basin_channel_routing_method = 0;
  for (int32_t h = 1; h <= 24; ++h) {
    hyd_storage_hourly(hyd_slot::water_m3, inflow, h) = 5000.0f;
    hyd_storage_hourly(hyd_slot::no3_kg, inflow, h) = 10.0f;
  }
  hyd_storage(hyd_slot::water_m3, inflow) = 120000.0f;
  hyd_storage(hyd_slot::no3_kg, inflow) = 240.0f;
  route_reach();
  EXPECT_GT(hyd_storage(hyd_slot::no3_kg, outflow), 0.0f);
  float sum = 0.0f;
  for (int32_t h = 1; h <= 24; ++h) sum += hyd_storage_hourly(hyd_slot::no3_kg, outflow, h);
  EXPECT_NEAR(sum, hyd_storage(hyd_slot::no3_kg, outflow), 1e-4f);
  EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_temp_c, outflow), 20.0f);
}

TEST_F(ReachQuality, BacteriaDieOffOverTheTravelTime) {
  basin_bact_temp_theta = 1.07f;
  basin_bactp_stream_die_off = 1.0f;
  basin_bactlp_stream_die_off = 2.0f;
  hyd_storage(hyd_slot::water_m3, inflow) = 1000.0f;
  hyd_storage(hyd_slot::bact_p, inflow) = 100.0f;
  hyd_storage(hyd_slot::bact_lp, inflow) = 100.0f;
  reach_start_storage_m3 = 0.0f;
  struct Case {
    float travel_h, survival_p, survival_lp;
  };
  const Case cases[] = {{6.0f, std::exp(-0.25f), std::exp(-0.5f)},
                        {24.0f, std::exp(-1.0f), std::exp(-2.0f)},
                        {60.0f, std::exp(-1.0f), std::exp(-2.0f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.travel_h);
    ch_bactp(reach) = 0.0f;
    ch_bactlp(reach) = 0.0f;
    reach_travel_time_h = c.travel_h;
    route_reach_bacteria();
    EXPECT_NEAR(ch_bactp(reach), 100.0f * c.survival_p, 1e-4f);
    EXPECT_NEAR(ch_bactlp(reach), 100.0f * c.survival_lp, 1e-4f);
  }
  // Less than 1 m3 of water holds no bacteria.
  hyd_storage(hyd_slot::water_m3, inflow) = 0.5f;
  route_reach_bacteria();
  EXPECT_EQ(ch_bactp(reach), 0.0f);
}

class ReachPesticide : public ReachQuality {
 protected:
  void SetUp() override {
    ReachQuality::SetUp();
    ch_width_m(2, reach) = 10.0f;
    ch_length_km(reach) = 40.0f;
    ch_bed_active_depth_m(reach) = 0.1f;  // bed of 40000 m3
    ch_pest_water_reaction_rate(reach) = 0.05f;
    ch_pest_volatilization_velocity(reach) = 0.02f;
    ch_pest_settling_velocity(reach) = 0.5f;
    ch_pest_resuspension_velocity(reach) = 0.01f;
    ch_pest_diffusion_velocity(reach) = 0.05f;
    ch_pest_burial_velocity(reach) = 0.001f;
    ch_bed_pest_reaction_rate(reach) = 0.1f;
    ch_pest_partition_coef(reach) = 0.5f;
    routed_pest_solubility_x1000 = 1e6f;
  }
};

TEST_F(ReachPesticide, WithoutOutflowEverythingEndsInTheBed) {
  reach_start_storage_m3 = 10000.0f;
  ch_pest_conc(reach) = 1.0f;
  ch_bed_pest_conc(reach) = 0.0f;
  hyd_storage(hyd_slot::pest_sol_mg, inflow) = 5000.0f;
  reach_outflow_m3 = 0.0f;
  route_reach_pesticide();
  EXPECT_EQ(ch_pest_conc(reach), 0.0f);
  EXPECT_NEAR(ch_bed_pest_conc(reach), 15000.0f * 0.9f / 40000.0f, 1e-6f);
  EXPECT_NEAR(reach_bed_pest_reacted_mg, 1500.0f, 1e-2f);
}

TEST_F(ReachPesticide, WaterAndBedBalanceTheDay) {
  struct Case {
    float kd, depth_m, solubility;
  };
  const Case cases[] = {{0.5f, 0.6f, 1e6f},    // sorbed share settles
                        {0.0f, 0.6f, 1e6f},    // the inflow's soluble share is dissolved
                        {0.5f, 0.05f, 1e6f},   // shallow water counts as 0.1 m
                        {0.5f, 0.6f, 0.01f}};  // dissolved mass above the solubility limit
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kd);
    ch_pest_partition_coef(reach) = c.kd;
    routed_pest_solubility_x1000 = c.solubility;
    chan_flow_depth_m = c.depth_m;
    reach_start_storage_m3 = 20000.0f;
    reach_outflow_m3 = 60000.0f;
    ch_pest_conc(reach) = 2.0f;
    ch_bed_pest_conc(reach) = 3.0f;
    hyd_storage(hyd_slot::water_m3, inflow) = 50000.0f;
    hyd_storage(hyd_slot::pest_sol_mg, inflow) = 30000.0f;
    hyd_storage(hyd_slot::pest_sorb_mg, inflow) = 10000.0f;
    reach_pest_reacted_mg = reach_pest_volatilized_mg = reach_pest_buried_mg = 0.0f;
    const float before = 2.0f * 20000.0f + 3.0f * 40000.0f + 40000.0f;
    route_reach_pesticide();
    const float after = ch_pest_conc(reach) * 70000.0f + ch_bed_pest_conc(reach) * 40000.0f;
    EXPECT_NEAR(after,
                before - reach_pest_reacted_mg - reach_pest_volatilized_mg - reach_pest_buried_mg -
                    reach_bed_pest_reacted_mg,
                1e-5f * before);
    EXPECT_NEAR(reach_sol_pest_out_conc + reach_sorbed_pest_out_conc, ch_pest_conc(reach), 1e-6f);
  }
}

TEST_F(ReachPesticide, HourlyTermsAddUpOverTheHours) {
  // Only reaction in the water: every hour reacts kr / 24 of its mass.
  ch_pest_volatilization_velocity(reach) = 0.0f;
  ch_pest_settling_velocity(reach) = 0.0f;
  ch_pest_resuspension_velocity(reach) = 0.0f;
  ch_pest_diffusion_velocity(reach) = 0.0f;
  ch_pest_burial_velocity(reach) = 0.0f;
  ch_bed_pest_reaction_rate(reach) = 0.0f;
  ch_pest_conc(reach) = 0.0f;
  ch_bed_pest_conc(reach) = 0.0f;
  float conc = 0.0f;
  float reacted = 0.0f;
  for (int32_t h = 1; h <= 24; ++h) {
    reach_hr_start_storage_m3(h) = 1000.0f;
    reach_hr_outflow_m3(h) = 1000.0f;
    reach_hr_flow_depth_m(h) = 0.5f;
    hyd_storage_hourly(hyd_slot::water_m3, inflow, h) = 1000.0f;
    hyd_storage_hourly(hyd_slot::pest_sol_mg, inflow, h) = 100.0f;
    const float m = conc * 1000.0f + 100.0f;
    reacted += 0.05f * m / 24.0f;
    conc = (m - 0.05f * m / 24.0f) / 2000.0f;
  }
  reach_pest_reacted_mg = 0.0f;
  route_reach_pesticide_hourly();
  EXPECT_NEAR(reach_pest_reacted_mg, reacted, 1e-4f);
  EXPECT_NEAR(ch_pest_conc(reach), conc, 1e-6f);
}

}  // namespace
}  // namespace molv
