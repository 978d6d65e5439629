// Point-source record files read whole while the watershed configuration is
// read: the monthly record (command 7), the annual record (command 8) and
// the constant record (command 11). Each row holds the 18 loads per day of
// the record-file column order: water (m3), sediment (t), organic N,
// organic P, nitrate N, ammonia N, nitrite N, mineral P, CBOD, dissolved
// oxygen, chlorophyll-a (kg), soluble and sorbed pesticide (mg), persistent
// and less-persistent bacteria (counts), conservative metals 1 to 3 (kg).
// The loads are stored as read, without conversion.
#pragma once

#include <cstdint>
#include <span>

#include "common/text_io.hpp"
#include "common/value_range.hpp"

namespace molv {

// The record files, opened by read_watershed_configuration under the first
// name of the command's name line and read and closed by the readers below.
extern TextInput monthly_record_file;
extern TextInput annual_record_file;
extern TextInput constant_record_file;

// Monthly record cur_index (checked by the caller against the monthly
// tables): 6 title lines (required), then free-form rows "month year 18
// loads". Rows are stored in January of year index 1 until one whose year is
// cur_year, the first simulated year (its month value is never used); the
// rows after it fill February to December of year index 1 and then every
// month of year indexes 2 to num_sim_years + 2 in file order, each dated
// with the month and year it fills (a row that is not raises InputError:
// a missing or extra row would shift every later month). The end of the
// file ends the filling; the months not reached keep what they held, and a
// warning goes to "input.std" when the file ends within the simulated
// years. A row with a value that cannot be converted
// counts as read (its unread loads are 0) and is reported in "input.std".
// A file with no row of the first simulated year raises InputError naming
// the file and that year. Closes the file.
void read_monthly_record_file();

// Annual record cur_index: 6 title lines (required), then free-form rows
// "year 18 loads". Rows are stored in year index 1 until one whose year is
// cur_year; the rows after it fill year indexes 2 to num_sim_years + 2 in
// file order, each dated with the year it fills. End of file, rows that cannot be
// converted and a missing first simulated year are handled as in
// read_monthly_record_file. Closes the file.
void read_annual_record_file();

// Constant record cur_index: 6 title lines, then one free-form row of the
// 18 loads (it may run over several lines; what follows the 18th value on
// its line is ignored). A file that ends before the 18th value, or a value
// that cannot be converted, raises InputError. Closes the file.
void read_constant_record_file();

// Special-project code 2: the constant loads of every record are scaled
// once after the whole configuration is read: organic N x 0.25, nitrate
// x 0.75, the three metals unchanged, every other load x 0.5.
void scale_constant_records_for_special_project();

// The 18 loads of a record row, in the record-file column order, and their
// ranges: every load is a mass, a volume or a count per day and cannot be
// negative. `first_position` is the place of the water load among the
// free-form values of its line (after the date values of the row).
std::span<const FieldRange> record_load_ranges();
// Ends the run when a load of the row just read from `in` lies outside its
// range, naming the file, the value and the line and place it was written
// at (a row may run over several lines): `places` holds where each load was
// read, as record_value_places gives them (a load not read, named at the
// row's last line).
void check_record_loads(const TextInput& in, std::span<const float> loads,
                        std::span<const ValuePlace> places);
// The constant record file: one row of the 18 loads on line 7.
std::span<const FieldRange> constant_record_file_ranges();
// A row of a monthly record file (month, year, the 18 loads) and of an
// annual record file (year, the 18 loads): fields of repeated lines, line 0.
std::span<const FieldRange> monthly_record_file_ranges();
std::span<const FieldRange> annual_record_file_ranges();

}  // namespace molv
