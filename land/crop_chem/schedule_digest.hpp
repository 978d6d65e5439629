// The digest of the management schedules (state/schedule_digest.hpp): made
// once the schedules are read, it lets the day's schedule tests pass over a
// kind of operation without reading its tables when none can be due today.
// Every test below answers "may be": false only when the tables themselves
// would give nothing, and true wherever the digest is not made.
#pragma once

#include <cstdint>

#include "state/model_state.hpp"

namespace molv {

// Makes the digest of every HRU and rotation year from the schedule tables
// as they stand. The schedules must not change after it but for the crop
// carried over the year end, which no part of the digest follows.
void digest_management_schedules();

// True when the first crop slot of the rotation holds a plant whose
// radiation-use efficiency is at most 1e-6 and the HRU has a rotation: the
// HRU is open water.
bool first_crop_is_open_water(int32_t hru);

// Makes the HRU's hru_open_water_cover anew, after its first crop slot
// changed (the crop carried over the year end into rotation year 1).
void digest_first_crop(int32_t hru);

// Makes hru_water_use_months of every HRU anew from the monthly water-use
// tables, once they are read and after a land-use update rescaled them.
void digest_water_use();

namespace sched_digest {

// Days of the year a date of the digest's bits can be.
inline constexpr int32_t first_date = 1;
inline constexpr int32_t last_date = 366;
inline constexpr int32_t date_bits = 32;

inline bool made_for(int32_t y) { return y >= 1 && y <= sched_op_date_key.extent(3); }

// False only when no operation of the kind in rotation year y of HRU j is
// dated `day` (a kind due on its date).
inline bool may_be_dated(int32_t kind, int32_t y, int32_t j, int32_t day) {
  if (!made_for(y) || day < first_date || day > last_date) return true;
  const auto bits = static_cast<uint32_t>(sched_op_date_key(j, kind, y));
  return ((bits >> (day % date_bits)) & 1u) != 0;
}

// False only when no operation of the kind in rotation year y of HRU j is
// dated on or before `day` (a kind started on or after its date).
inline bool may_have_started(int32_t kind, int32_t y, int32_t j, int32_t day) {
  if (!made_for(y)) return true;
  return day >= sched_op_date_key(j, kind, y);
}

// False only when `heat_fraction` passes no heat-unit trigger of the kind's
// operations in rotation year y of HRU j.
inline bool may_trigger(int32_t kind, int32_t y, int32_t j, float heat_fraction) {
  if (!made_for(y)) return true;
  return heat_fraction > sched_op_least_trigger(j, kind, y);
}

// False only when no conservation-practice record of HRU j is dated `day`.
inline bool practice_may_be_dated(int32_t j, int32_t day) {
  if (day < first_date || day > last_date) return true;
  const auto bits = static_cast<uint32_t>(hru_practice_date_bits(j));
  return ((bits >> (day % date_bits)) & 1u) != 0;
}

// False only when the HRU's monthly water-use tables hold 0 for month m.
inline bool water_use_may_be_listed(int32_t j, int32_t m) {
  const auto months = static_cast<uint32_t>(hru_water_use_months(j));
  return m < 1 || m > 12 || ((months >> m) & 1u) != 0;
}

// A fact of the whole year (sched_digest_slot::impound_flag and
// auto_irrigation_threshold); -1 where the digest is not made.
inline int32_t year_fact(int32_t kind, int32_t y, int32_t j) {
  return made_for(y) ? sched_op_date_key(j, kind, y) : -1;
}

}  // namespace sched_digest

}  // namespace molv
