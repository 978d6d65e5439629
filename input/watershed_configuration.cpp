#include "input/watershed_configuration.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/shared/file_units.hpp"
#include "control/shared/numeric.hpp"
#include "control/shared/random_draws.hpp"
#include "input/command_files.hpp"
#include "input/input_warning.hpp"
#include "input/management_file.hpp"
#include "input/reach_files.hpp"
#include "input/record_files.hpp"
#include "input/reservoir_files.hpp"
#include "input/subbasin_file.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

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

// Raises an input error when `value` lies outside 1 to `last`.
void check_number(const TextInput& cfg, const CommandLine& c, const int32_t& value,
                  const int32_t& last, const char* what) {
  if (value >= 1 && value <= last) return;
  raise_input_error(cfg.name(), c.line, as_text(value),
                    std::string(what) + " outside 1 to " + as_text(last) + " (command code " +
                        as_text(c.icode) + ")");
}

int32_t storage_locations() { return hyd_drainage_area_km2.extent(1); }
int32_t reach_numbers() { return ch_cover_factor.extent(1); }
int32_t reservoir_numbers() { return res_volume_m3.extent(1); }

// The numbers of a command that its read-time action or its daily routine
// use as indexes, each against its table.
void check_command_numbers(const TextInput& cfg, const CommandLine& c) {
  const int32_t locations = storage_locations();
  switch (c.icode) {
    case command_code::subbasin:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, sub_gis_code.extent(1), "subbasin number");
      break;
    case command_code::route:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, reach_numbers(), "reach number");
      check_number(cfg, c, c.inum2, locations, "inflow storage location");
      break;
    case command_code::reservoir:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, reservoir_numbers(), "reservoir number");
      check_number(cfg, c, c.inum2, locations, "inflow storage location");
      break;
    case command_code::transfer:
      // ic: kind of the source (2 reservoir, otherwise reach); inum2: kind
      // of the destination (1 reach, 2 reservoir, otherwise none).
      check_number(cfg, c, c.transfer_no, cmd_transfer_month_begin.extent(1), "transfer number");
      if (c.ic == 2)
        check_number(cfg, c, c.inum1, reservoir_numbers(), "source reservoir number");
      else
        check_number(cfg, c, c.inum1, reach_numbers(), "source reach number");
      if (c.inum2 == 1) check_number(cfg, c, c.inum3, reach_numbers(), "destination reach number");
      if (c.inum2 == 2)
        check_number(cfg, c, c.inum3, reservoir_numbers(), "destination reservoir number");
      break;
    case command_code::add:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, locations, "first added storage location");
      check_number(cfg, c, c.inum2, locations, "second added storage location");
      break;
    case command_code::hourly_record:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, rec_hourly_first_call.extent(1), "hourly record number");
      break;
    case command_code::monthly_record:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, rec_mon_flow_m3.extent(1), "monthly record number");
      break;
    case command_code::yearly_record:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, rec_yr_flow_m3.extent(1), "annual record number");
      break;
    case command_code::save:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, max_save_files, "save file number");
      break;
    case command_code::daily_record:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, rec_daily_first_call.extent(1), "daily record number");
      break;
    case command_code::constant_record:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, rec_cnst_flow_m3.extent(1), "constant record number");
      break;
    case command_code::structure:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, locations, "input storage location");
      break;
    case command_code::external_inflow:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, rec_ext_day.extent(1), "external inflow record number");
      break;
    case command_code::save_concentrations:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, max_concentration_files, "concentration file number");
      break;
    case command_code::calibration_output:
      check_number(cfg, c, c.ic, locations, "storage location ic");
      check_number(cfg, c, c.inum1, max_calibration_output_files, "calibration output number");
      break;
    default:
      break;  // 15 and codes without an action use no number
  }
}

// The storage locations that the commands read so far write. A command
// that reads a location no command above it writes would read the values
// the location kept from the day before (zeros on the first day): an add
// reading the outflow of a route command further down adds yesterday's flow
// back every day, and the flow grows without bound. Such a list is refused.
class WrittenLocations {
 public:
  explicit WrittenLocations(const int32_t& locations)
      : written_(static_cast<std::size_t>(locations) + 1, false) {}

  // Raises an input error naming the line and the location unless a
  // command above wrote it (the numbers are checked against the table
  // before).
  void require(const TextInput& cfg, const int32_t& line, const int32_t& location,
               const int32_t& code, const char* what) const {
    if (written_[static_cast<std::size_t>(location)]) return;
    raise_input_error(cfg.name(), line, as_text(location),
                      std::string(what) + " (command code " + as_text(code) +
                          ") is written by no command above it: the command would read the "
                          "values the location kept from the day before");
  }

  // The locations a command reads, before it writes its own.
  void check_reads(const TextInput& cfg, const CommandLine& c) const {
    switch (c.icode) {
      case command_code::route:
      case command_code::reservoir:
        require(cfg, c.line, c.inum2, c.icode, "the inflow storage location");
        break;
      case command_code::add:
        require(cfg, c.line, c.inum1, c.icode, "the first added storage location");
        require(cfg, c.line, c.inum2, c.icode, "the second added storage location");
        break;
      case command_code::structure:
        require(cfg, c.line, c.inum1, c.icode, "the input storage location");
        break;
      case command_code::save:
      case command_code::save_concentrations:
      case command_code::calibration_output:
        require(cfg, c.line, c.ic, c.icode, "the storage location written out");
        break;
      default:
        break;
    }
  }

  // The location a command writes every day, if any.
  void note_write(const CommandLine& c) {
    switch (c.icode) {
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
        written_[static_cast<std::size_t>(c.ic)] = true;
        break;
      default:
        break;  // transfer, save and output commands write no location of their own
    }
  }

 private:
  std::vector<bool> written_;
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
void open_day_by_day_record(TextInput& cfg, TextInput& file, const int32_t& title_lines,
                            const char* what) {
  const NameLine n = read_name_line(cfg);
  require_first_name(cfg, n, what);
  file.open(n.first.trimmed(), cfg.here());
  file.skip_lines(title_lines);
}

void read_transfer_line(TextInput& cfg, const CommandLine& c, const WrittenLocations& written) {
  static const Format transfer_layout("(10X,3I4)");
  note_comment_as_following_line(cfg, "transfer line");
  int32_t month_begin = 0;
  int32_t month_end = 0;
  int32_t source_location = 0;
  cfg.read_fixed(transfer_layout, month_begin, month_end, source_location);
  for (const int32_t month : {month_begin, month_end})
    if (month < 0 || month > 12)
      raise_input_error(cfg.name(), cfg.line_number(), as_text(month),
                        "transfer month outside 0 to 12");
  // A reach source gives what its storage cannot from the outflow held in
  // this location.
  if (c.ic != 2 && (source_location < 1 || source_location > storage_locations()))
    raise_input_error(cfg.name(), cfg.line_number(), as_text(source_location),
                      "storage location of the source reach's outflow outside 1 to " +
                          as_text(storage_locations()));
  // The transfer takes what the reach storage cannot give from the day's
  // outflow, which the route command above must have written.
  if (c.ic != 2)
    written.require(cfg, cfg.line_number(), source_location, c.icode,
                    "the storage location of the source reach's outflow");
  cmd_transfer_month_begin(c.transfer_no) = month_begin;
  cmd_transfer_month_end(c.transfer_no) = month_end;
  cmd_transfer_src_hyd(c.transfer_no) = source_location;
}

void read_subbasin(TextInput& cfg, const CommandLine& c) {
  ++num_subbasins;
  sub_gis_code(c.inum1) = c.subed;
  const NameLine n = read_name_line(cfg);
  require_first_name(cfg, n, "subbasin file");
  cur_index = c.inum1;
  hyd_subed(c.ic) = c.subed;
  subbasin_file.open(n.first.trimmed(), cfg.here());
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
  read_reach_routing_file();
  read_stream_water_quality_file();
}

void read_reservoir(TextInput& cfg, const CommandLine& c) {
  ++num_reservoir_cmds;
  const NameLine n = read_name_line(cfg);
  require_first_name(cfg, n, "reservoir file");
  cur_index = c.inum1;
  reservoir_file.open(n.first.trimmed(), cfg.here());
  read_reservoir_file();
  if (!n.second.is_blank()) {
    lake_water_quality_file.open(n.second.trimmed(), cfg.here());
    read_lake_water_quality_file();
  }
  apply_reservoir_quality_defaults();
}

void read_tabled_record(TextInput& cfg, const CommandLine& c) {
  const NameLine n = read_name_line(cfg);
  if (c.icode == command_code::monthly_record)
    hyd_recmonps(c.ic) = record_base_name(n.first_as_written);
  if (c.icode == command_code::constant_record)
    hyd_reccnstps(c.ic) = record_base_name(n.first_as_written);
  require_first_name(cfg, n, "record file");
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

void perform_read_time_action(TextInput& cfg, const CommandLine& c,
                              const WrittenLocations& written) {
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
      read_transfer_line(cfg, c, written);
      break;
    case command_code::hourly_record:
      open_day_by_day_record(cfg, hourly_record_file(c.inum1), record_title_lines,
                             "hourly record file");
      break;
    case command_code::daily_record:
      open_day_by_day_record(cfg, daily_record_file(c.inum1), record_title_lines,
                             "daily record file");
      break;
    case command_code::external_inflow:
      open_day_by_day_record(cfg, external_inflow_file(c.inum1), inflow_title_lines,
                             "external inflow file");
      break;
    case command_code::monthly_record:
    case command_code::yearly_record:
    case command_code::constant_record:
      read_tabled_record(cfg, c);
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

// Reads the command line at the file's position into `c`.
void read_command_line(TextInput& cfg, CommandLine& c, int32_t& transfers_numbered) {
  static const Format normal_layout("(10X,5I6,F6.1,I9,I3)");
  static const Format special_layout("(10X,4I6,I5,F8.0,I8)");
  if (special_project_code == 2) {
    cfg.read_fixed(special_layout, c.icode, c.ic, c.inum1, c.inum2, c.inum3, c.real_arg, c.subed);
    // This layout has no transfer number: transfer commands take the rows
    // of the transfer table in their order.
    if (c.icode == command_code::transfer) c.transfer_no = ++transfers_numbered;
  } else {
    cfg.read_fixed(normal_layout, c.icode, c.ic, c.inum1, c.inum2, c.inum3, c.real_arg, c.subed,
                   c.transfer_no);
  }
  c.line = cfg.line_number();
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

void read_watershed_configuration() {
  TextInput& cfg = config_file;
  const int32_t rows = cmd_icode.extent(1);
  int32_t row = 0;
  int32_t transfers_numbered = 0;
  bool ended_by_code = false;
  WrittenLocations written(storage_locations());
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
    store_command(row, c);
    if (c.icode <= command_code::end_of_list) {
      ended_by_code = true;
      break;
    }
    check_command_numbers(cfg, c);
    written.check_reads(cfg, c);
    perform_read_time_action(cfg, c, written);
    written.note_write(c);
  }
  if (ended_by_code) note_lines_after_the_list(cfg);
  check_irrigation_sources();
  if (special_project_code == 2) apply_special_project_adjustments();
  cfg.close();
}

}  // namespace molv
