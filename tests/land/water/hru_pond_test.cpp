// One HRU's share of its subbasin's pond: the worked day, the release rules
// of the spillways and the lowered-target season, a pond that dries out and
// keeps its N and P for its next water, and the water and sediment balances
// over a run of days.
#include "land/water/hru_pond.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "state/model_state.hpp"
#include "tests/impoundment_day_fixture.hpp"

using namespace molv;

namespace {

constexpr int32_t h = 2;

class HruPond : public molv::testing::ImpoundmentDay {
 protected:
  // The worked day: 100 ha, half of it draining into a pond of 10,000 m3
  // whose surface is 10 ha.
  void SetUp() override {
    ImpoundmentDay::SetUp();
    cur_hru = h;
    cur_month = 6;
    hru_area_ha(h) = 100.0f;
    hru_pond_drain_frac(h) = 0.5f;
    pnd_volume_m3(h) = 10000.0f;
    pnd_area_coef(h) = 0.1f;
    pnd_area_exp(h) = 0.5f;
    hru_wyld_mm(h) = 20.0f;
    hru_precip(h) = 10.0f;
    pnd_seep_k_mm_h(h) = 0.5f;
    pnd_evap_coef(h) = 0.6f;
    day_pet_mm = 5.0f;
    pnd_principal_volume_m3(h) = 12000.0f;
    pnd_emergency_volume_m3(h) = 20000.0f;
    pnd_target_days(h) = 10;
    pnd_target_month_begin(h) = 5;
    pnd_target_month_end(h) = 9;
    hru_sw_fc_mm(h) = 200.0f;
    hru_sw_mm(h) = 100.0f;
    gw_shallow_mm(h) = 50.0f;
    hru_sed_yield_t(h) = 8.0f;
    hru_sed_silt_t(h) = 8.0f;
    pnd_sed_conc(h) = 5.0e-4f;
    pnd_silt_conc(h) = 5.0e-4f;
    pnd_sed_eq_conc(h) = 2.0e-4f;
    hru_sed_settle_factor(h) = 0.5f;
  }
};

TEST_F(HruPond, WorkedDayInTheLoweredTargetSeason) {
  simulate_hru_pond();
  EXPECT_FLOAT_EQ(day_pnd_in_m3, 10000.0f);
  EXPECT_FLOAT_EQ(day_pnd_precip_m3, 1000.0f);
  EXPECT_FLOAT_EQ(day_pnd_seep_m3, 1200.0f);
  EXPECT_FLOAT_EQ(day_pnd_evap_m3, 300.0f);
  EXPECT_NEAR(day_pnd_out_m3, 550.0f, 1e-2f);
  EXPECT_NEAR(pnd_volume_m3(h), 18950.0f, 1e-2f);
  EXPECT_NEAR(hru_wyld_mm(h), 10.55f, 1e-5f);
  EXPECT_NEAR(gw_shallow_mm(h), 51.2f, 1e-5f);
  EXPECT_NEAR(day_pnd_seep_mm, 1.2f, 1e-6f);
  EXPECT_NEAR(day_pnd_sed_in_t, 3.2f, 1e-5f);
  EXPECT_NEAR(pnd_sed_conc(h), 3.1026e-4f, 1e-8f);
  EXPECT_NEAR(day_pnd_sed_out_t, 0.17064f, 1e-4f);
  EXPECT_NEAR(day_pnd_sed_settled_t, 2.15f, 1e-3f);
  // Half of the sediment stays on the undrained land, the release comes back.
  EXPECT_NEAR(hru_sed_yield_t(h), 4.0f + day_pnd_sed_out_t, 1e-5f);
  EXPECT_NEAR(hru_sed_silt_t(h), 4.0f + day_pnd_silt_out_t, 1e-5f);
}

TEST_F(HruPond, ReleaseRulesOfTheSpillwaysAndTheSeason) {
  struct Case {
    int32_t month;
    float emergency_m3;
    float soil_water_mm;
    float release_m3;
  };
  const Case cases[] = {
      {11, 20000.0f, 100.0f, 0.0f},     // outside the season the pond holds to the emergency level
      {6, 0.0f, 100.0f, 7500.0f},       // no emergency spillway: all above the principal at once
      {11, 15000.0f, 100.0f, 4500.0f},  // all above the emergency spillway at once
      {6, 20000.0f, 200.0f, 750.0f},    // wet soil in the season: the target is the principal level
      {6, 20000.0f, 250.0f, 750.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    cur_month = c.month;
    pnd_emergency_volume_m3(h) = c.emergency_m3;
    hru_sw_mm(h) = c.soil_water_mm;
    simulate_hru_pond();
    EXPECT_NEAR(day_pnd_out_m3, c.release_m3, 1e-2f) << c.month << " " << c.emergency_m3;
    EXPECT_NEAR(pnd_volume_m3(h), 19500.0f - c.release_m3, 1e-2f);
  }
}

TEST_F(HruPond, TargetSeasonWrapsOverTheYearEnd) {
  pnd_target_month_begin(h) = 10;
  pnd_target_month_end(h) = 3;
  for (int32_t month = 1; month <= 12; ++month) {
    SetUp();
    pnd_target_month_begin(h) = 10;
    pnd_target_month_end(h) = 3;
    cur_month = month;
    simulate_hru_pond();
    const bool in_season = month <= 3 || month >= 10;
    EXPECT_EQ(day_pnd_out_m3 > 0.0f, in_season) << month;
  }
}

// A season month of 0 (the line of the pond and wetland file left out, or
// written 0) stands before January: 0 and 0 hold no month, a season from 0
// runs from January, one that wraps to 0 runs to December. The lowered
// target shows as a release; the nutrient settling season as the
// phosphorus settled with the in-season rate (column 1; column 2 settles
// none).
TEST_F(HruPond, SeasonMonthZeroStandsBeforeJanuary) {
  struct Case {
    int32_t begin, end;
    const char* in_season;  // months 1 to 12, 'x' in the season
  };
  const Case cases[] = {
      {0, 0, "............"},
      {0, 3, "xxx........."},
      {11, 0, "..........xx"},
      {5, 0, "....xxxxxxxx"},
  };
  for (const Case& c : cases) {
    for (int32_t month = 1; month <= 12; ++month) {
      const bool expected = c.in_season[month - 1] == 'x';
      SetUp();
      cur_month = month;
      pnd_target_month_begin(h) = c.begin;
      pnd_target_month_end(h) = c.end;
      simulate_hru_pond();
      EXPECT_EQ(day_pnd_out_m3 > 0.0f, expected)
          << "target season " << c.begin << " to " << c.end << ", month " << month;
      if (c.end < c.begin) continue;  // the settling season does not wrap
      SetUp();
      cur_month = month;
      hru_settle_season_start_month(h) = c.begin;
      hru_settle_season_end_month(h) = c.end;
      pnd_p_settle_rate(1, h) = 0.01f;
      pnd_p_settle_rate(2, h) = 0.0f;
      pnd_org_p_kg(h) = 5.0f;
      hru_sed_org_p_kg_ha(h) = 0.0f;
      simulate_hru_pond();
      // Organic P left in the pond and given back with the release.
      const float org_p = pnd_org_p_kg(h) + hru_sed_org_p_kg_ha(h) * hru_area_ha(h);
      EXPECT_EQ(org_p < 4.99f, expected)
          << "settling season " << c.begin << " to " << c.end << ", month " << month;
    }
  }
}

TEST_F(HruPond, DrainageFractionOfOnePercentMeansNoPond) {
  hru_pond_drain_frac(h) = 0.01f;
  simulate_hru_pond();
  EXPECT_EQ(day_pnd_in_m3, 0.0f);
  EXPECT_EQ(hru_wyld_mm(h), 20.0f);
  EXPECT_EQ(pnd_volume_m3(h), 10000.0f);
  SetUp();
  hru_pond_drain_frac(h) = 0.011f;
  simulate_hru_pond();
  EXPECT_GT(day_pnd_in_m3, 0.0f);
}

TEST_F(HruPond, ADryPondKeepsItsNutrientsForItsNextWater) {
  // q = 24000 m3 and v = -5300 m3: the seepage becomes 18700 m3.
  pnd_seep_k_mm_h(h) = 10.0f;
  hru_wyld_mm(h) = 16.0f;  // 8000 m3 enter
  pnd_solp_kg(h) = 3.0f;
  pnd_org_n_kg(h) = 5.0f;
  hru_sed_org_n_kg_ha(h) = 0.1f;  // 5 kg from the 50 drained ha
  hru_surq_no3_kg_ha(h) = 0.2f;   // 10 kg
  simulate_hru_pond();
  EXPECT_NEAR(day_pnd_seep_m3, 18700.0f, 1e-2f);
  EXPECT_FLOAT_EQ(day_pnd_evap_m3, 300.0f);
  EXPECT_EQ(pnd_volume_m3(h), 0.0f);
  EXPECT_EQ(pnd_sed_conc(h), 0.0f);
  EXPECT_EQ(day_pnd_out_m3, 0.0f);
  EXPECT_NEAR(gw_shallow_mm(h), 50.0f + 18.7f, 1e-4f);
  EXPECT_NEAR(hru_wyld_mm(h), 8.0f, 1e-6f);
  // What it held and received waits in the dry pond; the undrained half of
  // the loads leaves the HRU.
  EXPECT_FLOAT_EQ(pnd_solp_kg(h), 3.0f);
  EXPECT_NEAR(pnd_org_n_kg(h), 10.0f, 1e-5f);
  EXPECT_NEAR(pnd_no3_surq_kg(h), 10.0f, 1e-5f);
  EXPECT_NEAR(hru_sed_org_n_kg_ha(h), 0.05f, 1e-7f);
  EXPECT_NEAR(hru_surq_no3_kg_ha(h), 0.1f, 1e-7f);

  // The next water: 50 mm from the drained half, 25000 m3 into the empty
  // pond (no surface yet, so no rain, seepage, evaporation or settling),
  // 5000 m3 over the emergency spillway at 20000 m3. The release takes a
  // fifth of every pool: 2 kg organic N, 2 kg nitrate, 0.6 kg soluble P,
  // over the 100 ha of the HRU.
  molv::testing::clear_impoundment_day_values();
  hru_wyld_mm(h) = 50.0f;
  hru_sed_org_n_kg_ha(h) = 0.0f;
  hru_surq_no3_kg_ha(h) = 0.0f;
  simulate_hru_pond();
  EXPECT_FLOAT_EQ(day_pnd_in_m3, 25000.0f);
  EXPECT_EQ(day_pnd_seep_m3, 0.0f);
  EXPECT_NEAR(day_pnd_out_m3, 5000.0f, 1e-2f);
  EXPECT_NEAR(pnd_volume_m3(h), 20000.0f, 1e-2f);
  EXPECT_NEAR(hru_sed_org_n_kg_ha(h), 0.02f, 1e-6f);
  EXPECT_NEAR(hru_surq_no3_kg_ha(h), 0.02f, 1e-6f);
  EXPECT_NEAR(hru_surq_solp_kg_ha(h), 0.006f, 1e-7f);
  EXPECT_NEAR(pnd_org_n_kg(h), 8.0f, 1e-5f);
  EXPECT_NEAR(pnd_no3_surq_kg(h), 8.0f, 1e-5f);
  EXPECT_NEAR(pnd_solp_kg(h), 2.4f, 1e-5f);
}

TEST_F(HruPond, PondSurfaceLargerThanItsDrainedLandTakesNoSediment) {
  // 10 ha of pond surface on 15 ha of drained land of a 100 ha HRU would give
  // a negative sediment share.
  hru_pond_drain_frac(h) = 0.05f;
  simulate_hru_pond();
  EXPECT_EQ(day_pnd_sed_in_t, 0.0f);
  EXPECT_GE(hru_sed_yield_t(h), 0.0f);
}

TEST_F(HruPond, SmallReleaseCarriesNoNutrients) {
  pnd_emergency_volume_m3(h) = 0.0f;
  pnd_principal_volume_m3(h) = 19500.0f - 1.0e-6f;
  pnd_org_n_kg(h) = 10.0f;
  hru_sed_org_n_kg_ha(h) = 0.0f;
  simulate_hru_pond();
  EXPECT_LE(day_pnd_out_m3, 1.0e-5f);
  EXPECT_EQ(hru_sed_org_n_kg_ha(h), 0.0f);
}

// Volume change = inflow + rain - seepage - evaporation - release; the HRU's
// yield changes by release - inflow; sediment entering = leaving + settled +
// change of the suspended mass; over 60 days of changing weather.
TEST_F(HruPond, WaterAndSedimentBalanceOverDays) {
  double yield_change = 0.0, flow_terms = 0.0;
  for (int32_t day = 1; day <= 60; ++day) {
    molv::testing::clear_impoundment_day_values();
    cur_month = 1 + (day / 31) * 5;
    hru_wyld_mm(h) = static_cast<float>((day * 7) % 23);
    hru_precip(h) = static_cast<float>((day * 5) % 11);
    day_pet_mm = 2.0f + static_cast<float>(day % 4);
    hru_sed_yield_t(h) = static_cast<float>(day % 5);
    hru_sed_silt_t(h) = hru_sed_yield_t(h);
    hru_sw_mm(h) = static_cast<float>(50 + (day * 13) % 150);
    const float v0 = pnd_volume_m3(h);
    const float mass0 = pnd_sed_conc(h) * v0;
    const float wyld0 = hru_wyld_mm(h);
    simulate_hru_pond();
    const float change = pnd_volume_m3(h) - v0;
    const float terms =
        day_pnd_in_m3 + day_pnd_precip_m3 - day_pnd_seep_m3 - day_pnd_evap_m3 - day_pnd_out_m3;
    EXPECT_NEAR(change, terms, 1e-6f * 20000.0f + 1e-3f) << day;
    EXPECT_NEAR((hru_wyld_mm(h) - wyld0) * 1000.0f, day_pnd_out_m3 - day_pnd_in_m3, 1e-2f) << day;
    const float mass1 = pnd_sed_conc(h) * pnd_volume_m3(h);
    EXPECT_NEAR(day_pnd_sed_in_t, day_pnd_sed_out_t + day_pnd_sed_settled_t + (mass1 - mass0),
                1e-5f)
        << day;
    yield_change += static_cast<double>(change);
    flow_terms += static_cast<double>(terms);
  }
  EXPECT_NEAR(yield_change, flow_terms, 1.0);
}

}  // namespace
