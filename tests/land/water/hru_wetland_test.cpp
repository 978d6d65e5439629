// One HRU's share of its subbasin's wetland: the worked day, the release above
// the normal and maximum levels, a wetland that dries out and keeps its N
// and P for its next water, a surface larger than its drained land, and the
// water balance over a run of days.
#include "land/water/hru_wetland.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "state/model_state.hpp"
#include "tests/impoundment_day_fixture.hpp"

using namespace molv;

namespace {

constexpr int32_t h = 3;

class HruWetland : public molv::testing::ImpoundmentDay {
 protected:
  void SetUp() override {
    ImpoundmentDay::SetUp();
    cur_hru = h;
    cur_month = 6;
    hru_area_ha(h) = 100.0f;
    wet_drain_frac(h) = 0.5f;
    wet_volume_m3(h) = 10000.0f;
    wet_area_coef(h) = 0.1f;
    wet_area_exp(h) = 0.5f;
    hru_wyld_mm(h) = 20.0f;
    hru_precip(h) = 10.0f;
    wet_bottom_k_mmh(h) = 0.5f;
    wet_evap_coef(h) = 0.6f;
    day_pet_mm = 5.0f;
    wet_normal_volume_m3(h) = 12000.0f;
    wet_max_volume_m3(h) = 20000.0f;
    gw_shallow_mm(h) = 50.0f;
    hru_sed_yield_t(h) = 8.0f;
    hru_sed_large_agg_t(h) = 0.5f;
    hru_sed_sand_t(h) = 0.5f;
    hru_sed_silt_t(h) = 7.0f;
    wet_sed_conc(h) = 5.0e-4f;
    wet_sand_conc(h) = 1.0e-4f;
    wet_silt_conc(h) = 1.0e-4f;
    wet_clay_conc(h) = 1.0e-4f;
    wet_small_agg_conc(h) = 1.0e-4f;
    wet_large_agg_conc(h) = 1.0e-4f;
    wet_sed_eq_conc(h) = 2.0e-4f;
    hru_sed_settle_factor(h) = 0.5f;
  }
};

TEST_F(HruWetland, WorkedDay) {
  simulate_hru_wetland();
  EXPECT_FLOAT_EQ(day_wet_in_m3, 8000.0f);
  EXPECT_FLOAT_EQ(day_wet_precip_m3, 1000.0f);
  EXPECT_FLOAT_EQ(day_wet_seep_m3, 1200.0f);
  EXPECT_FLOAT_EQ(day_wet_evap_m3, 300.0f);
  EXPECT_NEAR(day_wet_out_m3, 550.0f, 1e-2f);
  EXPECT_NEAR(wet_volume_m3(h), 16950.0f, 1e-2f);
  EXPECT_NEAR(hru_wyld_mm(h), 10.55f, 1e-5f);
  EXPECT_NEAR(day_wet_seep_mm, 1.2f, 1e-6f);
  // The wetland's seepage recharges the shallow aquifer, as the pond's does.
  EXPECT_NEAR(gw_shallow_mm(h), 51.2f, 1e-5f);
  EXPECT_NEAR(day_wet_sed_in_t, 3.2f, 1e-5f);
  EXPECT_NEAR(wet_sed_conc(h), 3.3429e-4f, 1e-8f);
  // The excess 1.343e-4 empties the large aggregates (6.857e-5) and takes
  // the rest from the sand.
  EXPECT_EQ(wet_large_agg_conc(h), 0.0f);
  EXPECT_NEAR(wet_sand_conc(h), (1.0f + 0.2f) / 17500.0f - (1.3429e-4f - 6.857e-5f), 2e-8f);
  EXPECT_NEAR(day_wet_sed_out_t, 0.18386f, 1e-4f);
  EXPECT_NEAR(day_wet_sed_settled_t, 2.35f, 1e-3f);
}

TEST_F(HruWetland, WaterAboveTheMaximumLevelLeavesAtOnce) {
  hru_wyld_mm(h) = 200.0f;
  simulate_hru_wetland();
  EXPECT_FLOAT_EQ(day_wet_in_m3, 80000.0f);
  EXPECT_NEAR(day_wet_out_m3, 69500.0f, 1e-1f);
  EXPECT_NEAR(wet_volume_m3(h), 20000.0f, 1e-2f);
}

TEST_F(HruWetland, DryingOutByEvaporationOrSeepageKeepsTheNutrients) {
  // Seepage beyond the water: q = 24000 m3, v = -5300 m3.
  wet_bottom_k_mmh(h) = 10.0f;
  wet_org_n_kg(h) = 4.0f;
  wet_solp_kg(h) = 1.0f;
  hru_sed_org_n_kg_ha(h) = 2.0f;          // 100 kg from the 50 drained ha
  hru_sed_active_min_p_kg_ha(h) = 0.04f;  // 2 kg, joining the soluble P
  simulate_hru_wetland();
  EXPECT_NEAR(day_wet_seep_m3, 18700.0f, 1e-2f);
  EXPECT_FLOAT_EQ(day_wet_evap_m3, 300.0f);
  EXPECT_EQ(wet_volume_m3(h), 0.0f);
  EXPECT_NEAR(hru_wyld_mm(h), 10.0f, 1e-6f);
  EXPECT_NEAR(hru_sed_yield_t(h), 4.0f, 1e-6f);
  // What it held and received waits in the dry wetland; the undrained half
  // of the loads leaves the HRU.
  EXPECT_NEAR(wet_org_n_kg(h), 104.0f, 1e-4f);
  EXPECT_NEAR(wet_solp_kg(h), 3.0f, 1e-5f);
  EXPECT_NEAR(hru_sed_org_n_kg_ha(h), 1.0f, 1e-6f);
  EXPECT_NEAR(hru_sed_active_min_p_kg_ha(h), 0.02f, 1e-7f);

  // The next water: 50 mm from the drained half, 25000 m3 into the empty
  // wetland (no surface yet, so no rain, seepage, evaporation or settling),
  // 5000 m3 above the maximum level of 20000 m3 leave at once, with a fifth
  // of every pool: 20.8 kg organic N and 0.6 kg soluble P over the 100 ha.
  molv::testing::clear_impoundment_day_values();
  hru_wyld_mm(h) = 50.0f;
  hru_sed_org_n_kg_ha(h) = 0.0f;
  hru_sed_active_min_p_kg_ha(h) = 0.0f;
  hru_surq_solp_kg_ha(h) = 0.0f;
  simulate_hru_wetland();
  EXPECT_FLOAT_EQ(day_wet_in_m3, 25000.0f);
  EXPECT_EQ(day_wet_seep_m3, 0.0f);
  EXPECT_NEAR(day_wet_out_m3, 5000.0f, 1e-2f);
  EXPECT_NEAR(wet_volume_m3(h), 20000.0f, 1e-2f);
  EXPECT_NEAR(hru_sed_org_n_kg_ha(h), 0.208f, 1e-6f);
  EXPECT_NEAR(hru_surq_solp_kg_ha(h), 0.006f, 1e-7f);
  EXPECT_NEAR(wet_org_n_kg(h), 83.2f, 1e-4f);
  EXPECT_NEAR(wet_solp_kg(h), 2.4f, 1e-5f);

  // Evaporation alone beyond the water: q = 0, e = 25000 m3, v = -15000 m3.
  SetUp();
  wet_bottom_k_mmh(h) = 0.0f;
  day_pet_mm = 5.0f;
  wet_evap_coef(h) = 50.0f;
  hru_wyld_mm(h) = 0.0f;
  hru_precip(h) = 0.0f;
  simulate_hru_wetland();
  EXPECT_NEAR(day_wet_evap_m3, 10000.0f, 1e-2f);
  EXPECT_EQ(day_wet_seep_m3, 0.0f);
}

TEST_F(HruWetland, SurfaceLargerThanItsDrainedLandTakesNoWaterOrSediment) {
  wet_drain_frac(h) = 0.05f;  // 5 ha drained, 10 ha of wetland surface
  simulate_hru_wetland();
  EXPECT_EQ(day_wet_in_m3, 0.0f);
  EXPECT_EQ(day_wet_sed_in_t, 0.0f);
}

TEST_F(HruWetland, NoWetlandWithoutDrainedLand) {
  wet_drain_frac(h) = 0.0f;
  simulate_hru_wetland();
  EXPECT_EQ(day_wet_in_m3, 0.0f);
  EXPECT_EQ(hru_wyld_mm(h), 20.0f);
  SetUp();
  wet_drain_frac(h) = 0.001f;
  simulate_hru_wetland();
  EXPECT_GT(day_wet_precip_m3, 0.0f);
}

// Volume change = inflow + rain - seepage - evaporation - release; the HRU's
// yield changes by release - inflow less the yield over the wetland's own
// surface; nitrogen entering = leaving + change of the pools when nothing
// settles.
TEST_F(HruWetland, WaterAndNitrogenBalanceOverDays) {
  wet_n_settle_rate(1, h) = 0.0f;
  wet_n_settle_rate(2, h) = 0.0f;
  for (int32_t day = 1; day <= 60; ++day) {
    molv::testing::clear_impoundment_day_values();
    hru_wyld_mm(h) = static_cast<float>((day * 7) % 23);
    hru_precip(h) = static_cast<float>((day * 5) % 11);
    day_pet_mm = 2.0f + static_cast<float>(day % 4);
    hru_latq_no3_kg_ha(h) = 0.1f * static_cast<float>(day % 3);
    const float v0 = wet_volume_m3(h);
    const float surface = 0.1f * std::sqrt(v0);
    const float wyld0 = hru_wyld_mm(h);
    const float no3_in = hru_latq_no3_kg_ha(h) * 50.0f;
    const float pool0 = wet_no3_latq_kg(h);
    const float gw0 = gw_shallow_mm(h);
    simulate_hru_wetland();
    EXPECT_NEAR(gw_shallow_mm(h) - gw0, day_wet_seep_m3 / 1000.0f, 1e-5f) << day;
    EXPECT_NEAR(
        wet_volume_m3(h) - v0,
        day_wet_in_m3 + day_wet_precip_m3 - day_wet_seep_m3 - day_wet_evap_m3 - day_wet_out_m3,
        1e-6f * 20000.0f + 1e-3f)
        << day;
    if (wet_volume_m3(h) > 0.0f || day_wet_out_m3 > 0.0f) {
      const float own_surface_yield = 10.0f * wyld0 * std::min(surface, 50.0f);
      EXPECT_NEAR((hru_wyld_mm(h) - wyld0) * 1000.0f,
                  day_wet_out_m3 - day_wet_in_m3 - own_surface_yield, 1e-2f)
          << day;
      const float out = hru_latq_no3_kg_ha(h) * 100.0f - no3_in;  // kg back to the HRU
      EXPECT_NEAR(no3_in, out + (wet_no3_latq_kg(h) - pool0), 1e-4f) << day;
    }
  }
}

}  // namespace
