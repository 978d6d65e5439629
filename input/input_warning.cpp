/*
 * Composes warning lines and sends them to input.std and, while input_warnings_on_console is true,
 * to the console as well. Value relations come through here too: a disagreeing pair goes to
 * check_relation when the model has no fallback for it, and otherwise becomes a warning that
 * states the fallback.
 */
#include "input/input_warning.hpp"

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "common/text_output.hpp"

namespace molv {

bool input_warnings_on_console = true;

std::string compose_input_warning(std::string_view file, int32_t line, std::string_view value,
                                  std::string_view detail) {
  return compose_input_message(" Warning: file", file, line, value, detail);
}

void write_input_warning(std::string_view file, int32_t line, std::string_view value,
                         std::string_view detail) {
  if (!input_std_file.is_open()) return;
  input_std_file.write_line(compose_input_warning(file, line, value, detail));
}

void report_input_warning(std::string_view file, int32_t line, std::string_view value,
                          std::string_view detail) {
  // The console line is written even when input.std is not open.
  if (input_warnings_on_console)
    console_output().write_line(compose_input_warning(file, line, value, detail));
  write_input_warning(file, line, value, detail);
}

bool warn_unless_agreed(std::string_view file, const ValueRelation& relation, float first,
                        float second, const RelationPlace& place, std::string_view object) {
  if (values_agree(relation, first, second, place.bound)) return true;
  const RelationMessage m = relation_message(file, relation, first, second, place);
  std::string detail;
  // With object "HRU 2" the detail reads "HRU 2: ", the relation's message, ": " and then the
  // fallback.
  if (!object.empty()) {
    detail = object;
    detail += ": ";
  }
  detail += m.detail;
  detail += ": ";
  detail += relation.instead;
  report_input_warning(file, m.line, m.value, detail);
  return false;
}

void check_or_warn_relation(std::string_view file, const ValueRelation& relation, float first,
                            float second, const RelationPlace& place) {
  // An empty string marks a relation without fallback; the pointer is dereferenced, so it must not
  // be null.
  if (*relation.instead == '\0')
    check_relation(file, relation, first, second, place);
  else
    warn_unless_agreed(file, relation, first, second, place);
}

}  // namespace molv
