// Measured weather: the gauge files of precipitation, air temperature,
// solar radiation, relative humidity and wind speed (and the daily PET
// file), read day by day, every HRU taking the values of its subbasin's
// gauge of each kind. A gauge value below -97 is a gap, filled by the
// weather generator once per subbasin and shared by the subbasin's HRUs.
//
// Files. Precipitation and temperature gauges are spread over up to 18
// files each: file i holds gauges (i - 1) x per-file + 1 to i x per-file,
// the last file ending at the kind's gauge total, in columns from left to
// right; a subbasin's gauge number counts across files. Radiation,
// humidity and wind have one file each. Headers: precipitation and
// temperature files have three title lines and a line of gauge elevations
// (whole metres: (7X,300I5) for daily precipitation, (12X,300I5) for
// sub-daily precipitation, (7X,287I10) for temperature); the radiation,
// humidity, wind and PET files have one title line.
//
// Records, one per day (sub-daily precipitation: one or several per day):
//   daily precipitation   (I4,I3,300F5.1)   year, day of year, mm per gauge
//   sub-daily, timed      (I4,I3,I2,A1,I2,300F5.1)  year, day, hour, a mark
//                         in column 10, minute, mm of the step per gauge
//   sub-daily, date only  (I4,I3,5X,300F5.1)  a whole day's mm per gauge
//   temperature           (I4,I3,600F5.1)   maximum, minimum per gauge
//   radiation, humidity,  (I4,I3,300F8.3)   MJ/m2, fraction, m/s per gauge
//   wind
// A day of a sub-daily file is steps_per_day timed records or one
// date-only record (column 10 blank).
//
// Dates. The first read of a run passes over the records (and blank lines)
// before the first simulated day; from then on every record must carry the
// date of the day being simulated. A file that ends before the day's
// record, a record dated after the day sought (the day is missing), and a
// record dated otherwise than the day being simulated are input errors
// naming the file, the line and the date.
#pragma once

#include <cstdint>
#include <span>

#include "common/text_io.hpp"
#include "common/value_range.hpp"
#include "common/value_relations.hpp"

namespace molv {

// Opens every weather file that "file.cio" (and the basin file, for PET)
// names, whatever the weather sources, and reads its header: the gauge
// elevations into gage_pcp_elev_m and gage_tmp_elev_m. Called once at
// start-up after the input summary, and again in every calibration rerun
// (a file open from before is opened afresh).
void open_measured_weather_files();

// The day's precipitation of every HRU (hru_precip, and with sub-daily
// records hru_substep_precip and hru_hourly_precip) from its subbasin's
// gauge. A gap is generated and, where the runoff option works on
// sub-daily steps, spread over the day by distribute_daily_rainfall, as
// measured daily rain is with daily Green and Ampt. A sub-daily day with a
// gap in any of its steps is a gap. A sub-daily record dated otherwise than
// the day also writes its error line to "input.std".
void read_measured_precipitation();

// The day's maximum and minimum air temperature of every HRU. The
// generator's residuals are drawn for every HRU every day; a gauge pair
// with either value below -97, or whose values sum to 0 (0.0 and 0.0, 5.0
// and -5.0), is a gap, and both values are generated.
void read_measured_temperature();

// The day's solar radiation of every HRU. The solar geometry (day length,
// largest radiation, hourly distribution) is computed for every HRU first.
void read_measured_solar_radiation();

// The day's relative humidity (fraction) of every HRU.
void read_measured_humidity();

// The day's wind speed (m/s) of every HRU.
void read_measured_wind_speed();

// The day's potential evapotranspiration of the basin from the PET file
// (PET method 3), read as the gauge records are (first_call), held to 0 or
// more.
void read_pet_record_of_day(int32_t& first_call, float& pet_mm);

// A read-through of the weather files before the first day: positioning
// flags of its own, so that the run's stay as they are, and the relative
// humidities above 1 it found (the first, and how many).
struct WeatherReadThrough {
  WeatherReadThrough();
  int32_t pcp_first_call[18];
  int32_t tmp_first_call[18];
  int32_t solar_first_call = 1;
  int32_t humidity_first_call = 1;
  int32_t wind_first_call = 1;
  int32_t pet_first_call = 1;
  int32_t humidity_above_one = 0;
  int32_t humidity_above_one_line = 0;
  int32_t humidity_above_one_gauge = 0;
  float humidity_above_one_value = 0.0f;
};

// Reads the records of the day being simulated (cur_year, cur_index,
// cur_day) that the day's weather reads, as the readers above read them,
// every date and value checked (radiation against the subbasins that take
// it), and sets no HRU value: the precipitation, temperature, radiation,
// humidity and wind files of the kinds measured (wind only with the
// Penman-Monteith PET), when `gauges`, and the PET file with PET method 3.
void check_weather_records_of_day(WeatherReadThrough& through, bool gauges);

// The warning of a read-through that found a relative humidity above 1, on
// the console and in "input.std", naming the first.
void report_weather_read_through(const WeatherReadThrough& through);

// The files as opened: precipitation and temperature file f (1 to 18), and
// the single radiation, humidity, wind and PET files.
TextInput& precipitation_file(int32_t f);
TextInput& temperature_file(int32_t f);
TextInput& solar_radiation_file();
TextInput& humidity_file();
TextInput& wind_speed_file();
TextInput& pet_file();

// Before a further run of the same process: every open weather file back
// at its first record (past its header: 4 lines for precipitation and
// temperature files, 1 for the others). The first-call flags are the
// caller's to set.
void rewind_measured_weather_files();

// Closes every weather file (the end of the process and the tests).
void close_measured_weather_files();

// The ranges of each kind of gauge file: the header's gauge elevations
// (line 4) and the fields of a day's record, its date first (line 0: the
// record read is named; the table gives the first gauge's columns). Values below -97 are
// gaps and keep that meaning. A negative wind speed that is not a gap, a
// negative PET, an hour of a sub-daily record outside 0 to 24, a relative
// humidity above 1.2 and a radiation beyond the top of the atmosphere and
// the allowance for a low sun end the run, naming the file, the line, the
// columns and the value: before the first day, by the read-through
// (check_weather_records_of_day).
std::span<const FieldRange> precipitation_file_ranges();
std::span<const FieldRange> subdaily_precipitation_file_ranges();
std::span<const FieldRange> temperature_file_ranges();
// The values of a temperature record that must agree: each gauge's minimum
// at most its maximum of the day (a measured pair: neither a gap, nor
// summing to 0); a record that does not ends the run, naming the file, the
// line and both values.
std::span<const ValueRelation> temperature_file_relations();
std::span<const ValueRelation> solar_radiation_file_relations();
std::span<const FieldRange> solar_radiation_file_ranges();
std::span<const FieldRange> humidity_file_ranges();
std::span<const FieldRange> wind_speed_file_ranges();
std::span<const FieldRange> pet_file_ranges();

// The gauges of file f of a kind: file f holds gauges first to last
// (count of them, 0 when none).
struct GaugeColumns {
  int32_t first = 1;
  int32_t last = 0;
  int32_t count = 0;
};
GaugeColumns gauges_of_file(int32_t f, int32_t files, int32_t per_file, int32_t total);

// Reads the record of the day being simulated (cur_year, cur_index) by
// `layout`, which begins with the year (I4) and the day of year (I3) and
// then gives the values. While first_call is not 0 it is set to 0 and the
// records before the day are passed over; afterwards the next record must
// carry the day's date. Errors as described above. Shared by every daily
// weather file.
void read_weather_record_of_day(TextInput& file, int32_t& first_call, const Format& layout,
                                std::span<float> values);

}  // namespace molv
