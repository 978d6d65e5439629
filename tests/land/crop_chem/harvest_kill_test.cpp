// Harvest and kill operations: the worked harvest and kill of a grain crop,
// the N and P balance of every operation (plant plus soil before = after +
// what left with the yield), roots not yet grown, harvest indexes above 1,
// light cuts of a mature crop and harvests of a crop without a shoot; a
// heavy cut, a kill and a tree's leaf fall that take more N and P than the
// plant holds at their fractions.
#include "land/crop_chem/harvest_kill.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "land/crop_chem/crop_scheduler.hpp"
#include "tests/crop_state_fixture.hpp"

using namespace molv;
using molv::testing::agrees_5;
using molv::testing::corn;
using molv::testing::crop_hru;
using molv::testing::profile_total;

namespace {

class HarvestKill : public molv::testing::CropState {
 protected:
  // The crop of the worked case: 12 t/ha of biomass with a fifth in roots
  // 1500 mm deep, at the end of a dry mid-season.
  void set_mature_crop() {
    const int32_t j = crop_hru;
    hru_growing_flag(j) = 1;
    hru_biomass_kg_ha(j) = 12000.0f;
    hru_root_frac(j) = 0.2f;
    hru_harvest_index_today(j) = 0.485417f;
    plant_db_harvest_index(corn) = 0.5f;
    plant_db_min_harvest_index(corn) = 0.25f;
    hru_et_sum_midseason_mm(j) = 250.0f;
    hru_pet_sum_midseason_mm(j) = 400.0f;
    hru_plant_n_kg_ha(j) = 150.0f;
    hru_plant_p_kg_ha(j) = 20.0f;
    plant_db_yield_n_fraction(corn) = 0.014f;
    plant_db_yield_p_frac(corn) = 0.0016f;
    hru_root_depth_mm(j) = 1500.0f;
    hru_plant_n_frac_opt(j) = 0.012f;
    hru_plant_p_frac_opt(j) = 0.0015f;
    hru_lai(j) = 3.0f;
    hru_heat_unit_frac(j) = 1.1f;
  }
  float soil_n() const { return profile_total(sol_fon, crop_hru); }
  float soil_p() const { return profile_total(sol_fop, crop_hru); }
};

TEST_F(HarvestKill, WorkedHarvestAndKillOfAGrainCrop) {
  set_mature_crop();
  const int32_t j = crop_hru;
  EXPECT_TRUE(
      agrees_5(water_deficit_harvest_index(0.485417f, 0.25f, 250.0f, 400.0f, 0.5f), 0.478675f));
  apply_harvest_and_kill_operation();
  EXPECT_TRUE(agrees_5(hru_yr_yield_t_ha(j) * 1000.0f, 4595.28f));
  EXPECT_TRUE(agrees_5(basin_aa_yield_n_kg_ha, 64.3339f));
  EXPECT_TRUE(agrees_5(basin_aa_yield_p_kg_ha, 7.35245f));
  const float shares[] = {0.06253f, 0.71245f, 0.13808f, 0.08694f};
  EXPECT_TRUE(agrees_5(sol_rsd(1, j), 5004.72f + 2400.0f * shares[0]));
  for (int l = 2; l <= 4; ++l)
    EXPECT_NEAR(sol_rsd(l, j), 2400.0f * shares[l - 1], 0.02f) << "layer " << l;
  EXPECT_TRUE(agrees_5(sol_fon(1, j), 63.3989f));
  EXPECT_TRUE(agrees_5(soil_n(), 85.6661f));
  EXPECT_NEAR(soil_p(), 20.0f - 7.35245f, 1.0e-4f);
  // The HRU is empty; the season counts once, with its biomass.
  EXPECT_EQ(hru_growing_flag(j), 0);
  EXPECT_FLOAT_EQ(hru_biomass_kg_ha(j), 0.0f);
  EXPECT_FLOAT_EQ(hru_plant_n_kg_ha(j), 0.0f);
  EXPECT_EQ(crop_season_count(1, 1, j), 1);
  EXPECT_FLOAT_EQ(crop_biomass_sum_kg_ha(1, 1, j), 12000.0f);
  // The nitrogen target is written into the slot and its neighbour.
  EXPECT_NEAR(crop_harvest_n_kg_ha(1, 1, j), 9600.0f * 0.012f, 1.0e-3f);
  EXPECT_NEAR(crop_harvest_n_kg_ha(1, 2, j), 9600.0f * 0.012f, 1.0e-3f);
}

TEST_F(HarvestKill, EveryOperationKeepsNitrogenPhosphorusAndMass) {
  // Each operation on the same crop: plant + soil before = plant + soil
  // after + yield, for N, P and dry mass.
  struct Case {
    const char* what;
    void (*apply)();
    int32_t harvest_type;
    float hi_override;
    float efficiency;
  };
  const Case cases[] = {
      {"harvest and kill", apply_harvest_and_kill_operation, 0, 0.0f, 1.0f},
      {"harvest with residue", apply_harvest_operation, 0, 0.0f, 0.6f},
      {"harvest with residue, given index", apply_harvest_operation, 0, 0.3f, 1.0f},
      {"yield harvest", apply_yield_harvest_operation, 1, 0.0f, 0.9f},
      {"kill", apply_kill_operation, 0, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    set_mature_crop();
    const int32_t j = crop_hru;
    sched_harv_day(1, 1, j) = cur_day;
    sched_harv_type(1, 1, j) = c.harvest_type;
    sched_harv_hi_override(1, 1, j) = c.hi_override;
    sched_harv_efficiency(1, 1, j) = c.efficiency;
    const float n0 = hru_plant_n_kg_ha(j) + soil_n();
    const float p0 = hru_plant_p_kg_ha(j) + soil_p();
    const float b0 = hru_biomass_kg_ha(j) + profile_total(sol_rsd, j);
    c.apply();
    const float yield = hru_yr_yield_t_ha(j) * 1000.0f;
    EXPECT_NEAR(hru_plant_n_kg_ha(j) + soil_n() + basin_aa_yield_n_kg_ha, n0, 1.0e-3f);
    EXPECT_NEAR(hru_plant_p_kg_ha(j) + soil_p() + basin_aa_yield_p_kg_ha, p0, 1.0e-4f);
    EXPECT_NEAR(hru_biomass_kg_ha(j) + profile_total(sol_rsd, j) + yield, b0, 0.05f);
    for (int l = 1; l <= 4; ++l) EXPECT_FLOAT_EQ(sol_root_fraction(l), 0.0f);
  }
}

TEST_F(HarvestKill, OperationsTakeNoMoreThanThePlantHolds) {
  // Each case ends with the plant's N and P, what went into the soil's fresh
  // organic pools and what left with the yield, worked by hand.
  struct Case {
    const char* what;
    void (*prepare)();
    void (*apply)();
    float plant_n, soil_n, yield_n;
    float plant_p, soil_p, yield_p;
    float biomass;
  };
  const Case cases[] = {
      // Index 0.9 of the 9600 kg/ha shoot, 0.9 of it removed: yield 7776,
      // cut left 864 kg/ha at the optimal fractions. The yield's 93.3 kg N
      // stop at 0.8 x 100, the cut takes 10.368, and the roots that die
      // (2400 - 960 x 0.378 / 0.622 = 1816.59 kg/ha, a share of 0.757) can
      // take only the 9.632 kg N left; P likewise: 8, 1.296 and 0.704.
      {"heavy cut",
       [] {
         const int32_t j = crop_hru;
         hru_plant_n_kg_ha(j) = 100.0f;
         hru_plant_p_kg_ha(j) = 10.0f;
         sched_harv_day(1, 1, j) = cur_day;
         sched_harv_hi_override(1, 1, j) = 0.9f;
         sched_harv_efficiency(1, 1, j) = 0.9f;
       },
       apply_harvest_operation, 0.0f, 20.0f, 80.0f, 0.0f, 2.0f, 8.0f, 1543.41f},
      // The whole plant goes to the soil.
      {"kill", [] {}, apply_kill_operation, 0.0f, 150.0f, 0.0f, 0.0f, 20.0f, 0.0f, 0.0f},
      // 0.3 of a 100 t/ha stand falls: its leaves would carry 60 kg N and
      // 9 kg P at the optimal fractions, the stand holds 25 and 4.
      {"leaf fall",
       [] {
         const int32_t j = crop_hru;
         plant_db_type(corn) = 7;
         plant_db_leaf_fall_frac(corn) = 0.3f;
         plant_db_min_lai(corn) = 0.5f;
         hru_biomass_kg_ha(j) = 100000.0f;
         hru_plant_n_kg_ha(j) = 25.0f;
         hru_plant_p_kg_ha(j) = 4.0f;
         hru_plant_n_frac_opt(j) = 0.002f;
         hru_plant_p_frac_opt(j) = 0.0003f;
         sub_min_day_length_h(1) = 9.0f;
         hru_dormancy_threshold_h(j) = 1.0f;
         hru_day_length_h(j) = 9.5f;
       },
       update_plant_dormancy, 0.0f, 25.0f, 0.0f, 0.0f, 4.0f, 0.0f, 70000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    set_mature_crop();
    c.prepare();
    const int32_t j = crop_hru;
    c.apply();
    EXPECT_NEAR(hru_plant_n_kg_ha(j), c.plant_n, 1.0e-3f);
    EXPECT_NEAR(soil_n(), c.soil_n, 1.0e-3f);
    EXPECT_NEAR(basin_aa_yield_n_kg_ha, c.yield_n, 1.0e-3f);
    EXPECT_NEAR(hru_plant_p_kg_ha(j), c.plant_p, 1.0e-4f);
    EXPECT_NEAR(soil_p(), c.soil_p, 1.0e-4f);
    EXPECT_NEAR(basin_aa_yield_p_kg_ha, c.yield_p, 1.0e-4f);
    EXPECT_NEAR(hru_biomass_kg_ha(j), c.biomass, 0.05f);
    for (int l = 1; l <= 4; ++l) {
      EXPECT_GE(sol_fon(l, j), 0.0f) << "layer " << l;
      EXPECT_GE(sol_fop(l, j), 0.0f) << "layer " << l;
      EXPECT_GE(sol_rsd(l, j), 0.0f) << "layer " << l;
    }
  }
}

TEST_F(HarvestKill, HarvestAndKillWithoutAPlantRecordDoesNothing) {
  // The slot names record 0 and, in the second case, one beyond the
  // database: the crop keeps growing with its biomass, N and P, and the soil
  // receives nothing.
  for (const int32_t record : {0, 100000}) {
    SCOPED_TRACE(record);
    SetUp();
    set_mature_crop();
    const int32_t j = crop_hru;
    sched_plant_id(1, 1, j) = record;
    const float residue = profile_total(sol_rsd, j);
    apply_harvest_and_kill_operation();
    EXPECT_EQ(hru_growing_flag(j), 1);
    EXPECT_FLOAT_EQ(hru_biomass_kg_ha(j), 12000.0f);
    EXPECT_FLOAT_EQ(hru_plant_n_kg_ha(j), 150.0f);
    EXPECT_FLOAT_EQ(hru_plant_p_kg_ha(j), 20.0f);
    EXPECT_FLOAT_EQ(profile_total(sol_rsd, j), residue);
    EXPECT_FLOAT_EQ(soil_n(), 0.0f);
    EXPECT_FLOAT_EQ(soil_p(), 0.0f);
    EXPECT_EQ(crop_season_count(1, 1, j), 0);
  }
}

TEST_F(HarvestKill, HarvestsThePartLeavesUndefined) {
  const int32_t j = crop_hru;
  // A harvest before the first water uptake: no root depth, all roots in
  // layer 1.
  set_mature_crop();
  hru_root_depth_mm(j) = 0.0f;
  apply_harvest_and_kill_operation();
  EXPECT_NEAR(sol_rsd(1, j), 12000.0f - 4595.28f, 0.05f);
  for (int l = 2; l <= 4; ++l) EXPECT_FLOAT_EQ(sol_rsd(l, j), 0.0f);
  EXPECT_TRUE(std::isfinite(sol_fon(1, j)));

  // A target harvest index of 1.4: the yield is the whole shoot, no more;
  // the nutrients left go to the soil, none vanish or turn negative.
  SetUp();
  set_mature_crop();
  sched_harvest_index_target(1, 1, j) = 1.4f;
  apply_harvest_and_kill_operation();
  EXPECT_NEAR(hru_yr_yield_t_ha(j) * 1000.0f, 9600.0f, 0.01f);
  EXPECT_NEAR(soil_n() + basin_aa_yield_n_kg_ha, 150.0f, 1.0e-3f);
  for (int l = 1; l <= 4; ++l) EXPECT_GE(sol_fon(l, j), 0.0f);

  // A light cut of a mature crop: the roots the shoot can still carry stay,
  // no root mass is created.
  SetUp();
  set_mature_crop();
  hru_root_frac(j) = 0.2f;
  hru_heat_unit_frac(j) = 1.0f;
  sched_harv_day(1, 1, j) = cur_day;
  sched_harv_hi_override(1, 1, j) = 0.02f;
  sched_harv_efficiency(1, 1, j) = 1.0f;
  const float residue = profile_total(sol_rsd, j);
  apply_harvest_operation();
  EXPECT_GE(profile_total(sol_rsd, j), residue);
  EXPECT_NEAR(hru_biomass_kg_ha(j), 12000.0f - 9600.0f * 0.02f, 0.01f);

  // A harvest with residue of a crop without a shoot removes nothing and
  // leaves every value finite.
  SetUp();
  set_mature_crop();
  hru_root_frac(j) = 1.0f;
  sched_harv_day(1, 1, j) = cur_day;
  sched_harv_efficiency(1, 1, j) = 1.0f;
  apply_harvest_operation();
  EXPECT_TRUE(std::isfinite(hru_biomass_kg_ha(j)));
  EXPECT_TRUE(std::isfinite(hru_lai(j)));
  EXPECT_FLOAT_EQ(hru_yr_yield_t_ha(j), 0.0f);

  // A yield harvest of a crop harvested whole, biomass without roots: the
  // yield stops at the shoot and the root fraction stays defined.
  SetUp();
  set_mature_crop();
  plant_db_harvest_index(corn) = 1.25f;
  hru_root_frac(j) = 0.0f;
  sched_harvest_index_target(1, 1, j) = 50.0f;
  sched_harv_day(1, 1, j) = cur_day;
  sched_harv_type(1, 1, j) = 1;
  sched_harv_efficiency(1, 1, j) = 1.0f;
  apply_yield_harvest_operation();
  EXPECT_TRUE(std::isfinite(hru_root_frac(j)));
  EXPECT_GE(hru_biomass_kg_ha(j), 0.0f);
}

TEST_F(HarvestKill, WholePlantCropAndSkippedYears) {
  const int32_t j = crop_hru;
  // A crop harvested whole with index 1.25 yields 0.556 of its biomass.
  set_mature_crop();
  plant_db_harvest_index(corn) = 1.25f;
  sched_harvest_index_target(1, 1, j) = 1.25f;
  apply_harvest_and_kill_operation();
  EXPECT_NEAR(hru_yr_yield_t_ha(j) * 1000.0f, 12000.0f * (1.0f - 1.0f / 2.25f), 0.05f);
  EXPECT_NEAR(sol_rsd(1, j), 12000.0f / 2.25f, 0.05f);

  // A kill in a skipped year: no season and no crop biomass counted.
  SetUp();
  set_mature_crop();
  output_skip_years = 1;
  apply_kill_operation();
  EXPECT_EQ(crop_season_count(1, 1, j), 0);
  EXPECT_FLOAT_EQ(crop_biomass_sum_kg_ha(1, 1, j), 0.0f);
  EXPECT_NEAR(hru_yr_biomass_t_ha(j), 12.0f, 1.0e-5f);
  EXPECT_NEAR(profile_total(sol_rsd, j), 12000.0f, 0.05f);
}

// The roots' shares of the layers, from the depth distribution of the
// roots: a profile whose last layer, holding the root bottom, is many times
// thicker than the roots are deep. Its share grows as exp(11.7 (dz - x) /
// rd) and would be infinite (NaN once normalised); it takes all the roots
// but a part in 1e34, and the layers above keep their tiny shares.
TEST_F(HarvestKill, RootSharesStayFiniteAboveALayerFarThickerThanTheRoots) {
  const int32_t j = crop_hru;
  using molv::testing::set_profile;
  struct Case {
    const char* what;
    float bottoms_mm[3];
    float root_depth_mm;
    float shares[3];
    float tolerance;
  };
  // Layer 1: x1 = 10/1000, x2 = 0: (0.022 x 0.01 + 0.0982906 x (1 -
  // exp(-0.117))) / 0.12029 = 0.092050; layer 2 (x1 = 0.25, x2 = 0.01):
  // 0.726936. A root bottom at 1000 mm in a third layer of 1000 mm exactly
  // gives it x1 = 1, x2 = 0.25: (0.022 x 0.75 + 0.0982906 x (exp(-2.925) -
  // exp(-11.7))) / 0.12029 = 0.181012; the three sum to 1 within 2e-6.
  const Case cases[] = {
      {"a last layer of ordinary thickness",
       {10.0f, 250.0f, 1000.0f},
       1000.0f,
       {0.092050f, 0.726936f, 0.181012f},
       1.0e-5f},
      // x2 = (1000 - 14750) / 1000 = -13.75 in the 15-m layer.
      {"a last layer reaching 15 m below roots of 1 m",
       {10.0f, 250.0f, 15000.0f},
       1000.0f,
       {0.0f, 0.0f, 1.0f},
       1.0e-30f},
      // x2 = (260 - 49750) / 260 = -190 in a layer reaching the deepest soil.
      {"a last layer reaching 50 m below roots of 260 mm",
       {10.0f, 250.0f, 50000.0f},
       260.0f,
       {0.0f, 0.0f, 1.0f},
       1.0e-30f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_profile(j, {c.bottoms_mm[0], c.bottoms_mm[1], c.bottoms_mm[2]});
    hru_root_depth_mm(j) = c.root_depth_mm;
    compute_root_fraction_by_layer();
    for (int l = 1; l <= 3; ++l) {
      ASSERT_TRUE(std::isfinite(sol_root_fraction(l))) << "layer " << l;
      EXPECT_NEAR(sol_root_fraction(l), c.shares[l - 1], c.tolerance) << "layer " << l;
    }
  }
  // A kill over the 15-m layer puts the dead plant's residue and N into the
  // soil, finite and whole.
  set_mature_crop();
  set_profile(j, {10.0f, 250.0f, 15000.0f});
  hru_root_depth_mm(j) = 1000.0f;
  const float n_before = hru_plant_n_kg_ha(j) + soil_n();
  apply_kill_operation();
  for (int l = 1; l <= 3; ++l) {
    EXPECT_TRUE(std::isfinite(sol_rsd(l, j))) << "layer " << l;
    EXPECT_TRUE(std::isfinite(sol_fon(l, j))) << "layer " << l;
  }
  EXPECT_NEAR(profile_total(sol_rsd, j), 12000.0f, 0.05f);
  EXPECT_NEAR(soil_n(), n_before, 1.0e-3f);
}

}  // namespace
