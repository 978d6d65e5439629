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
constexpr const char* subbasin_examples[] = {"sub1.subb", "sub3.subb"};
constexpr LineNote subbasin_lines[] = {
    {1, 0, "the title of the subbasin (not read)"},
    {3, 0,
     "read only under special-project code 2 (line 55 of the master control file): the "
     "subbasin's Hargreaves coefficient, curve-number coefficient of plant ET, melt factors of 21 "
     "June and 21 December, snowfall and snow-melt temperatures and snow-pack lag factor, in the "
     "columns the table gives; under any other code the line is passed over, and those "
     "values take what the table gives for a value below 1e-6 (the Hargreaves coefficient "
     "0.0023, the others the basin's)"},
    {4, 0, "a label (not read)"},
    {7, 11,
     "each gauge is held to the gauges of its kind only where that kind of weather is measured "
     "(the wind-speed gauge only for the Penman-Monteith method); where it is generated, the "
     "number is read and not used"},
    {13, 0,
     "the forecast region is used only when a forecast runs (a forecast start year and day "
     "above 0 in the master control file)"},
    {14, 15, "labels (not read)"},
    {17, 0, "a label (not read)"},
    {19, 0, "a label (not read)"},
    {24, 0, "a label (not read)"},
    {30, 0, "a label (not read)"},
    {32, 0, "a label (not read)"},
    {34, 0, "a label (not read)"},
    {36, 50,
     "the even lines are labels (not read), each above the line of six monthly changes it "
     "names"},
    {52, 0, "a label (not read)"},
    {54, 0, "a label (not read): the order of the HRU files on an HRU line"},
    {55, 60,
     "three special HRU lines, each after its title line (lines 55, 57 and 59, not read); lines "
     "58 and 60 hold the second and the third in the columns of line 56. A line whose HRU "
     "general file is blank holds no HRU; the HRUs of the special lines come first in the "
     "subbasin, the first one's being the subbasin's pothole HRU"},
    {61, 0,
     "the title of the regular HRU lines (not read); from line 62 on, one regular HRU line per "
     "HRU of the HRU count beyond those of the special lines, in the columns of the table's "
     "regular HRU lines (the lines after them are not read)"},
};
constexpr const char* hru_general_examples[] = {"hru2.gen", "hru3.gen", "hru4.gen",
                                                "hru5.gen", "hru6.gen", "hru7.gen"};
constexpr LineNote hru_general_lines[] = {
    {1, 0, "the title of the HRU (not read)"},
    {18, 0, "the title of the pothole section (not read)"},
    {19, 23,
     "the pothole section: read only for a pothole HRU (the HRU of the first special HRU line "
     "of its subbasin file, or of the regular HRU line with pothole flag 1); every other HRU "
     "passes over these lines"},
};
constexpr const char* management_examples[] = {"hru1.mgmt",
                                               "hru2.mgmt",
                                               "hru4.mgmt",
                                               "hru5.mgmt",
                                               "hru6.mgmt",
                                               "hru7.mgmt",
                                               "channel-options/hru2.mgmt",
                                               "channel-options/hru7.mgmt",
                                               "monthly/hru5.mgmt"};
constexpr LineNote management_header_lines[] = {
    {1, 0, "the title of the HRU's management (not read)"},
    {3, 0, "a label (not read)"},
    {9, 0, "a label (not read)"},
    {15, 0, "a label (not read)"},
    {18, 0, "a label (not read)"},
    {24, 0, "a label (not read)"},
    {28, 0, "a label (not read)"},
    {30, 0,
     "the column heading of the operation lines (not read); the operation lines begin on line "
     "31"},
};
constexpr LineNote practice_lines[] = {
    {1, 0, "the title of the file (not read)"},
};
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
     .note = "One value a line (a label may follow it after blanks), except the fixed-column "
             "lines: line 3, the elevation-band and climate-change lines, the file-name lines "
             "and the HRU lines, each file name in 13 columns (read lower-cased and "
             "left-adjusted).",
     .repeated_line = "each regular HRU line",
     .edited_by_range_tests = true,
     // The latitude of the pole runs with radiation statistics of the pole
     // (the cases of the physical bounds); the HRU count must agree with the
     // HRU lines listed (its ends are shown by the prepass's tests).
     .ends_shown_elsewhere_lines = {5, 53},
     .relations = subbasin_file_relations,
     .references = subbasin_references,
     .line_notes = subbasin_lines,
     .missing_lines = "none may be missing: every line up to the last regular HRU line that the "
                      "HRU count calls for must be there, and a file that ends before is refused "
                      "at its first missing line (\"the file ends before this line\"). A short "
                      "fixed-column line takes its missing columns as blank (0, or no name).",
     .records_from_line = 62,
     .other_examples = subbasin_examples},
    // The pothole HRU; its share of the subbasin must agree with the shares
    // of the subbasin's other HRUs.
    {.name = "HruGeneralFile",
     .title = "HRU general file",
     .variant = "",
     .file = "hru1.gen",
     .ranges = hru_general_file_ranges,
     .note = "One value a line (a label may follow it after blanks).",
     .edited_by_range_tests = true,
     .ends_shown_elsewhere_lines = {2},
     .relations = hru_general_file_relations,
     .line_notes = hru_general_lines,
     .missing_lines = "lines 1 to 8 must be there (a file that ends before line 8 is refused at "
                      "its first missing line); from line 9 on the file may end at any line, the "
                      "values of the lines missing being 0 and then taking the defaults their "
                      "descriptions give (the compensation factors the basin's). From line 9 on, "
                      "a value that cannot be converted is passed over with a warning to "
                      "\"input.std\" (0 taken), the reading going on with the next line.",
     .other_examples = hru_general_examples},
    {.name = "ManagementFileHeader",
     .title = "Management file: the header",
     .variant = "",
     .file = "hru3.mgmt",
     .ranges = management_file_ranges,
     .note = "Thirty header lines, one value a line (a label may follow it after blanks), then "
             "the operation lines (the next kind).",
     .edited_by_range_tests = true,
     .relations = management_file_relations,
     .references = header_references,
     .line_notes = management_header_lines,
     .missing_lines = "none may be missing: the 30 header lines and the operation lines up to "
                      "the end-of-year line of the last rotation year (none when the rotation "
                      "has 0 years or less) must be there, and a file that ends before is "
                      "refused at its first missing line (\"the file ends before this line\"); "
                      "the lines after that end-of-year line are not read.",
     .other_examples = management_examples},
    {.name = "ManagementOperations",
     .title = "Management file: the operation lines",
     .variant = "",
     .file = "hru3.mgmt",
     .ranges = management_operation_date_ranges,
     .line_kinds = management_operation_ranges,
     .note = "One operation a line from line 31 on, in fixed columns, rotation year by "
             "rotation year, each year closed by an end-of-year line (code 0; a blank line "
             "reads as one). The operation code is on every line; the date and heat-unit "
             "fields below on every line but the end-of-year line, which reads no field but "
             "its code. The operation code says what the columns from 20 on hold: each kind's "
             "table gives every one of them, a column the kind does not read marked not used. "
             "The fields that name a record of a database (plant, implement, fertilizer, "
             "pesticide) are checked against the database. A short line takes its missing "
             "columns as blank (0).",
     .repeated_line = "each operation line",
     .references = operation_references,
     .records_from_line = 31,
     .other_examples = management_examples},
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
     .note = "A title line, then one dated practice record a line in fixed columns, to the "
             "end of the file. The fields below are those every record holds; each practice "
             "type holds the fields of its table besides (a column its table does not list is "
             "not used by it). The plant of a plant parameter update is checked against the "
             "plant database.",
     .repeated_line = "each record line",
     .relations = practice_record_relations,
     .references = practice_references,
     .line_notes = practice_lines,
     .missing_lines = "the title line must be there (a file without it is refused); the records "
                      "run from line 2 to the end of the file, as many as there are (none: no "
                      "practice). Blank lines are no records; the lines after the 20th record "
                      "are not read, with a warning to \"input.std\". A record line whose "
                      "values cannot all be read keeps those read before the fault, the others "
                      "taken as 0, with a warning to \"input.std\"; a short line takes its "
                      "missing columns as blank (0).",
     .records_from_line = 2},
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
