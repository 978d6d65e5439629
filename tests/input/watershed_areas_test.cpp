// Watershed area fractions and the drainage areas of the storage locations
// and reaches, from command tables and areas set up by hand.
#include "input/watershed_areas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "tests/watershed_input_fixture.hpp"

namespace molv {
namespace {

struct Command {
  int32_t icode, ic, inum1, inum2;
  float real_arg;
};

class WatershedAreas : public testing::WatershedInputTest {
 protected:
  static void set_commands(const std::vector<Command>& rows) {
    int32_t r = 0;
    for (const Command& c : rows) {
      ++r;
      cmd_icode(r) = c.icode;
      cmd_ic(r) = c.ic;
      cmd_inum1(r) = c.inum1;
      cmd_inum2(r) = c.inum2;
      cmd_real_arg(r) = c.real_arg;
    }
  }
  // Subbasin i of `km2`, as the subbasin reader leaves it.
  static void set_subbasin(const int32_t& i, const float& km2) {
    num_subbasins = std::max(num_subbasins, i);
    sub_area_km2(i) = km2;
    basin_area_km2 += km2;
  }
};

TEST_F(WatershedAreas, DrainageAreasFollowTheNetworkInFileOrder) {
  set_subbasin(1, 20.0f);
  set_subbasin(2, 30.0f);
  set_commands({
      {1, 1, 1, 0, 0.0f},
      {1, 2, 2, 0, 0.0f},
      {5, 3, 1, 2, 0.0f},    // add 1 and 2
      {2, 4, 2, 3, 0.0f},    // reach 2 from location 3
      {3, 5, 1, 4, 0.0f},    // reservoir from location 4
      {10, 6, 1, 0, 12.5f},  // daily record of 12.5 km2
      {13, 7, 1, 0, 9.0f},   // external inflow: no area
      {2, 8, 3, 9, 0.0f},    // inflow written only by a later row
      {5, 9, 5, 6, 0.0f},
      {0, 0, 0, 0, 0.0f},
      {1, 10, 3, 0, 0.0f},  // after the end: never met
  });
  compute_area_fractions_and_drainage_areas();

  const std::vector<float> expected{20.0f, 30.0f, 50.0f, 50.0f, 50.0f,
                                    12.5f, 0.0f,  0.0f,  62.5f, 0.0f};
  for (int32_t loc = 1; loc <= 10; ++loc)
    EXPECT_NEAR(hyd_drainage_area_km2(loc), expected[static_cast<std::size_t>(loc - 1)], 1e-4f)
        << "location " << loc;
  EXPECT_NEAR(ch_drainage_area_km2(1), 20.0f, 1e-4f);
  EXPECT_NEAR(ch_drainage_area_km2(2), 50.0f, 1e-4f);  // the route overrides the subbasin's 30
  EXPECT_FLOAT_EQ(ch_drainage_area_km2(3), 0.0f);      // inflow not yet written
}

TEST_F(WatershedAreas, RecordAreasAreSetBeforeTheNetworkIsWalked) {
  // A monthly record written below the add that reads it still gives its
  // area: the record walk runs over the whole table first.
  set_subbasin(1, 4.0f);
  set_commands({{1, 1, 1, 0, 0.0f},
                {5, 3, 1, 2, 0.0f},
                {7, 2, 1, 0, 3.5f},
                {6, 4, 1, 0, 1.0f},
                {8, 5, 1, 0, 2.0f},
                {11, 6, 1, 0, 0.25f},
                {0, 0, 0, 0, 0.0f}});
  compute_area_fractions_and_drainage_areas();
  EXPECT_NEAR(hyd_drainage_area_km2(3), 7.5f, 1e-5f);
  EXPECT_FLOAT_EQ(hyd_drainage_area_km2(4), 1.0f);
  EXPECT_FLOAT_EQ(hyd_drainage_area_km2(5), 2.0f);
  EXPECT_FLOAT_EQ(hyd_drainage_area_km2(6), 0.25f);
}

TEST_F(WatershedAreas, SubbasinAndHruSharesAndTheLandShare) {
  set_subbasin(1, 25.0f);
  set_subbasin(2, 75.0f);
  num_hrus = 4;
  // The land share counts the HRUs the land phase simulates as land. HRU 1:
  // crop 1 grows; HRU 2: crop 2 of radiation-use efficiency exactly 1e-6 with
  // a rotation (open water); HRU 3: no crop (land); HRU 4 in subbasin 2: crop
  // 2 without a rotation (land).
  const std::vector<float> km2{10.0f, 5.0f, 10.0f, 75.0f};
  const std::vector<int32_t> sub{1, 1, 1, 2};
  const std::vector<int32_t> crop{1, 2, 0, 2};
  const std::vector<int32_t> rotation{1, 1, 1, 0};
  for (int32_t j = 1; j <= 4; ++j) {
    hru_area_km2(j) = km2[static_cast<std::size_t>(j - 1)];
    hru_subbasin(j) = sub[static_cast<std::size_t>(j - 1)];
    sched_plant_id(1, 1, j) = crop[static_cast<std::size_t>(j - 1)];
    hru_rotation_years(j) = rotation[static_cast<std::size_t>(j - 1)];
  }
  plant_db_rue(1) = 30.0f;
  plant_db_rue(2) = 1.0e-6f;
  sub_land_watershed_fraction(1) = 0.01f;  // added onto
  cmd_icode(1) = command_code::end_of_list;

  compute_area_fractions_and_drainage_areas();
  EXPECT_FLOAT_EQ(basin_area_ha, 10000.0f);
  EXPECT_FLOAT_EQ(sub_watershed_fraction(1), 0.25f);
  EXPECT_FLOAT_EQ(sub_watershed_fraction(2), 0.75f);
  EXPECT_FLOAT_EQ(hru_watershed_fraction(1), 0.1f);
  EXPECT_FLOAT_EQ(hru_watershed_fraction(2), 0.05f);
  EXPECT_FLOAT_EQ(hru_watershed_fraction(4), 0.75f);
  EXPECT_FLOAT_EQ(sub_land_watershed_fraction(1), 0.21f);
  EXPECT_FLOAT_EQ(sub_land_watershed_fraction(2), 0.75f);
}

TEST_F(WatershedAreas, WatershedWithoutSubbasins) {
  cmd_icode(1) = command_code::end_of_list;
  compute_area_fractions_and_drainage_areas();
  EXPECT_FLOAT_EQ(basin_area_ha, 0.0f);
  EXPECT_FLOAT_EQ(sub_watershed_fraction(1), 0.0f);

  // Subbasins whose areas add up to nothing cannot share the watershed.
  num_subbasins = 1;
  EXPECT_THROW(compute_area_fractions_and_drainage_areas(), InputError);
}

}  // namespace
}  // namespace molv
