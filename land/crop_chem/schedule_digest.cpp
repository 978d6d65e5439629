/*
 * Condenses the schedule tables of each HRU and rotation year into one date key and one least
 * heat-unit trigger per kind of operation, which the inline tests of the header read in place of
 * the tables. The keys may let through a day on which nothing is due, but must not hide one on
 * which something is. The digest is a copy, so it has to be made again when the tables it was
 * built from change.
 */
#include "land/crop_chem/schedule_digest.hpp"

#include <cstdint>
#include <limits>

namespace molv {

namespace {

using namespace sched_digest;

// Date key of a kind started on or after its date that has no dated
// operation in the year.
constexpr int32_t no_date = std::numeric_limits<int32_t>::max();

// Date key of a kind due on its date: bit (date mod 32) of each date.
int32_t date_bits_of(const Array<int32_t, 3>& days, int32_t y, int32_t j) {
  uint32_t bits = 0;
  for (int32_t k = 1; k <= days.extent(2); ++k) {
    const int32_t d = days(y, k, j);
    // Dates 40 and 72 both set bit 8, so a set bit means a possible match and the table still
    // decides. Dates outside 1 to 366, such as 0 for an undated operation, set no bit.
    if (d >= first_date && d <= last_date) bits |= 1u << (d % date_bits);
  }
  return static_cast<int32_t>(bits);
}

// Date key of a kind started on or after its date: its earliest date.
int32_t earliest_date_of(const Array<int32_t, 3>& days, int32_t y, int32_t j) {
  int32_t earliest = no_date;
  for (int32_t k = 1; k <= days.extent(2); ++k) {
    const int32_t d = days(y, k, j);
    // With no dated operation the key stays at no_date, which no day of the year reaches.
    if (d > 0 && d < earliest) earliest = d;
  }
  return earliest;
}

// The smallest trigger of the year's positions, those that never trigger
// included: a bound below every trigger the kind's test can pass.
float least_trigger_of(const Array<float, 3>& triggers, int32_t y, int32_t j) {
  // A year without positions keeps infinity, which no heat-unit fraction exceeds.
  float least = std::numeric_limits<float>::infinity();
  for (int32_t k = 1; k <= triggers.extent(2); ++k) {
    const float t = triggers(y, k, j);
    if (t < least) least = t;
  }
  return least;
}

// For kinds due on their exact date; the key is a bit set and must be read with may_be_dated.
void digest_dated(int32_t kind, const Array<int32_t, 3>& days, const Array<float, 3>& triggers,
                  int32_t y, int32_t j) {
  sched_op_date_key(j, kind, y) = date_bits_of(days, y, j);
  sched_op_least_trigger(j, kind, y) = least_trigger_of(triggers, y, j);
}

// For kinds that stay due once their date has passed; the key is a plain date and must be read
// with may_have_started.
void digest_started(int32_t kind, const Array<int32_t, 3>& days, const Array<float, 3>& triggers,
                    int32_t y, int32_t j) {
  sched_op_date_key(j, kind, y) = earliest_date_of(days, y, j);
  sched_op_least_trigger(j, kind, y) = least_trigger_of(triggers, y, j);
}

// The flag every release/impound position of the year holds, or -1.
int32_t common_impound_flag(int32_t y, int32_t j) {
  const int32_t positions = sched_impound_flag.extent(2);
  if (positions < 1) return -1;
  const int32_t first = sched_impound_flag(y, 1, j);
  // Mixed flags give -1, the same answer as a year without a digest, so no single flag is claimed
  // for the year.
  for (int32_t k = 2; k <= positions; ++k)
    if (sched_impound_flag(y, k, j) != first) return -1;
  return first;
}

int32_t any_auto_irrigation_threshold(int32_t y, int32_t j) {
  for (int32_t k = 1; k <= sched_autoirr_threshold.extent(2); ++k)
    if (sched_autoirr_threshold(y, k, j) > 0.0f) return 1;
  return 0;
}

void digest_hru_year(int32_t y, int32_t j) {
  namespace slot = sched_digest_slot;
  digest_dated(slot::fertilizer, sched_fert_day, sched_fert_hu_frac, y, j);
  digest_dated(slot::pesticide, sched_pest_day, sched_pest_hu_frac, y, j);
  digest_dated(slot::burn, sched_burn_day, sched_burn_hu_frac, y, j);
  digest_dated(slot::auto_irrigation, sched_autoirr_day, sched_autoirr_hu_frac, y, j);
  digest_dated(slot::release_impound, sched_impound_day, sched_impound_hu_frac, y, j);
  digest_dated(slot::planting, sched_plant_day, sched_plant_hu_frac, y, j);
  digest_dated(slot::harvest_and_kill, sched_harvkill_day, sched_harvkill_hu_frac, y, j);
  digest_dated(slot::harvest_only, sched_harv_day, sched_harv_hu_frac, y, j);
  digest_dated(slot::kill, sched_kill_day, sched_kill_hu_frac, y, j);
  digest_dated(slot::tillage, sched_till_day, sched_till_hu_frac, y, j);
  digest_started(slot::irrigation, sched_irr_day, sched_irr_hu_frac, y, j);
  digest_started(slot::continuous_fertilization, sched_contfert_day, sched_contfert_hu_frac, y, j);
  digest_started(slot::continuous_pesticide, sched_contpest_day, sched_contpest_hu_frac, y, j);
  digest_started(slot::grazing, sched_graze_day, sched_graze_hu_frac, y, j);
  // These two slots hold a fact of the year in the date key, not a date, and are read with
  // year_fact; they get no trigger.
  sched_op_date_key(j, slot::impound_flag, y) = common_impound_flag(y, j);
  sched_op_date_key(j, slot::auto_irrigation_threshold, y) = any_auto_irrigation_threshold(y, j);
}

// Bit (date mod 32) of the date of each conservation-practice record.
int32_t practice_date_bits_of(int32_t j) {
  uint32_t bits = 0;
  for (int32_t f = 1; f <= sched_practice_day.extent(1); ++f) {
    const int32_t d = sched_practice_day(f, j);
    if (d >= first_date && d <= last_date) bits |= 1u << (d % date_bits);
  }
  return static_cast<int32_t>(bits);
}

}  // namespace

bool first_crop_is_open_water(int32_t hru) {
  if (hru_rotation_years(hru) <= 0) return false;
  const int32_t plant = sched_plant_id(1, 1, hru);
  // The plant number is checked against the table before its radiation-use efficiency is read; an
  // empty slot is not open water.
  if (plant <= 0 || plant > plant_db_rue.extent(1)) return false;
  return plant_db_rue(plant) <= 1.0e-6f;
}

void digest_first_crop(int32_t hru) {
  // An HRU outside the array is passed over, so the call does nothing where the array has no entry
  // for it.
  if (hru >= 1 && hru <= hru_open_water_cover.extent(1))
    hru_open_water_cover(hru) = first_crop_is_open_water(hru) ? 1 : 0;
}

void digest_water_use() {
  for (int32_t j = 1; j <= hru_water_use_months.extent(1); ++j) {
    uint32_t months = 0;
    for (int32_t m = 1; m <= 12; ++m) {
      // Bit m stands for month m and bit 0 stays clear: use in January and March gives 2 + 8 = 10.
      // One nonzero source is enough, whatever its sign.
      if (hru_wuse_pond_1e4_m3(m, j) != 0.0f || hru_wuse_shallow_1e4_m3(m, j) != 0.0f ||
          hru_wuse_deep_1e4_m3(m, j) != 0.0f)
        months |= 1u << m;
    }
    hru_water_use_months(j) = static_cast<int32_t>(months);
  }
}

void digest_management_schedules() {
  // The loops take their bounds from the digest arrays, so an empty array is left alone.
  const int32_t hrus = sched_op_date_key.extent(1);
  const int32_t years = sched_op_date_key.extent(3);
  for (int32_t y = 1; y <= years; ++y)
    for (int32_t j = 1; j <= hrus; ++j) digest_hru_year(y, j);
  for (int32_t j = 1; j <= hru_open_water_cover.extent(1); ++j) digest_first_crop(j);
  for (int32_t j = 1; j <= hru_practice_date_bits.extent(1); ++j)
    hru_practice_date_bits(j) = practice_date_bits_of(j);
  digest_water_use();
}

}  // namespace molv
