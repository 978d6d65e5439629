// The reach table ("output.rch", "output2.rch", "outputb.rch") and the
// sediment table ("output.sed") of every period.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "output/output_files.hpp"
#include "output/period_tables.hpp"
#include "state/model_state.hpp"
#include "state/reach_sum_slot.hpp"

namespace molv {

namespace {

namespace rd = reach_day_slot;
namespace rm = reach_mon_slot;

// Slot numbers start at 1, so the value array takes one more element and leaves index 0 unused.
// The fixed layouts below print 43 reals: the drainage area and then these 42.
constexpr int32_t printed_reach_values = 42;

// The period picks both the array the values come from and the form of the period column: an
// integer for day, month and year, a real for run.
enum class ReachPeriod { day, month, year, run };

// The reach table's file for this run; null when the run writes none.
TextOutput* reach_file() {
  // In run 1, codes 0 and 2 go to output_rch_file and code 1 to output2_rch_file; in any other run
  // only code 1 gets a file. On null the line writer returns before it prints.
  if (cur_run == 1) {
    if (special_project_code == 0 || special_project_code == 2) return if_open(output_rch_file);
    if (special_project_code == 1) return if_open(output2_rch_file);
    return nullptr;
  }
  return special_project_code == 1 ? if_open(output2_rch_file) : nullptr;
}

int32_t reaches() {
  return bounded(num_subbasins, std::min({ch_day_sums.extent(2), sub_gis_code.extent(1),
                                          ch_drainage_area_km2.extent(1)}));
}

// Values a day count turns into means on monthly and yearly lines.
bool is_daily_mean(int32_t k) {
  // Four rates and a concentration: their daily sums mean something only when divided by the days,
  // while other slots print as sums. write_reach_annual_table holds the same five in its own list,
  // so a change here needs one there.
  return k == rd::flow_in_cms || k == rd::flow_out_cms || k == rd::evap_cms ||
         k == rd::trans_loss_cms || k == rd::sed_conc_mg_l;
}

// The 42 printed values of reach j (index 1 to 42).
void fill_reach_values(std::array<float, printed_reach_values + 1>& v, ReachPeriod period,
                       int32_t j, float days) {
  v.fill(0.0f);
  for (int32_t k = 1; k <= printed_reach_values; ++k) {
    // of_day_value turns a day slot into its slot in the month, year and run arrays. A 0 means
    // there is no such slot, and the line then shows the day value whatever the period.
    const int32_t p = rm::of_day_value[k];
    float x = 0.0f;
    if (period == ReachPeriod::day || p == 0) {
      x = ch_day_sums(k, j);
    } else if (period == ReachPeriod::month) {
      x = ch_mon_sums(p, j);
      // Divides the copy, so ch_mon_sums keeps its sum: 60 over 30 days prints as 2. Yearly values
      // arrive already divided by write_reach_annual_table.
      if (is_daily_mean(k)) x = days > 0.0f ? x / days : 0.0f;
    } else if (period == ReachPeriod::year) {
      x = ch_yr_sums(p, j);
    } else {
      x = ch_aa_sums(p, j);
    }
    v[static_cast<std::size_t>(k)] = x;
  }
  // Taken after the averaging, so a monthly line shows the logarithm of the mean. Flows of 1 or
  // less print as 0, which keeps out negative logarithms and the logarithm of zero: 1000 gives 3,
  // 0.5 gives 0.
  if (ch_out_log_flow_flag > 0) {
    for (const int32_t k : {rd::flow_in_cms, rd::flow_out_cms}) {
      float& x = v[static_cast<std::size_t>(k)];
      x = x > 1.0f ? std::log10(x) : 0.0f;
    }
  }
}

std::string reach_line_with_year(int32_t n) {
  // The drainage area adds one real to the n selected columns, so n = 5 gives 6E12.4; the last I4
  // takes the calendar year.
  return "('REACH ',I4,1X,I8,1X,I5," + std::to_string(n + 1) + "E12.4,1X,I4)";
}
std::string reach_run_line_with_year(int32_t n) {
  return "('REACH ',I4,1X,I8,1X,F5.1," + std::to_string(n + 1) + "E12.4,1X,I4)";
}

// Writes the line of every reach for the period; `period_value` is the day,
// month or year (an integer) or the printed years (a real).
const Layout<Int, Int, Int, Real, Run<Real>> reach_period_line("('REACH ',I4,1X,I8,1X,I5,43E12.4)");
const Layout<Int, Int, Real, Real, Run<Real>> reach_run_line("('REACH ',I4,1X,I8,1X,F5.1,43E12.4)");

template <class P>
void write_reach_lines(ReachPeriod period, P period_value, float days) {
  TextOutput* out = reach_file();
  if (out == nullptr) return;
  static LayoutByCount line_with_year(reach_line_with_year);
  static LayoutByCount run_line_with_year(reach_run_line_with_year);
  const int32_t n = bounded(num_reach_out_cols, reach_out_cols.extent(1));
  const bool with_year = special_project_code == 2;
  // The binary copy goes only with daily lines written to output_rch_file under code 0, so its
  // records match the text lines one for one.
  const bool binary = period == ReachPeriod::day && binary_output_flag == 1 &&
                      out == &output_rch_file && special_project_code == 0 &&
                      outputb_rch_file.is_open();
  const Format& layout =
      period == ReachPeriod::run
          ? (with_year ? run_line_with_year.get(n) : static_cast<const Format&>(reach_run_line))
          : (with_year ? line_with_year.get(n) : static_cast<const Format&>(reach_period_line));
  std::array<float, printed_reach_values + 1> v{};
  std::array<float, printed_reach_values> s{};
  for (int32_t j = 1; j <= reaches(); ++j) {
    fill_reach_values(v, period, j, days);
    s.fill(0.0f);
    // A column code outside 1 to 42 prints 0 instead of being dropped, so later columns keep their
    // places: codes 2, 99, 5 give value 2, zero, value 5. n has to stay within the 42 elements of
    // s.
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t code = reach_out_cols(i);
      s[static_cast<std::size_t>(i - 1)] =
          code >= 1 && code <= printed_reach_values ? v[static_cast<std::size_t>(code)] : 0.0f;
    }
    const std::span<const float> selected(s.data(), static_cast<std::size_t>(n));
    if (with_year) {
      out->write(layout, j, sub_gis_code(j), period_value, ch_drainage_area_km2(j), selected,
                 cur_year);
    } else {
      out->write(layout, j, sub_gis_code(j), period_value, ch_drainage_area_km2(j), selected);
    }
    if (binary) {
      outputb_rch_file.write_record(j, sub_gis_code(j), cur_day, ch_drainage_area_km2(j), selected);
    }
  }
}

enum class SedimentPeriod { day, month, year, run };

const Layout<Int, Int, Int, Run<Real>> sediment_period_line("('REACH ',I4,1X,I8,1X,I5,20E12.4)");
const Layout<Int, Int, Real, Run<Real>> sediment_run_line("('REACH ',I4,1X,I8,1X,F5.1,20E12.4)");

template <class P>
void write_sediment_lines(SedimentPeriod period, P period_value, float days) {
  const Format& layout = period == SedimentPeriod::run
                             ? static_cast<const Format&>(sediment_run_line)
                             : sediment_period_line;
  if (!output_sed_file.is_open()) return;
  std::array<float, 20> v{};
  for (int32_t j = 1; j <= reaches(); ++j) {
    v[0] = ch_drainage_area_km2(j);
    if (period == SedimentPeriod::day) {
      v[1] = ch_day_sums(rd::sed_in_t, j);
      v[2] = ch_day_sums(rd::sed_out_t, j);
      for (int32_t k = rd::sand_in_t; k <= rd::tss_mg_l; ++k)
        v[static_cast<std::size_t>(k - rd::sand_in_t + 3)] = ch_day_sums(k, j);
    } else {
      const Array<float, 2>& s = period == SedimentPeriod::month  ? ch_mon_sums
                                 : period == SedimentPeriod::year ? ch_yr_sums
                                                                  : ch_aa_sums;
      v[1] = s(rm::sed_in_t, j);
      v[2] = s(rm::sed_out_t, j);
      // The slots from sand_in_t to tss_mg_l have to be consecutive: they fill v from index 3, and
      // tss_mg_l has to land in v[19], the element averaged below.
      for (int32_t p = rm::sand_in_t; p <= rm::tss_mg_l; ++p)
        v[static_cast<std::size_t>(p - rm::sand_in_t + 3)] = s(p, j);
      if (period == SedimentPeriod::month) v[19] = days > 0.0f ? v[19] / days : 0.0f;
    }
    output_sed_file.write(layout, j, sub_gis_code(j), period_value, std::span<const float>(v));
  }
}

}  // namespace

void write_reach_daily_table() { write_reach_lines(ReachPeriod::day, cur_day, 1.0f); }

void write_reach_monthly_table(const int32_t& days) {
  write_reach_lines(ReachPeriod::month, day_start_month, static_cast<float>(days));
}

void write_reach_annual_table() {
  // Both end days count: days 91 to 365 make 275. write_sediment_annual_table reads this value, so
  // it has to run after this method.
  days_in_period = cur_index - year_start_day + 1;
  const float days = static_cast<float>(std::max(1, days_in_period));
  // The division changes ch_yr_sums itself and happens even when no reach file is open. A second
  // call for the same year would divide again.
  for (int32_t j = 1; j <= reaches(); ++j) {
    for (const int32_t p :
         {rm::flow_in_cms, rm::flow_out_cms, rm::sed_conc_mg_l, rm::evap_cms, rm::trans_loss_cms})
      ch_yr_sums(p, j) /= days;
  }
  write_reach_lines(ReachPeriod::year, cur_year, days);
}

// Expects ch_aa_sums already divided by the years; here the years only fill the period column.
void write_reach_average_annual_table(const float& years) {
  write_reach_lines(ReachPeriod::run, years, 1.0f);
}

void write_sediment_daily_table() { write_sediment_lines(SedimentPeriod::day, cur_day, 1.0f); }

void write_sediment_monthly_table(const int32_t& days) {
  write_sediment_lines(SedimentPeriod::month, day_start_month, static_cast<float>(days));
}

void write_sediment_annual_table() {
  const float days = static_cast<float>(std::max(1, days_in_period));
  // tss_mg_l is not among the slots write_reach_annual_table divides, so it is averaged here, in
  // place and once per year.
  for (int32_t j = 1; j <= reaches(); ++j) ch_yr_sums(rm::tss_mg_l, j) /= days;
  write_sediment_lines(SedimentPeriod::year, cur_year, days);
}

void write_sediment_average_annual_table(const float& years) {
  write_sediment_lines(SedimentPeriod::run, years, 1.0f);
}

}  // namespace molv
