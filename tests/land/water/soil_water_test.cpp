// Soil water routing against days worked by hand: the crack volume of a
// drying and a wet profile, the runoff the cracks take and the bypass flow
// they carry from the bottom of the profile up, the lateral flow and
// percolation of each layer with the bottom layer slowed by the impervious
// layer, and the tile flow of a perched water table.
#include "land/water/soil_water.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "state/model_state.hpp"
#include "tests/land_hru_fixture.hpp"

namespace molv {
namespace {

using testing::expect_worked;
using testing::profile_water;

class SoilWater : public testing::LandHru {
 protected:
  void set_layers(float w1, float w2, float w3) {
    sol_water_mm(1, 1) = w1;
    sol_water_mm(2, 1) = w2;
    sol_water_mm(3, 1) = w3;
    hru_sw_mm(1) = profile_water();
  }
  void route(float infiltration) {
    hru_perc_mm(1) = hru_latq_mm(1) = 0.0f;
    day_tile_q_mm = day_sat_excess_up_mm = 0.0f;
    // Yesterday's flows out of the layers: the percolation starts today's
    // from none.
    for (int32_t j = 1; j <= 3; ++j) sol_perc_mm(j, 1) = sol_lateral_flow_mm(j, 1) = 99.0f;
    day_infiltration_mm = infiltration;
    percolate_soil_profile();
  }
};

TEST_F(SoilWater, CrackVolumeOfADryingAndAWetProfile) {
  // Each layer's potential is 5 mm x (fc - water) / fc.
  struct Case {
    float water[3];
    float before[3];
    float after[3];
  };
  const Case cases[] = {
      // 130 mm is below 0.9 x 150: dry. Layer 1's potential 2.5 opens its
      // 1 mm slowly to 0.99 + 0.025; layer 2's 2 mm close at once to its
      // potential 1; layer 3 at field capacity has none.
      {{10.0f, 40.0f, 80.0f}, {1.0f, 2.0f, 0.5f}, {1.015f, 1.0f, 0.0f}},
      // 154 mm: wet, every layer takes its potential at once; a layer above
      // field capacity (potential -0.3125) has no cracks.
      {{19.0f, 50.0f, 85.0f}, {1.0f, 2.0f, 0.5f}, {0.25f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    set_layers(c.water[0], c.water[1], c.water[2]);
    float total = 0.0f;
    for (int32_t j = 1; j <= 3; ++j) sol_crack_volume_mm(j, 1) = c.before[j - 1];
    compute_soil_crack_volume();
    for (int32_t j = 1; j <= 3; ++j) {
      expect_worked(sol_crack_volume_mm(j, 1), c.after[j - 1], 6, "layer crack volume");
      total += c.after[j - 1];
    }
    expect_worked(day_crack_volume_mm, total, 6, "crack volume");
  }
}

TEST_F(SoilWater, CracksTakeRunoffEarlyHoursFirst) {
  day_crack_volume_mm = 2.015f;
  hru_surq_gen_mm(1) = 3.0f;
  reduce_runoff_by_crack_flow();
  expect_worked(hru_surq_gen_mm(1), 0.985f, 6, "daily runoff left");
  hru_surq_gen_mm(1) = 1.5f;
  reduce_runoff_by_crack_flow();
  EXPECT_EQ(hru_surq_gen_mm(1), 0.0f);
  // Hour by hour: 0.5 and 1.0 mm go whole, 0.515 of hour 3's 2 mm.
  rain_runoff_routing_option = 3;
  day_hourly_surq_mm.fill(0.0f);
  day_hourly_surq_mm(1) = 0.5f;
  day_hourly_surq_mm(2) = 1.0f;
  day_hourly_surq_mm(3) = 2.0f;
  day_hourly_surq_mm(4) = 0.7f;
  hru_surq_gen_mm(1) = 4.2f;
  reduce_runoff_by_crack_flow();
  expect_worked(hru_surq_gen_mm(1), 2.185f, 6, "hourly runoff left");
  EXPECT_EQ(day_hourly_surq_mm(1), 0.0f);
  EXPECT_EQ(day_hourly_surq_mm(2), 0.0f);
  expect_worked(day_hourly_surq_mm(3), 1.485f, 6, "hour 3");
  EXPECT_EQ(day_hourly_surq_mm(4), 0.7f);
}

TEST_F(SoilWater, CrackBypassFillsTheProfileFromTheBottomUp) {
  // Cracks of 1, 1.5 and 2 mm (4.5 mm) and 10 mm infiltrating: 4.5 mm
  // bypass. The bottom layer (600 mm thick) sends 0.5 x 2 / 600 x 4.5 =
  // 0.0075 mm straight below the profile.
  basin_crack_flow_flag = 1;
  const float cracks[] = {1.0f, 1.5f, 2.0f};
  struct Case {
    float infiltration;
    float water[3];
    float filled[3];
    float perc_mm;  // below the profile
    float layer_perc[3];
  };
  const Case cases[] = {
      // The bottom layer fills its 2 mm, the middle its 1.5, the top takes the
      // remaining 0.9925 of its 5 mm of room.
      {10.0f, {15.0f, 48.5f, 78.0f}, {15.9925f, 50.0f, 80.0f}, 0.0075f, {1.5f, 2.0f, 0.0075f}},
      // Room for 2 mm only: the other 2.4925 mm go below the profile.
      {10.0f, {19.5f, 49.5f, 79.0f}, {20.0f, 50.0f, 80.0f}, 2.5f, {0.5f, 1.0f, 2.5f}},
      // 3 mm infiltrating bypass as 3 mm: 2 mm fill the bottom layer and
      // 0.9925 the middle one.
      {3.0f, {15.0f, 48.5f, 78.0f}, {15.0f, 49.4925f, 80.0f}, 0.0075f, {0.9925f, 2.0f, 0.0075f}},
  };
  for (const Case& c : cases) {
    set_layers(c.water[0], c.water[1], c.water[2]);
    for (int32_t j = 1; j <= 3; ++j) {
      sol_crack_volume_mm(j, 1) = cracks[j - 1];
      sol_perc_mm(j, 1) = 0.0f;
    }
    day_crack_volume_mm = 4.5f;
    day_infiltration_mm = c.infiltration;
    hru_perc_mm(1) = 0.0f;
    distribute_crack_bypass_flow();
    for (int32_t j = 1; j <= 3; ++j) {
      expect_worked(sol_water_mm(j, 1), c.filled[j - 1], 5, "layer water");
      expect_worked(sol_perc_mm(j, 1), c.layer_perc[j - 1], 6, "layer percolation");
    }
    expect_worked(hru_perc_mm(1), c.perc_mm, 6, "below the profile");
  }
}

TEST_F(SoilWater, LateralFlowAndPercolationOfEachLayer) {
  // 10 mm into the top layer at field capacity. Lateral flow 0.048 x e x K x
  // slope / (slope length x (sat - fc) / thickness); percolation e x (1 -
  // exp(-24 / tt)), tt = max(2, (sat - fc) / K).
  sol_ksat_mm_h(1, 1) = 1.0f;  // tt 20 h
  route(10.0f);
  // Layer 1: e 10, L = 0.0024, P = 10 (1 - exp(-1.2)) = 6.988058.
  expect_worked(sol_lateral_flow_mm(1, 1), 0.0024f, 7, "lateral flow, layer 1");
  expect_worked(sol_perc_mm(1, 1), 6.988058f, 5, "percolation, layer 1");
  expect_worked(sol_travel_time_h(1, 1), 20.0f, 5, "travel time, layer 1");
  // Layer 2: e 6.988058, D 40, K 5 (tt 8 h): L = 0.012579, P = 6.640143.
  expect_worked(sol_lateral_flow_mm(2, 1), 0.012579f, 6, "lateral flow, layer 2");
  expect_worked(sol_perc_mm(2, 1), 6.640143f, 5, "percolation, layer 2");
  // Layer 3, 2 m above the impervious layer: L = 0.006375; its percolation
  // 6.640143 (1 - exp(-0.8)) is slowed by 2 / (2 + exp(8.833 - 2.598 x 2)).
  expect_worked(sol_lateral_flow_mm(3, 1), 0.006375f, 6, "lateral flow, layer 3");
  expect_worked(hru_perc_mm(1), 0.182929f, 6, "percolation below the profile");
  expect_worked(hru_latq_mm(1), 0.021353f, 6, "lateral flow of the profile");
  expect_worked(sol_water_mm(1, 1), 23.009542f, 5, "water, layer 1");
  expect_worked(sol_water_mm(2, 1), 50.335336f, 5, "water, layer 2");
  expect_worked(sol_water_mm(3, 1), 86.450840f, 5, "water, layer 3");

  // A fast steep layer: L = 0.048 x 10 x 10 x 0.8 / (5 x 0.2) = 3.84 and
  // P = 10 (1 - exp(-12)) together exceed the 10 mm: shared as 2.774579
  // and 7.225421.
  SetUp();
  hru_slope(1) = 0.8f;
  hru_lateral_slope_length_m(1) = 5.0f;
  sol_ksat_mm_h(2, 1) = 0.0f;  // the layer below holds what it gets
  route(10.0f);
  expect_worked(sol_lateral_flow_mm(1, 1), 2.774579f, 5, "shared lateral flow");
  expect_worked(sol_perc_mm(1, 1), 7.225421f, 5, "shared percolation");

  // The bottom layer 0.5 m above the impervious layer percolates 3.656534 x
  // 0.5 / (0.5 + exp(7.534)) = 0.000977 mm.
  SetUp();
  sol_ksat_mm_h(1, 1) = 1.0f;
  hru_impervious_depth_mm(1) = 1500.0f;
  route(10.0f);
  expect_worked(hru_perc_mm(1), 0.000977f, 6, "percolation 0.5 m above the impervious layer");
}

TEST_F(SoilWater, TileFlowOfAPerchedWaterTable) {
  // The layers conduct nothing, so only the tiles take water. With 155 mm
  // in the profile (fc 150, saturation 270) the table stands (155 - 150) /
  // (165 - 150) x 1200 = 400 mm above the impervious layer, 0.8 m below the
  // surface; tiles at 1000 mm lie 200 mm above the impervious layer and
  // drain (155 - 150) x (400 - 200) / 400 = 2.5 mm x (1 - exp(-24 / time)).
  struct Case {
    float drain_depth_mm, drain_time_h;
    float excess[3];  // water above field capacity per layer
    float tile_mm;
    float left[3];
  };
  const Case cases[] = {
      {1000.0f, 48.0f, {1.0f, 2.0f, 2.0f}, 0.983673f, {0.016327f, 2.0f, 2.0f}},
      {1000.0f, 6.0f, {1.0f, 2.0f, 2.0f}, 2.454211f, {0.0f, 0.545789f, 2.0f}},
      // The last update of the profile sum said 155 mm, but the layers hold
      // only 1 mm above field capacity now: the tiles get 1 mm.
      {1000.0f, 6.0f, {0.5f, 0.3f, 0.2f}, 1.0f, {0.0f, 0.0f, 0.0f}},
      // Tiles at 500 mm lie below the table: nothing.
      {500.0f, 48.0f, {1.0f, 2.0f, 2.0f}, 0.0f, {1.0f, 2.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    SetUp();
    for (int32_t j = 1; j <= 3; ++j) sol_ksat_mm_h(j, 1) = 0.0f;
    hru_slope(1) = 0.0f;
    hru_impervious_depth_mm(1) = 1200.0f;
    hru_drain_depth_mm(1) = c.drain_depth_mm;
    hru_drain_time_h(1) = c.drain_time_h;
    set_layers(20.0f + c.excess[0], 50.0f + c.excess[1], 80.0f + c.excess[2]);
    hru_sw_mm(1) = 155.0f;
    route(0.0f);
    expect_worked(day_wtab_sol_m, 0.8f, 6, "water table depth");
    expect_worked(day_tile_q_mm, c.tile_mm, 6, "tile flow");
    const float fc[] = {20.0f, 50.0f, 80.0f};
    for (int32_t j = 1; j <= 3; ++j)
      EXPECT_NEAR(sol_water_mm(j, 1) - fc[j - 1], c.left[j - 1], 2.0e-5f) << "layer " << j;
  }
  // A frozen second layer drains nothing.
  sol_tmp_c(2, 1) = 0.0f;
  hru_drain_depth_mm(1) = 1000.0f;
  set_layers(21.0f, 52.0f, 82.0f);
  route(0.0f);
  EXPECT_EQ(day_tile_q_mm, 0.0f);
}

}  // namespace
}  // namespace molv
