// The SCE control file ("parasolin.dat" of ParaSol, "sunglasses.in" of
// SUNGLASSES): the search's run limit, stopping rule, complexes and seed,
// and the statistic, level, criterion count and class count of the
// good-set selection.
#pragma once

#include <cstdint>
#include <span>

#include "common/value_range.hpp"

namespace molv {

// The statistics of the good-set selection.
inline constexpr int32_t chi_squared_statistic = 1;
inline constexpr int32_t bayesian_statistic = 2;

// The values of the criterion record (a run's parameter set and its
// criterion), and so the parameters a search takes.
inline constexpr int32_t criterion_record_values = 100;
inline constexpr int32_t max_search_parameters = criterion_record_values - 1;

struct SceControls {
  int32_t max_runs = 0;               // MAXN
  int32_t stop_loops = 0;             // KSTOP (5 in place of a value outside 0..19)
  int32_t stop_loops_given = 0;       // KSTOP as the file gives it
  double required_change = 0.0;       // PCENTO, a fraction
  int32_t complexes = 0;              // NGS
  int32_t seed = 0;                   // ISEED
  int32_t points_per_complex = 0;     // NPG
  int32_t points_per_subcomplex = 0;  // NPS
  int32_t steps_per_complex = 0;      // NSPL
  int32_t population = 0;             // NPT
  int32_t statistic = 0;              // 1 chi-squared, 2 Bayesian
  int32_t level = 0;                  // 1 = 90 %, 2 = 95 %, 3 = 97.5 % (chi-squared also 4, 5)
  int32_t criterion_count = 0;        // m: the first objective functions of the criterion
  int32_t class_count = 0;            // K of the Bayesian threshold
  // Lines of the file the checked values stand on.
  int32_t line_max_runs = 0, line_complexes = 0, line_seed = 0, line_statistic = 0, line_level = 0,
          line_criterion = 0, line_classes = 0;
};

// The values of the control file, one a line (free form); lines 6 and 7
// are not read.
std::span<const FieldRange> sce_control_file_ranges();

// Reads the twelve lines of the open control file (cal_control_file) with
// the derived sizes for npar parameters and nobj objective functions.
void read_sce_controls(SceControls& c, int32_t npar, int32_t nobj);

// Announces the controls on the console and writes the control tables to
// the report (cal_report_file), with the warning of a stopping rule out of
// range.
void report_sce_controls(const SceControls& c);

// The checks before any run, each an input error naming the control file
// (or "changepar.dat", "objmet.dat") and the value: complexes outside
// 1..1319; a run limit below 1 when a search runs; a criterion count
// outside 1..min(nobj, 40); a statistic other than 1 or 2; a level outside
// 1..5 (chi-squared) or 1..3 (Bayesian); a class count below 1, or above
// the run limit when a search runs (Bayesian); a seed whose magnitude
// lies beyond 2147428874 (the search starts its generator with minus the
// magnitude, and 54773 plus it must fit a 4-byte integer); more than 99
// parameters, or none.
void check_sce_controls(const SceControls& c, int32_t npar, int32_t nobj, bool search_runs);

// More than 99 parameters, or none: an input error naming "changepar.dat"
// (before the parameter table is made for them). The criterion record of
// the good-set selection ("sceparobj.dat") holds the parameter set and its
// criterion in 100 values.
void check_search_parameter_count(int32_t npar);

// The Bayesian selection sorts the runs into classes per parameter: more
// classes than runs (the runs of an earlier search that the selection
// again reads, at least 1) hold only empty ones, and are an input error
// naming the control file and the line of the class count.
void check_class_count(const SceControls& c, int32_t runs);

}  // namespace molv
