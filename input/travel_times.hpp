// Travel times of water on its way to the channel: times of concentration
// of every HRU and subbasin, the daily release fractions of stored surface
// runoff, lateral flow and tile flow, the bank storage of every subbasin's
// reach and its rating table, and the unit hydrographs of sub-daily runs.
#pragma once

namespace molv {

// Step of init_model_state, after the areas (the subbasin and HRU shares of
// the watershed) and the soil physical initialisation (the drain layers).
// Replaces hru_trib_length_km (the subbasin's tributary length on entry) by
// the HRU's share and hru_lateral_lag_coef (the lateral travel time in days
// on entry, 0 or less: derived from the slope length and the largest layer
// conductivity) by the daily release fraction, so it must run once after
// every reading of the watershed.
//
// Input that would give no travel time raises InputError: an HRU whose time
// of concentration is 0 (no overland roughness and no tributary channel), a
// lateral travel time to derive from a soil without conductivity, a
// subbasin without area or a tributary channel without slope.
void init_concentration_times();

}  // namespace molv
