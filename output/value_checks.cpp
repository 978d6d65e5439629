#include "output/value_checks.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "input/object_input_files.hpp"
#include "state/hru_sum_slot.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// The exponent bits of a 4-byte real: all set for an infinity and a NaN.
constexpr uint32_t exponent_bits = 0x7f800000u;

// The screen of a vector: a value less itself is exactly +0 when it is
// finite and a NaN when it is an infinity or a NaN, and a NaN stays a NaN
// through every sum after it. Each lane sums these differences over its
// values (in IEEE arithmetic, which the build keeps: the difference is not
// folded away), so that every lane holds +0, whose bits are all clear,
// exactly when every value screened was finite. The lanes side by side are
// a few vector instructions and need no constant from memory.
constexpr std::size_t lanes = 8;
using LaneSums = std::array<float, lanes>;

// Adds the differences of the values into the lanes: one pass over the
// values without a branch per value. The last block ends at the last value,
// overlapping the block before it, so that no value is left to a loop of its
// own. A vector of a fixed length is screened by code whose blocks are known
// when the program is built. Inlined, so that the lanes stay in vector
// registers.
template <std::size_t length>
[[gnu::always_inline]] inline void add_differences(std::span<const float, length> values,
                                                   LaneSums& sum) {
  const float* const v = values.data();
  const std::size_t n = values.size();
  if (n >= lanes) {
    for (std::size_t i = 0; i + lanes <= n; i += lanes)
      for (std::size_t k = 0; k < lanes; ++k) sum[k] += v[i + k] - v[i + k];
    for (std::size_t k = 0; k < lanes; ++k) sum[k] += v[n - lanes + k] - v[n - lanes + k];
  } else {
    for (std::size_t i = 0; i < n; ++i) sum[0] += v[i] - v[i];
  }
}

// True when every lane holds +0: every value screened was finite.
bool all_lanes_zero(const LaneSums& sum) {
  uint32_t bits = 0;
  for (std::size_t k = 0; k < lanes; ++k) bits |= std::bit_cast<uint32_t>(sum[k]);
  return bits == 0;
}

bool all_finite(std::span<const float> values) {
  LaneSums sum{};
  add_differences(values, sum);
  return all_lanes_zero(sum);
}

// Column `column` of a 2-dimensional table, first index fastest.
std::span<const float> column_of(const Array<float, 2>& table, const int32_t& column) {
  const auto rows = static_cast<std::size_t>(table.extent(1));
  return {table.data() + static_cast<std::size_t>(column - 1) * rows, rows};
}

// The HRU's own values that a day hands on to the next, in the order the
// message searches them: the first one out of the numbers tells which
// process (and so which of its inputs) drove the day there.
struct HruValue {
  const char* what;
  const Array<float, 1>* values;
};
struct LayerValue {
  const char* what;
  const Array<float, 2>* values;
};
const HruValue hru_values[] = {
    {"the persistent bacteria on the foliage", &hru_bact_p_foliage},
    {"the less persistent bacteria on the foliage", &hru_bact_lp_foliage},
    {"the persistent bacteria in the soil solution", &hru_bact_p_sol},
    {"the persistent bacteria sorbed to the soil", &hru_bact_p_sorbed},
    {"the less persistent bacteria in the soil solution", &hru_bact_lp_sol},
    {"the less persistent bacteria sorbed to the soil", &hru_bact_lp_sorbed},
    {"the water of the snow pack", &hru_snow_mm},
    {"the water on the canopy", &hru_canopy_water_mm},
    {"the plant biomass", &hru_biomass_kg_ha},
    {"the nitrogen of the plant", &hru_plant_n_kg_ha},
    {"the phosphorus of the plant", &hru_plant_p_kg_ha},
    {"the leaf area index", &hru_lai},
    {"the water of the shallow aquifer", &gw_shallow_mm},
    {"the water of the deep aquifer", &gw_deep_mm},
    {"the nitrate of the shallow aquifer", &gw_shallow_no3_kg_ha},
};
const LayerValue layer_values[] = {
    {"the water", &sol_water_mm},
    {"the temperature", &sol_tmp_c},
    {"the nitrate", &sol_no3},
    {"the ammonium", &sol_nh4},
    {"the active humic organic N", &sol_active_org_n},
    {"the stable humic organic N", &sol_stable_org_n},
    {"the fresh organic N", &sol_fon},
    {"the fresh organic P", &sol_fop},
    {"the humic organic P", &sol_orgp},
    {"the labile P", &sol_solp},
    {"the active mineral P", &sol_active_min_p},
    {"the stable mineral P", &sol_stable_min_p},
    {"the residue", &sol_rsd},
};

bool finite(float v) { return (std::bit_cast<uint32_t>(v) & exponent_bits) != exponent_bits; }

std::string shown_value(float v) { return v != v ? "NaN" : (v > 0.0f ? "+infinity" : "-infinity"); }

// "; the first of the HRU's own values out of them: the fresh organic N of
// soil layer 5 (NaN)", or nothing when every value searched is finite.
std::string hru_value_out_text(int32_t h) {
  const std::string lead = "; the first of the HRU's own values out of them: ";
  for (const HruValue& v : hru_values) {
    if (h < 1 || h > v.values->extent(1)) continue;
    const float x = (*v.values)(h);
    if (!finite(x)) return lead + v.what + " (" + shown_value(x) + ")";
  }
  const int32_t layers =
      h >= 1 && h <= hru_soil_layer_count.extent(1) ? hru_soil_layer_count(h) : 0;
  for (int32_t l = 1; l <= layers; ++l) {
    for (const LayerValue& v : layer_values) {
      if (h > v.values->extent(2) || l > v.values->extent(1)) continue;
      const float x = (*v.values)(l, h);
      if (!finite(x))
        return lead + v.what + " of soil layer " + std::to_string(l) + " (" + shown_value(x) + ")";
    }
  }
  return {};
}

[[noreturn]] void raise_non_finite(std::span<const float> values, std::string_view object,
                                   int32_t number, std::string_view vector,
                                   std::span<const std::string_view> names) {
  std::size_t k = 0;
  while (k < values.size() && finite(values[k])) ++k;
  const std::size_t position = k + 1;
  std::string quantity = "value " + std::to_string(position);
  if (position < names.size() && !names[position].empty())
    quantity += " (\"" + std::string(names[position]) + "\")";
  const float v = k < values.size() ? values[k] : 0.0f;
  const std::string shown = shown_value(v);
  std::string message = " Error: on day " + std::to_string(cur_index) + " of year " +
                        std::to_string(cur_year) + ", " + std::string(object) +
                        (number > 0 ? " " + std::to_string(number) : std::string()) + ": " +
                        quantity + " of its " + std::string(vector) + " is " + shown +
                        (object == "HRU" ? hru_value_out_text(number) : std::string()) +
                        "; the input drives the model outside the numbers it can hold";
  // Where to look: the files the object was read from.
  const std::string files = object_input_files_text(object, number);
  if (!files.empty()) message += "; its input files: " + files;
  // The basin's values drive every object's day: a rate of the basin file
  // can stop an HRU's day as well as the HRU's own files can.
  const std::string basin_files = basin_input_files_text();
  if (!basin_files.empty()) message += "; the basin-wide input files: " + basin_files;
  throw NonFiniteValueError(message);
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
  constexpr auto sum_count = static_cast<std::size_t>(hru_sum_slot::count);
  constexpr auto impoundment_count = static_cast<std::size_t>(hru_wtr_slot::count);
  if (sums.size() == sum_count && impoundment_sums.size() == impoundment_count) [[likely]] {
    LaneSums sum{};
    add_differences(std::span<const float, sum_count>(sums.data(), sum_count), sum);
    add_differences(
        std::span<const float, impoundment_count>(impoundment_sums.data(), impoundment_count), sum);
    if (all_lanes_zero(sum)) return;
  } else if (all_finite(sums) && all_finite(impoundment_sums)) {
    return;
  }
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
