// Curve-number coefficients against values worked out by hand, the 35-98
// limits of the curve number, and profiles that cannot carry the retention
// curve.
#include "common/curve_number.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

namespace molv {
namespace {

// Checks the curve numbers, the retention maximum and the two shape coefficients that one call
// derives from a CN2 and the water contents of an HRU. The model state is shared by the tests, so
// SetUp initialises it again before each one. A test stores field-capacity and saturation water
// for its HRU, makes the call and reads the results back from the state; the coefficients are
// judged by the curve they produce.
class CurveNumberCoefficients : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensure_state_allocated();
    run_initialisation_sequence();
  }
  // The retention curve y = x / (x + exp(c1 - c2 x)) of HRU j.
  static float retention_curve(const int32_t& j, const float& x) {
    // Uses the coefficients stored by the latest call for HRU j, so that call has to come first.
    return x / (x + std::exp(hru_retention_shape(1, j) - hru_retention_shape(2, j) * x));
  }
};

TEST_F(CurveNumberCoefficients, AgainstHandValues) {
  struct Case {
    float cn2;
    float cn1;
    float cn3;
    float smax;
    float y1;  // retention curve at field-capacity water
    float y2;  // and at saturation water
    float retention_et;
  };
  // The columns follow from each other. For CN2 75, smax = 254 * (100 / 56.86 - 1), about 192.7
  // mm, and the same formula with CN3 88.74 gives about 32.2 mm. Then y1 = 1 - 32.2 / 192.7 =
  // 0.833 and y2 = 1 - 2.54 / 192.7 = 0.987. At CN2 98 smax is so small that 2.54 mm takes y2
  // below y1, and the fit must still succeed.
  const Case cases[] = {
      {35.0f, 15.06f, 54.20f, 1432.4f, 0.8502f, 0.9982f, 1289.1f},
      {50.0f, 30.21f, 70.00f, 586.86f, 0.8145f, 0.9957f, 528.17f},
      {75.0f, 56.86f, 88.74f, 192.69f, 0.8327f, 0.9868f, 173.42f},
      {98.0f, 94.94f, 99.33f, 13.527f, 0.8729f, 0.8122f, 12.175f},  // y2 below y1
  };
  const int32_t j = 3;
  hru_sw_fc_mm(j) = 120.0f;
  hru_sat_water_mm(j) = 210.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE("CN2 " + std::to_string(c.cn2));
    // 61 differs from the CN2 of each case, so a write to the HRU's own value would show.
    hru_cn2(j) = 61.0f;
    EXPECT_TRUE(compute_curve_number_coefficients(c.cn2, j));
    EXPECT_NEAR(hru_cn1(j), c.cn1, 0.01f);
    EXPECT_NEAR(hru_cn3(j), c.cn3, 0.01f);
    EXPECT_NEAR(hru_retention_max_mm(j), c.smax, c.smax * 1e-4f);
    EXPECT_NEAR(retention_curve(j, 120.0f), c.y1, 1e-4f);
    EXPECT_NEAR(retention_curve(j, 210.0f), c.y2, 1e-4f);
    EXPECT_NEAR(hru_retention_et_mm(j), c.retention_et, c.retention_et * 1e-4f);
    EXPECT_FLOAT_EQ(hru_retention_et_mm(j), 0.9f * hru_retention_max_mm(j));
    EXPECT_FLOAT_EQ(hru_cn2(j), 61.0f);  // the HRU's own CN2 is not touched
  }
}

TEST_F(CurveNumberCoefficients, CurveNumberIsKeptWithin35To98) {
  struct Case {
    float cn2;
    float used;
  };
  const int32_t j = 1;
  const int32_t k = 2;
  // Both HRUs get the same water contents, so that only the curve number could make their results
  // differ: j takes the value outside the range, k the limit it should be held to.
  hru_sw_fc_mm(j) = hru_sw_fc_mm(k) = 80.0f;
  hru_sat_water_mm(j) = hru_sat_water_mm(k) = 150.0f;
  for (const Case& c : {Case{25.0f, 35.0f}, Case{0.0f, 35.0f}, Case{-10.0f, 35.0f},
                        Case{99.0f, 98.0f}, Case{100.0f, 98.0f}, Case{250.0f, 98.0f}}) {
    SCOPED_TRACE("CN2 " + std::to_string(c.cn2));
    compute_curve_number_coefficients(c.cn2, j);
    compute_curve_number_coefficients(c.used, k);
    EXPECT_FLOAT_EQ(hru_cn1(j), hru_cn1(k));
    EXPECT_FLOAT_EQ(hru_cn3(j), hru_cn3(k));
    EXPECT_FLOAT_EQ(hru_retention_max_mm(j), hru_retention_max_mm(k));
    // Equality alone would also hold if both results were zero.
    EXPECT_GT(hru_retention_max_mm(j), 0.0f);
    EXPECT_FLOAT_EQ(hru_retention_shape(1, j), hru_retention_shape(1, k));
    EXPECT_FLOAT_EQ(hru_retention_shape(2, j), hru_retention_shape(2, k));
  }
}

TEST_F(CurveNumberCoefficients, ProfileWithoutUsableWaterPointsIsReported) {
  struct Case {
    float field_capacity_water;
    float saturation_water;
  };
  const int32_t j = 4;
  for (const Case& c : {Case{0.0f, 100.0f}, Case{100.0f, 100.0f}, Case{50.0f, 0.0f}}) {
    SCOPED_TRACE("field capacity " + std::to_string(c.field_capacity_water) + ", saturation " +
                 std::to_string(c.saturation_water));
    hru_sw_fc_mm(j) = c.field_capacity_water;
    hru_sat_water_mm(j) = c.saturation_water;
    // A value other than zero, so that the zero expected below must have been written by the call.
    hru_retention_shape(1, j) = 5.0f;
    EXPECT_FALSE(compute_curve_number_coefficients(75.0f, j));
    EXPECT_EQ(hru_retention_shape(1, j), 0.0f);
    EXPECT_EQ(hru_retention_shape(2, j), 0.0f);
    // The same maximum as for CN2 75 in the hand values: it depends on the curve number and not on
    // the water contents.
    EXPECT_NEAR(hru_retention_max_mm(j), 192.69f, 0.02f);  // the rest is still formed
  }
}

}  // namespace
}  // namespace molv
