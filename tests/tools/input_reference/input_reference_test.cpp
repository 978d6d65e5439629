// The input reference in the repository is the one the range tables give,
// and its rows say what the tables hold: the line, the columns or the place
// on the line, the quantity, the range and the values given a meaning.
#include "tools/input_reference/input_reference.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/input_reference/input_file_kinds.hpp"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(InputReference, DocumentIsWhatTheRangeTablesGive) {
  const std::string path = std::string(MOLV_SOURCE_DIR) + "/" + molv::input_reference_path;
  std::ifstream f(path, std::ios::binary);
  ASSERT_TRUE(f.good()) << path << " is missing: run scripts/write-input-reference";
  std::stringstream stored;
  stored << f.rdbuf();
  const std::string fresh = molv::input_reference_text();
  if (stored.str() == fresh) return;
  const std::vector<std::string> a = lines_of(stored.str());
  const std::vector<std::string> b = lines_of(fresh);
  std::size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  ADD_FAILURE() << molv::input_reference_path << " differs from the range tables from line "
                << k + 1 << ":\n  stored: " << (k < a.size() ? a[k] : "<end of file>")
                << "\n  tables: " << (k < b.size() ? b[k] : "<end of file>")
                << "\nrun scripts/write-input-reference and commit the document";
}

// Rows worked from the tables by hand: a free-form line, a default taken for
// 0 or less, a band a value is kept within, a default named alone, a fixed
// layout and a field of a record repeated over the lines of a gauge file.
TEST(InputReference, RowsGiveTheLinePlaceQuantityRangeAndMeanings) {
  const std::string text = molv::input_reference_text();
  const char* rows[] = {
      "| 2 | value 1 | the initial water in the shallow aquifer, mm | from 0 to 1e6 mm (a "
      "kilometre of water) |  |",
      "| 3 | value 1 | the initial water in the deep aquifer, mm | at most 1e6 mm (a kilometre of "
      "water) | 0 or less: 1000 |",
      "| 6 | value 1 | the Manning n of the main channel | any value | kept within 0.01-0.7 |",
      "| 30 | value 1 | the depth of the active bed layer, m | any value | default 0.03 |",
      "| 2 | columns 13-19 | the latitude of the weather station |",
      "| 4 | columns 13-19 | the years of maximum half-hour rainfall record | any value | below "
      "1: 10 |",
      "| 4 | columns 8-12 | the elevation of a precipitation gauge, m | any whole number of metres "
      "|  |",
      "| each day's line | columns 8-12 | the day's precipitation of a gauge, mm | any value | "
      "below -97: a gap; -97 to 0: no rain |",
      "| each day's line | columns 8-15 | the day's wind speed of a gauge, m/s | from 0 to 100 m/s "
      "(or below -97: a gap) |  |",
      "\n- the nitrate in the solids at most their total nitrogen (the nitrate in the solids, "
      "mg/kg; the total nitrogen in the solids, mg/kg)\n",
      "\n- a day's minimum temperature at most its maximum (the day's minimum temperature of a "
      "gauge, deg C (below -97: a gap); the day's maximum temperature of a gauge, deg C (below "
      "-97: a gap))\n",
      "\n- the drain tile depth above the bottom of the soil profile (the drain tile depth, mm (0 "
      "or less: no tiles); the depth to the bottom of the soil profile (its last layer), mm, of "
      "the soil file); warned: no soil layer holds the tiles, so they drain nothing (no tile "
      "flow)\n",
      // A relation of another file's field, and a warned one.
      "\n- a month's change of temperature and its mean daily maximum temperature together at "
      "most 60 deg C (the change of temperature, deg C; the mean daily maximum temperature of "
      "the month, deg C, of the weather statistics)\n",
      "\n- the initial volume of the pothole at most its maximum volume (the initial volume of "
      "the pothole, mm; the maximum volume of the pothole, mm); warned: the water above the "
      "maximum spills on the first day\n",
      "\n- the plant of a planting line: a record of the plant database\n",
  };
  for (const char* row : rows) EXPECT_NE(text.find(row), std::string::npos) << row;
}

// Every kind has a heading of its own, listed in the contents with a link
// that reaches it, and a row for each field of its table.
TEST(InputReference, EveryKindHasItsSectionAndEveryFieldItsRow) {
  const std::vector<std::string> lines = lines_of(molv::input_reference_text());
  std::set<std::string> titles;
  for (const molv::InputFileKind& kind : molv::input_file_kinds()) {
    SCOPED_TRACE(kind.name);
    EXPECT_TRUE(titles.insert(kind.title).second) << "two kinds titled " << kind.title;
    const std::string heading = std::string("## ") + kind.title;
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != heading) ++at;
    ASSERT_LT(at, lines.size()) << "no heading " << heading;
    std::size_t rows = 0;
    std::size_t k = at + 1;
    while (k < lines.size() && !lines[k].starts_with("## ")) {
      if (lines[k].starts_with("| ") && !lines[k].starts_with("| Line |")) ++rows;
      ++k;
    }
    std::size_t fields = kind.ranges().size();
    if (kind.line_kinds != nullptr)
      for (const molv::FileRanges& line_kind : kind.line_kinds()) fields += line_kind.fields.size();
    EXPECT_EQ(rows, fields);
  }
  // "Plant database: line 1 of a record" is reached as
  // #plant-database-line-1-of-a-record.
  bool linked = false;
  for (const std::string& line : lines)
    linked = linked || line ==
                           "- [Plant database: line 1 of a record]"
                           "(#plant-database-line-1-of-a-record)";
  EXPECT_TRUE(linked);
}

}  // namespace
