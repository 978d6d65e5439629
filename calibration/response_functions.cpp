/*
 * Reduces each simulated series to one number, a mean or a percentage below a threshold, and
 * writes a run's values as one record. Every definition rewinds its series and reads it to the
 * end, so the run must have written its series beforehand.
 */
#include "calibration/response_functions.hpp"

#include <span>
#include <string>

#include "calibration/calibration_roles.hpp"
#include "calibration/series_records.hpp"

namespace molv {

const Layout<Int, Run<Real>> record("(I5,100E12.5)");

void compute_response_functions(std::vector<double>& thresholds,
                                const std::vector<SeriesDefinition>& defs, int32_t run_number,
                                std::vector<double>& values) {
  const double load_factor = static_cast<double>(0.0864f);  // mg/L x m3/s to t/day
  const double smallest_threshold = static_cast<double>(0.000001f);
  values.assign(defs.size(), 0.0);
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const SeriesDefinition& d = defs[i];
    double& t = thresholds[i];
    if (t < smallest_threshold) t = 0.0;
    const double t4 = static_cast<double>(static_cast<float>(t));
    TextInput& sim_file = rewind_simulated_series(d.location);
    double sum = 0.0;
    int32_t count = 0;
    int32_t below = 0;
    SeriesRecord r;
    while (read_simulated_record(sim_file, r)) {
      double x = r.column(d.variable);
      // Column 1 is the flow, so a load on that column stays unconverted. A concentration of 10 at
      // a flow of 2 gives 10 x 2 x 0.0864 = 1.728.
      if (d.load_flag == 1 && d.variable != 1 && r.daily_or_hourly())
        x *= load_factor * r.column(1);
      ++count;
      if (d.method == 1) sum += x;
      if (x < t4) ++below;
    }
    // The value stays at the 0 set by assign, which also avoids dividing by zero.
    if (count == 0) {
      if (d.method == 1 || d.method == 2)
        write_calibration_warning(sim_file.name(),
                                  "the simulated series is empty: the response "
                                  "is taken as 0");
      continue;
    }
    if (d.method == 1) values[i] = sum / static_cast<double>(count);
    // 3 records below out of 12 give 25.
    if (d.method == 2)
      values[i] =
          static_cast<double>(static_cast<float>(below) * 100.0f / static_cast<float>(count));
  }
  cal_resp_file.write(record, run_number, std::span<const double>(values));
}

}  // namespace molv
