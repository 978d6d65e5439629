// The watershed configuration: the ordered list of commands (subbasins,
// routes, reservoirs, point-source records, additions, transfers,
// structures, saves and calibration outputs) that joins the objects of the
// watershed into one network, read into the command table with every
// command's read-time action.
#pragma once

#include <span>

#include "common/value_range.hpp"

namespace molv {

// Reads config_file (opened by read_master_control_file) from its first
// line and closes it. One command a line: "*" in column 1 marks a comment
// where a command is expected; a command code of 0 or less (a blank line
// reads as 0), or the end of the file, ends the list. Every command line
// read, the closing one included, is one row of the command table (fixed
// columns: code, ic, inum1 to inum3 in I6, the real field F6.1, the GIS code
// I9 and the transfer number I3; with special_project_code 2 the layout
// (10X,4I6,I5,F8.0,I8) without a transfer number).
//
// Read-time actions: subbasins (1) read their subbasin file with all its
// HRU files and are counted into num_subbasins and num_hrus; routes (2) read
// their reach and stream water-quality files, reservoirs (3) their
// reservoir and lake water-quality files; transfers (4) store the following
// transfer line; monthly (7), annual (8) and constant (11) records read
// their tables; hourly (6), daily (10) and external-inflow (13) record files
// are opened for the run past their title lines (command_files.hpp); save
// (9) and concentration (14) files are created with their headers;
// calibration outputs (16) open their observed data and create
// "autocal<n>.out". With special_project_code 2 every reach's cover factor
// becomes 0.5 and the constant loads are scaled once the list is read.
//
// Every number a command uses as an index is checked against its table
// before use: subbasin, reach and reservoir numbers, record numbers, file
// numbers (9: 1 to 10, 14: 1 to 50, 16: 1 to 70), transfer numbers (1 to
// 100) and the months (0 to 12) of a transfer line; a storage location (of
// a command or of a transfer line) is any number of 1 or more, kept in the
// command table and the transfer table by its storage index (its column of
// the storage table, storage_locations.hpp, numbered by the dimension
// pre-pass). One out of range, a command line beyond the command table, a
// numeric field that cannot be converted, a missing file name or a file
// that ends inside a command's following line raises InputError naming the
// file, the line and the value. A following line that begins with "*" is
// still taken as that line, with a warning to "input.std"; so are lines
// left after the end of the list. A command code above 16 is stored and
// skipped, with a warning on the console and in "input.std" naming its
// line.
//
// A command that reads a storage location (the inflow of a route or
// reservoir, the two inputs of an add, the input of a structure, the
// location of a save, save-concentration or calibration-output command, the
// source reach's outflow of a transfer) must find it written by a command
// above it in the list; otherwise InputError names the line and the
// location, and the command further down that writes it (or that none
// does). A location that a command writes (every code but the transfer,
// save and output commands) must have been read since it was written last,
// or the first writer's water would be lost; one subbasin, reach or
// reservoir is simulated by one command only. Once the list is read, every
// location written that no command below reads before it is written again
// (a dead end), and every location of a subbasin, route or reservoir
// command that only concentration and calibration outputs read (no route,
// reservoir, add, structure or save carries it on), is named in a warning
// on the console and in "input.std" with its command's line and the
// subbasins and records whose water it carries, that water never reaching
// the outlet; the watershed outlet, the location of the last route,
// reservoir, add or structure command (of the last command that writes one
// in a list without them), excepted. Then every HRU's irrigation source
// location must name a routed reach, a routed reservoir or a subbasin of
// the list (check_irrigation_sources, management_file.hpp).
void read_watershed_configuration();

// The ranges of the command lines' values that are not object or location
// numbers (the real argument and GIS-code field as each code reads them,
// the months of a transfer line): fields of repeated lines, line 0.
std::span<const FieldRange> watershed_configuration_ranges();

// Every field of the lines of each command code, its following line (a
// file-name or transfer line: line -1) included, for the input reference.
std::span<const FileRanges> watershed_command_ranges();

}  // namespace molv
