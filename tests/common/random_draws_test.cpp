#include "common/random_draws.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/numeric.hpp"

using namespace molv;

namespace {

constexpr int64_t park_miller_modulus = 2147483647;

// The seed that the generator turns into the given one: 1407677000 is the
// inverse of 16807 modulo 2^31 - 1.
int32_t preceding_seed(int64_t seed) {
  return static_cast<int32_t>(seed * 1407677000 % park_miller_modulus);
}

}  // namespace

TEST(ParkMiller, KnownSequenceFromSeedOne) {
  int32_t seed = 1;
  const float first = draw_park_miller_uniform(seed);
  EXPECT_EQ(seed, 16807);
  EXPECT_NEAR(first, 7.826369e-06f, 1e-12f);

  seed = 1;
  for (int i = 0; i < 10000; ++i) draw_park_miller_uniform(seed);
  EXPECT_EQ(seed, 1043618065);
}

TEST(ParkMiller, NextSeedIsTheProductModuloTheMersennePrime) {
  // Seeds across the range, including both sides of the Schrage quotient
  // 127773 and the largest seed.
  const int32_t seeds[] = {1,          2,          16807,     127772,     127773,
                           127774,     255546,     123456789, 1043618065, 1073741823,
                           2147483583, 2147483645, 2147483646};
  for (int32_t s : seeds) {
    int32_t seed = s;
    const float u = draw_park_miller_uniform(seed);
    const int64_t expected = int64_t{16807} * s % park_miller_modulus;
    EXPECT_EQ(seed, expected) << s;
    EXPECT_EQ(u, static_cast<float>(static_cast<double>(expected) * 4.656612875e-10)) << s;
    EXPECT_GT(u, 0.0f) << s;
    EXPECT_LE(u, 1.0f) << s;
  }
}

TEST(ParkMiller, ZeroSeedStaysZero) {
  int32_t seed = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(draw_park_miller_uniform(seed), 0.0f);
    EXPECT_EQ(seed, 0);
  }
}

TEST(ParkMiller, RangeEndsOfTheUniformValue) {
  struct Case {
    int64_t next_seed;
    bool exactly_one;
  };
  const Case cases[] = {
      {2147483646, true}, {2147483600, true},
      {2147483584, true}, {2147483583, false},  // the first seed below the ones that round to 1
      {1, false},
  };
  for (const Case& c : cases) {
    int32_t seed = preceding_seed(c.next_seed);
    const float u = draw_park_miller_uniform(seed);
    ASSERT_EQ(seed, c.next_seed);
    if (c.exactly_one)
      EXPECT_EQ(u, 1.0f) << c.next_seed;
    else
      EXPECT_LT(u, 1.0f) << c.next_seed;
    EXPECT_GT(u, 0.0f) << c.next_seed;  // no valid seed draws 0
  }
}

TEST(ParkMiller, SameSeedSameStream) {
  int32_t a = 987654321;
  int32_t b = 987654321;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(draw_park_miller_uniform(a), draw_park_miller_uniform(b));
  EXPECT_EQ(a, b);
}

TEST(BoxMuller, StandardNormalDeviate) {
  struct Case {
    float u1, u2, expected;
  };
  const Case cases[] = {
      {1.0f, 0.0f, 0.0f},
      {1.0f, 0.37f, 0.0f},  // ln 1 = 0 for any u2
      {std::exp(-0.5f), 0.0f, 1.0f},
      {std::exp(-0.5f), 0.5f, -1.0f},
      {std::exp(-2.0f), 0.25f, 0.0f},  // cosine of a quarter turn
      {std::exp(-2.0f), 1.0f, 2.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(draw_box_muller_normal(c.u1, c.u2), c.expected, 1e-5f) << c.u1 << " " << c.u2;
}

TEST(BoxMuller, DeviatesFromAStreamHaveUnitSpread) {
  int32_t seed = 5;
  double sum = 0.0, sum_sq = 0.0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const float u1 = draw_park_miller_uniform(seed);
    const float u2 = draw_park_miller_uniform(seed);
    const double z = draw_box_muller_normal(u1, u2);
    sum += z;
    sum_sq += z * z;
  }
  const double mean = sum / n;
  EXPECT_NEAR(mean, 0.0, 0.03);
  EXPECT_NEAR(sum_sq / n - mean * mean, 1.0, 0.05);
}

TEST(Triangular, AdvancesTheSeedByOneDraw) {
  int32_t seed = 4242;
  int32_t copy = 4242;
  draw_triangular(0.02083f, 0.3f, 0.95f, seed);
  draw_park_miller_uniform(copy);
  EXPECT_EQ(seed, copy);
}

TEST(Triangular, RescalingAndLimits) {
  struct Case {
    float minimum, mode, maximum;
  };
  const Case cases[] = {
      {0.0f, 0.5f, 1.0f},  // symmetric: mode = mean, the draw is unscaled
      {0.5f, 0.9f, 1.0f},  // draws from 8/9 up scale to 1 or more: 0.99
      {0.0f, 0.0f, 1.0f},  // mode 0: scaled draw 0, returned as 0.001
      {0.02083f, 0.2f, 0.6f},
  };
  for (const Case& c : cases) {
    const float a = c.minimum, b = c.mode, m = c.maximum;
    const float mean = (a + b + m) / 3.0f;
    int32_t seed = 777;
    for (int i = 0; i < 2000; ++i) {
      int32_t uniform_seed = seed;
      const float u = draw_park_miller_uniform(uniform_seed);
      const float r = draw_triangular(a, b, m, seed);
      ASSERT_EQ(seed, uniform_seed);
      ASSERT_GE(r, 0.001f);
      ASSERT_LT(r, 1.0f);
      if (b == 0.0f) {
        ASSERT_EQ(r, 0.001f);
        continue;
      }
      // The distribution function F(x) of the triangle.
      const auto cdf = [&](float x) {
        return x <= b ? (x - a) * (x - a) / ((m - a) * (b - a))
                      : 1.0f - (m - x) * (m - x) / ((m - a) * (m - b));
      };
      // Unscaled draws from mean / mode up scale to 1 or more and are
      // limited to 0.99 (for 0.5, 0.9, 1: from 8/9 up).
      const float threshold = mean / b;
      const float u_limited = threshold < m ? cdf(threshold) : 2.0f;
      if (u > u_limited + 1e-5f) {
        ASSERT_EQ(r, 0.99f) << "u " << u;
      } else if (u < u_limited - 1e-5f) {
        // Undo the rescale: the draw must invert the distribution function.
        ASSERT_NEAR(cdf(r * mean / b), u, 2e-4f) << a << " " << b << " " << m << " u " << u;
      }
    }
  }
}

TEST(Triangular, EqualMinimumAndMaximumGiveTheMode) {
  struct Case {
    float value, expected;
  };
  const Case cases[] = {
      {0.3f, 0.3f},
      {0.0f, 0.001f},  // held within the fraction limits
      {1.0f, 0.99f},
  };
  for (const Case& c : cases) {
    int32_t seed = 31;
    int32_t copy = 31;
    const float r = draw_triangular(c.value, c.value, c.value, seed);
    EXPECT_EQ(r, c.expected) << c.value;
    draw_park_miller_uniform(copy);
    EXPECT_EQ(seed, copy);  // the stream still advances by one draw
  }
}

TEST(Triangular, ZeroMeanGivesTheLowerLimit) {
  int32_t seed = 99;
  for (int i = 0; i < 50; ++i) {
    const float r = draw_triangular(-1.0f, 0.0f, 1.0f, seed);
    ASSERT_EQ(r, 0.001f);
  }
}
