/*
 * Checks a pair of input values against the rule that ties them together and raises an input error
 * when they break it. check_relation asks values_agree, whose overload taking a ValueRelation
 * settles the rules that need a bound and hands the rest to the plain one. The message is built by
 * relation_message only after a failure, and it may show the values as written in place of those
 * compared.
 */
#include "common/value_relations.hpp"

#include <string>

#include "common/input_error.hpp"
#include "common/text_format.hpp"

namespace molv {

namespace {

constexpr float share_sum_slack = 0.0001f;

// A value as its message gives it: a whole number for a field read as an
// integer, else the shortest text that reads back as the value.
std::string value_text(const FieldRange& field, float v) {
  // Without the cast, std::to_string would give a float six decimals: 12 would read "12.000000"
  // instead of "12".
  if (field.range.whole) return std::to_string(static_cast<int64_t>(v));
  return real_value_text(v);
}

// "the total nitrogen in the solids, mg/kg (columns 37-44)"
std::string field_text(const FieldRange& field, int32_t item) {
  std::string text = field.what;
  const std::string place = field_place_text(field, item);
  if (!place.empty()) text += " (" + place + ")";
  return text;
}

}  // namespace

std::string real_value_text(float value) {
  char buf[40];
  const int32_t n = format_real_shortest(buf, value);
  return std::string(buf, static_cast<std::size_t>(n));
}

bool values_agree(Agreement agreement, float first, float second) {
  switch (agreement) {
    case Agreement::at_most:
      return first <= second;
    case Agreement::below:
      return first < second;
    case Agreement::at_least:
      return first >= second;
    case Agreement::above:
      return first > second;
    case Agreement::above_one_where_second_below_one:
      // The conditional rules have this form: the condition does not apply, or the comparison
      // holds. With second at 1 or more, any first agrees; with second at 0.8, first must be above
      // 1.
      return !(second < 1.0f) || first > 1.0f;
    case Agreement::at_most_one_unless_second_above_one:
      return second > 1.0f || first <= 1.0f;
    case Agreement::positive_where_second_is_one:
      return second != 1.0f || first > 0.0f;
    case Agreement::sum_at_most_one:
      // The slack allows for the rounding of 4-byte reals of shares written
      // with three decimals (0.46 + 0.54).
      return first + second <= 1.0f + share_sum_slack;
    case Agreement::sixteen_times_below:
      // Strict: a first value of 2 needs a second above 32, and 32 itself is refused.
      return 16.0f * first < second;
    case Agreement::above_where_both_positive:
      // A zero or negative value on either side lifts the rule, so the pair 0 and 5 agrees while 3
      // and 5 does not.
      return !(first > 0.0f && second > 0.0f) || first > second;
    case Agreement::at_most_where_second_positive:
      return !(second > 0.0f) || first <= second;
    // These four give false here whatever the values, so they must be checked through the overload
    // that takes the relation.
    case Agreement::sum_at_most_bound:
    case Agreement::sum_at_least_bound:
    case Agreement::zero_unless_second_above_bound:
    case Agreement::above_second_times_bound:
      return false;  // their bound is the relation's
  }
  return false;
}

bool values_agree(const ValueRelation& relation, float first, float second,
                  std::optional<float> bound) {
  // A bound handed in for this check wins over the relation's own, even when it is 0.
  const float b = bound.value_or(relation.bound);
  switch (relation.agreement) {
    case Agreement::sum_at_most_bound:
      return first + second <= b;
    case Agreement::sum_at_least_bound:
      return first + second >= b;
    case Agreement::zero_unless_second_above_bound:
      // With a bound of 5, a second value of 5 allows only a first value of exactly 0; a second
      // value of 6 allows any.
      return first == 0.0f || second > b;
    case Agreement::above_second_times_bound:
      // With a second value of 4 and a bound of 0.5, first must exceed 2; 2 itself is refused.
      return first > second * b;
    default:
      return values_agree(relation.agreement, first, second);
  }
}

RelationMessage relation_message(std::string_view file, const ValueRelation& relation, float first,
                                 float second, const RelationPlace& place) {
  const int32_t first_line = place.first_line > 0 ? place.first_line : relation.first.line;
  // A line below 0: the second value stands on no line (none was read).
  const int32_t second_line = place.second_line != 0 ? place.second_line : relation.second.line;
  // Only the message uses the written values; the comparison in check_relation has already been
  // made with `first` and `second`.
  const float first_shown = place.first_written.value_or(first);
  const float second_shown = place.second_written.value_or(second);
  std::string detail = field_text(relation.first, place.first_item);
  detail += " ";
  detail += relation.requirement;
  detail += " ";
  detail += field_text(relation.second, place.second_item);
  detail += ": ";
  detail += value_text(relation.second, second_shown);
  if (second_line > 0) detail += " on line " + std::to_string(second_line);
  // The second file is named only when it differs from the one the error is raised for.
  if (!place.second_file.empty() && place.second_file != file) {
    detail += " of \"";
    detail += place.second_file;
    detail += "\"";
  }
  if (!place.bound_text.empty()) {
    detail += " (";
    detail += place.bound_text;
    detail += ")";
  }
  // The first value travels in its own field, as the value the error is about, so `detail` quotes
  // only the second.
  return {first_line, value_text(relation.first, first_shown), detail};
}

void check_relation(std::string_view file, const ValueRelation& relation, float first, float second,
                    const RelationPlace& place) {
  // The bound must be passed on here, or a relation whose bound is set per check would be judged
  // by the one in its table.
  if (values_agree(relation, first, second, place.bound)) return;
  const RelationMessage m = relation_message(file, relation, first, second, place);
  raise_input_error(file, m.line, m.value, m.detail);
}

}  // namespace molv
