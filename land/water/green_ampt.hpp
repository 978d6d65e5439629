// Green-Ampt infiltration (Mein-Larson form) over the day's sub-daily rain
// steps: rain above the infiltration rate runs off; a wet day carries its
// final rate and a near-saturated front into the next rain day.
#pragma once

namespace molv {

void compute_green_ampt_runoff();

// Effective hydraulic conductivity from the first layer's saturated
// conductivity and the day's curve number.
float green_ampt_effective_conductivity_mm_h(float ksat_mm_h, float curve_number);

// Cumulative infiltration at the end of a ponded step from the cumulative
// infiltration at its start (repeated substitution to 0.001 mm).
float green_ampt_ponded_infiltration_mm(float start_mm, float step_conductivity_mm,
                                        float suction_term_mm);

}  // namespace molv
