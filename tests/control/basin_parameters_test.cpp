// The basin parameter file: values as read, defaults of values of zero or
// less, the optional last block, the derived values and the input errors.
#include "control/basin_parameters.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "control/watershed_water_quality.hpp"
#include "state/model_state.hpp"
#include "tests/basin_files_fixture.hpp"

namespace molv {
namespace {

// Each test replaces numbered lines of the example file, runs the real reader on the result and
// inspects the global variables it fills. Those globals outlive a read, so a test that reads
// several times sees what the latest read left in them.
class BasinParameterFile : public testing::BasinFilesTest {
 protected:
  // Writes "basin.bsn" from the first `count` lines of the example basin file
  // with the given lines replaced, and "watershed.wq" (which it names), then
  // reads it as the master control file reader leaves it: open at line 1.
  void read_basin(const std::map<int, std::string>& replacements = {}, std::size_t count = 103) {
    // The keys of the replacements are line numbers counted from 1, and a count below 103 cuts the
    // file short. Both files are written anew on each call, so replacements from an earlier call
    // do not carry over.
    write_file("basin.bsn", joined(example_lines("brenlow.bas"), count, replacements));
    write_file("watershed.wq", joined(example_lines("watershed.wq"), 21));
    basin_file.open("basin.bsn");
    read_basin_parameters();
  }

  // Snow cover at snow water fraction x of the fitted curve.
  static float snow_cover(const float& x) {
    // The curve is x / (x + exp(c1 - c2 * x)). Cover is one half where the exponential equals x,
    // and 0.95 at x = 0.95 where it equals 0.05; these two conditions fix c1 and c2.
    return x / (x + std::exp(basin_snow_cover_curve(1) - basin_snow_cover_curve(2) * x));
  }
};

// Uses the unchanged example file, so an edit to that file can break the expected numbers here
// without any change in the reader.
TEST_F(BasinParameterFile, ExampleFileValuesAndDerivedValues) {
  read_basin();
  EXPECT_FLOAT_EQ(basin_snowfall_temp_c, 1.0f);
  EXPECT_FLOAT_EQ(basin_melt_factor_min, 2.0f);
  EXPECT_FLOAT_EQ(basin_snow_full_cover_mm, 25.0f);
  EXPECT_EQ(basin_pet_method, 1);
  // PET method 1 needs no PET file, so a blank name is accepted here; with method 3 the same blank
  // name is an input error.
  EXPECT_TRUE(pet_file_name.is_blank());
  EXPECT_FLOAT_EQ(basin_sed_capacity_exp, 1.5f);
  EXPECT_FLOAT_EQ(basin_rain_no3_conc, 0.8f);
  EXPECT_EQ(basin_halfhour_rain_fixed_flag, 0);
  EXPECT_EQ(basin_wq_file_name, "watershed.wq");
  EXPECT_EQ(basin_routed_pest, 1);
  EXPECT_FLOAT_EQ(basin_trans_loss_deep_fraction, 0.05f);
  EXPECT_FLOAT_EQ(basin_bactp_stream_die_off, 0.1f);
  EXPECT_FLOAT_EQ(basin_lat_threshold, -1.0f);
  EXPECT_FLOAT_EQ(basin_reach_low_flow_limit, 0.01f);
  EXPECT_EQ(carbon_model_flag, 0);

  EXPECT_FLOAT_EQ(basin_water_uptake_dist, 10.0f);
  EXPECT_FLOAT_EQ(basin_water_uptake_norm, 1.0f - std::exp(-10.0f));
  // exp(-20) is about 2e-9, less than the spacing of floats just below 1, so this norm and the
  // next round to exactly 1. The water norm, with exp(-10), stays visibly below 1 at about
  // 0.99995.
  EXPECT_FLOAT_EQ(basin_n_uptake_norm, 1.0f - std::exp(-20.0f));
  EXPECT_FLOAT_EQ(basin_p_uptake_norm, 1.0f - std::exp(-20.0f));
  EXPECT_FLOAT_EQ(basin_active_humus_frac, 0.02f);
  // Net decay: die-off minus growth (lines 40-41, 42-43, 44-45, 46-47, 52-53, 54-55).
  EXPECT_FLOAT_EQ(basin_bactp_soln_net_decay, 0.03f);
  EXPECT_FLOAT_EQ(basin_bactlp_soln_net_decay, 0.8f);
  EXPECT_FLOAT_EQ(basin_bactp_sorbed_net_decay, 0.025f);
  EXPECT_FLOAT_EQ(basin_bactlp_sorbed_net_decay, 0.65f);
  EXPECT_FLOAT_EQ(basin_bactp_foliage_net_decay, 0.03f);
  EXPECT_FLOAT_EQ(basin_bactlp_foliage_net_decay, 0.7f);

  // The basin file is closed and the water-quality file open for its reader.
  EXPECT_FALSE(basin_file.is_open());
  // The reader opens this file but leaves it open, because a separate reader takes its contents;
  // closing it here would break that hand-over.
  EXPECT_TRUE(watershed_wq_file.is_open());
}

// Die-off stands on the even line and growth on the one after it. Replacing both lines of a pair
// with distinct values shows up a swapped or shifted pair: 0.5 and 0.2 must give 0.3, not -0.3.
TEST_F(BasinParameterFile, NetDecayIsDieOffMinusGrowth) {
  read_basin({{40, "0.5"}, {41, "0.2"}, {46, "0.1"}, {47, "0.3"}, {54, "0.9"}, {55, "0.4"}});
  EXPECT_FLOAT_EQ(basin_bactp_soln_net_decay, 0.5f - 0.2f);
  EXPECT_FLOAT_EQ(basin_bactlp_sorbed_net_decay, 0.1f - 0.3f);  // net growth stays negative
  EXPECT_FLOAT_EQ(basin_bactlp_foliage_net_decay, 0.9f - 0.4f);
}

// Reads the file once per case with a single line changed. The threshold differs between
// parameters: some defaults apply at 0 or below, others already at 1e-6, and a few lines have no
// default at all, so the limits cannot be merged into one rule.
TEST_F(BasinParameterFile, DefaultsReplaceValuesOfZeroOrLess) {
  struct Case {
    int line;
    const char* text;
    // Points at the global itself, so the comparison after each read sees the new value and not
    // one copied when the table was built.
    float* value;
    float expected;
  };
  const Case cases[] = {
      {4, "0.0", &basin_snowfall_temp_c, 0.0f},  // no default: stays 0
      {5, "-1.5", &basin_snowmelt_base_temp_c, -1.5f},
      {6, "0", &basin_melt_factor_max, 4.5f},
      {7, "-2", &basin_melt_factor_min, 4.5f},
      {8, "0", &basin_snowpack_temp_lag, 1.0f},
      {9, "0", &basin_snow_full_cover_mm, 1.0f},
      {15, "0", &basin_evap_lai_threshold, 3.0f},
      {16, "-0.5", &basin_init_soil_water_frac, -0.5f},  // left for the weather reader
      {20, "0", &basin_surf_lag_coef, 4.0f},
      {21, "0", &basin_halfhour_rain_adj, 1.0f},
      {22, "0", &basin_peak_rate_factor, 1.0f},
      {23, "0", &basin_sed_capacity_coef, 0.0001f},
      {24, "0", &basin_sed_capacity_exp, 1.0f},
      {26, "0", &basin_rain_no3_conc, 1.0f},
      {27, "0", &basin_humus_min_rate, 0.0003f},
      {28, "0", &basin_n_uptake_dist, 20.0f},
      {29, "-1", &basin_p_uptake_dist, 20.0f},
      {30, "0.0000005", &basin_no3_perc_coef, 0.0000005f},  // tested against 0: stays
      {31, "0", &basin_p_perc_coef, 10.0f},
      {32, "0", &basin_p_soil_partition, 175.0f},
      {33, "0", &basin_p_availability_index, 0.4f},
      {34, "0", &basin_residue_decomp_coef, 0.05f},
      {36, "0", &basin_pest_perc_coef, 0.5f},
      {48, "0", &basin_bact_soil_partition, 75.0f},
      {49, "0", &basin_bact_temp_theta, 1.07f},
      {61, "0", &basin_muskingum_x, 0.2f},
      {65, "0", &basin_trans_loss_deep_fraction, 0.0f},
      {66, "0", &basin_reach_evap_coef, 0.6f},
      {69, "0", &basin_cn_coef_default, 1.0f},
      {70, "0", &basin_denit_rate_coef, 1.4f},
      {71, "0", &basin_denit_sw_threshold, 1.1f},
      {72, "0.000001", &basin_manure_bact_factor, 0.15f},  // tested against 1e-6
      {72, "0.000002", &basin_manure_bact_factor, 0.000002f},
      {73, "0", &basin_bact_perc_coef, 10.0f},
      {74, "-2", &basin_bactlp_min_daily_loss, 0.0f},
      {75, "-2", &basin_bactp_min_daily_loss, 0.0f},
      {81, "0.0000005", &basin_impervious_depth_mm, 6000.0f},  // tested against 1e-6
      {85, "0", &basin_frozen_soil_coef, 0.000862f},
      {86, "-1", &basin_lat_threshold, -1.0f},
      {86, "0", &basin_lat_threshold, 0.0f},
      {87, "0", &basin_retention_cap_factor, 1.0f},
      {88, "0", &basin_n_fix_coef, 0.5f},
      {89, "0", &basin_n_fix_max_kg_ha, 20.0f},
      {90, "0.000001", &basin_anion_excl_default, 0.2f},
      {91, "0.000001", &basin_rte_default_1, 0.0f},
      {92, "0.5", &basin_rte_default_2, 0.5f},
      {94, "0", &basin_rain_no3_conc_min, 0.2f},
      {99, "0.000001", &basin_min_residue_decay, 0.01f},
      {101, "0", &basin_residue_cover_coef, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " holding " + c.text);
    // The trailing remark imitates the example file's layout and checks that the read stops after
    // the value.
    read_basin({{c.line, std::string(c.text) + "   | value under test"}});
    EXPECT_FLOAT_EQ(*c.value, c.expected);
  }
}

TEST_F(BasinParameterFile, IntegerLinesAndTheirLimits) {
  struct Case {
    int line;
    const char* text;
    int32_t* value;
    int32_t expected;
  };
  const Case cases[] = {
      {100, "-3", &basin_cfactor_method, 0},
      {100, "1", &basin_cfactor_method, 1},
      {56, "   1 | flag in columns 1-4", &basin_halfhour_rain_fixed_flag, 1},
      {56, "  12", &basin_halfhour_rain_fixed_flag, 12},
      {56, "    1 | columns 1-4 blank", &basin_halfhour_rain_fixed_flag, 0},
      {56, "", &basin_halfhour_rain_fixed_flag, 0},
      {103, "1", &carbon_model_flag, 1},
      {67, "0", &basin_routed_pest, 0},
      {67, "3", &basin_routed_pest, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " holding '" + c.text + "'");
    read_basin({{c.line, c.text}});
    EXPECT_EQ(*c.value, c.expected);
  }
}

// The defaults 0.75 and 0.25 come in only when neither weight is above 0. With 0 and 0.3 the zero
// is kept, since replacing it alone would give 0.75 and 0.3, a pair the user never asked for.
TEST_F(BasinParameterFile, MuskingumWeightsAreReplacedOnlyTogether) {
  struct Case {
    const char* bankfull;
    const char* low_flow;
    float expected_bankfull;
    float expected_low_flow;
  };
  const Case cases[] = {
      {"0", "0", 0.75f, 0.25f},
      {"-1", "0", 0.75f, 0.25f},
      {"0", "0.3", 0.0f, 0.3f},
      {"0.5", "0.5", 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("weights ") + c.bankfull + " and " + c.low_flow);
    read_basin({{59, c.bankfull}, {60, c.low_flow}});
    EXPECT_FLOAT_EQ(basin_msk_k_weight_bankfull, c.expected_bankfull);
    EXPECT_FLOAT_EQ(basin_msk_k_weight_low_flow, c.expected_low_flow);
  }
}

TEST_F(BasinParameterFile, FileEndingAfterLine72LeavesTheOptionalBlockAtItsDefaults) {
  // A full reading first, with values the short file must not inherit.
  read_basin({{86, "12.5"}, {103, "1"}, {81, "1500"}, {100, "2"}});
  // These two assertions make sure the first read really changed the globals; otherwise the
  // defaults checked after the short read could pass without being set.
  ASSERT_EQ(carbon_model_flag, 1);
  ASSERT_FLOAT_EQ(basin_lat_threshold, 12.5f);

  read_basin({}, 72);
  EXPECT_FLOAT_EQ(basin_bact_perc_coef, 10.0f);
  EXPECT_FLOAT_EQ(basin_bactlp_min_daily_loss, 0.0f);
  EXPECT_FLOAT_EQ(basin_bactlp_stream_die_off, 0.0f);
  EXPECT_FLOAT_EQ(basin_uh_time_base_adj_h, 0.0f);
  EXPECT_FLOAT_EQ(basin_impervious_depth_mm, 6000.0f);
  EXPECT_FLOAT_EQ(basin_frozen_soil_coef, 0.000862f);
  // The default for a missing line is -1, unlike an entry of 0, which stays 0. Setting 0 here
  // would make the two cases look alike.
  EXPECT_FLOAT_EQ(basin_lat_threshold, -1.0f);
  EXPECT_FLOAT_EQ(basin_retention_cap_factor, 1.0f);
  EXPECT_FLOAT_EQ(basin_n_fix_coef, 0.5f);
  EXPECT_FLOAT_EQ(basin_n_fix_max_kg_ha, 20.0f);
  EXPECT_FLOAT_EQ(basin_anion_excl_default, 0.2f);
  EXPECT_FLOAT_EQ(basin_rte_default_1, 0.0f);
  EXPECT_FLOAT_EQ(basin_rain_no3_conc_min, 0.2f);
  EXPECT_FLOAT_EQ(basin_min_residue_decay, 0.01f);
  EXPECT_EQ(basin_cfactor_method, 0);
  EXPECT_FLOAT_EQ(basin_residue_cover_coef, 0.3f);
  EXPECT_FLOAT_EQ(basin_reach_low_flow_limit, 0.0f);
  EXPECT_EQ(carbon_model_flag, 0);
  // The required part is read as usual and the derived values formed.
  EXPECT_FLOAT_EQ(basin_manure_bact_factor, 0.15f);
  EXPECT_FLOAT_EQ(basin_water_uptake_norm, 1.0f - std::exp(-10.0f));
}

TEST_F(BasinParameterFile, FileEndingInsideTheOptionalBlockKeepsWhatWasRead) {
  read_basin({{81, "1500"}, {86, "0.7"}}, 86);
  EXPECT_FLOAT_EQ(basin_impervious_depth_mm, 1500.0f);
  EXPECT_FLOAT_EQ(basin_lat_threshold, 0.7f);
  EXPECT_FLOAT_EQ(basin_retention_cap_factor, 1.0f);  // line 87 not reached: default
  EXPECT_EQ(carbon_model_flag, 0);
}

TEST_F(BasinParameterFile, UnusedOptionalLinesMayHoldAnything) {
  // Lines 78-79, 82-84, 93 and 95-98 are read and not used.
  read_basin({{78, "n/a"}, {82, "none"}, {93, "-"}, {97, "x"}, {85, "0.0005"}, {99, "0.02"}});
  EXPECT_FLOAT_EQ(basin_frozen_soil_coef, 0.0005f);
  EXPECT_FLOAT_EQ(basin_min_residue_decay, 0.02f);
}

TEST_F(BasinParameterFile, CompensationFactorsGoToEveryHru) {
  read_basin({{13, "0.0"}, {14, "0.7"}});
  // HRU numbers start at 1, and the whole array up to max_hrus is filled, not just the HRUs in
  // use.
  for (int32_t j = 1; j <= max_hrus; ++j) {
    EXPECT_FLOAT_EQ(hru_soil_evap_comp(j), 0.0f) << "HRU " << j;
    EXPECT_FLOAT_EQ(hru_plant_uptake_comp(j), 0.7f) << "HRU " << j;
  }
}

TEST_F(BasinParameterFile, FileNamesAreLowerCasedAndLeftAdjusted) {
  read_basin({{11, "3"}, {12, "  Daily.PET   | PET file"}, {64, " Watershed.WQ| wq file"}});
  // view keeps the trailing blanks of the fixed-length text, so "daily.pet" is compared with four
  // blanks after it.
  EXPECT_EQ(pet_file_name.view(), "daily.pet    ");
  EXPECT_EQ(basin_wq_file_name.view(), "watershed.wq ");
  // The file on disk is "watershed.wq", so where file names are case-sensitive the open succeeds
  // only with the lower-cased, left-adjusted name.
  EXPECT_TRUE(watershed_wq_file.is_open());
}

TEST_F(BasinParameterFile, BlankWaterQualityFileNameOpensNothing) {
  read_basin({{64, "             | no water-quality file"}});
  EXPECT_TRUE(basin_wq_file_name.is_blank());
  // read_basin still writes "watershed.wq", so the file stays closed because of the blank name and
  // not because it is absent.
  EXPECT_FALSE(watershed_wq_file.is_open());
}

// For a half-cover fraction of 0.5 the conditions are c1 - 0.5 * c2 = ln 0.5 and c1 - 0.95 * c2 =
// ln 0.05, giving c2 = 5.117 and c1 = 1.865. A fraction of 0.95 would put both points at the same
// x and leave no solution, hence the input error for it.
TEST_F(BasinParameterFile, SnowCoverCurvePassesThroughHalfAndNearFullCover) {
  for (const float half : {0.5f, 0.3f, 0.8f}) {
    SCOPED_TRACE("half-cover fraction " + std::to_string(half));
    read_basin({{10, std::to_string(half)}});
    EXPECT_NEAR(snow_cover(half), 0.5f, 1e-5f);
    EXPECT_NEAR(snow_cover(0.95f), 0.95f, 1e-5f);
  }
  // A fraction of 0 takes the default 0.5.
  read_basin({{10, "0"}});
  EXPECT_FLOAT_EQ(basin_snow_half_cover_frac, 0.5f);
  EXPECT_NEAR(snow_cover(0.5f), 0.5f, 1e-5f);
}

TEST_F(BasinParameterFile, UnusableInputNamesTheFileAndTheLine) {
  struct Case {
    const char* what;
    std::map<int, std::string> lines;
    std::size_t count;
    const char* file;
    int32_t line;  // 0: not checked
  };
  const Case cases[] = {
      {"file ends in the required part", {}, 50, "basin.bsn", 0},
      {"title lines missing", {}, 2, "basin.bsn", 0},
      {"unreadable required value", {{20, "four"}}, 103, "basin.bsn", 20},
      {"real in an integer line", {{19, "1.0"}}, 103, "basin.bsn", 19},
      {"unreadable half-hour flag", {{56, "on  "}}, 103, "basin.bsn", 56},
      {"unreadable optional value", {{81, "deep"}}, 103, "basin.bsn", 81},
      {"unreadable carbon flag", {{103, "yes"}}, 103, "basin.bsn", 103},
      {"half-cover fraction 0.95", {{10, "0.95"}}, 103, "basin.bsn", 10},
      {"PET method 4", {{11, "4"}}, 103, "basin.bsn", 11},
      {"PET from a file without a file", {{11, "3"}}, 103, "basin.bsn", 12},
      {"routing option 4", {{18, "4"}}, 103, "basin.bsn", 18},
      {"channel routing method 2", {{58, "2"}}, 103, "basin.bsn", 58},
      {"curve-number method 3", {{68, "3"}}, 103, "basin.bsn", 68},
      {"in-stream water-quality method 3", {{63, "3"}}, 103, "basin.bsn", 63},
      {"Muskingum weights adding up to below 0", {{59, "0.6"}, {60, "-1"}}, 103, "basin.bsn", 60},
      {"Muskingum weights adding up to 0", {{59, "0.5"}, {60, "-0.5"}}, 103, "basin.bsn", 60},
      // A weight given beside a positive one keeps its value: not a negative one.
      {"negative low-flow weight beside a bankfull weight",
       {{59, "0.6"}, {60, "-0.1"}},
       103,
       "basin.bsn",
       60},
      {"negative bankfull weight beside a low-flow weight",
       {{59, "-0.2"}, {60, "0.3"}},
       103,
       "basin.bsn",
       59},
      {"routed pesticide above the database", {{67, "4"}}, 103, "basin.bsn", 67},
      {"negative routed pesticide", {{67, "-1"}}, 103, "basin.bsn", 67},
      {"water-quality file that does not exist", {{64, "missing.wq"}}, 103, "missing.wq", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      read_basin(c.lines, c.count);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no input error";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), c.file);
      // An error about a file that ends early or cannot be opened has no definite line to compare,
      // so those cases give 0.
      if (c.line != 0) {
        EXPECT_EQ(e.line(), c.line);
      }
    }
  }
}

TEST_F(BasinParameterFile, HalfCoverErrorGivesTheValue) {
  try {
    read_basin({{10, "0.95   | fraction at 50 % cover"}});
    FAIL() << "no input error";
  } catch (const InputError& e) {
    // The value is the number alone, without the remark that follows it on the line.
    EXPECT_EQ(e.value(), "0.95");
  }
}

// The shift goes unnoticed by the reader because the values still parse and the file may end
// inside the optional block. A reader that took strictly one line per value would give different
// results for such files.
TEST_F(BasinParameterFile, LineSpanningReadTakesTheValueOfTheNextLine) {
  // A blank line in place of a value: the free-form read goes on into the
  // next line, so every later value moves up by one line and the last read
  // meets the end of the file.
  read_basin({{101, ""}, {102, "0.02"}, {103, "1"}});
  EXPECT_FLOAT_EQ(basin_residue_cover_coef, 0.02f);   // the value of line 102
  EXPECT_FLOAT_EQ(basin_reach_low_flow_limit, 1.0f);  // the value of line 103
  EXPECT_EQ(carbon_model_flag, 0);                    // not reached
}

}  // namespace
}  // namespace molv
