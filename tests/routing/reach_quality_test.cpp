// Water quality, pesticide and bacteria of the reach being routed: mixing,
// the kinetics of one day worked by hand, the hourly kinetics of a run with
// a stored-temperature setting, bacteria die-off over the travel time, and
// the pesticide of water and bed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "control/shared/reach_rating.hpp"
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
  // A day with at most 864 m3 of outflow clears the reach.
  reach_outflow_m3 = 864.0f;
  mix_reach_quality();
  EXPECT_EQ(ch_no3_mg_l(reach), 0.0f);
  EXPECT_EQ(ch_algae_mg_l(reach), 0.0f);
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
