/*
 * Holds a table with an entry for each kind of input file, or for each line of a database record,
 * that joins the range functions of the readers to the text that explains them and to the example
 * files that show them. The constant lists come first: line notes, references and example paths,
 * several of them shared, so that an edit to one can change the description of other kinds.
 * every_kind builds the table on first use and keeps it, input_file_kinds hands out a view of it,
 * and example_paths turns an entry into paths under the examples folder. The line numbers count
 * from 1 and have to agree with the example files, because placed_fields and write_field edit the
 * lines they give.
 */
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
#include "simulation/land_use_update.hpp"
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
// Four entries, one for each database that an operation line can name: plant, tillage, fertilizer
// and pesticide. The longer texts run over two literals that the language joins, so the commas
// alone separate the entries: one dropped between two of them would join two references into one
// string and shorten the array without an error. A number without a record is refused at the
// operation line, so a record taken out of a database has to go from the management files that
// name it too.
constexpr const char* operation_references[] = {
    "the plant of a planting line: a record of the plant database",
    "the implement of a tillage line: a record of the tillage database",
    "the fertilizer of a fertilizer, grazing, automatic or continuous fertilization line: a "
    "record of the fertilizer database",
    "the pesticide of a pesticide or continuous pesticide line: a record of the pesticide "
    "database",
};
// A plant number that the plant database does not hold is refused at the practice record's line,
// just as one in a management file is. Renumbering a plant therefore touches both kinds of file.
constexpr const char* practice_references[] = {
    "the plant of a plant update: a record of the plant database",
};
constexpr const char* soil_chemical_references[] = {
    "the pesticide of a pesticide line: a record of the pesticide database",
};

// The lines of the HRU's soil, groundwater, septic, pond and water use
// files, the weather statistics and the gauge files that hold no field of
// their tables, and what holds for some lines that do.
constexpr LineNote soil_notes[] = {
    {1, 0, "a title (not read)"},
    {7, 0, "a label (not read)"},
    {8, 0,
     "the layers: the depths before the first of 0.001 mm or less, each deeper than the one "
     "above (a depth at or above the one before it is refused), at most as many as the "
     "dimension count leaves room for; lines 9 to 16 and 19 are read for those layers alone"},
    {11, 0,
     "under special-project code 2 the conductivities read are replaced by the estimate from "
     "each layer's clay content (line 13)"},
    {15, 0,
     "the clay, silt and sand of a layer (lines 13 to 15) must add up to at most 100 % (a layer "
     "whose sum is more is refused)"},
};
// Paths under the examples folder, written as example_paths returns them: a bare name lies in that
// folder itself, a name with a folder before it in the folder of a configuration. The file that
// the entry itself names, wendham.soil, is left out because example_paths puts it first; listed
// here as well, it would be returned twice. The other example lists keep to the same rule.
const char* const soil_examples[] = {"ashcombe.soil", "kestle.soil", "lindel.soil", "tarrow.soil"};
constexpr LineNote soil_chemical_notes[] = {
    {1, 3, "titles (not read)"},
    {8, 11, "titles of the pesticide lines (not read)"},
};
// The names match those of soil_examples one for one, and with wendham.chem, the entry's own file,
// example_paths returns five paths. A layer line of a chemical file holds one value per layer of
// the soil file, so a change in the number of layers of a soil concerns the chemical file used
// with it too.
const char* const soil_chemical_examples[] = {"ashcombe.chem", "kestle.chem", "lindel.chem",
                                              "tarrow.chem"};
constexpr LineNote title_line_notes[] = {{1, 0, "a title (not read)"}};
constexpr LineNote two_title_notes[] = {{1, 2, "titles (not read)"}};
constexpr LineNote three_title_notes[] = {{1, 3, "titles (not read)"}};
// With the entry's own sub1.gwat these make three paths, in the order sub1, sub2, sub3. The
// subbasin file names a groundwater file for each HRU, and one file can be named for several HRUs,
// so the list is shorter than that of the HRU general files, which has one file an HRU.
const char* const groundwater_examples[] = {"sub2.gwat", "sub3.gwat"};
constexpr LineNote pond_wetland_notes[] = {
    {1, 0, "a title (not read)"},
    {2, 0, "the pond's label (not read)"},
    {25, 0, "the settling season's label (not read)"},
    {28, 0, "the wetland's label (not read)"},
    {29, 47,
     "the wetland (with its evaporation coefficient, line 49): under special-project code 2 no "
     "wetland runs, and these lines are read and held to their ranges but not used"},
};
// The same file name as the entry's own sub3.wuse, but in the folder of the channel-options
// configuration. They are two files, and example_paths returns both; the folder alone tells them
// apart.
const char* const water_use_examples[] = {"channel-options/sub3.wuse"};
constexpr LineNote weather_statistics_notes[] = {
    {1, 0, "a title (not read)"},
    {6, 0,
     "each month's mean minimum must be at most its mean maximum of line 5 (a month whose "
     "minimum lies above is refused)"},
    {10, 11,
     "used only under the skewed rainfall distribution (code 0 of the master control file); "
     "under the mixed exponential they are read and held to their ranges alone"},
};
constexpr LineNote forecast_notes[] = {
    {1, 0, "a title (not read)"},
    {3, 0, "the title of the first region's block, as line 1 of every block is (not read)"},
    {6, 0,
     "each month's mean minimum (line 4 of each block) must be at most its mean maximum (line 3 "
     "of the block): a month whose minimum lies above is refused"},
    {10, 11,
     "lines 8 and 9 of each block: used only under the skewed rainfall distribution (code 0 of "
     "the master control file); under the mixed exponential they are read and held to their "
     "ranges alone"},
};
// One text for seven entries: precipitation, sub-daily precipitation, temperature, solar
// radiation, humidity, wind speed and PET. The rules differ on the two sides of the first day. For
// a run that begins on 1 January, the records of December and the blank lines among them are
// passed over, but a blank line between 1 and 2 January is refused. It is a single string and not
// a list because missing_lines holds one text.
constexpr const char* gauge_records_missing =
    "the records must reach the last day of the run that reads the file (one that ends before "
    "a day's record is refused); the records before the first day, and the blank lines among "
    "them, are passed over; from the first day on each line must be the record of the next day "
    "(a blank line, or a record of another day, is refused); the lines after the last day are "
    "not read.";
// These rules tie the commands to one another, so moving a line can break a configuration whose
// lines are each right: a command that reads location 5 must stand below the one that writes 5,
// because the commands are simulated in the order listed. With three subbasin commands, subbasin 4
// is refused. Location numbers have no such upper limit: 1, 2 and 900 take three columns of the
// storage table. For records the code and the number together are the key, so number 1 can stand
// for one file under code 7 and another under code 10.
constexpr const char* configuration_references[] = {
    "a subbasin command's subbasin: 1 to the number of subbasin commands",
    "a route command's reach: 1 to the number of route commands",
    "a reservoir, reach or subbasin named by a reservoir, transfer or irrigation source: one "
    "the configuration holds",
    "a storage location that a command reads: one that a command above it writes (a location "
    "is any number of 1 or more; the storage table holds a column for each number written)",
    "every file named: one that is found",
    "a record command's number: one record file for each code and number (a file of loads "
    "read whole may be named again under its number, which gives its table the same loads)",
};
// The entry's own file, sub2.subb, stands between these two, and example_paths returns it first:
// sub2, sub1, sub3. The order of the paths is therefore not the order of the subbasins.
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
// Used by two entries, the header and the operation lines, as both describe parts of one file;
// hru3.mgmt is the entry's own file in both. With these nine names example_paths returns ten paths
// for either entry. hru2.mgmt and channel-options/hru2.mgmt are separate files, so a change of the
// format has to reach both.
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
// The title has to be there even when the HRU has no practice: a file of one title line holds no
// record and is accepted, while an empty file is refused. The records start right below it, which
// is the records_from_line of 2 in the entry.
constexpr LineNote practice_lines[] = {
    {1, 0, "the title of the file (not read)"},
};
// The calibration inputs, read before the first day by the modes of
// line 56 of the master control file that use them.
constexpr const char* parameter_change_references[] = {
    "each unit listed: an object of the code's kind that the watershed holds (an HRU or a "
    "subbasin of the configuration, a reach a route command routes, a record the plant or "
    "pesticide database holds), and for a soil-layer code an HRU whose profile holds the layer "
    "(in every mode that changes the model: 1 to 5 and 8)",
};
// Shared by the objective functions and the responses, which both reach a series through the file
// number of its calibration-output command. Renumbering such a command in the configuration
// therefore means editing objmet.dat and responsmet.dat as well.
constexpr const char* series_definition_references[] = {
    "the location: the file number of a calibration-output command of the watershed "
    "configuration",
};
constexpr const LineNote parameter_change_notes[] = {
    {1, 0, "a title, not read (it must be there: a file without it is refused)"},
};
// The entry's own file is the one of the calibration folder, the set of the LH-OAT analysis; this
// is the set of the ParaSol search. The searches take 1 to 99 parameters while the analysis takes
// up to 100, so a file that suits one folder need not suit the other.
constexpr const char* calibration_other_examples[] = {"calibration-parasol/changepar.dat"};
// A search needs an objective function as its criterion and refuses to run when this file is
// missing, so the ParaSol folder cannot do without it. It also refuses a percent bias, method 8,
// among the functions that it takes as its criterion.
constexpr const char* objective_other_examples[] = {"calibration-parasol/objmet.dat"};
// Responses are recorded for every run and are no criterion of a search, so this file may be
// absent, unlike the one with the objective functions. In the sensitivity analysis they also serve
// to rank the parameters.
constexpr const char* response_other_examples[] = {"calibration-parasol/responsmet.dat"};
// The records pair by date with the simulated series of their command, so the file fits only a run
// whose period covers some of them: one of which no record pairs is refused. Moving the run period
// of that folder can therefore call for other observations.
constexpr const char* observed_other_examples[] = {"calibration-parasol/outlet.obs"};
constexpr const char* sce_other_examples[] = {"calibration-parasol/sunglasses.in"};
constexpr const LineNote sce_control_notes[] = {
    {6, 7, "not read"},
};
// Gives the lines of a unit list a table of their own, since they do not have the fields of a
// parameter line. The table needs a call to unit_list_line_ranges, so it is a static inside a
// function and not a constant like the notes above: the call is made when the table is first asked
// for. At 50 units a line, a count of 50 is followed by one such line, 51 by two and 120 by three;
// a count of 0 has none.
std::span<const FileRanges> parameter_change_line_kinds() {
  static const FileRanges kinds[] = {
      {"the unit list lines after a parameter line of 1 to 2000 units", unit_list_line_ranges()},
  };
  // The span only points at the array and stays valid after the return because the array is
  // static. With a plain local array, whoever used the entry's line_kinds would read storage that
  // is already gone.
  return kinds;
}

// The base names differ: the two calibration folders hold brenlowc.cfg, while the hourly routing
// folder and the entry itself use brenlow.cfg. Looking in the folders for the entry's own file
// name would therefore not find the calibration ones.
constexpr const char* configuration_examples[] = {
    "hourly-routing/brenlow.cfg",
    "calibration/brenlowc.cfg",
    "calibration-parasol/brenlowc.cfg",
};
// The name has nothing in common with the entry's headwater.inf. The configuration names its
// inflow file, so the name is free; what makes a file one of this kind is the command with code 13
// that names it.
constexpr const char* inflow_examples[] = {"hourly-routing/drawdown.inf"};
constexpr LineNote record_title_notes[] = {{1, 6, "title lines, not read"}};
constexpr LineNote inflow_title_notes[] = {{1, 9, "title lines, not read"}};
constexpr const char* septic_file_references[] = {
    "the septic system type (line 3): a record of the septic database",
};
constexpr const char* subbasin_references[] = {
    "the forecast region, when a forecast runs: one the forecast file holds",
    "the HRU count (line 53): 1 or more, and the number of HRU lines listed",
    "every file named: one that is found",
};

// The lines of the channel and reservoir files without a field.
constexpr LineNote reach_lines[] = {
    {1, 0, "a title, not read"},
    {22, 23, "the titles of the monthly erodibility (the months' names on line 23), not read"},
};
// Two files of the examples folder itself, then the three reaches of the channel-options
// configuration. With the entry's own reach1.chan in front, example_paths returns six paths, and
// reach1.chan and channel-options/reach1.chan among them are separate files.
constexpr const char* channel_examples[] = {
    "reach2.chan", "reach3.chan", "channel-options/reach1.chan", "channel-options/reach2.chan",
    "channel-options/reach3.chan"};
constexpr LineNote stream_quality_lines[] = {
    {1, 2, "titles, not read"},
    {20, 0, "a title, not read"},
};
// Nine titles: that of the file and eight that each stand above the line they describe. Their
// places follow no even step (15, 17, 19 and 21, then 28, 30, 33 and 35), so a line added to the
// format means going through each number below it. The file may end on one of these titles; the
// values after it are then 0.
constexpr LineNote reservoir_lines[] = {
    {1, 0, "a title, not read"},
    {15, 0, "a title of the next line, not read"},
    {17, 0, "a title of the next line, not read"},
    {19, 0, "a title of the next line, not read"},
    {21, 0, "a title of the next line, not read"},
    {28, 0, "a title of the next line, not read"},
    {30, 0, "a title of the next line, not read"},
    {33, 0, "a title of the next line, not read"},
    {35, 0, "a title of the next line, not read"},
};
// The entry's own file name again, in the channel-options folder. The lake water-quality entry has
// no second path, so a change of the reservoir format has two example files to follow and a change
// of the lake format one.
constexpr const char* reservoir_examples[] = {"channel-options/millpond.resv"};
constexpr LineNote lake_quality_lines[] = {
    {1, 2, "titles, not read"},
    {17, 0, "a title, not read"},
};
constexpr LineNote septic_database_notes[] = {
    {1, 4, "titles (read and not used)"},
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
// The master control file has the same name in every configuration, so only the folder tells these
// ten apart; with the entry's own file.cio in front, example_paths returns eleven. The list is
// written by hand and not gathered from the folders: a new configuration with a file.cio of its
// own has to be added here to be among them.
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
// A configuration folder need not hold every kind of file, so the example lists differ in their
// folders: carbon-model and channel-options have a path here and none in master_control_examples,
// while annual and monthly are there and not here.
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

// The kinds are built on the first call, not at the start of the program:
// the tests list them while the program starts, and a table of another
// source file is not yet built then (some kinds hold lists of lines).
std::span<const InputFileKind> every_kind() {
  // The initialisers name their members and must keep the order in which the type declares them,
  // as C++ requires. A member left out takes its default; placed_fields relies on field_lines then
  // comparing equal to nullptr. An empty file means that the kind has no example of its own, an
  // empty variant that the file lies in the examples folder itself. A database whose record has
  // several lines gets an entry for each line, and the first of them carries the note and the
  // missing_lines for the whole file.
  static const InputFileKind kinds[] = {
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
      // The open-water record for its number, type and growth line, the corn
      // record for the points of its leaf-area curve (a growing plant's, held
      // strictly within 0 and 1), the deciduous forest for the other lines.
      {.name = "PlantDatabaseLine1",
       .title = "Plant database: line 1 of a record",
       .variant = "",
       .file = "plants.db",
       .ranges = [] { return plant_database_ranges(1); },
       .note = "A record of five lines per land cover, from the first line of the file (it has no "
               "titles): line 1 holds the plant number, its code and its land-cover type; lines 2 "
               "to 4 ten values each, read free-form (a read that finds fewer values on its line "
               "goes on into the following lines, passing over blank ones, and the next read "
               "begins on a new line); line 5 five values in fixed columns of 8 (a blank field is "
               "0, and a number written without a decimal point has its last 3 digits taken as "
               "decimals). A plant grows when its radiation-use efficiency (line 2, value 1) is "
               "above 0 and its code is not WATR: only then are its leaf-area, nitrogen and "
               "phosphorus curves derived, and its values that do not agree, or through which no "
               "curve passes, refused where a line grows it.",
       .repeated_line = "line 1 of each record",
       .edited_by_range_tests = true,
       .record_line = 31,
       .relations = plant_database_relations,
       .missing_lines =
           "The file may end after any record: a record that the end of the file cuts "
           "short is not stored. A record whose number is 0 or less ends the database "
           "(the lines after it are not read, though the numbers of the records there "
           "must be 5000 or less too, as the tables are sized by the largest). A plant "
           "number that a management file or a practice record names and no record "
           "holds is refused at that line.",
       .records_from_line = 1},
      {.name = "PlantDatabaseLine2",
       .title = "Plant database: line 2 of a record",
       .variant = "",
       .file = "plants.db",
       .ranges = [] { return plant_database_ranges(2); },
       .repeated_line = "line 2 of each record",
       .edited_by_range_tests = true,
       .record_line = 32,
       .field_lines = [] { return std::vector<int>{32, 32, 32, 2, 2, 2, 2, 32, 32, 32}; }},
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
       .note = "One line per implement, from the first line of the file (it has no titles), in "
               "fixed columns: a blank field is 0, and a number written without a decimal point "
               "has its last 3 digits taken as decimals.",
       .repeated_line = "each implement's line",
       .edited_by_range_tests = true,
       .record_line = 4,
       // The number on the last line, of an implement the example does not
       // use.
       .field_lines =
           [] {
             return std::vector<int>{6, 4, 4, 4};
           },
       .missing_lines = "The file may end after any line. A line whose number is 0 or blank (a "
                        "blank line too) ends the database: the lines after it are not read. A "
                        "tillage number that a management line names and no line holds is refused "
                        "at that line.",
       .records_from_line = 1},
      // The record numbers of the pesticide and fertilizer databases, whose
      // every record the example uses, end the database where a range test
      // writes 0: their ends are not run (the databases' unit tests show that
      // 0 ends a database).
      {.name = "PesticideDatabase",
       .title = "Pesticide database",
       .variant = "",
       .file = "pesticide.db",
       .ranges = pesticide_database_ranges,
       .note = "One line per pesticide, from the first line of the file (it has no titles), in "
               "fixed columns: a blank field is 0, and a number written without a decimal point "
               "has its last digits taken as decimals, 1 for the sorption coefficient and the "
               "half-lives, 2 for the wash-off fraction and the application efficiency, 3 for "
               "the solubility.",
       .repeated_line = "each pesticide's line",
       .edited_by_range_tests = true,
       .record_line = 1,
       .ends_shown_elsewhere_lines = {3},
       .field_lines = [] { return std::vector<int>{3, 1, 1, 1, 1, 1, 1, 1}; },
       .missing_lines = "The file may end after any line. A line whose number is 0 or blank (a "
                        "blank line too) ends the database: the lines after it are not read. A "
                        "pesticide number that a management or soil chemical file names and no "
                        "line holds is refused at that line; the basin file's routed pesticide, "
                        "when no line holds it, takes a solubility of 0.",
       .records_from_line = 1},
      {.name = "FertilizerDatabase",
       .title = "Fertilizer database",
       .variant = "",
       .file = "fertilizer.db",
       .ranges = fertilizer_database_ranges,
       .note = "One line per fertilizer, from the first line of the file (it has no titles), in "
               "fixed columns: a blank field is 0, and a number written without a decimal point "
               "has its last 3 digits taken as decimals, but for the less persistent bacteria and "
               "the bacteria's share in the soil solution, whole numbers then.",
       .repeated_line = "each fertilizer's line",
       .edited_by_range_tests = true,
       .record_line = 4,
       .ends_shown_elsewhere_lines = {5},
       .field_lines = [] { return std::vector<int>{5, 4, 4, 4, 4, 4, 4, 4, 4, 4}; },
       .relations = fertilizer_database_relations,
       .missing_lines = "The file may end after any line. A line whose number is 0 or blank (a "
                        "blank line too) ends the database: the lines after it are not read. A "
                        "fertilizer number that a management line names and no line holds is "
                        "refused at that line.",
       .records_from_line = 1},
      // The industrial type and the failing systems, which the example does
      // not use, for the records' first lines (a number of 0 ends the
      // database there); the urban land type of HRU 6 and the septic systems
      // of HRU 7 for the other lines.
      {.name = "UrbanDatabaseLine1",
       .title = "Urban database: line 1 of a record",
       .variant = "",
       .file = "urban.db",
       .ranges = [] { return urban_database_ranges(1); },
       .note = "A record of two lines per urban land type, from the first line of the file (it "
               "has no titles), in fixed columns: a blank field is 0, and a number written "
               "without a decimal point has its last 3 digits taken as decimals (1 for the curve "
               "number).",
       .repeated_line = "line 1 of each record",
       .edited_by_range_tests = true,
       .record_line = 7,
       .relations = urban_database_relations,
       .missing_lines = "The file may end after any record: a record whose second line the end of "
                        "the file cuts off is not stored. A record whose number is 0 or blank "
                        "ends the database: the lines after it are not read. An urban land type "
                        "that a management file names and no record holds is refused at that "
                        "line.",
       .records_from_line = 1},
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
       .note =
           "Read only when the master control file names it (line 78): four title lines, "
           "then a record of three lines per septic system type, in fixed columns: a blank field "
           "is 0, and a number written without a decimal point has its last 3 digits taken as "
           "decimals (1 for the last value of line 3).",
       .repeated_line = "line 1 of each record",
       .edited_by_range_tests = true,
       .record_line = 14,
       .line_notes = septic_database_notes,
       .missing_lines = "The four title lines must be there: a file of fewer lines is refused. "
                        "The file may end after the titles or after any record: a record that the "
                        "end of the file cuts short is not stored. A record whose number is 0 or "
                        "blank ends the database: the lines after it are not read. An HRU's septic "
                        "file may name any type number up to the largest the file holds: a number "
                        "that no record read gives takes an effluent flow and concentrations of 0.",
       .records_from_line = 5},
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
       .note =
           "Named by an external inflow command (code 13): nine title lines, then one "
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
       .note = "A layer line holds one value per layer, side by side, from column 28; the "
               "columns before the fields of each line are a label (not read). The subbasin file "
               "names the soil file of each HRU.",
       .edited_by_range_tests = true,
       // The depth of the first layer lies above the second's; the deepest
       // depth is run on the last layer (the cases of the physical bounds).
       .ends_shown_elsewhere_lines = {8},
       .relations = soil_file_relations,
       .line_notes = soil_notes,
       .missing_lines = "line 19 may be missing: its values are then 0 (not used); a file that "
                        "ends before line 18 is refused.",
       .other_examples = soil_examples},
      // The pesticide line of the Wendham chemistry for the repeated record
      // (the layer lines are lines 4 to 7 of their own).
      {.name = "SoilChemicalFile",
       .title = "Soil chemical file",
       .variant = "",
       .file = "wendham.chem",
       .ranges = soil_chemical_file_ranges,
       .note = "Named on an HRU's line of the subbasin file (blank: no file, the defaults of the "
               "soil initialisation alone). A layer line holds one value per layer of the soil "
               "file, side by side, from column 28 (columns 1-27: a label, not read); a pesticide "
               "line holds four free-form values.",
       .repeated_line = "each pesticide line",
       .edited_by_range_tests = true,
       .record_line = 12,
       .references = soil_chemical_references,
       .line_notes = soil_chemical_notes,
       .missing_lines = "any line may be missing from the end: a layer line left out gives its "
                        "layers no value (0: the defaults of the soil initialisation), and a "
                        "file without pesticide lines starts the HRU with no pesticide. A value "
                        "that cannot be converted is passed over, with a warning.",
       .records_from_line = 12,
       .other_examples = soil_chemical_examples},
      {.name = "GroundwaterFile",
       .title = "Groundwater file",
       .variant = "",
       .file = "sub1.gwat",
       .ranges = groundwater_file_ranges,
       .note = "One value a line (a label may follow it); named for each HRU in the subbasin "
               "file.",
       .edited_by_range_tests = true,
       .line_notes = title_line_notes,
       .missing_lines = "lines 10 to 14 may be missing from the end: the water-table height, the "
                        "specific yield, the nitrate and the soluble phosphorus left out are "
                        "then 0, the half-life 365 days; a file that ends before line 9 is "
                        "refused. A value of lines 10 to 14 that cannot be converted is passed "
                        "over, with a warning.",
       .other_examples = groundwater_examples},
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
       .note = "Named on an HRU's line of the subbasin file (blank: the HRU has no septic "
               "systems); one value a line (a label may follow it).",
       .edited_by_range_tests = true,
       .relations = septic_file_relations,
       .references = septic_file_references,
       .line_notes = two_title_notes,
       .missing_lines = "lines 4 to 19 may be missing from the end: each value left out takes "
                        "its default (the value its field gives for 1e-6 or less), as a value "
                        "that cannot be converted does, with a warning; a file that ends before "
                        "line 3 is refused."},
      {.name = "PondWetlandFile",
       .title = "Pond and wetland file",
       .variant = "",
       .file = "sub2.pond",
       .ranges = pond_wetland_file_ranges,
       .note = "Named in the subbasin file (blank: the subbasin has neither pond nor wetland), "
               "for every HRU of the subbasin; one value a line (a label may follow it).",
       .edited_by_range_tests = true,
       .relations = pond_wetland_file_relations,
       .line_notes = pond_wetland_notes,
       .missing_lines = "any line may be missing from the end: each value left out is then 0 "
                        "and takes what 0 means (no land drains into a pond or wetland of a "
                        "fraction of 0: it is absent), as a value that cannot be converted "
                        "does, with a warning."},
      {.name = "WaterUseFile",
       .title = "Water use file",
       .variant = "",
       .file = "sub3.wuse",
       .ranges = water_use_file_ranges,
       .note = "Named in the subbasin file (blank: no water use); the withdrawals of each month, "
               "six months a line.",
       .relations = water_use_file_relations,
       .line_notes = three_title_notes,
       .missing_lines = "any line may be missing from the end: the withdrawals of a line left "
                        "out are 0 (nothing is taken or given). A value that cannot be converted "
                        "is warned of, and it and the later withdrawals of its line keep their "
                        "previous values (0 at the first reading).",
       .other_examples = water_use_examples},
      // generated-weather holds no statistics of its own: it generates all
      // its weather from the example's station.wgen.
      {.name = "WeatherStatisticsFile",
       .title = "Weather statistics file",
       .variant = "generated-weather",
       .file = "station.wgen",
       .ranges = weather_statistics_file_ranges,
       .note = "Named on line 12 of a subbasin file (each subbasin of the example names this "
               "one): the weather generator draws from it the weather that is not measured, all "
               "of it under the configuration generated-weather. A monthly line holds the values "
               "of the twelve months side by side; columns 1-12 of lines 2 to 4 are a label (not "
               "read); every line must be there.",
       .edited_by_range_tests = true,
       .ends_shown_elsewhere_lines = {5, 6},
       .lines_used_beside_others = {14},
       .relations = weather_statistics_file_relations,
       .line_notes = weather_statistics_notes},
      // The forecast file's first region block: its title on line 3, its
      // number on line 4, its ten monthly lines on lines 5 to 14.
      {.name = "ForecastStatistics",
       .title = "Forecast statistics file",
       .variant = "forecast",
       .file = "brenlow.fcst",
       .ranges = forecast_statistics_ranges,
       .note = "A block of twelve lines per forecast region: a title, the region's number, then "
               "ten monthly lines, the twelve months side by side; every line of each block "
               "counted must be there.",
       .repeated_line = "each region's block",
       .edited_by_range_tests = true,
       .ends_shown_elsewhere_lines = {5, 6},
       .field_lines = [] { return std::vector<int>{0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}; },
       .lines_used_beside_others = {14},
       .first_block_line = 3,
       .line_notes = forecast_notes},
      {.name = "ReachFile",
       .title = "Reach (main channel) file",
       .variant = "",
       .file = "reach1.chan",
       .ranges = reach_file_ranges,
       .edited_by_range_tests = true,
       .relations = reach_file_relations,
       .line_notes = reach_lines,
       .missing_lines =
           "lines 2 to 8 must be there (a file that ends before is refused); the file may end "
           "after any later line, each value of the missing lines then 0 and taken as the table "
           "takes 0 (a cover factor of 0, a width/depth ratio of 3.5, a side slope of 2, bulk "
           "densities of 1.4 and 1.5, median sizes of 50 and 500 micrometres, the erodibility "
           "coefficients from the texture, the basin's organic N and P, an open reach, the "
           "erodibility of every month the channel erodibility factor, the simplified sediment "
           "routing).",
       .other_examples = channel_examples},
      {.name = "StreamWaterQualityFile",
       .title = "Stream water-quality file",
       .variant = "",
       .file = "stream.wq",
       .ranges = stream_water_quality_file_ranges,
       .edited_by_range_tests = true,
       .line_notes = stream_quality_lines,
       .missing_lines =
           "the file may end after any line, or a route command name none: each value of the "
           "missing lines then 0 and taken as the table takes it (every rate its default, the "
           "CBOD settling rate 0)."},
      {.name = "ReservoirFile",
       .title = "Reservoir file",
       .variant = "",
       .file = "millpond.resv",
       .ranges = reservoir_file_ranges,
       .edited_by_range_tests = true,
       .relations = reservoir_file_relations,
       .line_notes = reservoir_lines,
       .missing_lines =
           "the file may end after any line, or a reservoir command name none: each value of the "
           "missing lines then 0 and taken as the table takes it (subbasin 1, operating from the "
           "start, the spillways' defaults, no outflow limits, outflow method 0, a release "
           "over 15 days, the seasonal target rule, an evaporation coefficient of 0.6, a "
           "method-4 target of the principal volume).",
       .other_examples = reservoir_examples},
      {.name = "LakeWaterQualityFile",
       .title = "Lake water-quality file",
       .variant = "",
       .file = "millpond.wq",
       .ranges = lake_water_quality_file_ranges,
       .edited_by_range_tests = true,
       .line_notes = lake_quality_lines,
       .missing_lines =
           "the file may end after any line, or a reservoir command name none: each value of the "
           "missing lines then 0 and taken as the table takes it (no settling season, no "
           "settling, coefficients of 1, no initial nutrients or pesticide, the pesticide rates' "
           "defaults)."},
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
       .repeated_line = "each day's line",
       .line_notes = three_title_notes,
       .missing_lines = gauge_records_missing,
       .records_from_line = 5},
      {.name = "SubdailyPrecipitationFile",
       .title = "Sub-daily precipitation gauge file",
       .variant = "",
       .file = "gauges_hr.pcp",
       .ranges = subdaily_precipitation_file_ranges,
       .note = "One line a step of a wet day (its date only on a dry day), one field per gauge "
               "side by side; each line dated with the day it is read for, all read through "
               "before the first day.",
       .repeated_line = "each record line",
       .line_notes = three_title_notes,
       .missing_lines = gauge_records_missing,
       .records_from_line = 5},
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
       .relations = temperature_file_relations,
       .line_notes = three_title_notes,
       .missing_lines = gauge_records_missing,
       .records_from_line = 5},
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
       .relations = solar_radiation_file_relations,
       .line_notes = title_line_notes,
       .missing_lines = gauge_records_missing,
       .records_from_line = 2},
      {.name = "HumidityFile",
       .title = "Relative humidity gauge file",
       .variant = "",
       .file = "",
       .ranges = humidity_file_ranges,
       .note = "One line a day after the header, one field per gauge side by side; each line "
               "dated with the day it is read for, all read through before the first day. A "
               "value above 1 and at most 1.2 is taken as 0.99, with one warning for the run; "
               "above 1.2 it is no fraction (a percentage?) and refused.",
       .repeated_line = "each day's line",
       .line_notes = title_line_notes,
       .missing_lines = gauge_records_missing,
       .records_from_line = 2},
      {.name = "WindSpeedFile",
       .title = "Wind speed gauge file",
       .variant = "",
       .file = "",
       .ranges = wind_speed_file_ranges,
       .note = "One line a day after the header, one field per gauge side by side; each line "
               "dated with the day it is read for, all read through before the first day. Read "
               "only where the master control file measures the wind and the basin file's PET "
               "method is 1 (Penman-Monteith).",
       .repeated_line = "each day's line",
       .line_notes = title_line_notes,
       .missing_lines = gauge_records_missing,
       .records_from_line = 2},
      {.name = "PetFile",
       .title = "Daily potential evapotranspiration file",
       .variant = "",
       .file = "",
       .ranges = pet_file_ranges,
       .note = "Named in the basin parameter file and read under its PET method 3; one line a "
               "day after the header, each dated with the day it is read for, all read through "
               "before the first day.",
       .repeated_line = "each day's line",
       .line_notes = title_line_notes,
       .missing_lines = gauge_records_missing,
       .records_from_line = 2},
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
  // The array is static, so the span and the addresses of its entries stay valid until the program
  // ends. The entries are seen in the order in which they stand here. That matters for the plant,
  // urban and septic databases: the entries for their later lines have no note, and moved away
  // from the first one they would stand without the text that explains them.
  return kinds;
}

}  // namespace

// The table itself is hidden in the unnamed namespace, and other source files reach it only
// through this function. It is therefore built by the time it is used, even when the call comes
// while another source file's own statics are being set up. A static local is built once, also
// when the first calls come from several threads at a time, and each call returns a view of the
// same entries without copying them.
std::span<const InputFileKind> input_file_kinds() { return every_kind(); }

// Returns paths relative to the examples folder: the entry's own file first, then other_examples
// in their order. The first path is the entry's own only when the entry names a file. The result
// can be empty, as for HumidityFile, which has neither a file nor other examples, so a caller that
// takes the first path has to check for that.
std::vector<std::string> example_paths(const InputFileKind& kind) {
  std::vector<std::string> paths;
  // WindSpeedFile and HourlyRecordFile, for example, have an empty file name. Without this test
  // the empty name would itself be added to the list, a path that leads to the examples folder and
  // not to a file.
  if (*kind.file != '\0') {
    // With an empty variant this gives a name with a leading slash, "/file.cio" for the master
    // control file. That does no harm, as the flag below is then false and the bare name is used.
    const std::string in_variant = std::string(kind.variant) + "/" + kind.file;
    // The variant has to be tested first. Appending a path that begins with a slash replaces what
    // stands before it on POSIX systems, so with an empty variant the check would look for the
    // file at the root of the file system. The search goes to the source tree whose folder was
    // fixed when the program was built, and is made anew on each call; exists throws when the
    // system reports an error other than the file not being there.
    const bool there =
        *kind.variant != '\0' &&
        std::filesystem::exists(std::filesystem::path(MOLV_SOURCE_DIR) / "examples" / in_variant);
    // A configuration folder without its own copy falls back on the shared file: for
    // WeatherStatisticsFile the variant is generated-weather, that folder has no station.wgen, and
    // the bare "station.wgen" is returned. The fallback is not checked in its turn, so a misspelt
    // file name still comes out as a path.
    paths.push_back(there ? in_variant : std::string(kind.file));
  }
  // These names carry their folder already and are added as they stand, without a check that the
  // file exists and without a search for duplicates. Each has to be right as seen from the
  // examples folder.
  for (const char* other : kind.other_examples) paths.emplace_back(other);
  return paths;
}

}  // namespace molv
