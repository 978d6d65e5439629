/*
 * Checks, column by column, the text that write_run_headers puts into input.std, output.std,
 * output2.std, hyd.out and chan.deg. A test fills the shared model state with prepare_state,
 * overrides the values it studies, and in most cases lets write_and_read open the files, write the
 * headers, close everything and return the lines of one file. The expected text is put together
 * from the same helpers: identification block, seed lines and option lines. The date and time on
 * the second line come from run_date_time, which the write itself fills, so the identification
 * block has to be built after the write.
 */
#include "control/run_header.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "tests/setup_scratch_dir.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;
using molv::testing::file_exists;
using molv::testing::placed_line;
using molv::testing::read_lines;
using molv::testing::SetupScratchDirectory;

namespace {

using Lines = std::vector<std::string>;

std::string blanks(std::size_t n) { return std::string(n, ' '); }
// Columns count from 1, so text for column 5 gets four leading blanks. The column must be at least
// 1: a 0 would become a huge length after the cast.
std::string from(int column, const std::string& text) {
  return blanks(static_cast<std::size_t>(column - 1)) + text;
}

// A set-up in which every option of the run header holds a value outside
// its list, so that each case below adds only the lines of its own option.
void prepare_state() {
  // Allocation comes first, since the initialisation and the indexed assignments below need the
  // arrays in place.
  molv::testing::ensure_state_allocated();
  run_initialisation_sequence();
  program_id_text = "MOLV  Sept '05 VERSION2005";
  std::string title = "Brenlow Creek, three years";
  // The title is padded to 240 characters, which the header prints as three lines of 80. This text
  // has 26 characters, so the second and third title lines come out blank.
  title.resize(240, ' ');
  run_title = title;
  num_sim_years = 3;
  basin_area_km2 = 250.5f;
  random_generator_cycles = 0;
  // Position k uses stream k here, so seed line k shows 1000 k + 1. Stream 10 also gets a seed
  // below, though no position names it.
  for (int32_t k = 1; k <= 9; ++k) random_stream_order(k) = k;
  for (int32_t s = 1; s <= 10; ++s) {
    // The seeds 1001, 2001 up to 10001 tell the streams apart, so a printed seed shows which
    // stream it was taken from.
    hru_random_seeds(s, 1) = 1000 * s + 1;
    hru_random_seeds(s, 2) = 7;  // only HRU 1's seeds are shown
  }
  // The neutral value differs by option because 0 is a listed choice for some. PET method, channel
  // routing, channel change, algae/CBOD and in-stream kinetics all write a line for 0, so they
  // take 9. The precipitation and temperature sources have lines for 1 and 2, and crack flow for
  // 1, so 0 keeps them silent.
  precip_source = 0;
  temperature_source = 0;
  rain_runoff_routing_option = 9;
  subdaily_step_min = 0;
  basin_pet_method = 9;
  basin_channel_routing_method = 9;
  basin_channel_change_flag = 9;
  basin_algae_cbod_loading_flag = 9;
  basin_instream_kinetics_flag = 9;
  basin_crack_flow_flag = 0;
  special_project_code = 0;
}

// Opens the units directly, without open_output_files, so that the files hold nothing but what
// write_run_headers puts there. The project code is read here, so it must be set before this call.
void open_header_files() {
  input_std_file.open("input.std");
  output_std_file.open("output.std");
  hyd_out_file.open("hyd.out");
  chan_deg_file.open("chan.deg");
  if (special_project_code == 1) output2_std_file.open("output2.std");
}

// One call writes all the headers but returns only the named file. The others stay in the scratch
// directory, and a test may read them afterwards with read_lines. Closing comes before reading so
// that the text on disk is complete.
Lines write_and_read(const std::string& name) {
  open_header_files();
  write_run_headers();
  close_all_file_units();
  return read_lines(name);
}

// Line 2 of the identification block with the clock values of the set-up.
std::string program_line() {
  char when[32];
  // Elements 2, 3 and 1 are month, day and year; 5, 6 and 7 are hour, minute and second. Short
  // numbers are padded with a blank, not a zero: 9 h 5 min 7 s gives " 9: 5: 7". With a four-digit
  // year the text has 23 characters, which fit the buffer with the closing null.
  std::snprintf(when, sizeof when, "%2d/%2d/%4d     %2d:%2d:%2d", run_date_time(2),
                run_date_time(3), run_date_time(1), run_date_time(5), run_date_time(6),
                run_date_time(7));
  return placed_line({{5, "MOLV  Sept '05 VERSION2005"}, {105, when}});
}

// Trailing blanks count in the comparison. The 26 title characters and 54 blanks make 80, and the
// indent of four makes 84, which is also the length of the two blank title lines.
Lines identification_block() {
  return {"1",        program_line(), "", from(5, "Brenlow Creek, three years" + blanks(54)),
          blanks(84), blanks(84)};
}

// Seed lines of the order 1 to 9 with seed 1000 k + 1 for stream k: the
// 46-character text in columns 10-55, a blank, the seed in columns 57-70.
Lines make_seed_lines() {
  const char* texts[9] = {"Initial random number seed: wet/dry day prob  ",
                          "Initial random number seed: radiation         ",
                          "Initial random number seed: precipitation     ",
                          "Initial random number seed: 0.5 hr rainfall   ",
                          "Initial random number seed: wind speed        ",
                          "Initial random number seed: irrigation        ",
                          "Initial random number seed: relative humidity ",
                          "Initial random number seed: max temperature   ",
                          "Initial random number seed: min temperature   "};
  // The blank line ahead of the seeds belongs to this block, so it has 10 lines, a size that
  // lines_after_seeds relies on.
  Lines l = {""};
  for (int k = 1; k <= 9; ++k) {
    const std::string seed = std::to_string(1000 * k + 1);
    // The seed is right-aligned to end in column 70: 4001 has four digits and starts in column 71
    // - 4 = 67.
    l.push_back(placed_line({{10, texts[k - 1]}, {71 - static_cast<int>(seed.size()), seed}}));
  }
  return l;
}
const Lines seed_lines = make_seed_lines();

// The lines of "input.std" after the seed lines.
Lines lines_after_seeds(const Lines& input_std) {
  // 6 identification lines, 3 lines for years, area and generator cycles, and 10 seed lines make
  // 19, so the option text starts at index 19. A shorter file returns no lines, which fails the
  // caller's comparison instead of forming an iterator past the end.
  const std::size_t first = 6 + 3 + seed_lines.size();
  if (input_std.size() < first) return {};
  return Lines(input_std.begin() + static_cast<std::ptrdiff_t>(first), input_std.end());
}

}  // namespace

TEST(RunHeader, InputStdWholeHeader) {
  SetupScratchDirectory dir("rhwhole");
  prepare_state();
  // Each option except crack flow now gets a value that has lines of its own, so the header
  // appears with all of its sections.
  precip_source = 1;
  temperature_source = 1;
  rain_runoff_routing_option = routing_option::daily_curve_number;
  basin_pet_method = 1;
  basin_channel_routing_method = 0;
  basin_channel_change_flag = 0;
  basin_algae_cbod_loading_flag = 0;
  basin_instream_kinetics_flag = 0;
  const Lines got = write_and_read("input.std");

  Lines expected = identification_block();
  // Years in columns 34-37; area in columns 29-40, then " km2" in 41-44.
  expected.push_back(placed_line({{10, "Number of years in run: "}, {34, "   3"}}));
  expected.push_back(
      placed_line({{10, "Area of watershed: "}, {29, "     250.500"}, {41, " km2"}}));
  // With 0 cycles a fixed phrase stands in place of the count; SeedLinesFollowTheStreamOrder
  // covers a count that is printed.
  expected.push_back(from(10, "Random number generator cycles: 0, use default numbers"));
  expected.insert(expected.end(), seed_lines.begin(), seed_lines.end());
  // The starting column shows the level: section headings in 10, statements below them in 11,
  // channel details in 12 and the kind of rainfall data in 14.
  const Lines rest = {
      "",
      from(10, "Precipitation data used in run:"),
      from(11, "Multiple gages read for watershed"),
      from(14, "Daily rainfall data used"),
      "",
      from(10, "Temperature data used in run:"),
      from(11, "Multiple gages read for watershed"),
      "",
      from(10, "PET method used: Penman-Monteith"),
      "",
      from(10, "Rainfall/Runoff/Routing Option:"),
      from(11, "Daily rainfall data"),
      from(11, "Runoff estimated with curve number method"),
      from(11, "Daily stream routing"),
      from(12, "Variable Storage routing method"),
      from(12, "Channel dimensions remain constant"),
      from(12, "Subbasin algae/CBOD loadings not modeled"),
      from(12, "In-stream nutrient transformations not modeled"),
  };
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(got, expected);
  // Crack flow off: nothing after the in-stream line, no "not modeled" line.
}

TEST(RunHeader, SeedLinesFollowTheStreamOrder) {
  SetupScratchDirectory dir("rhseeds");
  prepare_state();
  // This order separates position from stream. The text follows the position and the seed follows
  // the stream named there: position 1 names stream 4 and shows 4001, position 3 names stream 1
  // and shows 1001, position 6 names stream 3 and shows the large seed set below, and position 9
  // names stream 6 and shows 6001.
  const int32_t order[9] = {4, 7, 1, 9, 2, 3, 8, 5, 6};
  for (int32_t k = 1; k <= 9; ++k) random_stream_order(k) = order[k - 1];
  random_generator_cycles = 5;
  hru_random_seeds(3, 1) = 2147483646;  // the largest seed fills 10 of 14 columns
  const Lines got = write_and_read("input.std");
  // The checks below index up to 18, so a shorter file has to stop the test here.
  ASSERT_GE(got.size(), 19u);
  // Given cycles: the count in columns 42-45.
  EXPECT_EQ(got[8], placed_line({{10, "Random number generator cycles: "}, {42, "   5"}}));
  EXPECT_EQ(got[9], "");
  // Text in columns 10-55, a blank, the seed in columns 57-70.
  EXPECT_EQ(got[10], placed_line({{10, "Initial random number seed: wet/dry day prob  "},
                                  {56, "           4001"}}));
  EXPECT_EQ(got[12], placed_line({{10, "Initial random number seed: precipitation     "},
                                  {56, " "},
                                  {57, "          1001"}}));
  EXPECT_EQ(got[15], placed_line({{10, "Initial random number seed: irrigation        "},
                                  {57, "    2147483646"}}));
  EXPECT_EQ(got[18], placed_line({{10, "Initial random number seed: min temperature   "},
                                  {57, "          6001"}}));
  // A length of exactly 70 shows that nothing follows the seed and that ten digits do not widen
  // the line.
  for (int k = 10; k <= 18; ++k) EXPECT_EQ(got[static_cast<std::size_t>(k)].size(), 70u) << k;
}

TEST(RunHeader, StreamOrderNamingNoStreamIsAFault) {
  SetupScratchDirectory dir("rhbadstream");
  prepare_state();
  // The set-up gives seeds to streams 1 to 10, so 11 names none of them. The files are opened
  // outside EXPECT_THROW, so only an exception from the writer itself can satisfy it.
  random_stream_order(4) = 11;
  open_header_files();
  EXPECT_THROW(write_run_headers(), std::logic_error);
}

TEST(RunHeader, OptionLinesByValue) {
  struct Case {
    const char* name;
    // Runs after prepare_state, so the options it leaves alone stay outside their lists and add no
    // line.
    std::function<void()> set;
    Lines after_seeds;  // the expected lines of "input.std" after the seeds
  };
  // Both weather headings are written even when the source has no listed value; only the
  // statements below them drop out.
  const Lines no_weather = {"", from(10, "Precipitation data used in run:"), "",
                            from(10, "Temperature data used in run:")};
  const Lines option_heading = {"", from(10, "Rainfall/Runoff/Routing Option:")};
  // Joins the parts in file order: weather, PET line, option heading, then the lines below that
  // heading. The PET part brings its own blank line, so a method without a line leaves no gap
  // behind.
  auto with = [&](const Lines& weather, const Lines& middle, const Lines& tail) {
    Lines l = weather;
    l.insert(l.end(), middle.begin(), middle.end());
    l.insert(l.end(), option_heading.begin(), option_heading.end());
    l.insert(l.end(), tail.begin(), tail.end());
    return l;
  };
  const Lines daily_ga = {from(11, "Daily rainfall data"),
                          from(11, "Runoff estimated with Green & Ampt method"),
                          from(11, "Daily stream routing")};
  const Lines subdaily_daily = {from(11, "Subdaily rainfall data"),
                                from(11, "Runoff estimated with Green & Ampt method"),
                                from(11, "Daily stream routing")};
  const Lines subdaily_hourly = {from(11, "Subdaily rainfall data"),
                                 from(11, "Runoff estimated with Green & Ampt method"),
                                 from(11, "Hourly stream routing")};
  const Case cases[] = {
      {"all options outside their lists", [] {}, with(no_weather, {}, {})},
      {"measured rain, sub-daily 15 min",
       [] {
         // The sub-daily option shows in two places. The precipitation section gets the step, 15
         // in columns 60-61 with "min" directly after it, and the option section names the
         // rainfall data, runoff method and routing.
         precip_source = 1;
         rain_runoff_routing_option = routing_option::subdaily_daily_routing;
         subdaily_step_min = 15;
       },
       with({"", from(10, "Precipitation data used in run:"),
             from(11, "Multiple gages read for watershed"),
             placed_line(
                 {{14, "Subdaily rainfall data used, summarized every "}, {60, "15"}, {62, "min"}}),
             "", from(10, "Temperature data used in run:")},
            {}, subdaily_daily)},
      {"measured rain, option 1 is daily",
       [] {
         precip_source = 1;
         rain_runoff_routing_option = routing_option::daily_green_ampt;
       },
       with({"", from(10, "Precipitation data used in run:"),
             from(11, "Multiple gages read for watershed"), from(14, "Daily rainfall data used"),
             "", from(10, "Temperature data used in run:")},
            {}, daily_ga)},
      {"generated rain and temperature, hourly routing",
       [] {
         // With generated rain the precipitation section has no line on daily or sub-daily data,
         // although the option is sub-daily and the step is 60. The option section still says
         // "Subdaily rainfall data".
         precip_source = 2;
         temperature_source = 2;
         rain_runoff_routing_option = routing_option::subdaily_hourly_routing;
         subdaily_step_min = 60;
       },
       with({"", from(10, "Precipitation data used in run:"),
             from(11, "Multiple gages simulated for watershed"), "",
             from(10, "Temperature data used in run:"),
             from(11, "Multiple gages simulated for watershed")},
            {}, subdaily_hourly)},
      {"PET Priestley-Taylor", [] { basin_pet_method = 0; },
       with(no_weather, {"", from(10, "PET method used: Priestley-Taylor")}, {})},
      {"PET Hargreaves", [] { basin_pet_method = 2; },
       with(no_weather, {"", from(10, "PET method used: Hargreaves")}, {})},
      {"PET read in", [] { basin_pet_method = 3; },
       with(no_weather, {"", from(10, "PET method used: read in values")}, {})},
      {"PET method 4 writes neither line", [] { basin_pet_method = 4; }, with(no_weather, {}, {})},
      {"channel and in-stream options set to 1, crack flow",
       [] {
         // The first four options have a line for 0 as well as for 1, so here the wording changes.
         // Crack flow has a line only when on, and it brings its own blank line.
         basin_channel_routing_method = 1;
         basin_channel_change_flag = 1;
         basin_algae_cbod_loading_flag = 1;
         basin_instream_kinetics_flag = 1;
         basin_crack_flow_flag = 1;
       },
       with(no_weather, {},
            {from(12, "Muskingum routing method"),
             from(12, "Channel dimensions change due to deposition/degradation"),
             from(12, "Subbasin algae/CBOD loadings modeled"),
             from(12, "In-stream nutrient transformations modeled using QUAL2E equations"), "",
             from(10, "Crack flow modeled")})},
      {"in-stream kinetics 2 has no line", [] { basin_instream_kinetics_flag = 2; },
       with(no_weather, {}, {})},
  };
  for (const Case& c : cases) {
    // A new directory and a new set-up for each case keep the options and files of one case out of
    // the next.
    SetupScratchDirectory dir("rhoptions");
    prepare_state();
    c.set();
    EXPECT_EQ(lines_after_seeds(write_and_read("input.std")), c.after_seeds) << c.name;
  }
}

TEST(RunHeader, OutputStdAndSecondRun) {
  // open_header_files opens output2.std for code 1 alone. With 0 and 2 the test makes sure that
  // the writer does not create the file by itself.
  for (const int32_t code : {0, 1, 2}) {
    SetupScratchDirectory dir("rhoutput");
    prepare_state();
    special_project_code = code;
    num_sim_years = 12345;    // beyond 4 columns: asterisks
    basin_area_km2 = 1.0e9f;  // beyond 12 columns
    const Lines got = write_and_read("output.std");
    Lines expected = identification_block();
    // A number too wide for its field fills the field with asterisks, so the text after it keeps
    // its column. 12345 needs five characters against 4, and 1000000000.000 needs 14 against 12.
    expected.push_back(placed_line({{10, "Number of years in run: "}, {34, "****"}}));
    expected.push_back(
        placed_line({{10, "Area of watershed: "}, {29, "************"}, {41, " km2"}}));
    // Comparing the whole file also shows that output.std ends after the area line; the generator
    // cycles, seeds and options go to input.std.
    EXPECT_EQ(got, expected) << code;
    if (code == 1) {
      EXPECT_EQ(read_lines("output2.std"), expected);
    } else {
      EXPECT_FALSE(file_exists("output2.std")) << code;
    }
  }
}

TEST(RunHeader, HydOutCaptionAndChannelDimensionHeader) {
  SetupScratchDirectory dir("rhhyd");
  prepare_state();
  const Lines hyd = write_and_read("hyd.out");
  ASSERT_EQ(hyd.size(), 1u);
  // The two leading blanks put the first name in column 3. From column 61 on, the captions start
  // 12 columns apart, up to 145.
  EXPECT_EQ(hyd[0], placed_line({{1, "  icode"},
                                 {11, "ic"},
                                 {14, "inum1"},
                                 {20, "inum2"},
                                 {26, "inum3"},
                                 {34, "subed"},
                                 {41, "recmonps"},
                                 {50, "reccnstps"},
                                 {61, "flow(m^3)"},
                                 {73, "sed(t)"},
                                 {85, "orgn(kg)"},
                                 {97, "orgp(kg)"},
                                 {109, "nitrate(kg)"},
                                 {121, "sol.p(kg)"},
                                 {133, "sol.pst(mg)"},
                                 {145, "sor.pst(mg)"}}));
  // The write above filled this file too, so it can be read without a second run.
  EXPECT_EQ(read_lines("chan.deg"), (Lines{"", " Initial Dimen Channel Dimensions ",
                                           " Reach    Depth (m)  Width (m)  Slope (m/m)"}));
}

TEST(RunHeader, ClockIsReadForEverySetUp) {
  SetupScratchDirectory dir("rhclock");
  prepare_state();
  // -1 lies outside the ranges checked below for month, day, hour, minute and second, so an
  // element that the write leaves alone fails its check.
  for (int32_t k = 1; k <= 8; ++k) run_date_time(k) = -1;
  const std::time_t before = std::time(nullptr);
  const Lines got = write_and_read("input.std");
  // localtime returns a pointer to shared storage that a later call may overwrite, so the result
  // is copied. Its tm_year counts from 1900, hence the addition below.
  const std::tm local = *std::localtime(&before);
  // The day may turn between the two readings; the year and month of a
  // test run at midnight on New Year's Eve are the only false alarm.
  EXPECT_EQ(run_date_time(1), local.tm_year + 1900);
  EXPECT_GE(run_date_time(2), 1);
  EXPECT_LE(run_date_time(2), 12);
  EXPECT_GE(run_date_time(3), 1);
  EXPECT_LE(run_date_time(3), 31);
  EXPECT_GE(run_date_time(5), 0);
  EXPECT_LE(run_date_time(5), 23);
  EXPECT_GE(run_date_time(6), 0);
  EXPECT_LE(run_date_time(6), 59);
  EXPECT_GE(run_date_time(7), 0);
  // 60 is allowed because the C library's seconds range leaves room for a leap second.
  EXPECT_LE(run_date_time(7), 60);
  // Element 4 may be negative, so it is bounded on both sides, at 24 * 60 = 1440.
  EXPECT_GE(run_date_time(4), -24 * 60);
  EXPECT_LE(run_date_time(4), 24 * 60);
  EXPECT_GE(run_date_time(8), 0);
  EXPECT_LE(run_date_time(8), 999);
  ASSERT_GE(got.size(), 2u);
  // The expected line is formatted from the array after the write, which ties the printed text to
  // the values just checked.
  EXPECT_EQ(got[1], program_line());
  // "output.std" shows the same date and time.
  EXPECT_EQ(read_lines("output.std")[1], got[1]);
}
