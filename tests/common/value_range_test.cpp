// The one check of an input value against its field's range: what passes,
// and what the refusal names (file, line, value, the field's columns or place
// on its line, and the range allowed).
#include "common/value_range.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/input_error.hpp"

using namespace molv;

namespace {

namespace vr = value_range;

// The InputError a check raises, or none (file "").
template <class Check>
InputError refusal(Check&& check) {
  try {
    check();
  } catch (const InputError& e) {
    return e;
  }
  return InputError("", 0, "", "");
}

TEST(ValueRange, ValuesAtTheEndsPassAndValuesBeyondThemAreRefused) {
  const FieldRange share = free_form_field(9, "the share", vr::fraction);
  struct Case {
    float value;
    bool refused;
  };
  const Case cases[] = {{0.0f, false},
                        {1.0f, false},
                        {0.5f, false},
                        {-0.0001f, true},
                        {1.0001f, true},
                        {std::numeric_limits<float>::quiet_NaN(), true},
                        {std::numeric_limits<float>::infinity(), true}};
  for (const Case& c : cases) {
    const InputError e = refusal([&] { check_range("a.gwat", share, c.value); });
    EXPECT_EQ(!e.file().empty(), c.refused) << c.value;
  }
}

TEST(ValueRange, TheRefusalNamesFileLineValueColumnsAndRange) {
  struct Case {
    FieldRange field;
    int32_t item;
    int32_t line;  // the line given to the check (0: the table's)
    float value;
    int32_t expected_line;
    const char* value_text;
    const char* detail;
  };
  const Case cases[] = {
      // The seventh value of a field of 6 columns from column 1: July.
      {fixed_field(9, 1, 6, "the mean rainfall of a month, mm", vr::non_negative), 7, 0, -89.0f, 9,
       "-89", "the mean rainfall of a month, mm (columns 37-42) must be 0 or more"},
      {free_form_field(3, "the share", vr::fraction, 2), 1, 0, 1.5f, 3, "1.5",
       "the share (value 2 of the line) must be a fraction from 0 to 1"},
      // A record repeated over lines: the line read is named.
      {fixed_field(0, 45, 6, "the fraction to the top 10 mm", vr::fraction), 1, 31, 1.5f, 31, "1.5",
       "the fraction to the top 10 mm (columns 45-50) must be a fraction from 0 to 1"},
      {free_form_field(5, "the first value", vr::percentage), 1, 0, 100.5f, 5, "100.5",
       "the first value must be a percentage from 0 to 100"},
  };
  for (const Case& c : cases) {
    const InputError e =
        refusal([&] { check_range("station.wgen", c.field, c.value, c.item, c.line); });
    EXPECT_EQ(e.file(), "station.wgen");
    EXPECT_EQ(e.line(), c.expected_line);
    EXPECT_EQ(e.value(), c.value_text);
    EXPECT_EQ(e.detail(), c.detail);
  }
}

TEST(ValueRange, IntegersAndRepeatedFields) {
  const FieldRange age = fixed_field(0, 29, 2, "the age of the trees, years", vr::count);
  const InputError e = refusal([&] { check_range("hru5.mgmt", age, int32_t{-5}, 1, 31); });
  EXPECT_EQ(e.value(), "-5");
  EXPECT_EQ(e.line(), 31);
  EXPECT_EQ(e.detail(),
            "the age of the trees, years (columns 29-30) must be a whole number, 0 or more");

  const FieldRange layers = fixed_field(10, 28, 12, "the water capacity", vr::fraction);
  const float values[] = {0.2f, 0.3f, 1.2f};
  const InputError r = refusal([&] { check_ranges("a.soil", layers, values); });
  EXPECT_EQ(r.value(), "1.2");
  EXPECT_EQ(r.detail(), "the water capacity (columns 52-63) must be a fraction from 0 to 1");
}

TEST(ValueRange, DaysWithinTheirMonth) {
  const FieldRange day = fixed_field(0, 4, 2, "the day of the operation", vr::day_of_month);
  struct Case {
    int32_t month;
    int32_t day;
    const char* detail;  // "" when the day is one of the month
  };
  const Case cases[] = {
      {2, 29, ""},
      {2, 30, "the day of the operation (columns 4-5) must be a day of February, from 1 to 29"},
      {4, 31, "the day of the operation (columns 4-5) must be a day of April, from 1 to 30"},
      {12, 31, ""},
      {1, 0, "the day of the operation (columns 4-5) must be a day of the month from 1 to 31"},
  };
  for (const Case& c : cases) {
    const InputError e = refusal([&] { check_day_of_month("hru3.mgmt", day, c.month, c.day, 34); });
    EXPECT_EQ(e.detail(), c.detail) << c.month << "/" << c.day;
    if (*c.detail != '\0') {
      EXPECT_EQ(e.line(), 34);
    }
  }
}

}  // namespace
