// Parameter changes: a parameter set written into the model state by code,
// scope and change method, held within the code's limits, with the values
// the readers derive at reading time recomputed.
#include "calibration/parameter_changes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/input_error.hpp"
#include "input/soil_initialisation.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "state/registry.hpp"
#include "tests/simulation_state_fixture.hpp"

namespace molv {
namespace {

struct Line {
  int32_t code;
  int32_t method;
  int32_t unit_count;
  std::vector<int32_t> units;
  double value;
};

// The table and the set of the given lines, numbered as in a file: the
// title on line 1, each parameter line followed by its unit list of 50
// units a line.
void apply(const std::vector<Line>& lines) {
  ParameterChangeTable t;
  t.resize(static_cast<int32_t>(lines.size()));
  std::vector<double> set;
  int32_t next_line = 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    t.code[i] = lines[i].code;
    t.method[i] = lines[i].method;
    t.unit_count[i] = lines[i].unit_count;
    t.line[i] = next_line;
    const int32_t n = lines[i].unit_count;
    next_line += 1 + (n < 0 ? 1 : n <= max_parameter_units ? (n + 49) / 50 : 0);
    for (std::size_t j = 0; j < lines[i].units.size(); ++j)
      t.units[i * max_parameter_units + j] = lines[i].units[j];
    set.push_back(lines[i].value);
  }
  apply_parameter_changes(set, t);
}

class ParameterChanges : public testing::PristineState {
 protected:
  void SetUp() override {
    PristineState::SetUp();
    // Every HRU and subbasin the tables hold is one of the watershed.
    num_hrus = max_hrus;
    num_subbasins = max_subbasins - 1;
    for (int32_t j = 1; j <= max_hrus; ++j) {
      hru_soil_layer_count(j) = 3;
      for (int32_t k = 1; k <= 3; ++k) sol_depth_mm(k, j) = 100.0f * static_cast<float>(k);
    }
  }
};

TEST(ChangeOneValue, MethodsAndLimits) {
  struct Case {
    float target;
    double value;
    int32_t method;
    float lower, upper;
    float expected;
  };
  const Case cases[] = {
      {80.0f, 120.0, 1, 30.0f, 98.0f, 98.0f},   // replaced, held at the upper limit
      {80.0f, -100.0, 3, 30.0f, 98.0f, 30.0f},  // multiplied to 0, held at the lower limit
      {80.0f, 5.0, 2, 30.0f, 98.0f, 85.0f},     // added
      {80.0f, 10.0, 3, 30.0f, 98.0f, 88.0f},    // +10 %
      {12.0f, 3.0, 5, 0.0f, 5.0f, 5.0f},        // another method only holds the limits
      {3.0f, 3.0, 0, 0.0f, 5.0f, 3.0f},
      // A value outside the limits before the change: an addition or a
      // percentage that the limits would turn the other way keeps it; one
      // the limits move the way it asks, and a replacement, are held.
      {50.0f, 10.0, 3, 0.001f, 1.0f, 50.0f},  // +10 % would bring it down to 1
      {50.0f, 5.0, 2, 0.001f, 1.0f, 50.0f},   // +5 likewise
      {50.0f, -10.0, 3, 0.001f, 1.0f, 1.0f},  // -10 %: 45, lowered to 1 as asked
      {50.0f, 40.0, 1, 0.001f, 1.0f, 1.0f},   // replaced by 40: held
      {-2.0f, -1.0, 2, 0.0f, 5.0f, -2.0f},    // -1 would raise it to 0
      {-2.0f, 1.0, 2, 0.0f, 5.0f, 0.0f},      // +1: -1, raised to 0 as asked
      {-2.0f, -50.0, 3, 0.0f, 5.0f, -2.0f},   // -50 % would raise it to 0
      {50.0f, 0.0, 2, 0.001f, 1.0f, 1.0f},    // adding nothing asks no direction: held
  };
  for (const Case& c : cases) {
    float t = c.target;
    change_one_value(t, c.value, c.method,
                     ValueLimits{static_cast<double>(c.lower), static_cast<double>(c.upper)});
    EXPECT_FLOAT_EQ(t, c.expected) << c.target << " " << c.value << " " << c.method;
  }
}

TEST(UsleTopographicFactor, OfSlopeAndLength) {
  EXPECT_NEAR(usle_topographic_factor_of_slope(0.05f, 30.0f), 0.53076f, 5e-5f);
}

TEST_F(ParameterChanges, HruAndLayerCodes) {
  hru_cn2(1) = 80.0f;
  hru_cn2(2) = 80.0f;
  hru_cn2(3) = 96.0f;
  for (int32_t k = 1; k <= 3; ++k) sol_no3(k, 4) = 12.0f;
  sol_awc_mm(2, 5) = 0.2f;
  sol_awc_mm(3, 5) = 0.2f;
  hru_slope(6) = 0.05f;
  hru_slope_length_m(6) = 50.0f;
  apply({{10, 1, 1, {1}, 120.0},
         {10, 3, 1, {2}, -100.0},
         {10, 2, 1, {3}, 5.0},
         {10, 2, 1, {3}, -3.0},
         {21, 5, 1, {4}, 0.0},
         {203, 1, 1, {5}, 0.15},
         {305, 1, 1, {5}, 0.9},
         {24, 1, 1, {6}, 30.0}});
  EXPECT_FLOAT_EQ(hru_cn2(1), 98.0f);
  EXPECT_FLOAT_EQ(hru_cn2(2), 35.0f);  // to 0, held at the 35 the management reader keeps
  EXPECT_FLOAT_EQ(hru_cn2(3), 95.0f);  // 96 + 5 held at 98, then 3 less
  for (int32_t k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(sol_no3(k, 4), 5.0f);
  EXPECT_FLOAT_EQ(sol_awc_mm(2, 5), 0.15f);
  EXPECT_FLOAT_EQ(sol_awc_mm(3, 5), 0.2f);  // kind 5 changes nothing
  EXPECT_NEAR(hru_usle_ls(6), 0.53076f, 5e-5f);
}

TEST_F(ParameterChanges, RecomputedGroundwaterPlantAndPesticideValues) {
  const float half_life = 100.0f;
  hru_gw_no3_decay(3) = std::exp(-0.693f / half_life);
  plant_db_ln_min_cfactor(2) = std::log(0.2f);
  pest_db_solubility(1) = 5.0f;
  pest_db_solubility(2) = 5.0f;
  basin_routed_pest = 2;
  apply({{1, 1, 1, {2}, 0.3},
         {2, 1, 1, {2}, 0.005},
         {55, 2, 1, {3}, 50.0},
         {60, 3, 1, {2}, 10.0},
         {61, 1, 1, {2}, 8.0},
         {64, 1, 1, {1}, 0.0},
         {67, 1, 1, {1}, 20.0},
         {67, 1, 1, {2}, 30.0}});
  EXPECT_FLOAT_EQ(gw_alpha(2), 0.3f);
  EXPECT_FLOAT_EQ(gw_alpha_factor(2), std::exp(-0.3f));
  EXPECT_FLOAT_EQ(gw_delay_days(2), 0.01f);
  EXPECT_FLOAT_EQ(gw_delay_factor(2), std::exp(-1.0f / 0.010001f));
  EXPECT_NEAR(hru_gw_no3_decay(3), std::exp(-0.693f / 150.0f), 1e-6f);
  EXPECT_NEAR(plant_db_ln_min_cfactor(2), std::log(0.22f), 1e-6f);
  EXPECT_FLOAT_EQ(plant_db_max_lai(2), 8.0f);  // held within 0.001 to 10
  EXPECT_FLOAT_EQ(pest_db_foliage_decay(1), 0.0f);
  EXPECT_FLOAT_EQ(pest_db_solubility(1), 20.0f);
  EXPECT_FLOAT_EQ(routed_pest_solubility_x1000, 30000.0f);  // the routed record only
}

TEST_F(ParameterChanges, BasinCodesAndEveryUnit) {
  apply({{40, 1, 0, {}, 0.5},
         {44, 1, 0, {}, 0.3},
         {8, 1, 0, {}, 0.4},
         {32, 1, 0, {}, 9.0},
         {7, 1, 2500, {}, 4.0},
         {36, 1, 2500, {}, 0.5}});
  EXPECT_NEAR(basin_snow_cover_curve(1), 1.86528f, 1e-4f);
  EXPECT_NEAR(basin_snow_cover_curve(2), 5.11686f, 1e-4f);
  EXPECT_FLOAT_EQ(basin_msk_k_weight_bankfull, 0.3f);
  EXPECT_FLOAT_EQ(basin_msk_k_weight_low_flow, 0.7f);
  EXPECT_FLOAT_EQ(basin_wq_algae_max_growth, 0.4f);
  for (int32_t j = 1; j <= max_hrus; ++j) EXPECT_FLOAT_EQ(hru_canopy_water_max_mm(j), 4.0f);
  for (int32_t r = 1; r <= max_subbasins; ++r) EXPECT_FLOAT_EQ(ch_cbod_decay_rate(r), 0.5f);
}

TEST_F(ParameterChanges, NegativeCountsAndCodesWithoutTargetsChangeNothing) {
  const uint64_t before = state_checksum();
  apply(
      {{10, 1, -3, {}, 50.0}, {9, 1, 1, {1}, 50.0}, {32, 1, 0, {}, 1.0}, {299, 1, 2500, {}, 1.0}});
  EXPECT_EQ(state_checksum(), before);
}

// Every changed value is held to the range its field has where the file is
// read, where that is narrower than its code's limits: the value the rerun
// uses, worked by hand.
TEST_F(ParameterChanges, ChangedValuesAreHeldToTheirFieldsRanges) {
  struct Case {
    const char* what;
    Line line;
    float* target;
    float start;
    float expected;
  };
  const Case cases[] = {
      // The channel factors: the code allows -0.05 and -0.001, the reach
      // reader keeps both within 0-1.
      {"channel erodibility replaced by -5",
       {50, 1, 1, {1}, -5.0},
       &ch_erodibility_factor(1),
       0.4f,
       0.0f},
      {"channel erodibility +500 %", {50, 3, 1, {1}, 500.0}, &ch_erodibility_factor(1), 0.4f, 1.0f},
      {"channel cover replaced by -5", {53, 1, 1, {1}, -5.0}, &ch_cover_factor(1), 0.5f, 0.0f},
      // A non-negative quantity pushed below 0 (the code allows -0.01).
      {"channel bed conductivity replaced by -5",
       {54, 1, 1, {1}, -5.0},
       &ch_conductivity_mm_h(2, 1),
       2.0f,
       0.0f},
      // A fraction pushed above 1.
      {"mixing efficiency +300 %", {25, 3, 1, {1}, 300.0}, &hru_biomix_efficiency(1), 0.5f, 1.0f},
      {"pesticide wash-off fraction +200 %",
       {63, 3, 1, {1}, 200.0},
       &pest_db_washoff_frac(1),
       0.5f,
       1.0f},
      // The readers' bands, narrower than the codes' limits.
      {"main channel Manning n replaced by 0.005",
       {51, 1, 1, {1}, 0.005},
       &ch_manning_n(2, 1),
       0.04f,
       0.01f},
      {"water capacity doubled", {203, 3, 1, {1}, 100.0}, &sol_awc_mm(2, 1), 0.5f, 0.8f},
      {"curve number -100 %", {10, 3, 1, {1}, -100.0}, &hru_cn2(1), 80.0f, 35.0f},
      {"soil albedo replaced by 0.05", {22, 1, 1, {1}, 0.05}, &hru_soil_albedo(1), 0.2f, 0.1f},
      {"slope replaced by 0.00005", {23, 1, 1, {1}, 0.00005}, &hru_slope(1), 0.05f, 0.0001f},
      // Values whose 0 in a file stands for a default, brought to 0: used
      // as changed.
      {"soil evaporation compensation replaced by 0",
       {27, 1, 1, {1}, 0.0},
       &hru_soil_evap_comp(1),
       0.95f,
       0.0f},
      {"mixing efficiency replaced by 0",
       {25, 1, 1, {1}, 0.0},
       &hru_biomix_efficiency(1),
       0.2f,
       0.0f},
      {"groundwater delay replaced by 0", {2, 1, 1, {1}, 0.0}, &gw_delay_days(1), 31.0f, 0.01f},
      // A file value above its code's limits, changed upwards: kept, not
      // brought down to the limit.
      {"chlorophyll-a to biomass ratio of 50 +10 %",
       {1, 3, 0, {}, 10.0},
       &basin_wq_chla_algae_ratio,
       50.0f,
       50.0f},
      {"chlorophyll-a to biomass ratio of 50 -10 %",
       {1, 3, 0, {}, -10.0},
       &basin_wq_chla_algae_ratio,
       50.0f,
       1.0f},
      // Within every limit: as asked.
      {"channel erodibility -50 %", {50, 3, 1, {1}, -50.0}, &ch_erodibility_factor(1), 0.4f, 0.2f},
  };
  cmd_icode(1) = command_code::route;
  cmd_inum1(1) = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *c.target = c.start;
    apply({c.line});
    EXPECT_FLOAT_EQ(*c.target, c.expected);
  }
}

// The copies the readers made follow a change of the value they were taken
// from, and only those: a subbasin whose file gives its own snow value, a
// reach whose revap coefficient came from another HRU, a reach file that
// gives its monthly erodibility keep theirs.
TEST_F(ParameterChanges, CopiesTheReadersMadeFollowTheChange) {
  basin_melt_factor_max = 4.5f;
  sub_snow_from_basin(1, 1) = 1;
  sub_melt_factor_jun(1) = 4.5f;
  sub_melt_factor_jun(2) = 3.0f;  // the subbasin file's own
  gw_revap_coef(2) = 0.05f;
  gw_revap_coef(3) = 0.05f;
  ch_bank_revap_hru(1) = 3;
  ch_bank_revap_coef(1) = 0.05f;
  ch_bank_revap_hru(2) = 4;
  ch_bank_revap_coef(2) = 0.05f;
  ch_erodibility_months_from_factor(1) = 1;
  for (int32_t r = 1; r <= 2; ++r) {
    ch_erodibility_factor(r) = 0.1f;
    for (int32_t m = 1; m <= 12; ++m) ch_erodibility_by_month(r, m) = 0.1f;
  }
  ch_erodibility_by_month(2, 1) = 0.3f;  // reach 2's file gives its months
  cmd_icode(1) = command_code::route;
  cmd_inum1(1) = 1;
  cmd_icode(2) = command_code::route;
  cmd_inum1(2) = 2;
  apply({{34, 1, 0, {}, 6.0}, {3, 1, 2, {2, 3}, 0.1}, {50, 1, 2, {1, 2}, 0.4}});
  EXPECT_FLOAT_EQ(sub_melt_factor_jun(1), 6.0f);
  EXPECT_FLOAT_EQ(sub_melt_factor_jun(2), 3.0f);
  EXPECT_FLOAT_EQ(ch_bank_revap_coef(1), 0.1f);
  EXPECT_FLOAT_EQ(ch_bank_revap_coef(2), 0.05f);  // HRU 4's, unchanged
  for (int32_t m = 1; m <= 12; ++m) EXPECT_FLOAT_EQ(ch_erodibility_by_month(1, m), 0.4f) << m;
  EXPECT_FLOAT_EQ(ch_erodibility_by_month(2, 1), 0.3f);
  EXPECT_FLOAT_EQ(ch_erodibility_by_month(2, 2), 0.1f);
}

// An initial soil concentration whose 0 in the chemical file stands for the
// default: a change that brings it to 0 leaves none at start-up, and one
// that the file leaves to its default is changed from that default.
TEST_F(ParameterChanges, ConcentrationsAChangeSetStandAsChanged) {
  basin_p_availability_index = 0.4f;
  basin_active_humus_frac = 0.02f;
  for (int32_t j = 1; j <= 5; ++j)
    for (int32_t k = 1; k <= 3; ++k) sol_bulk_density(k, j) = 1.3f;
  // HRU 1: 10 mg/kg of soluble P and 3 of nitrate in every layer, brought
  // to 0. HRU 2: soluble P left to its default (5 mg/kg), +10 %. HRU 3:
  // unchanged, the default. HRU 4: nitrate left to its default, 7 mg/kg x
  // exp(-depth / 1000 mm), halved. HRU 5: humic P left to its default, 1/8
  // of the stable share (0.98) of 1000 mg/kg of humic N, +10 %.
  for (int32_t k = 1; k <= 3; ++k) {
    sol_solp(k, 1) = 10.0f;
    sol_no3(k, 1) = 3.0f;
    sol_no3(k, 2) = 3.0f;
    sol_no3(k, 3) = 3.0f;
    sol_depth_mm(k, 4) = 1000.0f * static_cast<float>(k);
    sol_stable_org_n(k, 5) = 1000.0f;
  }
  apply({{18, 3, 1, {1}, -100.0},
         {21, 1, 1, {1}, 0.0},
         {18, 3, 1, {2}, 10.0},
         {21, 3, 1, {4}, -50.0},
         {20, 3, 1, {5}, 10.0}});
  const float nitrate_halved[] = {1.287578f, 0.473674f, 0.174255f};
  for (int32_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(sol_solp(k, 2), 5.5f);
    EXPECT_NEAR(sol_no3(k, 4), nitrate_halved[k - 1], 2e-6f);
    EXPECT_FLOAT_EQ(sol_orgp(k, 5), 134.75f);
  }
  for (cur_index = 1; cur_index <= 5; ++cur_index) init_soil_nutrients();
  // Each layer 100 mm of 1.3 Mg/m3: 1.3 (kg/ha) per (mg/kg).
  for (int32_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(sol_solp(k, 1), 0.0f);
    EXPECT_FLOAT_EQ(sol_no3(k, 1), 0.0f);
    EXPECT_FLOAT_EQ(sol_solp(k, 2), 7.15f);
    EXPECT_FLOAT_EQ(sol_solp(k, 3), 6.5f);
  }
  // HRU 5's humic P as the start-up would have made it, and 10 % more.
  EXPECT_NEAR(sol_orgp(1, 5), 1.1f * 0.125f * sol_stable_org_n(1, 5), 1e-3f);
}

// The nitrate half-life of the shallow aquifer, brought to 0: no nitrate is
// left after a day, as for a pesticide, instead of the 365 days a file's 0
// stands for.
TEST_F(ParameterChanges, NitrateHalfLifeBroughtToZeroLeavesNoNitrate) {
  hru_gw_no3_decay(1) = std::exp(-0.693f / 100.0f);
  apply({{55, 3, 1, {1}, -100.0}});
  EXPECT_FLOAT_EQ(hru_gw_no3_decay(1), 0.0f);
}

// Every code finds the field of its value in its file's range table: a
// method that changes nothing only holds the value, and no code names a
// field the tables do not hold (a fault of the program).
TEST_F(ParameterChanges, EveryCodeFindsItsField) {
  cmd_icode(1) = command_code::route;
  cmd_inum1(1) = 1;
  for (int32_t code = 1; code <= 45; ++code) {
    SCOPED_TRACE(code);
    EXPECT_NO_THROW(apply({{code, 0, 0, {}, 0.0}}));
  }
  for (int32_t code : {1,  2,  3,  4,  5,  6,  7,  8,  10, 15, 16, 17, 18, 19, 20,  21,  22, 23,
                       24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38, 39, 43,  44,  45, 46,
                       50, 51, 52, 53, 54, 55, 60, 61, 62, 63, 64, 65, 66, 67, 101, 102, 103}) {
    SCOPED_TRACE(code);
    EXPECT_NO_THROW(apply({{code, 0, 1, {1}, 0.0}}));
  }
}

TEST_F(ParameterChanges, ValuesTheReadersRefuseAreInputErrors) {
  struct Case {
    const char* what;
    std::vector<Line> lines;
    int32_t line;
  };
  const Case cases[] = {
      // A unit is named on the line that holds it, after its parameter line.
      {"HRU beyond the HRUs", {{10, 1, 1, {1}, 70.0}, {10, 1, 2, {2, 8}, 70.0}}, 5},
      {"reach 0", {{36, 1, 1, {0}, 0.5}}, 3},
      {"reach 2, which no route command routes", {{36, 1, 1, {2}, 0.5}}, 3},
      {"subbasin 4, beyond the watershed's 3", {{52, 1, 1, {4}, 5.0}}, 3},
      {"layer beyond the profiles", {{1202, 1, 1, {1}, 1.0}}, 2},
      {"layer 2 above layer 1", {{202, 1, 1, {1}, 50.0}}, 2},
      {"every layer at one depth", {{16, 1, 2500, {}, 300.0}}, 2},
      {"half cover at 0.95", {{40, 1, 0, {}, 0.95}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      apply(c.lines);
      FAIL() << "the change must be refused";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "changepar.dat");
      EXPECT_EQ(e.line(), c.line);
    }
  }
}

}  // namespace
}  // namespace molv
