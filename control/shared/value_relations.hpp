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
// with its place, its value and its line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "control/shared/value_range.hpp"

namespace molv {

// How the first value of a pair must stand to the second.
enum class Agreement {
  at_most,  // first <= second
  below,    // first < second
  // first > 1 wherever second < 1 (a decline from 1 to the second value
  // that begins at 1 and ends at the first)
  above_one_where_second_below_one,
  // first <= 1 unless second > 1 (a value above 1 means something only
  // where the value it refines is above 1 as well)
  at_most_one_unless_second_above_one,
  // first > 0 wherever second is 1 (a flag that sets the first to work)
  positive_where_second_is_one,
  // first > second wherever both are above 0 (a value of 0 or less of
  // either takes a default from the other: the upper of two levels)
  above_where_both_positive,
  // first <= second wherever second is above 0 (0 or less: no limit)
  at_most_where_second_positive,
  // first + second <= 1 (two shares of one whole)
  sum_at_most_one,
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
  // What the model does with a pair that does not agree, where the model
  // gives such a pair a meaning of its own ("" : none, and the pair is
  // refused). Such a pair is taken as the model takes it, with a warning on
  // the console and in "input.std" that ends with these words.
  const char* instead = "";
  // The bound of a sum (sum_at_most_bound, sum_at_least_bound).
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
  // The bound of a sum where it is not the relation's own (a bound that
  // varies with the month and the latitude).
  std::optional<float> bound = {};
  // What that bound is, as the message ends with it ("" : nothing).
  std::string_view bound_text = {};
};

// The shortest text that reads back as the value ("0.95"), for a message.
std::string real_value_text(float value);

// True when the pair agrees (a NaN agrees with nothing).
bool values_agree(Agreement agreement, float first, float second);
bool values_agree(const ValueRelation& relation, float first, float second,
                  std::optional<float> bound = {});

// The message of a pair that does not agree: the first field with its
// place, the requirement, the second field with its place, value, line and
// file; and the line of the first value and its text as the message gives
// them.
struct RelationMessage {
  int32_t line = 0;
  std::string value;
  std::string detail;
};
RelationMessage relation_message(std::string_view file, const ValueRelation& relation, float first,
                                 float second, const RelationPlace& place = {});

// Ends the run (InputError) when `first` and `second` do not agree as the
// relation asks (a relation the model gives a meaning to is warned by the
// readers instead: check_or_warn_relation, input/input_warning.hpp).
void check_relation(std::string_view file, const ValueRelation& relation, float first, float second,
                    const RelationPlace& place = {});

// The relations of one kind of input file, for the maintainer's overview and
// the tests that go through every relation of every file.
struct FileRelations {
  const char* kind;  // the kind of file ("urban database")
  std::span<const ValueRelation> relations;
};

}  // namespace molv
