#include "input/soil_file.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "control/shared/input_error.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput soil_file;

namespace {

// Names of the soil files read, by HRU, for the messages of the soil
// initialisation; sized once per allocation of the state.
std::vector<FixedText<13>> soil_file_names;

void remember_soil_file_name(int32_t hru, std::string_view name) {
  const auto slots = static_cast<std::size_t>(std::max(max_hrus, 0)) + 1;
  if (soil_file_names.size() != slots) soil_file_names.assign(slots, FixedText<13>());
  if (hru >= 1 && static_cast<std::size_t>(hru) < slots)
    soil_file_names[static_cast<std::size_t>(hru)] = name;
}

// The shortest text of a value for a message.
std::string value_text(float v) {
  char buf[40];
  const int32_t n = format_real_shortest(buf, v);
  return std::string(buf, static_cast<std::size_t>(n));
}

// Every layer array that carries a property of the layer: when a layer is
// split, all of them move together so that each layer keeps its own texture,
// water capacity, chemistry and carbon pools.
Array<float, 2>* const moving_layer_arrays[] = {
    &sol_depth_mm, &sol_bulk_density, &sol_awc_mm,   &sol_ksat_mm_h, &sol_cbn,
    &sol_clay_pct, &sol_silt_pct,     &sol_sand_pct, &sol_rock_pct,  &sol_last_line_value,
    &sol_no3,      &sol_stable_org_n, &sol_orgp,     &sol_solp,      &mancmass,
    &mannmass,     &manpmass,         &sol_n,
};

// Hydrologic groups and the conductivity (mm/h) a layer without one gets.
float default_conductivity(const FixedText<1>& group) {
  switch (group[0]) {
    case 'A':
      return 50.0f;
    case 'B':
      return 20.0f;
    case 'C':
    case 'D':
      return 5.0f;
    default:
      return 10.0f;
  }
}

// Lines of the soil file: the layer depths and the layer properties that
// are checked against what a soil can hold.
constexpr int32_t depth_line = 8;
constexpr int32_t bulk_density_line = 9;
constexpr int32_t available_water_line = 10;
constexpr int32_t organic_carbon_line = 12;
constexpr int32_t clay_line = 13;
constexpr int32_t silt_line = 14;
constexpr int32_t sand_line = 15;
constexpr int32_t rock_line = 16;

// Largest share of the soil mass, %, and the slack a sum of values written
// with two decimals is allowed above it for the rounding of 4-byte reals.
constexpr float whole_soil_pct = 100.0f;
constexpr float texture_sum_slack_pct = 0.001f;
// Largest available water capacity: a layer cannot hold more water than
// its own depth (mm/mm).
constexpr float whole_layer_mm_per_mm = 1.0f;

[[noreturn]] void refuse_layer_value(const TextInput& in, const int32_t& line, const int32_t& layer,
                                     const std::string& v, const std::string& detail) {
  raise_input_error(in.name(), line, v, "layer " + std::to_string(layer) + ": " + detail);
}

// Layer values, as read, that no soil can have. A bulk density or water
// capacity of 0 (not given) takes its default further on; a negative one,
// a share of the soil mass outside 0 to 100 % or clay, silt and sand that
// make more than the whole soil name no soil.
void check_layer_values(const TextInput& in, const int32_t& j, const int32_t& n) {
  struct Percentage {
    int32_t line;
    const Array<float, 2>* values;
    const char* what;
  };
  const Percentage percentages[] = {
      {organic_carbon_line, &sol_cbn, "the organic carbon content"},
      {clay_line, &sol_clay_pct, "the clay content"},
      {silt_line, &sol_silt_pct, "the silt content"},
      {sand_line, &sol_sand_pct, "the sand content"},
      {rock_line, &sol_rock_pct, "the rock fragment content"},
  };
  for (int32_t k = 1; k <= n; ++k) {
    if (sol_bulk_density(k, j) < 0.0f)
      refuse_layer_value(in, bulk_density_line, k, value_text(sol_bulk_density(k, j)),
                         "the bulk density cannot be negative (0 takes the default)");
    const float awc = sol_awc_mm(k, j);
    if (awc < 0.0f || awc > whole_layer_mm_per_mm)
      refuse_layer_value(in, available_water_line, k, value_text(awc),
                         "the available water capacity must lie between 0 and 1 mm/mm");
    for (const Percentage& p : percentages) {
      const float v = (*p.values)(k, j);
      if (v < 0.0f || v > whole_soil_pct)
        refuse_layer_value(in, p.line, k, value_text(v),
                           std::string(p.what) + " must lie between 0 and 100 %");
    }
    const float texture = sol_clay_pct(k, j) + sol_silt_pct(k, j) + sol_sand_pct(k, j);
    if (texture > whole_soil_pct + texture_sum_slack_pct)
      refuse_layer_value(in, sand_line, k, sum_as_text(texture),
                         "clay, silt and sand (lines 13 to 15) add up to more than 100 %");
  }
}

}  // namespace

const Format& soil_layer_line_layout() {
  static int32_t fields = -1;
  static std::optional<Format> layout;
  const int32_t wanted = std::max(max_soil_layers, 1);
  if (fields != wanted) {
    layout.emplace("(27X," + std::to_string(wanted) + "F12.2)");
    fields = wanted;
  }
  return *layout;
}

std::string_view soil_file_name_of_hru(int32_t hru) {
  if (hru < 1 || static_cast<std::size_t>(hru) >= soil_file_names.size()) return {};
  return soil_file_names[static_cast<std::size_t>(hru)].trimmed();
}

void compute_layer_conductivity_from_clay(const float& clay_pct, float& conductivity_mm_h) {
  // a + exp(...) stays positive for every clay content: for a >= 0 the
  // exponential is positive, for a < 0 it exceeds exp(11.45) + |a|.
  const float a = 100.0f - clay_pct;
  conductivity_mm_h = 12.7f * a / (a + std::exp(11.45f - 0.097f * a)) + 1.0f;
}

void duplicate_soil_layer(int32_t hru, int32_t layer) {
  const int32_t n = hru_soil_layer_count(hru);
  if (n + 1 > max_soil_layers)
    raise_input_error(soil_file_name_of_hru(hru), depth_line, std::to_string(n),
                      "the soil profile has no room for another layer boundary");
  for (Array<float, 2>* a : moving_layer_arrays) {
    Array<float, 2>& v = *a;
    for (int32_t k = n + 1; k > layer; --k) v(k, hru) = v(k - 1, hru);
  }
  hru_soil_layer_count(hru) = n + 1;
}

void find_soil_layer_for_depth(float& depth_mm) {
  const int32_t j = cur_hru;
  const int32_t n = hru_soil_layer_count(j);
  const float d = depth_mm;

  // The layer that holds the depth: reported when no boundary is placed.
  auto holding_layer = [&]() {
    int32_t k = 1;
    while (k < n && sol_depth_mm(k, j) < d) ++k;
    return k;
  };

  if (d <= 0.001f || n <= 1) {
    split_soil_layer = holding_layer();
    return;
  }
  for (int32_t k = 1; k <= n - 1; ++k) {
    // A boundary already at the depth: placing another one there would make
    // a layer without thickness.
    if (k > 1 && d <= sol_depth_mm(k - 1, j)) {
      split_soil_layer = k - 1;
      return;
    }
    if (std::fabs(d - sol_depth_mm(k, j)) < 10.0f &&
        std::fabs(d - sol_depth_mm(k + 1, j)) > 10.0f) {
      sol_depth_mm(k, j) = d;
      split_soil_layer = k;
      return;
    }
    if (d < sol_depth_mm(k, j)) {
      duplicate_soil_layer(j, k);
      sol_depth_mm(k, j) = d;
      split_soil_layer = k;
      return;
    }
  }
  // The depth lies in the deepest layer or below the profile.
  split_soil_layer = holding_layer();
}

void read_soil_file() {
  const int32_t j = cur_hru;
  if (j < 1 || j > max_hrus)
    raise_input_error(soil_file.name(), 0, std::to_string(j), "HRU number outside the HRU table");
  if (!soil_file.is_open())
    raise_input_error("", 0, std::to_string(j), "no soil file is open for this HRU");
  TextInput& in = soil_file;
  remember_soil_file_name(j, in.name());

  const int32_t slots = max_soil_layers;  // fields of the depth line
  for (int32_t k = 1; k <= sol_sand_pct.extent(1); ++k) {
    sol_sand_pct(k, j) = 0.0f;
    sol_last_line_value(k, j) = 0.0f;
  }

  static const Format name_layout("(12X,A16)");
  static const Format group_layout("(24X,A1)");
  static const Format root_layout("(28X,F12.2)");
  static const Format anion_layout("(51X,F5.3)");
  static const Format crack_layout("(33X,F5.3)");
  static const Format first_field_layout("(27X,F12.2)");
  const Format& layer_layout = soil_layer_line_layout();

  in.skip_lines(1);
  in.read_fixed(name_layout, hru_soil_name(j));
  in.read_fixed(group_layout, hru_hydgrp(j));
  in.read_fixed(root_layout, hru_max_root_depth_mm(j));
  in.read_fixed(anion_layout, hru_anion_excl_fraction(j));
  in.read_fixed(crack_layout, hru_crack_volume_potential(j));
  in.skip_lines(1);

  // Line 8: the layers are the depths before the first one of 0.001 mm or
  // less; what follows that depth is no layer.
  in.read_fixed(layer_layout,
                std::span<float>(&sol_depth_mm(1, j), static_cast<std::size_t>(slots)));
  int32_t n = 0;
  while (n < slots && sol_depth_mm(n + 1, j) > 0.001f) ++n;
  if (n == 0)
    raise_input_error(in.name(), depth_line, value_text(sol_depth_mm(1, j)),
                      "the depth line gives no soil layer");
  if (n > max_soil_layers - soil_layer_headroom)
    raise_input_error(in.name(), depth_line, std::to_string(n),
                      "more soil layers than the dimension count left room for");
  for (int32_t k = n + 1; k <= slots; ++k) sol_depth_mm(k, j) = 0.0f;
  for (int32_t k = 2; k <= n; ++k) {
    if (sol_depth_mm(k, j) <= sol_depth_mm(k - 1, j))
      raise_input_error(in.name(), depth_line, value_text(sol_depth_mm(k, j)),
                        "the depth of a layer bottom must be greater than that of the layer above");
  }
  hru_soil_layer_count(j) = n;

  const auto layers = static_cast<std::size_t>(n);
  in.read_fixed(layer_layout, std::span<float>(&sol_bulk_density(1, j), layers));
  in.read_fixed(layer_layout, std::span<float>(&sol_awc_mm(1, j), layers));
  in.read_fixed(layer_layout, std::span<float>(&sol_ksat_mm_h(1, j), layers));
  in.read_fixed(layer_layout, std::span<float>(&sol_cbn(1, j), layers));
  in.read_fixed(layer_layout, std::span<float>(&sol_clay_pct(1, j), layers));
  in.read_fixed(layer_layout, std::span<float>(&sol_silt_pct(1, j), layers));
  in.read_fixed(layer_layout, std::span<float>(&sol_sand_pct(1, j), layers));
  in.read_fixed(layer_layout, std::span<float>(&sol_rock_pct(1, j), layers));
  in.read_fixed(first_field_layout, hru_soil_albedo(j));
  in.read_fixed(first_field_layout, hru_usle_k(j));
  // Line 19 is optional: a file that ends before it leaves the values at 0.
  const ReadStatus last =
      in.try_read_fixed(layer_layout, std::span<float>(&sol_last_line_value(1, j), layers));
  if (last == ReadStatus::bad_value) in.require(last);
  check_layer_values(in, j, n);
  in.close();

  // Available water capacity of every layer within 0.01 to 0.8 mm/mm; the
  // lower limit also stands for a capacity not given, so that every layer
  // holds water between wilting point and field capacity.
  for (int32_t k = 1; k <= n; ++k) sol_awc_mm(k, j) = std::clamp(sol_awc_mm(k, j), 0.01f, 0.8f);

  // Humus nitrogen of the carbon model.
  for (int32_t k = 1; k <= n; ++k) sol_n(k, j) = sol_cbn(k, j) / 11.0f;

  // A 10 mm surface layer with the properties of the first layer.
  if (sol_depth_mm(1, j) > 10.1f) {
    duplicate_soil_layer(j, 1);
    sol_depth_mm(1, j) = 10.0f;
  }
  n = hru_soil_layer_count(j);

  // Alternative line layouts: conductivities from the clay content.
  if (special_project_code == 2) {
    for (int32_t k = 1; k <= n; ++k)
      compute_layer_conductivity_from_clay(sol_clay_pct(k, j), sol_ksat_mm_h(k, j));
  }

  // Maximum rooting depth: the soil's, limited by that of the first crop.
  float root = hru_max_root_depth_mm(j);
  if (root <= 0.001f) root = sol_depth_mm(n, j);
  float plant_root = 0.0f;
  if (hru_rotation_years(j) > 0) {
    const int32_t id = sched_plant_id(1, 1, j);
    if (id > max_plant_db)
      raise_input_error(in.name(), 0, std::to_string(id),
                        "the first crop of the HRU is not in the plant database");
    if (id > 0) plant_root = 1000.0f * plant_db_max_root_depth_m(id);
  }
  root =
      (root > 1.0f && plant_root > 1.0f) ? std::min(root, plant_root) : std::max(root, plant_root);
  hru_max_root_depth_mm(j) = root;
  find_soil_layer_for_depth(root);

  // Septic biozone: boundaries at its top and bottom; the biozone is the
  // layer that ends at its bottom.
  if (sep_biozone_depth_mm(j) > 0.0f) {
    float top = sep_biozone_depth_mm(j);
    float bottom = sep_biozone_depth_mm(j) + sep_biozone_thickness_mm(j);
    find_soil_layer_for_depth(top);
    find_soil_layer_for_depth(bottom);
    hru_biozone_layer(j) = split_soil_layer;
  }

  hru_soil_albedo(j) = std::max(hru_soil_albedo(j), 0.1f);
  if (hru_anion_excl_fraction(j) <= 1e-6f) hru_anion_excl_fraction(j) = basin_anion_excl_default;
  if (hru_anion_excl_fraction(j) >= 1.0f) hru_anion_excl_fraction(j) = 0.99f;
  if (hru_init_residue_kg_ha(j) > 0.0f) sol_rsd(1, j) = hru_init_residue_kg_ha(j);

  n = hru_soil_layer_count(j);
  const float ksat_default = default_conductivity(hru_hydgrp(j));
  for (int32_t k = 1; k <= n; ++k) {
    if (sol_bulk_density(k, j) <= 1e-6f) sol_bulk_density(k, j) = 1.3f;
    if (sol_ksat_mm_h(k, j) <= 0.0f) sol_ksat_mm_h(k, j) = ksat_default;
    if (sol_bulk_density(k, j) > 2.0f) sol_bulk_density(k, j) = 2.0f;
  }
}

}  // namespace molv
