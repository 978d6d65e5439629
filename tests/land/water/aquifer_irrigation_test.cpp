// Irrigation from the aquifers of a source subbasin or from outside the
// watershed, the application of irrigation water, and the monthly water use of
// an HRU: hand-worked depths, efficiencies, pothole HRUs, triggers, retries of
// a dated irrigation, and the aquifer balance of the withdrawals.
#include "land/water/aquifer_irrigation.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "state/hru_sum_slot.hpp"
#include "state/model_state.hpp"
#include "tests/impoundment_day_fixture.hpp"

using namespace molv;

namespace {

// Subbasin 1 holds HRUs 1 to 3, subbasin 2 HRUs 4 and 5.
class AquiferIrrigation : public molv::testing::ImpoundmentDay {
 protected:
  // The shared case: HRU 2 draws 30 mm on day 150 from the shallow aquifer (source 3) of subbasin
  // 1, at an efficiency of 0.5 and with 0.2 of it running off. Tests call this again in mid-test
  // to start from the same state, so a value a test has changed must be set anew after each call.
  void SetUp() override {
    ImpoundmentDay::SetUp();
    num_hrus = 5;
    num_subbasins = 2;
    sub_first_hru(1) = 1;
    sub_num_hrus(1) = 3;
    sub_first_hru(2) = 4;
    sub_num_hrus(2) = 2;
    for (int32_t i = 1; i <= 5; ++i) {
      hru_subbasin(i) = i <= 3 ? 1 : 2;
      hru_area_ha(i) = 100.0f;
      hru_rotation_year(i) = 1;
      hru_irr_op_counter(i) = 1;
      hru_autoirr_op_counter(i) = 1;
      // Field capacity less the soil water leaves a deficit of 120 - 60 = 60 mm, which the
      // automatic trigger cases straddle.
      hru_sw_fc_mm(i) = 120.0f;
      hru_sw_mm(i) = 60.0f;
    }
    cur_hru = 2;
    cur_day = 150;
    // Year 2 with one skipped year is the first year that counts in the averages.
    cur_sim_year = 2;
    output_skip_years = 1;
    hru_irr_source(2) = 3;
    hru_irr_source_sub(2) = 1;
    // The water lies under HRU 1 although HRU 2 irrigates, so the withdrawal must show up in HRU
    // 1's store and record.
    gw_shallow_mm(1) = 100.0f;
    sched_irr_day(1, 1, 2) = 150;
    sched_irr_amount_mm(1, 1, 2) = 30.0f;
    sched_irr_efficiency(1, 1, 2) = 0.5f;
    sched_irr_runoff_fraction(1, 1, 2) = 0.2f;
  }
};

TEST(IrrigationDepths, WaterUseOverTheHrusOwnArea) {
  // 0.5 x 10^4 m3 a day in the subbasin, the HRU 0.35 of its 1230 ha.
  EXPECT_NEAR(water_use_depth_mm(0.5f * 0.35f, 0.35f * 1230.0f), 0.4065f, 1e-4f);
  // An HRU without area gets a depth of 0 rather than a division by zero.
  EXPECT_EQ(water_use_depth_mm(1.0f, 0.0f), 0.0f);
}

TEST(IrrigationDepths, EfficiencyLiesInZeroToOne) {
  // Zero, negative values and values above 1 fall back to 1. The withdrawal is the applied depth
  // over this efficiency, so it stays finite and is never less than what is applied.
  const float cases[][2] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {-0.3f, 1.0f}, {1.5f, 1.0f}};
  for (const auto& c : cases) EXPECT_EQ(usable_irrigation_efficiency(c[0]), c[1]) << c[0];
}

TEST_F(AquiferIrrigation, ApplicationsOfOneDayAddUpAndCountAfterTheSkippedYears) {
  // The runoff fraction splits each application: 20 mm at 0.25 gives 15 mm to the soil and 5 mm of
  // runoff, then 10 mm at 0 goes wholly to the soil, making 25 and 5 mm.
  irr_runoff_fraction = 0.25f;
  apply_irrigation_water(3, 20.0f);
  irr_runoff_fraction = 0.0f;
  apply_irrigation_water(3, 10.0f);
  EXPECT_FLOAT_EQ(hru_irr_mm(3), 25.0f);
  EXPECT_FLOAT_EQ(hru_irr_runoff_mm(3), 5.0f);
  EXPECT_FLOAT_EQ(hru_aa_irr_mm(3), 25.0f);
  EXPECT_EQ(hru_aa_irr_count(3), 2);
  EXPECT_FLOAT_EQ(hru_mon_sums(hru_sum_slot::irr_mm, 3), 25.0f);
  // In a skipped year the day's depth still grows, from 25 to 35 mm, but the count of applications
  // stays at 2.
  cur_sim_year = 1;
  apply_irrigation_water(3, 10.0f);
  EXPECT_FLOAT_EQ(hru_irr_mm(3), 35.0f);
  EXPECT_EQ(hru_aa_irr_count(3), 2);
}

TEST_F(AquiferIrrigation, ScheduledFromTheShallowAquiferPaysTheEfficiency) {
  irrigate_scheduled_from_aquifer_or_outside();
  // Of the 30 mm, 0.2 x 30 = 6 mm runs off and 24 mm reaches the soil.
  EXPECT_FLOAT_EQ(hru_irr_mm(2), 24.0f);
  EXPECT_FLOAT_EQ(hru_irr_runoff_mm(2), 6.0f);
  // The source loses both shares over the efficiency: 60 mm.
  EXPECT_NEAR(gw_shallow_mm(1), 40.0f, 1e-4f);
  EXPECT_NEAR(hru_sa_irr_mm(1), 60.0f, 1e-4f);
  // The counter moves to the next operation once water has been applied.
  EXPECT_EQ(hru_irr_op_counter(2), 2);

  // At most what the aquifer gives at that efficiency: 100 mm at 0.5 is 50.
  SetUp();
  sched_irr_amount_mm(1, 1, 2) = 80.0f;
  irrigate_scheduled_from_aquifer_or_outside();
  EXPECT_NEAR(hru_irr_mm(2) + hru_irr_runoff_mm(2), 50.0f, 1e-4f);
  EXPECT_NEAR(gw_shallow_mm(1), 0.0f, 1e-3f);
}

TEST_F(AquiferIrrigation, EmptyAquiferAppliesNothingAndTheOperationWaits) {
  // A trace this small counts as empty: it is cleared to exactly 0 and the operation counter stays
  // put, so the irrigation is tried again later.
  gw_shallow_mm(1) = 5.0e-7f;
  irrigate_scheduled_from_aquifer_or_outside();
  EXPECT_EQ(hru_irr_mm(2), 0.0f);
  EXPECT_EQ(hru_irr_op_counter(2), 1);
  EXPECT_EQ(gw_shallow_mm(1), 0.0f);
  // Dated at day 150, it is due again on the following days.
  cur_day = 149;
  EXPECT_FALSE(scheduled_aquifer_irrigation_due());
  for (int32_t d : {150, 151, 200}) {
    cur_day = d;
    EXPECT_TRUE(scheduled_aquifer_irrigation_due()) << d;
  }
}

TEST_F(AquiferIrrigation, DueByHeatUnitsAndNeverBeyondTheYearsOperations) {
  // Day 0 means the operation is timed by heat units instead of by date. The fraction must exceed
  // the scheduled one: 0.6 is not yet due, 0.61 is.
  sched_irr_day(1, 1, 2) = 0;
  sched_irr_hu_frac(1, 1, 2) = 0.6f;
  hru_heat_unit_frac(2) = 0.6f;
  EXPECT_FALSE(scheduled_aquifer_irrigation_due());
  hru_heat_unit_frac(2) = 0.61f;
  EXPECT_TRUE(scheduled_aquifer_irrigation_due());
  // One past the last operation the schedule can hold. Both the due test and the irrigation itself
  // must stop here, since this index would read beyond the schedule's extent.
  hru_irr_op_counter(2) = sched_irr_day.extent(2) + 1;
  EXPECT_FALSE(scheduled_aquifer_irrigation_due());
  irrigate_scheduled_from_aquifer_or_outside();
  EXPECT_EQ(hru_irr_mm(2), 0.0f);
  hru_irr_op_counter(2) = 1;
  hru_irr_source(2) = 2;  // reservoir water is the routing's
  EXPECT_FALSE(scheduled_aquifer_irrigation_due());
}

TEST_F(AquiferIrrigation, SourceSubbasinBelowOneIsTheHrusOwn) {
  hru_irr_source_sub(2) = 0;
  irrigate_scheduled_from_aquifer_or_outside();
  EXPECT_NEAR(gw_shallow_mm(1), 40.0f, 1e-4f);
  EXPECT_EQ(hru_irr_op_counter(2), 2);
}

TEST_F(AquiferIrrigation, DeepAquiferOfAnotherSubbasinSharedByItsStores) {
  hru_irr_source(2) = 4;
  // HRU 2 lies in subbasin 1 but draws on HRUs 4 and 5 of subbasin 2. Each gives in proportion to
  // its store: 30 mm x 30 / 40 = 22.5 and 30 mm x 10 / 40 = 7.5.
  hru_irr_source_sub(2) = 2;
  sched_irr_efficiency(1, 1, 2) = 1.0f;
  gw_deep_mm(4) = 30.0f;
  gw_deep_mm(5) = 10.0f;
  irrigate_scheduled_from_aquifer_or_outside();
  EXPECT_NEAR(hru_da_irr_mm(4), 22.5f, 1e-4f);
  EXPECT_NEAR(hru_da_irr_mm(5), 7.5f, 1e-4f);
  EXPECT_NEAR(gw_deep_mm(4) + gw_deep_mm(5), 10.0f, 1e-4f);
  EXPECT_EQ(gw_shallow_mm(1), 100.0f);
}

TEST_F(AquiferIrrigation, PotholeHruReceivesItInItsPothole) {
  // HRU 2 is its own pothole HRU, so the water goes to the pothole's volume and not to the soil.
  hru_pothole_hru(2) = 2;
  irrigate_scheduled_from_aquifer_or_outside();
  // The whole 30 mm over 100 ha, with no runoff share taken off: 30 x 10 x 100 = 30000 m3. No
  // irrigation depth or count is recorded, yet the aquifer still pays the full 60 mm.
  EXPECT_NEAR(pot_volume_m3(2), 30000.0f, 1e-1f);
  EXPECT_EQ(hru_irr_mm(2), 0.0f);
  EXPECT_EQ(hru_aa_irr_count(2), 0);
  EXPECT_NEAR(gw_shallow_mm(1), 40.0f, 1e-4f);
}

TEST_F(AquiferIrrigation, OutsideTheWatershedSuppliesFieldCapacity) {
  hru_irr_source(2) = 5;
  // With no scheduled amount the outside source supplies the field capacity of 120 mm, not the 60
  // mm deficit. No aquifer limits or pays for it.
  sched_irr_amount_mm(1, 1, 2) = 0.0f;
  sched_irr_runoff_fraction(1, 1, 2) = 0.0f;
  irrigate_scheduled_from_aquifer_or_outside();
  EXPECT_FLOAT_EQ(hru_irr_mm(2), 120.0f);
  EXPECT_EQ(gw_shallow_mm(1), 100.0f);

  SetUp();
  hru_irr_source(2) = 5;
  // Trigger 2 compares the soil water deficit with the threshold: 60 mm exceeds 10 mm, and the
  // application is then held to the maximum of 25.4 mm.
  sched_autoirr_trigger(1, 1, 2) = 2;
  sched_autoirr_threshold(1, 1, 2) = 10.0f;
  sched_autoirr_max_mm(1, 1, 2) = 25.4f;
  irrigate_auto_from_aquifer_or_outside();
  EXPECT_FLOAT_EQ(hru_irr_mm(2), 25.4f);
}

TEST_F(AquiferIrrigation, AutomaticTriggers) {
  sched_autoirr_max_mm(1, 1, 2) = 20.0f;
  sched_autoirr_efficiency(1, 1, 2) = 0.8f;
  struct Case {
    int32_t trigger;
    float threshold;
    float stress;
    bool irrigates;
  };
  // Trigger 2 needs a deficit strictly above the threshold; trigger 1 fires when the stress factor
  // falls below it, as 0.85 does under 0.9; trigger 3 does nothing even at full stress.
  const Case cases[] = {
      {2, 60.0f, 1.0f, false},  // deficit exactly the threshold
      {2, 59.0f, 1.0f, true},  {1, 0.9f, 0.95f, false},
      {1, 0.9f, 0.85f, true},  {3, 0.9f, 0.0f, false},
  };
  for (const Case& c : cases) {
    // Starting over for each case keeps one case's irrigation out of the next one's depths and
    // records.
    SetUp();
    sched_autoirr_max_mm(1, 1, 2) = 20.0f;
    sched_autoirr_efficiency(1, 1, 2) = 0.8f;
    sched_autoirr_trigger(1, 1, 2) = c.trigger;
    sched_autoirr_threshold(1, 1, 2) = c.threshold;
    hru_water_stress_factor(2) = c.stress;
    irrigate_auto_from_aquifer_or_outside();
    EXPECT_EQ(hru_irr_mm(2) > 0.0f, c.irrigates) << c.trigger << " " << c.threshold;
    if (c.irrigates) {
      EXPECT_NEAR(hru_sa_irr_mm(1), 20.0f / 0.8f, 1e-4f);
      // Automatic irrigation leaves the counter of the scheduled operations alone.
      EXPECT_EQ(hru_irr_op_counter(2), 1);
    }
  }
}

TEST_F(AquiferIrrigation, ScheduledIrrigationUsesTheAutomaticRunoffWhileActive) {
  // A threshold above 0 marks automatic irrigation as active. The scheduled 30 mm then run off at
  // the automatic fraction, 0.5 x 30 = 15 mm, instead of the schedule's own 6 mm.
  sched_autoirr_threshold(1, 1, 2) = 0.5f;
  sched_autoirr_runoff_fraction(1, 1, 2) = 0.5f;
  irrigate_scheduled_from_aquifer_or_outside();
  EXPECT_FLOAT_EQ(hru_irr_runoff_mm(2), 15.0f);
}

TEST_F(AquiferIrrigation, MonthlyWaterUse) {
  cur_month = 7;
  cur_hru = 4;
  hru_area_ha(4) = 0.35f * 1230.0f;
  hru_wuse_shallow_1e4_m3(7, 4) = 0.5f * 0.35f;
  // A negative use adds water: 1000 m3 over 430.5 ha raises the deep store by 0.232 mm.
  hru_wuse_deep_1e4_m3(7, 4) = -0.1f;
  // 2000 m3 are asked of a pond holding 1500 m3, so it ends at 0 and not below.
  hru_wuse_pond_1e4_m3(7, 4) = 0.2f;
  gw_shallow_mm(4) = 10.0f;
  gw_deep_mm(4) = 5.0f;
  pnd_volume_m3(4) = 1500.0f;
  withdraw_monthly_water_use();
  EXPECT_NEAR(gw_shallow_mm(4), 10.0f - 0.4065f, 1e-4f);
  EXPECT_EQ(hru_aquifer_return_mm(4), 0.0f);
  EXPECT_NEAR(gw_deep_mm(4), 5.0f + 1000.0f / 4305.0f, 1e-4f);
  EXPECT_EQ(pnd_volume_m3(4), 0.0f);

  // A negative shallow use does not raise the store at once; it is recorded as a return to the
  // aquifer, and the store keeps its depth.
  hru_wuse_shallow_1e4_m3(7, 4) = -0.5f * 0.35f;
  withdraw_monthly_water_use();
  EXPECT_NEAR(hru_aquifer_return_mm(4), 0.4065f, 1e-4f);
  EXPECT_NEAR(gw_shallow_mm(4), 10.0f - 0.4065f, 1e-4f);

  // 10^6 m3 over this HRU is about 232 mm, far more than is stored, so the store is emptied and
  // stays at 0.
  hru_wuse_shallow_1e4_m3(7, 4) = 100.0f;
  withdraw_monthly_water_use();
  EXPECT_EQ(gw_shallow_mm(4), 0.0f);
}

// Over a season of automatic and scheduled irrigation the source aquifers lose
// what the HRUs record as withdrawn, which is the applied water over the
// efficiency while the stores last.
TEST_F(AquiferIrrigation, AquiferBalanceOverDays) {
  gw_shallow_mm(1) = 400.0f;
  gw_shallow_mm(3) = 200.0f;
  sched_autoirr_trigger(1, 1, 2) = 2;
  sched_autoirr_threshold(1, 1, 2) = 20.0f;
  sched_autoirr_max_mm(1, 1, 2) = 15.0f;
  sched_autoirr_efficiency(1, 1, 2) = 0.75f;
  sched_autoirr_runoff_fraction(1, 1, 2) = 0.1f;
  double applied_over_e = 0.0, recorded = 0.0, lost = 0.0;
  for (int32_t day = 140; day <= 200; ++day) {
    cur_day = day;
    const float before = gw_shallow_mm(1) + gw_shallow_mm(2) + gw_shallow_mm(3);
    // Applications add up within a day, so the test clears the day's depths itself before each
    // one.
    hru_irr_mm(2) = 0.0f;
    hru_irr_runoff_mm(2) = 0.0f;
    float applied_e = 0.0f;
    if (scheduled_aquifer_irrigation_due()) {
      // The counter advances when the scheduled irrigation has applied water, so a rise marks a
      // depth that was paid for at the scheduled efficiency of 0.5.
      const float k = static_cast<float>(hru_irr_op_counter(2));
      irrigate_scheduled_from_aquifer_or_outside();
      if (static_cast<float>(hru_irr_op_counter(2)) > k)
        applied_e = (hru_irr_mm(2) + hru_irr_runoff_mm(2)) / 0.5f;
    }
    // The automatic application adds to the same depths. Its own part is the increase over this
    // value, paid for at 0.75.
    const float after_sched = hru_irr_mm(2) + hru_irr_runoff_mm(2);
    irrigate_auto_from_aquifer_or_outside();
    applied_e += (hru_irr_mm(2) + hru_irr_runoff_mm(2) - after_sched) / 0.75f;
    // A simple soil balance with 8 mm lost each day keeps the deficit returning above the 20 mm
    // threshold. The runoff share does not reach the soil.
    hru_sw_mm(2) = hru_sw_mm(2) + hru_irr_mm(2) - 8.0f;
    const float after = gw_shallow_mm(1) + gw_shallow_mm(2) + gw_shallow_mm(3);
    const float rec = hru_sa_irr_mm(1) + hru_sa_irr_mm(2) + hru_sa_irr_mm(3);
    EXPECT_NEAR(before - after, rec, 1e-3f) << day;
    EXPECT_NEAR(rec, applied_e, 1e-3f) << day;
    applied_over_e += static_cast<double>(applied_e);
    recorded += static_cast<double>(rec);
    lost += static_cast<double>(before - after);
    // The withdrawal records accumulate too, and must be cleared for the next day's comparison
    // with that day's loss.
    for (int32_t i = 1; i <= 3; ++i) hru_sa_irr_mm(i) = 0.0f;
  }
  // Without this, a season that never irrigated would pass with a balance of 0 against 0.
  EXPECT_GT(applied_over_e, 100.0);
  EXPECT_NEAR(lost, recorded, 1e-2);
}

}  // namespace
