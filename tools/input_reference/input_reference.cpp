#include "tools/input_reference/input_reference.hpp"

#include <span>
#include <string_view>
#include <vector>

#include "tools/input_reference/input_file_kinds.hpp"

namespace molv {

namespace {

// A table cell: a bar would end the cell.
std::string cell(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

// `order`: the field's place in its table, from 1.
std::string line_text(const FieldRange& f, const InputFileKind& kind, std::size_t order) {
  if (f.line > 0) return std::to_string(f.line);
  if (f.line < 0 && *kind.following_line != '\0') return kind.following_line;
  if (kind.first_block_line > 0 && kind.field_lines != nullptr) {
    const std::vector<int> lines = kind.field_lines();
    if (order <= lines.size() && lines[order - 1] >= kind.first_block_line)
      return "line " + std::to_string(lines[order - 1] - kind.first_block_line + 1) + " of " +
             kind.repeated_line;
  }
  return kind.repeated_line;
}

// `order`: the field's place in its table, from 1.
std::string place_text(const FieldRange& f, const InputFileKind& kind, std::size_t order) {
  if (*kind.places_counted != '\0')
    return "value " + std::to_string(order) + " " + kind.places_counted;
  if (f.column > 0) {
    const int32_t last = f.column + f.width - 1;
    if (last <= f.column) return "column " + std::to_string(f.column);
    return "columns " + std::to_string(f.column) + "-" + std::to_string(last);
  }
  return "value " + std::to_string(f.position > 0 ? f.position : 1);
}

// A parenthesis of a field's description that gives values a meaning of
// their own: a default ("0 or less: 1000", "default 0.03"), a band the
// value is kept within, a value not used.
bool gives_a_meaning(std::string_view inside) {
  return inside.find(':') != std::string_view::npos || inside.starts_with("kept ") ||
         inside.starts_with("held ") || inside.starts_with("not used") ||
         inside.starts_with("default ");
}

std::string anchor(std::string_view title) {
  std::string out;
  for (const char c : title) {
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
      out += c;
    } else if (c == ' ') {
      out += '-';
    }
  }
  return out;
}

void write_table(std::string& out, const InputFileKind& kind, std::span<const FieldRange> fields) {
  out += "| Line | Place | What it is | Range | Values given a meaning |\n";
  out += "|---|---|---|---|---|\n";
  std::string quantity;
  std::string meanings;
  std::size_t order = 0;
  for (const FieldRange& f : fields) {
    split_meanings(f.what, quantity, meanings);
    ++order;
    out += "| " + cell(line_text(f, kind, order)) + " | " + place_text(f, kind, order) + " | " +
           cell(quantity) + " | " + cell(f.range.allowed) + " | " + cell(meanings) + " |\n";
  }
}

constexpr const char* introduction =
    "# Input reference\n"
    "\n"
    "This document is the layout of every kind of input file that molv reads: each line\n"
    "and each field on it, a number, a code or a text, with its line, its place on the\n"
    "line, what it is, the values it may take (for a code, what each code selects), and the\n"
    "values the model gives a meaning of its own (a default taken for 0 or less, a band the\n"
    "value is kept within, a value that stands for \"none\" or \"absent\"). A value outside\n"
    "its range ends the run before the first day (a day-by-day record: on its day) with\n"
    "status 1 and a message naming the file, the line, the field's place, the value and the\n"
    "range allowed; a field whose range reads \"any value\" is taken at every value.\n"
    "Under each kind come the pairs of its values that must agree and the records and files\n"
    "its numbers name, which must be there, the lines without a field (titles, labels) and\n"
    "those read only under a setting, and which lines may be missing; the other checks\n"
    "(values derived from several files, schedules that cannot run) are described in\n"
    "[Input checks](input-checks.md).\n"
    "\n"
    "It is written from the range tables of the readers by `scripts/write-input-reference`;\n"
    "do not edit it by hand: the test `InputReference.DocumentIsWhatTheRangeTablesGive`\n"
    "fails when it differs from what the tables give.\n"
    "\n"
    "How to read the tables:\n"
    "\n"
    "- Line: the line of the file, from 1; a field of a record that repeats over lines (a\n"
    "  command, a database record, a day of a gauge record) names the lines it lies on.\n"
    "- Place: \"columns a-b\" for a field of a fixed layout (a field repeated along its line,\n"
    "  such as the layers of a soil or the months of the weather statistics, gives the\n"
    "  columns of its first value; each next value takes as many columns after it);\n"
    "  \"value n\" for the n-th value of a free-form line (values separated by blanks, tabs\n"
    "  or commas).\n"
    "- Range: the values allowed, as the message of a refusal gives them.\n"
    "- Values given a meaning: the values taken as a meaning of their own, without a\n"
    "  warning.\n"
    "\n"
    "The example watershed in `examples/` holds a file of most kinds (named under each\n"
    "heading); its comments, after a bar on each line, show the layout of each line, and\n"
    "every line of every file there is described here (the test\n"
    "`InputReference.EveryLineOfEveryExampleFileIsDescribed` holds them together).\n";

}  // namespace

// The description without its meanings, and the meanings, "; " between
// them.
void split_meanings(std::string_view what, std::string& quantity, std::string& meanings) {
  quantity.clear();
  meanings.clear();
  std::size_t at = 0;
  while (at < what.size()) {
    if (what[at] != '(') {
      quantity += what[at++];
      continue;
    }
    // The matching parenthesis (the end of the text when there is none).
    std::size_t end = at + 1;
    for (int depth = 1; end < what.size(); ++end) {
      if (what[end] == '(') ++depth;
      if (what[end] == ')' && --depth == 0) break;
    }
    const std::string_view inside =
        what.substr(at + 1, (end < what.size() ? end : what.size()) - at - 1);
    if (gives_a_meaning(inside)) {
      while (!quantity.empty() && quantity.back() == ' ') quantity.pop_back();
      if (!meanings.empty()) meanings += "; ";
      meanings += inside;
    } else {
      quantity += what.substr(at, end + 1 - at);
    }
    at = end + 1;
  }
}

std::string input_reference_text() {
  std::string out = introduction;
  out += "\n## Kinds of input file\n\n";
  for (const InputFileKind& kind : input_file_kinds())
    out += "- [" + std::string(kind.title) + "](#" + anchor(kind.title) + ")\n";
  for (const InputFileKind& kind : input_file_kinds()) {
    out += "\n## " + std::string(kind.title) + "\n\n";
    if (*kind.note != '\0') out += std::string(kind.note) + "\n\n";
    const std::vector<std::string> examples = example_paths(kind);
    if (!examples.empty()) {
      out += examples.size() > 1 ? "Examples: " : "Example: ";
      for (std::size_t k = 0; k < examples.size(); ++k)
        out += (k > 0 ? ", `examples/" : "`examples/") + examples[k] + "`";
      if (*kind.variant != '\0' && examples[0].find('/') == std::string::npos)
        out += std::string(" (read under the configuration `examples/") + kind.variant + "/`)";
      out += ".\n\n";
    }
    write_table(out, kind, kind.ranges());
    if (kind.line_kinds != nullptr) {
      for (const FileRanges& line_kind : kind.line_kinds()) {
        std::string heading = line_kind.kind;
        if (!heading.empty() && heading[0] >= 'a' && heading[0] <= 'z')
          heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
        out += "\n### " + heading + "\n\n";
        write_table(out, kind, line_kind.fields);
      }
    }
    if (kind.relations != nullptr && !kind.relations().empty()) {
      out +=
          "\nValues that must agree (a pair that does not is refused, naming both; one "
          "marked warned runs, with a warning that says what the model does instead):\n\n";
      for (const ValueRelation& r : kind.relations()) {
        out += "- " + std::string(r.description) + " (" + r.first.what + "; " + r.second.what;
        if (*r.second_file_kind != '\0') out += std::string(", of the ") + r.second_file_kind;
        out += ")";
        if (*r.instead != '\0') out += std::string("; warned: ") + r.instead;
        out += "\n";
      }
    }
    if (!kind.references.empty()) {
      out += "\nRecords and files named, checked against what the input set holds:\n\n";
      for (const char* reference : kind.references) out += "- " + std::string(reference) + "\n";
    }
    if (!kind.line_notes.empty()) {
      out += "\nLines:\n\n";
      for (const LineNote& note : kind.line_notes) {
        if (note.last > note.first)
          out += "- Lines " + std::to_string(note.first) + "-" + std::to_string(note.last);
        else
          out += "- Line " + std::to_string(note.first);
        out += ": " + std::string(note.text) + "\n";
      }
    }
    if (*kind.missing_lines != '\0')
      out += "\nMissing lines: " + std::string(kind.missing_lines) + "\n";
  }
  return out;
}

}  // namespace molv
