// The plant database reader. A record has five lines: the id, code and
// land-cover type; ten growth values; ten temperature and nutrient values;
// ten water-stress, cover and residue values (these three read free-form,
// each read going on into following lines when its line holds fewer
// values); and a fixed-column line of five tree and canopy values.
#include "control/plant_database.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/record_references.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "control/database_records.hpp"
#include "state/land_cover_types.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

namespace vr = value_range;

// The plant tables are sized by the largest plant number the file holds
// (its records after an ending number included): 5000 numbers at most, so
// that a mistyped number cannot claim the memory of billions of records.
constexpr int32_t highest_plant_number = 5000;
constexpr ValueRange plant_number{-FLT_MAX, static_cast<float>(highest_plant_number),
                                  "a whole number, at most 5000", true};
constexpr ValueRange land_cover_type = vr::code(1.0f, 7.0f, "a land-cover type from 1 to 7");
// The points of a growing plant's leaf-area curve y = x / (x + exp(c1 -
// c2 x)): the curve passes through a point only for x above 0 and y above 0
// and below 1. A cover that does not grow draws no curve: its points are
// held to 0-1 alone.
constexpr ValueRange leaf_area_season_point{
    FLT_MIN, 1.0f, "greater than 0 and at most 1 (a cover that does not grow: from 0 to 1)", false};
constexpr ValueRange leaf_area_fraction_point{
    FLT_MIN, 0.99999994f,
    "greater than 0 and less than 1 (a cover that does not grow: from 0 to 1)", false};
// Stored as a whole number of years (the fraction cut off).
constexpr ValueRange tree_years{0.0f, 2.0e9f, "from 0 to 2e9 years", false};
// The densest stands (coast redwood) hold some 3500 t/ha of biomass.
constexpr ValueRange tree_biomass_t_ha{
    0.0f, 5000.0f, "from 0 to 5000 t/ha (more than the densest forests)", false};
// The tallest trees reach 116 m.
constexpr ValueRange canopy_height_m{0.0f, 120.0f, "from 0 to 120 m (above the tallest trees)",
                                     false};
// A vapour pressure deficit is at most the saturation vapour pressure of
// the hottest air (19.9 kPa at 60 deg C). A growing plant's conductance
// declines from 1 kPa to its point: a point at 1 kPa itself gives none.
constexpr ValueRange vapour_pressure_deficit_kpa{
    0.0f, 20.0f,
    "from 0 to 20 kPa (the saturation vapour pressure of the hottest air), other than 1 for a "
    "plant that grows",
    false};
constexpr ValueRange at_most_one{-FLT_MAX, 1.0f, "1 or less", false};
// A plant stores at most the energy it intercepts: 1 MJ/m2 is 1e4 MJ/ha,
// 570 kg/ha of dry matter at its 17.5 MJ/kg.
constexpr ValueRange radiation_use_efficiency{
    0.0f, 570.0f, "from 0 to 570 (kg/ha)/(MJ/m2) (all the intercepted energy stored)", false};

// The fields of a record, line by line: line 1 (the number, the code and
// the land-cover type), lines 2 to 4 read free-form, line 5 in fixed
// columns. Line 0: each field is checked on the line its read ended on. Values outside the physical
// range that the model gives a meaning are taken: the maximum leaf area index is kept within 0 to
// 10, the minimum cover factor within 0.001 to 1, and a residue decomposition coefficient or light
// extinction coefficient below 0.000001 and a die-off fraction of 0.000001 or less take their
// defaults.
constexpr FieldRange ranges[] = {
    // line 1
    free_form_field(0,
                    "the plant number (0 or less: the end of the database, the lines after it "
                    "not read)",
                    plant_number, 1),
    free_form_field(0,
                    "the plant code, printed in the crop column of the HRU tables (WATR: open "
                    "water, which does not grow)",
                    vr::text("a word, or a text in quotes; its first 4 characters are kept"), 2),
    free_form_field(0,
                    "the land-cover type (1: warm-season annual legume, 2: cool-season annual "
                    "legume, 3: perennial legume, 4: warm-season annual, 5: cool-season annual, "
                    "6: perennial, 7: trees)",
                    land_cover_type, 3),
    // line 2
    free_form_field(0, "the radiation-use efficiency, (kg/ha)/(MJ/m2)", radiation_use_efficiency,
                    1),
    free_form_field(0, "the potential harvest index (above 1.001: from the whole biomass)",
                    vr::non_negative, 2),
    free_form_field(0, "the maximum leaf area index (kept within 0-10)", vr::any, 3),
    free_form_field(0, "the growing-season fraction of the first leaf-area point",
                    leaf_area_season_point, 4),
    free_form_field(0, "the leaf-area fraction of the first leaf-area point",
                    leaf_area_fraction_point, 5),
    free_form_field(0, "the growing-season fraction of the second leaf-area point",
                    leaf_area_season_point, 6),
    free_form_field(0, "the leaf-area fraction of the second leaf-area point",
                    leaf_area_fraction_point, 7),
    free_form_field(0, "the growing-season fraction at which the leaf area declines", vr::fraction,
                    8),
    free_form_field(0, "the maximum canopy height, m", canopy_height_m, 9),
    free_form_field(0, "the maximum rooting depth, m", vr::non_negative, 10),
    // line 3; thresholds of the air temperature, within what the air can be
    free_form_field(0, "the optimal temperature of growth, deg C", vr::air_temperature, 1),
    free_form_field(0, "the base temperature of growth, deg C", vr::air_temperature, 2),
    free_form_field(0, "the nitrogen fraction of the yield", vr::fraction, 3),
    free_form_field(0, "the phosphorus fraction of the yield", vr::fraction, 4),
    free_form_field(0, "the nitrogen fraction of the biomass at emergence", vr::fraction, 5),
    free_form_field(0, "the nitrogen fraction of the biomass at half maturity", vr::fraction, 6),
    free_form_field(0, "the nitrogen fraction of the biomass at maturity", vr::fraction, 7),
    free_form_field(0, "the phosphorus fraction of the biomass at emergence", vr::fraction, 8),
    free_form_field(0, "the phosphorus fraction of the biomass at half maturity", vr::fraction, 9),
    free_form_field(0, "the phosphorus fraction of the biomass at maturity", vr::fraction, 10),
    // line 4
    free_form_field(0, "the harvest index under severe water deficit", vr::non_negative, 1),
    free_form_field(0, "the minimum USLE cover factor (kept within 0.001-1)", vr::any, 2),
    free_form_field(0, "the maximum stomatal conductance", vr::non_negative, 3),
    free_form_field(0, "the vapour pressure deficit of the conductance point, kPa",
                    vapour_pressure_deficit_kpa, 4),
    free_form_field(0, "the fraction of the maximum conductance left at that deficit", vr::fraction,
                    5),
    free_form_field(0, "the sixth value of the line (not used)", vr::any, 6),
    free_form_field(0, "the elevated CO2 concentration, ppm (not used)", vr::any, 7),
    free_form_field(0, "the radiation-use efficiency at the elevated CO2 (not used)", vr::any, 8),
    free_form_field(0, "the residue decomposition coefficient (below 0.000001: the basin's)",
                    vr::any, 9),
    free_form_field(0, "the leaf area index kept during dormancy", vr::non_negative, 10),
    // line 5
    fixed_field(0, 1, 8, "the fraction of a tree stand's biomass falling at dormancy",
                vr::fraction),
    fixed_field(0, 9, 8, "the years for a tree stand to reach full development", tree_years),
    fixed_field(0, 17, 8, "the biomass of a fully developed tree stand, t/ha", tree_biomass_t_ha),
    fixed_field(0, 25, 8, "the light extinction coefficient (below 0.000001: 0.65)", vr::any),
    fixed_field(0, 33, 8,
                "the fraction of a perennial's biomass dying at dormancy (0.000001 or less: 1)",
                at_most_one),
};
// Where each line's fields begin in the table, and where the last ends.
constexpr std::size_t line_begins[] = {0, 3, 13, 23, 33, 38};
static_assert(std::size(ranges) == line_begins[5]);
// The fields of line 1 and where the leaf-area points begin on line 2.
constexpr std::size_t number_field = 0;
constexpr std::size_t type_field = 2;
constexpr std::size_t first_leaf_area_place = 3;  // value 4 of line 2, from 0
constexpr std::size_t leaf_area_values = 4;

// The values of a growing plant's record that must agree (checked for a
// plant that grows: radiation-use efficiency above 0, code other than
// "WATR"). Below its base temperature a plant gathers no heat units, so a
// base at or above the optimal leaves no temperature at which it grows; the
// stomatal conductance declines linearly from 1 kPa of vapour pressure
// deficit to its point, so a point that lowers the conductance must lie
// above 1 kPa (below it the conductance would rise with the deficit). The
// leaf area develops from emergence to its maximum: the second point of its
// curve lies later in the season and higher than the first (points that
// fall would fit a curve on which the leaf area shrinks as the crop grows).
// A perennial or a tree stand keeps a remnant of its canopy through
// dormancy: no more than the canopy at its largest.
constexpr ValueRelation relations[] = {
    {"the base temperature of growth below the optimal", ranges[14], ranges[13], Agreement::below,
     "must be below"},
    {"the vapour pressure deficit of the conductance point above 1 kPa where the conductance "
     "declines",
     ranges[26], ranges[27], Agreement::above_one_where_second_below_one,
     "must be above 1 kPa where the conductance declines, as it does to"},
    {"the growing-season fraction of the first leaf-area point below that of the second", ranges[6],
     ranges[8], Agreement::below, "must be below"},
    {"the leaf-area fraction of the first leaf-area point below that of the second", ranges[7],
     ranges[9], Agreement::below, "must be below"},
    {"the leaf area index kept during dormancy of a perennial or trees at most the maximum leaf "
     "area index",
     ranges[32], ranges[5], Agreement::at_most, "must be at most, for a perennial or trees,"},
};
constexpr std::size_t base_temperature_relation = 0;
constexpr std::size_t conductance_point_relation = 1;
constexpr std::size_t leaf_area_season_relation = 2;
constexpr std::size_t leaf_area_fraction_relation = 3;
constexpr std::size_t dormancy_leaf_area_relation = 4;

std::span<const FieldRange> record_line_ranges(int32_t record_line) {
  const auto k = static_cast<std::size_t>(record_line - 1);
  return std::span<const FieldRange>(ranges).subspan(line_begins[k],
                                                     line_begins[k + 1] - line_begins[k]);
}

// One record as read, before defaults and limits.
struct PlantRecord {
  int32_t id = id_not_read;
  FixedText<4> code;
  int32_t type = 0;
  std::array<float, 10> growth{};     // line 2
  std::array<float, 10> nutrients{};  // line 3
  std::array<float, 10> stress{};     // line 4
  std::array<float, 5> canopy{};      // line 5
  // The file line on which each free-form read ended, for messages.
  int32_t line_of_id = 0;
  int32_t line_of_growth = 0;
  int32_t line_of_nutrients = 0;
  int32_t line_of_stress = 0;
};

// A plant that grows (radiation-use efficiency above 0, code other than
// "WATR"): its curves are derived.
bool plant_grows(const PlantRecord& r) { return r.growth[0] > 0.0f && !(r.code == "WATR"); }

bool is_leaf_area_point(const std::size_t& place) {
  return place >= first_leaf_area_place && place < first_leaf_area_place + leaf_area_values;
}

// Line 2 held to its ranges. The leaf-area points of a plant that grows are
// held to theirs where a line grows it (derive_growth_curves); those of a
// cover that does not grow draw no curve and are held to 0-1 alone.
void check_growth_line(const TextInput& f, const PlantRecord& r) {
  const std::span<const FieldRange> fields = record_line_ranges(2);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (!is_leaf_area_point(k)) {
      check_range(f.name(), fields[k], r.growth[k], 1, r.line_of_growth);
    } else if (!plant_grows(r)) {
      FieldRange point = fields[k];
      point.range.low = 0.0f;
      point.range.high = 1.0f;
      check_range(f.name(), point, r.growth[k], 1, r.line_of_growth);
    }
  }
}

// Reads the five lines of the next record; false at the end of the file (a
// record that the end cuts short is not stored) or at an id of 0 or less,
// which ends the database.
bool read_plant_record(TextInput& f, PlantRecord& r) {
  static const Format canopy_layout("(5F8.3)");
  if (!record_begins(f, f.try_read_list(r.id, r.code, r.type), r.id, EndingIds::zero_or_less))
    return false;
  r.line_of_id = f.line_number();
  check_range(f.name(), ranges[number_field], r.id, 1, r.line_of_id);
  check_range(f.name(), ranges[type_field], r.type, 1, r.line_of_id);
  if (!record_line_read(f, f.try_read_list(std::span(r.growth)))) return false;
  r.line_of_growth = f.line_number();
  check_growth_line(f, r);
  if (!record_line_read(f, f.try_read_list(std::span(r.nutrients)))) return false;
  r.line_of_nutrients = f.line_number();
  check_record_line(f, record_line_ranges(3), r.nutrients);
  if (!record_line_read(f, f.try_read_list(std::span(r.stress)))) return false;
  r.line_of_stress = f.line_number();
  check_record_line(f, record_line_ranges(4), r.stress);
  if (!record_line_read(f, f.try_read_fixed(canopy_layout, std::span(r.canopy)))) return false;
  check_record_line(f, record_line_ranges(5), r.canopy);
  return true;
}

// The two points of an S-shaped curve y = x / (x + exp(c1 - c2 x)): each
// y a fraction strictly between 0 and 1, each x positive, the two x apart.
bool s_curve_points_usable(const float& y1, const float& y2, const float& x1, const float& x2) {
  const bool fractions = y1 > 0.0f && y1 < 1.0f && y2 > 0.0f && y2 < 1.0f;
  return fractions && x1 > 0.0f && x2 > 0.0f && can_fit_s_curve(y1, y2, x1, x2);
}

// Corrects the emergence, half-maturity and maturity fractions of a
// nutrient so that they decrease, stores them, and fits the curve of the
// plant's nutrient fraction through the points at heat-unit fractions 0.5
// and 1.0 (scaled between the maturity and the emergence fraction).
void derive_nutrient_curve(const TextInput& f, const PlantRecord& r, const int32_t& first,
                           const char* nutrient, Array<float, 2>& fractions,
                           Array<float, 1>& curve_c1, Array<float, 1>& curve_c2) {
  const auto k = static_cast<std::size_t>(first);
  const float e1 = r.nutrients[k];
  float e2 = r.nutrients[k + 1];
  float e3 = r.nutrients[k + 2];
  // Each fraction must lie at least a step below the one before. A gap
  // written as exactly one step is one step, though the difference of the
  // two single-precision values may come out a few units of their last
  // digit short: the comparison allows a thousandth of the step for it.
  constexpr float fraction_step = 0.0001f;
  constexpr float gap_rounding_slack = 0.001f * fraction_step;
  if (e1 - e2 < fraction_step - gap_rounding_slack) e2 = e1 - fraction_step;
  if (e2 - e3 < fraction_step - gap_rounding_slack) e3 = 0.75f * e3;
  fractions(1, r.id) = e1;
  fractions(2, r.id) = e2;
  fractions(3, r.id) = e3;

  const std::string value = reals_as_text({r.nutrients[k], r.nutrients[k + 1], r.nutrients[k + 2]});
  const float range = e1 - e3;
  if (range == 0.0f) {
    raise_input_error(f.name(), r.line_of_nutrients, value,
                      std::string(nutrient) +
                          " fractions of the biomass at emergence and at maturity are equal: "
                          "no nutrient-fraction curve");
  }
  const float y1 = 1.0f - (e2 - e3) / range;
  const float y2 = 1.0f - 0.00001f / range;
  const float x1 = 0.5f;
  const float x2 = 1.0f;
  if (!s_curve_points_usable(y1, y2, x1, x2)) {
    raise_input_error(f.name(), r.line_of_nutrients, value,
                      std::string(nutrient) +
                          " fractions of the biomass do not decrease from emergence to "
                          "maturity: no nutrient-fraction curve");
  }
  fit_s_curve(y1, y2, x1, x2, curve_c1(r.id), curve_c2(r.id));
}

// The values derived for a growing plant.
void derive_growth_curves(const TextInput& f, const PlantRecord& r) {
  const int32_t id = r.id;
  check_relation(f.name(), relations[base_temperature_relation], r.nutrients[1], r.nutrients[0],
                 {.first_line = r.line_of_nutrients, .second_line = r.line_of_nutrients});

  // Leaf-area development: fraction of the maximum leaf area index against
  // fraction of the growing season, through the record's two points.
  const float lai_x1 = r.growth[3];
  const float lai_y1 = r.growth[4];
  const float lai_x2 = r.growth[5];
  const float lai_y2 = r.growth[6];
  const std::span<const FieldRange> growth_fields = record_line_ranges(2);
  for (std::size_t k = first_leaf_area_place; k < first_leaf_area_place + leaf_area_values; ++k)
    check_range(f.name(), growth_fields[k], r.growth[k], 1, r.line_of_growth);
  const RelationPlace growth_line{.first_line = r.line_of_growth, .second_line = r.line_of_growth};
  check_relation(f.name(), relations[leaf_area_season_relation], lai_x1, lai_x2, growth_line);
  check_relation(f.name(), relations[leaf_area_fraction_relation], lai_y1, lai_y2, growth_line);
  // Points within their ranges and in the order of a growing crop fit a
  // curve; the guard stays for a season fraction so near the smallest real
  // that x / y - x might round to 0.
  if (!s_curve_points_usable(lai_y1, lai_y2, lai_x1, lai_x2)) {
    raise_input_error(f.name(), r.line_of_growth, reals_as_text({lai_x1, lai_y1, lai_x2, lai_y2}),
                      "no leaf-area development curve passes through the points (fractions of "
                      "the season and of the maximum leaf area index)");
  }
  fit_s_curve(lai_y1, lai_y2, lai_x1, lai_x2, plant_db_lai_curve_c1(id), plant_db_lai_curve_c2(id));

  // Minimum USLE cover factor, kept within 0.001 to 1, as its logarithm.
  float min_cfactor = r.stress[1];
  if (min_cfactor < 0.0f) min_cfactor = 0.0f;
  if (min_cfactor > 1.0f) min_cfactor = 1.0f;
  if (min_cfactor < 0.0001f) min_cfactor = 0.001f;
  plant_db_ln_min_cfactor(id) = std::log(min_cfactor);

  derive_nutrient_curve(f, r, 4, "nitrogen", plant_db_n_frac, plant_db_n_curve_c1,
                        plant_db_n_curve_c2);
  derive_nutrient_curve(f, r, 7, "phosphorus", plant_db_p_frac, plant_db_p_curve_c1,
                        plant_db_p_curve_c2);

  // Stomatal conductance falls linearly with the vapour pressure deficit
  // above 1 kPa, to the given fraction of its maximum at the given deficit.
  const float vpd_point = r.stress[3];
  const float conductance_fraction = r.stress[4];
  check_relation(f.name(), relations[conductance_point_relation], vpd_point, conductance_fraction,
                 {.first_line = r.line_of_stress, .second_line = r.line_of_stress});
  const float deficit_above_1kpa = vpd_point - 1.0f;
  if (deficit_above_1kpa == 0.0f) {
    raise_input_error(f.name(), r.line_of_stress, real_as_text(vpd_point),
                      "vapour pressure deficit of the conductance point is 1 kPa: no decline of "
                      "stomatal conductance");
  }
  plant_db_conductance_decline(id) = (1.0f - conductance_fraction) / deficit_above_1kpa;

  // The leaf area a perennial or a tree stand keeps through dormancy, beside
  // the maximum as kept within 0 to 10.
  if (r.type == crop::perennial_legume || r.type == crop::perennial || r.type == crop::trees)
    check_relation(f.name(), relations[dormancy_leaf_area_relation], r.stress[9],
                   std::clamp(r.growth[2], 0.0f, 10.0f),
                   {.first_line = r.line_of_stress,
                    .second_line = r.line_of_growth,
                    .second_written = r.growth[2]});
}

void store_plant_record(const PlantRecord& r) {
  const int32_t id = r.id;
  plant_db_code(id) = r.code;
  plant_db_type(id) = r.type;

  plant_db_rue(id) = r.growth[0];
  plant_db_harvest_index(id) = r.growth[1];
  float max_lai = r.growth[2];
  if (max_lai < 0.0f) max_lai = 0.0f;
  if (max_lai > 10.0f) max_lai = 10.0f;
  plant_db_max_lai(id) = max_lai;
  plant_db_lai_decline_frac(id) = r.growth[7];
  plant_db_max_height(id) = r.growth[8];
  plant_db_max_root_depth_m(id) = r.growth[9];

  plant_db_opt_temp_c(id) = r.nutrients[0];
  plant_db_base_temp_c(id) = r.nutrients[1];
  plant_db_yield_n_fraction(id) = r.nutrients[2];
  plant_db_yield_p_frac(id) = r.nutrients[3];
  for (int32_t k = 1; k <= 3; ++k) {
    plant_db_n_frac(k, id) = r.nutrients[static_cast<std::size_t>(3 + k)];
    plant_db_p_frac(k, id) = r.nutrients[static_cast<std::size_t>(6 + k)];
  }

  plant_db_min_harvest_index(id) = r.stress[0];
  plant_db_max_conductance(id) = r.stress[2];
  plant_db_line4_value6(id) = r.stress[5];
  float residue_decomp = r.stress[8];
  if (residue_decomp < 0.000001f) residue_decomp = basin_residue_decomp_coef;
  plant_db_residue_decomp(id) = residue_decomp;
  plant_db_min_lai(id) = r.stress[9];

  plant_db_leaf_fall_frac(id) = r.canopy[0];
  // Whole years, the fraction cut off toward zero.
  plant_db_years_to_maturity(id) = static_cast<int32_t>(r.canopy[1]);
  plant_db_max_tree_biomass_kg(id) = r.canopy[2] * 1000.0f;  // t/ha to kg/ha
  float extinction = r.canopy[3];
  if (extinction < 0.000001f) extinction = 0.65f;
  plant_db_light_extinction(id) = extinction;
  float dieoff = r.canopy[4];
  if (dieoff <= 0.000001f) dieoff = 1.0f;
  plant_db_dormancy_dieoff_frac(id) = dieoff;
}

}  // namespace

std::span<const FieldRange> plant_database_ranges() { return ranges; }
const FieldRange& plant_number_field() { return ranges[number_field]; }
std::span<const ValueRelation> plant_database_relations() { return relations; }
std::span<const FieldRange> plant_database_ranges(int32_t record_line) {
  return record_line >= 1 && record_line <= 5 ? record_line_ranges(record_line)
                                              : std::span<const FieldRange>();
}

void read_plant_database() {
  TextInput& f = plant_db_file;
  begin_database_records(RecordDatabase::plant, plant_db_rue.extent(1), f.name());
  if (!f.is_open()) return;
  for (;;) {
    PlantRecord r;
    if (!read_plant_record(f, r)) break;
    check_database_id(f, r.line_of_id, r.id, plant_db_rue.extent(1), "plant");
    mark_database_record(RecordDatabase::plant, r.id, r.line_of_growth);
    store_plant_record(r);
    if (plant_grows(r)) {
      // Values that do not agree, or through which no curve passes, matter
      // only where a line grows the plant: the refusal waits there.
      try {
        derive_growth_curves(f, r);
      } catch (const InputError& refusal) {
        keep_record_refusal(RecordDatabase::plant, r.id, refusal);
      }
    }
  }
  f.close();
}

}  // namespace molv
