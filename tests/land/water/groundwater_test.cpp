// The climatic water table of the land HRU against days worked by hand: the
// ratio of the last 30 days' water surplus to their potential
// evapotranspiration draws the depth toward the surface or toward 2.5 m, by
// at most a tenth of the distance a day.
#include "land/water/groundwater.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "state/model_state.hpp"
#include "tests/land_hru_fixture.hpp"

namespace molv {
namespace {

using testing::expect_worked;

class ClimaticWaterTable : public testing::LandHru {};

TEST_F(ClimaticWaterTable, FollowsTheSurplusOfTheLast30Days) {
  struct Case {
    float window_surplus, window_pet;  // each of the 29 other days
    int32_t slot;
    float precip_mm, surq_mm, pet_mm;
    float depth_m, new_depth_m;
    float surplus_mm;  // today's slot
  };
  const Case cases[] = {
      // Surplus 29 + (10 - 2 - 4) = 33 mm over 91 mm: r = 0.363, toward the
      // surface by the largest step, a tenth.
      {1.0f, 3.0f, 7, 10.0f, 2.0f, 4.0f, 0.8f, 0.72f, 4.0f},
      // -2.9 mm over 90 mm: r = -0.032222, toward 2.5 m by that share.
      {-0.1f, 3.0f, 7, 3.0f, 0.0f, 3.0f, 1.0f, 1.0483333f, 0.0f},
      // A dry month: r = -62 / 91, a tenth of the way to 2.5 m.
      {-2.0f, 3.0f, 7, 0.0f, 0.0f, 4.0f, 1.0f, 1.15f, -4.0f},
      // No evapotranspiration in the window: r = 0, the depth stays.
      {0.0f, 0.0f, 7, 0.0f, 0.0f, 0.0f, 1.3f, 1.3f, 0.0f},
      // A depth below 1e-6 m counts as the surface.
      {-2.0f, 3.0f, 30, 0.0f, 0.0f, 4.0f, 5.0e-7f, 0.25f, -4.0f},
      {1.0f, 3.0f, 1, 10.0f, 2.0f, 4.0f, 5.0e-7f, 0.0f, 4.0f},
  };
  for (const Case& c : cases) {
    for (int32_t k = 1; k <= 30; ++k) {
      hru_wtab_excess_window(k, 1) = c.window_surplus;
      hru_wtab_pet_window(k, 1) = c.window_pet;
    }
    window_30_day_index = c.slot;
    day_precip_eff_mm = c.precip_mm;
    day_surq_mm = c.surq_mm;
    day_pet_mm = c.pet_mm;
    hru_wtab_cli_m(1) = c.depth_m;
    compute_water_table_depth();
    expect_worked(hru_wtab_cli_m(1), c.new_depth_m, 6, "climatic water table");
    expect_worked(hru_wtab_excess_window(c.slot, 1), c.surplus_mm, 6, "today's surplus");
    EXPECT_EQ(hru_wtab_pet_window(c.slot, 1), c.pet_mm);
  }
}

}  // namespace
}  // namespace molv
