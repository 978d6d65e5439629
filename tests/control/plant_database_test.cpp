#include "control/plant_database.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "common/record_references.hpp"
#include "state/model_state.hpp"
#include "tests/database_fixture.hpp"

using namespace molv;

namespace {

class PlantDatabase : public molv::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    basin_residue_decomp_coef = 0.05f;  // the basin file's default
  }

  // Reads `text` as the plant database, the way the set-up hands it over.
  void read(const std::string& text) {
    write_file("plants.db", text);
    ASSERT_TRUE(plant_db_file.open("plants.db"));
    read_plant_database();
  }

  // The input error that reading `text` raises, or that a management line
  // growing plant 1 raises then.
  InputError read_error(const std::string& text) {
    write_file("plants.db", text);
    EXPECT_TRUE(plant_db_file.open("plants.db"));
    try {
      read_plant_database();
      check_record_reference("hru1.mgmt", 34, RecordDatabase::plant, 1, "plant number");
    } catch (const InputError& e) {
      return e;
    }
    ADD_FAILURE() << "no input error";
    return InputError("", 0, "", "");
  }
};

// A growing plant whose every value is usable: lines 1 to 5 of a record.
const std::string corn_id_line = "   1 MAIZ  4\n";
const std::string corn_growth =
    "   39.0     0.5     5.5    0.15    0.06    0.52    0.93    0.72     2.4     1.9\n";
const std::string corn_nutrients =
    "   26.0     9.0  0.0145  0.0022   0.044  0.0165  0.0125  0.0062  0.0024  0.0018\n";
const std::string corn_stress =
    "   0.28    0.18  0.0065     4.0    0.76     0.0   660.0    44.0    0.05     0.0\n";
const std::string corn_canopy = "   0.000   0.000   0.000   0.650   0.000\n";
const std::string corn = corn_id_line + corn_growth + corn_nutrients + corn_stress + corn_canopy;

std::string corn_with_id(const std::string& id_line) {
  return id_line + corn_growth + corn_nutrients + corn_stress + corn_canopy;
}

}  // namespace

// The example's corn record: stored values and the derived curves, worked
// out by hand from y = x / (x + exp(c1 - c2 x)) through the two points.
TEST_F(PlantDatabase, GrowingPlantStoresValuesAndDerivesCurves) {
  read(corn);
  EXPECT_EQ(plant_db_code(1), "MAIZ");
  EXPECT_EQ(plant_db_type(1), 4);
  EXPECT_FLOAT_EQ(plant_db_rue(1), 39.0f);
  EXPECT_FLOAT_EQ(plant_db_harvest_index(1), 0.5f);
  EXPECT_FLOAT_EQ(plant_db_max_lai(1), 5.5f);
  EXPECT_FLOAT_EQ(plant_db_lai_decline_frac(1), 0.72f);
  EXPECT_FLOAT_EQ(plant_db_max_height(1), 2.4f);
  EXPECT_FLOAT_EQ(plant_db_max_root_depth_m(1), 1.9f);
  EXPECT_FLOAT_EQ(plant_db_opt_temp_c(1), 26.0f);
  EXPECT_FLOAT_EQ(plant_db_base_temp_c(1), 9.0f);
  EXPECT_FLOAT_EQ(plant_db_yield_n_fraction(1), 0.0145f);
  EXPECT_FLOAT_EQ(plant_db_yield_p_frac(1), 0.0022f);
  EXPECT_FLOAT_EQ(plant_db_n_frac(1, 1), 0.044f);
  EXPECT_FLOAT_EQ(plant_db_n_frac(2, 1), 0.0165f);
  EXPECT_FLOAT_EQ(plant_db_n_frac(3, 1), 0.0125f);
  EXPECT_FLOAT_EQ(plant_db_p_frac(1, 1), 0.0062f);
  EXPECT_FLOAT_EQ(plant_db_p_frac(3, 1), 0.0018f);
  EXPECT_FLOAT_EQ(plant_db_min_harvest_index(1), 0.28f);
  EXPECT_FLOAT_EQ(plant_db_max_conductance(1), 0.0065f);
  EXPECT_FLOAT_EQ(plant_db_residue_decomp(1), 0.05f);
  EXPECT_FLOAT_EQ(plant_db_light_extinction(1), 0.65f);

  // Leaf area through (0.15, 0.06) and (0.52, 0.93).
  EXPECT_NEAR(plant_db_lai_curve_c1(1), 2.514563f, 2e-4f);
  EXPECT_NEAR(plant_db_lai_curve_c2(1), 11.067652f, 1e-3f);
  // ln(0.18)
  EXPECT_NEAR(plant_db_ln_min_cfactor(1), -1.714798f, 1e-5f);
  // Nitrogen: y1 = 1 - 0.004 / 0.0315, y2 = 1 - 0.00001 / 0.0315 at x = 0.5, 1.
  EXPECT_NEAR(plant_db_n_curve_c1(1), 2.812763f, 2e-3f);
  EXPECT_NEAR(plant_db_n_curve_c2(1), 10.867603f, 4e-3f);
  // Phosphorus: y1 = 1 - 0.0006 / 0.0044, y2 = 1 - 0.00001 / 0.0044.
  EXPECT_NEAR(plant_db_p_curve_c1(1), 1.006552f, 2e-3f);
  EXPECT_NEAR(plant_db_p_curve_c2(1), 7.091051f, 4e-3f);
  // (1 - 0.76) / (4 - 1)
  EXPECT_NEAR(plant_db_conductance_decline(1), 0.08f, 1e-6f);
}

// Limits and defaults, one record per rule; the tree record's second line
// spans two file lines, and line 5 holds fields without a decimal point.
TEST_F(PlantDatabase, LimitsAndDefaults) {
  const std::string file =
      // id 1: maximum LAI 12, minimum cover factor 0, nitrogen 0.05 three
      // times, residue decomposition, light extinction and die-off 0
      "1 CORN 4\n"
      "39.0 0.5 12.0 0.15 0.06 0.52 0.93 0.72 2.4 1.9\n"
      "26.0 9.0 0.0145 0.0022 0.05 0.05 0.05 0.0062 0.0024 0.0018\n"
      "0.28 0.0 0.0065 4.0 0.76 0.0 660.0 44.0 0.0 0.0\n"
      "   0.000   0.000   0.000   0.000   0.000\n"
      // id 3: maximum LAI -1, cover factor 1.5, 9.9 years, 150 t/ha
      "3 TREE 7\n"
      "16.0 0.75 -1.0 0.05 0.06\n"
      "0.4 0.97 0.95 6.0 3.4\n"
      "28.0 8.0 0.0016 0.0002 0.0058 0.0022 0.0015 0.0007 0.0004 0.0003\n"
      "0.01 1.5 0.002 4.0 0.72 0.0 660.0 18.0 0.02 0.75\n"
      "     300   9.900 150.000   0.450     300\n";
  read(file);

  EXPECT_FLOAT_EQ(plant_db_max_lai(1), 10.0f);
  EXPECT_NEAR(plant_db_ln_min_cfactor(1), -6.907755f, 1e-5f);  // ln(0.001)
  EXPECT_FLOAT_EQ(plant_db_n_frac(1, 1), 0.05f);
  EXPECT_FLOAT_EQ(plant_db_n_frac(2, 1), 0.0499f);
  EXPECT_FLOAT_EQ(plant_db_n_frac(3, 1), 0.0375f);
  EXPECT_FLOAT_EQ(plant_db_residue_decomp(1), 0.05f);  // the basin value
  EXPECT_FLOAT_EQ(plant_db_light_extinction(1), 0.65f);
  EXPECT_FLOAT_EQ(plant_db_dormancy_dieoff_frac(1), 1.0f);
  EXPECT_EQ(plant_db_years_to_maturity(1), 0);

  EXPECT_EQ(plant_db_code(3), "TREE");
  EXPECT_FLOAT_EQ(plant_db_max_lai(3), 0.0f);
  EXPECT_FLOAT_EQ(plant_db_lai_decline_frac(3), 0.95f);  // read from the second file line
  EXPECT_FLOAT_EQ(plant_db_max_root_depth_m(3), 3.4f);
  EXPECT_FLOAT_EQ(plant_db_opt_temp_c(3), 28.0f);
  EXPECT_FLOAT_EQ(plant_db_ln_min_cfactor(3), 0.0f);  // ln(1)
  EXPECT_FLOAT_EQ(plant_db_residue_decomp(3), 0.02f);
  EXPECT_FLOAT_EQ(plant_db_min_lai(3), 0.75f);
  EXPECT_FLOAT_EQ(plant_db_leaf_fall_frac(3), 0.3f);  // "300": three implied decimals
  EXPECT_EQ(plant_db_years_to_maturity(3), 9);
  EXPECT_FLOAT_EQ(plant_db_max_tree_biomass_kg(3), 150000.0f);
  EXPECT_FLOAT_EQ(plant_db_light_extinction(3), 0.45f);
  EXPECT_FLOAT_EQ(plant_db_dormancy_dieoff_frac(3), 0.3f);

  // Ids without a record keep their initial values.
  EXPECT_TRUE(plant_db_code(2).is_blank());
  EXPECT_FLOAT_EQ(plant_db_rue(2), 0.0f);
}

// Values below the physical range that the model gives a meaning are taken
// with it, not refused: a negative cover factor is kept at 0.001, negative
// residue decomposition and light extinction coefficients take the basin's
// coefficient and 0.65, and a negative die-off fraction is the whole
// biomass.
TEST_F(PlantDatabase, NegativeValuesGivenAMeaningAreTaken) {
  read(corn_id_line + corn_growth + corn_nutrients +
       "0.28 -0.5 0.0065 4.0 0.76 0.0 660.0 44.0 -0.5 0.0\n"
       "   0.000   0.000   0.000  -1.000  -0.200\n");
  EXPECT_NEAR(plant_db_ln_min_cfactor(1), -6.907755f, 1e-5f);  // ln(0.001)
  EXPECT_FLOAT_EQ(plant_db_residue_decomp(1), 0.05f);          // the basin value
  EXPECT_FLOAT_EQ(plant_db_light_extinction(1), 0.65f);
  EXPECT_FLOAT_EQ(plant_db_dormancy_dieoff_frac(1), 1.0f);
}

// Open water and a land cover without growth: their values are stored, but
// no curve, cover factor or conductance decline is formed (nor checked: the
// zero points would have no curve).
TEST_F(PlantDatabase, NoDerivedValuesForOpenWaterOrWithoutGrowth) {
  const std::string no_growth_lines =
      "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
      "0.0 0.5 0.0 1.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
      "   0.000   0.000   0.000   0.000   0.000\n";
  read("4 WATR 6\n5.0 0.0 3.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n" + no_growth_lines +
       "5 BARE 6\n0.0 0.0 3.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n" + no_growth_lines);
  for (const int32_t id : {4, 5}) {
    EXPECT_FLOAT_EQ(plant_db_max_lai(id), 3.0f) << id;
    EXPECT_FLOAT_EQ(plant_db_max_conductance(id), 0.0f) << id;
    EXPECT_FLOAT_EQ(plant_db_light_extinction(id), 0.65f) << id;
    EXPECT_FLOAT_EQ(plant_db_lai_curve_c1(id), 0.0f) << id;
    EXPECT_FLOAT_EQ(plant_db_lai_curve_c2(id), 0.0f) << id;
    EXPECT_FLOAT_EQ(plant_db_ln_min_cfactor(id), 0.0f) << id;  // not ln(0.5)
    EXPECT_FLOAT_EQ(plant_db_n_curve_c1(id), 0.0f) << id;
    EXPECT_FLOAT_EQ(plant_db_p_curve_c2(id), 0.0f) << id;
    EXPECT_FLOAT_EQ(plant_db_conductance_decline(id), 0.0f) << id;
  }
  EXPECT_FLOAT_EQ(plant_db_rue(4), 5.0f);
  EXPECT_EQ(plant_db_code(5), "BARE");
}

// A later record with the same id wins; when it is open water it keeps the
// curves of the earlier record.
TEST_F(PlantDatabase, LaterRecordOfTheSameIdWins) {
  read(corn_with_id("2 SOYA 1\n") +
       "2 WATR 6\n5.0 0.0 3.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
       "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
       "0.0 0.5 0.0 1.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
       "   0.000   0.000   0.000   0.000   0.000\n");
  EXPECT_EQ(plant_db_code(2), "WATR");
  EXPECT_EQ(plant_db_type(2), 6);
  EXPECT_FLOAT_EQ(plant_db_rue(2), 5.0f);
  EXPECT_FLOAT_EQ(plant_db_n_frac(1, 2), 0.0f);
  EXPECT_NEAR(plant_db_lai_curve_c1(2), 2.514563f, 2e-4f);
  EXPECT_NEAR(plant_db_conductance_decline(2), 0.08f, 1e-6f);
}

// How the reading ends: an id of 0 or less, or the end of the file, which
// drops a record it cuts short; none of these is an error.
TEST_F(PlantDatabase, EndOfTheRecords) {
  struct Case {
    const char* what;
    std::string file;
    int32_t plants;  // records stored, ids 1 to `plants`
  };
  const Case cases[] = {
      {"sixth line an id of 0", corn + "0\n" + corn_with_id("2 SOYA 1\n"), 1},
      {"negative id", corn + corn_with_id("-2 SOYA 1\n") + corn_with_id("3 WHTW 5\n"), 1},
      {"end in the middle of the third record",
       corn + corn_with_id("2 SOYA 1\n") + "3 WHTW 5\n" + corn_growth + "26.0 9.0 0.0145\n", 2},
      {"end before line 5 of the second record",
       corn + "2 SOYA 1\n" + corn_growth + corn_nutrients + corn_stress, 1},
      {"empty file", "", 0},
  };
  for (const Case& c : cases) {
    clear_database_tables();
    read(c.file);
    for (int32_t id = 1; id <= plant_db_code.extent(1); ++id)
      EXPECT_EQ(plant_db_code(id).is_blank(), id > c.plants) << c.what << ", id " << id;
    EXPECT_FALSE(plant_db_file.is_open()) << c.what;
  }
}

TEST_F(PlantDatabase, NothingWhenNoDatabaseIsOpen) {
  plant_db_file.close();
  read_plant_database();
  EXPECT_TRUE(plant_db_code(1).is_blank());
}

// A blank fixed-column line 5 reads as zeros, so the defaults apply.
TEST_F(PlantDatabase, BlankFieldsAreZero) {
  read(corn_id_line + corn_growth + corn_nutrients + corn_stress + "\n");
  EXPECT_EQ(plant_db_code(1), "MAIZ");
  EXPECT_FLOAT_EQ(plant_db_leaf_fall_frac(1), 0.0f);
  EXPECT_FLOAT_EQ(plant_db_light_extinction(1), 0.65f);
  EXPECT_FLOAT_EQ(plant_db_dormancy_dieoff_frac(1), 1.0f);
}

// Input that cannot be used: the error names the file, the line and the value.
TEST_F(PlantDatabase, UnusableRecordsAreInputErrors) {
  struct Case {
    const char* what;
    std::string file;
    int32_t line;
    std::string value;
  };
  const std::string zero_canopy = "   0.000   0.000   0.000   0.650   0.000\n";
  const Case cases[] = {
      // ids outside the plant tables (1 to 6 in the test state)
      {"id above the table", corn + corn_with_id("7 PINE 7\n"), 6, "7"},
      // values that cannot be converted
      {"text in a real", corn_id_line + corn_growth + "26.0 9.0 0.0145 2x.0\n", 3, "2x.0"},
      {"real as the land-cover type", "1 MAIZ 4.5\n" + corn_growth, 1, "4.5"},
      {"text as the id", corn + "two SOYA 1\n", 6, "two"},
      {"bad fixed-column field",
       corn_id_line + corn_growth + corn_nutrients + corn_stress + "   0.000  1.0a00\n", 5,
       "1.0a00"},
      // leaf-area points through which no curve passes
      {"leaf-area points coincide",
       corn_id_line + "39.0 0.5 5.5 0.15 0.06 0.15 0.93 0.72 2.4 1.9\n" + corn_nutrients +
           corn_stress + corn_canopy,
       2, "0.15"},
      // a leaf-area fraction above 1 is no fraction
      {"leaf-area fraction above 1",
       corn_id_line + "39.0 0.5 5.5 0.15 0.06 0.52 1.2 0.72 2.4 1.9\n" + corn_nutrients +
           corn_stress + corn_canopy,
       2, "1.2"},
      // a curve reaches neither 0 nor 1 of the maximum leaf area
      {"leaf-area fraction of 1",
       corn_id_line + "39.0 0.5 5.5 0.15 0.06 0.52 1.0 0.72 2.4 1.9\n" + corn_nutrients +
           corn_stress + corn_canopy,
       2, "1"},
      {"leaf-area season fraction 0",
       corn_id_line + "39.0 0.5 5.5 0 0.06 0.52 0.93 0.72\n2.4 1.9\n" + corn_nutrients +
           corn_stress + corn_canopy,
       3, "0"},
      // nutrient fractions: N1 = N3 after the corrections, or increasing
      {"nitrogen fractions all 0",
       corn_id_line + corn_growth + "26.0 9.0 0.0145 0.0022 0 0 0 0.0062 0.0024 0.0018\n" +
           corn_stress + corn_canopy,
       3, "0 0 0"},
      {"nitrogen fractions increase",
       corn_id_line + corn_growth + "26.0 9.0 0.0145 0.0022 0.01 0.02 0.04 0.0062 0.0024 0.0018\n" +
           corn_stress + corn_canopy,
       3, "0.01 0.02 0.04"},
      {"phosphorus fractions all 0",
       corn_id_line + corn_growth + "26.0 9.0 0.0145 0.0022 0.044 0.0165 0.0125 0 0 0\n" +
           corn_stress + corn_canopy,
       3, "0 0 0"},
      // shares of the stand lost at dormancy outside 0 to 1
      {"leaf fall above 1",
       corn_id_line + corn_growth + corn_nutrients + corn_stress +
           "   1.200   0.000   0.000   0.650   0.000\n",
       5, "1.2"},
      {"negative leaf fall",
       corn_id_line + corn_growth + corn_nutrients + corn_stress +
           "  -0.100   0.000   0.000   0.650   0.000\n",
       5, "-0.1"},
      {"die-off above 1",
       corn_id_line + corn_growth + corn_nutrients + corn_stress +
           "   0.000   0.000   0.000   0.650   1.500\n",
       5, "1.5"},
      // the conductance point at a deficit of 1 kPa
      {"conductance point at 1 kPa",
       corn_id_line + corn_growth + corn_nutrients +
           "0.28 0.18 0.0065 1.0 0.76 0.0 660.0 44.0 0.05 0.0\n" + zero_canopy,
       4, "1"},
  };
  for (const Case& c : cases) {
    clear_database_tables();
    const InputError e = read_error(c.file);
    EXPECT_EQ(e.file(), "plants.db") << c.what;
    EXPECT_EQ(e.line(), c.line) << c.what;
    EXPECT_EQ(molv::testing::trim_blanks(e.value()), c.value) << c.what;
    plant_db_file.close();
  }
}

// A record whose values do not agree is refused only where a line grows
// the plant, naming that line; no line growing it leaves the refusal to a
// warning. Corn with its base temperature at its optimal (line 3), and
// soybean as read.
TEST_F(PlantDatabase, ARecordWhoseValuesDoNotAgreeIsRefusedWhereALineGrowsIt) {
  const std::string soybean =
      "   2 SOYA  1\n"
      "   24.0    0.32     3.2    0.15    0.04     0.5    0.94    0.62     0.9     1.6\n"
      "   25.0    10.0   0.064  0.0093   0.052  0.0245  0.0185  0.0072  0.0036  0.0027\n"
      "   0.01    0.19  0.0075     4.0    0.74     0.0   660.0    35.0    0.05     0.0\n"
      "   0.000   0.000   0.000   0.450   0.000\n";
  write_file("plants.db", corn_id_line + corn_growth +
                              "   26.0    26.0  0.0145  0.0022   0.044  0.0165  0.0125  0.0062  "
                              "0.0024  0.0018\n" +
                              corn_stress + corn_canopy + soybean);
  ASSERT_TRUE(plant_db_file.open("plants.db"));
  EXPECT_NO_THROW(read_plant_database());
  EXPECT_NO_THROW(check_record_reference("hru2.mgmt", 40, RecordDatabase::plant, 2, "plant"));
  const std::vector<InputError> unnamed =
      refusals_of_records_named_by_no_line(RecordDatabase::plant);
  ASSERT_EQ(unnamed.size(), 1u);
  EXPECT_EQ(unnamed[0].line(), 3);
  EXPECT_NE(unnamed[0].detail().find("(record 1, which no line of the input set names"),
            std::string::npos)
      << unnamed[0].detail();
  try {
    check_record_reference("hru1.mgmt", 34, RecordDatabase::plant, 1, "plant number");
    ADD_FAILURE() << "no input error";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "plants.db");
    EXPECT_EQ(e.line(), 3);
    EXPECT_EQ(e.value(), "26");
    EXPECT_NE(e.detail().find("must be below the optimal temperature of growth, deg C: 26 on "
                              "line 3 (record 1, named by \"hru1.mgmt\", line 34)"),
              std::string::npos)
        << e.detail();
  }
  EXPECT_TRUE(refusals_of_records_named_by_no_line(RecordDatabase::plant).empty());
}

// The emergence, half-maturity and maturity fractions of a nutrient are
// made to fall by at least 0.0001 from one to the next: a half-maturity
// fraction too close to the emergence one is set 0.0001 below it, a
// maturity fraction too close to the half-maturity one is cut to three
// quarters. A gap written as exactly 0.0001 is kept as written.
TEST_F(PlantDatabase, NutrientFractionsFallByAStepAtLeast) {
  struct Case {
    const char* what;
    const char* phosphorus;  // the three P fractions as written
    float p1, p2, p3;        // as stored
  };
  const Case cases[] = {
      {"gaps written as exactly one step", "0.0005 0.0004 0.0003", 0.0005f, 0.0004f, 0.0003f},
      {"well apart", "0.0062 0.0024 0.0018", 0.0062f, 0.0024f, 0.0018f},
      {"maturity too close", "0.0007 0.0004 0.00035", 0.0007f, 0.0004f, 0.0002625f},
      {"half maturity too close", "0.0007 0.00065 0.0003", 0.0007f, 0.0006f, 0.0003f},
  };
  for (const Case& c : cases) {
    clear_database_tables();
    read(corn_id_line + corn_growth + "26.0 9.0 0.0145 0.0022 0.044 0.0165 0.0125 " + c.phosphorus +
         "\n" + corn_stress + corn_canopy);
    EXPECT_FLOAT_EQ(plant_db_p_frac(1, 1), c.p1) << c.what;
    EXPECT_FLOAT_EQ(plant_db_p_frac(2, 1), c.p2) << c.what;
    EXPECT_FLOAT_EQ(plant_db_p_frac(3, 1), c.p3) << c.what;
    plant_db_file.close();
  }
}

// The example's six growing land covers derive without error; its open
// water record, id 18, lies outside the tables of the test state.
TEST_F(PlantDatabase, ExampleDatabase) {
  read(example_lines("plants.db", 30));
  const char* codes[] = {"MAIZ", "SOYA", "WHTW", "PGRS", "FDEC", "LAWN"};
  for (int32_t id = 1; id <= 6; ++id) {
    EXPECT_EQ(plant_db_code(id), codes[id - 1]);
    EXPECT_GT(plant_db_lai_curve_c2(id), 0.0f) << id;  // leaf area grows with the season
    EXPECT_GT(plant_db_n_curve_c2(id), 0.0f) << id;
    EXPECT_GT(plant_db_p_curve_c2(id), 0.0f) << id;
  }
  EXPECT_EQ(plant_db_type(5), 7);
  EXPECT_FLOAT_EQ(plant_db_leaf_fall_frac(5), 0.03f);
  EXPECT_EQ(plant_db_years_to_maturity(5), 30);
  EXPECT_FLOAT_EQ(plant_db_max_tree_biomass_kg(5), 180000.0f);
  EXPECT_FLOAT_EQ(plant_db_light_extinction(2), 0.45f);
  EXPECT_FLOAT_EQ(plant_db_dormancy_dieoff_frac(4), 0.1f);
  // The woodland's nutrient fractions reach the model as written: each
  // lies more than 0.0001 below the one before, so the reader cuts none of
  // them (a maturity fraction cut to three quarters would plant the stand
  // with a quarter less N or P).
  EXPECT_FLOAT_EQ(plant_db_n_frac(3, 5), 0.0030f);
  EXPECT_FLOAT_EQ(plant_db_p_frac(2, 5), 0.00041f);
  EXPECT_FLOAT_EQ(plant_db_p_frac(3, 5), 0.0003f);

  clear_database_tables();
  const InputError e = read_error(example_lines("plants.db", 100));
  EXPECT_EQ(e.line(), 31);
  EXPECT_EQ(e.value(), "18");
}
