#include "input/soil_chemical_file.hpp"

#include <span>
#include <string>

#include "control/shared/input_error.hpp"
#include "input/management_file.hpp"
#include "input/soil_file.hpp"
#include "input/tolerant_line_reads.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput soil_chemical_file;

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
  for (Array<float, 2>* a : layer_values) {
    if (!more) break;
    more = continue_after_tolerant_read(
        in, in.try_read_fixed(layer_layout, std::span<float>(&(*a)(1, j), fields)));
  }
  if (more) more = continue_after_tolerant_read(in, in.try_skip_lines(4));

  for (int32_t line = 1; more && line <= max_pest_used; ++line) {
    int32_t id = 0;
    float foliage = 0.0f;
    float soil = 0.0f;
    float enrichment = 0.0f;
    more = continue_after_tolerant_read(in, in.try_read_list(id, foliage, soil, enrichment));
    if (!more || id <= 0) continue;
    if (id > max_pest_db)
      raise_input_error(in.name(), in.line_number(), std::to_string(id),
                        "pesticide number outside the pesticide database");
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
