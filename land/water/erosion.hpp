// Erosion of the current HRU: the rainfall erosion index of the day's rain,
// the sediment yield of the surface runoff by the modified universal soil loss
// equation (MUSLE) split into size classes, the enrichment ratio of the
// sediment-bound constituents, and the sediment carried by lateral and
// groundwater flow. Every routine acts on cur_hru.
#pragma once
#include <cstdint>

namespace molv {

// Erosion index of a day's rain (mm) whose wettest half hour carries the
// fraction halfhour_frac of it; below 1e-4 it is 0.
float rainfall_erosion_index(const float& rain_mm, const float& halfhour_frac);

// USLE cover factor of the day from the soil cover (kg/ha), the current
// crop's ln of its minimum cover factor (crop_id <= 0: no crop), the LAI and
// canopy height, by the basin's cover-factor method.
float usle_cover_factor(const int32_t& method, const int32_t& crop_id, const float& ln_min_c,
                        const float& cover_kg_ha, const float& residue_coef, const float& lai,
                        const float& canopy_height_m);

// Sediment yield (t) left under a snow pack of snow_mm water.
float sediment_under_snow_t(const float& yield_t, const float& snow_mm);

// MUSLE sediment yield (t) of a runoff depth (mm) at a peak rate (m3/s) from
// an area (km2) with the combined cover and soil factors of the HRU.
float musle_sediment_yield_t(const float& runoff_mm, const float& peak_rate_m3s,
                             const float& area_km2, const float& usle_c);

// Enrichment ratio of sediment-bound loads at a runoff sediment
// concentration (t/m3): 0.78 c^-0.2468, at most 3.5; 0 for c <= 1e-6.
float enrichment_ratio(const float& sed_conc_t_m3);

// Sets day_usle_ei from the day's rain (water reaching the surface less
// snowmelt and run-on) and a half-hour rain fraction of its own, drawn from
// the HRU's half-hour-rain stream (the peak rate keeps its fraction in
// day_halfhour_rain_frac). Called by the surface runoff step on runoff days.
void compute_rainfall_erosion_index();

// Cover factor, sediment yield and its classes, and day_usle_t_ha of the
// current HRU (mode 0, the only one). Called by the surface runoff step when
// runoff and a peak rate exist.
void compute_musle_sediment_yield(const int32_t& mode);

// Sets day_enrich_ratio (mode 0 = current HRU); clears a sediment yield below
// 1e-4 t with its classes.
void compute_enrichment_ratio(const int32_t& mode);

// Adds the sediment of today's lateral and groundwater flow to the HRU's
// sediment yield and classes.
void compute_baseflow_sediment();

}  // namespace molv
