// The reach routing file and the stream water-quality file: the example
// reaches, the defaults and clamps of a file that stops early, the classes
// of bank and bed material, the monthly erodibility line with its implied
// decimals, the required lines and the hourly conversion of the rates.
#include "input/reach_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "tests/input_error_expectation.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

namespace molv {
namespace {

// The last line gets its newline too, and an empty list gives an empty text.
std::string join_lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// Lines 1 to 8 of a reach file: title, width, depth, slope, length, Manning
// n, bed conductivity, erodibility factor.
std::vector<std::string> required_reach_lines() {
  return {"Test reach", "4.0", "0.8", "0.002", "3.0", "0.04", "2.0", "0.3"};
}

// A whole reach file, lines 9 to 25 after the required ones.
std::vector<std::string> whole_reach_lines() {
  std::vector<std::string> l = required_reach_lines();
  const std::vector<std::string> rest{"0.25 | cover",
                                      "6.0",
                                      "0.05",
                                      "1",
                                      "0.06",
                                      "0.03",
                                      "1.5",
                                      "1.3",
                                      "1.6",
                                      "0.8",
                                      "0.9",
                                      "20.0",
                                      "600.0",
                                      "Erodibility by month",
                                      "   jan   feb",
                                      "  0.07   0.8    10    .5",
                                      "3"};
  l.insert(l.end(), rest.begin(), rest.end());
  return l;
}

// Fixture that gives each test a directory for its files and a reset model state. The readers take
// no arguments: they find their file in a shared unit and their reach in cur_index, so the helpers
// below write a text, open the unit on it and call the reader.
class ReachFiles : public testing::ScratchDirectory {
 protected:
  // The order matters: the base class comes first because input.std is opened in its directory,
  // and the resets come before the assignments, which they would otherwise wipe out.
  void SetUp() override {
    testing::ScratchDirectory::SetUp();
    testing::ensure_state_allocated();
    init_arrays_part1();
    init_arrays_part2();
    init_arrays_part3();
    init_scalars();
    // Stand for the organic N and P content of eroded material when the reach file gives 0 or
    // nothing. The two differ so that a swap would show.
    basin_rte_default_1 = 0.0012f;
    basin_rte_default_2 = 0.0004f;
    rain_runoff_routing_option = routing_option::daily_curve_number;
    // Reach 2 rather than 1, so that a reader that ignored cur_index and stored in the first reach
    // would fail.
    cur_index = 2;
    input_std_file.open("input.std");
  }
  // The units outlive the test, and a reader that throws may leave its file open, so they are
  // closed here before the base class finishes with the directory.
  void TearDown() override {
    input_std_file.close();
    reach_file.close();
    stream_water_quality_file.close();
    testing::ScratchDirectory::TearDown();
  }
  std::string warnings() {
    // Warnings may still sit in the stream's buffer; without the flush the text read back could
    // lack them.
    input_std_file.flush();
    return read_file("input.std");
  }
  // Can be called repeatedly in one test: the reader closes reach_file when it succeeds, so the
  // unit is free for the next text. A text that raises an error needs a close before the unit is
  // opened again.
  void read_reach(const std::string& text) {
    write_file("test.rte", text);
    reach_file.open("test.rte");
    read_reach_routing_file();
  }
  void read_quality(const std::string& text) {
    write_file("test.swq", text);
    stream_water_quality_file.open("test.swq");
    read_stream_water_quality_file();
  }
  // The class named by the median size gets 0.65, and the four fractions add up to 1.
  static void expect_bank(const int32_t& i, float clay, float silt, float sand, float gravel) {
    EXPECT_FLOAT_EQ(ch_bank_clay_fraction(i), clay);
    EXPECT_FLOAT_EQ(ch_bank_silt_fraction(i), silt);
    EXPECT_FLOAT_EQ(ch_bank_sand_fraction(i), sand);
    EXPECT_FLOAT_EQ(ch_bank_gravel_fraction(i), gravel);
  }
};

TEST_F(ReachFiles, ExampleReachesAreReadWithTheirMonthlyErodibility) {
  for (int32_t r = 1; r <= 3; ++r) {
    SCOPED_TRACE("reach " + std::to_string(r));
    cur_index = r;
    const std::string name = "reach" + std::to_string(r) + ".chan";
    // The example is copied into test.rte, so it takes the same path as the texts made up in the
    // tests.
    read_reach(read_file(std::string(MOLV_SOURCE_DIR) + "/examples/" + name));
    // The reader closes its own file; read_reach() relies on this for the next reach in the loop.
    EXPECT_FALSE(reach_file.is_open());
    EXPECT_GT(ch_width_m(2, r), 0.0f);
    EXPECT_GT(ch_bankfull_depth_m(r), 0.0f);
  }
  // Reach 1, Kestle Drain, value by value.
  EXPECT_FLOAT_EQ(ch_width_m(2, 1), 6.5f);
  EXPECT_FLOAT_EQ(ch_bankfull_depth_m(1), 0.9f);
  EXPECT_FLOAT_EQ(ch_slope(2, 1), 0.0015f);
  EXPECT_FLOAT_EQ(ch_length_km(1), 6.8f);
  EXPECT_FLOAT_EQ(ch_manning_n(2, 1), 0.045f);
  EXPECT_FLOAT_EQ(ch_conductivity_mm_h(2, 1), 3.0f);
  EXPECT_FLOAT_EQ(ch_erodibility_factor(1), 0.05f);
  EXPECT_FLOAT_EQ(ch_cover_factor(1), 0.2f);
  EXPECT_FLOAT_EQ(ch_width_depth_ratio(1), 7.2f);
  EXPECT_FLOAT_EQ(ch_bank_alpha(1), 0.04f);
  EXPECT_EQ(ch_closed_flag(1), 0);
  EXPECT_FLOAT_EQ(ch_eroded_orgn_content(1), 0.0012f);  // 0 in the file: the basin value
  EXPECT_FLOAT_EQ(ch_eroded_orgp_content(1), 0.0004f);
  EXPECT_FLOAT_EQ(ch_bank_bulk_density(1), 1.45f);
  EXPECT_FLOAT_EQ(ch_bed_bulk_density(1), 1.6f);
  expect_bank(1, 0.15f, 0.65f, 0.15f, 0.05f);       // 30 micrometres: silt
  EXPECT_FLOAT_EQ(ch_bed_sand_fraction(1), 0.65f);  // 250 micrometres: sand
  // (5.66 / 1.45) exp(-(0.121 x 15^0.41 x 1.45^3.1)), worked out by hand.
  EXPECT_NEAR(ch_bank_erodibility_coef(1), 1.22118f, 2e-4f);
  const float months[12] = {0.07f, 0.08f, 0.09f, 0.07f, 0.05f, 0.04f,
                            0.03f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f};
  for (int32_t m = 1; m <= 12; ++m) EXPECT_FLOAT_EQ(ch_erodibility_by_month(1, m), months[m - 1]);
  // The example gives no other method, so this is the default, 0.
  EXPECT_EQ(ch_sed_routing_method(1), 0);
  // The reader keeps a copy of the starting size of the channel beside the current one.
  EXPECT_FLOAT_EQ(ch_initial_width_m(1), 6.5f);
  EXPECT_FLOAT_EQ(ch_initial_length_km(1), 6.8f);
}

TEST_F(ReachFiles, FileOfTheRequiredLinesOnlyTakesEveryDefault) {
  read_reach(join_lines(required_reach_lines()));
  const int32_t i = 2;
  EXPECT_FLOAT_EQ(ch_cover_factor(i), 0.0f);
  // A fixed default, not worked out from the file: 4.0 / 0.8 would be 5.
  EXPECT_FLOAT_EQ(ch_width_depth_ratio(i), 3.5f);
  EXPECT_FLOAT_EQ(ch_bank_alpha(i), 0.0f);
  EXPECT_EQ(ch_closed_flag(i), 0);
  EXPECT_FLOAT_EQ(ch_eroded_orgn_content(i), 0.0012f);
  EXPECT_FLOAT_EQ(ch_eroded_orgp_content(i), 0.0004f);
  EXPECT_FLOAT_EQ(ch_side_slope(i), 2.0f);
  EXPECT_FLOAT_EQ(ch_bank_bulk_density(i), 1.4f);
  EXPECT_FLOAT_EQ(ch_bed_bulk_density(i), 1.5f);
  // The default sizes are sorted into classes like given ones: 50 micrometres is the upper bound
  // of silt, 500 is sand.
  EXPECT_FLOAT_EQ(ch_bank_d50_um(i), 50.0f);
  EXPECT_FLOAT_EQ(ch_bed_d50_um(i), 500.0f);
  expect_bank(i, 0.15f, 0.65f, 0.15f, 0.05f);
  EXPECT_FLOAT_EQ(ch_bed_clay_fraction(i), 0.15f);
  EXPECT_FLOAT_EQ(ch_bed_silt_fraction(i), 0.15f);
  EXPECT_FLOAT_EQ(ch_bed_sand_fraction(i), 0.65f);
  EXPECT_FLOAT_EQ(ch_bed_gravel_fraction(i), 0.05f);
  // Same formula as for the example reach, with the default densities: (5.66 / 1.4) exp(-(0.121 x
  // 15^0.41 x 1.4^3.1)) = 1.4257 for the bank, and 1.5 in place of 1.4 gives 1.0378 for the bed.
  EXPECT_NEAR(ch_bank_erodibility_coef(i), 1.4257f, 2e-4f);
  EXPECT_NEAR(ch_bed_erodibility_coef(i), 1.0378f, 2e-4f);
  for (int32_t m = 1; m <= 12; ++m) EXPECT_FLOAT_EQ(ch_erodibility_by_month(i, m), 0.3f);
  EXPECT_EQ(ch_sed_routing_method(i), 0);
  EXPECT_FLOAT_EQ(ch_initial_depth_m(i), 0.8f);
  EXPECT_FLOAT_EQ(ch_initial_slope(i), 0.002f);
  // Taking defaults for lines that are absent is not reported as a warning.
  EXPECT_EQ(warnings(), "");
}

TEST_F(ReachFiles, WholeFileWithImpliedDecimalsInTheMonthlyLine) {
  read_reach(join_lines(whole_reach_lines()));
  const int32_t i = 2;
  EXPECT_FLOAT_EQ(ch_cover_factor(i), 0.25f);
  EXPECT_FLOAT_EQ(ch_width_depth_ratio(i), 6.0f);
  EXPECT_FLOAT_EQ(ch_bank_alpha(i), 0.05f);
  EXPECT_EQ(ch_closed_flag(i), 1);
  EXPECT_FLOAT_EQ(ch_eroded_orgn_content(i), 0.06f);
  EXPECT_FLOAT_EQ(ch_eroded_orgp_content(i), 0.03f);
  EXPECT_FLOAT_EQ(ch_side_slope(i), 1.5f);
  EXPECT_FLOAT_EQ(ch_bank_erodibility_coef(i), 0.8f);  // given: not derived
  EXPECT_FLOAT_EQ(ch_bed_erodibility_coef(i), 0.9f);
  expect_bank(i, 0.15f, 0.65f, 0.15f, 0.05f);  // 20 micrometres
  EXPECT_FLOAT_EQ(ch_bed_sand_fraction(i), 0.65f);
  // "  0.07" as written, "   0.8" as written, "    10" = 0.10, "    .5" = 0.5,
  // the months after the end of the line 0.
  EXPECT_FLOAT_EQ(ch_erodibility_by_month(i, 1), 0.07f);
  EXPECT_FLOAT_EQ(ch_erodibility_by_month(i, 2), 0.8f);
  // A number without a decimal point is read as having two decimals, so 10 in its six columns
  // means 0.10, while a written point is taken as it stands.
  EXPECT_FLOAT_EQ(ch_erodibility_by_month(i, 3), 0.10f);
  EXPECT_FLOAT_EQ(ch_erodibility_by_month(i, 4), 0.5f);
  // The empty months stay 0 and do not fall back to the factor 0.3, since the four given ones add
  // up to 1.47.
  for (int32_t m = 5; m <= 12; ++m) EXPECT_FLOAT_EQ(ch_erodibility_by_month(i, m), 0.0f);
  EXPECT_EQ(ch_sed_routing_method(i), 3);
}

TEST_F(ReachFiles, ClampsAndDefaultsOfSingleValues) {
  struct Case {
    const char* what;
    int line;  // 1-based line of the file to change
    const char* text;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // It reads the stored value after the file has been read.
    float (*stored)();
    float expected;
  };
  static const auto erod = [] { return ch_erodibility_factor(2); };
  static const auto manning = [] { return ch_manning_n(2, 2); };
  // Reads the copy of the starting slope, so the case shows that the slope is raised to 0.0001
  // before it is copied.
  static const auto slope = [] { return ch_initial_slope(2); };
  static const auto length = [] { return ch_length_km(2); };
  static const auto cover = [] { return ch_cover_factor(2); };
  // Converted to float so that the integer method fits the same table.
  static const auto method = [] { return static_cast<float>(ch_sed_routing_method(2)); };
  static const auto bd = [] { return ch_bank_bulk_density(2); };
  // Each case changes one line of a whole file. Out-of-range values are moved to the nearest
  // bound, a density as small as 0.000001 counts as not given and takes 1.4, and method 4 is kept
  // as the highest one; 5 is an input error, tested further down.
  const std::vector<Case> cases{
      {"erodibility above 1", 8, "1.7", erod, 1.0f},
      {"negative erodibility", 8, "-0.2", erod, 0.0f},
      {"Manning n below 0.01", 6, "0.005", manning, 0.01f},
      {"Manning n above 0.7", 6, "0.9", manning, 0.7f},
      {"slope 0, and its copy", 4, "0", slope, 0.0001f},
      {"length 0", 5, "0", length, 0.001f},
      {"cover above 1", 9, "3", cover, 1.0f},
      {"sediment method -3", 25, "-3", method, 0.0f},
      {"sediment method 4, the last", 25, "4", method, 4.0f},
      {"bank bulk density at 1e-6", 16, "0.000001", bd, 1.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = whole_reach_lines();
    // Line numbers count from 1, the vector from 0.
    lines[static_cast<std::size_t>(c.line - 1)] = c.text;
    read_reach(join_lines(lines));
    EXPECT_FLOAT_EQ(c.stored(), c.expected);
  }
}

TEST_F(ReachFiles, MedianSizeClassesIncludeTheirUpperBound) {
  struct Case {
    const char* size_um;
    float clay, silt, sand, gravel;
  };
  // Pairs on either side of each bound: 5 is still clay and 5.5 silt, 50 silt and 51 sand, 2000
  // sand and 2001 gravel.
  const std::vector<Case> cases{
      {"5", 0.65f, 0.15f, 0.15f, 0.05f},    {"5.5", 0.15f, 0.65f, 0.15f, 0.05f},
      {"50", 0.15f, 0.65f, 0.15f, 0.05f},   {"51", 0.15f, 0.15f, 0.65f, 0.05f},
      {"2000", 0.15f, 0.15f, 0.65f, 0.05f}, {"2001", 0.05f, 0.15f, 0.15f, 0.65f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("bank median size ") + c.size_um);
    std::vector<std::string> lines = whole_reach_lines();
    lines[19] = c.size_um;
    read_reach(join_lines(lines));
    expect_bank(2, c.clay, c.silt, c.sand, c.gravel);
  }
}

TEST_F(ReachFiles, MonthlyErodibilityTakesTheFactorOnlyWhenItSumsToNothing) {
  std::vector<std::string> lines = whole_reach_lines();
  // Seven columns with a value in July alone. The sum is 0.2, so the line counts as given and
  // January stays 0 instead of taking the factor 0.3.
  lines[23] = "  0.00  0.00  0.00  0.00  0.00  0.00  0.20";
  read_reach(join_lines(lines));
  EXPECT_FLOAT_EQ(ch_erodibility_by_month(2, 7), 0.2f);
  EXPECT_FLOAT_EQ(ch_erodibility_by_month(2, 1), 0.0f);

  lines[23] = "  0.00  0.00";
  read_reach(join_lines(lines));
  for (int32_t m = 1; m <= 12; ++m) EXPECT_FLOAT_EQ(ch_erodibility_by_month(2, m), 0.3f);

  // A second reading without the monthly line starts the months from 0 and
  // takes the factor of that reading, not the months read before.
  lines = whole_reach_lines();
  read_reach(join_lines(lines));
  lines = required_reach_lines();
  // A factor other than 0.3, so that months left from the reading before cannot pass for the right
  // answer.
  lines[7] = "0.6";
  read_reach(join_lines(lines));
  for (int32_t m = 1; m <= 12; ++m) EXPECT_FLOAT_EQ(ch_erodibility_by_month(2, m), 0.6f);
}

TEST_F(ReachFiles, UnconvertibleOptionalValueIsPassedOverWithAWarning) {
  std::vector<std::string> lines = whole_reach_lines();
  lines[9] = "wide";  // width/depth ratio
  read_reach(join_lines(lines));
  // The default, since the text "wide" gives no number. Unlike the first eight lines, an optional
  // one does not stop the run.
  EXPECT_FLOAT_EQ(ch_width_depth_ratio(2), 3.5f);
  EXPECT_FLOAT_EQ(ch_bank_alpha(2), 0.05f);  // the next line still read
  const std::string report = warnings();
  // The warning names the file, the line and the text as written, so a user can find it. The whole
  // report is printed if the check fails.
  EXPECT_NE(report.find("\"test.rte\", line 10, value \"wide\""), std::string::npos) << report;
}

TEST_F(ReachFiles, RequiredLinesAndChannelSizeAreInputErrors) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int32_t line;
    const char* value;
  };
  std::vector<std::string> short_file = required_reach_lines();
  short_file.resize(5);
  std::vector<std::string> bad_n = required_reach_lines();
  bad_n[5] = "rough";
  std::vector<std::string> no_width = required_reach_lines();
  no_width[1] = "0";
  std::vector<std::string> no_depth = required_reach_lines();
  no_depth[2] = "-0.5";
  std::vector<std::string> no_method = whole_reach_lines();
  // One above the highest method. A negative method is set to 0 instead, as tested above.
  no_method[24] = "5";
  const std::vector<Case> cases{
      {"the file ends after the length line", short_file, 6, ""},  // the line it lacks
      {"sediment routing method 5", no_method, 25, "5"},
      {"Manning n cannot be converted", bad_n, 6, "rough"},
      {"width 0", no_width, 2, "0"},
      {"negative depth", no_depth, 3, "-0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("bad.rte", join_lines(c.lines));
    reach_file.open("bad.rte");
    // Caught by hand, not with EXPECT_THROW, because file, line and value of the error are checked
    // as well.
    try {
      read_reach_routing_file();
      // Reached when the reader did not throw. It records the failure without leaving the test, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "bad.rte");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.value(), c.value);
    }
    // The reader threw before it was done with the file, so the unit is closed here for the next
    // case.
    reach_file.close();
  }

  // No reach file open at all.
  try {
    read_reach_routing_file();
    ADD_FAILURE() << "a reach without its file was accepted";
  } catch (const InputError& e) {
    EXPECT_EQ(e.line(), 1);
  }

  // One past the last reach the arrays can hold. The file itself is valid, so the error can come
  // from the index alone, before anything is written beyond the arrays.
  cur_index = ch_erodibility_factor.extent(1) + 1;
  write_file("far.rte", join_lines(required_reach_lines()));
  reach_file.open("far.rte");
  EXPECT_THROW(read_reach_routing_file(), InputError);
}

// The stream water-quality values in file order (lines 3 to 19, 21 to 30).
std::vector<float> quality_values(const int32_t& i) {
  return {ch_algae_settling_rate(i),
          ch_benthic_minp_source_rate(i),
          ch_benthic_nh4_source_rate(i),
          ch_orgn_settling_rate(i),
          ch_orgp_settling_rate(i),
          ch_swq_value6_unused(i),
          ch_swq_value7_unused(i),
          ch_cbod_decay_rate(i),
          ch_reaeration_rate(i),
          ch_cbod_settling_rate(i),
          ch_sed_oxygen_demand_rate(i),
          ch_swq_value12_unused(i),
          ch_swq_value13_unused(i),
          ch_nh4_to_no2_rate(i),
          ch_no2_to_no3_rate(i),
          ch_orgn_to_nh4_rate(i),
          ch_orgp_to_minp_rate(i),
          ch_pest_water_reaction_rate(i),
          ch_pest_volatilization_velocity(i),
          ch_pest_partition_coef(i),
          ch_pest_settling_velocity(i),
          ch_pest_resuspension_velocity(i),
          ch_pest_diffusion_velocity(i),
          ch_bed_pest_conc(i),
          ch_bed_pest_reaction_rate(i),
          ch_pest_burial_velocity(i),
          ch_bed_active_depth_m(i)};
}

TEST_F(ReachFiles, EmptyStreamQualityFileGivesTheDefaultsDailyAndHourly) {
  const std::vector<float> daily{1.0f,  0.05f, 0.5f, 0.05f,  0.05f,  2.5f, 2.5f,  1.71f,  50.0f,
                                 0.0f,  2.0f,  2.0f, 1.71f,  0.55f,  1.1f, 0.21f, 0.35f,  0.007f,
                                 0.01f, 0.0f,  1.0f, 0.002f, 0.001f, 0.0f, 0.05f, 0.002f, 0.03f};
  // Lines 8, 9, 14, 15 (unused) and the pesticide values stay per day.
  const std::vector<bool> per_hour{true,  true,  true,  true,  true,  false, false, true,  true,
                                   true,  true,  false, false, true,  true,  true,  true,  false,
                                   false, false, false, false, false, false, false, false, false};
  // Routing options above 2 work by the hour. Option 2 is the last that keeps daily rates and 3
  // the first that converts them.
  for (const int32_t option : {0, 2, 3}) {
    SCOPED_TRACE("rain and runoff routing option " + std::to_string(option));
    rain_runoff_routing_option = option;
    // A file without even its title lines is accepted and leaves each value at its default.
    read_quality("");
    const std::vector<float> got = quality_values(2);
    for (std::size_t k = 0; k < daily.size(); ++k) {
      // With option 3 the reaeration rate of 50 per day becomes 50 / 24 = 2.083 per hour, while
      // the bed depth stays 0.03.
      const float expected = option > 2 && per_hour[k] ? daily[k] / 24.0f : daily[k];
      EXPECT_FLOAT_EQ(got[k], expected) << "value " << k + 1;
    }
  }
}

TEST_F(ReachFiles, ReachWithoutStreamQualityFileTakesTheDefaults) {
  // Values that are not the defaults, so the test can tell that the reader wrote over them.
  ch_reaeration_rate(2) = -1.0f;
  ch_bed_active_depth_m(2) = 0.0f;
  // The point of the test is a unit that is not open, so it stops here if that does not hold. A
  // reach file that is not open is an error; this one is optional.
  ASSERT_FALSE(stream_water_quality_file.is_open());
  read_stream_water_quality_file();
  EXPECT_FLOAT_EQ(ch_reaeration_rate(2), 50.0f);
  EXPECT_FLOAT_EQ(ch_bed_active_depth_m(2), 0.03f);
}

TEST_F(ReachFiles, StreamQualityValuesAsWrittenAndTheirDefaults) {
  rain_runoff_routing_option = routing_option::daily_curve_number;
  read_quality(read_file(std::string(MOLV_SOURCE_DIR) + "/examples/stream.wq"));
  EXPECT_FLOAT_EQ(ch_cbod_decay_rate(2), 1.6f);
  EXPECT_FLOAT_EQ(ch_reaeration_rate(2), 40.0f);
  EXPECT_FLOAT_EQ(ch_cbod_settling_rate(2), 0.3f);
  EXPECT_FLOAT_EQ(ch_pest_partition_coef(2), 0.001f);
  EXPECT_FLOAT_EQ(ch_bed_active_depth_m(2), 0.03f);
  EXPECT_FALSE(stream_water_quality_file.is_open());

  // Line 11 negative (its default); line 23 (partition) just below and above
  // 1e-6; line 4 cannot be converted and is passed over.
  std::vector<std::string> lines(30, "0");
  lines[0] = "title";
  lines[1] = "title";
  lines[19] = "title";
  lines[3] = "x.y";
  lines[10] = "-5";
  lines[11] = "0.24";
  lines[22] = "0.0000005";
  for (const int32_t option : {0, 3}) {
    SCOPED_TRACE("routing option " + std::to_string(option));
    rain_runoff_routing_option = option;
    // Divisor for the rates that are converted to hours.
    const float per = option > 2 ? 24.0f : 1.0f;
    read_quality(join_lines(lines));
    // The negative value is replaced by 50 per day first and converted afterwards, so the default
    // is divided as well.
    EXPECT_FLOAT_EQ(ch_reaeration_rate(2), 50.0f / per);
    EXPECT_FLOAT_EQ(ch_cbod_settling_rate(2), 0.24f / per);
    // 0.0000005 lies below the limit of 1e-6 and is stored as 0.
    EXPECT_FLOAT_EQ(ch_pest_partition_coef(2), 0.0f);
    EXPECT_FLOAT_EQ(ch_benthic_minp_source_rate(2), 0.05f / per);
  }
  lines[22] = "0.00001";
  read_quality(join_lines(lines));
  // Option 3 is still set from the loop, and the partition coefficient is not divided by 24.
  EXPECT_FLOAT_EQ(ch_pest_partition_coef(2), 0.00001f);
  const std::string report = warnings();
  EXPECT_NE(report.find("\"test.swq\", line 4, value \"x.y\""), std::string::npos) << report;

  // The CBOD settling rate has no default: a negative one would make CBOD.
  lines[11] = "-0.24";
  EXPECT_TRUE(testing::raises_input_error([&] { read_quality(join_lines(lines)); }, "test.swq", 12,
                                          "-0.24"));
}

}  // namespace
}  // namespace molv
