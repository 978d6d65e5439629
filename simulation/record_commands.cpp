#include "simulation/record_commands.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <span>

#include "common/text_io.hpp"
#include "common/units.hpp"
#include "common/value_range.hpp"
#include "input/command_files.hpp"
#include "input/record_files.hpp"
#include "simulation/command_line_checks.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// The 18 loads of a point-source record, in file order: water, sediment,
// organic N, organic P, nitrate, ammonia, nitrite, mineral P, CBOD,
// dissolved oxygen, chlorophyll-a, soluble and sorbed pesticide, the two
// bacteria groups and the three conservative metals.
constexpr int32_t num_record_loads = 18;
using RecordLoads = std::array<float, num_record_loads>;

// Storage slot of each load column.
constexpr const std::array<int32_t, num_record_loads>& load_slot = record_column_slot;

// Slots that receive 1/24 of the day in each hour under hourly routing: the
// same slots as the columns (the silt class stays with the day).
constexpr const std::array<int32_t, num_record_loads>& hourly_share_slots = record_column_slot;

// Slots of an external daily inflow record: water, sediment, organic N and
// P, nitrate and mineral P.
constexpr int32_t first_inflow_slot = hyd_slot::water_m3;
constexpr int32_t last_inflow_slot = hyd_slot::min_p_kg;

void clear_storage_location(int32_t ic) {
  for (int32_t k = 1; k <= num_hyd_vars; ++k) hyd_storage(k, ic) = 0.0f;
  for (int32_t h = 1; h <= units::hours_in_day; ++h)
    for (int32_t k = 1; k <= num_hyd_vars; ++k) hyd_storage_hourly(k, ic, h) = 0.0f;
}

// The daily loads go into the storage slots, the sediment also into the silt
// class.
void store_daily_loads(int32_t ic, const RecordLoads& loads) {
  for (int32_t c = 0; c < num_record_loads; ++c) hyd_storage(load_slot[c], ic) = loads[c];
  hyd_storage(hyd_slot::silt_t, ic) = loads[1];
}

// Under hourly routing each hour carries one twenty-fourth of the day's
// loads (the silt class stays with the daily value only).
void spread_day_over_hours(int32_t ic) {
  if (!uses_hourly_routing()) return;
  for (int32_t h = 1; h <= units::hours_in_day; ++h)
    for (int32_t k : hourly_share_slots)
      hyd_storage_hourly(k, ic, h) = hyd_storage(k, ic) / units::hours_per_day;
}

TextInput& open_record_file(TextInput& in, const char* kind, int32_t n) {
  if (!in.is_open()) {
    raise_command_line_error(std::to_string(n),
                             std::string("no ") + kind + " is open for this record number");
  }
  return in;
}

[[noreturn]] void raise_file_ends_before(const TextInput& in, int32_t day, int32_t year,
                                         std::string_view what) {
  raise_input_error(in.name(), in.line_number(), day_of_year_text(day, year),
                    std::string("the file ends before ") + std::string(what));
}

// A line of a daily or hourly record file stands for the first simulated
// day when it carries that date, or when it is dated day 0 of year 0 (day +
// year of 0 or less): a file written without dates starts on the first day.
bool is_first_day_line(int32_t day, int32_t year) {
  return (day == year_start_day && year == cur_year) || day + year <= 0;
}

// (year, day) of a record against today's date: negative before, 0 today,
// positive after.
int32_t compare_with_today(int32_t day, int32_t year) {
  if (year != cur_year) return year < cur_year ? -1 : 1;
  if (day != cur_index) return day < cur_index ? -1 : 1;
  return 0;
}

// The external daily inflow file has no further record (it ended after the
// record loaded last); day 0 is never simulated, so nothing matches it.
void mark_no_further_inflow(int32_t n) {
  rec_ext_day(n) = 0;
  rec_ext_year(n) = 0;
}
bool has_pending_inflow(int32_t n) { return rec_ext_day(n) != 0; }

// The last day of the run: the end day of the last year ("file.cio"), or
// that year's last day when none is given.
int32_t last_simulated_year() { return cur_year - cur_sim_year + num_sim_years; }
int32_t last_simulated_day() {
  if (last_year_end_day >= 1) return last_year_end_day;
  const int32_t y = last_simulated_year();
  return y % 4 == 0 ? 366 : 365;
}
bool is_last_simulated_day() {
  return cur_sim_year == num_sim_years && cur_index == last_simulated_day();
}

// The fields of a line of a daily record file (day, year, 18 loads), an
// hourly record file (day, year, hour, 18 loads) and an external daily
// inflow file (day, year, 6 loads), as a value that cannot be converted is
// named; the ranges of the date values say what the commands make of them.
struct RecordLineFields {
  std::array<FieldRange, 21> fields{};
  std::size_t count = 0;
};

constexpr ValueRange record_day{
    -FLT_MAX, FLT_MAX,
    "any whole number on a line before the first simulated day (passed over); from the line of "
    "that day on, one line a day (24 a day in an hourly file) dated with the day it stands for, "
    "or with a day and a year that sum to 0 or less (a line for any day)",
    true};
constexpr ValueRange record_year{
    -FLT_MAX, FLT_MAX, "the year of the day the line stands for, as the day of year says", true};
constexpr ValueRange inflow_day{
    -FLT_MAX, FLT_MAX,
    "any whole number on a line before the record of the first simulated day (passed over); "
    "from it on, a day from 1 to 366, the records in the order of their dates, none dated on a "
    "day the run does not simulate (day 366 of a year of 365 days)",
    true};
constexpr ValueRange inflow_year{-FLT_MAX, FLT_MAX, "the year of the record's day", true};

RecordLineFields make_record_line_fields(int32_t kind) {
  RecordLineFields t;
  const bool inflow = kind == command_code::external_inflow;
  t.fields[0] =
      free_form_field(0, "the day of year of the line", inflow ? inflow_day : record_day, 1);
  t.fields[1] = free_form_field(0, "the year of the line", inflow ? inflow_year : record_year, 2);
  int32_t n = 2;
  if (kind == command_code::hourly_record)
    t.fields[static_cast<std::size_t>(n++)] =
        free_form_field(0, "the hour of the line (not used)", value_range::any_whole, 3);
  const std::span<const FieldRange> loads = record_load_ranges();
  // An inflow line holds water, sediment, organic N and P, nitrate and
  // mineral P (the eighth load of a record line).
  constexpr std::size_t inflow_columns[] = {0, 1, 2, 3, 4, 7};
  const std::size_t count = inflow ? 6 : loads.size();
  const int32_t first = n + 1;
  for (std::size_t k = 0; k < count && n < static_cast<int32_t>(t.fields.size()); ++k, ++n) {
    t.fields[static_cast<std::size_t>(n)] = loads[inflow ? inflow_columns[k] : k];
    t.fields[static_cast<std::size_t>(n)].position = first + static_cast<int32_t>(k);
  }
  t.count = static_cast<std::size_t>(n);
  return t;
}

std::span<const FieldRange> record_line_fields(int32_t code) {
  static const RecordLineFields daily = make_record_line_fields(command_code::daily_record);
  static const RecordLineFields hourly = make_record_line_fields(command_code::hourly_record);
  static const RecordLineFields inflow = make_record_line_fields(command_code::external_inflow);
  const RecordLineFields& t = code == command_code::hourly_record     ? hourly
                              : code == command_code::external_inflow ? inflow
                                                                      : daily;
  return std::span<const FieldRange>(t.fields.data(), t.count);
}

// Reads one dated line of an external daily inflow file into the pending
// record of number n.
// Its loads, after the day and the year, are those of the record-file column
// order water, sediment, organic N, organic P, nitrate N and (eighth)
// mineral P; each is held to its range.
ReadStatus read_inflow_line(TextInput& in, int32_t n) {
  in.describe_fields(record_line_fields(command_code::external_inflow));
  std::array<ValuePlace, 8> places{};  // the day, the year and the six loads
  in.record_value_places(places);
  const ReadStatus status = in.try_read_list(
      rec_ext_day(n), rec_ext_year(n), rec_ext_flow_m3(n), rec_ext_sed_t(n), rec_ext_orgn_kg(n),
      rec_ext_orgp_kg(n), rec_ext_no3_kg(n), rec_ext_minp_kg(n));
  if (status != ReadStatus::ok) return status;
  constexpr std::size_t first_load = 2;  // after the day and the year
  constexpr std::size_t mineral_p_column = 7;
  const std::span<const FieldRange> ranges = record_load_ranges();
  const float loads[] = {rec_ext_flow_m3(n), rec_ext_sed_t(n),  rec_ext_orgn_kg(n),
                         rec_ext_orgp_kg(n), rec_ext_no3_kg(n), rec_ext_minp_kg(n)};
  check_record_loads(in, std::span<const float>(loads, 5),
                     std::span<const ValuePlace>(places.data() + first_load, 5));
  FieldRange mineral_p = ranges[mineral_p_column];
  const ValuePlace at = places[first_load + 5];
  mineral_p.position = std::max(at.place, 1);
  check_range(in.name(), mineral_p, loads[5], 1, at.line > 0 ? at.line : in.line_number());
  return status;
}

// A dated line of a daily or hourly record file after the first day must
// carry the day it stands for; a line dated day 0 of year 0 stands for
// whatever day it falls on (a file written without dates).
void check_record_line_date(const TextInput& in, int32_t day, int32_t year) {
  if (day + year <= 0 || (day == cur_index && year == cur_year)) return;
  raise_input_error(in.name(), in.line_number(), day_of_year_text(day, year),
                    "the line stands for " + day_of_year_text(cur_index, cur_year) +
                        " (one line a day from the first simulated day): a line is missing "
                        "or one too many before it, or its date is wrong");
}

// The day's line of a daily record file into `loads`. On the first call
// (first_call not 0, then set to 0) the lines before the first simulated
// day are passed over; later lines are taken in sequence, their dates
// examined only when check_dates is true.
void read_daily_record_line(TextInput& in, int32_t& first_call, bool check_dates,
                            RecordLoads& loads) {
  int32_t day = 0;
  int32_t year = 0;
  in.describe_fields(record_line_fields(command_code::daily_record));
  const std::span<float> load_span(loads.data(), loads.size());
  // The places of the day, the year and the loads, as read.
  std::array<ValuePlace, 2 + num_record_loads> places{};
  if (first_call != 0) {
    first_call = 0;
    // Lines before the first simulated day are passed over.
    for (;;) {
      in.record_value_places(places);
      const ReadStatus status = in.try_read_list(day, year, load_span);
      if (status == ReadStatus::end_of_file)
        raise_file_ends_before(in, year_start_day, cur_year,
                               "the record of the first simulated day");
      in.require(status);
      if (is_first_day_line(day, year)) break;
    }
  } else {
    in.record_value_places(places);
    const ReadStatus status = in.try_read_list(day, year, load_span);
    if (status == ReadStatus::end_of_file)
      raise_file_ends_before(in, cur_index, cur_year, "the record of this day");
    in.require(status);
    if (check_dates) check_record_line_date(in, day, year);
  }
  constexpr std::size_t first_daily_load = 2;  // after the day and the year
  check_record_loads(in, load_span,
                     std::span<const ValuePlace>(places.data() + first_daily_load,
                                                 places.size() - first_daily_load));
}

// Line h (1 to 24) of the day of an hourly record file into `loads`,
// positioned on the first call as read_daily_record_line is.
void read_hourly_record_line(TextInput& in, int32_t& first_call, int32_t h, bool check_dates,
                             RecordLoads& loads) {
  int32_t day = 0;
  int32_t year = 0;
  int32_t hour = 0;  // read, never examined
  in.describe_fields(record_line_fields(command_code::hourly_record));
  const std::span<float> load_span(loads.data(), loads.size());
  // The places of the day, the year, the hour and the loads, as read.
  std::array<ValuePlace, 3 + num_record_loads> places{};
  if (first_call != 0) {
    first_call = 0;
    for (;;) {
      in.record_value_places(places);
      const ReadStatus status = in.try_read_list(day, year, hour, load_span);
      if (status == ReadStatus::end_of_file)
        raise_file_ends_before(in, year_start_day, cur_year,
                               "the records of the first simulated day");
      in.require(status);
      if (is_first_day_line(day, year)) break;
    }
  } else {
    in.record_value_places(places);
    const ReadStatus status = in.try_read_list(day, year, hour, load_span);
    if (status == ReadStatus::end_of_file)
      raise_file_ends_before(in, cur_index, cur_year,
                             "hour " + std::to_string(h) + " of this day is read");
    in.require(status);
    if (check_dates) check_record_line_date(in, day, year);
  }
  constexpr std::size_t first_hourly_load = 3;  // after the day, the year and the hour
  check_record_loads(in, load_span,
                     std::span<const ValuePlace>(places.data() + first_hourly_load,
                                                 places.size() - first_hourly_load));
}

// The six loads of an external daily inflow record.
using InflowLoads = std::array<float, 6>;

// The pending record of external daily inflow file n, when it is dated on
// the day being simulated: its loads into `loads` (true), and the next
// record read ahead at once. The first call positions the file at the
// record of the first simulated day.
bool take_external_inflow_of_day(TextInput& in, int32_t n, InflowLoads& loads) {
  if (rec_ext_first_call(n) == 1) {
    // The series must hold a record of the first simulated day.
    for (;;) {
      const ReadStatus status = read_inflow_line(in, n);
      if (status == ReadStatus::end_of_file)
        raise_file_ends_before(in, year_start_day, cur_year,
                               "the record of the first simulated day");
      in.require(status);
      if (rec_ext_day(n) == year_start_day && rec_ext_year(n) == cur_year) break;
    }
    rec_ext_first_call(n) = 0;
  }

  if (!has_pending_inflow(n)) return false;
  const int32_t when = compare_with_today(rec_ext_day(n), rec_ext_year(n));
  if (when < 0) {
    // A day that the run never simulates (such as day 366 of a year that is
    // not a leap year) would hold back every record after it.
    raise_input_error(in.name(), in.line_number(),
                      day_of_year_text(rec_ext_day(n), rec_ext_year(n)),
                      "the record is dated on a day that is not simulated");
  }
  if (when > 0) return false;
  loads = {rec_ext_flow_m3(n), rec_ext_sed_t(n),  rec_ext_orgn_kg(n),
           rec_ext_orgp_kg(n), rec_ext_no3_kg(n), rec_ext_minp_kg(n)};

  // Look one record ahead. A file may end here only when the record
  // just used is dated on the last simulated day: a series that stops
  // earlier would leave the days after it without inflow.
  const int32_t used_day = rec_ext_day(n);
  const int32_t used_year = rec_ext_year(n);
  const ReadStatus status = read_inflow_line(in, n);
  if (status == ReadStatus::end_of_file) {
    if (!is_last_simulated_day()) {
      raise_input_error(in.name(), in.line_number() + 1, day_of_year_text(used_day, used_year),
                        "the file ends after the record of this day; the run goes on to "
                        "day " +
                            std::to_string(last_simulated_day()) + " of " +
                            std::to_string(last_simulated_year()));
    }
    mark_no_further_inflow(n);
  } else {
    in.require(status);
    const std::string date = day_of_year_text(rec_ext_day(n), rec_ext_year(n));
    if (rec_ext_day(n) < 1 || rec_ext_day(n) > 366)
      raise_input_error(in.name(), in.line_number(), date, "no such day of the year");
    if (compare_with_today(rec_ext_day(n), rec_ext_year(n)) <= 0) {
      raise_input_error(in.name(), in.line_number(), date,
                        "the record is dated on or before the day already simulated "
                        "(records out of order)");
    }
  }
  return true;
}

}  // namespace

void read_daily_record() {
  const int32_t ic = checked_storage_location(cur_cmd_ic, "daily record command");
  const int32_t n =
      checked_record_number(cur_cmd_inum1, rec_daily_first_call.extent(1), "daily record command");
  TextInput& in = open_record_file(daily_record_file(n), "daily record file", n);
  clear_storage_location(ic);
  RecordLoads loads{};
  read_daily_record_line(in, rec_daily_first_call(n), false, loads);
  store_daily_loads(ic, loads);
  spread_day_over_hours(ic);
}

void read_hourly_record() {
  const int32_t ic = checked_storage_location(cur_cmd_ic, "hourly record command");
  const int32_t n = checked_record_number(cur_cmd_inum1, rec_hourly_first_call.extent(1),
                                          "hourly record command");
  TextInput& in = open_record_file(hourly_record_file(n), "hourly record file", n);
  clear_storage_location(ic);

  RecordLoads loads{};
  for (int32_t h = 1; h <= units::hours_in_day; ++h) {
    read_hourly_record_line(in, rec_hourly_first_call(n), h, false, loads);
    // The hour's loads, and the day's loads as the sums of its hours.
    for (int32_t c = 0; c < num_record_loads; ++c) {
      hyd_storage_hourly(load_slot[c], ic, h) = loads[c];
      hyd_storage(load_slot[c], ic) += loads[c];
    }
    hyd_storage(hyd_slot::silt_t, ic) += loads[1];
  }
}

void read_external_daily_inflow() {
  const int32_t ic = checked_storage_location(cur_cmd_ic, "external daily inflow command");
  const int32_t n = checked_record_number(cur_cmd_inum1, rec_ext_first_call.extent(1),
                                          "external daily inflow command");
  TextInput& in = open_record_file(external_inflow_file(n), "external daily inflow file", n);
  clear_storage_location(ic);

  InflowLoads loads{};
  if (take_external_inflow_of_day(in, n, loads)) {
    hyd_storage(hyd_slot::water_m3, ic) = loads[0];
    hyd_storage(hyd_slot::sediment_t, ic) = loads[1];
    hyd_storage(hyd_slot::org_n_kg, ic) = loads[2];
    hyd_storage(hyd_slot::org_p_kg, ic) = loads[3];
    hyd_storage(hyd_slot::no3_kg, ic) = loads[4];
    hyd_storage(hyd_slot::min_p_kg, ic) = loads[5];
  }

  if (uses_hourly_routing()) {
    for (int32_t h = 1; h <= units::hours_in_day; ++h)
      for (int32_t k = first_inflow_slot; k <= last_inflow_slot; ++k)
        hyd_storage_hourly(k, ic, h) = hyd_storage(k, ic) / units::hours_per_day;
  }
}

std::span<const FieldRange> day_by_day_record_ranges(int32_t code) {
  return record_line_fields(code);
}

void check_record_file_of_day(int32_t code, int32_t n) {
  RecordLoads loads{};
  switch (code) {
    case command_code::daily_record: {
      const int32_t r =
          checked_record_number(n, rec_daily_first_call.extent(1), "daily record command");
      TextInput& in = open_record_file(daily_record_file(r), "daily record file", r);
      read_daily_record_line(in, rec_daily_first_call(r), true, loads);
      break;
    }
    case command_code::hourly_record: {
      const int32_t r =
          checked_record_number(n, rec_hourly_first_call.extent(1), "hourly record command");
      TextInput& in = open_record_file(hourly_record_file(r), "hourly record file", r);
      for (int32_t h = 1; h <= units::hours_in_day; ++h)
        read_hourly_record_line(in, rec_hourly_first_call(r), h, true, loads);
      break;
    }
    case command_code::external_inflow: {
      const int32_t r =
          checked_record_number(n, rec_ext_first_call.extent(1), "external daily inflow command");
      TextInput& in = open_record_file(external_inflow_file(r), "external daily inflow file", r);
      InflowLoads inflow{};
      static_cast<void>(take_external_inflow_of_day(in, r, inflow));
      break;
    }
    default:
      break;
  }
}

namespace {

// One row of a point-source record table, column by column, into the
// location: the loads as they stand (a load per day), the sediment also in
// the silt class, and under hourly routing 1/24 of each in every hour.
template <class Row>
void load_tabled_record(int32_t ic, Row&& row) {
  clear_storage_location(ic);
  RecordLoads loads{};
  for (int32_t c = 0; c < num_record_loads; ++c) loads[c] = row(c);
  store_daily_loads(ic, loads);
  spread_day_over_hours(ic);
}

}  // namespace

void load_monthly_record() {
  const int32_t ic = checked_storage_location(cur_cmd_ic, "monthly record command");
  const int32_t n =
      checked_record_number(cur_cmd_inum1, rec_mon_flow_m3.extent(1), "monthly record command");
  const int32_t y = cur_sim_year;
  const int32_t m = cur_month;
  if (y < 1 || y > rec_mon_flow_m3.extent(2) || m < 1 || m > 12) {
    // A year beyond the table holds no load.
    load_tabled_record(ic, [](int32_t) { return 0.0f; });
    return;
  }
  const std::array<const Array<float, 3>*, num_record_loads> table = {
      &rec_mon_flow_m3,    &rec_mon_sed_t,     &rec_mon_orgn_kg, &rec_mon_orgp_kg,
      &rec_mon_no3_kg,     &rec_mon_nh3_kg,    &rec_mon_no2_kg,  &rec_mon_minp_kg,
      &rec_mon_cbod_kg,    &rec_mon_disox_kg,  &rec_mon_chla_kg, &rec_mon_solpst_mg,
      &rec_mon_sorpst_mg,  &rec_mon_bactp,     &rec_mon_bactlp,  &rec_mon_cmetal1_kg,
      &rec_mon_cmetal2_kg, &rec_mon_cmetal3_kg};
  load_tabled_record(ic, [&](int32_t c) { return (*table[c])(n, y, m); });
}

void load_annual_record() {
  const int32_t ic = checked_storage_location(cur_cmd_ic, "annual record command");
  const int32_t n =
      checked_record_number(cur_cmd_inum1, rec_yr_flow_m3.extent(1), "annual record command");
  const int32_t y = cur_sim_year;
  if (y < 1 || y > rec_yr_flow_m3.extent(2)) {
    load_tabled_record(ic, [](int32_t) { return 0.0f; });
    return;
  }
  const std::array<const Array<float, 2>*, num_record_loads> table = {
      &rec_yr_flow_m3,    &rec_yr_sed_t,      &rec_yr_orgn_kg,   &rec_yr_orgp_kg, &rec_yr_no3_kg,
      &rec_yr_nh3_kg,     &rec_yr_no2_kg,     &rec_yr_minp_kg,   &rec_yr_cbod_kg, &rec_yr_disox_kg,
      &rec_yr_chla_kg,    &rec_yr_solpst_mg,  &rec_yr_sorpst_mg, &rec_yr_bactp,   &rec_yr_bactlp,
      &rec_yr_cmetal1_kg, &rec_yr_cmetal2_kg, &rec_yr_cmetal3_kg};
  load_tabled_record(ic, [&](int32_t c) { return (*table[c])(n, y); });
}

void load_constant_record() {
  const int32_t ic = checked_storage_location(cur_cmd_ic, "constant record command");
  const int32_t n =
      checked_record_number(cur_cmd_inum1, rec_cnst_flow_m3.extent(1), "constant record command");
  const std::array<const Array<float, 1>*, num_record_loads> table = {
      &rec_cnst_flow_m3,    &rec_cnst_sed_t,     &rec_cnst_orgn_kg, &rec_cnst_orgp_kg,
      &rec_cnst_no3_kg,     &rec_cnst_nh3_kg,    &rec_cnst_no2_kg,  &rec_cnst_minp_kg,
      &rec_cnst_cbod_kg,    &rec_cnst_disox_kg,  &rec_cnst_chla_kg, &rec_cnst_solpst_mg,
      &rec_cnst_sorpst_mg,  &rec_cnst_bactp,     &rec_cnst_bactlp,  &rec_cnst_cmetal1_kg,
      &rec_cnst_cmetal2_kg, &rec_cnst_cmetal3_kg};
  load_tabled_record(ic, [&](int32_t c) { return (*table[c])(n); });
}

}  // namespace molv
