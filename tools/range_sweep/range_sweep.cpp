// The range sweep: the example watershed run over its whole period once for
// each bounded field of each range table at each end of its range, and at
// each value the field's description gives a meaning of its own, one edit a
// run. An edited run passes when it ends with status 0 and its tables hold
// no NaN or infinity and no field of asterisks (a value too wide for its
// column) that the unedited run lacks, or when it ends with status 1 before
// the first day: an input error naming a file and a line, the folder left as
// it was (tools/range_sweep/sweep_checks). Every failing edit is listed
// with its file, line, field, value and what failed.
//
// Runs a given molv in scratch copies of the example, several side by side
// (the program itself stays single-threaded). Built with the tests: it reads
// the range tables through the list of the kinds of input file.
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "common/value_range.hpp"
#include "tools/input_reference/field_edits.hpp"
#include "tools/input_reference/input_file_kinds.hpp"
#include "tools/input_reference/output_checks.hpp"
#include "tools/range_sweep/sweep_checks.hpp"

namespace fs = std::filesystem;
using molv::FieldRange;
using molv::InputFileKind;
using molv::ValueRange;

namespace {

using namespace molv::range_sweep;

// What each edit does to the example: one value written into one field.
struct Edit {
  const InputFileKind* kind;
  FieldRange field;
  int item = 1;       // which value of a field repeated along its line
  std::string value;  // as written into the field
  std::string why;    // "low end", "high end", "given a meaning"
};

// The place of a field as a report names it: columns or value n.
std::string place_of(const FieldRange& f) {
  if (f.column > 0)
    return "columns " + std::to_string(f.column) + "-" + std::to_string(f.column + f.width - 1);
  return "value " + std::to_string(f.position > 0 ? f.position : 1);
}

// The place of the item-th value of a fixed field repeated along its line.
FieldRange item_of(const FieldRange& f, int item) {
  FieldRange at = f;
  if (f.column > 0) at.column = f.column + (item - 1) * f.width;
  return at;
}

std::string file_of(const Edit& e) {
  return *e.kind->variant != '\0' ? std::string(e.kind->variant) + "/" + e.kind->file
                                  : std::string(e.kind->file);
}

// The values of a fixed field its line of the example holds side by side
// (the layers of a soil, the months of a year): each number that follows
// the first in the field's width, up to the next field of the table on the
// line; 1 for a single value.
int items_on_line(const fs::path& examples, const InputFileKind& kind, const FieldRange& f,
                  const std::vector<FieldRange>& placed) {
  if (f.column <= 0 || f.width <= 0) return 1;
  for (const FieldRange& g : placed)
    if (g.line == f.line && g.column > f.column) return 1;
  // The configuration's own file, or the example's that it lays itself over.
  fs::path file = examples / kind.variant / kind.file;
  if (!fs::exists(file)) file = examples / kind.file;
  std::ifstream in(file);
  std::string line;
  for (int n = 1; n <= f.line && std::getline(in, line); ++n) {
  }
  int items = 1;
  for (;;) {
    const auto first = static_cast<std::size_t>(f.column - 1 + items * f.width);
    if (first + static_cast<std::size_t>(f.width) > line.size()) break;
    const std::string text = trimmed(line.substr(first, static_cast<std::size_t>(f.width)));
    char* end = nullptr;
    std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0') break;
    ++items;
  }
  return items;
}

// The edits of one field: each end of its range it holds, a value just
// above 0 for a range that is greater than 0, and its values given a
// meaning that lie in its range; each value once, in the first value of a
// field repeated along its line and in its last (the deepest layer, the
// last month).
//
// Any-values mode: only the numeric fields whose range is any value, at the
// largest and the smallest value their place can hold (down to 1e30 and
// -1e30, whole numbers 1e9 and -1e9), where a refusal is a failure too: a
// field the input reference calls "any value" is taken at every value.
void add_edits(const InputFileKind& kind, const FieldRange& f, int items, std::vector<Edit>& edits,
               std::vector<std::string>& not_placed, bool any_values) {
  std::vector<std::pair<float, std::string>> values;
  const ValueRange& r = f.range;
  if (r.text) return;
  if (any_values) {
    // The fields the input reference calls "any value", and those alone.
    if (std::string_view(r.allowed) != molv::value_range::any.allowed) return;
    static constexpr float whole_magnitudes[] = {1.0e9f, 99999.0f, 9999.0f, 999.0f, 99.0f, 9.0f};
    static constexpr float real_magnitudes[] = {1.0e30f, 1.0e9f, 99999.0f, 9999.0f, 999.0f};
    const std::span<const float> magnitudes = r.whole ? std::span<const float>(whole_magnitudes)
                                                      : std::span<const float>(real_magnitudes);
    for (const float sign : {-1.0f, 1.0f}) {
      for (const float magnitude : magnitudes) {
        const float v = sign * magnitude;
        if (fitted(r, v, f).empty()) continue;
        values.emplace_back(v, sign < 0.0f ? "smallest it holds" : "largest it holds");
        break;
      }
    }
  }
  if (!any_values && molv::holds_low(r)) values.emplace_back(r.low, "low end");
  if (!any_values && molv::has_low(r) && !molv::holds_low(r))
    values.emplace_back(1.0e-6f, "just above 0");
  if (!any_values && molv::has_high(r)) values.emplace_back(r.high, "high end");
  if (!any_values)
    for (const float v : meaning_values(f)) values.emplace_back(v, "given a meaning");
  std::set<std::string> written;
  for (const auto& [v, why] : values) {
    if (!molv::in_range(r, v)) continue;
    const std::string text = fitted(r, v, f);
    if (text.empty()) {
      not_placed.push_back(std::string(kind.file) + " line " + std::to_string(f.line) + " " +
                           place_of(f) + ": " + molv::value_written(r, v).text +
                           " is wider than the field");
      continue;
    }
    if (!written.insert(text).second) continue;
    edits.push_back({&kind, f, 1, text, why});
    if (items > 1) edits.push_back({&kind, f, items, text, why});
  }
}

// Where the sweep edits the fields of a repeated record in the example: the
// line of the record (a gauge file's first day), the date values before the
// loads of a row, and the lines of the
// first fields of a table whose fields each lie on a line of their own kind
// (the configuration's record command and route command).
struct RecordPlacement {
  const char* kind;
  int record_line;
  int date_values;
  std::array<int, 2> field_lines;
};
constexpr RecordPlacement record_placements[] = {
    {"PrecipitationFile", 5, 0, {}},
    {"TemperatureFile", 5, 0, {}},
    {"WatershedConfiguration", 0, 0, {12, 15}},
};

const RecordPlacement* placement_of(const InputFileKind& kind) {
  for (const RecordPlacement& p : record_placements)
    if (std::string(kind.name) == p.kind) return &p;
  return nullptr;
}

// The kinds swept: every kind with a file in the example, the fields of a
// repeated record where it has a placement.
const std::vector<InputFileKind>& swept_kinds() {
  static const std::vector<InputFileKind> kinds = [] {
    std::vector<InputFileKind> swept;
    for (InputFileKind kind : molv::input_file_kinds()) {
      if (*kind.file == '\0') continue;
      if (const RecordPlacement* p = placement_of(kind)) kind.record_line = p->record_line;
      swept.push_back(kind);
    }
    return swept;
  }();
  return kinds;
}

// The fields of the kind on their lines of the example.
std::vector<FieldRange> fields_placed(const InputFileKind& kind) {
  std::vector<FieldRange> placed = molv::placed_fields(kind);
  const RecordPlacement* p = placement_of(kind);
  if (p == nullptr) return placed;
  const std::span<const FieldRange> fields = kind.ranges();
  for (std::size_t k = 0; k < p->field_lines.size() && k < fields.size(); ++k) {
    if (p->field_lines[k] <= 0) continue;
    FieldRange f = fields[k];
    f.line = p->field_lines[k];
    placed.push_back(f);
  }
  // The k-th field of a table whose places count in its order is value k
  // after the row's date values.
  if (*kind.places_counted != '\0') {
    placed.clear();
    for (std::size_t k = 0; k < fields.size(); ++k) {
      FieldRange f = fields[k];
      f.line = p->record_line;
      f.position = static_cast<int32_t>(k) + 1 + p->date_values;
      placed.push_back(f);
    }
  }
  return placed;
}

std::vector<Edit> all_edits(const fs::path& examples, std::vector<std::string>& not_placed,
                            bool any_values) {
  std::vector<Edit> edits;
  for (const InputFileKind& kind : swept_kinds()) {
    const std::vector<FieldRange> placed = fields_placed(kind);
    for (const FieldRange& f : placed)
      add_edits(kind, f, items_on_line(examples, kind, f, placed), edits, not_placed, any_values);
  }
  return edits;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool write_file(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

Folder folder_files(const fs::path& dir) {
  Folder files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && !entry.is_symlink())
      files[entry.path().filename().string()] = read_file(entry.path());
  return files;
}

// Empties `dir` and copies the example's files, with the configuration
// `variant` laid over them.
void copy_example(const fs::path& examples, const std::string& variant, const fs::path& dir) {
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  for (const fs::path& source : {examples, examples / variant}) {
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.is_regular_file())
        fs::copy_file(entry.path(), dir / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    if (variant.empty()) break;
  }
}

struct Run {
  int status = -1;
  std::string console;
};

Run run_molv(const std::string& molv, const fs::path& dir, int timeout_s) {
  const fs::path console = dir.string() + ".console";
  const std::string command = "cd '" + dir.string() + "' && timeout " + std::to_string(timeout_s) +
                              " '" + molv + "' >'" + console.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  Run run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.console = read_file(console);
  fs::remove(console);
  return run;
}

struct Options {
  std::string molv;
  fs::path examples = fs::path(MOLV_SOURCE_DIR) / "examples";
  fs::path scratch;
  unsigned jobs = 3;
  // The edits of shard k of n: every n-th edit from the k-th (1/1: all).
  std::size_t shard = 1;
  std::size_t shards = 1;
  int timeout_s = 300;
  bool list = false;
  bool any_values = false;  // the fields of any value, at the ends their place holds
  std::string kind;         // the one kind swept, by its name ("" every kind)
};

void usage(std::ostream& out) {
  out << "usage: molv_range_sweep --molv PATH --scratch DIR [--jobs N] [--shard K/N]\n"
         "                        [--timeout SECONDS] [--kind NAME] [--examples DIR]\n"
         "                        [--any-values]\n"
         "       molv_range_sweep --list [--shard K/N] [--kind NAME] [--any-values]\n"
         "Runs the example watershed once for each bounded field of each range table\n"
         "at each end of its range and at each value given a meaning, one edit a run,\n"
         "in scratch copies under DIR (--jobs side by side, default 3), and lists\n"
         "every edit that fails: status 0 with a NaN or with asterisks the unedited\n"
         "run lacks (but those docs/limits.md sets aside, listed apart), status 1\n"
         "during the run or without a file and line, any other status, no end within\n"
         "--timeout seconds (default 300). The refusals before the first day at\n"
         "another line than the edited one (a value that does not agree with\n"
         "another) are listed apart. --shard K/N runs every N-th edit from the\n"
         "K-th; --kind the edits of one kind of input file; --list lists the edits.\n"
         "--any-values edits instead each field whose range is any value, at the\n"
         "largest and smallest value its place holds (1e30 and -1e30 at most, whole\n"
         "numbers 1e9): a refusal fails too, and asterisks are listed apart.\n"
         "Exit status: 0 every edit passed, 1 an edit failed, 2 a usage error, 3 the\n"
         "unedited example failed.\n";
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string v;
    const auto number = [&](auto& into, long low) {
      if (!value(v)) return false;
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (end == v.c_str() || *end != '\0' || n < low) return false;
      into = static_cast<std::remove_reference_t<decltype(into)>>(n);
      return true;
    };
    bool ok = true;
    if (a == "--molv") {
      ok = value(o.molv);
    } else if (a == "--scratch") {
      ok = value(v);
      o.scratch = v;
    } else if (a == "--examples") {
      ok = value(v);
      o.examples = v;
    } else if (a == "--jobs") {
      ok = number(o.jobs, 1);
    } else if (a == "--shard") {
      ok = value(v);
      char* end = nullptr;
      const long k = ok ? std::strtol(v.c_str(), &end, 10) : 0;
      const long n = ok && *end == '/' ? std::strtol(end + 1, &end, 10) : 0;
      ok = ok && *end == '\0' && k >= 1 && n >= k;
      if (!ok) {
        std::cerr << "molv_range_sweep: --shard takes K/N, 1 <= K <= N\n";
        return false;
      }
      o.shard = static_cast<std::size_t>(k);
      o.shards = static_cast<std::size_t>(n);
    } else if (a == "--timeout") {
      ok = number(o.timeout_s, 1);
    } else if (a == "--kind") {
      ok = value(o.kind);
    } else if (a == "--list") {
      o.list = true;
    } else if (a == "--any-values") {
      o.any_values = true;
    } else {
      std::cerr << "molv_range_sweep: unknown argument \"" << a << "\"\n";
      return false;
    }
    if (!ok) {
      std::cerr << "molv_range_sweep: " << a << " needs a value\n";
      return false;
    }
  }
  if (!o.list && (o.molv.empty() || o.scratch.empty())) {
    std::cerr << "molv_range_sweep: --molv and --scratch are needed\n";
    return false;
  }
  // The runs start in their scratch folders.
  if (!o.molv.empty()) o.molv = fs::absolute(o.molv).string();
  if (!o.scratch.empty()) o.scratch = fs::absolute(o.scratch);
  o.examples = fs::absolute(o.examples);
  return true;
}

std::string edit_text(const Edit& e) {
  return file_of(e) + ", line " + std::to_string(e.field.line) + ", " +
         place_of(item_of(e.field, e.item)) + " (" + e.field.what + "), " + e.value + " (" + e.why +
         ")";
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      usage(std::cout);
      return 0;
    }
  }
  if (!parse(argc, argv, o)) {
    usage(std::cerr);
    return 2;
  }
  std::vector<std::string> not_placed;
  std::vector<Edit> edits;
  {
    std::vector<Edit> every = all_edits(o.examples, not_placed, o.any_values);
    for (std::size_t k = 0; k < every.size(); ++k)
      if (k % o.shards == o.shard - 1 && (o.kind.empty() || o.kind == every[k].kind->name))
        edits.push_back(every[k]);
  }
  if (!o.kind.empty() && edits.empty()) {
    std::cerr << "molv_range_sweep: no edits of a kind \"" << o.kind << "\"\n";
    return 2;
  }
  if (o.list) {
    for (const Edit& e : edits) std::cout << e.kind->name << ": " << edit_text(e) << "\n";
    for (const std::string& s : not_placed) std::cout << "not placed: " << s << "\n";
    return 0;
  }

  // The unedited run of each configuration the edits are laid over: its
  // fields of asterisks are those an edit may leave.
  std::map<std::string, std::map<AsteriskPlace, int>> unedited;
  std::map<std::string, AsteriskLines> unedited_lines;
  for (const Edit& e : edits) {
    const std::string variant = e.kind->variant;
    if (unedited.count(variant) != 0) continue;
    const fs::path dir = o.scratch / "unedited";
    copy_example(o.examples, variant, dir);
    const Folder inputs = folder_files(dir);
    const Run run = run_molv(o.molv, dir, o.timeout_s);
    const Folder after = folder_files(dir);
    bool finite = true;
    for (const auto& [name, text] : after)
      finite = finite &&
               (inputs.count(name) != 0 || !is_text(text) || !molv::holds_non_finite_number(text));
    if (run.status != status_done || !finite) {
      std::cerr << "molv_range_sweep: the unedited example" << (variant.empty() ? "" : " with ")
                << variant << " ended with status " << run.status << (finite ? "" : " and a NaN")
                << "\n"
                << run.console;
      return 3;
    }
    const std::vector<AsteriskField> fields = asterisk_fields(after, inputs);
    unedited[variant] = counted(fields);
    unedited_lines[variant] = lines_of(fields);
  }

  std::vector<Outcome> outcomes(edits.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex progress;
  const auto worker = [&](unsigned w) {
    const fs::path dir = o.scratch / ("run" + std::to_string(w));
    for (std::size_t k = next++; k < edits.size(); k = next++) {
      const Edit& e = edits[k];
      copy_example(o.examples, e.kind->variant, dir);
      std::string text = read_file(dir / e.kind->file);
      const std::string why = molv::write_field(text, e.field, e.value, e.item);
      if (!why.empty() || !write_file(dir / e.kind->file, text)) {
        outcomes[k].failure = "not written: " + why;
        continue;
      }
      const Folder inputs = folder_files(dir);
      const Run run = run_molv(o.molv, dir, o.timeout_s);
      outcomes[k] =
          verdict(e.kind->file, e.field.line, e.field.what, run.status, run.console, inputs,
                  folder_files(dir), unedited[e.kind->variant], unedited_lines[e.kind->variant]);
      if (o.any_values) {
        // A column too narrow for such a value is no fault of the input
        // reference: listed apart.
        Outcome& out = outcomes[k];
        if (out.failure.find("new asterisks") != std::string::npos) {
          out.aside = out.failure;
          out.failure.clear();
        }
        // A value that does not agree with another is refused where the
        // relation says, as the reference lists it: not a fault of the range.
        if (out.failure.empty() && !out.refusal.empty() && !out.elsewhere) {
          out.failure = "refused a value of any value: " + out.refusal;
          out.refusal.clear();
        }
      }
      const std::size_t n = ++done;
      if (n % 100 == 0) {
        const std::lock_guard<std::mutex> hold(progress);
        std::cerr << "  " << n << " of " << edits.size() << " edits run\n";
      }
    }
  };
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < std::min<std::size_t>(o.jobs, edits.size()); ++w)
    workers.emplace_back(worker, w);
  for (std::thread& t : workers) t.join();

  std::size_t failed = 0;
  std::size_t refusals = 0;
  for (std::size_t k = 0; k < edits.size(); ++k) {
    if (!outcomes[k].refusal.empty()) ++refusals;
    if (outcomes[k].failure.empty()) continue;
    ++failed;
    std::cout << "FAILED " << edit_text(edits[k]) << ": " << outcomes[k].failure << "\n";
  }
  // A value that does not agree with another is refused at the line the
  // relation names, which may be the other value's.
  for (std::size_t k = 0; k < edits.size(); ++k)
    if (outcomes[k].elsewhere)
      std::cout << "refused at another line: " << edit_text(edits[k]) << ": " << outcomes[k].refusal
                << "\n";
  // Asterisks in columns docs/limits.md says are too narrow for values the
  // ranges allow.
  for (std::size_t k = 0; k < edits.size(); ++k)
    if (!outcomes[k].aside.empty())
      std::cout << "set aside: " << edit_text(edits[k]) << ": asterisks in " << outcomes[k].aside
                << "\n";
  for (const std::string& s : not_placed) std::cout << "not placed: " << s << "\n";
  std::cout << edits.size() << " edits run: " << edits.size() - failed - refusals
            << " ran to the end, " << refusals << " refused naming a file and line, " << failed
            << " failed\n";
  return failed == 0 ? 0 : 1;
}
