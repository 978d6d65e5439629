/*
 * Writes the header lines of the run's output tables and the small files that tell where each
 * selected variable stands in its table. The label and position tables in the model state are
 * filled first; then each main table gets the identification block, two empty lines and a caption
 * built from the selected codes or, for reservoirs and water bodies, from the whole label table.
 * Captions and position files take their codes from the same selection, which keeps them in step.
 * The pesticide header works from the spans it is given.
 */
#include "control/output_headers.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/file_units.hpp"
#include "control/output_column_labels.hpp"
#include "control/setup_output_files.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// The first `count` codes of a selection, each checked against its label
// table (the master control file reader lets no other code through).
std::span<const int32_t> selected_codes(const Array<int32_t, 1>& selection, int32_t count,
                                        int32_t label_count) {
  // A negative count gives an empty selection and one beyond the array is cut to its size. The
  // span refers to the state's own storage and must not outlive it.
  const int32_t n = std::clamp(count, 0, selection.extent(1));
  const std::span<const int32_t> codes(selection.data(), static_cast<std::size_t>(n));
  for (const int32_t c : codes) {
    // Checked before use because the callers index the label table with these codes, which count
    // from 1.
    if (c < 1 || c > label_count)
      throw std::logic_error("output selection holds code " + std::to_string(c) +
                             ", which has no column label");
  }
  return codes;
}

// The HRU tables, their per-subbasin versions and "hru.dat" share this selection, so they agree on
// the variables and their order.
std::span<const int32_t> selected_hru_codes() {
  return selected_codes(hru_out_cols, num_hru_out_cols, hru_label_count);
}
std::span<const int32_t> selected_sub_codes() {
  return selected_codes(sub_out_cols, num_sub_out_cols, sub_label_count);
}
std::span<const int32_t> selected_reach_codes() {
  return selected_codes(reach_out_cols, num_reach_out_cols, reach_label_count);
}

// A caption line: the layout's leading text, then the label of each code.
void write_caption(TextOutput& out, const Layout<Run<Text>>& layout,
                   const Array<FixedText<13>, 1>& labels, std::span<const int32_t> codes) {
  // The number of labels is known only at run time, so they are put one at a time and the line is
  // finished once after the last.
  FormattedWrite line(out, layout);
  for (const int32_t c : codes) line.put(labels(c));
  line.finish();
}

// A caption of every label of a table, in code order.
void write_full_caption(TextOutput& out, const Layout<Run<Text>>& layout,
                        const Array<FixedText<13>, 1>& labels) {
  FormattedWrite line(out, layout);
  // Runs to the size of the state table, not to a label count, so that table must be exactly as
  // long as its list of labels.
  for (int32_t c = 1; c <= labels.extent(1); ++c) line.put(labels(c));
  line.finish();
}

// Six lines of the block and two empty ones put the caption on the ninth line of the heading.
void write_table_heading(TextOutput& out) {
  write_identification_block(out);
  out.write_empty_line();
  out.write_empty_line();
}

// The repeat count 71 equals hru_label_count and the width 10 the label width; a label added to
// the list needs the count raised here too.
const Layout<Run<Text>> hru_caption_f("('LULC HRU      GIS  SUB  MGT  MON   AREAkm2',71A10)");

const auto& hru_caption() { return hru_caption_f; }

void write_hru_table_header(TextOutput& out) {
  write_table_heading(out);
  write_caption(out, hru_caption(), hru_out_col_names, selected_hru_codes());
}

const Layout<Run<Text>> reach_table_header_caption("(7X,'RCH      GIS   MON     AREAkm2',42A12)");

void write_reach_table_header(TextOutput& out) {
  write_table_heading(out);
  write_caption(out, reach_table_header_caption, reach_out_col_names, selected_reach_codes());
}

// The 41 matches rsv_label_count, because this caption prints every reservoir label.
const Layout<Run<Text>> reservoir_table_header_caption("(6X,'     RES  MON',41A12)");

void write_reservoir_table_header(TextOutput& out) {
  write_table_heading(out);
  write_full_caption(out, reservoir_table_header_caption, rsv_out_col_names);
}

// One line of a column-position file: label, first column and width of the
// variable's field in its table.
const Layout<Text, Int, Int> position_line("(A12,12X,I4,4X,I4)");

// By the layout the label takes columns 1-12, the position 25-28 and the width 33-36.
void write_position_line(TextOutput& out, const FixedText<13>& label, int32_t position,
                         int32_t width) {
  out.write(position_line, label, position, width);
}

void write_position_file(TextOutput& out, const Array<FixedText<13>, 1>& labels,
                         const Array<int32_t, 1>& positions, std::span<const int32_t> codes,
                         int32_t width) {
  // Place i of the line holds the value of the i-th selected code.
  int32_t place = 0;
  // The label is found by code, the position by place: with codes 3 and 28 selected, label 3 goes
  // with position 1 and label 28 with position 2.
  for (const int32_t c : codes) write_position_line(out, labels(c), positions(++place), width);
  out.close();
}

void write_pesticide_table(TextOutput& out) {
  write_identification_block(out);
  out.write_line("Pesticide loadings to main channel by HRU");
  out.write_empty_line();
  // Only the pesticides in use are passed on, while the names passed are the whole database, since
  // the numbers index into it.
  const int32_t n = std::clamp(num_pest_used, 0, pest_used_db_id.extent(1));
  write_pesticide_table_header(
      out, std::span<const int32_t>(pest_used_db_id.data(), static_cast<std::size_t>(n)),
      std::span<const FixedText<17>>(pest_db_names.data(), pest_db_names.size()));
}

}  // namespace

const Layout<Text, Times<6, Int>> program_line("(4X,A80,20X,I2,'/',I2,'/',I4,5X,I2,':',I2,':',I2)");
const Layout<Text> title_line("(4X,A80)");

void write_identification_block(TextOutput& out) {
  out.write_line("1");
  // The entries are taken out of order so that entry 1 lands in the four-column field after the
  // second slash; entry 4 is not printed.
  out.write(program_line, program_id_text, run_date_time(2), run_date_time(3), run_date_time(1),
            run_date_time(5), run_date_time(6), run_date_time(7));
  out.write_empty_line();
  const std::string_view title = run_title.view();
  // The parts start at characters 0, 80 and 160. substr throws when the start lies beyond the end
  // of the text, so the title must give at least 160 characters, blanks included.
  for (std::size_t part = 0; part < 3; ++part) out.write(title_line, title.substr(80 * part, 80));
}

// The three layouts share one grid: a number (13+3+1) and a name (16+1) each take 17 columns, and
// a caption (26+8) takes 34, the two columns of one pesticide. Hence 250 repeats here and 125 for
// the caption; change them together.
const Layout<Run<Int>> number_line("('Pesticide #',250(13X,I3,1X))");
const Layout<Run<Text>> name_line("('Pesticide name:      ',250(A16,1X))");
const Layout<Run<Text>> caption_line("('  HRU YEAR MON',7X,125(A26,8X))");

void write_pesticide_table_header(TextOutput& out, std::span<const int32_t> db_ids,
                                  std::span<const FixedText<17>> names) {
  // Static, so that the reference chosen below can refer to a lasting blank name.
  static const FixedText<17> no_name;

  // Each pesticide heads two columns, its soluble and its sorbed load.
  {
    FormattedWrite line(out, number_line);
    for (const int32_t id : db_ids) line.put(id).put(id);
    line.finish();
  }
  {
    FormattedWrite line(out, name_line);
    for (const int32_t id : db_ids) {
      // The lower bound matters for 0, which would pass the size test and then index the entry
      // before the first.
      const bool known = id >= 1 && static_cast<std::size_t>(id) <= names.size();
      const FixedText<17>& name = known ? names[static_cast<std::size_t>(id - 1)] : no_name;
      line.put(name).put(name);
    }
    line.finish();
  }
  {
    FormattedWrite line(out, caption_line);
    // One text of 26 characters covers both columns; "SORBED" starts 17 characters after
    // "SOLUBLE", the width of one column.
    for (std::size_t k = 0; k < db_ids.size(); ++k) line.put("SOLUBLE mg       SORBED mg");
    line.finish();
  }
}

// The 1X sets these labels 11 columns apart, against 10 in the main HRU caption.
const Layout<Run<Text>> subbasin_hru_caption("('HRU   SUB  MON ',71(A10,1X))");
const Layout<Run<Text>> sub_caption("(6X,' SUB      GIS  MON   AREAkm2',21A10)");
const Layout<Run<Text>> wtr_caption("('LULC HRU      GIS  SUB  MGT  MON   AREAkm2',40A10)");

void write_output_headers() {
  // Must come first: the captions and position files below read the tables it fills.
  init_output_column_names();

  write_hru_table_header(output_hru_file);
  for (int32_t n = 1; n <= subbasin_hru_table_count(); ++n) {
    write_caption(subbasin_hru_table_file(n), subbasin_hru_caption, hru_out_col_names,
                  selected_hru_codes());
  }
  if (special_project_code == 1) write_hru_table_header(output2_hru_file);
  // This call also closes "hru.dat", so nothing can be added to it afterwards.
  write_position_file(hru_dat_file, hru_out_col_names, hru_dat_col_pos, selected_hru_codes(), 10);

  write_table_heading(output_sub_file);
  write_caption(output_sub_file, sub_caption, sub_out_col_names, selected_sub_codes());
  write_position_file(sub_dat_file, sub_out_col_names, sub_dat_col_pos, selected_sub_codes(), 10);

  write_reach_table_header(output_rch_file);
  if (special_project_code == 1) write_reach_table_header(output2_rch_file);
  write_position_file(rch_dat_file, reach_out_col_names, rch_dat_col_pos, selected_reach_codes(),
                      12);

  write_reservoir_table_header(output_rsv_file);
  if (special_project_code == 1) write_reservoir_table_header(output2_rsv_file);
  // "rsv.dat" lists the reservoir variables from the inflow (code 2) to the
  // nitrite inflow (code 19); position entry k belongs to code k + 1.
  for (int32_t c = 2; c <= 19; ++c) {
    write_position_line(rsv_dat_file, rsv_out_col_names(c), rsv_dat_col_pos(c - 1), 12);
  }
  // Closed here because its lines are written one by one, not through write_position_file.
  rsv_dat_file.close();

  write_table_heading(output_wtr_file);
  write_full_caption(output_wtr_file, wtr_caption, wtr_out_col_names);

  if (pesticide_output_flag != 0) write_pesticide_table(output_pst_file);
}

}  // namespace molv
