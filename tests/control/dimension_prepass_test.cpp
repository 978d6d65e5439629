#include "control/dimension_prepass.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/input_error.hpp"
#include "state/model_state.hpp"
#include "state/storage_locations.hpp"
#include "tests/state_fixture.hpp"

namespace fs = std::filesystem;

namespace molv {
namespace {

// ---------------------------------------------------------------------------
// Test environment: a scratch working directory and the dimension record
// and "file.cio" values of the shared state put back after every test.

struct SavedScalars {
  std::vector<int32_t> ints;
  FixedText<240> title;
  FixedText<13> septic;
  std::vector<int32_t> pest_flags;
};

std::vector<int32_t*> saved_int_scalars() {
  return {&max_hrus,
          &max_subbasins,
          &max_reaches,
          &max_reservoirs,
          &max_hyd_storages,
          &num_transfer_commands,
          &max_save_commands,
          &max_cmd16_autocal,
          &max_hourly_records,
          &max_monthly_records,
          &max_yearly_records,
          &max_daily_records,
          &max_constant_records,
          &max_cmd13_records,
          &max_soil_layers,
          &max_rotation_years,
          &max_ops_per_kind_year,
          &max_crops_per_year,
          &max_kind7_ops_per_year,
          &max_kind9_ops_per_year,
          &max_plant_db,
          &max_till_db,
          &max_pest_db,
          &max_fert_db,
          &max_urban_db,
          &max_septic_db,
          &max_pest_used,
          &max_years,
          &max_steps_per_day,
          &max_gages,
          &max_forecast_regions,
          &num_pcp_files,
          &num_tmp_files,
          &num_pcp_gages,
          &num_tmp_gages,
          &pcp_gages_per_file,
          &tmp_gages_per_file,
          &num_solar_gages,
          &num_humidity_gages,
          &num_wind_gages,
          &binary_output_flag};
}

class DimensionPrepassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensure_state_allocated();
    for (int32_t* p : saved_int_scalars()) saved_.ints.push_back(*p);
    saved_.title = run_title;
    saved_.septic = septic_db_file_name;
    saved_.pest_flags.assign(pest_db_used_flag.begin(), pest_db_used_flag.end());
    old_cwd_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("molv_prepass_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
    const auto ints = saved_int_scalars();
    for (std::size_t i = 0; i < ints.size(); ++i) *ints[i] = saved_.ints[i];
    run_title = saved_.title.view();
    septic_db_file_name = saved_.septic.view();
    std::copy(saved_.pest_flags.begin(), saved_.pest_flags.end(), pest_db_used_flag.begin());
    // later recounts compare with the small record the tests allocate from
    remember_allocated_dimensions();
  }

  static void write(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(name, std::ios::binary);
    for (const std::string& l : lines) out << l << '\n';
  }

  fs::path dir_;
  fs::path old_cwd_;
  SavedScalars saved_;
};

// Runs `f` and returns the InputError it raises (the test fails when none).
InputError expect_input_error(const std::function<void()>& f) {
  try {
    f();
  } catch (const InputError& e) {
    return e;
  }
  ADD_FAILURE() << "no InputError raised";
  return InputError("", 0, "", "");
}

// ---------------------------------------------------------------------------
// Builders of small input files in the layouts the pre-pass reads.

std::string padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

std::string i6(int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%6d", v);
  return buf;
}

// Configuration command line: codes, storage location and first number in
// columns 11-16, 17-22, 23-28.
std::string command(int32_t icode, int32_t ic, int32_t inum1 = 0) {
  return padded("", 10) + i6(icode) + i6(ic) + i6(inum1);
}
std::string name_line(const std::string& name) { return padded("", 10) + name; }

// "file.cio" of 79 lines; `values` replaces lines by number.
std::vector<std::string> master_control(const std::map<int, std::string>& values,
                                        std::size_t keep_lines = 79) {
  std::vector<std::string> lines(79, "title");
  const std::map<int, std::string> defaults = {
      {3, "Test run"},  {7, "w.cfg"},     {8, "2"},         {15, "0"},         {18, "0"},
      {19, "0"},        {20, "0"},        {22, "0"},        {23, "0"},         {24, "0"},
      {26, "0"},        {28, "0"},        {30, "0"},        {35, ""},          {36, ""},
      {37, ""},         {39, ""},         {40, ""},         {41, ""},          {42, ""},
      {43, ""},         {44, ""},         {45, ""},         {47, "basin.bsn"}, {49, "plant.dat"},
      {50, "till.dat"}, {51, "pest.dat"}, {52, "fert.dat"}, {53, "urban.dat"}, {78, ""},
      {79, "0"}};
  for (const auto& [n, v] : defaults) lines[static_cast<std::size_t>(n - 1)] = v;
  for (const auto& [n, v] : values) lines[static_cast<std::size_t>(n - 1)] = v;
  lines.resize(keep_lines);
  return lines;
}

// Subbasin file: line 53 the HRU count, three special lines (56, 58, 60),
// then the regular lines from 62. An HRU line names its HRU, management,
// soil and chemical files.
std::string hru_line(const std::string& hru, const std::string& mgt, const std::string& soil,
                     const std::string& chem) {
  return padded(hru, 13) + padded(mgt, 13) + padded(soil, 13) + padded(chem, 13);
}
std::vector<std::string> subbasin_file(int32_t hru_count, const std::vector<std::string>& special,
                                       const std::vector<std::string>& regular) {
  std::vector<std::string> lines(52, "0.0");
  lines.push_back(std::to_string(hru_count) + "   | HRUs");
  lines.push_back("title");
  for (std::size_t k = 0; k < 3; ++k) {
    lines.push_back("title");
    lines.push_back(k < special.size() ? special[k] : "");
  }
  lines.push_back("title");
  for (const std::string& r : regular) lines.push_back(r);
  return lines;
}

std::vector<std::string> soil_file(const std::vector<double>& depths) {
  std::vector<std::string> lines(7, "title");
  std::string depth_line = padded(" Depth                [mm]:", 27);
  for (double d : depths) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%12.2f", d);
    depth_line += buf;
  }
  lines.push_back(depth_line);
  for (int i = 0; i < 10; ++i) lines.push_back(padded("", 27) + "        1.00");
  return lines;
}

// Operation line: code in columns 17-18, first integer in 20-23.
std::string operation(int32_t code, int32_t first_integer = 0) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2d %4d", code, first_integer);
  return padded("  5  1    0.150", 16) + buf;
}
std::vector<std::string> management_file(int32_t rotation_years,
                                         const std::vector<std::string>& operations) {
  std::vector<std::string> lines(28, "0.0");
  lines.push_back(std::to_string(rotation_years) + "    | rotation years");
  lines.push_back("Operation schedule:");
  for (const std::string& op : operations) lines.push_back(op);
  return lines;
}

std::vector<std::string> chemical_file(const std::vector<std::string>& pesticide_lines) {
  std::vector<std::string> lines(11, "title");
  for (const std::string& l : pesticide_lines) lines.push_back(l);
  return lines;
}

// A complete small input set: one subbasin with one HRU, empty databases of
// one record each, no weather files.
class SmallInputSet : public DimensionPrepassTest {
 protected:
  void SetUp() override {
    DimensionPrepassTest::SetUp();
    write("file.cio", master_control({}));
    write("w.cfg", {command(1, 1, 1), name_line("s1.sub"), command(0, 0)});
    write("s1.sub", subbasin_file(1, {}, {hru_line("h1.hru", "h1.mgt", "a.sol", "a.chm")}));
    write("h1.mgt", management_file(1, {operation(1, 1), operation(0)}));
    write("a.sol", soil_file({300, 600, 1000}));
    write("a.chm", chemical_file({}));
    write("plant.dat", {"1 AGRL 4", "1 2 3 4 5 6 7 8 9 10", "1 2 3 4 5 6 7 8 9 10",
                        "1 2 3 4 5 6 7 8 9 10", "   0.500"});
    write("till.dat", {"   1 plough"});
    write("pest.dat", {"  1atrazine", "  2glyphosate", "  3MCPA"});
    write("fert.dat", {"   1 elem-N"});
    write("urban.dat", {"  1 URHD", "    0.5"});
  }
};

// ---------------------------------------------------------------------------
// The example watershed: every field against the counts worked out by hand
// (examples/COUNTS.md).

// The example's files; a variant folder holds the files that differ from
// them and is laid over them.
void copy_example_set(const fs::path& from) {
  const fs::path examples = fs::path(MOLV_SOURCE_DIR) / "examples";
  for (const fs::path& folder : {examples, from}) {
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file())
        fs::copy_file(entry.path(), entry.path().filename(), fs::copy_options::overwrite_existing);
    if (fs::equivalent(folder, from)) break;
  }
}

TEST_F(DimensionPrepassTest, ExampleWatershedCounts) {
  struct Expected {
    const char* field;
    const int32_t* value;
    int32_t expected;
  };
  const std::vector<Expected> common = {
      {"max_years", &max_years, 5},
      {"max_steps_per_day", &max_steps_per_day, 25},
      {"max_gages", &max_gages, 2},
      {"max_forecast_regions", &max_forecast_regions, 1},
      {"max_plant_db", &max_plant_db, 18},
      {"max_till_db", &max_till_db, 6},
      {"max_pest_db", &max_pest_db, 4},
      {"max_fert_db", &max_fert_db, 5},
      {"max_urban_db", &max_urban_db, 4},
      {"max_septic_db", &max_septic_db, 4},
      {"max_subbasins", &max_subbasins, 4},
      {"max_reaches", &max_reaches, 4},
      {"max_reservoirs", &max_reservoirs, 1},
      {"num_transfer_commands", &num_transfer_commands, 0},
      {"max_hourly_records", &max_hourly_records, 1},
      {"max_monthly_records", &max_monthly_records, 1},
      {"max_yearly_records", &max_yearly_records, 1},
      {"max_daily_records", &max_daily_records, 1},
      {"max_constant_records", &max_constant_records, 1},
      {"max_cmd13_records", &max_cmd13_records, 1},
      {"max_save_commands", &max_save_commands, 0},
      {"max_cmd16_autocal", &max_cmd16_autocal, 0},
      {"max_hyd_storages", &max_hyd_storages, 20},
      {"max_hrus", &max_hrus, 7},
      {"max_soil_layers", &max_soil_layers, 9},
      {"max_rotation_years", &max_rotation_years, 4},
      {"max_crops_per_year", &max_crops_per_year, 4},
      {"max_ops_per_kind_year", &max_ops_per_kind_year, 4},
      {"max_kind7_ops_per_year", &max_kind7_ops_per_year, 5},
      {"max_kind9_ops_per_year", &max_kind9_ops_per_year, 2},
      {"max_pest_used", &max_pest_used, 5},
      {"num_pcp_gages", &num_pcp_gages, 2},
      {"pcp_gages_per_file", &pcp_gages_per_file, 2},
      {"num_tmp_gages", &num_tmp_gages, 2},
      {"tmp_gages_per_file", &tmp_gages_per_file, 2},
      {"num_solar_gages", &num_solar_gages, 0},
      {"num_humidity_gages", &num_humidity_gages, 0},
      {"num_wind_gages", &num_wind_gages, 0},
      {"binary_output_flag", &binary_output_flag, 0},
  };
  struct Set {
    const char* folder;
    int32_t weather_files;  // num_pcp_files and num_tmp_files
  };
  for (const Set& set : {Set{"examples", 1}, Set{"examples/generated-weather", 0}}) {
    SCOPED_TRACE(set.folder);
    const fs::path scratch = dir_ / fs::path(set.folder).filename();
    fs::create_directories(scratch);
    fs::current_path(scratch);
    copy_example_set(fs::path(MOLV_SOURCE_DIR) / set.folder);
    binary_output_flag = 7;  // line 79 gives 0

    count_dimensions_prepass();

    for (const Expected& e : common) EXPECT_EQ(*e.value, e.expected) << e.field;
    EXPECT_EQ(num_pcp_files, set.weather_files);
    EXPECT_EQ(num_tmp_files, set.weather_files);
    EXPECT_EQ(septic_db_file_name, "septic.db");
    // the run title: lines 3 to 5, 80 columns each
    EXPECT_EQ(run_title.view().substr(0, 20), "Brenlow Creek exampl");
    EXPECT_EQ(run_title.view().substr(160, 10), set.weather_files ? "wind gener" : "2001-2003;");
    // every pesticide of the database is used (ids 1 to 4)
    for (int32_t id = 1; id <= pest_db_used_flag.extent(1) && id <= 4; ++id)
      EXPECT_EQ(pest_db_used_flag(id), 1) << "pesticide " << id;

    // A rerun with the same files gives the same counts.
    remember_allocated_dimensions();
    recount_dimensions();
    for (const Expected& e : common) EXPECT_EQ(*e.value, e.expected) << "recount " << e.field;
  }
}

// ---------------------------------------------------------------------------
// "file.cio": the lines the count reads, the optional end and the gauges.

TEST_F(SmallInputSet, MasterControlFileOf53To79Lines) {
  struct Case {
    std::size_t lines;
    std::string septic_line;
    int32_t septic_expected_db;  // max_septic_db
    const char* septic_name;
    int32_t binary_flag;  // after the count, starting from 5
  };
  write("septic.db", {"t", "t", "t", "t", "  3 GCON", "    1.0", "    1.0"});
  const std::vector<Case> cases = {
      {53, "SEPTIC.DB", 0, "", 5},             // ends after the databases
      {71, "SEPTIC.DB", 0, "", 5},             // no optional line at all
      {78, "  SEPTIC.DB", 3, "septic.db", 5},  // line 79 missing: the flag keeps its value
      {79, "SEPTIC.DB", 3, "septic.db", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    write("file.cio", master_control({{78, c.septic_line}, {79, "1  | binary"}}, c.lines));
    binary_output_flag = 5;
    count_dimensions_prepass();
    EXPECT_EQ(max_septic_db, c.septic_expected_db);
    EXPECT_EQ(septic_db_file_name, c.septic_name);
    EXPECT_EQ(binary_output_flag, c.binary_flag);
    EXPECT_EQ(max_hrus, 1);
  }
}

TEST_F(SmallInputSet, YearsStepsAndGauges) {
  struct Case {
    std::map<int, std::string> lines;
    int32_t years, steps, gages;
  };
  const std::vector<Case> cases = {
      {{{8, "3"}, {15, "60"}}, 5, 25, 1},
      {{{8, "0"}, {15, "7"}}, 2, 206, 1},  // 1440 / 7 = 205
      {{{15, "-5"}}, 4, 2, 1},
      // 3 files, no total, no gauges per file: 10 per file, 30 gauges
      {{{18, "3"}, {19, "0"}, {20, "0"}}, 4, 2, 30},
      // an explicit total is kept
      {{{18, "3"}, {19, "25"}, {20, "0"}}, 4, 2, 25},
      // temperature: 2 files of 7 gauges
      {{{22, "2"}, {23, "0"}, {24, "7"}}, 4, 2, 14},
      {{{26, "4"}, {28, "9"}, {30, "6"}}, 4, 2, 9},
  };
  for (const Case& c : cases) {
    write("file.cio", master_control(c.lines));
    count_dimensions_prepass();
    EXPECT_EQ(max_years, c.years);
    EXPECT_EQ(max_steps_per_day, c.steps);
    EXPECT_EQ(max_gages, c.gages);
  }
}

TEST_F(SmallInputSet, UnusableMasterControlValues) {
  struct Case {
    std::map<int, std::string> lines;
    std::size_t keep;
    int32_t line;
    const char* value;
  };
  const std::vector<Case> cases = {
      {{{18, "19"}}, 79, 18, "19"},                         // more than 18 precipitation files
      {{{22, "25"}}, 79, 22, "25"},                         // more than 18 temperature files
      {{{8, "-1"}}, 79, 8, "-1"},                           // negative number of years
      {{{15, "sixty"}}, 79, 15, "sixty"}, {{}, 50, 0, ""},  // ends before the urban database name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    write("file.cio", master_control(c.lines, c.keep));
    const InputError e = expect_input_error([] { count_dimensions_prepass(); });
    EXPECT_EQ(e.file(), "file.cio");
    if (c.line > 0) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.value(), c.value);
    }
  }
}

TEST_F(SmallInputSet, MissingNamedFilesAreInputErrors) {
  struct Case {
    std::string file_to_remove;
    std::string named_in_error;
  };
  for (const Case& c : std::vector<Case>{{"w.cfg", "w.cfg"},
                                         {"s1.sub", "s1.sub"},
                                         {"a.sol", "a.sol"},
                                         {"h1.mgt", "h1.mgt"},
                                         {"pest.dat", "pest.dat"},
                                         {"file.cio", "file.cio"}}) {
    SCOPED_TRACE(c.file_to_remove);
    const fs::path kept = dir_ / "kept";
    fs::rename(c.file_to_remove, kept);
    const InputError e = expect_input_error([] { count_dimensions_prepass(); });
    EXPECT_NE(e.file().find(c.named_in_error), std::string::npos) << e.what();
    fs::rename(kept, c.file_to_remove);
    EXPECT_FALSE(fs::exists(dir_ / "kept"));
  }
  // nothing was created by the failed opens
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 11);
}

TEST_F(SmallInputSet, BlankOrMissingDatabasesCountOne) {
  // a blank name opens nothing; the databases themselves are optional counts
  write("file.cio", master_control({{49, ""}, {50, ""}, {53, ""}}));
  write("pest.dat", {});
  write("fert.dat", {"   1 elem-N", "   x bad id", "   3 manure"});
  count_dimensions_prepass();
  EXPECT_EQ(max_plant_db, 1);
  EXPECT_EQ(max_till_db, 1);
  EXPECT_EQ(max_pest_db, 1);
  EXPECT_EQ(max_fert_db, 3);  // an id that cannot be converted counts as 0
  EXPECT_EQ(max_urban_db, 1);
  EXPECT_EQ(max_septic_db, 0);
}

TEST_F(SmallInputSet, DatabaseRecordsCountedWhole) {
  const std::vector<std::string> plant_record = {"1 2 3 4 5 6 7 8 9 10", "1 2 3 4 5 6 7 8 9 10",
                                                 "1 2 3 4 5 6 7 8 9 10", "   0.500"};
  std::vector<std::string> plants = {"4 CORN 4"};
  plants.insert(plants.end(), plant_record.begin(), plant_record.end());
  // a record whose ten values of line 2 go on into the next line
  plants.insert(plants.end(), {"9 SOYB 1", "1 2 3 4 5", "6 7 8 9 10", "1 2 3 4 5 6 7 8 9 10",
                               "1 2 3 4 5 6 7 8 9 10", "   0.500"});
  // the last record has 3 of its 5 lines: its id is not counted
  plants.insert(plants.end(), {"40 WWHT 5", "1 2 3 4 5 6 7 8 9 10", "1 2 3 4 5 6 7 8 9 10"});
  write("plant.dat", plants);
  write("pest.dat", {"  1atrazine", "  2glyphosate", "250bromacil"});
  write("urban.dat", {"  2 URHD", "    0.5", "  3 URMD", "    0.5", "  8 UCOM"});
  write("till.dat", {"   5 disk", "   0 end", "  12 chisel"});  // 0 does not stop the count
  count_dimensions_prepass();
  EXPECT_EQ(max_plant_db, 9);
  EXPECT_EQ(max_pest_db, 250);
  EXPECT_EQ(max_urban_db, 3);
  EXPECT_EQ(max_till_db, 12);
}

TEST_F(SmallInputSet, SepticDatabaseNeedsItsTitleLines) {
  write("file.cio", master_control({{78, "septic.db"}}));
  write("septic.db", {"t", "t", "t"});
  const InputError e = expect_input_error([] { count_dimensions_prepass(); });
  EXPECT_EQ(e.file(), "septic.db");
  write("septic.db", {"t", "t", "t", "t"});
  count_dimensions_prepass();
  EXPECT_EQ(max_septic_db, 1);
}

TEST_F(SmallInputSet, ForecastRegions) {
  auto forecast = [](const std::vector<int32_t>& regions) {
    std::vector<std::string> lines = {"forecast statistics",
                                      i6(static_cast<int32_t>(regions.size()))};
    for (int32_t r : regions) {
      lines.push_back("region title");
      lines.push_back(i6(r));
      for (int i = 0; i < 10; ++i) lines.push_back("  1.0  1.0  1.0");
    }
    return lines;
  };
  write("file.cio", master_control({{45, "FCST.DAT"}}));
  write("fcst.dat", forecast({2, 7, 3}));
  count_dimensions_prepass();
  EXPECT_EQ(max_forecast_regions, 8);

  write("fcst.dat", {"forecast statistics", i6(0)});
  count_dimensions_prepass();
  EXPECT_EQ(max_forecast_regions, 1);

  // a region block cut short is an input error
  std::vector<std::string> cut = forecast({1, 2});
  cut.resize(cut.size() - 1);
  write("fcst.dat", cut);
  EXPECT_EQ(expect_input_error([] { count_dimensions_prepass(); }).file(), "fcst.dat");
}

// ---------------------------------------------------------------------------
// The watershed configuration.

TEST_F(SmallInputSet, CommandCountsAndStorageLocations) {
  // storage locations 1 to 16 and 40 (17 numbers), two transfers, a save
  // (9), a concentration save (14) and three calibration outputs (16):
  // 17 + 2 + 2 + 3 + 1
  write("w.cfg", {"* comment line",
                  command(1, 1, 1),
                  name_line("s1.sub"),
                  command(2, 2, 1),
                  name_line("r1.rte  r1.swq"),
                  command(3, 3, 1),
                  name_line("r1.res"),
                  command(3, 4, 2),
                  name_line("r2.res"),
                  command(3, 5, 3),
                  name_line("r3.res"),
                  command(4, 6, 1),
                  "transfer line",
                  command(4, 7, 2),
                  "transfer line",
                  command(9, 8, 1),
                  name_line("save.out"),
                  command(14, 9, 1),
                  name_line("conc.out"),
                  command(16, 10, 1),
                  name_line("obs1.dat"),
                  command(16, 11, 2),
                  name_line("obs2.dat"),
                  command(16, 12, 3),
                  name_line("obs3.dat"),
                  command(5, 40, 1),  // add: no further line
                  command(12, 13, 1),
                  command(15, 14, 1),
                  "*another comment",
                  command(7, 15, 1),
                  name_line("m1.mon"),
                  command(7, 16, 2),
                  name_line("m2.mon"),
                  command(0, 0)});
  count_dimensions_prepass();
  EXPECT_EQ(max_subbasins, 2);
  EXPECT_EQ(max_reaches, 2);
  EXPECT_EQ(max_reservoirs, 3);
  EXPECT_EQ(num_transfer_commands, 2);
  EXPECT_EQ(max_save_commands, 2);
  EXPECT_EQ(max_cmd16_autocal, 3);
  EXPECT_EQ(max_hyd_storages, 25);
  EXPECT_EQ(max_monthly_records, 2);
  EXPECT_EQ(max_hourly_records, 1);
  EXPECT_EQ(max_cmd13_records, 0);
}

TEST_F(SmallInputSet, RecordTablesHoldTheLargestRecordNumber) {
  write("w.cfg", {command(6, 1, 3), name_line("h.dat"), command(10, 2, 1), name_line("d1.dat"),
                  command(10, 3, 2), name_line("d2.dat"), command(13, 4, 5), name_line("x.inf"),
                  command(11, 5, 1), name_line("c.cst"), command(8, 6, 2), name_line("y.yr"),
                  command(0, 0)});
  count_dimensions_prepass();
  EXPECT_EQ(max_hourly_records, 3);  // one command, record number 3
  EXPECT_EQ(max_daily_records, 2);
  EXPECT_EQ(max_cmd13_records, 5);
  EXPECT_EQ(max_constant_records, 1);
  EXPECT_EQ(max_yearly_records, 2);
  EXPECT_EQ(max_subbasins, 1);
  EXPECT_EQ(max_hrus, 1);  // no subbasin: at least 1
}

TEST_F(SmallInputSet, ListEndsAtCodeZeroOrBelow) {
  // Whatever follows the closing command is not read: neither the subbasin
  // command after a code 0 or a negative code nor after a blank line.
  struct Case {
    std::string closing;
    int32_t storages;  // locations numbered (1 and 3 of the closing line) + 1
  };
  for (const Case& c : {Case{command(0, 3), 3}, Case{command(-1, 3), 3}, Case{"", 2}}) {
    SCOPED_TRACE(c.closing);
    write("w.cfg", {command(1, 1, 1), name_line("s1.sub"), c.closing, command(1, 2, 2),
                    name_line("missing.sub"), command(2, 30, 1), name_line("r.rte")});
    count_dimensions_prepass();
    EXPECT_EQ(max_subbasins, 2);
    EXPECT_EQ(max_reaches, 1);
    EXPECT_EQ(max_hyd_storages, c.storages);
  }
  // the end of the file ends the list as well
  write("w.cfg", {command(1, 1, 1), name_line("s1.sub")});
  count_dimensions_prepass();
  EXPECT_EQ(max_subbasins, 2);
  EXPECT_EQ(max_hyd_storages, 2);
}

TEST_F(SmallInputSet, CommandTableHoldsEveryCommandLine) {
  // five add commands all writing location 1: the table needs 6 rows
  write("w.cfg",
        {command(5, 1), command(5, 1), command(5, 1), command(5, 1), command(5, 1), command(0, 0)});
  count_dimensions_prepass();
  EXPECT_EQ(max_hyd_storages, 6);
}

// The storage table holds one column for each location number the command
// lines give, in the order of the numbers: a location numbered 999999 asks
// no more room than one numbered 3.
TEST_F(SmallInputSet, StorageLocationsAreNumberedCompactly) {
  write("w.cfg", {command(11, 40), name_line("a.cnst"), command(15, 999999), command(5, 3),
                  command(5, 40), command(5, 0), command(0, 0)});
  count_dimensions_prepass();
  // 3, 40 and 999999 (0 names no location) + 1, below the 6 command lines
  EXPECT_EQ(numbered_storage_locations(), 3);
  EXPECT_EQ(max_hyd_storages, 6);
  const int32_t table = max_hyd_storages;
  EXPECT_EQ(storage_index(3, table), 1);
  EXPECT_EQ(storage_index(40, table), 2);
  EXPECT_EQ(storage_index(999999, table), 3);
  EXPECT_EQ(storage_index(4, table), 0);
  EXPECT_EQ(storage_index(0, table), 0);
  EXPECT_EQ(storage_location_number(1), 3);
  EXPECT_EQ(storage_location_number(3), 999999);
}

TEST_F(SmallInputSet, CommentOnlyWhereACommandIsExpected) {
  // a "*" line in the place of a name line is taken as that line
  write("w.cfg", {command(2, 1, 1), "* not a comment", command(1, 2, 1), name_line("s1.sub"),
                  command(0, 0)});
  count_dimensions_prepass();
  EXPECT_EQ(max_reaches, 2);
  EXPECT_EQ(max_subbasins, 2);
  EXPECT_EQ(max_hrus, 1);
}

TEST_F(SmallInputSet, UnusableConfigurationLines) {
  struct Case {
    std::vector<std::string> lines;
    int32_t line;
  };
  const std::vector<Case> cases = {
      {{command(1, 1, 1)}, 1},                                // name line missing
      {{command(1, 1, 1), name_line("")}, 2},                 // no subbasin file named
      {{padded("", 10) + "    x1     1", command(0, 0)}, 1},  // letters in the code
      {{command(4, 1, 1)}, 1},                                // transfer line missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    write("w.cfg", c.lines);
    const InputError e = expect_input_error([] { count_dimensions_prepass(); });
    EXPECT_EQ(e.file(), "w.cfg");
    EXPECT_GE(e.line(), c.line);
  }
}

// ---------------------------------------------------------------------------
// The HRU files of a subbasin.

TEST_F(SmallInputSet, SpecialAndRegularHruLines) {
  struct Case {
    int32_t hru_count;
    std::vector<std::string> special;
    int32_t regular_lines;
  };
  const std::string entry = hru_line("h.hru", "h1.mgt", "a.sol", "a.chm");
  const std::vector<Case> cases = {
      {5, {entry, "", entry}, 3},  // first and third special lines present
      {3, {entry, entry, entry}, 0},
      {3, {}, 3},
      {1, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hru_count);
    // regular lines name soil files of 1, 2, ... layers
    std::vector<std::string> regular;
    for (int32_t r = 1; r <= c.regular_lines; ++r) {
      const std::string soil = "r" + std::to_string(r) + ".sol";
      std::vector<double> depths;
      for (int32_t k = 1; k <= r + 3; ++k) depths.push_back(100.0 * k);
      write(soil, soil_file(depths));
      regular.push_back(hru_line("r.hru", "h1.mgt", soil, "a.chm"));
    }
    write("s1.sub", subbasin_file(c.hru_count, c.special, regular));
    count_dimensions_prepass();
    EXPECT_EQ(max_hrus, c.hru_count);
    const int32_t special_layers = c.special.empty() ? 0 : 3;
    const int32_t regular_layers = c.regular_lines > 0 ? c.regular_lines + 3 : 0;
    EXPECT_EQ(max_soil_layers, std::max(special_layers, regular_layers) + 4);
  }
}

// The HRU count names as many HRUs as the file lists, special ones
// included: a count of none, one short of the lines (the HRUs beyond it get
// no land phase) and one beyond them are refused at the count's line.
TEST_F(SmallInputSet, HruCountThatDiffersFromTheHruLinesListed) {
  const std::string entry = hru_line("h.hru", "h1.mgt", "a.sol", "a.chm");
  struct Case {
    int32_t hru_count;
    int32_t regular_lines;
    const char* detail;
  };
  const Case cases[] = {
      {0, 0, "must be 1 or more"},
      {2, 2, "less than the file lists: line 63 holds an HRU line beyond the count"},
      {4, 2, "more than the file lists, 3 (1 special and 2 regular HRU lines from line 62)"},
  };
  // The HRU general file the lines name: a line beyond the count names a
  // file of the folder.
  write("h.hru", {"HRU"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hru_count);
    // a special HRU line, then the regular lines
    std::vector<std::string> regular(static_cast<std::size_t>(c.regular_lines), entry);
    write("s1.sub", subbasin_file(c.hru_count, {entry}, regular));
    const InputError e = expect_input_error([] { count_dimensions_prepass(); });
    EXPECT_EQ(e.file(), "s1.sub");
    EXPECT_EQ(e.line(), 53);
    EXPECT_EQ(e.value(), std::to_string(c.hru_count));
    EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.detail();
  }
}

// After the count's HRU lines, a line is an HRU line the count leaves out
// only where its first name is a file of the folder: a comment, a final
// Ctrl-Z or a first name of no file is not read.
TEST_F(SmallInputSet, LinesAfterTheCountedHruLinesThatNameNoFile) {
  const std::string entry = hru_line("h.hru", "h1.mgt", "a.sol", "a.chm");
  write("h.hru", {"HRU"});
  for (const std::string& after :
       {std::string("HRU lines written 2026"), std::string("\x1a"),
        hru_line("gone.hru", "h1.mgt", "a.sol", "a.chm"), std::string("  \t")}) {
    SCOPED_TRACE(after);
    std::vector<std::string> lines = subbasin_file(2, {entry}, {entry});
    lines.push_back(after);
    write("s1.sub", lines);
    count_dimensions_prepass();
    EXPECT_EQ(max_hrus, 2);
  }
  // Its first name in capitals and shifted right is the file all the same.
  std::vector<std::string> lines = subbasin_file(2, {entry}, {entry});
  lines.push_back("  H.HRU");
  write("s1.sub", lines);
  const InputError e = expect_input_error([] { count_dimensions_prepass(); });
  EXPECT_EQ(e.line(), 53);
  EXPECT_NE(e.detail().find("line 63 holds an HRU line beyond the count"), std::string::npos)
      << e.detail();
}

TEST_F(SmallInputSet, HruCountBelowTheSpecialHrus) {
  const std::string entry = hru_line("h.hru", "h1.mgt", "a.sol", "a.chm");
  for (int32_t count : {1, -2}) {
    write("s1.sub", subbasin_file(count, {entry, entry}, {}));
    const InputError e = expect_input_error([] { count_dimensions_prepass(); });
    EXPECT_EQ(e.file(), "s1.sub");
    EXPECT_EQ(e.line(), 53);
    EXPECT_EQ(e.value(), std::to_string(count));
  }
}

TEST_F(SmallInputSet, SoilLayerCounts) {
  struct Case {
    std::vector<double> depths;
    int32_t layers;
  };
  std::vector<double> full(25);
  for (int k = 0; k < 25; ++k) full[static_cast<std::size_t>(k)] = 100.0 * (k + 1);
  const std::vector<Case> cases = {
      {{300, 600, 1000}, 3}, {{300, 0, 600}, 1}, {{0.001, 300}, 0}, {{}, 0}, {full, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layers);
    write("a.sol", soil_file(c.depths));
    count_dimensions_prepass();
    EXPECT_EQ(max_soil_layers, c.layers + 4);
  }
}

TEST_F(SmallInputSet, OperationCountsPerRotationYear) {
  struct Case {
    const char* what;
    int32_t years;
    std::vector<std::string> ops;
    int32_t rotation, crops, ops_per_kind, kind7, kind9;
  };
  using std::vector;
  const vector<Case> cases = {
      {"two plantings, one harvest-kill, three fertilizer",
       1,
       {operation(1, 1), operation(1, 1), operation(5), operation(3, 1), operation(3, 1),
        operation(3, 1), operation(0)},
       2,
       4,
       4,
       1,
       1},
      {"no planting, one kill", 1, {operation(8), operation(0)}, 2, 2, 2, 1, 1},
      {"codes 7 and 15 share one maximum",
       1,
       {operation(7), operation(7), operation(15), operation(15), operation(15), operation(0)},
       2,
       2,
       2,
       4,
       1},
      {"code 17 neither counts nor ends the year; grazing",
       2,
       {operation(17), operation(9), operation(9), operation(0), operation(2), operation(2),
        operation(2), operation(0)},
       3,
       2,
       4,
       1,
       3},
      {"no rotation year: no operation line read", 0, {}, 1, 2, 1, 1, 1},
      {"lines after the last year are not read",
       1,
       {operation(0), "not an operation line"},
       2,
       2,
       2,
       1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("h1.mgt", management_file(c.years, c.ops));
    count_dimensions_prepass();
    EXPECT_EQ(max_rotation_years, c.rotation);
    EXPECT_EQ(max_crops_per_year, c.crops);
    EXPECT_EQ(max_ops_per_kind_year, c.ops_per_kind);
    EXPECT_EQ(max_kind7_ops_per_year, c.kind7);
    EXPECT_EQ(max_kind9_ops_per_year, c.kind9);
  }
}

TEST_F(SmallInputSet, ScheduleCutShortIsAnInputError) {
  write("h1.mgt", management_file(2, {operation(1, 1), operation(0), operation(3, 1)}));
  const InputError e = expect_input_error([] { count_dimensions_prepass(); });
  EXPECT_EQ(e.file(), "h1.mgt");
  write("h1.mgt", std::vector<std::string>(20, "0"));  // header cut short
  EXPECT_EQ(expect_input_error([] { count_dimensions_prepass(); }).file(), "h1.mgt");
}

TEST_F(SmallInputSet, PesticidesInUse) {
  struct Case {
    const char* what;
    std::vector<std::string> ops;
    std::vector<std::string> chem;
    std::vector<int32_t> flagged;  // ids 1 to 3
  };
  const std::vector<Case> cases = {
      {"pesticide 0 counts the operation, flags nothing; continuous pesticide 3",
       {operation(4, 0), operation(15, 3), operation(16, 2), operation(0)},
       {},
       {0, 0, 1}},
      {"the chemical file: a bad line flags nothing and reading goes on",
       {operation(0)},
       {"2  0.5  1.0  0.0", "x", "0 1.0", "1"},
       {1, 1, 0}},
      {"the same pesticide in both files counts once",
       {operation(4, 2), operation(0)},
       {"2 0.1 0.1 0.0"},
       {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("h1.mgt", management_file(1, c.ops));
    write("a.chm", chemical_file(c.chem));
    count_dimensions_prepass();
    int32_t used = 0;
    for (int32_t id = 1; id <= 3; ++id) {
      EXPECT_EQ(pest_db_used_flag(id), c.flagged[static_cast<std::size_t>(id - 1)]) << id;
      used += c.flagged[static_cast<std::size_t>(id - 1)];
    }
    EXPECT_EQ(max_pest_used, used + 1);
  }
  // a chemical file of 11 lines or fewer flags nothing and ends without error
  write("h1.mgt", management_file(1, {operation(0)}));
  write("a.chm", {"title", "title", "title"});
  count_dimensions_prepass();
  EXPECT_EQ(max_pest_used, 1);
}

// A pesticide number beyond the database (3 pesticides) names no record:
// the count marks only the pesticides the database holds and leaves the
// number to the reader of the file that names it, which refuses it naming
// the database and the records it holds.
TEST_F(SmallInputSet, PesticideOutsideTheDatabaseIsLeftToTheReaderThatNamesIt) {
  struct Case {
    const char* file;
    std::vector<std::string> ops;
    std::vector<std::string> chem;
    int32_t marked;  // the pesticide of the case the database holds
  };
  const std::vector<Case> cases = {
      {"h1.mgt", {operation(1, 1), operation(4, 2), operation(4, 4), operation(0)}, {}, 2},
      {"h1.mgt", {operation(15, 3), operation(15, 9), operation(0)}, {}, 3},
      {"a.chm", {operation(0)}, {"1 0.0", "7 0.0"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write("h1.mgt", management_file(1, c.ops));
    write("a.chm", chemical_file(c.chem));
    EXPECT_NO_THROW(count_dimensions_prepass());
    ASSERT_EQ(pest_db_used_flag.extent(1), 3);
    for (int32_t id = 1; id <= 3; ++id)
      EXPECT_EQ(pest_db_used_flag(id), id == c.marked ? 1 : 0) << "pesticide " << id;
  }
}

TEST_F(SmallInputSet, FileNamesAreLowerCasedAndLeftAdjusted) {
  write("file.cio", master_control({{7, "  W.CFG"}, {51, " Pest.Dat"}}));
  write("w.cfg", {command(1, 1, 1), name_line("  S1.SUB"), command(0, 0)});
  write("s1.sub", subbasin_file(1, {}, {hru_line(" H1.HRU", "  H1.MGT", " A.SOL", "A.CHM")}));
  count_dimensions_prepass();
  EXPECT_EQ(max_hrus, 1);
  EXPECT_EQ(max_pest_db, 3);
}

// ---------------------------------------------------------------------------
// The recount before calibration reruns.

TEST_F(SmallInputSet, RecountReproducesThePrepass) {
  write("file.cio", master_control({{45, "fcst.dat"}, {78, "septic.db"}}));
  write("fcst.dat", {"t", i6(1), "t", i6(4), "", "", "", "", "", "", "", "", "", ""});
  write("septic.db", {"t", "t", "t", "t", "  2 GCON", "", ""});
  write("w.cfg",
        {command(1, 1, 1), name_line("s1.sub"), command(4, 2, 1), "transfer", command(1, 3, 2),
         name_line("s1.sub"), command(16, 4, 1), name_line("o.dat"), command(16, 5, 2),
         name_line("o.dat"), command(16, 6, 3), name_line("o.dat"), command(0, 0)});
  write("h1.mgt", management_file(1, {operation(4, 2), operation(0)}));
  count_dimensions_prepass();
  EXPECT_EQ(max_cmd16_autocal, 3);
  EXPECT_EQ(max_subbasins, 3);
  EXPECT_EQ(max_hrus, 2);
  std::vector<int32_t> first;
  for (int32_t* p : saved_int_scalars()) first.push_back(*p);
  remember_allocated_dimensions();

  // the septic database and the forecast file are not read again
  fs::remove("septic.db");
  fs::remove("fcst.dat");
  for (int rerun = 0; rerun < 3; ++rerun) {
    pest_db_used_flag(1) = 1;  // left over from the previous count
    recount_dimensions();
    const auto now = saved_int_scalars();
    for (std::size_t i = 0; i < now.size(); ++i) EXPECT_EQ(*now[i], first[i]) << "field " << i;
    EXPECT_EQ(pest_db_used_flag(1), 0);
    EXPECT_EQ(pest_db_used_flag(2), 1);
  }
  EXPECT_EQ(max_septic_db, 2);
  EXPECT_EQ(max_forecast_regions, 5);
}

TEST_F(SmallInputSet, RecountAboveTheAllocationNamesTheDimension) {
  count_dimensions_prepass();
  remember_allocated_dimensions();
  struct Case {
    const char* dimension;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"max_hrus",
       [] {
         write("s1.sub", subbasin_file(2, {},
                                       {hru_line("h1.hru", "h1.mgt", "a.sol", "a.chm"),
                                        hru_line("h1.hru", "h1.mgt", "a.sol", "a.chm")}));
       }},
      {"max_soil_layers",
       [] {
         write("a.sol", soil_file({100, 200, 300, 400}));
       }},
      {"max_pest_used",
       [] {
         write("h1.mgt", management_file(1, {operation(4, 1), operation(0)}));
       }},
      {"max_years",
       [] {
         write("file.cio", master_control({{8, "3"}}));
       }},
      {"max_till_db",
       [] {
         write("till.dat", {"   1 plough", "   2 disk"});
       }},
  };
  auto first_files = [] {
    write("file.cio", master_control({}));
    write("s1.sub", subbasin_file(1, {}, {hru_line("h1.hru", "h1.mgt", "a.sol", "a.chm")}));
    write("a.sol", soil_file({300, 600, 1000}));
    write("h1.mgt", management_file(1, {operation(1, 1), operation(0)}));
    write("till.dat", {"   1 plough"});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dimension);
    first_files();
    recount_dimensions();
    c.change();
    const InputError e = expect_input_error([] { recount_dimensions(); });
    EXPECT_NE(std::string(e.what()).find(c.dimension), std::string::npos) << e.what();
  }
  // a smaller input set is accepted and lowers the loop bounds
  first_files();
  write("file.cio", master_control({{8, "1"}}));
  recount_dimensions();
  EXPECT_EQ(max_years, 3);
}

}  // namespace
}  // namespace molv
