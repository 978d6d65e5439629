// Irrigation of the current HRU from the aquifers of a source subbasin or
// from outside the watershed, the application of irrigation water to an HRU
// (also used by the reach and reservoir irrigation of the routing), and the
// HRU's monthly water use from its pond and aquifers.
#pragma once
#include <cstdint>

namespace molv {

// Puts depth_mm of irrigation on HRU hru: the share irr_runoff_fraction (set by
// the caller just before) runs off, the rest infiltrates. Adds to the HRU's
// hru_irr_mm and hru_irr_runoff_mm, so two applications on one day both reach
// the soil and the runoff; after the skipped years also counts the infiltrating
// water in the average-annual and monthly irrigation sums.
void apply_irrigation_water(const int32_t& hru, const float& depth_mm);

// Efficiency of an irrigation operation as used: a value of 0 or less, or
// above 1, is 1.
float usable_irrigation_efficiency(const float& efficiency);

// Water use of one month over an HRU (mm a day) from the HRU's share of the
// subbasin's use (10^4 m3 a day) and the HRU's area (ha).
float water_use_depth_mm(const float& use_1e4_m3, const float& area_ha);

// True when the current operation of the scheduled irrigation of cur_hru is
// due today: a dated operation from its day on (one that found no water is
// tried again on the following days of the year), one without a date once the
// crop's heat-unit fraction exceeds its trigger.
bool scheduled_aquifer_irrigation_due();

// Scheduled irrigation of cur_hru from source 3 (shallow aquifer), 4 (deep
// aquifer) or 5 (outside the watershed); advances the operation counter once
// water was found.
void irrigate_scheduled_from_aquifer_or_outside();

// Automatic irrigation of cur_hru from source 3, 4 or 5 when its water-stress
// or soil-water-deficit trigger holds.
void irrigate_auto_from_aquifer_or_outside();

// The month's consumptive water use of cur_hru from its pond, shallow and
// deep aquifer (a negative shallow use returns water to the aquifer the next
// day, a negative deep use adds to it at once).
void withdraw_monthly_water_use();

}  // namespace molv
