// Line numbers of "file.cio", the master control file, that more than one
// part of the model names in its messages (the file's layout is fixed: one
// value or name per line).
#pragma once

#include <cstdint>

namespace molv::cio_line {

inline constexpr int32_t config_file_name = 7;  // the watershed configuration file
inline constexpr int32_t years_simulated = 8;
inline constexpr int32_t first_year = 9;
inline constexpr int32_t first_day = 10;          // day of year on which the run starts
inline constexpr int32_t last_day = 11;           // day of year on which the run ends
inline constexpr int32_t precip_source = 14;      // 1 measured gauge files, 2 generated
inline constexpr int32_t subdaily_step = 15;      // sub-daily time step, minutes
inline constexpr int32_t solar_gauges = 26;       // number of solar-radiation gauges
inline constexpr int32_t humidity_gauges = 28;    // number of relative-humidity gauges
inline constexpr int32_t wind_gauges = 30;        // number of wind-speed gauges
inline constexpr int32_t precip_file_names = 35;  // first of three lines of six names
inline constexpr int32_t temp_file_names = 39;    // first of three lines of six names
inline constexpr int32_t solar_file_name = 42;
inline constexpr int32_t humidity_file_name = 43;
inline constexpr int32_t wind_file_name = 44;
inline constexpr int32_t forecast_file_name = 45;
inline constexpr int32_t basin_file_name = 47;
inline constexpr int32_t plant_db_file_name = 49;
inline constexpr int32_t till_db_file_name = 50;
inline constexpr int32_t pest_db_file_name = 51;
inline constexpr int32_t fert_db_file_name = 52;
inline constexpr int32_t urban_db_file_name = 53;
inline constexpr int32_t reach_columns = 65;     // reach table columns printed
inline constexpr int32_t subbasin_columns = 67;  // subbasin table columns printed
inline constexpr int32_t hru_columns = 69;       // HRU table columns printed
inline constexpr int32_t printed_hrus = 71;      // HRUs printed in the HRU table
inline constexpr int32_t rain_n_file_name = 73;  // rainfall nitrogen by subbasin
inline constexpr int32_t septic_db_file_name = 78;
inline constexpr int32_t names_per_line = 6;  // weather file names per name line

// The range of the first and the last day of the period (lines 10 and 11),
// held to the year each lies in.
inline constexpr const char* day_of_year_allowed =
    "a day of its year: at most 365, or 366 in a leap year";

}  // namespace molv::cio_line

// Lines of the basin parameter file that name other input files (one value
// or name per line, as in "file.cio").
namespace molv::basin_line {

inline constexpr int32_t pet_file_name = 12;            // daily potential ET, method 3
inline constexpr int32_t water_quality_file_name = 64;  // watershed water-quality file

}  // namespace molv::basin_line
