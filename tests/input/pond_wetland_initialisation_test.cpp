// Ponds and wetlands before the first day, against values worked out by
// hand: volume and area defaults, the area-volume relations of pond and
// wetland (which differ when the exponent is held at 0.9), the HRU's share,
// water bodies switched off, sediment, nutrients, the settling factor and
// the basin totals; and the HRU shares of the monthly withdrawals.
#include "input/pond_wetland_initialisation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/water_use_scaling.hpp"
#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

namespace molv {
namespace {

// Fixture for one HRU that holds a quarter of its subbasin. The arrays and scalars it fills are
// shared by the whole program, so each test starts by resetting them. Expected values below are
// the subbasin's figures times 0.25.
class PondWetlandInitialisation : public ::testing::Test {
 protected:
  // Also called by hand inside the tests that run several cases. init_ponds_and_wetlands()
  // converts the arrays in place, so a second run on its own results would take the share and the
  // unit conversion twice.
  void SetUp() override {
    testing::ensure_state_allocated();
    init_arrays_part1();
    init_arrays_part2();
    init_arrays_part3();
    init_scalars();
    num_hrus = 1;
    // Differs from hru_watershed_fraction on purpose: volumes, areas and masses are checked
    // against 0.25, the basin totals against 0.1, so a mix-up of the two shows.
    hru_area_frac(1) = 0.25f;
    hru_watershed_fraction(1) = 0.1f;
    basin_area_ha = 1000.0f;
  }
  // The pond of the subbasin as the pond and wetland file leaves it
  // (10^4 m3, ha, mg/L).
  static void set_pond(float principal, float emergency, float norm_area, float max_area,
                       float initial) {
    // Must be above 0 for the pond to be set up. A test that wants no drainage has to set it to 0
    // after this call, not before.
    hru_pond_drain_frac(1) = 0.5f;
    pnd_principal_volume_m3(1) = principal;
    pnd_emergency_volume_m3(1) = emergency;
    pnd_norm_area_ha(1) = norm_area;
    pnd_max_area_ha(1) = max_area;
    pnd_volume_m3(1) = initial;
  }
  static void set_wetland(float normal, float maximum, float norm_area, float max_area,
                          float initial) {
    // Same rule as for the pond: with 0 here the wetland is left alone and holds no water.
    wet_drain_frac(1) = 0.3f;
    wet_normal_volume_m3(1) = normal;
    wet_max_volume_m3(1) = maximum;
    wet_norm_area_ha(1) = norm_area;
    wet_max_area_ha(1) = max_area;
    wet_volume_m3(1) = initial;
  }
};

TEST_F(PondWetlandInitialisation, PondShapeShareAndBasinTotals) {
  // In the subbasin this pond holds 0.8 x 10^4 = 8000 m3 at the start, which leaves the HRU 2000
  // m3.
  set_pond(1.0f, 2.0f, 10.0f, 15.0f, 0.8f);
  pnd_sed_conc(1) = 100.0f;
  pnd_sed_eq_conc(1) = 20.0f;
  init_ponds_and_wetlands();
  EXPECT_NEAR(pnd_area_exp(1), 0.58496f, 1e-5f);   // log10(1.5) / log10(2)
  EXPECT_NEAR(pnd_area_coef(1), 0.04572f, 1e-4f);  // 15 / 20000^0.585
  // 1 x 10^4 m3 x 0.25. The exponent and coefficient above are not scaled, since they describe the
  // subbasin's pond.
  EXPECT_FLOAT_EQ(pnd_principal_volume_m3(1), 2500.0f);
  EXPECT_FLOAT_EQ(pnd_emergency_volume_m3(1), 5000.0f);
  EXPECT_FLOAT_EQ(pnd_norm_area_ha(1), 2.5f);
  EXPECT_FLOAT_EQ(pnd_max_area_ha(1), 3.75f);
  EXPECT_FLOAT_EQ(pnd_volume_m3(1), 2000.0f);
  // 100 mg/L is 100 g/m3, or 1e-4 t/m3. The initial sediment is taken wholly as silt, hence the
  // exact zeros for the other sizes.
  EXPECT_FLOAT_EQ(pnd_sed_conc(1), 1.0e-4f);
  EXPECT_FLOAT_EQ(pnd_silt_conc(1), 1.0e-4f);
  EXPECT_EQ(pnd_sand_conc(1), 0.0f);
  EXPECT_EQ(pnd_clay_conc(1), 0.0f);
  EXPECT_EQ(pnd_small_agg_conc(1), 0.0f);
  EXPECT_EQ(pnd_large_agg_conc(1), 0.0f);
  EXPECT_FLOAT_EQ(pnd_sed_eq_conc(1), 2.0e-5f);
  EXPECT_FLOAT_EQ(basin_init_pnd_vol_m3, 2000.0f);
  EXPECT_NEAR(basin_init_pnd_sed_t, 0.2f, 1e-6f);    // 1e-4 t/m3 x 2000 m3
  EXPECT_FLOAT_EQ(basin_pnd_drain_fraction, 0.05f);  // 0.1 x 0.5
  // 0.05 of the basin's 1000 ha.
  EXPECT_FLOAT_EQ(basin_pnd_drain_area_ha, 50.0f);
  EXPECT_EQ(wet_volume_m3(1), 0.0f);  // no wetland drains here
}

TEST_F(PondWetlandInitialisation, VolumeAndAreaDefaultsAndTheAreaVolumeRelation) {
  // Inputs are in the units of the file (10^4 m3 and ha), expected volumes in m3.
  struct Case {
    const char* what;
    float principal, emergency, norm_area, max_area, initial;
    // Before the share of 0.25 is taken:
    float expect_principal_m3, expect_emergency_m3, expect_norm_area, expect_max_area;
    float expect_initial_m3, expect_exponent;
  };
  // An exponent that is not between 0 and 0.9 is held at 0.9: areas 10 and 100 ha would give
  // log10(10) / log10(2) = 3.32, equal areas 0. A missing emergency volume becomes 1.11 times the
  // principal one, a missing principal volume 0.9 times the emergency one. The start is capped at
  // 1.1 times the principal volume, so 5 gives 11000 m3. In the last case both volumes have the
  // same logarithm in single precision, which leaves nothing to divide by.
  const std::vector<Case> cases{
      {"emergency area of 100 ha", 1, 2, 10, 100, 0.8f, 10000, 20000, 10, 100, 8000, 0.9f},
      {"equal areas", 1, 2, 10, 10, 0.8f, 10000, 20000, 10, 10, 8000, 0.9f},
      {"emergency volume 0", 1, 0, 10, 15, 0.8f, 10000, 11100, 10, 15, 8000, 0.9f},
      {"principal volume 0", 0, 2, 10, 15, 0.8f, 18000, 20000, 10, 15, 8000, 0.9f},
      {"areas 0", 1, 2, 0, 0, 0.8f, 10000, 20000, 0.08f, 0.12f, 8000, 0.58496f},
      {"initial volume above the cap", 1, 2, 10, 15, 5, 10000, 20000, 10, 15, 11000, 0.58496f},
      {"initial volume 0 stays 0", 1, 2, 10, 15, 0, 10000, 20000, 10, 15, 0, 0.58496f},
      {"volumes too close for their logarithms", 1, 1.0000001f, 10, 15, 0.8f, 10000, 10000.001f, 10,
       15, 8000, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest calls SetUp once per test, not once per case, and the previous case has already
    // converted the arrays.
    SetUp();
    set_pond(c.principal, c.emergency, c.norm_area, c.max_area, c.initial);
    init_ponds_and_wetlands();
    EXPECT_NEAR(pnd_principal_volume_m3(1), 0.25f * c.expect_principal_m3, 0.01f);
    EXPECT_NEAR(pnd_emergency_volume_m3(1), 0.25f * c.expect_emergency_m3, 0.01f);
    EXPECT_FLOAT_EQ(pnd_norm_area_ha(1), 0.25f * c.expect_norm_area);
    EXPECT_FLOAT_EQ(pnd_max_area_ha(1), 0.25f * c.expect_max_area);
    EXPECT_NEAR(pnd_volume_m3(1), 0.25f * c.expect_initial_m3, 0.01f);
    EXPECT_NEAR(pnd_area_exp(1), c.expect_exponent, 1e-5f);
    // The relation is fitted on the subbasin's pond: through the principal
    // point when the exponent is held at 0.9, else through the emergency one.
    const float v = c.expect_exponent == 0.9f ? c.expect_principal_m3 : c.expect_emergency_m3;
    const float a = c.expect_exponent == 0.9f ? c.expect_norm_area : c.expect_max_area;
    // Checked as a ratio to the expected area, so one tolerance serves both 0.12 ha and 15 ha.
    EXPECT_NEAR(pnd_area_coef(1) * std::pow(v, pnd_area_exp(1)) / a, 1.0f, 1e-4f);
  }
}

TEST_F(PondWetlandInitialisation, WetlandShapeKeepsTheMaximumPointAtExponentNineTenths) {
  struct Case {
    const char* what;
    float normal, maximum, norm_area, max_area, initial;
    float expect_initial_m3, expect_exponent;
    // Tells which point the fitted curve has to pass through: maximum volume and area, or normal
    // volume and area.
    bool through_maximum;
  };
  // Areas of 20 and 25 ha give log10(1.25) / log10(1.5) = 0.55034. With 200 ha the ratio is 5.68,
  // held at 0.9, yet the curve still meets the maximum point, unlike a pond's. The start is capped
  // at the maximum volume itself, with no margin: 5 becomes 30000 m3.
  const std::vector<Case> cases{
      {"areas 20 and 200 ha", 2, 3, 20, 200, 1, 10000, 0.9f, true},
      {"areas 20 and 25 ha", 2, 3, 20, 25, 1, 10000, 0.55034f, true},
      {"equal areas: the normal point", 2, 3, 20, 20, 1, 10000, 0.9f, false},
      {"initial volume 0 starts at the normal volume", 2, 3, 20, 25, 0, 20000, 0.55034f, true},
      {"initial volume below 0 starts at the normal volume", 2, 3, 20, 25, -1.6f, 20000, 0.55034f,
       true},
      {"initial volume above the maximum", 2, 3, 20, 25, 5, 30000, 0.55034f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    set_wetland(c.normal, c.maximum, c.norm_area, c.max_area, c.initial);
    wet_sed_conc(1) = 50.0f;
    init_ponds_and_wetlands();
    EXPECT_NEAR(wet_area_exp(1), c.expect_exponent, 1e-5f);
    // The subbasin's volume in m3, before the share, because the coefficient is fitted there.
    const float v = (c.through_maximum ? c.maximum : c.normal) * 10000.0f;
    const float a = c.through_maximum ? c.max_area : c.norm_area;
    EXPECT_NEAR(wet_area_coef(1) * std::pow(v, wet_area_exp(1)) / a, 1.0f, 1e-4f);
    EXPECT_NEAR(wet_volume_m3(1), 0.25f * c.expect_initial_m3, 0.01f);
    EXPECT_FLOAT_EQ(wet_normal_volume_m3(1), 0.25f * c.normal * 10000.0f);
    EXPECT_FLOAT_EQ(wet_max_volume_m3(1), 0.25f * c.maximum * 10000.0f);
    EXPECT_FLOAT_EQ(wet_norm_area_ha(1), 0.25f * c.norm_area);
    EXPECT_FLOAT_EQ(wet_silt_conc(1), 5.0e-5f);
    EXPECT_EQ(basin_init_pnd_vol_m3, 0.0f);  // wetlands are not in the pond totals
  }
}

TEST_F(PondWetlandInitialisation, WaterBodiesSwitchedOffHoldNoWater) {
  // Neither volume given: the drained fraction becomes 0, the water 0, and
  // the other values stay unconverted.
  set_pond(0.0f, 0.0f, 3.0f, 4.0f, 0.7f);
  // Left at 100 mg/L by the call, which shows that the sediment conversion was passed over.
  pnd_sed_conc(1) = 100.0f;
  set_wetland(0.0f, 0.0f, 3.0f, 4.0f, 0.7f);
  init_ponds_and_wetlands();
  EXPECT_EQ(hru_pond_drain_frac(1), 0.0f);
  EXPECT_EQ(pnd_volume_m3(1), 0.0f);
  EXPECT_FLOAT_EQ(pnd_sed_conc(1), 100.0f);
  // 3 ha x 0.25: the pond's area takes the HRU's share even when both volumes are 0.
  EXPECT_FLOAT_EQ(pnd_norm_area_ha(1), 0.75f);
  EXPECT_EQ(wet_drain_frac(1), 0.0f);
  EXPECT_EQ(wet_volume_m3(1), 0.0f);
  EXPECT_EQ(basin_init_pnd_vol_m3, 0.0f);
  // The drained fraction is set to 0 before the basin sum is taken; otherwise 0.1 x 0.5 = 0.05
  // would appear here.
  EXPECT_EQ(basin_pnd_drain_fraction, 0.0f);

  // Nothing drains into them: no water, nothing else touched.
  SetUp();
  set_pond(1.0f, 2.0f, 10.0f, 15.0f, 0.8f);
  // Has to follow set_pond(), which writes 0.5.
  hru_pond_drain_frac(1) = 0.0f;
  pnd_sed_conc(1) = 100.0f;
  set_wetland(2.0f, 3.0f, 20.0f, 25.0f, 1.0f);
  wet_drain_frac(1) = 0.0f;
  init_ponds_and_wetlands();
  EXPECT_EQ(pnd_volume_m3(1), 0.0f);
  // Still 1 in units of 10^4 m3, not 2500 m3: without drainage the volumes are not converted.
  EXPECT_FLOAT_EQ(pnd_principal_volume_m3(1), 1.0f);
  EXPECT_FLOAT_EQ(pnd_sed_conc(1), 100.0f);
  // The value from the reset, so no area-volume relation was fitted.
  EXPECT_EQ(pnd_area_exp(1), 0.0f);
  EXPECT_EQ(wet_volume_m3(1), 0.0f);
  EXPECT_FLOAT_EQ(wet_max_volume_m3(1), 3.0f);
}

TEST_F(PondWetlandInitialisation, InitialNutrientsAreTheHrusShareLikeItsWater) {
  // An initial volume of 1 lies below the cap of 1.1, so the pond keeps 10^4 m3 and the HRU gets
  // 2500 m3.
  set_pond(1.0f, 2.0f, 10.0f, 15.0f, 1.0f);
  set_wetland(2.0f, 3.0f, 20.0f, 25.0f, 1.0f);
  // Masses of the subbasin's pond and wetland (kg), as the file reader left them.
  pnd_no3_surq_kg(1) = 30.0f;
  pnd_solp_kg(1) = 4.0f;
  pnd_org_n_kg(1) = 8.0f;
  pnd_org_p_kg(1) = 2.0f;
  wet_no3_surq_kg(1) = 10.0f;
  wet_org_p_kg(1) = 1.0f;
  init_ponds_and_wetlands();
  EXPECT_FLOAT_EQ(pnd_no3_surq_kg(1), 7.5f);
  EXPECT_FLOAT_EQ(pnd_solp_kg(1), 1.0f);
  EXPECT_FLOAT_EQ(pnd_org_n_kg(1), 2.0f);
  EXPECT_FLOAT_EQ(pnd_org_p_kg(1), 0.5f);
  EXPECT_FLOAT_EQ(wet_no3_surq_kg(1), 2.5f);
  EXPECT_FLOAT_EQ(wet_org_p_kg(1), 0.25f);
  // The concentration of the HRU's pond is the subbasin's: 30 kg in
  // 10^4 m3 = 3 mg/L, and 7.5 kg in 2500 m3.
  EXPECT_FLOAT_EQ(pnd_no3_surq_kg(1) * 1000.0f / pnd_volume_m3(1), 3.0f);
}

TEST_F(PondWetlandInitialisation, SettlingFactorFromTheTopSoilAndReservoirArea) {
  // The second HRU has no texture at all, so its exponent sum is 0 and d50 is exp(0) = 1.
  num_hrus = 2;
  sol_clay_pct(1, 1) = 20.0f;
  sol_silt_pct(1, 1) = 40.0f;
  sol_sand_pct(1, 1) = 40.0f;
  sol_clay_pct(1, 2) = 0.0f;
  sol_silt_pct(1, 2) = 0.0f;
  sol_sand_pct(1, 2) = 0.0f;
  basin_res_counter = 2.0f;
  init_ponds_and_wetlands();
  // d50 = exp(0.41 x 0.2 + 2.71 x 0.4 + 5.7 x 0.4) = exp(3.446) = 31.37.
  EXPECT_NEAR(hru_sed_settle_factor(1), 0.0031106f, 1e-6f);
  // The factor is exp(-0.184 x d50). For the first HRU that is exp(-0.184 x 31.37), about 0.0031.
  EXPECT_NEAR(hru_sed_settle_factor(2), std::exp(-0.184f), 1e-6f);  // d50 = 1
  // The counter is multiplied by the basin area: 2 x 1000 ha.
  EXPECT_FLOAT_EQ(basin_res_counter_ha, 2000.0f);
  EXPECT_EQ(basin_pnd_drain_area_ha, 0.0f);
}

TEST(WaterUseScaling, MonthlyWithdrawalsAreTheHrusShare) {
  testing::ensure_state_allocated();
  init_arrays_part1();
  init_arrays_part2();
  init_arrays_part3();
  init_scalars();
  num_hrus = 3;
  const float share[3] = {0.25f, 0.75f, 1.0f};
  // One case for each HRU: nothing given, a negative limit, and a positive value so small that it
  // counts as nothing.
  const float diversion[3] = {0.0f, -2.0f, 0.0000005f};
  for (int32_t j = 1; j <= 3; ++j) {
    hru_area_frac(j) = share[j - 1];
    hru_irr_max_diversion_mm(j) = diversion[j - 1];
    hru_sw_fc_mm(j) = 180.0f;
    hru_wuse_pond_1e4_m3(7, j) = 10.0f;
    hru_wuse_shallow_1e4_m3(1, j) = 4.0f;
    // Negative, to show that the share is taken whatever the sign: -8 x 0.75 = -6 for the second
    // HRU.
    hru_wuse_deep_1e4_m3(12, j) = -8.0f;
  }
  sub_wuse_reach_1e4_m3(7, 1) = 10.0f;
  scale_hru_monthly_withdrawals();
  EXPECT_FLOAT_EQ(hru_wuse_pond_1e4_m3(7, 1), 2.5f);
  EXPECT_FLOAT_EQ(hru_wuse_shallow_1e4_m3(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(hru_wuse_deep_1e4_m3(12, 2), -6.0f);
  EXPECT_FLOAT_EQ(hru_wuse_pond_1e4_m3(7, 3), 10.0f);
  // A month without a withdrawal stays at 0.
  EXPECT_EQ(hru_wuse_pond_1e4_m3(6, 1), 0.0f);
  EXPECT_FLOAT_EQ(sub_wuse_reach_1e4_m3(7, 1), 10.0f);  // stays per subbasin
  // A limit of 0 is replaced by hru_sw_fc_mm, here 180, and so is the 0.0000005 of the third HRU.
  EXPECT_FLOAT_EQ(hru_irr_max_diversion_mm(1), 180.0f);
  EXPECT_FLOAT_EQ(hru_irr_max_diversion_mm(2), -2.0f);  // 2 x 10^4 m3, kept
  EXPECT_FLOAT_EQ(hru_irr_max_diversion_mm(3), 180.0f);
}

}  // namespace
}  // namespace molv
