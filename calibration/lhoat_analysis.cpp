/*
 * Turns the scores of the one-at-a-time chains into a sensitivity ranking of the parameters.
 * analyse_lh_oat_sensitivity runs analyse_scores once for the objective functions and once for the
 * responses; each pass rewinds the chain file and its score file and reads them in step. The first
 * half fills a table of partial effects, the second half reduces it over the chains to maximum,
 * variance, mean and rank. The score file must hold its records in the order in which the
 * parameter sets were generated, npar + 1 per chain.
 */
#include "calibration/lhoat_analysis.hpp"

#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "calibration/calibration_roles.hpp"
#include "calibration/series_records.hpp"
#include "common/input_error.hpp"

namespace molv {

// A bubble sort that moves order along with the values, then inverts order into rank. For 2, 5, 5
// sorted becomes 5, 5, 2, order 2, 3, 1 and rank 3, 1, 2. values must hold at least n entries; a
// negative n gives empty results.
void rank_values(const std::vector<double>& values, std::vector<double>& sorted, int32_t n,
                 std::vector<int32_t>& rank, std::vector<int32_t>& order) {
  const std::size_t k = static_cast<std::size_t>(std::max(n, 0));
  sorted.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k));
  order.resize(k);
  rank.assign(k, 0);
  for (std::size_t i = 0; i < k; ++i) order[i] = static_cast<int32_t>(i + 1);
  for (int32_t p = 1; p <= n; ++p) {
    for (int32_t j = 1; j <= n - p; ++j) {
      const std::size_t a = static_cast<std::size_t>(j - 1);
      // Strictly greater, so equal values are not swapped and the earlier one gets the better
      // rank.
      if (sorted[a + 1] > sorted[a]) {
        std::swap(sorted[a], sorted[a + 1]);
        std::swap(order[a], order[a + 1]);
      }
    }
  }
  for (std::size_t i = 0; i < k; ++i)
    rank[static_cast<std::size_t>(order[i] - 1)] = static_cast<int32_t>(i + 1);
}

// Scores 2 and 3 give 50 * 1 / 5 = 10; scores -1 and 1 give 50 * 2 / 2 = 50, where a signed sum
// would divide by zero.
double lh_oat_partial_effect(double previous, double current) {
  const float d = static_cast<float>(std::fabs(current - previous));
  // Also catches a NaN difference, and keeps out the 0 / 0 of two zero scores.
  if (!(d > 0.0f)) return 0.0;
  // The magnitudes: scores of both signs (percent biases) give effects of
  // one sign and finite size.
  return static_cast<double>(50.0f * d) / (std::fabs(previous) + std::fabs(current));
}

namespace {

struct ScoreSection {
  CalibrationFile* scores;
  int32_t count;
  const char* score_line;
  const char* result_layout;
  const char* table_header;
};

const Layout<Int, Run<Real>> loop_record("(I4,200E12.5)");
// The four blanks take the place of the chain number in loop_record, so the statistics stand under
// the columns of the effects.
const Layout<Run<Real>> vector_record("(4X,200E12.5)");
const Layout<Run<Int>> rank_record("(200I12)");
const Layout<Text, Int, Real> name_record("(A10,I5,E12.3)");

void analyse_scores(const ScoreSection& sec, int32_t m, int32_t npar,
                    const std::vector<FixedText<10>>& names) {
  CalibrationFile& report = cal_report_file;
  CalibrationFile& oat = cal_work_file_2;
  CalibrationFile& scores = *sec.scores;
  const std::size_t mm = static_cast<std::size_t>(m);
  const std::size_t np = static_cast<std::size_t>(npar);
  const std::size_t nk = static_cast<std::size_t>(sec.count);
  // effects(j, i, k) at ((k * npar) + i) * m + j, all from 0
  std::vector<double> effects(mm * np * nk, 0.0);
  auto effect = [&](std::size_t j, std::size_t i, std::size_t k) -> double& {
    return effects[(k * np + i) * mm + j];
  };

  report.write_list("AOT sensitivity analyses on objective functions ");
  oat.rewind();
  scores.rewind();
  // Reads just the two leading integers of a chain record; the coordinates after them are not
  // needed.
  static const Format chain_point("(2I4)");
  static const Format score_record("(5X,200E12.5)");
  std::vector<double> previous(nk, 0.0);
  std::vector<double> current(nk, 0.0);
  for (std::size_t j = 0; j < mm; ++j) {
    oat.skip_lines(1);  // the "loop" record
    int32_t point = 0;
    int32_t changed = 0;
    // The first record of a chain is its starting point, with no changed parameter; its scores
    // serve as the base of the first step.
    oat.read_fixed(chain_point, point, changed);
    scores.read_fixed(score_record, std::span<double>(current));
    for (int32_t s = 1; s <= npar; ++s) {
      oat.read_fixed(chain_point, point, changed);
      if (changed < 1 || changed > npar)
        raise_input_error(oat.name(), oat.line_number(), std::to_string(changed),
                          "the number of the changed parameter is not one of the parameters");
      previous = current;
      scores.read_fixed(score_record, std::span<double>(current));
      // Chains change the parameters in random order, so the effect is filed under the parameter's
      // number and not under the step.
      for (std::size_t k = 0; k < nk; ++k)
        effect(j, static_cast<std::size_t>(changed - 1), k) =
            lh_oat_partial_effect(previous[k], current[k]);
    }
  }

  const Format result_record(sec.result_layout);
  const std::string hyphens47(47, '-');
  const std::string hyphens48(48, '-');
  std::vector<double> row(np, 0.0);
  std::vector<double> maximum(np, 0.0);
  std::vector<double> mean(np, 0.0);
  std::vector<double> variance(np, 0.0);
  std::vector<double> sorted;
  std::vector<int32_t> rank;
  std::vector<int32_t> order;
  bool warned_single_chain = false;
  for (std::size_t k = 0; k < nk; ++k) {
    report.write_list(sec.score_line, static_cast<int32_t>(k + 1));
    report.write_list("results per loop ");
    for (std::size_t j = 0; j < mm; ++j) {
      for (std::size_t i = 0; i < np; ++i) row[i] = effect(j, i, k);
      report.write(loop_record, static_cast<int32_t>(j + 1), std::span<const double>(row));
    }
    for (std::size_t i = 0; i < np; ++i) {
      double top = -std::numeric_limits<double>::infinity();
      double sum = 0.0;
      for (std::size_t j = 0; j < mm; ++j) {
        const double e = effect(j, i, k);
        if (!std::isnan(e) && e > top) top = e;
        sum += e;
      }
      // Still minus infinity when every effect was NaN.
      maximum[i] = std::isinf(top) && top < 0.0 ? 0.0 : top;
      mean[i] = sum / static_cast<double>(m);
      double squares = 0.0;
      for (std::size_t j = 0; j < mm; ++j)
        squares += (mean[i] - effect(j, i, k)) * (mean[i] - effect(j, i, k));
      if (m > 1) {
        // Sample variance: effects 10, 20 and 30 have mean 20 and squares 200, which gives 200 / 2
        // = 100.
        variance[i] = squares / static_cast<double>(m - 1);
      } else {
        variance[i] = 0.0;  // one chain has no spread
        if (!warned_single_chain)
          write_calibration_warning("sensin.dat",
                                    "one Latin-hypercube interval: the variances are taken as 0");
        warned_single_chain = true;
      }
    }
    report.write_list(hyphens47);
    report.write_list(" maximum ");
    report.write(vector_record, std::span<const double>(maximum));
    report.write_list(" variance ");
    report.write(vector_record, std::span<const double>(variance));
    report.write_list(hyphens47);
    report.write_list(" mean ");
    report.write(vector_record, std::span<const double>(mean));
    rank_values(mean, sorted, npar, rank, order);
    // Effects are not negative, so a mean of 0 says that no chain showed an effect. Such
    // parameters share the rank after the last: means 0, 3, 0, 7 rank 5, 2, 5, 1.
    for (std::size_t i = 0; i < np; ++i)
      if (mean[i] == 0.0) rank[i] = npar + 1;
    report.write_list(" ranking ");
    cal_result_file.write(result_record, static_cast<int32_t>(k + 1),
                          std::span<const int32_t>(rank));
    report.write(rank_record, std::span<const int32_t>(rank));
    report.write_list(hyphens48);
    report.write_list(hyphens48);
    report.write_list(sec.table_header);
    for (std::size_t i = 0; i < np; ++i) report.write(name_record, names[i], rank[i], mean[i]);
  }
}

}  // namespace

void analyse_lh_oat_sensitivity(int32_t m, int32_t npar, int32_t nobj, int32_t nresp,
                                const std::vector<FixedText<10>>& names) {
  if (m < 1 || npar < 0) return;
  if (nobj >= 1) {
    analyse_scores(ScoreSection{&cal_objf_file, nobj, "OBJECTIVE FUNCTION ",
                                "('of ',I3,'|',100I10)", " parname   rank      mean  "},
                   m, npar, names);
  }
  if (nresp >= 1) {
    analyse_scores(ScoreSection{&cal_resp_file, nresp, "OUTPUT VALUE ", "('out',I3,'|',100I10)",
                                "      par #     mean  "},
                   m, npar, names);
  }
}

}  // namespace molv
