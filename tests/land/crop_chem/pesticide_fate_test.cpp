// Pesticide on one HRU, per slot of the pesticides in use: the worked spray,
// wash-off and decay day, injections by depth (the profile's bottom into the
// last layer), continuous applications of amounts below 1 kg/ha, and the
// balance of transport with water and sediment.
#include "land/crop_chem/pesticide_fate.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/crop_state_fixture.hpp"

using namespace molv;
using molv::testing::agrees_5;
using molv::testing::crop_hru;

namespace {

// Record and slot numbers differ on purpose of indexing: properties are looked up by database
// record, amounts in soil and on leaves by slot. Swapping them would reach the wrong element.
constexpr int32_t herbicide = 2;  // database record, in slot 1
constexpr int32_t slot = 1;

class Pesticide : public molv::testing::CropState {
 protected:
  void SetUp() override {
    CropState::SetUp();
    num_pest_used = 1;
    // The two lookups must mirror each other, since one leads from slot to record and the other
    // back.
    pest_used_db_id(slot) = herbicide;
    pest_db_used_slot(herbicide) = slot;
    hru_has_pesticide(crop_hru) = 1;
    pest_db_app_efficiency(herbicide) = 0.8f;
    pest_db_washoff_frac(herbicide) = 0.45f;
    // Daily survival for a half-life of 4 days on leaves, about 0.841, and of 20 days in soil,
    // about 0.966.
    pest_db_foliage_decay(herbicide) = std::exp(-0.693f / 4.0f);
    pest_db_soil_decay(herbicide) = std::exp(-0.693f / 20.0f);
    pest_db_solubility(herbicide) = 500.0f;
    hru_rotation_years(crop_hru) = 1;
  }
  float in_soil() const {
    float t = 0.0f;
    for (int l = 1; l <= hru_soil_layer_count(crop_hru); ++l)
      t += sol_pest_kg_ha(slot, crop_hru, l);
    return t;
  }
};

TEST_F(Pesticide, WorkedSprayWashOffAndDecay) {
  const int32_t j = crop_hru;
  hru_lai(j) = 2.5f;
  sched_pest_day(1, 1, j) = cur_day;
  sched_pest_id(1, 1, j) = herbicide;
  sched_pest_amount_kg_ha(1, 1, j) = 1.5f;
  // Of 1.5 kg/ha sprayed, 0.8 arrives, so 1.2 is split between leaves and ground: 0.921816 of it
  // on the foliage, the remaining 0.0938 in layer 1.
  apply_due_pesticide_operations();
  EXPECT_TRUE(agrees_5(hru_foliage_pest_kg_ha(slot, j) / 1.2f, 0.921816f));
  EXPECT_TRUE(agrees_5(hru_foliage_pest_kg_ha(slot, j), 1.10618f));
  EXPECT_NEAR(sol_pest_kg_ha(slot, j, 1), 0.0938f, 5.0e-5f);
  EXPECT_NEAR(basin_aa_pest_applied(slot), 1.2f, 1.0e-6f);
  const float foliage = hru_foliage_pest_kg_ha(slot, j);
  // Wash-off comes before decay, taking 0.45 x 1.10618 = 0.497781 from leaves not yet decayed. It
  // raises layer 1 to about 0.5916, which the soil factor then reduces to 0.571453. Swapping the
  // calls changes these figures.
  wash_off_foliar_pesticide();
  EXPECT_TRUE(agrees_5(foliage - hru_foliage_pest_kg_ha(slot, j), 0.497781f));
  decay_pesticides();
  EXPECT_TRUE(agrees_5(hru_foliage_pest_kg_ha(slot, j), 0.511619f));
  EXPECT_TRUE(agrees_5(sol_pest_kg_ha(slot, j, 1), 0.571453f));
  EXPECT_TRUE(agrees_5(basin_aa_pest_decayed(slot), 0.116928f));
  // Applied = on the foliage + in the soil + decayed.
  EXPECT_NEAR(hru_foliage_pest_kg_ha(slot, j) + in_soil() + basin_aa_pest_decayed(slot), 1.2f,
              1.0e-6f);
}

TEST_F(Pesticide, InjectionGoesToTheLayerHoldingItsDepth) {
  const int32_t j = crop_hru;
  struct Case {
    float depth_mm;
    int32_t layer;
  };
  // A depth of 10 mm already goes to layer 2, and one far below the profile still lands in layer 4
  // rather than being lost.
  const Case cases[] = {{5.0f, 1}, {10.0f, 2}, {799.0f, 3}, {1500.0f, 4}, {3000.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth_mm);
    // Soil amounts and the operation counter carry over between cases, so without a fresh state
    // the 0.8 total and the counter of 2 would fail from the second case on.
    SetUp();
    sched_pest_day(1, 1, j) = cur_day;
    sched_pest_id(1, 1, j) = herbicide;
    sched_pest_amount_kg_ha(1, 1, j) = 1.0f;
    sched_pest_depth_mm(1, 1, j) = c.depth_mm;
    apply_pesticide_operation();
    EXPECT_NEAR(sol_pest_kg_ha(slot, j, c.layer), 0.8f, 1.0e-6f);
    EXPECT_NEAR(in_soil(), 0.8f, 1.0e-6f);
    EXPECT_EQ(hru_pest_op_counter(j), 2);
  }
}

TEST_F(Pesticide, ContinuousApplicationsOfLessThanAKilogram) {
  const int32_t j = crop_hru;
  hru_lai(j) = 0.0f;
  sched_contpest_day(1, 1, j) = cur_day;
  sched_contpest_id(1, 1, j) = herbicide;
  sched_contpest_amount_kg_ha(1, 1, j) = 0.9f;
  sched_contpest_days(1, 1, j) = 7;
  sched_contpest_interval_days(1, 1, j) = 3;
  // Eight calls for a seven-day operation: those at d = 0, 3 and 6 apply 0.9 x 0.8 = 0.72 each,
  // and the extra one shows that nothing follows the end.
  for (int d = 0; d < 8; ++d) {
    apply_continuous_pesticide();
    ++cur_day;
  }
  // Days 1, 4 and 7 of the operation; a bare soil takes it all.
  EXPECT_NEAR(sol_pest_kg_ha(slot, j, 1), 3.0f * 0.72f, 1.0e-5f);
  EXPECT_EQ(hru_contpest_active(j), 0);
  EXPECT_EQ(hru_contpest_op_counter(j), 2);
}

TEST_F(Pesticide, TransportWithWaterAndSedimentKeepsTheMass) {
  const int32_t j = crop_hru;
  for (int l = 1; l <= 4; ++l) {
    sol_pest_kg_ha(slot, j, l) = 0.5f * static_cast<float>(l);
    sol_pest_kd(slot, j, l) = 20.0f;
    sol_sat_water_mm(l, j) = 50.0f;
    sol_perc_mm(l, j) = 5.0f;
    sol_lateral_flow_mm(l, j) = 1.0f;
  }
  hru_surq_gen_mm(j) = 12.0f;
  hru_sed_yield_t(j) = 4.0f;
  basin_pest_perc_coef = 0.5f;
  day_enrich_ratio = 1.5f;
  // The test reads these day totals as this call's losses, so they must start from zero.
  day_latq_pest_kg_ha(slot) = 0.0f;
  day_perc_pest_kg_ha(slot) = 0.0f;
  const float before = in_soil();
  transport_soil_pesticide();
  compute_sediment_pesticide_loss(0);
  // The four ways out of the profile: percolation, lateral flow, dissolved in runoff and sorbed on
  // sediment.
  const float out = day_perc_pest_kg_ha(slot) + day_latq_pest_kg_ha(slot) +
                    hru_surq_pest_sol(slot, j) + hru_surq_pest_sorbed(slot, j);
  // Without these checks the balance below would also hold if nothing had moved.
  EXPECT_GT(day_perc_pest_kg_ha(slot), 0.0f);
  EXPECT_GT(hru_surq_pest_sol(slot, j), 0.0f);
  EXPECT_GT(hru_surq_pest_sorbed(slot, j), 0.0f);
  EXPECT_NEAR(in_soil() + out, before, 1.0e-5f * before);
  for (int l = 1; l <= 4; ++l) EXPECT_GE(sol_pest_kg_ha(slot, j, l), 0.0f);
  // An HRU without pesticide is left alone.
  hru_has_pesticide(j) = 0;
  // The soil still holds pesticide, so an unchanged total shows that the cleared flag stops both
  // routines.
  const float kept = in_soil();
  transport_soil_pesticide();
  decay_pesticides();
  EXPECT_FLOAT_EQ(in_soil(), kept);
}

}  // namespace
