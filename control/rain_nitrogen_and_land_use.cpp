#include "control/rain_nitrogen_and_land_use.hpp"

#include <array>
#include <cfloat>
#include <cstdint>
#include <span>
#include <string>

#include "common/file_units.hpp"
#include "common/master_control_lines.hpp"
#include "common/numeric.hpp"
#include "common/random_draws.hpp"
#include "common/value_range.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

namespace vr = value_range;

// The most updates the schedule can hold (entries of lup_update_file_names).
constexpr int32_t max_land_use_updates = 50;

// The rain nitrogen table: one line per subbasin after the five title
// lines (the line read is named). A nitrate concentration below 1e-6 mg/L
// takes the basin's replacement value, so every value of it has a meaning.
constexpr FieldRange rain_nitrogen_ranges[] = {
    fixed_field(0, 9, 10, "the ammonium concentration in rain, mg N/L", vr::non_negative),
    fixed_field(0, 19, 10,
                "the nitrate concentration in rain, mg N/L (below 1e-6: the basin's replacement "
                "value)",
                vr::any),
    fixed_field(0, 29, 10, "the dry deposition of ammonium, kg N/ha a year", vr::non_negative),
    fixed_field(0, 39, 10, "the dry deposition of nitrate, kg N/ha a year", vr::non_negative),
};

// "lup.dat": one update a line. Update number 0 ends the list; a day is
// checked within its month (29 February is a date, of leap years); any
// year may be given (an update of a year outside the run never comes).
constexpr FieldRange land_use_update_ranges[] = {
    fixed_field(0, 1, 5, "the land-use update number",
                ValueRange{0.0f, static_cast<float>(max_land_use_updates),
                           "an update number from 1 to 50 (0: the end of the list)", true}),
    fixed_field(0, 6, 5, "the month of the update", vr::month),
    fixed_field(0, 11, 5, "the day of the update", vr::day_of_month),
    fixed_field(0, 16, 5, "the calendar year of the update",
                ValueRange{-FLT_MAX, FLT_MAX, "any year", true}),
    fixed_field(0, 22, 13, "the file of the HRU area fractions from the update's day on",
                vr::text("a file name of up to 13 characters, one the folder holds on the "
                         "update's day (read as written)")),
};

void give_basin_rain_nitrogen(const int32_t& first, const int32_t& last) {
  for (int32_t i = first; i <= last; ++i) {
    sub_rain_nh4_conc(i) = 0.0f;
    sub_rain_no3_conc(i) = basin_rain_no3_conc;
    sub_nh4_dry_deposition_kg_ha_yr(i) = 0.0f;
    sub_no3_dry_deposition_kg_ha_yr(i) = 0.0f;
  }
}

// Checks one update line; `first_line_of` holds the line of every update
// number read so far (0: not yet read).
void check_update_line(const TextInput& f, const int32_t& number, const int32_t& month,
                       const int32_t& day, const FixedText<13>& name,
                       const std::array<int32_t, max_land_use_updates + 1>& first_line_of) {
  const int32_t line = f.line_number();
  check_range(f.name(), land_use_update_ranges[0], number, 1, line);
  if (first_line_of[static_cast<std::size_t>(number)] != 0) {
    raise_input_error(f.name(), line, std::to_string(number),
                      "land-use update number given twice (first on line " +
                          std::to_string(first_line_of[static_cast<std::size_t>(number)]) + ")");
  }
  check_range(f.name(), land_use_update_ranges[1], month, 1, line);
  check_day_of_month(f.name(), land_use_update_ranges[2], month, day, line);
  if (name.is_blank()) {
    raise_input_error(f.name(), line, "", "no file of new HRU area fractions named");
  }
}

// The updates are applied in number order, each when its date arrives: a
// number left out, or an update not dated after the one before it, would
// hold back every update after it.
void check_schedule_order(const TextInput& f,
                          const std::array<int32_t, max_land_use_updates + 1>& line_of,
                          const int32_t& highest) {
  for (int32_t n = 1; n <= highest; ++n) {
    if (line_of[static_cast<std::size_t>(n)] != 0) continue;
    int32_t next = n + 1;
    while (line_of[static_cast<std::size_t>(next)] == 0) ++next;  // ends at `highest`
    raise_input_error(f.name(), line_of[static_cast<std::size_t>(next)], std::to_string(next),
                      "land-use update " + std::to_string(n) +
                          " is missing: updates are applied in number order");
  }
  for (int32_t n = 2; n <= highest; ++n) {
    const bool later =
        lup_update_year(n) > lup_update_year(n - 1) ||
        (lup_update_year(n) == lup_update_year(n - 1) && lup_update_day(n) > lup_update_day(n - 1));
    if (!later) {
      raise_input_error(f.name(), line_of[static_cast<std::size_t>(n)], std::to_string(n),
                        "land-use update not dated after update " + std::to_string(n - 1) +
                            " (updates are applied in number order, one a day)");
    }
  }
}

}  // namespace

std::span<const FieldRange> rain_nitrogen_table_ranges() { return rain_nitrogen_ranges; }
std::span<const FieldRange> land_use_update_schedule_ranges() { return land_use_update_ranges; }

void read_subbasin_rain_nitrogen() {
  const int32_t subbasins = num_subbasins;
  if (subbasins < 0 || subbasins > sub_rain_no3_conc.extent(1)) {
    raise_input_error(rain_n_file_name.trimmed(), 0, std::to_string(subbasins),
                      "more subbasins than the subbasin tables hold (" +
                          std::to_string(sub_rain_no3_conc.extent(1)) + ")");
  }
  if (rain_n_file_name.is_blank()) {
    give_basin_rain_nitrogen(1, subbasins);
    return;
  }

  TextInput f;
  // The one file name used as written.
  f.open(rain_n_file_name.trimmed(), {"file.cio", cio_line::rain_n_file_name});
  f.skip_lines(5);
  static const Format layout("(8X,4F10.3)");
  for (int32_t i = 1; i <= subbasins; ++i) {
    const ReadStatus status =
        f.try_read_fixed(layout, sub_rain_nh4_conc(i), sub_rain_no3_conc(i),
                         sub_nh4_dry_deposition_kg_ha_yr(i), sub_no3_dry_deposition_kg_ha_yr(i));
    if (status == ReadStatus::end_of_file) {
      // A short table: the remaining subbasins take the basin's rain nitrate.
      give_basin_rain_nitrogen(i, subbasins);
      break;
    }
    f.require(status);
    const float values[] = {sub_rain_nh4_conc(i), sub_rain_no3_conc(i),
                            sub_nh4_dry_deposition_kg_ha_yr(i), sub_no3_dry_deposition_kg_ha_yr(i)};
    for (std::size_t k = 0; k < std::size(values); ++k)
      check_range(f.name(), rain_nitrogen_ranges[k], values[k], 1, f.line_number());
    if (sub_rain_no3_conc(i) < 0.000001f) sub_rain_no3_conc(i) = basin_rain_no3_conc_min;
  }
  f.close();
}

void read_land_use_update_schedule() {
  lup_update_day.fill(0);
  lup_update_year.fill(0);
  lup_update_file_names.fill(FixedText<17>());
  TextInput& f = land_use_update_file;
  if (!f.is_open()) return;  // no "lup.dat": no updates

  static const Format layout("(4I5,1X,A13)");
  std::array<int32_t, max_land_use_updates + 1> line_of{};
  int32_t highest = 0;
  for (;;) {
    int32_t month = 0;
    int32_t day = 0;
    int32_t year = 0;
    lup_update_number = 0;
    lup_file_name_buf.blank();
    const ReadStatus status =
        f.try_read_fixed(layout, lup_update_number, month, day, year, lup_file_name_buf);
    if (status == ReadStatus::end_of_file) break;
    f.require(status);
    if (lup_update_number == 0) break;
    check_update_line(f, lup_update_number, month, day, lup_file_name_buf, line_of);
    check_range(f.name(), land_use_update_ranges[3], year, 1, f.line_number());

    const int32_t n = lup_update_number;
    lup_update_day(n) = compute_day_of_year(leap_month_cumdays, day, month);
    lup_update_year(n) = year;
    lup_update_file_names(n) = lup_file_name_buf.view();
    line_of[static_cast<std::size_t>(n)] = f.line_number();
    if (n > highest) highest = n;
  }
  check_schedule_order(f, line_of, highest);
}

}  // namespace molv
