// The management file: the header's defaults, limits and urban curve
// number, the land cover growing at the start, and the operation schedule:
// crop slots and their carry-over between rotation years, kind indexes that
// restart every year, the curve-number operations, the settings kept one
// entry after their date, the watershed list of pesticides in use, the
// example management files, and unusable lines.
//
// Schedules need more rotation years, crop slots and operations than the
// shared small state holds, so their tests re-size the state with the
// example watershed's dimensions.
#include "input/management_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "state/model_state.hpp"
#include "state/test_reallocation.hpp"
#include "tests/input_error_expectation.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

// The 30 header lines with plain values; a case replaces single lines.
std::vector<std::string> plain_header_lines() {
  return {"Management of a test HRU",
          "3",  // 2 management code
          "Initial land cover",
          "0",    // 4 growing flag
          "0",    // 5 plant number of the initial cover
          "0.0",  // 6 leaf area index
          "0.0",  // 7 biomass
          "0.0",  // 8 heat units to maturity
          "General management",
          "0.15",   // 10 biological mixing efficiency
          "75.0",   // 11 curve number II
          "0.8",    // 12 USLE P
          "500.0",  // 13 minimum biomass for grazing
          "5.0",    // 14 buffer strip width
          "Urban",
          "0",  // 16 urban method
          "0",  // 17 urban land type
          "Irrigation",
          "3",     // 19 source
          "2",     // 20 source location
          "0.5",   // 21 minimum stream flow
          "10.0",  // 22 largest diversion
          "0.4",   // 23 flow fraction
          "Drain tiles",
          "1200.0",  // 25 depth
          "20.0",    // 26 time
          "60.0",    // 27 lag
          "Operation schedule",
          "0",  // 29 rotation years
          " mo dy  hu frac op  nr1 nr2 n3       amount  real2      real3 r4   real5 real6"};
}

// A header for a schedule: land cover at the start and rotation years.
std::vector<std::string> header_lines(int growing_flag, int initial_crop, double heat_units,
                                      int rotation_years) {
  std::vector<std::string> lines = plain_header_lines();
  lines[3] = std::to_string(growing_flag);
  lines[4] = std::to_string(initial_crop);
  lines[7] = std::to_string(heat_units);
  lines[28] = std::to_string(rotation_years);
  return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// One operation line in the file's columns, written by the C library:
// (1X,I2,1X,I2,1X,F8.3,1X,I2,1X,I4,1X,I3,1X,I2,1X,F12.5,1X,F6.2,1X,F11.5,1X,F4.2,1X,F6.2,1X,F5.2)
struct Op {
  int month = 0;
  int day = 0;
  double hu = 0;
  int code = 0;
  int i1 = 0;
  int i2 = 0;
  int i3 = 0;
  double r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0, r6 = 0;
};
std::string op_line(const Op& o) {
  char line[120];
  std::snprintf(line, sizeof line,
                " %2d %2d %8.3f %2d %4d %3d %2d %12.5f %6.2f %11.5f %4.2f %6.2f %5.2f", o.month,
                o.day, o.hu, o.code, o.i1, o.i2, o.i3, o.r1, o.r2, o.r3, o.r4, o.r5, o.r6);
  return line;
}
const std::string end_of_year = "                 0";

// ---------------------------------------------------------------------------
// The header, in the shared small state (no schedule lines).

class ManagementHeader : public molv::testing::ScratchDirectory {
 protected:
  static constexpr int32_t hru = 2;

  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    reset();
  }
  void TearDown() override {
    close_all_file_units();
    ScratchDirectory::TearDown();
  }
  static void reset() {
    run_initialisation_sequence();
    cur_hru = hru;
    hru_drain_depth_mm(hru) = 1000.0f;  // as the HRU general file leaves them
    hru_drain_time_h(hru) = 24.0f;
    hru_drain_lag_h(hru) = 96.0f;
    // Urban land types 1 and 2.
    urban_db_imperv_frac(1) = 0.2f;
    urban_db_conn_imperv_frac(1) = 0.1f;
    urban_db_impervious_cn(1) = 98.0f;
    urban_db_imperv_frac(2) = 0.5f;
    urban_db_conn_imperv_frac(2) = 0.4f;
    urban_db_impervious_cn(2) = 98.0f;
    plant_db_yield_n_fraction(4) = 0.025f;
    plant_db_rue(4) = 35.0f;
    plant_db_harvest_index(4) = 0.9f;
  }
  void read(const std::vector<std::string>& lines) {
    write_file("case.mgmt", join_lines(lines));
    management_file.open("case.mgmt");
    read_management_file();
  }
};

TEST_F(ManagementHeader, ValuesAsGiven) {
  read(plain_header_lines());
  EXPECT_EQ(hru_mgt_code(hru), 3);
  EXPECT_EQ(hru_growing_flag(hru), 0);
  EXPECT_FLOAT_EQ(hru_biomix_efficiency(hru), 0.15f);
  EXPECT_FLOAT_EQ(hru_cn2(hru), 75.0f);
  EXPECT_FLOAT_EQ(hru_usle_p(hru), 0.8f);
  EXPECT_FLOAT_EQ(hru_graze_min_biomass_kg_ha(hru), 500.0f);
  EXPECT_FLOAT_EQ(hru_buffer_width_m(hru), 5.0f);
  EXPECT_EQ(hru_irr_source(hru), 3);
  EXPECT_EQ(hru_irr_source_sub(hru), 2);
  EXPECT_FLOAT_EQ(hru_irr_min_stream_flow_m3s(hru), 0.5f);
  EXPECT_FLOAT_EQ(hru_irr_max_diversion_mm(hru), 10.0f);
  EXPECT_FLOAT_EQ(hru_irr_flow_fraction(hru), 0.4f);
  EXPECT_FLOAT_EQ(hru_drain_depth_mm(hru), 1200.0f);
  EXPECT_FLOAT_EQ(hru_drain_time_h(hru), 20.0f);
  EXPECT_FLOAT_EQ(hru_drain_lag_h(hru), 60.0f);
  EXPECT_EQ(hru_rotation_years(hru), 0);
  EXPECT_EQ(sched_plant_id(1, 1, hru), 0);
  EXPECT_FALSE(management_file.is_open());
}

TEST_F(ManagementHeader, DefaultsLimitsAndUrbanCurveNumber) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, const char*>> lines;
    std::function<void()> check;
  };
  const int32_t j = hru;
  const std::vector<Case> cases = {
      {"CN2 20 becomes 35", {{11, "20"}}, [j] { EXPECT_FLOAT_EQ(hru_cn2(j), 35.0f); }},
      {"CN2 99.5 becomes 98", {{11, "99.5"}}, [j] { EXPECT_FLOAT_EQ(hru_cn2(j), 98.0f); }},
      {"USLE P -0.2 becomes 0", {{12, "-0.2"}}, [j] { EXPECT_EQ(hru_usle_p(j), 0.0f); }},
      {"USLE P 1.4 becomes 1", {{12, "1.4"}}, [j] { EXPECT_FLOAT_EQ(hru_usle_p(j), 1.0f); }},
      {"mixing efficiency 0 becomes 0.2",
       {{10, "0"}},
       [j] { EXPECT_FLOAT_EQ(hru_biomix_efficiency(j), 0.2f); }},
      {"mixing efficiency 0.05 stays",
       {{10, "0.05"}},
       [j] { EXPECT_FLOAT_EQ(hru_biomix_efficiency(j), 0.05f); }},
      {"irrigation source 0 is outside the watershed, location 0 the HRU itself",
       {{19, "0"}, {20, "0"}},
       [j] {
         EXPECT_EQ(hru_irr_source(j), 5);
         EXPECT_EQ(hru_irr_source_sub(j), j);
       }},
      {"shallow-aquifer source without a location: the HRU's own subbasin (0)",
       {{19, "3"}, {20, "0"}},
       [j] {
         EXPECT_EQ(hru_irr_source(j), 3);
         EXPECT_EQ(hru_irr_source_sub(j), 0);
       }},
      {"flow fraction 0 becomes 1",
       {{23, "0"}},
       [j] { EXPECT_FLOAT_EQ(hru_irr_flow_fraction(j), 1.0f); }},
      {"drain depth 0 replaces the HRU file's and leaves time and lag as read",
       {{25, "0"}, {26, "0"}, {27, "0"}},
       [j] {
         EXPECT_EQ(hru_drain_depth_mm(j), 0.0f);
         EXPECT_EQ(hru_drain_time_h(j), 0.0f);
         EXPECT_EQ(hru_drain_lag_h(j), 0.0f);
       }},
      {"drain depth 1200 with time and lag 0 gives 24 h and 96 h",
       {{26, "0"}, {27, "0"}},
       [j] {
         EXPECT_FLOAT_EQ(hru_drain_time_h(j), 24.0f);
         EXPECT_FLOAT_EQ(hru_drain_lag_h(j), 96.0f);
       }},
      {"urban method 2 with type 0 uses type 1: 70 + 0.2 x 28 x (1 - 0.1 / 0.4)",
       {{16, "2"}, {17, "0"}, {11, "70"}},
       [j] {
         EXPECT_EQ(hru_urban_type(j), 1);
         EXPECT_NEAR(hru_cn2(j), 74.2f, 1e-4f);
       }},
      {"impervious fraction 0.5: 70 + 0.5 x 28",
       {{16, "1"}, {17, "2"}, {11, "70"}},
       [j] { EXPECT_NEAR(hru_cn2(j), 84.0f, 1e-4f); }},
      {"the blend follows the clamp and is not clamped again",
       {{16, "2"}, {17, "2"}, {11, "99"}},
       [j] { EXPECT_FLOAT_EQ(hru_cn2(j), 98.0f); }},
      {"urban method 0 leaves the type and the curve number",
       {{16, "0"}, {17, "7"}},
       [j] {
         EXPECT_EQ(hru_urban_type(j), 7);
         EXPECT_FLOAT_EQ(hru_cn2(j), 75.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    std::vector<std::string> lines = plain_header_lines();
    for (const auto& [line, value] : c.lines) lines[static_cast<std::size_t>(line - 1)] = value;
    read(lines);
    c.check();
  }
}

TEST_F(ManagementHeader, LandCoverGrowingAtTheStartEntersSlotOneOfTheFirstYear) {
  std::vector<std::string> lines = header_lines(1, 4, 1900.0, 0);
  lines[5] = "0.8";
  lines[6] = "2000.0";
  read(lines);
  EXPECT_EQ(hru_growing_flag(hru), 1);
  EXPECT_FLOAT_EQ(hru_lai(hru), 0.8f);
  EXPECT_FLOAT_EQ(hru_biomass_kg_ha(hru), 2000.0f);
  EXPECT_EQ(sched_plant_id(1, 1, hru), 4);
  EXPECT_EQ(sched_plant_id(1, 2, hru), 4);
  EXPECT_FLOAT_EQ(sched_plant_maturity_heat_units(1, 1, hru), 1900.0f);
  EXPECT_FLOAT_EQ(hru_heat_unit_frac(hru), 0.1f);
  // 0.025 x 35 x 350: the crop's harvest index is below 1.
  EXPECT_FLOAT_EQ(sched_plant_target_n_kg_ha(1, 1, hru), 306.25f);

  // Not growing: the plant number is not used, whatever it is.
  reset();
  read(header_lines(0, 99, 1900.0, 0));
  EXPECT_EQ(sched_plant_id(1, 1, hru), 0);
  EXPECT_FLOAT_EQ(sched_plant_maturity_heat_units(1, 1, hru), 1900.0f);
  EXPECT_EQ(hru_heat_unit_frac(hru), 0.0f);
}

TEST_F(ManagementHeader, UnusableHeadersAreInputErrors) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, const char*>> lines;
    std::size_t keep;  // lines of the file; 30 = the whole header
    int line;
    const char* value;
  };
  const std::vector<Case> cases = {
      {"a file ending in the header", {}, 20, 20, ""},
      {"an unreadable growing flag", {{4, "yes"}}, 30, 4, "yes"},
      {"an integer written as a real", {{29, "1.0"}}, 30, 29, "1.0"},
      {"an initial crop outside the plant database", {{4, "1"}, {5, "7"}}, 30, 5, "7"},
      {"an initial crop of 0", {{4, "1"}, {5, "0"}}, 30, 5, "0"},
      {"urban loads by regression without a land type", {{16, "1"}, {17, "0"}}, 30, 17, "0"},
      {"an urban land type outside the urban database", {{16, "2"}, {17, "3"}}, 30, 17, "3"},
      {"an irrigation source outside 1 to 5", {{19, "6"}}, 30, 19, "6"},
      {"more rotation years than the tables hold", {{29, "2"}}, 30, 29, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    std::vector<std::string> lines = plain_header_lines();
    for (const auto& [line, value] : c.lines) lines[static_cast<std::size_t>(line - 1)] = value;
    lines.resize(c.keep);
    try {
      read(lines);
      ADD_FAILURE() << "the header was accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "case.mgmt");
      if (c.keep < 30) {
        EXPECT_GE(e.line(), c.line);
        EXPECT_LE(e.line(), c.line + 1);
      } else {
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.value(), c.value);
      }
    }
    management_file.close();
  }
}

// ---------------------------------------------------------------------------
// Schedules, each group of cases in a state re-sized for the example.

template <class A, class B>
void check_equal(const char* what, const A& actual, const B& expected, int line) {
  if (actual == expected) return;
  ADD_FAILURE_AT(__FILE__, line) << what << " is " << actual << ", expected " << expected;
}
void check_near(const char* what, const float& actual, const float& expected, int line) {
  if (std::fabs(actual - expected) <= 1e-4f * std::fmax(1.0f, std::fabs(expected))) return;
  ADD_FAILURE_AT(__FILE__, line) << what << " is " << actual << ", expected " << expected;
}
#define CHECK_EQUAL(a, b) check_equal(#a, (a), (b), __LINE__)
#define CHECK_NEAR(a, b) check_near(#a, (a), (b), __LINE__)

// The example watershed's dimensions: 7 HRUs, rotations of up to 3 years,
// 4 crop slots and 4 operations of a kind per year, 5 harvest-only and 2
// grazing entries; 18 plants, 6 implements, 4 pesticides, 5 fertilizers,
// 4 urban land types, 5 places in the list of pesticides in use.
void allocate_example_watershed_state() {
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
  max_pest_used = 5;
  molv::testing::allocate_state_for_this_record();
}

void start_hru(const int32_t& hru) {
  run_initialisation_sequence();
  cur_hru = hru;
  plant_db_yield_n_fraction(1) = 0.014f;  // a grain crop
  plant_db_rue(1) = 39.0f;
  plant_db_harvest_index(1) = 0.5f;
  plant_db_yield_n_fraction(2) = 0.065f;  // a crop harvested whole
  plant_db_rue(2) = 25.0f;
  plant_db_harvest_index(2) = 1.2f;
}

void read_schedule(const std::string& name, const std::vector<std::string>& header,
                   const std::vector<std::string>& ops) {
  std::string text = join_lines(header);
  for (const std::string& o : ops) text += o + "\n";
  std::FILE* f = std::fopen(name.c_str(), "wb");
  std::fputs(text.c_str(), f);
  std::fclose(f);
  management_file.open(name);
  read_management_file();
}

// Runs a group of cases in a state sized for the example watershed.
void run_cases(void (*cases)()) {
  try {
    allocate_example_watershed_state();
    cases();
  } catch (const InputError& e) {
    ADD_FAILURE() << "input error: " << e.what() << " (file " << e.file() << ", line " << e.line()
                  << ", value \"" << e.value() << "\")";
  }
}

void crop_slot_cases() {
  const int32_t h = 3;
  {
    // Heat units 600, 6000 and 700; heat-unit fractions 0.7, 0.5 and 0.
    start_hru(h);
    read_schedule(
        "crops.mgmt", header_lines(0, 0, 0.0, 3),
        {op_line({5, 1, 0.7, 1, 1, 0, 0, 600, 0.5, 100, 0.45, 12, 82}),
         op_line({9, 20, 0, 5, 0, 0, 0, 79}),
         op_line({10, 1, 0.5, 1, 2, 0, 0, 6000, 0, 0, 0, 0, 84}), end_of_year,
         op_line({5, 15, 0, 1, 2, 0, 12, 700, 0, 0, 0, 0, 81}), end_of_year, end_of_year});
    CHECK_EQUAL(sched_plant_id(1, 2, h), 1);
    CHECK_EQUAL(sched_plant_day(1, 2, h), 121);
    CHECK_NEAR(sched_plant_maturity_heat_units(1, 2, h), 1700.0f);
    CHECK_NEAR(sched_plant_hu_frac(1, 2, h), 0.15f);
    CHECK_NEAR(sched_plant_init_lai(1, 2, h), 0.5f);
    CHECK_NEAR(sched_plant_init_biomass_kg_ha(1, 2, h), 100.0f);
    CHECK_NEAR(sched_harvest_index_target(1, 2, h), 0.45f);
    CHECK_NEAR(sched_plant_target_biomass_kg_ha(1, 2, h), 12000.0f);  // 12 t/ha
    CHECK_NEAR(sched_plant_target_n_kg_ha(1, 2, h), 191.1f);          // 0.014 x 39 x 350
    CHECK_EQUAL(sched_plant_id(1, 3, h), 2);
    CHECK_NEAR(sched_plant_maturity_heat_units(1, 3, h), 5000.0f);
    CHECK_NEAR(sched_plant_hu_frac(1, 3, h), 0.5f);
    CHECK_NEAR(sched_plant_target_n_kg_ha(1, 3, h), 1625.0f);  // 0.065 x 25 x 1000
    // The slot after the last planting holds the same crop until replaced.
    CHECK_EQUAL(sched_plant_id(1, 4, h), 2);
    CHECK_NEAR(sched_plant_maturity_heat_units(1, 4, h), 5000.0f);
    CHECK_NEAR(sched_plant_maturity_heat_units(2, 2, h), 700.0f);
    CHECK_NEAR(sched_plant_hu_frac(2, 2, h), 300.0f);
    // Harvest and kill of the first crop: slot 2, and slot 1 (no crop at the
    // start) gets its date too.
    CHECK_EQUAL(sched_harvkill_day(1, 2, h), 263);
    CHECK_EQUAL(sched_harvkill_day(1, 1, h), 263);
    // Curve numbers in line order over plantings and harvests.
    CHECK_NEAR(sched_op_cn2(1, 1, h), 82.0f);
    CHECK_NEAR(sched_op_cn2(1, 2, h), 79.0f);
    CHECK_NEAR(sched_op_cn2(1, 3, h), 84.0f);
    CHECK_NEAR(sched_op_cn2(2, 1, h), 81.0f);
    CHECK_EQUAL(hru_tree_age(h), 12);
    // Crops carried over the year ends; year 1 begins with the crop planted last.
    CHECK_EQUAL(sched_plant_id(2, 1, h), 2);
    CHECK_EQUAL(sched_plant_id(3, 1, h), 2);
    CHECK_EQUAL(sched_plant_id(4, 1, h), 2);
    CHECK_EQUAL(sched_plant_id(1, 1, h), 2);
    // Nitrogen targets of years without a planting come from the year before.
    CHECK_NEAR(sched_plant_target_n_kg_ha(2, 2, h), 1625.0f);
    CHECK_NEAR(sched_plant_target_n_kg_ha(2, 1, h), 1625.0f);
    CHECK_NEAR(sched_plant_target_n_kg_ha(3, 2, h), 1625.0f);
    CHECK_NEAR(sched_plant_target_n_kg_ha(3, 1, h), 1625.0f);
    CHECK_EQUAL(hru_rotation_years(h), 3);
  }
  {
    // Crop A growing at the start, harvested and killed on 15 July; crop B
    // planted on 1 September.
    start_hru(h);
    read_schedule(
        "carry.mgmt", header_lines(1, 1, 1800.0, 1),
        {op_line({7, 15, 0, 5, 0, 0, 0, 0}), op_line({9, 1, 0, 1, 2, 0, 0, 1500}), end_of_year});
    CHECK_EQUAL(sched_harvkill_day(1, 1, h), 196);
    CHECK_EQUAL(sched_plant_id(1, 2, h), 2);
    CHECK_EQUAL(sched_plant_id(1, 3, h), 2);
    CHECK_EQUAL(sched_plant_day(1, 2, h), 244);
    CHECK_EQUAL(sched_plant_id(2, 1, h), 2);
    CHECK_EQUAL(sched_plant_id(1, 1, h), 2);  // A is no longer in the schedule
    CHECK_NEAR(sched_plant_maturity_heat_units(1, 1, h), 1800.0f);
    CHECK_NEAR(sched_plant_target_n_kg_ha(1, 1, h), 191.1f);  // of A, from the header
    CHECK_NEAR(hru_heat_unit_frac(h), 0.1f);
  }
  {
    // A kill ends the crop of its slot; a harvest with a heat-unit fraction
    // also pre-fills the next slot.
    start_hru(h);
    read_schedule(
        "kill.mgmt", header_lines(1, 1, 1800.0, 2),
        {op_line({8, 1, 0.9, 8}), end_of_year, op_line({0, 0, 1.1, 5, 0, 0, 0, 70}), end_of_year});
    CHECK_EQUAL(sched_kill_day(1, 1, h), 213);
    CHECK_NEAR(sched_kill_hu_frac(1, 1, h), 0.9f);
    CHECK_EQUAL(sched_harvkill_day(2, 1, h), 0);  // by heat units
    CHECK_NEAR(sched_harvkill_hu_frac(2, 1, h), 1.1f);
    CHECK_NEAR(sched_harvkill_hu_frac(2, 2, h), 1.1f);
    CHECK_EQUAL(sched_plant_id(2, 1, h), 1);
    // Slot 1 of year 1 keeps the header's heat units.
    CHECK_NEAR(sched_plant_maturity_heat_units(1, 1, h), 1800.0f);
  }
}

void operation_kind_cases() {
  const int32_t h = 2;
  {
    start_hru(h);
    read_schedule("kinds.mgmt", header_lines(0, 0, 0.0, 2),
                  {op_line({4, 1, 0, 3, 0, 0, 0, 50, 0.5}),   // no fertilizer: not stored
                   op_line({4, 2, 0.2, 3, 2, 0, 0, 100, 0}),  // fertilizer 1 of the year
                   op_line({4, 20, 0, 6, 3, 0, 0, 77}),       // tillage: curve number 1
                   op_line({5, 1, 0, 1, 1, 0, 0, 1500, 0, 0, 0, 0, 80}),
                   op_line({6, 1, 0, 2, 0, 0, 0, 25, 9, 0, 0.3}),      // irrigation
                   op_line({6, 2, 0, 10, 0, 0, 0, 0.8, 0, 0, 0.1}),    // auto-irrigation 1
                   op_line({7, 1, 0, 10, 2, 0, 0, 30, 0.7, 40, 0.2}),  // auto-irrigation 2
                   op_line({7, 3, 0, 7, 0, 4, 0, 0, 0.55}),            // harvest only
                   op_line({8, 1, 0, 9, 10, 5, 0, 25, 8, 0}),          // grazing
                   op_line({8, 2, 0, 11, 0, 0, 0, 0.9}),               // auto-fertilization ignored
                   op_line({8, 3, 0, 11, 1, 0, 0, 0.8, 0, 0, 0, 0}),   // auto-fertilization
                   op_line({8, 4, 0, 12, 0, 0, 0, 0.6, 0}),            // street sweeping
                   op_line({8, 5, 0, 14, 30, 4, 0, 15}),               // continuous fertilizer
                   op_line({8, 6, 0, 15, 3, 20, 0, 2.7}),              // continuous pesticide
                   op_line({9, 20, 0, 5, 0, 0, 0, 70}),
                   end_of_year,
                   op_line({3, 1, 0, 16, 0, 0, 0, 0.4}),  // burning
                   op_line({3, 2, 0, 6, 2, 0, 0, 76}),    // tillage: curve number 1 again
                   op_line({3, 3, 0, 3, 2, 0, 0, 60, 0.5}),
                   end_of_year});
    CHECK_EQUAL(sched_fert_id(1, 1, h), 2);
    CHECK_EQUAL(sched_fert_day(1, 1, h), 92);
    CHECK_NEAR(sched_fert_hu_frac(1, 1, h), 0.2f);
    CHECK_NEAR(sched_fert_amount_kg_ha(1, 1, h), 100.0f);
    CHECK_NEAR(sched_fert_surface_fraction(1, 1, h), 0.2f);
    CHECK_EQUAL(sched_fert_day(1, 2, h), 0);
    CHECK_EQUAL(sched_till_id(1, 1, h), 3);
    CHECK_NEAR(sched_till_hu_frac(1, 1, h), 300.0f);
    CHECK_NEAR(sched_op_cn2(1, 1, h), 77.0f);
    CHECK_NEAR(sched_op_cn2(1, 2, h), 80.0f);
    CHECK_NEAR(sched_op_cn2(1, 3, h), 70.0f);
    CHECK_NEAR(sched_irr_amount_mm(1, 1, h), 25.0f);
    CHECK_NEAR(sched_irr_real2_unused(1, 1, h), 9.0f);
    CHECK_NEAR(sched_irr_efficiency(1, 1, h), 1.0f);
    CHECK_NEAR(sched_irr_runoff_fraction(1, 1, h), 0.3f);
    CHECK_EQUAL(hru_irrig_mark(h), FixedText<1>("x"));
    // Auto-irrigation: dates in entries 1 and 2, settings one entry later.
    CHECK_EQUAL(sched_autoirr_day(1, 1, h), 153);
    CHECK_EQUAL(sched_autoirr_day(1, 2, h), 182);
    CHECK_NEAR(sched_autoirr_threshold(1, 1, h), 0.0f);
    CHECK_EQUAL(sched_autoirr_trigger(1, 2, h), 1);
    CHECK_NEAR(sched_autoirr_threshold(1, 2, h), 0.8f);
    CHECK_NEAR(sched_autoirr_efficiency(1, 2, h), 1.0f);
    CHECK_NEAR(sched_autoirr_max_mm(1, 2, h), 25.4f);
    CHECK_NEAR(sched_autoirr_runoff_fraction(1, 2, h), 0.1f);
    CHECK_EQUAL(sched_autoirr_trigger(1, 3, h), 2);
    CHECK_NEAR(sched_autoirr_efficiency(1, 3, h), 0.7f);
    CHECK_NEAR(sched_autoirr_max_mm(1, 3, h), 40.0f);
    CHECK_EQUAL(sched_harv_type(1, 1, h), 4);
    CHECK_NEAR(sched_harv_efficiency(1, 1, h), 1.0f);
    CHECK_NEAR(sched_harv_hi_override(1, 1, h), 0.55f);
    CHECK_EQUAL(sched_graze_days(1, 1, h), 10);
    CHECK_EQUAL(sched_graze_manure_id(1, 1, h), 5);
    CHECK_NEAR(sched_graze_eaten_kg_ha(1, 1, h), 25.0f);
    CHECK_NEAR(sched_graze_trampled_kg_ha(1, 1, h), 8.0f);
    CHECK_NEAR(sched_graze_manure_kg_ha(1, 1, h), 23.75f);  // 0.95 x 25
    CHECK_NEAR(hru_graze_min_biomass_kg_ha(h), 500.0f);     // the header's stays
    CHECK_EQUAL(sched_autofert_day(1, 1, h), 215);
    CHECK_EQUAL(hru_autofert_id(h), 1);
    CHECK_NEAR(hru_autofert_n_stress_threshold(h), 0.8f);
    CHECK_NEAR(hru_autofert_max_n_app_kg_ha(h), 200.0f);
    CHECK_NEAR(hru_autofert_max_n_year_kg_ha(h), 300.0f);
    CHECK_NEAR(hru_autofert_efficiency(h), 1.3f);
    CHECK_NEAR(hru_autofert_surface_fraction(h), 0.2f);
    CHECK_NEAR(sched_sweep_efficiency(1, 1, h), 0.6f);
    CHECK_NEAR(sched_sweep_availability_fraction(1, 1, h), 1.0f);
    CHECK_EQUAL(sched_contfert_days(1, 1, h), 30);
    CHECK_EQUAL(sched_contfert_id(1, 1, h), 4);
    CHECK_EQUAL(sched_contfert_interval_days(1, 1, h), 1);
    CHECK_NEAR(sched_contfert_amount_kg_ha(1, 1, h), 15.0f);
    CHECK_EQUAL(sched_contpest_id(1, 1, h), 3);
    CHECK_EQUAL(sched_contpest_days(1, 1, h), 20);
    CHECK_EQUAL(sched_contpest_interval_days(1, 1, h), 1);
    CHECK_NEAR(sched_contpest_amount_kg_ha(1, 1, h), 2.7f);  // as read
    CHECK_EQUAL(hru_has_pesticide(h), 1);  // the continuous pesticide line alone sets it
    // Each planting, harvest-and-kill and tillage line keeps its own curve
    // number.
    CHECK_NEAR(sched_till_cn2(1, 1, h), 77.0f);
    CHECK_NEAR(sched_plant_cn2(1, 2, h), 80.0f);
    CHECK_NEAR(sched_harvkill_cn2(1, 2, h), 70.0f);
    CHECK_NEAR(sched_till_cn2(2, 1, h), 76.0f);
    // Year 2: every kind starts again at entry 1.
    CHECK_EQUAL(sched_burn_day(2, 1, h), 60);
    CHECK_NEAR(sched_burn_fraction(2, 1, h), 0.4f);
    CHECK_EQUAL(sched_till_id(2, 1, h), 2);
    CHECK_NEAR(sched_op_cn2(2, 1, h), 76.0f);
    CHECK_EQUAL(sched_fert_day(2, 1, h), 62);
  }
  {
    // Two release/impound lines in each of two years, for a pothole HRU and
    // for another HRU; a burning line in each of three years.
    const std::vector<std::string> ops = {
        op_line({4, 10, 0, 13, 1}),           op_line({11, 10, 0, 13, 0}),
        op_line({6, 1, 0, 16, 0, 0, 0, 0.5}), end_of_year,
        op_line({4, 12, 0, 13, 1}),           op_line({11, 12, 0.4, 13, 0}),
        op_line({6, 2, 0, 16, 0, 0, 0, 0.6}), end_of_year,
        op_line({6, 3, 0, 16, 0, 0, 0, 0.7}), end_of_year};
    for (const int32_t pothole : {h, 0}) {
      start_hru(h);
      hru_pothole_hru(h) = pothole;
      read_schedule("impound.mgmt", header_lines(0, 0, 0.0, 3), ops);
      const int32_t first = pothole == h ? 0 : 1;
      for (const int32_t y : {1, 2}) {
        CHECK_EQUAL(sched_impound_flag(y, 1, h), first);
        CHECK_EQUAL(sched_impound_flag(y, 2, h), 1);
        CHECK_EQUAL(sched_impound_flag(y, 3, h), 0);
      }
      CHECK_EQUAL(sched_impound_day(1, 1, h), 100);
      CHECK_EQUAL(sched_impound_day(1, 2, h), 314);
      CHECK_EQUAL(sched_impound_day(2, 2, h), 316);
      CHECK_NEAR(sched_impound_hu_frac(2, 2, h), 0.4f);
      CHECK_EQUAL(sched_impound_flag(3, 1, h), first);
      CHECK_EQUAL(sched_burn_day(1, 1, h), 152);
      CHECK_EQUAL(sched_burn_day(2, 1, h), 153);
      CHECK_EQUAL(sched_burn_day(3, 1, h), 154);
      CHECK_NEAR(sched_burn_fraction(3, 1, h), 0.7f);
      CHECK_EQUAL(sched_burn_day(1, 2, h), 0);
    }
  }
  {
    // Fields without a decimal point take their implied decimals: the
    // heat-unit fraction (F8.3) "150" is 0.15, real 1 (F12.5) "165000" 1.65.
    start_hru(h);
    read_schedule("implied.mgmt", header_lines(0, 0, 0.0, 1),
                  {"  0  0      150  3    2          165000", end_of_year});
    CHECK_NEAR(sched_fert_hu_frac(1, 1, h), 0.15f);
    CHECK_NEAR(sched_fert_amount_kg_ha(1, 1, h), 1.65f);
    CHECK_EQUAL(sched_fert_day(1, 1, h), 0);
  }
}

void pesticide_list_cases() {
  const int32_t h = 4;
  start_hru(h);
  // The chemical file of the HRU entered pesticide 2 before.
  pest_used_db_id(1) = 2;
  pest_db_used_slot(2) = 1;
  num_pest_used = 2;
  read_schedule("pest.mgmt", header_lines(0, 0, 0.0, 1),
                {op_line({5, 1, 0, 4, 3, 0, 0, 1.12, 0}), op_line({5, 2, 0, 15, 3, 30, 1, 0.5}),
                 op_line({5, 3, 0, 4, 2, 0, 0, 0.8, 25}), op_line({5, 4, 0, 4, 1, 0, 0, 0.5}),
                 op_line({6, 1, 0, 16, 4, 0, 0, 0.5}), end_of_year});
  CHECK_EQUAL(hru_has_pesticide(h), 1);
  CHECK_EQUAL(num_pest_used, 4);
  CHECK_EQUAL(pest_used_db_id(1), 2);
  CHECK_EQUAL(pest_used_db_id(2), 3);
  CHECK_EQUAL(pest_used_db_id(3), 1);
  CHECK_EQUAL(pest_db_used_slot(3), 2);
  CHECK_EQUAL(pest_db_used_slot(1), 3);
  CHECK_EQUAL(pest_db_used_slot(4), 0);  // burning names no pesticide
  CHECK_EQUAL(sched_pest_id(1, 2, h), 2);
  CHECK_NEAR(sched_pest_depth_mm(1, 2, h), 25.0f);
  CHECK_EQUAL(sched_pest_day(1, 3, h), 124);
  CHECK_EQUAL(sched_pest_day(1, 4, h), 400);  // no fourth pesticide line
}

// A schedule that must be refused: the error names the file, the line and
// the value.
void check_refused(const char* what, const std::vector<std::string>& ops, const int& line,
                   const std::string& value, int rotation_years = 1) {
  start_hru(1);
  EXPECT_TRUE(molv::testing::raises_input_error(
      [&] { read_schedule("refused.mgmt", header_lines(0, 0, 0.0, rotation_years), ops); },
      "refused.mgmt", line, value))
      << what;
  management_file.close();
}

void unusable_line_cases() {
  const int first = 31;  // the first schedule line
  check_refused("month 13", {op_line({13, 1, 0, 3, 1, 0, 0, 50})}, first, "13");
  check_refused("31 April", {op_line({4, 31, 0, 6, 1})}, first, "31");
  check_refused("planting without a plant", {op_line({5, 1, 0, 1, 0, 0, 0, 1500})}, first, "0");
  check_refused("planting of plant 19", {op_line({5, 1, 0, 1, 19, 0, 0, 1500})}, first, "19");
  check_refused("tillage without an implement", {op_line({5, 1, 0, 6, 0})}, first, "0");
  check_refused("tillage implement 7", {op_line({5, 1, 0, 6, 7})}, first, "7");
  check_refused("pesticide 0", {op_line({5, 1, 0, 4, 0, 0, 0, 1})}, first, "0");
  check_refused("pesticide 5", {op_line({5, 1, 0, 15, 5, 0, 0, 1})}, first, "5");
  check_refused("fertilizer 6", {op_line({5, 1, 0, 3, 6, 0, 0, 100})}, first, "6");
  check_refused("continuous fertilizer without a fertilizer",
                {op_line({5, 1, 0, 14, 30, 0, 0, 10})}, first, "0");
  check_refused("grazing that leaves manure of no fertilizer",
                {op_line({5, 1, 0, 9, 10, 0, 0, 25})}, first, "0");
  check_refused("grazing of 0 days", {op_line({5, 1, 0, 9, 0, 1, 0, 25})}, first, "0");
  check_refused("grazing that eats -25 kg/ha a day", {op_line({5, 1, 0, 9, 10, 1, 0, -25})}, first,
                "-25");
  check_refused("grazing that tramples -8 kg/ha a day", {op_line({5, 1, 0, 9, 10, 1, 0, 25, -8})},
                first, "-8");
  check_refused("a burn that leaves 1.4 of the plant", {op_line({3, 1, 0, 16, 0, 0, 0, 1.4})},
                first, "1.4");
  check_refused("a burn that leaves -0.2 of the plant", {op_line({3, 1, 0, 16, 0, 0, 0, -0.2})},
                first, "-0.2");
  check_refused("continuous pesticide of -1 days", {op_line({5, 1, 0, 15, 1, -1, 0, 1})}, first,
                "-1");
  check_refused("a third planting in a year of 4 crop slots",
                {op_line({4, 1, 0, 1, 1, 0, 0, 1500}), op_line({6, 1, 0, 1, 2, 0, 0, 1500}),
                 op_line({8, 1, 0, 1, 1, 0, 0, 1500})},
                first + 2, "5");
  check_refused("a fifth fertilizer line in a year of 4 entries",
                {op_line({4, 1, 0, 3, 1}), op_line({4, 2, 0, 3, 1}), op_line({4, 3, 0, 3, 1}),
                 op_line({4, 4, 0, 3, 1}), op_line({4, 5, 0, 3, 1})},
                first + 4, "5");
  check_refused("a fourth release/impound line: its state needs entry 5",
                {op_line({4, 1, 0, 13, 1}), op_line({4, 2, 0, 13, 0}), op_line({4, 3, 0, 13, 1}),
                 op_line({4, 4, 0, 13, 0})},
                first + 3, "4");
  check_refused("an unreadable operation line", {"  4  1          x3    1"}, first, "x3");
  // Codes that name nothing.
  check_refused("operation code 17", {op_line({4, 1, 0, 17, 1, 0, 0, 50})}, first, "17");
  check_refused("operation code -1", {op_line({4, 2, 0, -1, 1, 0, 0, 50})}, first, "-1");
  check_refused("automatic irrigation trigger 3", {op_line({5, 1, 0, 10, 3, 0, 0, 0.9})}, first,
                "3");
  // A dated line before the line of its kind above it: never reached.
  check_refused("fertilizer on 1 April after one on 1 May",
                {op_line({5, 1, 0, 3, 1}), op_line({4, 1, 0, 3, 1})}, first + 1, "4/1");
  check_refused("harvest-only on 30 June after one on 1 July, a tillage between",
                {op_line({7, 1, 0, 7}), op_line({6, 1, 0, 6, 1}), op_line({6, 30, 0, 7})},
                first + 2, "6/30");
  check_refused("a schedule without its last end-of-year line",
                {op_line({4, 1, 0, 3, 1}), end_of_year, op_line({4, 1, 0, 3, 1})}, first + 3, "",
                2);
  // A list of pesticides in use that is already full (5 places).
  start_hru(1);
  num_pest_used = 6;
  try {
    enter_pesticide_in_use(4, management_file);
    ADD_FAILURE() << "a full list of pesticides in use took one more";
  } catch (const InputError&) {
  }
}

// Dated lines of a kind in date order within each rotation year: lines of
// other kinds, lines due by heat units and lines of the same day between
// them are not compared, and a new rotation year starts the dates again.
void date_order_cases() {
  const int32_t h = 5;
  start_hru(h);
  read_schedule("order.mgmt", header_lines(0, 0, 0.0, 2),
                {op_line({5, 1, 0, 3, 1}), op_line({4, 1, 0, 6, 1}), op_line({0, 0, 0.3, 3, 1}),
                 op_line({5, 1, 0, 3, 1}), op_line({6, 1, 0, 3, 1}), end_of_year,
                 op_line({4, 1, 0, 3, 1}), end_of_year});
  CHECK_EQUAL(sched_fert_day(1, 1, h), 121);
  CHECK_EQUAL(sched_fert_day(1, 2, h), 0);  // due by heat units
  CHECK_EQUAL(sched_fert_day(1, 3, h), 121);
  CHECK_EQUAL(sched_fert_day(1, 4, h), 152);
  CHECK_EQUAL(sched_till_day(1, 1, h), 91);
  CHECK_EQUAL(sched_fert_day(2, 1, h), 91);

  // Dated before a line of their kind above them, and still reached: lines
  // started on the first day on or after their date (grazing, irrigation
  // from an aquifer, as the header's source 3 gives, street sweeping,
  // continuous fertilization and pesticide), lines a heat-unit fraction
  // can start on another day (tillage, release/impound above 1e-4),
  // settings no date starts (automatic fertilization, the last line's held)
  // and a fertilizer line naming no fertilizer, which is not stored.
  start_hru(h);
  read_schedule(
      "reached.mgmt", header_lines(0, 0, 0.0, 1),
      {op_line({9, 1, 0, 9, 5, 1, 0, 25}), op_line({8, 1, 0, 9, 5, 1, 0, 25}),
       op_line({7, 1, 0, 2, 0, 0, 0, 30}), op_line({6, 1, 0, 2, 0, 0, 0, 30}),
       op_line({11, 1, 0, 6, 1}), op_line({6, 1, 0.1, 6, 2}), op_line({6, 1, 0, 13, 1}),
       op_line({5, 1, 0.2, 13, 0}), op_line({7, 1, 0, 3, 0}), op_line({6, 10, 0, 3, 1}),
       op_line({5, 7, 0, 11, 1, 0, 0, 0.9}), op_line({4, 1, 0, 11, 2, 0, 0, 0.95}),
       op_line({5, 1, 0, 12, 0, 0, 0, 0.6}), op_line({4, 1, 0, 12, 0, 0, 0, 0.6}),
       op_line({4, 20, 0, 14, 10, 1, 0, 25}), op_line({3, 1, 0, 14, 10, 1, 0, 25}),
       op_line({5, 1, 0, 15, 1, 10, 0, 1}), op_line({4, 1, 0, 15, 1, 10, 0, 1}), end_of_year});
  CHECK_EQUAL(sched_graze_day(1, 2, h), 213);
  CHECK_EQUAL(sched_irr_day(1, 2, h), 152);
  CHECK_NEAR(sched_till_hu_frac(1, 2, h), 0.1f);
  CHECK_NEAR(sched_impound_hu_frac(1, 2, h), 0.2f);
  CHECK_EQUAL(sched_fert_day(1, 1, h), 161);
  CHECK_EQUAL(hru_autofert_id(h), 2);
  CHECK_NEAR(hru_autofert_n_stress_threshold(h), 0.95f);
  CHECK_EQUAL(sched_sweep_day(1, 2, h), 91);
  CHECK_EQUAL(sched_contfert_day(1, 2, h), 60);
  CHECK_EQUAL(sched_contpest_day(1, 2, h), 91);

  // The same dates and kinds refused where only the day of the line starts
  // it: irrigation from a reach without a heat-unit fraction, and a
  // release/impound whose fraction of 1e-4 starts nothing.
  std::vector<std::string> reach_header = header_lines(0, 0, 0.0, 1);
  reach_header[18] = "1";  // irrigation from a reach
  start_hru(h);
  EXPECT_TRUE(molv::testing::raises_input_error(
      [&] {
        read_schedule(
            "reach.mgmt", reach_header,
            {op_line({7, 1, 0, 2, 0, 0, 0, 30}), op_line({6, 1, 0, 2, 0, 0, 0, 30}), end_of_year});
      },
      "reach.mgmt", 32, "6/1"));
  management_file.close();
  start_hru(h);
  read_schedule(
      "reach_trigger.mgmt", reach_header,
      {op_line({7, 1, 0, 2, 0, 0, 0, 30}), op_line({6, 1, 0.3, 2, 0, 0, 0, 30}), end_of_year});
  CHECK_NEAR(sched_irr_hu_frac(1, 2, h), 0.3f);
  start_hru(h);
  EXPECT_TRUE(molv::testing::raises_input_error(
      [&] {
        read_schedule("impound.mgmt", header_lines(0, 0, 0.0, 1),
                      {op_line({6, 1, 0, 13, 1}), "  5  1   0.0001 13    0", end_of_year});
      },
      "impound.mgmt", 32, "5/1"));
  management_file.close();

  // A second dated line of a kind on the day of the line of its kind above
  // it: refused for the kinds of which at most one operation runs a day
  // (the second would wait for a day already gone), read for harvests only
  // and fertilizer and pesticide applications (several run one after
  // another on their day), for a line a heat-unit fraction can start on
  // another day, and for a grazing, which starts on the day after the one
  // above it ends.
  struct SameDay {
    const char* what;
    std::string first;
    std::string second;
    bool refused;
  };
  const SameDay same_day[] = {
      {"tillage", op_line({8, 20, 0, 6, 3}), op_line({8, 20, 0, 6, 4}), true},
      {"planting", op_line({5, 1, 0, 1, 1, 0, 0, 1500}), op_line({5, 1, 0, 1, 2, 0, 0, 1500}),
       true},
      {"harvest and kill", op_line({7, 1, 0, 5}), op_line({7, 1, 0, 5}), true},
      {"kill", op_line({7, 1, 0, 8}), op_line({7, 1, 0, 8}), true},
      {"burning", op_line({3, 1, 0, 16, 0, 0, 0, 0.5}), op_line({3, 1, 0, 16, 0, 0, 0, 0.6}), true},
      {"release/impound", op_line({6, 1, 0, 13, 1}), op_line({6, 1, 0, 13, 0}), true},
      {"automatic irrigation settings", op_line({6, 1, 0, 10, 1, 0, 0, 0.8}),
       op_line({6, 1, 0, 10, 1, 0, 0, 0.9}), true},
      {"harvest only", op_line({7, 1, 0, 7}), op_line({7, 1, 0, 7}), false},
      {"fertilizer", op_line({5, 1, 0, 3, 1, 0, 0, 50}), op_line({5, 1, 0, 3, 2, 0, 0, 50}), false},
      {"pesticide", op_line({5, 1, 0, 4, 1, 0, 0, 1}), op_line({5, 1, 0, 4, 2, 0, 0, 1}), false},
      {"tillage with a heat-unit fraction", op_line({8, 20, 0, 6, 3}), op_line({8, 20, 0.2, 6, 4}),
       false},
      {"grazing", op_line({9, 1, 0, 9, 5, 1, 0, 25}), op_line({9, 1, 0, 9, 5, 1, 0, 25}), false},
  };
  for (const SameDay& c : same_day) {
    start_hru(h);
    const auto read = [&] {
      read_schedule("same_day.mgmt", header_lines(0, 0, 0.0, 1), {c.first, c.second, end_of_year});
    };
    if (c.refused) {
      // The month and day of the second line, as the message gives them.
      const std::string value = std::to_string(std::atoi(c.second.substr(1, 2).c_str())) + "/" +
                                std::to_string(std::atoi(c.second.substr(4, 2).c_str()));
      EXPECT_TRUE(molv::testing::raises_input_error(read, "same_day.mgmt", 32, value)) << c.what;
      management_file.close();
    } else {
      read();
      CHECK_EQUAL(management_file.is_open(), false);
    }
  }
  // Irrigation from a reach on the day of the one above it, and its message,
  // which names both lines.
  start_hru(h);
  try {
    read_schedule(
        "reach_day.mgmt", reach_header,
        {op_line({7, 1, 0, 2, 0, 0, 0, 30}), op_line({7, 1, 0, 2, 0, 0, 0, 20}), end_of_year});
    ADD_FAILURE() << "a second irrigation from a reach on 1 July was read";
  } catch (const InputError& e) {
    CHECK_EQUAL(e.line(), 32);
    CHECK_EQUAL(e.value(), std::string("7/1"));
    CHECK_EQUAL(e.detail().find("only after the operation of its kind on line 31, which runs "
                                "only on day 182, the same day: no more than one operation of "
                                "its kind runs a day") != std::string::npos,
                true);
  }
  management_file.close();
}

void example_file_cases() {
  const std::string examples = std::string(MOLV_SOURCE_DIR) + "/examples/";
  // Each file is read for its own HRU of the example watershed; `prepare`
  // sets what the subbasin reader and the databases would have left.
  auto read_example = [&](
                          const int32_t& hru, const char* name,
                          const std::function<void()>& prepare = [] {}) {
    start_hru(hru);
    prepare();
    management_file.open(examples + name);
    read_management_file();
  };

  read_example(1, "hru1.mgmt", [] { hru_pothole_hru(1) = 1; });
  CHECK_EQUAL(hru_rotation_years(1), 2);
  CHECK_EQUAL(sched_impound_flag(1, 1, 1), 0);
  CHECK_EQUAL(sched_impound_flag(2, 1, 1), 0);
  CHECK_EQUAL(sched_impound_day(1, 1, 1), 100);
  CHECK_EQUAL(sched_impound_flag(1, 2, 1), 1);
  CHECK_EQUAL(sched_impound_flag(1, 3, 1), 0);
  CHECK_EQUAL(sched_plant_id(1, 2, 1), 1);
  CHECK_EQUAL(sched_plant_id(2, 2, 1), 2);
  CHECK_EQUAL(sched_plant_id(2, 1, 1), 1);
  CHECK_EQUAL(sched_plant_id(1, 1, 1), 3);  // the winter-wheat cover planted last
  CHECK_EQUAL(sched_plant_id(2, 3, 1), 3);
  CHECK_EQUAL(sched_kill_day(2, 3, 1), 324);  // the cover killed on 20 November
  CHECK_EQUAL(hru_autofert_id(1), 1);         // automatic fertilization of the corn
  CHECK_NEAR(hru_autofert_n_stress_threshold(1), 0.9f);
  CHECK_NEAR(hru_autofert_max_n_year_kg_ha(1), 150.0f);
  CHECK_EQUAL(sched_pest_id(1, 1, 1), 1);
  CHECK_NEAR(sched_pest_amount_kg_ha(1, 1, 1), 1.12f);
  CHECK_EQUAL(sched_till_id(1, 2, 1), 2);
  CHECK_NEAR(sched_op_cn2(1, 2, 1), 85.0f);  // tillage, planting: the planting's

  read_example(2, "hru2.mgmt");
  CHECK_EQUAL(hru_rotation_years(2), 3);
  CHECK_EQUAL(sched_plant_id(2, 2, 2), 2);
  CHECK_EQUAL(sched_plant_id(2, 3, 2), 3);
  CHECK_EQUAL(sched_plant_id(3, 1, 2), 3);  // winter wheat sown in year 2
  CHECK_EQUAL(sched_plant_id(1, 1, 2), 3);
  CHECK_EQUAL(sched_harvkill_day(3, 1, 2), 199);
  CHECK_EQUAL(sched_fert_id(1, 3, 2), 4);
  CHECK_NEAR(sched_fert_surface_fraction(1, 1, 2), 0.8f);
  CHECK_EQUAL(hru_irr_source(2), 4);  // the corn irrigated from the deep aquifer of subbasin 1
  CHECK_EQUAL(hru_irr_source_sub(2), 1);
  CHECK_EQUAL(sched_irr_day(1, 1, 2), 196);
  CHECK_NEAR(sched_irr_amount_mm(1, 1, 2), 40.0f);
  CHECK_NEAR(sched_irr_efficiency(1, 1, 2), 0.85f);
  CHECK_NEAR(sched_irr_runoff_fraction(1, 1, 2), 0.05f);

  read_example(4, "hru4.mgmt");
  CHECK_EQUAL(sched_plant_id(1, 1, 4), 4);
  CHECK_NEAR(hru_graze_min_biomass_kg_ha(4), 1200.0f);
  CHECK_EQUAL(sched_fert_id(1, 1, 4), 5);
  CHECK_NEAR(sched_fert_amount_kg_ha(1, 1, 4), 5000.0f);
  CHECK_NEAR(sched_harv_efficiency(1, 1, 4), 0.85f);
  CHECK_EQUAL(sched_harv_day(1, 2, 4), 227);
  CHECK_EQUAL(sched_graze_days(1, 1, 4), 45);
  CHECK_EQUAL(sched_graze_manure_id(1, 1, 4), 5);
  CHECK_NEAR(sched_graze_eaten_kg_ha(1, 1, 4), 25.0f);
  CHECK_NEAR(sched_graze_trampled_kg_ha(1, 1, 4), 8.0f);
  CHECK_NEAR(sched_graze_manure_kg_ha(1, 1, 4), 12.0f);
  CHECK_EQUAL(hru_irr_source(4), 3);  // automatic irrigation from the shallow aquifer
  CHECK_EQUAL(hru_irr_source_sub(4), 2);
  CHECK_EQUAL(sched_autoirr_day(1, 1, 4), 121);
  CHECK_EQUAL(sched_autoirr_trigger(1, 2, 4), 2);
  CHECK_NEAR(sched_autoirr_threshold(1, 2, 4), 40.0f);
  CHECK_NEAR(sched_autoirr_efficiency(1, 2, 4), 0.8f);
  CHECK_NEAR(sched_autoirr_max_mm(1, 2, 4), 20.0f);
  CHECK_NEAR(sched_autoirr_runoff_fraction(1, 2, 4), 0.05f);

  read_example(5, "hru5.mgmt");
  CHECK_EQUAL(hru_tree_age(5), 28);
  CHECK_NEAR(sched_plant_maturity_heat_units(1, 2, 5), 1800.0f);
  CHECK_NEAR(sched_plant_init_lai(1, 2, 5), 0.75f);
  CHECK_NEAR(sched_plant_init_biomass_kg_ha(1, 2, 5), 150000.0f);
  CHECK_EQUAL(sched_plant_id(2, 1, 5), 5);
  CHECK_EQUAL(sched_plant_id(3, 1, 5), 5);
  CHECK_EQUAL(sched_plant_id(1, 1, 5), 5);

  read_example(6, "hru6.mgmt", [] {
    urban_db_imperv_frac(2) = 0.38f;  // medium-density residential
    urban_db_conn_imperv_frac(2) = 0.30f;
    urban_db_impervious_cn(2) = 98.0f;
  });
  CHECK_EQUAL(hru_urban_method(6), 2);
  CHECK_EQUAL(hru_urban_type(6), 2);
  CHECK_NEAR(hru_cn2(6), 49.0f + 0.38f * 49.0f);  // 49 + 0.38 x (98 - 49)
  CHECK_EQUAL(sched_fert_day(1, 2, 6), 258);
  CHECK_EQUAL(sched_sweep_day(1, 2, 6), 288);
  CHECK_NEAR(sched_sweep_availability_fraction(1, 1, 6), 0.75f);
  CHECK_EQUAL(sched_plant_id(1, 1, 6), 6);
  CHECK_EQUAL(sched_contfert_day(1, 1, 6), 110);  // the lawn fertilized continuously
  CHECK_EQUAL(sched_contfert_days(1, 1, 6), 120);
  CHECK_EQUAL(sched_contfert_interval_days(1, 1, 6), 30);
  // The lawn is mown four times, on 25 May (day 145) to 5 September (day
  // 248): a third of the shoot cut, half of it taken away.
  CHECK_EQUAL(sched_harv_day(1, 1, 6), 145);
  CHECK_EQUAL(sched_harv_day(1, 4, 6), 248);
  CHECK_EQUAL(sched_harv_type(1, 4, 6), 0);
  CHECK_NEAR(sched_harv_efficiency(1, 4, 6), 0.5f);
  CHECK_NEAR(sched_harv_hi_override(1, 4, 6), 0.33f);

  read_example(3, "hru3.mgmt");
  CHECK_EQUAL(sched_plant_id(1, 2, 3), 3);
  read_example(7, "hru7.mgmt");
  CHECK_NEAR(sched_harv_efficiency(1, 1, 7), 0.8f);
  CHECK_EQUAL(sched_burn_day(1, 1, 7), 74);
  CHECK_NEAR(sched_burn_fraction(1, 1, 7), 0.4f);
  CHECK_EQUAL(sched_contpest_id(1, 1, 7), 4);
  CHECK_NEAR(sched_contpest_amount_kg_ha(1, 1, 7), 0.5f);
  CHECK_EQUAL(hru_has_pesticide(7), 1);
}

// Amounts a fertilizer, continuous-fertilization or pesticide line applies
// cannot be negative; 0 applies nothing, a line the reader ignores (no
// fertilizer) is not checked, and a grazing line's manure given as 0 or
// less is 0.95 of the biomass eaten, never negative.
void applied_amount_cases() {
  const int first = 31;
  check_refused("fertilizer of -500 kg/ha", {op_line({5, 1, 0, 3, 1, 0, 0, -500})}, first, "-500");
  check_refused("continuous fertilizer of -10 kg/ha", {op_line({5, 1, 0, 14, 30, 1, 7, -10})},
                first, "-10");
  check_refused("pesticide of -1.5 kg/ha", {op_line({5, 1, 0, 4, 2, 0, 0, -1.5})}, first, "-1.5");
  check_refused("continuous pesticide of -2 kg/ha", {op_line({5, 1, 0, 15, 2, 30, 7, -2})}, first,
                "-2");
  const int32_t h = 6;
  start_hru(h);
  read_schedule("amounts.mgmt", header_lines(0, 0, 0.0, 1),
                {op_line({4, 1, 0, 3, 0, 0, 0, -500}), op_line({5, 1, 0, 3, 1, 0, 0, 0}),
                 op_line({5, 2, 0, 14, 30, 1, 7, 0}), op_line({5, 3, 0, 4, 2, 0, 0, 0}),
                 op_line({5, 4, 0, 15, 2, 30, 7, 0}), op_line({9, 1, 0, 9, 10, 1, 0, 20, 5, -30}),
                 end_of_year});
  CHECK_EQUAL(sched_fert_id(1, 1, h), 1);  // the line without a fertilizer is passed over
  CHECK_NEAR(sched_fert_amount_kg_ha(1, 1, h), 0.0f);
  CHECK_NEAR(sched_contfert_amount_kg_ha(1, 1, h), 0.0f);
  CHECK_NEAR(sched_pest_amount_kg_ha(1, 1, h), 0.0f);
  CHECK_NEAR(sched_contpest_amount_kg_ha(1, 1, h), 0.0f);
  CHECK_NEAR(sched_graze_manure_kg_ha(1, 1, h), 19.0f);  // 0.95 x 20
}

std::string whole_file(const std::string& name) {
  std::string text;
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) return text;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  return text;
}

// Trees growing at the start with a standing biomass and no age from a
// planting line: a warning on the console and in "input.std" names the
// HRU; the reading goes on.
void tree_age_cases() {
  struct Case {
    const char* what;
    int growing_flag;
    int plant;
    const char* biomass;
    int type;
    int years_to_maturity;
    std::vector<std::string> ops;
    bool warning;
  };
  const Case cases[] = {
      {"trees of 145.5 t/ha without an age", 1, 5, "145500.0", 7, 30, {end_of_year}, true},
      {"trees whose planting line gives no age",
       1,
       5,
       "145500.0",
       7,
       30,
       {op_line({1, 1, 0, 1, 5, 0, 0, 1800}), end_of_year},
       true},
      {"trees aged 28 by a planting line",
       1,
       5,
       "145500.0",
       7,
       30,
       {op_line({1, 1, 0, 1, 5, 0, 28, 1800}), end_of_year},
       false},
      {"trees without biomass", 1, 5, "0.0", 7, 30, {end_of_year}, false},
      {"trees not growing at the start", 0, 5, "145500.0", 7, 30, {end_of_year}, false},
      {"a perennial grass", 1, 5, "145500.0", 6, 30, {end_of_year}, false},
      {"trees fully grown at once", 1, 5, "145500.0", 7, 0, {end_of_year}, false},
  };
  const int32_t h = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_hru(h);
    plant_db_type(5) = c.type;
    plant_db_years_to_maturity(5) = c.years_to_maturity;
    std::vector<std::string> header = header_lines(c.growing_flag, c.plant, 1800.0, 1);
    header[6] = c.biomass;
    input_std_file.open("input.std");
    ::testing::internal::CaptureStdout();
    read_schedule("trees.mgmt", header, c.ops);
    const std::string console = ::testing::internal::GetCapturedStdout();
    input_std_file.close();
    const std::string report = whole_file("input.std");
    if (!c.warning) {
      CHECK_EQUAL(report, std::string());
      CHECK_EQUAL(console, std::string());
      continue;
    }
    const std::string expected =
        " Warning: file \"trees.mgmt\", line 7, value \"145500\": HRU 5: the trees growing at "
        "the start (plant 5) have a standing biomass but no age";
    CHECK_EQUAL(report.rfind(expected, 0), 0u);
    CHECK_EQUAL(console.rfind(expected, 0), 0u);
    CHECK_EQUAL(report.find("a planting line that gives the trees' age (integer 3) avoids it") !=
                    std::string::npos,
                true);
    CHECK_NEAR(hru_biomass_kg_ha(h), 145500.0f);  // kept as given
  }
}

// A continuous fertilization of 0 days or less never ends by itself: it is
// read as given, with a warning on the console and in "input.std" that
// names the file, the line and the value; one of 1 day or more is read
// without a warning.
void endless_fertilization_cases() {
  const int32_t h = 6;
  for (const int days : {0, -3, 1}) {
    SCOPED_TRACE(days);
    start_hru(h);
    input_std_file.open("input.std");
    ::testing::internal::CaptureStdout();
    read_schedule("endless.mgmt", header_lines(0, 0, 0.0, 1),
                  {op_line({4, 20, 0, 14, days, 2, 30, 25}), end_of_year});
    const std::string console = ::testing::internal::GetCapturedStdout();
    input_std_file.close();
    const std::string report = whole_file("input.std");
    CHECK_EQUAL(sched_contfert_days(1, 1, h), days);
    CHECK_EQUAL(sched_contfert_interval_days(1, 1, h), 30);
    if (days >= 1) {
      CHECK_EQUAL(report, std::string());
      continue;
    }
    const std::string expected = " Warning: file \"endless.mgmt\", line 31, value \"" +
                                 std::to_string(days) +
                                 "\": HRU 6: the continuous fertilization lasts 0 days or less, "
                                 "so it never ends by itself: once started it applies its amount "
                                 "every 30 days to the end of the run";
    CHECK_EQUAL(report.rfind(expected, 0), 0u);
    CHECK_EQUAL(console.rfind(expected, 0), 0u);
  }
}

// A line of rotation year 1 that runs only on its own day and is dated
// before the run's first day is not run in the first simulated year: a
// warning on the console and in "input.std" names the file and the line,
// once per line, however many HRUs read the file. Lines that a heat-unit
// fraction can start, that start on the first day on or after their date,
// that are not stored, or that belong to a later rotation year are not
// reported.
void lines_before_first_day_cases() {
  struct Case {
    const char* what;
    int32_t first_day;
    int rotation_years;
    std::vector<std::string> ops;
    std::vector<std::string> warned;  // "line value" of each warning, in order
  };
  const std::string year_2 = end_of_year;
  const Case cases[] = {
      {"a planting on 1 January, the run starting on day 70",
       70,
       1,
       {op_line({1, 1, 0, 1, 5, 0, 28, 1800}), end_of_year},
       {"31 1/1"}},
      {"a planting on the run's first day",
       70,
       1,
       {op_line({3, 11, 0, 1, 5, 0, 28, 1800}), end_of_year},
       {}},
      {"a run from the first day of the year",
       1,
       1,
       {op_line({1, 1, 0, 1, 5, 0, 28, 1800}), end_of_year},
       {}},
      {"tillage on 1 February, with and then without a heat-unit fraction",
       70,
       1,
       {op_line({2, 1, 0.2, 6, 1}), op_line({2, 1, 0, 6, 1}), end_of_year},
       {"32 2/1"}},
      {"fertilizer on 1 February, naming none and then one",
       70,
       1,
       {op_line({2, 1, 0, 3, 0}), op_line({2, 1, 0, 3, 1}), end_of_year},
       {"32 2/1"}},
      {"grazing from 1 February", 70, 1, {op_line({2, 1, 0, 9, 5, 1, 0, 25}), end_of_year}, {}},
      {"a harvest and kill on 1 March in the second rotation year",
       70,
       2,
       {op_line({4, 1, 0, 1, 5, 0, 28, 1800}), end_of_year, op_line({3, 1, 0, 5}), end_of_year},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    input_std_file.open("input.std");
    ::testing::internal::CaptureStdout();
    // Two HRUs read the same file; a new reading reports again.
    for (const int32_t h : {5, 6, 5}) {
      if (h == 5) forget_irrigation_sources();
      start_hru(h);
      first_year_start_day = c.first_day;
      cur_year = 2001;
      read_schedule("dated.mgmt", header_lines(0, 0, 0.0, c.rotation_years), c.ops);
    }
    const std::string console = ::testing::internal::GetCapturedStdout();
    input_std_file.close();
    const std::string report = whole_file("input.std");
    std::string expected;
    for (int reading = 0; reading < 2; ++reading) {
      for (const std::string& w : c.warned) {
        const std::size_t gap = w.find(' ');
        expected += " Warning: file \"dated.mgmt\", line " + w.substr(0, gap) + ", value \"" +
                    w.substr(gap + 1) + "\"\n";
      }
    }
    std::string heads;  // each warning's line up to its value
    for (const std::string& text : {report}) {
      std::size_t at = 0;
      while ((at = text.find(" Warning:", at)) != std::string::npos) {
        const std::size_t colon = text.find("\": ", at);
        heads += text.substr(at, colon + 1 - at) + "\n";
        at = colon;
      }
    }
    CHECK_EQUAL(heads, expected);
    CHECK_EQUAL(console, report);
  }
  // The whole text of the planting's warning.
  const std::string planting =
      "HRU 5: the operation (code 1) of rotation year 1 runs only on its own day, day 1, which "
      "lies before the run's first day (day 70 of 2001): it is not run in 2001, and the later "
      "operations of its kind in that rotation year wait behind it";
  forget_irrigation_sources();
  start_hru(5);
  first_year_start_day = 70;
  cur_year = 2001;
  input_std_file.open("input.std");
  read_schedule("dated.mgmt", header_lines(0, 0, 0.0, 1),
                {op_line({1, 1, 0, 1, 5, 0, 28, 1800}), end_of_year});
  input_std_file.close();
  CHECK_EQUAL(whole_file("input.std"),
              " Warning: file \"dated.mgmt\", line 31, value \"1/1\": " + planting + "\n");
  CHECK_EQUAL(sched_plant_day(1, 2, 5), 1);  // kept as given
}

class ManagementSchedule : public molv::testing::ScratchDirectory {};

#define RUN_CASES_IN_FRESH_STATE(cases) run_cases(cases)

TEST_F(ManagementSchedule, CropSlotsAndTheirCarryOverBetweenYears) {
  RUN_CASES_IN_FRESH_STATE(crop_slot_cases);
}

TEST_F(ManagementSchedule, OperationKindsIndexesAndDefaults) {
  RUN_CASES_IN_FRESH_STATE(operation_kind_cases);
}

TEST_F(ManagementSchedule, PesticidesEnterTheWatershedListOnce) {
  RUN_CASES_IN_FRESH_STATE(pesticide_list_cases);
}

TEST_F(ManagementSchedule, UnusableLinesAreInputErrors) {
  RUN_CASES_IN_FRESH_STATE(unusable_line_cases);
}

TEST_F(ManagementSchedule, DatedLinesOfAKindInDateOrderAreRead) {
  RUN_CASES_IN_FRESH_STATE(date_order_cases);
}

TEST_F(ManagementSchedule, ExampleManagementFilesFitTheirCountedTables) {
  RUN_CASES_IN_FRESH_STATE(example_file_cases);
}

TEST_F(ManagementSchedule, AppliedAmountsBelowZeroAreInputErrors) {
  RUN_CASES_IN_FRESH_STATE(applied_amount_cases);
}

TEST_F(ManagementSchedule, ContinuousFertilizationOfNoDaysIsReadWithAWarning) {
  RUN_CASES_IN_FRESH_STATE(endless_fertilization_cases);
}

TEST_F(ManagementSchedule, TreesGrowingAtTheStartWithoutAnAgeAreReported) {
  RUN_CASES_IN_FRESH_STATE(tree_age_cases);
}

TEST_F(ManagementSchedule, LinesDatedBeforeTheRunsFirstDayAreReportedOncePerLine) {
  RUN_CASES_IN_FRESH_STATE(lines_before_first_day_cases);
}

}  // namespace
