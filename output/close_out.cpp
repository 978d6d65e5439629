/*
 * Closes the days, months and years of a run: it prints from the running sums, then adds them one
 * level up, day into month, month into year and year into the run totals. close_month ends by
 * calling close_year, and both return early unless the day just simulated finished their period or
 * the run. In these two the order matters: averages are taken in place, the lines are printed, the
 * sums are carried, and only then is the closed period zeroed. The sums, calendar counters and
 * output files are shared global state, so a step moved here also changes the longer periods.
 */
#include "output/close_out.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "output/channel_dimensions.hpp"
#include "output/output_files.hpp"
#include "output/period_tables.hpp"
#include "state/basin_sum_slot.hpp"
#include "state/model_state.hpp"
#include "state/reach_sum_slot.hpp"

namespace molv {

namespace {

namespace bs = basin_slot;

// Watershed areas below this have no land: the day writes reach lines only.
constexpr float no_land_area_ha = 1e-9f;
// Added to the area in close_day, so that a zero area does not divide by zero. At 2000 ha the
// addition is below float resolution and leaves the area unchanged.
constexpr float area_guard_ha = 1e-6f;
// The yearly temperature slots collect one mean per printed month, not daily values, which is why
// close_year divides them by months and not by days.
constexpr float months_per_year = 12.0f;

// The 18 watershed values of a basin line after its period column, in the
// order of the header block; the soil water is the day value of the last day.
std::array<float, 18> basin_line_values(const Array<float, 1>& sums) {
  // The position in this list is the column. write_daily_basin_line overwrites index 10, the
  // sediment yield, by number, so a value inserted before it has to move that index too. Soil
  // water comes from basin_day_sums whichever sums are passed in, because a stored amount cannot
  // be added up over days.
  return {sums(bs::precip_mm),       sums(bs::surq_mm),
          sums(bs::latq_mm),         sums(bs::gw_q_mm),
          sums(bs::perc_mm),         sums(bs::tile_q_mm),
          basin_day_sums(bs::sw_mm), sums(bs::et_mm),
          sums(bs::pet_mm),          sums(bs::wyld_mm),
          sums(bs::sed_yield),       sums(bs::surq_no3_kg_ha),
          sums(bs::latq_no3_kg_ha),  sums(bs::no3_leached_kg_ha),
          sums(bs::n_uptake_kg_ha),  sums(bs::sed_org_n_kg_ha),
          sums(bs::surq_solp_kg_ha), sums(bs::sed_org_p_kg_ha)};
}

// A period basin line: the period, 15 values in F7.2, a blank, 3 in F8.2.
const Layout<Int, Run<Real>> period_basin_line("(I5,15F7.2,1X,4F8.2)");

// The period is a month number or a year, depending on the caller. The sediment yield needs no
// conversion here, since close_day turns it into t/ha before it enters the month sums.
void write_period_basin_line(TextOutput& out, int32_t period, const Array<float, 1>& sums) {
  const std::array<float, 18> v = basin_line_values(sums);
  out.write(period_basin_line, period, std::span<const float>(v));
}

// NO3 leached and N uptake, the 14th and 15th values, get five columns instead of seven, so a
// daily line is four characters shorter than a period line.
const Layout<Int, Run<Real>> daily_basin_line("(I5,13F7.2,2F5.2,1X,4F8.2)");

// Has to run before close_day converts the sediment yield in place. It divides in the copy v and
// leaves basin_day_sums alone: 500 t over 2000 ha prints as 0.25. After the conversion the area
// would be divided out twice.
void write_daily_basin_line(TextOutput& out) {
  std::array<float, 18> v = basin_line_values(basin_day_sums);
  v[10] = basin_day_sums(bs::sed_yield) / basin_area_ha;  // t/ha
  out.write(daily_basin_line, cur_day, std::span<const float>(v));
}

const Layout<Int, Int, Run<Real>> soil_nitrate_line("(2I5,500E12.4)");

void write_soil_nitrate_lines() {
  if (!soilst_out_file.is_open()) return;
  const int32_t hrus = bounded(num_hrus, sol_no3.extent(2));
  for (int32_t h = 1; h <= hrus; ++h) {
    const int32_t layers = bounded(hru_soil_layer_count(h), sol_no3.extent(1));
    // The first index varies fastest, so the layers of one HRU lie side by side and a span from
    // layer 1 covers them without a copy.
    soilst_out_file.write(soil_nitrate_line, cur_day, h,
                          std::span<const float>(&sol_no3(1, h), static_cast<std::size_t>(layers)));
  }
}

// The limit comes from the day array but also serves the month and year arrays, so the three must
// agree in their first extent.
int32_t pesticides_in_use() { return bounded(num_pest_used, hru_day_pest_sums.extent(1)); }

// Soluble plus sorbed load of HRU h over every pesticide in use.
float pesticide_load(const Array<float, 3>& sums, int32_t h) {
  float s = 0.0f;
  for (int32_t p = 1; p <= pesticides_in_use(); ++p) s += sums(p, 1, h) + sums(p, 2, h);
  return s;
}

// The pesticide lines of a period: HRUs with pesticide operations and a load.
void write_pesticide_lines(const Format& line, const Array<float, 3>& sums, int32_t period,
                           bool with_period) {
  // The line arrives as a plain Format, so with_period has to agree with it by hand: true for
  // layouts with three leading integers, false for the yearly one with two.
  if (pesticide_output_flag != 1 || !output_pst_file.is_open()) return;
  const int32_t hrus = bounded(num_hrus, sums.extent(3));
  for (int32_t h = 1; h <= hrus; ++h) {
    // Written as "not greater than zero" so that a NaN load is skipped along with a zero one.
    if (hru_has_pesticide(h) != 1 || !(pesticide_load(sums, h) > 0.0f)) continue;
    FormattedWrite w(output_pst_file, line);
    w.put(h).put(cur_year);
    if (with_period) w.put(period);
    for (int32_t p = 1; p <= pesticides_in_use(); ++p) w.put(sums(p, 1, h)).put(sums(p, 2, h));
    w.finish();
  }
}

// The reservoir table's file for this run; null when the run writes none.
TextOutput* reservoir_file() {
  // Project code 1 selects its own file in any run. Codes 0 and 2 get the standard file in the
  // first run only, and every other case falls through to null.
  if (special_project_code == 1) return if_open(output2_rsv_file);
  if (cur_run == 1 && (special_project_code == 0 || special_project_code == 2))
    return if_open(output_rsv_file);
  return nullptr;
}

// One reservoir line: the 41 values of the month or year, rates and
// concentrations divided by `days` (1 when the sums hold means already).
const Layout<Int, Int, Run<Real>> reservoir_period_line("('RES   ',I8,1X,I4,41E12.4)");
const Layout<Int, Int, Run<Real>, Int> reservoir_period_line_with_year(
    "('RES   ',I8,1X,I4,41E12.4,1X,I4)");

void write_reservoir_line(TextOutput& out, int32_t r, int32_t period, const Array<float, 2>& sums,
                          float days) {
  namespace rs = res_sum_slot;
  const auto s = [&](int32_t k) { return sums(k, r); };
  // Flows and concentrations are summed day by day, so a flow sum of 310 over 31 days prints as
  // 10. With no days the result is 0 instead of a division by zero.
  const auto mean = [&](int32_t k) { return days > 0.0f ? sums(k, r) / days : 0.0f; };
  // Volume and Secchi depth are read from the reservoir's present state and not from the sums. The
  // order is the column order that reservoir_value_first_column counts from 1 to 41, so the two
  // have to change together.
  const std::array<float, 41> v = {res_volume_m3(r),
                                   mean(rs::flow_in_cms),
                                   mean(rs::flow_out_cms),
                                   s(rs::precip_m3),
                                   s(rs::evap_m3),
                                   s(rs::seep_m3),
                                   s(rs::sed_in_t),
                                   s(rs::sed_out_t),
                                   mean(rs::sed_conc_mg_l),
                                   s(rs::orgn_in_kg),
                                   s(rs::orgn_out_kg),
                                   mean(rs::orgn_conc_mg_l),
                                   s(rs::orgp_in_kg),
                                   s(rs::orgp_out_kg),
                                   mean(rs::orgp_conc_mg_l),
                                   s(rs::no3_in_kg),
                                   s(rs::no3_out_kg),
                                   mean(rs::no3_conc_mg_l),
                                   s(rs::no2_in_kg),
                                   s(rs::no2_out_kg),
                                   mean(rs::no2_conc_mg_l),
                                   s(rs::nh3_in_kg),
                                   s(rs::nh3_out_kg),
                                   mean(rs::nh3_conc_mg_l),
                                   s(rs::minp_in_kg),
                                   s(rs::minp_out_kg),
                                   mean(rs::minp_conc_mg_l),
                                   s(rs::chla_in_kg),
                                   s(rs::chla_out_kg),
                                   res_secchi_depth_m(r),
                                   s(rs::pest_in_mg),
                                   s(rs::pest_reacted_mg),
                                   s(rs::pest_volatilized_mg),
                                   s(rs::pest_settled_mg),
                                   s(rs::pest_resuspended_mg),
                                   s(rs::pest_diffused_mg),
                                   s(rs::bed_pest_reacted_mg),
                                   s(rs::pest_buried_mg),
                                   s(rs::pest_out_mg),
                                   mean(rs::pest_conc_mg_m3),
                                   mean(rs::bed_pest_conc_mg_m3)};
  if (special_project_code == 2) {
    out.write(reservoir_period_line_with_year, r, period, std::span<const float>(v), cur_year);
  } else {
    out.write(reservoir_period_line, r, period, std::span<const float>(v));
  }
}

// Bounded by the month array, yet close_year loops over res_yr_sums with the same limit, so both
// need the same number of reservoirs.
int32_t reservoirs() { return bounded(num_reservoir_cmds, res_mon_sums.extent(2)); }

template <class T, int R>
void add_into(Array<T, R>& total, const Array<T, R>& part) {
  // Adds element by element in storage order, whatever the rank. The slots only line up when both
  // arrays have the same shape; the smaller size keeps the loop inside both but does not realign
  // them.
  T* t = total.data();
  const T* p = part.data();
  const std::size_t n = std::min(total.size(), part.size());
  for (std::size_t i = 0; i < n; ++i) t[i] += p[i];
}

// The run's last day: the last year and its last day.
bool is_last_day_of_run() {
  // A last_year_end_day of zero or less means the last year runs to its calendar end, day 365 or
  // 366.
  const int32_t last = last_year_end_day > 0 ? last_year_end_day : year_length(nonleap_flag);
  return cur_sim_year == num_sim_years && cur_index == last;
}

}  // namespace

int32_t printed_days_of_month(int32_t month, int32_t last_day, int32_t first_printed_day,
                              int32_t nonleap) {
  // Works in days of the year. February of a non-leap year starts on day 32, so closing it on day
  // 59 gives 59 - 32 + 1 = 28. If printing starts on day 40 the result is 20, and if it starts
  // after day 59 the negative count becomes 0.
  if (month < 1 || month > 12) return 0;
  const int32_t first = std::max(month_first_day(month, nonleap), first_printed_day);
  return std::max(0, last_day - first + 1);
}

// The lone '1' in the first column is the Fortran carriage control mark for a new page.
const Layout<Text> program_line("('1',/,T5,A80)");
const Layout<Run<Text>> title_lines("(/,1(T5,20A4))");
const Layout<Int> year_line("('Annual Summary for Watershed in year ',I4,' of simulation',/)");
const Layout<> caption(
    "(' UNIT',T36,'PERCO',T44,'TILE',T71,'WATER',T80,'SED',T87,'NO3',T94,'NO3',T101,'NO3',"
    "T108,'NO3',T119,'N',T127,'P       P',/,' TIME',T9,'PREC',T16,'SURQ',T23,'LATQ',T31,'GWQ',"
    "T37,'LATE',T47,'Q',T52,'SW',T59,'ET',T66,'PET',T71,'YIELD',T78,'YIELD',T86,'SURQ',T93,"
    "'LATQ',T100,'PERC',T107,'CROP',T113,'ORGANIC',T121,'SOLUBLE',T129,'ORGANIC',/,T9,'(mm)',"
    "T16,'(mm)',T23,'(mm)',T30,'(mm)',T37,'(mm)',T44,'(mm)',T51,'(mm)',T58,'(mm)',T65,'(mm)',"
    "T72,'(mm)',T77,'(t/ha)',T85,'-----------------(kg nutrient/ha)------------------')");

void write_annual_summary_header() {
  TextOutput* out = basin_report_file();
  if (out == nullptr) return;
  out->write(program_line, program_id_text);
  write_run_title_words(*out, title_lines);
  out->write(year_line, cur_sim_year);
  out->write(caption);
}

void write_run_title_words(TextOutput& out, const Layout<Run<Text>>& layout) {
  const std::string_view title = run_title.view();
  FormattedWrite w(out, layout);
  // Cuts the title into words of four characters, at most 60 of them from 240 characters. With 20
  // words to a line that makes up to three lines, the inner group of the layout being repeated for
  // each. A tail shorter than four characters is not written.
  for (std::size_t k = 0; k + 4 <= title.size() && k < 240; k += 4) w.put(title.substr(k, 4));
  w.finish();
}

const Layout<Int, Int, Int, Run<Real>> close_day_pest_line("(1X,I4,1X,I4,1X,I3,1X,250(E16.4,1X))");

void close_day() {
  // Does not depend on print_code, so it stands ahead of the early return below.
  if (soil_storage_output_flag > 0) write_soil_nitrate_lines();

  // With daily printing and no land, the return also skips the carry below, so such a day adds
  // nothing to the month sums.
  if (print_code == 1 && basin_area_ha < no_land_area_ha) {
    write_reach_daily_table();
    write_sediment_daily_table();
    return;
  }
  if (print_code == 1) {
    if (TextOutput* out = basin_report_file()) write_daily_basin_line(*out);
    write_pesticide_lines(close_day_pest_line, hru_day_pest_sums, cur_day, true);
    write_reach_daily_table();
    write_sediment_daily_table();
  }

  // From here on the slot holds t/ha, and the month, year and run sums inherit that unit. It must
  // follow the daily basin line, which still expects tonnes, and precede the carry.
  basin_day_sums(bs::sed_yield) = basin_day_sums(bs::sed_yield) / (area_guard_ha + basin_area_ha);
  add_into(basin_mon_sums, basin_day_sums);
  add_into(basin_mon_pest_sums, basin_day_pest_sums);
  add_into(hru_mon_pest_sums, hru_day_pest_sums);
}

const Layout<Int, Int, Int, Run<Real>> close_month_pest_line(
    "(1X,I4,1X,I4,1X,I3,1X,250(E16.4,1X))");

void close_month() {
  // The month is over once cur_month has moved past day_start_month. The last day of the run
  // closes its month even though the two may still be equal.
  if (day_start_month == cur_month && !is_last_day_of_run()) return;
  ++month_count;
  // The month's printed days: from its first day, or from the first day
  // simulated in the year when that is later, to the day just simulated.
  days_in_period = printed_days_of_month(day_start_month, cur_index, year_start_day, nonleap_flag);

  // Turns the temperature sums into monthly means before they are printed and carried. A month
  // without printed days gets 0.
  if (days_in_period > 0) {
    basin_mon_sums(bs::tmax_c) /= static_cast<float>(days_in_period);
    basin_mon_sums(bs::tmin_c) /= static_cast<float>(days_in_period);
  } else {
    basin_mon_sums(bs::tmax_c) = 0.0f;
    basin_mon_sums(bs::tmin_c) = 0.0f;
  }

  const bool printed = cur_sim_year > output_skip_years;
  // Code 2 prints no monthly lines, code 1 only the basin line, and code 0 the basin line and the
  // tables below.
  if (print_code != 2 && printed) {
    if (TextOutput* out = basin_report_file())
      write_period_basin_line(*out, day_start_month, basin_mon_sums);
    if (print_code == 0) {
      write_pesticide_lines(close_month_pest_line, hru_mon_pest_sums, day_start_month, true);
      if (TextOutput* rsv = reservoir_file()) {
        for (int32_t r = 1; r <= reservoirs(); ++r) {
          // A reservoir that starts in May 2001 has no line for April 2001, its first for May, and
          // one for every month of later years.
          const bool operating =
              res_start_year(r) < cur_year ||
              (res_start_year(r) == cur_year && res_start_month(r) <= day_start_month);
          if (operating)
            write_reservoir_line(*rsv, r, day_start_month, res_mon_sums,
                                 static_cast<float>(days_in_period));
        }
      }
      write_hru_monthly_table();
      write_impoundment_monthly_table();
      write_subbasin_monthly_table();
      // These two writers take the day count as an argument, so they are left out when it is zero.
      if (days_in_period > 0) {
        write_reach_monthly_table(days_in_period);
        write_sediment_monthly_table(days_in_period);
      }
    }
  }

  if (printed) {
    if (day_start_month >= 1 && day_start_month <= 12) {
      const int32_t m = day_start_month;
      // Maps the slots of basin_aa_monthly_sums to basin slots. write_average_month prints them in
      // this same order under fixed headings, so a reordering here would put values under the
      // wrong column.
      constexpr std::array<int32_t, basin_month_slot::count> source = {
          bs::precip_mm, bs::snowfall_mm, bs::surq_mm,   bs::latq_mm,
          bs::wyld_mm,   bs::et_mm,       bs::sed_yield, bs::pet_mm};
      for (int32_t k = 1; k <= basin_month_slot::count; ++k)
        basin_aa_monthly_sums(m, k) += basin_mon_sums(source[static_cast<std::size_t>(k - 1)]);
    }
    // Only printed years reach the year sums. The fills below run in either case, so a skipped
    // month is dropped and does not leak into the next one.
    add_into(basin_yr_sums, basin_mon_sums);
    add_into(basin_yr_pest_sums, basin_mon_pest_sums);
    add_into(hru_yr_pest_sums, hru_mon_pest_sums);
    add_into(hru_yr_sums, hru_mon_sums);
    add_into(hru_yr_wtr_sums, hru_mon_wtr_sums);
    add_into(sub_yr_sums, sub_mon_sums);
    add_into(ch_yr_sums, ch_mon_sums);
    add_into(res_yr_sums, res_mon_sums);
  }
  basin_mon_sums.fill(0.0f);
  basin_mon_pest_sums.fill(0.0f);
  hru_mon_pest_sums.fill(0.0f);
  hru_mon_sums.fill(0.0f);
  hru_mon_wtr_sums.fill(0.0f);
  sub_mon_sums.fill(0.0f);
  ch_mon_sums.fill(0.0f);
  res_mon_sums.fill(0.0f);

  // Comes last because the yearly lines must already include the month just carried.
  close_year();
}

const Layout<Int> heading(
    "(/,' Year End',I5,' Channel Dimensions ',/,' Reach','    Depth (m)','  Width (m)',"
    "'  Slope (m/m)')");
// The 4X takes the place of the blank and I3 period of the monthly line, so the loads start in the
// same column in both.
const Layout<Int, Int, Run<Real>> close_year_pest_line("(1X,I4,1X,I4,4X,1X,250(E16.4,1X))");

void close_year() {
  // Within a year the next month is larger, as in 3 < 4, and the year stays open. From December to
  // January 12 < 1 is false, so the year closes.
  if (day_start_month < cur_month && !is_last_day_of_run()) return;

  basin_yr_sums(bs::tmax_c) /= months_per_year;
  basin_yr_sums(bs::tmin_c) /= months_per_year;

  if (TextOutput* out = basin_report_file()) {
    out->write_empty_line();
    write_period_basin_line(*out, cur_year, basin_yr_sums);
    out->write_empty_line();
    out->write_empty_line();
  }
  if (basin_channel_change_flag == 1 && chan_deg_file.is_open()) {
    chan_deg_file.write(heading, cur_year);
    write_channel_dimension_rows(chan_deg_file);
  }

  if (print_code != 1) {
    write_pesticide_lines(close_year_pest_line, hru_yr_pest_sums, 0, false);
    write_hru_annual_table();
    write_impoundment_annual_table();
    write_subbasin_annual_table();
    write_reach_annual_table();
    write_sediment_annual_table();
    // Replaces the month's day count in the shared days_in_period with the year's: day 365 with a
    // start on day 100 gives 266.
    days_in_period = cur_index - year_start_day + 1;
    TextOutput* rsv = reservoir_file();
    // Runs even when no reservoir file is written, because the means formed here are also what
    // res_aa_sums receives below.
    for (int32_t r = 1; r <= reservoirs(); ++r) {
      namespace rs = res_sum_slot;
      // The same eleven slots that write_reservoir_line passes through its mean. They are divided
      // here in place, hence the day count of 1 in the call below; a slot added to one list
      // belongs in the other.
      for (const int32_t k :
           {rs::flow_in_cms, rs::flow_out_cms, rs::sed_conc_mg_l, rs::pest_conc_mg_m3,
            rs::bed_pest_conc_mg_m3, rs::orgp_conc_mg_l, rs::minp_conc_mg_l, rs::orgn_conc_mg_l,
            rs::no3_conc_mg_l, rs::no2_conc_mg_l, rs::nh3_conc_mg_l})
        res_yr_sums(k, r) /= static_cast<float>(std::max(1, days_in_period));
      if (rsv != nullptr && res_start_year(r) <= cur_year)
        write_reservoir_line(*rsv, r, cur_year, res_yr_sums, 1.0f);
    }
  }

  if (cur_sim_year > output_skip_years) {
    const int32_t hrus = bounded(num_hrus, hru_aa_biomass_t_ha.extent(1));
    for (int32_t h = 1; h <= hrus; ++h) {
      hru_aa_biomass_t_ha(h) += hru_yr_biomass_t_ha(h);
      hru_aa_max_lai(h) += hru_yr_max_lai(h);
      hru_aa_yield_t_ha(h) += hru_yr_yield_t_ha(h);
    }
    // The run arrays are only added to here, so they hold totals over the printed years at this
    // point, not averages.
    add_into(basin_aa_sums, basin_yr_sums);
    add_into(basin_aa_pest_sums, basin_yr_pest_sums);
    add_into(hru_aa_pest_sums, hru_yr_pest_sums);
    add_into(hru_aa_sums, hru_yr_sums);
    add_into(hru_aa_wtr_sums, hru_yr_wtr_sums);
    add_into(sub_aa_sums, sub_yr_sums);
    add_into(ch_aa_sums, ch_yr_sums);
    add_into(res_aa_sums, res_yr_sums);
  }
  basin_yr_sums.fill(0.0f);
  basin_yr_pest_sums.fill(0.0f);
  hru_yr_pest_sums.fill(0.0f);
  hru_yr_sums.fill(0.0f);
  hru_yr_wtr_sums.fill(0.0f);
  sub_yr_sums.fill(0.0f);
  ch_yr_sums.fill(0.0f);
  res_yr_sums.fill(0.0f);
}

const Layout<Int, Int, Times<6, Real>> soil_nutrient_daily_table_line("('SOL   ',2I4,1X,6F10.2)");

void write_soil_nutrient_daily_table() {
  if (!output_sol_file.is_open()) return;
  const int32_t hrus = bounded(num_hrus, sol_solp.extent(2));
  for (int32_t h = 1; h <= hrus; ++h) {
    const int32_t layers = bounded(hru_soil_layer_count(h), sol_solp.extent(1));
    float solp = 0.0f, no3 = 0.0f, orgn = 0.0f, orgp = 0.0f;
    // Nutrients are summed over the profile, while the residue in the line below is that of layer
    // 1 alone. The carbon model flag decides which array supplies organic N: stable organic N when
    // it is 0, sol_n otherwise.
    for (int32_t l = 1; l <= layers; ++l) {
      solp += sol_solp(l, h);
      no3 += sol_no3(l, h);
      orgn += carbon_model_flag == 0 ? sol_stable_org_n(l, h) : sol_n(l, h);
      orgp += sol_orgp(l, h);
    }
    output_sol_file.write(soil_nutrient_daily_table_line, cur_index, h, sol_rsd(1, h), solp, no3,
                          orgn, orgp, hru_daily_cn(h));
  }
}

}  // namespace molv
