/*
 * Runs the reader of "file.cio" in scratch directories and compares the global state, the open
 * file units and the files on disk with what the text calls for. A typical test sets up its
 * directory, calls fresh_state, edits a MasterControlFile by line number, writes it and then calls
 * read_master_control_file. Results come back through globals, so the state has to be reset before
 * a read or values of an earlier test show through. Bad input arrives as an InputError through
 * read_expecting_error, and DimensionOverride makes room for cases with more gauges or time steps.
 */
#include "control/master_control_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "state/model_state.hpp"
#include "tests/setup_scratch_dir.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;
using molv::testing::file_exists;
using molv::testing::read_lines;
using molv::testing::SetupScratchDirectory;
using molv::testing::write_file;

namespace {

// A list line of n values: the given ones, then zeros.
std::string list_line(std::vector<int32_t> first, int n) {
  std::string s;
  // The result has n values whatever the length of first: list_line({5, 0, 7}, 20) gives "5 0 7"
  // and 17 more zeros, and values beyond the n-th are dropped.
  for (int k = 0; k < n; ++k) {
    if (k) s += ' ';
    s += std::to_string(
        static_cast<std::size_t>(k) < first.size() ? first[static_cast<std::size_t>(k)] : 0);
  }
  return s;
}
std::string zeros(int n) { return list_line({}, n); }

// A complete 79-line master control file of a small basin; line(n) edits
// line n (counted from 1) before the file is written.
class MasterControlFile {
 public:
  MasterControlFile() {
    lines_ = {
        "Master control file of a test basin",
        "second title line",
        "Run title, line one",
        "Run title, line two",
        "Run title, line three",
        "General settings",
        "brenlow.cfg    | watershed configuration",
        "3               | years simulated",
        "2001            | first year",
        "1",
        "365",
        "Weather settings",
        "0",
        "1",
        "60              | minutes",
        "0",
        "1.3",
        "1               | precipitation files",
        "1",
        "1",
        "1",
        "1               | temperature files",
        "1",
        "1",
        "2",
        "0",
        "2",
        "0",
        "2",
        "0",
        "0",
        "0",
        "0",
        "Precipitation files",
        "gauges.pcp",
        "",
        "",
        "Temperature files",
        "gauges.tmp",
        "",
        "",
        "             | solar",
        "             | humidity",
        "             | wind",
        "             | forecast",
        "Basin file",
        "basin.bas",
        "Databases",
        "plants.db",
        "tillage.db",
        "pesticide.db",
        "fertilizer.db",
        "urban.db",
        "Special project",
        "0",
        "0",
        "unused.nam",
        "Output",
        "1",
        "0",
        "0",
        "1",
        "0",
        "Reach columns",
        zeros(20),
        "Subbasin columns",
        zeros(15),
        "HRU columns",
        zeros(20),
        "HRUs printed",
        zeros(20),
        "Further files",
        "rain_n.tbl     | rain nitrogen",
        "0",
        "0",
        "0",
        "0",
        "septic.db",
        "0",
    };
  }
  // The call to at() throws std::out_of_range for n = 0 or for a line that keep_lines has cut off,
  // so edits have to be made before the file is shortened.
  std::string& line(int n) { return lines_.at(static_cast<std::size_t>(n - 1)); }
  // Drops everything after line n; a value above 79 would append empty lines instead.
  void keep_lines(int n) { lines_.resize(static_cast<std::size_t>(n)); }
  // Writes "file.cio" and empty stand-ins for the input files it names.
  void write() const {
    // The paths are relative, so the scratch directory has to be set up before this call.
    write_file("file.cio", lines_);
    for (const char* f : {"brenlow.cfg", "basin.bas", "plants.db", "tillage.db", "pesticide.db",
                          "fertilizer.db", "urban.db"}) {
      // A file that a test has already put there keeps its contents.
      if (!std::filesystem::exists(f)) write_file(f, "");
    }
  }

 private:
  std::vector<std::string> lines_;
};

// The state as the main program leaves it before reading "file.cio". The
// flags of the optional lines 74 to 79 start at 0 when the state is created
// and no initialisation list resets them, so a test that set them clears them.
void fresh_state() {
  molv::testing::ensure_state_allocated();
  run_initialisation_sequence();
  hourly_flow_output_flag = 0;
  soil_storage_output_flag = 0;
  soil_nutrient_print_flag = 0;
  route_option_flag = 0;
  binary_output_flag = 0;
}

// Runs the reader and returns the InputError it raises (fails the test
// when none is raised).
InputError read_expecting_error() {
  try {
    read_master_control_file();
  } catch (const InputError& e) {
    // Returns a copy, so the caller can examine the error after the handler has ended. Exceptions
    // of another type pass through and end the test.
    return e;
  }
  // ADD_FAILURE records the failure without leaving the function, which still has to return a
  // value; the blank error then fails the caller's check of the file name as well.
  ADD_FAILURE() << "no input error";
  return InputError("", 0, "", "");
}

// The gauge and sub-daily tables of the test state are small; some cases
// need the dimension record to say they are larger (the reader only
// compares its counts with them).
class DimensionOverride {
 public:
  // The old limits are saved in the initialiser list, before the body overwrites them. To change
  // one limit only, pass the current value of the other, as in DimensionOverride room(40,
  // max_steps_per_day). No table is resized, only the two numbers change.
  DimensionOverride(int32_t gages, int32_t steps) : gages_(max_gages), steps_(max_steps_per_day) {
    max_gages = gages;
    max_steps_per_day = steps;
  }
  // Restoring in the destructor also covers a test that leaves early through an exception or a
  // failed ASSERT, so the raised limits do not reach the next test.
  ~DimensionOverride() {
    max_gages = gages_;
    max_steps_per_day = steps_;
  }

 private:
  int32_t gages_, steps_;
};

}  // namespace

TEST(MasterControlFile, ReadsEveryLineOfA79LineFile) {
  SetupScratchDirectory dir("cio79");
  fresh_state();
  MasterControlFile cio;
  // Three things are tested at once: leading blanks are skipped, the text from the bar onwards is
  // ignored, and the name is lowered to "brenlow.cfg".
  cio.line(7) = "  Brenlow.CFG  | name with leading blanks and capitals";
  cio.line(35) = "Gauges.PCP   UNUSED.PCP";
  cio.line(47) = "BASIN.bas";
  // The numbers set from here on differ from the ones the fixture starts with, so a reader that
  // skipped one of these lines would not get by on a default.
  cio.line(55) = "2";
  cio.line(56) = "1";
  cio.line(59) = "0";
  cio.line(60) = "1";
  cio.line(61) = "1";
  cio.line(73) = "Rain_N.TBL";
  cio.line(74) = "1";
  cio.line(75) = "1";
  cio.line(76) = "1";
  cio.line(77) = "1";
  cio.line(78) = "  Septic.DB";
  cio.line(79) = "1";
  cio.write();

  read_master_control_file();

  // The title is three fields of 80 characters laid end to end. Wrapping the expected text in
  // FixedText<80> pads it with blanks, so the padding is compared too.
  EXPECT_EQ(run_title.view().substr(0, 80), FixedText<80>("Run title, line one").view());
  EXPECT_EQ(run_title.view().substr(80, 80), FixedText<80>("Run title, line two").view());
  EXPECT_EQ(run_title.view().substr(160, 80), FixedText<80>("Run title, line three").view());
  EXPECT_EQ(config_file_name.str(), "brenlow.cfg");
  EXPECT_EQ(basin_file_name.str(), "basin.bas");
  EXPECT_EQ(pcp_file_names(1).str(), "gauges.pcp");
  EXPECT_EQ(pcp_file_names(2).str(), "UNUSED.PCP");  // beyond the file count: as written
  EXPECT_EQ(tmp_file_names(1).str(), "gauges.tmp");
  EXPECT_EQ(pest_db_file_name.str(), "pesticide.db");
  EXPECT_EQ(rain_n_file_name.str(), "Rain_N.TBL");  // used as written
  EXPECT_EQ(septic_db_file_name.str(), "septic.db");

  struct Value {
    const char* name;
    int32_t got, expected;
  };
  const Value values[] = {
      {"num_sim_years", num_sim_years, 3},
      {"cur_year", cur_year, 2001},
      {"first_year_start_day", first_year_start_day, 1},
      {"last_year_end_day", last_year_end_day, 365},
      {"precip_source", precip_source, 1},
      {"subdaily_step_min", subdaily_step_min, 60},
      {"steps_per_day", steps_per_day, 24},
      {"num_pcp_files", num_pcp_files, 1},
      {"num_pcp_gages", num_pcp_gages, 1},
      {"temperature_source", temperature_source, 1},
      {"solar_source", solar_source, 2},
      {"forecast_cycle_count", forecast_cycle_count, 1},
      {"special_project_code", special_project_code, 2},
      {"calibration_mode", calibration_mode, 1},
      {"print_code", print_code, 0},
      {"output_skip_years", output_skip_years, 1},
      {"ch_out_log_flow_flag", ch_out_log_flow_flag, 1},
      {"pesticide_output_flag", pesticide_output_flag, 1},
      {"hourly_flow_output_flag", hourly_flow_output_flag, 1},
      {"soil_storage_output_flag", soil_storage_output_flag, 1},
      {"soil_nutrient_print_flag", soil_nutrient_print_flag, 1},
      {"route_option_flag", route_option_flag, 1},
      {"binary_output_flag", binary_output_flag, 1},
  };
  for (const Value& v : values) EXPECT_EQ(v.got, v.expected) << v.name;
  EXPECT_FLOAT_EQ(rain_mixed_exp_exponent, 1.3f);
  EXPECT_FLOAT_EQ(rain_mixed_exp_scale, 0.0f);  // distribution code 0: not derived

  // The input files for the readers that follow are open; "BASIN.bas" was
  // normalised to "basin.bas", the file of that name.
  for (const TextInput* f : {&config_file, &basin_file, &plant_db_file, &till_db_file,
                             &pest_db_file, &fert_db_file, &urban_db_file})
    EXPECT_TRUE(f->is_open()) << f->name();
  EXPECT_FALSE(forecast_file.is_open());
  EXPECT_FALSE(land_use_update_file.is_open());
  EXPECT_FALSE(file_exists("lup.dat"));  // an input file is never created

  // The output files must be closed before they are read back, so that their header lines are
  // complete on disk.
  close_all_file_units();
  // The flags of lines 74 to 76 and code 2 (not 1) decide the optional files.
  EXPECT_EQ(read_lines("output.sol").size(), 3u);
  EXPECT_EQ(read_lines("hourq.out").size(), 3u);
  EXPECT_EQ(read_lines("soilst.out").size(), 3u);
  EXPECT_FALSE(file_exists("output2.std"));
}

TEST(MasterControlFile, A71LineFileLeavesTheTrailingValuesAtTheirStart) {
  SetupScratchDirectory dir("cio71");
  fresh_state();
  MasterControlFile cio;
  cio.keep_lines(71);
  cio.write();
  write_file("lup.dat", "");  // present: opened for the update schedule

  read_master_control_file();

  EXPECT_TRUE(rain_n_file_name.is_blank());
  EXPECT_TRUE(septic_db_file_name.is_blank());
  EXPECT_EQ(hourly_flow_output_flag, 0);
  EXPECT_EQ(soil_storage_output_flag, 0);
  EXPECT_EQ(soil_nutrient_print_flag, 0);
  EXPECT_EQ(route_option_flag, 0);
  EXPECT_EQ(binary_output_flag, 0);
  EXPECT_TRUE(land_use_update_file.is_open());
  EXPECT_FALSE(file_exists("output.sol"));
  EXPECT_FALSE(file_exists("hourq.out"));
  EXPECT_FALSE(file_exists("soilst.out"));
}

TEST(MasterControlFile, TrailingLinesToleratePartialFilesAndBadValues) {
  struct Case {
    const char* what;
    int keep;  // lines kept
    std::vector<std::pair<int, std::string>> edits;
    const char* rain_n;
    int32_t hourly, storage, nutrient, binary;
    const char* septic;
  };
  const Case cases[] = {
      {"ends after the rain-nitrogen line", 73, {}, "rain_n.tbl", 0, 0, 0, 0, ""},
      {"ends after line 76", 76, {{76, "1"}}, "rain_n.tbl", 0, 0, 1, 0, ""},
      {"bad flag on line 74", 79, {{74, "yes"}, {75, "1"}}, "rain_n.tbl", 0, 1, 0, 0, "septic.db"},
      {"bad flag on line 79", 79, {{79, "x"}}, "rain_n.tbl", 0, 0, 0, 0, "septic.db"},
  };
  for (const Case& c : cases) {
    // The directory is set up anew for each case, so that the check for "output.sol" below answers
    // for this case and not for the one before.
    SetupScratchDirectory dir("ciotrail");
    fresh_state();
    MasterControlFile cio;
    for (const auto& [n, text] : c.edits) cio.line(n) = text;
    cio.keep_lines(c.keep);
    cio.write();
    read_master_control_file();
    EXPECT_EQ(rain_n_file_name.str(), c.rain_n) << c.what;
    EXPECT_EQ(hourly_flow_output_flag, c.hourly) << c.what;
    EXPECT_EQ(soil_storage_output_flag, c.storage) << c.what;
    EXPECT_EQ(soil_nutrient_print_flag, c.nutrient) << c.what;
    EXPECT_EQ(binary_output_flag, c.binary) << c.what;
    EXPECT_EQ(septic_db_file_name.str(), c.septic) << c.what;
    EXPECT_EQ(file_exists("output.sol"), c.nutrient == 1) << c.what;
  }
}

TEST(MasterControlFile, GaugeCountsGetTheirDefaults) {
  struct Case {
    int32_t files, gauges, per_file;
    int32_t expected_per_file, expected_gauges;
  };
  const Case cases[] = {
      {3, 0, 0, 10, 30},   // 10 per file by default, total from the files
      {3, 25, 0, 10, 25},  // an explicit total is kept
      {2, 0, 4, 4, 8},
      {0, 0, 0, 10, 0},
  };
  for (const Case& c : cases) {
    SetupScratchDirectory dir("ciogauge");
    fresh_state();
    // The test state has room for a single gauge per kind, and the largest case here needs 30, so
    // the limit is raised to 40. The step limit is passed through unchanged.
    DimensionOverride room(40, max_steps_per_day);
    MasterControlFile cio;
    cio.line(18) = std::to_string(c.files);
    cio.line(19) = std::to_string(c.gauges);
    cio.line(20) = std::to_string(c.per_file);
    cio.line(22) = std::to_string(c.files);
    cio.line(23) = std::to_string(c.gauges);
    cio.line(24) = std::to_string(c.per_file);
    // Four names are written whatever the file count, so the loop below also has names to check
    // that are not in use.
    cio.line(35) = "A.PCP        B.PCP        C.PCP        D.PCP";
    cio.write();
    read_master_control_file();
    EXPECT_EQ(pcp_gages_per_file, c.expected_per_file) << c.files << " " << c.gauges;
    EXPECT_EQ(num_pcp_gages, c.expected_gauges) << c.files << " " << c.gauges;
    EXPECT_EQ(tmp_gages_per_file, c.expected_per_file) << c.files << " " << c.gauges;
    EXPECT_EQ(num_tmp_gages, c.expected_gauges) << c.files << " " << c.gauges;
    // Only the names of the files in use are normalised.
    for (int32_t f = 1; f <= 4; ++f) {
      const bool in_use = f <= c.files;
      // A lowered name starts with the f-th letter of "abcd" and an untouched one with its
      // capital. With 2 files, "a.pcp" and "b.pcp" match while "C.PCP" and "D.PCP" must not.
      EXPECT_EQ(pcp_file_names(f).str()[0] == std::string("abcd")[f - 1], in_use) << f;
    }
  }
}

TEST(MasterControlFile, SubdailyStepsAndForecastCycles) {
  struct Case {
    const char* what;
    int32_t step, year, day, cycles;
    const char* forecast_name;
    int32_t expected_steps, expected_year, expected_day, expected_cycles;
  };
  // Steps per day are 1440 divided by the step with the remainder dropped, so 7 minutes give 205;
  // a step of 0 gives 0 without a division. In the forecast cases a missing start day forces the
  // cycle count to 1 but keeps the year, whereas a missing statistics file clears year and day but
  // keeps the 4 cycles.
  const Case cases[] = {
      {"60 minutes", 60, 0, 0, 0, "", 24, 0, 0, 1},
      {"7 minutes", 7, 0, 0, 0, "", 205, 0, 0, 1},
      {"no step", 0, 0, 0, 0, "", 0, 0, 0, 1},
      {"no start day", 60, 2002, 0, 4, "fcst.dat", 24, 2002, 0, 1},
      {"no statistics file", 60, 2002, 120, 4, "", 24, 0, 0, 4},
      {"forecast", 60, 2002, 120, 4, "FCST.dat", 24, 2002, 120, 4},
  };
  for (const Case& c : cases) {
    SetupScratchDirectory dir("ciofcst");
    fresh_state();
    // The 7-minute case needs 205 steps, more than the test state allows, so the limit is set just
    // above that.
    DimensionOverride room(max_gages, 206);
    MasterControlFile cio;
    cio.line(15) = std::to_string(c.step);
    cio.line(31) = std::to_string(c.year);
    cio.line(32) = std::to_string(c.day);
    cio.line(33) = std::to_string(c.cycles);
    cio.line(45) = c.forecast_name;
    cio.write();
    // The file exists in every case, so where no name is given the unit stays closed because of
    // the empty name and not because the file is absent. It also serves "FCST.dat", which has to
    // be found despite its capitals.
    write_file("fcst.dat", "forecast statistics\n");
    read_master_control_file();
    EXPECT_EQ(steps_per_day, c.expected_steps) << c.what;
    EXPECT_EQ(forecast_start_year, c.expected_year) << c.what;
    EXPECT_EQ(forecast_start_day, c.expected_day) << c.what;
    EXPECT_EQ(forecast_cycle_count, c.expected_cycles) << c.what;
    // The unit depends on the name alone: it is open in the "no start day" case too, although no
    // forecast start is complete there.
    EXPECT_EQ(forecast_file.is_open(), *c.forecast_name != '\0') << c.what;
  }
}

TEST(MasterControlFile, OutputColumnSelections) {
  struct Case {
    const char* what;
    int line;
    std::string values;
    int32_t expected_count;
    std::vector<int32_t> expected_first;
  };
  // A 0 in first place selects everything. Otherwise the positive values are packed together in
  // their given order and zeros or negatives are skipped, so 21 -1 3 becomes 21, 3. The 0 that
  // ends most expected lists checks that the entry after the last selected one is cleared. The
  // case with commas mixes both separators in one line: "42,1,0 0 0" and so on, 20 values in all.
  const Case cases[] = {
      {"reach: first 0 selects all 42", 65, list_line({0, 3, 4}, 20), 42, {}},
      {"reach: positive codes in order", 65, list_line({5, 0, 7}, 20), 2, {5, 7, 0}},
      {"reach: commas, code 42", 65, "42,1" + list_line({}, 18).insert(0, ","), 2, {42, 1, 0}},
      {"subbasin: first 0 selects all 21", 67, zeros(15), 21, {}},
      {"subbasin: 21 and 3", 67, list_line({21, -1, 3}, 15), 2, {21, 3, 0}},
      {"HRU: first 0 selects all 71", 69, zeros(20), 71, {}},
      {"HRU: 5 9 22", 69, list_line({5, 9, 22}, 20), 3, {5, 9, 22, 0}},
      {"printed HRUs: first 0 prints every HRU", 71, zeros(20), 7, {}},
      {"printed HRUs: 7 and 2", 71, list_line({7, 0, 2}, 20), 2, {7, 2, 0}},
  };
  for (const Case& c : cases) {
    SetupScratchDirectory dir("ciocols");
    fresh_state();
    MasterControlFile cio;
    cio.line(c.line) = c.values;
    cio.write();
    read_master_control_file();
    // The line number of the case picks the table and, below, the matching counter, so a case for
    // another line would need a branch in both. The reference avoids copying the table.
    const Array<int32_t, 1>& list = c.line == 65   ? reach_out_cols
                                    : c.line == 67 ? sub_out_cols
                                    : c.line == 69 ? hru_out_cols
                                                   : hru_print_list;
    const int32_t count = c.line == 65   ? num_reach_out_cols
                          : c.line == 67 ? num_sub_out_cols
                          : c.line == 69 ? num_hru_out_cols
                                         : num_hru_print;
    EXPECT_EQ(count, c.expected_count) << c.what;
    if (c.expected_first.empty()) {
      // Every code (every HRU) in ascending order.
      for (int32_t k = 1; k <= c.expected_count; ++k) EXPECT_EQ(list(k), k) << c.what;
    } else {
      // The expected list counts from 0 and the state table from 1, hence k + 1.
      for (std::size_t k = 0; k < c.expected_first.size(); ++k)
        EXPECT_EQ(list(static_cast<int32_t>(k + 1)), c.expected_first[k]) << c.what << " " << k;
    }
  }
}

TEST(MasterControlFile, UnusableInputIsAnInputErrorNamingFileAndLine) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> edits;
    int keep;
    const char* file;
    int32_t line;
    const char* value;
  };
  const Case cases[] = {
      {"short file", {}, 50, "file.cio", 0, ""},
      {"unconvertible year", {{9, "two thousand"}}, 79, "file.cio", 9, "two"},
      {"real as an integer", {{8, "3.5"}}, 79, "file.cio", 8, "3.5"},
      {"19 precipitation files", {{18, "19"}}, 79, "file.cio", 18, "19"},
      {"19 temperature files", {{22, "19"}}, 79, "file.cio", 22, "19"},
      {"reach column 43", {{65, list_line({1, 43}, 20)}}, 79, "file.cio", 65, "43"},
      {"subbasin column 22", {{67, list_line({22}, 15)}}, 79, "file.cio", 67, "22"},
      {"HRU column 72", {{69, list_line({3, 72}, 20)}}, 79, "file.cio", 69, "72"},
      {"printed HRU 8 of 7", {{71, list_line({8}, 20)}}, 79, "file.cio", 71, "8"},
      {"more gauges than tables", {{19, "2"}}, 79, "file.cio", 19, "2"},
      {"more sub-daily steps than tables", {{15, "7"}}, 79, "file.cio", 15, "7"},
      {"missing basin file", {{47, "nobasin.bas"}}, 79, "nobasin.bas", 0, ""},
      {"missing database", {{51, "nopest.db"}}, 79, "nopest.db", 0, ""},
      {"missing forecast file",
       {{31, "2002"}, {32, "10"}, {33, "2"}, {45, "fcst.dat"}},
       79,
       "fcst.dat",
       0,
       ""},
  };
  for (const Case& c : cases) {
    SetupScratchDirectory dir("cioerr");
    fresh_state();
    MasterControlFile cio;
    for (const auto& [n, text] : c.edits) cio.line(n) = text;
    cio.keep_lines(c.keep);
    cio.write();
    const InputError e = read_expecting_error();
    EXPECT_EQ(e.file(), c.file) << c.what;
    if (c.line > 0) {
      EXPECT_EQ(e.line(), c.line) << c.what;
    }
    // Only the beginning is compared, so "two" also accepts an error that quotes "two thousand",
    // and an empty expected value matches anything.
    EXPECT_EQ(e.value().substr(0, std::string(c.value).size()), c.value) << c.what;
    // Trying to open the missing input must not leave an empty file behind.
    EXPECT_FALSE(file_exists("nobasin.bas")) << c.what;
  }
}

TEST(MasterControlFile, MissingMasterControlFileIsAnInputError) {
  SetupScratchDirectory dir("ciomissing");
  fresh_state();
  // No MasterControlFile is written here, so the very first open has to fail, and without creating
  // the file.
  const InputError e = read_expecting_error();
  EXPECT_EQ(e.file(), "file.cio");
  EXPECT_FALSE(file_exists("file.cio"));
}

TEST(MixedExponentialRainScale, NormalisesTheMeanOfTheDistribution) {
  // (-ln u) is exponential with mean 1, so E[(-ln u)^p] = Gamma(1 + p): the
  // scale is close to 10100 / (10000 Gamma(1 + p)).
  const int32_t seed = 1631331038;
  for (const float p : {1.0f, 1.3f, 2.0f}) {
    // For p = 1 the expected scale is 1.01 and for p = 2, where Gamma(3) = 2, it is 0.505. The 5
    // percent margin, about 0.025 in the second case, is there because the function works from a
    // random seed and meets the formula only approximately.
    const float expected = 10100.0f / (10000.0f * std::tgamma(1.0f + p));
    EXPECT_NEAR(compute_mixed_exponential_rain_scale(p, seed), expected, 0.05f * expected) << p;
  }
  // The same seed always gives the same scale.
  EXPECT_EQ(compute_mixed_exponential_rain_scale(1.3f, seed),
            compute_mixed_exponential_rain_scale(1.3f, seed));
}

TEST(MixedExponentialRainScale, ReaderDerivesItFromTheSeedOfHru1WithoutAdvancingIt) {
  struct Case {
    int32_t dist_code;
    const char* exponent;
    float expected_exponent;
  };
  // With distribution code 1, an exponent of 0 or below is replaced by 1.3 and a positive one is
  // kept. With code 0 even -2 stays as read, and the scale remains 0.
  const Case cases[] = {{1, "0", 1.3f}, {1, "-2", 1.3f}, {1, "1.7", 1.7f}, {0, "-2", -2.0f}};
  for (const Case& c : cases) {
    SetupScratchDirectory dir("cioscale");
    fresh_state();
    MasterControlFile cio;
    cio.line(16) = std::to_string(c.dist_code);
    cio.line(17) = c.exponent;
    cio.write();
    read_master_control_file();
    // The reader seeds the streams first: stream 3 (precipitation amounts)
    // starts from its fixed seed 1631331038 and has drawn its first spare
    // uniform number; the scale is derived from a copy of that seed and
    // leaves it where the seeding put it.
    EXPECT_EQ(random_stream_order(3), 3);
    EXPECT_EQ(hru_random_seeds(3, 1), 857034417);
    EXPECT_FLOAT_EQ(rain_mixed_exp_exponent, c.expected_exponent) << c.exponent;
    if (c.dist_code == 1) {
      // The comparison is exact, which works because both sides run the same function on the same
      // seed. A reader that passed on another seed, or an exponent differing in its last digit,
      // would fail here.
      EXPECT_EQ(rain_mixed_exp_scale,
                compute_mixed_exponential_rain_scale(c.expected_exponent, 857034417));
    } else {
      EXPECT_EQ(rain_mixed_exp_scale, 0.0f);
    }
  }
}

TEST(MasterControlFile, InputFilesMatchTheirNameWithoutRegardToCase) {
  SetupScratchDirectory dir("ciocase");
  fresh_state();
  MasterControlFile cio;
  cio.line(49) = "PLANTS.DB";
  cio.write();
  // The rename has to follow write(), which creates "plants.db", and come before the read. The
  // control file says "PLANTS.DB", so neither the name as written nor its lowered form is spelled
  // like the one on disk.
  std::filesystem::rename("plants.db", "Plants.Db");  // the only file of that name
  read_master_control_file();
  EXPECT_TRUE(plant_db_file.is_open());
  EXPECT_FALSE(file_exists("plants.db"));
}

// The example watershed's own "file.cio", read in a scratch copy of the
// example folder.
TEST(MasterControlFile, ExampleWatershed) {
  SetupScratchDirectory dir("cioexample");
  // The reader creates output files such as "output.sol" next to its input, so it works on a copy
  // and the source folder stays unchanged.
  std::filesystem::copy(
      std::filesystem::path(MOLV_SOURCE_DIR) / "examples", dir.path(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  fresh_state();
  // The step limit of 25 leaves room for the 24 steps per day of the example.
  DimensionOverride room(2, 25);  // the example's two gauges
  read_master_control_file();
  EXPECT_EQ(config_file_name.str(), "brenlow.cfg");
  EXPECT_EQ(basin_file_name.str(), "brenlow.bas");
  EXPECT_EQ(rain_n_file_name.str(), "rain_n.tbl");
  EXPECT_EQ(septic_db_file_name.str(), "septic.db");
  EXPECT_TRUE(forecast_file_name.is_blank());
  EXPECT_EQ(num_sim_years, 3);
  EXPECT_EQ(cur_year, 2001);
  EXPECT_EQ(steps_per_day, 24);
  EXPECT_EQ(num_pcp_gages, 2);
  EXPECT_EQ(num_tmp_gages, 2);
  EXPECT_EQ(forecast_cycle_count, 1);
  EXPECT_EQ(print_code, 1);
  EXPECT_EQ(pesticide_output_flag, 1);
  EXPECT_EQ(soil_nutrient_print_flag, 1);
  // These are the counts that a list starting with 0 produces: every reach, subbasin and HRU
  // column, and all 7 HRUs.
  EXPECT_EQ(num_reach_out_cols, 42);
  EXPECT_EQ(num_sub_out_cols, 21);
  EXPECT_EQ(num_hru_out_cols, 71);
  EXPECT_EQ(num_hru_print, 7);
  EXPECT_FALSE(land_use_update_file.is_open());  // the example has no "lup.dat"
  EXPECT_TRUE(file_exists("output.sol"));
}
