#include "control/rain_nitrogen_and_land_use.hpp"

#include <array>
#include <cstdint>
#include <string>

#include "control/shared/file_units.hpp"
#include "control/shared/master_control_lines.hpp"
#include "control/shared/numeric.hpp"
#include "control/shared/random_draws.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// The most updates the schedule can hold (entries of lup_update_file_names).
constexpr int32_t max_land_use_updates = 50;

// Days of each month; 29 February is a date (of leap years).
constexpr std::array<int32_t, 13> days_in_month = {0,  31, 29, 31, 30, 31, 30,
                                                   31, 31, 30, 31, 30, 31};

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
  if (number < 1 || number > max_land_use_updates) {
    raise_input_error(
        f.name(), line, std::to_string(number),
        "land-use update number outside 1 to " + std::to_string(max_land_use_updates));
  }
  if (first_line_of[static_cast<std::size_t>(number)] != 0) {
    raise_input_error(f.name(), line, std::to_string(number),
                      "land-use update number given twice (first on line " +
                          std::to_string(first_line_of[static_cast<std::size_t>(number)]) + ")");
  }
  if (month < 1 || month > 12) {
    raise_input_error(f.name(), line, std::to_string(month), "month of the update not 1 to 12");
  }
  if (day < 1 || day > days_in_month[static_cast<std::size_t>(month)]) {
    raise_input_error(f.name(), line, std::to_string(day),
                      "day of the update not a day of its month");
  }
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
