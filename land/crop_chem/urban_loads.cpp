/*
 * Scales an urban HRU's daily sediment, nitrogen and phosphorus yields to its pervious share and
 * adds loads from the impervious share. The loads come either from storm regressions or from
 * solids that build up on days without washing runoff and wash off on the others. The build-up
 * method keeps days, not solids, as its state: it converts days to solids, removes some by
 * wash-off or sweeping, and converts the rest back to equivalent days. compute_urban_loads drives
 * both methods and needs the day's yields, runoff and peak flow to be set beforehand.
 */
#include "land/crop_chem/urban_loads.hpp"

#include <algorithm>
#include <cmath>

#include "state/model_state.hpp"

namespace molv {

namespace {

constexpr int32_t method_regression = 1;
constexpr int32_t method_buildup_washoff = 2;
// Water at the surface and runoff above which a storm washes the surfaces, mm.
constexpr float storm_water_mm = 0.1f;
constexpr float mm_per_inch = 25.4f;
constexpr float km2_per_square_mile = 2.589f;
constexpr float pounds_per_kg = 2.205f;
constexpr float max_storm_hours = 24.0f;
constexpr float max_washoff_exponent = 24.0f;
constexpr float small_solids = 1.0e-6f;
constexpr float mg_per_kg = 1.0e6f;

// b0 is the multiplier, b1 to b3 are the exponents of rain, impervious area and impervious
// percentage plus 1, and bcf is a final factor on the product.
struct RegressionRow {
  float b0, b1, b2, b3, bcf;
};

// Rows by constituent (2 solids, 3 total N, 4 total P) and region 1 to 3.
constexpr RegressionRow regression[3][3] = {
    {{1778.0f, 0.867f, 0.728f, 0.157f, 2.367f},
     {812.0f, 1.236f, 0.436f, 0.202f, 1.938f},
     {97.7f, 1.002f, 1.009f, 0.837f, 2.818f}},
    {{20.2f, 0.825f, 1.07f, 0.479f, 1.258f},
     {4.04f, 0.936f, 0.937f, 0.692f, 1.373f},
     {1.66f, 0.703f, 0.465f, 0.521f, 1.845f}},
    {{1.725f, 0.884f, 0.826f, 0.467f, 2.13f},
     {0.697f, 1.008f, 0.628f, 0.469f, 1.79f},
     {1.618f, 0.954f, 0.789f, 0.289f, 2.247f}},
};

// Blends the pervious share of the day's sediment yield with urban solids
// (t), which count as silt.
void blend_sediment(int32_t j, float keep, float urban_t) {
  // Total and silt gain the same tonnes while the other classes only shrink, so classes that added
  // up to the total before still do.
  hru_sed_yield_t(j) = hru_sed_yield_t(j) * keep + urban_t;
  hru_sed_silt_t(j) = hru_sed_silt_t(j) * keep + urban_t;
  hru_sed_sand_t(j) *= keep;
  hru_sed_clay_t(j) *= keep;
  hru_sed_small_agg_t(j) *= keep;
  hru_sed_large_agg_t(j) *= keep;
}

void blend(float& value, float keep, float contribution) { value = value * keep + contribution; }

// Without a growing crop its heat units cannot time a sweeping, so the base-zero fraction is used.
float sweep_heat_unit_frac(int32_t j) {
  return hru_growing_flag(j) == 1 ? hru_heat_unit_frac(j) : hru_base0_heat_frac(j);
}

}  // namespace

// A saturating curve that reaches half of max_solids at half_max_days: with 200 and 10 days, 30
// days give 200 x 30 / 40 = 150.
float urban_solids_after_buildup(float max_solids, float half_max_days, float buildup_days) {
  const float d = buildup_days + half_max_days;
  return d > 0.0f ? max_solids * buildup_days / d : 0.0f;
}

// Inverse of the curve above: 150 of 200 with 10 days gives 10 x 150 / 50 = 30 days. Solids at or
// above the maximum have no finite time and return 0.
float urban_buildup_days_for_solids(float max_solids, float half_max_days, float solids) {
  const float room = max_solids - solids;
  return room > 0.0f ? half_max_days * solids / room : 0.0f;
}

float compute_urban_regression_load(const int32_t& constituent) {
  const int32_t j = cur_hru;
  const int32_t region = sub_urban_precip_region(hru_subbasin(j));
  if (constituent < 2 || constituent > 4 || region < 1 || region > 3) return 0.0f;
  const RegressionRow& b = regression[constituent - 2][region - 1];
  const float imp = urban_db_imperv_frac(hru_urban_type(j));
  // The equation works in inches, square miles and pounds. In region 1, solids from 25.4 mm on
  // 2.589 km2 at imp = 0.5 come to about 2,140 kg.
  const float rain_in = day_precip_eff_mm / mm_per_inch;
  const float imperv_sq_mi = hru_area_km2(j) * imp / km2_per_square_mile;
  return b.b0 * std::pow(rain_in, b.b1) * std::pow(imperv_sq_mi, b.b2) *
         std::pow(100.0f * imp + 1.0f, b.b3) * b.bcf / pounds_per_kg;
}

void apply_street_sweeping() {
  const int32_t j = cur_hru;
  const int32_t u = hru_urban_type(j);
  const int32_t y = hru_rotation_year(j);
  const int32_t e = hru_sweep_op_counter(j);
  // The entry is read without a bounds check, so the caller must have checked the year and
  // counter.
  const float ef = sched_sweep_efficiency(y, e, j);
  const float av = sched_sweep_availability_fraction(y, e, j);
  hru_sweep_op_counter(j) += 1;
  const float smax = urban_db_max_solids(u);
  const float thalf = urban_db_half_max_days(u);
  // Availability 0.9 and efficiency 0.5 leave 55 %: 150 becomes 82.5, which on the 200 and 10-day
  // curve sets the clock back from 30 to about 7 days.
  float d = urban_solids_after_buildup(smax, thalf, hru_urban_buildup_days(j)) * (1.0f - av * ef);
  if (d < small_solids) d = 0.0f;
  hru_urban_buildup_days(j) = urban_buildup_days_for_solids(smax, thalf, d);
}

void compute_urban_loads() {
  const int32_t j = cur_hru;
  const int32_t u = hru_urban_type(j);
  const float imp = urban_db_imperv_frac(u);
  const float keep = 1.0f - imp;

  if (hru_urban_method(j) == method_regression) {
    // Without a storm the yields stay whole; not even the pervious scaling is applied.
    if (!(day_precip_eff_mm > storm_water_mm && hru_surq_gen_mm(j) > storm_water_mm)) return;
    const float ss = compute_urban_regression_load(2);
    const float tn = compute_urban_regression_load(3);
    const float tp = compute_urban_regression_load(4);
    const float ha = hru_area_km2(j) * 100.0f;
    // Checked before the first blend, so the yields are never left partly updated.
    if (ha <= 0.0f) return;
    blend_sediment(j, keep, ss * 0.001f * imp);
    blend(hru_sed_org_n_kg_ha(j), keep, 0.7f * tn / ha * imp);
    blend(hru_surq_no3_kg_ha(j), keep, 0.3f * tn / ha * imp);
    blend(hru_sed_org_p_kg_ha(j), keep, 0.75f * tp / ha * imp);
    blend(hru_surq_solp_kg_ha(j), keep, 0.25f * tp / ha * imp);
    return;
  }
  if (hru_urban_method(j) != method_buildup_washoff) return;

  const float smax = urban_db_max_solids(u);
  const float thalf = urban_db_half_max_days(u);
  if (hru_surq_gen_mm(j) > storm_water_mm) {
    const float d0 = urban_solids_after_buildup(smax, thalf, hru_urban_buildup_days(j));
    const float halfhour = day_halfhour_rain_frac;
    // Stays at 24 h for a fraction of 0, which would divide by zero, or of 1, whose logarithm is
    // infinite. A fraction of 0.5 gives 4.605 / 1.386 = 3.3 h plus the concentration time.
    float storm_h = max_storm_hours;
    if (halfhour > 0.0f && halfhour < 1.0f)
      storm_h = std::min(max_storm_hours,
                         4.605f / (-2.0f * std::log(1.0f - halfhour)) + hru_conc_time_h(j));
    // The peak flow times 3.6 over km2 is a rate in mm/h. An HRU without area keeps the cap, which
    // washes off practically everything.
    float e = max_washoff_exponent;
    if (hru_area_km2(j) > 0.0f)
      e = std::min(max_washoff_exponent, peak_flow_rate_m3s * 3.6f / hru_area_km2(j) *
                                             urban_db_washoff_coef(u) * storm_h);
    float d = d0 * std::exp(-e);
    if (d < small_solids) d = 0.0f;
    // d0 had to be taken from the old days before this line overwrites them.
    hru_urban_buildup_days(j) = urban_buildup_days_for_solids(smax, thalf, d);
    const float washed = std::max(0.0f, (d0 - d) * urban_db_curb_density(u));

    blend_sediment(j, keep, washed * 0.001f * hru_area_ha(j) * imp);
    const float no3 = urban_db_no3_conc(u) * washed / mg_per_kg;
    const float tn = urban_db_n_conc(u) * washed / mg_per_kg;
    const float tp = urban_db_p_conc(u) * washed / mg_per_kg;
    blend(hru_surq_no3_kg_ha(j), keep, imp * no3);
    // Nitrate is counted within total N, so the remainder goes to organic N.
    blend(hru_sed_org_n_kg_ha(j), keep, (tn - no3) * imp);
    blend(hru_sed_org_p_kg_ha(j), keep, 0.75f * tp * imp);
    blend(hru_surq_solp_kg_ha(j), keep, 0.25f * tp * imp);
    return;
  }

  // A dry day: the solids build up, and a street sweeping that is due runs.
  hru_urban_buildup_days(j) += 1.0f;
  const int32_t y = hru_rotation_year(j);
  const int32_t entry = hru_sweep_op_counter(j);
  if (y < 1 || y > sched_sweep_day.extent(1) || entry < 1 || entry > sched_sweep_day.extent(2))
    return;
  // A scheduled day takes precedence over the heat-unit fraction.
  const int32_t day = sched_sweep_day(y, entry, j);
  const float hu = sched_sweep_hu_frac(y, entry, j);
  if (day >= 1) {
    // Testing for at or past the day lets a sweeping held up by washing runoff run on the next day
    // without it.
    if (cur_day >= day) apply_street_sweeping();
  } else if (hu > 1.0e-4f && hu < sweep_heat_unit_frac(j)) {
    apply_street_sweeping();
  }
}

}  // namespace molv
