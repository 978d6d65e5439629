// Dissolved nitrogen and phosphorus moved with water in the current HRU:
// deposition with rain, nitrate in runoff, lateral and tile flow and
// percolation, soluble phosphorus in runoff and its leaching from layer 1,
// and the nitrate and soluble phosphorus of the groundwater flow.
#pragma once

namespace molv {

// Nitrate and ammonium of the day's rain and dry deposition into layer 1.
void add_rain_nitrogen_deposition();

// Nitrate leaving each layer with runoff, lateral and tile flow and
// percolation, carried down the profile; the last layer's percolate is the
// day's leached nitrate; lateral nitrate is attenuated.
void transport_soil_nitrate();

// Soluble phosphorus in surface runoff and its leaching into layer 2.
void transport_soluble_phosphorus();

// Soluble phosphorus carried by the day's groundwater flow.
void compute_groundwater_soluble_p();

// Nitrate of the shallow aquifer: delayed recharge, mixing, the nitrate of
// groundwater flow, revap and deep recharge, and decay in the aquifer.
void compute_groundwater_nitrate();

// Share of the day's lateral nitrate removed by attenuation, in [0, 1].
float lateral_nitrate_attenuation_fraction(float attenuation_param);

}  // namespace molv
