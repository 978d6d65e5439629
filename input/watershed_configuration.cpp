#include "input/watershed_configuration.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_units.hpp"
#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/text_output.hpp"
#include "common/value_range.hpp"
#include "input/command_files.hpp"
#include "input/input_warning.hpp"
#include "input/management_file.hpp"
#include "input/object_input_files.hpp"
#include "input/reach_files.hpp"
#include "input/record_files.hpp"
#include "input/reservoir_files.hpp"
#include "input/subbasin_file.hpp"
#include "input/subbasin_file_ranges.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "state/storage_locations.hpp"

namespace molv {

namespace {

constexpr int32_t record_title_lines = 6;
constexpr int32_t inflow_title_lines = 9;

// One line of the command list as read.
struct CommandLine {
  int32_t line = 0;  // line number in the configuration file
  int32_t icode = 0;
  int32_t ic = 0;
  int32_t inum1 = 0;
  int32_t inum2 = 0;
  int32_t inum3 = 0;
  float real_arg = 0.0f;
  int32_t subed = 0;
  int32_t transfer_no = 0;
};

// The two file names of a name line, as written and normalised.
struct NameLine {
  FixedText<13> first_as_written;
  FixedText<13> first;
  FixedText<13> second;
};

std::string as_text(const int64_t& v) { return std::to_string(v); }

namespace vr = value_range;

// The values of the command lines that are not numbers of objects or
// storage locations (those are checked against their tables below), in
// the columns of the normal layout: the real argument and the GIS-code
// field mean something different for each code. The transfer line's
// months (0 takes the window from the start of the year).
namespace command_field {
enum Index : std::size_t {
  record_area,
  spread_fraction,
  transfer_fraction,
  transfer_amount,
  transfer_rule_code,
  aeration,
  gis_code,
  first_month,
  last_month,
};
}  // namespace command_field
// The GIS code of a subbasin is written with its HRUs' and its reach's
// lines of the output tables, in a column of 8 characters. The upper end
// lies beyond the whole numbers a float holds: check_gis_code compares the
// code as a whole number.
constexpr int32_t lowest_gis_code = -9999999;
constexpr int32_t highest_gis_code = 99999999;
constexpr ValueRange gis_code_range{
    static_cast<float>(lowest_gis_code), static_cast<float>(highest_gis_code),
    "a whole number from -9999999 to 99999999 (the width of the GIS-code column of the output "
    "tables)",
    true};
constexpr FieldRange ranges[] = {
    fixed_field(0, 41, 6, "the drainage area of the record's location, km2", vr::non_negative),
    fixed_field(0, 41, 6, "the fraction of the reach's inflow spread over its subbasin",
                vr::fraction),
    fixed_field(0, 41, 6, "the fraction of the water transferred (rule 1)", vr::fraction),
    fixed_field(0, 41, 6, "the water left or transferred, m3 (rules 2 and 3)", vr::non_negative),
    fixed_field(
        0, 47, 9, "the transfer rule",
        ValueRange{static_cast<float>(transfer_rule::fraction),
                   static_cast<float>(transfer_rule::at_most),
                   "1 (a fraction), 2 (the water above an amount) or 3 (at most an amount)", true}),
    fixed_field(0, 41, 6, "the aeration coefficient of the structure (below 1: 1)", vr::any),
    fixed_field(0, 47, 9, "the GIS code of the subbasin", gis_code_range),
    // On the transfer line that follows the command (line -1).
    fixed_field(-1, 11, 4, "the first month of the transfer",
                ValueRange{0.0f, 12.0f, "a month from 1 to 12, or 0", true}),
    fixed_field(-1, 15, 4, "the last month of the transfer",
                ValueRange{0.0f, 12.0f, "a month from 1 to 12, or 0", true}),
};
static_assert(std::size(ranges) == command_field::last_month + 1);

// Every field of each command's lines, for the input reference: the fields
// of the command line in the normal layout, then (line -1) those of the
// line that follows it. The checks above and in check_command_numbers and
// the command network refuse what the ranges say; the ranges of object and
// location numbers, checked against the configuration itself, are words
// only.
constexpr FieldRange command_code_field(const float& code, const char* allowed) {
  return fixed_field(0, 11, 6, "the command code", vr::code(code, code, allowed));
}
constexpr ValueRange written_location{
    1.0f, FLT_MAX,
    "a storage location: any number of 1 or more, not one written above and read by no command "
    "since",
    true};
constexpr ValueRange read_location{
    1.0f, FLT_MAX, "a storage location of 1 or more that a command above this one writes", true};
constexpr ValueRange record_number{
    1.0f, FLT_MAX, "1 or more (the record tables of the code reach the largest number written)",
    true};
// A file-name line: the first name in columns 11-23, the second in 24-36.
constexpr FieldRange first_name(const char* what, const ValueRange& range) {
  return fixed_field(-1, 11, 13, what, range);
}
constexpr FieldRange second_name(const char* what, const ValueRange& range) {
  return fixed_field(-1, 24, 13, what, range);
}
constexpr ValueRange input_file_name = vr::text(
    "a file name of up to 13 characters (taken in lower case, leading blanks left out), of a "
    "file that is found; blank: refused");
constexpr ValueRange optional_input_file_name = vr::text(
    "a file name of up to 13 characters (taken in lower case, leading blanks left out), of a "
    "file that is found, or blank");
constexpr ValueRange output_file_name = vr::text(
    "a file name of up to 13 characters (taken in lower case, leading blanks left out); blank: "
    "refused");
constexpr FieldRange record_area_field = ranges[command_field::record_area];
constexpr ValueRange transfer_object_number{
    1.0f, FLT_MAX,
    "a reach: 1 to the number of route commands; a reservoir: 1 to the number of reservoir "
    "commands, and routed by one of them",
    true};

constexpr FieldRange subbasin_fields[] = {
    command_code_field(1, "1"),
    fixed_field(0, 17, 6, "the storage location the subbasin's water yield is written to (ic)",
                written_location),
    fixed_field(0, 23, 6, "the subbasin number",
                ValueRange{1.0f, FLT_MAX,
                           "1 to the number of subbasin commands, each subbasin on one command "
                           "only",
                           true}),
    ranges[command_field::gis_code],
    first_name("the subbasin file", input_file_name),
};
constexpr FieldRange route_fields[] = {
    command_code_field(2, "2"),
    fixed_field(0, 17, 6, "the storage location the reach's outflow is written to (ic)",
                written_location),
    fixed_field(
        0, 23, 6, "the reach number",
        ValueRange{1.0f, FLT_MAX,
                   "1 to the number of route commands, each reach on one command only", true}),
    fixed_field(0, 29, 6, "the storage location of the reach's inflow", read_location),
    ranges[command_field::spread_fraction],
    first_name("the reach file", input_file_name),
    second_name("the stream water-quality file (blank: the reach keeps the default rates)",
                optional_input_file_name),
};
constexpr FieldRange reservoir_fields[] = {
    command_code_field(3, "3"),
    fixed_field(0, 17, 6, "the storage location the reservoir's outflow is written to (ic)",
                written_location),
    fixed_field(0, 23, 6, "the reservoir number",
                ValueRange{1.0f, FLT_MAX,
                           "1 to the number of reservoir commands, each reservoir on one command "
                           "only",
                           true}),
    fixed_field(0, 29, 6, "the storage location of the reservoir's inflow", read_location),
    first_name("the reservoir file", input_file_name),
    second_name("the lake water-quality file (blank: the reservoir keeps the default rates)",
                optional_input_file_name),
};
constexpr FieldRange transfer_fields[] = {
    command_code_field(4, "4"),
    fixed_field(0, 17, 6, "the kind of the source (2: a reservoir; any other value: a reach)",
                value_range::any_whole),
    fixed_field(0, 23, 6, "the number of the source reach or reservoir", transfer_object_number),
    fixed_field(0, 29, 6, "the kind of the destination",
                vr::code(1, 2, "1 (a reach) or 2 (a reservoir)")),
    fixed_field(0, 35, 6, "the number of the destination reach or reservoir",
                transfer_object_number),
    ranges[command_field::transfer_fraction],
    ranges[command_field::transfer_amount],
    ranges[command_field::transfer_rule_code],
    fixed_field(0, 56, 3,
                "the transfer number, the row of the transfer table (none in the "
                "special-project layout, which numbers the transfer commands in their order)",
                ValueRange{1.0f, 100.0f, "1 to 100", true}),
    [] {
      FieldRange f = ranges[command_field::first_month];
      f.what =
          "the first month of the transfer (0: January; a first month after the last: the "
          "months from the first to the end of the year and from January to the last; the "
          "same month as the last: every month)";
      return f;
    }(),
    [] {
      FieldRange f = ranges[command_field::last_month];
      f.what = "the last month of the transfer (0, with a first month of 1 or more: December)";
      return f;
    }(),
    fixed_field(-1, 19, 4,
                "the storage location of the source reach's outflow (read for a reach source "
                "only)",
                ValueRange{1.0f, FLT_MAX,
                           "a storage location of 1 or more that a command above writes "
                           "(a reservoir source: any whole number, not used)",
                           true}),
};
constexpr FieldRange add_fields[] = {
    command_code_field(5, "5"),
    fixed_field(0, 17, 6, "the storage location the sum is written to (ic)", written_location),
    fixed_field(0, 23, 6, "the first storage location added", read_location),
    fixed_field(0, 29, 6, "the second storage location added", read_location),
};
// The record commands: the location written, the record number, the drainage
// area and the record file.
constexpr std::array<FieldRange, 5> record_fields(const float& code, const char* code_text,
                                                  const char* file_what) {
  return {command_code_field(code, code_text),
          fixed_field(0, 17, 6, "the storage location the record's loads are written to (ic)",
                      written_location),
          fixed_field(0, 23, 6, "the record number", record_number), record_area_field,
          first_name(file_what, input_file_name)};
}
constexpr std::array<FieldRange, 5> hourly_record_fields =
    record_fields(6, "6", "the hourly record file (opened past its 6 title lines)");
constexpr std::array<FieldRange, 5> monthly_record_fields =
    record_fields(7, "7", "the monthly record file (read whole)");
constexpr std::array<FieldRange, 5> yearly_record_fields =
    record_fields(8, "8", "the annual record file (read whole)");
constexpr std::array<FieldRange, 5> daily_record_fields =
    record_fields(10, "10", "the daily record file (opened past its 6 title lines)");
constexpr std::array<FieldRange, 5> constant_record_fields =
    record_fields(11, "11", "the constant record file (read whole)");
constexpr FieldRange external_inflow_fields[] = {
    command_code_field(13, "13"),
    fixed_field(0, 17, 6, "the storage location the inflow is written to (ic)", written_location),
    fixed_field(0, 23, 6, "the record number", record_number),
    first_name("the external inflow file (opened past its 9 title lines)", input_file_name),
};
constexpr FieldRange save_fields[] = {
    command_code_field(9, "9"),
    fixed_field(0, 17, 6, "the storage location written out (ic)", read_location),
    fixed_field(0, 23, 6, "the save file number", ValueRange{1.0f, 10.0f, "1 to 10", true}),
    fixed_field(0, 29, 6,
                "the time step (1, with hourly routing: a line an hour; any other value: a "
                "line a day)",
                value_range::any_whole),
    fixed_field(0, 35, 6,
                "the layout of the file (0: that of a daily or hourly record file, six title "
                "lines, then a line a day or an hour of its day of year, year (and hour), the 18 "
                "loads and the water temperature, which a record command can read back; any "
                "other value: a dated first line, then the 18 loads and the water temperature "
                "of each day or hour alone, comma-separated)",
                value_range::any_whole),
    first_name("the save file written (created, or replaced)", output_file_name),
};
constexpr FieldRange structure_fields[] = {
    command_code_field(12, "12"),
    fixed_field(0, 17, 6, "the storage location the aerated water is written to (ic)",
                written_location),
    fixed_field(0, 23, 6, "the storage location of the structure's inflow", read_location),
    ranges[command_field::aeration],
};
// The time step of a series a save-concentrations or calibration output
// command writes.
constexpr FieldRange output_time_step_field = fixed_field(
    0, 29, 6,
    "the time step (0: daily, 1: hourly, written with hourly routing only, 2: yearly means, 3: "
    "monthly means)",
    vr::code(0, 3, "0 (daily), 1 (hourly), 2 (yearly) or 3 (monthly)"));
constexpr FieldRange concentration_fields[] = {
    command_code_field(14, "14"),
    fixed_field(0, 17, 6, "the storage location written out (ic)", read_location),
    fixed_field(0, 23, 6, "the concentration file number",
                ValueRange{1.0f, 50.0f, "1 to 50", true}),
    output_time_step_field,
    first_name("the concentration file written (created, or replaced)", output_file_name),
};
constexpr FieldRange no_action_fields[] = {
    command_code_field(15, "15"),
};
constexpr FieldRange calibration_output_fields[] = {
    command_code_field(16, "16"),
    fixed_field(0, 17, 6, "the storage location written out (ic)", read_location),
    fixed_field(0, 23, 6, "the calibration output number n (the file written: \"autocal<n>.out\")",
                ValueRange{1.0f, 70.0f, "1 to 70", true}),
    output_time_step_field,
    first_name("the observed-data file", input_file_name),
};
constexpr FieldRange end_of_list_fields[] = {
    fixed_field(0, 11, 6, "the command code (0 or less, or a blank line: the end of the list)",
                ValueRange{-FLT_MAX, 0.0f, "0 or less", true}),
};

constexpr FileRanges command_kind_ranges[] = {
    {"subbasin (code 1): the land phase of a subbasin's HRUs", subbasin_fields},
    {"route (code 2): a location routed through a reach", route_fields},
    {"reservoir (code 3): a location routed through a reservoir", reservoir_fields},
    {"transfer (code 4): water moved from a reach or reservoir to another, and its transfer "
     "line",
     transfer_fields},
    {"add (code 5): two locations added", add_fields},
    {"hourly record (code 6): a point source read hour by hour", hourly_record_fields},
    {"monthly record (code 7): a point source tabled by month", monthly_record_fields},
    {"annual record (code 8): a point source tabled by year", yearly_record_fields},
    {"save (code 9): a location written to a save file day by day", save_fields},
    {"daily record (code 10): a point source read day by day", daily_record_fields},
    {"constant record (code 11): the same loads every day", constant_record_fields},
    {"structure (code 12): an in-stream structure that aerates the water", structure_fields},
    {"external inflow (code 13): a dated daily inflow", external_inflow_fields},
    {"save concentrations (code 14): a location's concentrations written out",
     concentration_fields},
    {"no action (code 15)", no_action_fields},
    {"calibration output (code 16): a location's series for the calibration tools",
     calibration_output_fields},
    {"the end of the list", end_of_list_fields},
};

// A field of the command line as it stands in the layout read: the special
// layout has the real argument in columns 40-47 and the GIS code in 48-55.
FieldRange command_line_field(const command_field::Index& k) {
  FieldRange f = ranges[k];
  if (special_project_code == 2 && f.column == 41) {
    f.column = 40;
    f.width = 8;
  } else if (special_project_code == 2 && f.column == 47) {
    f.column = 48;
    f.width = 8;
  }
  return f;
}

// The GIS code of a subbasin command, within what the output tables' column
// holds.
void check_gis_code(const TextInput& cfg, const CommandLine& c) {
  if (c.subed >= lowest_gis_code && c.subed <= highest_gis_code) return;
  const FieldRange f = command_line_field(command_field::gis_code);
  raise_input_error(
      cfg.name(), c.line, as_text(c.subed),
      std::string(f.what) + " (" + field_place_text(f) + ") must be " + f.range.allowed);
}

// The real argument and the GIS-code field of a command, held to what the
// command makes of them.
void check_command_values(const TextInput& cfg, const CommandLine& c) {
  const auto check = [&](const command_field::Index& k, const auto& value) {
    check_range(cfg.name(), command_line_field(k), value, 1, c.line);
  };
  switch (c.icode) {
    case command_code::subbasin:
      check_gis_code(cfg, c);
      break;
    case command_code::route:
      check(command_field::spread_fraction, c.real_arg);
      break;
    case command_code::transfer:
      check(command_field::transfer_rule_code, c.subed);
      check(c.subed == transfer_rule::fraction ? command_field::transfer_fraction
                                               : command_field::transfer_amount,
            c.real_arg);
      break;
    case command_code::hourly_record:
    case command_code::monthly_record:
    case command_code::yearly_record:
    case command_code::daily_record:
    case command_code::constant_record:
      check(command_field::record_area, c.real_arg);
      break;
    case command_code::structure:
      check(command_field::aeration, c.real_arg);
      break;
    default:
      break;  // the other codes read neither value
  }
}

// Raises an input error when `value` lies outside 1 to `last`.
void check_number(const TextInput& cfg, const CommandLine& c, const int32_t& value,
                  const int32_t& last, const char* what) {
  if (value >= 1 && value <= last) return;
  raise_input_error(cfg.name(), c.line, as_text(value),
                    std::string(what) + " outside 1 to " + as_text(last) + " (command code " +
                        as_text(c.icode) + ")");
}

// A subbasin or reach number names one of the objects the configuration
// simulates: the subbasin commands number the subbasins from 1 to their
// count, the route commands the reaches from 1 to theirs (the pre-pass
// sizes their tables one beyond the count, so a number within the tables
// may still name no object).
void check_object_number(const TextInput& cfg, const CommandLine& c, const int32_t& value,
                         const int32_t& count, const char* what, const char* commands) {
  if (value >= 1 && value <= count) return;
  raise_input_error(cfg.name(), c.line, as_text(value),
                    std::string(what) + " outside 1 to " + as_text(count) + ", the number of " +
                        commands + " of the configuration (command code " + as_text(c.icode) + ")");
}

int32_t storage_locations() { return hyd_drainage_area_km2.extent(1); }

// A storage location is named by a number of 1 or more; any such number
// will do (the locations are numbered compactly, storage_locations.hpp).
// Whether a command above writes a location read is the network's check.
void check_location_number(const TextInput& cfg, const CommandLine& c, const int32_t& number,
                           const char* what) {
  if (number >= 1) return;
  raise_input_error(
      cfg.name(), c.line, as_text(number),
      std::string(what) + " must be 1 or more (command code " + as_text(c.icode) + ")");
}

// The location in the ic field has a column of the storage table: the
// pre-pass numbered every ic of the list.
void check_written_location(const TextInput& cfg, const CommandLine& c, const int32_t& number,
                            const char* what) {
  check_location_number(cfg, c, number, what);
  if (storage_index(number, storage_locations()) != 0) return;
  raise_input_error(cfg.name(), c.line, as_text(number),
                    std::string(what) + " has no column in the storage table of " +
                        as_text(storage_locations()) + " locations (command code " +
                        as_text(c.icode) + ")");
}

int32_t reach_numbers() { return ch_cover_factor.extent(1); }
int32_t reservoir_numbers() { return res_volume_m3.extent(1); }

// The numbers of a command that its read-time action or its daily routine
// use as indexes, each against its table.
void check_command_numbers(const TextInput& cfg, const CommandLine& c) {
  switch (c.icode) {
    case command_code::subbasin:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_object_number(cfg, c, c.inum1, max_subbasins - 1, "subbasin number",
                          "subbasin commands");
      break;
    case command_code::route:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_object_number(cfg, c, c.inum1, max_reaches - 1, "reach number", "route commands");
      check_location_number(cfg, c, c.inum2, "inflow storage location");
      break;
    case command_code::reservoir:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_number(cfg, c, c.inum1, reservoir_numbers(), "reservoir number");
      check_location_number(cfg, c, c.inum2, "inflow storage location");
      break;
    case command_code::transfer:
      // ic: kind of the source (2 reservoir, otherwise reach); inum2: kind
      // of the destination (1 reach, 2 reservoir), which names no other.
      check_number(cfg, c, c.transfer_no, cmd_transfer_month_begin.extent(1), "transfer number");
      if (c.ic == transfer_object::reservoir)
        check_number(cfg, c, c.inum1, reservoir_numbers(), "source reservoir number");
      else
        check_object_number(cfg, c, c.inum1, max_reaches - 1, "source reach number",
                            "route commands");
      if (c.inum2 == transfer_object::reach)
        check_object_number(cfg, c, c.inum3, max_reaches - 1, "destination reach number",
                            "route commands");
      if (c.inum2 == transfer_object::reservoir)
        check_number(cfg, c, c.inum3, reservoir_numbers(), "destination reservoir number");
      if (c.inum2 != transfer_object::reach && c.inum2 != transfer_object::reservoir)
        raise_input_error(cfg.name(), c.line, as_text(c.inum2),
                          "the destination kind inum2 of the transfer must be 1 (reach) or 2 "
                          "(reservoir)");
      break;
    case command_code::add:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_location_number(cfg, c, c.inum1, "first added storage location");
      check_location_number(cfg, c, c.inum2, "second added storage location");
      break;
    case command_code::hourly_record:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_number(cfg, c, c.inum1, rec_hourly_first_call.extent(1), "hourly record number");
      break;
    case command_code::monthly_record:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_number(cfg, c, c.inum1, rec_mon_flow_m3.extent(1), "monthly record number");
      break;
    case command_code::yearly_record:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_number(cfg, c, c.inum1, rec_yr_flow_m3.extent(1), "annual record number");
      break;
    case command_code::save:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_number(cfg, c, c.inum1, max_save_files, "save file number");
      break;
    case command_code::daily_record:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_number(cfg, c, c.inum1, rec_daily_first_call.extent(1), "daily record number");
      break;
    case command_code::constant_record:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_number(cfg, c, c.inum1, rec_cnst_flow_m3.extent(1), "constant record number");
      break;
    case command_code::structure:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_location_number(cfg, c, c.inum1, "input storage location");
      break;
    case command_code::external_inflow:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_number(cfg, c, c.inum1, rec_ext_day.extent(1), "external inflow record number");
      break;
    case command_code::save_concentrations:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_number(cfg, c, c.inum1, max_concentration_files, "concentration file number");
      // A time step outside the four the command writes would leave its
      // file without a line.
      if (c.inum2 < output_frequency::daily || c.inum2 > output_frequency::monthly)
        raise_input_error(cfg.name(), c.line, as_text(c.inum2),
                          "the time step inum2 of a save-concentrations command must be 0 "
                          "(daily), 1 (hourly), 2 (yearly) or 3 (monthly)");
      break;
    case command_code::calibration_output:
      check_written_location(cfg, c, c.ic, "storage location ic");
      check_number(cfg, c, c.inum1, max_calibration_output_files, "calibration output number");
      // A time step outside the four the command writes would leave its
      // simulated series empty every day of the run.
      if (c.inum2 < output_frequency::daily || c.inum2 > output_frequency::monthly)
        raise_input_error(cfg.name(), c.line, as_text(c.inum2),
                          "the time step inum2 of a calibration output must be 0 (daily), "
                          "1 (hourly), 2 (yearly) or 3 (monthly)");
      break;
    default:
      break;  // 15 and codes without an action use no number
  }
}

// Reads the command line at the file's position into `c`; the status of the
// read (the caller decides whether a line that cannot be read is an error).
ReadStatus try_read_command_line(TextInput& cfg, CommandLine& c) {
  static const Format normal_layout("(10X,5I6,F6.1,I9,I3)");
  static const Format special_layout("(10X,4I6,I5,F8.0,I8)");
  const ReadStatus status = special_project_code == 2
                                ? cfg.try_read_fixed(special_layout, c.icode, c.ic, c.inum1,
                                                     c.inum2, c.inum3, c.real_arg, c.subed)
                                : cfg.try_read_fixed(normal_layout, c.icode, c.ic, c.inum1, c.inum2,
                                                     c.inum3, c.real_arg, c.subed, c.transfer_no);
  c.line = cfg.line_number();
  return status;
}

void read_command_line(TextInput& cfg, CommandLine& c, int32_t& transfers_numbered) {
  cfg.require(try_read_command_line(cfg, c));
  // The special layout has no transfer number: transfer commands take the
  // rows of the transfer table in their order.
  if (special_project_code == 2 && c.icode == command_code::transfer)
    c.transfer_no = ++transfers_numbered;
}

// Commands followed by a line of their own (a file-name line, or the
// transfer line of code 4), as their read-time actions read them.
bool has_following_line(const int32_t& code) {
  switch (code) {
    case command_code::subbasin:
    case command_code::route:
    case command_code::reservoir:
    case command_code::transfer:
    case command_code::hourly_record:
    case command_code::monthly_record:
    case command_code::yearly_record:
    case command_code::save:
    case command_code::daily_record:
    case command_code::constant_record:
    case command_code::external_inflow:
    case command_code::save_concentrations:
    case command_code::calibration_output:
      return true;
    default:
      return false;
  }
}

// Commands that write their location ic every day, clearing it first.
// Transfer, save and output commands write no location of their own.
bool writes_its_location(const int32_t& code) {
  switch (code) {
    case command_code::subbasin:
    case command_code::route:
    case command_code::reservoir:
    case command_code::add:
    case command_code::hourly_record:
    case command_code::monthly_record:
    case command_code::yearly_record:
    case command_code::daily_record:
    case command_code::constant_record:
    case command_code::structure:
    case command_code::external_inflow:
      return true;
    default:
      return false;
  }
}

// The commands whose water (the subbasin's water yield, a reach's or a
// reservoir's outflow) has to be carried on toward the outlet.
bool yields_water_of_an_object(const int32_t& code) {
  return code == command_code::subbasin || code == command_code::route ||
         code == command_code::reservoir;
}

// The first command below the file's position that writes `location`: its
// line and code, or line 0 when no command of the list does. A list being
// refused is read no further, so the look-ahead may consume the file.
struct WriterBelow {
  int32_t line = 0;
  int32_t code = 0;
  int32_t unreadable_line = 0;  // the look-ahead stopped at a line it cannot read
};

WriterBelow find_writer_below(TextInput& cfg, const int32_t& location,
                              const bool& following_line_pending) {
  WriterBelow w;
  if (following_line_pending && cfg.try_skip_lines(1) != ReadStatus::ok) return w;
  for (;;) {
    std::string_view line;
    if (cfg.try_peek_line(line) != ReadStatus::ok) return w;
    if (!line.empty() && line[0] == '*') {
      cfg.skip_lines(1);
      continue;
    }
    CommandLine c;
    if (try_read_command_line(cfg, c) != ReadStatus::ok) {
      w.unreadable_line = c.line;
      return w;
    }
    if (c.icode <= command_code::end_of_list) return w;
    if (writes_its_location(c.icode) && c.ic == location) {
      w.line = c.line;
      w.code = c.icode;
      return w;
    }
    if (has_following_line(c.icode) && cfg.try_skip_lines(1) != ReadStatus::ok) return w;
  }
}

// What the commands read so far do with the storage locations and the
// objects of the watershed. The command table is the order of the day's
// computation, and every command that writes a location clears it first,
// so:
// - A command that reads a location no command above it writes reads the
//   values another command wrote there the day before (an add reading the
//   outflow of a route command further down adds yesterday's flow back every
//   day, and the flow grows without bound), or a location that never holds
//   anything. Refused, naming the command further down that writes it.
// - A location written again before any command has read it loses the first
//   writer's water and loads (a record command over a subbasin's outflow).
//   Refused.
// - A subbasin, reach or reservoir simulated by two commands has its day
//   simulated twice (a subbasin's HRUs counted twice over, say). Refused.
// - The water a command writes that no command below reads (a route
//   reading the location above the one meant, an add left out of the
//   network) is a dead end: it never reaches the watershed outlet. The
//   outlet is the location the last route, reservoir, add or structure
//   command writes (the last location written, in a list without them), and
//   every other dead end is warned of once the list is read, with the
//   subbasins and records whose water it carries; a watershed of two
//   outlets is told of the first. Every command that reads a location reads
//   it in this sense, the save, concentration and calibration outputs
//   included. (A read of a location written only further down, which would
//   take the values of the day before, is refused above.)
// - The water of a subbasin, route or reservoir command that only
//   concentration or calibration outputs read is carried on by no route,
//   reservoir, add, structure or save (as a point discharge for another
//   run) either: warned of in the same way. The transfer takes water from a
//   reach's outflow in place and leaves the rest to be carried on.
// Locations are named by the numbers written on the command lines and kept
// by their storage index.
class CommandNetwork {
 public:
  explicit CommandNetwork(const int32_t& locations)
      : extent_(locations),
        writer_of_(static_cast<std::size_t>(locations) + 1, 0),
        subbasin_lines_(static_cast<std::size_t>(sub_gis_code.extent(1)) + 1, 0),
        reach_lines_(static_cast<std::size_t>(reach_numbers()) + 1, 0),
        reservoir_lines_(static_cast<std::size_t>(reservoir_numbers()) + 1, 0) {}

  // Each subbasin, reach and reservoir is simulated by one command (its
  // number is checked against its table before).
  void check_object(const TextInput& cfg, const CommandLine& c) {
    std::vector<int32_t>* lines = nullptr;
    const char* object = "";
    const char* simulated = "";
    switch (c.icode) {
      case command_code::subbasin:
        lines = &subbasin_lines_;
        object = "subbasin ";
        simulated = "'s land phase is simulated by the subbasin command on line ";
        break;
      case command_code::route:
        lines = &reach_lines_;
        object = "reach ";
        simulated = " is routed by the route command on line ";
        break;
      case command_code::reservoir:
        lines = &reservoir_lines_;
        object = "reservoir ";
        simulated = " is routed by the reservoir command on line ";
        break;
      default:
        return;
    }
    int32_t& first = (*lines)[static_cast<std::size_t>(c.inum1)];
    if (first != 0)
      raise_input_error(cfg.name(), c.line, as_text(c.inum1),
                        object + as_text(c.inum1) + simulated + as_text(first) +
                            " already: a second command would simulate its day twice");
    first = c.line;
  }

  // The reservoirs a transfer names, each to be routed by a reservoir command
  // of the list (above or below it): water moved into a reservoir no command
  // routes would leave the network, and one that no command fills holds no
  // water to move.
  void take_transfer_reservoirs(const CommandLine& c) {
    if (c.icode != command_code::transfer) return;
    if (c.ic == transfer_object::reservoir)
      transfer_reservoirs_.push_back({c.line, c.inum1, "source"});
    if (c.inum2 == transfer_object::reservoir)
      transfer_reservoirs_.push_back({c.line, c.inum3, "destination"});
  }

  // Once the list is read.
  void check_transfer_reservoirs(const TextInput& cfg) const {
    for (const TransferReservoir& t : transfer_reservoirs_) {
      if (reservoir_lines_[static_cast<std::size_t>(t.number)] != 0) continue;
      raise_input_error(cfg.name(), t.line, as_text(t.number),
                        std::string("the ") + t.what + " reservoir " + as_text(t.number) +
                            " of the transfer (command code 4) is routed by no reservoir "
                            "command of the configuration");
    }
  }

  // The locations a command reads, before it writes its own.
  void take_reads(TextInput& cfg, const CommandLine& c) {
    inputs_.clear();
    switch (c.icode) {
      case command_code::route:
      case command_code::reservoir:
        take_read(cfg, c, c.inum2, true, "the inflow storage location");
        break;
      case command_code::add:
        take_read(cfg, c, c.inum1, true, "the first added storage location");
        take_read(cfg, c, c.inum2, true, "the second added storage location");
        break;
      case command_code::structure:
        take_read(cfg, c, c.inum1, true, "the input storage location");
        break;
      case command_code::save:
        take_read(cfg, c, c.ic, true, "the storage location written out");
        break;
      case command_code::save_concentrations:
      case command_code::calibration_output:
        take_read(cfg, c, c.ic, false, "the storage location written out");
        break;
      default:
        break;
    }
  }

  // The transfer's source location (its transfer line, just read, is the
  // line named): it must hold the reach's outflow of the day, written above.
  void require_transfer_source(TextInput& cfg, const CommandLine& c, const int32_t& location) {
    if (writer(location) != nullptr) return;
    refuse_unwritten(cfg, cfg.line_number(), c, location, false,
                     "the storage location of the source reach's outflow");
  }

  // The location a command writes, if any: refused when the water written
  // there last has not been read yet.
  void take_write(const TextInput& cfg, const CommandLine& c) {
    if (!writes_its_location(c.icode)) return;
    if (const Write* last = writer(c.ic); last != nullptr && !last->read)
      raise_input_error(cfg.name(), c.line, as_text(c.ic),
                        "storage location " + as_text(c.ic) +
                            " is written again before any command has read what the command "
                            "on line " +
                            as_text(last->line) + " (command code " + as_text(last->code) +
                            ") wrote there: that command's water and loads would be lost");
    Write w;
    w.line = c.line;
    w.code = c.icode;
    w.location = c.ic;
    w.inputs = inputs_;
    if (c.icode == command_code::subbasin) w.subbasin = c.inum1;
    writes_.push_back(std::move(w));
    writer_of_[static_cast<std::size_t>(index_of(c.ic))] = static_cast<int32_t>(writes_.size());
  }

  // The record file whose water the last command written puts into its
  // location, as the name line gives it.
  void name_record_of_last_write(const std::string& file) {
    if (!writes_.empty()) writes_.back().record = file;
  }

  // A record command's number names the table its file's loads are kept
  // in (a file read day by day: the file itself, read a line a day). A
  // second command of the code and number would replace the first's loads,
  // or read every other day of the same file: refused, unless both name the
  // same file of loads read whole (monthly, annual, constant), which gives
  // the table the same loads again.
  void take_record_number(const TextInput& cfg, const CommandLine& c, const std::string& file,
                          const bool& read_whole) {
    for (const RecordNumberUse& u : record_numbers_) {
      if (u.code != c.icode || u.number != c.inum1) continue;
      if (read_whole && u.file == file) return;
      raise_input_error(cfg.name(), c.line, as_text(c.inum1),
                        "the record number is already that of the record command of code " +
                            as_text(c.icode) + " on line " + as_text(u.line) + " (file \"" +
                            u.file + "\"): the loads of \"" + file +
                            "\" would replace its loads or share its file's days; give "
                            "each record file a number of its own");
    }
    record_numbers_.push_back({c.icode, c.inum1, c.line, file});
  }

  // Once the list is read: a warning for every location written that no
  // command below carries on, the outlet excepted.
  void warn_of_water_carried_nowhere(const TextInput& cfg) const {
    const Write* outlet = nullptr;
    for (const Write& w : writes_)
      if (carries_water_on(w.code)) outlet = &w;
    if (outlet == nullptr && !writes_.empty()) outlet = &writes_.back();
    for (std::size_t k = 0; k < writes_.size(); ++k) {
      const Write& w = writes_[k];
      if (&w == outlet || w.carried_on) continue;
      if (w.read && !yields_water_of_an_object(w.code)) continue;
      const std::string reach = ": that water never reaches the watershed outlet (location " +
                                as_text(outlet->location) + ", written on line " +
                                as_text(outlet->line) + ")";
      report_input_warning(cfg.name(), w.line, as_text(w.location),
                           "no command below this one (command code " + as_text(w.code) +
                               ") routes, adds, passes on or saves the water it writes into "
                               "storage location " +
                               as_text(w.location) + reach + "; location " + as_text(w.location) +
                               " carries the water of " + sources_of(k));
    }
  }

 private:
  // A record command's code and number, with its line and file.
  struct RecordNumberUse {
    int32_t code = 0;
    int32_t number = 0;
    int32_t line = 0;
    std::string file;
  };
  std::vector<RecordNumberUse> record_numbers_;

  // One command's write of its location, in the order of the list.
  struct Write {
    int32_t line = 0;
    int32_t code = 0;
    int32_t location = 0;         // as written
    bool read = false;            // read by a command below, before it is written again
    bool carried_on = false;      // carried on by a route, reservoir, add, structure or save
    std::vector<int32_t> inputs;  // the writes (positions in writes_) the command read
    int32_t subbasin = 0;         // the subbasin whose water the command writes
    std::string record;           // the record file whose water the command writes
  };

  // Commands that take the water of a location on toward the outlet.
  static bool carries_water_on(const int32_t& code) {
    return code == command_code::route || code == command_code::reservoir ||
           code == command_code::add || code == command_code::structure;
  }

  int32_t index_of(const int32_t& location) const { return storage_index(location, extent_); }

  // The write that holds `location` at this point of the list, if any.
  Write* writer(const int32_t& location) {
    const int32_t w = writer_of_[static_cast<std::size_t>(index_of(location))];
    return w == 0 ? nullptr : &writes_[static_cast<std::size_t>(w - 1)];
  }
  const Write* writer(const int32_t& location) const {
    const int32_t w = writer_of_[static_cast<std::size_t>(index_of(location))];
    return w == 0 ? nullptr : &writes_[static_cast<std::size_t>(w - 1)];
  }

  void take_read(TextInput& cfg, const CommandLine& c, const int32_t& location,
                 const bool& carries_on, const char* what) {
    Write* w = writer(location);
    if (w == nullptr) refuse_unwritten(cfg, c.line, c, location, has_following_line(c.icode), what);
    w->read = true;
    if (carries_on) w->carried_on = true;
    inputs_.push_back(static_cast<int32_t>(w - writes_.data()));
  }

  // The subbasins and record files whose water flows into write `k`, from
  // the writes above it that it reads, and theirs in turn: "subbasins 1-3,
  // 7 and the records sewage.cnst and sorrel.day".
  std::string sources_of(const std::size_t& k) const {
    std::vector<bool> seen(writes_.size(), false);
    std::vector<int32_t> subbasins;
    std::vector<std::size_t> records;
    std::vector<std::size_t> pending{k};
    seen[k] = true;
    while (!pending.empty()) {
      const std::size_t j = pending.back();
      pending.pop_back();
      const Write& w = writes_[j];
      if (w.subbasin != 0) subbasins.push_back(w.subbasin);
      if (!w.record.empty()) records.push_back(j);
      for (const int32_t& i : w.inputs) {
        const auto u = static_cast<std::size_t>(i);
        if (seen[u]) continue;
        seen[u] = true;
        pending.push_back(u);
      }
    }
    std::sort(subbasins.begin(), subbasins.end());
    std::sort(records.begin(), records.end());
    std::vector<std::string> parts;
    if (!subbasins.empty())
      parts.push_back((subbasins.size() == 1 ? "subbasin " : "subbasins ") +
                      number_ranges(subbasins));
    if (!records.empty()) {
      std::vector<std::string> names;
      for (const std::size_t& j : records) names.push_back(writes_[j].record);
      parts.push_back((records.size() == 1 ? "the record " : "the records ") + listed(names));
    }
    return parts.empty() ? std::string("no subbasin or record") : listed(parts);
  }

  // "1-3, 7 and 9" of ascending numbers.
  static std::string number_ranges(const std::vector<int32_t>& numbers) {
    std::vector<std::string> runs;
    for (std::size_t a = 0; a < numbers.size();) {
      std::size_t b = a;
      while (b + 1 < numbers.size() && numbers[b + 1] == numbers[b] + 1) ++b;
      runs.push_back(b == a ? as_text(numbers[a])
                            : as_text(numbers[a]) + "-" + as_text(numbers[b]));
      a = b + 1;
    }
    return listed(runs);
  }

  // "a", "a and b", "a, b and c".
  static std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
      text += items[i];
    }
    return text;
  }

  // Raises the input error of a location read before any command writes it,
  // naming the command that writes it further down, if one does.
  [[noreturn]] void refuse_unwritten(TextInput& cfg, const int32_t& line, const CommandLine& c,
                                     const int32_t& location, const bool& following_line_pending,
                                     const char* what) const {
    const std::string refused = std::string(what) + " (command code " + as_text(c.icode) +
                                ") is written by no command above it";
    std::string why;
    if (writes_its_location(c.icode) && c.ic == location) {
      why =
          ": this command writes it itself, after reading it, so it would read its own "
          "values of the day before";
    } else {
      const WriterBelow w = find_writer_below(cfg, location, following_line_pending);
      if (w.line != 0)
        why = ": the command on line " + as_text(w.line) + " (command code " + as_text(w.code) +
              ") writes it further down, so this command would read the values that command "
              "wrote the day before";
      else if (w.unreadable_line != 0)
        why = ", nor any command below it down to line " + as_text(w.unreadable_line) +
              ", which cannot be read";
      else
        why = ", and no command of the list writes it: it would never hold any water or loads";
    }
    raise_input_error(cfg.name(), line, as_text(location), refused + why);
  }

  // A reservoir named by a transfer command.
  struct TransferReservoir {
    int32_t line = 0;
    int32_t number = 0;
    const char* what = "";  // "source" or "destination"
  };

  int32_t extent_;
  std::vector<Write> writes_;
  std::vector<TransferReservoir> transfer_reservoirs_;
  std::vector<int32_t> writer_of_;       // by storage index: position in writes_ + 1, 0 none yet
  std::vector<int32_t> inputs_;          // the writes the current command read
  std::vector<int32_t> subbasin_lines_;  // the command of each object, 0 none yet
  std::vector<int32_t> reach_lines_;
  std::vector<int32_t> reservoir_lines_;
};

// A command's following line is taken as it stands; one that looks like a
// comment is most likely a misplaced one, so the modeller is told.
void note_comment_as_following_line(TextInput& cfg, const char* what) {
  std::string_view line;
  if (cfg.try_peek_line(line) != ReadStatus::ok) return;  // the read reports the end
  if (!line.empty() && line[0] == '*')
    write_input_warning(cfg.name(), cfg.line_number() + 1, "",
                        std::string("a line beginning with \"*\" is read as the ") + what +
                            " of the command above it");
}

NameLine read_name_line(TextInput& cfg) {
  static const Format name_layout("(10X,2A13)");
  note_comment_as_following_line(cfg, "file-name line");
  NameLine n;
  cfg.read_fixed(name_layout, n.first, n.second);
  n.first_as_written = n.first;
  lowercase_and_left_adjust(n.first);
  lowercase_and_left_adjust(n.second);
  return n;
}

// The first name must be given for every command that opens a file.
void require_first_name(const TextInput& cfg, const NameLine& n, const char* what) {
  if (n.first.is_blank())
    raise_input_error(cfg.name(), cfg.line_number(), "", std::string("no ") + what + " named");
}

// The text of a record file name before its first ".", as written (leading
// blanks and case kept), cut or padded to 10 characters; blank without a
// "." or when the name begins with one.
FixedText<10> record_base_name(const FixedText<13>& name) {
  const std::string_view v = name.view();
  const std::size_t dot = v.find('.');
  if (dot == std::string_view::npos || dot == 0) return FixedText<10>();
  return FixedText<10>(v.substr(0, dot));
}

// The run title as three lines of 20 four-character words.
void write_run_title(TextOutput& out) {
  const std::string_view title = run_title.view();
  for (std::size_t k = 0; k < 3; ++k) out.write_line(title.substr(80 * k, 80));
}

// Header of a point-discharge save file (command 9).
void write_save_file_header(TextOutput& out, const int32_t& inum3) {
  if (inum3 == 0) {
    static constexpr std::string_view labels[19] = {
        "  WATER m^3 ", "   SED tons ", "    ORGN kg ", "    ORGP kg ", "   NO3-N kg ",
        "   NH3-N kg ", "   NO2-N kg ", "    MINP kg ", "    CBOD kg ", "   DISOX kg ",
        "    CHLA kg ", "  SOLPST mg ", "  SORPST mg ", "    BACTP # ", "   BACTLP # ",
        "CMETAL#1 kg ", "CMETAL#2 kg ", "CMETAL#3 kg ", "  TEMP degC "};
    write_run_title(out);
    out.write_empty_line();
    out.write_empty_line();
    std::string header = " DAY YEAR HR ";
    for (const std::string_view& l : labels) header += l;
    out.write_line(header);
    return;
  }
  // Dated header: the first simulated day as year, month and day of month,
  // reckoned with the leap status of the first simulated year itself.
  static const Format dated_layout("(I4,2I2,', Point Discharge File created with Save Comand')");
  const int32_t kept_flag = nonleap_flag;
  nonleap_flag = (cur_year % 4 == 0) ? 0 : 1;
  cur_day = first_year_start_day;
  compute_month_from_day_of_year();
  const int32_t days_before = leap_month_cumdays(cur_month) - (cur_month > 2 ? nonleap_flag : 0);
  const int32_t day_of_month = cur_day - days_before;
  nonleap_flag = kept_flag;
  out.write(dated_layout, cur_year, cur_month, day_of_month);
}

// Header of a concentration file (command 14).
void write_concentration_file_header(TextOutput& out) {
  write_run_title(out);
  out.write_empty_line();
  out.write_empty_line();
  std::string header = " Year  Day  Hr FLOWm^3/s    SEDmg/L   ORGNmg/L";
  header += "   ORGPmg/L    NO3mg/L    NH3mg/L    NO2mg/L";
  header += "   MINPmg/L   CBODmg/L  DISOXmg/L   CHLAug/L";
  header += " SOLPSTmg/L SORPSTmg/L  BACTPct/L BACTLPct/L";
  header += "CMETAL1mg/LCMETAL2mg/LCMETAL3mg/L   TEMPdegC";
  out.write_line(header);
}

// Opens a record file read day by day and moves it past its title lines.
void open_day_by_day_record(TextInput& cfg, const CommandLine& c, TextInput& file,
                            const int32_t& title_lines, const char* what, CommandNetwork& network) {
  const NameLine n = read_name_line(cfg);
  require_first_name(cfg, n, what);
  network.name_record_of_last_write(std::string(n.first_as_written.trimmed()));
  network.take_record_number(cfg, c, std::string(n.first.trimmed()), false);
  file.open(n.first.trimmed(), cfg.here());
  file.skip_lines(title_lines);
}

void read_transfer_line(TextInput& cfg, const CommandLine& c, CommandNetwork& network) {
  static const Format transfer_layout("(10X,3I4)");
  note_comment_as_following_line(cfg, "transfer line");
  int32_t month_begin = 0;
  int32_t month_end = 0;
  int32_t source_location = 0;
  cfg.read_fixed(transfer_layout, month_begin, month_end, source_location);
  check_range(cfg.name(), ranges[command_field::first_month], month_begin, 1, cfg.line_number());
  check_range(cfg.name(), ranges[command_field::last_month], month_end, 1, cfg.line_number());
  // A reach source gives what its storage cannot from the outflow held in
  // this location.
  const bool reach_source = c.ic != transfer_object::reservoir;
  if (reach_source && source_location < 1)
    raise_input_error(cfg.name(), cfg.line_number(), as_text(source_location),
                      "the storage location of the source reach's outflow must be 1 or more");
  // The transfer takes what the reach storage cannot give from the day's
  // outflow, which the route command above must have written.
  if (reach_source) network.require_transfer_source(cfg, c, source_location);
  cmd_transfer_month_begin(c.transfer_no) = month_begin;
  cmd_transfer_month_end(c.transfer_no) = month_end;
  cmd_transfer_src_hyd(c.transfer_no) = storage_index(source_location, storage_locations());
}

void read_subbasin(TextInput& cfg, const CommandLine& c) {
  ++num_subbasins;
  sub_gis_code(c.inum1) = c.subed;
  const NameLine n = read_name_line(cfg);
  require_first_name(cfg, n, "subbasin file");
  cur_index = c.inum1;
  hyd_subed(c.ic) = c.subed;
  subbasin_file.open(n.first.trimmed(), cfg.here());
  subbasin_file.describe_fields(subbasin_file_ranges());
  note_subbasin_input_file(c.inum1, n.first.trimmed());
  read_subbasin_file();
  const int64_t total = static_cast<int64_t>(num_hrus) + sub_num_hrus(c.inum1);
  if (total > hru_area_km2.extent(1))
    raise_input_error(
        cfg.name(), c.line, as_text(total),
        "more HRUs than the HRU tables hold (" + as_text(hru_area_km2.extent(1)) + ")");
  num_hrus = static_cast<int32_t>(total);
}

void read_route(TextInput& cfg, const CommandLine& c) {
  ++num_route_cmds;
  const NameLine n = read_name_line(cfg);
  require_first_name(cfg, n, "reach file");
  cur_index = c.inum1;
  reach_file.open(n.first.trimmed(), cfg.here());
  // Without a stream water-quality file the reach keeps its default rates.
  stream_water_quality_file.open(n.second.trimmed(), cfg.here());
  reach_file.describe_fields(reach_file_ranges());
  stream_water_quality_file.describe_fields(stream_water_quality_file_ranges());
  note_reach_input_files(c.inum1, n.first.trimmed(), n.second.trimmed());
  read_reach_routing_file();
  read_stream_water_quality_file();
}

void read_reservoir(TextInput& cfg, const CommandLine& c) {
  ++num_reservoir_cmds;
  const NameLine n = read_name_line(cfg);
  require_first_name(cfg, n, "reservoir file");
  cur_index = c.inum1;
  reservoir_file.open(n.first.trimmed(), cfg.here());
  reservoir_file.describe_fields(reservoir_file_ranges());
  note_reservoir_input_files(c.inum1, n.first.trimmed(), n.second.trimmed());
  read_reservoir_file();
  if (!n.second.is_blank()) {
    lake_water_quality_file.open(n.second.trimmed(), cfg.here());
    lake_water_quality_file.describe_fields(lake_water_quality_file_ranges());
    read_lake_water_quality_file();
  }
  apply_reservoir_quality_defaults();
}

void read_tabled_record(TextInput& cfg, const CommandLine& c, CommandNetwork& network) {
  const NameLine n = read_name_line(cfg);
  network.name_record_of_last_write(std::string(n.first_as_written.trimmed()));
  if (c.icode == command_code::monthly_record)
    hyd_recmonps(c.ic) = record_base_name(n.first_as_written);
  if (c.icode == command_code::constant_record)
    hyd_reccnstps(c.ic) = record_base_name(n.first_as_written);
  require_first_name(cfg, n, "record file");
  network.take_record_number(cfg, c, std::string(n.first.trimmed()), true);
  cur_index = c.inum1;
  switch (c.icode) {
    case command_code::monthly_record:
      monthly_record_file.open(n.first.trimmed(), cfg.here());
      read_monthly_record_file();
      break;
    case command_code::yearly_record:
      annual_record_file.open(n.first.trimmed(), cfg.here());
      read_annual_record_file();
      annual_record_file.close();
      break;
    default:
      constant_record_file.open(n.first.trimmed(), cfg.here());
      read_constant_record_file();
      break;
  }
}

void create_save_file(TextInput& cfg, const CommandLine& c) {
  const NameLine n = read_name_line(cfg);
  require_first_name(cfg, n, "save file");
  TextOutput& out = save_file(c.inum1);
  out.open(n.first.trimmed());
  write_save_file_header(out, c.inum3);
}

void create_concentration_file(TextInput& cfg, const CommandLine& c) {
  const NameLine n = read_name_line(cfg);
  require_first_name(cfg, n, "concentration file");
  TextOutput& out = concentration_file(c.inum1);
  out.open(n.first.trimmed());
  write_concentration_file_header(out);
}

void open_calibration_output(TextInput& cfg, const CommandLine& c) {
  const NameLine n = read_name_line(cfg);
  observed_data_file(c.inum1).close();
  calibration_output_file(c.inum1).close();
  require_first_name(cfg, n, "observed-data file");
  observed_data_file(c.inum1).open(n.first.trimmed(), cfg.here());
  calibration_output_file(c.inum1).open("autocal" + as_text(c.inum1) + ".out");
}

void perform_read_time_action(TextInput& cfg, const CommandLine& c, CommandNetwork& network) {
  switch (c.icode) {
    case command_code::subbasin:
      read_subbasin(cfg, c);
      break;
    case command_code::route:
      read_route(cfg, c);
      break;
    case command_code::reservoir:
      read_reservoir(cfg, c);
      break;
    case command_code::transfer:
      read_transfer_line(cfg, c, network);
      break;
    case command_code::hourly_record:
      open_day_by_day_record(cfg, c, hourly_record_file(c.inum1), record_title_lines,
                             "hourly record file", network);
      break;
    case command_code::daily_record:
      open_day_by_day_record(cfg, c, daily_record_file(c.inum1), record_title_lines,
                             "daily record file", network);
      break;
    case command_code::external_inflow:
      open_day_by_day_record(cfg, c, external_inflow_file(c.inum1), inflow_title_lines,
                             "external inflow file", network);
      break;
    case command_code::monthly_record:
    case command_code::yearly_record:
    case command_code::constant_record:
      read_tabled_record(cfg, c, network);
      break;
    case command_code::save:
      create_save_file(cfg, c);
      break;
    case command_code::save_concentrations:
      create_concentration_file(cfg, c);
      break;
    case command_code::calibration_output:
      open_calibration_output(cfg, c);
      break;
    default:
      break;  // 5, 12, 15 and codes without an action have no following line
  }
}

// The command with its storage locations as storage indexes, as the
// command table holds them: ic (the kind of the source for a transfer), the
// inflow of a route or reservoir, the two locations of an add and the input
// of a structure. A number without a column (ic of a line that is no
// command) becomes 0.
CommandLine in_storage_columns(const CommandLine& c) {
  const auto index = [](const int32_t& number) {
    return storage_index(number, storage_locations());
  };
  CommandLine s = c;
  if (c.icode != command_code::transfer) s.ic = index(c.ic);
  switch (c.icode) {
    case command_code::route:
    case command_code::reservoir:
      s.inum2 = index(c.inum2);
      break;
    case command_code::add:
      s.inum1 = index(c.inum1);
      s.inum2 = index(c.inum2);
      break;
    case command_code::structure:
      s.inum1 = index(c.inum1);
      break;
    default:
      break;
  }
  return s;
}

void store_command(const int32_t& row, const CommandLine& c) {
  cmd_icode(row) = c.icode;
  cmd_ic(row) = c.ic;
  cmd_inum1(row) = c.inum1;
  cmd_inum2(row) = c.inum2;
  cmd_inum3(row) = c.inum3;
  cmd_real_arg(row) = c.real_arg;
  cmd_gis_code(row) = c.subed;
  cmd_transfer_no(row) = c.transfer_no;
}

// Lines after the end of the list are never read; a modeller who left
// commands there (behind a blank line, say) is told.
void note_lines_after_the_list(TextInput& cfg) {
  int32_t first = 0;
  int32_t count = 0;
  std::string_view line;
  while (cfg.try_read_line(line) == ReadStatus::ok) {
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    if (count == 0) first = cfg.line_number();
    ++count;
  }
  if (count > 0)
    write_input_warning(cfg.name(), first, "",
                        as_text(count) +
                            " non-blank line(s) after the end of the command list "
                            "are not read");
}

// Special-project code 2: every reach has the cover factor 0.5 whatever its
// file says, and the constant loads are scaled.
void apply_special_project_adjustments() {
  ch_cover_factor.fill(0.5f);
  scale_constant_records_for_special_project();
}

}  // namespace

std::span<const FieldRange> watershed_configuration_ranges() { return ranges; }
std::span<const FileRanges> watershed_command_ranges() { return command_kind_ranges; }

void read_watershed_configuration() {
  TextInput& cfg = config_file;
  const int32_t rows = cmd_icode.extent(1);
  int32_t row = 0;
  int32_t transfers_numbered = 0;
  bool ended_by_code = false;
  CommandNetwork network(storage_locations());
  forget_irrigation_sources();
  for (;;) {
    std::string_view line;
    if (cfg.try_peek_line(line) == ReadStatus::end_of_file) break;
    if (!line.empty() && line[0] == '*') {
      cfg.skip_lines(1);
      continue;
    }
    if (row >= rows)
      raise_input_error(cfg.name(), cfg.line_number() + 1, "",
                        "more command lines than the command table holds (" + as_text(rows) + ")");
    CommandLine c;
    read_command_line(cfg, c, transfers_numbered);
    ++row;
    store_command(row, in_storage_columns(c));
    if (c.icode <= command_code::end_of_list) {
      ended_by_code = true;
      break;
    }
    if (c.icode > command_code::highest) {
      report_input_warning(cfg.name(), c.line, as_text(c.icode),
                           "command code " + as_text(c.icode) + " is none of the commands 1 to " +
                               as_text(command_code::highest) +
                               ": the line is skipped, every day of the run");
      continue;
    }
    check_command_numbers(cfg, c);
    check_command_values(cfg, c);
    network.check_object(cfg, c);
    network.take_transfer_reservoirs(c);
    network.take_reads(cfg, c);
    network.take_write(cfg, c);
    perform_read_time_action(cfg, in_storage_columns(c), network);
  }
  if (ended_by_code) note_lines_after_the_list(cfg);
  network.check_transfer_reservoirs(cfg);
  check_irrigation_sources();
  network.warn_of_water_carried_nowhere(cfg);
  if (special_project_code == 2) apply_special_project_adjustments();
  cfg.close();
}

}  // namespace molv
