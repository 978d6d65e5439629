// The carbon and nitrogen model: humus, residue and manure decomposition
// with factors for temperature, water, aeration, texture and tillage, new
// humus of a variable carbon-to-nitrogen ratio, immobilisation limits and
// denitrification in poorly aerated layers, with three diagnostic files for
// HRU 1. It runs in place of mineralize_and_decompose when the basin's
// carbon model is on.
#pragma once

#include <cstdint>

namespace molv {

// One day of the carbon and nitrogen model for every layer of cur_hru.
void simulate_carbon_nitrogen_cycling();

// Nitrate denitrified in layer k of HRU j (written into denitrified_kg_ha
// and taken off the layer's nitrate), from the temperature factor and the
// air-filled porosity of the reference layer.
void denitrify_layer(const int32_t& layer, const int32_t& hru, const float& temp_factor,
                     float& denitrified_kg_ha, const float& air_filled_porosity);

// Soil mass of layer k of HRU j, kg/ha: thickness x bulk density, less the
// rock fragments. Layer 1 uses its rock percentage as read
// (hru_topsoil_rock_pct), not the coarse-fragment factor kept in its rock
// slot. Shared with the soil mixing.
float soil_layer_mass_kg_ha(int32_t layer, int32_t hru);

// Adds organic N (kg/ha) to the stable humic N of layer k of HRU j. Under
// the carbon model, which keeps the humus N as a percentage of the layer's
// soil mass (sol_n) and rewrites the stable humic N from it on every cycled
// day, the humus N gains the same mass, so that the N stays in the soil.
void add_stable_humic_n(int32_t layer, int32_t hru, float n_kg_ha);

// Profile sums of one carbon-model day of HRU 1 (kg/ha), in the column
// order of "cmolv_profile.txt".
struct CarbonProfileSums {
  float humus_c, humus_n, residue, humus_c_decomposed, residue_n, no3, humic_p, residue_p, labile_p,
      manure_c, manure_n, manure_p;
};

}  // namespace molv
