#include "land/crop_chem/septic_biozone.hpp"

#include <algorithm>
#include <cmath>

#include "land/crop_chem/carbon_nitrogen_model.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Mass of soil per mm of depth and Mg/m3 of bulk density, kg/ha.
constexpr float soil_kg_ha_per_mm_mg_m3 = 10000.0f;
constexpr float mg_per_kg = 1.0e6f;

}  // namespace

void simulate_septic_biozone() {
  const int32_t j = cur_hru;
  const int32_t l = hru_biozone_layer(j);
  const int32_t r = hru_septic_db_id(j);
  if (l < 1 || l > hru_soil_layer_count(j) || r < 1 || r > septic_db_flow.extent(1)) return;

  const float bd = sol_bulk_density(l, j);
  const float area = hru_area_ha(j);
  const float z = sep_biozone_thickness_mm(j);
  if (bd <= 0.0f || area <= 0.0f || z <= 0.0f) return;
  const float b = sep_live_biomass(j);
  const float q = septic_db_flow(r);
  const float q3 = septic_db_value3(r);
  const float soil_mass_mm = bd * soil_kg_ha_per_mm_mg_m3;

  // Live biomass lost to respiration, mortality and sloughing.
  const float v = sol_fc_fraction(l, j) * 10.0f * z * area;
  sep_resp_today = v > 0.0f ? sep_resp_coef(j) * b / v : 0.0f;
  sep_mort_today = v > 0.0f ? sep_mort_coef(j) * b / v : 0.0f;
  sep_slough_today = v > 0.0f ? sep_slough_coef(j) * b / v : 0.0f;

  // Plaque: the day's addition fills the pores once.
  const float load = q * q3 / (1000.0f * area);
  sep_plaque_today = sep_mort_today - sep_slough_today + sep_bod_biomass_coef(j) * load;
  sep_plaque(j) += sep_plaque_today;
  sol_sat_water_mm(l, j) -= sep_plaque_today / soil_mass_mm;
  const float ul = sol_sat_water_mm(l, j);

  // Clogging by the HRU's own biomass growth of its previous septic day.
  const float fc = sol_fc_water_mm(l, j);
  const float base = std::max(0.0f, (ul - fc) / z);
  sol_fc_water_mm(l, j) = fc + std::pow(base, sep_clog_exponent(j)) * sep_clog_coef(j) *
                                   sep_prev_biomass_change(j) / soil_mass_mm;

  sol_water_mm(l, j) += q / (10.0f * area);

  const float m = soil_mass_mm * z;
  sep_coliform(j) *= std::exp(-sep_bact_decay_coef(j) * b / m);

  sep_biomass_growth_today =
      sep_biomass_growth_coef(j) * load - sep_resp_today - sep_mort_today - sep_slough_today;
  sep_prev_biomass_change(j) = sep_biomass_growth_today;
  sep_live_biomass(j) = std::max(0.0f, b + sep_biomass_growth_today);
  const float b_new = sep_live_biomass(j);

  // Effluent nutrients, then their removal by the biozone's biomass. The
  // day's flow Q (m3) times the volume factor (litres per m3 at its default
  // of 1000) carries e mg of each constituent per mg/L of its concentration;
  // like the effluent water, the load is spread over the HRU's area (kg/ha).
  const float e = q * sep_effluent_nutrient_factor(j) / mg_per_kg / area;
  const float no3 = sol_no3(l, j) + (septic_db_no3_conc(r) + septic_db_no2_conc(r)) * e;
  const float nh4 = sol_nh4(l, j) + septic_db_nh4_conc(r) * e;
  add_stable_humic_n(l, j, 0.5f * septic_db_orgn_conc(r) * e);
  sol_fon(l, j) += 0.5f * septic_db_orgn_conc(r) * e;
  sol_orgp(l, j) += 0.5f * septic_db_orgp_conc(r) * e;
  sol_fop(l, j) += 0.5f * septic_db_orgp_conc(r) * e;
  sol_solp(l, j) += septic_db_minp_conc(r) * e;
  sol_nh4(l, j) = nh4 * std::exp(-sep_nitrification_coef(j) * b_new / m);
  sol_no3(l, j) = no3 * std::exp(-sep_denitrification_coef(j) * b_new / m);
}

}  // namespace molv
