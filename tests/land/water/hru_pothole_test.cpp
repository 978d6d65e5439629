// Potholes: the worked day of a pothole HRU, spills (a maximum volume of 0
// spills everything), seepage limited by the soil's wetness and by what its
// layers can take, tile outflow, the release day, an HRU mapped to another
// HRU's pothole, the impoundment state, settling below the equilibrium mass,
// and the water and sediment balances over a run of days.
#include "land/water/hru_pothole.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "state/model_state.hpp"
#include "tests/impoundment_day_fixture.hpp"

using namespace molv;

namespace {

constexpr int32_t p = 4;       // the pothole HRU
constexpr int32_t mapped = 5;  // an HRU draining into it

class HruPothole : public molv::testing::ImpoundmentDay {
 protected:
  void SetUp() override {
    ImpoundmentDay::SetUp();
    num_hrus = 7;
    cur_hru = p;
    cur_day = 100;
    cur_sim_year = 1;
    output_skip_years = 0;
    for (int32_t j : {p, mapped}) {
      hru_pothole_hru(j) = p;
      hru_rotation_year(j) = 1;
      hru_impound_op_counter(j) = 1;
      pot_inflow_fraction(j) = 1.0f;
    }
    sched_impound_flag(1, 1, p) = 0;  // the pothole HRU impounds from the start
    hru_area_ha(p) = 100.0f;
    hru_slope(p) = 0.02f;
    pot_volume_m3(p) = 5000.0f;
    day_precip_eff_mm = 10.0f;
    pot_max_volume_m3(p) = 100000.0f;
    hru_soil_layer_count(p) = 2;
    sol_sat_water_mm(1, p) = 120.0f;
    sol_sat_water_mm(2, p) = 280.0f;
    sol_water_mm(1, p) = 20.0f;
    sol_water_mm(2, p) = 40.0f;
    hru_sw_mm(p) = 60.0f;
    hru_sw_fc_mm(p) = 150.0f;
    sol_ksat_mm_h(1, p) = 2.0f;
    hru_lai(p) = 1.0f;
    basin_evap_lai_threshold = 3.0f;
    day_pet_mm = 6.0f;
    pot_tile_max_m3(p) = 100.0f;
    day_surq_mm = 4.0f;
    pot_sed_t(p) = 2.0f;
    pot_silt_t(p) = 2.0f;
    pot_no3_kg(p) = 3.0f;
    pot_equilibrium_sed_conc(p) = 50.0f;
    hru_sed_settle_factor(p) = 0.5f;
    pot_no3_loss_rate(p) = 0.1f;
    hru_watershed_fraction(p) = 0.25f;
  }
  void TearDown() override {
    basin_evap_lai_threshold = 0.0f;
    basin_aa_pot_out_mm = basin_aa_pot_evap_mm = basin_aa_pot_seep_mm = 0.0f;
    ImpoundmentDay::TearDown();
  }
};

TEST_F(HruPothole, WorkedDayOfAPotholeHru) {
  simulate_hru_pothole();
  EXPECT_NEAR(pot_area_ha(p), 2.515f, 1e-3f);
  EXPECT_NEAR(day_pot_seep_mm, 1.207f, 1e-3f);
  EXPECT_NEAR(sol_water_mm(1, p), 21.207f, 1e-3f);
  EXPECT_NEAR(hru_sw_mm(p), 61.207f, 1e-3f);
  EXPECT_NEAR(day_pot_evap_mm * 1000.0f, 100.6f, 0.1f);
  EXPECT_NEAR(pot_volume_m3(p), 13592.0f, 1.0f);
  EXPECT_NEAR(day_surq_mm, 4.1f, 1e-5f);
  EXPECT_NEAR(day_pot_out_mm, 0.1f, 1e-6f);
  EXPECT_EQ(day_pot_precip_mm, 0.0f);
  EXPECT_NEAR(day_pot_sed_out_t, 0.0147f, 1e-4f);
  EXPECT_NEAR(hru_sed_yield_t(p), 0.0147f, 1e-4f);
  EXPECT_NEAR(day_pot_sed_settled_t, 0.653f, 1e-3f);
  EXPECT_NEAR(pot_sed_t(p), 1.332f, 1e-3f);
  EXPECT_NEAR(pot_silt_t(p), 1.332f, 1e-3f);
  EXPECT_NEAR(pot_no3_kg(p), 2.68f, 1e-3f);
  EXPECT_NEAR(pot_water_in_m3(p), 10000.0f, 1e-2f);
  EXPECT_NEAR(basin_aa_pot_out_mm, 0.025f, 1e-6f);
}

TEST_F(HruPothole, SpillsAboveTheMaximumVolume) {
  pot_max_volume_m3(p) = 10000.0f;
  simulate_hru_pothole();
  // 5000 m3 spill at once with half of the sediment, nitrate and classes.
  EXPECT_NEAR(day_pot_out_mm, 5.0f + 0.1f, 1e-4f);
  EXPECT_GT(day_pot_sed_out_t, 1.0f);
  EXPECT_LT(day_pot_sed_out_t, 1.0f + 0.02f);
  EXPECT_GT(hru_sed_silt_t(p), 1.0f);
  EXPECT_GT(hru_surq_no3_kg_ha(p) * 100.0f, 1.5f);
}

TEST_F(HruPothole, MaximumVolumeOfZeroSpillsEverything) {
  pot_max_volume_m3(p) = 0.0f;
  simulate_hru_pothole();
  EXPECT_EQ(pot_volume_m3(p), 0.0f);
  EXPECT_NEAR(day_pot_out_mm, 15.0f, 1e-4f);
  EXPECT_NEAR(day_surq_mm, 19.0f, 1e-4f);
  EXPECT_FLOAT_EQ(hru_sed_yield_t(p), 2.0f);
  EXPECT_FLOAT_EQ(hru_surq_no3_kg_ha(p), 0.03f);
  EXPECT_EQ(pot_sed_t(p), 0.0f);
  EXPECT_EQ(day_pot_seep_mm, 0.0f);
}

TEST_F(HruPothole, SeepageFallsWithSoilWetnessAndFillsTheLayersDownward) {
  struct Case {
    float sw_mm;
    float share;
  };
  for (const Case& c :
       {Case{60.0f, 1.0f}, Case{112.5f, 0.25f}, Case{150.0f, 0.0f}, Case{200.0f, 0.0f}}) {
    SetUp();
    hru_sw_mm(p) = c.sw_mm;
    simulate_hru_pothole();
    EXPECT_NEAR(day_pot_seep_mm, 1.2074f * c.share, 1e-3f) << c.sw_mm;
  }
  // 12.07 mm into layers of 4, 116 and 280 mm holding 3, 110 and 270 mm: a
  // flat HRU spreads the pothole over its 100 ha.
  SetUp();
  hru_slope(p) = 0.0f;
  hru_soil_layer_count(p) = 3;
  sol_sat_water_mm(1, p) = 4.0f;
  sol_sat_water_mm(2, p) = 116.0f;
  sol_sat_water_mm(3, p) = 280.0f;
  sol_water_mm(1, p) = 3.0f;
  sol_water_mm(2, p) = 110.0f;
  sol_water_mm(3, p) = 270.0f;
  hru_sw_fc_mm(p) = 1000.0f;
  sol_ksat_mm_h(1, p) = 12.07f / 24.0f;
  simulate_hru_pothole();
  EXPECT_NEAR(day_pot_seep_mm, 12.07f, 1e-4f);
  EXPECT_FLOAT_EQ(sol_water_mm(1, p), 4.0f);
  EXPECT_FLOAT_EQ(sol_water_mm(2, p), 116.0f);
  EXPECT_NEAR(sol_water_mm(3, p), 275.07f, 1e-4f);
  EXPECT_NEAR(hru_sw_mm(p), 395.07f, 1e-3f);
  // Layers that can take only 1.6 mm more up to their saturation water get
  // 1.6 mm; the rest stays in the pothole.
  sol_water_mm(1, p) = 3.9f;
  sol_water_mm(2, p) = 115.5f;
  sol_water_mm(3, p) = 279.0f;
  pot_volume_m3(p) = 30000.0f;
  simulate_hru_pothole();
  EXPECT_NEAR(day_pot_seep_mm, 1.6f, 1e-4f);
  EXPECT_NEAR(sol_water_mm(3, p), 280.0f, 1e-4f);
}

TEST_F(HruPothole, NoEvaporationUnderACanopyAtTheThreshold) {
  hru_lai(p) = 3.0f;
  simulate_hru_pothole();
  EXPECT_EQ(day_pot_evap_mm, 0.0f);
}

TEST_F(HruPothole, TileOutflowLeavingOneCubicMetreMovesNoLoad) {
  day_precip_eff_mm = 0.0f;
  pot_volume_m3(p) = 50.0f;
  hru_sw_mm(p) = 150.0f;
  hru_lai(p) = 3.0f;
  pot_tile_max_m3(p) = 49.5f;
  hru_sed_yield_t(p) = 3.0f;
  hru_surq_no3_kg_ha(p) = 0.2f;
  pot_equilibrium_sed_conc(p) = 1.0e7f;
  simulate_hru_pothole();
  EXPECT_NEAR(pot_volume_m3(p), 0.5f, 1e-5f);
  EXPECT_EQ(hru_sed_yield_t(p), 3.0f);
  EXPECT_FLOAT_EQ(hru_surq_no3_kg_ha(p), 0.2f);
  EXPECT_EQ(pot_sed_t(p), 2.0f);
  EXPECT_EQ(day_pot_sed_out_t, 0.0f);
}

TEST_F(HruPothole, BelowTheEquilibriumMassNothingSettles) {
  pot_equilibrium_sed_conc(p) = 1000.0f;  // 13.6 t at equilibrium, 2 t held
  simulate_hru_pothole();
  EXPECT_EQ(day_pot_sed_settled_t, 0.0f);
  EXPECT_NEAR(pot_sed_t(p) + day_pot_sed_out_t, 2.0f, 1e-6f);
}

TEST_F(HruPothole, ReleaseDayEmptiesThePothole) {
  sched_impound_day(1, 1, p) = 100;
  sched_impound_flag(1, 2, p) = 1;
  simulate_hru_pothole();
  EXPECT_EQ(pot_volume_m3(p), 0.0f);
  EXPECT_NEAR(day_surq_mm, 4.0f + 13.692f, 1e-2f);
  EXPECT_FLOAT_EQ(day_pot_sed_out_t, 2.0f);
  EXPECT_EQ(pot_sed_t(p), 0.0f);
  EXPECT_EQ(pot_silt_t(p), 0.0f);
  EXPECT_EQ(pot_no3_kg(p), 0.0f);
}

TEST_F(HruPothole, MappedHruSendsItsShare) {
  cur_hru = mapped;
  pot_volume_m3(p) = 0.0f;
  pot_sed_t(p) = 0.0f;
  pot_silt_t(p) = 0.0f;
  pot_no3_kg(p) = 0.0f;
  hru_area_ha(mapped) = 50.0f;
  pot_inflow_fraction(mapped) = 0.4f;
  day_surq_mm = 4.0f;
  hru_sed_yield_t(mapped) = 5.0f;
  hru_sed_sand_t(mapped) = 5.0f;
  hru_surq_no3_kg_ha(mapped) = 0.5f;
  simulate_hru_pothole();
  EXPECT_NEAR(pot_volume_m3(p), 800.0f, 1e-3f);
  EXPECT_NEAR(pot_water_in_m3(p), 800.0f, 1e-3f);
  EXPECT_NEAR(day_surq_mm, 2.4f, 1e-6f);
  EXPECT_NEAR(pot_sed_t(p), 2.0f, 1e-6f);
  EXPECT_NEAR(pot_sed_in_t(p), 2.0f, 1e-6f);
  EXPECT_NEAR(pot_sand_t(p), 2.0f, 1e-6f);
  EXPECT_NEAR(hru_sed_yield_t(mapped), 3.0f, 1e-6f);
  EXPECT_NEAR(pot_no3_kg(p), 10.0f, 1e-5f);
  EXPECT_NEAR(hru_surq_no3_kg_ha(mapped), 0.3f, 1e-6f);
  EXPECT_EQ(day_pot_seep_mm, 0.0f);
  EXPECT_EQ(day_pot_out_mm, 0.0f);
}

TEST_F(HruPothole, ImpoundmentStateOfThePotholeHruDecides) {
  // The mapped HRU's own table says "not impounding"; the pothole HRU's
  // state, at its own year and position, is what counts.
  cur_hru = mapped;
  hru_area_ha(mapped) = 50.0f;
  sched_impound_flag(1, 1, mapped) = 1;
  simulate_hru_pothole();
  EXPECT_GT(pot_water_in_m3(p), 0.0f);

  SetUp();
  sched_impound_flag(1, 1, p) = 1;
  simulate_hru_pothole();
  EXPECT_EQ(pot_volume_m3(p), 5000.0f);
  EXPECT_EQ(day_surq_mm, 4.0f);
  EXPECT_EQ(day_pot_seep_mm, 0.0f);

  SetUp();
  hru_pothole_hru(p) = 0;
  simulate_hru_pothole();
  EXPECT_EQ(pot_volume_m3(p), 5000.0f);
}

// Pothole water: change = inflow - seepage - evaporation - outflow, and the
// seepage reaches the soil whole; sediment: inflow = outflow + settled +
// change of the pothole's sediment; over 40 days.
TEST_F(HruPothole, WaterAndSedimentBalanceOverDays) {
  for (int32_t day = 1; day <= 40; ++day) {
    molv::testing::clear_impoundment_day_values();
    cur_day = day;
    day_precip_eff_mm = static_cast<float>((day * 7) % 13);
    day_surq_mm = 0.0f;
    day_pet_mm = 3.0f;
    hru_sed_yield_t(p) = 0.0f;
    hru_sw_mm(p) = 40.0f + static_cast<float>((day * 11) % 100);
    pot_sed_t(p) += 0.5f;  // sediment sent in by mapped HRUs
    pot_large_agg_t(p) += 0.5f;
    const float v0 = pot_volume_m3(p) + day_precip_eff_mm * 1000.0f;
    const float sed0 = pot_sed_t(p);
    const float soil0 = sol_water_mm(1, p) + sol_water_mm(2, p);
    simulate_hru_pothole();
    EXPECT_NEAR(pot_volume_m3(p) - v0,
                -(day_pot_seep_mm + day_pot_evap_mm + day_pot_out_mm) * 1000.0f, 0.05f)
        << day;
    EXPECT_NEAR(sol_water_mm(1, p) + sol_water_mm(2, p) - soil0, day_pot_seep_mm, 1e-4f) << day;
    EXPECT_NEAR(sed0, day_pot_sed_out_t + day_pot_sed_settled_t + pot_sed_t(p), 1e-5f) << day;
    EXPECT_GE(pot_large_agg_t(p), 0.0f);
    // The soil drains between days.
    sol_water_mm(1, p) = 20.0f;
    sol_water_mm(2, p) = 40.0f;
  }
}

}  // namespace
