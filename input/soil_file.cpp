#include "input/soil_file.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/input_error.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "input/input_warning.hpp"
#include "input/septic_file.hpp"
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

namespace vr = value_range;

// The moist albedo of a soil is at most 1; below 0.1 it is taken as 0.1.
constexpr ValueRange soil_albedo_range{-FLT_MAX, 1.0f, "1 or less (below 0.1: 0.1)"};

// The fields of the soil file, in the order of its lines. A layer line
// holds one F12.2 field per layer from column 28 on; lines 17 and 18 hold
// one value in the first of those fields. Where the model gives every value
// a meaning (a default for 0 or less, a clamp), the field takes any value
// and its text says what is made of it. A bulk density or water capacity of
// 0 (not given) takes its default further on; a negative one, or a share of
// the soil mass outside 0 to 100 %, names no soil.
constexpr FieldRange ranges[] = {
    // The name is shown in the input summary and the final report; the
    // group sets the conductivity of a layer given none.
    fixed_field(2, 13, 16, "the name of the soil",
                vr::text("any text of up to 16 characters (columns 13-28)")),
    fixed_field(3, 25, 1,
                "the hydrologic soil group (A: 50 mm/h, B: 20 mm/h, C or D: 5 mm/h, any other "
                "character or a blank: 10 mm/h, the conductivity of a layer given none)",
                vr::text("one character (column 25): A, B, C or D, or any other")),
    fixed_field(4, 29, 12, "the maximum rooting depth, mm (0.001 or less: the profile's depth)",
                vr::any),
    fixed_field(5, 52, 5,
                "the fraction of porosity from which anions are excluded (1e-6 or less: the "
                "basin value; 1 or more: 0.99)",
                vr::any),
    fixed_field(6, 34, 5, "the potential crack volume of the soil, a fraction of its volume",
                vr::fraction),
    // The layers end at the first depth of 0.001 mm or less; the depths of
    // the layers must increase (checked with the layer count); a soil ends
    // within 50 m, above the aquifer.
    fixed_field(8, 28, 12,
                "the depth to the bottom of the layer, mm (0.001 or less: the profile ends "
                "above the layer; refused for the first layer)",
                vr::soil_depth_or_none),
    // No denser than its mineral grains.
    fixed_field(9, 28, 12, "the moist bulk density of the layer, Mg/m3 (0: 1.3; above 2: 2)",
                vr::bulk_density),
    fixed_field(10, 28, 12,
                "the available water capacity of the layer, mm/mm (held within 0.01 to 0.8)",
                vr::fraction),
    fixed_field(11, 28, 12,
                "the saturated conductivity of the layer, mm/h (0 or less: the hydrologic "
                "group's)",
                vr::any),
    fixed_field(12, 28, 12, "the organic carbon content of the layer, %", vr::percentage),
    fixed_field(13, 28, 12, "the clay content of the layer, %", vr::percentage),
    fixed_field(14, 28, 12, "the silt content of the layer, %", vr::percentage),
    fixed_field(15, 28, 12, "the sand content of the layer, %", vr::percentage),
    fixed_field(16, 28, 12, "the rock fragment content of the layer, %", vr::percentage),
    fixed_field(17, 28, 12, "the moist soil albedo", soil_albedo_range),
    fixed_field(18, 28, 12, "the USLE soil erodibility factor K", vr::non_negative),
    fixed_field(19, 28, 12, "the value of the spare layer line (not used)", vr::any),
};

// Positions of the fields in the table.
enum SoilField : std::size_t {
  name_field,
  group_field,
  root_depth_field,
  anion_exclusion_field,
  crack_volume_field,
  depth_field,
  bulk_density_field,
  available_water_field,
  conductivity_field,
  organic_carbon_field,
  clay_field,
  silt_field,
  sand_field,
  rock_field,
  albedo_field,
  erodibility_field,
  spare_line_field,
};
static_assert(std::size(ranges) == spare_line_field + 1);

// The values of the soil file that must agree. The roots grow within the
// profile: a maximum rooting depth below its deepest layer places no layer
// boundary and reaches no deeper than the profile's bottom.
constexpr ValueRelation relations[] = {
    {"the maximum rooting depth within the profile (at most the depth of its deepest layer)",
     ranges[root_depth_field], ranges[depth_field], Agreement::at_most,
     "should be at most, in the deepest layer,", "",
     "the roots reach no deeper than the profile's bottom"},
};

constexpr int32_t depth_line = ranges[depth_field].line;
constexpr int32_t sand_line = ranges[sand_field].line;

// Largest share of the soil mass, %, and the slack a sum of values written
// with two decimals is allowed above it for the rounding of 4-byte reals.
constexpr float whole_soil_pct = 100.0f;
constexpr float texture_sum_slack_pct = 0.001f;

// Clay, silt and sand that make more than the whole soil name no soil.
void check_texture_sums(const TextInput& in, const int32_t& j, const int32_t& n) {
  for (int32_t k = 1; k <= n; ++k) {
    const float texture = sol_clay_pct(k, j) + sol_silt_pct(k, j) + sol_sand_pct(k, j);
    if (texture > whole_soil_pct + texture_sum_slack_pct)
      raise_input_error(in.name(), sand_line, sum_as_text(texture),
                        "layer " + std::to_string(k) +
                            ": clay, silt and sand (lines 13 to 15) add up to more than 100 %");
  }
}

}  // namespace

std::span<const FieldRange> soil_file_ranges() { return ranges; }
std::span<const ValueRelation> soil_file_relations() { return relations; }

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
  const auto read_checked = [&in](const Format& layout, float& value, SoilField field) {
    in.read_fixed(layout, value);
    check_range(in.name(), ranges[field], value, 1, in.line_number());
  };
  read_checked(root_layout, hru_max_root_depth_mm(j), root_depth_field);
  read_checked(anion_layout, hru_anion_excl_fraction(j), anion_exclusion_field);
  read_checked(crack_layout, hru_crack_volume_potential(j), crack_volume_field);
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
  check_ranges(in.name(), ranges[depth_field],
               std::span<const float>(&sol_depth_mm(1, j), static_cast<std::size_t>(n)),
               in.line_number());
  for (int32_t k = 2; k <= n; ++k) {
    if (sol_depth_mm(k, j) <= sol_depth_mm(k - 1, j))
      raise_input_error(in.name(), depth_line, value_text(sol_depth_mm(k, j)),
                        "the depth of a layer bottom must be greater than that of the layer above");
  }
  hru_soil_layer_count(j) = n;
  if (n >= 1)
    check_or_warn_relation(
        in.name(), relations[0], hru_max_root_depth_mm(j), sol_depth_mm(n, j),
        {.first_line = ranges[root_depth_field].line, .second_line = depth_line, .second_item = n});

  // Lines 9 to 16: one value per layer, each held to its range.
  const auto layers = static_cast<std::size_t>(n);
  const std::pair<Array<float, 2>*, SoilField> layer_lines[] = {
      {&sol_bulk_density, bulk_density_field},
      {&sol_awc_mm, available_water_field},
      {&sol_ksat_mm_h, conductivity_field},
      {&sol_cbn, organic_carbon_field},
      {&sol_clay_pct, clay_field},
      {&sol_silt_pct, silt_field},
      {&sol_sand_pct, sand_field},
      {&sol_rock_pct, rock_field},
  };
  for (const auto& [values, field] : layer_lines) {
    const std::span<float> line_values(&(*values)(1, j), layers);
    in.read_fixed(layer_layout, line_values);
    check_ranges(in.name(), ranges[field], line_values, in.line_number());
  }
  check_texture_sums(in, j, n);
  read_checked(first_field_layout, hru_soil_albedo(j), albedo_field);
  read_checked(first_field_layout, hru_usle_k(j), erodibility_field);
  // Line 19 is optional: a file that ends before it leaves the values at 0.
  const std::span<float> last_values(&sol_last_line_value(1, j), layers);
  const ReadStatus last = in.try_read_fixed(layer_layout, last_values);
  if (last == ReadStatus::bad_value) in.require(last);
  if (last == ReadStatus::ok)
    check_ranges(in.name(), ranges[spare_line_field], last_values, in.line_number());
  in.close();

  // Available water capacity of every layer within 0.01 to 0.8 mm/mm; the
  // lower limit also stands for a capacity not given, so that every layer
  // holds water between wilting point and field capacity.
  for (int32_t k = 1; k <= n; ++k)
    sol_awc_mm(k, j) =
        std::clamp(sol_awc_mm(k, j), available_water_band.low, available_water_band.high);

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
  check_biozone_within_profile(in.name(), j, sol_depth_mm(hru_soil_layer_count(j), j));
  if (sep_biozone_depth_mm(j) > 0.0f) {
    float top = sep_biozone_depth_mm(j);
    float bottom = sep_biozone_depth_mm(j) + sep_biozone_thickness_mm(j);
    find_soil_layer_for_depth(top);
    find_soil_layer_for_depth(bottom);
    hru_biozone_layer(j) = split_soil_layer;
  }

  hru_soil_albedo(j) = std::max(hru_soil_albedo(j), soil_albedo_band.low);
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
