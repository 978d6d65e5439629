// The subbasin file and, through it, the whole input of one subbasin: its
// area, location and weather gauges, elevation bands, tributary channel,
// climate-change adjustments, the names of its weather-generator, pond and
// wetland and water-use files, and one line per HRU naming the HRU's files.
#pragma once

#include "common/text_io.hpp"
#include "input/subbasin_file_ranges.hpp"

namespace molv {

// The subbasin file of the subbasin command being read: the watershed
// configuration reader opens it under the first name of the command's name
// line; read_subbasin_file reads it and closes it.
extern TextInput subbasin_file;

// Reads the open subbasin file of subbasin cur_index (every line required)
// and every file it names. num_hrus holds the HRUs of the subbasins read
// before; the subbasin's HRUs are numbered num_hrus + 1 to num_hrus +
// sub_num_hrus(cur_index), the present special HRU lines first (the first
// one is the subbasin's pothole HRU), then the regular lines in file order.
// For each HRU, with cur_hru set to it, it reads the scheduled-operations
// and septic files when named, then the HRU general, soil chemical,
// management, soil and groundwater files. Afterwards it applies the
// subbasin defaults, writes a message to "input.std" when the elevation-band
// fractions are given but sum to less than 0.99, copies the subbasin values
// onto its HRUs, adds the area to basin_area_km2 and reads the weather-
// generator, pond and wetland, and water-use files. The caller adds
// sub_num_hrus(cur_index) to num_hrus afterwards.
//
// An area of 0 or less is taken as 1 km2 (before the HRU files give their
// shares of it), with a warning naming the file, the line and the value.
//
// Input errors (InputError naming the file, the line and the value), beyond
// a missing line or a value that cannot be converted: a value outside its
// range (subbasin_file_ranges); a tributary channel length of 0 with an HRU
// whose overland flow has no roughness (no time of concentration); a gauge number outside the
// gauges of its kind where that kind of weather is measured; a forecast region outside the forecast
// tables when a forecast runs; a negative HRU count, or more HRUs than the HRU tables hold; more
// present special HRU lines than the HRU count; a second pothole-flagged regular line; an HRU line
// without an HRU general, management, soil or groundwater file, or a blank weather-generator file
// name. Leaves cur_hru at the subbasin's last HRU and closes the file.
void read_subbasin_file();

// The snowmelt factors and the snowfall and melt temperatures of subbasin s
// that its file leaves to the basin (sub_snow_from_basin, marked as the file
// is read) take the basin values again, as at reading: after a change of
// the basin values.
void take_basin_snow_values(const int32_t& s);

}  // namespace molv
