// The values an input field may hold, and the one check that holds each value
// read from an input file to them.
//
// Every reader keeps the ranges of its file's fields in one table beside the
// layout it reads them with (a FieldRange per field: where it lies on its
// line, what it is and the values it may take) and checks the values it has
// read through check_range. A value outside its range ends the run before
// the first day with an InputError naming the file, the line, the field's
// columns (or its place among the free-form values of the line), the value
// and the range allowed.
//
// A value to which the model gives a meaning of its own (0 or less for "take
// the default", a value clamped into a band, "absent", "never ends") lies
// inside the field's range: such a field's range is widened to take it, and
// the table says what it means beside the field.
#pragma once

#include <cfloat>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace molv {

// The values a field may take, low to high (both included), and the words
// that name them in a message; `whole` for a field read as an integer
// (counts, codes, days, months, years).
struct ValueRange {
  float low = -FLT_MAX;
  float high = FLT_MAX;
  const char* allowed = "";
  bool whole = false;
  // A code field whose codes do not run without a gap from `low` to
  // `high`: the codes taken (empty: every whole value of the range).
  std::span<const int32_t> codes{};
  // A text field (a file name, a name, a label): read as it stands and
  // checked by its reader as `allowed` says, never through check_range.
  bool text = false;
};

// The classes of range of the input fields.
namespace value_range {
// A share of a mass, of water or of an area that is split or applied.
inline constexpr ValueRange fraction{0.0f, 1.0f, "a fraction from 0 to 1"};
inline constexpr ValueRange probability{0.0f, 1.0f, "a probability from 0 to 1"};
// A mass, depth, volume, concentration, length, rate, count, age or standard
// deviation.
inline constexpr ValueRange non_negative{0.0f, FLT_MAX, "0 or more"};
// A quantity that must be there for the process to have a meaning: a
// channel's width, a divisor (0 itself lies outside).
inline constexpr ValueRange positive{FLT_MIN, FLT_MAX, "greater than 0"};
inline constexpr ValueRange percentage{0.0f, 100.0f, "a percentage from 0 to 100"};
// A number of things, years or days, read as an integer.
inline constexpr ValueRange count{0.0f, FLT_MAX, "a whole number, 0 or more", true};
inline constexpr ValueRange month{1.0f, 12.0f, "a month from 1 to 12", true};
// A day within its month is checked with the month (check_day_of_month).
inline constexpr ValueRange day_of_month{1.0f, 31.0f, "a day of the month from 1 to 31", true};
// A field whose every value has a meaning (signed quantities such as
// temperatures and elevations, or a default for the values outside the
// physical range): listed in the tables all the same, so that each field of
// a file has its line there.
inline constexpr ValueRange any{-FLT_MAX, FLT_MAX, "any value"};
// A field read as an integer whose every value has a meaning (a year, a
// flag whose other values all mean one thing, a number not used).
inline constexpr ValueRange any_whole{-FLT_MAX, FLT_MAX, "any whole number", true};
// A code from `low` to `high`; its meanings stand in the field's
// description.
constexpr ValueRange code(float low, float high, const char* allowed) {
  return {low, high, allowed, true};
}
// A text field, `allowed` saying what it may hold ("a file name of up to 13
// characters, one the folder holds").
constexpr ValueRange text(const char* allowed) {
  return {.low = -FLT_MAX, .high = FLT_MAX, .allowed = allowed, .text = true};
}

// Physical bounds: what the quantity itself can be, whatever its use.
// A content by mass is at most the whole mass (1e6 mg/kg); "or_default":
// a field whose values of 0 or less take a default, bounded above alone.
inline constexpr float whole_mass_mg_kg = 1.0e6f;
inline constexpr ValueRange content_mg_kg{0.0f, whole_mass_mg_kg, "from 0 to 1e6 mg/kg"};
inline constexpr ValueRange content_mg_kg_or_default{-FLT_MAX, whole_mass_mg_kg,
                                                     "at most 1e6 mg/kg"};
// The density of quartz, of which the mineral grains of a soil or a bed
// are: a soil without pores is no denser.
inline constexpr float mineral_density_g_cm3 = 2.65f;
inline constexpr ValueRange bulk_density{0.0f, mineral_density_g_cm3,
                                         "from 0 to 2.65 g/cm3 (the density of quartz)"};
inline constexpr ValueRange bulk_density_or_default{-FLT_MAX, mineral_density_g_cm3,
                                                    "at most 2.65 g/cm3 (the density of quartz)"};
// A litre of water weighs 1e6 mg: what it carries in solution is less.
inline constexpr float water_mg_per_litre = 1.0e6f;
inline constexpr ValueRange concentration_in_water{0.0f, water_mg_per_litre,
                                                   "from 0 to 1e6 mg/L (a litre of water weighs "
                                                   "1e6 mg)"};
// Sediment in water at most fills the litre with grains of the density of
// quartz, 2.65 g/cm3.
inline constexpr float solid_sediment_mg_l = 2.65e6f;
inline constexpr ValueRange sediment_in_water{
    0.0f, solid_sediment_mg_l, "from 0 to 2.65e6 mg/L (a litre of sediment of 2.65 g/cm3)"};
// The water an aquifer holds is at most 1e6 mm, a kilometre of water: the
// pores of an aquifer some kilometres thick, more than any holds.
inline constexpr float largest_aquifer_water_mm = 1.0e6f;
inline constexpr ValueRange aquifer_water{0.0f, largest_aquifer_water_mm,
                                          "from 0 to 1e6 mm (a kilometre of water)"};
inline constexpr ValueRange aquifer_water_or_default{-FLT_MAX, largest_aquifer_water_mm,
                                                     "at most 1e6 mm (a kilometre of water)"};
// The coldest (-89.2 deg C) and hottest (56.7 deg C) air measured at the
// Earth's surface lie within; a temperature threshold of snow, of snow
// melt or of a plant's growth is an air temperature too.
inline constexpr float coldest_air_c = -90.0f;
inline constexpr float hottest_air_c = 60.0f;
inline constexpr ValueRange air_temperature{coldest_air_c, hottest_air_c,
                                            "an air temperature from -90 to 60 deg C"};
// Air holds at most its saturation vapour pressure.
inline constexpr ValueRange relative_humidity{0.0f, 1.0f, "a relative humidity from 0 to 1"};
// A day's mean wind at the surface stays below the strongest gust ever
// measured there (113 m/s).
inline constexpr float strongest_wind_m_s = 100.0f;
inline constexpr ValueRange wind_speed{0.0f, strongest_wind_m_s, "from 0 to 100 m/s"};
// The deepest weathered profiles reach a few tens of metres; below 50 m
// the water is the aquifer's, not the soil's.
inline constexpr float deepest_soil_mm = 50000.0f;
inline constexpr ValueRange soil_depth_or_none{-FLT_MAX, deepest_soil_mm,
                                               "at most 50000 mm (50 m)"};
// Open water evaporates a little more than the potential rate of the
// reference crop (pan and lake coefficients stay below 1.3).
inline constexpr float open_water_evaporation_ratio = 1.3f;
inline constexpr ValueRange evaporation_coefficient_or_default{
    -FLT_MAX, open_water_evaporation_ratio, "at most 1.3"};
}  // namespace value_range

// One field of an input file's layout and the values it may hold.
struct FieldRange {
  // The line of the file, from 1; 0 for a field of a record that repeats over
  // lines (a management operation, a command), whose line the check is given.
  int32_t line = 0;
  // Fixed layout: the first column of the field (from 1) and the columns of
  // one value; a field repeated along its line (soil layers, months) holds
  // its values side by side. Free-form line: column 0.
  int32_t column = 0;
  int32_t width = 0;
  // Free-form line: the place of the value among the values of its line
  // (1: the first).
  int32_t position = 0;
  // The quantity, as a message names it ("the initial water in the shallow
  // aquifer, mm").
  const char* what = "";
  ValueRange range;
};

// A free-form value: the position-th value of its line.
constexpr FieldRange free_form_field(int32_t line, const char* what, ValueRange range,
                                     int32_t position = 1) {
  return {
      .line = line, .column = 0, .width = 0, .position = position, .what = what, .range = range};
}
// A fixed-layout value: its first column and width (a field repeated along
// the line: the first value's column and the width of each).
constexpr FieldRange fixed_field(int32_t line, int32_t column, int32_t width, const char* what,
                                 ValueRange range) {
  return {
      .line = line, .column = column, .width = width, .position = 0, .what = what, .range = range};
}

// True when the value lies within the range (a NaN lies in none) and, for a
// field of listed codes, is one of them.
constexpr bool in_range(const ValueRange& range, float value) {
  if (!(value >= range.low && value <= range.high)) return false;
  if (range.codes.empty()) return true;
  for (const int32_t c : range.codes)
    if (static_cast<float>(c) == value) return true;
  return false;
}

// Ends the run (InputError) when `value` lies outside the field's range.
// `item`: which value of a field repeated along its line (1: the first);
// `line`: the line read, for a field of a repeated record (line 0 in the
// table); it overrides the table's line when given.
void check_range(std::string_view file, const FieldRange& field, float value, int32_t item = 1,
                 int32_t line = 0);
void check_range(std::string_view file, const FieldRange& field, int32_t value, int32_t item = 1,
                 int32_t line = 0);
// Every value of a field repeated along its line, the first one as item 1.
void check_ranges(std::string_view file, const FieldRange& field, std::span<const float> values,
                  int32_t line = 0);

// Ends the run when `day` is not a day of `month` (1-12, already checked)
// in a year of 366 days: February has 29.
void check_day_of_month(std::string_view file, const FieldRange& day_field, int32_t month,
                        int32_t day, int32_t line = 0);

// Where a field lies, as a message names it: "columns 37-42" (the item-th
// value of a fixed-layout field), "value 3 of the line" (a free-form field
// after the first), or nothing.
std::string field_place_text(const FieldRange& field, int32_t item = 1);

// The ranges of one kind of input file, for the maintainer's overview and
// the tests that go through every field of every file.
struct FileRanges {
  const char* kind;  // the kind of file ("groundwater file")
  std::span<const FieldRange> fields;
};

}  // namespace molv
