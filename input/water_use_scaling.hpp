// The monthly withdrawals of a subbasin's water-use file, shared out over its
// HRUs, and the default of the largest daily irrigation diversion.
#pragma once

namespace molv {

// Step of init_model_state, after the soil physical initialisation (the
// field-capacity water of every profile): multiplies every HRU's twelve
// monthly pond, shallow-aquifer and deep-aquifer withdrawals (the
// subbasin's values on entry) by the HRU's share of the subbasin area, and
// gives an HRU without a maximum irrigation diversion (|value| < 1e-6) its
// profile water at field capacity (mm). The reach withdrawals stay per
// subbasin. The multiplication is made in place: run it once after every
// reading of the water-use files.
void scale_hru_monthly_withdrawals();

}  // namespace molv
