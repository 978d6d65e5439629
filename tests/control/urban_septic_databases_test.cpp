#include "control/urban_septic_databases.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "state/model_state.hpp"
#include "tests/database_fixture.hpp"

using namespace molv;

namespace {

using UrbanDatabase = molv::testing::DatabaseTest;

class SepticDatabase : public molv::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    septic_db_file_name = "septic.db";
  }
};

// The input error that `read` raises.
template <class Reader>
InputError error_of(Reader read) {
  try {
    read();
  } catch (const InputError& e) {
    return e;
  }
  ADD_FAILURE() << "no input error";
  return InputError("", 0, "", "");
}

// Urban record lines: id, code and description, impervious fractions in
// columns 65-80; then the build-up and wash-off values.
const std::string rlow_first =
    "  1 RLOW Residential, low density                                  1.200   0.000\n";
const std::string rmed_first =
    "  2 RMED Residential, medium density                               0.500   0.300\n";
const std::string example_second =
    "       0.100   0.180 225.000   0.750 550.000 220.000   7.200  98.0\n";

// Septic database: four title lines, then the example's conventional tank.
const std::string septic_titles = "title 1\ntitle 2\ntitle 3\ntitle 4\n";

}  // namespace

// Impervious fractions kept within 0.05 to 0.99; solids, half-maximum days and
// impervious curve number get their defaults when not given.
TEST_F(UrbanDatabase, LimitsAndDefaults) {
  write_file("urban.db", rlow_first + example_second + rmed_first + "\n" + "  0 END\n" +
                             "  2 LOST" + std::string(56, ' ') + "   0.900   0.900\n" +
                             example_second);
  ASSERT_TRUE(urban_db_file.open("urban.db"));
  read_urban_database();
  EXPECT_FALSE(urban_db_file.is_open());

  struct Case {
    int32_t id;
    float imperv, conn_imperv, curb, washoff, max_solids, half_days, n, p, no3, cn;
  };
  const Case cases[] = {
      // fractions 1.2 and 0 limited; line 2 as written
      {1, 0.99f, 0.05f, 0.1f, 0.18f, 225.0f, 0.75f, 550.0f, 220.0f, 7.2f, 98.0f},
      // fractions 0.5 and 0.3 kept; blank line 2: defaults and zeros
      {2, 0.5f, 0.3f, 0.0f, 0.0f, 1000.0f, 1.0f, 0.0f, 0.0f, 0.0f, 98.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(urban_db_imperv_frac(c.id), c.imperv) << c.id;
    EXPECT_FLOAT_EQ(urban_db_conn_imperv_frac(c.id), c.conn_imperv) << c.id;
    EXPECT_FLOAT_EQ(urban_db_curb_density(c.id), c.curb) << c.id;
    EXPECT_FLOAT_EQ(urban_db_washoff_coef(c.id), c.washoff) << c.id;
    EXPECT_FLOAT_EQ(urban_db_max_solids(c.id), c.max_solids) << c.id;
    EXPECT_FLOAT_EQ(urban_db_half_max_days(c.id), c.half_days) << c.id;
    EXPECT_FLOAT_EQ(urban_db_n_conc(c.id), c.n) << c.id;
    EXPECT_FLOAT_EQ(urban_db_p_conc(c.id), c.p) << c.id;
    EXPECT_FLOAT_EQ(urban_db_no3_conc(c.id), c.no3) << c.id;
    EXPECT_FLOAT_EQ(urban_db_impervious_cn(c.id), c.cn) << c.id;
  }
}

// Values the model gives a meaning: impervious fractions of 1 or more and of
// 0 or less are kept within 0.05 to 0.99, and the maximum solids, the days
// to half of them and the curve number take their defaults when 0 or less.
TEST_F(UrbanDatabase, FractionsOfOneOrMoreAndNegativeValues) {
  write_file("urban.db",
             "  2 RMED Residential                                               1.000  -0.100\n"
             "       1.000   0.180  -5.000  -0.750 550.000 220.000   7.200  -1.0\n");
  ASSERT_TRUE(urban_db_file.open("urban.db"));
  read_urban_database();
  EXPECT_FLOAT_EQ(urban_db_imperv_frac(2), 0.99f);
  EXPECT_FLOAT_EQ(urban_db_conn_imperv_frac(2), 0.05f);
  EXPECT_FLOAT_EQ(urban_db_curb_density(2), 1.0f);
  EXPECT_FLOAT_EQ(urban_db_max_solids(2), 1000.0f);
  EXPECT_FLOAT_EQ(urban_db_half_max_days(2), 1.0f);
  EXPECT_FLOAT_EQ(urban_db_impervious_cn(2), 98.0f);
}

// A record that the end of the file cuts short is not stored.
TEST_F(UrbanDatabase, IncompleteLastRecordIsDropped) {
  write_file("urban.db", rlow_first + example_second + rmed_first);
  ASSERT_TRUE(urban_db_file.open("urban.db"));
  read_urban_database();
  EXPECT_FLOAT_EQ(urban_db_curb_density(1), 0.1f);
  EXPECT_FLOAT_EQ(urban_db_imperv_frac(2), 0.0f);
}

TEST_F(UrbanDatabase, UnusableRecordsAreInputErrors) {
  struct Case {
    const char* what;
    std::string text;
    int32_t line;
    std::string value;
  };
  const Case cases[] = {
      // the example's commercial type: id 3 is outside the test tables (1 to 2)
      {"id above the table", example_lines("urban.db", 6), 5, "3"},
      {"negative id", " -1 RLOW" + rlow_first.substr(8) + example_second, 1, "-1"},
      {"fraction not a number",
       "  1 RLOW Residential, low density                                 0.1.00   0.000\n" +
           example_second,
       1, "0.1.00"},
      {"curve number not a number", rlow_first + example_second.substr(0, 60) + "  9B.0\n", 2,
       "9B.0"},
      // a negative curb length density has no meaning of its own
      {"negative curb density", rlow_first + "      -0.100" + example_second.substr(12), 2, "-0.1"},
  };
  for (const Case& c : cases) {
    clear_database_tables();
    write_file("urban.db", c.text);
    ASSERT_TRUE(urban_db_file.open("urban.db"));
    const InputError e = error_of(read_urban_database);
    EXPECT_EQ(e.file(), "urban.db") << c.what;
    EXPECT_EQ(e.line(), c.line) << c.what;
    EXPECT_EQ(molv::testing::trim_blanks(e.value()), c.value) << c.what;
    urban_db_file.close();
  }
}

// The example's conventional tank, stored without defaults.
TEST_F(SepticDatabase, ExampleRecord) {
  write_file("septic.db", example_lines("septic.db", 7));
  read_septic_database();
  EXPECT_FLOAT_EQ(septic_db_flow(1), 0.8f);
  EXPECT_FLOAT_EQ(septic_db_value3(1), 180.0f);
  EXPECT_FLOAT_EQ(septic_db_nh4_conc(1), 55.0f);
  EXPECT_FLOAT_EQ(septic_db_no3_conc(1), 0.5f);
  EXPECT_FLOAT_EQ(septic_db_no2_conc(1), 0.05f);
  EXPECT_FLOAT_EQ(septic_db_orgn_conc(1), 18.0f);
  EXPECT_FLOAT_EQ(septic_db_minp_conc(1), 7.5f);
  EXPECT_FLOAT_EQ(septic_db_orgp_conc(1), 2.5f);
}

// No database named, no records, an id of 0, a record cut short: nothing
// stored and no error.
TEST_F(SepticDatabase, FilesWithoutRecords) {
  struct Case {
    const char* what;
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"blank name", "             ", ""},
      {"exactly four title lines", "septic.db", septic_titles},
      {"id 0 ends the records", "septic.db",
       septic_titles + "  0\n" + example_lines("septic.db", 7)},
      {"record cut short", "septic.db",
       septic_titles + "  1 CONV\n       0.800   0.000 180.000  70.000  55.000\n"},
  };
  for (const Case& c : cases) {
    septic_db_flow(1) = -9.0f;  // a value no reading should touch
    septic_db_file_name = c.name;
    write_file("septic.db", c.text);
    read_septic_database();
    EXPECT_FLOAT_EQ(septic_db_flow(1), -9.0f) << c.what;
  }
}

TEST_F(SepticDatabase, UnusableFilesAreInputErrors) {
  struct Case {
    const char* what;
    const char* name;
    std::string text;
    int32_t line;
    std::string value;
  };
  const Case cases[] = {
      {"fewer than four title lines", "septic.db", "title 1\ntitle 2\ntitle 3\n", 0, ""},
      {"missing file", "septic2.db", "", 0, ""},
      // the example's sand filter: id 2 is outside the test table (1 record)
      {"id above the table", "septic.db", example_lines("septic.db", 10), 8, "2"},
      {"concentration not a number", "septic.db",
       septic_titles + "  1 CONV\n       0.800   0.000 180.000  70.000  55.OOO\n   2.500\n", 6,
       "55.OOO"},
  };
  for (const Case& c : cases) {
    septic_db_file_name = c.name;
    write_file("septic.db", c.text);
    const InputError e = error_of(read_septic_database);
    EXPECT_EQ(e.file(), c.name) << c.what;
    if (c.line > 0) {
      EXPECT_EQ(e.line(), c.line) << c.what;
      EXPECT_EQ(molv::testing::trim_blanks(e.value()), c.value) << c.what;
    }
  }
}
