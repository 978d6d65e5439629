// The route command on small hand-made reaches: the hand-worked water,
// Muskingum and sediment cases, the transport capacities, and the water,
// bank-storage and sediment balances of every day of a few weeks of
// changing inflow, daily and hourly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/reach_rating.hpp"
#include "routing/reach_processes.hpp"
#include "routing/route_reach.hpp"
#include "state/bank_form.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "state/reach_sum_slot.hpp"
#include "tests/simulation_state_fixture.hpp"

namespace molv {
namespace {

constexpr int32_t reach = 1;
constexpr int32_t inflow = 2;
constexpr int32_t outflow = 3;

class ReachRouting : public testing::PristineState {
 protected:
  void SetUp() override {
    testing::PristineState::SetUp();
    // The hand-worked channel: bankfull 10 m wide and 1 m deep, side slope 2
    // (bottom 6 m, bankfull area 8 m2), n 0.04, slope 0.001, 40 km long.
    ch_width_m(2, reach) = 10.0f;
    ch_bankfull_depth_m(reach) = 1.0f;
    ch_side_slope(reach) = 2.0f;
    ch_manning_n(2, reach) = 0.04f;
    ch_slope(2, reach) = 0.001f;
    ch_length_km(reach) = 40.0f;
    ch_conductivity_mm_h(2, reach) = 2.0f;
    compute_reach_rating_coefficients(reach);
    basin_reach_evap_coef = 0.6f;
    day_pet_mm = 5.0f;
    sub_day_pet_mm(reach) = 5.0f;
    cur_cmd_inum1 = reach;
    cur_cmd_inum2 = inflow;
    cur_cmd_ic = outflow;
    cur_cmd_real_arg = 0.0f;
    cur_sim_year = 2;
    cur_index = 100;
    year_start_day = 1;
    cur_month = 4;
    cur_year = 2002;
    output_skip_years = 0;
    basin_peak_rate_factor = 1.0f;
    basin_sed_capacity_coef = 1e-4f;
    basin_sed_capacity_exp = 1.5f;
    ch_bank_recession_factor(reach) = std::exp(-0.05f);
    ch_bank_revap_coef(reach) = 0.02f;
    basin_trans_loss_deep_fraction = 0.25f;
    basin_area_ha = 5000.0f;
    sub_watershed_fraction(reach) = 0.4f;
    num_hrus = 2;
    hru_subbasin(1) = reach;
    hru_subbasin(2) = reach;
    sub_first_hru(reach) = 1;
    hru_tavg_c(1) = 12.0f;
    basin_bact_temp_theta = 1.07f;
    index_reach_irrigators();
  }
};

TEST_F(ReachRouting, VariableStorageDayWorkedByHand) {
  ch_storage_m3(reach) = 50000.0f;
  hyd_storage(hyd_slot::water_m3, inflow) = 200000.0f;
  const FlowSection f = find_flow_depth(reach_channel_section(reach), 2.89352f);
  EXPECT_NEAR(f.depth_m, 0.72f, 1e-5f);
  EXPECT_NEAR(f.area_m2, 5.3568f, 1e-4f);
  route_water_variable_storage();
  EXPECT_NEAR(chan_flow_rate_m3s, 2.89352f, 1e-5f);
  EXPECT_NEAR(reach_travel_time_h, 20.570f, 2e-3f);
  EXPECT_NEAR(reach_trans_loss_m3, 17702.3f, 0.5f);
  EXPECT_NEAR(reach_evap_m3, 1065.6f, 0.1f);
  EXPECT_NEAR(reach_outflow_m3, 170388.4f, 2.0f);
  EXPECT_NEAR(ch_storage_m3(reach), 60843.7f, 2.0f);
}

TEST_F(ReachRouting, DepthSearchEndsForEveryFlow) {
  const ChannelSection c = reach_channel_section(reach);
  EXPECT_EQ(find_flow_depth(c, 0.0f).depth_m, 0.0f);
  EXPECT_EQ(find_flow_depth(c, -3.0f).depth_m, 0.0f);
  EXPECT_EQ(find_flow_depth(c, std::nanf("")).depth_m, 0.0f);
  EXPECT_EQ(find_flow_depth(c, INFINITY).depth_m, 0.0f);
  // A tiny flow takes the first step; a flow just above bankfull the first
  // floodplain step; a flood no channel carries stops at the bound.
  EXPECT_NEAR(find_flow_depth(c, 1e-6f).depth_m, 0.01f, 1e-7f);
  const float bankfull = ch_hydraulic_table(5, reach);
  EXPECT_GT(find_flow_depth(c, bankfull * 1.0001f).depth_m, 1.0f);
  EXPECT_NEAR(find_flow_depth(c, 1e12f).depth_m, 1.0f + max_floodplain_depth_m, 0.02f);
  ChannelSection rough = c;
  rough.manning_n = 0.0f;  // carries nothing: the search still ends
  EXPECT_GT(find_flow_depth(rough, 5.0f).depth_m, 0.0f);
}

// The reach's depth table gives the plain search's result to the bit, for
// flows that rise past what the table holds, fall back, stop at bankfull,
// leave the banks or are not a flow, and for a section that changes (the
// table starts again) or is deeper than the table reaches.
TEST_F(ReachRouting, DepthTableMatchesThePlainSearch) {
  ChannelSection deep = reach_channel_section(reach);
  deep.bankfull_depth_m = 7.5f;  // 750 steps, more than the table holds
  deep.bankfull_area_m2 = (deep.bottom_width_m + deep.side_slope * 7.5f) * 7.5f;
  ChannelSection narrow = reach_channel_section(reach);
  narrow.bottom_width_m = 2.0f;
  const ChannelSection sections[] = {reach_channel_section(reach), narrow, deep};
  const float flows[] = {0.5f, 0.2f,  3.0f, 2.89352f, 0.01f, 1e-6f,  8.0f,   1e4f, 1e12f,
                         0.0f, -1.0f, NAN,  INFINITY, 6.5f,  4.0e3f, 2.0e4f, 0.3f};
  const auto expect_same = [](const ChannelSection& c, float q) {
    const FlowSection want = find_flow_depth(c, q);
    const FlowSection got = find_reach_flow_depth(reach, c, q);
    EXPECT_EQ(got.depth_m, want.depth_m) << q;
    EXPECT_EQ(got.area_m2, want.area_m2) << q;
    EXPECT_EQ(got.perimeter_m, want.perimeter_m) << q;
    EXPECT_EQ(got.top_width_m, want.top_width_m) << q;
  };
  for (const ChannelSection& c : sections) {
    for (const float q : flows) expect_same(c, q);
    // A sweep of rising flows, 1.2 times apart, past the banks of every section.
    for (float q = 1.0e-3f; q < 1.0e5f; q *= 1.2f) expect_same(c, q);
  }
  EXPECT_EQ(ch_depth_table_steps(reach), ch_depth_table.extent(2));
}

TEST_F(ReachRouting, MuskingumDayWorkedByHand) {
  ch_hydraulic_table(10, reach) = 6.0f;
  ch_hydraulic_table(13, reach) = 14.0f;
  basin_msk_k_weight_bankfull = 3.0f;
  basin_msk_k_weight_low_flow = 1.0f;
  basin_muskingum_x = 0.2f;
  ch_conductivity_mm_h(2, reach) = 0.0f;
  day_pet_mm = 0.0f;
  const MuskingumCoefficients d = muskingum_coefficients(16.0f, 0.2f, 24.0f);
  EXPECT_NEAR(d.c1, 0.565217f, 1e-5f);
  EXPECT_NEAR(d.c2, 0.739130f, 1e-5f);
  EXPECT_NEAR(d.c3, -0.304348f, 1e-5f);
  EXPECT_NEAR(muskingum_coefficients(16.0f, 0.2f, 1.0f).c1, -0.159420f, 1e-5f);

  ch_storage_m3(reach) = 40000.0f;
  ch_prev_inflow_m3(reach) = 60000.0f;
  ch_prev_outflow_m3(reach) = 50000.0f;
  hyd_storage(hyd_slot::water_m3, inflow) = 120000.0f;
  route_water_muskingum();
  EXPECT_FLOAT_EQ(basin_msk_k_weight_bankfull, 0.75f);
  EXPECT_FLOAT_EQ(basin_msk_k_weight_low_flow, 0.25f);
  EXPECT_NEAR(reach_outflow_m3, 96956.5f, 1.0f);
  EXPECT_NEAR(ch_storage_m3(reach), 63043.5f, 1.0f);
  EXPECT_FLOAT_EQ(ch_prev_inflow_m3(reach), 120000.0f);

  // The run's first day starts from the storage as previous values.
  cur_sim_year = 1;
  cur_index = year_start_day;
  ch_storage_m3(reach) = 40000.0f;
  route_water_muskingum();
  EXPECT_NEAR(reach_outflow_m3, 85217.4f, 1.0f);
}

TEST_F(ReachRouting, MuskingumHourWithNegativeWeightReleasesNothing) {
  ch_hydraulic_table(10, reach) = 6.0f;
  ch_hydraulic_table(13, reach) = 14.0f;
  basin_msk_k_weight_bankfull = 0.75f;
  basin_msk_k_weight_low_flow = 0.25f;
  basin_muskingum_x = 0.2f;
  ch_conductivity_mm_h(2, reach) = 0.0f;
  day_pet_mm = 0.0f;
  hyd_storage_hourly(hyd_slot::water_m3, inflow, 1) = 10000.0f;
  route_water_muskingum_hourly();
  EXPECT_EQ(reach_hr_outflow_m3(1), 0.0f);
  EXPECT_NEAR(reach_hr_end_storage_m3(1), 10000.0f, 1e-2f);
  float sum = 0.0f;
  for (int32_t h = 1; h <= 24; ++h) sum += reach_hr_outflow_m3(h);
  EXPECT_FLOAT_EQ(sum, reach_outflow_m3);
}

TEST_F(ReachRouting, SimplifiedSedimentWorkedByHand) {
  reach_outflow_m3 = 100000.0f;
  ch_storage_m3(reach) = 50000.0f;
  chan_flow_area_m2 = 4.0f;
  chan_flow_depth_m = 0.5f;
  ch_length_km(reach) = 10.0f;
  basin_reach_low_flow_limit = 0.0f;
  // (a) deposition
  chan_flow_rate_m3s = 2.0f;
  hyd_storage(hyd_slot::sediment_t, inflow) = 20.0f;
  ch_sed_storage_t(reach) = 2.0f;
  route_sediment_bagnold();
  EXPECT_NEAR(ch_day_sums(reach_day_slot::channel_deposition_t, reach), 3.86498f, 1e-4f);
  EXPECT_NEAR(reach_sed_out_t, 12.0900f, 1e-4f);
  EXPECT_NEAR(ch_sed_storage_t(reach), 6.04501f, 1e-4f);
  EXPECT_NEAR(ch_day_sums(reach_day_slot::tss_mg_l, reach), 120.90f, 1e-2f);
  EXPECT_FLOAT_EQ(reach_sed_out_by_class_t(2), reach_sed_out_t);
  // (b) re-entrainment of the whole deposit, then bed erosion
  chan_flow_rate_m3s = 8.0f;
  hyd_storage(hyd_slot::sediment_t, inflow) = 2.0f;
  ch_sed_storage_t(reach) = 0.0f;
  ch_channel_deposit_t(reach) = 1.0f;
  ch_erodibility_by_month(reach, cur_month) = 0.5f;
  ch_cover_factor(reach) = 0.4f;
  route_sediment_bagnold();
  EXPECT_NEAR(ch_day_sums(reach_day_slot::bed_erosion_t, reach), 0.267898f, 1e-5f);
  EXPECT_NEAR(reach_sed_out_t, 2.17860f, 1e-4f);
  EXPECT_NEAR(ch_sed_storage_t(reach), 1.08930f, 1e-4f);
  EXPECT_EQ(ch_channel_deposit_t(reach), 0.0f);
}

TEST_F(ReachRouting, SedimentOfADayWithoutOutflowStaysInTheReach) {
  hyd_storage(hyd_slot::sediment_t, inflow) = 3.0f;
  ch_sed_storage_t(reach) = 1.0f;
  reach_outflow_m3 = 0.0f;
  reach_sed_out_t = 0.0f;
  route_sediment_bagnold();
  EXPECT_FLOAT_EQ(ch_sed_storage_t(reach), 4.0f);
  EXPECT_EQ(reach_sed_out_t, 0.0f);
}

TEST_F(ReachRouting, ExcessShearReentrainsClayFirstAndSettlesEveryClass) {
  // A capacity deficit of 5 t against a deposit of 8 t: clay (3 t) goes
  // first, then 2 t of the silt; neither bank nor bed erodes.
  reach_outflow_m3 = 100000.0f;
  ch_storage_m3(reach) = 0.0f;
  chan_flow_depth_m = 0.5f;
  chan_flow_area_m2 = 4.0f;
  chan_flow_rate_m3s = 2.0f;  // peak velocity 0.5 m/s
  basin_sed_capacity_exp = 1.0f;
  basin_sed_capacity_coef = 1.02e-4f;  // 1.02e-4 x 0.5 t/m3 over 1e5 m3: 5.1 t
  hyd_storage(hyd_slot::sediment_t, inflow) = 0.1f;
  hyd_storage(hyd_slot::sand_t, inflow) = 0.1f;
  ch_channel_deposit_t(reach) = 8.0f;
  ch_clay_deposit_t(reach) = 3.0f;
  ch_silt_deposit_t(reach) = 4.0f;
  ch_sand_deposit_t(reach) = 1.0f;
  ch_bank_erodibility_coef(reach) = 0.2f;
  ch_bed_erodibility_coef(reach) = 0.2f;
  route_sediment_bank_bed_erosion();
  const float settled_sand = 0.1f - ch_sand_storage_t(reach) - reach_sed_out_by_class_t(1);
  EXPECT_EQ(ch_day_sums(reach_day_slot::bank_erosion_t, reach), 0.0f);
  EXPECT_EQ(ch_day_sums(reach_day_slot::bed_erosion_t, reach), 0.0f);
  EXPECT_NEAR(ch_clay_deposit_t(reach), 0.0f, 1e-6f);
  EXPECT_NEAR(ch_silt_deposit_t(reach), 2.0f, 1e-5f);
  EXPECT_NEAR(ch_sand_deposit_t(reach), 1.0f + settled_sand, 1e-5f);
  // The 3 t of clay and 2 t of silt leave with the water (nothing stays).
  EXPECT_NEAR(reach_sed_out_by_class_t(3), 3.0f, 1e-4f);
  EXPECT_GT(settled_sand, 0.0f);
  // Within banks, no floodplain deposit.
  EXPECT_EQ(ch_floodplain_deposit_t(reach), 0.0f);
}

TEST(TransportCapacity, HandWorkedCases) {
  EXPECT_NEAR(grain_fall_velocity_m_s(0.5f), 0.0285417f, 1e-7f);
  EXPECT_NEAR(molinas_wu_capacity_t_m3(1.0f, 1.0f, 500.0f), 7.7051e-4f, 1e-8f);
  // The flow as deep as the bed grain: no capacity that day.
  EXPECT_LT(molinas_wu_capacity_t_m3(1.0f, 500e-6f, 500.0f), 0.0f);
  EXPECT_NEAR(kodoatie_capacity_t_m3(1.0f, 1.0f, 0.001f, 200.0f, 10.0f, 1e5f), 0.0164333f, 1e-6f);
  // The bounds belong to the finer row: 0.05 mm uses a = 281.4, no slope term.
  EXPECT_NEAR(kodoatie_capacity_t_m3(1.0f, 1.0f, 0.001f, 50.0f, 10.0f, 1e5f), 281.4f * 10.0f / 1e5f,
              1e-7f);
  EXPECT_NEAR(yang_capacity_t_m3(1.0f, 0.5f, 0.001f, 500.0f), 1.30560e-3f, 1e-7f);
  EXPECT_EQ(yang_capacity_t_m3(1.0f, 0.0f, 0.001f, 500.0f), 0.0f);
}

// One day of route_reach with the day's balances checked: water of the
// channel, bank storage and the deep share, and sediment.
struct DayBalance {
  float water_error = 0.0f;
  float bank_error = 0.0f;
  float deep_error = 0.0f;
  float sediment_error = 0.0f;
  float water_scale = 0.0f;
  float sediment_scale = 0.0f;
};

DayBalance route_one_day() {
  const float g = 1.0f - cur_cmd_real_arg;
  const float s0 = ch_storage_m3(reach);
  const float bank0 = ch_bank_storage_m3(reach);
  const float deep0 = gw_deep_mm(1) + gw_deep_mm(2);
  const float sed0 =
      ch_sed_storage_t(reach) + ch_channel_deposit_t(reach) + ch_floodplain_deposit_t(reach);
  const float inflow_m3 = g * hyd_storage(hyd_slot::water_m3, inflow);
  const float inflow_t = g * hyd_storage(hyd_slot::sediment_t, inflow);
  route_reach();
  DayBalance b;
  b.water_scale = s0 + inflow_m3 + bank0 + 1.0f;
  b.water_error = s0 + inflow_m3 -
                  (reach_outflow_m3 - reach_bank_return_m3 + ch_storage_m3(reach) +
                   reach_trans_loss_m3 + reach_evap_m3 + reach_irrigation_m3 + reach_withdrawal_m3);
  b.bank_error = bank0 + (1.0f - basin_trans_loss_deep_fraction) * reach_trans_loss_m3 -
                 reach_bank_evap_m3 - reach_bank_return_m3 - ch_bank_storage_m3(reach);
  const float area_ha = basin_area_ha * sub_watershed_fraction(reach);
  // Both HRUs of the subbasin receive the same depth; their deep water over
  // the subbasin area is that depth times the area.
  b.deep_error = (gw_deep_mm(1) - deep0 / 2.0f) * area_ha * 10.0f -
                 basin_trans_loss_deep_fraction * reach_trans_loss_m3;
  const float eroded = ch_day_sums(reach_day_slot::bank_erosion_t, reach) +
                       ch_day_sums(reach_day_slot::bed_erosion_t, reach);
  const float sed1 =
      ch_sed_storage_t(reach) + ch_channel_deposit_t(reach) + ch_floodplain_deposit_t(reach);
  b.sediment_scale = sed0 + inflow_t + eroded + 1.0f;
  b.sediment_error = sed0 + inflow_t + eroded - reach_sed_out_t - sed1;
  return b;
}

void set_day_inflow(int32_t day) {
  // A storm hydrograph with dry days: rising, falling and zero inflows.
  const float q = day % 9 == 0 ? 0.0f : 40000.0f + 300000.0f * std::fabs(std::sin(0.4f * day));
  hyd_storage(hyd_slot::water_m3, inflow) = q;
  hyd_storage(hyd_slot::sediment_t, inflow) = q * 4e-5f;
  for (int32_t k = 0; k < 6; ++k) {
    hyd_storage(hyd_slot::first_sediment_class + k, inflow) = q * 4e-5f / 6.0f;
  }
  for (int32_t h = 1; h <= 24; ++h) {
    const float share = (h >= 6 && h <= 18) ? 1.0f / 13.0f : 0.0f;
    for (int32_t k : {hyd_slot::water_m3, hyd_slot::sediment_t}) {
      hyd_storage_hourly(k, inflow, h) = hyd_storage(k, inflow) * share;
    }
  }
}

struct BalanceCase {
  const char* name;
  int32_t routing_method;
  int32_t time_step_option;
  int32_t sediment_method;
  float spread_fraction;
  int32_t closed;
};

TEST_F(ReachRouting, EveryDayBalancesWaterBankStorageAndSediment) {
  const BalanceCase cases[] = {
      {"variable storage, simplified sediment", 0, 0, 0, 0.0f, 0},
      {"Muskingum, excess shear", 1, 0, 1, 0.0f, 0},
      {"variable storage, Kodoatie, spread 0.1", 0, 0, 2, 0.1f, 0},
      {"Muskingum, Molinas-Wu", 1, 0, 3, 0.0f, 0},
      {"variable storage, Yang", 0, 0, 4, 0.0f, 0},
      {"hourly variable storage", 0, 3, 0, 0.0f, 0},
      {"hourly Muskingum", 1, 3, 0, 0.0f, 0},
      {"closed reach, daily", 0, 0, 0, 0.0f, 1},
      {"closed reach, hourly", 0, 3, 0, 0.0f, 1},
  };
  ch_hydraulic_table(13, reach) = 14.0f;
  basin_msk_k_weight_bankfull = 0.75f;
  basin_msk_k_weight_low_flow = 0.25f;
  basin_muskingum_x = 0.2f;
  ch_bank_erodibility_coef(reach) = 0.2f;
  ch_bed_erodibility_coef(reach) = 0.1f;
  ch_bank_bulk_density(reach) = 1.4f;
  ch_bed_bulk_density(reach) = 1.5f;
  ch_erodibility_factor(reach) = 0.5f;
  ch_cover_factor(reach) = 0.5f;
  ch_bank_silt_fraction(reach) = 0.6f;
  ch_bank_clay_fraction(reach) = 0.4f;
  ch_bed_sand_fraction(reach) = 1.0f;
  ch_bed_d50_um(reach) = 300.0f;
  for (int32_t m = 1; m <= 12; ++m) ch_erodibility_by_month(reach, m) = 0.3f;
  for (const BalanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    basin_channel_routing_method = c.routing_method;
    rain_runoff_routing_option = c.time_step_option;
    ch_sed_routing_method(reach) = c.sediment_method;
    cur_cmd_real_arg = c.spread_fraction;
    ch_closed_flag(reach) = c.closed;
    ch_storage_m3(reach) = 30000.0f;
    ch_bank_storage_m3(reach) = 5000.0f;
    // The class storages and deposits start as the parts of their totals.
    ch_sed_storage_t(reach) = 0.5f;
    ch_channel_deposit_t(reach) = 0.0f;
    for (Array<float, 1>* a :
         {&ch_sand_storage_t, &ch_silt_storage_t, &ch_clay_storage_t, &ch_smag_storage_t,
          &ch_lag_storage_t, &ch_gravel_storage_t, &ch_sand_deposit_t, &ch_silt_deposit_t,
          &ch_clay_deposit_t, &ch_smag_deposit_t, &ch_lag_deposit_t, &ch_gravel_deposit_t}) {
      (*a)(reach) = 0.0f;
    }
    ch_silt_storage_t(reach) = 0.5f;
    for (int32_t day = 1; day <= 40; ++day) {
      set_day_inflow(day);
      const DayBalance b = route_one_day();
      EXPECT_LE(std::fabs(b.water_error), 1e-5f * b.water_scale + 1e-6f) << "day " << day;
      EXPECT_LE(std::fabs(b.bank_error), 1e-5f * b.water_scale + 1e-6f) << "day " << day;
      EXPECT_LE(std::fabs(b.deep_error), 1e-5f * b.water_scale + 1e-6f) << "day " << day;
      EXPECT_LE(std::fabs(b.sediment_error), 1e-5f * b.sediment_scale + 1e-5f)
          << "day " << day << " out " << reach_sed_out_t << " stored " << ch_sed_storage_t(reach)
          << " deposit " << ch_channel_deposit_t(reach) << " eroded "
          << ch_day_sums(reach_day_slot::bank_erosion_t, reach) +
                 ch_day_sums(reach_day_slot::bed_erosion_t, reach);
      if (c.time_step_option == 3) {
        float sum = 0.0f;
        for (int32_t h = 1; h <= 24; ++h) sum += hyd_storage_hourly(hyd_slot::water_m3, outflow, h);
        EXPECT_NEAR(sum, reach_outflow_m3, 1e-5f * b.water_scale) << "day " << day;
        EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_m3, outflow), reach_outflow_m3);
      }
      if (c.closed == 1) {
        // Only the bank return flow leaves, every hour of it alike.
        EXPECT_NEAR(reach_outflow_m3, reach_bank_return_m3, 1e-3f);
        if (c.time_step_option == 3) {
          EXPECT_NEAR(reach_hr_outflow_m3(7), reach_bank_return_m3 / 24.0f, 1e-3f);
        }
      }
    }
  }
}

// A closed reach in an hourly run keeps every hour's routed water: with no
// inflow, no seepage and no evaporation its 50000 m3 stay all day, and the
// bank return of (1 - 0.5) x 24000 m3, 500 m3 an hour, leaves through it.
// With capacity to spare, no deposit and an unerodible bed, each hour's
// return takes 500 / (500 + 50000) of the suspended sediment: of 10 t,
// 10 (1 - (50000 / 50500)^24) = 2.12434 t leave in the day, 0.0990099 t in
// the first hour, and 7.87566 t stay.
TEST_F(ReachRouting, ClosedReachInAnHourlyRunSharesItsSedimentWithTheKeptWater) {
  rain_runoff_routing_option = 3;
  basin_channel_routing_method = 0;
  ch_closed_flag(reach) = 1;
  ch_conductivity_mm_h(2, reach) = 0.0f;
  basin_reach_evap_coef = 0.0f;
  ch_bank_revap_coef(reach) = 0.0f;
  ch_bank_recession_factor(reach) = 0.5f;
  ch_bank_storage_m3(reach) = 24000.0f;
  ch_storage_m3(reach) = 50000.0f;
  ch_sed_storage_t(reach) = 10.0f;
  ch_channel_deposit_t(reach) = 0.0f;
  basin_sed_capacity_coef = 1.0f;
  basin_sed_capacity_exp = 1.0f;
  ch_erodibility_factor(reach) = 0.0f;
  route_reach();
  EXPECT_NEAR(ch_storage_m3(reach), 50000.0f, 0.05f);
  EXPECT_NEAR(reach_outflow_m3, 12000.0f, 0.01f);
  for (int32_t h = 1; h <= 24; ++h) {
    EXPECT_NEAR(hyd_storage_hourly(hyd_slot::water_m3, outflow, h), 500.0f, 1e-3f) << h;
    // The hourly storages hold the kept water.
    EXPECT_NEAR(reach_hr_start_storage_m3(h), 50000.0f, 0.05f) << h;
    EXPECT_NEAR(reach_hr_end_storage_m3(h), 50000.0f, 0.05f) << h;
  }
  EXPECT_NEAR(reach_hr_sed_out_t(1), 0.0990099f, 1e-5f);
  EXPECT_NEAR(reach_sed_out_t, 2.12434f, 1e-4f);
  EXPECT_NEAR(hyd_storage(hyd_slot::sediment_t, outflow), 2.12434f, 1e-4f);
  EXPECT_NEAR(ch_sed_storage_t(reach), 7.87566f, 1e-4f);
}

TEST_F(ReachRouting, OutflowCarriesTheReachTemperatureAndPassesSedimentThrough) {
  route_option_flag = 0;
  cur_cmd_inum2 = reach;  // a headwater reach routing its own location
  hyd_storage(hyd_slot::water_m3, reach) = 100000.0f;
  hyd_storage(hyd_slot::sediment_t, reach) = 5.0f;
  hyd_storage(hyd_slot::clay_t, reach) = 2.0f;
  cur_cmd_real_arg = 0.2f;
  route_reach();
  EXPECT_FLOAT_EQ(reach_sed_out_t, 4.0f);
  EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::clay_t, outflow), 1.6f);
  EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_temp_c, outflow), 0.75f * 12.0f + 5.0f);
  // The spread fifth of the water reaches both HRUs as the same run-on.
  const float area_ha = basin_area_ha * sub_watershed_fraction(reach);
  EXPECT_FLOAT_EQ(hru_runon_mm(1), 100000.0f * 0.2f / (10.0f * area_ha));
  EXPECT_FLOAT_EQ(hru_runon_mm(2), hru_runon_mm(1));
  EXPECT_FLOAT_EQ(ch_day_sums(reach_day_slot::flow_in_cms, reach), 80000.0f / 86400.0f);
  EXPECT_FLOAT_EQ(ch_mon_sums(reach_mon_slot::flow_in_cms, reach),
                  ch_day_sums(reach_day_slot::flow_in_cms, reach));
}

TEST_F(ReachRouting, WithdrawalLeavesNoOutflowAndNoSediment) {
  sub_wuse_reach_1e4_m3(cur_month, reach) = 100.0f;  // a million m3 a day
  hyd_storage(hyd_slot::water_m3, inflow) = 200000.0f;
  hyd_storage(hyd_slot::sediment_t, inflow) = 5.0f;
  route_reach();
  EXPECT_EQ(reach_outflow_m3, 0.0f);
  EXPECT_EQ(reach_sed_out_t, 0.0f);
  EXPECT_GT(reach_withdrawal_m3, 0.0f);
}

TEST_F(ReachRouting, WithdrawalInAnHourlyRunKeepsTheHoursSummingToTheDay) {
  rain_runoff_routing_option = 3;
  sub_wuse_reach_1e4_m3(cur_month, reach) = 0.5f;  // 5000 m3 a day
  ch_storage_m3(reach) = 30000.0f;
  for (int32_t h = 1; h <= 24; ++h) {
    hyd_storage_hourly(hyd_slot::water_m3, inflow, h) = h < 12 ? 8000.0f : 2000.0f;
    hyd_storage_hourly(hyd_slot::sediment_t, inflow, h) = 0.01f;
  }
  route_reach();
  ASSERT_NEAR(reach_withdrawal_m3, 5000.0f, 1e-2f);
  ASSERT_GT(reach_outflow_m3, 0.0f);
  float water = 0.0f, sediment = 0.0f;
  for (int32_t h = 1; h <= 24; ++h) {
    water += hyd_storage_hourly(hyd_slot::water_m3, outflow, h);
    sediment += hyd_storage_hourly(hyd_slot::sediment_t, outflow, h);
  }
  EXPECT_NEAR(water, reach_outflow_m3, 1e-5f * reach_outflow_m3);
  EXPECT_NEAR(sediment, reach_sed_out_t, 1e-5f);
}

// A water use of -1.0 (10^4 m3 a day) adds to the outflow what +1.0 takes
// off; the added water brings no sediment and no nitrate, so their loads
// stay those of the day without a use (hourly: each hour gets 1/24 of it).
TEST_F(ReachRouting, NegativeWaterUseAddsWaterThatCarriesNothing) {
  for (const int32_t option : {0, 3}) {
    SCOPED_TRACE(option == 0 ? "daily" : "hourly");
    float outflow_m3[3], sediment_t[3], no3_kg[3], first_hour_m3[3];
    const float uses[3] = {-1.0f, 0.0f, 1.0f};
    for (int32_t k = 0; k < 3; ++k) {
      SetUp();
      rain_runoff_routing_option = option;
      sub_wuse_reach_1e4_m3(cur_month, reach) = uses[k];
      ch_storage_m3(reach) = 300000.0f;
      hyd_storage(hyd_slot::water_m3, inflow) = 200000.0f;
      hyd_storage(hyd_slot::sediment_t, inflow) = 5.0f;
      hyd_storage(hyd_slot::no3_kg, inflow) = 400.0f;
      for (int32_t h = 1; h <= 24; ++h) {
        hyd_storage_hourly(hyd_slot::water_m3, inflow, h) = 200000.0f / 24.0f;
        hyd_storage_hourly(hyd_slot::sediment_t, inflow, h) = 5.0f / 24.0f;
        hyd_storage_hourly(hyd_slot::no3_kg, inflow, h) = 400.0f / 24.0f;
      }
      route_reach();
      outflow_m3[k] = hyd_storage(hyd_slot::water_m3, outflow);
      sediment_t[k] = hyd_storage(hyd_slot::sediment_t, outflow);
      no3_kg[k] = hyd_storage(hyd_slot::no3_kg, outflow);
      first_hour_m3[k] = hyd_storage_hourly(hyd_slot::water_m3, outflow, 1);
    }
    ASSERT_GT(outflow_m3[2], 10000.0f);
    EXPECT_NEAR(outflow_m3[0] - outflow_m3[1], 10000.0f, 0.05f);
    EXPECT_NEAR(outflow_m3[1] - outflow_m3[2], 10000.0f, 0.05f);
    EXPECT_EQ(sediment_t[0], sediment_t[1]);
    EXPECT_EQ(no3_kg[0], no3_kg[1]);
    if (option == 3) {
      EXPECT_NEAR(first_hour_m3[0] - first_hour_m3[1], 10000.0f / 24.0f, 0.01f);
    }
  }
}

// Evaporation takes water only: a reach without bed losses that evaporates
// part of 200000 m3 at 2 mg/L of nitrate and 8 mg/L of oxygen sends out and
// keeps the whole 400 kg of nitrate, at a concentration raised above 2 mg/L;
// the oxygen, which the air holds, stays at 8 mg/L.
TEST_F(ReachRouting, EvaporationLeavesTheNitrateInTheReachWater) {
  for (const int32_t option : {0, 3}) {
    SCOPED_TRACE(option == 0 ? "daily" : "hourly");
    SetUp();
    rain_runoff_routing_option = option;
    ch_conductivity_mm_h(2, reach) = 0.0f;
    hyd_storage(hyd_slot::water_m3, inflow) = 200000.0f;
    hyd_storage(hyd_slot::no3_kg, inflow) = 400.0f;
    hyd_storage(hyd_slot::dis_ox_kg, inflow) = 1600.0f;
    for (int32_t h = 1; h <= 24; ++h) {
      hyd_storage_hourly(hyd_slot::water_m3, inflow, h) = 200000.0f / 24.0f;
      hyd_storage_hourly(hyd_slot::no3_kg, inflow, h) = 400.0f / 24.0f;
      hyd_storage_hourly(hyd_slot::dis_ox_kg, inflow, h) = 1600.0f / 24.0f;
    }
    route_reach();
    ASSERT_GT(reach_evap_m3, 100.0f);
    ASSERT_EQ(reach_trans_loss_m3, 0.0f);
    const float kept_kg = ch_no3_mg_l(reach) * ch_storage_m3(reach) / 1000.0f;
    EXPECT_NEAR(hyd_storage(hyd_slot::no3_kg, outflow) + kept_kg, 400.0f, 2e-3f);
    EXPECT_GT(ch_no3_mg_l(reach), 2.0f + 1e-4f);
    EXPECT_NEAR(ch_do_mg_l(reach), 8.0f, 1e-4f);
  }
}

// The channel bed keeps the N of water that cannot hold it, for the next
// water: 10 m3 at 2 mg/L of nitrate (0.02 kg) in a reach without bed losses
// that evaporates up to 0.6 x 5 mm x 40 km x 10 m = 1200 m3 a day dries; an
// empty reach receiving half a litre with 1 g of nitrate holds under a litre.
// The next day's 200000 m3 without nitrate take up what the bed kept.
TEST_F(ReachRouting, TheBedKeepsTheNitrogenOfWaterThatDriesForTheNextWater) {
  struct Case {
    const char* name;
    int32_t option;    // 0 daily, 3 hourly
    float stored_m3;   // water in the reach at the start
    float inflow_m3;   // inflow of the first hour, or of the day
    float nitrate_kg;  // nitrate of that water
  };
  const Case cases[] = {{"dried daily", 0, 10.0f, 0.0f, 0.02f},
                        {"dried hourly", 3, 10.0f, 0.0f, 0.02f},
                        {"half a litre daily", 0, 0.0f, 0.0005f, 0.001f},
                        {"half a litre hourly", 3, 0.0f, 0.0005f, 0.001f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    rain_runoff_routing_option = c.option;
    ch_conductivity_mm_h(2, reach) = 0.0f;
    ch_storage_m3(reach) = c.stored_m3;
    if (c.stored_m3 > 0.0f) ch_no3_mg_l(reach) = c.nitrate_kg * 1000.0f / c.stored_m3;
    hyd_storage(hyd_slot::water_m3, inflow) = c.inflow_m3;
    hyd_storage_hourly(hyd_slot::water_m3, inflow, 1) = c.inflow_m3;
    if (c.inflow_m3 > 0.0f) {
      hyd_storage(hyd_slot::no3_kg, inflow) = c.nitrate_kg;
      hyd_storage_hourly(hyd_slot::no3_kg, inflow, 1) = c.nitrate_kg;
    }
    route_reach();
    ASSERT_LT(ch_storage_m3(reach), 0.001f);
    EXPECT_EQ(ch_no3_mg_l(reach), 0.0f);
    const float out_day1 = hyd_storage(hyd_slot::no3_kg, outflow);
    EXPECT_NEAR(ch_bed_residue_kg(bank_form::no3, reach) + out_day1, c.nitrate_kg,
                1e-6f * c.nitrate_kg);
    EXPECT_GT(ch_bed_residue_kg(bank_form::no3, reach), 0.5f * c.nitrate_kg);

    hyd_storage(hyd_slot::water_m3, inflow) = 200000.0f;
    hyd_storage(hyd_slot::no3_kg, inflow) = 0.0f;
    for (int32_t h = 1; h <= 24; ++h) {
      hyd_storage_hourly(hyd_slot::water_m3, inflow, h) = 200000.0f / 24.0f;
      hyd_storage_hourly(hyd_slot::no3_kg, inflow, h) = 0.0f;
    }
    route_reach();
    EXPECT_EQ(ch_bed_residue_kg(bank_form::no3, reach), 0.0f);
    const float kept = ch_no3_mg_l(reach) * ch_storage_m3(reach) / 1000.0f;
    EXPECT_NEAR(out_day1 + hyd_storage(hyd_slot::no3_kg, outflow) + kept, c.nitrate_kg,
                1e-5f * c.nitrate_kg);
  }
}

// The algae, N and P keep what they hold however little: 100000 m3 at 5e-7
// mg/L of nitrate and 4e-7 mg/L of algae hold 0.05 g of nitrate and 0.04 g
// of algae, which leave (the algae as 50 ug of chlorophyll-a a mg) or stay;
// without inflow or bed losses.
TEST_F(ReachRouting, ConcentrationsBelowAMillionthOfAMilligramStay) {
  for (const int32_t option : {0, 3}) {
    SCOPED_TRACE(option == 0 ? "daily" : "hourly");
    SetUp();
    rain_runoff_routing_option = option;
    ch_conductivity_mm_h(2, reach) = 0.0f;
    basin_wq_chla_algae_ratio = 50.0f;
    ch_storage_m3(reach) = 100000.0f;
    ch_no3_mg_l(reach) = 5e-7f;
    ch_algae_mg_l(reach) = 4e-7f;
    route_reach();
    ASSERT_GT(ch_storage_m3(reach), 1000.0f);
    const float stored = ch_storage_m3(reach) / 1000.0f;
    EXPECT_NEAR(ch_no3_mg_l(reach) * stored + hyd_storage(hyd_slot::no3_kg, outflow), 5e-5f,
                5e-11f);
    const float ratio = basin_wq_chla_algae_ratio > 0.0f ? basin_wq_chla_algae_ratio : 50.0f;
    EXPECT_NEAR(
        ch_algae_mg_l(reach) * stored + hyd_storage(hyd_slot::chla_kg, outflow) * 1000.0f / ratio,
        4e-5f, 4e-11f);
  }
}

// The organic N of the channel's erosion joins the reach's water and shares
// the withdrawal with it: with 0.002 kg of N a kg of bed eroded, a day of
// 200000 m3 without sediment erodes the bed of a reach without bed losses,
// and what leaves and what the reach keeps make up 0.002 x the bed eroded.
// A withdrawal of a million m3 takes the whole outflow with the eroded N it
// carried, and leaves the reach what it kept without it.
TEST_F(ReachRouting, ErodedNitrogenFollowsTheWaterAndSharesTheWithdrawal) {
  for (const int32_t option : {0, 3}) {
    SCOPED_TRACE(option == 0 ? "daily" : "hourly");
    float kept[2] = {}, out[2] = {}, eroded_kg[2] = {};
    for (const int32_t withdrawn : {0, 1}) {
      SetUp();
      rain_runoff_routing_option = option;
      ch_conductivity_mm_h(2, reach) = 0.0f;
      ch_eroded_orgn_content(reach) = 0.002f;
      ch_erodibility_by_month(reach, cur_month) = 0.5f;
      ch_erodibility_factor(reach) = 0.5f;
      ch_cover_factor(reach) = 0.4f;
      basin_sed_capacity_coef = 0.01f;
      sub_wuse_reach_1e4_m3(cur_month, reach) = withdrawn == 1 ? 100.0f : 0.0f;
      hyd_storage(hyd_slot::water_m3, inflow) = 200000.0f;
      for (int32_t h = 1; h <= 24; ++h)
        hyd_storage_hourly(hyd_slot::water_m3, inflow, h) = 200000.0f / 24.0f;
      route_reach();
      const float bed_t = ch_day_sums(reach_day_slot::bed_erosion_t, reach);
      ASSERT_GT(bed_t, 0.01f);
      eroded_kg[withdrawn] = 0.002f * bed_t * 1000.0f;
      out[withdrawn] = hyd_storage(hyd_slot::org_n_kg, outflow);
      kept[withdrawn] = ch_orgn_mg_l(reach) * ch_storage_m3(reach) / 1000.0f;
    }
    EXPECT_NEAR(out[0] + kept[0], eroded_kg[0], 1e-5f * eroded_kg[0]);
    EXPECT_GT(out[0], 0.0f);
    EXPECT_GT(kept[0], 0.0f);
    EXPECT_EQ(eroded_kg[1], eroded_kg[0]);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(kept[1], kept[0]);
  }
}

// A reach without water or inflow empties its bank storage of 10000 m3
// holding 20 kg of nitrate and 1 kg of organic P (recession factor
// exp(-0.05): a share 1 - 0.951229 = 0.0487706 returns a day). The return
// flow brings that share of the bank's N and P back: with the bank
// evaporating 0.02 x 5 mm x 40 km x 10 m = 40 m3, the first day returns
// 0.0487706 x 9960 = 485.755 m3 with 0.975412 kg of nitrate and 0.0487706
// kg of organic P, at 2.00804 mg/L where the bank took them in at 2;
// without evaporation the days return all 20 kg and 1 kg.
TEST_F(ReachRouting, BankStorageReturnsTheNitrogenAndPhosphorusItTook) {
  auto fill_bank = [] {
    ch_bank_storage_m3(reach) = 10000.0f;
    ch_bank_load_kg(bank_form::no3, reach) = 20.0f;
    ch_bank_load_kg(bank_form::org_p, reach) = 1.0f;
  };
  fill_bank();
  route_reach();
  EXPECT_NEAR(reach_outflow_m3, 485.755f, 1e-2f);
  EXPECT_NEAR(hyd_storage(hyd_slot::no3_kg, outflow), 0.975412f, 2e-6f);
  EXPECT_NEAR(hyd_storage(hyd_slot::org_p_kg, outflow), 0.0487706f, 2e-7f);
  EXPECT_NEAR(ch_bank_load_kg(bank_form::no3, reach), 20.0f - 0.975412f, 2e-6f);
  EXPECT_EQ(ch_no3_mg_l(reach), 0.0f);

  SetUp();
  ch_bank_revap_coef(reach) = 0.0f;
  fill_bank();
  float no3 = 0.0f, orgp = 0.0f, water = 0.0f;
  for (int32_t day = 1; day <= 600; ++day) {
    route_reach();
    no3 += hyd_storage(hyd_slot::no3_kg, outflow);
    orgp += hyd_storage(hyd_slot::org_p_kg, outflow);
    water += reach_outflow_m3;
  }
  EXPECT_NEAR(water, 10000.0f, 0.1f);
  EXPECT_NEAR(no3, 20.0f, 2e-4f);
  EXPECT_NEAR(orgp, 1.0f, 1e-5f);
}

// The bank takes its share of the transmission loss at the reach's
// concentration and keeps it with the bank's water: 200000 m3 of inflow at
// 2 mg/L of nitrate into an empty reach, no evaporation, three quarters of
// the loss to the bank. Over the days after, without inflow, what leaves and
// what went deep make up the 400 kg that came in.
TEST_F(ReachRouting, TransmissionLossTakesItsNitrateToTheBankAndTheBed) {
  day_pet_mm = 0.0f;
  sub_day_pet_mm(reach) = 0.0f;
  hyd_storage(hyd_slot::water_m3, inflow) = 200000.0f;
  hyd_storage(hyd_slot::no3_kg, inflow) = 400.0f;
  route_reach();
  ASSERT_GT(reach_trans_loss_m3, 0.0f);
  EXPECT_NEAR(ch_no3_mg_l(reach), 2.0f, 1e-5f);
  // 0.75 x loss x 2 mg/L, less the day's return of 0.0487706 of it
  const float gained = 0.75f * reach_trans_loss_m3 * 2.0f / 1000.0f;
  EXPECT_NEAR(ch_bank_load_kg(bank_form::no3, reach), 0.951229f * gained, 1e-5f * gained);
  float out = hyd_storage(hyd_slot::no3_kg, outflow);
  float deep = 0.25f * reach_trans_loss_m3 * 2.0f / 1000.0f;
  hyd_storage(hyd_slot::water_m3, inflow) = 0.0f;
  hyd_storage(hyd_slot::no3_kg, inflow) = 0.0f;
  for (int32_t day = 1; day <= 600; ++day) {
    route_reach();
    out += hyd_storage(hyd_slot::no3_kg, outflow);
    deep += 0.25f * reach_trans_loss_m3 * 2.0f / 1000.0f;
  }
  EXPECT_NEAR(out + deep, 400.0f, 1e-3f);
}

TEST_F(ReachRouting, IrrigationTakesTheAppliedDepthOverItsEfficiencyAndRetriesWhenDry) {
  // HRU 2 irrigates 100 mm on 1 ha with a runoff share of 0.2 and
  // efficiency 1 on day 100 from this reach.
  hru_irr_source(2) = 1;
  hru_irr_source_sub(2) = reach;
  hru_irr_flow_fraction(2) = 1.0f;
  hru_irr_max_diversion_mm(2) = 1000.0f;
  hru_area_ha(2) = 1.0f;
  hru_rotation_year(2) = 1;
  hru_irr_op_counter(2) = 1;
  hru_autoirr_op_counter(2) = 1;
  hru_pothole_hru(2) = 0;
  sched_irr_day(1, 1, 2) = 100;
  sched_irr_amount_mm(1, 1, 2) = 100.0f;
  sched_irr_runoff_fraction(1, 1, 2) = 0.2f;
  sched_irr_efficiency(1, 1, 2) = 1.0f;
  cur_day = 100;
  index_reach_irrigators();
  // A dry reach: nothing is applied and the irrigation stays pending.
  route_reach();
  EXPECT_EQ(reach_irrigation_m3, 0.0f);
  EXPECT_EQ(hru_irr_op_counter(2), 1);
  // The next day has water: the whole 100 mm over 1 ha leave the reach.
  cur_day = 101;
  ch_storage_m3(reach) = 20000.0f;
  hyd_storage(hyd_slot::water_m3, inflow) = 200000.0f;
  route_reach();
  EXPECT_NEAR(reach_irrigation_m3, 1000.0f, 1e-2f);
  EXPECT_EQ(hru_irr_op_counter(2), 2);
}

}  // namespace
}  // namespace molv
