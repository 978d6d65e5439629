// Headers of the output tables: the identification block, the column
// captions built from the output selections of "file.cio", and the
// column-position files "hru.dat", "sub.dat", "rch.dat" and "rsv.dat".
#pragma once

#include <cstdint>
#include <span>

#include "common/text_io.hpp"
#include "state/fixed_text.hpp"

namespace molv {

// Writes the headers of "output.hru", the per-subbasin HRU tables,
// "output.sub", "output.rch", "output.rsv", "output.wtr", "output.pst" (when
// pesticide_output_flag is not 0) and, for special-project code 1, of
// "output2.hru", "output2.rch" and "output2.rsv"; writes and closes the four
// column-position files. Calls init_output_column_names first. Every file
// must be open (open_output_files).
void write_output_headers();

// The six-line identification block that heads a table file: "1", the
// program identification with the date and time of the set-up, an empty
// line and the three 80-column lines of the run title.
void write_identification_block(TextOutput& out);

// The pesticide lines of the "output.pst" header for the pesticides in use,
// given by their database numbers in order of first use; `names` holds the
// database names by number (names[0] is pesticide 1). A line holds 125
// pesticides; further ones continue on new lines. A number outside the
// names gets a blank name.
void write_pesticide_table_header(TextOutput& out, std::span<const int32_t> db_ids,
                                  std::span<const FixedText<17>> names);

}  // namespace molv
