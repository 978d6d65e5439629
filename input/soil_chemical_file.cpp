#include "input/soil_chemical_file.hpp"

#include <cfloat>
#include <cstdint>
#include <span>
#include <string>

#include "common/input_error.hpp"
#include "common/value_range.hpp"
#include "input/hru_file_reads.hpp"
#include "input/management_file.hpp"
#include "input/soil_file.hpp"
#include "input/tolerant_line_reads.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput soil_chemical_file;

namespace {

namespace vr = value_range;

// The layer lines 4 to 7 hold one F12.2 field per layer from column 28 on;
// a concentration of 0 or less (0.0001 or less for organic nitrogen and the
// phosphorus pools) is no value given, and the soil initialisation puts its
// default in; a content is at most the whole mass of the soil. The
// pesticide lines from line 12 on, one pesticide a line,
// hold four free-form values.
constexpr FieldRange ranges[] = {
    fixed_field(4, 28, 12, "the initial nitrate of the layer, mg/kg (0 or less: the default)",
                vr::content_mg_kg_or_default),
    fixed_field(5, 28, 12,
                "the initial organic nitrogen of the layer, mg/kg (0.0001 or less: the default)",
                vr::content_mg_kg_or_default),
    fixed_field(6, 28, 12,
                "the initial soluble phosphorus of the layer, mg/kg (0.0001 or less: the default)",
                vr::content_mg_kg_or_default),
    fixed_field(7, 28, 12,
                "the initial organic phosphorus of the layer, mg/kg (0.0001 or less: the default)",
                vr::content_mg_kg_or_default),
    // The number is held to the pesticide database where it is entered in
    // the list of pesticides in use; a line of a number of 0 or less names
    // no pesticide and its amounts are not used.
    free_form_field(0, "the pesticide number (0 or less: no pesticide)",
                    ValueRange{-FLT_MAX, FLT_MAX,
                               "a whole number, 0 or less or a pesticide of the pesticide "
                               "database",
                               true},
                    1),
    free_form_field(0, "the initial pesticide on the foliage, kg/ha", vr::non_negative, 2),
    free_form_field(0, "the initial pesticide in the soil, kg/ha", vr::non_negative, 3),
    free_form_field(0,
                    "the enrichment ratio of the sorbed pesticide (0 or less: the day's sediment "
                    "ratio)",
                    vr::any, 4),
};
constexpr std::size_t layer_lines = 4;
constexpr std::size_t foliage_field = 5;
constexpr std::size_t soil_field = 6;
constexpr std::size_t enrichment_field = 7;

}  // namespace

std::span<const FieldRange> soil_chemical_file_ranges() { return ranges; }

void read_soil_chemical_file() {
  const int32_t j = cur_hru;
  TextInput& in = soil_chemical_file;
  if (j < 1 || j > max_hrus)
    raise_input_error(in.name(), 0, std::to_string(j), "HRU number outside the HRU table");
  if (!in.is_open()) return;  // no chemical file named: the defaults alone

  const Format& layer_layout = soil_layer_line_layout();
  const auto fields = static_cast<std::size_t>(max_soil_layers);
  Array<float, 2>* const layer_values[] = {&sol_no3, &sol_stable_org_n, &sol_solp, &sol_orgp};

  bool more = continue_after_tolerant_read(in, in.try_skip_lines(3));
  for (std::size_t k = 0; k < layer_lines; ++k) {
    if (!more) break;
    const std::span<float> values(&(*layer_values[k])(1, j), fields);
    more = continue_after_tolerant_read(in, in.try_read_fixed(layer_layout, values));
    if (more) check_ranges(in.name(), ranges[k], values, in.line_number());
  }
  if (more) more = continue_after_tolerant_read(in, in.try_skip_lines(4));

  for (int32_t line = 1; more && line <= max_pest_used; ++line) {
    int32_t id = 0;
    float foliage = 0.0f;
    float soil = 0.0f;
    float enrichment = 0.0f;
    more = continue_after_tolerant_read(in, in.try_read_list(id, foliage, soil, enrichment));
    if (!more || id <= 0) continue;
    check_record_number(in, id, RecordDatabase::pesticide, "pesticide number");
    check_range(in.name(), ranges[foliage_field], foliage, 1, in.line_number());
    check_range(in.name(), ranges[soil_field], soil, 1, in.line_number());
    check_range(in.name(), ranges[enrichment_field], enrichment, 1, in.line_number());
    hru_has_pesticide(j) = 1;
    enter_pesticide_in_use(id, in);
    const int32_t s = pest_db_used_slot(id);
    hru_foliage_pest_kg_ha(s, j) = foliage;
    sol_pest_kg_ha(s, j, 1) = soil;
    hru_pest_enrich_ratio(s, j) = enrichment;
  }
  in.close();
}

}  // namespace molv
