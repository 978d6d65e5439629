// Every kind of input file whose values the readers hold to ranges, with its
// range table: the one list that the input reference (docs/input-reference.md)
// is written from and that the range tests go through on the example
// watershed. A file of several kinds of line with a table each (a database
// record of several lines) has an entry per kind of line.
#pragma once

#include <span>
#include <vector>

#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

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
};

// Every kind, in the order of the input reference.
std::span<const InputFileKind> input_file_kinds();

}  // namespace molv
