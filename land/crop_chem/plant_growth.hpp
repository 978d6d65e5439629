// The daily plant step of an HRU: base-zero heat units, soil cover, the
// management scheduler, and, while a crop grows, its water uptake and its
// growth by the heat-unit crop model (development as the fraction of the
// crop's heat units to maturity, biomass from intercepted radiation reduced
// by the most limiting of the water, temperature, nitrogen, phosphorus and
// aeration factors).
#pragma once

#include <cstdint>

namespace molv {

// The plant step of cur_hru for today; called once per HRU and day by the
// subbasin command for every land HRU.
void run_plant_growth();

// Heat units, stresses, potential growth, nutrient uptake, automatic
// fertilization and the new biomass, roots, leaf area, canopy height and
// harvest index of the growing crop of cur_hru.
void grow_plant();

// Sets hru_temp_stress_factor(cur_hru) from the day's mean temperature, the
// crop's base and optimal temperatures and the frost test.
void compute_temperature_stress();

// Nutrient growth factor of a plant holding actual_kg_ha of a nutrient whose
// optimal mass is optimal_kg_ha: 0 at half the optimal mass or less, 1 at
// the optimal mass; 1 when the optimal mass is 1e-6 or less.
void compute_nutrient_stress(const float& actual_kg_ha, const float& optimal_kg_ha, float& factor);

// Temperature growth factor for a mean air temperature between a base and
// an optimal temperature (deg C), before the frost test.
float temperature_stress_factor(float tavg_c, float base_c, float opt_c);

// Potential biomass increase of the day (kg/ha) from solar radiation
// (MJ/m2), yesterday's leaf area index, the light extinction coefficient and
// the radiation-use efficiency ((kg/ha)/(MJ/m2)).
float potential_biomass_increase_kg_ha(float solar_mj_m2, float lai, float extinction, float rue);

// Value of the leaf-area development curve at a heat-unit fraction.
float lai_curve_fraction(float heat_unit_frac, float c1, float c2);

}  // namespace molv
