/*
 * Computes summary statistics of runs, pairs simulated with observed records, and supplies sorts,
 * distribution functions and weighted sums. The functions stand side by side: the run statistics
 * use the ascending sort, and the weighted sum uses the normal distribution. Results go back
 * through reference parameters, and two functions also write to shared calibration files, the
 * statistics to the result file and the matched differences to vaores.dat.
 */
#include "calibration/toolset_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "calibration/calibration_roles.hpp"
#include "calibration/series_records.hpp"
#include "state/model_state.hpp"

namespace molv {

// Pass p leaves the p largest values in their final places at the end. values must hold at least n
// entries.
void sort_ascending_real8_unused(std::vector<double>& values, int32_t n) {
  for (int32_t p = 1; p <= n; ++p) {
    for (int32_t j = 1; j <= n - p; ++j) {
      const std::size_t a = static_cast<std::size_t>(j - 1);
      if (values[a] > values[a + 1]) std::swap(values[a], values[a + 1]);
    }
  }
}

const Layout<Run<Real>> vector_record("(100E10.3)");

// Sorts a copy of each function's column, so run_values keeps its order; it must hold 2000 places
// per function. The resize sets only new places to 0 and keeps existing ones. As the extremes are
// compared with what is already there, a caller has to preset minima and maxima, or that 0 takes
// part.
void write_objective_function_statistics_unused(
    int32_t nruns, int32_t nobj, int32_t /*unused*/, const std::vector<double>& run_values,
    std::vector<double>& means, std::vector<double>& log_deviations, std::vector<double>& log_means,
    std::vector<double>& deviations, std::vector<double>& minima, std::vector<double>& maxima,
    std::vector<double>& five_percent) {
  const std::size_t nk = static_cast<std::size_t>(std::max(nobj, 0));
  for (std::vector<double>* v :
       {&means, &log_deviations, &log_means, &deviations, &minima, &maxima, &five_percent})
    v->resize(nk, 0.0);
  const int32_t runs = std::clamp(nruns, 0, max_statistics_runs);
  // Both counts are cut to whole numbers: 50 runs give u = 47 and i5 = 2, so the three highest
  // values stay out of the means and the second lowest is the 5 % value. For few runs i5 is raised
  // to 1.
  const int32_t u = static_cast<int32_t>(0.95f * static_cast<float>(runs));
  const int32_t i5 = std::max(static_cast<int32_t>(0.05f * static_cast<float>(runs)), 1);
  std::vector<double> work;
  for (std::size_t j = 0; j < nk; ++j) {
    means[j] = log_means[j] = deviations[j] = log_deviations[j] = 0.0;
    const double* column = run_values.data() + j * max_statistics_runs;
    work.assign(column, column + runs);
    for (double x : work) {
      minima[j] = std::min(minima[j], x);
      maxima[j] = std::max(maxima[j], x);
    }
    sort_ascending_real8_unused(work, runs);
    if (runs >= 1) five_percent[j] = work[static_cast<std::size_t>(std::min(i5, runs) - 1)];
    // Two runs give u = 1; three runs, with u = 2, are the fewest that get a mean. The divisor u -
    // 1 below is therefore at least 1.
    if (u < 2) continue;  // no spread (and no mean) of fewer than two runs
    double sum = 0.0;
    double log_sum = 0.0;
    for (int32_t r = 0; r < u; ++r) {
      const double x = work[static_cast<std::size_t>(r)];
      sum += x;
      if (x > 0.0) log_sum += std::log(x);
    }
    means[j] = sum / u;
    log_means[j] = log_sum / u;
    float squares = 0.0f;
    float log_squares = 0.0f;
    for (int32_t r = 0; r < u; ++r) {
      const double x = work[static_cast<std::size_t>(r)];
      squares = static_cast<float>(static_cast<double>(squares) + (x - means[j]) * (x - means[j]));
      // A value of 0 or below stands as a logarithm of 0, matching log_sum, and still counts in
      // the divisor.
      const double lx = x > 0.0 ? std::log(x) : 0.0;
      log_squares = static_cast<float>(static_cast<double>(log_squares) +
                                       (lx - log_means[j]) * (lx - log_means[j]));
    }
    const float divisor = static_cast<float>(u - 1);
    deviations[j] = squares > 0.0f ? static_cast<double>(std::sqrt(squares / divisor)) : 0.0;
    log_deviations[j] =
        log_squares > 0.0f ? static_cast<double>(std::sqrt(log_squares / divisor)) : 0.0;
  }
  CalibrationFile& out = cal_result_file;
  out.write_list("statistics on the objective functions");
  const std::pair<const char*, const std::vector<double>*> block[] = {
      {"mean values", &means},        {"standard deviation values", &deviations},
      {"logmean values", &log_means}, {"logn standard deviation values", &log_deviations},
      {"minimum values", &minima},    {"maximum values", &maxima},
      {"interval 5%", &five_percent}};
  for (const auto& [label, v] : block) {
    out.write_list(label);
    out.write(vector_record, std::span<const double>(*v));
  }
  out.write_line(std::string(78, '*'));
}

void count_matched_observations_unused(std::vector<int32_t>& counts,
                                       const std::vector<SeriesDefinition>& defs) {
  counts.assign(defs.size(), 0);
  for (std::size_t k = 0; k < defs.size(); ++k) {
    const SeriesDefinition& d = defs[k];
    // A pair counts only if neither value is negative. With load_flag 1, column 1 must not be
    // negative either, unless it is itself the variable or the simulated step is 'm'.
    pair_series_records(d.location, [&](const SeriesRecord& sim, const SeriesRecord& obs) {
      if (obs.column(d.variable) < 0.0 || sim.column(d.variable) < 0.0) return;
      if (d.load_flag == 1 && d.variable != 1 && sim.step != 'm' &&
          (obs.column(1) < 0.0 || sim.column(1) < 0.0))
        return;
      ++counts[k];
    });
  }
}

const Layout<Int, Real, Int> pair_record("(I6,1X,F10.3,I4)");

// Walks both series like a merge, so both must be in ascending key order: simulated keys 1, 2, 4
// and observed keys 2, 3, 4 pair at 2 and 4. A k below 1 returns before the file is opened,
// whereas an unlisted variable or an empty series still leaves vaores.dat emptied.
void match_observations_unused(int32_t k, const SeriesDefinition& def, double factor,
                               int32_t& count) {
  count = 0;
  if (k < 1) return;
  CalibrationFile& out = cal_work_file_1;
  out.open("vaores.dat");
  out.empty();
  static const Format short_layout("(1X,I4,2X,I3,1X,I2,14(1X,E10.3))");
  TextInput& sim_file = rewind_simulated_series(def.location);
  TextInput& obs_file = rewind_observed_series(def.location);
  auto read = [](TextInput& in, SeriesRecord& r) {
    const ReadStatus s = in.try_read_fixed(short_layout, r.year, r.day, r.hour,
                                           std::span<double>(r.value.data(), 14));
    if (s == ReadStatus::end_of_file) return false;
    in.require(s);
    return true;
  };
  SeriesRecord sim;
  SeriesRecord obs;
  const bool listed_column = def.variable >= 1 && def.variable <= 14;
  if (!read(sim_file, sim) || !read(obs_file, obs) || !listed_column) {
    out.close();
    return;
  }
  for (;;) {
    if (sim.key() > obs.key()) {
      if (!read(obs_file, obs)) break;
      continue;
    }
    if (sim.key() < obs.key()) {
      if (!read(sim_file, sim)) break;
      continue;
    }
    const float o = static_cast<float>(obs.column(def.variable));
    const float s = static_cast<float>(sim.column(def.variable));
    // A pair with a negative value is not listed but is still used up, since both series advance
    // below.
    if (o >= 0.0f && s >= 0.0f) {
      ++count;
      const float weighted = static_cast<float>(static_cast<double>(o - s) * factor);
      out.write(pair_record, count, weighted, k);
    }
    if (!read(sim_file, sim) || !read(obs_file, obs)) break;
  }
  out.close();
}

// Computes the error function e for |x| through z, which is |x| times the square root of 2, and
// mirrors it for negative x. At x = 0, p is 1 and e is 0, which gives 1.
float compute_complementary_error_function_unused(float x) {
  const float z = std::fabs(1.4142f * x);
  const float p =
      1.0f + 0.19684f * z + 0.115194f * z * z + 0.00034f * z * z * z + 0.019527f * z * z * z * z;
  const float p2 = p * p;
  const float e = 1.0f - 1.0f / (p2 * p2);
  return x >= 0.0f ? 1.0f - e : 1.0f + e;
}

// {1, 3, 2} becomes {3, 2, 1} with index {2, 3, 1}. Equal values are not exchanged, and an n of 0
// or below empties index.
void sort_descending_with_index_unused(std::vector<double>& values, int32_t n,
                                       std::vector<int32_t>& index) {
  index.resize(static_cast<std::size_t>(std::max(n, 0)));
  for (int32_t i = 1; i <= n; ++i) index[static_cast<std::size_t>(i - 1)] = i;
  for (int32_t p = 1; p <= n; ++p) {
    for (int32_t j = 1; j <= n - p; ++j) {
      const std::size_t a = static_cast<std::size_t>(j - 1);
      if (values[a + 1] > values[a]) {
        std::swap(values[a], values[a + 1]);
        std::swap(index[a], index[a + 1]);
      }
    }
  }
}

namespace {

// Standard normal distribution by the polynomial approximation 26.2.19.
float normal_distribution(float t) {
  const float z = std::fabs(t);
  const float p =
      1.0f + 0.196854f * z + 0.115194f * z * z + 0.000344f * z * z * z + 0.019527f * z * z * z * z;
  const float p2 = p * p;
  // The polynomial gives the upper tail beyond |t|, and symmetry supplies the other side. At t = 0
  // the tail is 0.5.
  const float tail = 0.5f / (p2 * p2);
  return t > 0.0f ? 1.0f - tail : tail;
}

}  // namespace

// Each mode reads only its own vectors besides x and weights: y in 2 and 3, s3 in 3, m4 and s4 in
// 4, a5 in 5, a6 in 6. The divisors among them must not be 0, and mode 4 needs x above 0 for its
// logarithm. Modes outside 1 to 6 give terms of 0. An n below 1 sets sum to 0 and leaves terms as
// they were.
void sum_weighted_objective_terms_unused(
    int32_t n, const std::vector<double>& x, const std::vector<double>& y,
    const std::vector<double>& s4, const std::vector<double>& m4, const std::vector<double>& s3,
    const std::vector<double>& a5, int32_t /*unused*/, const std::vector<double>& a6,
    std::vector<double>& terms, const std::vector<double>& weights, double& sum) {
  sum = 0.0;
  if (n < 1) return;
  terms.resize(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    const float xi = static_cast<float>(x[i]);
    float g = 0.0f;
    switch (calibration_mode) {
      case 1:
        g = xi;
        break;
      case 2:
        g = xi / static_cast<float>(y[i]);
        break;
      case 3:
        g = normal_distribution((xi - static_cast<float>(y[i])) / static_cast<float>(s3[i]));
        break;
      case 4:
        g = normal_distribution((std::log(xi) - static_cast<float>(m4[i])) /
                                static_cast<float>(s4[i]));
        break;
      case 5:
        // With x = 6, a divisor of 3 and a weight of 0.5, g is 4 and the term is 2.
        g = (xi / static_cast<float>(a5[i])) * (xi / static_cast<float>(a5[i]));
        break;
      case 6:
        g = (xi / static_cast<float>(a6[i])) * (xi / static_cast<float>(a6[i]));
        break;
      default:
        break;
    }
    terms[i] = static_cast<double>(g) * weights[i];
    sum += terms[i];
  }
}

}  // namespace molv
