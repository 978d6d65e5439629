// The crop scheduler: planting by date and by heat units, the N and P of a
// planted stand and of a stand growing at the start, the dormancy harvest of warm-season annuals,
// dormancy and waking of cool-season annuals, perennials and trees, tillage by heat units, and the
// curve number each planting, harvest-and-kill and tillage line gives.
#include "land/crop_chem/crop_scheduler.hpp"

#include <gtest/gtest.h>

#include "common/curve_number.hpp"
#include "land/crop_chem/plant_growth.hpp"
#include "land/crop_chem/soil_mixing.hpp"
#include "tests/crop_state_fixture.hpp"

using namespace molv;
using molv::testing::corn;
using molv::testing::crop_hru;
using molv::testing::profile_total;

namespace {

class CropScheduler : public molv::testing::CropState {
 protected:
  void SetUp() override {
    CropState::SetUp();
    const int32_t j = crop_hru;
    hru_rotation_years(j) = 1;
    sub_min_day_length_h(1) = 9.0f;
    hru_dormancy_threshold_h(j) = 1.0f;
    hru_day_length_h(j) = 14.0f;
    hru_sw_fc_mm(j) = 250.0f;
    hru_sat_water_mm(j) = 400.0f;
    hru_sw_fc_mm(2) = 250.0f;
    hru_sat_water_mm(2) = 400.0f;
    plant_db_type(2) = 6;  // a perennial grass
    plant_db_min_lai(2) = 0.75f;
    plant_db_dormancy_dieoff_frac(2) = 0.3f;
    plant_db_type(3) = 7;  // trees
    plant_db_leaf_fall_frac(3) = 0.1f;
    plant_db_min_lai(3) = 0.5f;
    plant_db_type(4) = 5;  // a cool-season annual
  }
  // Curve number III that a curve number II gives this profile.
  static float cn3_of(float cn2) {
    compute_curve_number_coefficients(cn2, 2);
    return hru_cn3(2);
  }
  void grow(int32_t plant, float biomass, float heat_unit_frac) {
    const int32_t j = crop_hru;
    sched_plant_id(1, 1, j) = plant;
    hru_growing_flag(j) = 1;
    hru_biomass_kg_ha(j) = biomass;
    hru_plant_n_kg_ha(j) = 40.0f;
    hru_plant_p_kg_ha(j) = 5.0f;
    hru_heat_unit_frac(j) = heat_unit_frac;
    hru_lai(j) = 2.0f;
  }
};

TEST_F(CropScheduler, PlantingByHeatUnitsFiresOnlyPastItsTrigger) {
  const int32_t j = crop_hru;
  sched_plant_day(1, 2, j) = 0;
  sched_plant_hu_frac(1, 2, j) = 0.15f;
  sched_plant_init_lai(1, 2, j) = 0.0f;
  hru_base0_heat_frac(j) = 0.15f;
  run_scheduled_operations();
  EXPECT_EQ(hru_growing_flag(j), 0);
  hru_base0_heat_frac(j) = 0.1501f;
  run_scheduled_operations();
  EXPECT_EQ(hru_growing_flag(j), 1);
  EXPECT_EQ(hru_crop_index(j), 2);
  EXPECT_FLOAT_EQ(hru_heat_unit_frac(j), 0.0f);
  EXPECT_FLOAT_EQ(hru_lai(j), 0.0f);  // no leaf area given: none
}

TEST_F(CropScheduler, APlantedStandBringsTheNutrientsOfItsBiomass) {
  // A 150 t/ha stand of deciduous forest planted with a leaf area. The
  // plant record gives N fractions of 0.0058, 0.0022 and 0.0015 and P
  // fractions of 0.0007, 0.0004 and 0.0003 at emergence, half maturity and
  // maturity. A grown stand holds the
  // fractions at maturity: 150000 x 0.0015 = 225 kg N/ha and 150000 x 0.0003
  // = 45 kg P/ha, booked as the day's planting input (the emergence
  // fractions would give 870 and 105). A planting without a leaf area
  // brings nothing.
  const int32_t j = crop_hru;
  const int32_t forest = 3;
  const float n_frac[3] = {0.0058f, 0.0022f, 0.0015f};
  const float p_frac[3] = {0.0007f, 0.0004f, 0.0003f};
  for (int32_t k = 1; k <= 3; ++k) {
    plant_db_n_frac(k, forest) = n_frac[k - 1];
    plant_db_p_frac(k, forest) = p_frac[k - 1];
  }
  plant_db_n_curve_c1(forest) = 4.0f;
  plant_db_n_curve_c2(forest) = 10.0f;
  plant_db_p_curve_c1(forest) = 4.0f;
  plant_db_p_curve_c2(forest) = 10.0f;
  for (const float lai : {0.75f, 0.0f}) {
    SCOPED_TRACE(lai);
    hru_growing_flag(j) = 0;
    hru_crop_index(j) = 1;
    hru_biomass_kg_ha(j) = 0.0f;
    hru_plant_n_kg_ha(j) = 0.0f;
    hru_plant_p_kg_ha(j) = 0.0f;
    day_planting_n_kg_ha = 0.0f;
    day_planting_p_kg_ha = 0.0f;
    sched_plant_id(1, 2, j) = forest;
    sched_plant_day(1, 2, j) = cur_day;
    sched_plant_init_lai(1, 2, j) = lai;
    sched_plant_init_biomass_kg_ha(1, 2, j) = 150000.0f;
    apply_planting_operation();
    const float n = lai > 0.0f ? 225.0f : 0.0f;
    const float p = lai > 0.0f ? 45.0f : 0.0f;
    EXPECT_NEAR(hru_plant_n_kg_ha(j), n, 1.0e-3f);
    EXPECT_NEAR(hru_plant_p_kg_ha(j), p, 1.0e-4f);
    EXPECT_NEAR(day_planting_n_kg_ha, n, 1.0e-3f);
    EXPECT_NEAR(day_planting_p_kg_ha, p, 1.0e-4f);
  }
  // The stand's leaves that fall the same day carry those fractions: a
  // tenth of the stand, 15 t/ha, with 15000 x 0.0015 = 22.5 kg N/ha and
  // 15000 x 0.0003 = 4.5 kg P/ha.
  hru_day_length_h(j) = 9.5f;
  sched_plant_init_lai(1, 2, j) = 0.75f;
  hru_growing_flag(j) = 0;
  hru_crop_index(j) = 1;
  hru_plant_n_kg_ha(j) = 0.0f;
  hru_plant_p_kg_ha(j) = 0.0f;
  apply_planting_operation();
  update_plant_dormancy();
  EXPECT_NEAR(sol_fon(1, j), 22.5f, 1.0e-4f);
  EXPECT_NEAR(sol_fop(1, j), 4.5f, 1.0e-5f);
  EXPECT_NEAR(hru_plant_n_kg_ha(j), 202.5f, 1.0e-3f);
  EXPECT_NEAR(hru_plant_p_kg_ha(j), 40.5f, 1.0e-4f);
}

TEST_F(CropScheduler, AStandGrowingAtTheStartHoldsTheNutrientsOfItsBiomass) {
  // The stands the management files give as growing at the start, on
  // HRUs 1 to 4: a grass of 20 t/ha (N fractions 0.058, 0.022, 0.0145; P
  // fractions 0.008, 0.0028, 0.0019) holds 20000 x 0.0145 = 290 kg N/ha and
  // 20000 x 0.0019 = 38 kg P/ha, whatever it held before; a stand of no
  // biomass, one of no plant and an HRU with nothing growing hold nothing
  // more. They are the start of the run's store, not a day's planting input.
  const int32_t grass = 2;
  const float n_frac[3] = {0.058f, 0.022f, 0.0145f};
  const float p_frac[3] = {0.008f, 0.0028f, 0.0019f};
  for (int32_t k = 1; k <= 3; ++k) {
    plant_db_n_frac(k, grass) = n_frac[k - 1];
    plant_db_p_frac(k, grass) = p_frac[k - 1];
  }
  const struct {
    int32_t growing;
    int32_t plant;
    float biomass;
    float n;  // kg/ha after the start
    float p;
  } cases[] = {{1, grass, 20000.0f, 290.0f, 38.0f},
               {1, grass, 0.0f, 0.0f, 0.0f},
               {1, 0, 20000.0f, 0.0f, 0.0f},
               {0, grass, 20000.0f, 7.0f, 1.0f}};
  num_hrus = 4;
  for (int32_t j = 1; j <= num_hrus; ++j) {
    const auto& c = cases[j - 1];
    hru_rotation_year(j) = 1;
    hru_crop_index(j) = 1;
    sched_plant_id(1, 1, j) = c.plant;
    hru_growing_flag(j) = c.growing;
    hru_biomass_kg_ha(j) = c.biomass;
    hru_plant_n_kg_ha(j) = 7.0f;
    hru_plant_p_kg_ha(j) = 1.0f;
  }
  day_planting_n_kg_ha = 0.0f;
  day_planting_p_kg_ha = 0.0f;
  set_starting_stand_nutrients();
  for (int32_t j = 1; j <= num_hrus; ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(hru_plant_n_kg_ha(j), cases[j - 1].n, 1.0e-3f);
    EXPECT_NEAR(hru_plant_p_kg_ha(j), cases[j - 1].p, 1.0e-4f);
  }
  EXPECT_EQ(day_planting_n_kg_ha, 0.0f);
  EXPECT_EQ(day_planting_p_kg_ha, 0.0f);
  // The grown stand's leaves carry the fractions at maturity until growth
  // sets those of its stage.
  EXPECT_FLOAT_EQ(hru_plant_n_frac_opt(1), 0.0145f);
  EXPECT_FLOAT_EQ(hru_plant_p_frac_opt(1), 0.0019f);
}

TEST_F(CropScheduler, DormancyHarvestOfWarmSeasonAnnualsOnly) {
  const int32_t j = crop_hru;
  hru_day_length_h(j) = 9.5f;  // within the threshold of the shortest day
  // A warm-season annual past 0.75 of its heat units is harvested and killed.
  grow(corn, 8000.0f, 0.8f);
  hru_root_frac(j) = 0.2f;
  run_scheduled_operations();
  EXPECT_EQ(hru_growing_flag(j), 0);
  EXPECT_GT(profile_total(sol_rsd, j), 0.0f);
  // A cool-season annual past 0.75 keeps growing, not dormant.
  SetUp();
  hru_day_length_h(j) = 9.5f;
  grow(4, 8000.0f, 0.8f);
  run_scheduled_operations();
  EXPECT_EQ(hru_growing_flag(j), 1);
  EXPECT_EQ(hru_dormant_flag(j), 0);
  // Below 0.75 it goes dormant, and wakes when the day length minus the
  // shortest reaches the threshold exactly.
  grow(4, 8000.0f, 0.5f);
  run_scheduled_operations();
  EXPECT_EQ(hru_dormant_flag(j), 1);
  hru_day_length_h(j) = 10.0f;
  run_scheduled_operations();
  EXPECT_EQ(hru_dormant_flag(j), 0);
}

TEST_F(CropScheduler, PerennialsAndTreesLoseTheirShareAtDormancy) {
  const int32_t j = crop_hru;
  hru_day_length_h(j) = 9.5f;
  grow(2, 6000.0f, 0.6f);
  const float n0 = hru_plant_n_kg_ha(j) + sol_fon(1, j);
  const float p0 = hru_plant_p_kg_ha(j) + sol_fop(1, j);
  update_plant_dormancy();
  EXPECT_EQ(hru_dormant_flag(j), 1);
  EXPECT_NEAR(sol_rsd(1, j), 1800.0f, 1.0e-3f);
  EXPECT_NEAR(hru_biomass_kg_ha(j), 4200.0f, 1.0e-3f);
  EXPECT_NEAR(hru_plant_n_kg_ha(j) + sol_fon(1, j), n0, 1.0e-5f);
  EXPECT_NEAR(hru_plant_p_kg_ha(j) + sol_fop(1, j), p0, 1.0e-5f);
  EXPECT_FLOAT_EQ(hru_heat_unit_frac(j), 0.0f);
  EXPECT_FLOAT_EQ(hru_lai(j), 0.75f);
  EXPECT_FLOAT_EQ(crop_biomass_sum_kg_ha(1, 1, j), 1800.0f);
  // A dormant crop neither develops nor grows.
  hru_tavg_c(j) = 20.0f;
  grow_plant();
  EXPECT_FLOAT_EQ(hru_heat_unit_frac(j), 0.0f);

  // Trees: the leaves carry the optimal fractions, the whole stand is
  // recorded.
  SetUp();
  hru_day_length_h(j) = 9.5f;
  grow(3, 100000.0f, 0.9f);
  hru_plant_n_kg_ha(j) = 400.0f;
  hru_plant_n_frac_opt(j) = 0.002f;
  hru_plant_p_frac_opt(j) = 0.0003f;
  update_plant_dormancy();
  EXPECT_NEAR(sol_rsd(1, j), 10000.0f, 1.0e-2f);
  EXPECT_NEAR(sol_fon(1, j), 20.0f, 1.0e-4f);
  EXPECT_NEAR(hru_plant_n_kg_ha(j), 380.0f, 1.0e-4f);
  EXPECT_FLOAT_EQ(crop_biomass_sum_kg_ha(1, 1, j), 100000.0f);
  EXPECT_NEAR(hru_yr_biomass_t_ha(j), 100.0f, 1.0e-3f);
  // In a skipped year the crop sum takes nothing; the year's table still does.
  SetUp();
  output_skip_years = 1;
  hru_day_length_h(j) = 9.5f;
  grow(3, 100000.0f, 0.9f);
  update_plant_dormancy();
  EXPECT_FLOAT_EQ(crop_biomass_sum_kg_ha(1, 1, j), 0.0f);
  EXPECT_NEAR(hru_yr_biomass_t_ha(j), 100.0f, 1.0e-3f);
}

TEST_F(CropScheduler, EachOperationAppliesTheCurveNumberOfItsOwnLine) {
  const int32_t j = crop_hru;
  // The shared entries say otherwise; each line's own number holds.
  for (int k = 1; k <= sched_op_cn2.extent(2); ++k) sched_op_cn2(1, k, j) = 60.0f;
  sched_plant_day(1, 2, j) = cur_day;
  sched_plant_cn2(1, 2, j) = 70.0f;
  sched_harvkill_day(1, 2, j) = cur_day + 1;
  sched_harvkill_cn2(1, 2, j) = 80.0f;
  sched_till_day(1, 1, j) = cur_day + 2;
  sched_till_id(1, 1, j) = 1;
  sched_till_cn2(1, 1, j) = 90.0f;
  sched_harv_day(1, 1, j) = cur_day + 1;
  sched_harv_type(1, 1, j) = 1;
  sched_harv_efficiency(1, 1, j) = 1.0f;

  run_scheduled_operations();
  EXPECT_EQ(hru_growing_flag(j), 1);
  EXPECT_FLOAT_EQ(hru_cn3(j), cn3_of(70.0f));
  // The harvest and kill applies its own; the yield harvest due the same day
  // applies none.
  cur_day += 1;
  run_scheduled_operations();
  EXPECT_EQ(hru_growing_flag(j), 0);
  EXPECT_FLOAT_EQ(hru_cn3(j), cn3_of(80.0f));
  cur_day += 1;
  run_scheduled_operations();
  EXPECT_EQ(hru_till_op_counter(j), 2);
  EXPECT_FLOAT_EQ(hru_cn3(j), cn3_of(90.0f));
  // Biological mixing sets none.
  const int32_t h = j;
  const float biological = 0.2f;
  sched_till_cn2(1, 2, j) = 50.0f;
  mix_soil_layers(h, biological);
  EXPECT_FLOAT_EQ(hru_cn3(j), cn3_of(90.0f));
}

TEST_F(CropScheduler, TillageByHeatUnitsWithoutACrop) {
  const int32_t j = crop_hru;
  sched_till_day(1, 1, j) = 0;
  sched_till_hu_frac(1, 1, j) = 0.3f;
  sched_till_id(1, 1, j) = 1;
  hru_base0_heat_frac(j) = 0.29f;
  run_scheduled_operations();
  EXPECT_EQ(hru_till_op_counter(j), 1);
  hru_base0_heat_frac(j) = 0.31f;
  run_scheduled_operations();
  EXPECT_EQ(hru_till_op_counter(j), 2);
}

}  // namespace
