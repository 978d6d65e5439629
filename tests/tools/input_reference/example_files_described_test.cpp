// Every file of the example watershed and of its configurations is of a
// kind the input reference describes, and every line of it is described
// there: by a field of its kind's table, by a note on the line (a title, a
// label, a line read only under a setting) or as one of the records that
// repeat to the end of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/input_reference/input_file_kinds.hpp"

namespace {

namespace fs = std::filesystem;

// What the kinds that name a file say of its lines.
struct Described {
  std::set<int> lines;
  int records_from = 0;  // 0: no records that repeat to the end
  std::vector<std::string> kinds;
};

void add_fields(Described& d, std::span<const molv::FieldRange> fields) {
  for (const molv::FieldRange& f : fields)
    if (f.line > 0) d.lines.insert(f.line);
}

void add_records_from(Described& d, int line) {
  if (line > 0 && (d.records_from == 0 || line < d.records_from)) d.records_from = line;
}

std::map<std::string, Described> described_files() {
  std::map<std::string, Described> files;
  for (const molv::InputFileKind& kind : molv::input_file_kinds()) {
    const std::vector<std::string> paths = molv::example_paths(kind);
    for (std::size_t k = 0; k < paths.size(); ++k) {
      Described& d = files[paths[k]];
      d.kinds.emplace_back(kind.name);
      add_fields(d, kind.ranges());
      if (kind.line_kinds != nullptr)
        for (const molv::FileRanges& line_kind : kind.line_kinds()) add_fields(d, line_kind.fields);
      // The lines the fields of a repeated record take in the kind's own
      // example file.
      if (k == 0 && kind.field_lines != nullptr)
        for (const int line : kind.field_lines())
          if (line > 0) d.lines.insert(line);
      for (const molv::LineNote& note : kind.line_notes)
        for (int line = note.first; line <= std::max(note.first, note.last); ++line)
          d.lines.insert(line);
      add_records_from(d, kind.records_from_line);
      add_records_from(d, kind.first_block_line);
    }
  }
  return files;
}

int line_count(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  int n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

TEST(InputReference, EveryLineOfEveryExampleFileIsDescribed) {
  const fs::path examples = fs::path(MOLV_SOURCE_DIR) / "examples";
  const std::map<std::string, Described> files = described_files();
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(examples)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    found.push_back(fs::relative(entry.path(), examples).generic_string());
  }
  std::sort(found.begin(), found.end());
  for (const std::string& path : found) {
    SCOPED_TRACE(path);
    const auto it = files.find(path);
    if (it == files.end()) {
      ADD_FAILURE() << "examples/" << path << " is of no kind the input reference describes";
      continue;
    }
    const Described& d = it->second;
    std::string undescribed;
    const int n = line_count(examples / path);
    for (int line = 1; line <= n; ++line) {
      if (d.lines.count(line) > 0 || (d.records_from > 0 && line >= d.records_from)) continue;
      undescribed += " " + std::to_string(line);
    }
    EXPECT_EQ(undescribed, "") << "lines of examples/" << path
                               << " the input reference does not describe (kinds:" <<
        [&] {
          std::string k;
          for (const std::string& name : d.kinds) k += " " + name;
          return k;
        }() << ")";
  }
  // Every kind's example file is there.
  for (const auto& [path, d] : files)
    EXPECT_TRUE(fs::exists(examples / path)) << "examples/" << path << " (" << d.kinds[0] << ")";
}

}  // namespace
