// The reservoir command on a small hand-made reservoir: the outflow rules,
// the start of operation, the empty reservoir, nutrients, pesticide and
// irrigation, with the water balance of every day of a few weeks for each
// outflow rule (the daily outflow file of rule 3 included).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "input/reservoir_files.hpp"
#include "routing/reservoir_processes.hpp"
#include "routing/route_reservoir.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"
#include "state/reach_sum_slot.hpp"
#include "tests/simulation_state_fixture.hpp"

namespace molv {
namespace {

// The reservoir number also serves as the first command argument and, in the irrigation test, as
// the number of the water source. Inflow and outflow are separate hydrograph slots, so a test can
// compare what went in with what came out.
constexpr int32_t res = 1;
constexpr int32_t inflow = 4;
constexpr int32_t outflow = 5;

// Each test starts from this June day with an operating reservoir and changes only what it needs.
// State lives in globals, so a second routing call within a test continues from the volumes and
// masses the first one left.
class ReservoirRouting : public testing::PristineState {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the values below are laid over the state it
    // leaves.
    testing::PristineState::SetUp();
    cur_cmd_inum1 = res;
    cur_cmd_inum2 = inflow;
    cur_cmd_ic = outflow;
    cur_year = 2002;
    cur_month = 6;
    cur_day = 160;
    cur_sim_year = 2;
    output_skip_years = 0;
    print_code = 0;
    res_start_year(res) = 2001;
    res_start_month(res) = 1;
    res_subbasin(res) = 1;
    res_area_coef(res) = 0.002f;
    res_area_exponent(res) = 0.5f;  // 200 ha at 1e6 m3
    res_evap_coef(res) = 0.6f;
    res_bottom_conductivity_mm_h(res) = 0.5f;
    res_principal_volume_m3(res) = 1.0e6f;
    res_emergency_volume_m3(res) = 1.5e6f;
    res_principal_release_m3(res) = 50000.0f;
    res_target_days(res) = 10;
    // This lies between the principal and emergency volumes, so by default a spillway release is
    // due but no emergency spill.
    res_volume_m3(res) = 1.1e6f;
    res_sed_conc_t_m3(res) = 40e-6f;
    res_silt_conc_t_m3(res) = 40e-6f;
    res_equilibrium_sed_conc_t_m3(res) = 10e-6f;
    res_settling_factor(res) = 0.5f;
    res_chla_coef(res) = 1.0f;
    res_secchi_coef(res) = 1.0f;
    res_nutrient_season_begin_month(res) = 4;
    res_nutrient_season_end_month(res) = 9;
    res_n_settling_rate(1, res) = 0.02f;
    res_n_settling_rate(2, res) = 0.01f;
    res_p_settling_rate(1, res) = 0.03f;
    res_p_settling_rate(2, res) = 0.01f;
    res_bed_active_depth_m(res) = 0.05f;
    res_pest_partition_coef(res) = 0.01f;
    res_pest_water_reaction_rate(res) = 0.01f;
    res_pest_volatilization_velocity(res) = 0.01f;
    res_pest_settling_velocity(res) = 0.1f;
    res_pest_resuspension_velocity(res) = 0.002f;
    res_pest_diffusion_velocity(res) = 0.01f;
    res_pest_burial_velocity(res) = 0.002f;
    res_bed_pest_reaction_rate(res) = 0.005f;
    sub_day_pet_mm(1) = 4.0f;
    sub_day_precip_mm(1) = 2.0f;
    basin_area_ha = 5000.0f;
    sub_watershed_fraction(1) = 0.4f;
    num_hrus = 2;
    // The two HRUs sit in different subbasins, which lets the seepage test show that only the
    // reservoir's own subbasin gains groundwater.
    hru_subbasin(1) = 1;
    hru_subbasin(2) = 2;
    // Zero means no minimum, withdrawal or monthly target. A zero maximum does not hold the
    // release at zero: tests below still expect 50000 m3 to leave with it.
    for (int32_t m = 1; m <= 12; ++m) {
      res_min_daily_outflow_m3(m, res) = 0.0f;
      res_max_daily_outflow_m3(m, res) = 0.0f;
      res_withdrawal_m3(m, res) = 0.0f;
      res_target_volume_m3(m, res) = 0.0f;
    }
  }
  // Loads scale with the water, so 50000 m3 bring 5 t of sediment and a dry day brings none.
  // Temperature and bacteria stay fixed even at zero water, and slots not named here keep their
  // earlier values.
  void set_inflow(float water_m3) {
    hyd_storage(hyd_slot::water_m3, inflow) = water_m3;
    hyd_storage(hyd_slot::sediment_t, inflow) = water_m3 * 1e-4f;
    hyd_storage(hyd_slot::silt_t, inflow) = water_m3 * 1e-4f;
    hyd_storage(hyd_slot::org_n_kg, inflow) = water_m3 * 1e-3f;
    hyd_storage(hyd_slot::min_p_kg, inflow) = water_m3 * 1e-4f;
    hyd_storage(hyd_slot::pest_sol_mg, inflow) = water_m3 * 0.5f;
    hyd_storage(hyd_slot::pest_sorb_mg, inflow) = water_m3 * 0.1f;
    hyd_storage(hyd_slot::water_temp_c, inflow) = 14.0f;
    hyd_storage(hyd_slot::bact_p, inflow) = 300.0f;
  }
  // One day with its water and pesticide balances checked.
  void route_and_check_day() {
    route_reservoir();
    // The tolerance grows with the water handled, since single precision holds only about seven
    // digits: with 1.1e6 m3 in store it is about 11 m3. The small constant added below keeps the
    // limit above zero when there is no water at all.
    const float scale = day_res_start_volume_m3 + day_res_in_m3 + day_res_precip_m3;
    // The returned share of the withdrawal is already part of the outflow, so only the rest is
    // subtracted. With 2000 m3 withdrawn and 0.25 returned, 500 m3 are in the outflow and 1500 m3
    // are lost here.
    const float water = day_res_start_volume_m3 + day_res_precip_m3 + day_res_in_m3 -
                        day_res_evap_m3 - day_res_seep_m3 - day_res_out_m3 -
                        (1.0f - res_withdrawal_return_fraction(res)) * day_res_withdrawal_m3 -
                        day_res_irrigation_m3 - res_volume_m3(res);
    EXPECT_LE(std::fabs(water), 1e-5f * scale + 1e-6f) << "day " << cur_day;
    // The two outflow terms enter as masses in mg despite their names. The final mass in water and
    // the final mass in the bed are both subtracted, so the sum closes only if the starting mass
    // covers both.
    const float pest = day_res_start_pest_mg + day_res_pest_in_mg - reach_pest_reacted_mg -
                       reach_pest_volatilized_mg - reach_pest_buried_mg -
                       reach_bed_pest_reacted_mg - reach_sol_pest_out_conc -
                       reach_sorbed_pest_out_conc - res_pest_mass_mg(res) -
                       res_bed_pest_mass_mg(res);
    EXPECT_LE(std::fabs(pest), 1e-5f * (day_res_start_pest_mg + day_res_pest_in_mg) + 1e-6f)
        << "day " << cur_day;
  }
};

TEST(ReservoirRules, ReleasesOfTheSpillwayTargetAndSeasonalRules) {
  // Spillways: nothing at or below the principal volume, the principal
  // release above it, and all above the emergency volume besides.
  EXPECT_EQ(spillway_release_m3(9e5f, 1e6f, 1.5e6f, 5e4f), 0.0f);
  // Only 20000 m3 stand above the principal volume, less than the principal release of 50000 m3,
  // so the excess limits the result. At 1.2e6 m3 the excess is 200000 m3 and the full release
  // applies.
  EXPECT_FLOAT_EQ(spillway_release_m3(1.02e6f, 1e6f, 1.5e6f, 5e4f), 2e4f);
  EXPECT_FLOAT_EQ(spillway_release_m3(1.2e6f, 1e6f, 1.5e6f, 5e4f), 5e4f);
  EXPECT_FLOAT_EQ(spillway_release_m3(1.6e6f, 1e6f, 1.5e6f, 5e4f), 1e5f + 5e4f);
  // The excess over the target is spread over the target days: 200000 m3 / 20 = 10000 m3. Below
  // the target the result is zero, not negative.
  EXPECT_FLOAT_EQ(target_release_m3(1.2e6f, 1e6f, 20), 1e4f);
  EXPECT_EQ(target_release_m3(9e5f, 1e6f, 20), 0.0f);
  // Season of non-flood months 5 to 9 when it begins after April and ends
  // before October; the boundary months are flood season.
  struct Case {
    int32_t month, begin, end;
    float sw, fc, target;
  };
  // In flood season the target rises above the principal volume by half the flood storage times
  // the dryness of the soil. For soil water 50 of 100 that is 1e6 + 0.5 x 0.5 x 5e5 = 1.125e6 m3.
  const Case cases[] = {
      {5, 4, 10, 0.0f, 100.0f, 1.5e6f},    // non-flood: the emergency volume
      {4, 4, 10, 100.0f, 100.0f, 1e6f},    // flood season, wet soil: principal
      {10, 4, 10, 0.0f, 100.0f, 1.25e6f},  // flood season, dry soil: halfway
      {12, 10, 4, 0.0f, 100.0f, 1.5e6f},   // begin 10, end 4: November to March
      {4, 10, 4, 50.0f, 100.0f, 1.125e6f},
      {7, 7, 7, 0.0f, 100.0f, 1.25e6f},  // begin = end: only that month floods
      {8, 7, 7, 0.0f, 100.0f, 1.5e6f},
      {4, 4, 10, 10.0f, 0.0f, 1e6f},  // no field capacity: the principal volume
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.month);
    EXPECT_FLOAT_EQ(seasonal_target_m3(c.month, c.begin, c.end, 1e6f, 1.5e6f, c.sw, c.fc),
                    c.target);
  }
}

TEST_F(ReservoirRouting, EveryOutflowRuleBalancesWaterAndPesticide) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("molv_reservoir_daily_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  {
    // The inner block closes the stream, so all lines are on disk before the reservoir opens the
    // file.
    std::ofstream f(file);
    f << "Measured daily outflow, m3/s\n";
    // Every value fills eight columns, and the 40 lines match the 40 days routed below. Index 0 is
    // day 1, so odd days read 0.15 and even days 25.
    for (int32_t d = 0; d < 40; ++d) f << (d % 2 == 0 ? "    0.15\n" : "      25\n");
  }
  for (int32_t method : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(method);
    res_outflow_method(res) = method;
    // Only the volume is reset for each rule; pesticide in water and bed carries over from the
    // rule before, which the daily balance allows for by its starting mass.
    res_volume_m3(res) = 1.1e6f;
    res_measured_outflow_m3(res, cur_month, cur_sim_year) = 30000.0f;
    res_method4_target_m3(res) = 1.0e6f;
    res_method4_min_release_m3(res) = 8000.0f;
    res_withdrawal_m3(cur_month, res) = 2000.0f;
    res_withdrawal_return_fraction(res) = 0.25f;
    if (method == 3) {
      reservoir_daily_outflow_file(res).open(file.string());
      // The first line is a title and must be passed over before the first daily value is read.
      reservoir_daily_outflow_file(res).skip_lines(1);
    }
    for (int32_t d = 1; d <= 40; ++d) {
      // The day number runs from 151 to 190 while the month stays at 6, so the monthly inputs set
      // above hold for the whole run.
      cur_day = 150 + d;
      // Every seventh day is dry, and the other inflows climb from 22000 m3 on day 1 to 100000 m3
      // on day 40, so each rule meets both rising and missing inflow.
      set_inflow(d % 7 == 0 ? 0.0f : 20000.0f + 2000.0f * d);
      route_and_check_day();
      if (method == 3) {
        // 0.15 m3/s, and "25" read with its two implied decimals.
        const float expected = (d % 2 == 1 ? 0.15f : 0.25f) * 86400.0f;
        // Odd days give 0.15 x 86400 = 12960 m3 and even days 0.25 x 86400 = 21600 m3, each plus
        // the 500 m3 returned from the withdrawal.
        EXPECT_NEAR(day_res_out_m3, expected + 0.25f * 2000.0f, 1.0f);
      }
      if (method == 1) {
        EXPECT_NEAR(day_res_out_m3, 30000.0f + 500.0f, 1e-2f);
      }
      if (method == 4) {
        EXPECT_GE(day_res_out_m3, 8000.0f);
      }
    }
    if (method == 3) reservoir_daily_outflow_file(res).close();
  }
  std::filesystem::remove(file);
}

TEST_F(ReservoirRouting, BeforeItsFirstMonthTheReservoirPassesItsInflowHourlyToo) {
  res_start_year(res) = 2002;
  res_start_month(res) = 7;
  rain_runoff_routing_option = 3;
  set_inflow(50000.0f);
  // Only water is given by the hour; the other loads are set as daily values alone.
  for (int32_t h = 1; h <= 24; ++h)
    hyd_storage_hourly(hyd_slot::water_m3, inflow, h) = 50000.0f / 24.0f;
  const float volume = res_volume_m3(res);
  route_reservoir();
  for (int32_t k = 1; k <= hyd_slot::count; ++k) {
    // Exact equality is meant: before operation starts each slot is passed on unchanged, and
    // neither the stored volume nor the monthly sums may move.
    EXPECT_EQ(hyd_storage(k, outflow), hyd_storage(k, inflow)) << k;
  }
  EXPECT_FLOAT_EQ(hyd_storage_hourly(hyd_slot::water_m3, outflow, 5), 50000.0f / 24.0f);
  EXPECT_EQ(res_volume_m3(res), volume);
  EXPECT_EQ(res_mon_sums(res_sum_slot::in_m3, res), 0.0f);
  // From its first month on it operates: the outflow keeps the inflow's
  // temperature and, hour by hour, its bacteria concentration.
  cur_month = 7;
  route_reservoir();
  EXPECT_FLOAT_EQ(hyd_storage(hyd_slot::water_temp_c, outflow), 14.0f);
  EXPECT_FLOAT_EQ(hyd_storage_hourly(hyd_slot::bact_p, outflow, 3), 300.0f);
  // The inflow carries 50000 x 1e-4 = 5 t of silt, and one hour holds a twenty-fourth of it.
  EXPECT_FLOAT_EQ(hyd_storage_hourly(hyd_slot::silt_t, outflow, 3), 5.0f / 24.0f);
  EXPECT_EQ(hyd_storage(hyd_slot::silt_t, outflow), 0.0f);
  // The sum holds one day's inflow, although two were routed, because the day before the start
  // month was not counted.
  EXPECT_FLOAT_EQ(res_mon_sums(res_sum_slot::in_m3, res), 50000.0f);
}

TEST_F(ReservoirRouting, AnEmptyReservoirReleasesNothingAndKeepsTheBalance) {
  res_outflow_method(res) = 4;
  res_method4_min_release_m3(res) = 8000.0f;
  // Both the rule's own minimum and the monthly minimum ask for thousands of cubic metres, which
  // must not create water that is not there.
  for (int32_t m = 1; m <= 12; ++m) res_min_daily_outflow_m3(m, res) = 5000.0f;
  res_volume_m3(res) = 100.0f;
  set_inflow(0.0f);
  // At 100 m3 the area is 0.002 x sqrt(100) = 0.02 ha, and 50 mm/h over a day would take 240 m3.
  // Seepage must therefore stop at the water present and leave the volume at exactly zero.
  res_bottom_conductivity_mm_h(res) = 50.0f;
  route_and_check_day();
  EXPECT_EQ(day_res_out_m3, 0.0f);
  EXPECT_EQ(res_volume_m3(res), 0.0f);
  EXPECT_GE(day_res_seep_m3, 0.0f);
}

TEST_F(ReservoirRouting, AlmostEmptyReservoirSendsItsNutrientsAndPesticideOut) {
  res_volume_m3(res) = 0.5f;
  res_minp_kg(res) = 2.0f;
  res_pest_mass_mg(res) = 30.0f;
  hyd_storage(hyd_slot::min_p_kg, inflow) = 1.0f;
  // The balance functions are called without the routing step, so the daily values they read are
  // set by hand.
  day_res_out_m3 = 100.0f;
  day_res_sol_pest_in_mg = 10.0f;
  day_res_sorbed_pest_in_mg = 0.0f;
  day_res_area_ha = 0.01f;
  balance_reservoir_nutrients();
  balance_reservoir_pesticide();
  // With so little water left, the stored 2 kg and the incoming 1 kg all leave with the outflow,
  // as do the 30 + 10 mg of pesticide below.
  EXPECT_FLOAT_EQ(day_res_minp_out_kg, 3.0f);
  EXPECT_EQ(res_minp_kg(res), 0.0f);
  EXPECT_FLOAT_EQ(reach_sol_pest_out_conc + reach_sorbed_pest_out_conc, 40.0f);
  EXPECT_EQ(res_pest_mass_mg(res), 0.0f);
  // Without outflow it keeps them.
  day_res_out_m3 = 0.0f;
  // The outputs are cleared so that results of the first calls cannot pass for results of the
  // second. The inflow stays set, so the emptied store should gain just 1 kg and 10 mg.
  day_res_minp_out_kg = 0.0f;
  reach_sol_pest_out_conc = reach_sorbed_pest_out_conc = 0.0f;
  balance_reservoir_nutrients();
  balance_reservoir_pesticide();
  EXPECT_FLOAT_EQ(res_minp_kg(res), 1.0f);
  EXPECT_EQ(day_res_minp_out_kg, 0.0f);
  EXPECT_FLOAT_EQ(res_pest_mass_mg(res), 10.0f);
}

TEST_F(ReservoirRouting, NutrientsSettleInSeasonAndLeaveInProportionToTheOutflow) {
  res_outflow_method(res) = 0;
  res_volume_m3(res) = 1.2e6f;
  // With no evaporation, rain, seepage or inflow, the release is the only change in volume, so the
  // expected values can be worked out by hand.
  sub_day_pet_mm(1) = 0.0f;
  sub_day_precip_mm(1) = 0.0f;
  res_bottom_conductivity_mm_h(res) = 0.0f;
  res_minp_kg(res) = 100.0f;
  res_orgn_kg(res) = 500.0f;
  set_inflow(0.0f);
  route_reservoir();
  // 50000 m3 leave a reservoir of 1.15e6 m3 after release, area 0.002 x
  // sqrt(1.15e6) ha; phosphorus settles at 0.03 m/day in June.
  const float area = 0.002f * std::sqrt(1.15e6f);
  const float vt = 1.15e6f + 5e4f;
  // The area is about 2.14 ha, so settling clears about 643 m3 of the 1.2e6 m3 and about 0.99946
  // of the phosphorus stays in the water.
  const float gp = 1.0f - 0.03f * area * 10000.0f / vt;
  EXPECT_NEAR(day_res_minp_out_kg, 100.0f * gp * 5e4f / vt, 1e-3f);
  EXPECT_NEAR(res_minp_kg(res), 100.0f * gp * (1.0f - 5e4f / vt), 1e-2f);
  // Mineral phosphorus is the only phosphorus the test puts in, so it stands for the total, about
  // 83.3 mg/m3. Chlorophyll then comes to about 15.9 and the Secchi depth to about 1.72 m; both
  // reservoir coefficients are 1 and drop out.
  const float pc = 100.0f * gp * 1e6f / vt;  // mg/m3 of total P
  const float chla = 0.551f * std::pow(pc, 0.76f);
  EXPECT_NEAR(res_secchi_depth_m(res), 6.35f * std::pow(chla, -0.473f), 1e-4f);
}

TEST_F(ReservoirRouting, IrrigationTakesTheAppliedDepthOverItsEfficiencyAndWaitsForWater) {
  hru_irr_source(2) = 2;
  hru_irr_source_sub(2) = res;
  hru_area_ha(2) = 1.0f;
  hru_rotation_year(2) = 1;
  hru_irr_op_counter(2) = 1;
  hru_autoirr_op_counter(2) = 1;
  hru_pothole_hru(2) = 0;
  // The second index is the operation number that the HRU's counter points to, so this entry is
  // the one due while the counter is 1.
  sched_irr_day(1, 1, 2) = 160;
  sched_irr_amount_mm(1, 1, 2) = 100.0f;
  sched_irr_runoff_fraction(1, 1, 2) = 0.2f;
  sched_irr_efficiency(1, 1, 2) = 1.0f;
  res_volume_m3(res) = 0.0f;
  set_inflow(0.0f);
  route_reservoir();
  EXPECT_EQ(day_res_irrigation_m3, 0.0f);
  // The counter must not advance when no water could be taken, or the operation would be lost
  // instead of waiting.
  EXPECT_EQ(hru_irr_op_counter(2), 1);
  // Two days later the reservoir holds water: the pending irrigation of
  // 100 mm on 1 ha with a runoff share of 0.2 takes 1000 m3.
  cur_day = 162;
  res_volume_m3(res) = 5000.0f;
  route_and_check_day();
  // One mm over 1 ha is 10 m3, so 100 mm take 1000 m3. The runoff share does not change the volume
  // drawn.
  EXPECT_NEAR(day_res_irrigation_m3, 1000.0f, 1e-2f);
  EXPECT_EQ(hru_irr_op_counter(2), 2);
  // A pothole HRU receives the depth as pothole water; efficiency 0.5
  // doubles the volume taken.
  hru_pothole_hru(2) = 2;
  sched_irr_day(1, 2, 2) = 163;
  sched_irr_amount_mm(1, 2, 2) = 10.0f;
  sched_irr_efficiency(1, 2, 2) = 0.5f;
  cur_day = 163;
  const float pot = pot_volume_m3(2);
  route_and_check_day();
  // The pothole gains 10 mm x 1 ha x 10 = 100 m3, while the reservoir gives up 100 / 0.5 = 200 m3.
  EXPECT_NEAR(pot_volume_m3(2) - pot, 100.0f, 1e-3f);
  EXPECT_NEAR(day_res_irrigation_m3, 200.0f, 1e-3f);
}

TEST_F(ReservoirRouting, SeepageReachesTheShallowAquifersOfItsSubbasin) {
  res_outflow_method(res) = 0;
  set_inflow(10000.0f);
  route_reservoir();
  // Without real seepage the next check would compare zero with zero and prove nothing, so the
  // test stops here in that case.
  ASSERT_GT(day_res_seep_m3, 0.0f);
  // The subbasin covers 5000 x 0.4 = 2000 ha, so 20000 m3 of seepage raise its shallow aquifer by
  // 1 mm.
  EXPECT_NEAR(gw_shallow_mm(1), day_res_seep_m3 / (5000.0f * 0.4f * 10.0f), 1e-6f);
  EXPECT_EQ(gw_shallow_mm(2), 0.0f);
}

}  // namespace
}  // namespace molv
