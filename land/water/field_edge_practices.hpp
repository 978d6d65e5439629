// Edge-of-field practices that lower the loads an HRU delivers today: a
// vegetative filter strip, a riparian buffer and a grassed waterway. None
// changes a water volume. All act on cur_hru.
#pragma once
#include <cstdint>

namespace molv {

// Fraction of the nitrate of lateral and groundwater flow that a riparian
// buffer of the given width (m) removes, within 0 and 1.
float riparian_buffer_removal_fraction(const float& width_m);

// Runoff and sediment reductions (percent, within 0 and 100) of one section
// of a filter strip from its runoff loading (mm), sediment loading (kg/m2)
// and the conductivity of the top soil layer (mm/h).
float filter_runoff_reduction_pct(const float& runoff_loading_mm, const float& ksat_mm_h);
float filter_sediment_reduction_pct(const float& sed_loading_kg_m2,
                                    const float& runoff_reduction_pct);

// Filter strip (hru_filter_strip_flag > 0); a field-to-strip area ratio of 0
// or less means there is no strip.
void apply_filter_strip();

// Riparian buffer (hru_buffer_width_m > 0).
void apply_riparian_buffer();

// Grassed waterway (hru_waterway_flag exactly 1).
void apply_grassed_waterway();

}  // namespace molv
