// The two files of a route command: the reach routing file (geometry,
// hydraulics, erodibility and bank and bed material of one main channel)
// and the stream water-quality file (the in-stream nutrient, algae, oxygen
// and pesticide rate constants of the same reach).
#pragma once

#include <span>

#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// read_watershed_configuration opens these under the first and second name
// of the route command's name line, sets cur_index to the reach number (the
// command's inum1) and calls read_reach_routing_file and then
// read_stream_water_quality_file; each reads its file from the first line
// and closes it.
extern TextInput reach_file;
extern TextInput stream_water_quality_file;

// Reads reach_file for reach cur_index.
//
// Lines 1 to 8 (title, width, bankfull depth, slope, length, Manning n, bed
// conductivity, erodibility factor) are required: a missing line or a value
// that cannot be converted raises InputError naming the file and the line,
// and so does a width or a bankfull depth of 0 or less (the channel would
// have no cross-section). Lines 9 to 25 may be missing (the values not
// reached keep what they held); a value there that cannot be converted is
// passed over with a warning to "input.std". Line 24 holds the twelve
// monthly erodibility values in columns of 6 (2 implied decimals); they
// start at 0 at every read.
//
// Afterwards, in every case: the erodibility and cover factors limited to
// 0..1, slope, Manning n, length, width/depth ratio, side slope, sediment
// method, bank and bed median sizes and bulk densities and the eroded
// organic N and P contents take their defaults; the bank and bed fractions
// of clay, silt, sand and gravel follow from the median sizes and the
// erodibility coefficients from clay and density where the file gives none;
// the monthly erodibility takes the factor when the twelve values sum to
// nothing (ch_erodibility_months_from_factor marks the reach); the initial
// depth, length, slope and width are kept. A reach number outside the reach
// tables raises InputError.
void read_reach_routing_file();

// Every month of reach i whose file gives no monthly erodibility takes the
// erodibility factor again, as at reading: after a change of the factor.
void take_erodibility_factor_by_month(const int32_t& i);

// Reads stream_water_quality_file for reach cur_index: 2 title lines, 17
// kinetic rates, a title line and 10 pesticide values, one a line. Every
// line may be missing; a value that cannot be converted is passed over with
// a warning to "input.std". Missing and non-positive values take their
// defaults (the CBOD settling rate has none); with hourly routing
// (hourly routing) the thirteen kinetic rates are divided by
// 24. A reach number outside the reach tables raises InputError.
void read_stream_water_quality_file();

// The ranges of the two files' values, line by line. A value outside its
// range ends the run naming the file, the line and the value.
std::span<const FieldRange> reach_file_ranges();
// The values of the reach file that must agree.
std::span<const ValueRelation> reach_file_relations();
std::span<const FieldRange> stream_water_quality_file_ranges();

// The bands the reach reader keeps values within, whatever the file gives
// (a value outside is taken at the nearer end): the channel erodibility and
// cover factors, and the Manning n of the main channel.
inline constexpr ValueRange channel_factor_band{0.0f, 1.0f, "kept within 0-1"};
inline constexpr ValueRange main_channel_manning_n_band{0.01f, 0.7f, "kept within 0.01-0.7"};

}  // namespace molv
