/*
 * Turns a number from a command line into a usable 1-based index or an exception. Both checks
 * return their argument unchanged, so a caller can use the result as an index or call them only
 * for the throw.
 */
#include "simulation/command_line_checks.hpp"

#include "common/file_units.hpp"
#include "common/input_error.hpp"
#include "state/model_state.hpp"

namespace molv {

std::string watershed_configuration_name() {
  // An empty file name is replaced by a general one, so that the message still says which input is
  // meant.
  const std::string& name = config_file.name();
  return name.empty() ? std::string("watershed configuration") : name;
}

void raise_command_line_error(std::string_view value, std::string_view detail) {
  raise_input_error(watershed_configuration_name(), 0, value, detail);
}

int32_t checked_storage_location(int32_t location, std::string_view command) {
  if (location < 1 || location > max_hyd_storages) {
    raise_command_line_error(std::to_string(location),
                             std::string(command) + ": no such hydrograph storage location (1 to " +
                                 std::to_string(max_hyd_storages) + ")");
  }
  return location;
}

int32_t checked_record_number(int32_t number, int32_t count, std::string_view command) {
  // With a count of 0 every number is refused: 1 is above the count and 0 is below 1.
  if (number < 1 || number > count) {
    raise_command_line_error(
        std::to_string(number),
        std::string(command) + ": no such record number (1 to " + std::to_string(count) + ")");
  }
  return number;
}

std::string day_of_year_text(int32_t day, int32_t year) {
  return "day " + std::to_string(day) + " of " + std::to_string(year);
}

}  // namespace molv
