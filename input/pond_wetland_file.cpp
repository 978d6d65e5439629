#include "input/pond_wetland_file.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "control/shared/text_format.hpp"
#include "input/input_warning.hpp"
#include "input/pond_wetland_volumes.hpp"
#include "input/subbasin_hrus.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput pond_wetland_file;

namespace {

// The 45 values of the file, 0 until read. Volumes in 10^4 m3, areas in ha,
// concentrations in mg/L, settling rates in m/year as in the file.
struct PondWetlandInput {
  float pnd_drain_frac = 0.0f;
  float pnd_norm_area = 0.0f;
  float pnd_principal_volume = 0.0f;
  float pnd_max_area = 0.0f;
  float pnd_emergency_volume = 0.0f;
  float pnd_initial_volume = 0.0f;
  float pnd_sed_conc = 0.0f;
  float pnd_sed_eq_conc = 0.0f;
  float pnd_seep_k = 0.0f;
  int32_t pnd_target_month_end = 0;
  int32_t pnd_target_month_begin = 0;
  int32_t pnd_target_days = 0;
  float pnd_p_settle_in = 0.0f;
  float pnd_p_settle_out = 0.0f;
  float pnd_n_settle_in = 0.0f;
  float pnd_n_settle_out = 0.0f;
  float pnd_chla_coef = 0.0f;
  float pnd_secchi_coef = 0.0f;
  float pnd_no3 = 0.0f;
  float pnd_solp = 0.0f;
  float pnd_org_n = 0.0f;
  float pnd_org_p = 0.0f;
  int32_t settle_month_start = 0;
  int32_t settle_month_end = 0;
  float wet_drain_frac = 0.0f;
  float wet_norm_area = 0.0f;
  float wet_normal_volume = 0.0f;
  float wet_max_area = 0.0f;
  float wet_max_volume = 0.0f;
  float wet_initial_volume = 0.0f;
  float wet_sed_conc = 0.0f;
  float wet_sed_eq_conc = 0.0f;
  float wet_bottom_k = 0.0f;
  float wet_p_settle_in = 0.0f;
  float wet_p_settle_out = 0.0f;
  float wet_n_settle_in = 0.0f;
  float wet_n_settle_out = 0.0f;
  float wet_chla_coef = 0.0f;
  float wet_secchi_coef = 0.0f;
  float wet_no3 = 0.0f;
  float wet_solp = 0.0f;
  float wet_org_n = 0.0f;
  float wet_org_p = 0.0f;
  float pnd_evap_coef = 0.0f;
  float wet_evap_coef = 0.0f;
};

// One line of the file: a title, a real, an integer or a month.
struct FileLine {
  enum class Kind : uint8_t { title, real, volume, integer, month };
  Kind kind = Kind::title;
  float* real = nullptr;
  int32_t* integer = nullptr;
};

constexpr int32_t file_line_count = 49;

std::array<FileLine, file_line_count> file_lines(PondWetlandInput& v) {
  using K = FileLine::Kind;
  const FileLine title{K::title, nullptr, nullptr};
  const auto real = [](float& x) { return FileLine{K::real, &x, nullptr}; };
  const auto integer = [](int32_t& x) { return FileLine{K::integer, nullptr, &x}; };
  const auto month = [](int32_t& x) { return FileLine{K::month, nullptr, &x}; };
  const auto volume = [](float& x) { return FileLine{K::volume, &x, nullptr}; };
  return {title,
          title,
          real(v.pnd_drain_frac),  // line 3
          real(v.pnd_norm_area),
          real(v.pnd_principal_volume),
          real(v.pnd_max_area),
          real(v.pnd_emergency_volume),
          volume(v.pnd_initial_volume),
          real(v.pnd_sed_conc),
          real(v.pnd_sed_eq_conc),
          real(v.pnd_seep_k),
          month(v.pnd_target_month_end),  // line 12
          month(v.pnd_target_month_begin),
          integer(v.pnd_target_days),
          real(v.pnd_p_settle_in),  // line 15
          real(v.pnd_p_settle_out),
          real(v.pnd_n_settle_in),
          real(v.pnd_n_settle_out),
          real(v.pnd_chla_coef),
          real(v.pnd_secchi_coef),
          real(v.pnd_no3),  // line 21
          real(v.pnd_solp),
          real(v.pnd_org_n),
          real(v.pnd_org_p),
          title,  // line 25
          month(v.settle_month_start),
          month(v.settle_month_end),
          title,  // line 28
          real(v.wet_drain_frac),
          real(v.wet_norm_area),
          real(v.wet_normal_volume),
          real(v.wet_max_area),
          real(v.wet_max_volume),
          real(v.wet_initial_volume),  // 0 or less: the normal volume
          real(v.wet_sed_conc),
          real(v.wet_sed_eq_conc),
          real(v.wet_bottom_k),
          real(v.wet_p_settle_in),  // line 38
          real(v.wet_p_settle_out),
          real(v.wet_n_settle_in),
          real(v.wet_n_settle_out),
          real(v.wet_chla_coef),
          real(v.wet_secchi_coef),
          real(v.wet_no3),  // line 44
          real(v.wet_solp),
          real(v.wet_org_n),
          real(v.wet_org_p),
          real(v.pnd_evap_coef),  // line 48
          real(v.wet_evap_coef)};
}

std::string real_text(const float& v) {
  char buf[40];
  const int32_t n = format_real_shortest(buf, v);
  return std::string(buf, static_cast<std::size_t>(n));
}

// Reads the lines of the file into `v` until the file ends.
void read_file_lines(TextInput& f, PondWetlandInput& v) {
  for (const FileLine& line : file_lines(v)) {
    if (line.kind == FileLine::Kind::title) {
      if (f.try_skip_lines(1) != ReadStatus::ok) return;
      continue;
    }
    const bool is_real = line.kind == FileLine::Kind::real || line.kind == FileLine::Kind::volume;
    const ReadStatus status =
        is_real ? f.try_read_list(*line.real) : f.try_read_list(*line.integer);
    if (status == ReadStatus::end_of_file) return;
    if (status == ReadStatus::bad_value) {
      write_input_warning(f.name(), f.line_number(), f.failed_value(),
                          "the value cannot be converted; it is taken as 0");
      continue;
    }
    // Less than no water at the start of a pond would evaporate and seep
    // as a gain. A wetland's initial volume of 0 or less means its normal
    // volume (and a wetland without drainage is absent), so it is not
    // checked here.
    if (line.kind == FileLine::Kind::volume && *line.real < 0.0f)
      raise_input_error(f.name(), f.line_number(), real_text(*line.real),
                        "an initial volume of water cannot be negative");
    if (line.kind == FileLine::Kind::month && (*line.integer < 0 || *line.integer > 12))
      raise_input_error(f.name(), f.line_number(), std::to_string(*line.integer),
                        "a month must lie between 0 and 12");
  }
}

// Defaults and unit changes, in this order. The volumes left out of a pond
// or wetland that serves land take their defaults first, so that the limits
// of the initial volumes and the nutrient masses below use the same volumes
// as the rest of the run.
void complete_pond_wetland_input(PondWetlandInput& v) {
  if (special_project_code == 2) v.wet_drain_frac = 0.0f;
  if (takes_level_volume_defaults(v.pnd_drain_frac, v.pnd_principal_volume, v.pnd_emergency_volume))
    default_level_volumes(v.pnd_principal_volume, v.pnd_emergency_volume);
  if (takes_level_volume_defaults(v.wet_drain_frac, v.wet_normal_volume, v.wet_max_volume)) {
    default_level_volumes(v.wet_normal_volume, v.wet_max_volume);
    default_wetland_initial_volume(v.wet_initial_volume, v.wet_normal_volume);
  }
  if (v.pnd_target_days <= 0) v.pnd_target_days = 15;
  if (v.pnd_initial_volume > v.pnd_principal_volume) v.pnd_initial_volume = v.pnd_principal_volume;
  if (v.wet_initial_volume > v.wet_normal_volume)
    v.wet_initial_volume = 0.95f * v.wet_normal_volume;
  for (float* c : {&v.pnd_chla_coef, &v.pnd_secchi_coef, &v.wet_chla_coef, &v.wet_secchi_coef})
    if (*c <= 0.0f) *c = 1.0f;
  for (float* c : {&v.pnd_evap_coef, &v.wet_evap_coef})
    if (*c <= 0.0f) *c = 0.6f;
  for (float* r :
       {&v.pnd_p_settle_in, &v.pnd_p_settle_out, &v.pnd_n_settle_in, &v.pnd_n_settle_out,
        &v.wet_p_settle_in, &v.wet_p_settle_out, &v.wet_n_settle_in, &v.wet_n_settle_out})
    *r /= 365.0f;
  // mg/L x 10^4 m3 = 10 kg.
  const float pnd_water = 10.0f * v.pnd_initial_volume;
  for (float* c : {&v.pnd_no3, &v.pnd_solp, &v.pnd_org_n, &v.pnd_org_p}) *c *= pnd_water;
  // Only an absent wetland (no drainage, or neither volume given) can still
  // have an initial volume below 0 here; it is given no nutrients.
  const float wet_water = 10.0f * std::max(v.wet_initial_volume, 0.0f);
  for (float* c : {&v.wet_no3, &v.wet_solp, &v.wet_org_n, &v.wet_org_p}) *c *= wet_water;
}

void copy_onto_hru(const PondWetlandInput& v, const int32_t& h) {
  hru_pond_drain_frac(h) = v.pnd_drain_frac;
  pnd_norm_area_ha(h) = v.pnd_norm_area;
  pnd_principal_volume_m3(h) = v.pnd_principal_volume;
  pnd_max_area_ha(h) = v.pnd_max_area;
  pnd_emergency_volume_m3(h) = v.pnd_emergency_volume;
  pnd_volume_m3(h) = v.pnd_initial_volume;
  pnd_sed_conc(h) = v.pnd_sed_conc;
  pnd_sed_eq_conc(h) = v.pnd_sed_eq_conc;
  pnd_seep_k_mm_h(h) = v.pnd_seep_k;
  pnd_target_month_end(h) = v.pnd_target_month_end;
  pnd_target_month_begin(h) = v.pnd_target_month_begin;
  pnd_target_days(h) = v.pnd_target_days;
  pnd_p_settle_rate(1, h) = v.pnd_p_settle_in;
  pnd_p_settle_rate(2, h) = v.pnd_p_settle_out;
  pnd_n_settle_rate(1, h) = v.pnd_n_settle_in;
  pnd_n_settle_rate(2, h) = v.pnd_n_settle_out;
  pnd_chla_coef(h) = v.pnd_chla_coef;
  pnd_secchi_coef(h) = v.pnd_secchi_coef;
  pnd_no3_surq_kg(h) = v.pnd_no3;
  pnd_solp_kg(h) = v.pnd_solp;
  pnd_org_n_kg(h) = v.pnd_org_n;
  pnd_org_p_kg(h) = v.pnd_org_p;
  hru_settle_season_start_month(h) = v.settle_month_start;
  hru_settle_season_end_month(h) = v.settle_month_end;
  wet_drain_frac(h) = v.wet_drain_frac;
  wet_norm_area_ha(h) = v.wet_norm_area;
  wet_normal_volume_m3(h) = v.wet_normal_volume;
  wet_max_area_ha(h) = v.wet_max_area;
  wet_max_volume_m3(h) = v.wet_max_volume;
  wet_volume_m3(h) = v.wet_initial_volume;
  wet_sed_conc(h) = v.wet_sed_conc;
  wet_sed_eq_conc(h) = v.wet_sed_eq_conc;
  wet_bottom_k_mmh(h) = v.wet_bottom_k;
  wet_p_settle_rate(1, h) = v.wet_p_settle_in;
  wet_p_settle_rate(2, h) = v.wet_p_settle_out;
  wet_n_settle_rate(1, h) = v.wet_n_settle_in;
  wet_n_settle_rate(2, h) = v.wet_n_settle_out;
  wet_chla_coef(h) = v.wet_chla_coef;
  wet_secchi_coef(h) = v.wet_secchi_coef;
  wet_no3_surq_kg(h) = v.wet_no3;
  wet_solp_kg(h) = v.wet_solp;
  wet_org_n_kg(h) = v.wet_org_n;
  wet_org_p_kg(h) = v.wet_org_p;
  pnd_evap_coef(h) = v.pnd_evap_coef;
  wet_evap_coef(h) = v.wet_evap_coef;
}

}  // namespace

void read_pond_wetland_file() {
  TextInput& f = pond_wetland_file;
  PondWetlandInput v;
  if (f.is_open()) read_file_lines(f, v);
  complete_pond_wetland_input(v);
  const SubbasinHruRange hrus = current_subbasin_hrus();
  for (int32_t h = hrus.first; h <= hrus.last; ++h) copy_onto_hru(v, h);
  f.close();
}

}  // namespace molv
