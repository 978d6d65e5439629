// Every kind of input file whose values the readers hold to ranges, with its
// range table: the one list that the input reference (docs/input-reference.md)
// is written from and that the range tests go through on the example
// watershed. A file of several kinds of line with a table each (a database
// record of several lines) has an entry per kind of line.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// What a line or a run of lines of a kind holds, beside its table: a line
// with no field (a title, a label, a line not read), or what holds for the
// fields of a line (read only under a setting).
struct LineNote {
  int32_t first;  // the lines first-last, from 1 (last 0: the first alone)
  int32_t last;
  const char* text;
};

struct InputFileKind {
  // The kind's name in a test's parameter line ("GroundwaterFile").
  const char* name;
  // The heading of the kind in the input reference.
  const char* title;
  // The example's file of the kind: in the configuration folder `variant`
  // of examples/ ("" for the example itself); "" when no configuration holds
  // one.
  const char* variant;
  const char* file;
  std::span<const FieldRange> (*ranges)();
  // A file of several kinds of record line (management operations,
  // practice records): `ranges` holds the fields every line holds, and each
  // kind of line its own table beyond them.
  std::span<const FileRanges> (*line_kinds)() = nullptr;
  // What the reference says of the kind under its heading ("" for nothing).
  const char* note = "";
  // What a field of line 0 in the table stands for, as the reference names
  // it.
  const char* repeated_line = "each record line";
  // What a field of line -1 of a table stands for, as the reference names
  // it: the line that follows a record line of some kinds (a command's
  // file-name line); "" for a kind whose records have no such line.
  const char* following_line = "";
  // For a table whose free-form fields take their places in the order of
  // the table from a place the reader is given (the loads of a record row,
  // after its date values): what the places count from; the k-th field is
  // then "value k" followed by this text.
  const char* places_counted = "";
  // The range tests edit the example's file of the kind (the entries they
  // cannot edit that way have tests of their own).
  bool edited_by_range_tests = false;
  // The fields of a record that repeats over lines are edited on
  // `record_line` of the example's file, when given.
  int record_line = 0;
  // Fields whose ends no single edit can run (a value that must agree with
  // them has to change too; their reader's unit tests or the cases of the
  // physical bounds show them): the ends of their class are run on the next
  // field of the class.
  std::vector<int> ends_shown_elsewhere_lines{};
  // A file whose records repeat within it: for each field of its table, the
  // line of the example that holds it (0: the field's own line of the table,
  // or a field with cases of its own).
  std::vector<int> (*field_lines)() = nullptr;
  // Lines whose values are used only beside a value of another line (the
  // wet days of a month whose probabilities give no chain): their cases,
  // refused and run, are in the table of the weather files.
  std::vector<int> lines_used_beside_others{};
  // A file of blocks of lines that repeat (a forecast region's block): the
  // line of the example's first block where it begins, so that the
  // reference names a field's line within its block from `field_lines`
  // ("line 2 of each block"). 0: none.
  int first_block_line = 0;
  // The pairs of values of the kind that must agree (its reader's list).
  std::span<const ValueRelation> (*relations)() = nullptr;
  // The records and files that numbers of the kind name, each checked
  // against what the input set holds: one sentence each.
  std::span<const char* const> references{};
  // The lines without a field of the table (titles, labels, lines not
  // read) and the lines read only under a setting.
  std::span<const LineNote> line_notes{};
  // Which lines may be missing from the end of the file and what their
  // fields then take ("" when every line must be there).
  const char* missing_lines = "";
  // A file of records that repeat to its end: the line on which the records
  // begin (the lines from it on are described by the table's fields of
  // line 0); 0: none.
  int records_from_line = 0;
  // The further files of the kind in examples/ (paths from examples/),
  // beside `variant`/`file`.
  std::span<const char* const> other_examples{};
};

// Every kind, in the order of the input reference.
std::span<const InputFileKind> input_file_kinds();

// The example's files of the kind, as paths from examples/: its file in the
// configuration folder `variant` when that folder holds one, else the
// example's own (which the configuration is laid over), then the further
// files; empty for a kind no configuration holds.
std::vector<std::string> example_paths(const InputFileKind& kind);

}  // namespace molv
