#include "calibration/calibration_inputs.hpp"

#include <algorithm>
#include <cmath>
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
#include "common/input_error.hpp"
#include "input/command_files.hpp"
#include "state/command_codes.hpp"
#include "state/model_state.hpp"

namespace molv {

CalibrationInputs calibration_inputs;

namespace {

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
constexpr int32_t daily_series_step = output_frequency::daily;
constexpr int32_t hourly_series_step = output_frequency::hourly;
constexpr int32_t annual_series_step = output_frequency::yearly;
constexpr int32_t monthly_series_step = output_frequency::monthly;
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

// The days whose records the calibration-output commands write: the run's
// period after the years left out of the output, each year of the length
// the simulation gives it (366 days in a year divisible by 4).
struct SeriesPeriod {
  int64_t first_year = 0;
  int64_t last_year = 0;

  static SeriesPeriod of_run() {
    SeriesPeriod p;
    p.first_year = static_cast<int64_t>(cur_year) + output_skip_years;
    p.last_year = static_cast<int64_t>(cur_year) + num_sim_years - 1;
    return p;
  }
  static int32_t simulated_days(int64_t year) { return year % 4 == 0 ? 366 : 365; }
  bool holds_year(int64_t year) const { return year >= first_year && year <= last_year; }
  // The first and the last simulated day of a year of the period.
  int32_t first_day(int64_t year) const {
    return year == cur_year && first_year_start_day >= 1 ? first_year_start_day : 1;
  }
  int32_t last_day(int64_t year) const {
    return year == last_year && last_year_end_day >= 1 ? last_year_end_day : simulated_days(year);
  }
  bool holds_day(int64_t year, int32_t day) const {
    return holds_year(year) && day >= first_day(year) && day <= last_day(year);
  }
  // The last day of a month, in the simulation's year.
  static int32_t month_end(int64_t year, int32_t month) {
    static constexpr int32_t leap_ends[months_per_year] = {31,  60,  91,  121, 152, 182,
                                                           213, 244, 274, 305, 335, 366};
    const int32_t end = leap_ends[month - 1];
    return simulated_days(year) == 365 && month > 1 ? end - 1 : end;
  }
  std::string text() const {
    return "from day " + std::to_string(first_day(first_year)) + " of " +
           std::to_string(first_year) + " to day " + std::to_string(last_day(last_year)) + " of " +
           std::to_string(last_year) + " (lines 8 to 11 and 60 of file.cio)";
  }
};

std::string series_kind(int32_t step) {
  switch (step) {
    case daily_series_step:
      return "a daily series (one record a day, without an hour)";
    case hourly_series_step:
      return "an hourly series (hours 0 to 23 of each day)";
    case monthly_series_step:
      return "a monthly series (one record a month, written on the month's last day)";
    case annual_series_step:
      return "an annual series (one record a year, written on the year's last day, without a "
             "day)";
    default:
      return "no series";
  }
}

// True when the simulated series of the time step holds a record of the
// observed record's date, which the pairing can then meet.
bool series_holds_date(const SeriesPeriod& p, int32_t step, const SeriesRecord& r) {
  switch (step) {
    case daily_series_step:
      return r.hour == 0 && p.holds_day(r.year, r.day);
    case hourly_series_step:
      return uses_hourly_routing() && r.hour >= 0 && r.hour <= last_hour_of_day &&
             p.holds_day(r.year, r.day);
    case monthly_series_step:
      return r.hour == 0 && r.day >= 1 && r.day <= months_per_year &&
             p.holds_day(r.year, SeriesPeriod::month_end(r.year, r.day));
    case annual_series_step:
      return r.day == 0 && r.hour == 0 && p.holds_day(r.year, SeriesPeriod::simulated_days(r.year));
    default:
      return false;
  }
}

// True when the record's date falls within the period as the time step
// counts it, whatever the field the step does not use holds.
bool within_period(const SeriesPeriod& p, int32_t step, const SeriesRecord& r) {
  switch (step) {
    case daily_series_step:
    case hourly_series_step:
      return p.holds_day(r.year, r.day);
    case monthly_series_step:
      return r.day >= 1 && r.day <= months_per_year &&
             p.holds_day(r.year, SeriesPeriod::month_end(r.year, r.day));
    case annual_series_step:
      return p.holds_day(r.year, SeriesPeriod::simulated_days(r.year));
    default:
      return false;
  }
}

// Whether the simulated series of the time step holds any record at all.
bool series_holds_records(const SeriesPeriod& p, int32_t step) {
  if (step == daily_series_step) return true;
  if (step == hourly_series_step) return uses_hourly_routing();
  for (int64_t y = p.first_year; y <= p.last_year; ++y) {
    if (step == annual_series_step && p.holds_day(y, SeriesPeriod::simulated_days(y))) return true;
    if (step == monthly_series_step)
      for (int32_t m = 1; m <= months_per_year; ++m)
        if (p.holds_day(y, SeriesPeriod::month_end(y, m))) return true;
  }
  return false;
}

// Why a simulated series of the time step holds no record at all.
std::string empty_series_reason(const SeriesPeriod& p, int32_t step, int32_t location) {
  const std::string command =
      "the calibration-output command of file number " + std::to_string(location);
  if (step == hourly_series_step)
    return command +
           " asks for hourly values, which the run writes with hourly routing only "
           "(rainfall, runoff and routing option 3 of the basin file; the option is " +
           std::to_string(rain_runoff_routing_option) + "): its simulated series stays empty";
  // Monthly or annual values (a time step outside the four is refused with
  // the watershed configuration file).
  return command + " writes " + series_kind(step) + ", and no " +
         (step == monthly_series_step ? "month" : "year") + " ends within the run's series " +
         p.text() + ": its simulated series stays empty";
}

// True when the observed record gives a value that a definition can pair:
// its variable, and for a load of a daily or hourly series also the flow,
// 0 or more (a negative value marks a missing one).
bool observed_value_usable(const SeriesDefinition& d, const SeriesRecord& r, int32_t step) {
  if (r.column(d.variable) < 0.0) return false;
  const bool daily_or_hourly = step == daily_series_step || step == hourly_series_step;
  if (d.load_flag == 1 && d.variable != 1 && daily_or_hourly && r.column(1) < 0.0) return false;
  return true;
}

}  // namespace

std::vector<int32_t> check_observed_series(const std::vector<SeriesDefinition>& objectives) {
  const SeriesPeriod period = SeriesPeriod::of_run();
  std::vector<int32_t> usable(objectives.size(), 0);
  std::map<int32_t, std::vector<std::size_t>> at_location;
  for (std::size_t k = 0; k < objectives.size(); ++k)
    at_location[objectives[k].location].push_back(k);
  for (const auto& [n, definitions] : at_location) {
    TextInput& in = rewind_observed_series(n);
    const int32_t step = calibration_location_time_step(n);
    const std::string scored = reading_mode() + " scores the runs against it";
    if (!series_holds_records(period, step))
      raise_input_error(in.name(), 0, "",
                        "no record of the observed series can pair with the simulated series: " +
                            empty_series_reason(period, step, n) + "; " + scored);
    SeriesRecord r;
    SeriesRecord previous;
    bool dated_before = false;
    int32_t records = 0;
    int32_t pairable = 0;
    // The first record dated within the period whose other field the
    // series does not hold (an hour on a daily series).
    int32_t mismatch_line = 0;
    std::string mismatch_date;
    while (read_observed_record(in, r)) {
      ++records;
      check_observed_values(in, r);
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
      if (!series_holds_date(period, step, r)) {
        if (mismatch_line == 0 && within_period(period, step, r)) {
          mismatch_line = in.line_number();
          mismatch_date = record_date(r);
        }
        continue;
      }
      ++pairable;
      for (std::size_t k : definitions)
        if (observed_value_usable(objectives[k], r, step)) ++usable[k];
    }
    if (records == 0)
      raise_input_error(in.name(), 0, "", "the observed series holds no record: " + scored);
    if (pairable == 0 && mismatch_line > 0)
      raise_input_error(
          in.name(), mismatch_line, mismatch_date,
          "no record of the observed series pairs with the simulated series: the record is dated " +
              std::string(step == annual_series_step ? "to a day or an hour" : "to an hour") +
              ", and the calibration-output command of file number " + std::to_string(n) +
              " writes " + series_kind(step) + "; " + scored);
    if (pairable == 0)
      raise_input_error(in.name(), 0, "",
                        "no record of the observed series pairs with the simulated series: none "
                        "is dated within the run's series " +
                            period.text() + ", " + series_kind(step) + "; " + scored);
    for (std::size_t k : definitions)
      if (usable[k] == 0)
        raise_input_error(
            cal_objmet_file.name(), static_cast<int32_t>(k + 1),
            std::to_string(objectives[k].variable),
            "objective function " + std::to_string(k + 1) +
                " has no observations: the records of \"" + in.name() +
                "\" that pair with the simulated series give no value of variable " +
                std::to_string(objectives[k].variable) +
                (objectives[k].load_flag == 1 && objectives[k].variable != 1 ? " with a flow"
                                                                             : "") +
                " (values below 0 are missing ones), and every run would score "
                "alike");
    in.rewind();
  }
  return usable;
}

void check_response_series(const std::vector<SeriesDefinition>& responses) {
  const SeriesPeriod period = SeriesPeriod::of_run();
  for (std::size_t k = 0; k < responses.size(); ++k) {
    const int32_t n = responses[k].location;
    const int32_t step = calibration_location_time_step(n);
    if (series_holds_records(period, step)) continue;
    raise_input_error(cal_responsmet_file.name(), static_cast<int32_t>(k + 1), std::to_string(n),
                      "response " + std::to_string(k + 1) + " summarizes a simulated series that " +
                          "holds no record: " + empty_series_reason(period, step, n) +
                          "; every run would give it 0");
  }
}

void check_criterion_observations(const std::vector<SeriesDefinition>& /*objectives*/,
                                  const std::vector<int32_t>& usable, const SceControls& sce,
                                  int32_t npar) {
  // Every objective function has observations that pair (check_observed_series).
  int32_t total = 0;
  for (int32_t k = 0; k < sce.criterion_count; ++k) total += usable[static_cast<std::size_t>(k)];
  if (sce.statistic == chi_squared_statistic && total <= npar)
    raise_input_error(cal_objmet_file.name(), 0, std::to_string(total),
                      "the chi-squared statistic needs more observations than the " +
                          counted_noun(npar, "parameter", "parameters") +
                          ", and the observed series of the criterion hold no more values that "
                          "pair with the simulated series within the run's series " +
                          SeriesPeriod::of_run().text());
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

namespace {

// One record of a per-run file (a run number in 5 columns, then values of
// 12 columns): its line, its text and its values.
struct RunRecord {
  int32_t line = 0;
  std::string text;
  std::vector<double> values;

  std::string field(std::size_t from, std::size_t width) const {
    std::string f = from < text.size() ? text.substr(from, width) : std::string();
    const std::size_t first = f.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return f.substr(first, f.find_last_not_of(' ') - first + 1);
  }
  // The run number as written (asterisks beyond 99999).
  std::string run() const { return field(0, 5); }
  // Value i (from 0) as written.
  std::string value(std::size_t i) const { return field(5 + 12 * i, 12); }
};

// The next record of `count` values; false at the end of the file. A value
// that cannot be read is an input error naming the file, the line and the
// value.
bool read_run_record(CalibrationFile& f, int32_t count, RunRecord& r) {
  std::string_view line;
  if (f.try_read_line(line) != ReadStatus::ok) return false;
  r.line = f.line_number();
  r.text.assign(line);
  f.rewind();
  f.skip_lines(r.line - 1);
  r.values.assign(static_cast<std::size_t>(std::max(count, 0)), 0.0);
  static const Format reader("(5X,100E12.5)");
  f.require(f.try_read_fixed(reader, std::span<double>(r.values)));
  return true;
}

std::string trimmed_text(const Format& layout, double value) {
  const std::string text = format_text(layout, value);
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// A bound as a record of values holds it, in 5 significant digits: a value
// drawn within the bounds and written rounded stays within the bounds so
// rounded (the rounding keeps the order of the values).
double bound_as_written(double bound) {
  static const Format layout("(E12.5)");
  const std::string text = format_text(layout, bound);
  double written = bound;
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string::npos && convert_real(std::string_view(text).substr(first), written))
    return written;
  return bound;
}

// Every value of a record of a parameter set lies within the bounds of its
// line of "changepar.dat" as they stand now: a set of a search on other
// inputs (parameter lines swapped, bounds narrowed) is refused at its first
// value outside them. `what` names the record ("run 5", "the set").
void check_set_within_bounds(const CalibrationFile& f, const RunRecord& r,
                             const ParameterChangeTable& table, const std::string& what,
                             const std::string& writer) {
  static const Format bound_layout("(F10.5)");
  for (int32_t i = 1; i <= table.count; ++i) {
    const double x = r.values[static_cast<std::size_t>(i - 1)];
    const double lower = table.lower_bound(i);
    const double upper = table.upper_bound(i);
    if (x >= bound_as_written(lower) && x <= bound_as_written(upper)) continue;
    raise_input_error(f.name(), r.line, r.value(static_cast<std::size_t>(i - 1)),
                      "parameter " + std::to_string(i) + " of " + what + " (line " +
                          std::to_string(table.line[static_cast<std::size_t>(i - 1)]) +
                          " of changepar.dat, " +
                          std::string(table.name[static_cast<std::size_t>(i - 1)].trimmed()) +
                          ") lies outside its bounds " + trimmed_text(bound_layout, lower) +
                          " to " + trimmed_text(bound_layout, upper) +
                          ": the file is of a search on other inputs; " + writer);
  }
}

}  // namespace

void read_parameter_set_list(CalibrationFile& f, const ParameterChangeTable& table,
                             const std::string& writer, ParameterSetList& sets) {
  sets = ParameterSetList();
  f.rewind();
  int32_t number = 0;
  std::vector<double> set;
  while (read_parameter_set_record(f, table.count, number, set)) {
    sets.number.push_back(number);
    sets.line.push_back(f.line_number());
    sets.values.push_back(set);
  }
  // The values as the checks read them, each within its bounds.
  f.rewind();
  RunRecord r;
  while (read_run_record(f, table.count, r)) {
    const std::string run = r.run();
    check_set_within_bounds(f, r, table, run.empty() ? "the set" : "the set of run " + run, writer);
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

namespace {

// The records of the files of an earlier search held to each other and to
// the current inputs, record by record: the run numbers of the records at
// one position agree (the objective functions and the biases from run 0, the
// parameter sets and the responses from run 1); every value of a parameter
// set lies within the current bounds of its parameter; and a percent bias
// that the objective functions hold too (method 8, or its magnitude by
// method 9) is the same in both files. A file that does not is refused at
// its record, naming the run and the value.
void check_earlier_search_records(const EarlierSearchFiles& files,
                                  const std::vector<SeriesDefinition>& objectives,
                                  const ParameterChangeTable& table, int32_t nresp) {
  const std::string writer = files.writer;
  const int32_t nobj = static_cast<int32_t>(objectives.size());
  std::vector<RunRecord> objf;
  RunRecord r;
  cal_objf_file.rewind();
  while (read_run_record(cal_objf_file, nobj, r)) objf.push_back(r);
  cal_objf_file.rewind();
  // Record k of a file whose first record is of run `first_run` (0 or 1)
  // stands beside record k + first_run of the objective functions.
  auto same_run = [&](CalibrationFile& f, const RunRecord& rec, int32_t first_run) {
    const std::size_t at = static_cast<std::size_t>(rec.line - 1 + first_run);
    if (at < objf.size() && objf[at].run() == rec.run()) return;
    const std::string other = at < objf.size() ? objf[at].run() : std::string();
    raise_input_error(f.name(), rec.line, rec.run(),
                      "the record is of run " + rec.run() + ", and its record of " +
                          cal_objf_file.name() + " (line " + std::to_string(at + 1) + ") of run " +
                          other + ": the files hold the runs of different searches; " + writer);
  };
  cal_par_file.rewind();
  while (read_run_record(cal_par_file, table.count, r)) {
    same_run(cal_par_file, r, 1);
    check_set_within_bounds(cal_par_file, r, table, "run " + r.run(), writer);
  }
  cal_par_file.rewind();
  if (nresp > 0) {
    cal_resp_file.rewind();
    while (read_run_record(cal_resp_file, nresp, r)) same_run(cal_resp_file, r, 1);
    cal_resp_file.rewind();
  }
  if (files.biases == nullptr) return;
  cal_bias_file.rewind();
  while (read_run_record(cal_bias_file, nobj, r)) {
    same_run(cal_bias_file, r, 0);
    const RunRecord& of = objf[static_cast<std::size_t>(r.line - 1)];
    for (std::size_t k = 0; k < objectives.size(); ++k) {
      const int32_t method = objectives[k].method;
      if (method != 8 && method != 9) continue;
      const double bias = method == 8 ? r.values[k] : std::fabs(r.values[k]);
      if (bias == of.values[k]) continue;
      raise_input_error(cal_bias_file.name(), r.line, r.value(k),
                        "the percent bias of objective function " + std::to_string(k + 1) +
                            " in run " + r.run() + " differs from the value " + of.value(k) +
                            " of " + cal_objf_file.name() + " (line " + std::to_string(of.line) +
                            ", method " + std::to_string(method) +
                            " of objmet.dat): the files are of different searches; " + writer);
    }
  }
  cal_bias_file.rewind();
}

}  // namespace

void read_earlier_search(const EarlierSearchFiles& files,
                         const std::vector<SeriesDefinition>& objectives,
                         const ParameterChangeTable& table, int32_t nresp,
                         EarlierSearchRuns& runs) {
  const int32_t npar = table.count;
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
  check_earlier_search_records(files, objectives, table, nresp);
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
  // The analysis again reads the responses of the earlier search.
  if (!analysis_again) check_response_series(in.defs.response);
  if (!analysis_again) return;
  read_earlier_search(earlier, in.defs.objective, in.table, nresp, in.earlier);
  check_class_count(in.sce, in.earlier.runs);
}

}  // namespace molv
