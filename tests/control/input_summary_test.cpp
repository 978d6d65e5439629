/*
 * Checks the text that write_input_summary_tables() writes to "input.std" and "chan.deg" for a
 * small model state whose values are known. Each test makes a scratch directory, fills the global
 * model state with prepare_state(), changes a few entries where its case needs it, then runs the
 * writer and compares lines column by column. The state is global and outlives a test, so these
 * steps must come in that order. Expected lines are built from column numbers with Row, while
 * table() cuts a single block out of the file, so a fault in one table does not upset the tests of
 * the others.
 */
#include "control/input_summary.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_units.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "tests/setup_scratch_dir.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;
using molv::testing::read_lines;
using molv::testing::SetupScratchDirectory;

namespace {

using Lines = std::vector<std::string>;

// An expected line given field by field: each text right-aligned in its
// columns (first and last counted from 1), blanks elsewhere.
class Row {
 public:
  // Columns may be put in any order, since each call touches only its own stretch of the line. The
  // return value is the row itself, so calls can be chained.
  Row& put(int first, int last, std::string_view text) {
    const std::size_t width = static_cast<std::size_t>(last - first + 1);
    // A failed check is only recorded and the function goes on, so the message names the text that
    // needs wider columns.
    EXPECT_LE(text.size(), width) << "fixture text wider than its columns: " << text;
    // The line only ever grows, so its length is the highest `last` put so far. Putting a blank in
    // a far column is therefore not idle: it makes the expected line that long, and trailing
    // blanks are then compared too.
    if (line_.size() < static_cast<std::size_t>(last))
      line_.resize(static_cast<std::size_t>(last), ' ');
    // The text ends at column `last`. For put(14, 22, "45.25") the start index is 22 - 5 = 17,
    // which is column 18, and columns 14 to 17 keep their blanks.
    line_.replace(static_cast<std::size_t>(last) - text.size(), text.size(), text);
    return *this;
  }
  // Left implicit so that rows can stand beside plain strings in a Lines initialiser list. Where a
  // row is compared directly with a string, the tests convert it by hand.
  operator std::string() const { return line_; }  // NOLINT: a row is a line

 private:
  std::string line_;
};

// Titles and captions in "input.std" start after nine blanks, the same column where the subbasin
// number field of the rows begins.
std::string from_column_10(std::string_view text) {
  return std::string(9, ' ') + std::string(text);
}

// Two subbasins: subbasin 1 with HRUs 1 and 2 (a pond, no bands, no wetland),
// subbasin 2 with HRU 3 (elevation bands and a wetland); one route command.
void prepare_state() {
  // Allocation comes first, then the initialisation, and only then the values below, which would
  // otherwise be at risk of being overwritten. Entries that are not set here matter as well: the
  // tests expect them to print as zero, as with CN1 of HRU 2.
  molv::testing::ensure_state_allocated();
  run_initialisation_sequence();
  num_subbasins = 2;
  num_hrus = 3;
  num_route_cmds = 1;
  // The base case is the channel table without the MSK_K column. A test that wants the other
  // layout must set the method after this function has run.
  basin_channel_routing_method = 0;

  sub_latitude_deg(1) = 45.25f;
  sub_elevation_m(1) = 310.5f;
  // The HRUs of a subbasin are numbered in one run: subbasin 1 starts at HRU 1 and has two, so
  // subbasin 2 starts at HRU 3. Pond and wetland marks are looked up through this first HRU.
  sub_num_hrus(1) = 2;
  sub_first_hru(1) = 1;
  sub_latitude_deg(2) = -12.5f;
  sub_elevation_m(2) = 1234.567f;
  sub_num_hrus(2) = 1;
  sub_first_hru(2) = 3;
  hru_pond_drain_frac(1) = 0.3f;
  hru_pond_drain_frac(3) = 0.0f;
  // The first index is the band and the second the subbasin. The mark depends on band 1 alone, so
  // subbasin 1 gets none despite its band 2, and subbasin 2 gets one from its 0.4.
  sub_band_fraction(1, 1) = 0.0f;
  sub_band_fraction(2, 1) = 0.7f;  // band 2 of subbasin 1 does not count
  sub_band_fraction(1, 2) = 0.4f;
  wet_drain_frac(1) = 0.0f;
  wet_drain_frac(2) = 0.9f;  // not the first HRU of its subbasin
  wet_drain_frac(3) = 0.2f;

  // These arrays count from 0 while the model arrays count from 1, hence the separate index k = j
  // - 1 in the loop. Entry k of each array belongs to HRU k + 1.
  const int32_t sub[] = {1, 1, 2};
  const float area[] = {40.25f, 9.75f, 1000.0f};
  const float slope[] = {0.05f, 0.1f, 0.2f};
  // The first length is far too large on purpose, to drive the overflow case of HRU table 1. The
  // other two fit their field.
  const float slope_length[] = {123456789.0f, 60.96f, 30.5f};
  const float overland_n[] = {0.14f, 0.15f, 0.1f};
  const float cn2[] = {75.3f, 82.0f, 60.0f};
  const float conc[] = {1.25f, 0.5f, 12.125f};
  const float esco[] = {0.95f, 0.5f, 0.0f};
  const float epco[] = {1.0f, 0.25f, 10.5f};
  for (int32_t j = 1; j <= 3; ++j) {
    const std::size_t k = static_cast<std::size_t>(j - 1);
    hru_subbasin(j) = sub[k];
    hru_area_ha(j) = area[k];
    hru_slope(j) = slope[k];
    hru_slope_length_m(j) = slope_length[k];
    hru_overland_n(j) = overland_n[k];
    hru_cn2(j) = cn2[k];
    hru_conc_time_h(j) = conc[k];
    hru_soil_evap_comp(j) = esco[k];
    hru_plant_uptake_comp(j) = epco[k];
  }

  // Crops: HRU 1 grows plant 3 in year 1, slot 1; HRU 2 is in year 2, slot
  // 2 (plant 5), with another crop in year 1, slot 1; HRU 3 has none.
  plant_db_code(3) = "CORN";
  plant_db_code(5) = "PAST";
  // The HRU is the last index. The entry for HRU 2 in year 1, slot 1 is a decoy: code that ignored
  // the current year and slot would print CORN for it and not PAST.
  sched_plant_id(1, 1, 1) = 3;
  sched_plant_id(1, 1, 2) = 3;
  sched_plant_id(2, 2, 2) = 5;
  hru_rotation_year(2) = 2;
  hru_crop_index(2) = 2;
  // One name serves two field widths: HRU table 2 keeps 16 characters, "Brenlow_Silt_Loa", and the
  // curve number table keeps 8, "Brenlow_".
  hru_soil_name(1) = "Brenlow_Silt_Loam";  // 17 characters: the field keeps 16
  hru_soil_name(2) = "Town";
  hru_soil_name(3) = "Ridge_Gravel";
  hru_hydgrp(1) = "B";
  hru_hydgrp(2) = "D";
  hru_hydgrp(3) = "A";
  hru_cn1(1) = 57.3f;
  hru_cn3(1) = 88.6f;
  hru_wilting_point_mm(1) = 120.4f;
  hru_sw_fc_mm(1) = 210.7f;
  hru_sat_water_mm(1) = 350.2f;
  hru_max_root_depth_mm(1) = 1500.0f;
  hru_soil_albedo(1) = 0.13f;
  hru_usle_k(1) = 0.28f;
  hru_usle_p(1) = 1.0f;
  // Three decimals going into a field with two, so the expected 0.46 also checks rounding.
  hru_usle_ls(1) = 0.456f;
  hru_sw_mm(1) = 105.35f;
  hru_biomix_efficiency(1) = 0.2f;

  // Marks: HRU 1 has all of them; HRU 2's pothole is HRU 1's; HRU 3 is urban.
  hru_urban_method(1) = 1;
  // HRU 1 has method 1 and HRU 3 has method 2, and both are expected to show the same mark. HRU 2
  // keeps its initial value and shows none.
  hru_urban_method(3) = 2;
  hru_irrig_mark(1) = "x";
  hru_drain_depth_mm(1) = 1000.0f;
  hru_pothole_hru(1) = 1;
  // An HRU is marked only when its pothole number is its own. HRU 2 has a nonzero number here, so
  // a plain test for nonzero would wrongly mark it.
  hru_pothole_hru(2) = 1;
  hru_has_pesticide(1) = 1;

  gw_delay_days(1) = 31.0f;
  gw_alpha(1) = 0.048f;
  gw_return_flow_min_mm(1) = 1000.0f;
  gw_revap_coef(1) = 0.02f;
  gw_revap_min_mm(1) = 750.0f;
  gw_deep_perc_frac(1) = 0.05f;
  gw_solp_ppm(1) = 0.011f;

  // Channels. HRU 1 holds 0.4 of subbasin 1 and its share (0.6 km) of the
  // 1.5 km tributary; HRU 3 has no area fraction.
  hru_trib_length_km(1) = 0.6f;
  hru_area_frac(1) = 0.4f;
  hru_trib_length_km(3) = 2.0f;
  // The tributary length is divided by this fraction, so zero needs a case of its own. The 2.0 km
  // above must then print as 0.00 and not as the result of a division by zero.
  hru_area_frac(3) = 0.0f;
  // For the channel arrays with two indices, 1 is the tributary and 2 the main channel, followed
  // by the subbasin or reach number. The two channels get different values so that a swap would
  // show up in the table.
  ch_slope(1, 1) = 0.012f;
  ch_width_m(1, 1) = 2.5f;
  ch_conductivity_mm_h(1, 1) = 0.5f;
  ch_manning_n(1, 1) = 0.014f;
  ch_length_km(1) = 8.75f;
  ch_slope(2, 1) = 0.004f;
  ch_width_m(2, 1) = 12.5f;
  ch_bankfull_depth_m(1) = 1.25f;
  ch_conductivity_mm_h(2, 1) = 2.0f;
  ch_manning_n(2, 1) = 0.035f;
  // With the weights below, entry 10 goes with the bankfull weight and entry 13 with the low flow
  // weight: 4 x 0.75 + 8 x 0.25 = 5. Swapped weights would give 7, so the expected 5.000 tells the
  // two apart.
  ch_hydraulic_table(10, 1) = 4.0f;
  ch_hydraulic_table(13, 1) = 8.0f;
  ch_bankfull_depth_m(2) = 3.0f;  // reach 2 has no route command
  basin_msk_k_weight_bankfull = 0.75f;
  basin_msk_k_weight_low_flow = 0.25f;
}

Lines write_and_read(const std::string& name) {
  // Both files are opened even when the caller reads only one, because a single call of the writer
  // serves both. The names are relative, so the caller must have made its scratch directory before
  // this point.
  input_std_file.open("input.std");
  chan_deg_file.open("chan.deg");
  write_input_summary_tables();
  // The units are closed before the file is read back, as lines still waiting in an output buffer
  // would be missing from the result.
  close_all_file_units();
  return read_lines(name);
}

// The block of "input.std" that starts with the title line `title`: the
// empty line before it, the title and the lines up to the next empty line.
Lines table(const Lines& lines, std::string_view title) {
  // The search starts at 1 because the block includes the line before the title, and k - 1 must be
  // a valid index.
  for (std::size_t k = 1; k < lines.size(); ++k) {
    // The whole line has to match, indent included, so a title moved by one column counts as not
    // found.
    if (lines[k] != from_column_10(title)) continue;
    std::size_t end = k + 1;
    while (end < lines.size() && !lines[end].empty()) ++end;
    // The range takes in line k - 1 without checking that it is empty. The callers that compare a
    // whole block do that with the "" at the head of their expected lines.
    return Lines(lines.begin() + static_cast<std::ptrdiff_t>(k - 1),
                 lines.begin() + static_cast<std::ptrdiff_t>(end));
  }
  // A title that is not found gives no lines, which fails the comparison, or the size check that
  // callers make before they index into the block.
  return {};
}

// The three leading fields of every HRU row.
Row hru_row(const char* sub, const char* hru, const char* area) {
  // Columns 10 to 30 are the same in the five HRU tables. Each test adds the fields from column 31
  // onward to the returned copy.
  Row r;
  r.put(10, 13, sub).put(15, 19, hru).put(20, 30, area);
  return r;
}

}  // namespace

TEST(InputSummary, TablesInOrderAndNothingElse) {
  SetupScratchDirectory dir("sumorder");
  prepare_state();
  const Lines got = write_and_read("input.std");
  // Seven tables, each an empty line, a title, its header lines and a row
  // per subbasin or HRU.
  ASSERT_EQ(got.size(), 5u + 5u * 6u + 6u);
  const char* titles[] = {"Subbasin Input Summary:",
                          "HRU Input Summary Table 1:",
                          "HRU CN Input Summary Table:",
                          "HRU Input Summary Table 2:",
                          "HRU Input Summary Table 3:",
                          "HRU Input Summary Table 4 (Groundwater):",
                          "Tributary/Main Channel Characteristics"};
  // Each value is the index of a table's empty line. The subbasin table takes 5 lines (empty,
  // title, caption, two rows), each HRU table 6 with its three rows, and the channel table 6 with
  // two header lines and two rows. The last table thus starts at 35 and ends at the total of 41.
  const std::size_t at[] = {0, 5, 11, 17, 23, 29, 35};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(got[at[k]], "") << titles[k];
    EXPECT_EQ(got[at[k] + 1], from_column_10(titles[k]));
  }
}

TEST(InputSummary, SubbasinTable) {
  SetupScratchDirectory dir("sumsub");
  prepare_state();
  // Marks that should be absent are put as blanks, so each row reaches column 56 and must be
  // written out to that width. Subbasin 2 shows 1234.567 rounded to 1234.57.
  const Lines expected = {"", from_column_10("Subbasin Input Summary:"),
                          from_column_10(" Sub Latitude  Elev(m) #HRUs Ponds Elevbnds Wetlnd"),
                          Row()
                              .put(10, 13, "1")
                              .put(14, 22, "45.25")
                              .put(23, 31, "310.50")
                              .put(32, 37, "2")
                              .put(41, 41, "x")
                              .put(48, 48, " ")
                              .put(56, 56, " "),
                          Row()
                              .put(10, 13, "2")
                              .put(14, 22, "-12.50")
                              .put(23, 31, "1234.57")
                              .put(32, 37, "1")
                              .put(41, 41, " ")
                              .put(48, 48, "x")
                              .put(56, 56, "x")};
  EXPECT_EQ(table(write_and_read("input.std"), "Subbasin Input Summary:"), expected);
}

TEST(InputSummary, HruTable1) {
  SetupScratchDirectory dir("sumhru1");
  prepare_state();
  // With two decimals the long slope length needs 12 characters, one more than its field. The
  // field is then filled with asterisks, as in Fortran formatted output, and the columns after it
  // stay in place.
  const Lines expected = {"", from_column_10("HRU Input Summary Table 1:"),
                          from_column_10(" Sub   HRU   Area(ha) Slope SlpLgth(m) Ovrlnd_N CondII_CN"
                                         " TimeConc(hr) ESCO EPCO"),
                          // A slope length of 123456789 m does not fit 11 columns.
                          hru_row("1", "1", "40.25")
                              .put(31, 36, "0.050")
                              .put(37, 47, "***********")
                              .put(48, 56, "0.140")
                              .put(57, 66, "75.30")
                              .put(67, 79, "1.250")
                              .put(80, 84, "0.95")
                              .put(85, 89, "1.00"),
                          hru_row("1", "2", "9.75")
                              .put(31, 36, "0.100")
                              .put(37, 47, "60.96")
                              .put(48, 56, "0.150")
                              .put(57, 66, "82.00")
                              .put(67, 79, "0.500")
                              .put(80, 84, "0.50")
                              .put(85, 89, "0.25"),
                          hru_row("2", "3", "1000.00")
                              .put(31, 36, "0.200")
                              .put(37, 47, "30.50")
                              .put(48, 56, "0.100")
                              .put(57, 66, "60.00")
                              .put(67, 79, "12.125")
                              .put(80, 84, "0.00")
                              .put(85, 89, "10.50")};
  EXPECT_EQ(table(write_and_read("input.std"), "HRU Input Summary Table 1:"), expected);
}

TEST(InputSummary, HruCurveNumberTableShowsTheCurrentCrop) {
  SetupScratchDirectory dir("sumcn");
  prepare_state();
  // The subbasin number follows from the HRU number, as only HRU 3 lies in subbasin 2. Row aligns
  // to the right, so a soil name shorter than 8 characters must be passed with its trailing
  // blanks.
  auto cn_row = [](const char* hru, const char* area, const char* crop, const char* soil) {
    return hru_row(hru[0] == '3' ? "2" : "1", hru, area).put(33, 36, crop).put(39, 46, soil);
  };
  // HRU 3 has no plant in its schedule and prints BARR in place of a crop code. The zeros in the
  // last two rows are entries that prepare_state() leaves alone, while CN2 is set for all three
  // HRUs.
  const Lines expected = {"", from_column_10("HRU CN Input Summary Table:"),
                          from_column_10(" Sub   HRU   Area(ha)  LULC      Soil    CN1    CN2    "
                                         "CN3  Wilting Point (mm H2O)  Field Capacity (mm H2O)"
                                         "  Saturation (mm H2O)"),
                          cn_row("1", "40.25", "CORN", "Brenlow_")
                              .put(47, 53, "57.3")
                              .put(54, 60, "75.3")
                              .put(61, 67, "88.6")
                              .put(86, 91, "120.4")
                              .put(111, 116, "210.7")
                              .put(132, 137, "350.2"),
                          // Rotation year 2, slot 2 holds the pasture; the soil name is
                          // left-adjusted in its 8 columns.
                          cn_row("2", "9.75", "PAST", "Town    ")
                              .put(47, 53, "0.0")
                              .put(54, 60, "82.0")
                              .put(61, 67, "0.0")
                              .put(86, 91, "0.0")
                              .put(111, 116, "0.0")
                              .put(132, 137, "0.0"),
                          cn_row("3", "1000.00", "BARR", "Ridge_Gr")
                              .put(47, 53, "0.0")
                              .put(54, 60, "60.0")
                              .put(61, 67, "0.0")
                              .put(86, 91, "0.0")
                              .put(111, 116, "0.0")
                              .put(132, 137, "0.0")};
  EXPECT_EQ(table(write_and_read("input.std"), "HRU CN Input Summary Table:"), expected);
}

TEST(InputSummary, HruTable2) {
  SetupScratchDirectory dir("sumhru2");
  prepare_state();
  const Lines got = table(write_and_read("input.std"), "HRU Input Summary Table 2:");
  // A fatal check, since the lines below index into the block and a missing table would leave it
  // empty.
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[2], from_column_10(" Sub   HRU   Area(ha)         SoilName Hydgrp MaxRtDpth"
                                   "(mm) Albedo USLE_K USLE_P USLE_LS ProfileAWC(mm) IniSoil"
                                   "H2O(mm)"));
  // ProfileAWC prints hru_sw_fc_mm, the same 210.7 that the curve number table shows as field
  // capacity, here with three decimals. HRU 2 is checked further down by a slice: index 31 is
  // column 32, and 20 characters reach the soil group in column 51.
  EXPECT_EQ(got[3], std::string(hru_row("1", "1", "40.25")
                                    .put(32, 47, "Brenlow_Silt_Loa")
                                    .put(51, 51, "B")
                                    .put(55, 68, "1500.00")
                                    .put(69, 75, "0.13")
                                    .put(76, 82, "0.28")
                                    .put(83, 89, "1.00")
                                    .put(90, 97, "0.46")
                                    .put(98, 108, "210.700")
                                    .put(109, 123, "105.350")));
  // A short soil name is left-adjusted in columns 32-47.
  EXPECT_EQ(got[4].substr(31, 20), "Town" + std::string(15, ' ') + "D");
}

TEST(InputSummary, HruTable3Marks) {
  SetupScratchDirectory dir("sumhru3");
  prepare_state();
  // Takes the row by value, so the caller's temporary can be extended. Every mark has a column of
  // its own, and a blank argument asserts that the column is empty.
  auto marks = [](Row r, const char* urban, const char* irrig, const char* tiles,
                  const char* pothole, const char* pest, const char* biomix) {
    return std::string(r.put(34, 34, urban)
                           .put(40, 40, irrig)
                           .put(49, 49, tiles)
                           .put(58, 58, pothole)
                           .put(65, 65, pest)
                           .put(71, 76, biomix));
  };
  const Lines expected = {
      "", from_column_10("HRU Input Summary Table 3:"),
      from_column_10(" Sub   HRU   Area(ha) Urban Irrig DrainTiles Pothole Pstcide Biomix"),
      marks(hru_row("1", "1", "40.25"), "x", "x", "x", "x", "x", "0.20"),
      // HRU 2 drains into HRU 1's pothole: no mark of its own.
      marks(hru_row("1", "2", "9.75"), " ", " ", " ", " ", " ", "0.00"),
      marks(hru_row("2", "3", "1000.00"), "x", " ", " ", " ", " ", "0.00")};
  EXPECT_EQ(table(write_and_read("input.std"), "HRU Input Summary Table 3:"), expected);
}

TEST(InputSummary, HruGroundwaterTable) {
  SetupScratchDirectory dir("sumgw");
  prepare_state();
  const Lines got = table(write_and_read("input.std"), "HRU Input Summary Table 4 (Groundwater):");
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[2], from_column_10(" Sub   HRU   Area(ha) GWdelay(days), GWalpha(days)"
                                   " GWQmin(mm) GWrevap Revapmin(mm) Deepfr NO3(ppm)"
                                   " SolP(ppm)"));
  // Nitrate is not set by prepare_state(), hence 0.000 in columns 98 to 106. The other fields hold
  // distinct values, so two columns in the wrong order would be noticed.
  EXPECT_EQ(got[3], std::string(hru_row("1", "1", "40.25")
                                    .put(31, 44, "31.000")
                                    .put(45, 58, "0.048")
                                    .put(59, 69, "1000.000")
                                    .put(70, 77, "0.020")
                                    .put(78, 90, "750.000")
                                    .put(91, 97, "0.050")
                                    .put(98, 106, "0.000")
                                    .put(107, 116, "0.011")));
}

TEST(InputSummary, ChannelTableByRoutingMethod) {
  const std::string rule_start = "     |--------------Tributary--------------------|";
  const std::string caption_start = " Sub  Length(km) Slope Width(m) Cond(mm/hr)     N";
  const std::string main_caption = "Length(km) Slope Width(m) Depth(m) Cond(mm/hr)     N";
  // Columns up to 58 describe the tributary and those from 60 the main channel. The length 1.50 is
  // derived: 0.6 km for HRU 1 divided by its area fraction 0.4.
  auto reach_1 = [] {
    Row r;
    r.put(10, 13, "1").put(16, 25, "1.50").put(26, 31, "0.012").put(32, 40, "2.50");
    r.put(41, 52, "0.5000").put(54, 58, "0.014").put(60, 69, "8.75").put(70, 75, "0.004");
    r.put(76, 84, "12.50").put(85, 93, "1.25").put(94, 105, "2.0000").put(107, 111, "0.035");
    return r;
  };
  // Subbasin 2's first HRU has no area fraction: no tributary length.
  auto reach_2 = [] {
    Row r;
    r.put(10, 13, "2").put(16, 25, "0.00").put(26, 31, "0.000").put(32, 40, "0.00");
    r.put(41, 52, "0.0000").put(54, 58, "0.000").put(60, 69, "0.00").put(70, 75, "0.000");
    // The depth 3.00 is the only channel value set for reach 2. It shows that this table has a row
    // for each subbasin, even one whose reach no route command uses.
    r.put(76, 84, "0.00").put(85, 93, "3.00").put(94, 105, "0.0000").put(107, 111, "0.000");
    return r;
  };
  {
    // Each layout runs in its own block with a fresh directory and state, so neither the files nor
    // the routing method of one case reach the other.
    SetupScratchDirectory dir("sumchvs");
    prepare_state();
    const Lines expected = {
        "",
        from_column_10("Tributary/Main Channel Characteristics"),
        from_column_10(rule_start + "---------------------Main---------------------------|"),
        from_column_10(caption_start + " " + main_caption),
        reach_1(),
        reach_2()};
    const Lines got = table(write_and_read("input.std"), "Tributary/Main Channel Characteristics");
    EXPECT_EQ(got, expected);
    ASSERT_EQ(got.size(), 6u);
    // Without the extra column the row stops at column 111, so no blank MSK_K field may trail
    // behind it.
    EXPECT_EQ(got[4].size(), 111u);
  }
  {
    SetupScratchDirectory dir("sumchmsk");
    prepare_state();
    // Must follow prepare_state(), which sets the method back to 0. The extra column adds seven
    // characters, a blank and a field of six, which takes the row from 111 to 118.
    basin_channel_routing_method = 1;
    // K = 4 h x 0.75 + 8 h x 0.25.
    const Lines expected = {
        "",
        from_column_10("Tributary/Main Channel Characteristics"),
        from_column_10(rule_start + "---------------------Main---------------------------" +
                       "-------|"),
        from_column_10(caption_start + " " + main_caption + "  MSK_K"),
        reach_1().put(113, 118, "5.000"),
        reach_2().put(113, 118, "0.000")};
    const Lines got = table(write_and_read("input.std"), "Tributary/Main Channel Characteristics");
    EXPECT_EQ(got, expected);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[4].size(), 118u);
  }
}

TEST(InputSummary, ChannelDimensionsOnlyForRouteCommands) {
  SetupScratchDirectory dir("sumchandeg");
  prepare_state();
  // Two subbasins, one route command, through reach 1: one line, from column 1.
  cmd_icode(1) = command_code::route;
  // For a route command this entry is the reach number, which is also what the line in "chan.deg"
  // begins with. After it come depth, width and slope of the main channel, each with four
  // decimals.
  cmd_inum1(1) = 1;
  cmd_icode(2) = command_code::end_of_list;
  EXPECT_EQ(write_and_read("chan.deg"), (Lines{"   1      1.2500     12.5000      0.0040"}));
  // A route command through reach 2 only lists reach 2, by its number.
  SetupScratchDirectory through_2("sumchandeg3");
  // The state is carried on from the first part and only the reach number changes. Each part has a
  // new directory, so a file from an earlier part cannot be mistaken for the new one.
  cmd_inum1(1) = 2;
  const Lines got = write_and_read("chan.deg");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].substr(0, 4), "   2");
  SetupScratchDirectory again("sumchandeg2");
  // With the end marker as first command there is nothing to list, although num_route_cmds is
  // still set to 1 by prepare_state(). The expected file has no lines at all, not even a header.
  cmd_icode(1) = command_code::end_of_list;
  EXPECT_EQ(write_and_read("chan.deg"), Lines{});
}

TEST(InputSummary, StateThatNamesNoEntryIsAFault) {
  // Each case breaks one thing in an otherwise valid state. The numbers must stay outside the
  // sizes that the shared fixture allocates: if it ever had room for 8 HRUs, 5 subbasins or 6
  // reaches, the matching case would no longer describe a fault.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"plant beyond the plant database", [] { sched_plant_id(1, 1, 1) = 7; }},
      {"crop slot beyond the schedule", [] { hru_crop_index(3) = 3; }},
      {"rotation year 0", [] { hru_rotation_year(1) = 0; }},
      {"more HRUs than allocated", [] { num_hrus = 8; }},
      {"more subbasins than allocated", [] { num_subbasins = 5; }},
      {"first HRU 0 of a subbasin with HRUs", [] { sub_first_hru(2) = 0; }},
      {"route command through a reach beyond the reach tables",
       [] {
         cmd_icode(1) = command_code::route;
         cmd_inum1(1) = 6;
       }},
  };
  // The state is prepared anew for each case, before the change is applied, so that values broken
  // by the previous case are set again.
  for (const auto& [name, set] : cases) {
    SetupScratchDirectory dir("sumfault");
    prepare_state();
    set();
    // Both units are opened just as in a normal run, which leaves the changed state as the
    // difference between a case and a run that succeeds.
    input_std_file.open("input.std");
    chan_deg_file.open("chan.deg");
    // Exceptions derived from std::logic_error, such as std::out_of_range, are accepted too, but a
    // std::runtime_error is not. A failed case is reported under its name and the loop goes on.
    EXPECT_THROW(write_input_summary_tables(), std::logic_error) << name;
  }
}

TEST(InputSummary, SubbasinWithoutHrusHasNoMarks) {
  SetupScratchDirectory dir("sumnohru");
  prepare_state();
  // Both values are cleared together. A first HRU of 0 is valid only while the subbasin has no
  // HRUs; with HRUs present the same 0 must throw, as the fault test above demands.
  sub_num_hrus(2) = 0;
  sub_first_hru(2) = 0;
  const Lines got = table(write_and_read("input.std"), "Subbasin Input Summary:");
  ASSERT_EQ(got.size(), 5u);
  // Pond and wetland marks need a first HRU, so they are blank even though HRU 3 still has its
  // wetland fraction of 0.2. The elevation band mark in column 48 stays, because bands belong to
  // the subbasin itself.
  EXPECT_EQ(got[4], std::string(Row()
                                    .put(10, 13, "2")
                                    .put(14, 22, "-12.50")
                                    .put(23, 31, "1234.57")
                                    .put(32, 37, "0")
                                    .put(41, 41, " ")
                                    .put(48, 48, "x")
                                    .put(56, 56, " ")));
}
