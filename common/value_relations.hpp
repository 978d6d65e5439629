// Values of one input file (or of one record, or of a record and the
// database record it names) that must agree with each other, and the one
// check that holds each pair to its relation.
//
// Every reader whose file holds such pairs keeps them in one table beside
// its range table (a ValueRelation per pair: what the relation is, the two
// fields with their lines and the comparison) and checks the pairs it has
// read through check_relation, after each value has passed its own range.
// A pair that does not agree ends the run before the first day (or, for a
// day-by-day file, on the day it is read) with an InputError naming the
// file, the line and the value of the first field, and the second field
// with its place, its value and its line. A pair to which the model gives a
// meaning of its own (tiles below the soil profile drain nothing) is not
// refused: its relation says what the model does instead, and the readers
// report it on the console and in "input.std" in the same words
// (warn_unless_agreed, input/input_warning.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/value_range.hpp"

namespace molv {

// How the first value of a pair must stand to the second.
enum class Agreement {
  at_most,   // first <= second
  below,     // first < second
  at_least,  // first >= second
  above,     // first > second
  // first > 1 wherever second < 1 (a decline from 1 to the second value
  // that begins at 1 and ends at the first)
  above_one_where_second_below_one,
  // first <= 1 unless second > 1 (a value above 1 means something only
  // where the value it refines is above 1 as well)
  at_most_one_unless_second_above_one,
  // first > 0 wherever second is 1 (a flag that sets the first to work)
  positive_where_second_is_one,
  // first + second <= 1 (two shares of one whole)
  sum_at_most_one,
  // 16 x first < second (a channel of side slopes of 1 in 8 on each side,
  // first deep, that leaves a bottom within a top width of second)
  sixteen_times_below,
  // first > second wherever both are above 0 (a value of 0 or less of
  // either takes a default from the other: the upper of two levels)
  above_where_both_positive,
  // first <= second wherever second is above 0 (0 or less: no limit)
  at_most_where_second_positive,
  // first + second <= bound, or >= bound (a change added to the value it
  // changes, held to the bounds of that value)
  sum_at_most_bound,
  sum_at_least_bound,
  // first = 0 unless second is above bound (a value for a process that
  // runs only where the second is above its threshold)
  zero_unless_second_above_bound,
  // first > second x bound (a width above what the sides of a depth take)
  above_second_times_bound,
};

// One pair of values that must agree: the fields as they stand in their
// readers' range tables (line 0: a field of a record repeated over lines,
// whose lines the check is given).
struct ValueRelation {
  // The relation, as the reader's overview lists it ("the nitrate in the
  // solids at most their total nitrogen").
  const char* description;
  FieldRange first;
  FieldRange second;
  Agreement agreement;
  // The words between the two fields in a message: "must be at most".
  const char* requirement;
  // The file that holds the second field, when it is not the first's
  // ("" : the same file; a database named by a record: its kind).
  const char* second_file_kind = "";
  // Where the model gives a pair that does not agree a meaning of its own:
  // what it then does ("no soil layer holds the tiles, which drain
  // nothing"); such a pair is warned, not refused. "": refused.
  const char* instead = "";
  // The bound of the agreements that have one (sum_at_most_bound and the
  // others after it), where the check is not given its own.
  float bound = 0.0f;
};

// Where the two values of a pair were read: the lines (0: the tables'
// lines; below 0: a value that no line gives, such as that of a file not
// named), the item of a field repeated along its line, and the file of the
// second value when it is another than the first's.
struct RelationPlace {
  int32_t first_line = 0;
  int32_t second_line = 0;
  int32_t first_item = 1;
  int32_t second_item = 1;
  std::string_view second_file = {};
  // The values as the file writes them, where the pair compared is the one
  // the model keeps (an impervious fraction of 1.2 kept as 0.99): the
  // message quotes what the file holds.
  std::optional<float> first_written = {};
  std::optional<float> second_written = {};
  // The bound of the agreement where it is not the relation's own (one
  // that varies with the month and the latitude), and what it is, as the
  // message ends with it ("" : nothing).
  std::optional<float> bound = {};
  std::string_view bound_text = {};
};

// The line, the value and the words of a message about a pair that does not
// agree: the first field's line and value, then what the relation asks and
// the second field with its value, its line and its file.
struct RelationMessage {
  int32_t line = 0;
  std::string value;
  std::string detail;
};
RelationMessage relation_message(std::string_view file, const ValueRelation& relation, float first,
                                 float second, const RelationPlace& place = {});

// The shortest text that reads back as the value ("0.95"), for a message.
std::string real_value_text(float value);

// True when the pair agrees (a NaN agrees with nothing); the agreements of
// a bound take the relation's, or the one given.
bool values_agree(Agreement agreement, float first, float second);
bool values_agree(const ValueRelation& relation, float first, float second,
                  std::optional<float> bound = {});

// Ends the run (InputError) when `first` and `second` do not agree as the
// relation asks (a warned relation as well: its reader calls
// warn_unless_agreed instead).
void check_relation(std::string_view file, const ValueRelation& relation, float first, float second,
                    const RelationPlace& place = {});

// The relations of one kind of input file, for the maintainer's overview and
// the tests that go through every relation of every file.
struct FileRelations {
  const char* kind;  // the kind of file ("urban database")
  std::span<const ValueRelation> relations;
};

}  // namespace molv
