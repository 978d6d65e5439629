#include "tools/input_reference/input_file_kinds.hpp"

#include <filesystem>

#include "calibration/parameter_change_file.hpp"
#include "calibration/parameter_set_records.hpp"
#include "calibration/sce_controls.hpp"
#include "calibration/sensitivity_analysis.hpp"
#include "calibration/series_definitions.hpp"
#include "calibration/series_records.hpp"
#include "calibration/sunglasses.hpp"
#include "control/basin_parameters.hpp"
#include "control/management_databases.hpp"
#include "control/master_control_file.hpp"
#include "control/plant_database.hpp"
#include "control/rain_nitrogen_and_land_use.hpp"
#include "control/urban_septic_databases.hpp"
#include "control/watershed_water_quality.hpp"
#include "input/groundwater_file.hpp"
#include "input/hru_general_file.hpp"
#include "input/management_file.hpp"
#include "input/pond_wetland_file.hpp"
#include "input/reach_files.hpp"
#include "input/record_files.hpp"
#include "input/reservoir_files.hpp"
#include "input/scheduled_operations_file.hpp"
#include "input/septic_file.hpp"
#include "input/soil_chemical_file.hpp"
#include "input/soil_file.hpp"
#include "input/subbasin_file.hpp"
#include "input/water_use_file.hpp"
#include "input/watershed_configuration.hpp"
#include "input/weather_statistics_file.hpp"
#include "routing/route_reservoir.hpp"
#include "simulation/forecast_statistics.hpp"
#include "simulation/measured_weather.hpp"

namespace molv {

namespace {

// The records and files the numbers of a kind name, as the readers check
// them against what the input set holds.
constexpr const char* header_references[] = {
    "the plant of the initial land cover: a record of the plant database",
    "the urban land type of an HRU with urban loads: a record of the urban database",
};
constexpr const char* operation_references[] = {
    "the plant of a planting line: a record of the plant database",
    "the implement of a tillage line: a record of the tillage database",
    "the fertilizer of a fertilizer, grazing, automatic or continuous fertilization line: a "
    "record of the fertilizer database",
    "the pesticide of a pesticide or continuous pesticide line: a record of the pesticide "
    "database",
};
constexpr const char* practice_references[] = {
    "the plant of a plant update: a record of the plant database",
};
constexpr const char* soil_chemical_references[] = {
    "the pesticide of a pesticide line: a record of the pesticide database",
};
constexpr const char* configuration_references[] = {
    "a subbasin command's subbasin: 1 to the number of subbasin commands",
    "a route command's reach: 1 to the number of route commands",
    "a reservoir, reach or subbasin named by a reservoir, transfer or irrigation source: one "
    "the configuration holds",
    "a storage location that a command reads: one that a command above it writes (a location "
    "is any number of 1 or more; the storage table holds a column for each number written)",
    "every file named: one that is found",
};
// The calibration inputs, read before the first day by the modes of
// line 56 of the master control file that use them.
constexpr const char* parameter_change_references[] = {
    "each unit listed: an object of the code's kind that the watershed holds (an HRU or a "
    "subbasin of the configuration, a reach a route command routes, a record the plant or "
    "pesticide database holds), and for a soil-layer code an HRU whose profile holds the layer "
    "(in every mode that changes the model: 1 to 5 and 8)",
};
constexpr const char* series_definition_references[] = {
    "the location: the file number of a calibration-output command of the watershed "
    "configuration",
};
constexpr const LineNote parameter_change_notes[] = {
    {1, 0, "a title, not read (it must be there: a file without it is refused)"},
};
constexpr const char* calibration_other_examples[] = {"calibration-parasol/changepar.dat"};
constexpr const char* objective_other_examples[] = {"calibration-parasol/objmet.dat"};
constexpr const char* response_other_examples[] = {"calibration-parasol/responsmet.dat"};
constexpr const char* observed_other_examples[] = {"calibration-parasol/outlet.obs"};
constexpr const char* sce_other_examples[] = {"calibration-parasol/sunglasses.in"};
constexpr const LineNote sce_control_notes[] = {
    {6, 7, "not read"},
};
std::span<const FileRanges> parameter_change_line_kinds() {
  static const FileRanges kinds[] = {
      {"the unit list lines after a parameter line of 1 to 2000 units", unit_list_line_ranges()},
  };
  return kinds;
}

constexpr const char* subbasin_references[] = {
    "the forecast region, when a forecast runs: one the forecast file holds",
    "the HRU count (line 53): 1 or more, and the number of HRU lines listed",
    "every file named: one that is found",
};

const InputFileKind kinds[] = {
    {.name = "MasterControlFile",
     .title = "Master control file",
     .variant = "",
     .file = "file.cio",
     .ranges = master_control_file_ranges,
     .note = "The file that names every other input file of the run; molv reads it from the "
             "folder it is started in.",
     .edited_by_range_tests = true},
    {.name = "BasinFile",
     .title = "Basin parameter file",
     .variant = "",
     .file = "brenlow.bas",
     .ranges = basin_parameter_ranges,
     .edited_by_range_tests = true,
     .relations = basin_parameter_relations},
    {.name = "WatershedWaterQualityFile",
     .title = "Watershed water-quality file",
     .variant = "",
     .file = "watershed.wq",
     .ranges = watershed_water_quality_ranges,
     .edited_by_range_tests = true},
    {.name = "RainNitrogenTable",
     .title = "Rain nitrogen table",
     .variant = "",
     .file = "rain_n.tbl",
     .ranges = rain_nitrogen_table_ranges,
     .repeated_line = "each subbasin's line",
     .edited_by_range_tests = true,
     // Subbasin 1's line.
     .field_lines =
         [] {
           return std::vector<int>{6, 6, 6, 6};
         }},
    {.name = "LandUseUpdateSchedule",
     .title = "Land-use update schedule",
     .variant = "repeated-runs",
     .file = "lup.dat",
     .ranges = land_use_update_schedule_ranges,
     .repeated_line = "each update's line",
     .edited_by_range_tests = true,
     // The one update: its number (a number from 50 on names updates
     // missing below it) and its day (a day of its month) have cases of
     // their own.
     .field_lines =
         [] {
           return std::vector<int>{0, 1, 0, 1};
         }},
    // The open-water record for its type and growth line (the points of a
    // growing plant's leaf-area curve lie strictly within 0 and 1), the
    // deciduous forest for the other lines.
    {.name = "PlantDatabaseLine1",
     .title = "Plant database: line 1 of a record",
     .variant = "",
     .file = "plants.db",
     .ranges = [] { return plant_database_ranges(1); },
     .note = "A record of five lines per land cover; its first value is the plant number.",
     .repeated_line = "line 1 of each record",
     .edited_by_range_tests = true,
     .record_line = 31,
     .relations = plant_database_relations},
    {.name = "PlantDatabaseLine2",
     .title = "Plant database: line 2 of a record",
     .variant = "",
     .file = "plants.db",
     .ranges = [] { return plant_database_ranges(2); },
     .repeated_line = "line 2 of each record",
     .edited_by_range_tests = true,
     .record_line = 32},
    {.name = "PlantDatabaseLine3",
     .title = "Plant database: line 3 of a record",
     .variant = "",
     .file = "plants.db",
     .ranges = [] { return plant_database_ranges(3); },
     .repeated_line = "line 3 of each record",
     .edited_by_range_tests = true,
     .record_line = 23},
    {.name = "PlantDatabaseLine4",
     .title = "Plant database: line 4 of a record",
     .variant = "",
     .file = "plants.db",
     .ranges = [] { return plant_database_ranges(4); },
     .repeated_line = "line 4 of each record",
     .edited_by_range_tests = true,
     .record_line = 24},
    {.name = "PlantDatabaseLine5",
     .title = "Plant database: line 5 of a record",
     .variant = "",
     .file = "plants.db",
     .ranges = [] { return plant_database_ranges(5); },
     .repeated_line = "line 5 of each record",
     .edited_by_range_tests = true,
     .record_line = 25},
    {.name = "TillageDatabase",
     .title = "Tillage database",
     .variant = "",
     .file = "tillage.db",
     .ranges = tillage_database_ranges,
     .note = "One line per implement.",
     .repeated_line = "each implement's line",
     .edited_by_range_tests = true,
     .record_line = 4},
    {.name = "PesticideDatabase",
     .title = "Pesticide database",
     .variant = "",
     .file = "pesticide.db",
     .ranges = pesticide_database_ranges,
     .note = "One line per pesticide.",
     .repeated_line = "each pesticide's line",
     .edited_by_range_tests = true,
     .record_line = 1},
    {.name = "FertilizerDatabase",
     .title = "Fertilizer database",
     .variant = "",
     .file = "fertilizer.db",
     .ranges = fertilizer_database_ranges,
     .note = "One line per fertilizer.",
     .repeated_line = "each fertilizer's line",
     .edited_by_range_tests = true,
     .record_line = 4,
     .relations = fertilizer_database_relations},
    // The urban land type of HRU 6 and the septic systems of HRU 7 (the
    // urban record's first line and the septic record's first line hold no
    // bounded field).
    {.name = "UrbanDatabaseLine1",
     .title = "Urban database: line 1 of a record",
     .variant = "",
     .file = "urban.db",
     .ranges = [] { return urban_database_ranges(1); },
     .note = "A record of two lines per urban land type.",
     .repeated_line = "line 1 of each record",
     .relations = urban_database_relations},
    {.name = "UrbanDatabaseLine2",
     .title = "Urban database: line 2 of a record",
     .variant = "",
     .file = "urban.db",
     .ranges = [] { return urban_database_ranges(2); },
     .repeated_line = "line 2 of each record",
     .edited_by_range_tests = true,
     .record_line = 4},
    {.name = "SepticDatabaseLine1",
     .title = "Septic database: line 1 of a record",
     .variant = "",
     .file = "septic.db",
     .ranges = [] { return septic_database_ranges(1); },
     .note = "A record of three lines per septic system type.",
     .repeated_line = "line 1 of each record"},
    {.name = "SepticDatabaseLine2",
     .title = "Septic database: line 2 of a record",
     .variant = "",
     .file = "septic.db",
     .ranges = [] { return septic_database_ranges(2); },
     .repeated_line = "line 2 of each record",
     .edited_by_range_tests = true,
     .record_line = 6},
    {.name = "SepticDatabaseLine3",
     .title = "Septic database: line 3 of a record",
     .variant = "",
     .file = "septic.db",
     .ranges = [] { return septic_database_ranges(3); },
     .repeated_line = "line 3 of each record",
     .edited_by_range_tests = true,
     .record_line = 7},
    {.name = "WatershedConfiguration",
     .title = "Watershed configuration (command table)",
     .variant = "",
     .file = "brenlow.cfg",
     .ranges = watershed_configuration_ranges,
     .note = "One command a line; the values listed are those that are not object or storage "
             "location numbers, as each command code reads them. A location that a command "
             "writes and no command below reads (the outlet, the location of the last route, "
             "reservoir, add or structure command, excepted), and a command code above 16 "
             "(skipped), are warned of at their line.",
     .repeated_line = "each command line",
     .references = configuration_references},
    {.name = "RecordLoads",
     .title = "Daily, monthly and yearly record files: the loads of a row",
     .variant = "",
     .file = "creamery.mon",
     .ranges = record_load_ranges,
     .note = "The rows of the record files of the commands that add a load by day, month or "
             "year (in the example creamery.mon, hatchery.ann, sorrel.day and headwater.inf): "
             "the 18 loads follow the date values of the row, the water load first. The "
             "files read day by day are read through before the first day: each line of a "
             "daily or hourly record dated with the day it stands for (a line dated day 0 of "
             "year 0 stands for any day), the records of a dated inflow file in order and "
             "holding the record each day's look-ahead needs.",
     .repeated_line = "each row",
     .places_counted = "after the row's date values"},
    {.name = "ConstantRecordFile",
     .title = "Constant record file",
     .variant = "",
     .file = "sewage.cnst",
     .ranges = constant_record_file_ranges,
     .edited_by_range_tests = true},
    {.name = "SubbasinFile",
     .title = "Subbasin file",
     .variant = "",
     .file = "sub2.subb",
     .ranges = subbasin_file_ranges,
     .edited_by_range_tests = true,
     // The latitude of the pole runs with radiation statistics of the pole
     // (the cases of the physical bounds); the HRU count must agree with the
     // HRU lines listed (its ends are shown by the prepass's tests).
     .ends_shown_elsewhere_lines = {5, 53},
     .relations = subbasin_file_relations,
     .references = subbasin_references},
    // The pothole HRU; its share of the subbasin must agree with the shares
    // of the subbasin's other HRUs.
    {.name = "HruGeneralFile",
     .title = "HRU general file",
     .variant = "",
     .file = "hru1.gen",
     .ranges = hru_general_file_ranges,
     .edited_by_range_tests = true,
     .ends_shown_elsewhere_lines = {2},
     .relations = hru_general_file_relations},
    {.name = "ManagementFileHeader",
     .title = "Management file: the header",
     .variant = "",
     .file = "hru3.mgmt",
     .ranges = management_file_ranges,
     .edited_by_range_tests = true,
     .relations = management_file_relations,
     .references = header_references},
    {.name = "ManagementOperations",
     .title = "Management file: the operation lines",
     .variant = "",
     .file = "hru3.mgmt",
     .ranges = management_operation_date_ranges,
     .line_kinds = management_operation_ranges,
     .note = "One operation a line after the header, in fixed columns, rotation year by "
             "rotation year, each year closed by an end-of-year line (code 0). The fields "
             "below are those every line but the end-of-year line holds; each kind of "
             "operation holds the fields of its table besides. The fields that name a record "
             "of a database (plant, implement, fertilizer, pesticide) are checked against the "
             "database, the operation code against the codes there are.",
     .repeated_line = "each operation line",
     .references = operation_references},
    {.name = "SoilFile",
     .title = "Soil file",
     .variant = "",
     .file = "wendham.soil",
     .ranges = soil_file_ranges,
     .note = "A layer line holds one value per layer, side by side.",
     .edited_by_range_tests = true,
     // The depth of the first layer lies above the second's; the deepest
     // depth is run on the last layer (the cases of the physical bounds).
     .ends_shown_elsewhere_lines = {8},
     .relations = soil_file_relations},
    // The pesticide line of the Wendham chemistry for the repeated record
    // (the layer lines are lines 4 to 7 of their own).
    {.name = "SoilChemicalFile",
     .title = "Soil chemical file",
     .variant = "",
     .file = "wendham.chem",
     .ranges = soil_chemical_file_ranges,
     .repeated_line = "each pesticide line",
     .edited_by_range_tests = true,
     .record_line = 12,
     .references = soil_chemical_references},
    {.name = "GroundwaterFile",
     .title = "Groundwater file",
     .variant = "",
     .file = "sub1.gwat",
     .ranges = groundwater_file_ranges,
     .edited_by_range_tests = true},
    {.name = "PracticeRecords",
     .title = "Scheduled-operations (practice) file",
     .variant = "",
     .file = "hru3.prac",
     .ranges = practice_record_date_ranges,
     .line_kinds = practice_record_ranges,
     .note = "A title line, then one dated practice record a line in fixed columns. The "
             "fields below are those every record holds; each practice type holds the fields "
             "of its table besides. The plant of a plant parameter update is checked against "
             "the plant database, the type against the types there are.",
     .repeated_line = "each record line",
     .relations = practice_record_relations,
     .references = practice_references},
    {.name = "SepticFile",
     .title = "Septic file of an HRU",
     .variant = "",
     .file = "hru7.septic",
     .ranges = septic_file_ranges,
     .edited_by_range_tests = true,
     .relations = septic_file_relations},
    {.name = "PondWetlandFile",
     .title = "Pond and wetland file",
     .variant = "",
     .file = "sub2.pond",
     .ranges = pond_wetland_file_ranges,
     .edited_by_range_tests = true,
     .relations = pond_wetland_file_relations},
    {.name = "WaterUseFile",
     .title = "Water use file",
     .variant = "",
     .file = "sub3.wuse",
     .ranges = water_use_file_ranges,
     .relations = water_use_file_relations},
    // generated-weather holds no statistics of its own: it generates all
    // its weather from the example's station.wgen.
    {.name = "WeatherStatisticsFile",
     .title = "Weather statistics file",
     .variant = "generated-weather",
     .file = "station.wgen",
     .ranges = weather_statistics_file_ranges,
     .note = "A monthly line holds the values of the twelve months side by side.",
     .edited_by_range_tests = true,
     .ends_shown_elsewhere_lines = {5, 6},
     .lines_used_beside_others = {14},
     .relations = weather_statistics_file_relations},
    // The forecast file's first region block: its number on line 4, its ten
    // monthly lines on lines 5 to 14.
    {.name = "ForecastStatistics",
     .title = "Forecast statistics file",
     .variant = "forecast",
     .file = "brenlow.fcst",
     .ranges = forecast_statistics_ranges,
     .note = "A block per forecast region: its number, then ten monthly lines, the twelve "
             "months side by side.",
     .repeated_line = "each region's block",
     .edited_by_range_tests = true,
     .ends_shown_elsewhere_lines = {5, 6},
     .field_lines = [] { return std::vector<int>{0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}; },
     .lines_used_beside_others = {14},
     .first_block_line = 4},
    {.name = "ReachFile",
     .title = "Reach (main channel) file",
     .variant = "",
     .file = "reach1.chan",
     .ranges = reach_file_ranges,
     .edited_by_range_tests = true,
     .relations = reach_file_relations},
    {.name = "StreamWaterQualityFile",
     .title = "Stream water-quality file",
     .variant = "",
     .file = "stream.wq",
     .ranges = stream_water_quality_file_ranges,
     .edited_by_range_tests = true},
    {.name = "ReservoirFile",
     .title = "Reservoir file",
     .variant = "",
     .file = "millpond.resv",
     .ranges = reservoir_file_ranges,
     .edited_by_range_tests = true,
     .relations = reservoir_file_relations},
    {.name = "LakeWaterQualityFile",
     .title = "Lake water-quality file",
     .variant = "",
     .file = "millpond.wq",
     .ranges = lake_water_quality_file_ranges,
     .edited_by_range_tests = true},
    {.name = "ReservoirMonthlyOutflowFile",
     .title = "Reservoir monthly outflow file",
     .variant = "",
     .file = "",
     .ranges = reservoir_monthly_outflow_file_ranges,
     .note = "Named in the reservoir file for outflow method 1: after a title line, one line "
             "a simulated year of the twelve months' measured outflows, free-form.",
     .repeated_line = "each year's line"},
    {.name = "ReservoirDailyOutflowFile",
     .title = "Reservoir daily outflow file",
     .variant = "",
     .file = "",
     .ranges = reservoir_daily_outflow_file_ranges,
     .note = "Named in the reservoir file for outflow method 3: after a title line, one line "
             "a day from the reservoir's first day of operation (the file must hold one for "
             "every such day of the run), all read through before the first day.",
     .repeated_line = "each day's line"},
    {.name = "PrecipitationFile",
     .title = "Precipitation gauge file",
     .variant = "",
     .file = "gauges.pcp",
     .ranges = precipitation_file_ranges,
     .note = "One line a day after the header, one field per gauge side by side; each line "
             "dated with the day it is read for, all read through before the first day.",
     .repeated_line = "each day's line"},
    {.name = "SubdailyPrecipitationFile",
     .title = "Sub-daily precipitation gauge file",
     .variant = "",
     .file = "gauges_hr.pcp",
     .ranges = subdaily_precipitation_file_ranges,
     .note = "One line a step of a wet day (its date only on a dry day), one field per gauge "
             "side by side; each line dated with the day it is read for, all read through "
             "before the first day.",
     .repeated_line = "each record line"},
    {.name = "TemperatureFile",
     .title = "Temperature gauge file",
     .variant = "",
     .file = "gauges.tmp",
     .ranges = temperature_file_ranges,
     .note = "One line a day after the header: the maximum and the minimum of each gauge side "
             "by side; each line dated with the day it is read for, all read through before the "
             "first day. A pair that sums to 0 (0.0 and 0.0, 5.0 and -5.0, -5.0 and 5.0) is a "
             "gap: both values are generated, and only a measured pair is held to its "
             "relation.",
     .repeated_line = "each day's line",
     .relations = temperature_file_relations},
    {.name = "SolarRadiationFile",
     .title = "Solar radiation gauge file",
     .variant = "",
     .file = "",
     .ranges = solar_radiation_file_ranges,
     .note = "One line a day after the header, one field per gauge side by side; each line "
             "dated with the day it is read for, all read through before the first day. A "
             "value that is not a gap is at most the day's radiation at the top of the "
             "atmosphere over every subbasin that takes it, and 1 MJ/m2 more: the light of a "
             "low or set sun that the sunrise-to-sunset total leaves out (refraction shows the "
             "sun up to about 0.6 degrees below the horizon, the sky scatters twilight down to "
             "about 6 degrees below, a pyranometer's zero offset adds some tenths of a MJ/m2 a "
             "day), so radiation measured in a polar night is taken.",
     .repeated_line = "each day's line",
     .relations = solar_radiation_file_relations},
    {.name = "HumidityFile",
     .title = "Relative humidity gauge file",
     .variant = "",
     .file = "",
     .ranges = humidity_file_ranges,
     .note = "One line a day after the header, one field per gauge side by side; each line "
             "dated with the day it is read for, all read through before the first day. A "
             "value above 1 and at most 1.2 is taken as 0.99, with one warning for the run; "
             "above 1.2 it is no fraction (a percentage?) and refused.",
     .repeated_line = "each day's line"},
    {.name = "WindSpeedFile",
     .title = "Wind speed gauge file",
     .variant = "",
     .file = "",
     .ranges = wind_speed_file_ranges,
     .note = "One line a day after the header, one field per gauge side by side; each line "
             "dated with the day it is read for, all read through before the first day.",
     .repeated_line = "each day's line"},
    {.name = "PetFile",
     .title = "Daily potential evapotranspiration file",
     .variant = "",
     .file = "",
     .ranges = pet_file_ranges,
     .note = "Named in the basin parameter file; one line a day after the header, each dated "
             "with the day it is read for, all read through before the first day.",
     .repeated_line = "each day's line"},
    // The calibration inputs: the range tests leave them to the tests of the
    // calibration tools, a run of a calibration configuration taking tens of
    // seconds. The range sweep edits the curve-number line of the LH-OAT
    // set and its observed series on a day of the run.
    {.name = "ParameterChangeFile",
     .title = "Parameter-change file of the calibration tools",
     .variant = "calibration",
     .file = "changepar.dat",
     .ranges = parameter_change_file_ranges,
     .line_kinds = parameter_change_line_kinds,
     .note =
         "changepar.dat: the model values that the calibration modes 1 to 6, 8 and 9 vary, read "
         "before the first day. A title line, then one parameter line each in fixed columns, "
         "followed, for a unit count of 1 to 2000, by the lines of its unit list (50 units a "
         "line), up to the end of the file or a parameter line of code 0; a line whose unit "
         "list the end of the file cuts off is not counted. The searches take 1 to 99 "
         "parameters (modes 2, 3, 6, 8 and 9), the sensitivity analysis and the reruns at most "
         "100. Each value changed is held within the limits of its code and the range of its "
         "field where its file is read. The codes: for a unit count of 0, the watershed-wide "
         "values: 1 to 17 the in-stream water-quality values of the watershed water-quality "
         "file in file order (its lines 4 to 20), 30 and 31 the coefficient and the exponent "
         "of the channels' sediment capacity, 33 the surface runoff lag, 34 and 35 the melt "
         "factors of 21 June and 21 December, 36 the snowfall temperature, 37 the snow melt "
         "base temperature, 38 the snowpack temperature lag, 39 the snow water at full cover, "
         "40 the fraction of it at half cover, 41 the nitrate percolation coefficient, 42 the "
         "phosphorus percolation coefficient, 43 the phosphorus soil partition coefficient, 44 "
         "the Muskingum weight of bankfull flow, 45 the Muskingum X. For a unit count other "
         "than 0, of each HRU listed: 1 the baseflow alpha, 2 the groundwater delay, 3 the "
         "revap coefficient, 4 the deep percolation fraction, 5 the water in the shallow "
         "aquifer below which no revap occurs, 6 the water in it above which return flow "
         "occurs, 7 the largest canopy storage, 8 the nitrate of the groundwater, 10 the curve "
         "number II, 15, 16 and 17 the conductivity, the depth and the available water "
         "capacity of every soil layer, 18 to 21 the soluble P, the humic N, the humic P and "
         "the nitrate of every soil layer, 22 the moist soil albedo, 23 the slope, 24 the "
         "slope length, 25 the biological mixing efficiency, 26 the USLE support practice "
         "factor, 27 the soil evaporation compensation factor, 28 the plant uptake "
         "compensation factor, 55 the half-life of the groundwater nitrate, 100 x layer + 1, "
         "2 or 3 the conductivity, the depth or the available water capacity of that soil "
         "layer; of each reach listed: 31 to 39 the rates of algal settling, benthic mineral "
         "P source, benthic ammonium source, organic N settling, organic P settling, CBOD "
         "decay, reaeration, CBOD settling and sediment oxygen demand, 43 to 46 the rates of "
         "ammonium to nitrite, nitrite to nitrate, organic N to ammonium and organic P to "
         "mineral P, 50 the channel erodibility factor, 51 the Manning n of the main channel, "
         "53 the channel cover factor, 54 the conductivity of the channel bed; of each "
         "subbasin listed: 52 the temperature lapse rate; of each plant record listed: 60 the "
         "minimum USLE cover factor, 61 the largest leaf area index; of each pesticide record "
         "listed: 62 the soil adsorption coefficient, 63 the wash-off fraction, 64 the foliage "
         "half-life, 65 the soil half-life, 66 the application efficiency, 67 the solubility.",
     .record_line = 2,
     .references = parameter_change_references,
     .line_notes = parameter_change_notes,
     .missing_lines = "the parameter lines end at the end of the file. A file of its title "
                      "alone holds no parameter: refused by the searches (modes 2, 3, 6, 8 and "
                      "9), run with none by the sensitivity analysis; a missing or empty file "
                      "(without its title) is refused.",
     .records_from_line = 2,
     .other_examples = calibration_other_examples},
    // Not swept: the reports name variables 15 and 16 with a unit of
    // asterisks, which the sweep would take for a value too wide.
    {.name = "ObjectiveDefinitions",
     .title = "Objective functions of the calibration tools",
     .variant = "calibration",
     .file = "objmet.dat",
     .ranges = objective_definition_ranges,
     .note = "objmet.dat: the objective functions by which the calibration modes score a run "
             "against the observed series of a calibration-output command, one a line in fixed "
             "columns without a title, up to the end of the file, a line of variable 0 or "
             "below (a blank line) or 100 lines; the lines after are not read (the reruns of "
             "modes 4 and 5 refuse a definition beyond the 40 they keep). The searches take "
             "the first ones as their criterion (line 11 of their control file), and refuse a "
             "percent bias (method 8) among them.",
     .repeated_line = "each definition line",
     .references = series_definition_references,
     .missing_lines = "a missing file defines no objective function (refused by the modes that "
                      "search, 2, 3, 6, 8 and 9).",
     .records_from_line = 1,
     .other_examples = objective_other_examples},
    {.name = "ResponseDefinitions",
     .title = "Responses of the calibration tools",
     .variant = "calibration",
     .file = "responsmet.dat",
     .ranges = response_definition_ranges,
     .note = "responsmet.dat: the responses, values of a simulated series alone that the "
             "calibration modes record of every run (the sensitivity analysis also ranks the "
             "parameters by them), one a line in fixed columns without a title, up to the end "
             "of the file, a line of variable 0 or below (a blank line) or 100 lines; the lines "
             "after are not read (the reruns of modes 4 and 5 refuse a definition beyond the "
             "100th).",
     .repeated_line = "each definition line",
     .references = series_definition_references,
     .missing_lines = "a missing file defines no response.",
     .records_from_line = 1,
     .other_examples = response_other_examples},
    {.name = "ObservedSeries",
     .title = "Observed series of a calibration-output command",
     .variant = "calibration",
     .file = "outlet.obs",
     .ranges = observed_series_ranges,
     .note = "Named on a calibration-output command of the watershed configuration, read by "
             "the modes that score runs (1 to 6, 8 and 9) before the first day: one record a "
             "line in fixed columns, without a title, the dated records ascending by date. The "
             "records pair by date with those of the command's simulated series, of its time "
             "step (daily, hourly, monthly or annual). A file without a record, one of which no "
             "record pairs within the run's period, and an objective function without an "
             "observation (a value of 0 or more) among the records that pair are refused.",
     .repeated_line = "each record line",
     .record_line = 10,
     .records_from_line = 1,
     .other_examples = observed_other_examples},
    {.name = "SensitivityControls",
     .title = "LH-OAT sensitivity analysis controls",
     .variant = "calibration",
     .file = "sensin.dat",
     .ranges = sensitivity_control_file_ranges,
     .note = "sensin.dat: the controls of the sensitivity analysis (calibration mode 1), one "
             "value a line, free-form.",
     .missing_lines = "none: a file that ends before its third line is refused."},
    {.name = "SceControlFile",
     .title = "SCE-UA search controls (ParaSol and SUNGLASSES)",
     .variant = "calibration-parasol",
     .file = "parasolin.dat",
     .ranges = sce_control_file_ranges,
     .note = "parasolin.dat of ParaSol (calibration modes 2, 3 and 6) and sunglasses.in of "
             "SUNGLASSES (modes 8 and 9), of one layout: the controls of the search and of its "
             "good-set selection, one value a line, free-form.",
     .line_notes = sce_control_notes,
     .missing_lines = "none: a file that ends before its twelfth line is refused.",
     .other_examples = sce_other_examples},
    // The bias limits (read by modes 8 and 9) and the best set (mode 4) are
    // not read by mode 2, which the sweep runs on the ParaSol set: not swept.
    {.name = "BiasLimitFile",
     .title = "SUNGLASSES bias limits",
     .variant = "calibration-parasol",
     .file = "sunglasmet.in",
     .ranges = bias_limit_file_ranges,
     .note = "sunglasmet.in, read by SUNGLASSES (calibration modes 8 and 9): the limits of the "
             "percent bias of objective functions of objmet.dat, one line each, up to the end "
             "of the file (a later line of a function replaces an earlier one). The selection "
             "takes the best runs up to the first whose biases, with those of the runs better "
             "than it, reach below the lower limit and above the upper one of every objective "
             "function.",
     .repeated_line = "each line",
     .missing_lines = "an objective function without a line has the limits 0 and 0; a missing "
                      "file gives every one of them 0 and 0.",
     .records_from_line = 1},
    {.name = "BestParameterSet",
     .title = "Best parameter set of an earlier run (bestpar.out)",
     .variant = "calibration-parasol",
     .file = "bestpar.out",
     .ranges = parameter_set_record_ranges,
     .note = "bestpar.out, written by modes 2, 3, 6, 8 and 9 and read by mode 4, which reruns "
             "the model with each of its sets in turn (goodpar.out, the good sets of ParaSol "
             "that mode 5 reruns, is of the same layout). A missing or empty file is refused, "
             "naming the modes that write it; so is a record of another number of values or "
             "of a value outside the current bounds: a set of a search on other inputs.",
     .repeated_line = "each set's line",
     .records_from_line = 1},
};

}  // namespace

std::span<const InputFileKind> input_file_kinds() { return kinds; }

std::vector<std::string> example_paths(const InputFileKind& kind) {
  std::vector<std::string> paths;
  if (*kind.file != '\0') {
    const std::string in_variant = std::string(kind.variant) + "/" + kind.file;
    const bool there =
        *kind.variant != '\0' &&
        std::filesystem::exists(std::filesystem::path(MOLV_SOURCE_DIR) / "examples" / in_variant);
    paths.push_back(there ? in_variant : std::string(kind.file));
  }
  for (const char* other : kind.other_examples) paths.emplace_back(other);
  return paths;
}

}  // namespace molv
