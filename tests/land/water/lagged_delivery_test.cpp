// Lag stores of an HRU: floors of the surface store, the geometric release of
// a single day's load, the dropped small lateral and tile stores, HRUs without
// drains or pesticides, and the balance of what entered, left and is stored.
#include "land/water/lagged_delivery.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "state/model_state.hpp"
#include "tests/impoundment_day_fixture.hpp"

using namespace molv;

namespace {

constexpr int32_t h = 3;

// The lag routines take no arguments: they work on the HRU in cur_hru and overwrite each load with
// the part delivered today, so a test must set the load again before every call.
class LaggedDelivery : public molv::testing::ImpoundmentDay {
 protected:
  void SetUp() override {
    ImpoundmentDay::SetUp();
    cur_hru = h;
    num_pest_used = 1;
    // Three different fractions, so a flow lagged with the wrong coefficient gives a wrong number.
    // Each is the share of store plus today's load that leaves in a day.
    hru_surq_lag_frac(h) = 0.4f;
    hru_lateral_lag_coef(h) = 0.5f;
    hru_drain_lag_coef(h) = 0.25f;
  }
};

TEST_F(LaggedDelivery, FullReleaseDeliversTodayAndTheStoreWithFloors) {
  hru_surq_lag_frac(h) = 1.0f;
  hru_surf_lag_store(2, h) = 0.5f;
  hru_sed_yield_t(h) = 1.0f;
  lag_surface_loads();
  // 0.5 t stored and 1.0 t from today leave together. Sand and organic N had no load, so what they
  // deliver is the bare floor of their stores.
  EXPECT_FLOAT_EQ(hru_sed_yield_t(h), 1.5f);
  EXPECT_FLOAT_EQ(hru_sed_sand_t(h), 1.0e-6f);
  EXPECT_FLOAT_EQ(hru_sed_org_n_kg_ha(h), 1.0e-9f);
  EXPECT_EQ(hru_surf_lag_store(2, h), 0.0f);
}

TEST_F(LaggedDelivery, EmptyDayStillStoresTheFloors) {
  lag_surface_loads();
  EXPECT_FLOAT_EQ(hru_sed_yield_t(h), 0.4e-9f);
  EXPECT_FLOAT_EQ(hru_sed_clay_t(h), 0.4e-6f);
  // The 0.6 share of a 1e-6 floor that stays behind after 0.4 of it is delivered.
  EXPECT_FLOAT_EQ(hru_surf_lag_store(15, h), 0.6e-6f);
}

TEST_F(LaggedDelivery, BacteriaOfOneDayLeaveGeometrically) {
  day_bact_p_surq_sol = 1000.0f;
  lag_surface_loads();
  EXPECT_FLOAT_EQ(day_bact_p_surq_sol, 400.0f);
  // Cleared because the variable now holds the 400 delivered; left in place, it would enter the
  // store again. The 600 kept gives 240, then the 360 kept gives 144.
  day_bact_p_surq_sol = 0.0f;
  lag_surface_loads();
  EXPECT_FLOAT_EQ(day_bact_p_surq_sol, 240.0f);
  day_bact_p_surq_sol = 0.0f;
  lag_surface_loads();
  EXPECT_FLOAT_EQ(day_bact_p_surq_sol, 144.0f);
}

TEST_F(LaggedDelivery, SmallLateralStoresAreDroppedAndUndrainedTileFlowWaits) {
  hru_latq_mm(h) = 5.0e-7f;
  hru_drain_lag_coef(h) = 0.0f;
  day_tile_q_mm = 2.0f;
  lag_lateral_and_tile_flow();
  EXPECT_EQ(hru_latq_mm(h), 0.0f);
  EXPECT_EQ(hru_lateral_lag_store(1, h), 0.0f);
  EXPECT_EQ(day_tile_q_mm, 0.0f);
  // A lag coefficient of 0 releases nothing, so the whole 2 mm stays in the store.
  EXPECT_FLOAT_EQ(hru_lateral_lag_store(3, h), 2.0f);
}

TEST_F(LaggedDelivery, PesticideStores) {
  hru_has_pesticide(h) = 1;
  hru_pest_lag_store(1, 3, h) = 5.0e-7f;
  day_latq_pest_kg_ha(1) = 0.2f;
  lag_lateral_and_tile_flow();
  // Half of 0.2. Had the 5e-7 residue been counted, the result would be 0.10000025, outside the
  // tolerance of EXPECT_FLOAT_EQ.
  EXPECT_FLOAT_EQ(day_latq_pest_kg_ha(1), 0.1f);
  EXPECT_FLOAT_EQ(hru_pest_lag_store(1, 3, h), 0.1f);
  hru_has_pesticide(h) = 0;
  hru_surq_pest_sol(1, h) = 0.3f;
  lag_surface_loads();
  // With the flag at 0 the load passes through whole; lagged, it would be 0.12.
  EXPECT_FLOAT_EQ(hru_surq_pest_sol(1, h), 0.3f);
  EXPECT_EQ(hru_pest_lag_store(1, 1, h), 0.0f);
}

// What entered over 30 days = what was delivered + what is still stored.
TEST_F(LaggedDelivery, BalanceOverDays) {
  double in_sed = 0.0, out_sed = 0.0, in_lat = 0.0, out_lat = 0.0, in_tile = 0.0, out_tile = 0.0;
  for (int32_t day = 1; day <= 30; ++day) {
    hru_sed_yield_t(h) = static_cast<float>(day % 4);
    hru_latq_mm(h) = 0.5f * static_cast<float>(day % 3);
    day_tile_q_mm = static_cast<float>(day % 2);
    // Inputs are summed before the calls, which replace them with the deliveries. No opening store
    // enters the balance, so the stores must start empty.
    in_sed += static_cast<double>(hru_sed_yield_t(h));
    in_lat += static_cast<double>(hru_latq_mm(h));
    in_tile += static_cast<double>(day_tile_q_mm);
    lag_surface_loads();
    lag_lateral_and_tile_flow();
    out_sed += static_cast<double>(hru_sed_yield_t(h));
    out_lat += static_cast<double>(hru_latq_mm(h));
    out_tile += static_cast<double>(day_tile_q_mm);
  }
  EXPECT_NEAR(in_sed, out_sed + static_cast<double>(hru_surf_lag_store(2, h)), 1e-4);
  EXPECT_NEAR(in_lat, out_lat + static_cast<double>(hru_lateral_lag_store(1, h)), 1e-4);
  EXPECT_NEAR(in_tile, out_tile + static_cast<double>(hru_lateral_lag_store(3, h)), 1e-4);
}

}  // namespace
