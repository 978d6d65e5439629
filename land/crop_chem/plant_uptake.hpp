// Water, nitrogen and phosphorus uptake of the growing crop of cur_hru, and
// nitrogen fixation of legumes.
#pragma once

#include <cstdint>

namespace molv {

// Root depth of the day, aeration stress, transpiration taken layer by layer
// from the root zone and the water growth factor.
void compute_plant_water_uptake();

// Optimal N fraction, N demand, uptake of nitrate from the root zone,
// fixation of legumes and the nitrogen growth factor.
void compute_plant_nitrogen_uptake();

// Nitrogen fixed today by a legume to cover the demand the soil did not
// supply (day_n_fixed_kg_ha).
void compute_nitrogen_fixation();

// Optimal P fraction, P demand, uptake of labile P from the root zone and
// the phosphorus growth factor.
void compute_plant_phosphorus_uptake();

// Optimal nutrient fraction of the biomass at a heat-unit fraction, from the
// fractions at emergence and at maturity and the curve coefficients.
float optimal_nutrient_fraction(float heat_unit_frac, float frac_emergence, float frac_maturity,
                                float c1, float c2);

// Root depth of the day, mm: annuals (types 1, 2, 4, 5) grow their roots with
// the heat units, the others root to the full depth.
float root_depth_mm(int32_t plant_type, float heat_unit_frac, float max_root_depth_mm);

}  // namespace molv
