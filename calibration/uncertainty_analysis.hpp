// The good-set selection of ParaSol: the global objective function of every
// run of a search, its chi-squared or Bayesian limit, and the runs kept
// within 1 % of the limit with the ranges of the entire and the selected
// space.
//
// Files (roles): per-run objective functions cal_objf_file (first record,
// run 0, skipped), per-run parameter sets cal_par_file, per-run responses
// cal_resp_file, criterion file cal_work_file_1 ("sceparobj.dat"), best set
// cal_bestpar_file, the three result files cal_goodobjf_file,
// cal_goodpar_file, cal_goodresp_file, the Bayesian table
// cal_bayes_table_file, the report cal_report_file. All are matched by
// record position; run-number fields are passed over unread.
#pragma once

#include <cstdint>
#include <vector>

namespace molv {

// Upper-tail critical value of the chi-squared distribution: level 1 to 5
// (90, 95, 97.5, 99, 99.9 %), degrees of freedom above 100 as 100; 0 for
// degrees of freedom of 0 or less or another level.
double lookup_chi_square_critical_value(int32_t level, int32_t degrees_of_freedom);

// Global objective functions of the N runs into the criterion file, the
// best run into the best-set file; limit = GOFmin (1 + chi2 / (Nobs - npar)).
void compute_chi_square_threshold(const std::vector<double>& lowest,
                                  const std::vector<int32_t>& nobs, int32_t npar, int32_t m,
                                  int32_t level, int32_t runs, double& limit, double& gof_min);

// The Bayesian limit: runs weighted by exp(GOFmin - GOF) and by the density
// of the search's sampling in their parameter classes, summed from the best
// run down until the share passes the level.
void compute_bayesian_threshold(int32_t classes, const std::vector<double>& lowest,
                                const std::vector<int32_t>& nobs, int32_t npar, int32_t m,
                                int32_t level, int32_t runs, double& limit, double& gof_min,
                                const std::vector<double>& bounds);

// Bubble sort of the run table (N rows of GOF, weight, density) by GOF, the
// index vector carried along.
void sort_runs_by_criterion(std::vector<double>& table, std::vector<int32_t>& index, int32_t n);

// Widens the ranges lo .. hi to take in the first lo.size() values (a
// parameter set's record may hold its criterion after them).
void widen_ranges(std::vector<double>& lo, std::vector<double>& hi,
                  const std::vector<double>& values);

// The report lines of a selected space after its heading: the number of
// free parameters, the limit, the number of selections (also on the
// console), the selected parameter, objective-function and response ranges,
// and the share (%) of the parameter bounds and of the responses' range over
// all runs (all_resp_min .. all_resp_max) that the selection spans.
void write_selected_space_statistics(
    int32_t npar, double limit, int32_t kept, const std::vector<double>& bounds,
    const std::vector<double>& par_min, const std::vector<double>& par_max,
    const std::vector<double>& of_min, const std::vector<double>& of_max,
    const std::vector<double>& resp_min, const std::vector<double>& resp_max,
    const std::vector<double>& all_resp_min, const std::vector<double>& all_resp_max);

// The analysis over runs 1..N; lowest is in (the lowest objective values
// for the limit) and out (the lowest over the runs as read).
void run_uncertainty_analysis(int32_t nof, int32_t m, int32_t npar, int32_t runs, int32_t statistic,
                              int32_t level, const std::vector<double>& bounds,
                              int32_t& total_observations, std::vector<double>& lowest,
                              const std::vector<int32_t>& nobs, int32_t classes, int32_t nresp);

}  // namespace molv
