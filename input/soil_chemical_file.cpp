#include "input/soil_chemical_file.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "control/shared/input_error.hpp"
#include "input/input_warning.hpp"
#include "input/soil_file.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput soil_chemical_file;

namespace {

// A tolerant read: true while the file goes on. A value that cannot be
// converted is reported to "input.std" and the reading goes on with the
// next line.
bool keep_reading(TextInput& in, ReadStatus status) {
  if (status == ReadStatus::end_of_file) return false;
  if (status == ReadStatus::bad_value)
    write_input_warning(in.name(), in.line_number(), in.failed_value(),
                        "the value cannot be read; the rest of the line is passed over");
  return true;
}

// The position of pesticide `id` in the watershed list of pesticides in
// use, entering it at the next free position when it is not there yet.
int32_t pesticide_list_position(TextInput& in, int32_t id) {
  const int32_t filled = std::min(num_pest_used - 1, max_pest_used);
  for (int32_t s = 1; s <= filled; ++s)
    if (pest_used_db_id(s) == id) return s;
  if (num_pest_used < 1 || num_pest_used > max_pest_used)
    raise_input_error(in.name(), in.line_number(), std::to_string(id),
                      "more pesticides in use than the dimension count found");
  const int32_t s = num_pest_used;
  pest_used_db_id(s) = id;
  pest_db_used_slot(id) = s;
  num_pest_used = s + 1;
  return s;
}

}  // namespace

void read_soil_chemical_file() {
  const int32_t j = cur_hru;
  TextInput& in = soil_chemical_file;
  if (j < 1 || j > max_hrus)
    raise_input_error(in.name(), 0, std::to_string(j), "HRU number outside the HRU table");
  if (!in.is_open()) return;  // no chemical file named: the defaults alone

  const Format& layer_layout = soil_layer_line_layout();
  const auto fields = static_cast<std::size_t>(max_soil_layers);
  Array<float, 2>* const layer_values[] = {&sol_no3, &sol_stable_org_n, &sol_solp, &sol_orgp};

  bool more = keep_reading(in, in.try_skip_lines(3));
  for (Array<float, 2>* a : layer_values) {
    if (!more) break;
    more = keep_reading(in, in.try_read_fixed(layer_layout, std::span<float>(&(*a)(1, j), fields)));
  }
  if (more) more = keep_reading(in, in.try_skip_lines(4));

  for (int32_t line = 1; more && line <= max_pest_used; ++line) {
    int32_t id = 0;
    float foliage = 0.0f;
    float soil = 0.0f;
    float enrichment = 0.0f;
    more = keep_reading(in, in.try_read_list(id, foliage, soil, enrichment));
    if (!more || id <= 0) continue;
    if (id > max_pest_db)
      raise_input_error(in.name(), in.line_number(), std::to_string(id),
                        "pesticide number outside the pesticide database");
    hru_has_pesticide(j) = 1;
    const int32_t s = pesticide_list_position(in, id);
    hru_foliage_pest_kg_ha(s, j) = foliage;
    sol_pest_kg_ha(s, j, 1) = soil;
    hru_pest_enrich_ratio(s, j) = enrichment;
  }
  in.close();
}

}  // namespace molv
