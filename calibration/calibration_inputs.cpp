#include "calibration/calibration_inputs.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <span>
#include <system_error>

#include "calibration/calibration_roles.hpp"
#include "calibration/counted_noun.hpp"
#include "calibration/parameter_changes.hpp"
#include "calibration/parameter_selection.hpp"
#include "calibration/parameter_set_records.hpp"
#include "calibration/series_records.hpp"
#include "control/shared/input_error.hpp"
#include "input/command_files.hpp"
#include "state/model_state.hpp"

namespace molv {

CalibrationInputs calibration_inputs;

namespace {

// The first and the last year whose records the calibration-output
// commands write (the years after the skipped ones).
int64_t first_series_year() { return static_cast<int64_t>(cur_year) + output_skip_years; }
int64_t last_series_year() { return static_cast<int64_t>(cur_year) + num_sim_years - 1; }

// The method of the chosen mode, for a message on a file it reads.
std::string reading_mode() {
  const std::string mode = "mode " + std::to_string(calibration_mode);
  switch (calibration_mode) {
    case 1:
      return mode + " (the LH-OAT sensitivity analysis)";
    case 2:
    case 3:
      return mode + " (the ParaSol search)";
    case 4:
      return mode + " (the rerun of the best parameter set)";
    case 5:
      return mode + " (the reruns of the good parameter sets)";
    case 6:
      return mode + " (the ParaSol selection again)";
    case 8:
      return mode + " (the SUNGLASSES search)";
    case 9:
      return mode + " (the SUNGLASSES selection again)";
    default:
      return mode;
  }
}

// The date of an observed record as the file gives it.
std::string record_date(const SeriesRecord& r) {
  std::string date = std::to_string(r.year) + " " + std::to_string(r.day);
  if (r.hour != 0) date += " " + std::to_string(r.hour);
  return date;
}

// A line without a date (a blank line) is no record of any day: it pairs
// with no simulated record and stands anywhere in the file.
bool undated(const SeriesRecord& r) { return r.year == 0 && r.day == 0 && r.hour == 0; }

// Time-step codes of the calibration-output command that writes the series.
constexpr int32_t daily_series_step = 0;
constexpr int32_t hourly_series_step = 1;
constexpr int32_t monthly_series_step = 3;
constexpr int32_t months_per_year = 12;
constexpr int32_t last_hour_of_day = 23;

int32_t days_in_year(int32_t year) {
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return leap ? 366 : 365;
}

// Refuses a record whose day (or month) or hour no series of its time step
// holds: such a record would pair with no simulated record. The field a step
// does not use (the day of an annual series, the hour of a daily one) is
// left as it stands.
void check_record_date(const TextInput& in, const SeriesRecord& r, int32_t step) {
  auto refuse = [&](const std::string& value, const std::string& detail) {
    raise_input_error(in.name(), in.line_number(), value, detail);
  };
  if (step == daily_series_step || step == hourly_series_step) {
    const int32_t days = days_in_year(r.year);
    if (r.day < 1 || r.day > days)
      refuse(std::to_string(r.day), "the day of year of the record lies outside 1 to " +
                                        std::to_string(days) + " of year " +
                                        std::to_string(r.year));
  }
  if (step == hourly_series_step && (r.hour < 0 || r.hour > last_hour_of_day))
    refuse(std::to_string(r.hour), "the hour of the record lies outside 0 to 23");
  if (step == monthly_series_step && (r.day < 1 || r.day > months_per_year))
    refuse(std::to_string(r.day), "the month of the record lies outside 1 to 12");
}

}  // namespace

std::vector<int32_t> check_observed_series(const std::vector<SeriesDefinition>& objectives) {
  const int64_t first_year = first_series_year();
  const int64_t last_year = last_series_year();
  const std::string years = std::to_string(first_year) + " to " + std::to_string(last_year);
  std::vector<int32_t> usable(objectives.size(), 0);
  std::map<int32_t, std::vector<std::size_t>> at_location;
  for (std::size_t k = 0; k < objectives.size(); ++k)
    at_location[objectives[k].location].push_back(k);
  for (const auto& [n, definitions] : at_location) {
    TextInput& in = rewind_observed_series(n);
    const int32_t step = calibration_location_time_step(n);
    SeriesRecord r;
    SeriesRecord previous;
    bool dated_before = false;
    int32_t records = 0;
    int32_t in_period = 0;
    while (read_observed_record(in, r)) {
      ++records;
      if (undated(r)) continue;
      check_record_date(in, r, step);
      // The pairing walks both series forward by date: a record dated on
      // or before the one above it would be passed over unpaired.
      if (dated_before && r.key() <= previous.key())
        raise_input_error(in.name(), in.line_number(), record_date(r),
                          "the record is dated on or before the record above it (" +
                              record_date(previous) +
                              "): the records of an observed series ascend by date");
      previous = r;
      dated_before = true;
      if (r.year < first_year || r.year > last_year) continue;
      ++in_period;
      for (std::size_t k : definitions)
        if (r.column(objectives[k].variable) >= 0.0) ++usable[k];
    }
    if (records == 0)
      raise_input_error(
          in.name(), 0, "",
          "the observed series holds no record: " + reading_mode() + " scores the runs against it");
    if (in_period == 0)
      raise_input_error(in.name(), 0, "",
                        "no record of the observed series is dated in the years " + years +
                            " of the run's series: " + reading_mode() +
                            " scores the runs against it");
    in.rewind();
  }
  return usable;
}

void check_criterion_observations(const std::vector<SeriesDefinition>& objectives,
                                  const std::vector<int32_t>& usable, const SceControls& sce,
                                  int32_t npar) {
  const std::string years =
      std::to_string(first_series_year()) + " to " + std::to_string(last_series_year());
  int32_t total = 0;
  for (int32_t k = 0; k < sce.criterion_count; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    if (usable[i] < 1)
      raise_input_error(cal_objmet_file.name(), k + 1, std::to_string(k + 1),
                        "an objective function of the criterion has no observations: the "
                        "observed series \"" +
                            observed_data_file(objectives[i].location).name() +
                            "\" holds no value of variable " +
                            std::to_string(objectives[i].variable) + " in the years " + years +
                            " of the run's series");
    total += usable[i];
  }
  if (sce.statistic == chi_squared_statistic && total <= npar)
    raise_input_error(cal_objmet_file.name(), 0, std::to_string(total),
                      "the chi-squared statistic needs more observations than the " +
                          counted_noun(npar, "parameter", "parameters") +
                          ", and the observed series of the criterion hold no more "
                          "values in the years " +
                          years + " of the run's series");
}

namespace {

void open_run_file(const EarlierRunFile& file, const std::string& writer, bool empty_allowed) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file.name, ec))
    raise_input_error(file.name, 0, "", "the file is missing: " + writer);
  file.role->open_existing(file.name);
  if (!empty_allowed && file.role->line_count() == 0)
    raise_input_error(file.name, 0, "", "the file is empty: " + writer);
}

// The files of an earlier search on their roles; the responses only when
// the mode has responses to read.
void open_earlier_search(const EarlierSearchFiles& files, int32_t nresp) {
  const std::string writer = files.writer;
  // The first record of each of these files is that of run 0.
  open_run_file({&cal_objf_file, files.objective_functions}, writer, false);
  if (files.biases != nullptr) open_run_file({&cal_bias_file, files.biases}, writer, false);
  // A search of no run leaves these two empty.
  open_run_file({&cal_par_file, files.parameter_sets}, writer, true);
  if (nresp > 0) open_run_file({&cal_resp_file, files.responses}, writer, true);
}

}  // namespace

void open_earlier_run_file(const EarlierRunFile& file, const std::string& writer) {
  open_run_file(file, writer, false);
}

void read_parameter_set_list(CalibrationFile& f, int32_t npar, ParameterSetList& sets) {
  sets = ParameterSetList();
  f.rewind();
  int32_t number = 0;
  std::vector<double> set;
  while (read_parameter_set_record(f, npar, number, set)) {
    sets.number.push_back(number);
    sets.line.push_back(f.line_number());
    sets.values.push_back(set);
  }
}

namespace {

// Every record of a file of an earlier run holds one value per parameter,
// objective function or response that the current inputs define (`defined`,
// as "changepar.dat 2 parameters"): a file of a search on other inputs is
// refused at its first record that does not.
void check_record_values(CalibrationFile& f, int32_t expected, const std::string& defined,
                         const std::string& writer) {
  f.rewind();
  std::string_view line;
  while (f.try_read_line(line) == ReadStatus::ok) {
    const int32_t values = count_record_values(line);
    if (values != expected)
      raise_input_error(f.name(), f.line_number(), std::to_string(values),
                        "the record holds " + counted_noun(values, "value", "values") + ", " +
                            defined + ": the file is of a search on other inputs; " + writer);
  }
  f.rewind();
}

}  // namespace

void read_earlier_search(const EarlierSearchFiles& files,
                         const std::vector<SeriesDefinition>& objectives, int32_t npar,
                         int32_t nresp, EarlierSearchRuns& runs) {
  open_earlier_search(files, nresp);
  const std::string writer = files.writer;
  const int32_t nobj = static_cast<int32_t>(objectives.size());
  const std::string per_objective =
      "objmet.dat " + counted_noun(nobj, "objective function", "objective functions");
  check_record_values(cal_objf_file, nobj, per_objective, writer);
  check_record_values(cal_par_file, npar,
                      "changepar.dat " + counted_noun(npar, "parameter", "parameters"), writer);
  if (nresp > 0)
    check_record_values(cal_resp_file, nresp,
                        "responsmet.dat " + counted_noun(nresp, "response", "responses"), writer);
  if (files.biases != nullptr) check_record_values(cal_bias_file, nobj, per_objective, writer);

  // The runs of the search: lowest values and count from its per-run
  // objective functions, after the record of run 0.
  runs.lowest.assign(static_cast<std::size_t>(nobj), 1.0e10);
  runs.runs = 0;
  std::vector<double> of(static_cast<std::size_t>(nobj), 0.0);
  cal_objf_file.rewind();
  static const Format reader("(5X,100E12.5)");
  for (;;) {
    const ReadStatus s = cal_objf_file.try_read_fixed(reader, std::span<double>(of));
    if (s == ReadStatus::end_of_file) break;
    cal_objf_file.require(s);  // a record that cannot be read names its line
    // A sum of squares or the magnitude of a bias read as negative cannot
    // come from a run: the selection would scale the criterion by it.
    for (std::size_t k = 0; k < of.size(); ++k) {
      if (of[k] >= 0.0 || objective_can_be_negative(objectives[k].method)) continue;
      raise_input_error(cal_objf_file.name(), cal_objf_file.line_number(),
                        format_text(Format("(E12.5)"), of[k]),
                        "objective function " + std::to_string(k + 1) + " (method " +
                            std::to_string(objectives[k].method) +
                            " of objmet.dat) cannot be negative: only a percent bias (method 8) "
                            "can; " +
                            writer);
    }
    if (cal_objf_file.line_number() == 1) continue;  // the record of run 0
    ++runs.runs;
    for (std::size_t k = 0; k < of.size(); ++k) runs.lowest[k] = std::min(runs.lowest[k], of[k]);
  }
  cal_objf_file.rewind();
  // The run files must come from one search.
  const std::string runs_text =
      std::to_string(runs.runs) + " runs of " + files.objective_functions + " (one search)";
  auto check = [&](CalibrationFile& f, int32_t expected, const std::string& what) {
    if (f.line_count() == 0 && expected > 0)
      raise_input_error(f.name(), 0, "", "the file is empty: " + writer);
    if (f.line_count() != expected)
      raise_input_error(f.name(), 0, std::to_string(f.line_count()), what + "; " + writer);
  };
  check(cal_par_file, runs.runs, "the parameter sets do not belong to the " + runs_text);
  if (files.biases != nullptr)
    check(cal_bias_file, runs.runs + 1,
          "the percent biases do not belong to run 0 and the " + runs_text);
  if (nresp > 0) check(cal_resp_file, runs.runs, "the responses do not belong to the " + runs_text);
}

void reopen_earlier_search(const EarlierSearchFiles& files, int32_t nresp) {
  open_earlier_search(files, nresp);
}

void read_search_controls(const char* control_file, bool analysis_again, int32_t npar, int32_t nobj,
                          int32_t nresp, CalibrationInputs& in) {
  cal_control_file.open_existing(control_file);
  // The parameter table is sized by the count: checked before it is made.
  check_search_parameter_count(npar);
  read_changepar(in.table, npar);
  if (!analysis_again) {
    check_parameter_units(in.table);
    check_parameter_selection(in.table);
  }
  read_objective_and_response_definitions(nobj, nresp, in.defs);
  read_sce_controls(in.sce, npar, nobj);
  cal_control_file.close();
  // Named at its cause: the criterion's count of the control file can only
  // be out of range when there is nothing to count.
  if (nobj < 1)
    raise_input_error(cal_objmet_file.name(), 0, "",
                      "the file defines no objective function, and the criterion of the search "
                      "takes one or more");
  check_sce_controls(in.sce, npar, nobj, !analysis_again);
  // The search and its selection scale each objective function of the
  // criterion by its lowest value over the runs, which must be 0 or more.
  for (int32_t k = 0; k < in.sce.criterion_count; ++k) {
    const int32_t method = in.defs.objective[static_cast<std::size_t>(k)].method;
    if (objective_can_be_negative(method))
      raise_input_error(cal_objmet_file.name(), k + 1, std::to_string(method),
                        "a percent bias (method 8) can be negative, and the criterion of the "
                        "search scales each of its objective functions by its lowest value, which "
                        "must be 0 or more: give the criterion the absolute percent bias (method "
                        "9)");
  }
}

void read_search_observations(const EarlierSearchFiles& earlier, bool analysis_again, int32_t npar,
                              int32_t nresp, CalibrationInputs& in) {
  const std::vector<int32_t> usable = check_observed_series(in.defs.objective);
  check_criterion_observations(in.defs.objective, usable, in.sce, npar);
  if (!analysis_again) return;
  read_earlier_search(earlier, in.defs.objective, npar, nresp, in.earlier);
  check_class_count(in.sce, in.earlier.runs);
}

}  // namespace molv
