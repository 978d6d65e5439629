// The reach rating table against values worked out by hand, the side-slope
// and bottom-width rules, and channels without a cross-section.
#include "common/reach_rating.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

namespace molv {
namespace {

// Checks compute_reach_rating_coefficients through the global channel arrays: a test writes one
// reach's geometry with set_channel, makes the call, then reads the reach's 13 entries in
// ch_hydraulic_table. The side slope is both input and output, since the call can replace it in
// ch_side_slope. SetUp prepares the shared state before each test, and tests that look for stale
// values fill table entries with 7 first.
class ReachRating : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensure_state_allocated();
    run_initialisation_sequence();
  }
  static void set_channel(const int32_t& r, const float& width, const float& depth,
                          const float& side_slope, const float& slope, const float& n,
                          const float& length) {
    ch_width_m(2, r) = width;
    ch_bankfull_depth_m(r) = depth;
    ch_side_slope(r) = side_slope;
    ch_slope(2, r) = slope;
    ch_manning_n(2, r) = n;
    ch_length_km(r) = length;
  }
};

TEST_F(ReachRating, TrapezoidalChannelAgainstHandValues) {
  // 10 m wide, 1 m deep, banks 2:1, slope 0.001, n 0.05, 5 km long.
  set_channel(2, 10.0f, 1.0f, 2.0f, 0.001f, 0.05f, 5.0f);
  for (int32_t k = 2; k <= 4; ++k) ch_hydraulic_table(k, 2) = 7.0f;  // left from before
  compute_reach_rating_coefficients(2);
  struct Entry {
    int32_t k;
    float expected;
    float tolerance;
  };
  // With bottom width 10 - 2 x 2 x 1 = 6, the area is (6 + 2 x 1) x 1 = 8 and the wetted perimeter
  // 6 + 2 x sqrt(5) = 10.47. Manning's equation then gives velocity 0.5285 (entry 8) and flow 8 x
  // 0.5285 = 4.228 (entry 5). Entry 9 is 5/3 of entry 8, and entry 10 the hours for 5 km: 5 / (3.6
  // x 0.88089) = 1.577. Entries 11 to 13 repeat this at a tenth of the depth.
  const Entry entries[] = {
      {1, 8.0f, 1e-5f},     {2, 0.0f, 0.0f},      {3, 0.0f, 0.0f},       {4, 0.0f, 0.0f},
      {5, 4.2283f, 2e-4f},  {6, 6.0f, 1e-6f},     {7, 1.0f, 0.0f},       {8, 0.52854f, 2e-5f},
      {9, 0.88089f, 3e-5f}, {10, 1.5767f, 1e-4f}, {11, 0.13277f, 1e-5f}, {12, 0.22129f, 1e-5f},
      {13, 6.2764f, 5e-4f},
  };
  for (const Entry& e : entries)
    EXPECT_NEAR(ch_hydraulic_table(e.k, 2), e.expected, e.tolerance) << "entry " << e.k;
  EXPECT_FLOAT_EQ(ch_side_slope(2), 2.0f);
}

TEST_F(ReachRating, NarrowChannelGetsHalfItsWidthAsBottomAndSteeperBanks) {
  // Banks of 2:1 would leave a bottom of 2 - 2 x 2 x 1 = -2, so half the width, 1, is used and the
  // slope becomes (2 - 1) / (2 x 1) = 0.5.
  set_channel(1, 2.0f, 1.0f, 2.0f, 0.001f, 0.05f, 5.0f);
  compute_reach_rating_coefficients(1);
  EXPECT_FLOAT_EQ(ch_hydraulic_table(6, 1), 1.0f);
  EXPECT_FLOAT_EQ(ch_side_slope(1), 0.5f);
  EXPECT_FLOAT_EQ(ch_hydraulic_table(1, 1), 1.5f);  // (1 + 0.5 x 1) x 1
  float first[13];
  for (int32_t k = 1; k <= 13; ++k) first[k - 1] = ch_hydraulic_table(k, 1);
  compute_reach_rating_coefficients(1);  // a second call gives the same table
  for (int32_t k = 1; k <= 13; ++k) EXPECT_FLOAT_EQ(ch_hydraulic_table(k, 1), first[k - 1]);
}

TEST_F(ReachRating, SideSlopeDefaults) {
  struct Case {
    int32_t reach;
    float given;
    float expected;
  };
  const int32_t spare = max_subbasins + 1;  // the grassed-waterway slot
  // The default replaces slopes up to and including 0.000001; one just above is kept. At 40 m even
  // the slope of 8 leaves a positive bottom, 40 - 16 = 24, so the narrow-channel rule stays out of
  // play.
  const Case cases[] = {
      {1, 0.0f, 2.0f},
      {3, 0.000001f, 2.0f},
      {3, 0.0000011f, 0.0000011f},
      {spare, 0.0f, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("reach " + std::to_string(c.reach));
    set_channel(c.reach, 40.0f, 1.0f, c.given, 0.002f, 0.04f, 1.0f);
    compute_reach_rating_coefficients(c.reach);
    EXPECT_FLOAT_EQ(ch_side_slope(c.reach), c.expected);
    EXPECT_FLOAT_EQ(ch_hydraulic_table(6, c.reach), 40.0f - 2.0f * c.expected);
  }
}

TEST_F(ReachRating, ChannelWithoutACrossSectionHasAFiniteEmptyTable) {
  struct Case {
    float width;
    float depth;
    float bottom;
  };
  for (const Case& c : {Case{10.0f, 0.0f, 10.0f}, Case{0.0f, 0.0f, 0.0f}, Case{0.0f, 1.0f, 0.0f}}) {
    SCOPED_TRACE("width " + std::to_string(c.width) + ", depth " + std::to_string(c.depth));
    set_channel(3, c.width, c.depth, 0.0f, 0.001f, 0.05f, 5.0f);
    for (int32_t k = 1; k <= 13; ++k) ch_hydraulic_table(k, 3) = 7.0f;
    compute_reach_rating_coefficients(3);
    for (int32_t k = 1; k <= 13; ++k) {
      EXPECT_TRUE(std::isfinite(ch_hydraulic_table(k, 3))) << "entry " << k;
      // Entries 6 and 7 still carry the bottom width and depth, so they need not be zero.
      if (k != 6 && k != 7) {
        EXPECT_EQ(ch_hydraulic_table(k, 3), 0.0f) << "entry " << k;
      }
    }
    EXPECT_FLOAT_EQ(ch_hydraulic_table(6, 3), c.bottom);
    EXPECT_FLOAT_EQ(ch_hydraulic_table(7, 3), c.depth);
    EXPECT_FLOAT_EQ(ch_side_slope(3), 2.0f);
  }
}

TEST_F(ReachRating, ChannelWithoutRoughnessHasNoTravelTime) {
  // compute_manning_flow carries no flow without a positive roughness.
  set_channel(1, 10.0f, 1.0f, 2.0f, 0.001f, 0.0f, 5.0f);
  compute_reach_rating_coefficients(1);
  EXPECT_EQ(ch_hydraulic_table(8, 1), 0.0f);
  EXPECT_EQ(ch_hydraulic_table(10, 1), 0.0f);
  EXPECT_EQ(ch_hydraulic_table(13, 1), 0.0f);
  EXPECT_FLOAT_EQ(ch_hydraulic_table(1, 1), 8.0f);
}

}  // namespace
}  // namespace molv
