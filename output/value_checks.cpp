#include "output/value_checks.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "state/model_state.hpp"

namespace molv {

namespace {

// A 4-byte real is an infinity or a NaN when every bit of its exponent is
// set. One unit added to its exponent bits then carries into the sign bit,
// which the exponent bits of no finite value reach: the OR of these sums
// over a vector has its sign bit set when a value is not finite.
constexpr uint32_t exponent_bits = 0x7f800000u;
constexpr uint32_t exponent_unit = 0x00800000u;
constexpr uint32_t sign_bit = 0x80000000u;

// Values screened side by side: the screen of a block is the same OR in
// every lane, which the compiler turns into a few vector instructions.
constexpr std::size_t lanes = 8;

uint32_t exponent_carry(float v) {
  return (std::bit_cast<uint32_t>(v) & exponent_bits) + exponent_unit;
}

// The exponent carries of every lane, ORed over the blocks of values.
using LaneCarries = std::array<uint32_t, lanes>;

// ORs the exponent carries of the values into the lanes: one pass over the
// values without a branch per value. The last block ends at the last value,
// overlapping the block before it, so that no value is left to a loop of its
// own. Inlined, so that the lanes stay in vector registers.
[[gnu::always_inline]] inline void add_exponent_carries(std::span<const float> values,
                                                        LaneCarries& carry) {
  const float* const v = values.data();
  const std::size_t n = values.size();
  if (n >= lanes) {
    for (std::size_t i = 0; i + lanes <= n; i += lanes)
      for (std::size_t k = 0; k < lanes; ++k) carry[k] |= exponent_carry(v[i + k]);
    for (std::size_t k = 0; k < lanes; ++k) carry[k] |= exponent_carry(v[n - lanes + k]);
  } else {
    for (std::size_t i = 0; i < n; ++i) carry[0] |= exponent_carry(v[i]);
  }
}

// True when no lane carried into its sign bit: every value screened was
// finite.
bool none_carried(const LaneCarries& carry) {
  uint32_t any = 0;
  for (std::size_t k = 0; k < lanes; ++k) any |= carry[k];
  return (any & sign_bit) == 0;
}

bool all_finite(std::span<const float> values) {
  LaneCarries carry{};
  add_exponent_carries(values, carry);
  return none_carried(carry);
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
  // Both vectors screened by one test; the search for the value and its
  // name runs only when it fails.
  const std::span<const float> sums = column_of(hru_mon_sums, h);
  const std::span<const float> impoundment_sums = column_of(hru_mon_wtr_sums, h);
  LaneCarries carry{};
  add_exponent_carries(sums, carry);
  add_exponent_carries(impoundment_sums, carry);
  if (none_carried(carry)) return;
  check_finite_values(sums, "HRU", h, "HRU table sums", hru_sum_names);
  check_finite_values(impoundment_sums, "HRU", h, "impoundment table sums", hru_wtr_names);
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
