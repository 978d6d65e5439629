#include "simulation/save_commands.hpp"

#include <span>

#include "control/shared/text_io.hpp"
#include "input/command_files.hpp"
#include "simulation/command_line_checks.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr int32_t hourly_routing_option = 3;

// Slots written by the save command, in the column order of the
// point-source records (water, sediment, organic N, organic P, nitrate,
// ammonia, nitrite, mineral P, CBOD, dissolved oxygen, chlorophyll-a,
// soluble and sorbed pesticide, the two bacteria groups, metals 1 to 3);
// the water temperature (slot 1) follows them.
constexpr std::array<int32_t, 18> saved_slots = {2,  3,  4,  5,  6,  14, 15, 7,  16,
                                                 17, 13, 11, 12, 18, 19, 20, 21, 22};

// Slots summed into the period sums 1 to 13.
constexpr std::array<int32_t, 13> period_slots = {2, 3, 4, 5, 6, 14, 15, 7, 16, 17, 13, 11, 12};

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
  for (int32_t h = 1; h <= 24; ++h) water += hyd_storage_hourly(2, ic, h);
  v[1] = water;
  if (water > 0.1f) {
    float heat = 0.0f;
    for (int32_t h = 1; h <= 24; ++h) {
      heat += hyd_storage_hourly(2, ic, h) * hyd_storage_hourly(1, ic, h);
      for (int32_t k = 3; k <= 33; ++k)
        v[static_cast<std::size_t>(k - 1)] += hyd_storage_hourly(k, ic, h);
    }
    v[0] = heat / water;
  }
  return v;
}

}  // namespace

LoadVector daily_load_vector(int32_t location) {
  LoadVector v{};
  for (int32_t k = 1; k <= 33; ++k) v[static_cast<std::size_t>(k - 1)] = hyd_storage(k, location);
  return v;
}

LoadVector hourly_load_vector(int32_t location, int32_t hour) {
  LoadVector v{};
  for (int32_t k = 1; k <= 33; ++k)
    v[static_cast<std::size_t>(k - 1)] = hyd_storage_hourly(k, location, hour);
  return v;
}

std::array<float, 19> compute_concentration_values(const LoadVector& s, bool hourly,
                                                   bool bacteria_per_litre) {
  std::array<float, 19> c{};
  const float w = slot(s, 2);
  if (w <= (hourly ? 0.01f : 0.1f)) return c;  // no water: every value 0, temperature too
  c[0] = w / (hourly ? 3600.0f : 86400.0f);
  c[1] = slot(s, 3) * 1.0e6f / w;
  constexpr std::array<int32_t, 8> mg_per_litre = {4, 5, 6, 14, 15, 7, 16, 17};
  for (std::size_t i = 0; i < mg_per_litre.size(); ++i)
    c[2 + i] = slot(s, mg_per_litre[i]) * 1000.0f / w;
  c[10] = slot(s, 13) * 1.0e6f / w;
  c[11] = slot(s, 11) / (w * 1000.0f);
  c[12] = slot(s, 12) / (w * 1000.0f);
  if (bacteria_per_litre) {
    c[13] = slot(s, 18) / (w * 1000.0f);
    c[14] = slot(s, 19) / (w * 1000.0f);
  } else {
    c[13] = slot(s, 18);
    c[14] = slot(s, 19);
  }
  c[15] = slot(s, 20) * 1000.0f / w;
  c[16] = slot(s, 21) * 1000.0f / w;
  c[17] = slot(s, 22) * 1000.0f / w;
  c[18] = slot(s, 1);
  return c;
}

bool is_last_day_of_month() {
  const int32_t m = day_start_month;
  if (m < 1 || m > 12) return false;
  int32_t last = leap_month_cumdays(m + 1);
  if (nonleap_flag == 1 && m > 1) last -= 1;
  return cur_day == last;
}

bool is_last_day_of_year() { return cur_day == (nonleap_flag == 1 ? 365 : 366); }

bool add_day_to_period_sums(Array<float, 2>& sums, Array<int32_t, 1>& days, int32_t n,
                            const LoadVector& slots, bool period_ends,
                            std::array<float, 16>& means) {
  days(n) += 1;
  for (std::size_t i = 0; i < period_slots.size(); ++i)
    sums(n, static_cast<int32_t>(i) + 1) += slot(slots, period_slots[i]);
  if (!period_ends) return false;

  const float count = static_cast<float>(days(n));  // at least 1: today was added
  for (int32_t k = 1; k <= 16; ++k) means[static_cast<std::size_t>(k - 1)] = sums(n, k) / count;
  means[0] = means[0] / 3600.0f / 24.0f;  // mean flow, m3/s
  means[13] = means[2] + means[5];        // organic N + ammonium
  means[14] = means[13] + means[4] + means[6];
  means[15] = means[3] + means[7];  // organic + mineral P
  for (int32_t k = 1; k <= 16; ++k) sums(n, k) = 0.0f;
  days(n) = 0;
  return true;
}

void save_hydrograph_loads() {
  const int32_t n = cur_cmd_inum1;
  if (n < 1 || n > max_save_files) return;  // a number without a save file
  const int32_t ic = checked_storage_location(cur_cmd_ic, "save command");
  TextOutput& out = save_file(n);
  if (!out.is_open()) return;

  static const Format daily_record_line("(1X,I3,1X,I4,4X,18(E11.5,1X),F11.1)");
  static const Format hourly_record_line("(1X,I3,1X,I4,1X,I2,1X,18(E11.5,1X),F11.1)");
  static const Format discharge_line("(18(E11.5,','),F11.1)");
  const bool record_layout = cur_cmd_inum3 == 0;

  if (rain_runoff_routing_option == hourly_routing_option && cur_cmd_inum2 == 1) {
    for (int32_t h = 1; h <= 24; ++h) {
      const LoadVector v = hourly_load_vector(ic, h);
      const std::array<float, 18> values = saved_values(v);
      const std::span<const float> cols(values.data(), values.size());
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

void save_hydrograph_concentrations() {
  if (cur_sim_year <= output_skip_years) return;
  const int32_t n = cur_cmd_inum1;
  if (n < 1 || n > max_concentration_files) return;  // a number without a file
  const int32_t ic = checked_storage_location(cur_cmd_ic, "save-concentrations command");
  TextOutput& out = concentration_file(n);
  if (!out.is_open()) return;

  static const Format daily_line("(1X,I4,2X,I3,3X,A2,19(1X,E10.3))");
  static const Format hourly_line("(1X,I4,2X,I3,1X,I2,19(1X,E10.3))");
  const bool hourly_routing = rain_runoff_routing_option == hourly_routing_option;

  switch (cur_cmd_inum2) {
    case 0: {
      // In hourly routing the day is the sum of its hours; the sums are
      // taken on a copy, so the commands that follow read the location as
      // it was.
      const LoadVector v = hourly_routing ? daily_vector_from_hours(ic) : daily_load_vector(ic);
      const std::array<float, 19> c = compute_concentration_values(v, false, false);
      out.write(daily_line, cur_year, cur_day, "00", std::span<const float>(c.data(), c.size()));
      break;
    }
    case 1:
      if (!hourly_routing) break;
      for (int32_t h = 1; h <= 24; ++h) {
        const std::array<float, 19> c =
            compute_concentration_values(hourly_load_vector(ic, h), true, true);
        out.write(hourly_line, cur_year, cur_day, h - 1,
                  std::span<const float>(c.data(), c.size()));
      }
      break;
    case 3:
    case 2:
      write_period_means(out, cur_cmd_inum2, n, ic, cmd_save_mon_sums, cmd_save_mon_days,
                         cmd_save_yr_sums, cmd_save_yr_days);
      break;
    default:
      break;  // no such kind of line
  }
}

void write_period_means(TextOutput& out, int32_t kind, int32_t n, int32_t ic,
                        Array<float, 2>& mon_sums, Array<int32_t, 1>& mon_days,
                        Array<float, 2>& yr_sums, Array<int32_t, 1>& yr_days) {
  static const Format monthly_line("(1X,I4,1X,A1,1X,I2,3X,22E11.3)");
  static const Format annual_line("(1X,I4,1X,A1,6X,22E11.3)");
  std::array<float, 16> means{};
  const std::span<const float> values(means.data(), means.size());
  if (kind == 3) {
    if (add_day_to_period_sums(mon_sums, mon_days, n, daily_load_vector(ic), is_last_day_of_month(),
                               means))
      out.write(monthly_line, cur_year, "m", cur_month, values);
  } else if (kind == 2) {
    if (add_day_to_period_sums(yr_sums, yr_days, n, daily_load_vector(ic), is_last_day_of_year(),
                               means))
      out.write(annual_line, cur_year, "y", values);
  }
}

}  // namespace molv
