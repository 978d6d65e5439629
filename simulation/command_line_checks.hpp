// Checks of the numbers on a command line of the watershed configuration
// before a command of the daily sequence uses them as indexes: a storage
// location or record number that the state has no room for is unusable
// input, reported as an InputError naming the watershed configuration.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace molv {

// The name under which the watershed configuration is reported.
std::string watershed_configuration_name();

// Raises an InputError naming the watershed configuration, the value and
// what is wrong with it.
[[noreturn]] void raise_command_line_error(std::string_view value, std::string_view detail);

// The storage location `location` when it lies in 1 to max_hyd_storages;
// otherwise an InputError naming the command.
int32_t checked_storage_location(int32_t location, std::string_view command);

// The record number `number` when it lies in 1 to `count`; otherwise an
// InputError naming the command.
int32_t checked_record_number(int32_t number, int32_t count, std::string_view command);

// "day 12 of 2001": a date as the messages of the day-by-day readers name it.
std::string day_of_year_text(int32_t day, int32_t year);

}  // namespace molv
