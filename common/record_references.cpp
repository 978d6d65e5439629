/*
 * Keeps, per database, which record numbers exist, and judges the numbers that other files use
 * against them. A reader calls begin_database_records, marks each record it stores and may then
 * attach a refusal to a marked record. Later lines go through check_record_reference, which either
 * returns, raises the kept refusal or reports a number that is not held. It also notes which
 * records were named, so the list of unnamed refusals is complete only after the last such check.
 * All of this state lives for the whole process in one static array.
 */
#include "common/record_references.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "common/input_error.hpp"

namespace molv {

namespace {

// Must match the number of RecordDatabase enumerators, because of() indexes the array with the
// enumerator's value and no range check.
constexpr std::size_t database_count = 7;

// The marks of one database: held[n] for record n (held[0] unused).
struct HeldRecords {
  // The four vectors are always sized together, so a number checked against held.size() is a valid
  // index into the others too.
  std::vector<bool> held;
  std::vector<int32_t> lines;
  std::string file;
  // The refusal kept with a record whose values do not agree, and whether
  // a line has named the record.
  std::vector<std::optional<InputError>> refusals;
  std::vector<bool> named;
};

std::array<HeldRecords, database_count>& databases() {
  static std::array<HeldRecords, database_count> all;
  return all;
}

HeldRecords& of(RecordDatabase database) { return databases()[static_cast<std::size_t>(database)]; }

// "record of the plant database": what a number names, and where.
const char* named_record(RecordDatabase database) {
  switch (database) {
    case RecordDatabase::plant:
      return "record of the plant database";
    case RecordDatabase::tillage:
      return "record of the tillage database";
    case RecordDatabase::pesticide:
      return "record of the pesticide database";
    case RecordDatabase::fertilizer:
      return "record of the fertilizer database";
    case RecordDatabase::urban:
      return "record of the urban database";
    case RecordDatabase::septic:
      return "record of the septic database";
    case RecordDatabase::forecast_region:
      return "region of the forecast file";
  }
  return "";
}

}  // namespace

void begin_database_records(RecordDatabase database, int32_t table_size, std::string_view file) {
  HeldRecords& d = of(database);
  // One slot more than the table size lets a record number index directly: 18 records give 19
  // slots. A size of 0 or less leaves only the unused slot 0, so no number is held.
  const std::size_t size = static_cast<std::size_t>(table_size > 0 ? table_size : 0) + 1;
  d.held.assign(size, false);
  d.lines.assign(size, 0);
  d.refusals.assign(size, std::nullopt);
  d.named.assign(size, false);
  d.file = std::string(file);
}

void mark_database_record(RecordDatabase database, int32_t number, int32_t line) {
  HeldRecords& d = of(database);
  // The test for below 1 comes first, since a negative number cast to size_t would become huge.
  // Before begin_database_records the vectors are empty and every mark is ignored.
  if (number < 1 || static_cast<std::size_t>(number) >= d.held.size()) return;
  d.held[static_cast<std::size_t>(number)] = true;
  d.lines[static_cast<std::size_t>(number)] = line;
}

int32_t database_record_line(RecordDatabase database, int32_t number) {
  return database_holds_record(database, number)
             ? of(database).lines[static_cast<std::size_t>(number)]
             : 0;
}

const std::string& database_file_name(RecordDatabase database) { return of(database).file; }

bool database_holds_record(RecordDatabase database, int32_t number) {
  const HeldRecords& d = of(database);
  return number >= 1 && static_cast<std::size_t>(number) < d.held.size() &&
         d.held[static_cast<std::size_t>(number)];
}

std::string held_records_text(RecordDatabase database) {
  const HeldRecords& d = of(database);
  std::vector<std::string> runs;
  const std::size_t n = d.held.size();
  for (std::size_t k = 1; k < n; ++k) {
    if (!d.held[k]) continue;
    std::size_t last = k;
    while (last + 1 < n && d.held[last + 1]) ++last;
    runs.push_back(last == k ? std::to_string(k) : std::to_string(k) + "-" + std::to_string(last));
    // Continues behind the run just written. With 1 to 6 and 18 held, k = 1 finds last = 6 and
    // gives "1-6", then the search resumes at 7 and gives "18".
    k = last;
  }
  if (runs.empty()) return "none";
  std::string text = runs[0];
  for (std::size_t k = 1; k < runs.size(); ++k)
    text += (k + 1 == runs.size() ? " and " : ", ") + runs[k];
  return text;
}

void check_record_reference(std::string_view file, int32_t line, RecordDatabase database,
                            int32_t number, std::string_view what) {
  if (database_holds_record(database, number)) {
    HeldRecords& held = of(database);
    const auto k = static_cast<std::size_t>(number);
    // Set before the refusal is raised, so a record whose refusal ended a check still counts as
    // named.
    held.named[k] = true;
    if (!held.refusals[k]) return;
    const InputError& r = *held.refusals[k];
    std::string detail = r.detail() + " (record " + std::to_string(number) + ", named by \"" +
                         std::string(file) + "\", line " + std::to_string(line) + ")";
    // The error points at the database line with the disagreeing values; the line that names the
    // record appears only in the detail text.
    raise_input_error(r.file(), r.line(), r.value(), detail);
  }
  const HeldRecords& d = of(database);
  std::string detail(what);
  detail += " names no ";
  detail += named_record(database);
  if (!d.file.empty()) detail += " \"" + d.file + "\"";
  detail += " (it holds ";
  detail += held_records_text(database);
  detail += ")";
  raise_input_error(file, line, std::to_string(number), detail);
}

void keep_record_refusal(RecordDatabase database, int32_t number, const InputError& refusal) {
  // A refusal for a record not yet marked is dropped silently, hence marking comes first.
  if (!database_holds_record(database, number)) return;
  HeldRecords& d = of(database);
  const auto k = static_cast<std::size_t>(number);
  // The first refusal of a record stays; later ones are ignored.
  if (!d.refusals[k]) d.refusals[k].emplace(refusal);
}

std::vector<InputError> refusals_of_records_named_by_no_line(RecordDatabase database) {
  const HeldRecords& d = of(database);
  std::vector<InputError> unnamed;
  for (std::size_t k = 1; k < d.refusals.size(); ++k) {
    if (!d.refusals[k] || d.named[k]) continue;
    const InputError& r = *d.refusals[k];
    unnamed.emplace_back(r.file(), r.line(), r.value(),
                         r.detail() + " (record " + std::to_string(k) +
                             ", which no line of the input set names: the run goes on without "
                             "it)");
  }
  return unnamed;
}

}  // namespace molv
