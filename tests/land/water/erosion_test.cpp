// Erosion of an HRU: the MUSLE yield of the hand-worked runoff day, the
// rainfall erosion index, the cover factor, snow cover, the enrichment ratio
// and the sediment of lateral and groundwater flow.
#include "land/water/erosion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "state/model_state.hpp"
#include "tests/impoundment_day_fixture.hpp"

using namespace molv;

namespace {

constexpr int32_t h = 2;

TEST(ErosionFormulas, MusleYieldOfTheWorkedRunoffDay) {
  EXPECT_NEAR(musle_sediment_yield_t(8.2080f, 0.42054f, 0.5f, 0.05f), 3.2486f, 3.2486f * 1e-5f);
  EXPECT_EQ(musle_sediment_yield_t(0.0f, 0.42054f, 0.5f, 0.05f), 0.0f);
}

TEST(ErosionFormulas, ErosionIndex) {
  // 10 mm with half of it in the wettest half hour.
  EXPECT_NEAR(rainfall_erosion_index(10.0f, 0.5f), 1.83965f, 1e-4f);
  EXPECT_EQ(rainfall_erosion_index(1.0e-4f, 0.5f), 0.0f);
  // A fraction drawn at its limit 0.99: log10(-20 ln 0.01) = 1.964276,
  // 10 x (12.1 + 8.9 x 1.529976) x 19.8 / 1000.
  EXPECT_NEAR(rainfall_erosion_index(10.0f, 0.99f), 5.091923f, 1e-5f);
  // An index below 1e-4 is 0.
  EXPECT_EQ(rainfall_erosion_index(0.001f, 0.03f), 0.0f);
}

TEST(ErosionFormulas, CoverFactor) {
  EXPECT_FLOAT_EQ(usle_cover_factor(0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), 0.8f);
  EXPECT_FLOAT_EQ(usle_cover_factor(0, 0, 0.0f, 1.0e-4f, 0.0f, 0.0f, 0.0f), 0.8f);
  const float ln_min = std::log(0.003f);
  // exp(ln 0.003 + (ln 0.8 - ln 0.003) x exp(-2.3)) = exp(-5.249097).
  EXPECT_NEAR(usle_cover_factor(0, 3, ln_min, 2000.0f, 0.0f, 0.0f, 0.0f), 0.0052523f, 1e-6f);
  EXPECT_NEAR(usle_cover_factor(0, 3, ln_min, 0.0f, 0.0f, 0.0f, 0.0f), 0.8f, 1e-4f);
  EXPECT_GE(usle_cover_factor(1, 3, ln_min, 1.0e6f, 1.0f, 6.0f, 0.0f), 1.0e-10f);
}

TEST(ErosionFormulas, SnowCover) {
  EXPECT_EQ(sediment_under_snow_t(5.0e-7f, 0.0f), 0.0f);
  EXPECT_NEAR(sediment_under_snow_t(367.055f, 50.0f), 1.0f, 1e-4f);
  EXPECT_NEAR(sediment_under_snow_t(134729.0f, 100.0f), 1.0f, 1e-3f);
  EXPECT_EQ(sediment_under_snow_t(134729.0f, 100.1f), 0.0f);
}

TEST(ErosionFormulas, EnrichmentRatio) {
  EXPECT_EQ(enrichment_ratio(1.0e-7f), 0.0f);
  EXPECT_EQ(enrichment_ratio(1.0e-6f), 0.0f);
  EXPECT_FLOAT_EQ(enrichment_ratio(1.1e-6f), 3.5f);
  // 0.78 x 100^0.2468 = 0.78 x 3.115992.
  EXPECT_NEAR(enrichment_ratio(0.01f), 2.430494f, 1e-5f);
  EXPECT_NEAR(enrichment_ratio(0.5f), 0.925526f, 1e-5f);  // 0.78 x 2^0.2468
}

class Erosion : public molv::testing::ImpoundmentDay {
 protected:
  void SetUp() override {
    ImpoundmentDay::SetUp();
    cur_hru = h;
    cur_month = 6;
    hru_subbasin(h) = 1;
    hru_area_ha(h) = 50.0f;
    hru_area_km2(h) = 0.5f;
    hru_detach_frac_sand(h) = 0.1f;
    hru_detach_frac_silt(h) = 0.3f;
    hru_detach_frac_clay(h) = 0.1f;
    hru_det_small_agg_fraction(h) = 0.3f;
    hru_detach_frac_large_agg(h) = 0.2f;
  }
};

TEST_F(Erosion, MusleSetsYieldClassesAndSoilLoss) {
  hru_surq_gen_mm(h) = 8.2080f;
  peak_flow_rate_m3s = 0.42054f;
  hru_usle_combined_factor(h) = 0.0625f;  // with bare soil's 0.8: hru_usle_c 0.05
  basin_cfactor_method = 0;
  day_usle_ei = 2.0f;
  compute_musle_sediment_yield(0);
  EXPECT_NEAR(hru_usle_c(h), 0.05f, 1e-7f);
  EXPECT_NEAR(hru_sed_yield_t(h), 3.2486f, 3.2486f * 1e-5f);
  EXPECT_NEAR(hru_sed_silt_t(h), 0.3f * 3.2486f, 1e-4f);
  EXPECT_NEAR(hru_sed_large_agg_t(h), 0.2f * 3.2486f, 1e-4f);
  // 1.292 x 2 x 0.05 / 11.8 t/ha.
  EXPECT_NEAR(day_usle_t_ha, 0.0109492f, 1e-7f);
  hru_snow_mm(h) = 50.0f;
  compute_musle_sediment_yield(0);
  EXPECT_NEAR(hru_sed_yield_t(h), 0.0088504f, 1e-6f);  // 3.2486 / 367.055
}

TEST_F(Erosion, ErosionIndexDrawsOnlyOnRainDays) {
  random_stream_order(4) = 4;
  hru_random_seeds(4, h) = 12345;
  wgn_halfhour_rain_fraction(6, 1) = 0.3f;
  day_precip_eff_mm = 5.0f;
  day_snowmelt_mm = 5.0f;  // no rain: all of it melt
  compute_rainfall_erosion_index();
  EXPECT_EQ(day_usle_ei, 0.0f);
  EXPECT_EQ(hru_random_seeds(4, h), 12345);
  day_snowmelt_mm = 0.0f;
  compute_rainfall_erosion_index();
  EXPECT_GT(day_usle_ei, 0.0f);
  EXPECT_NE(hru_random_seeds(4, h), 12345);
}

TEST_F(Erosion, ErosionIndexOfTheDrawnHalfHourFraction) {
  // The fraction is drawn between 0.02083, the month's mean 0.3 and
  // 1 - exp(-125 / R). A seed of 100000 gives u = 0.782637, above the mode's
  // share: f = (U - sqrt((1 - u) (U - 0.02083) (U - 0.3))) x 0.9 / (0.32083 + U).
  random_stream_order(4) = 4;
  wgn_halfhour_rain_fraction(6, 1) = 0.3f;
  day_snowmelt_mm = 0.0f;
  struct Case {
    float rain_mm;
    float index;
  };
  const Case cases[] = {
      {50.0f, 48.98085f},  // U = 1 - exp(-2.5) = 0.917915: f = 0.414710
      {10.0f, 1.459829f},  // U = 1 - exp(-12.5): f = 0.418383
      {1.0f, 0.0071511f},  // -125 held at -20: f = 0.418383
  };
  for (const Case& c : cases) {
    hru_random_seeds(4, h) = 100000;
    day_precip_eff_mm = c.rain_mm;
    compute_rainfall_erosion_index();
    EXPECT_NEAR(day_usle_ei, c.index, 2e-5f * c.index) << c.rain_mm;
    EXPECT_EQ(hru_random_seeds(4, h), 1680700000);
  }
}

TEST_F(Erosion, EnrichmentClearsANegligibleYield) {
  hru_surq_gen_mm(h) = 5.0f;
  hru_sed_yield_t(h) = 9.9e-5f;
  hru_sed_silt_t(h) = 9.9e-5f;
  compute_enrichment_ratio(0);
  EXPECT_EQ(hru_sed_yield_t(h), 0.0f);
  EXPECT_EQ(hru_sed_silt_t(h), 0.0f);
  EXPECT_EQ(day_enrich_ratio, 0.0f);
  hru_sed_yield_t(h) = 25.0f;  // 0.1 x 25 / 250 = 0.01 t/m3
  compute_enrichment_ratio(0);
  EXPECT_NEAR(day_enrich_ratio, 2.430494f, 1e-4f);
}

TEST_F(Erosion, BaseflowSediment) {
  hru_sed_yield_t(h) = 1.0f;
  hru_sed_clay_t(h) = 0.4f;
  hru_baseflow_sed_conc(h) = 0.01f;
  compute_baseflow_sediment();
  EXPECT_EQ(hru_sed_yield_t(h), 1.0f);
  EXPECT_EQ(hru_sed_clay_t(h), 0.4f);
  hru_latq_mm(h) = 1.0f;
  hru_gw_q_mm(h) = 2.0f;
  compute_baseflow_sediment();
  EXPECT_NEAR(hru_sed_yield_t(h), 1.015f, 1e-6f);
  EXPECT_NEAR(hru_sed_clay_t(h), 0.4015f, 1e-6f);
  EXPECT_NEAR(hru_sed_large_agg_t(h), 0.003f, 1e-7f);
}

}  // namespace
