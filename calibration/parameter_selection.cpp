#include "calibration/parameter_selection.hpp"

#include <string>

#include "common/input_error.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr const char* changepar_name = "changepar.dat";

// The codes of the values of plant and pesticide database records, and the
// soil-layer codes (100 x layer + kind, kinds 1 to 3 changing a value).
constexpr int32_t first_plant_code = 60;
constexpr int32_t last_plant_code = 61;
constexpr int32_t first_pesticide_code = 62;
constexpr int32_t last_pesticide_code = 67;
constexpr int32_t first_soil_layer_code = 100;
constexpr int32_t codes_per_layer = 100;
constexpr int32_t first_layer_kind = 1;
constexpr int32_t last_layer_kind = 3;

// Every record the plant database holds has a land-cover type of 1 to 7; a
// number between its records keeps none.
bool plant_record_held(int32_t u) {
  return u >= 1 && u <= plant_db_type.extent(1) && plant_db_type(u) >= 1;
}

// A number between the records of the pesticide database keeps no name and
// no value.
bool pesticide_record_held(int32_t u) {
  if (u < 1 || u > pest_db_koc.extent(1)) return false;
  const bool blank = pest_db_names(u).view().find_first_not_of(' ') == std::string_view::npos;
  return !blank || pest_db_koc(u) != 0.0f || pest_db_washoff_frac(u) != 0.0f ||
         pest_db_foliage_half_life(u) != 0.0f || pest_db_soil_half_life(u) != 0.0f ||
         pest_db_app_efficiency(u) != 0.0f || pest_db_solubility(u) != 0.0f;
}

int32_t layers_of(int32_t hru) {
  return hru >= 1 && hru <= num_hrus && hru <= hru_soil_layer_count.extent(1)
             ? hru_soil_layer_count(hru)
             : 0;
}

bool is_layer_code(int32_t code) {
  const int32_t kind = code % codes_per_layer;
  return code >= first_soil_layer_code && kind >= first_layer_kind && kind <= last_layer_kind;
}

void check_listed_unit(const ParameterChangeTable& table, int32_t i, int32_t j) {
  const int32_t code = table.parameter_code(i);
  const int32_t u = table.unit(i, j);
  const int32_t line = table.line.empty() ? 0 : table.unit_line(i, j);
  if (code >= first_plant_code && code <= last_plant_code && !plant_record_held(u))
    raise_input_error(changepar_name, line, std::to_string(u),
                      "the plant database holds no record " + std::to_string(u) +
                          " (its record numbers run to " + std::to_string(plant_db_type.extent(1)) +
                          " with gaps between them): the change would act on nothing");
  if (code >= first_pesticide_code && code <= last_pesticide_code && !pesticide_record_held(u))
    raise_input_error(changepar_name, line, std::to_string(u),
                      "the pesticide database holds no record " + std::to_string(u) +
                          ": the change would act on nothing");
  if (is_layer_code(code)) {
    const int32_t layer = code / codes_per_layer;
    const int32_t held = layers_of(u);
    if (u >= 1 && u <= num_hrus && layer > held)
      raise_input_error(changepar_name, line, std::to_string(u),
                        "soil layer " + std::to_string(layer) + " (code " + std::to_string(code) +
                            ") lies below the last layer of HRU " + std::to_string(u) +
                            ", whose profile holds " + std::to_string(held) +
                            " layers (those of its soil file and the boundaries the model places "
                            "in it): the change would act on nothing");
  }
}

}  // namespace

void check_parameter_selection(const ParameterChangeTable& table) {
  for (int32_t i = 1; i <= table.count; ++i) {
    const int32_t count = table.units_listed(i);
    // A line of all units changes those its kind holds.
    if (count <= 0 || count > max_parameter_units) continue;
    for (int32_t j = 1; j <= count; ++j) check_listed_unit(table, i, j);
  }
}

}  // namespace molv
