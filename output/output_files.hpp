#pragma once

#include <algorithm>
#include <cstdint>

#include "common/file_units.hpp"
#include "state/model_state.hpp"

// Which file of a pair ("output.x" of the first run, "output2.x" of the
// second run of special-project code 1) a table writes to, and loop bounds
// that never pass an array's extent.
namespace molv {

// The file when the set-up opened it, else null: a table whose file is not
// open (a partial set-up, as in a test harness) gets no lines.
template <class File>
File* if_open(File& f) {
  return f.is_open() ? &f : nullptr;
}

// The watershed report: "output.std" in the first run, "output2.std" in the
// further runs of special-project code 1, nothing otherwise.
inline TextOutput* basin_report_file() {
  if (cur_run == 1) return if_open(output_std_file);
  if (special_project_code == 1) return if_open(output2_std_file);
  return nullptr;
}

// The count n, limited to the extent of an array (0 when n is negative).
inline int32_t bounded(int32_t n, int32_t extent) { return std::clamp(n, 0, extent); }

// Days of calendar month m (1 to 12) in a year with the given non-leap flag.
inline int32_t month_length(int32_t m, int32_t nonleap) {
  if (m == 2) return 29 - nonleap;
  if (m == 4 || m == 6 || m == 9 || m == 11) return 30;
  return 31;
}

// Day of year on which month m (1 to 12) starts.
inline int32_t month_first_day(int32_t m, int32_t nonleap) {
  int32_t day = 1;
  for (int32_t k = 1; k < m; ++k) day += month_length(k, nonleap);
  return day;
}

inline int32_t year_length(int32_t nonleap) { return 366 - nonleap; }
inline int32_t nonleap_of(int32_t calendar_year) { return calendar_year % 4 == 0 ? 0 : 1; }

}  // namespace molv

#include <memory>
#include <string>
#include <vector>

namespace molv {

// Layouts that depend on the number of selected values (the lines that end
// with the calendar year after their last value), parsed once per count.
class LayoutByCount {
 public:
  using Maker = std::string (*)(int32_t count);
  explicit LayoutByCount(Maker make) : make_(make) {}
  const Format& get(int32_t count) {
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    if (n >= made_.size()) made_.resize(n + 1);
    if (!made_[n]) made_[n] = std::make_unique<Format>(make_(count));
    return *made_[n];
  }

 private:
  Maker make_;
  std::vector<std::unique_ptr<Format>> made_;
};

// The run title as 60 words of 4 characters, written with the given layout.
void write_run_title_words(TextOutput& out, const Layout<Run<Text>>& layout);

// The crop code of HRU h's current crop: the plant database code, or
// `no_crop` when the rotation slot holds no plant record.
inline FixedText<4> current_crop_code(int32_t h, const char* no_crop) {
  const int32_t y = hru_rotation_year(h);
  const int32_t c = hru_crop_index(h);
  int32_t p = 0;
  if (y >= 1 && y <= sched_plant_id.extent(1) && c >= 1 && c <= sched_plant_id.extent(2) &&
      h >= 1 && h <= sched_plant_id.extent(3))
    p = sched_plant_id(y, c, h);
  if (p >= 1 && p <= plant_db_code.extent(1)) return plant_db_code(p);
  return FixedText<4>(no_crop);
}

}  // namespace molv
