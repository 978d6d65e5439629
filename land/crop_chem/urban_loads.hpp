// Urban loads of the impervious share of an urban HRU: regional regression
// equations of storm loads, or build-up and wash-off of solids with street
// sweeping.
#pragma once

#include <cstdint>

namespace molv {

// Replaces the impervious share of the day's sediment and nutrient yields
// of cur_hru by urban loads (urban method 1 or 2).
void compute_urban_loads();

// Storm load (kg) of constituent 2 (suspended solids), 3 (total N) or 4
// (total P) for cur_hru and the day's water at the surface.
float compute_urban_regression_load(const int32_t& constituent);

// Applies the current street-sweeping entry of cur_hru.
void apply_street_sweeping();

// Solids on the impervious surfaces (kg per curb km) after a build-up time.
float urban_solids_after_buildup(float max_solids, float half_max_days, float buildup_days);

// Build-up time equivalent to an amount of solids on the surfaces.
float urban_buildup_days_for_solids(float max_solids, float half_max_days, float solids);

}  // namespace molv
