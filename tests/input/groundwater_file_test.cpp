// The groundwater file: the example aquifer, the defaults of deep storage,
// delay and nitrate half-life, the derived daily factors and the nitrate
// mass, a file that stops after its required lines, the bank revap
// coefficient of the subbasin, and unusable lines.
#include "input/groundwater_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

// Checks the groundwater reader by writing small files to disk and comparing the global model
// state afterwards with worked values. The helper here supplies a complete, valid set of lines in
// which entry i is file line i + 1. Tests replace an entry or cut the list short, join it to text
// and hand it to the fixture. The reader stores HRU values under cur_hru and the bank coefficient
// under cur_index, so both must be set before each reading.
std::vector<std::string> plain_groundwater_lines() {
  return {"Groundwater of a test HRU",
          "500.0",   // 2 shallow aquifer, mm
          "800.0",   // 3 deep aquifer, mm
          "31.0",    // 4 delay, days
          "0.048",   // 5 alpha
          "400.0",   // 6 return-flow threshold
          "0.02",    // 7 revap coefficient
          "600.0",   // 8 revap threshold
          "0.1",     // 9 deep percolation fraction
          "1.5",     // 10 water-table height
          "0.2",     // 11 specific yield
          "2.0",     // 12 nitrate, mg/L
          "0.05",    // 13 soluble P, mg/L
          "100.0"};  // 14 nitrate half-life, days
}

// Ends each line with a newline, the last one too, so a list cut to n entries gives a file of
// exactly n complete lines.
std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

class GroundwaterFile : public molv::testing::ScratchDirectory {
 protected:
  static constexpr int32_t hru = 4;
  static constexpr int32_t sub = 2;

  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    run_initialisation_sequence();
    // Set after the initialisation, which the table-driven test also reruns before choosing its
    // HRU and subbasin again.
    cur_hru = hru;
    cur_index = sub;
  }
  void TearDown() override {
    // A reading that throws leaves its unit open, so the units are closed here before the scratch
    // directory is torn down.
    close_all_file_units();
    ScratchDirectory::TearDown();
  }

  // The reader takes no arguments: it works on the global unit, which must already be open, and
  // closes it after a complete reading.
  void read(const std::string& name, const std::string& text) {
    write_file(name, text);
    groundwater_file.open(name);
    read_groundwater_file();
  }
};

TEST_F(GroundwaterFile, ExampleAquiferWithItsDerivedFactors) {
  read("sub1.gwat", read_file(std::string(MOLV_SOURCE_DIR) + "/examples/sub1.gwat"));
  EXPECT_FLOAT_EQ(gw_shallow_mm(hru), 900.0f);
  EXPECT_FLOAT_EQ(gw_deep_mm(hru), 1500.0f);
  EXPECT_FLOAT_EQ(gw_delay_days(hru), 35.0f);
  EXPECT_FLOAT_EQ(gw_alpha(hru), 0.04f);
  EXPECT_FLOAT_EQ(gw_return_flow_min_mm(hru), 600.0f);
  EXPECT_FLOAT_EQ(gw_revap_coef(hru), 0.04f);
  EXPECT_FLOAT_EQ(gw_revap_min_mm(hru), 800.0f);
  EXPECT_FLOAT_EQ(gw_deep_perc_frac(hru), 0.05f);
  EXPECT_FLOAT_EQ(gw_solp_ppm(hru), 0.03f);
  // exp(-0.04), exp(-1 / 35.000001), exp(-0.693 / 150)
  EXPECT_NEAR(gw_alpha_factor(hru), 0.9607894f, 1e-6f);
  EXPECT_NEAR(gw_delay_factor(hru), 0.9718329f, 1e-6f);
  EXPECT_NEAR(hru_gw_no3_decay(hru), 0.9953907f, 1e-6f);
  // 3.5 mg/L in 900 mm of water: 31.5 kg/ha.
  EXPECT_FLOAT_EQ(gw_shallow_no3_kg_ha(hru), 31.5f);
  // The file's revap coefficient is stored twice, per HRU and, as checked here, per subbasin.
  EXPECT_FLOAT_EQ(ch_bank_revap_coef(sub), 0.04f);
  EXPECT_FALSE(groundwater_file.is_open());
}

TEST_F(GroundwaterFile, DefaultsAndDerivedValues) {
  struct Case {
    const char* what;
    // Counted from 1 as in the file, hence the subtraction of 1 when the entry is replaced.
    int line;
    const char* value;
    std::function<void()> check;
  };
  const int32_t j = hru;
  const std::vector<Case> cases = {
      {"deep aquifer 0 holds 1000 mm", 3, "0.0", [j] { EXPECT_FLOAT_EQ(gw_deep_mm(j), 1000.0f); }},
      {"negative deep aquifer holds 1000 mm", 3, "-20.0",
       [j] { EXPECT_FLOAT_EQ(gw_deep_mm(j), 1000.0f); }},
      {"delay 0 becomes 1 day", 4, "0.0",
       [j] {
         EXPECT_FLOAT_EQ(gw_delay_days(j), 1.0f);
         EXPECT_NEAR(gw_delay_factor(j), 0.3678798f, 1e-6f);  // exp(-1 / 1.000001)
       }},
      {"delay of 1e-6 days becomes 1 day", 4, "0.000001",
       [j] { EXPECT_FLOAT_EQ(gw_delay_days(j), 1.0f); }},
      {"delay of 31 days", 4, "31.0",
       [j] { EXPECT_NEAR(gw_delay_factor(j), 0.9682567f, 1e-6f); }},  // exp(-1 / 31.000001)
      {"alpha 0.048", 5, "0.048", [j] { EXPECT_NEAR(gw_alpha_factor(j), 0.9531338f, 1e-6f); }},
      {"nitrate 2 mg/L in 1000 mm is 20 kg/ha", 2, "1000.0",
       [j] { EXPECT_FLOAT_EQ(gw_shallow_no3_kg_ha(j), 20.0f); }},
      {"nitrate in an empty shallow aquifer is 0", 2, "0.0",
       [j] { EXPECT_EQ(gw_shallow_no3_kg_ha(j), 0.0f); }},
      {"half-life 0 becomes 365 days", 14, "0.0",
       [j] { EXPECT_NEAR(hru_gw_no3_decay(j), 0.9981032f, 1e-6f); }},
      {"half-life of 100 days", 14, "100.0",
       [j] { EXPECT_NEAR(hru_gw_no3_decay(j), 0.9930940f, 1e-6f); }},  // exp(-0.00693)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from fresh state, so a value left by the case before cannot satisfy a
    // check.
    run_initialisation_sequence();
    cur_hru = hru;
    cur_index = sub;
    std::vector<std::string> lines = plain_groundwater_lines();
    lines[static_cast<std::size_t>(c.line - 1)] = c.value;
    read("case.gwat", join_lines(lines));
    c.check();
  }
}

TEST_F(GroundwaterFile, FileOfTheRequiredLinesOnly) {
  std::vector<std::string> lines = plain_groundwater_lines();
  lines.resize(9);
  read("short.gwat", join_lines(lines));
  EXPECT_EQ(gw_shallow_no3_kg_ha(hru), 0.0f);
  EXPECT_EQ(gw_solp_ppm(hru), 0.0f);
  EXPECT_NEAR(hru_gw_no3_decay(hru), 0.9981032f, 1e-6f);  // exp(-0.693 / 365)
  EXPECT_FLOAT_EQ(gw_deep_mm(hru), 800.0f);
}

TEST_F(GroundwaterFile, LastHruOfTheSubbasinGivesTheBankRevapCoefficient) {
  std::vector<std::string> lines = plain_groundwater_lines();
  read("first.gwat", join_lines(lines));
  EXPECT_FLOAT_EQ(ch_bank_revap_coef(sub), 0.02f);
  // Only the HRU changes; cur_index still names the same subbasin, so the second reading
  // overwrites its coefficient.
  cur_hru = hru + 1;
  lines[6] = "0.2";
  read("second.gwat", join_lines(lines));
  EXPECT_FLOAT_EQ(ch_bank_revap_coef(sub), 0.2f);
  // The first HRU keeps its own 0.02 although the subbasin value is now 0.2.
  EXPECT_FLOAT_EQ(gw_revap_coef(hru), 0.02f);
}

TEST_F(GroundwaterFile, FileEndingInTheRequiredLinesIsAnInputError) {
  std::vector<std::string> lines = plain_groundwater_lines();
  lines.resize(8);
  write_file("cut.gwat", join_lines(lines));
  groundwater_file.open("cut.gwat");
  try {
    read_groundwater_file();
    FAIL() << "a file of 8 lines was accepted";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "cut.gwat");
    // The error may name the last line present or the missing one after it.
    EXPECT_GE(e.line(), 8);
    EXPECT_LE(e.line(), 9);
  }
}

TEST_F(GroundwaterFile, UnreadableValues) {
  std::vector<std::string> lines = plain_groundwater_lines();
  lines[4] = "fast";
  write_file("bad.gwat", join_lines(lines));
  groundwater_file.open("bad.gwat");
  try {
    read_groundwater_file();
    FAIL() << "an unreadable alpha was accepted";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "bad.gwat");
    EXPECT_EQ(e.line(), 5);
    EXPECT_EQ(e.value(), "fast");
  }
  // The exception left the unit open, and the next reading opens it again under another name.
  groundwater_file.close();

  // An optional line: passed over with a warning, the next line still read.
  input_std_file.open("input.std");
  lines = plain_groundwater_lines();
  lines[11] = "two";
  read("warn.gwat", join_lines(lines));
  // Closed before the report is read back, so that the warning is completely written.
  input_std_file.close();
  EXPECT_EQ(gw_shallow_no3_kg_ha(hru), 0.0f);  // kept its 0, then x 500 / 100
  EXPECT_FLOAT_EQ(gw_solp_ppm(hru), 0.05f);
  EXPECT_NEAR(hru_gw_no3_decay(hru), 0.9930940f, 1e-6f);
  const std::string report = read_file("input.std");
  EXPECT_NE(report.find("\"warn.gwat\", line 12"), std::string::npos) << report;
}

}  // namespace
