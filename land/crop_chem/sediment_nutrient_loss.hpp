// Organic nitrogen and organic and mineral phosphorus leaving soil layer 1
// of the current HRU with the day's eroded sediment.
#pragma once

#include <cstdint>

namespace molv {

// Organic N on sediment from the active, stable and fresh N pools. The
// selector is always 0: the current HRU.
void compute_sediment_organic_n(const int32_t& selector);

// Organic N on sediment from the carbon model's humus N (as a mass), fresh
// N and manure N.
void compute_sediment_organic_n_carbon_model(const int32_t& selector);

// Organic, active mineral and stable mineral P on sediment.
void compute_sediment_phosphorus_loss(const int32_t& selector);

// Load of a constituent on the day's sediment, kg/ha, from its layer-1
// amount (kg/ha), the enrichment ratio, layer 1's bulk density (Mg/m3) and
// depth (mm), the sediment yield (t) and the HRU area (ha).
float sediment_bound_load_kg_ha(float layer_amount_kg_ha, float enrichment_ratio,
                                float bulk_density, float layer_depth_mm, float sed_yield_t,
                                float area_ha);

}  // namespace molv
