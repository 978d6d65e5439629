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
#include "simulation/record_commands.hpp"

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
constexpr const char* configuration_examples[] = {
    "hourly-routing/brenlow.cfg",
    "calibration/brenlowc.cfg",
    "calibration-parasol/brenlowc.cfg",
};
constexpr const char* inflow_examples[] = {"hourly-routing/drawdown.inf"};
constexpr LineNote record_title_notes[] = {{1, 6, "title lines, not read"}};
constexpr LineNote inflow_title_notes[] = {{1, 9, "title lines, not read"}};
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
     .line_kinds = watershed_command_ranges,
     .note = "The list of commands that joins the subbasins, reaches, reservoirs and records "
             "into one network, simulated in its order every day: one command a line in fixed "
             "columns (columns 1-10 hold the command's name, not read; the code in 11-16, the "
             "storage location ic in 17-22, the numbers inum1 to inum3 in 23-28, 29-34 and "
             "35-40, a real value in 41-46, a whole number, the GIS code or transfer rule, in "
             "47-55 and the transfer number in 56-58), most commands followed by a line of "
             "their own: a file-name line (two names of 13 characters, in columns 11-23 and "
             "24-36) or a transfer line. A line beginning with \"*\" where a command line is "
             "expected is a comment, not read; one in the place of a following line is taken "
             "as that line, with a warning in input.std. Every field of a command line is "
             "read, a field its command does not use included: a value that cannot be "
             "converted is refused. Under special-project code 2 (file.cio) the command line "
             "is read in the layout of columns 11-16, 17-22, 23-28, 29-34, 35-39, the real "
             "value in 40-47 and the whole number in 48-55, without a transfer number (the "
             "transfer commands take the rows of the transfer table in their order). The "
             "first table gives the values held to a range as each command reads them; the "
             "tables after it every field of each command, those of its following line "
             "included. A location that a command writes and no command below reads (the "
             "outlet, the location of the last route, reservoir, add or structure command, "
             "excepted), and a command code above 16 (skipped), are warned of at their line.",
     .repeated_line = "each command line",
     .following_line = "the line after the command",
     .references = configuration_references,
     .missing_lines =
         "the list ends at a command code of 0 or less (a blank line reads as 0) or at the "
         "end of the file, which may come without a closing line; the lines after the closing "
         "line are not read (input.std counts those that are not blank). A command's "
         "following line missing at the end of the file is refused (\"the file ends before "
         "this line\").",
     .records_from_line = 1,
     .other_examples = configuration_examples},
    // The row of March 2001, the third month of the run, for the range sweep.
    {.name = "MonthlyRecordFile",
     .title = "Monthly record file",
     .variant = "",
     .file = "creamery.mon",
     .ranges = monthly_record_file_ranges,
     .note = "Named by a monthly record command (code 7) and read whole with the "
             "configuration: six title lines, then one row a month, free-form (a row may run "
             "over several lines): the month, "
             "the year and the 18 loads a day of the month, the water load first. The rows "
             "before the first simulated year are passed over; its first row fills January "
             "of the first simulated year, and each row after it the next month, as far as "
             "the simulated years and two more reach (the rows after them are not read). A "
             "row with a value that cannot be converted is taken with its loads from that "
             "value on as 0, with a warning in input.std.",
     .repeated_line = "each row",
     .record_line = 21,
     .line_notes = record_title_notes,
     .missing_lines =
         "the six title lines must be there (\"the file ends before this line\"), and a row "
         "of the first simulated year (\"the record holds no row of the first simulated "
         "year\"). The rows may end before the run does: the months after the last row take "
         "no loads, with a warning in input.std when they lie within the simulated years "
         "(\"the record ends before month m of simulated year y; the later months have no "
         "loads\"). A row missing between others, or one too many, is refused at the row "
         "after it (\"the row stands for month m of y (one row a month from the first "
         "simulated year on): a row is missing or one too many before it, or its date is "
         "wrong\").",
     .records_from_line = 7},
    {.name = "AnnualRecordFile",
     .title = "Annual record file",
     .variant = "",
     .file = "hatchery.ann",
     .ranges = annual_record_file_ranges,
     .note = "Named by an annual record command (code 8) and read whole with the "
             "configuration: six title lines, then one row a year, free-form (a row may run over "
             "several lines): the year and "
             "the 18 loads a day of the year, the water load first. The rows before the first "
             "simulated year are passed over; its first row fills the first simulated year, "
             "and each row after it the next year, as far as the simulated years and two more "
             "reach (the rows after them are not read). A row with a value that cannot be "
             "converted is taken with its loads from that value on as 0, with a warning in "
             "input.std.",
     .repeated_line = "each row",
     .line_notes = record_title_notes,
     .missing_lines =
         "the six title lines must be there (\"the file ends before this line\"), and a row "
         "of the first simulated year (\"the record holds no row of the first simulated "
         "year\"). The rows may end before the run does: the years after the last row take "
         "no loads, with a warning in input.std when they lie within the simulated years "
         "(\"the record ends before simulated year y; the later years have no loads\"). A "
         "row missing between others, or one too many, is refused at the row after it (\"the "
         "row stands for year y (one row a year from the first simulated year on): a row is "
         "missing or one too many before it, or its date is wrong\").",
     .records_from_line = 7},
    {.name = "DailyRecordFile",
     .title = "Daily record file",
     .variant = "",
     .file = "sorrel.day",
     .ranges = [] { return day_by_day_record_ranges(10); },
     .note = "Named by a daily record command (code 10): six title lines, then one line a "
             "day, free-form (a line's values may run over several lines): the day of year, the "
             "year and the 18 loads of the day, the water "
             "load first. The lines before the first simulated day are passed over (their "
             "values must be numbers, not held to their ranges); from it on the file is read "
             "through before the first day of the run, every line held to its day and its "
             "loads to their ranges, then read a line a day as the run goes. With hourly "
             "routing each hour takes a 24th of the day's loads.",
     .repeated_line = "each day's line",
     .line_notes = record_title_notes,
     .missing_lines =
         "the six title lines must be there (\"the file ends before this line\"). A file "
         "that ends before the line of the first simulated day is refused (\"the file ends "
         "before the record of the first simulated day\"), one that ends before the line of "
         "a later simulated day at that day (\"the file ends before the record of this "
         "day\"); a line missing between others is refused at the line after it (\"the line "
         "stands for day d of y (one line a day from the first simulated day): a line is "
         "missing or one too many before it, or its date is wrong\"), all before the first "
         "day of the run. The lines after the last simulated day are not read.",
     .records_from_line = 7},
    {.name = "HourlyRecordFile",
     .title = "Hourly record file",
     .variant = "",
     .file = "",
     .ranges = [] { return day_by_day_record_ranges(6); },
     .note = "Named by an hourly record command (code 6): six title lines, then 24 lines a "
             "day, one an hour, free-form: the day of year, the year, the hour and the 18 "
             "loads of the hour, the water load first; the day takes the sums of its hours. "
             "Passed over to the first simulated day, read and held to its dates as a daily "
             "record file is; the hourly storage is filled whatever the routing.",
     .repeated_line = "each hour's line",
     .missing_lines =
         "as for a daily record file; a file that ends within a day is refused at the hour "
         "missing (\"the file ends before hour h of this day is read\"), one that ends before "
         "the lines of the first simulated day with \"the file ends before the records of the "
         "first simulated day\"."},
    {.name = "ExternalInflowFile",
     .title = "External daily inflow file",
     .variant = "",
     .file = "headwater.inf",
     .ranges = [] { return day_by_day_record_ranges(13); },
     .note = "Named by an external inflow command (code 13): nine title lines, then one "
             "record a line, free-form (a record may run over several lines): the day of year, the "
             "year and six loads of the day "
             "(water, sediment, organic N, organic P, nitrate N and mineral P). Days may be "
             "left out: on a day without a record the location holds no water or loads. The "
             "lines before the record of the first simulated day are passed over; each record "
             "is read the day before its own, and the file is read through before the first "
             "day of the run.",
     .repeated_line = "each record line",
     .line_notes = inflow_title_notes,
     .missing_lines =
         "the nine title lines must be there (\"the file ends before this line\"). A file "
         "without a record of the first simulated day is refused (\"the file ends before "
         "the record of the first simulated day\"), and so is one whose last record is dated "
         "before the last simulated day, at the line after it (\"the file ends after the "
         "record of this day; the run goes on to day d of y\"); the records after the first "
         "one dated after the last simulated day are not read.",
     .records_from_line = 10,
     .other_examples = inflow_examples},
    {.name = "ConstantRecordFile",
     .title = "Constant record file",
     .variant = "",
     .file = "sewage.cnst",
     .ranges = constant_record_file_ranges,
     .note = "Named by a constant record command (code 11) and read whole with the "
             "configuration: six title lines, then the 18 loads a day, free-form, the water "
             "load first; the same loads every day of the run. Under special-project code 2 "
             "(file.cio) they are scaled once read: organic N by 0.25, nitrate N by 0.75, the "
             "three metals kept, every other load by 0.5.",
     .edited_by_range_tests = true,
     .line_notes = record_title_notes,
     .missing_lines =
         "the six title lines must be there (\"the file ends before this line\"). The row "
         "may run over several lines, each load refused at the line and place it was "
         "written at; a file that ends before the 18th load is refused (\"the file ends "
         "before all values are read\"). What follows the 18th load on its line, and the "
         "lines after it, are not read."},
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
