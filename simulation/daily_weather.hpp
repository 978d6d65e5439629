// The daily weather driver: the day's precipitation, air temperature, solar
// radiation, relative humidity and wind speed of every HRU, from measured
// gauge files or from the weather generator, then the subbasins' monthly
// climate-change adjustments and their elevation bands.
//
// Sources ("file.cio", read afresh every day, so the forecast switch takes
// effect at once): precip_source, temperature_source, solar_source,
// humidity_source, wind_source, each 1 measured, 2 generated; any other
// value leaves the kind at its start-of-day zeros. Wind is used only with
// Penman-Monteith PET (basin_pet_method 1); with PET method 3 the basin's
// daily PET comes from the PET file into pet_from_file_mm.
//
// Generated weather is drawn once per subbasin, for its first HRU in HRU
// order, and copied to the subbasin's other HRUs. Where the runoff works on
// sub-daily steps (rain_runoff_routing_option 1 to 3, with a step length),
// generated daily rain is spread over the day's steps like measured daily
// rain. Once the day's rain of every HRU is known, before any adjustment,
// it sets the HRU's wet or dry state (wet from 0.1 mm), the condition of
// the generator's wet-day probabilities for the next day.
//
// Adjustments, for every source: precipitation (and its steps and hours) by
// the month's percentage change, at least 0; air temperatures plus the
// month's change; radiation plus the month's change, at least 0; relative
// humidity plus the month's change, limited to 0.01 to 0.99. Elevation
// bands (subbasins whose first band has an elevation and a fraction above
// 0): band temperatures from the lapse rate and the band's height above the
// gauge (measured) or the generator's station (generated), band rain on
// days above 0.01 mm from the precipitation lapse rate; the HRU values
// become the fraction-weighted means over the bands up to the first negative
// fraction, and the steps and hours of a wet day follow the change of the
// day's rain.
#pragma once

namespace molv {

// The weather of every HRU for the day being simulated (cur_index,
// cur_year); called once a day by the run period after the start-of-day
// reset and before the land-use update and the command sequence.
void set_daily_weather();

}  // namespace molv
