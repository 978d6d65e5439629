// The septic file: the example systems, the table of defaults (values of
// 0, negative values, values not given), files that end early, required
// title lines and unconvertible values.
#include "input/septic_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "common/record_references.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

// The named values of the file by line, with their defaults.
struct SepticValue {
  int line;
  // Points to the state array itself, not to a copy, so the same table shows the current values
  // after each read. The array is indexed by HRU.
  Array<float, 1>* array;
  float default_value;
};
const std::vector<SepticValue>& septic_values() {
  static const std::vector<SepticValue> v = {{4, &sep_biozone_depth_mm, 600.0f},
                                             {5, &sep_biozone_thickness_mm, 20.0f},
                                             {7, &sep_effluent_nutrient_factor, 1000.0f},
                                             {8, &sep_bact_decay_coef, 108.0f},
                                             {9, &sep_biomass_growth_coef, 0.42f},
                                             {10, &sep_clog_coef, 30.0f},
                                             {11, &sep_clog_exponent, 0.7f},
                                             {13, &sep_bod_biomass_coef, 0.1f},
                                             {14, &sep_mort_coef, 0.29f},
                                             {15, &sep_resp_coef, 0.18f},
                                             {16, &sep_slough_coef, 4.0e-4f},
                                             {18, &sep_nitrification_coef, 1.0f},
                                             {19, &sep_denitrification_coef, 0.05f}};
  return v;
}

class SepticFile : public molv::testing::ScratchDirectory {
 protected:
  static constexpr int32_t hru = 6;

  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    run_initialisation_sequence();
    cur_hru = hru;
    // The septic database read before: records 1, 2 and 4, its type 3 left
    // out.
    max_septic_db = 4;
    begin_database_records(RecordDatabase::septic, max_septic_db, "septic.db");
    // Record 3 lies within the limit of 4 but is not marked, so a check of the range alone would
    // wrongly accept it.
    for (const int32_t k : {1, 2, 4}) mark_database_record(RecordDatabase::septic, k, 0);
  }
  void TearDown() override {
    // The size of the database is global and would outlive this test, so it goes back to 0 for the
    // tests that follow.
    max_septic_db = 0;
    close_all_file_units();
    ScratchDirectory::TearDown();
  }
  void read(const std::vector<std::string>& lines) {
    std::string text;
    // Each entry gets its own line break, so n strings make a file of n lines and an empty vector
    // makes an empty file.
    for (const std::string& l : lines) text += l + "\n";
    write_file("home.sep", text);
    septic_file.open("home.sep");
    read_septic_file();
  }
  // A complete file of septic record 1 whose line n (4 to 19) holds
  // `value(n)`.
  template <class F>
  static std::vector<std::string> file_with(F value) {
    std::vector<std::string> lines = {"Septic systems", "one value per line", "1"};
    for (int n = 4; n <= 19; ++n) lines.push_back(value(n));
    return lines;
  }
};

TEST_F(SepticFile, ExampleSystems) {
  septic_file.open(std::string(MOLV_SOURCE_DIR) + "/examples/hru7.septic");
  read_septic_file();
  EXPECT_FLOAT_EQ(sep_biozone_depth_mm(hru), 600.0f);
  EXPECT_FLOAT_EQ(sep_biozone_thickness_mm(hru), 50.0f);
  EXPECT_FLOAT_EQ(sep_effluent_nutrient_factor(hru), 1000.0f);
  EXPECT_FLOAT_EQ(sep_bact_decay_coef(hru), 100.0f);
  EXPECT_FLOAT_EQ(sep_biomass_growth_coef(hru), 0.45f);
  EXPECT_FLOAT_EQ(sep_clog_coef(hru), 25.0f);
  EXPECT_FLOAT_EQ(sep_clog_exponent(hru), 0.7f);
  EXPECT_FLOAT_EQ(sep_bod_biomass_coef(hru), 0.1f);
  EXPECT_FLOAT_EQ(sep_mort_coef(hru), 0.3f);
  EXPECT_FLOAT_EQ(sep_resp_coef(hru), 0.16f);
  EXPECT_FLOAT_EQ(sep_slough_coef(hru), 0.0005f);
  EXPECT_FLOAT_EQ(sep_nitrification_coef(hru), 1.2f);
  EXPECT_FLOAT_EQ(sep_denitrification_coef(hru), 0.06f);
  EXPECT_EQ(sep_biozone_depth_mm(hru - 1), 0.0f);  // other HRUs keep no septic system
  EXPECT_FALSE(septic_file.is_open());
}

TEST_F(SepticFile, DefaultsForValuesOfZeroNegativeOrNotGiven) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool all_defaults;
  };
  // 1e-6 counts as not given although it is positive, while the 0.0005 of the example file is
  // kept. The last case is the counter-check: 2.0 is none of the defaults, so a reader that put in
  // defaults regardless would fail it.
  const Case cases[] = {
      {"titles and record only", {"Septic systems", "one value per line", "1"}, true},
      {"every value 0", file_with([](int) { return std::string("0.0"); }), true},
      {"every value negative", file_with([](int) { return std::string("-3.5"); }), true},
      {"every value 1e-6", file_with([](int) { return std::string("1e-6"); }), true},
      {"every value 2", file_with([](int) { return std::string("2.0"); }), false},
  };
  for (const Case& c : cases) {
    run_initialisation_sequence();
    read(c.lines);
    for (const SepticValue& v : septic_values())
      EXPECT_FLOAT_EQ((*v.array)(hru), c.all_defaults ? v.default_value : 2.0f)
          << c.what << ", line " << v.line;
  }
}

TEST_F(SepticFile, FileEndingAtEachLineKeepsWhatItGave) {
  // A file with 7.0 on every value line, cut after line n: the values of
  // lines up to n are 7, the later ones take their defaults.
  for (int n = 3; n <= 19; ++n) {
    std::vector<std::string> lines = file_with([](int) { return std::string("7.0"); });
    lines.resize(static_cast<std::size_t>(n));
    read(lines);
    for (const SepticValue& v : septic_values())
      EXPECT_FLOAT_EQ((*v.array)(hru), v.line <= n ? 7.0f : v.default_value)
          << "file of " << n << " lines, line " << v.line;
  }
}

TEST_F(SepticFile, BiozoneFromDepthAndThickness) {
  // Depth 450 and thickness 0: the biozone lies 450 to 470 mm. A second
  // reading of another file starts afresh from 0 and its defaults.
  read(file_with([](int n) { return n == 4 ? std::string("450.0") : std::string("0"); }));
  EXPECT_FLOAT_EQ(sep_biozone_depth_mm(hru), 450.0f);
  EXPECT_FLOAT_EQ(sep_biozone_thickness_mm(hru), 20.0f);
  // No initialisation runs between the two readings, so the reader itself must drop the 450 of the
  // first: a depth of 0.0 has to give 600 again.
  read({"Septic systems", "one value per line", "1", "0.0", "35.0"});
  EXPECT_FLOAT_EQ(sep_biozone_depth_mm(hru), 600.0f);
  EXPECT_FLOAT_EQ(sep_biozone_thickness_mm(hru), 35.0f);
}

TEST_F(SepticFile, SepticRecordOfTheSystemsIsARecordOfTheDatabase) {
  struct Case {
    const char* record;  // line 3; nullptr: the file ends after its titles
    int32_t expected;    // 0: an input error naming line 3
  };
  // Type 3, within the table, is a record the database leaves out.
  const Case cases[] = {{"1", 1}, {"4", 4}, {"2.0", 2}, {"0", 0},    {"-1", 0},
                        {"5", 0}, {"3", 0}, {"x", 0},   {nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record == nullptr ? "no record" : c.record);
    std::vector<std::string> lines = {"Septic systems", "one value per line"};
    if (c.record != nullptr) lines.push_back(c.record);
    // Cleared first, as an id stored by an earlier case could otherwise pass for the result of
    // this one.
    hru_septic_db_id(hru) = 0;
    if (c.expected > 0) {
      read(lines);
      EXPECT_EQ(hru_septic_db_id(hru), c.expected);
      continue;
    }
    try {
      read(lines);
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "home.sep");
      EXPECT_EQ(e.line(), 3);
    }
    // A read that threw may leave the unit open, and the next case opens the same one.
    septic_file.close();
  }
}

TEST_F(SepticFile, MissingTitleLinesAreAnInputError) {
  // The files have no line and one line. Two titles without a record are the last case of the test
  // above. Here the check covers the file name but not the line number.
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{}, std::vector<std::string>{"Septic systems"}}) {
    try {
      read(lines);
      ADD_FAILURE() << "a file of " << lines.size() << " lines";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "home.sep");
    }
  }
}

TEST_F(SepticFile, UnconvertibleValueTakesItsDefaultAndIsReported) {
  input_std_file.open("input.std");
  read(file_with([](int n) { return n == 5 ? std::string("thick") : std::string("3.0"); }));
  // Closed before it is read back, so that text still in a buffer reaches the file.
  input_std_file.close();
  EXPECT_FLOAT_EQ(sep_biozone_depth_mm(hru), 3.0f);
  EXPECT_FLOAT_EQ(sep_biozone_thickness_mm(hru), 20.0f);
  EXPECT_FLOAT_EQ(sep_effluent_nutrient_factor(hru), 3.0f);  // reading goes on
  EXPECT_FLOAT_EQ(sep_denitrification_coef(hru), 3.0f);
  const std::string report = read_file("input.std");
  // Three separate searches: the report must name the file, the line and the text found there, but
  // its wording around them is left free.
  EXPECT_NE(report.find("home.sep"), std::string::npos) << report;
  EXPECT_NE(report.find("line 5"), std::string::npos) << report;
  EXPECT_NE(report.find("thick"), std::string::npos) << report;
}

}  // namespace
