// The SCE-UA global search of ParaSol and SUNGLASSES: a population of
// random parameter sets dealt into complexes, each improved by competitive
// evolution of sub-complexes, shuffled and repeated until the run limit,
// the stagnation of the criterion or the convergence of the population.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "calibration/parameter_change_file.hpp"
#include "calibration/sce_controls.hpp"
#include "calibration/series_definitions.hpp"

namespace molv {

// The model run and scoring of one point: run_number 0 scores the run made
// before the calibration (x is empty); any other run reruns the model with
// x and scores it, writing the per-run objective-function record (and the
// response record). Tests replace it by a function of x.
using PointEvaluator = std::function<void(const std::vector<double>& x, int32_t run_number,
                                          std::vector<double>& objective_values)>;
// An empty evaluator restores the model run.
void set_point_evaluator(PointEvaluator evaluator);

// What the search works on. The files of the roles (per-run parameter sets
// cal_par_file, objective functions cal_objf_file, responses cal_resp_file,
// criterion file cal_work_file_1, complex-evolution file cal_work_file_2,
// best set cal_bestpar_file, the result files and the report) are open.
struct SceSearch {
  int32_t npar = 0;
  int32_t nobj = 0;
  int32_t nresp = 0;
  int32_t mode_flag = 0;  // of the objective functions: 0 ParaSol, 3 SUNGLASSES
  SceControls controls;
  std::vector<double> bounds;  // lower, upper per parameter
  std::vector<int32_t> nobs;   // observations per objective function
  std::vector<double> variances;
  const ParameterChangeTable* table = nullptr;
  CalibrationDefinitions* defs = nullptr;
};

// The search over a parameter table and its objective functions, scored
// in the given mode; table and defs are held by reference and must outlive
// the search.
SceSearch make_sce_search(int32_t npar, int32_t nobj, int32_t nresp, int32_t mode_flag,
                          const SceControls& controls, const ParameterChangeTable& table,
                          CalibrationDefinitions& defs, const std::vector<int32_t>& nobs,
                          const std::vector<double>& variances);

// One evaluation: the parameter-set record, then the run and its scores.
void evaluate_parameter_set(const SceSearch& s, const std::vector<double>& x, int32_t run_number,
                            std::vector<double>& objective_values);

// The search. Returns the number of runs made; lowest (nobj values) is in
// and out; best_criterion receives C of the best point.
int32_t run_sce_ua_optimiser(const SceSearch& s, std::vector<double>& lowest,
                             double& best_criterion);

// Index vector listing a(1..n) ascending, by heap sort (not stable).
void sort_index_heap(int32_t n, const std::vector<double>& a, std::vector<int32_t>& idx);
void sort_integers_heap(int32_t n, std::vector<int32_t>& a);

// Normalised geometric range of the population; parameters with equal
// bounds are left out. flag 1 when R <= 0.001.
void compute_population_spread(int32_t n, int32_t npar, const std::vector<double>& x,
                               const std::vector<double>& range, double& spread, int32_t& flag);

}  // namespace molv
