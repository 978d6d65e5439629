// The day's values checked before they reach a table: any NaN or infinity
// ends the run, naming the day, the object, the position of the value and
// its name; every finite value, the smallest and largest included, passes.
#include "output/value_checks.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

#include "state/model_state.hpp"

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

}  // namespace
}  // namespace molv
