// The day's values checked before they reach a table: any NaN or infinity
// ends the run, naming the day, the object, the position of the value and
// its name; every finite value, the smallest and largest included, passes.
#include "output/value_checks.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

namespace molv {
namespace {

TEST(ValueChecks, EveryNonFiniteValueIsFoundWhereverItStands) {
  cur_index = 45;
  cur_year = 2002;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::size_t position;  // 1 to 59
    float value;
    const char* expected;  // part of the message
  };
  const Case cases[] = {
      {1, nan, "reach 3: value 1 (\"flow in cms\") of its day values is NaN"},
      {2, inf, "reach 3: value 2 (\"flow out cms\") of its day values is +infinity"},
      {6, -inf, "reach 3: value 6 (\"sed out t\") of its day values is -infinity"},
      {59, nan, "reach 3: value 59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::array<float, 59> v{};
    v.fill(1.0f);
    v[c.position - 1] = c.value;
    try {
      check_finite_values(v, "reach", 3, "day values", reach_day_names);
      ADD_FAILURE() << "no error";
    } catch (const NonFiniteValueError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("on day 45 of year 2002, "), std::string::npos) << m;
      EXPECT_NE(m.find(c.expected), std::string::npos) << m;
    }
  }
  // The watershed is named without a number.
  std::array<float, 3> w = {0.0f, nan, 0.0f};
  try {
    check_finite_values(w, "watershed", 0, "day values", basin_day_names);
    ADD_FAILURE() << "no error";
  } catch (const NonFiniteValueError& e) {
    EXPECT_NE(std::string(e.what()).find(", watershed: value 2 "), std::string::npos) << e.what();
  }
}

TEST(ValueChecks, FiniteValuesPass) {
  const std::array<float, 6> v = {0.0f,
                                  -0.0f,
                                  std::numeric_limits<float>::max(),
                                  -std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::denorm_min(),
                                  1.0e-38f};
  EXPECT_NO_THROW(check_finite_values(v, "HRU", 1, "sums", hru_sum_names));
  EXPECT_NO_THROW(check_finite_values(std::span<const float>(), "HRU", 1, "sums", hru_sum_names));
}

// The values are screened in blocks, the last block overlapping the one
// before it: a non-finite value is found at every position of vectors
// shorter than a block, of whole blocks and of a part block, and the values
// just below infinity (the largest exponent with every mantissa bit, and
// with none) pass.
TEST(ValueChecks, EveryPositionOfEveryLengthIsScreened) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float largest_exponent = 1.70141183e38f;  // 2^127
  for (std::size_t length = 1; length <= 40; ++length) {
    std::array<float, 40> v{};
    for (std::size_t k = 0; k < length; ++k)
      v[k] = k % 2 == 0 ? std::numeric_limits<float>::max() : -largest_exponent;
    const std::span<const float> values(v.data(), length);
    EXPECT_NO_THROW(check_finite_values(values, "reach", 1, "day values", reach_day_names))
        << length;
    for (std::size_t position = 1; position <= length; ++position) {
      for (const float bad : {nan, inf, -inf}) {
        const float kept = v[position - 1];
        v[position - 1] = bad;
        try {
          check_finite_values(values, "reach", 1, "day values", reach_day_names);
          ADD_FAILURE() << "length " << length << ", position " << position << ": no error";
        } catch (const NonFiniteValueError& e) {
          const std::string expected = "reach 1: value " + std::to_string(position) + " ";
          EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
        v[position - 1] = kept;
      }
    }
  }
}

// The HRU check takes both vectors of its own HRU, every position of each,
// and nothing of the HRUs beside it in the tables.
TEST(ValueChecks, HruCheckTakesEveryValueOfItsOwnHruOnly) {
  testing::ensure_state_allocated();
  cur_index = 3;
  cur_year = 2001;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  hru_mon_sums.fill(0.0f);
  hru_mon_wtr_sums.fill(0.0f);
  struct Table {
    Array<float, 2>* sums;
    int32_t positions;
    const char* vector;
  };
  const Table tables[] = {{&hru_mon_sums, 70, "of its HRU table sums"},
                          {&hru_mon_wtr_sums, 40, "of its impoundment table sums"}};
  for (const Table& t : tables) {
    ASSERT_EQ(t.sums->extent(1), t.positions);
    // The last value of HRU 1 and the first of HRU 3 stand next to HRU 2's.
    (*t.sums)(t.positions, 1) = nan;
    (*t.sums)(1, 3) = nan;
    EXPECT_NO_THROW(check_hru_day_values(2)) << t.vector;
    for (int32_t k = 1; k <= t.positions; ++k) {
      (*t.sums)(k, 2) = nan;
      try {
        check_hru_day_values(2);
        ADD_FAILURE() << t.vector << ", position " << k << ": no error";
      } catch (const NonFiniteValueError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("HRU 2: value " + std::to_string(k) + " "), std::string::npos) << m;
        EXPECT_NE(m.find(t.vector), std::string::npos) << m;
      }
      (*t.sums)(k, 2) = 0.0f;
    }
    t.sums->fill(0.0f);
  }
}

// A stopped HRU day names the first of the HRU's own values out of the
// numbers, so that the process behind it can be found: the pools of the
// HRU first, then those of its soil layers from the top; none when they
// are all finite.
TEST(ValueChecks, AStoppedHruDayNamesTheFirstOfItsOwnValuesOutOfTheNumbers) {
  testing::ensure_state_allocated();
  cur_index = 309;
  cur_year = 2001;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int32_t h = 2;
  hru_mon_sums.fill(0.0f);
  hru_mon_wtr_sums.fill(0.0f);
  hru_soil_layer_count(h) = 5;
  ASSERT_GE(sol_no3.extent(1), 6);
  struct Case {
    const char* what;
    void (*spoil)();
    const char* named;  // "" : no value named
  };
  const Case cases[] = {
      {"every value finite", [] {}, ""},
      {"the fresh N of the deepest layer",
       [] { sol_fon(5, 2) = std::numeric_limits<float>::quiet_NaN(); },
       "; the first of the HRU's own values out of them: the fresh organic N of soil layer 5 "
       "(NaN); "},
      {"the residue of layer 2 above the fresh N of layer 5",
       [] {
         sol_fon(5, 2) = std::numeric_limits<float>::quiet_NaN();
         sol_rsd(2, 2) = std::numeric_limits<float>::infinity();
       },
       "the residue of soil layer 2 (+infinity); "},
      {"a layer below the HRU's last is none of its own",
       [] { sol_no3(6, 2) = std::numeric_limits<float>::quiet_NaN(); }, ""},
      {"the foliage bacteria before any soil layer",
       [] {
         sol_no3(1, 2) = std::numeric_limits<float>::quiet_NaN();
         hru_bact_p_foliage(2) = -std::numeric_limits<float>::infinity();
       },
       "values out of them: the persistent bacteria on the foliage (-infinity); "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sol_fon.fill(0.0f);
    sol_rsd.fill(0.0f);
    sol_no3.fill(0.0f);
    hru_bact_p_foliage.fill(0.0f);
    c.spoil();
    hru_mon_sums(52, h) = nan;
    try {
      check_hru_day_values(h);
      ADD_FAILURE() << "no error";
    } catch (const NonFiniteValueError& e) {
      const std::string m = e.what();
      if (*c.named == '\0')
        EXPECT_EQ(m.find("own values"), std::string::npos) << m;
      else
        EXPECT_NE(m.find(c.named), std::string::npos) << m;
    }
    hru_mon_sums(52, h) = 0.0f;
  }
  sol_fon.fill(0.0f);
  sol_rsd.fill(0.0f);
  sol_no3.fill(0.0f);
  hru_bact_p_foliage.fill(0.0f);
}

}  // namespace
}  // namespace molv
