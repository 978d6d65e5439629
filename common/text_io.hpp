// The one text I/O library of the model: every fixed-format read and write
// of the program goes through it; nothing else parses or formats numbers.
//
// Reading ("basins.bsn" is only an example name):
//   TextInput in;
//   in.open(basin_file_name.trimmed());  // blank: false; missing: InputError
//   in.skip_lines(1);                    // title line
//   in.read_list(sub_km);                // first value of the next line
//   in.read_list(std::span(&vals(1), 10));  // ten values, over several lines
//   if (in.try_read_list(flag) != ReadStatus::ok) { /* optional line */ }
//   static const Format layout("(5F8.3)");
//   in.read_fixed(layout, a, b, c, d, e);
//
// Writing:
//   TextOutput out;
//   out.open("output.rch");                  // created or truncated
//   static const Format line("(\"REACH \",I4,1X,I8,1X,I5,20E12.4)");
//   out.write(line, j, gis, mon, area, std::span(values, n));
//   out.write_line("text as it is");
//   out.write_list("simulation ", run);      // free format
//   std::string f = format_text(Format("(\"oput\",I5.5,\".hru\")"), 123);
//
// Unformatted records:
//   UnformattedOutput bin;
//   bin.open("outputb.rch");
//   bin.write_record(j, gis, day, area, std::span<const float>(values, n));
//
// Errors: unusable input raises InputError (common/input_error.hpp);
// the main program prints its message (file, line, value) and exits non-zero.
#pragma once

#include "common/input_error.hpp"
#include "common/text_format.hpp"
#include "common/text_input.hpp"
#include "common/text_output.hpp"
#include "common/unformatted_output.hpp"
