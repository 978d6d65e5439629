/*
 * Checks the header lines of the output files, and the column tables behind them, character by
 * character. prepare_state fills the globals with a fixed title, clock and full column selection;
 * a test may then change them before write_headers_in_scratch opens, heads and closes the files.
 * The text is read back and compared with expected lines built from blanks and literal labels.
 * Changes to the selection or flags have to come between those two calls, because prepare_state
 * resets the selection and the headers are written from the globals as they stand.
 */
#include "control/output_headers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "control/output_column_labels.hpp"
#include "control/setup_output_files.hpp"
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

// The state after "file.cio" and the set-up clock, with every column
// selected (the selection "file.cio" gives when its lines are all 0).
void prepare_state() {
  molv::testing::ensure_state_allocated();
  run_initialisation_sequence();
  program_id_text = "MOLV  Sept '05 VERSION2005";
  // These entries appear in the headers padded with blanks, not zeros: " 3/17/2024" for the date
  // and " 9: 5:30" for the time. Entry 4 is not set here.
  run_date_time(1) = 2024;
  run_date_time(2) = 3;
  run_date_time(3) = 17;
  run_date_time(5) = 9;
  run_date_time(6) = 5;
  run_date_time(7) = 30;
  std::string title = "Brenlow Creek test run";
  // Each part of the title has to begin at a multiple of 80, because the headers print it as three
  // lines of 80 characters. The last part needs no padding here, yet its 75 trailing blanks are
  // expected in the output.
  title.resize(80, ' ');
  title += "second title line";
  title.resize(160, ' ');
  title += "third";
  run_title = title;
  for (int32_t c = 1; c <= 42; ++c) reach_out_cols(c) = c;
  for (int32_t c = 1; c <= 21; ++c) sub_out_cols(c) = c;
  for (int32_t c = 1; c <= 71; ++c) hru_out_cols(c) = c;
  num_reach_out_cols = 42;
  num_sub_out_cols = 21;
  num_hru_out_cols = 71;
}

// The six lines that open the headed tables. A title line is 4 blanks plus a full 80-character
// field, for example 22 characters of text and 58 blanks.
Lines identification_block() {
  return {"1",
          placed_line({{5, "MOLV  Sept '05 VERSION2005"}, {105, " 3/17/2024"}, {120, " 9: 5:30"}}),
          "",
          blanks(4) + "Brenlow Creek test run" + blanks(58),
          blanks(4) + "second title line" + blanks(63),
          blanks(4) + "third" + blanks(75)};
}

// Writes the headers into freshly opened files and closes them.
void write_headers_in_scratch() {
  open_output_files();
  // The files must be open before the headers are written, and closed before a test reads them
  // back, so that the text on disk is complete.
  write_output_headers();
  close_all_file_units();
}

// Needs a string of at least n characters; with a shorter one the subtraction wraps around and
// substr throws.
std::string last(const std::string& s, std::size_t n) { return s.substr(s.size() - n); }

}  // namespace

TEST(OutputColumnLabels, LabelsAndPositionsByCode) {
  molv::testing::ensure_state_allocated();
  init_output_column_names();
  init_output_column_names();  // a rerun fills the same values again
  struct Label {
    const Array<FixedText<13>, 1>* table;
    int32_t code;
    const char* text;  // all 13 characters
  };
  // Labels are compared over their full width of 13, including blanks at both ends, since the
  // headers cut them to 10 or 12 characters and a shifted label would lose its unit.
  const Label labels[] = {
      {&hru_out_col_names, 1, "  PRECIPmm   "},    {&hru_out_col_names, 22, "    WYLDmm   "},
      {&hru_out_col_names, 69, " WTAB CLIm   "},   {&hru_out_col_names, 71, "RCHG_Nmm     "},
      {&sub_out_col_names, 16, " LAT Q(mm)   "},   {&sub_out_col_names, 17, "LATNO3kg/h   "},
      {&sub_out_col_names, 21, " DOXQ mg/L   "},   {&reach_out_col_names, 2, " FLOW_OUTcms "},
      {&reach_out_col_names, 42, "  CMETAL#3kg "}, {&rsv_out_col_names, 30, "SECCHIDEPTHm "},
      {&rsv_out_col_names, 41, "PSTCNCBmg/m3 "},   {&wtr_out_col_names, 22, " WETVOLm^3   "},
      {&wtr_out_col_names, 40, " SOIL_ETmm   "},
  };
  for (const Label& l : labels) EXPECT_EQ((*l.table)(l.code).view(), l.text) << l.code;

  struct Position {
    const Array<int32_t, 1>* table;
    int32_t entry, expected;
  };
  // Positions mostly grow by the field width: for HRUs 43 + 65 x 10 = 693 at entry 66, for reaches
  // 530 - 518 = 12. HRU entries 67 and 68 and subbasin entry 19 come 11 after their predecessor
  // instead of 10. Entries without a column, such as reach 59 and reservoir 41, hold 0.
  const Position positions[] = {
      // By place in the line; "hru.dat" one column before the field, the
      // others at the field's first character.
      {&hru_dat_col_pos, 1, 43},   {&hru_dat_col_pos, 66, 693}, {&hru_dat_col_pos, 67, 704},
      {&hru_dat_col_pos, 68, 715}, {&hru_dat_col_pos, 69, 725}, {&hru_dat_col_pos, 71, 745},
      {&sub_dat_col_pos, 1, 35},   {&sub_dat_col_pos, 18, 205}, {&sub_dat_col_pos, 19, 216},
      {&sub_dat_col_pos, 21, 236}, {&rch_dat_col_pos, 41, 518}, {&rch_dat_col_pos, 42, 530},
      {&rch_dat_col_pos, 59, 0},   {&rsv_dat_col_pos, 1, 32},   {&rsv_dat_col_pos, 18, 236},
      {&rsv_dat_col_pos, 40, 500}, {&rsv_dat_col_pos, 41, 0},
  };
  for (const Position& p : positions) EXPECT_EQ((*p.table)(p.entry), p.expected) << p.entry;
}

TEST(OutputHeaders, EveryColumnWhenNothingIsSelected) {
  SetupScratchDirectory dir("hdrall");
  prepare_state();
  write_headers_in_scratch();

  const Lines hru = read_lines("output.hru");
  ASSERT_EQ(hru.size(), 9u);
  EXPECT_EQ(Lines(hru.begin(), hru.begin() + 6), identification_block());
  EXPECT_EQ(hru[6], "");
  EXPECT_EQ(hru[7], "");
  // The heading has 42 fixed characters and then 71 labels of 10, with no separator between them.
  // It is the ninth line, after the six identification lines and two empty ones.
  EXPECT_EQ(hru[8].size(), 42u + 71u * 10u);
  EXPECT_EQ(hru[8].substr(0, 52), "LULC HRU      GIS  SUB  MGT  MON   AREAkm2  PRECIPmm");
  EXPECT_EQ(last(hru[8], 20), " WTAB SOLmRCHG_Nmm  ");

  const Lines hru_dat = read_lines("hru.dat");
  ASSERT_EQ(hru_dat.size(), 71u);
  // A row of a ".dat" file is a 12-character label, 12 blanks, the position in 4 characters, 4
  // blanks and the field width in 4. The position therefore starts at index 24, which the shorter
  // checks below use.
  EXPECT_EQ(hru_dat[0], "  PRECIPmm  " + blanks(12) + "  43" + blanks(4) + "  10");
  EXPECT_EQ(hru_dat[69], " WTAB SOLm  " + blanks(12) + " 735" + blanks(4) + "  10");
  EXPECT_EQ(hru_dat[70], "RCHG_Nmm    " + blanks(12) + " 745" + blanks(4) + "  10");

  const Lines sub = read_lines("output.sub");
  ASSERT_EQ(sub.size(), 9u);
  EXPECT_EQ(sub[8].size(), 34u + 21u * 10u);
  EXPECT_EQ(sub[8].substr(0, 44), "       SUB      GIS  MON   AREAkm2  PRECIPmm");
  EXPECT_EQ(last(sub[8], 10), " DOXQ mg/L");
  const Lines sub_dat = read_lines("sub.dat");
  ASSERT_EQ(sub_dat.size(), 21u);
  EXPECT_EQ(sub_dat[17], "GWNO3kg/ha  " + blanks(12) + " 205" + blanks(4) + "  10");
  EXPECT_EQ(sub_dat[18].substr(24, 4), " 216");
  EXPECT_EQ(sub_dat[20].substr(24, 4), " 236");

  const Lines rch = read_lines("output.rch");
  ASSERT_EQ(rch.size(), 9u);
  EXPECT_EQ(rch[8].size(), 37u + 42u * 12u);
  EXPECT_EQ(rch[8].substr(0, 49), "       RCH      GIS   MON     AREAkm2  FLOW_INcms");
  const Lines rch_dat = read_lines("rch.dat");
  ASSERT_EQ(rch_dat.size(), 42u);
  EXPECT_EQ(rch_dat[40], "  CMETAL#2kg" + blanks(12) + " 518" + blanks(4) + "  12");
  EXPECT_EQ(rch_dat[41], "  CMETAL#3kg" + blanks(12) + " 530" + blanks(4) + "  12");

  const Lines rsv = read_lines("output.rsv");
  ASSERT_EQ(rsv.size(), 9u);
  EXPECT_EQ(rsv[8].size(), 19u + 41u * 12u);
  EXPECT_EQ(rsv[8].substr(0, 31), "           RES  MON    VOLUMEm3");
  EXPECT_EQ(last(rsv[8], 12), "PSTCNCBmg/m3");
  const Lines rsv_dat = read_lines("rsv.dat");
  // The table has 41 columns but "rsv.dat" describes 18. Its first position, 32, is the start of
  // the second field, 19 + 12 + 1, so the volume column is not listed.
  ASSERT_EQ(rsv_dat.size(), 18u);
  EXPECT_EQ(rsv_dat.front(), "  FLOW_INcms" + blanks(12) + "  32" + blanks(4) + "  12");
  EXPECT_EQ(rsv_dat.back(), "    NO2_INkg" + blanks(12) + " 236" + blanks(4) + "  12");

  const Lines wtr = read_lines("output.wtr");
  ASSERT_EQ(wtr.size(), 9u);
  EXPECT_EQ(wtr[8].size(), 42u + 40u * 10u);
  EXPECT_EQ(wtr[8].substr(0, 52), "LULC HRU      GIS  SUB  MGT  MON   AREAkm2  PNDPCPmm");
  EXPECT_EQ(last(wtr[8], 10), " SOIL_ETmm");

  // Per-subbasin tables: caption only, one blank after each label but the last.
  for (const char* f : {"oput00001.hru", "oput00002.hru", "oput00003.hru"}) {
    const Lines t = read_lines(f);
    ASSERT_EQ(t.size(), 1u) << f;
    // A start of 15 characters is followed by 71 labels of 10 with one blank between neighbours:
    // 15 + 71 x 11 - 1 = 795.
    EXPECT_EQ(t[0].size(), 15u + 71u * 11u - 1u) << f;
    EXPECT_EQ(t[0].substr(0, 37), "HRU   SUB  MON   PRECIPmm  SNOFALLmm ") << f;
    EXPECT_EQ(last(t[0], 11), " RCHG_Nmm  ") << f;
  }
  // Special-project code 0: the second-run files are not headed (nor opened).
  EXPECT_FALSE(file_exists("output2.hru"));
}

TEST(OutputHeaders, SelectedColumnsTakeThePositionsOfTheirPlaces) {
  SetupScratchDirectory dir("hdrsel");
  prepare_state();
  hru_out_cols(1) = 5;
  hru_out_cols(2) = 9;
  hru_out_cols(3) = 22;
  // The count ends the selection. Entries 4 to 71 still hold the codes from prepare_state and must
  // not show up in the headers.
  num_hru_out_cols = 3;
  // The order is deliberately not ascending: code 19 has to come first at position 35 and code 1
  // second at 45. Positions follow the place in the line, not the code.
  sub_out_cols(1) = 19;
  sub_out_cols(2) = 1;
  num_sub_out_cols = 2;
  reach_out_cols(1) = 2;
  num_reach_out_cols = 1;
  write_headers_in_scratch();

  // Each label is cut to 10 characters. In the subbasin heading below, "CHOLAmic/L" fills its
  // whole field and so touches "AREAkm2".
  EXPECT_EQ(read_lines("output.hru")[8],
            "LULC HRU      GIS  SUB  MGT  MON   AREAkm2     PETmm    PERCmm    WYLDmm");
  EXPECT_EQ(read_lines("hru.dat"),
            (Lines{"     PETmm  " + blanks(12) + "  43" + blanks(4) + "  10",
                   "    PERCmm  " + blanks(12) + "  53" + blanks(4) + "  10",
                   "    WYLDmm  " + blanks(12) + "  63" + blanks(4) + "  10"}));
  EXPECT_EQ(read_lines("oput00002.hru"),
            (Lines{"HRU   SUB  MON      PETmm     PERCmm     WYLDmm"}));
  EXPECT_EQ(read_lines("output.sub")[8], "       SUB      GIS  MON   AREAkm2CHOLAmic/L  PRECIPmm");
  EXPECT_EQ(read_lines("sub.dat"),
            (Lines{"CHOLAmic/L  " + blanks(12) + "  35" + blanks(4) + "  10",
                   "  PRECIPmm  " + blanks(12) + "  45" + blanks(4) + "  10"}));
  EXPECT_EQ(read_lines("output.rch")[8], "       RCH      GIS   MON     AREAkm2 FLOW_OUTcms");
  EXPECT_EQ(read_lines("rch.dat"),
            (Lines{" FLOW_OUTcms" + blanks(12) + "  38" + blanks(4) + "  12"}));
}

TEST(OutputHeaders, SecondRunTablesOfSpecialProjectOne) {
  SetupScratchDirectory dir("hdrsp1");
  prepare_state();
  // Must be set before the headers are written: with code 1 the second-run files are opened and
  // receive the same headers as the first.
  special_project_code = 1;
  write_headers_in_scratch();
  EXPECT_EQ(read_lines("output2.hru"), read_lines("output.hru"));
  EXPECT_EQ(read_lines("output2.rch"), read_lines("output.rch"));
  EXPECT_EQ(read_lines("output2.rsv"), read_lines("output.rsv"));
  // Two empty results would also compare equal, so the length is checked as well.
  EXPECT_EQ(read_lines("output2.hru").size(), 9u);
}

TEST(OutputHeaders, PesticideTable) {
  struct Case {
    const char* what;
    int32_t flag, in_use;
    Lines expected_after_block;
  };
  const std::string caption = "SOLUBLE mg       SORBED mg";
  // A pesticide takes two columns, soluble and sorbed, so its number and name appear twice. Names
  // are cut to 16 characters with a blank between columns, which turns "Glyphosate isopropylamine"
  // into "Glyphosate isopr". With none in use, only the row labels remain, including the blanks
  // after "Pesticide name:".
  const Case cases[] = {
      {"no pesticide output", 0, 2, {}},
      {"no pesticide in use",
       1,
       0,
       {"Pesticide loadings to main channel by HRU", "", "Pesticide #",
        "Pesticide name:      ", "  HRU YEAR MON"}},
      {"two pesticides in use",
       1,
       2,
       {"Pesticide loadings to main channel by HRU", "",
        "Pesticide #" + blanks(13) + "  3 " + blanks(13) + "  3 " + blanks(13) + "  1 " +
            blanks(13) + "  1",
        "Pesticide name:      Glyphosate isopr Glyphosate isopr Atrazine         Atrazine        ",
        "  HRU YEAR MON" + blanks(7) + caption + blanks(8) + caption}},
  };
  for (const Case& c : cases) {
    SetupScratchDirectory dir("hdrpst");
    prepare_state();
    pesticide_output_flag = c.flag;
    pest_db_names(1) = "Atrazine";
    pest_db_names(3) = "Glyphosate isopropylamine";
    // The order of use differs from the database order, so the table has to show number 3 before
    // number 1 and look up each name by its database number.
    pest_used_db_id(1) = 3;
    pest_used_db_id(2) = 1;
    num_pest_used = c.in_use;
    write_headers_in_scratch();
    const Lines pst = read_lines("output.pst");
    if (c.flag == 0) {
      EXPECT_TRUE(pst.empty()) << c.what;
      continue;
    }
    // An ASSERT is needed here, because the iterator arithmetic below would run past the end of a
    // file with fewer than 6 lines.
    ASSERT_EQ(pst.size(), 6u + c.expected_after_block.size()) << c.what;
    EXPECT_EQ(Lines(pst.begin(), pst.begin() + 6), identification_block()) << c.what;
    EXPECT_EQ(Lines(pst.begin() + 6, pst.end()), c.expected_after_block) << c.what;
  }
}

TEST(OutputHeaders, PesticideLinesContinueAfter125Pesticides) {
  SetupScratchDirectory dir("hdrpst126");
  std::vector<FixedText<17>> names;
  std::vector<int32_t> ids;
  // Number k belongs to name "P" + k, so a wrong lookup or a lost column shows in the text.
  for (int32_t k = 1; k <= 126; ++k) {
    names.emplace_back("P" + std::to_string(k));
    ids.push_back(k);
  }
  // One line holds 250 columns, enough for 125 pesticides, so these two counts lie on either side
  // of the break. The second pass reuses "pst.txt" and expects exactly 6 lines, so opening it has
  // to replace the earlier contents.
  for (const std::size_t count : {std::size_t{125}, std::size_t{126}}) {
    TextOutput out;
    out.open("pst.txt");
    write_pesticide_table_header(out, std::span<const int32_t>(ids.data(), count), names);
    out.close();
    const Lines l = read_lines("pst.txt");
    if (count == 125) {
      // A full line and no continuation.
      ASSERT_EQ(l.size(), 3u);
      EXPECT_EQ(l[0].size(), 11u + 250u * 17u - 1u);
      EXPECT_EQ(last(l[0], 3), "125");
      // A pair of captions takes 26 characters plus a gap of 8, together the 34 of two
      // 17-character columns. The gap after the last pair is left out, hence the 8 subtracted.
      EXPECT_EQ(l[2].size(), 21u + 125u * 34u - 8u);
      continue;
    }
    // Each of the three rows now breaks into a full line and a continuation, which makes 6 lines.
    // A continuation starts at the left edge without repeating the row label, so pesticide 126
    // stands alone on the second, fourth and sixth lines.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0].size(), 11u + 250u * 17u - 1u);
    EXPECT_EQ(l[1], blanks(13) + "126 " + blanks(13) + "126");
    EXPECT_EQ(l[2].substr(0, 21 + 17), "Pesticide name:      P1               ");
    EXPECT_EQ(l[3], "P126             P126            ");
    EXPECT_EQ(l[5], "SOLUBLE mg       SORBED mg");
  }
}
