// The HRU table ("output.hru", "output2.hru", the per-subbasin HRU files,
// "outputb.hru"), the subbasin table ("output.sub", "outputb.sub") and the
// impoundment table ("output.wtr") of every period.
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "output/land_day_tables.hpp"
#include "output/output_files.hpp"
#include "output/period_tables.hpp"
#include "state/hru_sum_slot.hpp"
#include "state/model_state.hpp"
#include "state/sub_sum_slot.hpp"

namespace molv {

namespace {

namespace hs = hru_sum_slot;
namespace ss = sub_sum_slot;
namespace ws = hru_wtr_slot;

// Column codes run from 1 to 71. The day values, hru_period_values and the fields of
// hru_period_line (66 + 1 + 1 + 3) all follow this count and its order, so a new value has to be
// added to each of them.
constexpr int32_t hru_values = 71;
// The fields of the subbasin layouts add up to this count: 18 + 1 + 2.
constexpr int32_t sub_values = 21;
constexpr int32_t wtr_values = 40;
// Days of the average year by which average-annual HRU means divide.
constexpr float days_of_average_year = 365.4f;
// Turns kg/ha into t/ha for the monthly biomass and yield.
constexpr float kg_per_t = 1000.0f;
// One mm of water over one hectare is 10 m3.
constexpr float m3_per_mm_ha = 10.0f;
// One kg dissolved in one m3 is 1000 mg/l.
constexpr float mg_l_per_kg_m3 = 1000.0f;
// A pond or wetland holding this volume or less prints concentrations of 0, which also keeps an
// empty one from dividing by zero.
constexpr float smallest_pool_m3 = 1.0f;
// Smallest share of an HRU draining to a pond or wetland that earns it an impoundment line;
// exactly 0.01 still counts.
constexpr float impoundment_fraction = 0.01f;

// Decides where biomass, leaf area and yield come from in fill_hru_period_values; run also selects
// the layout with a fractional number of years.
enum class Period { month, year, run };

// ---- HRU table ----

// How a printed HRU value is derived from the period sums.
enum class HruSource : uint8_t { sum, mean, state, special, none };
// One row of hru_period_values. For state, special and none the entry is 0 and is not read.
struct HruValue {
  HruSource source;
  int32_t entry;  // period-sum position (sum, mean)
};

// Value k of the HRU table (index k - 1) on the period lines.
constexpr std::array<HruValue, hru_values> hru_period_values = {{
    {HruSource::sum, hs::precip_mm},
    {HruSource::sum, hs::snowfall_mm},
    {HruSource::sum, hs::snowmelt_mm},
    {HruSource::sum, hs::irr_mm},
    {HruSource::sum, hs::pet_mm},
    {HruSource::sum, hs::et_mm},
    {HruSource::mean, hs::sw_start_mm},
    {HruSource::state, 0},  // soil water at the end
    {HruSource::sum, hs::perc_mm},
    {HruSource::sum, hs::gw_rchg_mm},
    {HruSource::sum, hs::da_rchg_mm},
    {HruSource::sum, hs::revap_mm},
    {HruSource::sum, hs::sa_irr_mm},
    {HruSource::sum, hs::da_irr_mm},
    {HruSource::state, 0},  // shallow aquifer storage
    {HruSource::state, 0},  // deep aquifer storage
    {HruSource::sum, hs::surq_gen_mm},
    {HruSource::sum, hs::surq_cnt_mm},
    {HruSource::sum, hs::tloss_mm},
    {HruSource::sum, hs::latq_mm},
    {HruSource::sum, hs::gw_q_mm},
    {HruSource::sum, hs::wyld_mm},
    {HruSource::mean, hs::daily_cn},
    {HruSource::mean, hs::tavg_c},
    {HruSource::mean, hs::tmax_c},
    {HruSource::mean, hs::tmin_c},
    {HruSource::mean, hs::soil_temp_c},
    {HruSource::mean, hs::solar_mj_m2},
    {HruSource::sum, hs::sed_yield_t_ha},
    {HruSource::sum, hs::usle_t_ha},
    {HruSource::sum, hs::fert_n_kg_ha},
    {HruSource::sum, hs::fert_p_kg_ha},
    {HruSource::sum, hs::auto_fert_n_kg_ha},
    {HruSource::sum, hs::auto_fert_p_kg_ha},
    {HruSource::sum, hs::graze_n_kg_ha},
    {HruSource::sum, hs::graze_p_kg_ha},
    {HruSource::sum, hs::cont_fert_n_kg_ha},
    {HruSource::sum, hs::cont_fert_p_kg_ha},
    {HruSource::sum, hs::rain_no3_kg_ha},
    {HruSource::sum, hs::n_fixed_kg_ha},
    {HruSource::sum, hs::fresh_n_min_kg_ha},
    {HruSource::sum, hs::active_n_min_kg_ha},
    {HruSource::sum, hs::active_to_stable_n_kg_ha},
    {HruSource::sum, hs::fresh_p_min_kg_ha},
    {HruSource::sum, hs::humus_p_min_kg_ha},
    {HruSource::sum, hs::labile_to_active_p_kg_ha},
    {HruSource::sum, hs::active_to_stable_p_kg_ha},
    {HruSource::sum, hs::denitrification_kg_ha},
    {HruSource::sum, hs::n_uptake_kg_ha},
    {HruSource::sum, hs::p_uptake_kg_ha},
    {HruSource::sum, hs::sed_org_n_kg_ha},
    {HruSource::sum, hs::sed_org_p_kg_ha},
    {HruSource::sum, hs::sed_min_p_kg_ha},
    {HruSource::sum, hs::surq_no3_kg_ha},
    {HruSource::sum, hs::latq_no3_kg_ha},
    {HruSource::sum, hs::no3_leached_kg_ha},
    {HruSource::sum, hs::gw_no3_kg_ha},
    {HruSource::sum, hs::surq_solp_kg_ha},
    {HruSource::sum, hs::gw_solp_kg_ha},
    {HruSource::sum, hs::water_stress_days},
    {HruSource::sum, hs::temp_stress_days},
    {HruSource::sum, hs::n_stress_days},
    {HruSource::sum, hs::p_stress_days},
    {HruSource::special, 0},  // biomass
    {HruSource::special, 0},  // leaf area index
    {HruSource::special, 0},  // yield
    {HruSource::sum, hs::bact_p},
    {HruSource::sum, hs::bact_lp},
    {HruSource::none, 0},
    {HruSource::none, 0},
    {HruSource::none, 0},
}};

using HruVector = std::array<float, hru_values + 1>;

// Fills v for the day lines. The list below must keep the order of hru_period_values, because one
// column code picks from both. Two groups differ from the period lines: value 66 (yield) is 0
// here, and values 69 to 71 are filled here but stay 0 there.
void fill_hru_day_values(HruVector& v, int32_t h) {
  v.fill(0.0f);
  const float area_ha = hru_area_ha(h);
  // Sediment is turned from t into t/ha, or 0 for an HRU without area. Value 18 adds the
  // transmission loss back to the day's surface runoff. Stress is one minus the growth factor, so
  // a factor of 0.7 prints as 0.3 of a stress day.
  const float values[hru_values] = {hru_precip(h),
                                    day_snowfall_mm,
                                    day_snowmelt_mm,
                                    hru_irr_mm(h),
                                    day_pet_mm,
                                    day_et_mm,
                                    hru_sw_start_mm(h),
                                    hru_sw_mm(h),
                                    hru_perc_mm(h),
                                    hru_gw_rchg_mm(h),
                                    day_da_rchg_mm,
                                    day_revap_mm,
                                    hru_sa_irr_mm(h),
                                    hru_da_irr_mm(h),
                                    gw_shallow_mm(h),
                                    gw_deep_mm(h),
                                    hru_surq_gen_mm(h),
                                    day_surq_mm + day_tloss_mm,
                                    day_tloss_mm,
                                    hru_latq_mm(h),
                                    hru_gw_q_mm(h),
                                    hru_wyld_mm(h),
                                    hru_daily_cn(h),
                                    hru_tavg_c(h),
                                    hru_tmax(h),
                                    hru_tmin(h),
                                    sol_tmp_c(2, h),
                                    hru_solar(h),
                                    area_ha > 0.0f ? hru_sed_yield_t(h) / area_ha : 0.0f,
                                    day_usle_t_ha,
                                    day_fert_n_kg_ha,
                                    day_fert_p_kg_ha,
                                    day_auto_fert_n_kg_ha,
                                    day_auto_fert_p_kg_ha,
                                    day_graze_n_kg_ha,
                                    day_graze_p_kg_ha,
                                    day_cont_fert_n_kg_ha,
                                    day_cont_fert_p_kg_ha,
                                    day_rain_no3_kg_ha,
                                    day_n_fixed_kg_ha,
                                    day_fresh_n_min_kg_ha,
                                    day_active_n_min_kg_ha,
                                    day_active_to_stable_n_kg_ha,
                                    day_fresh_p_min_kg_ha,
                                    day_humus_p_min_kg_ha,
                                    day_labile_to_active_p_kg_ha,
                                    day_active_to_stable_p_kg_ha,
                                    day_denitrification_kg_ha,
                                    hru_n_uptake_kg_ha(h),
                                    hru_p_uptake_kg_ha(h),
                                    hru_sed_org_n_kg_ha(h),
                                    hru_sed_org_p_kg_ha(h),
                                    hru_sed_active_min_p_kg_ha(h) + hru_sed_stable_min_p_kg_ha(h),
                                    hru_surq_no3_kg_ha(h),
                                    hru_latq_no3_kg_ha(h),
                                    hru_no3_leached_kg_ha(h),
                                    hru_gw_no3_kg_ha(h),
                                    hru_surq_solp_kg_ha(h),
                                    hru_gw_solp_kg_ha(h),
                                    1.0f - hru_water_stress_factor(h),
                                    1.0f - hru_temp_stress_factor(h),
                                    1.0f - hru_n_stress_factor(h),
                                    1.0f - hru_p_stress(h),
                                    hru_biomass_kg_ha(h),
                                    hru_lai(h),
                                    0.0f,
                                    day_bact_p_surq_sol + day_bact_p_surq_sorbed,
                                    day_bact_lp_surq_sol + day_bact_lp_surq_sorbed,
                                    hru_wtab_cli_m(h),
                                    day_wtab_sol_m,
                                    hru_rchg_no3_kg_ha(h)};
  // Shifts the list by one place so that v can be indexed by column code directly; v[0] stays 0.
  std::copy(std::begin(values), std::end(values), v.begin() + 1);
}

// The period values of HRU h from `sums`; means divide by `days`.
void fill_hru_period_values(HruVector& v, int32_t h, const Array<float, 2>& sums, Period period,
                            float days) {
  // The caller reuses v for every HRU, so it is cleared here; values with source none rely on this
  // for their 0.
  v.fill(0.0f);
  for (int32_t k = 1; k <= hru_values; ++k) {
    const HruValue& d = hru_period_values[static_cast<std::size_t>(k - 1)];
    float& x = v[static_cast<std::size_t>(k)];
    switch (d.source) {
      case HruSource::sum:
        x = sums(d.entry, h);
        break;
      case HruSource::mean:
        // A mean is the period total over its days: a solar sum of 620 over 31 days prints as 20.
        // A period without days gives 0 instead of a division by zero.
        x = days > 0.0f ? sums(d.entry, h) / days : 0.0f;
        break;
      // Nothing to do for state and special, which are set by fixed position after the loop, or
      // for none, which stays 0.
      default:
        break;
    }
  }
  // Storages are not added up over time: whatever the period, the line shows the amount held when
  // it is written. Positions 8, 15 and 16 must match the state rows of hru_period_values.
  v[8] = hru_sw_mm(h);
  v[15] = gw_shallow_mm(h);
  v[16] = gw_deep_mm(h);
  // Values 64 to 66 are biomass, leaf area index and yield. The month takes the crop as it stands
  // now, while the year and the run read figures kept elsewhere in the state, already in t/ha.
  if (period == Period::month) {
    v[64] = hru_biomass_kg_ha(h) / kg_per_t;
    v[65] = hru_lai(h);
    // Yield is the above-ground share of the biomass times today's harvest index: 10000 kg/ha with
    // a root fraction of 0.2 and an index of 0.5 gives 0.8 * 10 * 0.5 = 4 t/ha.
    v[66] =
        (1.0f - hru_root_frac(h)) * hru_biomass_kg_ha(h) / kg_per_t * hru_harvest_index_today(h);
  } else if (period == Period::year) {
    v[64] = hru_yr_biomass_t_ha(h);
    v[65] = hru_yr_max_lai(h);
    v[66] = hru_yr_yield_t_ha(h);
  } else {
    v[64] = hru_aa_biomass_t_ha(h);
    v[65] = hru_aa_max_lai(h);
    v[66] = hru_aa_yield_t_ha(h);
  }
}

// Limited to the length of the code list, so that the loop over hru_out_cols cannot read past its
// end; a negative count selects nothing.
int32_t selected_hru_count() { return bounded(num_hru_out_cols, hru_out_cols.extent(1)); }

// The selected values s(1..n) of the value vector v.
std::span<const float> select_hru_values(const HruVector& v, std::array<float, hru_values>& s) {
  // Output columns follow the order of the code list, not of the table: codes 22 and 1 print water
  // yield first and precipitation second.
  const int32_t n = selected_hru_count();
  s.fill(0.0f);
  for (int32_t i = 1; i <= n; ++i) {
    // A code outside 1 to 71 keeps its column and prints 0, so the columns after it do not shift.
    const int32_t code = hru_out_cols(i);
    if (code >= 1 && code <= hru_values)
      s[static_cast<std::size_t>(i - 1)] = v[static_cast<std::size_t>(code)];
  }
  // The span points into the caller's s, so it is valid only while s lives and until s is filled
  // for the next HRU.
  return std::span<const float>(s.data(), static_cast<std::size_t>(n));
}

// Expects h to be at least 1, which both callers ensure before they ask.
bool is_printed_hru(int32_t h) {
  const int32_t n = bounded(num_hru_print, hru_print_list.extent(1));
  // The default list holds every HRU at its own place.
  if (h <= n && hru_print_list(h) == h) return true;
  // Search for a shortened or reordered list: with the list 3, 7 and h = 7, h lies beyond n = 2,
  // so the test above fails and the HRU is found here.
  for (int32_t i = 1; i <= n; ++i) {
    if (hru_print_list(i) == h) return true;
  }
  return false;
}

// The HRU table's file for this run; null when the run writes none.
TextOutput* hru_file() {
  // In the first run, project codes 0 and 2 write "output.hru" and code 1 writes "output2.hru";
  // other codes write no table. In later runs only code 1 still writes. A file that is not open
  // also gives null, so callers need just the one test.
  if (cur_run == 1) {
    if (special_project_code == 0 || special_project_code == 2) return if_open(output_hru_file);
    if (special_project_code == 1) return if_open(output2_hru_file);
    return nullptr;
  }
  return special_project_code == 1 ? if_open(output2_hru_file) : nullptr;
}

// The calendar year comes straight after the last value, so the repeat count has to equal the
// number of values: n = 3 gives "3F10.3,1X,I4". With no values the count is held at 1, since a
// repeat count of 0 is not valid in a format.
std::string hru_line_with_year(int32_t n) {
  return "(A4,I5,1X,I8,1X,I4,1X,I4,1X,I4,E10.5," + std::to_string(std::max(n, 1)) + "F10.3,1X,I4)";
}
// Differs from the line above in the period field, where F4.1 takes the number of years as a real.
std::string hru_run_line_with_year(int32_t n) {
  return "(A4,I5,1X,I8,1X,I4,1X,I4,1X,F4.1,E10.5," + std::to_string(std::max(n, 1)) +
         "F10.3,1X,I4)";
}

// The five integers are HRU, GIS code, subbasin, management code and period; the first E10.5 is
// the area in km2. Values 67 to 71 use exponent fields.
const Layout<Text, Times<5, Int>, Real, Run<Real>> hru_period_line(
    "(A4,I5,1X,I8,1X,I4,1X,I4,1X,I4,E10.5,66F10.3,1X,E10.5,1X,E10.5,3E10.3)");
// The period moves from the integers to a real F4.1 field, hence Times<4, Int> followed by two
// Real.
const Layout<Text, Times<4, Int>, Real, Real, Run<Real>> hru_run_line(
    "(A4,I5,1X,I8,1X,I4,1X,I4,1X,F4.1,E10.5,68F10.3,1X,E10.5,1X,E10.5,2E10.3)");

// Shared by the day and period lines. P is an integer for a day, month or year and a float for the
// number of years; it must agree with run_line, because that flag picks the layout and with it the
// type of the period field.
template <class P>
void write_hru_line(TextOutput& out, bool run_line, int32_t h, int32_t sub, P period,
                    std::span<const float> s) {
  // Static, so each count's layout is parsed once and kept for later lines; each type P has its
  // own pair.
  static LayoutByCount line_with_year(hru_line_with_year);
  static LayoutByCount aa_line_with_year(hru_run_line_with_year);
  const FixedText<4> crop = current_crop_code(h, "NOCR");
  const auto n = static_cast<int32_t>(s.size());
  // Project code 2 ends the line with the calendar year, which needs a layout made for exactly n
  // values.
  if (special_project_code == 2) {
    const Format& f = run_line ? aa_line_with_year.get(n) : line_with_year.get(n);
    out.write(f, crop, h, hru_gis_code(h), sub, hru_mgt_code(h), period, hru_area_km2(h), s,
              cur_year);
  } else {
    // The two layouts are different types, so one is cast to their common base to let the
    // conditional yield a single Format reference.
    out.write(run_line ? static_cast<const Format&>(hru_run_line) : hru_period_line, crop, h,
              hru_gis_code(h), sub, hru_mgt_code(h), period, hru_area_km2(h), s);
  }
}

// Highest HRU number the loops and daily writers accept, held within the length of the area array.
int32_t hrus() { return bounded(num_hrus, hru_area_ha.extent(1)); }

// For each printed HRU, derives all 71 values from sums, picks the selected ones and writes one
// line. The sums, period and days must belong to the same period, as nothing here checks it.
template <class P>
void write_hru_period_lines(const Array<float, 2>& sums, Period period, P period_value,
                            float days) {
  TextOutput* out = hru_file();
  if (out == nullptr) return;
  HruVector v{};
  std::array<float, hru_values> s{};
  // Lines come out in ascending HRU order whatever the order of the print list, and an HRU listed
  // twice still gets one line.
  for (int32_t h = 1; h <= hrus(); ++h) {
    if (!is_printed_hru(h)) continue;
    fill_hru_period_values(v, h, sums, period, days);
    write_hru_line(*out, period == Period::run, h, hru_subbasin(h), period_value,
                   select_hru_values(v, s));
  }
}

// ---- Subbasin table ----

using SubVector = std::array<float, sub_values + 1>;

// Sum entry of subbasin value k (index k - 1); 0: not a sum.
constexpr std::array<int32_t, sub_values> sub_period_entry = {ss::precip_mm,
                                                              ss::snowmelt_mm,
                                                              ss::pet_mm,
                                                              ss::et_mm,
                                                              0,
                                                              ss::perc_mm,
                                                              ss::surq_mm,
                                                              ss::gw_q_mm,
                                                              ss::wyld_mm,
                                                              ss::sed_t_ha,
                                                              ss::sed_org_n_kg_ha,
                                                              ss::sed_org_p_kg_ha,
                                                              ss::surq_no3_kg_ha,
                                                              ss::surq_solp_kg_ha,
                                                              ss::sed_min_p_kg_ha,
                                                              ss::latq_mm,
                                                              ss::latq_no3_kg_ha,
                                                              ss::gw_no3_kg_ha,
                                                              0,
                                                              0,
                                                              0};

// Held within the code list's length, as for the HRU columns.
int32_t selected_sub_count() { return bounded(num_sub_out_cols, sub_out_cols.extent(1)); }

// Works like select_hru_values: the list's order sets the column order, a code outside 1 to 21
// prints 0, and the result points into s.
std::span<const float> select_sub_values(const SubVector& v, std::array<float, sub_values>& s) {
  const int32_t n = selected_sub_count();
  s.fill(0.0f);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t code = sub_out_cols(i);
    if (code >= 1 && code <= sub_values)
      s[static_cast<std::size_t>(i - 1)] = v[static_cast<std::size_t>(code)];
  }
  return std::span<const float>(s.data(), static_cast<std::size_t>(n));
}

// Room for all 21 values; value 19, chlorophyll a, takes the exponent field.
const Layout<Int, Int, Int, Real, Run<Real>> sub_day_line(
    "('BIGSUB',I4,1X,I8,1X,I4,E10.5,18F10.3,1X,E10.5,2F10.3)");

// Daily, monthly and annual lines share this layout, as their period is an integer; only the
// average-annual line needs another.
const auto& sub_line() { return sub_day_line; }

// Same line with F4.1 for the number of years in place of the integer period.
const Layout<Int, Int, Real, Real, Run<Real>> sub_period_lines_aa_line(
    "('BIGSUB',I4,1X,I8,1X,F4.1,E10.5,18F10.3,1X,E10.5,2F10.3)");

// Serves all three periods. Values 19 to 21 have no sum entry, so they print 0 here and carry
// figures only on the daily line.
template <class P>
void write_sub_period_lines(const Array<float, 2>& sums, bool run_line, P period_value) {
  // j indexes both the second dimension of sums and the GIS codes, so the loop stops at the
  // shorter of the two.
  const int32_t subs = bounded(num_subbasins, std::min(sums.extent(2), sub_gis_code.extent(1)));
  if (!output_sub_file.is_open()) return;
  SubVector v{};
  std::array<float, sub_values> s{};
  for (int32_t j = 1; j <= subs; ++j) {
    v.fill(0.0f);
    for (int32_t k = 1; k <= sub_values; ++k) {
      // Entry 0 marks a value without a sum; it is skipped and keeps the 0 from the fill.
      const int32_t e = sub_period_entry[static_cast<std::size_t>(k - 1)];
      if (e > 0) v[static_cast<std::size_t>(k)] = sums(e, j);
    }
    // Value 5 is soil water, a storage: it is taken as it stands at the time of writing rather
    // than from the sums.
    v[5] = sub_day_sw_mm(j);
    output_sub_file.write(
        run_line ? static_cast<const Format&>(sub_period_lines_aa_line) : sub_line(), j,
        sub_gis_code(j), period_value, sub_area_km2(j), select_sub_values(v, s));
  }
}

// ---- Impoundment table ----

bool has_impoundment(int32_t h) {
  // True when the HRU is its own pothole HRU, or when enough of it drains to a wetland or pond.
  // Both the daily and period writers skip other HRUs, and neither looks at the HRU print list.
  return hru_pothole_hru(h) == h || wet_drain_frac(h) >= impoundment_fraction ||
         hru_pond_drain_frac(h) >= impoundment_fraction;
}

using WtrVector = std::array<float, wtr_values + 1>;

// Values of the pond (columns 8 to 14), the wetland (22 to 28) and the
// pothole (36, 37) as they stand.
void fill_impoundment_states(WtrVector& v, int32_t h) {
  // Concentration in mg/l: 2 kg in 500 m3 gives 2 * 1000 / 500 = 4.
  const auto conc = [](float kg, float volume_m3) {
    return volume_m3 > smallest_pool_m3 ? kg * mg_l_per_kg_m3 / volume_m3 : 0.0f;
  };
  const float vp = pnd_volume_m3(h);
  v[8] = vp;
  v[9] = conc(pnd_org_n_kg(h), vp);
  // Nitrate is held in separate pools by where it came from (surface runoff, lateral flow,
  // groundwater); the line shows their total.
  v[10] = conc(pnd_no3_surq_kg(h) + pnd_no3_latq_kg(h) + pnd_no3_gw_kg(h), vp);
  v[11] = conc(pnd_org_p_kg(h), vp);
  // Mineral phosphorus: the soluble pool, the stable mineral pool and the soluble part from
  // groundwater together.
  v[12] = conc(pnd_solp_kg(h) + pnd_stable_min_p_kg(h) + pnd_solp_gw_kg(h), vp);
  v[13] = conc(pnd_chla_kg(h), vp);
  v[14] = pnd_secchi_m(h);
  const float vw = wet_volume_m3(h);
  v[22] = vw;
  v[23] = conc(wet_org_n_kg(h), vw);
  v[24] = conc(wet_no3_surq_kg(h) + wet_no3_latq_kg(h) + wet_no3_gw_kg(h), vw);
  v[25] = conc(wet_org_p_kg(h), vw);
  v[26] = conc(wet_solp_kg(h) + wet_solp_gw_kg(h) + wet_stable_min_p_kg(h), vw);
  v[27] = conc(wet_chla_kg(h), vw);
  v[28] = wet_secchi_m(h);
  // The pothole gives only volume and area, without concentrations.
  v[36] = pot_volume_m3(h);
  v[37] = pot_area_ha(h);
}

// Column of the impoundment line (index) for each water-body sum position.
constexpr std::array<int32_t, ws::filled + 1> wtr_column_of_sum = {
    0, 4, 5, 1, 2, 3, 6, 7, 15, 16, 17, 18, 19, 20, 21, 29, 32, 33, 34, 30, 31, 35};

// The area takes the first of the 8F10.3 fields, so the three E10.4 fields fall on columns 8, 22
// and 36, the pond, wetland and pothole volumes. Moving a column means moving these fields too.
const Layout<Text, Times<5, Int>, Real, Run<Real>> impoundment_period_line(
    "(A4,I5,1X,I8,1X,I4,1X,I4,1X,I4,8F10.3,E10.4,13F10.3,E10.4,13F10.3,E10.4,5F10.3)");
// Same columns, with the number of years as F4.1.
const Layout<Text, Times<4, Int>, Real, Real, Run<Real>> impoundment_run_line(
    "(A4,I5,1X,I8,1X,I4,1X,I4,1X,F4.1,8F10.3,E10.4,13F10.3,E10.4,13F10.3,E10.4,5F10.3)");

// Always writes all 40 columns, as this table has no column selection. The span starts at v[1]
// because place 0 is unused, and "BARR" stands in where the HRU has no crop.
template <class P>
void write_impoundment_line(int32_t h, int32_t sub, P period, bool run_line, const WtrVector& v) {
  if (!output_wtr_file.is_open()) return;
  output_wtr_file.write(
      run_line ? static_cast<const Format&>(impoundment_run_line) : impoundment_period_line,
      current_crop_code(h, "BARR"), h, hru_gis_code(h), sub, hru_mgt_code(h), period,
      hru_area_km2(h), std::span<const float>(v.data() + 1, wtr_values));
}

// wtr holds the water-body sums and sums the ordinary HRU sums; both must cover the same period,
// because the last three columns come from the second.
template <class P>
void write_impoundment_period_lines(const Array<float, 2>& wtr, const Array<float, 2>& sums,
                                    bool run_line, P period_value) {
  WtrVector v{};
  for (int32_t h = 1; h <= hrus(); ++h) {
    if (!has_impoundment(h)) continue;
    v.fill(0.0f);
    fill_impoundment_states(v, h);
    // Sum positions and print columns are ordered differently: position 1 goes to column 4 and
    // position 3 to column 1. The mapped columns do not overlap those set by
    // fill_impoundment_states or columns 38 to 40, so neither step overwrites the other.
    for (int32_t p = 1; p <= ws::filled; ++p)
      v[static_cast<std::size_t>(wtr_column_of_sum[static_cast<std::size_t>(p)])] = wtr(p, h);
    // Runoff, plant transpiration and soil evaporation of the HRU itself, printed next to its
    // water bodies.
    v[38] = sums(hs::surq_cnt_mm, h);
    v[39] = sums(hs::plant_et_mm, h);
    v[40] = sums(hs::soil_evap_mm, h);
    write_impoundment_line(h, hru_subbasin(h), period_value, run_line, v);
  }
}

// Counts both end days: a start day of 100 and a current index of 365 give 266. Never less than 1,
// so the annual means always have a divisor.
float printed_days_of_year() {
  return static_cast<float>(std::max(1, cur_index - year_start_day + 1));
}

}  // namespace

// ---- Daily writers, called by the subbasin aggregation ----

const Layout<Int, Int, Int, Run<Real>> sub_file_line(
    "(I4,1X,I5,1X,I4,1X,66F10.3,1X,E10.5,1X,E10.5,9E10.3)");

// The daily line of both files carries the same text of the selected values
// (their fields agree up to the 71st): it is formatted once and written into
// each line after its own leading columns.
const Layout<Run<Real>> hru_day_values("(66F10.3,1X,E10.5,1X,E10.5,3E10.3)");
// The closing A field takes the value text that is already formatted.
const Layout<Text, Times<5, Int>, Real, Text> hru_day_line_with_values(
    "(A4,I5,1X,I8,1X,I4,1X,I4,1X,I4,E10.5,A)");
const Layout<Int, Int, Int, Text> sub_file_line_with_values("(I4,1X,I5,1X,I4,1X,A)");

// Writes HRU h's day line to "output.hru" and to its subbasin's HRU file,
// the values formatted once; false when the line takes the general path.
bool write_hru_day_line_pair(int32_t h, std::span<const float> selected) {
  // Every check comes before the first write, so a false result means neither file has a line yet
  // and the caller can take the general path without doubling one. The caller must have made sure
  // that "output.hru" is open.
  const int32_t j = cur_cmd_inum1;
  if (special_project_code != 0 || selected.empty() ||
      selected.size() > static_cast<std::size_t>(hru_values) || j < 1 ||
      j > subbasin_hru_table_count() || !subbasin_hru_table_file(j).is_open())
    return false;
  // Kept between calls so the object is reused from line to line. text does not own its
  // characters, so both writes below must be done before values formats again.
  static FormattedLine values;
  const std::string_view text = values.format(hru_day_values, selected);
  output_hru_file.write(hru_day_line_with_values, current_crop_code(h, "NOCR"), h, hru_gis_code(h),
                        j, hru_mgt_code(h), cur_day, hru_area_km2(h), text);
  subbasin_hru_table_file(j).write(sub_file_line_with_values, h, j, cur_day, text);
  return true;
}

// Picks the file, gathers and selects the day's values, then tries the paired write first and
// falls back to write_hru_line. The same selected values also go to the unformatted file.
void write_hru_daily_table() {
  const int32_t h = cur_hru;
  // cur_hru is set by the caller's loop; a number out of range writes nothing.
  if (h < 1 || h > hrus() || !is_printed_hru(h)) return;
  TextOutput* out = hru_file();
  if (out == nullptr) return;
  HruVector v{};
  std::array<float, hru_values> s{};
  fill_hru_day_values(v, h);
  const std::span<const float> selected = select_hru_values(v, s);
  // The pair is tried only for "output.hru", which hru_file has just found open.
  if (out == &output_hru_file && write_hru_day_line_pair(h, selected)) {
    if (binary_output_flag == 1 && outputb_hru_file.is_open()) {
      outputb_hru_file.write_record(h, hru_gis_code(h), cur_cmd_inum1, hru_mgt_code(h), cur_day,
                                    hru_area_km2(h), selected);
    }
    return;
  }
  write_hru_line(*out, false, h, cur_cmd_inum1, cur_day, selected);
  // The per-subbasin and unformatted files accompany "output.hru" under project code 0 only.
  if (out != &output_hru_file || special_project_code != 0) return;

  // Reached with code 0 when the paired write declined. An empty selection, for instance, still
  // gets its line of leading columns here.
  if (cur_cmd_inum1 >= 1 && cur_cmd_inum1 <= subbasin_hru_table_count() &&
      subbasin_hru_table_file(cur_cmd_inum1).is_open())
    subbasin_hru_table_file(cur_cmd_inum1)
        .write(sub_file_line, h, cur_cmd_inum1, cur_day, selected);
  if (binary_output_flag == 1 && outputb_hru_file.is_open()) {
    outputb_hru_file.write_record(h, hru_gis_code(h), cur_cmd_inum1, hru_mgt_code(h), cur_day,
                                  hru_area_km2(h), selected);
  }
}

void write_impoundment_daily_table() {
  const int32_t h = cur_hru;
  if (h < 1 || h > hrus() || !has_impoundment(h)) return;
  // An HRU without area counts as 1 ha, so the divisions below stay defined.
  const float a = hru_area_ha(h) > 0.0f ? hru_area_ha(h) : 1.0f;
  // Volume in m3 that equals 1 mm on this HRU: for 2 ha it is 20, so 50 m3 of inflow prints as 2.5
  // mm.
  const float mm = m3_per_mm_ha * a;
  WtrVector v{};
  fill_impoundment_states(v, h);
  // Pond and wetland water flows are volumes and are divided by mm; sediment in t is divided by
  // the area to give t/ha.
  v[1] = day_pnd_precip_m3 / mm;
  v[2] = day_pnd_in_m3 / mm;
  v[3] = day_pnd_sed_in_t / a;
  v[4] = day_pnd_evap_m3 / mm;
  v[5] = day_pnd_seep_m3 / mm;
  v[6] = day_pnd_out_m3 / mm;
  v[7] = day_pnd_sed_out_t / a;
  v[15] = day_wet_precip_m3 / mm;
  v[16] = day_wet_in_m3 / mm;
  v[17] = day_wet_sed_in_t / a;
  v[18] = day_wet_evap_m3 / mm;
  v[19] = day_wet_seep_m3 / mm;
  v[20] = day_wet_out_m3 / mm;
  v[21] = day_wet_sed_out_t / a;
  // Pothole precipitation, evaporation, seepage and outflow are already depths in mm and must not
  // be divided again; only its inflow is a volume.
  v[29] = day_pot_precip_mm;
  v[30] = pot_water_in_m3(h) / mm;
  v[31] = pot_sed_in_t(h) / a;
  v[32] = day_pot_evap_mm;
  v[33] = day_pot_seep_mm;
  v[34] = day_pot_out_mm;
  v[35] = day_pot_sed_out_t / a;
  // Runoff with the transmission loss added back, the same figure as value 18 of the HRU table.
  v[38] = day_surq_mm + day_tloss_mm;
  v[39] = day_plant_et_mm;
  v[40] = day_soil_evap_mm;
  write_impoundment_line(h, cur_cmd_inum1, cur_day, false, v);
}

// Called after the subbasin's last HRU, so cur_hru still names an HRU of the subbasin to print and
// leads to its number j.
void write_subbasin_daily_table() {
  const int32_t h = cur_hru;
  if (h < 1 || h > hrus()) return;
  const int32_t j = hru_subbasin(h);
  // Guards the two arrays whose lengths are known to matter here; a subbasin number outside them
  // writes nothing.
  if (j < 1 || j > sub_gis_code.extent(1) || j > sub_day_sw_mm.extent(1)) return;
  // Needed for sediment alone, which is kept in t: with a 1000 ha basin, a fraction of 0.2 and 50
  // t, the line shows 50 / 200 = 0.25 t/ha.
  const float sub_area_ha = basin_area_ha * sub_watershed_fraction(j);
  SubVector v{};
  // Must keep the order of sub_period_entry, since the same column codes select from both. The
  // last three values are loads in kg, not per hectare.
  const float day_values[sub_values] = {
      sub_day_precip_mm(j),
      sub_day_snowmelt_mm(j),
      sub_day_pet_mm(j),
      sub_day_et_mm(j),
      sub_day_sw_mm(j),
      sub_day_perc_mm(j),
      sub_day_surq_mm(j),
      sub_day_gw_q_mm(j),
      sub_day_wyld_mm(j),
      sub_area_ha > 0.0f ? sub_day_sed_t(j) / sub_area_ha : 0.0f,
      sub_day_sed_org_n_kg_ha(j),
      sub_day_sed_org_p_kg_ha(j),
      sub_day_surq_no3_kg_ha(j),
      sub_day_surq_solp_kg_ha(j),
      sub_day_sed_active_min_p_kg_ha(j) + sub_day_sed_stable_min_p_kg_ha(j),
      sub_day_latq_mm(j),
      sub_day_latq_no3_kg_ha(j),
      sub_day_gw_no3_kg_ha(j),
      sub_day_chla_kg(j),
      sub_day_cbod_kg(j),
      sub_day_do_kg(j)};
  std::copy(std::begin(day_values), std::end(day_values), v.begin() + 1);
  // This also ends the call for the unformatted twin, which is written only alongside an open
  // "output.sub".
  if (!output_sub_file.is_open()) return;
  std::array<float, sub_values> s{};
  const std::span<const float> selected = select_sub_values(v, s);
  output_sub_file.write(sub_line(), j, sub_gis_code(j), cur_day, sub_area_km2(j), selected);
  if (binary_output_flag == 1 && outputb_sub_file.is_open())
    outputb_sub_file.write_record(j, sub_gis_code(j), cur_day, sub_area_km2(j), selected);
}

// ---- Period writers ----

void write_hru_monthly_table() {
  // Means divide by the days counted in this period, so days_in_period must still hold the
  // finished month's count.
  write_hru_period_lines(hru_mon_sums, Period::month, day_start_month,
                         static_cast<float>(days_in_period));
}

void write_hru_annual_table() {
  // Divides by the days since the year's start day, so a year that begins late still gets correct
  // means.
  write_hru_period_lines(hru_yr_sums, Period::year, cur_year, printed_days_of_year());
}

void write_hru_average_annual_table(const float& years) {
  // Means divide by the days of a single year, not of the whole run, so hru_aa_sums must already
  // hold amounts per average year. years is only printed.
  write_hru_period_lines(hru_aa_sums, Period::run, years, days_of_average_year);
}

void write_impoundment_monthly_table() {
  // The two sum arrays must be of the same month; no divisor is passed, as this table prints no
  // period means.
  write_impoundment_period_lines(hru_mon_wtr_sums, hru_mon_sums, false, day_start_month);
}

void write_impoundment_annual_table() {
  write_impoundment_period_lines(hru_yr_wtr_sums, hru_yr_sums, false, cur_year);
}

void write_impoundment_average_annual_table(const float& years) {
  write_impoundment_period_lines(hru_aa_wtr_sums, hru_aa_sums, true, years);
}

void write_subbasin_monthly_table() {
  write_sub_period_lines(sub_mon_sums, false, day_start_month);
}

void write_subbasin_annual_table() { write_sub_period_lines(sub_yr_sums, false, cur_year); }

void write_subbasin_average_annual_table(const float& years) {
  // The number of years fills the F4.1 field and scales nothing, so sub_aa_sums is printed as it
  // stands.
  write_sub_period_lines(sub_aa_sums, true, years);
}

}  // namespace molv
