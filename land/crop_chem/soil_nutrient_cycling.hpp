// Daily cycling of nitrogen and phosphorus between the soil pools of the
// current HRU: humus mineralisation, residue decomposition, denitrification,
// nitrification and volatilisation of ammonium, and the mineral phosphorus
// equilibrium. Each routine works on cur_hru, layer by layer; nothing leaves
// the profile here except by denitrification and volatilisation.
#pragma once

#include <cstdint>

namespace molv {

// Exchange between active and stable humic N, mineralisation of humus N and
// P, decomposition of the fresh residue of layers 1 and 2, and
// denitrification (none in the septic biozone layer). Layer 1 takes the
// temperature and water of layer 2 (its own with a single-layer profile).
// Runs while the carbon model is off.
void mineralize_and_decompose();

// Ammonium lost to nitrate (nitrification) and to the air (volatilisation).
void nitrify_and_volatilize();

// Slow equilibrium between labile, active mineral and stable mineral P.
void equilibrate_mineral_phosphorus();

// Soil-water factor of the nitrogen processes before its limits:
// 0.1 + 0.9 x sqrt(water / field capacity), both above wilting point.
float soil_water_factor_unclamped(float water_mm, float fc_water_mm);

// Temperature factor of the nitrogen processes, at least 0.1.
float nutrient_cycling_temperature_factor(float soil_temp_c);

// Nitrate denitrified in a layer, kg/ha: the share 1 - exp(-rate x
// temperature factor x organic carbon) of the nitrate when the unclamped
// water factor reaches the threshold, else 0.
float denitrified_nitrate_kg_ha(float no3_kg_ha, float water_factor_unclamped, float sw_threshold,
                                float rate_coef, float temp_factor, float organic_c_pct);

// Reference layer whose temperature and water drive the cycling of layer k:
// layer 2 for the thin top layer, the layer itself otherwise (also for
// layer 1 of a single-layer profile).
int32_t cycling_reference_layer(int32_t layer, int32_t layer_count);

}  // namespace molv
