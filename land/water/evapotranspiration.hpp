// Energy side of the HRU day: surface albedo, soil-layer temperatures,
// potential evapotranspiration (Priestley-Taylor, Penman-Monteith,
// Hargreaves or read from file) and actual evaporation from the canopy, the
// snow and the upper soil layers.
#pragma once

namespace molv {

void compute_albedo();
void compute_soil_temperature();
void compute_potential_evapotranspiration();
void compute_actual_evapotranspiration();

// Hargreaves potential evapotranspiration from the maximum possible radiation.
float hargreaves_pet_mm(float max_solar_mj_m2, float tavg_c, float tmax_c, float tmin_c,
                        float coefficient, float latent_heat_mj_kg);

// Terms of the Priestley-Taylor potential evapotranspiration.
struct PriestleyTaylor {
  float sat_vapour_kpa;
  float slope_kpa_c;
  float psychrometric_kpa_c;
  float longwave_mj_m2;
  float pet_mm;
};
PriestleyTaylor priestley_taylor_pet(float tavg_c, float elevation_m, float rel_humidity,
                                     float solar_mj_m2, float max_solar_mj_m2, float snow_mm);

}  // namespace molv
