// Surface hydrology of the HRU day: interception, snow, cracks, run-on, the
// daily curve number, the runoff volume (curve number or Green-Ampt), the lag
// of surface runoff to the main channel, the half-hour rain fraction, the
// peak rate, tributary transmission losses and the erosion of the day.
#pragma once

#include <cstdint>

namespace molv {

void simulate_surface_hydrology();
void compute_daily_curve_number();
void compute_surface_runoff_volume();
void compute_curve_number_runoff();
void lag_surface_runoff();
void compute_halfhour_rain_fraction();
void compute_peak_runoff_rate();
void compute_tributary_transmission_loss();

// Retention of the daily curve number from the soil water (retention curve
// of shape w1, w2 below smax), before the frozen-soil reduction.
float soil_water_retention_mm(float sw_mm, float retention_max_mm, float w1, float w2);

// Curve-number runoff of a depth reaching the surface.
float curve_number_runoff_mm(float precip_mm, float curve_number);

// Runoff of an urban HRU: the directly connected impervious share runs off
// with curve number 98, the rest as the pervious runoff.
float urban_runoff_mm(float pervious_runoff_mm, float precip_mm, float conn_imperv_frac);

// Fraction of the peak rate reached in the time of concentration.
float peak_rate_alpha(float halfhour_rain_frac, float conc_time_h);

// Peak runoff rate by the rational formula.
float peak_runoff_rate_m3s(float alpha, float runoff_mm, float area_km2, float conc_time_h);

// Runoff after tributary transmission losses, and the new peak rate.
struct TransmissionLoss {
  float runoff_mm;
  float loss_mm;
  float peak_m3s;
  float duration_h;
  float decay;  // e of the loss equation
};
TransmissionLoss tributary_transmission_loss(float conductivity_mm_h, float width_m,
                                             float length_km, float area_km2, float runoff_mm,
                                             float peak_m3s);

}  // namespace molv
