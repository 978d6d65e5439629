// Records of the simulated and observed series files of the
// calibration-output commands, and their pairing by date.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/text_io.hpp"
#include "common/value_range.hpp"

namespace molv {

struct SeriesRecord {
  int32_t year = 0;
  char step = ' ';  // time-step character of a simulated record: blank, "m" or "y"
  int32_t day = 0;  // day of year, month, or 0
  int32_t hour = 0;
  std::array<double, 22> value{};  // columns 1 to 22 at value[0] to value[21]
  // year x 100000 + day x 100 + hour; the time step is not part of it.
  int32_t key() const { return year * 100000 + day * 100 + hour; }
  double column(int32_t v) const { return value[static_cast<std::size_t>(v - 1)]; }
  bool daily_or_hourly() const { return step == ' '; }
};

// The next record of a simulated (with its time-step character) or an
// observed series file; false at the end of the file. A record that does
// not fit its layout raises InputError.
bool read_simulated_record(TextInput& in, SeriesRecord& r);
bool read_observed_record(TextInput& in, SeriesRecord& r);

// What one pairing pass met.
struct PairingPass {
  bool simulated_empty = false;
  bool observed_empty = false;
};

// The fields of a record of an observed series (1X,I4,2X,I3,1X,I2,22E11.3),
// each a record line (line 0): the year, the day, the hour and the values.
std::span<const FieldRange> observed_series_ranges();

// Ends the run when a value of the observed record just read from `in`
// lies outside its range, naming the file, the line, the value's columns
// and the value.
void check_observed_values(const TextInput& in, const SeriesRecord& r);

// Pairs the simulated and the observed records of a location by their
// keys, both files from their first record, and calls on_pair(simulated,
// observed) for every two records of equal key; the end of either file ends
// the pass. An empty file gives no pair and a warning on the console naming
// it.
template <class OnPair>
PairingPass pair_series_records(int32_t location, OnPair&& on_pair);

// The time-step code (0 daily, 1 hourly, 2 annual, 3 monthly) of the
// calibration-output command of file number n; 0 when none has it.
int32_t calibration_location_time_step(int32_t n);

// A warning of the calibration tools on the console.
void write_calibration_warning(const std::string& file, const std::string& detail);

}  // namespace molv

#include "calibration/calibration_roles.hpp"

namespace molv {

template <class OnPair>
PairingPass pair_series_records(int32_t location, OnPair&& on_pair) {
  PairingPass pass;
  TextInput& sim_file = rewind_simulated_series(location);
  TextInput& obs_file = rewind_observed_series(location);
  SeriesRecord sim;
  SeriesRecord obs;
  pass.simulated_empty = !read_simulated_record(sim_file, sim);
  pass.observed_empty = !read_observed_record(obs_file, obs);
  if (pass.simulated_empty)
    write_calibration_warning(sim_file.name(), "the simulated series is empty: no pairs");
  if (pass.observed_empty)
    write_calibration_warning(obs_file.name(), "the observed series is empty: no pairs");
  if (pass.simulated_empty || pass.observed_empty) return pass;
  for (;;) {
    const int32_t ks = sim.key();
    const int32_t ko = obs.key();
    if (ks > ko) {
      if (!read_observed_record(obs_file, obs)) break;
      continue;
    }
    if (ks < ko) {
      if (!read_simulated_record(sim_file, sim)) break;
      continue;
    }
    on_pair(static_cast<const SeriesRecord&>(sim), static_cast<const SeriesRecord&>(obs));
    if (!read_simulated_record(sim_file, sim)) break;
    if (!read_observed_record(obs_file, obs)) break;
  }
  return pass;
}

}  // namespace molv
