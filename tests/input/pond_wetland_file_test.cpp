// The pond and wetland file: the example pond and wetland, the defaults of
// an empty or short file, the table of defaults and unit changes (volume
// limits, coefficients, settling rates per day, nutrient masses), volumes
// left out that start the pond or wetland as their defaults written in the
// file do, special project 2, months outside the year and other values
// outside their ranges, an absent pond limited by a principal volume below
// 0, unconvertible values, and the copy onto the subbasin's HRUs only.
#include "input/pond_wetland_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "input/pond_wetland_initialisation.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

class PondWetlandFile : public molv::testing::ScratchDirectory {
 protected:
  static constexpr int32_t sub = 2;
  // Subbasin 2 holds HRUs 5 to 7, after four HRUs of subbasin 1.
  static constexpr int32_t first_hru = 5;
  static constexpr int32_t last_hru = 7;

  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    reset();
  }
  void TearDown() override {
    close_all_file_units();
    ScratchDirectory::TearDown();
  }
  void reset() {
    run_initialisation_sequence();
    cur_index = sub;
    num_hrus = 4;
    sub_num_hrus(sub) = 3;
    std::istringstream in(read_file(std::string(MOLV_SOURCE_DIR) + "/examples/sub2.pond"));
    lines_.clear();
    for (std::string l; std::getline(in, l);) lines_.push_back(l);
  }
  std::string& line(const int n) { return lines_[static_cast<std::size_t>(n - 1)]; }
  void read() {
    std::string text;
    for (const std::string& l : lines_) text += l + "\n";
    write_file("farm.pnd", text);
    pond_wetland_file.open("farm.pnd");
    read_pond_wetland_file();
  }

  std::vector<std::string> lines_;
};

TEST_F(PondWetlandFile, ExamplePondAndWetlandOnEveryHruOfTheSubbasin) {
  read();
  for (int32_t h = first_hru; h <= last_hru; ++h) {
    EXPECT_FLOAT_EQ(hru_pond_drain_frac(h), 0.18f);
    EXPECT_FLOAT_EQ(pnd_norm_area_ha(h), 1.6f);
    EXPECT_FLOAT_EQ(pnd_principal_volume_m3(h), 2.4f);  // still 10^4 m3
    EXPECT_FLOAT_EQ(pnd_max_area_ha(h), 2.1f);
    EXPECT_FLOAT_EQ(pnd_emergency_volume_m3(h), 3.6f);
    EXPECT_FLOAT_EQ(pnd_volume_m3(h), 2.0f);
    EXPECT_FLOAT_EQ(pnd_sed_conc(h), 30.0f);  // still mg/L
    EXPECT_FLOAT_EQ(pnd_sed_eq_conc(h), 12.0f);
    EXPECT_FLOAT_EQ(pnd_seep_k_mm_h(h), 0.4f);
    EXPECT_EQ(pnd_target_month_end(h), 3);
    EXPECT_EQ(pnd_target_month_begin(h), 11);
    EXPECT_EQ(pnd_target_days(h), 10);
    EXPECT_FLOAT_EQ(pnd_p_settle_rate(1, h), 10.0f / 365.0f);
    EXPECT_FLOAT_EQ(pnd_p_settle_rate(2, h), 6.0f / 365.0f);
    EXPECT_FLOAT_EQ(pnd_n_settle_rate(1, h), 5.5f / 365.0f);
    EXPECT_FLOAT_EQ(pnd_n_settle_rate(2, h), 4.0f / 365.0f);
    EXPECT_FLOAT_EQ(pnd_chla_coef(h), 1.0f);
    EXPECT_FLOAT_EQ(pnd_secchi_coef(h), 1.0f);
    // mg/L x 10 x 2.0 (10^4 m3) = kg in the whole pond.
    EXPECT_FLOAT_EQ(pnd_no3_surq_kg(h), 10.0f);
    EXPECT_FLOAT_EQ(pnd_solp_kg(h), 1.0f);
    EXPECT_FLOAT_EQ(pnd_org_n_kg(h), 12.0f);
    EXPECT_FLOAT_EQ(pnd_org_p_kg(h), 1.6f);
    EXPECT_EQ(hru_settle_season_start_month(h), 5);
    EXPECT_EQ(hru_settle_season_end_month(h), 10);
    EXPECT_FLOAT_EQ(wet_drain_frac(h), 0.12f);
    EXPECT_FLOAT_EQ(wet_norm_area_ha(h), 3.5f);
    EXPECT_FLOAT_EQ(wet_normal_volume_m3(h), 1.8f);
    EXPECT_FLOAT_EQ(wet_max_area_ha(h), 5.2f);
    EXPECT_FLOAT_EQ(wet_max_volume_m3(h), 3.4f);
    EXPECT_FLOAT_EQ(wet_volume_m3(h), 1.6f);
    EXPECT_FLOAT_EQ(wet_sed_conc(h), 25.0f);
    EXPECT_FLOAT_EQ(wet_sed_eq_conc(h), 10.0f);
    EXPECT_FLOAT_EQ(wet_bottom_k_mmh(h), 0.2f);
    EXPECT_FLOAT_EQ(wet_p_settle_rate(1, h), 12.0f / 365.0f);
    EXPECT_FLOAT_EQ(wet_p_settle_rate(2, h), 8.0f / 365.0f);
    EXPECT_FLOAT_EQ(wet_n_settle_rate(1, h), 6.0f / 365.0f);
    EXPECT_FLOAT_EQ(wet_n_settle_rate(2, h), 4.0f / 365.0f);
    EXPECT_FLOAT_EQ(wet_chla_coef(h), 1.0f);
    EXPECT_FLOAT_EQ(wet_secchi_coef(h), 1.0f);
    // mg/L x 10 x 1.6 (10^4 m3).
    EXPECT_FLOAT_EQ(wet_no3_surq_kg(h), 12.8f);
    EXPECT_FLOAT_EQ(wet_solp_kg(h), 0.64f);
    EXPECT_FLOAT_EQ(wet_org_n_kg(h), 14.4f);
    EXPECT_FLOAT_EQ(wet_org_p_kg(h), 1.6f);
    EXPECT_FLOAT_EQ(pnd_evap_coef(h), 0.7f);
    EXPECT_FLOAT_EQ(wet_evap_coef(h), 0.6f);
  }
  EXPECT_EQ(hru_pond_drain_frac(4), 0.0f);  // HRU of the subbasin before
  EXPECT_EQ(pnd_evap_coef(4), 0.0f);
  EXPECT_FALSE(pond_wetland_file.is_open());
}

// What an empty file leaves on an HRU: neither pond nor wetland, and the
// defaults of the values that have one.
void expect_empty_file_values(const int32_t& h, const std::string& what) {
  EXPECT_EQ(hru_pond_drain_frac(h), 0.0f) << what;
  EXPECT_EQ(wet_drain_frac(h), 0.0f) << what;
  EXPECT_EQ(pnd_target_days(h), 15) << what;
  EXPECT_EQ(pnd_chla_coef(h), 1.0f) << what;
  EXPECT_EQ(pnd_secchi_coef(h), 1.0f) << what;
  EXPECT_EQ(wet_chla_coef(h), 1.0f) << what;
  EXPECT_EQ(wet_secchi_coef(h), 1.0f) << what;
  EXPECT_FLOAT_EQ(pnd_evap_coef(h), 0.6f) << what;
  EXPECT_FLOAT_EQ(wet_evap_coef(h), 0.6f) << what;
  EXPECT_EQ(pnd_p_settle_rate(1, h), 0.0f) << what;
  EXPECT_EQ(wet_n_settle_rate(2, h), 0.0f) << what;
  EXPECT_EQ(hru_settle_season_start_month(h), 0) << what;
  EXPECT_EQ(hru_settle_season_end_month(h), 0) << what;
  EXPECT_EQ(pnd_no3_surq_kg(h), 0.0f) << what;
}

TEST_F(PondWetlandFile, EmptyFileOrNoFileMeansNeitherPondNorWetland) {
  lines_.clear();
  read();
  for (int32_t h = first_hru; h <= last_hru; ++h) expect_empty_file_values(h, "empty file");
  reset();
  EXPECT_FALSE(pond_wetland_file.open("             "));
  read_pond_wetland_file();
  for (int32_t h = first_hru; h <= last_hru; ++h) expect_empty_file_values(h, "blank name");
  // Titles alone, and a file cut within its titles.
  for (const std::size_t n : {1u, 2u}) {
    reset();
    lines_.resize(n);
    read();
    expect_empty_file_values(first_hru, std::to_string(n) + " title lines");
  }
}

TEST_F(PondWetlandFile, FileEndingAfterThePondGeometry) {
  lines_.resize(11);
  read();
  EXPECT_FLOAT_EQ(hru_pond_drain_frac(6), 0.18f);
  EXPECT_FLOAT_EQ(pnd_emergency_volume_m3(6), 3.6f);
  EXPECT_FLOAT_EQ(pnd_volume_m3(6), 2.0f);
  EXPECT_FLOAT_EQ(pnd_seep_k_mm_h(6), 0.4f);
  EXPECT_EQ(pnd_target_month_end(6), 0);
  EXPECT_EQ(pnd_target_days(6), 15);
  EXPECT_EQ(pnd_no3_surq_kg(6), 0.0f);
  EXPECT_EQ(wet_drain_frac(6), 0.0f);
  EXPECT_EQ(wet_volume_m3(6), 0.0f);
  EXPECT_FLOAT_EQ(wet_evap_coef(6), 0.6f);
}

TEST_F(PondWetlandFile, DefaultsAndUnitChanges) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> lines;  // line number, text
    std::function<void(int32_t)> check;
  };
  const Case cases[] = {
      {"initial pond volume above the principal spillway",
       {{5, "2.0"}, {8, "3.0"}, {21, "2.0"}},
       [](int32_t h) {
         EXPECT_FLOAT_EQ(pnd_volume_m3(h), 2.0f);
         EXPECT_FLOAT_EQ(pnd_no3_surq_kg(h), 40.0f);  // with the limited volume
       }},
      {"initial wetland volume above the normal volume",
       {{31, "2.0"}, {34, "2.5"}, {44, "2.0"}},
       [](int32_t h) {
         EXPECT_FLOAT_EQ(wet_volume_m3(h), 1.9f);
         EXPECT_FLOAT_EQ(wet_no3_surq_kg(h), 38.0f);
       }},
      {"initial wetland volume below 0: the normal volume, with its nutrients",
       {{34, "-1.6"}, {44, "2.0"}},
       [](int32_t h) {
         EXPECT_FLOAT_EQ(wet_volume_m3(h), 1.8f);
         EXPECT_FLOAT_EQ(wet_no3_surq_kg(h), 36.0f);  // 2 mg/L x 10 x 1.8
       }},
      {"wetland without drainage keeps its initial volume below 0, without nutrients",
       {{29, "0"}, {34, "-1.6"}, {44, "2.0"}},
       [](int32_t h) {
         EXPECT_FLOAT_EQ(wet_volume_m3(h), -1.6f);  // the initialisation empties it
         EXPECT_EQ(wet_no3_surq_kg(h), 0.0f);
       }},
      {"initial wetland volume equal to the normal volume",
       {{31, "2.0"}, {34, "2.0"}},
       [](int32_t h) { EXPECT_FLOAT_EQ(wet_volume_m3(h), 2.0f); }},
      {"nitrate 2 mg/L in 1.5 and 0.5 (10^4 m3)",
       {{8, "1.5"}, {21, "2.0"}, {34, "0.5"}, {44, "2.0"}},
       [](int32_t h) {
         EXPECT_FLOAT_EQ(pnd_no3_surq_kg(h), 30.0f);
         EXPECT_FLOAT_EQ(wet_no3_surq_kg(h), 10.0f);
       }},
      {"target days -3", {{14, "-3"}}, [](int32_t h) { EXPECT_EQ(pnd_target_days(h), 15); }},
      {"target days 0", {{14, "0"}}, [](int32_t h) { EXPECT_EQ(pnd_target_days(h), 15); }},
      {"target days 1", {{14, "1"}}, [](int32_t h) { EXPECT_EQ(pnd_target_days(h), 1); }},
      {"settling rate of 36.5 m/year",
       {{15, "36.5"}, {41, "36.5"}},
       [](int32_t h) {
         EXPECT_FLOAT_EQ(pnd_p_settle_rate(1, h), 0.1f);
         EXPECT_FLOAT_EQ(wet_n_settle_rate(2, h), 0.1f);
       }},
      {"coefficients of 0 and below",
       {{19, "0.0"}, {20, "-1.0"}, {42, "0"}, {43, "-0.5"}, {48, "0.0"}, {49, "-0.2"}},
       [](int32_t h) {
         EXPECT_EQ(pnd_chla_coef(h), 1.0f);
         EXPECT_EQ(pnd_secchi_coef(h), 1.0f);
         EXPECT_EQ(wet_chla_coef(h), 1.0f);
         EXPECT_EQ(wet_secchi_coef(h), 1.0f);
         EXPECT_FLOAT_EQ(pnd_evap_coef(h), 0.6f);
         EXPECT_FLOAT_EQ(wet_evap_coef(h), 0.6f);
       }},
      {"coefficients given",
       {{19, "0.8"}, {43, "1.5"}, {49, "0.9"}},
       [](int32_t h) {
         EXPECT_FLOAT_EQ(pnd_chla_coef(h), 0.8f);
         EXPECT_FLOAT_EQ(wet_secchi_coef(h), 1.5f);
         EXPECT_FLOAT_EQ(wet_evap_coef(h), 0.9f);
       }},
  };
  for (const Case& c : cases) {
    reset();
    for (const auto& [n, text] : c.lines) line(n) = text;
    read();
    for (int32_t h = first_hru; h <= last_hru; ++h) {
      SCOPED_TRACE(c.what);
      c.check(h);
    }
  }
}

// The pond and the wetland of the subbasin as the first day finds them, in
// m3 and kg before the HRU's share is taken.
struct StartingWaterBody {
  float lower_m3, upper_m3, start_m3;  // principal (normal), emergency (maximum), initial
  float no3_kg, solp_kg, org_n_kg, org_p_kg;
};

// Every pond and wetland value of HRU h that the file and the
// initialisation set.
std::vector<float> pond_wetland_values(const int32_t& h) {
  return {hru_pond_drain_frac(h),
          pnd_norm_area_ha(h),
          pnd_principal_volume_m3(h),
          pnd_max_area_ha(h),
          pnd_emergency_volume_m3(h),
          pnd_volume_m3(h),
          pnd_area_exp(h),
          pnd_area_coef(h),
          pnd_sed_conc(h),
          pnd_silt_conc(h),
          pnd_no3_surq_kg(h),
          pnd_solp_kg(h),
          pnd_org_n_kg(h),
          pnd_org_p_kg(h),
          wet_drain_frac(h),
          wet_norm_area_ha(h),
          wet_normal_volume_m3(h),
          wet_max_area_ha(h),
          wet_max_volume_m3(h),
          wet_volume_m3(h),
          wet_area_exp(h),
          wet_area_coef(h),
          wet_sed_conc(h),
          wet_silt_conc(h),
          wet_no3_surq_kg(h),
          wet_solp_kg(h),
          wet_org_n_kg(h),
          wet_org_p_kg(h),
          basin_init_pnd_vol_m3,
          basin_init_pnd_sed_t};
}

// A spillway or water-level volume, or a wetland's initial volume, left out
// (0 or less) takes its default before the initial volume is limited by it
// and before the initial nutrient masses are taken with that volume: the
// file and the initialisation then start the pond and wetland as the
// default written in the file does. The example gives the pond 2.4 and 3.6
// (10^4 m3), initial 2.0, and 0.5, 0.05, 0.6, 0.08 mg/L of nitrate, soluble
// P, organic N and organic P; the wetland 1.8 and 3.4, initial 1.6, and
// 0.8, 0.04, 0.9, 0.10 mg/L.
TEST_F(PondWetlandFile, VolumesLeftOutStartTheWaterBodiesAsTheirDefaultsWrittenInTheFile) {
  using Lines = std::vector<std::pair<int, std::string>>;
  struct Case {
    const char* what;
    Lines left_out;
    Lines written;  // the default written in its place
    StartingWaterBody pond, wetland;
  };
  const StartingWaterBody example_pond{24000, 36000, 20000, 10, 1, 12, 1.6f};
  const StartingWaterBody example_wetland{18000, 34000, 16000, 12.8f, 0.64f, 14.4f, 1.6f};
  const Case cases[] = {
      // Principal volume 0.9 x 3.6 = 3.24; the initial 3.5 is limited to
      // it, and 3.24 x 10 = 32.4 kg per mg/L.
      {"principal volume below 0, initial volume above its default",
       {{5, "-2.4"}, {8, "3.5"}},
       {{5, "3.24"}, {8, "3.5"}},
       {32400, 36000, 32400, 16.2f, 1.62f, 19.44f, 2.592f},
       example_wetland},
      {"principal volume 0, initial volume below its default",
       {{5, "0"}},
       {{5, "3.24"}},
       {32400, 36000, 20000, 10, 1, 12, 1.6f},
       example_wetland},
      // Emergency volume 1.11 x 2.4 = 2.664; the initial 2.0 lies below
      // 2.4 + 0.1 x 0.264.
      {"emergency volume below 0",
       {{7, "-1.0"}},
       {{7, "2.664"}},
       {24000, 26640, 20000, 10, 1, 12, 1.6f},
       example_wetland},
      // Normal volume 0.9 x 3.4 = 3.06, above the initial 1.6, which stays
      // with its nutrients.
      {"normal volume below 0",
       {{31, "-1.8"}},
       {{31, "3.06"}},
       example_pond,
       {30600, 34000, 16000, 12.8f, 0.64f, 14.4f, 1.6f}},
      // Initial volume the normal 1.8: 18 kg per mg/L.
      {"initial wetland volume 0",
       {{34, "0"}},
       {{34, "1.8"}},
       example_pond,
       {18000, 34000, 18000, 14.4f, 0.72f, 16.2f, 1.8f}},
      // Initial volume the default normal volume 3.06: 30.6 kg per mg/L.
      {"normal and initial wetland volumes below 0",
       {{31, "-1.8"}, {34, "-1.6"}},
       {{31, "3.06"}, {34, "3.06"}},
       example_pond,
       {30600, 34000, 30600, 24.48f, 1.224f, 27.54f, 3.06f}},
      // Maximum volume 1.11 x 1.8 = 1.998, above the initial 1.6.
      {"maximum volume 0",
       {{33, "0"}},
       {{33, "1.998"}},
       example_pond,
       {18000, 19980, 16000, 12.8f, 0.64f, 14.4f, 1.6f}},
  };
  const float share[] = {0.5f, 0.3f, 0.2f};  // of HRUs 5, 6 and 7
  const auto set_up = [&](const Lines& edits) {
    reset();
    for (const auto& [n, text] : edits) line(n) = text;
    read();
    num_hrus = last_hru;
    for (int32_t h = first_hru; h <= last_hru; ++h) hru_area_frac(h) = share[h - first_hru];
    init_ponds_and_wetlands();
    std::vector<std::vector<float>> values;
    for (int32_t h = first_hru; h <= last_hru; ++h) values.push_back(pond_wetland_values(h));
    return values;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::vector<float>> written = set_up(c.written);
    const std::vector<std::vector<float>> left_out = set_up(c.left_out);
    for (int32_t h = first_hru; h <= last_hru; ++h) {
      const float f = share[h - first_hru];
      const StartingWaterBody& p = c.pond;
      EXPECT_NEAR(pnd_principal_volume_m3(h), f * p.lower_m3, 0.01f) << "HRU " << h;
      EXPECT_NEAR(pnd_emergency_volume_m3(h), f * p.upper_m3, 0.01f) << "HRU " << h;
      EXPECT_NEAR(pnd_volume_m3(h), f * p.start_m3, 0.01f) << "HRU " << h;
      EXPECT_NEAR(pnd_no3_surq_kg(h), f * p.no3_kg, 1e-4f) << "HRU " << h;
      EXPECT_NEAR(pnd_solp_kg(h), f * p.solp_kg, 1e-5f) << "HRU " << h;
      EXPECT_NEAR(pnd_org_n_kg(h), f * p.org_n_kg, 1e-4f) << "HRU " << h;
      EXPECT_NEAR(pnd_org_p_kg(h), f * p.org_p_kg, 1e-5f) << "HRU " << h;
      const StartingWaterBody& w = c.wetland;
      EXPECT_NEAR(wet_normal_volume_m3(h), f * w.lower_m3, 0.01f) << "HRU " << h;
      EXPECT_NEAR(wet_max_volume_m3(h), f * w.upper_m3, 0.01f) << "HRU " << h;
      EXPECT_NEAR(wet_volume_m3(h), f * w.start_m3, 0.01f) << "HRU " << h;
      EXPECT_NEAR(wet_no3_surq_kg(h), f * w.no3_kg, 1e-4f) << "HRU " << h;
      EXPECT_NEAR(wet_solp_kg(h), f * w.solp_kg, 1e-5f) << "HRU " << h;
      EXPECT_NEAR(wet_org_n_kg(h), f * w.org_n_kg, 1e-4f) << "HRU " << h;
      EXPECT_NEAR(wet_org_p_kg(h), f * w.org_p_kg, 1e-5f) << "HRU " << h;
      const std::vector<float>& a = left_out[static_cast<std::size_t>(h - first_hru)];
      const std::vector<float>& b = written[static_cast<std::size_t>(h - first_hru)];
      for (std::size_t k = 0; k < a.size(); ++k)
        EXPECT_FLOAT_EQ(a[k], b[k]) << "value " << k << " of HRU " << h;
    }
  }
}

TEST_F(PondWetlandFile, SpecialProjectTwoSwitchesTheWetlandOff) {
  special_project_code = 2;
  line(29) = "0.4";
  read();
  EXPECT_EQ(wet_drain_frac(first_hru), 0.0f);
  EXPECT_FLOAT_EQ(wet_max_volume_m3(first_hru), 3.4f);  // the rest as read
  EXPECT_FLOAT_EQ(wet_no3_surq_kg(first_hru), 12.8f);
  EXPECT_FLOAT_EQ(hru_pond_drain_frac(first_hru), 0.18f);
}

TEST_F(PondWetlandFile, MonthsOutsideTheYearAndNegativePondVolumesAreInputErrors) {
  const std::pair<int, const char*> cases[] = {
      {12, "13"}, {13, "-1"}, {26, "14"}, {27, "99"}, {8, "-0.5"}};
  for (const auto& [n, text] : cases) {
    reset();
    line(n) = text;
    try {
      read();
      ADD_FAILURE() << "month " << text << " on line " << n;
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "farm.pnd");
      EXPECT_EQ(e.line(), n);
      EXPECT_EQ(e.value(), text);
    }
  }
  // Months 0 and 12 are in range.
  reset();
  line(12) = "12";
  line(26) = "0";
  read();
  EXPECT_EQ(pnd_target_month_end(first_hru), 12);
  EXPECT_EQ(hru_settle_season_start_month(first_hru), 0);
}

// Each class of range of the file refuses a value beyond it, naming the
// field and the values allowed; the meanings of 0 or less stay accepted.
TEST_F(PondWetlandFile, ValuesOutsideTheirRangesAreRefusedNamingTheRange) {
  struct Case {
    int n;
    const char* text;
    const char* detail;  // a part of the message's detail
  };
  const Case cases[] = {
      {3, "1.5", "the fraction of the land draining into the pond must be a fraction from 0 to 1"},
      {29, "-0.1", "draining into the wetland must be a fraction from 0 to 1"},
      {9, "-30", "the initial sediment concentration of the pond, mg/L must be from 0 to 2.65e6"},
      {36, "2700000",
       "the equilibrium sediment concentration of the wetland, mg/L must be from 0 "
       "to 2.65e6 mg/L (a litre of sediment of 2.65 g/cm3)"},
      {37, "-0.2", "the hydraulic conductivity of the wetland bottom, mm/h must be 0 or more"},
      {16, "-6", "settling rate out of the season, m/year must be 0 or more"},
      {44, "-0.8", "the initial nitrate concentration of the wetland, mg/L must be from 0 to 1e6"},
      {23, "1100000",
       "the initial organic nitrogen concentration of the pond, mg/L must be from 0 "
       "to 1e6 mg/L (a litre of water weighs 1e6 mg)"},
      {13, "13", "must be a month from 1 to 12, or 0 (none)"},
  };
  for (const Case& c : cases) {
    reset();
    line(c.n) = c.text;
    try {
      read();
      ADD_FAILURE() << c.text << " on line " << c.n;
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "farm.pnd");
      EXPECT_EQ(e.line(), c.n);
      EXPECT_EQ(e.value(), c.text);
      EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.detail();
    }
  }
  // Lower and upper areas and volumes, the wetland's initial volume, the
  // target days and the coefficients below 0 stand for their defaults.
  reset();
  for (const int n : {4, 6, 14, 19, 20, 30, 32, 34, 42, 43, 48, 49}) line(n) = "-1";
  read();
  EXPECT_EQ(pnd_target_days(first_hru), 15);
  EXPECT_FLOAT_EQ(wet_volume_m3(first_hru), 1.8f);  // the normal volume
  EXPECT_FLOAT_EQ(pnd_evap_coef(first_hru), 0.6f);
}

// A pond that no land drains into, or whose two spillway volumes add up to
// 0 or less, is absent: its initial volume limited by a principal volume
// below 0 gives it no nutrients (not less than none), and the
// initialisation leaves it without water.
TEST_F(PondWetlandFile, AbsentPondLimitedByAPrincipalVolumeBelowZeroHoldsNoNutrients) {
  using Lines = std::vector<std::pair<int, std::string>>;
  const Lines cases[] = {
      {{3, "0"}, {5, "-2.4"}},  // no drainage
      {{5, "-5"}},              // principal -5 and emergency 3.6: neither given
  };
  for (const Lines& edits : cases) {
    reset();
    for (const auto& [n, text] : edits) line(n) = text;
    read();
    num_hrus = last_hru;
    for (int32_t h = first_hru; h <= last_hru; ++h) hru_area_frac(h) = 1.0f / 3.0f;
    init_ponds_and_wetlands();
    for (int32_t h = first_hru; h <= last_hru; ++h) {
      SCOPED_TRACE("line 5 " + edits.back().second);
      EXPECT_EQ(hru_pond_drain_frac(h), 0.0f);
      EXPECT_EQ(pnd_volume_m3(h), 0.0f);
      EXPECT_EQ(pnd_no3_surq_kg(h), 0.0f);
      EXPECT_EQ(pnd_solp_kg(h), 0.0f);
      EXPECT_EQ(pnd_org_n_kg(h), 0.0f);
      EXPECT_EQ(pnd_org_p_kg(h), 0.0f);
    }
  }
}

TEST_F(PondWetlandFile, UnconvertibleValueIsZeroAndReported) {
  input_std_file.open("input.std");
  line(5) = "big";    // principal-spillway volume
  line(14) = "10.5";  // an integer with a decimal point
  read();
  input_std_file.close();
  // A principal volume of 0 is 0.9 x the emergency volume 3.6, and the
  // initial volume 2.0 lies below it.
  EXPECT_FLOAT_EQ(pnd_principal_volume_m3(first_hru), 3.24f);
  EXPECT_FLOAT_EQ(pnd_volume_m3(first_hru), 2.0f);
  EXPECT_EQ(pnd_target_days(first_hru), 15);
  EXPECT_FLOAT_EQ(pnd_emergency_volume_m3(first_hru), 3.6f);  // reading goes on
  EXPECT_FLOAT_EQ(wet_evap_coef(first_hru), 0.6f);
  const std::string report = read_file("input.std");
  EXPECT_NE(report.find("line 5"), std::string::npos) << report;
  EXPECT_NE(report.find("big"), std::string::npos) << report;
  EXPECT_NE(report.find("line 14"), std::string::npos) << report;
}

}  // namespace
