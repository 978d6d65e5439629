// The numbering of the hydrograph storage locations. The watershed
// configuration names a location by any positive number the modeller
// chooses (a basin of 40 locations may number them 1 to 40, or after its
// GIS codes); the storage table holds one column per location the commands
// name, in the order of their numbers, so a large number asks no more room
// than a small one. The command table holds the column of each location
// (its storage index); everything written for the modeller (hyd.out, the
// hourly flow file, the messages of the configuration) names the location
// by the number written.
#pragma once

#include <cstdint>
#include <vector>

namespace molv {

// Numbers the locations `numbers` (as written on the command lines, in any
// order and repeated; those below 1 name no location and are left out)
// from 1 in ascending order. Called by the dimension pre-pass before the
// state is sized; until it is called every number is its own index.
void number_storage_locations(std::vector<int32_t> numbers);

// Every number its own index again, as before any numbering (a reading of a
// configuration that no pre-pass walked).
void forget_storage_location_numbers();

// How many locations are numbered (0 before number_storage_locations).
int32_t numbered_storage_locations();

// The storage index of location `number` within a table of `extent`
// columns, or 0 when no command line names it (a number of 0 or less
// included). Before any numbering, the number itself.
int32_t storage_index(const int32_t& number, const int32_t& extent);

// The location number written in the configuration for storage index
// `index`; an index that no number was given (before any numbering, or
// beyond the numbered ones) is its own number.
int32_t storage_location_number(const int32_t& index);

}  // namespace molv
