// Fertilizer, manure, grazing and burning on one HRU: the N and P each
// application adds, the layer-2 share of a single-layer profile, days of
// continuous fertilization, the yearly limit of automatic fertilization,
// bacteria of the new manure only, the grazing minimum, burns by their place
// in every rotation year, and operations running over the year end.
#include <gtest/gtest.h>

#include "land/crop_chem/fertilizer_application.hpp"
#include "land/crop_chem/grazing_burning.hpp"
#include "simulation/daily_resets.hpp"
#include "tests/crop_state_fixture.hpp"

using namespace molv;
using molv::testing::crop_hru;
using molv::testing::profile_total;

namespace {

constexpr int32_t urea = 1;
constexpr int32_t manure = 2;

class Fertilization : public molv::testing::CropState {
 protected:
  void SetUp() override {
    CropState::SetUp();
    fert_db_min_n_frac(urea) = 0.46f;
    fert_db_nh4_frac(urea) = 1.0f;
    fert_db_min_p_frac(urea) = 0.0f;
    fert_db_org_n_frac(urea) = 0.0f;
    fert_db_org_p_frac(urea) = 0.0f;
    fert_db_min_n_frac(manure) = 0.007f;
    fert_db_nh4_frac(manure) = 0.99f;
    fert_db_min_p_frac(manure) = 0.005f;
    fert_db_org_n_frac(manure) = 0.031f;
    fert_db_org_p_frac(manure) = 0.007f;
    fert_db_bactp(manure) = 10000.0f;
    fert_db_bactlp(manure) = 1.0e6f;
    fert_db_bact_partition(manure) = 0.9f;
    hru_rotation_years(crop_hru) = 1;
  }
  float soil_n() const {
    const int32_t j = crop_hru;
    return profile_total(sol_no3, j) + profile_total(sol_nh4, j) + profile_total(sol_fon, j) +
           profile_total(sol_active_org_n, j) + profile_total(mannmass, j);
  }
  float soil_p() const {
    const int32_t j = crop_hru;
    return profile_total(sol_solp, j) + profile_total(sol_fop, j) + profile_total(sol_orgp, j) +
           profile_total(manpmass, j);
  }
};

TEST_F(Fertilization, ScheduledApplicationsAddWhatTheDaySays) {
  const int32_t j = crop_hru;
  struct Case {
    const char* what;
    int32_t carbon_model;
    bool single_layer;
  };
  const Case cases[] = {{"standard", 0, false}, {"carbon model", 1, false}, {"one layer", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    carbon_model_flag = c.carbon_model;
    if (c.single_layer) molv::testing::set_profile(j, {10.0f});
    // Two operations due today: both apply, the day values hold their sum.
    for (int k = 1; k <= 2; ++k) {
      sched_fert_day(1, k, j) = cur_day;
      sched_fert_id(1, k, j) = manure;
      sched_fert_amount_kg_ha(1, k, j) = 1000.0f;
      sched_fert_surface_fraction(1, k, j) = 0.2f;
    }
    apply_due_fertilizer_operations();
    EXPECT_EQ(hru_fert_op_counter(j), 3);
    EXPECT_NEAR(day_fert_n_kg_ha, 2000.0f * 0.038f, 1.0e-4f);
    EXPECT_NEAR(day_fert_p_kg_ha, 2000.0f * 0.012f, 1.0e-4f);
    EXPECT_NEAR(soil_n(), day_fert_n_kg_ha, 1.0e-4f);
    EXPECT_NEAR(soil_p(), day_fert_p_kg_ha, 1.0e-4f);
    EXPECT_NEAR(basin_aa_fert_n_kg_ha, day_fert_n_kg_ha, 1.0e-4f);
    const float layer1_no3 = 0.2f * 2000.0f * 0.007f * 0.01f;
    EXPECT_NEAR(sol_no3(1, j), c.single_layer ? 5.0f * layer1_no3 : layer1_no3, 1.0e-6f);
    if (c.carbon_model == 1) {
      EXPECT_NEAR(mancmass(1, j), 10.0f * 0.2f * 2000.0f * 0.031f, 1e-3f);
    }
  }
}

TEST_F(Fertilization, BacteriaOfNewManureOnlyArePartitioned) {
  const int32_t j = crop_hru;
  hru_lai(j) = 0.0f;  // bare soil: nothing on the foliage
  hru_bact_p_sol(j) = 100.0f;
  hru_bact_p_sorbed(j) = 50.0f;
  sched_fert_id(1, 1, j) = manure;
  sched_fert_amount_kg_ha(1, 1, j) = 1000.0f;
  sched_fert_surface_fraction(1, 1, j) = 0.2f;
  apply_fertilizer_operation();
  const float added = 10000.0f * 0.15f * 1000.0f / 1000.0f * 100.0f;
  EXPECT_NEAR(hru_bact_p_sol(j), 100.0f + 0.9f * added, 1.0f);
  EXPECT_NEAR(hru_bact_p_sorbed(j), 50.0f + 0.1f * added, 1.0f);
  EXPECT_FLOAT_EQ(hru_bact_p_foliage(j), 0.0f);
}

TEST_F(Fertilization, ContinuousFertilizationKeepsItsEntryOverTheYearEnd) {
  const int32_t j = crop_hru;
  hru_rotation_years(j) = 2;
  // Year 1: from day 360, every 3 days for 7 days; year 2: another kind.
  sched_contfert_day(1, 1, j) = 360;
  sched_contfert_id(1, 1, j) = urea;
  sched_contfert_amount_kg_ha(1, 1, j) = 10.0f;
  sched_contfert_days(1, 1, j) = 7;
  sched_contfert_interval_days(1, 1, j) = 3;
  sched_contfert_day(2, 1, j) = 20;
  sched_contfert_id(2, 1, j) = urea;
  sched_contfert_amount_kg_ha(2, 1, j) = 99.0f;
  sched_contfert_days(2, 1, j) = 1;
  sched_contfert_interval_days(2, 1, j) = 1;
  int applications = 0;
  for (int day = 360; day <= 368; ++day) {
    cur_day = day <= 365 ? day : day - 365;
    if (day == 366) {  // the year end
      hru_rotation_year(j) = 2;
      cur_sim_year = 2;
      reset_annual_accumulators();
    }
    day_cont_fert_n_kg_ha = 0.0f;
    apply_continuous_fertilization();
    if (day_cont_fert_n_kg_ha > 0.0f) {
      ++applications;
      EXPECT_NEAR(day_cont_fert_n_kg_ha, 4.6f, 1.0e-5f) << day;  // year 1's amount
      EXPECT_TRUE(day == 360 || day == 363 || day == 366) << day;
    }
  }
  EXPECT_EQ(applications, 3);
  EXPECT_EQ(hru_contfert_active(j), 0);
  EXPECT_EQ(hru_contfert_op_counter(j), 1);  // the new year's pointer is left alone
  EXPECT_NEAR(sol_nh4(1, j), 3.0f * 4.6f, 1.0e-4f);
  // The new year's first operation follows on its own date.
  cur_day = 20;
  day_cont_fert_n_kg_ha = 0.0f;
  apply_continuous_fertilization();
  EXPECT_NEAR(day_cont_fert_n_kg_ha, 0.46f * 99.0f, 1.0e-3f);
  EXPECT_EQ(hru_contfert_op_counter(j), 2);
}

// A continuous fertilization of 0 days never ends by itself: from day 100,
// every 3 days, it still applies on day 139 (day 40 of the operation) and
// runs on, and the next one listed never starts; one of 40 days applies on
// the same days and ends on day 139.
TEST_F(Fertilization, ContinuousFertilizationOfNoDaysNeverEnds) {
  const int32_t j = crop_hru;
  for (const int32_t duration : {0, 40}) {
    SCOPED_TRACE(duration);
    SetUp();
    sched_contfert_day(1, 1, j) = 100;
    sched_contfert_id(1, 1, j) = urea;
    sched_contfert_amount_kg_ha(1, 1, j) = 10.0f;
    sched_contfert_days(1, 1, j) = duration;
    sched_contfert_interval_days(1, 1, j) = 3;
    sched_contfert_day(1, 2, j) = 120;  // due once the first has ended
    sched_contfert_id(1, 2, j) = urea;
    sched_contfert_amount_kg_ha(1, 2, j) = 99.0f;
    sched_contfert_days(1, 2, j) = 5;
    sched_contfert_interval_days(1, 2, j) = 1;
    int applications = 0;
    for (int32_t day = 100; day <= 139; ++day) {
      cur_day = day;
      day_cont_fert_n_kg_ha = 0.0f;
      apply_continuous_fertilization();
      if (day_cont_fert_n_kg_ha > 0.0f) {
        ++applications;
        EXPECT_NEAR(day_cont_fert_n_kg_ha, 4.6f, 1.0e-5f) << day;  // 10 kg/ha x 0.46
        EXPECT_EQ((day - 100) % 3, 0) << day;
      }
    }
    EXPECT_EQ(applications, 14);  // days 100, 103, ..., 139
    EXPECT_EQ(hru_contfert_active(j), duration == 0 ? 1 : 0);
    EXPECT_EQ(hru_contfert_op_counter(j), duration == 0 ? 1 : 2);
    // Days 140 to 142: the endless one applies its own amount again on day
    // 142; after the one of 40 days, the second (dated 120, already past)
    // starts on day 140 and applies every day.
    float applied = 0.0f;
    for (int32_t day = 140; day <= 142; ++day) {
      cur_day = day;
      day_cont_fert_n_kg_ha = 0.0f;
      apply_continuous_fertilization();
      applied += day_cont_fert_n_kg_ha;
    }
    EXPECT_NEAR(applied, duration == 0 ? 4.6f : 3.0f * 0.46f * 99.0f, 1.0e-3f);
  }
}

TEST_F(Fertilization, AutomaticFertilizationWithinTheYearlyLimit) {
  const int32_t j = crop_hru;
  hru_autofert_id(j) = urea;
  hru_autofert_n_stress_threshold(j) = 0.9f;
  hru_autofert_max_n_app_kg_ha(j) = 200.0f;
  hru_autofert_max_n_year_kg_ha(j) = 300.0f;
  hru_autofert_surface_fraction(j) = 0.2f;
  hru_n_stress_factor(j) = 0.5f;
  hru_yr_autofert_min_n_kg_ha(j) = 250.0f;
  sched_plant_target_n_kg_ha(1, 1, j) = 80.0f;  // no soil or plant N: a need of 80
  apply_auto_fertilization();
  EXPECT_NEAR(profile_total(sol_nh4, j), 50.0f, 1.0e-4f);
  EXPECT_NEAR(sol_nh4(1, j), 10.0f, 1.0e-4f);
  EXPECT_FLOAT_EQ(hru_yr_autofert_min_n_kg_ha(j), 300.0f);
  EXPECT_NEAR(day_auto_fert_n_kg_ha, 50.0f, 1.0e-4f);
  apply_auto_fertilization();
  EXPECT_NEAR(profile_total(sol_nh4, j), 50.0f, 1.0e-4f);  // the year's limit reached
  // A stress factor equal to the threshold applies nothing.
  SetUp();
  hru_autofert_id(j) = urea;
  hru_autofert_n_stress_threshold(j) = 0.9f;
  hru_n_stress_factor(j) = 0.9f;
  sched_plant_target_n_kg_ha(1, 1, j) = 80.0f;
  apply_auto_fertilization();
  EXPECT_FLOAT_EQ(profile_total(sol_nh4, j), 0.0f);
}

TEST_F(Fertilization, GrazingStopsAtItsMinimumAndKeepsNitrogen) {
  const int32_t j = crop_hru;
  hru_biomass_kg_ha(j) = 3100.0f;
  hru_lai(j) = 2.0f;
  hru_heat_unit_frac(j) = 0.6f;
  hru_plant_n_kg_ha(j) = 60.0f;
  hru_plant_p_kg_ha(j) = 8.0f;
  hru_plant_n_frac_opt(j) = 0.02f;
  hru_plant_p_frac_opt(j) = 0.003f;
  hru_graze_min_biomass_kg_ha(j) = 3000.0f;
  sched_graze_day(1, 1, j) = cur_day - 5;  // a date already past starts it
  sched_graze_days(1, 1, j) = 2;
  sched_graze_eaten_kg_ha(1, 1, j) = 50.0f;
  sched_graze_trampled_kg_ha(1, 1, j) = 100.0f;
  sched_graze_manure_id(1, 1, j) = manure;
  sched_graze_manure_kg_ha(1, 1, j) = 40.0f;
  const float n0 = hru_plant_n_kg_ha(j) + soil_n();
  apply_grazing_operation();
  EXPECT_FLOAT_EQ(hru_biomass_kg_ha(j), 3000.0f);
  EXPECT_NEAR(sol_rsd(1, j), 50.0f, 1.0e-4f);
  EXPECT_NEAR(hru_lai(j), 2.0f * 3000.0f / 3100.0f, 1.0e-5f);
  EXPECT_NEAR(hru_heat_unit_frac(j), 0.6f * 3000.0f / 3100.0f, 1.0e-5f);
  const float eaten_n = 0.02f * 50.0f;
  EXPECT_NEAR(hru_plant_n_kg_ha(j) + soil_n(), n0 - eaten_n + day_graze_n_kg_ha, 1.0e-4f);
  EXPECT_NEAR(day_graze_n_kg_ha, 40.0f * 0.038f, 1.0e-5f);
  // At the minimum the day counts, nothing is removed, and the operation ends.
  day_graze_n_kg_ha = 0.0f;
  cur_day += 1;
  apply_grazing_operation();
  EXPECT_FLOAT_EQ(hru_biomass_kg_ha(j), 3000.0f);
  EXPECT_FLOAT_EQ(day_graze_n_kg_ha, 0.0f);
  EXPECT_EQ(hru_graze_active(j), 0);
  EXPECT_EQ(hru_graze_op_counter(j), 2);
}

TEST_F(Fertilization, TramplingTakesNoMoreNutrientsThanThePlantHolds) {
  // A plant left nearly bare of N and P by a harvest: the animals eat 50
  // kg/ha (1 kg N and 0.15 kg P at the optimal fractions, of the 1.5 and 0.2
  // it holds) and trample 200 kg/ha, whose 4 kg N and 0.6 kg P at those
  // fractions are more than the 0.5 and 0.05 left: only those reach the soil.
  const int32_t j = crop_hru;
  hru_biomass_kg_ha(j) = 5000.0f;
  hru_plant_n_kg_ha(j) = 1.5f;
  hru_plant_p_kg_ha(j) = 0.2f;
  hru_plant_n_frac_opt(j) = 0.02f;
  hru_plant_p_frac_opt(j) = 0.003f;
  hru_graze_min_biomass_kg_ha(j) = 1000.0f;
  sched_graze_day(1, 1, j) = cur_day;
  sched_graze_days(1, 1, j) = 1;
  sched_graze_eaten_kg_ha(1, 1, j) = 50.0f;
  sched_graze_trampled_kg_ha(1, 1, j) = 200.0f;
  sched_graze_manure_kg_ha(1, 1, j) = 0.0f;
  apply_grazing_operation();
  EXPECT_FLOAT_EQ(hru_biomass_kg_ha(j), 4750.0f);
  EXPECT_NEAR(sol_rsd(1, j), 200.0f, 1.0e-4f);
  EXPECT_NEAR(soil_n(), 0.5f, 1.0e-6f);
  EXPECT_NEAR(soil_p(), 0.05f, 1.0e-6f);
  EXPECT_GE(hru_plant_n_kg_ha(j), 0.0f);
  EXPECT_NEAR(hru_plant_n_kg_ha(j), 0.0f, 1.0e-6f);
  EXPECT_NEAR(hru_plant_p_kg_ha(j), 0.0f, 1.0e-6f);
}

TEST_F(Fertilization, GrazingOverTheYearEndEndsWithItsOwnEntry) {
  const int32_t j = crop_hru;
  hru_biomass_kg_ha(j) = 20000.0f;
  hru_graze_min_biomass_kg_ha(j) = 1000.0f;
  sched_graze_day(1, 1, j) = 364;
  sched_graze_days(1, 1, j) = 4;
  sched_graze_eaten_kg_ha(1, 1, j) = 100.0f;
  for (int day = 364; day <= 368; ++day) {
    cur_day = day <= 365 ? day : day - 365;
    if (day == 366) {
      cur_sim_year = 2;
      reset_annual_accumulators();
    }
    apply_grazing_operation();
  }
  // Four days of 100 kg/ha, then the rotation's entry 1 waits for its date.
  EXPECT_NEAR(hru_biomass_kg_ha(j), 19600.0f, 1.0e-2f);
  EXPECT_EQ(hru_graze_active(j), 0);
  EXPECT_EQ(hru_graze_op_counter(j), 1);
}

TEST_F(Fertilization, BurnsFireByTheirPlaceInEveryYear) {
  const int32_t j = crop_hru;
  sched_burn_day(1, 1, j) = cur_day;
  sched_burn_fraction(1, 1, j) = 0.3f;
  for (int year = 1; year <= 2; ++year) {
    SCOPED_TRACE(year);
    cur_sim_year = year;
    reset_annual_accumulators();
    hru_biomass_kg_ha(j) = 1000.0f;
    hru_plant_n_kg_ha(j) = 10.0f;
    hru_plant_p_kg_ha(j) = 2.0f;
    sol_rsd(1, j) = 500.0f;
    sol_fon(1, j) = 5.0f;
    sol_orgp(1, j) = 0.0f;
    apply_due_burn_operations();
    EXPECT_NEAR(hru_biomass_kg_ha(j), 300.0f, 1.0e-4f);
    EXPECT_NEAR(hru_plant_p_kg_ha(j), 0.6f, 1.0e-6f);
    EXPECT_NEAR(sol_orgp(1, j), 1.4f, 1.0e-6f);  // the burnt P stays in the soil
    EXPECT_NEAR(sol_rsd(1, j), 150.0f, 1.0e-4f);
    EXPECT_NEAR(sol_fon(1, j), 1.5f, 1.0e-6f);
    // Only once a year.
    apply_due_burn_operations();
    EXPECT_NEAR(hru_biomass_kg_ha(j), 300.0f, 1.0e-4f);
  }
}

TEST_F(Fertilization, BurnUnderTheCarbonModelTakesItsShareOfTheHumusAndManureNitrogen) {
  const int32_t j = crop_hru;
  carbon_model_flag = 1;
  sched_burn_day(1, 1, j) = cur_day;
  sched_burn_fraction(1, 1, j) = 0.3f;
  sol_n(1, j) = 0.2f;
  sol_stable_org_n(1, j) = 40.0f;
  sol_n(2, j) = 0.15f;
  mannmass(1, j) = 10.0f;
  mancmass(1, j) = 100.0f;
  manpmass(1, j) = 2.0f;
  apply_due_burn_operations();
  EXPECT_NEAR(sol_n(1, j), 0.06f, 1.0e-7f);
  EXPECT_NEAR(sol_stable_org_n(1, j), 12.0f, 1.0e-5f);
  EXPECT_NEAR(mannmass(1, j), 3.0f, 1.0e-6f);
  EXPECT_NEAR(mancmass(1, j), 30.0f, 1.0e-5f);
  EXPECT_FLOAT_EQ(manpmass(1, j), 2.0f);  // the manure's P stays
  EXPECT_FLOAT_EQ(sol_n(2, j), 0.15f);    // below the surface layer nothing burns
}

}  // namespace
