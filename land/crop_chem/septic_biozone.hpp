// The septic biozone of the current HRU: effluent water and nutrients, live
// and dead biomass, clogging of the pores, coliform decay, and the removal
// of ammonium and nitrate by the biozone's biomass.
#pragma once

namespace molv {

// Runs for an HRU whose biozone layer is above 0.
void simulate_septic_biozone();

}  // namespace molv
