// The inputs of the chosen calibration mode, read and checked before the
// first simulated day, so that an input the tools cannot use ends the run
// before any table holds a day, and kept here for the tools, which run
// after the simulation and take every value they read from here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calibration/calibration_file.hpp"
#include "calibration/parameter_change_file.hpp"
#include "calibration/sce_controls.hpp"
#include "calibration/series_definitions.hpp"

namespace molv {

// The controls of the LH-OAT sensitivity analysis ("sensin.dat").
struct SensitivityControls {
  double step_fraction = 0.0;
  int32_t interval_count = 0;
  int32_t seed = 0;
};

// Lower and upper bias limit per objective function ("sunglasmet.in"; 0
// when the file gives none), and the lines whose limits could not be read
// (the limits read before the bad field taken, the others kept).
struct BiasLimits {
  std::vector<double> lower;
  std::vector<double> upper;
  std::vector<int32_t> unreadable_lines;
};

// The parameter sets of "bestpar.out" (mode 4) or "goodpar.out" (mode 5),
// in file order: the leading number of each record (0 when it cannot be
// read, as a number written as asterisks), the line and the values.
struct ParameterSetList {
  std::vector<int32_t> number;
  std::vector<int32_t> line;
  std::vector<std::vector<double>> values;
  std::size_t size() const { return values.size(); }
};

// The runs of an earlier search that modes 6 and 9 analyse again: their
// number and the lowest value of each objective function over them.
struct EarlierSearchRuns {
  int32_t runs = 0;
  std::vector<double> lowest;
};

struct CalibrationInputs {
  // Lines counted in "changepar.dat", "objmet.dat" and "responsmet.dat".
  int32_t parameter_count = 0;
  int32_t objective_count = 0;
  int32_t response_count = 0;
  ParameterChangeTable table;
  CalibrationDefinitions defs;
  SensitivityControls sensitivity;
  SceControls sce;
  BiasLimits bias_limits;
  ParameterSetList sets;
  EarlierSearchRuns earlier;
};

extern CalibrationInputs calibration_inputs;

// Reads every record of the observed series of each location that an
// objective function compares, and rewinds it. A record that does not fit
// its layout, holds a value outside its range (observed_series_ranges), or
// is dated on or before the record above it, is an input error naming the
// file, the line and the value; so is a series without any record. Which records pair with the
// simulated series is decided here, before the first run, from the run's period after the years
// left out, the time step of the calibration-output command (and, for hourly values, hourly
// routing) and each record's date: a simulated series that stays empty, an observed series of which
// no record pairs, and an objective function without an observation (a value of 0 or more of its
// variable) among the records that pair are input errors naming the file and the reason (the
// message names the mode that reads it), since every run would score such an objective function
// alike. Returns per objective function the number of its observations among the records that pair.
std::vector<int32_t> check_observed_series(const std::vector<SeriesDefinition>& objectives);

// A response whose simulated series holds no record in the run (hourly
// values without hourly routing, a month or year that never ends within the
// run, a time step the command writes nothing of) is an input error naming
// "responsmet.dat", its line and the location: every run would give it 0.
void check_response_series(const std::vector<SeriesDefinition>& responses);

// The chi-squared statistic needs more observations of the objective
// functions of the search criterion (`usable`, as check_observed_series
// counts them) than there are parameters: too few in all is an input error
// naming "objmet.dat".
void check_criterion_observations(const std::vector<SeriesDefinition>& objectives,
                                  const std::vector<int32_t>& usable, const SceControls& sce,
                                  int32_t npar);

// A run file of an earlier calibration run that the mode reads and does not
// write, opened on its role without being created. A missing file, or an
// empty one, is an input error that says which mode writes it.
struct EarlierRunFile {
  CalibrationFile* role;
  const char* name;
};
void open_earlier_run_file(const EarlierRunFile& file, const std::string& writer);

// The parameter sets of the open file of sets (cal_bestpar_file or
// cal_result_file), one value per parameter of the table each: a record of
// another number of values, or a value outside the current bounds of its
// parameter, is an input error naming the file, the line and the value,
// and `writer` (the modes that write the file).
void read_parameter_set_list(CalibrationFile& f, const ParameterChangeTable& table,
                             const std::string& writer, ParameterSetList& sets);

// The files of an earlier search that modes 6 and 9 analyse again, opened
// and checked: the per-run objective functions (first the record of run 0),
// the parameter sets and, when the mode has responses, the responses, of
// one search; for mode 9 also the percent biases (run 0 first). `writer`
// names the mode that writes them. Every record must hold one value per
// objective function (`objectives`, of "objmet.dat"), parameter (npar, of
// "changepar.dat") or response (nresp), an objective function other than a
// percent bias must not be negative, and the files must hold the runs of
// one search (an empty file of parameter sets or responses after runs is
// refused as empty): a file that does not is an input error naming it, its
// line and the writer. The records must also agree with each other and with
// the current bounds: the run numbers of the records at one position alike,
// every parameter value within the current bounds of its line of
// "changepar.dat", and a percent bias held by the objective functions too
// (method 8, or its magnitude by method 9) equal in both files. Counts the
// runs and finds the lowest value of each objective function.
struct EarlierSearchFiles {
  const char* objective_functions;
  const char* parameter_sets;
  const char* responses;
  const char* biases;  // nullptr: the mode reads none
  const char* writer;
};
void read_earlier_search(const EarlierSearchFiles& files,
                         const std::vector<SeriesDefinition>& objectives,
                         const ParameterChangeTable& table, int32_t nresp, EarlierSearchRuns& runs);
// The same files opened again on their roles for the analysis.
void reopen_earlier_search(const EarlierSearchFiles& files, int32_t nresp);

// The first inputs of an SCE-UA search (ParaSol or SUNGLASSES), read from
// its control file (cal_control_file, opened as existing): the parameter
// changes, whose units are checked only where the mode changes the model
// (not in the analysis again of an earlier search), the definitions of the
// objective functions and responses, and the search controls.
void read_search_controls(const char* control_file, bool analysis_again, int32_t npar, int32_t nobj,
                          int32_t nresp, CalibrationInputs& in);
// The last ones: the observed series the criterion compares, and for the
// analysis again the files of the earlier search, with the class count of
// a Bayesian selection held to their runs.
void read_search_observations(const EarlierSearchFiles& earlier, bool analysis_again, int32_t npar,
                              int32_t nresp, CalibrationInputs& in);

}  // namespace molv
