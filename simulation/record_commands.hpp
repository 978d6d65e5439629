// Record commands of the daily command sequence: point sources and inflows
// that enter the channel network as a day's water and loads in a hydrograph
// storage location.
//
// Every command acts on the current command line: it fills location
// cur_cmd_ic from record number cur_cmd_inum1 and first sets all 33 daily
// slots and all 33 x 24 hourly values of that location to 0. The 18 loads of
// a point-source record (water m3, sediment t, organic N, organic P,
// nitrate N, ammonia N, nitrite N, mineral P, CBOD, dissolved oxygen,
// chlorophyll-a kg, soluble and sorbed pesticide mg, persistent and
// less-persistent bacteria counts, conservative metals 1 to 3 kg) go to the
// slots 2, 3, 4, 5, 6, 14, 15, 7, 16, 17, 13, 11, 12, 18, 19, 20, 21, 22;
// the sediment also to the silt slot 24 (not under command 13). The water
// temperature (slot 1) of a record location is always 0.
#pragma once

#include <cstdint>
#include <span>

#include "common/value_range.hpp"

namespace molv {

// Command 10: one line of the daily record file per day. On the first call
// of a run the file is read forward to the line of (year_start_day,
// cur_year), or to a line dated day 0 and year 0, which stands for the first
// simulated day; later lines are taken in sequence, their dates not
// examined. A file that ends during that search or on a later day is an
// InputError naming the file and the date sought. With hourly routing each
// hour receives 1/24 of the day.
void read_daily_record();

// Command 6: 24 lines of the hourly record file per day, one per hour, the
// day's loads being their sums. The first call of a run positions the file
// as read_daily_record does. The hourly storage is filled whatever the
// routing option.
void read_hourly_record();

// Command 13: a dated daily series of six loads (water, sediment, organic N,
// organic P, nitrate, mineral P) that may leave days out. The pending record
// (rec_ext_*) is loaded on its own date and the next line read ahead at
// once; when the file ends there, no further record exists and the location
// stays 0 on every later day. A first call that finds no record dated on the
// first simulated day, a record read ahead that is dated on or before the
// day just loaded (out of order) or on no day of the year, and a pending
// record whose day went by unsimulated are InputErrors naming the file and
// the date.
void read_external_daily_inflow();

// The lines of record file n of day-by-day record command `code` (6, 10 or
// 13) for the day being simulated, read as the command reads them, with
// every load checked and, in a daily or hourly record file, every dated
// line held to the day it stands for (a line dated day 0 of year 0 stands
// for any day); no storage location is filled. The first-call flags and
// the pending inflow records move as in the run: the caller keeps and
// restores them. Other codes read nothing.
void check_record_file_of_day(int32_t code, int32_t n);

// The fields of a line of the record file of day-by-day record command
// `code` (6: day, year, hour and 18 loads; 13: day, year and 6 loads; any
// other: day, year and 18 loads): fields of repeated lines, line 0.
std::span<const FieldRange> day_by_day_record_ranges(int32_t code);

// Command 7: the loads of record cur_cmd_inum1 for year index cur_sim_year
// and month cur_month (a load per day, the same on every day of the month).
void load_monthly_record();
// Command 8: the loads of record cur_cmd_inum1 for year index cur_sim_year.
void load_annual_record();
// Command 11: the same loads of record cur_cmd_inum1 on every day.
void load_constant_record();

}  // namespace molv
