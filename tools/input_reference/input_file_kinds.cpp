#include "tools/input_reference/input_file_kinds.hpp"

#include <filesystem>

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
#include "simulation/land_use_update.hpp"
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
constexpr const char* subbasin_references[] = {
    "the forecast region, when a forecast runs: one the forecast file holds",
    "the HRU count (line 53): 1 or more, and the number of HRU lines listed",
    "every file named: one that is found",
};

// The lines of the master control file without a field, and those read
// only under a setting.
constexpr LineNote master_control_notes[] = {
    {1, 2, "titles, not read"},
    {6, 0, "a title, not read"},
    {12, 0, "a title, not read"},
    {17, 0, "used only under rainfall distribution code 1 (line 16)"},
    {19, 20,
     "the gauges of each precipitation file are at most what a line of its records holds (300); "
     "a larger count is refused at the file's name line"},
    {23, 24,
     "the gauges of each temperature file are at most what a line of its records holds (287); "
     "a larger count is refused at the file's name line"},
    {31, 33,
     "used only when all three are above 0 (else one run without a forecast): the period is "
     "then simulated as many times as line 33 gives, each run from the same initial state, "
     "and each run's forecast starts on the year and day given when line 45 names a forecast "
     "statistics file (without one, every run takes the same weather)"},
    {34, 0, "a title, not read"},
    {35, 37,
     "the first as many names as line 18 gives are used; each file named is opened, and its "
     "records read day by day only under precipitation source 1 (line 14)"},
    {38, 0, "a title, not read"},
    {39, 41,
     "the first as many names as line 22 gives are used; each file named is opened, and its "
     "records read day by day only under temperature source 1 (line 21)"},
    {42, 44,
     "a file named is opened, and read day by day only under its source 1 (lines 25, 27 and "
     "29; the wind speed only under the Penman-Monteith PET method of the basin file)"},
    {45, 0,
     "a file named is opened, and its statistics read only when lines 31 and 32 are both above "
     "0"},
    {46, 0, "a title, not read"},
    {48, 0, "a title, not read"},
    {54, 0, "a title, not read"},
    {56, 0,
     "the calibration modes that run a tool: 1 the LH-OAT sensitivity analysis, 2 the ParaSol "
     "search, 3 the ParaSol search and then the good parameter sets rerun, 4 the best "
     "parameter set rerun, 5 the good parameter sets rerun, 6 the ParaSol selection again, 8 "
     "the SUNGLASSES search, 9 the SUNGLASSES selection again; each reads the calibration "
     "files of the folder (changepar.dat, objmet.dat, responsmet.dat and the files of its "
     "tool); any other mode above 0 runs none, with a warning"},
    {58, 0, "a title, not read"},
    {64, 0, "a title, not read"},
    {66, 0, "a title, not read"},
    {68, 0, "a title, not read"},
    {70, 0, "a title, not read"},
    {72, 0, "a title, not read (line 73 is read only when the file holds line 72)"},
};
constexpr const char* master_control_examples[] = {
    "annual/file.cio",        "calibration/file.cio",    "calibration-parasol/file.cio",
    "daily-twins/file.cio",   "forecast/file.cio",       "generated-weather/file.cio",
    "hourly/file.cio",        "hourly-routing/file.cio", "monthly/file.cio",
    "repeated-runs/file.cio",
};
// The lines of the basin parameter file without a field.
constexpr LineNote basin_notes[] = {
    {1, 3, "titles, not read"},
    {17, 0, "a title, not read"},
    {25, 0, "a title, not read"},
    {35, 0, "a title, not read"},
    {37, 0, "a title, not read"},
    {39, 0, "a title, not read"},
    {57, 0, "a title, not read"},
    {78, 79,
     "the die-off of bacteria in reservoirs, read and not used (each reservoir has its own; a "
     "value that cannot be read is passed over)"},
    {82, 84, "read and not used (a value that cannot be read is passed over)"},
    {93, 0, "read and not used (a value that cannot be read is passed over)"},
    {95, 98,
     "the basin's in-stream rates, read and not used (each reach has its own; a value that "
     "cannot be read is passed over)"},
};
constexpr const char* basin_examples[] = {
    "carbon-model/brenlow.bas", "channel-options/brenlow.bas", "generated-weather/brenlow.bas",
    "hourly/brenlow.bas",       "hourly-routing/brenlow.bas",
};
constexpr LineNote watershed_water_quality_notes[] = {
    {1, 0, "a title, not read"},
};
constexpr LineNote rain_nitrogen_notes[] = {
    {1, 5, "titles, not read"},
};
constexpr LineNote land_use_fraction_notes[] = {
    {1, 0, "a title, not read"},
};

const InputFileKind kinds[] = {
    {.name = "MasterControlFile",
     .title = "Master control file",
     .variant = "",
     .file = "file.cio",
     .ranges = master_control_file_ranges,
     .note = "The file that names every other input file of the run; molv reads it from the "
             "folder it is started in. A value line holds its value first (a comment may "
             "follow it); a name line its name in columns 1-13 (the rest of the line free). Each "
             "list of lines 65, 67, 69 and 71 is read free-form and must stand whole on its "
             "line: a list read short goes on to the next line for its missing values.",
     .edited_by_range_tests = true,
     // The days of the period at 366 run only in a leap year (the run
     // period's tests run them).
     .ends_shown_elsewhere_lines = {10, 11},
     .line_notes = master_control_notes,
     .missing_lines = "lines 72 to 79 may be missing (the file may end anywhere among them, and "
                      "a value there that cannot be read leaves its default): then no rain "
                      "nitrogen table (every subbasin takes the basin's rain nitrate), no "
                      "septic database, and the flags of lines 74 to 79 are 0; lines 1 to 71 "
                      "must be there (a missing line is refused)",
     .other_examples = master_control_examples},
    {.name = "BasinFile",
     .title = "Basin parameter file",
     .variant = "",
     .file = "brenlow.bas",
     .ranges = basin_parameter_ranges,
     .note = "A value line holds its value first (a comment may follow it); a name line its "
             "name in columns 1-13.",
     .edited_by_range_tests = true,
     // PET method 3 needs a PET file, and the sub-daily rain of routing
     // option 3 sub-daily gauge records (the hourly configurations run
     // option 3; the PET file's tests, method 3).
     .ends_shown_elsewhere_lines = {11, 18},
     .relations = basin_parameter_relations,
     .line_notes = basin_notes,
     .missing_lines = "lines 73 to 103 may be missing (the file may end anywhere among them): "
                      "their values are then 0 and take the meanings the table gives 0 (the "
                      "dormancy threshold of line 86 from the latitude, the carbon model off); "
                      "lines 1 to 72 must be there (a missing line is refused)",
     .other_examples = basin_examples},
    {.name = "WatershedWaterQualityFile",
     .title = "Watershed water-quality file",
     .variant = "",
     .file = "watershed.wq",
     .ranges = watershed_water_quality_ranges,
     .note = "The file that line 64 of the basin parameter file names. A value line holds its "
             "value first (a comment may follow it).",
     .edited_by_range_tests = true,
     .line_notes = watershed_water_quality_notes,
     .missing_lines = "every line may be missing (the file may end anywhere): the values not "
                      "reached take the meanings the table gives 0 or less; without the file "
                      "(a blank name on line 64 of the basin parameter file) every value takes "
                      "them"},
    {.name = "RainNitrogenTable",
     .title = "Rain nitrogen table",
     .variant = "",
     .file = "rain_n.tbl",
     .ranges = rain_nitrogen_table_ranges,
     .note = "The file that line 73 of the master control file names: one line a subbasin, in "
             "the order of the subbasin commands, from line 6 on; columns 1-8 of each line "
             "are not read (a label), and the values have three implied decimals.",
     .repeated_line = "each subbasin's line",
     .edited_by_range_tests = true,
     // Subbasin 1's line.
     .field_lines =
         [] {
           return std::vector<int>{6, 6, 6, 6};
         },
     .line_notes = rain_nitrogen_notes,
     .missing_lines = "the subbasins' lines may be missing from the end: each subbasin "
                      "without a line takes the nitrate in rain of the basin parameter file "
                      "(line 26), no ammonium and no dry deposition; lines after the last "
                      "subbasin's are not read; lines 1 to 5 must be there",
     .records_from_line = 6},
    {.name = "LandUseUpdateSchedule",
     .title = "Land-use update schedule",
     .variant = "repeated-runs",
     .file = "lup.dat",
     .ranges = land_use_update_schedule_ranges,
     .note = "Read when the folder holds a file \"lup.dat\" (no file: no updates): one "
             "update a line, from line 1; an update number of 0, or the end of the file, ends "
             "the list, and the lines after it are not read.",
     .repeated_line = "each update's line",
     .edited_by_range_tests = true,
     // The one update: its number (a number from 50 on names updates
     // missing below it) and its day (a day of its month) have cases of
     // their own.
     .field_lines =
         [] {
           return std::vector<int>{0, 1, 0, 1, 1};
         },
     .records_from_line = 1},
    {.name = "LandUseFractionFile",
     .title = "HRU area fractions of a land-use update",
     .variant = "repeated-runs",
     .file = "pasture02.dat",
     .ranges = land_use_fraction_ranges,
     .note = "The file a line of the land-use update schedule names, read on the update's "
             "day: the new share of each HRU in its subbasin's area, one HRU a line from line "
             "2 on, HRU 1 first, in the order of the HRUs of the watershed.",
     .repeated_line = "each HRU's line",
     .line_notes = land_use_fraction_notes,
     .missing_lines = "none: a file that ends before the last HRU's line is refused on the "
                      "update's day; lines after the last HRU's are not read",
     .records_from_line = 2},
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
