// Initial soil state of one HRU, derived from its soil and chemical input
// before the first day: nutrient and pesticide pools, layer water
// capacities, initial water and cracks, erosion and infiltration parameters.
// The model initialisation calls init_soil_nutrients and then
// init_soil_physics for each HRU, in HRU order, with cur_index holding it.
#pragma once

namespace molv {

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
