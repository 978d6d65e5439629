// The subbasin file and its HRU file set: HRU numbering (special lines
// first, blank special lines, regular lines), pothole HRUs, the files read
// for each HRU, the subbasin defaults in and outside special-project mode 2,
// the elevation-band message, the values copied onto the HRUs, the lapse
// rate per wet day, and the input errors of the reader.
#include "input/subbasin_file.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "common/random_streams.hpp"
#include "input/pond_wetland_file.hpp"
#include "input/scheduled_operations_file.hpp"
#include "input/septic_file.hpp"
#include "input/water_use_file.hpp"
#include "input/weather_statistics_file.hpp"
#include "state/model_state.hpp"
#include "state/test_reallocation.hpp"
#include "tests/input_error_expectation.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/soil_test_fixture.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

std::string ten_values(const std::array<float, 10>& v) {
  std::string s;
  char buf[16];
  for (const float& x : v) {
    std::snprintf(buf, sizeof buf, "%8.3f", static_cast<double>(x));
    s += buf;
  }
  return s;
}

std::string six_values(const float& first) {
  std::string s;
  char buf[16];
  for (int k = 0; k < 6; ++k) {
    std::snprintf(buf, sizeof buf, "%8.3f", static_cast<double>(first + static_cast<float>(k)));
    s += buf;
  }
  return s;
}

// An HRU line in the (7A13,I4) columns.
std::string hru_line(const std::string& general, const std::string& management = "h.mgt",
                     const std::string& soil = "h.sol", const std::string& chemical = "",
                     const std::string& groundwater = "h.gw", const std::string& operations = "",
                     const std::string& septic = "", const int flag = 0) {
  char buf[120];
  std::snprintf(buf, sizeof buf, "%-13s%-13s%-13s%-13s%-13s%-13s%-13s%4d", general.c_str(),
                management.c_str(), soil.c_str(), chemical.c_str(), groundwater.c_str(),
                operations.c_str(), septic.c_str(), flag);
  return buf;
}

// The values of a subbasin file; the tests change single ones.
struct SubbasinInput {
  std::string area = "12.5";
  std::string line3 = "special-project values (mode 2 only)";
  std::string latitude = "43.0";
  std::string elevation = "310.0";
  std::array<std::string, 5> gauges{"1", "1", "1", "1", "1"};
  std::string wgn = "station.wgen";
  std::string region = "1";
  std::array<float, 10> band_elev{};
  std::array<float, 10> band_frac{};
  std::array<float, 10> band_snow{};
  std::string precip_lapse = "0.0";
  std::string temp_lapse = "-6.0";
  std::string snow = "15.0";
  std::string trib_length = "2.5";
  std::string trib_slope = "0.01";
  std::string trib_width = "1.5";
  std::string trib_k = "3.0";
  std::string trib_n = "0.05";
  std::string pond = "";
  std::string water_use = "";
  std::string co2 = "360.0";
  std::string line39;  // the rainfall changes of July to December, when given
  std::string hru_count = "1";
  std::array<std::string, 3> special{"", "", ""};
  std::vector<std::string> regular{hru_line("h.gen")};
};

std::vector<std::string> subbasin_lines(const SubbasinInput& s) {
  std::vector<std::string> l = {"Subbasin of a test", s.area + "  | area", s.line3, "Climate",
                                s.latitude,           s.elevation};
  for (const std::string& g : s.gauges) l.push_back(g);
  l.push_back(s.wgn);
  l.push_back(s.region);
  l.push_back("Elevation bands");
  l.push_back("  band elevations");
  l.push_back(ten_values(s.band_elev));
  l.push_back("  band fractions");
  l.push_back(ten_values(s.band_frac));
  l.push_back("  band snow");
  l.push_back(ten_values(s.band_snow));
  for (const std::string* v : {&s.precip_lapse, &s.temp_lapse, &s.snow}) l.push_back(*v);
  l.push_back("Tributary channel");
  for (const std::string* v : {&s.trib_length, &s.trib_slope, &s.trib_width, &s.trib_k, &s.trib_n})
    l.push_back(*v);
  l.push_back("Pond");
  l.push_back(s.pond);
  l.push_back("Water use");
  l.push_back(s.water_use);
  l.push_back("Climate change");
  l.push_back(s.co2);
  // Lines 36 to 51: rain, temperature, solar and humidity changes; each
  // half year's six values start at a number that names its table and line
  // (the solar changes below 0: more radiation than the top of the
  // atmosphere gives is refused).
  for (int t = 0; t < 4; ++t) {
    const float sign = t == 2 ? -1.0f : 1.0f;
    l.push_back("  January to June");
    l.push_back(six_values(sign * static_cast<float>(10 * t + 1)));
    l.push_back("  July to December");
    l.push_back(t == 0 && !s.line39.empty() ? s.line39
                                            : six_values(sign * static_cast<float>(10 * t + 7)));
  }
  l.push_back("HRUs");
  l.push_back(s.hru_count);
  l.push_back("HRU files");
  for (int k = 0; k < 3; ++k) {
    l.push_back("Special HRU " + std::to_string(k + 1));
    l.push_back(s.special[static_cast<std::size_t>(k)]);
  }
  l.push_back("Regular HRUs");
  for (const std::string& r : s.regular) l.push_back(r);
  return l;
}

// An HRU general file whose area fraction tells the HRUs apart; lines 19 to
// 23 hold the pothole values that only a pothole HRU reads.
std::string hru_general_text(const float& area_fraction) {
  char first[32];
  std::snprintf(first, sizeof first, "%.3f", static_cast<double>(area_fraction));
  return join_lines({"HRU general file",
                     first,
                     "40.0",
                     "0.05",
                     "0.14",
                     "4.0",
                     "10.0",
                     "30.0",
                     "1.2",
                     "0.9",
                     "0.8",
                     "800.0",
                     "1.5",
                     "1.6",
                     "0.0",  // no runoff routed into a pothole: not every HRU has one
                     "0.0",
                     "0.0",
                     "Pothole section",
                     "5.0",
                     "50.0",
                     "20.0",
                     "400.0",
                     "0.1",
                     "1500.0",
                     "12.0",
                     "48.0",
                     "900.0",
                     "0.0",
                     "20.0"});
}

std::string management_text() {
  std::vector<std::string> l = {"Management",
                                "3",
                                "Initial land cover",
                                "0",
                                "0",
                                "0.0",
                                "0.0",
                                "0.0",
                                "General management",
                                "0.15",
                                "75.0",
                                "0.8",
                                "500.0",
                                "0.0",
                                "Urban",
                                "0",
                                "0",
                                "Irrigation",
                                "0",
                                "0",
                                "0.0",
                                "0.0",
                                "0.0",
                                "Drain tiles",
                                "0.0",
                                "0.0",
                                "0.0",
                                "Operation schedule",
                                "0",
                                " mo dy  hu frac op"};
  return join_lines(l);
}

std::string groundwater_text() {
  return join_lines({"Groundwater", "500.0", "800.0", "31.0", "0.048", "400.0", "0.02", "600.0",
                     "0.1", "1.5", "0.2", "2.0", "0.05", "100.0"});
}

class SubbasinFile : public molv::testing::ScratchDirectory {
 protected:
  static constexpr int32_t sub = 2;

  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    reset();
    write_file("station.wgen", read_file(std::string(MOLV_SOURCE_DIR) + "/examples/station.wgen"));
    for (int k = 1; k <= 5; ++k)
      write_file("h" + std::to_string(k) + ".gen", hru_general_text(0.1f * static_cast<float>(k)));
    write_file("h.gen", hru_general_text(1.0f));
    // An HRU whose overland flow has no roughness (line 5).
    std::string smooth = hru_general_text(1.0f);
    smooth.replace(smooth.find("\n0.14\n"), 6, "\n0.0\n");
    write_file("smooth.gen", smooth);
    write_file("h.mgt", management_text());
    write_file("h.sol", molv::testing::soil_text(molv::testing::SoilProfileText{}));
    write_file("h.gw", groundwater_text());
  }
  void TearDown() override {
    close_all_file_units();
    ScratchDirectory::TearDown();
  }
  void reset() {
    run_initialisation_sequence();
    init_random_streams();
    cur_index = sub;
    cur_hru = 0;
    num_hrus = 2;  // HRUs 1 and 2 belong to subbasin 1
    sub_gis_code(sub) = 2002;
    precip_source = 2;
    temperature_source = 2;
    solar_source = 2;
    humidity_source = 2;
    wind_source = 2;
    basin_halfhour_rain_adj = 1.0f;
    basin_melt_factor_max = 4.5f;
    basin_melt_factor_min = 1.5f;
    basin_snowfall_temp_c = 1.0f;
    basin_snowmelt_base_temp_c = 0.5f;
  }

  // The shares of the subbasin's area of h1.gen, h2.gen, ...: those of the
  // HRUs a case reads add up to 1.
  void give_shares(const std::vector<float>& shares) {
    for (std::size_t k = 0; k < shares.size(); ++k)
      write_file("h" + std::to_string(k + 1) + ".gen", hru_general_text(shares[k]));
  }

  void read(const SubbasinInput& values) {
    write_file("s.sub", join_lines(subbasin_lines(values)));
    subbasin_file.open("s.sub");
    read_subbasin_file();
  }
  // The input error a subbasin file raises, or a failure.
  InputError read_error(const SubbasinInput& values, const std::string& what) {
    try {
      read(values);
    } catch (const InputError& e) {
      return e;
    }
    ADD_FAILURE() << what << ": no input error";
    return InputError("", 0, "", "");
  }
};

TEST_F(SubbasinFile, SpecialHrusFirstThenRegularLinesInFileOrder) {
  SubbasinInput s;
  s.hru_count = "5";
  // Special line 2 names no HRU general file: its other names are ignored
  // and it takes no HRU number.
  s.special = {hru_line("h1.gen"), hru_line("", "none.mgt", "none.sol"), hru_line("h2.gen")};
  s.regular = {hru_line("h3.gen"), hru_line("h4.gen"), hru_line("h5.gen")};
  give_shares({0.1f, 0.15f, 0.2f, 0.25f, 0.3f});
  read(s);
  EXPECT_EQ(sub_num_hrus(sub), 5);
  EXPECT_EQ(sub_first_hru(sub), 3);
  const float expect_fraction[] = {0.1f, 0.15f, 0.2f, 0.25f, 0.3f};
  for (int32_t h = 3; h <= 7; ++h) {
    EXPECT_FLOAT_EQ(hru_area_frac(h), expect_fraction[h - 3]) << h;
    EXPECT_FLOAT_EQ(hru_area_km2(h), expect_fraction[h - 3] * 12.5f) << h;
    EXPECT_EQ(hru_subbasin(h), sub) << h;
    EXPECT_EQ(hru_gis_code(h), 2002) << h;
    EXPECT_FLOAT_EQ(hru_snow_mm(h), 15.0f) << h;
    EXPECT_FLOAT_EQ(hru_trib_length_km(h), 2.5f) << h;
    EXPECT_EQ(hru_soil_layer_count(h) > 0, true) << h;
    EXPECT_FLOAT_EQ(gw_shallow_mm(h), 500.0f) << h;
  }
  // Only the HRU of special line 1 is a pothole HRU, and only it reads the
  // pothole values.
  EXPECT_EQ(hru_pothole_hru(3), 3);
  for (int32_t h = 4; h <= 7; ++h) EXPECT_EQ(hru_pothole_hru(h), 0) << h;
  EXPECT_GT(pot_max_volume_m3(3), 0.0f);
  EXPECT_EQ(pot_max_volume_m3(4), 0.0f);
  EXPECT_EQ(hru_subbasin(2), 0);  // an HRU of the subbasin before
  EXPECT_EQ(cur_hru, 7);
  EXPECT_EQ(cur_index, sub);
  EXPECT_FLOAT_EQ(basin_area_km2, 12.5f);
  EXPECT_FALSE(subbasin_file.is_open());
}

TEST_F(SubbasinFile, FlaggedRegularLineMakesItsHruThePotholeOfEveryRegularHru) {
  give_shares({0.2f, 0.3f, 0.5f});
  SubbasinInput s;
  s.hru_count = "3";
  s.regular = {hru_line("h1.gen"), hru_line("h2.gen"),
               hru_line("h3.gen", "h.mgt", "h.sol", "", "h.gw", "", "", 1)};
  read(s);
  for (int32_t h = 3; h <= 5; ++h) EXPECT_EQ(hru_pothole_hru(h), 5) << h;
  EXPECT_EQ(pot_max_volume_m3(3), 0.0f);
  EXPECT_EQ(pot_max_volume_m3(4), 0.0f);
  EXPECT_GT(pot_max_volume_m3(5), 0.0f);

  // With a special pothole HRU, a flagged regular line covers the regular
  // HRUs only.
  reset();
  s.hru_count = "3";
  s.special = {hru_line("h1.gen"), "", ""};
  s.regular = {hru_line("h2.gen", "h.mgt", "h.sol", "", "h.gw", "", "", 1), hru_line("h3.gen")};
  read(s);
  EXPECT_EQ(hru_pothole_hru(3), 3);
  EXPECT_EQ(hru_pothole_hru(4), 4);
  EXPECT_EQ(hru_pothole_hru(5), 4);
}

TEST_F(SubbasinFile, OperationsAndSepticFilesOfTheHruLines) {
  write_file("h.ops", "Scheduled operations\n");
  write_file("home.sep", join_lines({"Septic", "title", "1", "450.0", "0.0"}));
  max_septic_db = 1;  // septic record 1 of the database read before
  give_shares({0.4f, 0.6f});
  SubbasinInput s;
  s.hru_count = "2";
  // A special line reads no septic name; a regular line does.
  s.special = {hru_line("h1.gen", "h.mgt", "h.sol", "", "h.gw", "H.OPS", "home.sep"), "", ""};
  s.regular = {hru_line("h2.gen", "h.mgt", "h.sol", "", "h.gw", "", "HOME.SEP")};
  read(s);
  EXPECT_EQ(sep_biozone_depth_mm(3), 0.0f);
  EXPECT_FLOAT_EQ(sep_biozone_depth_mm(4), 450.0f);
  EXPECT_FLOAT_EQ(sep_biozone_thickness_mm(4), 20.0f);
  // The soil profile of the septic HRU has boundaries at the biozone.
  bool top = false, bottom = false;
  for (int32_t k = 1; k <= hru_soil_layer_count(4); ++k) {
    top = top || sol_depth_mm(k, 4) == 450.0f;
    bottom = bottom || sol_depth_mm(k, 4) == 470.0f;
  }
  EXPECT_TRUE(top && bottom);
  EXPECT_FALSE(scheduled_operations_file.is_open());
  EXPECT_FALSE(septic_file.is_open());
}

TEST_F(SubbasinFile, SubbasinValuesAndDefaults) {
  struct Case {
    const char* what;
    std::function<void(SubbasinInput&)> change;
    std::function<void()> check;
  };
  const int32_t j = sub;
  const Case cases[] = {
      {"values as read",
       [](SubbasinInput& s) {
         s.band_elev = {300, 350, 400, 0, 0, 0, 0, 0, 0, 0};
         s.band_frac = {0.3f, 0.5f, 0.2f, 0, 0, 0, 0, 0, 0, 0};
         s.band_snow = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0};
       },
       [j] {
         EXPECT_FLOAT_EQ(sub_area_km2(j), 12.5f);
         EXPECT_FLOAT_EQ(sub_latitude_deg(j), 43.0f);
         EXPECT_FLOAT_EQ(sub_elevation_m(j), 310.0f);
         EXPECT_FLOAT_EQ(sub_band_elev_m(2, j), 350.0f);
         EXPECT_FLOAT_EQ(sub_band_fraction(3, j), 0.2f);
         EXPECT_FLOAT_EQ(hru_band_snow_mm(2, 3), 2.0f);
         EXPECT_FLOAT_EQ(sub_temp_lapse_rate(j), -6.0f);
         EXPECT_FLOAT_EQ(ch_slope(1, j), 0.01f);
         EXPECT_FLOAT_EQ(ch_width_m(1, j), 1.5f);
         EXPECT_FLOAT_EQ(ch_conductivity_mm_h(1, j), 3.0f);
         EXPECT_FLOAT_EQ(ch_manning_n(1, j), 0.05f);
         EXPECT_FLOAT_EQ(sub_co2_ppm(j), 360.0f);
         // Months 1-6 and 7-12 of the four climate-change tables.
         EXPECT_FLOAT_EQ(sub_rain_change_pct(j, 1), 1.0f);
         EXPECT_FLOAT_EQ(sub_rain_change_pct(j, 12), 12.0f);
         EXPECT_FLOAT_EQ(sub_temp_change_c(j, 6), 16.0f);
         EXPECT_FLOAT_EQ(sub_solar_change(j, 7), -27.0f);
         EXPECT_FLOAT_EQ(sub_humidity_change(j, 12), 42.0f);
         EXPECT_FLOAT_EQ(sub_hargreaves_coef(j), 0.0023f);
         EXPECT_FLOAT_EQ(sub_cn_et_coef(j), 1.0f);
         EXPECT_FLOAT_EQ(sub_melt_factor_jun(j), 4.5f);
         EXPECT_FLOAT_EQ(sub_melt_factor_dec(j), 1.5f);
         EXPECT_FLOAT_EQ(sub_snowfall_temp_c(j), 1.0f);
         EXPECT_FLOAT_EQ(sub_snowmelt_temp_c(j), 0.5f);
       }},
      {"region, CO2 and slope of 0",
       [](SubbasinInput& s) {
         s.region = "0";
         s.co2 = "0.0";
         s.trib_slope = "0.0";
       },
       [j] {
         EXPECT_EQ(sub_forecast_region(j), 1);
         EXPECT_FLOAT_EQ(sub_co2_ppm(j), 330.0f);
         EXPECT_FLOAT_EQ(ch_slope(1, j), 1.0e-4f);
       }},
      {"negative region, CO2 and slope",
       [](SubbasinInput& s) {
         s.region = "-2";
         s.co2 = "-1.0";
         s.trib_slope = "-0.5";
       },
       [j] {
         EXPECT_EQ(sub_forecast_region(j), 1);
         EXPECT_FLOAT_EQ(sub_co2_ppm(j), 330.0f);
         EXPECT_FLOAT_EQ(ch_slope(1, j), 1.0e-4f);
       }},
      {"Manning n above the limit", [](SubbasinInput& s) { s.trib_n = "0.9"; },
       [j] { EXPECT_FLOAT_EQ(ch_manning_n(1, j), 0.7f); }},
      {"Manning n below the limit", [](SubbasinInput& s) { s.trib_n = "0.001"; },
       [j] { EXPECT_FLOAT_EQ(ch_manning_n(1, j), 0.005f); }},
      {"line 3 written outside mode 2 is not read",
       [](SubbasinInput& s) { s.line3 = "  0.0050 0.5   6.000   2.000   1.500   0.800   1.000"; },
       [j] {
         EXPECT_FLOAT_EQ(sub_hargreaves_coef(j), 0.0023f);
         EXPECT_FLOAT_EQ(sub_melt_factor_jun(j), 4.5f);
       }},
  };
  for (const Case& c : cases) {
    reset();
    SubbasinInput s;
    c.change(s);
    read(s);
    SCOPED_TRACE(c.what);
    c.check();
  }
  // The basin's curve-number coefficient when it gives one.
  reset();
  basin_cn_coef_default = 0.6f;
  read(SubbasinInput{});
  EXPECT_FLOAT_EQ(sub_cn_et_coef(j), 0.6f);
}

TEST_F(SubbasinFile, SpecialProjectTwoReadsLineThree) {
  struct Case {
    const char* line3;
    float hargreaves, cn_coef, melt_jun, melt_dec, snowfall, snowmelt;
  };
  const Case cases[] = {
      {"  0.0050 0.5   6.000   2.000   1.500   0.800   1.000", 0.005f, 0.5f, 6.0f, 2.0f, 1.5f,
       0.8f},
      // Zero and negative values take the defaults; so do snow temperatures
      // below 1e-6 that were given.
      {"  0.0000 0.0   0.000  -1.000  -2.000   0.000   0.000", 0.0023f, 1.0f, 4.5f, 1.5f, 1.0f,
       0.5f},
      // F8.4 and F4.2 with implied decimals: 25 is 0.0025, 75 is 0.75.
      {"      25  75   3.000   2.500   1.000   1.000   1.000", 0.0025f, 0.75f, 3.0f, 2.5f, 1.0f,
       1.0f},
  };
  for (const Case& c : cases) {
    reset();
    special_project_code = 2;
    SubbasinInput s;
    s.line3 = c.line3;
    read(s);
    EXPECT_FLOAT_EQ(sub_hargreaves_coef(sub), c.hargreaves) << c.line3;
    EXPECT_FLOAT_EQ(sub_cn_et_coef(sub), c.cn_coef) << c.line3;
    EXPECT_FLOAT_EQ(sub_melt_factor_jun(sub), c.melt_jun) << c.line3;
    EXPECT_FLOAT_EQ(sub_melt_factor_dec(sub), c.melt_dec) << c.line3;
    EXPECT_FLOAT_EQ(sub_snowfall_temp_c(sub), c.snowfall) << c.line3;
    EXPECT_FLOAT_EQ(sub_snowmelt_temp_c(sub), c.snowmelt) << c.line3;
  }
}

TEST_F(SubbasinFile, ElevationBandFractionsThatDoNotCoverTheSubbasin) {
  struct Case {
    std::array<float, 10> fractions;
    bool message;
  };
  const Case cases[] = {
      {{0.5f, 0.45f, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {{}, false},
      {{0.5f, 0.49f, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {{0.6f, 0.405f, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      // The bands after a negative fraction are not used.
      {{0.6f, 0.4f, -1.0f, 1.0f, 0, 0, 0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    reset();
    input_std_file.open("input.std");
    SubbasinInput s;
    s.band_frac = c.fractions;
    read(s);
    input_std_file.close();
    const std::string report = read_file("input.std");
    if (c.message)
      EXPECT_EQ(report,
                "ERROR: Elevation Band Fractions in Subbasin    2 do not add up to 100% of "
                "subbasin area!\n");
    else
      EXPECT_EQ(report, "") << c.fractions[0] + c.fractions[1];
    EXPECT_FLOAT_EQ(sub_band_fraction(2, sub), c.fractions[1]);  // nothing is changed
  }
}

// Band fractions that the weather uses and that cover more than 1.01 of the
// subbasin would weight its rain and temperature above their whole: the
// subbasin file is refused at its band-fraction line, with their sum.
TEST_F(SubbasinFile, ElevationBandFractionsAboveTheWholeSubbasin) {
  struct Case {
    std::array<float, 10> fractions;
    const char* sum;
  };
  const Case cases[] = {
      {{0.6f, 0.6f, 0, 0, 0, 0, 0, 0, 0, 0}, "1.2"},
      {{2.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "2"},
      {{0.3f, 0.3f, 0.3f, 0.3f, 0, 0, 0, 0, 0, 0}, "1.2"},
      // All ten add up to 1, but the weather stops at the negative band.
      {{0.6f, 0.6f, -0.2f, 0, 0, 0, 0, 0, 0, 0}, "1.2"},
  };
  for (const Case& c : cases) {
    reset();
    SubbasinInput s;
    s.band_frac = c.fractions;
    EXPECT_TRUE(molv::testing::raises_input_error([&] { read(s); }, "s.sub", 18, c.sum));
  }
}

// The HRUs' shares of the subbasin's area, each on line 2 of its HRU
// general file, must add up to 1: more than 1 % off is refused at the
// subbasin file's first HRU line, naming the sum, the number of HRUs and
// the largest shares (all of them for up to three HRUs); between 0.1 % and
// 1 % off is a warning, and the shares are used as they are.
TEST_F(SubbasinFile, SharesOfTheSubbasinAreaThatDoNotAddUpToOne) {
  struct Case {
    const char* what;
    std::vector<float> shares;
    bool special;     // the first HRU on special line 1 (line 56), else regular (line 62)
    const char* sum;  // the sum named; empty: no refusal and no warning
    bool refused;
    const char* listing = "";  // the shares as the refusal names them
  };
  const Case cases[] = {
      {"shares of 0.8",
       {0.4f, 0.4f},
       false,
       "0.8",
       true,
       "its 2 HRUs give (line 2 of each HRU general file) add up to 0.8, not 1: h1.gen 0.4, "
       "h2.gen 0.4 (more than 1 % off)"},
      {"shares of 1.5", {0.5f, 1.0f}, false, "1.5", true, "not 1: h2.gen 1, h1.gen 0.5 (more"},
      {"shares of 0.8 from a special line",
       {0.4f, 0.4f},
       true,
       "0.8",
       true,
       "not 1: h1.gen 0.4, h2.gen 0.4 (more"},
      {"shares of 1.02",
       {0.52f, 0.5f},
       false,
       "1.02",
       true,
       "not 1: h1.gen 0.52, h2.gen 0.5 (more"},
      // Of many HRUs the count and the three largest shares are named.
      {"shares of 0.9 in five HRUs",
       {0.1f, 0.3f, 0.1f, 0.25f, 0.15f},
       false,
       "0.9",
       true,
       "its 5 HRUs give (line 2 of each HRU general file) add up to 0.9, not 1; the largest: "
       "h2.gen 0.3, h4.gen 0.25, h5.gen 0.15 (more than 1 % off)"},
      {"shares of 0.995", {0.4f, 0.595f}, false, "0.995", false},
      {"shares of 1.004", {0.5f, 0.504f}, false, "1.004", false},
      {"shares of 0.995 in three HRUs", {0.33f, 0.33f, 0.335f}, false, "0.995", false},
      {"shares of 1", {0.4f, 0.6f}, false, "", false},
      {"shares to three digits", {0.333f, 0.333f, 0.334f}, false, "", false},
      // A share of 0 stands for 1e-7 of the subbasin.
      {"a share of 0", {0.0f, 1.0f}, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    give_shares(c.shares);
    SubbasinInput s;
    s.hru_count = std::to_string(c.shares.size());
    s.regular.clear();
    for (std::size_t k = 0; k < c.shares.size(); ++k) {
      const std::string line = hru_line("h" + std::to_string(k + 1) + ".gen");
      if (k == 0 && c.special)
        s.special[0] = line;
      else
        s.regular.push_back(line);
    }
    const int32_t line = c.special ? 56 : 62;
    input_std_file.open("input.std");
    if (c.refused) {
      EXPECT_TRUE(molv::testing::raises_input_error([&] { read(s); }, "s.sub", line, c.sum));
      const InputError e = read_error(s, c.what);
      EXPECT_NE(e.detail().find(c.listing), std::string::npos) << e.detail();
      input_std_file.close();
      continue;
    }
    read(s);
    input_std_file.close();
    const std::string report = read_file("input.std");
    if (c.sum[0] == '\0') {
      EXPECT_EQ(report, "");
      continue;
    }
    EXPECT_EQ(report.rfind(" Warning: file \"s.sub\", line 62, value \"" + std::string(c.sum) +
                               "\": the shares of the subbasin's area that its " +
                               std::to_string(c.shares.size()) + " HRUs give",
                           0),
              0u)
        << report;
    EXPECT_NE(report.find("the run goes on with them as they are"), std::string::npos) << report;
    for (std::size_t k = 0; k < c.shares.size(); ++k)
      EXPECT_FLOAT_EQ(hru_area_frac(3 + static_cast<int32_t>(k)), c.shares[k]);  // as given
  }
  // A subbasin without HRUs has no shares to add up, and no land phase: its
  // count of 0 is refused.
  reset();
  SubbasinInput none;
  none.hru_count = "0";
  none.regular.clear();
  EXPECT_TRUE(molv::testing::raises_input_error([&] { read(none); }, "s.sub", 53, "0"));
}

TEST_F(SubbasinFile, LapseRatePerWetDayAndTheSubbasinLevelFiles) {
  // The weather statistics give 80 wet days a year: no wet-day chain, and
  // 8 months of 7 and 4 of 6 wet days.
  std::string wgn = read_file("station.wgen");
  std::vector<std::string> lines;
  for (std::size_t p = 0, q; p < wgn.size(); p = q + 1) {
    q = wgn.find('\n', p);
    lines.push_back(wgn.substr(p, q - p));
  }
  lines[11] = std::string(72, ' ');
  lines[13] = "  7.00  7.00  7.00  7.00  7.00  7.00  7.00  7.00  6.00  6.00  6.00  6.00";
  write_file("eighty.wgen", join_lines(lines));
  write_file("s.pnd", join_lines({"Pond", "Pond", "0.2", "1.0", "1.5"}));
  write_file("s.wus", join_lines({"Water use", "", "", "       1.0       2.0"}));
  SubbasinInput s;
  s.wgn = "EIGHTY.WGEN";
  s.precip_lapse = "100.0";
  s.pond = "  S.PND";
  s.water_use = "s.wus";
  s.hru_count = "2";
  s.regular = {hru_line("h1.gen"), hru_line("h2.gen")};
  give_shares({0.4f, 0.6f});
  read(s);
  EXPECT_FLOAT_EQ(sub_wet_days_per_year(sub), 80.0f);
  EXPECT_FLOAT_EQ(sub_precip_lapse(sub), 1.25f);
  for (int32_t h = 3; h <= 4; ++h) {
    EXPECT_FLOAT_EQ(hru_pond_drain_frac(h), 0.2f) << h;
    EXPECT_FLOAT_EQ(pnd_principal_volume_m3(h), 1.5f) << h;
    EXPECT_FLOAT_EQ(hru_wuse_pond_1e4_m3(2, h), 2.0f) << h;
    EXPECT_GT(hru_init_sw_fc_fraction(h), 0.0f) << h;  // weather statistics
  }
  EXPECT_FALSE(weather_generator_file.is_open());
  EXPECT_FALSE(pond_wetland_file.is_open());
  EXPECT_FALSE(water_use_file.is_open());
}

// A subbasin area of 0 or less is 1 km2: the subbasin and its HRUs get the
// areas of an area of 1 written plainly (the HRUs' shares of 1 km2), and a
// warning names the file, the line and the value.
TEST_F(SubbasinFile, AnAreaOfZeroOrLessIsOneSquareKilometre) {
  give_shares({0.25f, 0.75f});
  SubbasinInput s;
  s.hru_count = "2";
  s.regular = {hru_line("h1.gen"), hru_line("h2.gen")};
  for (const char* area : {"1.0", "0.0", "-3.0"}) {
    SCOPED_TRACE(area);
    reset();
    s.area = area;
    input_std_file.open("input.std");
    read(s);
    input_std_file.close();
    EXPECT_FLOAT_EQ(sub_area_km2(sub), 1.0f);
    EXPECT_FLOAT_EQ(basin_area_km2, 1.0f);
    EXPECT_FLOAT_EQ(hru_area_km2(3), 0.25f);
    EXPECT_FLOAT_EQ(hru_area_km2(4), 0.75f);
    const std::string report = read_file("input.std");
    if (std::string(area) == "1.0") {
      EXPECT_EQ(report, "");
      continue;
    }
    const std::string value = area[0] == '-' ? "-3" : "0";
    EXPECT_EQ(report, " Warning: file \"s.sub\", line 2, value \"" + value +
                          "\": a subbasin area of 0 or less is taken as 1 km2\n");
  }
}

TEST_F(SubbasinFile, InputErrors) {
  struct Case {
    const char* what;
    std::function<void(SubbasinInput&)> change;
    std::function<void()> setting;
    int line;
    const char* value;
  };
  const auto none = [] {};
  const Case cases[] = {
      {"latitude beyond the pole", [](SubbasinInput& s) { s.latitude = "91.0"; }, none, 5, "91"},
      {"negative snow water of band 3",
       [](SubbasinInput& s) { s.band_snow = {0, 0, -5.0f, 0, 0, 0, 0, 0, 0, 0}; }, none, 20, "-5"},
      {"negative initial snow water", [](SubbasinInput& s) { s.snow = "-1.0"; }, none, 23, "-1"},
      {"negative tributary length", [](SubbasinInput& s) { s.trib_length = "-4.1"; }, none, 25,
       "-4.1"},
      {"negative tributary width", [](SubbasinInput& s) { s.trib_width = "-1.5"; }, none, 27,
       "-1.5"},
      {"negative tributary conductivity", [](SubbasinInput& s) { s.trib_k = "-3.0"; }, none, 28,
       "-3"},
      {"no tributary channel and no overland roughness",
       [](SubbasinInput& s) {
         s.trib_length = "0.0";
         s.regular = {hru_line("smooth.gen")};
       },
       none, 25, "0"},
      {"measured precipitation from a gauge that is not there",
       [](SubbasinInput& s) { s.gauges[0] = "2"; },
       [] {
         precip_source = 1;
         num_pcp_gages = 1;
       },
       7, "2"},
      {"measured temperature from gauge 0", [](SubbasinInput& s) { s.gauges[1] = "0"; },
       [] {
         temperature_source = 1;
         num_tmp_gages = 1;
       },
       8, "0"},
      {"measured wind for Penman-Monteith without wind gauges",
       [](SubbasinInput& s) { s.gauges[4] = "1"; },
       [] {
         wind_source = 1;
         basin_pet_method = 1;
         num_wind_gages = 0;
       },
       11, "1"},
      {"no weather-generator file", [](SubbasinInput& s) { s.wgn = ""; }, none, 12, ""},
      {"forecast region beyond the forecast tables", [](SubbasinInput& s) { s.region = "5"; },
       [] {
         forecast_start_year = 2002;
         forecast_start_day = 100;
       },
       13, "5"},
      {"negative HRU count", [](SubbasinInput& s) { s.hru_count = "-1"; }, none, 53, "-1"},
      {"more HRUs than the HRU tables hold", [](SubbasinInput& s) { s.hru_count = "6"; }, none, 53,
       "6"},
      {"more special HRU lines than HRUs",
       [](SubbasinInput& s) {
         s.hru_count = "1";
         s.special = {hru_line("h1.gen"), "", hru_line("h2.gen")};
         s.regular = {};
       },
       none, 60, "1"},
      {"two pothole-flagged lines",
       [](SubbasinInput& s) {
         s.hru_count = "3";
         s.regular = {hru_line("h1.gen", "h.mgt", "h.sol", "", "h.gw", "", "", 1),
                      hru_line("h2.gen"),
                      hru_line("h3.gen", "h.mgt", "h.sol", "", "h.gw", "", "", 1)};
       },
       none, 64, "1"},
      {"HRU line without a groundwater file",
       [](SubbasinInput& s) { s.regular = {hru_line("h1.gen", "h.mgt", "h.sol", "", "")}; }, none,
       62, ""},
      {"blank regular HRU line", [](SubbasinInput& s) { s.regular = {""}; }, none, 62, ""},
      {"value that cannot be converted", [](SubbasinInput& s) { s.latitude = "north"; }, none, 5,
       "north"},
  };
  for (const Case& c : cases) {
    reset();
    c.setting();
    SubbasinInput s;
    c.change(s);
    const InputError e = read_error(s, c.what);
    EXPECT_EQ(e.file(), "s.sub") << c.what;
    EXPECT_EQ(e.line(), c.line) << c.what;
    EXPECT_EQ(e.value(), c.value) << c.what;
  }

  // Gauges are not used, and not checked, for generated weather; measured
  // weather takes any of its gauges.
  reset();
  SubbasinInput s;
  s.gauges = {"7", "0", "-1", "9", "3"};
  read(s);
  EXPECT_EQ(sub_pcp_gage(sub), 7);
  reset();
  precip_source = 1;
  num_pcp_gages = 1;
  read(SubbasinInput{});
  EXPECT_EQ(sub_pcp_gage(sub), 1);

  // A file that ends early: the error names the subbasin file.
  for (const int lines : {1, 12, 40, 55, 61}) {
    reset();
    std::vector<std::string> l = subbasin_lines(SubbasinInput{});
    l.resize(static_cast<std::size_t>(lines));
    write_file("short.sub", join_lines(l));
    subbasin_file.open("short.sub");
    try {
      read_subbasin_file();
      ADD_FAILURE() << "a subbasin file of " << lines << " lines";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "short.sub") << lines;
      EXPECT_GE(e.line(), lines) << lines;
      EXPECT_LE(e.line(), lines + 1) << lines;
    }
  }
}

// ---------------------------------------------------------------------------
// The three subbasin files of the example watershed with every file they
// name. Their management schedules need more rotation years, crops and
// operations than the shared small state holds, so the cases re-size the
// state with the example's dimensions.

void check(const bool& ok, const char* what, const int line) {
  if (ok) return;
  ADD_FAILURE_AT(__FILE__, line) << what;
}
#define CHECK(cond) check((cond), #cond, __LINE__)
#define CHECK_NEAR(a, b) \
  check(std::fabs((a) - (b)) <= 1e-4f * std::fmax(1.0f, std::fabs(b)), #a " near " #b, __LINE__)

void read_example_subbasins() {
  molv::testing::set_small_dimension_record();
  max_rotation_years = 4;
  max_crops_per_year = 4;
  max_ops_per_kind_year = 4;
  max_kind7_ops_per_year = 5;
  max_kind9_ops_per_year = 2;
  max_plant_db = 18;
  max_till_db = 6;
  max_pest_db = 4;
  max_fert_db = 5;
  max_urban_db = 4;
  max_septic_db = 4;
  max_pest_used = 5;
  max_gages = 2;
  molv::testing::allocate_state_for_this_record();
  init_random_streams();
  cur_year = 2001;
  first_year_start_day = 1;
  precip_source = 1;
  temperature_source = 1;
  num_pcp_gages = 2;
  num_tmp_gages = 2;
  solar_source = 2;
  humidity_source = 2;
  wind_source = 2;
  basin_halfhour_rain_adj = 1.0f;
  for (int32_t s = 1; s <= 3; ++s) {
    cur_index = s;
    sub_gis_code(s) = 100 + s;
    subbasin_file.open("sub" + std::to_string(s) + ".subb");
    read_subbasin_file();
    num_hrus += sub_num_hrus(s);
  }

  CHECK(num_hrus == 7);
  CHECK(sub_first_hru(1) == 1 && sub_first_hru(2) == 3 && sub_first_hru(3) == 6);
  CHECK(sub_num_hrus(1) == 2 && sub_num_hrus(2) == 3 && sub_num_hrus(3) == 2);
  CHECK_NEAR(basin_area_km2, 58.3f);
  const int32_t subbasin_of[] = {1, 1, 2, 2, 2, 3, 3};
  for (int32_t h = 1; h <= 7; ++h) {
    CHECK(hru_subbasin(h) == subbasin_of[h - 1]);
    CHECK(hru_gis_code(h) == 100 + subbasin_of[h - 1]);
  }
  // HRU 1 is the pothole HRU of subbasin 1 (special line 1).
  CHECK(hru_pothole_hru(1) == 1);
  CHECK(hru_pothole_hru(2) == 0);
  CHECK_NEAR(hru_area_frac(1), 0.22f);
  CHECK(pot_max_volume_m3(1) > 0.0f);
  CHECK(pot_max_volume_m3(2) == 0.0f);
  CHECK(sub_pcp_gage(2) == 2 && sub_tmp_gage(2) == 2);
  CHECK_NEAR(sub_band_fraction(2, 2), 0.45f);
  // 120 mm/km a year over the station's wet days.
  CHECK(sub_wet_days_per_year(2) > 100.0f);
  CHECK_NEAR(sub_precip_lapse(2), 120.0f / sub_wet_days_per_year(2));
  // The farm pond and wetland of subbasin 2 on each of its HRUs only.
  for (int32_t h = 3; h <= 5; ++h) {
    CHECK_NEAR(hru_pond_drain_frac(h), 0.18f);
    CHECK_NEAR(wet_volume_m3(h), 1.6f);
  }
  CHECK(hru_pond_drain_frac(2) == 0.0f && hru_pond_drain_frac(6) == 0.0f);
  // The town wells of subbasin 3.
  CHECK_NEAR(hru_wuse_shallow_1e4_m3(5, 6), 0.15f);
  CHECK_NEAR(hru_wuse_shallow_1e4_m3(5, 7), 0.15f);
  CHECK(hru_wuse_shallow_1e4_m3(5, 5) == 0.0f);
  // The septic systems of HRU 7, their biozone bounding two soil layers.
  CHECK_NEAR(sep_biozone_depth_mm(7), 600.0f);
  CHECK_NEAR(sep_biozone_thickness_mm(7), 50.0f);
  CHECK(sep_biozone_depth_mm(6) == 0.0f);
  bool top = false, bottom = false;
  for (int32_t k = 1; k <= hru_soil_layer_count(7); ++k) {
    top = top || sol_depth_mm(k, 7) == 600.0f;
    bottom = bottom || sol_depth_mm(k, 7) == 650.0f;
  }
  CHECK(top && bottom);
  // Soil temperature and initial soil water from the station statistics.
  CHECK_NEAR(sol_tmp_c(1, 4), -7.2f);
  CHECK(hru_init_sw_fc_fraction(7) > 0.0f);
  CHECK(cur_hru == 7);
}

void run_example_cases() {
  try {
    read_example_subbasins();
  } catch (const InputError& e) {
    ADD_FAILURE() << "input error: " << e.what();
  }
}

class SubbasinFileExample : public molv::testing::ScratchDirectory {};

TEST_F(SubbasinFileExample, ExampleSubbasinsWithTheirHruFileSets) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::directory_iterator(fs::path(MOLV_SOURCE_DIR) / "examples"))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), dir_ / entry.path().filename());
  run_example_cases();
}

}  // namespace
