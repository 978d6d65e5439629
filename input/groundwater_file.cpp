// The groundwater file, one value per line (a label may follow the value).
// Lines 1 to 9 must be there; lines 10 to 14 may be missing, and the
// defaults and daily factors below are formed whether they are or not.
#include "input/groundwater_file.hpp"

#include <cmath>
#include <cstdint>

#include "input/hru_file_reads.hpp"
#include "input/tolerant_line_reads.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput groundwater_file;

namespace {

// Lines 10 to 14, as far as the file goes.
void read_optional_lines(TextInput& in, const int32_t& j, float& half_life_days) {
  float* const values[] = {&gw_water_table_m(j), &gw_specific_yield(j), &gw_shallow_no3_kg_ha(j),
                           &gw_solp_ppm(j), &half_life_days};
  for (float* v : values)
    if (!read_tolerant_values(in, *v)) return;
}

}  // namespace

void read_groundwater_file() {
  TextInput& in = groundwater_file;
  const int32_t j = cur_hru;
  const int32_t sub = cur_index;

  in.skip_lines(1);
  in.read_list(gw_shallow_mm(j));
  in.read_list(gw_deep_mm(j));
  in.read_list(gw_delay_days(j));
  in.read_list(gw_alpha(j));
  in.read_list(gw_return_flow_min_mm(j));
  in.read_list(gw_revap_coef(j));
  in.read_list(gw_revap_min_mm(j));
  in.read_list(gw_deep_perc_frac(j));

  float half_life_days = 0.0f;
  read_optional_lines(in, j, half_life_days);

  if (gw_deep_mm(j) <= 0.0f) gw_deep_mm(j) = 1000.0f;
  if (gw_delay_days(j) <= 0.000001f) gw_delay_days(j) = 1.0f;
  if (half_life_days <= 0.0f) half_life_days = 365.0f;
  gw_alpha_factor(j) = std::exp(-gw_alpha(j));
  gw_delay_factor(j) = std::exp(-1.0f / (gw_delay_days(j) + 0.000001f));
  // The file gives nitrate as mg/L; mg/L x mm of water / 100 = kg/ha.
  gw_shallow_no3_kg_ha(j) = gw_shallow_no3_kg_ha(j) * gw_shallow_mm(j) / 100.0f;
  hru_gw_no3_decay(j) = std::exp(-0.693f / half_life_days);
  ch_bank_revap_coef(sub) = gw_revap_coef(j);
  in.close();
}

}  // namespace molv
