#include "input/soil_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/input_error_expectation.hpp"
#include "tests/soil_test_fixture.hpp"

using namespace molv;
using molv::testing::input_error_of;
using molv::testing::layer_values;
using molv::testing::soil_text;
using molv::testing::SoilProfileText;

namespace {

class SoilFile : public molv::testing::SoilTest {
 protected:
  // Writes the soil file, opens it as the subbasin reader does and reads it
  // for HRU j.
  void read_soil(const std::string& text, int32_t j = 1, const std::string& name = "test.sol") {
    write_file(name, text);
    cur_hru = j;
    ASSERT_TRUE(soil_file.open(name));
    read_soil_file();
  }
  void read_soil(const SoilProfileText& profile, int32_t j = 1) {
    read_soil(soil_text(profile), j);
  }

  // Lays down a profile of HRU j directly (for the boundary search).
  static void set_profile(int32_t j, const std::vector<float>& depths) {
    hru_soil_layer_count(j) = static_cast<int32_t>(depths.size());
    for (std::size_t k = 0; k < depths.size(); ++k)
      sol_depth_mm(static_cast<int32_t>(k) + 1, j) = depths[k];
  }
};

std::vector<float> floats(std::initializer_list<float> v) { return std::vector<float>(v); }

}  // namespace

// The example watershed's soils read as they stand; Kestle in detail: the
// surface layer shares the first layer's whole texture.
TEST_F(SoilFile, ExampleSoils) {
  const std::vector<std::string> soils = {"kestle.soil", "wendham.soil", "ashcombe.soil",
                                          "tarrow.soil", "lindel.soil"};
  // HRU 7 of the example: Ashcombe with its septic biozone at 600-650 mm.
  sep_biozone_depth_mm(3) = 600.0f;
  sep_biozone_thickness_mm(3) = 50.0f;
  int32_t j = 0;
  for (const std::string& soil : soils) {
    ++j;
    std::filesystem::copy_file(std::filesystem::path(MOLV_SOURCE_DIR) / "examples" / soil, soil);
    cur_hru = j;
    ASSERT_TRUE(soil_file.open(soil));
    read_soil_file();
    EXPECT_FALSE(soil_file.is_open()) << soil;
    EXPECT_GE(hru_soil_layer_count(j), 4) << soil;
    EXPECT_FLOAT_EQ(sol_depth_mm(1, j), 10.0f) << soil;
    EXPECT_EQ(soil_file_name_of_hru(j), soil);
  }

  EXPECT_EQ(hru_soil_name(1).str(), "Kestle SiCL");
  EXPECT_EQ(hru_hydgrp(1).str(), "C");
  EXPECT_FLOAT_EQ(hru_max_root_depth_mm(1), 1600.0f);
  EXPECT_FLOAT_EQ(hru_anion_excl_fraction(1), 0.5f);
  EXPECT_FLOAT_EQ(hru_crack_volume_potential(1), 0.35f);
  EXPECT_FLOAT_EQ(hru_soil_albedo(1), 0.12f);
  EXPECT_FLOAT_EQ(hru_usle_k(1), 0.32f);
  EXPECT_EQ(layer_values(sol_depth_mm, 1), floats({10, 250, 560, 1100, 1600}));
  EXPECT_EQ(layer_values(sol_bulk_density, 1), floats({1.38f, 1.38f, 1.45f, 1.52f, 1.58f}));
  EXPECT_EQ(layer_values(sol_clay_pct, 1), floats({30, 30, 34, 32, 28}));
  EXPECT_EQ(layer_values(sol_silt_pct, 1), floats({54, 54, 52, 50, 50}));
  EXPECT_EQ(layer_values(sol_sand_pct, 1), floats({16, 16, 14, 18, 22}));
  EXPECT_EQ(layer_values(sol_rock_pct, 1), floats({0, 0, 0, 2, 4}));
  EXPECT_FLOAT_EQ(sol_n(1, 1), 2.6f / 11.0f);
  EXPECT_FLOAT_EQ(sol_n(2, 1), 2.6f / 11.0f);
  EXPECT_EQ(layer_values(sol_depth_mm, 3), floats({10, 230, 500, 600, 650, 1000, 1500}));
  EXPECT_EQ(hru_biozone_layer(3), 5);
  // Tarrow ends after its erodibility line.
  EXPECT_EQ(layer_values(sol_last_line_value, 4), floats({0, 0, 0, 0}));
}

// Boundaries at the surface, the rooting depth and the biozone, each layer
// keeping its own properties (sand stands for all of them).
TEST_F(SoilFile, ProfileShaping) {
  plant_db_max_root_depth_m(1) = 1.5f;
  plant_db_max_root_depth_m(2) = 2.0f;
  struct Case {
    const char* what;
    std::vector<float> depth;
    float soil_root;
    int32_t plant;  // first crop of rotation year 1; 0: none
    float biozone_top, biozone_thickness;
    std::vector<float> expected_depth;
    std::vector<float> expected_sand;  // sand of the file's layers: 1, 2, 3, ...
    float expected_root;
    int32_t expected_biozone;
  };
  const Case cases[] = {
      {"surface layer",
       {300, 600, 1000},
       1000,
       0,
       0,
       0,
       {10, 300, 600, 1000},
       {1, 1, 2, 3},
       1000,
       0},
      {"10.1 mm first layer",
       {10.1f, 300, 1000},
       1000,
       0,
       0,
       0,
       {10.1f, 300, 1000},
       {1, 2, 3},
       1000,
       0},
      {"root from profile, plant 1.5 m",
       {300, 1000},
       0,
       1,
       0,
       0,
       {10, 300, 1000},
       {1, 1, 2},
       1000,
       0},
      {"root from profile, no crop", {300, 1000}, 0, 0, 0, 0, {10, 300, 1000}, {1, 1, 2}, 1000, 0},
      {"root 800 splits a layer",
       {10, 300, 600, 1000, 1500},
       800,
       2,
       0,
       0,
       {10, 300, 600, 800, 1000, 1500},
       {1, 2, 3, 4, 4, 5},
       800,
       0},
      {"root 800 in the deepest layer",
       {10, 300, 600, 1000},
       800,
       2,
       0,
       0,
       {10, 300, 600, 1000},
       {1, 2, 3, 4},
       800,
       0},
      {"septic biozone 600-620",
       {10, 300, 1000, 1500},
       1500,
       0,
       600,
       20,
       {10, 300, 600, 620, 1000, 1500},
       {1, 2, 3, 3, 3, 4},
       1500,
       4},
      // The biozone below the profile: the layer holding it is recorded.
      {"biozone in the deepest layer",
       {10, 300, 1000},
       1000,
       0,
       1200,
       50,
       {10, 300, 1000},
       {1, 2, 3},
       1000,
       3},
  };
  int32_t j = 0;
  for (const Case& c : cases) {
    j = j % max_hrus + 1;
    run_initialisation_sequence();
    SoilProfileText s;
    const std::size_t n = c.depth.size();
    s.depth = c.depth;
    s.max_root_mm = c.soil_root;
    s.bulk_density = s.awc = s.ksat = s.carbon = s.clay = s.silt = s.rock =
        std::vector<float>(n, 1.0f);
    s.bulk_density.assign(n, 1.4f);
    s.awc.assign(n, 0.2f);
    s.sand.clear();
    for (std::size_t k = 1; k <= n; ++k) s.sand.push_back(static_cast<float>(k));
    hru_rotation_years(j) = c.plant > 0 ? 1 : 0;
    sched_plant_id(1, 1, j) = c.plant;
    sep_biozone_depth_mm(j) = c.biozone_top;
    sep_biozone_thickness_mm(j) = c.biozone_thickness;
    read_soil(s, j);
    EXPECT_EQ(layer_values(sol_depth_mm, j), c.expected_depth) << c.what;
    EXPECT_EQ(layer_values(sol_sand_pct, j), c.expected_sand) << c.what;
    EXPECT_FLOAT_EQ(hru_max_root_depth_mm(j), c.expected_root) << c.what;
    EXPECT_EQ(hru_biozone_layer(j), c.expected_biozone) << c.what;
  }
}

// The boundary search on its own: a bottom within 10 mm is moved, a boundary
// never makes a layer without thickness, the deepest layer is never split.
TEST_F(SoilFile, BoundarySearch) {
  struct Case {
    std::vector<float> profile;
    float depth;
    std::vector<float> expected;
    int32_t expected_layer;
  };
  const Case table[] = {
      {{10, 300, 600, 1000}, 595, {10, 300, 595, 1000}, 3},
      {{10, 300, 600, 1000}, 450, {10, 300, 450, 600, 1000}, 3},
      {{10, 300, 600, 1000}, 300, {10, 300, 600, 1000}, 2},
      {{10, 300, 600, 1000}, 5, {5, 300, 600, 1000}, 1},
      {{10, 300, 600, 1000}, 800, {10, 300, 600, 1000}, 4},
      {{10, 300, 600, 1000}, 2000, {10, 300, 600, 1000}, 4},
      {{10, 300, 600, 1000}, 0, {10, 300, 600, 1000}, 1},
      {{1000}, 500, {1000}, 1},
      // Bottoms 10 and 15: moving the 15 mm bottom up to 10 would leave a
      // layer without thickness; the boundary at 10 mm is reported instead.
      {{10, 15, 300}, 10, {10, 15, 300}, 1},
  };
  for (const Case& c : table) {
    run_initialisation_sequence();
    set_profile(1, c.profile);
    cur_hru = 1;
    split_soil_layer = -1;
    float d = c.depth;
    find_soil_layer_for_depth(d);
    EXPECT_EQ(layer_values(sol_depth_mm, 1), c.expected) << c.depth;
    EXPECT_EQ(split_soil_layer, c.expected_layer) << c.depth;
  }
}

// Defaults and bounds of the layer and HRU values.
TEST_F(SoilFile, DefaultsAndBounds) {
  basin_anion_excl_default = 0.3f;
  struct Case {
    const char* group;
    float anion, albedo, residue;
    float expected_anion, expected_albedo, expected_ksat;
  };
  const Case cases[] = {
      {"A", 0.0f, 0.05f, 0.0f, 0.3f, 0.1f, 50.0f}, {"B", -1.0f, 0.1f, 1200.0f, 0.3f, 0.1f, 20.0f},
      {"C", 1.0f, 0.2f, 0.0f, 0.99f, 0.2f, 5.0f},  {"D", 1.5f, 0.0f, 0.0f, 0.99f, 0.1f, 5.0f},
      {"X", 0.4f, 0.3f, 0.0f, 0.4f, 0.3f, 10.0f},
  };
  int32_t j = 0;
  for (const Case& c : cases) {
    ++j;
    SoilProfileText s;
    s.group = c.group;
    s.anion_excl = c.anion;
    s.albedo = c.albedo;
    s.max_root_mm = 1000;
    s.bulk_density = {0.0f, 2.5f, 1.7f};
    s.awc = {0.0f, 0.9f, 0.005f};
    s.ksat = {0.0f, 0.0f, 0.0f};
    hru_init_residue_kg_ha(j) = c.residue;
    read_soil(s, j);
    EXPECT_FLOAT_EQ(hru_anion_excl_fraction(j), c.expected_anion) << c.group;
    EXPECT_FLOAT_EQ(hru_soil_albedo(j), c.expected_albedo) << c.group;
    // Conductivity of the group in every layer, the surface layer included.
    EXPECT_EQ(layer_values(sol_ksat_mm_h, j), std::vector<float>(4, c.expected_ksat)) << c.group;
    EXPECT_EQ(layer_values(sol_bulk_density, j), floats({1.3f, 1.3f, 2.0f, 1.7f})) << c.group;
    EXPECT_EQ(layer_values(sol_awc_mm, j), floats({0.01f, 0.01f, 0.8f, 0.01f})) << c.group;
    EXPECT_FLOAT_EQ(sol_rsd(1, j), c.residue) << c.group;
  }
}

// The soil's own values beyond what they can be: a crack volume above the
// soil's volume, an albedo above 1, a negative erodibility.
TEST_F(SoilFile, SoilValuesOutsideTheirRanges) {
  struct Case {
    float SoilProfileText::*value;
    float written;
    int32_t line;
    const char* expected_value;
  };
  using P = SoilProfileText;
  const Case cases[] = {
      {&P::crack_potential, 1.2f, 6, "1.2"},
      {&P::albedo, 1.5f, 17, "1.5"},
      {&P::usle_k, -0.1f, 18, "-0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SoilProfileText s;
    s.*c.value = c.written;
    write_file("range.sol", soil_text(s));
    cur_hru = 1;
    ASSERT_TRUE(soil_file.open("range.sol"));
    EXPECT_TRUE(molv::testing::raises_input_error([] { read_soil_file(); }, "range.sol", c.line,
                                                  c.expected_value));
    soil_file.close();
  }
}

// The HRU file's initial residue of 0 or less is no residue: layer 1 starts
// without any, as a negative amount would take residue away.
TEST_F(SoilFile, InitialResidueOfZeroOrLessIsNone) {
  for (const float residue : {0.0f, -500.0f}) {
    sol_rsd(1, 1) = 0.0f;
    hru_init_residue_kg_ha(1) = residue;
    read_soil(SoilProfileText{});
    EXPECT_EQ(sol_rsd(1, 1), 0.0f) << residue;
  }
}

// F12.2 fields without a decimal point have two implied decimals; a field
// with a point reads as written, blanks inside a field are passed over; the
// optional last line may be missing.
TEST_F(SoilFile, ImpliedDecimals) {
  std::string t = soil_text(SoilProfileText{});
  const auto replace_line = [&t](const std::string& starts, const std::string& fields) {
    const auto at = t.find(starts);
    ASSERT_NE(at, std::string::npos);
    t.replace(at, t.find('\n', at) + 1 - at, molv::testing::padded(starts, 27) + fields + "\n");
  };
  replace_line(" Depth to layer bottom", "       30000     600.         100000");
  replace_line(" Moist bulk density", "         145      1. 5           1.6");
  t.erase(t.find(" Spare layer value"));  // no line 19
  read_soil(t);
  EXPECT_EQ(layer_values(sol_depth_mm, 1), floats({10, 300, 600, 1000}));
  EXPECT_EQ(layer_values(sol_bulk_density, 1), floats({1.45f, 1.45f, 1.5f, 1.6f}));
  EXPECT_EQ(layer_values(sol_last_line_value, 1), floats({0, 0, 0, 0}));
}

// Lines 1 to 18 are required: a file that ends early names the file and the
// line it lacks.
TEST_F(SoilFile, FileEndingEarly) {
  const std::string full = soil_text(SoilProfileText{});
  std::size_t at = 0;
  for (int32_t lines = 0; lines < 18; ++lines) {
    const std::string text = full.substr(0, at);
    write_file("short.sol", text);
    cur_hru = 1;
    ASSERT_TRUE(soil_file.open("short.sol"));
    const InputError e = input_error_of([] { read_soil_file(); });
    EXPECT_EQ(e.file(), "short.sol") << lines;
    // The line it lacks: the last line it has plus one.
    EXPECT_EQ(e.line(), lines + 1) << e.what();
    at = full.find('\n', at) + 1;
  }
  // Without line 19 the file reads.
  EXPECT_NO_THROW(read_soil(full.substr(0, at)));
}

// Input that cannot make a profile is an input error naming file, line and
// value.
TEST_F(SoilFile, UnusableProfiles) {
  plant_db_max_root_depth_m(1) = 1.0f;
  struct Case {
    const char* what;
    std::vector<float> depth;
    const char* bad_value_line;  // a value line to put in place of the bulk density line
    int32_t first_crop;
    int32_t expected_line;
    const char* expected_value;
  };
  const Case cases[] = {
      {"no layer depth", {0, 0, 0}, nullptr, 0, 8, "0"},
      {"depths not increasing", {300, 300, 1000}, nullptr, 0, 8, "300"},
      {"depths decreasing", {300, 1000, 600}, nullptr, 0, 8, "600"},
      {"more layers than room", {100, 200, 300, 400, 500, 600}, nullptr, 0, 8, "6"},
      {"value not a number",
       {300, 600, 1000},
       "        1.40        x.50        1.60",
       0,
       9,
       "x.50"},
      {"first crop outside the plant database", {300, 600, 1000}, nullptr, 7, 0, "7"},
  };
  for (const Case& c : cases) {
    run_initialisation_sequence();
    SoilProfileText s;
    s.depth = c.depth;
    const std::size_t n = c.depth.size();
    for (auto* v :
         {&s.bulk_density, &s.awc, &s.ksat, &s.carbon, &s.clay, &s.silt, &s.sand, &s.rock})
      v->assign(n, 1.0f);
    std::string t = soil_text(s);
    if (c.bad_value_line) {
      const auto at = t.find(" Moist bulk density");
      t.replace(at, t.find('\n', at) - at,
                molv::testing::padded(" Moist bulk density", 27) + c.bad_value_line);
    }
    hru_rotation_years(1) = c.first_crop > 0 ? 1 : 0;
    sched_plant_id(1, 1, 1) = c.first_crop;
    write_file("bad.sol", t);
    cur_hru = 1;
    ASSERT_TRUE(soil_file.open("bad.sol"));
    const InputError e = input_error_of([] { read_soil_file(); });
    EXPECT_EQ(e.file(), "bad.sol") << c.what;
    EXPECT_EQ(e.line(), c.expected_line) << c.what;
    EXPECT_EQ(e.value(), c.expected_value) << c.what;
  }
}

// Alternative line layouts (special project 2): every layer's conductivity
// from its own clay content.
TEST_F(SoilFile, ConductivityFromClay) {
  struct Case {
    float clay, expected;
  };
  for (const Case& c : {Case{100.0f, 1.0f}, Case{0.0f, 13.00893f}, Case{40.0f, 3.25003f}}) {
    float k = -1.0f;
    compute_layer_conductivity_from_clay(c.clay, k);
    EXPECT_NEAR(k, c.expected, 1e-4f) << c.clay;
  }

  special_project_code = 2;
  SoilProfileText s;
  s.clay = {100.0f, 40.0f, 0.0f};
  s.silt = {0.0f, 30.0f, 50.0f};
  s.sand = {0.0f, 30.0f, 50.0f};
  read_soil(s);
  const std::vector<float> k = layer_values(sol_ksat_mm_h, 1);
  ASSERT_EQ(k.size(), 4u);
  EXPECT_NEAR(k[0], 1.0f, 1e-4f);
  EXPECT_NEAR(k[1], 1.0f, 1e-4f);
  EXPECT_NEAR(k[2], 3.25003f, 1e-4f);
  EXPECT_NEAR(k[3], 13.00893f, 1e-4f);
}

// Layer values that no soil can have are refused at their line, naming the
// value and the layer of the file; a bulk density or water capacity of 0
// (not given) takes its default, and shares of the soil mass may reach 100 %.
TEST_F(SoilFile, ImpossibleLayerValues) {
  struct Case {
    const char* what;
    std::vector<float> SoilProfileText::*values;
    std::size_t layer;  // from 0
    float value;
    int32_t line;
    const char* expected_value;
  };
  using P = SoilProfileText;
  const Case refused[] = {
      {"negative bulk density", &P::bulk_density, 1, -1.4f, 9, "-1.4"},
      {"negative available water", &P::awc, 0, -0.1f, 10, "-0.1"},
      {"available water above 1 mm/mm", &P::awc, 2, 1.2f, 10, "1.2"},
      {"negative organic carbon", &P::carbon, 0, -0.5f, 12, "-0.5"},
      {"organic carbon above 100 %", &P::carbon, 1, 101.0f, 12, "101"},
      {"negative clay", &P::clay, 2, -5.0f, 13, "-5"},
      {"silt above 100 %", &P::silt, 0, 100.5f, 14, "100.5"},
      {"negative sand", &P::sand, 1, -1.0f, 15, "-1"},
      {"rock fragments above 100 %", &P::rock, 2, 100.5f, 16, "100.5"},
      // 30 + 42 + 38: named at the sand line with the sum.
      {"clay, silt and sand above 100 %", &P::sand, 2, 38.0f, 15, "110"},
      {"clay, silt and sand of 100.01 %", &P::sand, 2, 28.01f, 15, "100.01"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    SoilProfileText s;
    (s.*c.values)[c.layer] = c.value;
    write_file("bad.sol", soil_text(s));
    cur_hru = 1;
    ASSERT_TRUE(soil_file.open("bad.sol"));
    EXPECT_TRUE(molv::testing::raises_input_error([] { read_soil_file(); }, "bad.sol", c.line,
                                                  c.expected_value));
    soil_file.close();
  }
  const InputError e = input_error_of([] {
    ASSERT_TRUE(soil_file.open("bad.sol"));
    read_soil_file();
  });
  EXPECT_EQ(e.detail().rfind("layer 3: ", 0), 0u) << e.detail();

  // Values at the limits read: 0 bulk density and water capacity take their
  // defaults, a water capacity of 1 the upper limit of 0.8, a layer of pure
  // clay and one of 33.33 + 33.33 + 33.34 % are whole soils.
  SoilProfileText s;
  s.bulk_density = {0.0f, 1.5f, 1.6f};
  s.awc = {0.0f, 1.0f, 0.16f};
  s.carbon = {100.0f, 0.0f, 0.5f};
  s.clay = {100.0f, 33.33f, 30.0f};
  s.silt = {0.0f, 33.33f, 42.0f};
  s.sand = {0.0f, 33.34f, 28.0f};
  s.rock = {100.0f, 0.0f, 0.0f};
  read_soil(s);
  EXPECT_EQ(layer_values(sol_bulk_density, 1), floats({1.3f, 1.3f, 1.5f, 1.6f}));
  EXPECT_EQ(layer_values(sol_awc_mm, 1), floats({0.01f, 0.01f, 0.8f, 0.16f}));
}
