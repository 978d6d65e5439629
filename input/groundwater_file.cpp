// The groundwater file, one value per line (a label may follow the value).
// Lines 1 to 9 must be there; lines 10 to 14 may be missing, and the
// defaults and daily factors below are formed whether they are or not.
#include "input/groundwater_file.hpp"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>

#include "common/value_range.hpp"
#include "input/hru_file_reads.hpp"
#include "input/tolerant_line_reads.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput groundwater_file;

namespace {

namespace vr = value_range;

// One value a line, in the order of the lines; lines 2 to 9 must be there.
// A deep aquifer of 0 mm or less holds 1000 mm, a delay of 1e-6 days or
// less is 1 day and a half-life of 0 or less is 365 days: every value of
// those lines has a meaning.
constexpr FieldRange ranges[] = {
    free_form_field(2, "the initial water in the shallow aquifer, mm", vr::aquifer_water),
    free_form_field(3, "the initial water in the deep aquifer, mm (0 or less: 1000)",
                    vr::aquifer_water_or_default),
    free_form_field(4, "the groundwater delay, days (1e-6 or less: 1)", vr::any),
    free_form_field(5, "the baseflow recession constant, 1/day", vr::non_negative),
    free_form_field(6, "the shallow water needed for return flow, mm", vr::aquifer_water),
    free_form_field(7, "the revap coefficient (a share of the potential ET)", vr::fraction),
    free_form_field(8, "the shallow water needed for revap, mm", vr::aquifer_water),
    free_form_field(9, "the fraction of recharge to the deep aquifer", vr::fraction),
    free_form_field(10, "the initial water-table height, m", vr::non_negative),
    free_form_field(11, "the specific yield of the shallow aquifer", vr::fraction),
    free_form_field(12, "the nitrate in the shallow aquifer, mg/L", vr::concentration_in_water),
    free_form_field(13, "the soluble phosphorus in groundwater flow, mg/L",
                    vr::concentration_in_water),
    free_form_field(14, "the half-life of nitrate in the shallow aquifer, days (0 or less: 365)",
                    vr::any),
};
constexpr int32_t required_values = 8;

}  // namespace

std::span<const FieldRange> groundwater_file_ranges() { return ranges; }

void read_groundwater_file() {
  TextInput& in = groundwater_file;
  const int32_t j = cur_hru;
  const int32_t sub = cur_index;

  float half_life_days = 0.0f;
  float* const values[] = {&gw_shallow_mm(j),
                           &gw_deep_mm(j),
                           &gw_delay_days(j),
                           &gw_alpha(j),
                           &gw_return_flow_min_mm(j),
                           &gw_revap_coef(j),
                           &gw_revap_min_mm(j),
                           &gw_deep_perc_frac(j),
                           &gw_water_table_m(j),
                           &gw_specific_yield(j),
                           &gw_shallow_no3_kg_ha(j),
                           &gw_solp_ppm(j),
                           &half_life_days};
  static_assert(std::size(values) == std::size(ranges));

  // Lines 2 to 9 are required; lines 10 to 14 are read as far as the file
  // goes. Each value is held to its range on the line it was read from.
  in.skip_lines(1);
  for (std::size_t k = 0; k < std::size(values); ++k) {
    if (k >= required_values) {
      if (!read_tolerant_checked(in, ranges[k], *values[k])) break;
      continue;
    }
    in.read_list(*values[k]);
    check_range(in.name(), ranges[k], *values[k], 1, in.line_number());
  }

  if (gw_deep_mm(j) <= 0.0f) gw_deep_mm(j) = 1000.0f;
  if (gw_delay_days(j) <= 0.000001f) gw_delay_days(j) = 1.0f;
  if (half_life_days <= 0.0f) half_life_days = 365.0f;
  gw_alpha_factor(j) = std::exp(-gw_alpha(j));
  gw_delay_factor(j) = std::exp(-1.0f / (gw_delay_days(j) + 0.000001f));
  // The file gives nitrate as mg/L; mg/L x mm of water / 100 = kg/ha.
  gw_shallow_no3_kg_ha(j) = gw_shallow_no3_kg_ha(j) * gw_shallow_mm(j) / 100.0f;
  hru_gw_no3_decay(j) = std::exp(-0.693f / half_life_days);
  ch_bank_revap_hru(sub) = j;
  take_bank_revap_coef(sub);
  in.close();
}

void take_bank_revap_coef(const int32_t& r) {
  const int32_t j = ch_bank_revap_hru(r);
  if (j >= 1 && j <= gw_revap_coef.extent(1)) ch_bank_revap_coef(r) = gw_revap_coef(j);
}

}  // namespace molv
