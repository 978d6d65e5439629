// The files of a reservoir command: the reservoir file (location, start of
// operation, spillways, initial water and sediment, outflow rule and its
// monthly tables), the measured outflow file its rule may need, and the
// optional lake water-quality file (nutrient settling, chlorophyll-a and
// Secchi coefficients, initial nutrients and pesticide parameters).
#pragma once

#include <cstdint>
#include <span>

#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// read_watershed_configuration opens the reservoir file under the first name
// of the command's name line and, when the second name is not blank, the
// lake water-quality file under the second; cur_index holds the reservoir
// number (the command's inum1). It calls read_reservoir_file, then
// read_lake_water_quality_file when that file is open, then always
// apply_reservoir_quality_defaults.
extern TextInput reservoir_file;
extern TextInput lake_water_quality_file;

// The measured daily outflow file of reservoir n (outflow method 3), opened
// by read_reservoir_file and left after its title line; the reservoir
// routing reads one line a day, the mean outflow in m3/s in columns 1-8
// (2 implied decimals); before each further run of a repeated-run set it is
// rewound and its title line read again. The table grows to the largest
// reservoir number opened; a reservoir whose file was not opened gives a
// file that is not open. n below 1 is a fault of the caller
// (std::out_of_range).
TextInput& reservoir_daily_outflow_file(int32_t n);
// Closes every daily outflow file; the end of the process and the tests
// call it.
void close_reservoir_outflow_files();

// Reads reservoir_file for reservoir cur_index and closes it. Every line may
// be missing (the values not reached keep what they held); a value that
// cannot be converted is passed over with a warning to "input.std". A
// subbasin outside 1 to the subbasin count, a month outside 0 to 12 or a
// reservoir number outside the reservoir tables raises InputError naming
// the file and the line.
//
// Afterwards: the defaults of subbasin, target days, particle size,
// spillway volumes and areas, initial volume and evaporation coefficient;
// volumes into m3 and flows into m3/day, concentrations into t/m3 (the
// initial sediment all silt); the method-4 target and minimum release as
// volumes; the basin totals of reservoirs and their initial water and
// sediment; the surface-area relation and the settling factor. The
// reservoir's pesticide masses start at 0 (only the lake water-quality file
// sets them). Outflow method 1 reads its monthly outflow file (a title line,
// then one record of 12 monthly m3/s values per simulated year) and closes
// it; method 3 opens its daily outflow file and reads its title line. A
// measured outflow file that is not named, does not exist or lacks its title
// line raises InputError.
void read_reservoir_file();

// Reads lake_water_quality_file for reservoir cur_index (its reservoir file
// read before) and closes it: settling months and velocities (m/year into
// m/day), chlorophyll-a and Secchi coefficients, initial nutrients (mg/L
// into kg with the initial volume) and the pesticide parameters with the
// initial pesticide masses of the water and the active bed layer. Every line
// may be missing; a value that cannot be converted is passed over with a
// warning to "input.std"; a month outside 0 to 12 raises InputError.
void read_lake_water_quality_file();

// The defaults of the reservoir quality values of reservoir cur_index that
// are 1e-6 or less: chlorophyll-a and Secchi coefficients and the pesticide
// parameters. Reads no file.
void apply_reservoir_quality_defaults();

// The ranges of the reservoir file's and the lake water-quality file's
// values, line by line. A value outside its range ends the run naming the
// file, the line and the value.
std::span<const FieldRange> reservoir_file_ranges();
std::span<const FieldRange> lake_water_quality_file_ranges();
// The values of the reservoir file that must agree.
std::span<const ValueRelation> reservoir_file_relations();
// The monthly outflow file of outflow method 1 (one line of twelve months a
// year).
std::span<const FieldRange> reservoir_monthly_outflow_file_ranges();

}  // namespace molv
