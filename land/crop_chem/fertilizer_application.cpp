/*
 * Adds the nitrogen, phosphorus and bacteria of fertilizer or manure to cur_hru, driven by the
 * schedule, by a repeating run or by the crop's nitrogen stress. The three paths read a record's
 * fractions through shares_of, add to the shared soil pools, then to the day totals and, through
 * add_watershed_sums, to the basin sums. The scheduled and automatic paths split the mass over two
 * depths with add_to_layer, while the continuous one writes to layer 1 itself. Progress is kept
 * per HRU in counters and run fields, so cur_hru, cur_day and the rotation year must be set before
 * a call.
 */
#include "land/crop_chem/fertilizer_application.hpp"

#include <algorithm>
#include <cmath>

#include "land/crop_chem/crop_common.hpp"
#include "land/crop_chem/schedule_digest.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// The nh4 field is a share of min_n, not of the fertilizer mass: 100 kg/ha with min_n 0.2 and nh4
// 0.25 gives 15 kg/ha of nitrate N and 5 of ammonium N.
struct FertilizerShares {
  float min_n, nh4, org_n, min_p, org_p;
};

FertilizerShares shares_of(int32_t f) {
  return {fert_db_min_n_frac(f), fert_db_nh4_frac(f), fert_db_org_n_frac(f), fert_db_min_p_frac(f),
          fert_db_org_p_frac(f)};
}

// Record numbers start at 1, so an id of 0 or one past the table names no fertilizer and the
// callers apply nothing.
bool is_fertilizer_record(int32_t f) { return f >= 1 && f <= fert_db_min_n_frac.extent(1); }

// The mass a of fertilizer into layer l: nitrate, ammonium, the organic part
// (manure pools under the carbon model, half fresh and half humic
// otherwise) and labile P at the given rate per kg of fertilizer.
void add_to_layer(int32_t j, int32_t l, float a, const FertilizerShares& s, float labile_p_rate) {
  sol_no3(l, j) += (1.0f - s.nh4) * a * s.min_n;
  if (carbon_model_flag != 0) {
    // Manure carbon is set at ten times the organic N, a fixed C:N ratio of 10.
    mancmass(l, j) += 10.0f * a * s.org_n;
    mannmass(l, j) += a * s.org_n;
    manpmass(l, j) += a * s.org_p;
  } else {
    const float h = 0.5f * a;
    sol_fon(l, j) += h * s.org_n;
    sol_active_org_n(l, j) += h * s.org_n;
    sol_fop(l, j) += h * s.org_p;
    sol_orgp(l, j) += h * s.org_p;
  }
  sol_nh4(l, j) += s.nh4 * a * s.min_n;
  sol_solp(l, j) += a * labile_p_rate;
}

// Weights the mass by the HRU's watershed fraction, in printed years only. The labile P rate is an
// argument of its own because the automatic application may replace the record's min_p.
void add_watershed_sums(int32_t j, float mass, const FertilizerShares& s, float min_p) {
  if (!crop::printed_year()) return;
  const float w = mass * hru_watershed_fraction(j);
  basin_aa_fert_n_kg_ha += (s.min_n + s.org_n) * w;
  basin_aa_fert_org_n_kg_ha += s.org_n * w;
  basin_aa_fert_p_kg_ha += (min_p + s.org_p) * w;
  basin_aa_fert_min_p_kg_ha += min_p * w;
  basin_aa_fert_org_p_kg_ha += s.org_p * w;
  basin_aa_fert_no3_kg_ha += (1.0f - s.nh4) * s.min_n * w;
  basin_aa_fert_nh4_kg_ha += s.nh4 * s.min_n * w;
}

}  // namespace

float foliage_interception_fraction(float lai) {
  // The constant is erfc(-2) rounded down, so a leaf area index of 0 gives a hair below zero,
  // which the max below lifts to 0. An index of 1.5 gives about 0.47.
  const float gc = (1.99532f - std::erfc(1.333f * lai - 2.0f)) / 2.1f;
  return std::max(0.0f, gc);
}

void apply_fertilizer_bacteria(int f, float amount_kg_ha) {
  const int32_t j = cur_hru;
  const float gc = foliage_interception_fraction(hru_lai(j));
  const float t = basin_manure_bact_factor * amount_kg_ha / 1000.0f;
  const float bp = fert_db_bactp(f) * t * 100.0f;
  const float blp = fert_db_bactlp(f) * t * 100.0f;
  hru_bact_p_foliage(j) += gc * bp;
  hru_bact_lp_foliage(j) += gc * blp;
  // The new bacteria reaching the soil are split between solution and
  // sorbed pools; the bacteria already there keep their pools.
  const float k = fert_db_bact_partition(f);
  // The foliage, solution and sorbed parts add up to the whole: of 100 units with gc 0.4 and k
  // 0.9, 40 stay on the leaves, 54 go into solution and 6 are sorbed.
  hru_bact_p_sol(j) += (1.0f - gc) * bp * k;
  hru_bact_p_sorbed(j) += (1.0f - gc) * bp * (1.0f - k);
  hru_bact_lp_sol(j) += (1.0f - gc) * blp * k;
  hru_bact_lp_sorbed(j) += (1.0f - gc) * blp * (1.0f - k);
}

void apply_fertilizer_operation() {
  const int32_t j = cur_hru;
  const int32_t y = hru_rotation_year(j);
  const int32_t c = hru_fert_op_counter(j);
  // The counter moves on before the checks, so an entry without a valid record is passed over and
  // the loop in apply_due_fertilizer_operations cannot stick on it.
  hru_fert_op_counter(j) = c + 1;
  if (!crop::in_table(sched_fert_id, y, c)) return;
  const int32_t f = sched_fert_id(y, c, j);
  if (!is_fertilizer_record(f) || crop::layer_count(j) < 1) return;
  const float amount = sched_fert_amount_kg_ha(y, c, j);
  const float surface = sched_fert_surface_fraction(y, c, j);
  const FertilizerShares s = shares_of(f);
  add_to_layer(j, 1, surface * amount, s, s.min_p);
  add_to_layer(j, crop::second_layer(j), (1.0f - surface) * amount, s, s.min_p);
  apply_fertilizer_bacteria(f, amount);
  day_fert_n_kg_ha += amount * (s.min_n + s.org_n);
  day_fert_p_kg_ha += amount * (s.min_p + s.org_p);
  add_watershed_sums(j, amount, s, s.min_p);
}

void apply_due_fertilizer_operations() {
  const int32_t j = cur_hru;
  const int32_t y = hru_rotation_year(j);
  // The counter is read again on each pass because apply_fertilizer_operation advances it; several
  // entries dated today all fire in one call.
  while (crop::in_table(sched_fert_day, y, hru_fert_op_counter(j)) &&
         cur_day == sched_fert_day(y, hru_fert_op_counter(j), j))
    apply_fertilizer_operation();
  const int32_t c = hru_fert_op_counter(j);
  if (crop::in_table(sched_fert_hu_frac, y, c) &&
      sched_fert_hu_frac(y, c, j) < crop::trigger_heat_fraction(j))
    apply_fertilizer_operation();
}

void apply_continuous_fertilization() {
  const int32_t j = cur_hru;
  int32_t n;
  int32_t m;
  if (hru_contfert_active(j) == 0) {
    const int32_t y = hru_rotation_year(j);
    const int32_t c = hru_contfert_op_counter(j);
    if (!crop::in_table(sched_contfert_day, y, c)) return;
    if (!sched_digest::may_have_started(sched_digest_slot::continuous_fertilization, y, j,
                                        cur_day) &&
        !sched_digest::may_trigger(sched_digest_slot::continuous_fertilization, y, j,
                                   hru_heat_unit_frac(j)))
      return;
    const int32_t d = sched_contfert_day(y, c, j);
    // A day of 0 or less leaves only the heat-unit trigger. The date test also accepts days
    // already past, so an entry held back by a longer run before it can still start late.
    if (!((d > 0 && cur_day >= d) || hru_heat_unit_frac(j) > sched_contfert_hu_frac(y, c, j)))
      return;
    hru_contfert_active(j) = 1;
    hru_contfert_run_year(j) = y;
    hru_contfert_run_op(j) = c;
    hru_contfert_run_sim_year(j) = cur_sim_year;
    n = 1;
    // Starting with a full interval behind it makes the first application fall on the starting
    // day.
    m = sched_contfert_interval_days(y, c, j);
  } else {
    n = hru_contfert_day_count(j) + 1;
    m = hru_contfert_days_since_app(j);
  }
  // An operation running over the year end keeps the year and entry it
  // began with.
  const int32_t y = hru_contfert_run_year(j);
  const int32_t c = hru_contfert_run_op(j);
  if (!crop::in_table(sched_contfert_day, y, c)) {
    hru_contfert_active(j) = 0;
    hru_contfert_day_count(j) = 0;
    hru_contfert_days_since_app(j) = 0;
    return;
  }
  // With an interval of 3, day 1 applies and sets m to 1, days 2 and 3 raise it to 3, and day 4
  // applies again.
  if (m >= sched_contfert_interval_days(y, c, j)) {
    m = 1;
    const int32_t f = sched_contfert_id(y, c, j);
    const float amount = sched_contfert_amount_kg_ha(y, c, j);
    if (is_fertilizer_record(f)) {
      const FertilizerShares s = shares_of(f);
      if (amount > 0.0f) {
        sol_no3(1, j) += (1.0f - s.nh4) * amount * s.min_n;
        sol_fon(1, j) += amount * s.org_n;
        sol_nh4(1, j) += s.nh4 * amount * s.min_n;
        sol_solp(1, j) += amount * s.min_p;
        sol_fop(1, j) += amount * s.org_p;
        apply_fertilizer_bacteria(f, amount);
      }
      day_cont_fert_n_kg_ha += amount * (s.min_n + s.org_n);
      day_cont_fert_p_kg_ha += amount * (s.min_p + s.org_p);
      add_watershed_sums(j, amount, s, s.min_p);
    }
  } else {
    m += 1;
  }
  // An operation of 0 days or less never ends by itself.
  const int32_t days = sched_contfert_days(y, c, j);
  // The starting day counts as day 1, so an operation of 1 day ends in the call that began it.
  if (days > 0 && n >= days) {
    hru_contfert_active(j) = 0;
    hru_contfert_day_count(j) = 0;
    hru_contfert_days_since_app(j) = 0;
    // A run that ends in a later simulation year leaves the counter alone, since its entry was one
    // of the year it began in.
    if (hru_contfert_run_sim_year(j) == cur_sim_year) hru_contfert_op_counter(j) += 1;
  } else {
    hru_contfert_day_count(j) = n;
    hru_contfert_days_since_app(j) = m;
  }
}

void apply_auto_fertilization() {
  const int32_t j = cur_hru;
  // A lower factor means more stress; nothing is applied until it falls below the threshold.
  if (!(hru_autofert_n_stress_threshold(j) > hru_n_stress_factor(j))) return;
  const int32_t f = hru_autofert_id(j);
  if (!is_fertilizer_record(f)) return;
  const int32_t layers = crop::layer_count(j);
  if (layers < 1) return;
  float soil_n = 0.0f;
  for (int32_t l = 1; l <= layers; ++l) soil_n += sol_no3(l, j) + sol_nh4(l, j);
  const int32_t y = hru_rotation_year(j);
  const int32_t k = hru_crop_index(j);
  const float target =
      crop::in_table(sched_plant_target_n_kg_ha, y, k) ? sched_plant_target_n_kg_ha(y, k, j) : 0.0f;
  // The need is the target less the mineral N of the whole profile and the N in the plant: 150 -
  // 40 - 50 = 60 kg/ha, cut to 50 by a per-application limit of 50.
  float n = std::min(hru_autofert_max_n_app_kg_ha(j), target - soil_n - hru_plant_n_kg_ha(j));
  n = std::max(0.0f, n);
  const float year_limit = hru_autofert_max_n_year_kg_ha(j);
  const float t = hru_yr_autofert_min_n_kg_ha(j) + n;
  // Only what is left of the yearly allowance is given: with a limit of 300, 270 used and n at 50,
  // t is 320 and n drops to 30.
  if (t >= year_limit) {
    hru_yr_autofert_min_n_kg_ha(j) = year_limit;
    n = std::max(0.0f, n - (t - year_limit));
  } else {
    hru_yr_autofert_min_n_kg_ha(j) = t;
  }
  if (n <= 1.0e-6f) return;

  const FertilizerShares s = shares_of(f);
  // Converts N to fertilizer mass, 50 kg/ha at min_n 0.25 being 200 kg/ha; the test avoids
  // dividing by a fraction near zero.
  const float mass = s.min_n > 1.0e-4f ? n / s.min_n : 0.0f;
  const float k_sol = fert_db_bact_partition(f);
  hru_bact_p_sol(j) += k_sol * fert_db_bactp(f) * mass;
  hru_bact_lp_sol(j) += k_sol * fert_db_bactlp(f) * mass;
  hru_bact_p_sorbed(j) += (1.0f - k_sol) * fert_db_bactp(f) * mass;
  hru_bact_lp_sorbed(j) += (1.0f - k_sol) * fert_db_bactlp(f) * mass;
  // At a P stress factor of 0.75 or less, labile P follows the mineral N at one seventh, so 70
  // kg/ha of N brings 10 of P whatever the record's min_p. The sums below use the same rate to
  // match the soil.
  const float p_rate = hru_p_stress(j) <= 0.75f ? s.min_n / 7.0f : s.min_p;
  const float surface = hru_autofert_surface_fraction(j);
  add_to_layer(j, 1, surface * mass, s, p_rate);
  add_to_layer(j, crop::second_layer(j), (1.0f - surface) * mass, s, p_rate);
  day_auto_fert_p_kg_ha += mass * (p_rate + s.org_p);
  day_auto_fert_n_kg_ha += mass * (s.min_n + s.org_n);
  add_watershed_sums(j, mass, s, p_rate);
}

}  // namespace molv
