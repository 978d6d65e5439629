/*
 * Follows pesticide of the current HRU through application, wash-off, decay and loss with water
 * and sediment. Schedules name database records while the pools are indexed by slot in the in-use
 * list; slot_of and record_of translate between the two, and a 0 from either means the pesticide
 * is skipped. Scheduled and continuous applications keep their progress in per-HRU counters in the
 * shared state. The water transport stores the retention of layer 1 that the sediment loss reads,
 * so it has to run first.
 */
#include "land/crop_chem/pesticide_fate.hpp"

#include <algorithm>
#include <cmath>

#include "land/crop_chem/crop_common.hpp"
#include "land/crop_chem/fertilizer_application.hpp"
#include "land/crop_chem/schedule_digest.hpp"
#include "state/model_state.hpp"

namespace molv {

namespace {

// Slot of a pesticide-database record in the list of pesticides in use; 0
// when the record is not in the list.
int32_t slot_of(int32_t p) {
  if (p < 1 || p > pest_db_used_slot.extent(1)) return 0;
  const int32_t k = pest_db_used_slot(p);
  return k >= 1 && k <= crop::pest_slots() ? k : 0;
}

// Database record of slot k, or 0 when the slot holds none.
int32_t record_of(int32_t k) {
  const int32_t p = pest_used_db_id(k);
  return p >= 1 && p <= pest_db_soil_decay.extent(1) ? p : 0;
}

// A spray of g kg/ha: the canopy intercepts its share, the rest reaches
// layer 1.
void spray(int32_t j, int32_t k, float g) {
  const float gc = foliage_interception_fraction(hru_lai(j));
  hru_foliage_pest_kg_ha(k, j) += gc * g;
  sol_pest_kg_ha(k, j, 1) += (1.0f - gc) * g;
}

}  // namespace

void apply_pesticide_operation() {
  const int32_t j = cur_hru;
  const int32_t y = hru_rotation_year(j);
  const int32_t c = hru_pest_op_counter(j);
  // The counter advances before any early return, so an entry that cannot be applied is still used
  // up. The loop in apply_due_pesticide_operations relies on this to end.
  hru_pest_op_counter(j) = c + 1;
  if (!crop::in_table(sched_pest_id, y, c)) return;
  const int32_t p = sched_pest_id(y, c, j);
  const int32_t k = slot_of(p);
  const int32_t layers = crop::layer_count(j);
  if (k == 0 || layers < 1) return;
  const float g = sched_pest_amount_kg_ha(y, c, j) * pest_db_app_efficiency(p);
  const float z = sched_pest_depth_mm(y, c, j);
  if (z > 1.0e-6f) {
    // Injection into the layer holding the depth; at or below the bottom of
    // the profile, into the last layer.
    int32_t target = layers;
    // The comparison is strict: with layer bottoms at 10, 300 and 1000 mm, a depth of 10 mm goes
    // into layer 2 and 1200 mm into layer 3.
    for (int32_t l = 1; l <= layers; ++l) {
      if (z < sol_depth_mm(l, j)) {
        target = l;
        break;
      }
    }
    sol_pest_kg_ha(k, j, target) += g;
  } else {
    spray(j, k, g);
  }
  if (crop::printed_year()) basin_aa_pest_applied(k) += g * hru_watershed_fraction(j);
}

void apply_due_pesticide_operations() {
  const int32_t j = cur_hru;
  const int32_t y = hru_rotation_year(j);
  // The table check must come first, because the counter can run past the last entry. Several
  // entries with the same date are all applied in one call.
  while (crop::in_table(sched_pest_day, y, hru_pest_op_counter(j)) &&
         cur_day == sched_pest_day(y, hru_pest_op_counter(j), j))
    apply_pesticide_operation();
  const int32_t c = hru_pest_op_counter(j);
  // A fraction of 0 means no heat-unit trigger. At most one entry is taken this way per call, and
  // a further one waits for the next call.
  if (crop::in_table(sched_pest_hu_frac, y, c) && sched_pest_hu_frac(y, c, j) > 0.0f &&
      sched_pest_hu_frac(y, c, j) < crop::trigger_heat_fraction(j))
    apply_pesticide_operation();
}

void apply_continuous_pesticide() {
  const int32_t j = cur_hru;
  int32_t n;
  int32_t m;
  // n counts the days of the run including today, and m the days since the last application.
  if (hru_contpest_active(j) == 0) {
    const int32_t y = hru_rotation_year(j);
    const int32_t c = hru_contpest_op_counter(j);
    if (!crop::in_table(sched_contpest_day, y, c)) return;
    // The digest can only rule the day out; when either call returns true, the exact test below
    // still decides.
    if (!sched_digest::may_have_started(sched_digest_slot::continuous_pesticide, y, j, cur_day) &&
        !sched_digest::may_trigger(sched_digest_slot::continuous_pesticide, y, j,
                                   hru_heat_unit_frac(j)))
      return;
    const int32_t d = sched_contpest_day(y, c, j);
    // The day test is >=, so an operation whose start day has already passed still begins.
    if (!((d > 0 && cur_day >= d) || hru_heat_unit_frac(j) > sched_contpest_hu_frac(y, c, j)))
      return;
    hru_contpest_active(j) = 1;
    hru_contpest_run_year(j) = y;
    hru_contpest_run_op(j) = c;
    hru_contpest_run_sim_year(j) = cur_sim_year;
    n = 1;
    // Starting at the full interval makes the first application fall on the starting day.
    m = sched_contpest_interval_days(y, c, j);
  } else {
    n = hru_contpest_day_count(j) + 1;
    m = hru_contpest_days_since_app(j);
  }
  // An operation running over the year end keeps the year and entry it
  // began with.
  const int32_t y = hru_contpest_run_year(j);
  const int32_t c = hru_contpest_run_op(j);
  // A run whose stored entry is no longer in the table is dropped without advancing the operation
  // counter.
  if (!crop::in_table(sched_contpest_day, y, c)) {
    hru_contpest_active(j) = 0;
    hru_contpest_day_count(j) = 0;
    hru_contpest_days_since_app(j) = 0;
    return;
  }
  // With an interval of 7, applications fall on days 1, 8 and 15 of the run. The count restarts
  // even when the pesticide has no slot.
  if (m >= sched_contpest_interval_days(y, c, j)) {
    m = 1;
    const int32_t p = sched_contpest_id(y, c, j);
    const int32_t k = slot_of(p);
    if (k != 0 && crop::layer_count(j) >= 1) {
      const float g = sched_contpest_amount_kg_ha(y, c, j) * pest_db_app_efficiency(p);
      spray(j, k, g);
      if (crop::printed_year()) basin_aa_pest_applied(k) += g * hru_watershed_fraction(j);
    }
  } else {
    m += 1;
  }
  // Today's application comes before this test, so one due on the last day of the run is still
  // made.
  if (n >= sched_contpest_days(y, c, j)) {
    hru_contpest_active(j) = 0;
    hru_contpest_day_count(j) = 0;
    hru_contpest_days_since_app(j) = 0;
    // A run that began in an earlier simulation year leaves the operation counter unchanged.
    if (hru_contpest_run_sim_year(j) == cur_sim_year) hru_contpest_op_counter(j) += 1;
  } else {
    hru_contpest_day_count(j) = n;
    hru_contpest_days_since_app(j) = m;
  }
}

void wash_off_foliar_pesticide() {
  const int32_t j = cur_hru;
  // Rain is not tested here, so the caller decides on which days wash-off happens.
  if (hru_has_pesticide(j) == 0 || crop::layer_count(j) < 1) return;
  const int32_t slots = crop::pest_slots();
  for (int32_t k = 1; k <= slots; ++k) {
    const float f = hru_foliage_pest_kg_ha(k, j);
    const int32_t p = record_of(k);
    if (f < 1.0e-4f || p == 0) continue;
    const float w = std::min(f, pest_db_washoff_frac(p) * f);
    hru_foliage_pest_kg_ha(k, j) = f - w;
    sol_pest_kg_ha(k, j, 1) += w;
  }
}

void decay_pesticides() {
  const int32_t j = cur_hru;
  if (hru_has_pesticide(j) == 0) return;
  const int32_t slots = crop::pest_slots();
  const int32_t layers = crop::layer_count(j);
  const bool printed = crop::printed_year();
  const float w = hru_watershed_fraction(j);
  for (int32_t k = 1; k <= slots; ++k) {
    const int32_t p = record_of(k);
    if (p == 0) continue;
    float decayed = 0.0f;
    for (int32_t l = 1; l <= layers; ++l) {
      const float e = sol_pest_kg_ha(k, j, l);
      if (e < 1.0e-4f) continue;
      // The database value is the share that remains after a day, not a rate: 0.98 turns 10 kg/ha
      // into 9.8. Pools under 1.0e-4 kg/ha are left as they are.
      const float f = pest_db_soil_decay(p) * e;
      sol_pest_kg_ha(k, j, l) = f;
      decayed += e - f;
    }
    const float e = hru_foliage_pest_kg_ha(k, j);
    if (e >= 1.0e-4f) {
      const float f = pest_db_foliage_decay(p) * e;
      hru_foliage_pest_kg_ha(k, j) = f;
      decayed += e - f;
    }
    if (printed) basin_aa_pest_decayed(k) += decayed * w;
  }
}

void transport_soil_pesticide() {
  const int32_t j = cur_hru;
  const int32_t n = crop::layer_count(j);
  if (hru_has_pesticide(j) == 0 || n < 1) return;
  const int32_t slots = crop::pest_slots();
  const float b = basin_pest_perc_coef;
  // The order must be top down: leached pesticide is added to the next layer before that layer is
  // processed, so it can move on the same day.
  for (int32_t l = 1; l <= n; ++l) {
    const float thickness =
        l == 1 ? sol_depth_mm(1, j) : sol_depth_mm(l, j) - sol_depth_mm(l - 1, j);
    const float qs = l == 1 ? hru_surq_gen_mm(j) : 0.0f;
    const float qp = sol_perc_mm(l, j);
    const float ql = sol_lateral_flow_mm(l, j);
    const float water = qp + ql + qs;
    // Below layer 1 a layer no water leaves moves no pesticide and keeps
    // nothing of the day.
    if (l > 1 && water <= 0.0f) continue;
    for (int32_t k = 1; k <= slots; ++k) {
      const int32_t p = record_of(k);
      if (p == 0) continue;
      float m = sol_pest_kg_ha(k, j, l);
      if (l > 1 && m < 1.0e-4f) continue;
      // Retention is a water depth in mm: a kd of 2, bulk density of 1.4, thickness of 10 mm and 5
      // mm at saturation give 33 mm.
      const float retention =
          sol_pest_kd(k, j, l) * sol_bulk_density(l, j) * thickness + sol_sat_water_mm(l, j);
      // Stored ahead of the exits below, so the sediment loss has today's value even when no water
      // moves.
      if (l == 1) hru_pest_sol1_retention_mm(k, j) = retention;
      if (m < 1.0e-4f) continue;
      if (water <= 0.0f) continue;
      // Runoff and lateral flow of layer 1 carry b times the percolate's concentration, so they
      // are weighted by b here too; the flows together then remove just the released mass.
      const float d = l == 1 ? 1.0e-6f + qp + (qs + ql) * b : 1.0e-6f + qp + ql;
      // With 11 mm of water and 33 mm of retention, 1 - exp(-0.333) = 0.28 of the pool is
      // released.
      float c = m * (1.0f - std::exp(-water / (retention + 1.0e-6f))) / d;
      // One kg/ha per mm equals 100 mg/L, hence the division.
      c = std::min(c, pest_db_solubility(p) / 100.0f);
      const float cs = l == 1 ? b * c : c;

      const float leached = std::min(m, c * qp);
      m -= leached;
      if (l < n) {
        sol_pest_kg_ha(k, j, l + 1) += leached;
      } else {
        day_perc_pest_kg_ha(k) = leached;
      }
      if (l == 1) {
        const float surface = std::min(m, cs * qs);
        hru_surq_pest_sol(k, j) = surface;
        m -= surface;
      }
      const float lateral = std::min(m, cs * ql);
      sol_pest_kg_ha(k, j, l) = m - lateral;
      // Lateral loss adds up over the layers, so the array must be cleared before each HRU day,
      // whereas the percolation and runoff losses are assigned.
      day_latq_pest_kg_ha(k) += lateral;
    }
  }
}

void compute_sediment_pesticide_loss(const int32_t& selector) {
  static_cast<void>(selector);  // every caller means the current HRU
  const int32_t j = cur_hru;
  if (hru_has_pesticide(j) == 0 || crop::layer_count(j) < 1 || hru_area_ha(j) <= 0.0f) return;
  const int32_t slots = crop::pest_slots();
  for (int32_t k = 1; k <= slots; ++k) {
    if (record_of(k) == 0) continue;
    const float m = sol_pest_kg_ha(k, j, 1);
    if (m < 1.0e-4f) continue;
    const float er =
        hru_pest_enrich_ratio(k, j) > 0.0f ? hru_pest_enrich_ratio(k, j) : day_enrich_ratio;
    // With kd 2, 1 kg/ha in the layer and 33 mm of retention, the soil holds about 6.06 mg/kg; 5 t
    // of sediment from 10 ha at an enrichment of 1 then carries about 0.003 kg/ha.
    float y = 0.001f * hru_sed_yield_t(j) *
              (100.0f * sol_pest_kd(k, j, 1) * m / (1.0e-10f + hru_pest_sol1_retention_mm(k, j))) *
              er / hru_area_ha(j);
    y = std::min(m, std::max(0.0f, y));
    hru_surq_pest_sorbed(k, j) = y;
    sol_pest_kg_ha(k, j, 1) = m - y;
  }
}

}  // namespace molv
