#include "land/water/surface_runoff.hpp"

namespace molv {

void simulate_surface_hydrology() {}
void compute_daily_curve_number() {}
void compute_surface_runoff_volume() {}
void compute_curve_number_runoff() {}
void lag_surface_runoff() {}
void compute_halfhour_rain_fraction() {}
void compute_peak_runoff_rate() {}
void compute_tributary_transmission_loss() {}
float soil_water_retention_mm(float, float, float, float) { return 0.0f; }
float curve_number_runoff_mm(float, float) { return 0.0f; }
float urban_runoff_mm(float pervious_runoff_mm, float, float) { return pervious_runoff_mm; }
float peak_rate_alpha(float, float) { return 0.0f; }
float peak_runoff_rate_m3s(float, float, float, float) { return 0.0f; }
TransmissionLoss tributary_transmission_loss(float, float, float, float, float runoff_mm,
                                             float peak_m3s) {
  return {runoff_mm, 0.0f, peak_m3s, 0.0f, 1.0f};
}

}  // namespace molv
