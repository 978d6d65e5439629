// Chlorophyll-a, carbonaceous oxygen demand and dissolved oxygen of the
// surface runoff of the current HRU.
#pragma once

namespace molv {

void compute_runoff_water_quality();

// Oxygen saturation concentration (mg/L) of water at a temperature in
// kelvin.
float oxygen_saturation_kelvin_mg_l(float water_temp_k);

}  // namespace molv
