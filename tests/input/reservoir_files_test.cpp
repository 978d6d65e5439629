// The reservoir file, its measured outflow files and the lake water-quality
// file: the example reservoir, the defaults of a file that stops early,
// volume and area defaults, the surface-area relation, the six-value reads,
// the outflow files of methods 1 and 3, months and subbasins out of range,
// and the lake nutrients and pesticide masses.
#include "input/reservoir_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/file_units.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

namespace molv {
namespace {

// Each element becomes one line, an empty string a blank one that still counts, so the element at
// index k stays on line k + 1 of the file whatever a test puts into it.
std::string join_lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// A whole reservoir file, 40 lines, with round values; index k is line k + 1.
std::vector<std::string> whole_reservoir_lines() {
  return {"Test reservoir",
          "2",
          "4",
          "1990",
          "12.0",   // 5 emergency area, ha
          "100.0",  // 6 emergency volume, 10^4 m3
          "8.0",    // 7 principal area
          "50.0",   // 8 principal volume
          "40.0",   // 9 initial volume
          "20.0",   // 10 sediment, mg/L
          "5.0",    // 11 equilibrium sediment
          "2.0",    // 12 particle size, micrometres
          "0.3",    // 13 bottom conductivity
          "0",      // 14 outflow method
          "max Jan-Jun",
          "1 2 3 4 5 6",
          "max Jul-Dec",
          "7 8 9 10 11 12",
          "min Jan-Jun",
          "0.1 0.1 0.1 0.1 0.1 0.1",
          "min Jul-Dec",
          "0.2 0.2 0.2 0.2 0.2 0.2",
          "0.5",            // 23 principal release, m3/s
          "monthly.out  ",  // 24 monthly outflow file
          "5",              // 25 non-flood begin
          "9",              // 26 non-flood end
          "10",             // 27 target days
          "target Jan-Jun",
          "30 30 30 30 30 30",
          "target Jul-Dec",
          "45 45 45 45 45 45",
          "DAILY.OUT",  // 32 daily outflow file
          "withdrawal Jan-Jun",
          "0.01 0.01 0.01 0.01 0.01 0.01",
          "withdrawal Jul-Dec",
          "0.02 0.02 0.02 0.02 0.02 0.02",
          "0.25",  // 37 return fraction
          "0.8",   // 38 evaporation coefficient
          "0.1",   // 39 method-4 minimum release
          "0.5"};  // 40 method-4 target
}

// The readers take no arguments and return nothing: they work on global units and global state
// arrays. The fixture therefore resets that state for each test and offers helpers that write a
// text, open it on the right unit and call the reader.
class ReservoirFiles : public testing::ScratchDirectory {
 protected:
  void SetUp() override {
    testing::ScratchDirectory::SetUp();
    // The arrays must exist before the init functions fill them, and the run's years are set last
    // so that the resets cannot undo them.
    testing::ensure_state_allocated();
    init_arrays_part1();
    init_arrays_part2();
    init_arrays_part3();
    init_scalars();
    // A run of 2001 to 2003: the first year stands in cur_year while the
    // input is read.
    num_sim_years = 3;
    cur_year = 2001;
    cur_index = 1;
    // The log that receives the readers' warnings has to be open before a reader runs; warnings()
    // reads the same file back.
    input_std_file.open("input.std");
  }
  // Units are global, so one left open would reach into the next test. That does happen: the daily
  // outflow file of method 3 is meant to stay open after the reservoir file has been read.
  void TearDown() override {
    input_std_file.close();
    reservoir_file.close();
    lake_water_quality_file.close();
    close_reservoir_outflow_files();
    testing::ScratchDirectory::TearDown();
  }
  // Without the flush, text still in the buffer would be missing from the file. The result is the
  // whole log since SetUp, so comparing it with an empty string shows that no read of the test has
  // warned.
  std::string warnings() {
    input_std_file.flush();
    return read_file("input.std");
  }
  // Several tests call this repeatedly and overwrite the same file, which relies on the reader
  // closing its unit at the end. An InputError passes through to the caller.
  void read_reservoir(const std::string& text) {
    write_file("test.res", text);
    reservoir_file.open("test.res");
    read_reservoir_file();
  }
  void read_lake(const std::string& text) {
    write_file("test.lwq", text);
    lake_water_quality_file.open("test.lwq");
    read_lake_water_quality_file();
  }
};

// The order of calls matters: the lake reader turns concentrations into masses with the volume
// that the reservoir reader has stored, and the quality defaults come last, filling what is still
// unset.
TEST_F(ReservoirFiles, ExampleReservoirAndItsWaterQuality) {
  // The example comes from the source tree and is not written by the test, so the numbers below
  // have to change together with the two example files.
  reservoir_file.open(std::string(MOLV_SOURCE_DIR) + "/examples/millpond.resv");
  read_reservoir_file();
  lake_water_quality_file.open(std::string(MOLV_SOURCE_DIR) + "/examples/millpond.wq");
  read_lake_water_quality_file();
  apply_reservoir_quality_defaults();
  EXPECT_FALSE(reservoir_file.is_open());
  EXPECT_FALSE(lake_water_quality_file.is_open());

  EXPECT_EQ(res_subbasin(1), 3);
  EXPECT_EQ(res_start_month(1), 1);
  EXPECT_EQ(res_start_year(1), 1962);
  EXPECT_FLOAT_EQ(res_emergency_volume_m3(1), 2.1e6f);
  EXPECT_FLOAT_EQ(res_principal_volume_m3(1), 1.5e6f);
  // The cap is the principal volume plus a tenth of the room up to the emergency volume: 150 + 0.1
  // x (210 - 150) = 156, in 10^4 m3.
  EXPECT_FLOAT_EQ(res_volume_m3(1), 1.4e6f);  // below the cap of 156 x 10^4 m3
  // 1 mg/L is 1 g/m3 or 1e-6 t/m3, so 40 mg/L is stored as 40e-6. Silt starts at the same
  // concentration as the sediment.
  EXPECT_FLOAT_EQ(res_sed_conc_t_m3(1), 40.0e-6f);
  EXPECT_FLOAT_EQ(res_silt_conc_t_m3(1), 40.0e-6f);
  EXPECT_FLOAT_EQ(res_equilibrium_sed_conc_t_m3(1), 10.0e-6f);
  EXPECT_EQ(res_outflow_method(1), 0);
  // Flows stand in the file in m3/s and are stored as m3 per day, hence the factor of 86400
  // seconds.
  EXPECT_FLOAT_EQ(res_max_daily_outflow_m3(7, 1), 14.0f * 86400.0f);
  EXPECT_FLOAT_EQ(res_min_daily_outflow_m3(12, 1), 0.05f * 86400.0f);
  EXPECT_FLOAT_EQ(res_principal_release_m3(1), 0.6f * 86400.0f);
  EXPECT_EQ(res_nonflood_begin_month(1), 5);
  EXPECT_EQ(res_nonflood_end_month(1), 10);
  EXPECT_EQ(res_target_days(1), 20);
  EXPECT_FLOAT_EQ(res_target_volume_m3(3, 1), 135.0e4f);
  EXPECT_FLOAT_EQ(res_evap_coef(1), 0.7f);
  EXPECT_FLOAT_EQ(res_method4_target_m3(1), 1.5e6f);  // 0 in the file: the principal volume
  EXPECT_NEAR(res_settling_factor(1), std::exp(-0.184f * 8.0f), 1e-6f);
  // log10(38 / 30) / log10(210 / 150) = 0.70255, coefficient 38 / (2.1e6)^0.70255.
  EXPECT_NEAR(res_area_exponent(1), 0.70255f, 2e-5f);
  // The coefficient is only about 0.0014, so an absolute tolerance of 1e-3 would let almost any
  // value pass. Dividing by the expected value makes it a relative one of 0.1 percent.
  EXPECT_NEAR(res_area_coef(1) / (38.0f / std::pow(2.1e6f, 0.70255f)), 1.0f, 1e-3f);
  // The basin totals are built up while the reservoir is read: one reservoir, its start volume,
  // and 1.4e6 m3 x 40e-6 t/m3 = 56 t of sediment.
  EXPECT_FLOAT_EQ(basin_res_counter, 1.0f);
  EXPECT_FLOAT_EQ(basin_init_res_vol_m3, 1.4e6f);
  EXPECT_NEAR(basin_init_res_sed_t, 56.0f, 1e-3f);

  EXPECT_EQ(res_nutrient_season_begin_month(1), 5);
  // Settling rates are given per year and stored per day. The first index is the season, the
  // second the reservoir.
  EXPECT_FLOAT_EQ(res_p_settling_rate(1, 1), 10.0f / 365.0f);
  EXPECT_FLOAT_EQ(res_n_settling_rate(2, 1), 4.0f / 365.0f);
  EXPECT_FLOAT_EQ(res_orgp_kg(1), 42.0f);  // 0.03 mg/L x 1.4e6 m3 / 1000
  EXPECT_FLOAT_EQ(res_no3_kg(1), 1680.0f);
  EXPECT_FLOAT_EQ(res_no2_kg(1), 14.0f);
  EXPECT_FLOAT_EQ(res_bed_active_depth_m(1), 0.05f);
  EXPECT_FLOAT_EQ(res_pest_mass_mg(1), 0.0f);
  EXPECT_EQ(warnings(), "");
}

// In units of 10^4 m3 and ha, the default principal volume is 60000. The rest follows from it: the
// emergency volume is 1.11 times that, 66600, the principal area 0.08 times it, 4800, and the
// emergency area 1.5 times the principal area, 7200.
TEST_F(ReservoirFiles, FileOfFourLinesTakesEveryDefault) {
  const std::vector<std::string> lines = whole_reservoir_lines();
  read_reservoir(join_lines({lines[0], lines[1], lines[2], lines[3]}));
  EXPECT_FLOAT_EQ(res_principal_volume_m3(1), 6.0e8f);
  EXPECT_FLOAT_EQ(res_emergency_volume_m3(1), 6.66e8f);
  EXPECT_FLOAT_EQ(res_principal_area_ha(1), 4800.0f);
  EXPECT_FLOAT_EQ(res_emergency_area_ha(1), 7200.0f);
  EXPECT_FLOAT_EQ(res_volume_m3(1), 0.0f);
  EXPECT_FLOAT_EQ(res_evap_coef(1), 0.6f);
  EXPECT_EQ(res_target_days(1), 15);
  // This equals exp(-0.184 x 10), so a file without a particle size is treated as if it gave 10.
  EXPECT_NEAR(res_settling_factor(1), 0.15882f, 1e-5f);
  EXPECT_FLOAT_EQ(res_area_exponent(1), 0.9f);  // the log ratio, 3.885, is held at 0.9
  // With the exponent held, the coefficient comes from the principal point: 4800 / (6.0e8)^0.9.
  EXPECT_NEAR(res_area_coef(1), 0.00006038f, 1e-8f);
  EXPECT_EQ(res_outflow_method(1), 0);
  for (int32_t m = 1; m <= 12; ++m) {
    EXPECT_EQ(res_max_daily_outflow_m3(m, 1), 0.0f);
    EXPECT_EQ(res_target_volume_m3(m, 1), 0.0f);
  }
  EXPECT_FLOAT_EQ(res_method4_target_m3(1), 6.0e8f);
  EXPECT_FLOAT_EQ(res_method4_min_release_m3(1), 0.0f);

  // A file without even a subbasin line, and no file at all: subbasin 1 and
  // the same spillways.
  init_arrays_part3();
  // The reset before this read clears the subbasin 2 of the first read, so the 1 found here does
  // not come from there.
  read_reservoir("title only\n");
  EXPECT_EQ(res_subbasin(1), 1);
  init_arrays_part3();
  ASSERT_FALSE(reservoir_file.is_open());
  // The reader is called directly because the helper would open a file; a closed unit has to act
  // like a file that ends at once.
  read_reservoir_file();
  EXPECT_EQ(res_subbasin(1), 1);
  EXPECT_FLOAT_EQ(res_principal_volume_m3(1), 6.0e8f);
}

TEST_F(ReservoirFiles, WholeFileConvertedToModelUnits) {
  read_reservoir(join_lines(whole_reservoir_lines()));
  EXPECT_EQ(res_subbasin(1), 2);
  EXPECT_EQ(res_start_month(1), 4);
  EXPECT_FLOAT_EQ(res_emergency_volume_m3(1), 1.0e6f);
  EXPECT_FLOAT_EQ(res_principal_volume_m3(1), 5.0e5f);
  EXPECT_FLOAT_EQ(res_volume_m3(1), 4.0e5f);
  EXPECT_FLOAT_EQ(res_bottom_conductivity_mm_h(1), 0.3f);
  EXPECT_FLOAT_EQ(res_max_daily_outflow_m3(1, 1), 86400.0f);
  EXPECT_FLOAT_EQ(res_max_daily_outflow_m3(12, 1), 12.0f * 86400.0f);
  EXPECT_FLOAT_EQ(res_min_daily_outflow_m3(7, 1), 0.2f * 86400.0f);
  EXPECT_FLOAT_EQ(res_target_volume_m3(8, 1), 45.0e4f);
  // Withdrawals and targets are given in 10^4 m3, so 0.01 becomes 100 m3. The two method 4 values
  // further down are instead fractions of the principal volume.
  EXPECT_FLOAT_EQ(res_withdrawal_m3(1, 1), 100.0f);
  EXPECT_FLOAT_EQ(res_withdrawal_m3(12, 1), 200.0f);
  EXPECT_FLOAT_EQ(res_withdrawal_return_fraction(1), 0.25f);
  EXPECT_FLOAT_EQ(res_evap_coef(1), 0.8f);
  EXPECT_FLOAT_EQ(res_method4_min_release_m3(1), 0.1f * 5.0e5f);
  EXPECT_FLOAT_EQ(res_method4_target_m3(1), 0.5f * 5.0e5f);
  // log10(12 / 8) / log10(100 / 50) = 0.58496, from the emergency point.
  EXPECT_NEAR(res_area_exponent(1), 0.58496f, 1e-5f);
  // The exponent is derived from both spillway points and the coefficient from the emergency point
  // alone, so the curve must also return the principal area of 8 ha. Checking both points catches
  // an error in either number.
  EXPECT_NEAR(res_area_coef(1) * std::pow(1.0e6f, res_area_exponent(1)), 12.0f, 1e-3f);
  EXPECT_NEAR(res_area_coef(1) * std::pow(5.0e5f, res_area_exponent(1)), 8.0f, 1e-3f);
  EXPECT_NEAR(basin_init_res_sed_t, 8.0f, 1e-4f);  // 4e5 m3 x 20e-6 t/m3
}

TEST_F(ReservoirFiles, SpillwayDefaultsAndTheInitialVolumeCap) {
  struct Case {
    const char* what;
    const char *emergency_area, *emergency, *principal_area, *principal, *initial;
    float expect_principal, expect_emergency, expect_principal_area, expect_initial;
    float expect_exponent;
  };
  // In the first row the principal volume is 0.9 x 100 = 90, its area 0.08 x 90 = 7.2, and the
  // initial 500 is cut to 90 + 0.1 x 10 = 91. In the fourth row equal areas give a log ratio of 0,
  // and 0.9 is used instead. In the last row the emergency volume is 1.11 x 50 = 55.5, so close to
  // the principal that the ratio exceeds 0.9 and is held there.
  const std::vector<Case> cases{
      {"principal 0, emergency 100", "0", "100", "0", "0", "500", 90.0f, 100.0f, 7.2f, 91.0f, 0.9f},
      {"initial volume below the cap stays", "12", "100", "8", "50", "40", 50.0f, 100.0f, 8.0f,
       40.0f, 0.58496f},
      {"initial volume above the cap is cut", "12", "100", "8", "50", "70", 50.0f, 100.0f, 8.0f,
       55.0f, 0.58496f},
      {"emergency area not above the principal area", "8", "100", "8", "50", "40", 50.0f, 100.0f,
       8.0f, 40.0f, 0.9f},
      {"emergency volume from the principal", "12", "0", "8", "50", "40", 50.0f, 55.5f, 8.0f, 40.0f,
       0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the values of the row before, so that a default that is not applied cannot be hidden
    // by an old number.
    init_arrays_part3();
    std::vector<std::string> lines = whole_reservoir_lines();
    lines[4] = c.emergency_area;
    lines[5] = c.emergency;
    lines[6] = c.principal_area;
    lines[7] = c.principal;
    lines[8] = c.initial;
    read_reservoir(join_lines(lines));
    EXPECT_FLOAT_EQ(res_principal_volume_m3(1), c.expect_principal * 10000.0f);
    EXPECT_FLOAT_EQ(res_emergency_volume_m3(1), c.expect_emergency * 10000.0f);
    EXPECT_FLOAT_EQ(res_principal_area_ha(1), c.expect_principal_area);
    EXPECT_FLOAT_EQ(res_volume_m3(1), c.expect_initial * 10000.0f);
    EXPECT_NEAR(res_area_exponent(1), c.expect_exponent, 1e-5f);
    // The exact comparison works because the table holds the same literal. Once the exponent is
    // replaced by 0.9, the curve can no longer pass through both spillway points, and only the
    // principal one is kept.
    if (c.expect_exponent == 0.9f) {  // from the principal point
      EXPECT_NEAR(res_area_coef(1) * std::pow(res_principal_volume_m3(1), 0.9f),
                  res_principal_area_ha(1), 1e-3f);
    }
  }
}

TEST_F(ReservoirFiles, MethodFourTargetFromThePrincipalVolume) {
  // A 0 on the last line counts as not given and means the full principal volume; other values are
  // a fraction of it, here 0.5 x 5.0e5 = 2.5e5 m3.
  for (const auto& [text, fraction] : {std::pair{"0", 1.0f}, std::pair{"0.5", 0.5f}}) {
    std::vector<std::string> lines = whole_reservoir_lines();
    lines[39] = text;
    read_reservoir(join_lines(lines));
    EXPECT_FLOAT_EQ(res_method4_target_m3(1), fraction * 5.0e5f) << text;
  }
}

TEST_F(ReservoirFiles, SixValueReadGoesOnIntoTheNextLine) {
  std::vector<std::string> lines = whole_reservoir_lines();
  lines[15] = "1 2 3 4 5";  // the sixth value stands on the next line
  lines[16] = "6 | taken as June, no longer the title";
  lines.insert(lines.begin() + 17, "title of the next half year");
  read_reservoir(join_lines(lines));
  EXPECT_FLOAT_EQ(res_max_daily_outflow_m3(6, 1), 6.0f * 86400.0f);
  EXPECT_FLOAT_EQ(res_max_daily_outflow_m3(7, 1), 7.0f * 86400.0f);
  // The last line of the file is checked because it comes out right only if the reader has stayed
  // in step through all the lines before it.
  EXPECT_FLOAT_EQ(res_method4_target_m3(1), 0.5f * 5.0e5f);
}

TEST_F(ReservoirFiles, UnconvertibleValueIsPassedOverWithAWarning) {
  std::vector<std::string> lines = whole_reservoir_lines();
  lines[12] = "leaky";
  read_reservoir(join_lines(lines));
  EXPECT_FLOAT_EQ(res_bottom_conductivity_mm_h(1), 0.0f);
  EXPECT_EQ(res_outflow_method(1), 0);
  EXPECT_FLOAT_EQ(res_evap_coef(1), 0.8f);
  const std::string report = warnings();
  EXPECT_NE(report.find("\"test.res\", line 13, value \"leaky\""), std::string::npos) << report;
}

TEST_F(ReservoirFiles, MeasuredMonthlyOutflowsOfMethodOne) {
  std::vector<std::string> lines = whole_reservoir_lines();
  lines[13] = "1";
  lines[23] = "  MONTHLY.OUT";  // lower-cased and left-adjusted before opening
  // After the title the values are read twelve to a year, however they are spread over lines: the
  // first year stands on one line, the second on two. The file stops before the third simulated
  // year, whose months stay 0 without a warning.
  write_file("monthly.out",
             "monthly mean outflow, m3/s\n"
             "1 2 3 4 5 6 7 8 9 10 11 12\n"
             "2 2 2 2 2 2\n2 2 2 2 2 2.5\n");
  read_reservoir(join_lines(lines));
  EXPECT_FLOAT_EQ(res_measured_outflow_m3(1, 1, 1), 86400.0f);
  EXPECT_FLOAT_EQ(res_measured_outflow_m3(1, 12, 1), 12.0f * 86400.0f);
  EXPECT_FLOAT_EQ(res_measured_outflow_m3(1, 12, 2), 2.5f * 86400.0f);
  for (int32_t y = 3; y <= 5; ++y)
    for (int32_t m = 1; m <= 12; ++m) EXPECT_EQ(res_measured_outflow_m3(1, m, y), 0.0f);
  EXPECT_EQ(warnings(), "");
}

TEST_F(ReservoirFiles, MeasuredOutflowFilesThatCannotBeUsed) {
  struct Case {
    const char* what;
    const char* method;
    const char* name;  // on line 24 (method 1) or 32 (method 3)
    // nullptr and an empty string differ: with nullptr no file is written, with an empty string a
    // file of no length exists and can be opened, but has no title.
    const char* file;  // the outflow file's content, nullptr for no file
    const char* error_file;
  };
  const std::vector<Case> cases{
      {"method 1, no name", "1", "", nullptr, "test.res"},
      {"method 1, missing file", "1", "nowhere.out", nullptr, "nowhere.out"},
      {"method 1, empty file", "1", "empty.out", "", "empty.out"},
      {"method 3, no name", "3", "", nullptr, "test.res"},
      {"method 3, empty file", "3", "empty.out", "", "empty.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = whole_reservoir_lines();
    lines[13] = c.method;
    // Each method takes its file name from its own line. If the name is blank, the error names the
    // reservoir file; otherwise it names the outflow file that could not be used.
    lines[std::string(c.method) == "1" ? 23 : 31] = c.name;
    if (c.file) write_file(c.name, c.file);
    write_file("test.res", join_lines(lines));
    reservoir_file.open("test.res");
    try {
      read_reservoir_file();
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), c.error_file);
    }
    // A read that ends in an exception may leave the unit open, and the next case opens it again.
    reservoir_file.close();
  }
}

TEST_F(ReservoirFiles, DailyOutflowFileOfMethodThreeStaysOpenAfterItsTitle) {
  std::vector<std::string> lines = whole_reservoir_lines();
  lines[13] = "3";
  write_file("daily.out", "daily mean outflow, m3/s\n    1250\n  12.5  \n");
  read_reservoir(join_lines(lines));
  // Taken by reference, since the reading position belongs to the unit itself. The next line read
  // is the first data line, leading blanks included, which shows that only the title has been used
  // up.
  TextInput& daily = reservoir_daily_outflow_file(1);
  ASSERT_TRUE(daily.is_open());
  EXPECT_EQ(daily.read_line(), "    1250");
  // Every reservoir counts in the basin totals, method 3 included.
  EXPECT_FLOAT_EQ(basin_res_counter, 1.0f);
  EXPECT_FALSE(reservoir_daily_outflow_file(2).is_open());
}

TEST_F(ReservoirFiles, MonthsSubbasinsVolumesAndMethodsOutOfRangeAreInputErrors) {
  struct Case {
    const char* what;
    int line;
    const char* text;
  };
  const std::vector<Case> cases{
      {"start month 13", 3, "13"},          {"negative non-flood begin", 25, "-1"},
      {"non-flood end 14", 26, "14"},       {"subbasin beyond the subbasin count", 2, "4"},
      {"negative initial volume", 9, "-5"}, {"outflow method 5", 14, "5"},
      {"outflow method -1", 14, "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = whole_reservoir_lines();
    // One line of an otherwise valid file is replaced, so the error can come only from that value,
    // and it must name this line and quote the text as written.
    lines[static_cast<std::size_t>(c.line - 1)] = c.text;
    write_file("test.res", join_lines(lines));
    reservoir_file.open("test.res");
    try {
      read_reservoir_file();
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "test.res");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.value(), c.text);
    }
    reservoir_file.close();
  }
  std::vector<std::string> lines = whole_reservoir_lines();
  lines[1] = "3";  // the last of the fixture's three subbasins
  // The accepted edges: the last subbasin, where 4 was refused above, and start month 0, which is
  // allowed although it is no calendar month.
  lines[2] = "0";
  EXPECT_NO_THROW(read_reservoir(join_lines(lines)));
}

TEST_F(ReservoirFiles, ReservoirWithoutLakeFileGetsOnlyTheQualityDefaults) {
  res_pest_mass_mg(1) = 77.0f;  // left from an earlier reading
  res_bed_pest_mass_mg(1) = 88.0f;
  // No reset stands between the markers and the checks, so the old masses can only be cleared by
  // the two calls under test.
  read_reservoir(join_lines(whole_reservoir_lines()));
  apply_reservoir_quality_defaults();
  EXPECT_FLOAT_EQ(res_chla_coef(1), 1.0f);
  EXPECT_FLOAT_EQ(res_secchi_coef(1), 1.0f);
  EXPECT_FLOAT_EQ(res_pest_conc(1), 0.0f);
  EXPECT_FLOAT_EQ(res_pest_water_reaction_rate(1), 0.007f);
  EXPECT_FLOAT_EQ(res_pest_volatilization_velocity(1), 0.01f);
  EXPECT_FLOAT_EQ(res_pest_partition_coef(1), 0.0f);
  EXPECT_FLOAT_EQ(res_pest_settling_velocity(1), 1.0f);
  EXPECT_FLOAT_EQ(res_pest_resuspension_velocity(1), 0.002f);
  EXPECT_FLOAT_EQ(res_pest_diffusion_velocity(1), 0.001f);
  EXPECT_FLOAT_EQ(res_bed_pest_conc(1), 0.0f);
  EXPECT_FLOAT_EQ(res_bed_pest_reaction_rate(1), 0.05f);
  EXPECT_FLOAT_EQ(res_pest_burial_velocity(1), 0.002f);
  EXPECT_FLOAT_EQ(res_bed_active_depth_m(1), 0.03f);
  EXPECT_EQ(res_nutrient_season_begin_month(1), 0);
  EXPECT_FLOAT_EQ(res_p_settling_rate(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(res_orgn_kg(1), 0.0f);
  EXPECT_FLOAT_EQ(res_pest_mass_mg(1), 0.0f);
  EXPECT_FLOAT_EQ(res_bed_pest_mass_mg(1), 0.0f);
}

// Lake file lines: titles, season 3 to 4, settling 5 to 8, coefficients 9
// and 10, concentrations 11 to 16, title 17, pesticide 18 to 28.
std::vector<std::string> lake_lines() {
  // A 0 on each number line stands for a value not given; a test then fills in only the lines it
  // is about.
  std::vector<std::string> l(28, "0");
  l[0] = l[1] = l[16] = "title";
  return l;
}

TEST_F(ReservoirFiles, LakeNutrientsAndPesticideMassesFromTheValuesAsRead) {
  // Volume and area relation are set by hand in place of a reservoir file. They must be there
  // before the lake file is read, because the masses are computed during that read.
  res_volume_m3(1) = 1.0e6f;
  res_area_coef(1) = 10.0f / std::pow(1.0e6f, 0.5f);  // 10 ha at 1e6 m3
  res_area_exponent(1) = 0.5f;
  std::vector<std::string> lines = lake_lines();
  lines[2] = "4";
  lines[3] = "9";
  lines[4] = "36.5";
  lines[7] = "73";
  lines[12] = "1";     // organic N, mg/L
  lines[17] = "0.02";  // pesticide in the water, mg/m3
  lines[24] = "100";   // pesticide in the bed, mg/m3
  lines[27] = "0.05";  // active bed depth, m
  read_lake(join_lines(lines));
  apply_reservoir_quality_defaults();
  EXPECT_EQ(res_nutrient_season_begin_month(1), 4);
  EXPECT_EQ(res_nutrient_season_end_month(1), 9);
  EXPECT_FLOAT_EQ(res_p_settling_rate(1, 1), 0.1f);
  EXPECT_FLOAT_EQ(res_n_settling_rate(2, 1), 0.2f);
  // 1 mg/L is 1 g/m3, so 1.0e6 m3 hold 1000 kg.
  EXPECT_FLOAT_EQ(res_orgn_kg(1), 1000.0f);
  EXPECT_FLOAT_EQ(res_no3_kg(1), 0.0f);
  EXPECT_FLOAT_EQ(res_pest_mass_mg(1), 0.02f * 1.0e6f);
  EXPECT_NEAR(res_bed_pest_mass_mg(1), 500000.0f, 1.0f);  // 100 x 0.05 x 10 ha x 10^4

  // A bed concentration without an active depth: no bed mass, and the depth
  // takes its default afterwards.
  lines[27] = "0";
  read_lake(join_lines(lines));
  apply_reservoir_quality_defaults();
  // The bed mass uses the depth as read. If the default depth were filled in first, 100 x 0.03 m x
  // 10 ha x 10^4 would give 300000 mg instead of 0.
  EXPECT_FLOAT_EQ(res_bed_pest_mass_mg(1), 0.0f);
  EXPECT_FLOAT_EQ(res_bed_active_depth_m(1), 0.03f);

  // Below 0 the pesticide concentrations and the depth are no pesticide and
  // no depth: no start mass, and their defaults (0, 0, 0.03 m) afterwards.
  lines[17] = "-0.02";
  // Concentration and depth are both negative here, so their product would be a positive 500000
  // mg. Each factor has to be tested on its own; a test of the product's sign would miss this.
  lines[24] = "-100";
  lines[27] = "-0.05";
  read_lake(join_lines(lines));
  apply_reservoir_quality_defaults();
  EXPECT_FLOAT_EQ(res_pest_mass_mg(1), 0.0f);
  EXPECT_FLOAT_EQ(res_bed_pest_mass_mg(1), 0.0f);
  EXPECT_FLOAT_EQ(res_pest_conc(1), 0.0f);
  EXPECT_FLOAT_EQ(res_bed_pest_conc(1), 0.0f);
  EXPECT_FLOAT_EQ(res_bed_active_depth_m(1), 0.03f);
  lines[24] = "100";  // a bed concentration with a negative depth: still no bed mass
  read_lake(join_lines(lines));
  EXPECT_FLOAT_EQ(res_bed_pest_mass_mg(1), 0.0f);

  // A file that ends within the concentrations: those not read count as 0.
  lines.resize(13);
  res_no3_kg(1) = 5.0f;
  read_lake(join_lines(lines));
  EXPECT_FLOAT_EQ(res_orgn_kg(1), 1000.0f);
  EXPECT_FLOAT_EQ(res_no3_kg(1), 0.0f);

  lines = lake_lines();
  lines[3] = "13";
  write_file("month.lwq", join_lines(lines));
  lake_water_quality_file.open("month.lwq");
  try {
    read_lake_water_quality_file();
    ADD_FAILURE() << "month 13 accepted";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "month.lwq");
    EXPECT_EQ(e.line(), 4);
  }
}

}  // namespace
}  // namespace molv
