#include "input/water_use_file.hpp"

#include <array>
#include <cstdint>
#include <span>

#include "input/input_warning.hpp"
#include "input/subbasin_hrus.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput water_use_file;

namespace {

using Monthly = std::array<float, 12>;

// Reads one line of six monthly withdrawals into `months`. False at the end
// of the file; a value that cannot be converted is reported and the line
// counts as read.
bool read_half_year(TextInput& f, const std::span<float> months) {
  static const Format half_year_line("(6F10.1)");
  const ReadStatus status = f.try_read_fixed(half_year_line, months);
  if (status == ReadStatus::end_of_file) return false;
  if (status == ReadStatus::bad_value)
    write_input_warning(f.name(), f.line_number(), f.failed_value(),
                        "the value cannot be converted; this and the later withdrawals of the "
                        "line keep their previous values");
  return true;
}

}  // namespace

void read_water_use_file() {
  TextInput& f = water_use_file;
  const int32_t s = cur_index;
  Monthly pond{};
  Monthly shallow{};
  Monthly deep{};

  // Lines 4 to 11, two lines of six months for each source, in this order.
  if (f.is_open() && f.try_skip_lines(3) == ReadStatus::ok) {
    const std::array<std::span<float>, 8> lines{std::span<float>(pond.data(), 6),
                                                std::span<float>(pond.data() + 6, 6),
                                                std::span<float>(&sub_wuse_reach_1e4_m3(1, s), 6),
                                                std::span<float>(&sub_wuse_reach_1e4_m3(7, s), 6),
                                                std::span<float>(shallow.data(), 6),
                                                std::span<float>(shallow.data() + 6, 6),
                                                std::span<float>(deep.data(), 6),
                                                std::span<float>(deep.data() + 6, 6)};
    for (const std::span<float>& months : lines)
      if (!read_half_year(f, months)) break;
  }

  const SubbasinHruRange hrus = current_subbasin_hrus();
  for (int32_t h = hrus.first; h <= hrus.last; ++h) {
    for (int32_t m = 1; m <= 12; ++m) {
      hru_wuse_pond_1e4_m3(m, h) = pond[m - 1];
      hru_wuse_shallow_1e4_m3(m, h) = shallow[m - 1];
      hru_wuse_deep_1e4_m3(m, h) = deep[m - 1];
    }
    cur_hru = h;
  }
  f.close();
}

}  // namespace molv
