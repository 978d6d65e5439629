// What the restore before a further run gives back on its own steps: the
// retention parameter of the plant-ET curve-number method as the curve
// numbers compute it, and the main channel of every reach a route command
// names, with its rating table, whatever the count of route commands.
#include "runs/restore_initial_state.hpp"

#include <gtest/gtest.h>

#include "runs/save_initial_state.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "tests/example_watershed_fixture.hpp"

namespace molv {
namespace {

class RestoreInitialState : public molv::testing::ExampleWatershed {
 protected:
  void SetUp() override {
    ExampleWatershed::SetUp();
    copy_example();
    set_up_example();
    save_initial_state();
  }
};

TEST_F(RestoreInitialState, EveryHruStartsWithTheRetentionItsCurveNumbersGive) {
  ASSERT_GE(num_hrus, 1);
  for (int32_t j = 1; j <= num_hrus; ++j) hru_retention_et_mm(j) = 0.0f;  // as a run may leave it
  restore_initial_state();
  for (int32_t j = 1; j <= num_hrus; ++j) {
    EXPECT_GT(hru_retention_et_mm(j), 0.0f) << "HRU " << j;
    EXPECT_FLOAT_EQ(hru_retention_et_mm(j), 0.9f * hru_retention_max_mm(j)) << "HRU " << j;
  }
}

TEST_F(RestoreInitialState, EveryRoutedReachGetsItsChannelAsReadAndItsRatingTable) {
  // The reaches of the route commands, by their numbers.
  std::vector<int32_t> reaches;
  for (int32_t i = 1; i <= cmd_icode.extent(1); ++i)
    if (cmd_icode(i) == command_code::route) reaches.push_back(cmd_inum1(i));
  ASSERT_FALSE(reaches.empty());
  for (const int32_t r : reaches) {
    ASSERT_GT(ch_initial_depth_m(r), 0.0f) << "reach " << r;
    // Downcutting and widening during the run, and a rating table lost.
    ch_bankfull_depth_m(r) = ch_initial_depth_m(r) + 1.0f;
    ch_width_m(2, r) = ch_initial_width_m(r) * 2.0f;
    ch_slope(2, r) = ch_initial_slope(r) * 0.5f;
    for (int32_t k = 1; k <= 13; ++k) ch_hydraulic_table(k, r) = 0.0f;
  }
  // Fewer route commands counted than reach numbers used: every named
  // reach is restored all the same.
  num_route_cmds = 1;
  restore_initial_state();
  for (const int32_t r : reaches) {
    SCOPED_TRACE("reach " + std::to_string(r));
    EXPECT_EQ(ch_bankfull_depth_m(r), ch_initial_depth_m(r));
    EXPECT_EQ(ch_width_m(2, r), ch_initial_width_m(r));
    EXPECT_EQ(ch_slope(2, r), ch_initial_slope(r));
    float table = 0.0f;
    for (int32_t k = 1; k <= 13; ++k) table += ch_hydraulic_table(k, r);
    EXPECT_GT(table, 0.0f) << "the rating table is rebuilt";
  }
}

}  // namespace
}  // namespace molv
