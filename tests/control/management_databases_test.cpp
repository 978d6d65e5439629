/*
 * Checks how the tillage, pesticide and fertilizer database readers turn fixed-column text into
 * the global database tables, and which input they refuse. A test writes the text to a file, opens
 * it on the global unit its reader uses, calls the reader without arguments and then looks at the
 * tables or at the InputError raised. Settings such as the routed pesticide number have to be in
 * place before the read, because the reader derives values from them. Units and tables are shared
 * state, so the tests that loop over cases clear the tables before each one and close the unit
 * after a refused file.
 */
#include "control/management_databases.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "common/record_references.hpp"
#include "state/model_state.hpp"
#include "tests/database_fixture.hpp"
#include "tests/input_error_expectation.hpp"

using namespace molv;

namespace {

class ManagementDatabases : public molv::testing::DatabaseTest {
 protected:
  // Writes `text` as the database file and opens it on `unit`, the way the
  // set-up hands it over.
  void open_database(TextInput& unit, const std::string& name, const std::string& text) {
    write_file(name, text);
    // A failed ASSERT leaves only this helper, not the calling test, which would go on to read a
    // unit that is not open.
    ASSERT_TRUE(unit.open(name));
  }
};

// The input error that `read` raises.
template <class Reader>
InputError error_of(Reader read) {
  // Only InputError is caught; an exception of another type passes through and fails the test by
  // itself.
  try {
    read();
  } catch (const InputError& e) {
    // Returned by value, so the caller keeps a copy that outlives the exception object.
    return e;
  }
  ADD_FAILURE() << "no input error";
  return InputError("", 0, "", "");
}

}  // namespace

TEST_F(ManagementDatabases, TillageRecordsByIdUntilIdZero) {
  // Record 3 appears twice and record 2 stands below the id 0 line, so one file covers
  // overwriting, the end mark and fields without a decimal point: 550 reads as 0.550 and 75000 as
  // 75.000.
  open_database(till_db_file, "tillage.db",
                "   3    DISK               0.550          75.000  tandem disk\n"
                "   1    MOLDBRD            0.950         150.000  moldboard plough\n"
                "   3    DISK2                550           75000\n"  // later record wins
                "   0\n"
                "   2    CHISEL             0.600         150.000\n");  // after the end
  read_tillage_database();
  // The reader closes its unit itself once it reaches the end of the records.
  EXPECT_FALSE(till_db_file.is_open());
  EXPECT_EQ(till_db_names(1), "MOLDBRD");
  EXPECT_FLOAT_EQ(till_db_mix_efficiency(1), 0.95f);
  EXPECT_FLOAT_EQ(till_db_depth_mm(1), 150.0f);
  EXPECT_EQ(till_db_names(3), "DISK2");
  EXPECT_FLOAT_EQ(till_db_mix_efficiency(3), 0.55f);  // three implied decimals
  EXPECT_FLOAT_EQ(till_db_depth_mm(3), 75.0f);
  // Record 2 was never reached, so its name stays blank and its numbers stay 0.
  EXPECT_TRUE(till_db_names(2).is_blank());
  EXPECT_FLOAT_EQ(till_db_mix_efficiency(2), 0.0f);
}

// The example's pesticides and the decay factors exp(-0.693 / half-life).
TEST_F(ManagementDatabases, PesticideValuesAndDecayFactors) {
  // Must be set before the read: the solubility of the routed pesticide is picked up while the
  // database is read.
  basin_routed_pest = 3;
  open_database(pest_db_file, "pesticide.db",
                example_lines("pesticide.db", 1) +
                    "  2Zero foliage          200.0 0.40     0.0    10.0 0.75      1.000\n"
                    "  3Routed                 24.0 0.60    -1.0     0.0 0.75      0.500\n");
  read_pesticide_database();
  EXPECT_EQ(pest_db_names(1), "Atrazine");
  EXPECT_FLOAT_EQ(pest_db_koc(1), 100.0f);
  EXPECT_FLOAT_EQ(pest_db_washoff_frac(1), 0.45f);
  EXPECT_FLOAT_EQ(pest_db_foliage_half_life(1), 5.0f);
  EXPECT_FLOAT_EQ(pest_db_soil_half_life(1), 60.0f);
  EXPECT_FLOAT_EQ(pest_db_app_efficiency(1), 0.75f);
  EXPECT_FLOAT_EQ(pest_db_solubility(1), 33.0f);
  EXPECT_NEAR(pest_db_foliage_decay(1), 0.870576f, 1e-6f);  // exp(-0.1386)
  EXPECT_NEAR(pest_db_soil_decay(1), 0.988516f, 1e-6f);     // exp(-0.01155)

  // A half-life of 0 or less gives a factor of 0, without -0.693 being divided by it; a division
  // by -1 would give a factor of about 2, which is growth.
  EXPECT_FLOAT_EQ(pest_db_foliage_decay(2), 0.0f);       // half-life 0
  EXPECT_NEAR(pest_db_soil_decay(2), 0.933047f, 1e-6f);  // exp(-0.0693)
  EXPECT_FLOAT_EQ(pest_db_foliage_decay(3), 0.0f);       // negative half-life
  EXPECT_FLOAT_EQ(pest_db_soil_decay(3), 0.0f);

  // Record 3 is the routed one: its solubility of 0.500 times 1000 gives 500.
  EXPECT_FLOAT_EQ(routed_pest_solubility_x1000, 500.0f);
}

TEST_F(ManagementDatabases, RoutedPesticideNotInTheDatabaseKeepsZero) {
  basin_routed_pest = 2;
  // The file holds record 1 alone and no id 0 line, so the end of the file also has to end the
  // read without an error.
  open_database(pest_db_file, "pesticide.db", example_lines("pesticide.db", 1));
  read_pesticide_database();
  EXPECT_FLOAT_EQ(routed_pest_solubility_x1000, 0.0f);
  EXPECT_FLOAT_EQ(pest_db_solubility(1), 33.0f);
}

TEST_F(ManagementDatabases, FertilizerFieldsWithAndWithoutDecimalPoint) {
  open_database(fert_db_file, "fertilizer.db",
                example_lines("fertilizer.db", 3) +
                    "   2 MANURE       250       5      31   0.007   0.990 10000.0    1000000      "
                    "0.900\n");
  read_fertilizer_database();
  EXPECT_FLOAT_EQ(fert_db_min_n_frac(1), 0.82f);
  EXPECT_FLOAT_EQ(fert_db_nh4_frac(1), 1.0f);
  EXPECT_FLOAT_EQ(fert_db_min_n_frac(3), 0.11f);
  EXPECT_FLOAT_EQ(fert_db_min_p_frac(3), 0.227f);
  // The later record 2 replaces urea; fields without a decimal point.
  EXPECT_FLOAT_EQ(fert_db_min_n_frac(2), 0.25f);
  // The share fields imply three decimals: 5 reads as 0.005 and 31 as 0.031, while 0.007 with its
  // own point is taken as written.
  EXPECT_FLOAT_EQ(fert_db_min_p_frac(2), 0.005f);
  EXPECT_FLOAT_EQ(fert_db_org_n_frac(2), 0.031f);
  EXPECT_FLOAT_EQ(fert_db_org_p_frac(2), 0.007f);
  EXPECT_FLOAT_EQ(fert_db_nh4_frac(2), 0.99f);
  EXPECT_FLOAT_EQ(fert_db_bactp(2), 10000.0f);
  EXPECT_FLOAT_EQ(fert_db_bactlp(2), 1000000.0f);  // no implied decimals
  EXPECT_FLOAT_EQ(fert_db_bact_partition(2), 0.9f);
}

// An empty file, or none open, leaves every table at its initial values.
TEST_F(ManagementDatabases, EmptyOrMissingDatabases) {
  // Names a pesticide that the empty database cannot supply, so the routed solubility must stay 0
  // here too.
  basin_routed_pest = 1;
  open_database(till_db_file, "tillage.db", "");
  open_database(pest_db_file, "pesticide.db", "");
  read_tillage_database();
  read_pesticide_database();
  read_fertilizer_database();  // not open
  EXPECT_TRUE(till_db_names(1).is_blank());
  EXPECT_TRUE(pest_db_names(1).is_blank());
  EXPECT_FLOAT_EQ(routed_pest_solubility_x1000, 0.0f);
  EXPECT_FLOAT_EQ(fert_db_min_n_frac(1), 0.0f);
}

// Ids outside the tables (1 to 3 in the test state) and values that cannot
// be converted: the error names the file, the line and the value.
TEST_F(ManagementDatabases, UnusableLinesAreInputErrors) {
  struct Case {
    const char* what;
    TextInput* unit;
    const char* file;
    std::string text;
    // The readers take no arguments, so a plain function pointer is enough; each works on the
    // global unit that `unit` points to.
    void (*read)();
    int32_t line;
    std::string value;
  };
  const std::string tillage_line = "   1    MOLDBRD            0.950         150.000\n";
  const std::string pesticide_line = example_lines("pesticide.db", 1);
  const std::string fertilizer_line = example_lines("fertilizer.db", 1);
  const Case cases[] = {
      {"tillage id above the table", &till_db_file, "tillage.db",
       tillage_line + "   4    CHISEL             0.600         150.000\n", read_tillage_database,
       2, "4"},
      {"negative tillage id", &till_db_file, "tillage.db",
       "  -1    CHISEL             0.600         150.000\n", read_tillage_database, 1, "-1"},
      {"tillage depth not a number", &till_db_file, "tillage.db",
       tillage_line + "   2    CHISEL             0.600         15O.000\n", read_tillage_database,
       2, "15O.000"},
      {"pesticide id above the table", &pest_db_file, "pesticide.db",
       pesticide_line + "  9Metolachlor           200.0 0.40     5.0    90.0 0.75    488.000\n",
       read_pesticide_database, 2, "9"},
      {"pesticide half-life not a number", &pest_db_file, "pesticide.db",
       "  2Metolachlor           200.0 0.40     5.0    9o.0 0.75    488.000\n",
       read_pesticide_database, 1, "9o.0"},
      {"fertilizer id above the table", &fert_db_file, "fertilizer.db",
       fertilizer_line +
           "  12 UREA       0.460   0.000   0.000   0.000   1.000   0.000      0.000      0.000\n",
       read_fertilizer_database, 2, "12"},
      {"fertilizer id not a number", &fert_db_file, "fertilizer.db", "   x UREA       0.460\n",
       read_fertilizer_database, 1, "x"},
  };
  for (const Case& c : cases) {
    // Removes the records that earlier cases stored before they were refused.
    clear_database_tables();
    open_database(*c.unit, c.file, c.text);
    const InputError e = error_of(c.read);
    EXPECT_EQ(e.file(), c.file) << c.what;
    EXPECT_EQ(e.line(), c.line) << c.what;
    // The error may quote the whole fixed-width field, so the blanks around the value are trimmed
    // before comparing.
    EXPECT_EQ(molv::testing::trim_blanks(e.value()), c.value) << c.what;
    // The read ended in an exception, so the unit is closed here before a later case opens it
    // again.
    c.unit->close();
  }
}

// A line whose id is 0 ends the database whatever else it holds; a blank
// line reads as id 0.
TEST_F(ManagementDatabases, IdZeroEndsTheDatabaseWhateverFollowsOnItsLine) {
  // The words after the 0 stand where numbers belong, so the id has to be tested before the other
  // fields are converted; otherwise this line would be an input error.
  open_database(till_db_file, "tillage.db",
                "   1    MOLDBRD            0.950         150.000\n"
                "   0    end of the implements: no numbers here\n"
                "   2    CHISEL             0.600         150.000\n");
  read_tillage_database();
  EXPECT_FLOAT_EQ(till_db_mix_efficiency(1), 0.95f);
  EXPECT_TRUE(till_db_names(2).is_blank());

  open_database(fert_db_file, "fertilizer.db", "\n" + example_lines("fertilizer.db", 1));
  read_fertilizer_database();
  EXPECT_FLOAT_EQ(fert_db_min_n_frac(1), 0.0f);
}

// A fertilizer record whose shares are no fractions, or whose mineral and
// organic shares of N or of P make more than the whole fertilizer mass, is
// refused at its line with the value (or the sum); shares at the limits
// read.
TEST_F(ManagementDatabases, FertilizerSharesBeyondTheWholeMass) {
  struct Shares {
    // The defaults form a valid record: N and P shares add up to 0.4. A case overrides just the
    // fields it names, so the rest cannot cause the refusal.
    float min_n = 0.1f, min_p = 0.1f, org_n = 0.1f, org_p = 0.1f, nh4 = 0.5f, partition = 0.5f;
  };
  const auto record = [](const Shares& s) {
    char buf[120];
    // The widths follow the database's columns and the record takes 84 characters with its
    // newline, well within the buffer. Three decimals are printed, so a share given more finely
    // would be rounded before it is read.
    std::snprintf(buf, sizeof buf, "%4d %-8s%8.3f%8.3f%8.3f%8.3f%8.3f%8.3f%11.1f%11.3f\n", 2,
                  "TEST", static_cast<double>(s.min_n), static_cast<double>(s.min_p),
                  static_cast<double>(s.org_n), static_cast<double>(s.org_p),
                  static_cast<double>(s.nh4), 100.0, 1000.0, static_cast<double>(s.partition));
    return std::string(buf);
  };
  struct Case {
    const char* what;
    Shares shares;
    const char* value;  // empty: the record reads
  };
  // In the case of mineral and organic P of 1.1 the expected 0.1 is the default mineral N, not a
  // phosphorus share. Sums of exactly 1 must read in spite of rounding: 0.4 and 0.6 are both
  // stored as floats slightly above their decimal values, so a strict comparison of their sum in
  // double precision would refuse them.
  const Case cases[] = {
      {"mineral N above 1", {.min_n = 1.2f}, "1.2"},
      {"negative mineral P", {.min_p = -0.1f}, "-0.1"},
      {"organic N above 1", {.org_n = 1.5f}, "1.5"},
      {"negative organic P", {.org_p = -0.01f}, "-0.01"},
      {"ammonium share above 1", {.nh4 = 1.1f}, "1.1"},
      {"bacteria partition above 1", {.partition = 1.5f}, "1.5"},
      {"negative bacteria partition", {.partition = -0.5f}, "-0.5"},
      // The nitrogen and phosphorus shares together: refused where a line
      // applies the fertilizer, quoting the mineral N.
      {"mineral and organic N of 1.1", {.min_n = 0.6f, .org_n = 0.5f}, "0.6"},
      {"mineral and organic P of 1.1", {.min_p = 0.7f, .org_p = 0.4f}, "0.1"},
      {"mineral N and P of 1.1",
       {.min_n = 0.5f, .min_p = 0.6f, .org_n = 0.0f, .org_p = 0.0f},
       "0.5"},
      {"mineral N and P of 1", {.min_n = 0.4f, .min_p = 0.6f, .org_n = 0.0f, .org_p = 0.0f}, ""},
      {"all N, half of it organic",
       {.min_n = 0.5f, .min_p = 0.0f, .org_n = 0.5f, .org_p = 0.0f},
       ""},
      {"all P", {.min_n = 0.0f, .min_p = 0.227f, .org_n = 0.0f, .org_p = 0.773f}, ""},
      {"shares of 0 and 1",
       {.min_n = 1.0f, .min_p = 0.0f, .org_n = 0.0f, .org_p = 0.0f, .nh4 = 0.0f, .partition = 1.0f},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_database_tables();
    open_database(fert_db_file, "fertilizer.db",
                  example_lines("fertilizer.db", 1) + record(c.shares));
    // A management line applying fertilizer 2.
    const auto read_and_apply = [] {
      read_fertilizer_database();
      // Reading and applying run as one step, so a refusal may come from either. Both must name
      // the fertilizer database and its line, not the management file and line passed here.
      check_record_reference("hru1.mgmt", 33, RecordDatabase::fertilizer, 2, "fertilizer number");
    };
    if (c.value[0] == '\0') {
      EXPECT_NO_THROW(read_and_apply());
      // Confirms that the record was really stored, since a reader that skipped it would not throw
      // either.
      EXPECT_FLOAT_EQ(fert_db_min_n_frac(2), c.shares.min_n);
      continue;
    }
    EXPECT_TRUE(molv::testing::raises_input_error(read_and_apply, "fertilizer.db", 2, c.value));
    fert_db_file.close();
  }
}
