/*
 * Turns a storage location's loads into lines of text output, either as the loads themselves or as
 * flow, concentrations and temperature. Both save functions take the file number, the location and
 * the kind of line from the current command line, and return without writing when the number has
 * no file or the file is not open. The location is first copied into a load vector, from which the
 * output columns are picked or computed. Monthly and yearly lines also depend on sums that persist
 * from day to day, so their function must run once per simulated day.
 */
#include "simulation/save_commands.hpp"

#include <span>

#include "common/text_io.hpp"
#include "common/units.hpp"
#include "input/command_files.hpp"
#include "simulation/command_line_checks.hpp"
#include "state/command_codes.hpp"
#include "state/hyd_slot.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Slots written by the save command, in the column order of the
// point-source records (water, sediment, organic N, organic P, nitrate,
// ammonia, nitrite, mineral P, CBOD, dissolved oxygen, chlorophyll-a,
// soluble and sorbed pesticide, the two bacteria groups, metals 1 to 3);
// the water temperature (slot 1) follows them.
constexpr const std::array<int32_t, 18>& saved_slots = record_column_slot;

// Slots summed into the period sums 1 to 13.
constexpr const std::array<int32_t, period_sum::summed>& period_slots = period_sum::summed_slot;

// Slot numbers count from 1 and vector elements from 0, so slot 2 (water) is element 1. The index
// is not checked: k must be at least 1.
float slot(const LoadVector& v, int32_t k) { return v[static_cast<std::size_t>(k - 1)]; }

std::array<float, 18> saved_values(const LoadVector& v) {
  std::array<float, 18> out{};
  for (std::size_t c = 0; c < saved_slots.size(); ++c) out[c] = slot(v, saved_slots[c]);
  return out;
}

// The day's load vector of a location in a run that routes hourly, rebuilt
// from its hours: the water and loads are the sums of the hours, the
// temperature their flow-weighted mean. Nothing is rebuilt from hours of
// 0.1 m3 of water or less in all.
LoadVector daily_vector_from_hours(int32_t ic) {
  LoadVector v{};
  float water = 0.0f;
  for (int32_t h = 1; h <= units::hours_in_day; ++h)
    water += hyd_storage_hourly(hyd_slot::water_m3, ic, h);
  v[hyd_slot::water_m3 - 1] = water;
  // At or below this limit the water sum is kept while every other slot stays 0, which also keeps
  // the division below away from zero.
  if (water > 0.1f) {
    float heat = 0.0f;
    for (int32_t h = 1; h <= units::hours_in_day; ++h) {
      // Weighting by water makes large flows count more: 100 m3 at 10 degrees and 300 m3 at 20
      // degrees give 7000 / 400 = 17.5, not 15.
      heat += hyd_storage_hourly(hyd_slot::water_m3, ic, h) *
              hyd_storage_hourly(hyd_slot::water_temp_c, ic, h);
      for (int32_t k = hyd_slot::sediment_t; k <= hyd_slot::count; ++k)
        v[static_cast<std::size_t>(k - 1)] += hyd_storage_hourly(k, ic, h);
    }
    v[hyd_slot::water_temp_c - 1] = heat / water;
  }
  return v;
}

}  // namespace

LoadVector daily_load_vector(int32_t location) {
  LoadVector v{};
  for (int32_t k = 1; k <= hyd_slot::count; ++k)
    v[static_cast<std::size_t>(k - 1)] = hyd_storage(k, location);
  return v;
}

LoadVector hourly_load_vector(int32_t location, int32_t hour) {
  LoadVector v{};
  for (int32_t k = 1; k <= hyd_slot::count; ++k)
    v[static_cast<std::size_t>(k - 1)] = hyd_storage_hourly(k, location, hour);
  return v;
}

std::array<float, 19> compute_concentration_values(const LoadVector& s, bool hourly,
                                                   bool bacteria_per_litre) {
  std::array<float, 19> c{};
  using namespace hyd_slot;
  const float w = slot(s, water_m3);
  if (w <= (hourly ? 0.01f : 0.1f)) return c;  // no water: every value 0, temperature too
  c[0] = w / (hourly ? units::seconds_per_hour : units::seconds_per_day);
  c[1] = slot(s, sediment_t) * units::mg_per_l_per_t_per_m3 / w;
  // The order here fixes output elements 2 to 9; moving an entry moves its column. As an example,
  // 2 kg in 1000 m3 gives 2 mg/l.
  constexpr std::array<int32_t, 8> mg_per_litre = {org_n_kg, org_p_kg, no3_kg,  nh4_kg,
                                                   no2_kg,   min_p_kg, cbod_kg, dis_ox_kg};
  for (std::size_t i = 0; i < mg_per_litre.size(); ++i)
    c[2 + i] = slot(s, mg_per_litre[i]) * units::mg_per_l_per_kg_per_m3 / w;
  c[10] = slot(s, chla_kg) * units::ug_per_l_per_kg_per_m3 / w;
  c[11] = slot(s, pest_sol_mg) / (w * units::litres_per_m3);
  c[12] = slot(s, pest_sorb_mg) / (w * units::litres_per_m3);
  // Hourly lines ask for counts per litre; daily lines pass false and print the stored bacteria
  // values undivided.
  if (bacteria_per_litre) {
    c[13] = slot(s, bact_p) / (w * units::litres_per_m3);
    c[14] = slot(s, bact_lp) / (w * units::litres_per_m3);
  } else {
    c[13] = slot(s, bact_p);
    c[14] = slot(s, bact_lp);
  }
  c[15] = slot(s, metal_1_kg) * units::mg_per_l_per_kg_per_m3 / w;
  c[16] = slot(s, metal_2_kg) * units::mg_per_l_per_kg_per_m3 / w;
  c[17] = slot(s, metal_3_kg) * units::mg_per_l_per_kg_per_m3 / w;
  c[18] = slot(s, water_temp_c);
  return c;
}

bool is_last_day_of_month() {
  const int32_t m = day_start_month;
  if (m < 1 || m > 12) return false;
  // Entry m + 1 of the leap-year table is the last day of month m, so December needs entry 13. In
  // a 365-day year the days from February on come one earlier: February ends on day 59 instead of
  // 60.
  int32_t last = leap_month_cumdays(m + 1);
  if (nonleap_flag == 1 && m > 1) last -= 1;
  return cur_day == last;
}

// The test follows the calendar, not the end of the run: a last year that stops before this day
// does not close its yearly sums.
bool is_last_day_of_year() { return cur_day == (nonleap_flag == 1 ? 365 : 366); }

// Adds today to row n and, when the period ends, fills the means and clears the row for the next
// period. Before that the means are left untouched and false is returned. Dividing by the days
// counted, not the calendar length, keeps the mean right for a month entered part-way.
bool add_day_to_period_sums(Array<float, 2>& sums, Array<int32_t, 1>& days, int32_t n,
                            const LoadVector& slots, bool period_ends,
                            std::array<float, period_sum::count>& means) {
  days(n) += 1;
  for (std::size_t i = 0; i < period_slots.size(); ++i)
    sums(n, static_cast<int32_t>(i) + 1) += slot(slots, period_slots[i]);
  if (!period_ends) return false;

  const float count = static_cast<float>(days(n));  // at least 1: today was added
  using namespace period_sum;
  const auto at = [&means](int32_t k) -> float& { return means[static_cast<std::size_t>(k - 1)]; };
  for (int32_t k = 1; k <= period_sum::count; ++k) at(k) = sums(n, k) / count;
  // The mean is still m3 per day here: 2592000 m3 over 30 days is 86400 m3 a day, which becomes 1
  // m3/s.
  at(water_m3) = at(water_m3) / units::seconds_per_hour / units::hours_per_day;  // mean flow, m3/s
  at(kjeldahl_n_kg) = at(org_n_kg) + at(nh4_kg);
  // Needs the Kjeldahl sum from the line above, so the order of these two matters.
  at(total_n_kg) = at(kjeldahl_n_kg) + at(no3_kg) + at(no2_kg);
  at(total_p_kg) = at(org_p_kg) + at(min_p_kg);
  for (int32_t k = 1; k <= period_sum::count; ++k) sums(n, k) = 0.0f;
  days(n) = 0;
  return true;
}

// The four blanks after the year take the width of the hour field in the hourly layout, so the
// load columns of both line up.
const Layout<Int, Int, Run<Real>, Real> daily_record_line("(1X,I3,1X,I4,4X,18(E11.5,1X),F11.1)");
const Layout<Int, Int, Int, Run<Real>, Real> hourly_record_line(
    "(1X,I3,1X,I4,1X,I2,1X,18(E11.5,1X),F11.1)");
const Layout<Run<Real>, Real> discharge_line("(18(E11.5,','),F11.1)");

void save_hydrograph_loads() {
  const int32_t n = cur_cmd_inum1;
  if (n < 1 || n > max_save_files) return;  // a number without a save file
  const int32_t ic = checked_storage_location(cur_cmd_ic, "save command");
  TextOutput& out = save_file(n);
  if (!out.is_open()) return;

  const bool record_layout = cur_cmd_inum3 == 0;

  // An hourly request without hourly routing falls through to the single daily line below.
  if (uses_hourly_routing() && cur_cmd_inum2 == output_frequency::hourly) {
    for (int32_t h = 1; h <= units::hours_in_day; ++h) {
      const LoadVector v = hourly_load_vector(ic, h);
      const std::array<float, 18> values = saved_values(v);
      const std::span<const float> cols(values.data(), values.size());
      // Hours are stored as 1 to 24 but written as 0 to 23. The last value, element 0, is the
      // water temperature.
      if (record_layout)
        out.write(hourly_record_line, cur_day, cur_year, h - 1, cols, v[0]);
      else
        out.write(discharge_line, cols, v[0]);
    }
    return;
  }
  const LoadVector v = daily_load_vector(ic);
  const std::array<float, 18> values = saved_values(v);
  const std::span<const float> cols(values.data(), values.size());
  if (record_layout)
    out.write(daily_record_line, cur_day, cur_year, cols, v[0]);
  else
    out.write(discharge_line, cols, v[0]);
}

const Layout<Int, Int, Text, Run<Real>> daily_line("(1X,I4,2X,I3,3X,A2,19(1X,E10.3))");
const Layout<Int, Int, Int, Run<Real>> hourly_line("(1X,I4,2X,I3,1X,I2,19(1X,E10.3))");

void save_hydrograph_concentrations() {
  // Returning here also keeps the skipped years out of the monthly and yearly sums.
  if (cur_sim_year <= output_skip_years) return;
  const int32_t n = cur_cmd_inum1;
  if (n < 1 || n > max_concentration_files) return;  // a number without a file
  const int32_t ic = checked_storage_location(cur_cmd_ic, "save-concentrations command");
  TextOutput& out = concentration_file(n);
  if (!out.is_open()) return;

  const bool hourly_routing = uses_hourly_routing();

  switch (cur_cmd_inum2) {
    case output_frequency::daily: {
      // In hourly routing the day is the sum of its hours; the sums are
      // taken on a copy, so the commands that follow read the location as
      // it was.
      const LoadVector v = hourly_routing ? daily_vector_from_hours(ic) : daily_load_vector(ic);
      const std::array<float, 19> c = compute_concentration_values(v, false, false);
      out.write(daily_line, cur_year, cur_day, "00", std::span<const float>(c.data(), c.size()));
      break;
    }
    case output_frequency::hourly:
      // Unlike the load save, this writes nothing when hours are requested without hourly routing.
      if (!hourly_routing) break;
      for (int32_t h = 1; h <= units::hours_in_day; ++h) {
        const std::array<float, 19> c =
            compute_concentration_values(hourly_load_vector(ic, h), true, true);
        out.write(hourly_line, cur_year, cur_day, h - 1,
                  std::span<const float>(c.data(), c.size()));
      }
      break;
    case output_frequency::monthly:
    case output_frequency::yearly:
      // The sums are held by file number, so two commands naming the same number would add into
      // the same row.
      write_period_means(out, cur_cmd_inum2, n, ic, cmd_save_mon_sums, cmd_save_mon_days,
                         cmd_save_yr_sums, cmd_save_yr_days);
      break;
    default:
      break;  // no such kind of line
  }
}

const Layout<Int, Text, Int, Run<Real>> monthly_line("(1X,I4,1X,A1,1X,I2,3X,22E11.3)");
const Layout<Int, Text, Run<Real>> annual_line("(1X,I4,1X,A1,6X,22E11.3)");

void write_period_means(TextOutput& out, int32_t kind, int32_t n, int32_t ic,
                        Array<float, 2>& mon_sums, Array<int32_t, 1>& mon_days,
                        Array<float, 2>& yr_sums, Array<int32_t, 1>& yr_days) {
  std::array<float, period_sum::count> means{};
  // A view of the means, not a copy: it shows the values filled in by the call below.
  const std::span<const float> values(means.data(), means.size());
  if (kind == output_frequency::monthly) {
    if (add_day_to_period_sums(mon_sums, mon_days, n, daily_load_vector(ic), is_last_day_of_month(),
                               means))
      out.write(monthly_line, cur_year, "m", cur_month, values);
  } else if (kind == output_frequency::yearly) {
    if (add_day_to_period_sums(yr_sums, yr_days, n, daily_load_vector(ic), is_last_day_of_year(),
                               means))
      out.write(annual_line, cur_year, "y", values);
  }
}

}  // namespace molv
