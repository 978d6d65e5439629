/*
 * Reduces the paired observed and simulated values of each definition to one number per run. The
 * direct methods add up their terms while the records are being paired; the ranked and bias
 * methods first put the pairs into the shared scratch file and read them back. The count handed to
 * those readers must therefore belong to the definition written last. Each definition rewinds the
 * file and writes from its top. The observation statistics use the same file with one value per
 * record, and the reading helpers expect it to be open already.
 */
#include "calibration/objective_functions.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "calibration/calibration_roles.hpp"
#include "calibration/envelope_files.hpp"
#include "calibration/series_records.hpp"

namespace molv {

namespace {

// Floor of the logarithmic methods: the 4-byte constant widened.
const double log_floor = static_cast<double>(0.001f);

// Two fields of 12 columns with five significant digits. Values that pass through the scratch file
// come back rounded, 123.456789 as 123.46, so the ranked and bias methods work on slightly coarser
// numbers than methods 1 to 4.
const Layout<Real, Real> pair_layout_f("(2E12.5)");

const auto& pair_layout() { return pair_layout_f; }

// The observed and simulated value of two records of equal key for a
// definition, loads for a load definition on daily or hourly records;
// false when the pair is missing.
bool pair_values(const SeriesDefinition& d, const SeriesRecord& sim, const SeriesRecord& obs,
                 double& o, double& s) {
  o = obs.column(d.variable);
  s = sim.column(d.variable);
  // A negative value marks a missing one, and one missing side drops the whole pair. The square
  // roots and logarithms further on rely on this.
  if (o < 0.0 || s < 0.0) return false;
  // Column 1 is the factor that turns a value into a load, so a definition of column 1 itself is
  // not multiplied. Each side uses its own factor: observed 5 with factor 2 and simulated 3 with
  // factor 4 give the loads 10 and 12.
  if (d.load_flag == 1 && d.variable != 1 && sim.daily_or_hourly()) {
    if (obs.column(1) < 0.0 || sim.column(1) < 0.0) return false;
    o *= obs.column(1);
    s *= sim.column(1);
  }
  return true;
}

// One pair's share of the sum for methods 1 to 4. Both values must be 0 or above, which
// pair_values ensures.
double method_term(int32_t method, double o, double s) {
  switch (method) {
    case 1:
      return (o - s) * (o - s);
    case 2: {
      // Both sides are raised to the floor first, since the logarithm of 0 is not finite; two
      // values below the floor count as equal.
      const double d = std::log(std::max(o, log_floor)) - std::log(std::max(s, log_floor));
      return d * d;
    }
    case 3: {
      const double d = std::sqrt(o) - std::sqrt(s);
      return d * d;
    }
    case 4: {
      // The squared difference relative to the pair mean: 4 and 2 give 4 / 3, about 1.33. Because
      // neither value is negative, a mean of 0 occurs only when both are 0.
      const double mean = (o + s) * 0.5;
      return mean > 0.0 ? (o - s) * (o - s) / mean : 0.0;  // two zeros agree exactly
    }
    default:
      return 0.0;
  }
}

// The file name a warning gives for a location: number 3 becomes "autocal3.out".
std::string location_text(int32_t n) { return "autocal" + std::to_string(n) + ".out"; }

// The pairs of one definition into the scratch file (from its first line);
// returns their count.
int32_t write_pairs_to_scratch(const SeriesDefinition& d) {
  cal_scratch_file.rewind();
  int32_t count = 0;
  pair_series_records(d.location, [&](const SeriesRecord& sim, const SeriesRecord& obs) {
    double o = 0.0;
    double s = 0.0;
    // Missing pairs are left out before the count goes up, so the count equals the number of
    // records written and can be passed straight to the readers.
    if (!pair_values(d, sim, obs, o, s)) return;
    ++count;
    cal_scratch_file.write(pair_layout(), o, s);
  });
  return count;
}

// Sums of the observed and the simulated values of count pairs in the
// scratch file.
void sum_pairs(int32_t count, double& observed_sum, double& simulated_sum);

// The percent bias of definition number k (its count pairs in the scratch
// file) for a run. Without pairs, or with observations that sum to 0, the
// bias is undefined: the console is warned, the current report marks the
// value as undefined, and the record carries 0.
double percent_bias_of_pairs(const SeriesDefinition& d, int32_t count, std::size_t k,
                             int32_t run_number) {
  double so = 0.0;
  double ss = 0.0;
  sum_pairs(count, so, ss);
  // The difference of the sums relative to the observed sum: observed 50 and simulated 60 give 20,
  // so a positive bias means the run is too high.
  if (count > 0 && so != 0.0) return (ss - so) * 100.0 / so;
  // The observed values of stored pairs are never negative, so with pairs present a sum of 0 means
  // that each observation is 0 as stored.
  const std::string why = count == 0 ? "no observation pairs" : "the observed values sum to 0";
  write_calibration_warning(location_text(d.location),
                            why + ": the percent bias is undefined and taken as 0");
  // The report may not be open at this point, and the note is then left out. Definitions are
  // numbered from 1 in the report, hence k + 1.
  if (cal_report_file.is_open())
    cal_report_file.write_list("percent bias of objective function", static_cast<int32_t>(k + 1),
                               "in run", run_number, "undefined (" + why + "), taken as 0");
  return 0.0;
}

// Reads back the first count pairs in the order they were written. Records left further down by a
// longer earlier definition are never reached, provided count is that of the latest writing. A
// count of 0 or less gives two empty vectors.
void read_pairs(int32_t count, std::vector<double>& o, std::vector<double>& s) {
  cal_scratch_file.rewind();
  o.assign(static_cast<std::size_t>(std::max(count, 0)), 0.0);
  s.assign(o.size(), 0.0);
  for (std::size_t k = 0; k < o.size(); ++k) cal_scratch_file.read_fixed(pair_layout(), o[k], s[k]);
}

}  // namespace

// Each pass carries the smallest remaining value to the end, so the next one can stop an element
// earlier: 1, 3, 2 becomes 3, 2, 1 in the first pass. The vector must hold at least count
// elements. The passes grow with the square of the count.
void sort_descending_real8(std::vector<double>& values, int32_t count) {
  for (int32_t p = 1; p <= count; ++p) {
    for (int32_t j = 0; j + 1 < count - p + 1; ++j) {
      if (values[static_cast<std::size_t>(j + 1)] > values[static_cast<std::size_t>(j)])
        std::swap(values[static_cast<std::size_t>(j)], values[static_cast<std::size_t>(j + 1)]);
    }
  }
}

void compute_ranked_objective_functions(int32_t count, double sums[3]) {
  sums[0] = sums[1] = sums[2] = 0.0;
  if (count <= 0) return;
  std::vector<double> o;
  std::vector<double> s;
  read_pairs(count, o, s);
  // The two series are sorted separately, so the largest observed value meets the largest
  // simulated one whatever their dates. From here on the pairs no longer belong to a common time.
  sort_descending_real8(o, count);
  sort_descending_real8(s, count);
  // The plain sum has to come before the next loop, which overwrites small values in both vectors.
  for (std::size_t j = 0; j < o.size(); ++j) sums[0] += (s[j] - o[j]) * (s[j] - o[j]);
  for (std::size_t j = 0; j < o.size(); ++j) {
    if (s[j] < log_floor) s[j] = log_floor;
    if (o[j] <= 1.0) o[j] = log_floor;
    const double dl = std::log(s[j]) - std::log(o[j]);
    const double dr = std::sqrt(s[j]) - std::sqrt(o[j]);
    sums[1] += dl * dl;
    sums[2] += dr * dr;
  }
}

namespace {

// Totals both columns through read_pairs, which rewinds the file itself; no pairs give two sums of
// 0.
void sum_pairs(int32_t count, double& observed_sum, double& simulated_sum) {
  std::vector<double> o;
  std::vector<double> s;
  read_pairs(count, o, s);
  observed_sum = 0.0;
  simulated_sum = 0.0;
  for (std::size_t k = 0; k < o.size(); ++k) {
    observed_sum += o[k];
    simulated_sum += s[k];
  }
}

}  // namespace

// The bias alone, without the warning and report note that percent_bias_of_pairs adds for the
// undefined case.
double compute_percent_bias(int32_t count) {
  double so = 0.0;
  double ss = 0.0;
  sum_pairs(count, so, ss);
  // Without observations to relate it to the bias is undefined: 0.
  if (so == 0.0) return 0.0;
  return (ss - so) * 100.0 / so;
}

// The squared deviations are divided by the count, not by the count less one: 1 and 3 with mean 2
// give 1. The mean is the caller's and must belong to the values now in the scratch file.
double compute_observation_variance(int32_t count, double mean) {
  if (count <= 0) return 0.0;
  static const Format value_layout("(E12.5)");
  cal_scratch_file.rewind();
  double sum = 0.0;
  for (int32_t k = 0; k < count; ++k) {
    double x = 0.0;
    cal_scratch_file.read_fixed(value_layout, x);
    sum += (x - mean) * (x - mean);
  }
  return sum / static_cast<double>(count);
}

const Layout<Int, Run<Real>> record("(I5,100E12.5)");

void compute_objective_functions(std::vector<double>& values,
                                 const std::vector<SeriesDefinition>& defs, int32_t run_number,
                                 int32_t mode_flag) {
  const std::size_t n = defs.size();
  values.assign(n, 0.0);
  cal_scratch_file.open("helprank");
  for (std::size_t i = 0; i < n; ++i) {
    const SeriesDefinition& d = defs[i];
    double sum = 0.0;
    int32_t count = 0;
    cal_scratch_file.rewind();
    pair_series_records(d.location, [&](const SeriesRecord& sim, const SeriesRecord& obs) {
      double o = 0.0;
      double s = 0.0;
      if (!pair_values(d, sim, obs, o, s)) return;
      ++count;
      if (d.method >= 1 && d.method <= 4) sum += method_term(d.method, o, s);
      // Only the methods above 4 need the pairs again, so the direct ones write nothing here.
      if (d.method > 4) cal_scratch_file.write(pair_layout(), o, s);
    });
    if (d.method >= 1 && d.method <= 4) {
      values[i] = sum;
    } else if (d.method >= 5 && d.method <= 7) {
      double sums[3];
      compute_ranked_objective_functions(count, sums);
      // Methods 5, 6 and 7 pick the sums 0, 1 and 2: plain, logarithmic, square root.
      values[i] = sums[d.method - 5];
    } else if (d.method >= 8) {
      // Methods 8 and 9 share the signed bias; a higher number leaves the value at its initial 0.
      const double bias = percent_bias_of_pairs(d, count, i, run_number);
      if (d.method == 8) values[i] = bias;
      if (d.method == 9) values[i] = std::fabs(bias);
    }
  }
  cal_objf_file.write(record, run_number, std::span<const double>(values));

  if (mode_flag == scoring_mode::with_envelopes) {
    update_envelope_files(defs, run_number);
  } else if (mode_flag == scoring_mode::with_biases) {
    std::vector<double> bias(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      // The pairs are written anew for each definition, whatever its method, because the scratch
      // file holds those of one definition at a time. The inner call must finish first, as its
      // count describes what the bias then reads.
      bias[i] = percent_bias_of_pairs(defs[i], write_pairs_to_scratch(defs[i]), i, run_number);
    }
    cal_bias_file.write(record, run_number, std::span<const double>(bias));
  }
  cal_scratch_file.close();
}

const Layout<Real> compute_observation_statistics_value_layout("(E12.5)");

// Pairs the series as the scoring does, but keeps only the observed value. Results start at 0,
// which is what a definition without pairs keeps.
void compute_observation_statistics(std::vector<int32_t>& counts,
                                    const std::vector<SeriesDefinition>& defs,
                                    std::vector<double>& means, std::vector<double>& variances) {
  const std::size_t n = defs.size();
  counts.assign(n, 0);
  means.assign(n, 0.0);
  variances.assign(n, 0.0);
  cal_scratch_file.open("help");
  for (std::size_t i = 0; i < n; ++i) {
    const SeriesDefinition& d = defs[i];
    double sum = 0.0;
    int32_t count = 0;
    cal_scratch_file.rewind();
    pair_series_records(d.location, [&](const SeriesRecord& sim, const SeriesRecord& obs) {
      double x = 0.0;
      if (d.load_flag == 1 && d.variable != 1 && sim.daily_or_hourly()) {
        if (obs.column(1) < 0.0 || sim.column(1) < 0.0 || obs.column(d.variable) < 0.0 ||
            sim.column(d.variable) < 0.0)
          return;
        // The observed load is what enters the mean and variance, matching the loads that the
        // scoring compares.
        x = obs.column(1) * obs.column(d.variable);
      } else {
        if (obs.column(d.variable) < 0.0) return;
        x = obs.column(d.variable);
      }
      sum += x;
      ++count;
      cal_scratch_file.write(compute_observation_statistics_value_layout, x);
    });
    counts[i] = count;
    if (count > 0) {
      means[i] = sum / static_cast<double>(count);
    } else {
      write_calibration_warning(location_text(d.location),
                                "no observations pair with the simulated series: mean and "
                                "variance are taken as 0");
    }
    // This must follow the mean and run before the next definition rewinds the file, since it
    // reads back the values just written.
    variances[i] = compute_observation_variance(count, means[i]);
  }
}

}  // namespace molv
