// Initial soil state of one HRU, derived from its soil and chemical input
// before the first day: nutrient and pesticide pools, layer water
// capacities, initial water and cracks, erosion and infiltration parameters.
// The model initialisation calls init_soil_nutrients and then
// init_soil_physics for each HRU, in HRU order, with cur_index holding it.
#pragma once

#include <cstdint>

namespace molv {

// The initial concentrations of a soil layer that the chemical file may
// leave to the model, each with its bit in sol_conc_as_changed.
enum class SoilNutrient : int32_t { nitrate = 1, humic_n = 2, soluble_p = 4, humic_p = 8 };

// True when a concentration as read (mg/kg) leaves the layer's value to its
// default: a nitrate of 0 or less, a humic N, soluble P or humic P of
// 0.0001 or less.
bool takes_default_concentration(SoilNutrient nutrient, float mg_kg);

// The default initial concentration (mg/kg) of layer k of HRU j, from the
// soil as the state holds it: nitrate 7 mg/kg decreasing with the depth of
// the layer bottom, humic N from the organic carbon (that of deeper layers
// not given decreasing with depth), soluble P 5 mg/kg, humic P 1/8 of the
// stable share of the humic N.
float default_initial_concentration(SoilNutrient nutrient, int32_t k, int32_t j);

// The concentration of layer k of HRU j was set by a calibration change:
// init_soil_nutrients takes it as it stands (0: none) instead of its default.
void keep_concentration_as_changed(SoilNutrient nutrient, int32_t k, int32_t j);

// Converts the layer concentrations of the chemical file (mg/kg, 0 = not
// given) into pools in kg/ha with their defaults, fills in the organic carbon
// of deeper layers, spreads the initial soil pesticide over the layers with
// its partition coefficients, sets the fresh residue pools of layer 1 and
// adds the profile sums to the watershed's initial nutrient totals. Must run
// exactly once after each reading of the soil and chemical files.
void init_soil_nutrients();

// Porosity, wilting point and field capacity of every layer, the water held
// at saturation, field capacity and wilting point, crack volumes, the
// initial soil water and travel times; the profile totals, drain layer,
// detached-sediment classes, the USLE combined factor, the Green & Ampt
// suction; adds the HRU's soil water and snow to the watershed totals and
// ends with the curve-number coefficients. A layer without conductivity or
// without water between wilting point and field capacity, and a profile that
// cannot carry the curve-number retention curve, are input errors naming
// the HRU's soil file.
void init_soil_physics();

// Completes the profile of HRU cur_index as an alternative to the soil
// reader's own shaping: a 10 mm surface layer, a boundary at the rooting
// depth (a bottom within 51 mm is moved there), and the albedo, anion
// exclusion, residue, water capacity and bulk density bounds. No step of
// start-up or of the simulation calls it.
void split_surface_soil_layer();

}  // namespace molv
