// Values the readers copy from others as the example is read (the basin's
// snow values into the subbasins that give none, an HRU's revap coefficient
// into its subbasin's reach, the erodibility factor into the months of a
// reach file that gives none): a rerun's change of the value they were
// copied from reaches the copies, and a rerun with nothing changed leaves
// them as read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calibration/parameter_changes.hpp"
#include "state/model_state.hpp"
#include "tests/example_watershed_fixture.hpp"

namespace molv {
namespace {

struct Change {
  int32_t code;
  int32_t method;  // 1 replace, 2 add, 3 percentage
  int32_t unit_count;
  std::vector<int32_t> units;
  double value;
};

class CopiedValues : public testing::ExampleWatershed {
 protected:
  void SetUp() override {
    ExampleWatershed::SetUp();
    copy_example();
  }
  // The example's inputs read anew, then the one change, as a rerun does.
  static void rerun_inputs(const Change& c) {
    read_example_inputs();
    ParameterChangeTable t;
    t.resize(1);
    t.code[0] = c.code;
    t.method[0] = c.method;
    t.unit_count[0] = c.unit_count;
    t.line[0] = 2;
    for (std::size_t j = 0; j < c.units.size(); ++j) t.units[j] = c.units[j];
    apply_parameter_changes({c.value}, t);
  }
  // The same line with a percentage of 0: nothing changed.
  static void rerun_unchanged(const Change& c) {
    rerun_inputs({c.code, 3, c.unit_count, c.units, 0.0});
  }
};

// The example's subbasin files give no snow values (special-project code
// 0): every subbasin takes the basin file's 1.0 and 0.5 deg C and 4.5 and
// 2.0 mm/deg C/day.
TEST_F(CopiedValues, SubbasinSnowValuesFollowTheBasinValues) {
  struct Case {
    const char* what;
    Change change;
    Array<float, 1>* copy;
    float unchanged;
    float changed;
  };
  const Case cases[] = {
      {"melt factor on 21 June +20 %", {34, 3, 0, {}, 20.0}, &sub_melt_factor_jun, 4.5f, 5.4f},
      {"melt factor on 21 December +1", {35, 2, 0, {}, 1.0}, &sub_melt_factor_dec, 2.0f, 3.0f},
      {"snowfall temperature replaced by 2.5",
       {36, 1, 0, {}, 2.5},
       &sub_snowfall_temp_c,
       1.0f,
       2.5f},
      {"melt base temperature -50 %", {37, 3, 0, {}, -50.0}, &sub_snowmelt_temp_c, 0.5f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rerun_unchanged(c.change);
    ASSERT_EQ(num_subbasins, 3);
    for (int32_t s = 1; s <= 3; ++s) EXPECT_FLOAT_EQ((*c.copy)(s), c.unchanged) << s;
    rerun_inputs(c.change);
    for (int32_t s = 1; s <= 3; ++s) EXPECT_FLOAT_EQ((*c.copy)(s), c.changed) << s;
  }
}

// Each reach takes the revap coefficient of its subbasin's groundwater file
// (0.04, 0.03 and 0.02): +50 % over every HRU gives 0.06, 0.045 and 0.03.
TEST_F(CopiedValues, BankRevapCoefficientFollowsTheHrus) {
  const Change change{3, 3, 2500, {}, 50.0};
  rerun_unchanged(change);
  const float unchanged[] = {0.04f, 0.03f, 0.02f};
  for (int32_t r = 1; r <= 3; ++r) EXPECT_FLOAT_EQ(ch_bank_revap_coef(r), unchanged[r - 1]) << r;
  rerun_inputs(change);
  const float changed[] = {0.06f, 0.045f, 0.03f};
  for (int32_t r = 1; r <= 3; ++r) EXPECT_FLOAT_EQ(ch_bank_revap_coef(r), changed[r - 1]) << r;
}

// Reach 2's file with its monthly erodibility all 0: every month takes the
// factor, 0.08, and doubled 0.16. Reach 1 gives its months (0.07 in
// January, 0.03 in July): they stay as given, its factor doubles to 0.1.
TEST_F(CopiedValues, MonthlyErodibilityTakenFromTheFactorFollowsIt) {
  std::string reach2 = read_file("reach2.chan");
  const std::string months =
      "  0.10  0.11  0.12  0.10  0.08  0.06  0.05  0.05  0.06  0.08  0.09  0.10";
  const std::size_t at = reach2.find(months);
  ASSERT_NE(at, std::string::npos);
  reach2.replace(at, months.size(),
                 "  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00");
  write_file("reach2.chan", reach2);
  const Change change{50, 3, 2500, {}, 100.0};
  rerun_unchanged(change);
  for (int32_t m = 1; m <= 12; ++m) EXPECT_FLOAT_EQ(ch_erodibility_by_month(2, m), 0.08f) << m;
  rerun_inputs(change);
  for (int32_t m = 1; m <= 12; ++m) EXPECT_FLOAT_EQ(ch_erodibility_by_month(2, m), 0.16f) << m;
  EXPECT_FLOAT_EQ(ch_erodibility_factor(1), 0.1f);
  EXPECT_FLOAT_EQ(ch_erodibility_by_month(1, 1), 0.07f);
  EXPECT_FLOAT_EQ(ch_erodibility_by_month(1, 7), 0.03f);
}

}  // namespace
}  // namespace molv
