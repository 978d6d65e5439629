#include "tools/range_sweep/sweep_checks.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/input_reference/field_edits.hpp"
#include "tools/input_reference/input_reference.hpp"
#include "tools/input_reference/output_checks.hpp"

namespace molv::range_sweep {

namespace {

// A value just beyond `v`: one for a whole value, a hundredth (or a
// hundredth of the value, when large) otherwise.
float beyond(float v, bool below, bool whole) {
  if (whole) return below ? v - 1.0f : v + 1.0f;
  const float step = std::max(0.01f, std::fabs(v) * 0.01f);
  return below ? v - step : v + step;
}

// The fields of asterisks that docs/limits.md ("What it does not do") states:
// columns whose width the layout of their table fixes, too narrow for values
// the ranges allow. A field is set aside by its file (a name that begins
// with "*": any file that ends so) and a label on its line or in the title
// of its table, or by the quantity edited and the file.
struct Aside {
  const char* edited;  // in the edited field's description ("": any edit)
  const char* file;
  const char* label;  // "": any field of the file
  const char* why;
};
constexpr Aside asides[] = {
    {"", "output.std", "(No/HA)",
     "the bacteria counts of the watershed report (8 columns, one decimal)"},
    {"", "output.std", " IN SOIL =",
     "the soil nutrient summary of the watershed report (10 columns, three decimals)"},
    {"", "input.std", "HRU CN Input Summary Table:",
     "the soil water of the HRU input summary (6 columns, one decimal)"},
    {"", "input.std", "HRU Input Summary Table 4 (Groundwater):",
     "the groundwater summary of the HRU input summary"},
    {"the initial water in the", "*.hru", "", "the aquifer columns of the HRU tables"},
    // The carbon model leaves the humus flows unreported: their marker,
    // 99999, is too wide for their columns.
    // A reservoir far larger than the watershed takes more rain and seeps
    // more than 8 columns hold in mm over the watershed.
    {"the surface area at the", "output.std", " MM",
     "the reservoir budget of the watershed report (8 columns, mm over the watershed)"},
    // A change of rainfall near its bound multiplies a day's rain, and the
    // water and what it carries, past the columns of the daily tables.
    {"the change of rainfall", "*", "",
     "the water of the daily tables, 10001 times the rain near the bound"},
    {"the carbon model flag", "output.std", "HUMUS MIN ON ACTIVE ORG",
     "the humus flows the carbon model does not report (8 columns, three decimals)"},
    {"the carbon model flag", "output.std", "ACTIVE TO STABLE ORG N",
     "the humus flows the carbon model does not report (8 columns, three decimals)"},
};
// The second run of special-project code 1 writes its watershed report to
// "output2.std".
bool is_file(const std::string& name, const char* file) {
  const std::string f = file;
  if (!f.empty() && f[0] == '*')
    return name.size() >= f.size() - 1 &&
           name.compare(name.size() - (f.size() - 1), f.size() - 1, f, 1) == 0;
  return name == f || (f == "output.std" && name == "output2.std");
}

}  // namespace

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::size_t lead = 0;
  while (lead < s.size() && s[lead] == ' ') ++lead;
  return s.substr(lead);
}

std::vector<float> meaning_values(const FieldRange& f) {
  std::string quantity;
  std::string meanings;
  molv::split_meanings(f.what, quantity, meanings);
  std::vector<float> values;
  bool other = false;
  std::stringstream clauses(meanings);
  std::string clause;
  while (std::getline(clauses, clause, ';')) {
    std::stringstream parts(clause);
    std::string part;
    while (std::getline(parts, part, ',')) {
      const std::size_t colon = part.find(':');
      std::string said = part.substr(0, colon);
      while (!said.empty() && said.front() == ' ') said.erase(0, 1);
      if (said.rfind("default", 0) == 0) continue;
      if (said.find("other") != std::string::npos) other = true;
      if (said.find("negative") != std::string::npos) values.push_back(-1.0f);
      const bool band = said.find("within") != std::string::npos;
      // Every number of the part, with the word before it.
      std::size_t at = 0;
      int in_band = 0;
      while (at < said.size()) {
        const char c = said[at];
        const bool starts = std::isdigit(static_cast<unsigned char>(c)) != 0 ||
                            (c == '-' && at + 1 < said.size() &&
                             std::isdigit(static_cast<unsigned char>(said[at + 1])) != 0 &&
                             (at == 0 || said[at - 1] == ' '));
        if (!starts) {
          ++at;
          continue;
        }
        char* stop = nullptr;
        const float v = std::strtof(said.c_str() + at, &stop);
        const std::string before = said.substr(0, at);
        const auto ends_with = [&](const char* word) {
          const std::string w = std::string(word) + " ";
          return before.size() >= w.size() &&
                 before.compare(before.size() - w.size(), w.size(), w) == 0;
        };
        if (band) {
          values.push_back(beyond(v, in_band++ == 0, f.range.whole));
        } else if (ends_with("below")) {
          values.push_back(v > 0.0f && v < 0.01f ? 0.0f : beyond(v, true, f.range.whole));
        } else if (ends_with("above")) {
          values.push_back(beyond(v, false, f.range.whole));
        } else {
          values.push_back(v);
        }
        at = static_cast<std::size_t>(stop - said.c_str());
        // "a band 0.05-0.99": the dash begins the next number.
        if (band && at < said.size() && said[at] == '-') ++at;
      }
    }
  }
  if (other && !values.empty())
    values.push_back(*std::max_element(values.begin(), values.end()) + 1.0f);
  return values;
}

std::string fitted(const ValueRange& r, float v, const FieldRange& f) {
  const FieldValue plain = molv::value_written(r, v);
  // A free-form value has no implied decimals: a whole number is written
  // as one, which a field read as an integer takes too.
  if (f.column == 0)
    return v == std::trunc(v) && std::fabs(v) < 1.0e9f ? plain.message : plain.text;
  const auto width = static_cast<std::size_t>(f.width);
  if (plain.text.size() <= width) return plain.text;
  if (r.whole) return "";
  // A small positive value: the smallest the columns can write.
  if (v > 0.0f && v < 0.01f && width >= 3) return "0." + std::string(width - 3, '0') + "1";
  for (int digits = 5; digits >= 1; --digits) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    std::string text = molv::with_decimal_point(buf);
    // "1.e+06" reads the same as "1e+06." in a field of implied decimals.
    if (text.size() <= static_cast<std::size_t>(f.width)) return text;
  }
  return "";
}

bool is_text(const std::string& bytes) {
  return std::none_of(bytes.begin(), bytes.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x09 || (u > 0x0d && u < 0x20);
  });
}

std::vector<AsteriskField> asterisk_fields(const Folder& files, const Folder& inputs) {
  const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  std::vector<AsteriskField> found;
  for (const auto& [name, text] : files) {
    if (inputs.count(name) != 0 || !is_text(text)) continue;
    int n = 1;
    std::size_t begin = 0;
    std::string title;
    int opened = 0;  // the line of the last mark that opened a message
    while (begin < text.size()) {
      const std::size_t end = std::min(text.find('\n', begin), text.size());
      const std::string line = trimmed(text.substr(begin, end - begin));
      if (!line.empty() && line.back() == ':') title = line;
      for (std::size_t c = begin; c < end; ++c) {
        if (text[c] != '*' || (c > begin && text[c - 1] == '*')) continue;
        std::size_t stop = c;
        while (stop < end && text[stop] == '*') ++stop;
        // A power in a unit of a heading ("m**3") is no field.
        if (c > begin && alnum(text[c - 1]) && stop < end && alnum(text[stop])) continue;
        // The marks of a message of the calibration reports are none either:
        // three asterisks that open a line before a word in capitals ("***
        // OPTIMIZATION TERMINATED BECAUSE ..."), and the three that close it
        // at the end of that line or of one of the next two ("... SHUFFLING
        // LOOPS ***").
        const bool mark = stop - c == 3;
        const bool line_begins = text.find_first_not_of(' ', begin) == c;
        if (mark && line_begins && stop + 1 < end && text[stop] == ' ' &&
            std::isupper(static_cast<unsigned char>(text[stop + 1])) != 0) {
          opened = n;
          continue;
        }
        const bool line_ends = text.find_first_not_of(' ', stop) >= end;
        if (mark && line_ends && c > begin && text[c - 1] == ' ' && opened > 0 && n - opened <= 2) {
          opened = 0;
          continue;
        }
        found.push_back({{name, c - begin, stop - c}, n, text.substr(begin, end - begin), title});
      }
      begin = end + 1;
      ++n;
    }
  }
  return found;
}

std::map<AsteriskPlace, int> counted(const std::vector<AsteriskField>& fields) {
  std::map<AsteriskPlace, int> count;
  for (const AsteriskField& f : fields) ++count[f.at];
  return count;
}

AsteriskLines lines_of(const std::vector<AsteriskField>& fields) {
  AsteriskLines lines;
  for (const AsteriskField& f : fields) lines.emplace(std::get<0>(f.at), f.text);
  return lines;
}

std::string error_line(const std::string& console) {
  std::size_t at = std::string::npos;
  for (const char* word : {"Input error", "Fatal error", "Error"})
    if (at == std::string::npos) at = console.find(word);
  if (at == std::string::npos) at = 0;
  const std::size_t end = std::min(console.find('\n', at), console.size());
  return console.substr(at, end - at);
}

const char* set_aside(const AsteriskField& field, const std::string& edited) {
  for (const Aside& a : asides) {
    if (edited.find(a.edited) == std::string::npos || !is_file(std::get<0>(field.at), a.file))
      continue;
    if (*a.label == '\0' || field.text.find(a.label) != std::string::npos ||
        field.title.find(a.label) != std::string::npos)
      return a.why;
  }
  return nullptr;
}

Outcome verdict(const std::string& file, int line, const std::string& edited, int status,
                const std::string& console, const Folder& inputs, const Folder& after,
                const std::map<AsteriskPlace, int>& unedited, const AsteriskLines& unedited_lines) {
  Outcome o;
  if (status == status_done) {
    for (const auto& [name, text] : after)
      if (inputs.count(name) == 0 && is_text(text) && molv::holds_non_finite_number(text)) {
        o.failure = "status 0, NaN or infinity in " + name;
        return o;
      }
    // The fields of a place beyond as many as the unedited run has there
    // are new.
    std::map<AsteriskPlace, int> seen;
    for (const AsteriskField& a : asterisk_fields(after, inputs)) {
      const auto was = unedited.find(a.at);
      if (++seen[a.at] <= (was != unedited.end() ? was->second : 0)) continue;
      if (unedited_lines.count({std::get<0>(a.at), a.text}) != 0) continue;
      const std::string where = std::get<0>(a.at) + " line " + std::to_string(a.line) + " column " +
                                std::to_string(std::get<1>(a.at) + 1) + ": " +
                                trimmed(a.text.substr(0, 100));
      if (const char* why = set_aside(a, edited)) {
        if (o.aside.empty()) o.aside = where + " (" + why + ")";
        continue;
      }
      o.failure = "status 0, new asterisks in " + where;
      return o;
    }
    return o;
  }
  if (status == status_input_error) {
    const std::string message = error_line(console);
    const std::string place = "\"" + file + "\", line " + std::to_string(line) + ",";
    const bool named = message.rfind("Input error in file \"", 0) == 0 &&
                       message.find("\", line ") != std::string::npos;
    // A day-by-day file's record is read and checked on its day: refused
    // at the edited line, the tables hold the days before.
    const bool on_its_day = named && message.find(place) != std::string::npos;
    if (after != inputs && !on_its_day) {
      o.failure = "status 1 during the run: " + message;
    } else if (!named) {
      o.failure = "status 1 without a file and line: " + message;
    } else {
      o.refusal = message;
      o.elsewhere = message.find(place) == std::string::npos;
    }
    return o;
  }
  if (status == status_timed_out) {
    o.failure = "no end within the time allowed";
  } else {
    o.failure = "status " + std::to_string(status) + ": " + error_line(console);
  }
  return o;
}

}  // namespace molv::range_sweep
