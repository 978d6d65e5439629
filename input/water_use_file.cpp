#include "input/water_use_file.hpp"

#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <tuple>

#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "input/input_warning.hpp"
#include "input/pond_wetland_file.hpp"
#include "input/subbasin_hrus.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput water_use_file;

namespace {

using Monthly = std::array<float, 12>;

namespace vr = value_range;

// Lines 4 to 11, six months a line in fields of 10 columns. A withdrawal is
// water taken on each day of the month; a negative one is water given on
// each day (to the pond, the reach, the deep aquifer, or the shallow aquifer
// through its recharge), so every value has a meaning.
constexpr FieldRange ranges[] = {
    fixed_field(4, 1, 10, "the pond withdrawal of months 1 to 6, 10^4 m3 a day (below 0: added)",
                vr::any),
    fixed_field(5, 1, 10, "the pond withdrawal of months 7 to 12, 10^4 m3 a day (below 0: added)",
                vr::any),
    fixed_field(6, 1, 10, "the reach withdrawal of months 1 to 6, 10^4 m3 a day (below 0: added)",
                vr::any),
    fixed_field(7, 1, 10, "the reach withdrawal of months 7 to 12, 10^4 m3 a day (below 0: added)",
                vr::any),
    fixed_field(8, 1, 10,
                "the shallow-aquifer withdrawal of months 1 to 6, 10^4 m3 a day (below 0: "
                "returned as recharge)",
                vr::any),
    fixed_field(9, 1, 10,
                "the shallow-aquifer withdrawal of months 7 to 12, 10^4 m3 a day (below 0: "
                "returned as recharge)",
                vr::any),
    fixed_field(10, 1, 10,
                "the deep-aquifer withdrawal of months 1 to 6, 10^4 m3 a day (below 0: added)",
                vr::any),
    fixed_field(11, 1, 10,
                "the deep-aquifer withdrawal of months 7 to 12, 10^4 m3 a day (below 0: added)",
                vr::any),
};

// The values of the file that must agree with the subbasin it lies in: a
// pond withdrawal needs a pond that runs (more than 0.01 of the land
// draining into it). Without one nothing is taken from it; water given to
// it stays there, in a pond that never runs.
const ValueRelation relations[] = {
    {"a month's pond withdrawal 0 where the subbasin's pond does not run", ranges[0],
     pond_drain_fraction_field(), Agreement::zero_unless_second_above_bound,
     "should be 0 where no pond runs (one runs where more than 0.01 of the land drains into "
     "it), as",
     "pond and wetland file", "nothing is taken from the pond, and water given to it stays there",
     least_pond_drain_fraction},
};

// Reads one line of six monthly withdrawals into `months` and holds them to
// the line's range. False at the end of the file; a value that cannot be
// converted is reported and the line counts as read.
bool read_half_year(TextInput& f, const std::span<float> months, const FieldRange& range) {
  static const Format half_year_line("(6F10.1)");
  const ReadStatus status = f.try_read_fixed(half_year_line, months);
  if (status == ReadStatus::end_of_file) return false;
  if (status == ReadStatus::bad_value)
    write_input_warning(f.name(), f.line_number(), f.failed_value(),
                        "the value cannot be converted; this and the later withdrawals of the "
                        "line keep their previous values");
  check_ranges(f.name(), range, months, f.line_number());
  return true;
}

}  // namespace

std::span<const FieldRange> water_use_file_ranges() { return ranges; }
std::span<const ValueRelation> water_use_file_relations() { return relations; }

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
    static_assert(std::size(ranges) == std::tuple_size_v<decltype(lines)>);
    for (std::size_t k = 0; k < lines.size(); ++k)
      if (!read_half_year(f, lines[k], ranges[k])) break;
  }

  const SubbasinHruRange hrus = current_subbasin_hrus();
  // The pond of the subbasin, as its file gave it to every HRU (none: no
  // pond file).
  if (f.is_open() && hrus.first <= hrus.last) {
    const float pond_fraction = hru_pond_drain_frac(hrus.first);
    for (int32_t m = 1; m <= 12; ++m) {
      const RelationPlace place{
          .first_line = ranges[m <= 6 ? 0 : 1].line,
          .second_line = pond_wetland_file.name().empty() ? -1 : 0,
          .first_item = m <= 6 ? m : m - 6,
          .second_file = pond_wetland_file.name(),
          .bound_text = pond_wetland_file.name().empty()
                            ? "the subbasin file names no pond and wetland file"
                            : ""};
      const float withdrawal = pond[static_cast<std::size_t>(m - 1)];
      if (!values_agree(relations[0], withdrawal, pond_fraction)) {
        check_or_warn_relation(f.name(), relations[0], withdrawal, pond_fraction, place);
        break;  // the first month names the pond that does not run
      }
    }
  }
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
