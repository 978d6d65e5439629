// The dimension pre-pass and its recount before calibration reruns.
//
// The walk reads every file only as far as the counts need, with the same
// line numbers and column layouts as the readers that later read the files
// for their content, so that every object those readers store has room.
#include "control/dimension_prepass.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/master_control_lines.hpp"
#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/value_range.hpp"
#include "control/master_control_file.hpp"
#include "control/plant_database.hpp"
#include "input/subbasin_file_ranges.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"
#include "state/storage_locations.hpp"

namespace molv {

namespace {

constexpr const char* master_file = "file.cio";
constexpr int32_t max_soil_depth_fields = 25;
constexpr int32_t operation_codes = 16;

// Room for the layer boundaries the soil reader inserts into a profile: the
// 10 mm surface layer, the rooting depth and the top and bottom of a septic
// biozone.
constexpr int32_t inserted_soil_boundaries = 4;

// Pesticide ids marked by the management and chemical files of the current
// count (index = pesticide id); copied into pest_db_used_flag at the end.
std::vector<uint8_t> pest_marks;

// File names the count itself needs; nothing else uses them.
struct InputSetNames {
  FixedText<13> config;
  FixedText<13> forecast;
  FixedText<13> plant_db;
  FixedText<13> till_db;
  FixedText<13> pest_db;
  FixedText<13> fert_db;
  FixedText<13> urban_db;
};

std::string as_text(int64_t v) { return std::to_string(v); }

// Marks pesticide `id` as used. An id beyond the pesticide database names
// no record: it is not marked, and the reading of the file that names it
// refuses it there, naming the database and the records it holds.
void mark_pesticide_used(const int32_t id) {
  if (id > max_pest_db) return;
  const auto needed = static_cast<std::size_t>(std::max(max_pest_db, 0)) + 1;
  if (pest_marks.size() < needed) pest_marks.resize(needed, 0);
  pest_marks[static_cast<std::size_t>(id)] = 1;
}

// Soil file: the layer count is the number of leading depths on line 8
// deeper than 0.001 mm.
void count_soil_layers(const FixedText<13>& soil_name, const TextInput& subbasin_file) {
  TextInput soil;
  if (!soil.open(soil_name.trimmed(), subbasin_file.here()))
    raise_input_error(subbasin_file.name(), subbasin_file.line_number(), "",
                      "no soil file named on the HRU line");
  static const Format depth_layout("(27X,25F12.2)");
  std::array<float, max_soil_depth_fields> depths{};
  std::span<float> depth_fields(depths);
  soil.skip_lines(7);
  soil.read_fixed(depth_layout, depth_fields);
  int32_t layers = 0;
  while (layers < max_soil_depth_fields && depths[static_cast<std::size_t>(layers)] > 0.001f)
    ++layers;
  max_soil_layers = std::max(max_soil_layers, layers);
  soil.close();
}

// Management file: the rotation length of line 29 and, per rotation year,
// the operation counts that size the schedule tables.
void count_management_operations(const FixedText<13>& mgt_name, const TextInput& subbasin_file) {
  TextInput mgt;
  if (!mgt.open(mgt_name.trimmed(), subbasin_file.here()))
    raise_input_error(subbasin_file.name(), subbasin_file.line_number(), "",
                      "no management file named on the HRU line");
  mgt.skip_lines(28);
  int32_t rotation_years = 0;
  mgt.read_list(rotation_years);
  max_rotation_years = std::max(max_rotation_years, rotation_years);
  mgt.skip_lines(1);

  // One counter per operation code; the planting counter starts at 1 (slot 1
  // of a year holds the crop growing when the year begins).
  std::array<int32_t, operation_codes + 1> n{};
  auto start_year = [&n] {
    n.fill(0);
    n[1] = 1;
  };
  start_year();
  static const Format operation_layout("(16X,I2,1X,I4)");
  int32_t years_closed = 0;
  while (years_closed < rotation_years) {
    int32_t code = 0;
    int32_t first_integer = 0;
    mgt.read_fixed(operation_layout, code, first_integer);
    if (code >= 1 && code <= operation_codes) {
      ++n[static_cast<std::size_t>(code)];
      // pesticide (4) and continuous pesticide (15) name their pesticide id
      if ((code == 4 || code == 15) && first_integer > 0) mark_pesticide_used(first_integer);
    } else if (code == 0) {
      const int32_t crops = std::max({n[1], n[5], n[8]});
      const int32_t ops =
          std::max({n[1], n[2], n[3], n[4], n[6], n[10], n[11], n[12], n[13], n[14], n[16]});
      max_crops_per_year = std::max(max_crops_per_year, crops);
      max_ops_per_kind_year = std::max(max_ops_per_kind_year, ops);
      max_kind7_ops_per_year = std::max({max_kind7_ops_per_year, n[7], n[15]});
      max_kind9_ops_per_year = std::max(max_kind9_ops_per_year, n[9]);
      start_year();
      ++years_closed;
    }
    // any other code is neither counted nor closes the year
  }
  mgt.close();
}

// Chemical file: after its 11 lines of layer values and titles, one
// pesticide id per line. The file may end anywhere; a line whose id cannot be
// converted marks nothing.
void mark_chemical_pesticides(const FixedText<13>& chem_name, const TextInput& subbasin_file) {
  TextInput chem;
  if (!chem.open(chem_name.trimmed(), subbasin_file.here()))
    return;  // no chemical file: nothing to mark
  if (chem.try_skip_lines(11) == ReadStatus::ok) {
    for (;;) {
      int32_t id = 0;
      const ReadStatus status = chem.try_read_list(id);
      if (status == ReadStatus::end_of_file) break;
      if (status == ReadStatus::ok && id > 0) mark_pesticide_used(id);
    }
  }
  chem.close();
}

// Soil and chemical files that many HRUs share are read once per pre-pass:
// what they add to the counts does not depend on the HRU.
std::unordered_set<std::string> soils_counted;
std::unordered_set<std::string> chemicals_marked;

void count_hru_entry(FixedText<13> mgt, FixedText<13> soil, FixedText<13> chem,
                     const TextInput& subbasin_file) {
  lowercase_and_left_adjust(mgt);
  lowercase_and_left_adjust(soil);
  lowercase_and_left_adjust(chem);
  if (soils_counted.insert(std::string(soil.trimmed())).second)
    count_soil_layers(soil, subbasin_file);
  count_management_operations(mgt, subbasin_file);
  if (chemicals_marked.insert(std::string(chem.trimmed())).second)
    mark_chemical_pesticides(chem, subbasin_file);
}

// A field of the dimension record (or a file count) that sizes arrays.
struct DimensionField {
  const char* name;
  int32_t* value;
};

constexpr std::size_t recounted_field_count = 31;

// Every field the recount sets that sizes arrays; max_septic_db and
// max_forecast_regions are not recounted.
const std::array<DimensionField, recounted_field_count>& recounted_fields() {
  static const std::array<DimensionField, recounted_field_count> fields{{
      {"max_hrus", &max_hrus},
      {"max_subbasins", &max_subbasins},
      {"max_reaches", &max_reaches},
      {"max_reservoirs", &max_reservoirs},
      {"max_hyd_storages", &max_hyd_storages},
      {"num_transfer_commands", &num_transfer_commands},
      {"max_save_commands", &max_save_commands},
      {"max_cmd16_autocal", &max_cmd16_autocal},
      {"max_hourly_records", &max_hourly_records},
      {"max_monthly_records", &max_monthly_records},
      {"max_yearly_records", &max_yearly_records},
      {"max_daily_records", &max_daily_records},
      {"max_constant_records", &max_constant_records},
      {"max_cmd13_records", &max_cmd13_records},
      {"max_soil_layers", &max_soil_layers},
      {"max_rotation_years", &max_rotation_years},
      {"max_ops_per_kind_year", &max_ops_per_kind_year},
      {"max_crops_per_year", &max_crops_per_year},
      {"max_kind7_ops_per_year", &max_kind7_ops_per_year},
      {"max_kind9_ops_per_year", &max_kind9_ops_per_year},
      {"max_plant_db", &max_plant_db},
      {"max_till_db", &max_till_db},
      {"max_pest_db", &max_pest_db},
      {"max_fert_db", &max_fert_db},
      {"max_urban_db", &max_urban_db},
      {"max_pest_used", &max_pest_used},
      {"max_years", &max_years},
      {"max_steps_per_day", &max_steps_per_day},
      {"max_gages", &max_gages},
      {"num_pcp_files", &num_pcp_files},
      {"num_tmp_files", &num_tmp_files},
  }};
  return fields;
}

// The extents the state was allocated with: the dimension record as it
// stood at the first recount (nothing changes it between the allocation and
// then).
struct AllocatedExtents {
  bool known = false;
  std::array<int32_t, recounted_field_count> value{};
};
AllocatedExtents allocated_extents;

void keep_allocated_extents() {
  const auto& fields = recounted_fields();
  for (std::size_t i = 0; i < fields.size(); ++i) allocated_extents.value[i] = *fields[i].value;
  allocated_extents.known = true;
}

// A recounted field above its allocated extent would lead the readers past
// the ends of the arrays: the run ends instead, naming the dimension.
void check_recount_fits_allocation() {
  const auto& fields = recounted_fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const int32_t now = *fields[i].value;
    const int32_t allocated = allocated_extents.value[i];
    if (now > allocated)
      raise_input_error(master_file, 0, as_text(now),
                        std::string("the input set now needs ") + fields[i].name + " = " +
                            as_text(now) + ", more than the " + as_text(allocated) +
                            " the model state was sized for at start-up");
  }
}

// A count of "file.cio", held to the range of its line before the tables
// are sized by it.
void check_master_value(const TextInput& cio, const int32_t& value) {
  for (const FieldRange& f : master_control_file_ranges())
    if (f.line == cio.line_number() && !f.range.text) check_range(master_file, f, value);
}

// "file.cio" by line number. At a rerun line 45 is skipped and nothing after
// line 53 is read.
void read_master_control_counts(const bool rerun, InputSetNames& names) {
  num_pcp_files = num_pcp_gages = pcp_gages_per_file = 0;
  num_tmp_files = num_tmp_gages = tmp_gages_per_file = 0;
  num_solar_gages = num_humidity_gages = num_wind_gages = 0;
  max_years = 0;
  max_steps_per_day = 0;
  run_title.blank();
  if (!rerun) septic_db_file_name.blank();

  static const Format title_line("(A80)");
  static const Format name_line("(A13)");

  TextInput cio;
  cio.open(master_file);
  cio.skip_lines(2);
  for (std::size_t part = 0; part < 3; ++part) {
    FixedText<80> words;
    cio.read_fixed(title_line, words);
    std::memcpy(run_title.data() + 80 * part, words.data(), 80);
  }
  cio.skip_lines(1);
  cio.read_fixed(name_line, names.config);  // line 7
  int32_t years = 0;
  cio.read_list(years);  // line 8
  check_master_value(cio, years);
  if (years > std::numeric_limits<int32_t>::max() - 2)
    raise_input_error(master_file, cio.line_number(), as_text(years),
                      "the number of simulated years must lie between 0 and 2147483645");
  cio.skip_lines(6);
  int32_t step_minutes = 0;
  cio.read_list(step_minutes);  // line 15
  cio.skip_lines(2);
  cio.read_list(num_pcp_files);  // line 18
  check_master_value(cio, num_pcp_files);
  cio.read_list(num_pcp_gages);
  cio.read_list(pcp_gages_per_file);
  cio.skip_lines(1);
  cio.read_list(num_tmp_files);  // line 22
  check_master_value(cio, num_tmp_files);
  cio.read_list(num_tmp_gages);
  cio.read_list(tmp_gages_per_file);
  cio.skip_lines(1);
  cio.read_list(num_solar_gages);  // line 26
  check_master_value(cio, num_solar_gages);
  cio.skip_lines(1);
  cio.read_list(num_humidity_gages);  // line 28
  check_master_value(cio, num_humidity_gages);
  cio.skip_lines(1);
  cio.read_list(num_wind_gages);  // line 30
  check_master_value(cio, num_wind_gages);
  cio.skip_lines(14);
  if (rerun)
    cio.skip_lines(1);
  else
    cio.read_fixed(name_line, names.forecast);  // line 45
  cio.skip_lines(3);
  cio.read_fixed(name_line, names.plant_db);  // lines 49 to 53
  cio.read_fixed(name_line, names.till_db);
  cio.read_fixed(name_line, names.pest_db);
  cio.read_fixed(name_line, names.fert_db);
  cio.read_fixed(name_line, names.urban_db);
  if (!rerun && cio.try_skip_lines(24) == ReadStatus::ok) {  // lines 54 to 77 may be missing
    if (cio.try_read_fixed(name_line, septic_db_file_name) == ReadStatus::ok) {
      int32_t flag = binary_output_flag;
      if (cio.try_read_list(flag) == ReadStatus::ok) binary_output_flag = flag;
    }
  }
  cio.close();

  max_years = years + 2;
  max_steps_per_day = step_minutes > 0 ? 1440 / step_minutes + 1 : 2;

  // Gauge totals as the master control file reader settles them: a total of
  // 0 or less is the file count times the gauges per file (10 when 0 or less).
  const int64_t pcp_per_file = pcp_gages_per_file > 0 ? pcp_gages_per_file : 10;
  const int64_t tmp_per_file = tmp_gages_per_file > 0 ? tmp_gages_per_file : 10;
  const int64_t pcp_total = num_pcp_gages > 0 ? num_pcp_gages : pcp_per_file * num_pcp_files;
  const int64_t tmp_total = num_tmp_gages > 0 ? num_tmp_gages : tmp_per_file * num_tmp_files;
  const int64_t gages = std::max<int64_t>(
      {pcp_total, tmp_total, num_solar_gages, num_humidity_gages, num_wind_gages, 1});
  if (gages > std::numeric_limits<int32_t>::max())
    raise_input_error(master_file, 20, as_text(gages), "too many weather gauges");
  max_gages = static_cast<int32_t>(gages);
}

// Largest record id of a database: each record is `record_lines` lines,
// its id read from the first line with `id_layout`; a record that the end of
// the file cuts short is not counted, and an id that cannot be converted
// counts as 0.
int32_t count_fixed_database(TextInput& db, const Format& id_layout, const int32_t record_lines) {
  int32_t largest = 0;
  for (;;) {
    int32_t id = 0;
    const ReadStatus status = db.try_read_fixed(id_layout, id);
    if (status == ReadStatus::end_of_file) break;
    if (status != ReadStatus::ok) id = 0;
    if (record_lines > 1 && db.try_skip_lines(record_lines - 1) != ReadStatus::ok) break;
    largest = std::max(largest, id);
  }
  return std::max(largest, 1);
}

// Plant database: five lines a record, read as the plant database reader
// reads them (three values, then three reads of ten values that may go on
// into following lines, then the fixed-column line), so that records whose
// values span lines are counted where the reader finds them. The tables are
// sized by the largest plant number, so a number above the range of its
// field is refused here, before they are.
int32_t count_plant_database(TextInput& db) {
  int32_t largest = 0;
  for (;;) {
    int32_t id = 0;
    std::string code;
    int32_t type = 0;
    // an id that cannot be converted keeps 0; values after it do not matter
    if (db.try_read_list(id, code, type) == ReadStatus::end_of_file) break;
    check_range(db.name(), plant_number_field(), id, 1, db.line_number());
    bool complete = true;
    for (int line = 0; line < 3 && complete; ++line) {
      std::array<float, 10> values{};
      std::span<float> ten(values);
      complete = db.try_read_list(ten) != ReadStatus::end_of_file;
    }
    std::string_view last_line;
    if (complete) complete = db.try_read_line(last_line) == ReadStatus::ok;
    if (!complete) break;
    largest = std::max(largest, id);
  }
  return std::max(largest, 1);
}

void count_databases(const bool rerun, const InputSetNames& names) {
  static const Format id_i3("(I3)");
  static const Format id_i4("(I4)");
  TextInput db;
  max_plant_db = db.open(names.plant_db.trimmed(), {master_file, cio_line::plant_db_file_name})
                     ? count_plant_database(db)
                     : 1;
  db.close();
  max_till_db = db.open(names.till_db.trimmed(), {master_file, cio_line::till_db_file_name})
                    ? count_fixed_database(db, id_i4, 1)
                    : 1;
  db.close();
  max_pest_db = db.open(names.pest_db.trimmed(), {master_file, cio_line::pest_db_file_name})
                    ? count_fixed_database(db, id_i3, 1)
                    : 1;
  db.close();
  max_fert_db = db.open(names.fert_db.trimmed(), {master_file, cio_line::fert_db_file_name})
                    ? count_fixed_database(db, id_i4, 1)
                    : 1;
  db.close();
  max_urban_db = db.open(names.urban_db.trimmed(), {master_file, cio_line::urban_db_file_name})
                     ? count_fixed_database(db, id_i3, 2)
                     : 1;
  db.close();
  if (rerun) return;
  max_septic_db = 0;
  if (db.open(septic_db_file_name.trimmed(), {master_file, cio_line::septic_db_file_name})) {
    db.skip_lines(4);  // the title lines are required
    max_septic_db = count_fixed_database(db, id_i3, 3);
    db.close();
  }
}

// Counts of the configuration walk that are not fields of the record.
struct CommandCounts {
  int32_t command_lines = 0;       // lines read as commands, the closing one included
  std::vector<int32_t> locations;  // the ic of every command line, as written
  int32_t subbasins = 0;
  int32_t routes = 0;
  int32_t reservoirs = 0;
  // per record code (6, 7, 8, 10, 11, 13): commands and largest record number
  std::array<int32_t, command_code::highest + 1> records{};
  std::array<int32_t, command_code::highest + 1> largest_record{};
};

void count_subbasin(const FixedText<13>& name, const TextInput& config) {
  if (name.is_blank())
    raise_input_error(config.name(), config.line_number(), "",
                      "no subbasin file named for the subbasin command");
  TextInput sub;
  sub.open(name.trimmed(), config.here());
  sub.skip_lines(52);
  int32_t hru_count = 0;
  sub.read_list(hru_count);  // line 53
  count_hru_file_dimensions(sub, hru_count);
  const int64_t total = static_cast<int64_t>(max_hrus) + hru_count;
  if (total > std::numeric_limits<int32_t>::max())
    raise_input_error(sub.name(), 53, as_text(hru_count), "too many HRUs in the watershed");
  max_hrus = static_cast<int32_t>(total);
  sub.close();
}

// The watershed configuration: one command a line, "*" in column 1 marks a
// comment where a command is expected; a command code of 0 or less (a blank
// line reads as 0), or the end of the file, ends the list, as in the
// configuration reader. Codes with a file-name or transfer line are followed
// by that line, whatever it holds.
CommandCounts walk_configuration(TextInput& config) {
  static const Format command_layout("(10X,3I6)");
  static const Format name_layout("(10X,A13)");
  CommandCounts c;
  int32_t icode = 1;
  while (icode > command_code::end_of_list) {
    std::string_view line;
    if (config.try_peek_line(line) == ReadStatus::end_of_file) break;
    if (!line.empty() && line[0] == '*') {
      config.skip_lines(1);
      continue;
    }
    int32_t ic = 0;
    int32_t inum1 = 0;
    icode = 0;
    config.read_fixed(command_layout, icode, ic, inum1);
    ++c.command_lines;
    c.locations.push_back(ic);
    switch (icode) {
      case command_code::subbasin: {
        ++c.subbasins;
        FixedText<13> sub_name;
        config.read_fixed(name_layout, sub_name);
        lowercase_and_left_adjust(sub_name);
        count_subbasin(sub_name, config);
        break;
      }
      case command_code::route:
        ++c.routes;
        config.skip_lines(1);
        break;
      case command_code::reservoir:
        ++c.reservoirs;
        config.skip_lines(1);
        break;
      case command_code::transfer:
        ++num_transfer_commands;
        config.skip_lines(1);
        break;
      case command_code::save:
      case command_code::save_concentrations:
        ++max_save_commands;
        config.skip_lines(1);
        break;
      case command_code::calibration_output:
        ++max_cmd16_autocal;
        config.skip_lines(1);
        break;
      case command_code::hourly_record:
      case command_code::monthly_record:
      case command_code::yearly_record:
      case command_code::daily_record:
      case command_code::constant_record:
      case command_code::external_inflow: {
        const auto k = static_cast<std::size_t>(icode);
        ++c.records[k];
        c.largest_record[k] = std::max(c.largest_record[k], inum1);
        config.skip_lines(1);
        break;
      }
      default:
        break;  // 0 and below end the list; 5, 12, 15 and above have no further line
    }
  }
  return c;
}

// Record tables are indexed by the record number of their commands: the
// larger of the command count and the largest number.
int32_t record_extent(const CommandCounts& c, const int32_t code) {
  const auto k = static_cast<std::size_t>(code);
  return std::max(c.records[k], c.largest_record[k]);
}

// Forecast file: a title line, the region count, then 12 lines per region
// with the region number on the second.
void count_forecast_regions(const FixedText<13>& name) {
  max_forecast_regions = 1;
  TextInput fc;
  if (!fc.open(name.trimmed(), {master_file, cio_line::forecast_file_name})) return;
  static const Format number_layout("(I6)");
  fc.skip_lines(1);
  int32_t regions = 0;
  fc.read_fixed(number_layout, regions);
  int32_t largest = 0;
  for (int32_t r = 1; r <= regions; ++r) {
    fc.skip_lines(1);
    int32_t region = 0;
    fc.read_fixed(number_layout, region);
    largest = std::max(largest, region);
    fc.skip_lines(10);
  }
  fc.close();
  max_forecast_regions = largest + 1;
}

void count_input_set(const bool rerun) {
  if (rerun && !allocated_extents.known) keep_allocated_extents();
  InputSetNames names;
  read_master_control_counts(rerun, names);

  lowercase_and_left_adjust(names.config);
  lowercase_and_left_adjust(names.forecast);
  lowercase_and_left_adjust(names.plant_db);
  lowercase_and_left_adjust(names.till_db);
  lowercase_and_left_adjust(names.pest_db);
  lowercase_and_left_adjust(names.fert_db);
  lowercase_and_left_adjust(names.urban_db);
  if (!rerun) lowercase_and_left_adjust(septic_db_file_name);

  TextInput config;
  if (!config.open(names.config.trimmed(), {master_file, cio_line::config_file_name}))
    raise_input_error(master_file, 7, "", "no watershed configuration file named");

  max_subbasins = max_reaches = max_hyd_storages = 1;
  max_hrus = max_reservoirs = num_transfer_commands = 0;
  max_hourly_records = max_monthly_records = max_yearly_records = 0;
  max_daily_records = max_constant_records = max_cmd13_records = 0;
  max_save_commands = max_cmd16_autocal = 0;
  max_soil_layers = max_rotation_years = max_crops_per_year = 0;
  max_ops_per_kind_year = max_kind7_ops_per_year = max_kind9_ops_per_year = 0;
  max_pest_used = 0;

  count_databases(rerun, names);

  create_pest_db_used_flag();  // created here at start-up; cleared at a rerun
  pest_marks.assign(static_cast<std::size_t>(max_pest_db) + 1, 0);
  soils_counted.clear();
  chemicals_marked.clear();

  CommandCounts c = walk_configuration(config);
  config.close();
  number_storage_locations(std::move(c.locations));

  max_subbasins = c.subbasins + 1;
  max_reaches = c.routes + 1;
  max_reservoirs = std::max(c.reservoirs, 1);
  max_hourly_records = std::max(record_extent(c, command_code::hourly_record), 1);
  max_monthly_records = std::max(record_extent(c, command_code::monthly_record), 1);
  max_yearly_records = std::max(record_extent(c, command_code::yearly_record), 1);
  max_daily_records = std::max(record_extent(c, command_code::daily_record), 1);
  max_constant_records = std::max(record_extent(c, command_code::constant_record), 1);
  max_cmd13_records = record_extent(c, command_code::external_inflow);
  // Storage locations: one for each number the command lines give (numbered
  // compactly: a number of 999999 asks no more room than 19), one for each
  // transfer, save and calibration-output command, and one to spare; the
  // command table has as many rows, so it must hold every command line as
  // well.
  max_hyd_storages = std::max(numbered_storage_locations(), 1) + num_transfer_commands +
                     max_save_commands + max_cmd16_autocal + 1;
  max_hyd_storages = std::max(max_hyd_storages, c.command_lines);
  max_hrus = std::max(max_hrus, 1);
  max_soil_layers += inserted_soil_boundaries;
  max_crops_per_year = std::max(max_crops_per_year + 1, 2);
  max_ops_per_kind_year += 1;
  max_kind7_ops_per_year += 1;
  max_kind9_ops_per_year += 1;
  max_rotation_years += 1;

  int32_t used = 0;
  for (std::size_t id = 1; id < pest_marks.size(); ++id) {
    if (pest_marks[id] == 0) continue;
    ++used;
    if (static_cast<int64_t>(id) <= pest_db_used_flag.extent(1))
      pest_db_used_flag(static_cast<int32_t>(id)) = 1;
  }
  max_pest_used = used + 1;

  if (rerun)
    check_recount_fits_allocation();
  else
    count_forecast_regions(names.forecast);
}

}  // namespace

void count_hru_file_dimensions(TextInput& subbasin_file, const int32_t& hru_count) {
  check_range(subbasin_file.name(), subbasin_hru_count_field(), hru_count);
  static const Format entry_layout("(4A13)");
  subbasin_file.skip_lines(1);  // line 54
  // Three special HRU lines (56, 58, 60), each after a title line; one whose
  // HRU file name is blank holds no HRU.
  int32_t special_present = 0;
  for (int k = 0; k < 3; ++k) {
    subbasin_file.skip_lines(1);
    FixedText<13> hru, mgt, soil, chem;
    subbasin_file.read_fixed(entry_layout, hru, mgt, soil, chem);
    if (hru.is_blank()) continue;
    count_hru_entry(mgt, soil, chem, subbasin_file);
    ++special_present;
  }
  // The HRU count includes the special HRUs: a smaller count would number
  // them past the subbasin's share of the HRU tables.
  if (hru_count < special_present)
    raise_input_error(subbasin_file.name(), 53, as_text(hru_count),
                      "the number of HRUs is smaller than the " + as_text(special_present) +
                          " special HRUs given");
  subbasin_file.skip_lines(1);  // line 61
  // The count names as many HRUs as the file lists: a count short of the
  // lines leaves the area of the HRUs beyond it without a land phase, one
  // beyond them reads HRUs that are not there.
  const auto lines_listed = [&](int32_t regular) {
    return as_text(special_present + regular) + " (" + as_text(special_present) + " special and " +
           as_text(regular) + " regular HRU lines from line 62)";
  };
  std::string_view next;
  for (int32_t h = special_present; h < hru_count; ++h) {
    if (subbasin_file.try_peek_line(next) != ReadStatus::ok)
      raise_input_error(
          subbasin_file.name(), subbasin_hru_count_field().line, as_text(hru_count),
          "the number of HRUs is more than the file lists, " + lines_listed(h - special_present));
    FixedText<13> hru, mgt, soil, chem;
    subbasin_file.read_fixed(entry_layout, hru, mgt, soil, chem);
    count_hru_entry(mgt, soil, chem, subbasin_file);
  }
  // A line after the count holds an HRU line the count leaves out when its
  // first name (columns 1-13, the HRU general file) names a file of the
  // folder; any other line (a comment, a final Ctrl-Z, blanks) is not read.
  while (subbasin_file.try_peek_line(next) == ReadStatus::ok) {
    FixedText<13> first_name(next.substr(0, std::min<std::size_t>(next.size(), 13)));
    lowercase_and_left_adjust(first_name);
    if (input_file_exists(first_name.trimmed()))
      raise_input_error(subbasin_file.name(), subbasin_hru_count_field().line, as_text(hru_count),
                        "the number of HRUs is less than the file lists: line " +
                            as_text(subbasin_file.line_number() + 1) +
                            " holds an HRU line beyond the count");
    subbasin_file.skip_lines(1);
  }
}

void remember_allocated_dimensions() { keep_allocated_extents(); }

void count_dimensions_prepass() { count_input_set(false); }

void recount_dimensions() { count_input_set(true); }

}  // namespace molv
