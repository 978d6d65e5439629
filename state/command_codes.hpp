// Codes of the watershed configuration's commands and the values of the
// rainfall, runoff and routing option, with the predicates that the model
// tests in many places.
#pragma once

#include <cstdint>

#include "state/control_scalars.hpp"

namespace molv {

// Command code ("icode", cmd_icode) of a line of the watershed configuration.
namespace command_code {
inline constexpr int32_t end_of_list = 0;           // ends the list and the day's sequence
inline constexpr int32_t subbasin = 1;              // land phase of a subbasin's HRUs
inline constexpr int32_t route = 2;                 // routes a location through a reach
inline constexpr int32_t reservoir = 3;             // routes a location through a reservoir
inline constexpr int32_t transfer = 4;              // moves water between reaches/reservoirs
inline constexpr int32_t add = 5;                   // adds two storage locations
inline constexpr int32_t hourly_record = 6;         // point source read hour by hour
inline constexpr int32_t monthly_record = 7;        // point source tabled by month
inline constexpr int32_t yearly_record = 8;         // point source tabled by year
inline constexpr int32_t save = 9;                  // writes a location to a save file
inline constexpr int32_t daily_record = 10;         // point source read day by day
inline constexpr int32_t constant_record = 11;      // the same load every day
inline constexpr int32_t structure = 12;            // in-stream structure (aeration)
inline constexpr int32_t external_inflow = 13;      // external daily inflow file
inline constexpr int32_t save_concentrations = 14;  // period-mean concentrations
inline constexpr int32_t no_action = 15;            // stored, does nothing
inline constexpr int32_t calibration_output = 16;   // period means for calibration
inline constexpr int32_t highest = 16;
}  // namespace command_code

// Output frequency of the save, save-concentration and calibration-output
// commands ("inum2" of codes 9, 14 and 16).
namespace output_frequency {
inline constexpr int32_t daily = 0;
inline constexpr int32_t hourly = 1;
inline constexpr int32_t yearly = 2;   // yearly means (codes 14 and 16)
inline constexpr int32_t monthly = 3;  // monthly means (codes 14 and 16)
}  // namespace output_frequency

// Kind of the source ("ic") and of the destination ("inum2") of a transfer
// command (code 4).
namespace transfer_object {
inline constexpr int32_t reach = 1;
inline constexpr int32_t reservoir = 2;
}  // namespace transfer_object

// Rule of a transfer command (its GIS-code field): how the real argument
// limits the water moved.
namespace transfer_rule {
inline constexpr int32_t fraction = 1;      // that fraction of the available water
inline constexpr int32_t above_amount = 2;  // the water above that amount (m3)
inline constexpr int32_t at_most = 3;       // at most that amount (m3)
}  // namespace transfer_rule

// Where a weather variable of the day comes from (precip_source,
// temperature_source, solar_source, humidity_source, wind_source); any other
// value: neither (the variable stays 0).
namespace weather_source {
inline constexpr int32_t measured = 1;   // read from the gauge files
inline constexpr int32_t generated = 2;  // drawn by the weather generator
}  // namespace weather_source

// Values of rain_runoff_routing_option.
namespace routing_option {
inline constexpr int32_t daily_curve_number = 0;      // daily rain, curve number, daily routing
inline constexpr int32_t daily_green_ampt = 1;        // daily rain, Green & Ampt, daily routing
inline constexpr int32_t subdaily_daily_routing = 2;  // sub-daily rain, Green & Ampt, daily routing
inline constexpr int32_t subdaily_hourly_routing =
    3;  // sub-daily rain, Green & Ampt, hourly routing
inline constexpr int32_t highest = 3;
}  // namespace routing_option

// Green & Ampt infiltration instead of the curve number (options 1 to 3).
inline bool uses_green_ampt() {
  return rain_runoff_routing_option >= routing_option::daily_green_ampt;
}
// Precipitation read and simulated in sub-daily steps (options 2 and 3).
inline bool uses_subdaily_rain() {
  return rain_runoff_routing_option >= routing_option::subdaily_daily_routing;
}
// Reaches, reservoirs and records work hour by hour (option 3).
inline bool uses_hourly_routing() {
  return rain_runoff_routing_option >= routing_option::subdaily_hourly_routing;
}

}  // namespace molv
