// Digest of each HRU's management schedule: for every kind of operation and
// rotation year, what the day's schedule tests need to know that nothing of
// the kind can happen today, so that the day reads the kind's own tables
// only when an operation may be due.
#pragma once

#include <cstdint>

namespace molv {

// Position of a kind of operation in the digest: the second index of
// sched_op_date_key and sched_op_least_trigger, (HRU, kind, rotation year),
// the HRU first so that the HRUs of a subbasin, simulated one after the
// other, find a kind's digest side by side. The date key of a kind due
// ON its date holds bit (date mod 32) of every date of the year's
// operations; that of a kind started ON OR AFTER its date holds the earliest
// date. The last two positions hold a fact of the whole year instead.
namespace sched_digest_slot {
inline constexpr int32_t fertilizer = 1;                 // due on the date
inline constexpr int32_t pesticide = 2;                  // due on the date
inline constexpr int32_t burn = 3;                       // due on the date
inline constexpr int32_t auto_irrigation = 4;            // settings change on the date
inline constexpr int32_t release_impound = 5;            // position changes on the date
inline constexpr int32_t planting = 6;                   // due on the date
inline constexpr int32_t harvest_and_kill = 7;           // due on the date
inline constexpr int32_t harvest_only = 8;               // due on the date
inline constexpr int32_t kill = 9;                       // due on the date
inline constexpr int32_t tillage = 10;                   // due on the date
inline constexpr int32_t irrigation = 11;                // due on or after the date
inline constexpr int32_t continuous_fertilization = 12;  // starts on or after the date
inline constexpr int32_t continuous_pesticide = 13;      // starts on or after the date
inline constexpr int32_t grazing = 14;                   // starts on or after the date
// The pothole flag every release/impound position of the year holds; -1
// when they differ.
inline constexpr int32_t impound_flag = 15;
// 1 when an auto-irrigation setting of the year has a threshold above 0,
// 0 when none has.
inline constexpr int32_t auto_irrigation_threshold = 16;
inline constexpr int32_t count = 16;
}  // namespace sched_digest_slot

}  // namespace molv

#define MOLV_GROUP_FILE "state/defs/schedule_digest.def"
#include "state/declare_group.inc"
