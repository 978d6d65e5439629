/*
 * Keeps the lowest and highest simulated value of each record across runs, in a pair of text files
 * per definition. The first run writes both files straight from the series. A later run copies
 * each file to a help file, then reads the copy beside the new series and writes the winner back
 * under the old name. All of this goes over two shared connections, cal_envelope_file and
 * cal_envelope_scratch, so neither may be in use elsewhere during a call.
 */
#include "calibration/envelope_files.hpp"

#include <algorithm>
#include <span>

#include "calibration/calibration_roles.hpp"
#include "calibration/series_records.hpp"
#include "common/text_output.hpp"

namespace molv {

namespace {

// A record is 24 characters long, and E11.3 keeps three significant digits, so later runs compare
// against rounded values: 1.728 is stored as 0.173E+01.
const Layout<Int, Int, Int, Real> envelope_layout_f("(1X,I4,2X,I3,1X,I2,22E11.3)");

const auto& envelope_layout() { return envelope_layout_f; }

// Concentration (mg/L) times flow (m3/s) is a load in tonnes per second x
// 1e-6; these give tonnes per day and per hour.
constexpr double tonnes_per_day_factor = 24.0 * 3600.0 / 1000000.0;
constexpr double tonnes_per_hour_factor = 3600.0 / 1000000.0;
constexpr int32_t hourly_time_step = 1;

// Column 1 is the flow, which turns a concentration into a load. With 10 mg/L and 2 m3/s a daily
// record gives 10 * 2 * 0.0864 = 1.728 tonnes per day. Flow itself, and records that are neither
// daily nor hourly, pass unchanged whatever the flag.
double envelope_value(const SeriesDefinition& d, const SeriesRecord& r, double load_factor) {
  const double s = r.column(d.variable);
  if (d.load_flag != 1 || d.variable == 1 || !r.daily_or_hourly()) return s;
  return s * r.column(1) * load_factor;
}

std::string two_digit_name(const char* prefix, int32_t i) {
  std::string n(prefix);
  n += static_cast<char>('0' + (i / 10) % 10);
  n += static_cast<char>('0' + i % 10);
  return n;
}

// One envelope file merged with the run: the stored records (in
// cal_envelope_scratch) with the run's values, by position.
template <class Pick>
void merge_envelope(const SeriesDefinition& d, double factor, const std::string& file, Pick pick) {
  cal_envelope_file.open(file);
  TextInput& sim_file = rewind_simulated_series(d.location);
  SeriesRecord r;
  while (read_simulated_record(sim_file, r)) {
    const double x = envelope_value(d, r, factor);
    int32_t year = 0;
    int32_t day = 0;
    int32_t hour = 0;
    float stored = 0.0f;
    // The date written back is that of the stored record; the two sources are matched by position
    // alone, so the series must keep its record order between runs.
    cal_envelope_scratch.read_fixed(envelope_layout(), year, day, hour, stored);
    const float merged = pick(stored, static_cast<float>(x));
    cal_envelope_file.write(envelope_layout(), year, day, hour, merged);
  }
  cal_envelope_file.close();
}

}  // namespace

std::string envelope_minimum_file_name(int32_t definition) {
  return two_digit_name("mn", definition);
}
std::string envelope_maximum_file_name(int32_t definition) {
  return two_digit_name("mx", definition);
}

void copy_text_file(const std::string& source, const std::string& target) {
  CalibrationFile& from = cal_envelope_file;
  CalibrationFile& to = cal_envelope_scratch;
  from.open(source);
  to.open(target);
  to.empty();
  std::string line;
  std::string_view text;
  while (from.try_read_line(text) == ReadStatus::ok) {
    line.assign(text.substr(0, std::min<std::size_t>(text.size(), 150)));
    line.resize(150, ' ');
    to.write_line(line);
  }
  from.close();
  to.close();
}

void update_envelope_files(const std::vector<SeriesDefinition>& defs, int32_t run_number) {
  const std::size_t n = std::min(defs.size(), static_cast<std::size_t>(max_envelope_definitions));
  for (std::size_t k = 0; k < n; ++k) {
    const SeriesDefinition& d = defs[k];
    const int32_t i = static_cast<int32_t>(k + 1);
    const double factor = calibration_location_time_step(d.location) == hourly_time_step
                              ? tonnes_per_hour_factor
                              : tonnes_per_day_factor;
    const std::string mn = envelope_minimum_file_name(i);
    const std::string mx = envelope_maximum_file_name(i);
    if (run_number <= 1) {
      CalibrationFile& min_file = cal_envelope_file;
      CalibrationFile& max_file = cal_envelope_scratch;
      min_file.open(mn);
      max_file.open(mx);
      TextInput& sim_file = rewind_simulated_series(d.location);
      SeriesRecord r;
      while (read_simulated_record(sim_file, r)) {
        const float x = static_cast<float>(envelope_value(d, r, factor));
        min_file.write(envelope_layout(), r.year, r.day, r.hour, x);
        max_file.write(envelope_layout(), r.year, r.day, r.hour, x);
      }
      min_file.close();
      max_file.close();
      continue;
    }
    // The merge writes the file it would otherwise be reading, so the old contents go to the help
    // files first.
    copy_text_file(mn, "helpmin");
    copy_text_file(mx, "helpmax");
    cal_envelope_scratch.open("helpmin");
    // The stored value is the first argument: if the run's value is NaN, the comparison fails and
    // the stored one stays, here and for the maximum.
    merge_envelope(d, factor, mn, [](float a, float b) { return std::min(a, b); });
    cal_envelope_scratch.open("helpmax");
    merge_envelope(d, factor, mx, [](float a, float b) { return std::max(a, b); });
    cal_envelope_scratch.close();
  }
}

}  // namespace molv
