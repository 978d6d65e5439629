// The checks of the range sweep (tools/range_sweep/range_sweep.cpp): the
// values an edit writes into a field (the ends of its range, the values its
// description gives a meaning of their own, as its columns hold them) and
// what an edited run of the example must show: status 0 with tables free of
// NaN and of fields of asterisks the unedited run lacks (those docs/limits.md
// states set aside), or status 1 before the first day, naming a file and a
// line, the folder as it was.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/value_range.hpp"

namespace molv::range_sweep {

inline constexpr int status_done = 0;
inline constexpr int status_input_error = 1;
inline constexpr int status_timed_out = 124;  // the status timeout(1) gives a run it ended

// The files of a folder: name, bytes.
using Folder = std::map<std::string, std::string>;

std::string trimmed(std::string s);

// The values the description of a field gives a meaning of their own: each
// threshold of a meaning ("0 or less: 1000" gives 0, "below 1e-6: 25.4" a
// value below 1e-6, "above 2: 2" one above 2), each end of a band a value
// is kept within (a value just beyond it), each code listed ("1 measured,
// 2 generated") and one past them for "other", -1 for "negative". What
// follows a colon is what the value stands for, not a value of the field.
std::vector<float> meaning_values(const FieldRange& f);

// A value as written into the field, in as few characters as its columns
// hold (fewer significant digits where it must, the smallest value the
// columns write for a small positive one); "" when it does not fit.
std::string fitted(const ValueRange& r, float v, const FieldRange& f);

// A table: a file of text (the binary tables are left out).
bool is_text(const std::string& bytes);

// A field of asterisks (a value too wide for its columns): the file, its
// first column (from 0) and its width. Counted by these alone, so that a
// field the unedited run has too is not taken for a new one when the lines
// above it are more or fewer (a warning more in a report).
using AsteriskPlace = std::tuple<std::string, std::size_t, std::size_t>;

struct AsteriskField {
  AsteriskPlace at;
  int line;           // from 1
  std::string text;   // the whole line
  std::string title;  // the last line above it that ends with a colon: its table's title
};

// The fields of asterisks of the files a run wrote (those of `files` that
// are not among `inputs`); a power in a unit ("m**3") is none.
std::vector<AsteriskField> asterisk_fields(const Folder& files, const Folder& inputs);
std::map<AsteriskPlace, int> counted(const std::vector<AsteriskField>& fields);

// The lines that hold the fields, each with its file: a line the unedited
// run writes word for word (a heading of asterisks that a report repeats
// once a loop of a search, as often as the edit makes loops) holds no value
// too wide.
using AsteriskLines = std::set<std::pair<std::string, std::string>>;
AsteriskLines lines_of(const std::vector<AsteriskField>& fields);

// Why docs/limits.md sets the field aside (a column whose width the table's
// layout fixes, too narrow for values the ranges allow) in a run with the
// field `edited` (its description) edited; nullptr for none.
const char* set_aside(const AsteriskField& field, const std::string& edited);

// The line of a console that says why a run ended: its first error line
// (the first line of all when it has none).
std::string error_line(const std::string& console);

// What became of an edited run.
struct Outcome {
  std::string failure;     // what failed; "" when the run passed
  std::string refusal;     // the refusal of a run ended before its first day
  bool elsewhere = false;  // refused at another line than the edited one
  std::string aside;       // new asterisks docs/limits.md states, with why
};

// The outcome of a run of the example with `file` edited on `line` (the
// field `edited`, its description), that ended with `status` and `console`
// (a refusal at that line passes before the first day, and on its day for
// a record of a day-by-day file); `inputs` the folder before the run,
// `after` after it; `unedited` the fields of asterisks of the unedited run
// and `unedited_lines` the lines that hold them.
Outcome verdict(const std::string& file, int line, const std::string& edited, int status,
                const std::string& console, const Folder& inputs, const Folder& after,
                const std::map<AsteriskPlace, int>& unedited,
                const AsteriskLines& unedited_lines = {});

}  // namespace molv::range_sweep
