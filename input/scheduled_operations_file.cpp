// The scheduled-operations file: a title line, then one dated practice
// record per line in fixed columns. The file is read to its end; a record
// is applied during the run on its own day and calendar year.
#include "input/scheduled_operations_file.hpp"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"
#include "input/hru_file_reads.hpp"
#include "input/input_warning.hpp"
#include "input/tile_drain.hpp"
#include "state/model_state.hpp"

namespace molv {

TextInput scheduled_operations_file;

namespace {

// The thirteen fields of one record line.
struct PracticeRecord {
  int32_t month = 0;
  int32_t day = 0;
  int32_t year = 0;
  int32_t type = 0;
  int32_t int1 = 0;
  int32_t int2 = 0;    // read, not used
  float real[8] = {};  // real[1] to real[7]; real 7 is read, not used
};

// Reads the next record line; false at the end of the file. A line whose
// fields cannot all be read keeps the fields read before the fault (the
// others stay 0) and is reported.
bool read_record(TextInput& in, PracticeRecord& r) {
  static const Format layout(
      "(1X,I2,1X,I2,5X,I4,1X,I2,1X,I4,1X,I3,1X,F6.2,1X,F12.5,1X,F6.2,1X,F11.5,1X,F8.2,1X,F6.2,"
      "1X,F5.2)");
  r = PracticeRecord{};
  const ReadStatus status =
      in.try_read_fixed(layout, r.month, r.day, r.year, r.type, r.int1, r.int2, r.real[1],
                        r.real[2], r.real[3], r.real[4], r.real[5], r.real[6], r.real[7]);
  if (status == ReadStatus::end_of_file) return false;
  if (status == ReadStatus::bad_value) {
    write_input_warning(in.name(), in.line_number(), in.failed_value(),
                        "a field of the practice record cannot be read; it and the fields "
                        "after it are taken as 0");
  }
  return true;
}

namespace vr = value_range;

// Where the fields of a record line lie (the layout above): the first
// column and the width of each.
enum RecordColumn : int32_t {
  month_column = 2,
  day_column = 5,
  year_column = 12,
  type_column = 17,
  integer1_column = 20,
  integer2_column = 25
};
constexpr int32_t real_columns[8] = {0, 29, 36, 49, 56, 68, 77, 84};
constexpr int32_t real_widths[8] = {0, 6, 12, 6, 11, 8, 6, 5};
constexpr int32_t reals_on_a_line = 7;

// Real k (1 to 7) of the line.
constexpr FieldRange real(const int32_t& k, const char* what, const ValueRange& range) {
  return fixed_field(0, real_columns[k], real_widths[k], what, range);
}

// The ranges of the fields of each practice type (line 0: each value is
// checked with the line it was read from). The plant of a plant update is
// checked against the plant database, the type against the types there
// are; the year of a record is any year (one before the run is reported).
constexpr ValueRange month_or_no_date{0.0f, 12.0f, "a month from 1 to 12, or 0 (no date)", true};
constexpr ValueRange day_without_date{0.0f, 31.0f, "from 0 to 31", true};
constexpr ValueRange usle_p_factor{0.0f, 1.0f, "a factor from 0 to 1"};
constexpr ValueRange curve_number{0.0f, 100.0f, "a curve number from 0 to 100"};
constexpr ValueRange curve_number_or_unchanged{-FLT_MAX, 100.0f, "a curve number up to 100"};

constexpr FieldRange month_field =
    fixed_field(0, month_column, 2, "the month of the practice record", month_or_no_date);
constexpr FieldRange day_field =
    fixed_field(0, day_column, 2, "the day of the practice record", vr::day_of_month);
constexpr FieldRange day_without_date_field = fixed_field(
    0, day_column, 2, "the day of a practice record without a month (not used)", day_without_date);
constexpr FieldRange year_field =
    fixed_field(0, year_column, 4, "the calendar year from which the record is in force",
                ValueRange{-FLT_MAX, FLT_MAX,
                           "any whole number, the records in date order (a record dated before "
                           "the one above it is refused)",
                           true});
constexpr int32_t first_practice_type = 1;  // terrace
constexpr int32_t last_practice_type = 8;   // plant parameter update
constexpr FieldRange type_field = fixed_field(
    0, type_column, 2,
    "the practice type (1: terrace, 2: tile drain, 3: contouring, 4: filter strip, 5: strip "
    "cropping, 6: fire, 7: grassed waterway, 8: plant parameter update)",
    vr::code(static_cast<float>(first_practice_type), static_cast<float>(last_practice_type),
             "a code from 1 to 8"));
constexpr FieldRange unused_integer2 =
    fixed_field(0, integer2_column, 3, "the second whole number (not used)", vr::any);
constexpr FieldRange unused_real7 = real(7, "the seventh real value (not used)", vr::any);

constexpr FieldRange terrace_ranges[] = {
    real(2, "the USLE P factor with the terrace", usle_p_factor),
    real(3, "the curve number II with the terrace (1e-6 or less: unchanged)",
         curve_number_or_unchanged),
    real(4, "the slope length with the terrace, m", vr::non_negative),
};
// A lag of its own of 0.01 h or less keeps the tile water in its store.
constexpr ValueRange tile_lag{
    0.0f, FLT_MAX,
    "0 or more; for tiles (a depth above 0), above 0.01 h, or 0 where the lag in force is "
    "above 0.01 h"};
constexpr FieldRange tile_drain_ranges[] = {
    real(2, "the drain tile depth, mm (0 or less: no tiles)", vr::any),
    real(3, "the time the tiles take to drain the soil to field capacity, h", vr::non_negative),
    real(4, "the drain tile lag time, h (0: the lag in force)", tile_lag),
    real(5, "the depth to the impervious layer, mm (below 1e-6: 6000)", vr::any),
};
constexpr FieldRange contouring_ranges[] = {
    real(2, "the curve number II with the contouring (kept within 35 to 98)", curve_number),
    real(3, "the USLE P factor with the contouring", usle_p_factor),
};
constexpr FieldRange filter_strip_ranges[] = {
    fixed_field(0, integer1_column, 4,
                "the filter strip flag (above 0: the strip filters the runoff; 0 or less: no "
                "strip)",
                vr::any),
    real(1, "the ratio of the field's area to the filter strip's (kept within 0 to 300)", vr::any),
    real(2,
         "the fraction of the runoff in the most concentrated tenth of the strip (0 or less: "
         "0.5; kept within 0.1 to 0.95)",
         vr::any),
    real(3, "the fraction of the concentrated flow that is channelised (kept within 0 to 0.95)",
         vr::any),
};
constexpr FieldRange strip_cropping_ranges[] = {
    real(2, "the overland Manning n with the strip cropping", vr::non_negative),
    real(3, "the curve number II with the strip cropping (kept within 35 to 98)", curve_number),
    real(4, "the fourth value of a strip-cropping record (not used)", vr::any),
    real(5, "the USLE P factor with the strip cropping", usle_p_factor),
};
constexpr FieldRange fire_ranges[] = {
    real(2, "the curve number II after the fire (kept within 35 to 98)", curve_number),
};
constexpr FieldRange waterway_ranges[] = {
    fixed_field(0, integer1_column, 4,
                "the grassed waterway flag (1: the waterway takes the runoff; any other value: "
                "none)",
                vr::any),
    real(1, "the Manning n of the grassed waterway (0 or less: 0.35)", vr::any),
    real(2, "the sediment transport coefficient of the waterway (0 or less: 0.005)", vr::any),
    real(3, "the depth of the waterway, m (below 0: 0)", vr::any),
    real(4, "the width of the waterway, m", vr::non_negative),
    real(5, "the length of the waterway, km (0 or less: the square root of the HRU's area)",
         vr::any),
    real(6, "the slope of the waterway (0 or less: 0.75 x the HRU's slope)", vr::any),
};
// A tile-drain record's tiles lie above the impervious layer it gives (the
// water table they drain is perched on that layer: tiles below it would
// take more than the water above field capacity), and in a layer of the
// soil profile (tiles at or below its bottom drain nothing). A grassed
// waterway's channel has side slopes of 1 in 8: one at least a sixteenth
// of its width deep leaves it no bottom, and the practice takes it as 0 m
// deep.
constexpr ValueRelation relations[] = {
    {"the drain tile depth of a tile-drain record at most its depth to the impervious layer",
     tile_drain_ranges[0], tile_drain_ranges[3], Agreement::at_most, "must be at most"},
    {"the drain tile depth of a tile-drain record above the bottom of the soil profile",
     tile_drain_ranges[0], soil_profile_bottom_field, Agreement::below, "must be above",
     "soil file", "no soil layer holds the tiles, so they drain nothing (no tile flow)"},
    {"the depth of a grassed waterway below a sixteenth of its width", waterway_ranges[3],
     waterway_ranges[4], Agreement::sixteen_times_below, "must be below a sixteenth of", "",
     "its side slopes of 1 in 8 leave it no bottom, so the waterway is taken as 0 m deep"},
};
constexpr std::size_t tiles_above_impervious_relation = 0;
constexpr std::size_t tiles_within_profile_relation = 1;
constexpr std::size_t waterway_depth_relation = 2;

constexpr ValueRange plant_record{-FLT_MAX, FLT_MAX, "a plant number of the plant database", true};
constexpr FieldRange plant_update_ranges[] = {
    fixed_field(0, integer1_column, 4, "the plant number of the plant updated", plant_record),
    real(2, "the new potential harvest index of the plant", vr::non_negative),
    real(3, "the new maximum leaf area index of the plant", vr::non_negative),
};

// Holds each field of the record that the table names to its range.
void check_record_fields(const TextInput& in, const PracticeRecord& r,
                         std::span<const FieldRange> fields) {
  const int32_t line = in.line_number();
  for (const FieldRange& f : fields)
    for (int32_t k = 1; k <= reals_on_a_line; ++k)
      if (f.column == real_columns[k]) check_range(in.name(), f, r.real[k], 1, line);
}

// The month and day of a record: a month of 0 gives it no date.
void check_record_date(const TextInput& in, const PracticeRecord& r) {
  const int32_t line = in.line_number();
  check_range(in.name(), month_field, r.month, 1, line);
  if (r.month == 0)
    check_range(in.name(), day_without_date_field, r.day, 1, line);
  else
    check_day_of_month(in.name(), day_field, r.month, r.day, line);
}

bool is_blank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// The run's last year and its last day (0 or less: the year's last), as
// "file.cio" gives them; cur_year is the first year while the input is
// read.
int32_t last_run_year() { return cur_year + num_sim_years - 1; }
int32_t last_run_day() {
  if (last_year_end_day >= 1) return last_year_end_day;
  return last_run_year() % 4 == 0 ? 366 : 365;
}
bool dated_after_run(const int32_t& day, const int32_t& year) {
  if (num_sim_years < 1) return false;
  return year > last_run_year() || (year == last_run_year() && day > last_run_day());
}

// The records of the file dated after the run: how many, and the line and
// date of the first.
struct RecordsAfterRun {
  int32_t count = 0;
  int32_t line = 0;
  std::string date;
};
RecordsAfterRun records_after_run;

void report_records_after_run(const TextInput& in) {
  const RecordsAfterRun& a = records_after_run;
  if (a.count == 0) return;
  std::string detail = "the practice record is dated after the run's last day (day " +
                       std::to_string(last_run_day()) + " of " + std::to_string(last_run_year()) +
                       "): it is never applied";
  if (a.count > 1) detail += ", nor are the " + std::to_string(a.count - 1) + " records after it";
  report_input_warning(in.name(), a.line, a.date, detail);
}

// The lag of the tile drains at or below which the daily release fraction
// is 0: the tile water drained into the lag store never leaves it.
constexpr float least_releasing_drain_lag_h = 0.01f;

// The line of the HRU's first tile-drain record that keeps the HRU's own
// lag (a lag of 0) for tiles deeper than 0 with no lag of the file set
// before it; that lag is known once the management file is read (0: none).
int32_t line_keeping_drain_lag = 0;
bool drain_lag_set_above = false;

// A tile-drain record gives tiles a lag: its own above 0, or 0 to keep the
// one in force. A lag of its own at 0.01 h or less never releases the tile
// water, and is refused here; a kept one is checked once it is known.
void check_tile_drain_lag(const TextInput& in, const PracticeRecord& r) {
  const float depth = r.real[2];
  const float lag = r.real[4];
  if (lag > 0.0f) {
    if (depth > 0.0f && lag <= least_releasing_drain_lag_h)
      raise_input_error(in.name(), in.line_number(), real_value_text(lag),
                        "the drain tile lag time, h (columns 56-66) of the tiles at " +
                            real_value_text(depth) +
                            " mm releases none of the tile water from its store at 0.01 h or "
                            "less: give a lag above 0.01 h (0: the HRU's own)");
    drain_lag_set_above = true;
    return;
  }
  if (depth > 0.0f && !drain_lag_set_above && line_keeping_drain_lag == 0)
    line_keeping_drain_lag = in.line_number();
}

// The practice step walks an HRU's records in file order and waits at the
// first one whose date has not come: a record without a date, or dated
// before the record above it or before the first simulated day, holds back
// every record after it. A record dated before the one above it is refused
// (the list is out of order); the other two are kept as given, and
// reported.
void report_blocking_date(const TextInput& in, const PracticeRecord& r, const int32_t& k,
                          const int32_t& j) {
  const int32_t day = sched_practice_day(k, j);
  const int32_t year = sched_practice_year(k, j);
  const char* why = nullptr;
  if (day == 0) {
    why = "the practice record has no date and is never applied";
  } else if (k > 1 &&
             (year < sched_practice_year(k - 1, j) ||
              (year == sched_practice_year(k - 1, j) && day < sched_practice_day(k - 1, j)))) {
    // The records are applied in file order: this one would wait for a day
    // already gone, and hold back every record after it.
    raise_input_error(
        in.name(), in.line_number(),
        std::to_string(r.month) + "/" + std::to_string(r.day) + "/" + std::to_string(r.year),
        "the practice record is applied only on its own day and year, and only after the "
        "record above it, due on day " +
            std::to_string(sched_practice_day(k - 1, j)) + " of " +
            std::to_string(sched_practice_year(k - 1, j)) +
            ": its date is past by then, so neither it nor any record after it would be "
            "applied; list the records in date order");
  } else if (year < cur_year || (year == cur_year && day < first_year_start_day)) {
    why = "the practice record is dated before the first simulated day";
  } else if (dated_after_run(day, year)) {
    // Reported once per file, at the first such record (the records are
    // in date order: those after it are after the run as well).
    if (records_after_run.count++ == 0) {
      records_after_run.line = in.line_number();
      records_after_run.date =
          std::to_string(r.month) + "/" + std::to_string(r.day) + "/" + std::to_string(r.year);
    }
    return;
  }
  if (why == nullptr) return;
  write_input_warning(in.name(), in.line_number(), "",
                      std::string(why) + "; the records after it wait for it");
}

void store_record(const TextInput& in, const PracticeRecord& r, const int32_t& k,
                  const int32_t& j) {
  const float* const v = r.real;
  sched_practice_day(k, j) = compute_day_of_year(leap_month_cumdays, r.day, r.month);
  sched_practice_year(k, j) = r.year;
  check_range(in.name(), type_field, r.type, 1, in.line_number());
  sched_practice_type(k, j) = r.type;
  switch (r.type) {
    case 1:  // terrace
      check_record_fields(in, r, terrace_ranges);
      sched_terrace_usle_p(k, j) = v[2];
      sched_terrace_cn2(k, j) = v[3];
      sched_terrace_slope_length_m(k, j) = v[4];
      break;
    case 2:  // tile drain
      check_record_fields(in, r, tile_drain_ranges);
      check_tile_drain_lag(in, r);
      // Held to the soil profile and to the record's impervious layer once
      // the profile is read.
      if (v[2] > 0.0f)
        note_drain_tiles(j, {.file = in.name(),
                             .line = in.line_number(),
                             .depth_mm = v[2],
                             .within_profile = &relations[tiles_within_profile_relation],
                             .above_impervious = &relations[tiles_above_impervious_relation],
                             .impervious_mm = v[5] < 0.000001f ? 6000.0f : v[5],
                             .impervious_written = v[5],
                             .impervious_line = in.line_number()});
      sched_tile_depth_mm(k, j) = v[2];
      sched_tile_drain_time_h(k, j) = v[3];
      sched_tile_lag_h(k, j) = v[4];
      sched_tile_impervious_depth_mm(k, j) = v[5] < 0.000001f ? 6000.0f : v[5];
      break;
    case 3:  // contouring
      check_record_fields(in, r, contouring_ranges);
      sched_contour_cn2(k, j) = v[2];
      sched_contour_usle_p(k, j) = v[3];
      break;
    case 4:  // filter strip
      check_record_fields(in, r, filter_strip_ranges);
      sched_filter_strip_flag(k, j) = static_cast<float>(r.int1);
      sched_filter_strip_area_ratio(k, j) = v[1];
      sched_filter_strip_conc_frac(k, j) = v[2];
      sched_filter_strip_chan_frac(k, j) = v[3];
      break;
    case 5:  // strip cropping
      check_record_fields(in, r, strip_cropping_ranges);
      sched_strip_crop_manning_n(k, j) = v[2];
      sched_strip_crop_cn2(k, j) = v[3];
      sched_strip_crop_value3_unused(k, j) = v[4];
      sched_strip_crop_usle_p(k, j) = v[5];
      break;
    case 6:  // fire
      check_record_fields(in, r, fire_ranges);
      sched_fire_cn2(k, j) = v[2];
      break;
    case 7:  // grassed waterway; length and slope defaults wait for the HRU file
      check_record_fields(in, r, waterway_ranges);
      if (v[3] > 0.0f)
        warn_unless_agreed(in.name(), relations[waterway_depth_relation], v[3], v[4],
                           {.first_line = in.line_number(), .second_line = in.line_number()},
                           "HRU " + std::to_string(j));
      sched_waterway_flag(k, j) = static_cast<float>(r.int1);
      sched_waterway_manning_n(k, j) = v[1] <= 0.0f ? 0.35f : v[1];
      sched_waterway_sed_coef(k, j) = v[2] <= 0.0f ? 0.005f : v[2];
      sched_waterway_depth_m(k, j) = v[3] < 0.0f ? 0.0f : v[3];
      sched_waterway_width_m(k, j) = v[4];
      sched_waterway_length_km(k, j) = v[5];
      sched_waterway_slope(k, j) = v[6];
      break;
    case 8:  // plant parameter update
      check_record_number(in, r.int1, RecordDatabase::plant, "the plant to update: plant number");
      check_record_fields(in, r, plant_update_ranges);
      sched_plant_update_id(k, j) = static_cast<float>(r.int1);
      sched_plant_update_harvest_index(k, j) = v[2];
      sched_plant_update_max_lai(k, j) = v[3];
      break;
    default:  // only the date and the type are kept
      break;
  }
}

}  // namespace

void read_scheduled_operations_file() {
  TextInput& in = scheduled_operations_file;
  const int32_t j = cur_hru;
  const int32_t capacity = sched_practice_day.extent(1);

  in.skip_lines(1);
  practice_record_index = 0;
  line_keeping_drain_lag = 0;
  drain_lag_set_above = false;
  records_after_run = RecordsAfterRun{};
  PracticeRecord r;
  while (true) {
    std::string_view line;
    if (in.try_peek_line(line) != ReadStatus::ok) break;
    if (is_blank(line)) {
      in.skip_lines(1);
      continue;
    }
    if (practice_record_index >= capacity) {
      in.skip_lines(1);
      write_input_warning(in.name(), in.line_number(), "",
                          "an HRU holds " + std::to_string(capacity) +
                              " practice records; this line and the ones after it are not "
                              "read");
      break;
    }
    if (!read_record(in, r)) break;
    check_record_date(in, r);
    practice_record_index += 1;
    store_record(in, r, practice_record_index, j);
    report_blocking_date(in, r, practice_record_index, j);
  }
  report_records_after_run(in);
  in.close();
}

void check_kept_tile_drain_lag(std::string_view practice_file) {
  const int32_t line = line_keeping_drain_lag;
  line_keeping_drain_lag = 0;
  if (line == 0 || hru_drain_lag_h(cur_hru) > least_releasing_drain_lag_h) return;
  raise_input_error(practice_file, line, "0",
                    "the drain tile lag time, h (columns 56-66) of 0 keeps the HRU's lag of " +
                        real_value_text(hru_drain_lag_h(cur_hru)) +
                        " h (the management file's), which releases none of the tile water "
                        "from its store at 0.01 h or less: give a lag above 0.01 h");
}

void complete_waterway_defaults() {
  const int32_t j = cur_hru;
  for (int32_t k = 1; k <= sched_practice_type.extent(1); ++k) {
    if (sched_practice_type(k, j) != 7) continue;
    if (sched_waterway_length_km(k, j) <= 0.0f)
      sched_waterway_length_km(k, j) = std::sqrt(hru_area_km2(j));
    if (sched_waterway_slope(k, j) <= 0.0f) sched_waterway_slope(k, j) = 0.75f * hru_slope(j);
  }
}

namespace {
constexpr FieldRange record_date_ranges[] = {month_field, day_field,  day_without_date_field,
                                             year_field,  type_field, unused_integer2,
                                             unused_real7};
constexpr FileRanges practice_type_ranges[] = {
    {"terrace (type 1)", terrace_ranges},
    {"tile drain (type 2)", tile_drain_ranges},
    {"contouring (type 3)", contouring_ranges},
    {"filter strip (type 4)", filter_strip_ranges},
    {"strip cropping (type 5)", strip_cropping_ranges},
    {"fire (type 6)", fire_ranges},
    {"grassed waterway (type 7)", waterway_ranges},
    {"plant parameter update (type 8)", plant_update_ranges},
};
}  // namespace

std::span<const FieldRange> practice_record_date_ranges() { return record_date_ranges; }
std::span<const FileRanges> practice_record_ranges() { return practice_type_ranges; }
std::span<const ValueRelation> practice_record_relations() { return relations; }

}  // namespace molv
