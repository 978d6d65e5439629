#include "output/value_checks.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "state/model_state.hpp"

namespace molv {

namespace {

// The exponent bits of a 4-byte real: all set for an infinity and a NaN.
constexpr uint32_t exponent_bits = 0x7f800000u;

bool all_finite(std::span<const float> values) {
  uint32_t non_finite = 0;
  for (const float& v : values) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    non_finite |= static_cast<uint32_t>((bits & exponent_bits) == exponent_bits);
  }
  return non_finite == 0;
}

// Column `column` of a 2-dimensional table, first index fastest.
std::span<const float> column_of(const Array<float, 2>& table, const int32_t& column) {
  const auto rows = static_cast<std::size_t>(table.extent(1));
  return {table.data() + static_cast<std::size_t>(column - 1) * rows, rows};
}

[[noreturn]] void raise_non_finite(std::span<const float> values, std::string_view object,
                                   int32_t number, std::string_view vector,
                                   std::span<const std::string_view> names) {
  std::size_t k = 0;
  while (k < values.size() &&
         ((std::bit_cast<uint32_t>(values[k]) & exponent_bits) != exponent_bits))
    ++k;
  const std::size_t position = k + 1;
  std::string quantity = "value " + std::to_string(position);
  if (position < names.size() && !names[position].empty())
    quantity += " (\"" + std::string(names[position]) + "\")";
  const float v = k < values.size() ? values[k] : 0.0f;
  const std::string shown = v != v ? "NaN" : (v > 0.0f ? "+infinity" : "-infinity");
  throw NonFiniteValueError(" Error: on day " + std::to_string(cur_index) + " of year " +
                            std::to_string(cur_year) + ", " + std::string(object) +
                            (number > 0 ? " " + std::to_string(number) : std::string()) + ": " +
                            quantity + " of its " + std::string(vector) + " is " + shown +
                            "; the input drives the model outside the numbers it can hold");
}

}  // namespace

void check_finite_values(std::span<const float> values, std::string_view object, int32_t number,
                         std::string_view vector, std::span<const std::string_view> names) {
  if (all_finite(values)) return;
  raise_non_finite(values, object, number, vector, names);
}

void check_hru_day_values(int32_t h) {
  if (h < 1 || h > hru_mon_sums.extent(2) || h > hru_mon_wtr_sums.extent(2)) return;
  check_finite_values(column_of(hru_mon_sums, h), "HRU", h, "HRU table sums", hru_sum_names);
  check_finite_values(column_of(hru_mon_wtr_sums, h), "HRU", h, "impoundment table sums",
                      hru_wtr_names);
}

void check_subbasin_day_values(int32_t s) {
  if (s < 1 || s > sub_mon_sums.extent(2)) return;
  check_finite_values(column_of(sub_mon_sums, s), "subbasin", s, "subbasin table sums",
                      sub_sum_names);
}

void check_reach_day_values(int32_t r) {
  if (r < 1 || r > ch_day_sums.extent(2)) return;
  check_finite_values(column_of(ch_day_sums, r), "reach", r, "day values of the reach table",
                      reach_day_names);
}

void check_watershed_day_values() {
  const std::span<const float> basin(basin_day_sums.data(),
                                     static_cast<std::size_t>(basin_day_sums.extent(1)));
  check_finite_values(basin, "watershed", 0, "day values of the basin table", basin_day_names);
}

}  // namespace molv
