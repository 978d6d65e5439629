// The HRU general file: the example HRUs (a pothole HRU and a drained one),
// the defaults and limits applied after the reading, a file that stops
// after its required lines, the pothole lines of an HRU that is not its
// own pothole HRU, and the errors and warnings of unusable lines.
#include "input/hru_general_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "state/model_state.hpp"
#include "tests/input_error_expectation.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

// The 29 lines of a complete HRU general file with plain values; a case
// replaces single lines.
std::vector<std::string> plain_hru_lines() {
  return {"HRU general file of a test",
          "0.5",    // 2 area fraction
          "40.0",   // 3 slope length
          "0.05",   // 4 slope
          "0.14",   // 5 overland n
          "4.0",    // 6 lateral travel time
          "10.0",   // 7 baseflow sediment, mg/L
          "30.0",   // 8 lateral slope length
          "1.2",    // 9 canopy storage
          "0.9",    // 10 soil evaporation compensation
          "0.8",    // 11 plant uptake compensation
          "800.0",  // 12 residue
          "1.5",    // 13 N enrichment
          "1.6",    // 14 P enrichment
          "0.25",   // 15 pothole inflow fraction
          "0.0",    // 16
          "0.0",    // 17
          "Pothole section",
          "5.0",     // 19 tile outflow, mm
          "50.0",    // 20 maximum volume, mm
          "20.0",    // 21 starting volume, mm
          "400.0",   // 22 equilibrium sediment, mg/L
          "0.1",     // 23 nitrate loss
          "1500.0",  // 24 impervious depth
          "12.0",    // 25 drain time
          "48.0",    // 26 drain lag
          "900.0",   // 27 drain depth
          "0.0",     // 28
          "20.0"};   // 29 nitrate attenuation
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

class HruGeneralFile : public molv::testing::ScratchDirectory {
 protected:
  static constexpr int32_t hru = 3;
  static constexpr int32_t sub = 2;

  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    run_initialisation_sequence();
    cur_hru = hru;
    cur_index = sub;
    sub_area_km2(sub) = 4.0f;
    basin_impervious_depth_mm = 2500.0f;
    hru_soil_evap_comp(hru) = 0.7f;  // the basin values, copied to every HRU
    hru_plant_uptake_comp(hru) = 0.6f;
  }
  void TearDown() override {
    close_all_file_units();
    ScratchDirectory::TearDown();
  }

  void read(const std::string& name, const std::string& text) {
    write_file(name, text);
    hru_general_file.open(name);
    read_hru_general_file();
  }
};

TEST_F(HruGeneralFile, ExamplePotholeHruGetsItsVolumesInCubicMetresAndStartingSediment) {
  hru_pothole_hru(hru) = hru;
  sub_area_km2(sub) = 18.6f;
  basin_impervious_depth_mm = 0.0f;
  read("hru1.gen", read_file(std::string(MOLV_SOURCE_DIR) + "/examples/hru1.gen"));

  EXPECT_FLOAT_EQ(hru_area_frac(hru), 0.22f);
  EXPECT_NEAR(hru_area_km2(hru), 4.092f, 1e-5f);
  EXPECT_NEAR(hru_area_ha(hru), 409.2f, 1e-3f);
  EXPECT_FLOAT_EQ(hru_slope(hru), 0.004f);
  EXPECT_FLOAT_EQ(hru_overland_n(hru), 0.14f);
  EXPECT_FLOAT_EQ(hru_lateral_lag_coef(hru), 8.0f);  // days until the initialisation
  EXPECT_FLOAT_EQ(hru_baseflow_sed_conc(hru), 0.005f);
  EXPECT_FLOAT_EQ(hru_init_residue_kg_ha(hru), 1000.0f);
  EXPECT_FLOAT_EQ(pot_inflow_fraction(hru), 1.0f);
  // (60 / 22.128)^m x (65.41 sin^2 + 4.56 sin + 0.065), m = 0.6 (1 - exp(-35.835 x 0.004)).
  EXPECT_NEAR(hru_usle_ls(hru), 0.09130f, 2e-5f);
  // 2, 60 and 10 mm over 409.2 ha; 1 mm over 1 ha is 10 m3.
  EXPECT_NEAR(pot_tile_max_m3(hru), 8184.0f, 0.05f);
  EXPECT_NEAR(pot_max_volume_m3(hru), 245520.0f, 1.0f);
  EXPECT_NEAR(pot_volume_m3(hru), 40920.0f, 0.2f);
  EXPECT_FLOAT_EQ(pot_equilibrium_sed_conc(hru), 30.0f);
  EXPECT_FLOAT_EQ(pot_no3_loss_rate(hru), 0.05f);
  // 30 mg/L in 40920 m3 of water: 1.2276 t, all silt.
  EXPECT_NEAR(pot_sed_t(hru), 1.2276f, 1e-5f);
  EXPECT_NEAR(pot_silt_t(hru), 1.2276f, 1e-5f);
  EXPECT_EQ(pot_sand_t(hru), 0.0f);
  EXPECT_EQ(pot_clay_t(hru), 0.0f);
  EXPECT_EQ(pot_small_agg_t(hru), 0.0f);
  EXPECT_EQ(pot_large_agg_t(hru), 0.0f);
  EXPECT_FLOAT_EQ(hru_impervious_depth_mm(hru), 2000.0f);
  // No tiles in the file: the defaults stand until the management file.
  EXPECT_FLOAT_EQ(hru_drain_depth_mm(hru), 1000.0f);
  EXPECT_FLOAT_EQ(hru_drain_time_h(hru), 24.0f);
  EXPECT_FLOAT_EQ(hru_drain_lag_h(hru), 96.0f);
  EXPECT_FLOAT_EQ(hru_soil_evap_comp(hru), 0.95f);
  EXPECT_FLOAT_EQ(hru_plant_uptake_comp(hru), 1.0f);
  EXPECT_FLOAT_EQ(hru_no3_attenuation_param(hru), 35.0f);
  EXPECT_FALSE(hru_general_file.is_open());
}

TEST_F(HruGeneralFile, ExampleDrainedHruKeepsItsTilesAndHasNoPothole) {
  sub_area_km2(sub) = 18.6f;
  read("hru2.gen", read_file(std::string(MOLV_SOURCE_DIR) + "/examples/hru2.gen"));
  EXPECT_NEAR(hru_area_km2(hru), 14.508f, 1e-4f);
  EXPECT_FLOAT_EQ(hru_slope_length_m(hru), 90.0f);
  EXPECT_FLOAT_EQ(hru_impervious_depth_mm(hru), 1800.0f);
  EXPECT_FLOAT_EQ(hru_drain_time_h(hru), 24.0f);
  EXPECT_FLOAT_EQ(hru_drain_lag_h(hru), 48.0f);
  EXPECT_FLOAT_EQ(hru_drain_depth_mm(hru), 1000.0f);
  EXPECT_EQ(pot_volume_m3(hru), 0.0f);
  EXPECT_EQ(pot_sed_t(hru), 0.0f);
}

// Defaults and limits, one changed line at a time of an otherwise plain file.
TEST_F(HruGeneralFile, DefaultsAndLimitsAfterTheReading) {
  struct Case {
    const char* what;
    int line;
    const char* value;
    std::function<void()> check;
  };
  const int32_t j = hru;
  const std::vector<Case> cases = {
      {"slope 0 becomes 0.0001", 4, "0.0", [j] { EXPECT_FLOAT_EQ(hru_slope(j), 0.0001f); }},
      {"slope 2 becomes 1", 4, "2.0",
       [j] {
         EXPECT_FLOAT_EQ(hru_slope(j), 1.0f);
         // m = 0.6 (1 - exp(-35.835)) = 0.6; sin 45 deg = 0.70711:
         // (40 / 22.128)^0.6 x (65.41 x 0.5 + 4.56 x 0.70711 + 0.065) = 51.346
         EXPECT_NEAR(hru_usle_ls(j), 51.346f, 0.005f);
       }},
      {"negative slope becomes 0.0001", 4, "-0.3", [j] { EXPECT_FLOAT_EQ(hru_slope(j), 0.0001f); }},
      {"area fraction 0 becomes 1e-7", 2, "0.0",
       [j] {
         EXPECT_FLOAT_EQ(hru_area_frac(j), 1e-7f);
         EXPECT_FLOAT_EQ(hru_area_km2(j), 4e-7f);
         EXPECT_FLOAT_EQ(hru_area_ha(j), 4e-5f);
       }},
      {"slope length 0 becomes 50 m", 3, "0.0",
       [j] {
         EXPECT_FLOAT_EQ(hru_slope_length_m(j), 50.0f);
         EXPECT_FLOAT_EQ(hru_lateral_slope_length_m(j), 30.0f);
       }},
      {"lateral slope length 0 takes the slope length", 8, "0.0",
       [j] { EXPECT_FLOAT_EQ(hru_lateral_slope_length_m(j), 40.0f); }},
      {"soil evaporation factor of exactly 0.0001 keeps the basin value", 10, "0.0001",
       [j] { EXPECT_FLOAT_EQ(hru_soil_evap_comp(j), 0.7f); }},
      {"soil evaporation factor above 0.0001 replaces the basin value", 10, "0.00011",
       [j] { EXPECT_FLOAT_EQ(hru_soil_evap_comp(j), 0.00011f); }},
      {"plant uptake factor of 0.0001 keeps the basin value", 11, "0.0001",
       [j] { EXPECT_FLOAT_EQ(hru_plant_uptake_comp(j), 0.6f); }},
      {"plant uptake factor 1.5 is taken, then becomes 1", 11, "1.5",
       [j] { EXPECT_FLOAT_EQ(hru_plant_uptake_comp(j), 1.0f); }},
      {"impervious depth 0 becomes the basin value", 24, "0.0",
       [j] { EXPECT_FLOAT_EQ(hru_impervious_depth_mm(j), 2500.0f); }},
      {"drain time 0 becomes 24 h", 25, "0.0",
       [j] { EXPECT_FLOAT_EQ(hru_drain_time_h(j), 24.0f); }},
      {"negative drain lag becomes 96 h", 26, "-5.0",
       [j] { EXPECT_FLOAT_EQ(hru_drain_lag_h(j), 96.0f); }},
      {"drain depth 0 becomes 1000 mm", 27, "0",
       [j] { EXPECT_FLOAT_EQ(hru_drain_depth_mm(j), 1000.0f); }},
      {"nitrate attenuation 0 becomes 35", 29, "0.0",
       [j] { EXPECT_FLOAT_EQ(hru_no3_attenuation_param(j), 35.0f); }},
      {"a label after the value is ignored", 12, "640.0   | residue, kg/ha",
       [j] { EXPECT_FLOAT_EQ(hru_init_residue_kg_ha(j), 640.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run_initialisation_sequence();
    cur_hru = hru;
    cur_index = sub;
    sub_area_km2(sub) = 4.0f;
    basin_impervious_depth_mm = 2500.0f;
    hru_soil_evap_comp(hru) = 0.7f;
    hru_plant_uptake_comp(hru) = 0.6f;
    std::vector<std::string> lines = plain_hru_lines();
    lines[static_cast<std::size_t>(c.line - 1)] = c.value;
    read("case.gen", join_lines(lines));
    c.check();
  }
}

TEST_F(HruGeneralFile, PlainFileValuesWithoutDefaults) {
  hru_pothole_hru(hru) = hru;
  read("plain.gen", join_lines(plain_hru_lines()));
  EXPECT_FLOAT_EQ(hru_area_km2(hru), 2.0f);
  EXPECT_FLOAT_EQ(hru_area_ha(hru), 200.0f);
  EXPECT_FLOAT_EQ(hru_baseflow_sed_conc(hru), 0.01f);
  EXPECT_FLOAT_EQ(hru_canopy_water_max_mm(hru), 1.2f);
  EXPECT_FLOAT_EQ(hru_soil_evap_comp(hru), 0.9f);
  EXPECT_FLOAT_EQ(hru_plant_uptake_comp(hru), 0.8f);
  EXPECT_FLOAT_EQ(hru_orgn_enrichment_ratio(hru), 1.5f);
  EXPECT_FLOAT_EQ(hru_orgp_enrichment_ratio(hru), 1.6f);
  EXPECT_FLOAT_EQ(pot_inflow_fraction(hru), 0.25f);
  // 5, 50 and 20 mm over 200 ha.
  EXPECT_FLOAT_EQ(pot_tile_max_m3(hru), 10000.0f);
  EXPECT_FLOAT_EQ(pot_max_volume_m3(hru), 100000.0f);
  EXPECT_FLOAT_EQ(pot_volume_m3(hru), 40000.0f);
  // 400 mg/L in 40000 m3: 16 t.
  EXPECT_FLOAT_EQ(pot_sed_t(hru), 16.0f);
  EXPECT_FLOAT_EQ(pot_silt_t(hru), 16.0f);
  EXPECT_FLOAT_EQ(pot_no3_loss_rate(hru), 0.1f);
  EXPECT_FLOAT_EQ(hru_impervious_depth_mm(hru), 1500.0f);
  EXPECT_FLOAT_EQ(hru_drain_time_h(hru), 12.0f);
  EXPECT_FLOAT_EQ(hru_drain_lag_h(hru), 48.0f);
  EXPECT_FLOAT_EQ(hru_drain_depth_mm(hru), 900.0f);
  EXPECT_FLOAT_EQ(hru_no3_attenuation_param(hru), 20.0f);
}

TEST_F(HruGeneralFile, PotholeLinesOfAnotherHruAreSkippedAndLeaveItsPotholeEmpty) {
  hru_pothole_hru(hru) = 1;  // drains into the pothole of HRU 1
  read("mapped.gen", join_lines(plain_hru_lines()));
  EXPECT_EQ(pot_tile_max_m3(hru), 0.0f);
  EXPECT_EQ(pot_max_volume_m3(hru), 0.0f);
  EXPECT_EQ(pot_volume_m3(hru), 0.0f);
  EXPECT_EQ(pot_equilibrium_sed_conc(hru), 0.0f);
  EXPECT_EQ(pot_no3_loss_rate(hru), 0.0f);
  EXPECT_EQ(pot_sed_t(hru), 0.0f);
  // Value 17 still comes from line 24.
  EXPECT_FLOAT_EQ(hru_impervious_depth_mm(hru), 1500.0f);
  EXPECT_FLOAT_EQ(pot_inflow_fraction(hru), 0.25f);
}

TEST_F(HruGeneralFile, FileOfTheRequiredLinesOnlyTakesEveryDefault) {
  hru_pothole_hru(hru) = hru;
  hru_canopy_water_max_mm(hru) = 2.5f;  // kept: the file does not reach it
  std::vector<std::string> lines = plain_hru_lines();
  lines.resize(8);
  read("short.gen", join_lines(lines));
  EXPECT_FLOAT_EQ(hru_canopy_water_max_mm(hru), 2.5f);
  EXPECT_EQ(hru_init_residue_kg_ha(hru), 0.0f);
  EXPECT_FLOAT_EQ(hru_soil_evap_comp(hru), 0.7f);
  EXPECT_FLOAT_EQ(hru_plant_uptake_comp(hru), 0.6f);
  EXPECT_FLOAT_EQ(hru_impervious_depth_mm(hru), 2500.0f);
  EXPECT_FLOAT_EQ(hru_drain_depth_mm(hru), 1000.0f);
  EXPECT_FLOAT_EQ(hru_drain_time_h(hru), 24.0f);
  EXPECT_FLOAT_EQ(hru_drain_lag_h(hru), 96.0f);
  EXPECT_FLOAT_EQ(hru_no3_attenuation_param(hru), 35.0f);
  EXPECT_FLOAT_EQ(hru_area_km2(hru), 2.0f);
  EXPECT_NEAR(hru_usle_ls(hru), 0.61286f, 1e-4f);  // slope 0.05, 40 m
  EXPECT_EQ(pot_volume_m3(hru), 0.0f);
}

TEST_F(HruGeneralFile, BasinCompensationFactorsUnusableGiveTheirOwnDefaults) {
  hru_soil_evap_comp(hru) = 0.0f;
  hru_plant_uptake_comp(hru) = 1.2f;
  std::vector<std::string> lines = plain_hru_lines();
  lines.resize(8);
  write_file("short.gen", join_lines(lines));
  hru_general_file.open("short.gen");
  read_hru_general_file();
  EXPECT_FLOAT_EQ(hru_soil_evap_comp(hru), 0.95f);
  EXPECT_FLOAT_EQ(hru_plant_uptake_comp(hru), 1.0f);
}

TEST_F(HruGeneralFile, FileEndingInTheRequiredLinesIsAnInputError) {
  std::vector<std::string> lines = plain_hru_lines();
  lines.resize(7);
  write_file("cut.gen", join_lines(lines));
  hru_general_file.open("cut.gen");
  try {
    read_hru_general_file();
    FAIL() << "a file of 7 lines was accepted";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "cut.gen");
    EXPECT_GE(e.line(), 7);
    EXPECT_LE(e.line(), 8);
  }
}

TEST_F(HruGeneralFile, UnreadableRequiredValueIsAnInputErrorNamingItsLine) {
  std::vector<std::string> lines = plain_hru_lines();
  lines[3] = "steep";
  write_file("bad.gen", join_lines(lines));
  hru_general_file.open("bad.gen");
  try {
    read_hru_general_file();
    FAIL() << "an unreadable slope was accepted";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "bad.gen");
    EXPECT_EQ(e.line(), 4);
    EXPECT_EQ(e.value(), "steep");
  }
}

// A share of the subbasin outside 0 to 1 (most often a value shifted by a
// line lost above it) and a pothole that starts with less than no water.
TEST_F(HruGeneralFile, ImpossibleSharesAndStartingVolumesAreInputErrors) {
  const std::pair<int, const char*> cases[] = {{2, "90"}, {2, "-0.1"}, {2, "1.001"}};
  for (const auto& [n, text] : cases) {
    SCOPED_TRACE(text);
    std::vector<std::string> lines = plain_hru_lines();
    lines[static_cast<std::size_t>(n - 1)] = text;
    write_file("share.gen", join_lines(lines));
    hru_general_file.open("share.gen");
    EXPECT_TRUE(
        molv::testing::raises_input_error([] { read_hru_general_file(); }, "share.gen", n, text));
    hru_general_file.close();
  }
  std::vector<std::string> lines = plain_hru_lines();
  lines[1] = "1.0";  // the whole subbasin
  write_file("whole.gen", join_lines(lines));
  hru_general_file.open("whole.gen");
  EXPECT_NO_THROW(read_hru_general_file());

  hru_pothole_hru(hru) = hru;
  lines[20] = "-10.0";  // the initial pothole volume, mm
  write_file("pothole.gen", join_lines(lines));
  hru_general_file.open("pothole.gen");
  EXPECT_TRUE(
      molv::testing::raises_input_error([] { read_hru_general_file(); }, "pothole.gen", 21, "-10"));
}

// Values beyond what their quantity allows, on the file of a pothole HRU:
// a negative roughness, concentration, storage or pothole depth, a
// compensation factor above 1, a share of runoff or nitrate above 1. The
// values the model gives a meaning to are read: a negative residue (none),
// enrichment ratio (the day's), travel time (derived) or slope length (50 m).
TEST_F(HruGeneralFile, ValuesOutsideTheirRangesAreInputErrorsAndMeaningsAreRead) {
  hru_pothole_hru(hru) = hru;
  const std::pair<int, const char*> refused[] = {
      {5, "-0.1"}, {7, "-5"},  {9, "-1"},   {10, "1.2"}, {15, "1.5"},
      {19, "-1"},  {20, "-1"}, {22, "-30"}, {23, "1.1"},
  };
  for (const auto& [n, text] : refused) {
    SCOPED_TRACE(text);
    std::vector<std::string> lines = plain_hru_lines();
    lines[static_cast<std::size_t>(n - 1)] = text;
    write_file("range.gen", join_lines(lines));
    hru_general_file.open("range.gen");
    EXPECT_TRUE(
        molv::testing::raises_input_error([] { read_hru_general_file(); }, "range.gen", n, text));
    hru_general_file.close();
  }
  const std::pair<int, const char*> taken[] = {{3, "-5"}, {6, "-2"}, {12, "-100"}, {13, "-1"}};
  for (const auto& [n, text] : taken) {
    SCOPED_TRACE(text);
    std::vector<std::string> lines = plain_hru_lines();
    lines[static_cast<std::size_t>(n - 1)] = text;
    EXPECT_NO_THROW(read("meaning.gen", join_lines(lines)));
  }
}

TEST_F(HruGeneralFile, UnreadableOptionalValueIsPassedOverWithAWarning) {
  input_std_file.open("input.std");
  std::vector<std::string> lines = plain_hru_lines();
  lines[11] = "lots";  // line 12: residue
  hru_init_residue_kg_ha(hru) = 333.0f;
  read("warn.gen", join_lines(lines));
  input_std_file.close();
  EXPECT_FLOAT_EQ(hru_init_residue_kg_ha(hru), 333.0f);
  EXPECT_FLOAT_EQ(hru_orgn_enrichment_ratio(hru), 1.5f);  // line 13 is read on
  EXPECT_FLOAT_EQ(hru_no3_attenuation_param(hru), 20.0f);
  const std::string report = read_file("input.std");
  EXPECT_NE(report.find("\"warn.gen\""), std::string::npos) << report;
  EXPECT_NE(report.find("line 12"), std::string::npos) << report;
  EXPECT_NE(report.find("\"lots\""), std::string::npos) << report;
}

}  // namespace
