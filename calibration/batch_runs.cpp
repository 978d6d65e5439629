/*
 * Reruns the model on random parameter sets, recording each set with its scores, and separately
 * loads a shuffled complex evolution set-up into a SceSetup. The two jobs pass no values to each
 * other but use several of the same cal_* connections, so opening a file in one closes whatever
 * the other left open there. A batch pass draws a set, logs it, reruns the model, scores it and
 * copies the outlet series. The set-up reader parses the controls, fills in defaults, replaces
 * unusable values with a warning and ends with the control tables.
 */
#include "calibration/batch_runs.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "calibration/calibration_roles.hpp"
#include "calibration/lhoat_sampling.hpp"
#include "calibration/model_rerun.hpp"
#include "calibration/objective_functions.hpp"
#include "calibration/response_functions.hpp"
#include "calibration/series_records.hpp"
#include "calibration/set_reruns.hpp"
#include "common/text_output.hpp"
#include "input/command_files.hpp"

namespace molv {

// The real run has room for 22 values; the copy passes two, so a line holds year, day and two
// numbers.
const Layout<Int, Int, Run<Real>> batch_copy_line("(1X,I4,2X,I3,22E10.3)");

void copy_autocal_outputs_for_batch_unused() {
  for (int32_t n = 2; n <= 5; ++n)
    if (calibration_location_exists(n)) rewind_simulated_series(n);
  // Only location 1 is copied; without it the work file gets no records.
  if (!calibration_location_exists(1)) return;
  TextInput& sim = rewind_simulated_series(1);
  // The hour has to be read to reach the value columns, but it is not passed on.
  static const Format reader("(1X,I4,2X,I3,1X,I2,22E11.3)");
  int32_t year = 0;
  int32_t day = 0;
  int32_t hour = 0;
  double values[22];
  // Any status other than ok ends the copy, so an unreadable record stops it just as the end of
  // the file does, without an error.
  while (sim.try_read_fixed(reader, year, day, hour, std::span<double>(values)) == ReadStatus::ok)
    cal_work_file_1.write(batch_copy_line, year, day, std::span<const double>(values, 2));
}

const Layout<Int, Run<Real>> set_record("(I5,100E12.5)");

// The control line is read once, before the loop. Each pass then depends on its order: the set is
// logged before the rerun, scores follow the rerun, and the series copy needs cal_work_file_1
// open. If first is above last, no run is made.
void run_batch_monte_carlo_unused() {
  cal_changepar_file.open_existing("batchin.dat");
  cal_report_file.open("batchout.dat");
  cal_objf_file.open("batchobjf.out");
  cal_unused_file.open("senspar.out");
  cal_par_file.open("batchpar.dat");
  cal_resp_file.open("batchrespons.out");
  cal_objmet_file.open("objmet.dat");
  cal_responsmet_file.open("responsmet.dat");
  CalibrationFile names;
  names.open("molvfilenames.prn");
  cal_control_file.open("mcin.dat");
  ParameterChangeTable table;
  CalibrationDefinitions defs;
  read_batch_inputs(table, defs);
  static const Format control("(3I10)");
  int32_t seed = 0;
  int32_t first = 0;
  int32_t last = 0;
  cal_control_file.read_fixed(control, seed, first, last);
  static const Format name_layout("(A7)");
  std::vector<double> set(static_cast<std::size_t>(table.count), 0.0);
  std::vector<double> of;
  std::vector<double> resp;
  for (int32_t r = first; r <= last; ++r) {
    for (int32_t k = 1; k <= table.count; ++k) {
      const float u = draw_lcg_uniform(seed);
      // Scales the draw linearly between the bounds: with bounds 2 and 6, u = 0.25 gives 2 + 4 *
      // 0.25 = 3.
      set[static_cast<std::size_t>(k - 1)] =
          table.lower_bound(k) +
          (table.upper_bound(k) - table.lower_bound(k)) * static_cast<double>(u);
    }
    cal_par_file.write(set_record, r, std::span<const double>(set));
    FixedText<7> name;
    // Names are taken in file order, not by run number: if first is 11, run 11 gets the first
    // name. The file needs one line per run, because read_fixed raises an input error when the
    // lines run out.
    names.read_fixed(name_layout, name);
    // Seed and run range are already in local variables. From the second pass on the connection is
    // closed and this does nothing.
    cal_control_file.close();
    cal_work_file_1.open(name.trimmed());
    // open() keeps the contents of an existing file, so records of an earlier batch are cut off
    // here.
    cal_work_file_1.empty();
    rerun_model(set, table, r, 0);
    compute_objective_functions(of, defs.objective, r, scoring_mode::values_only);
    compute_response_functions(defs.threshold, defs.response, r, resp);
    copy_autocal_outputs_for_batch_unused();
    cal_work_file_1.close();
  }
  // The control file is listed too because the loop does not close it when no run is made. close()
  // raises WriteError if buffered output cannot be written.
  for (CalibrationFile* f :
       {&cal_changepar_file, &cal_report_file, &cal_objf_file, &cal_unused_file, &cal_par_file,
        &cal_resp_file, &cal_objmet_file, &cal_responsmet_file, &cal_control_file})
    f->close();
}

namespace {

const Layout<> control_table(
    "(//2X,'SCE CONTROL',5X,'MAX TRIALS',5X,'REQUIRED IMPROVEMENT',5X,'RANDOM'/3X,'PARAMETER',"
    "8X,'ALLOWED',6X,'PERCENT',4X,'NO. LOOPS',6X,'SEED'/2X,11('-'),5X,10('-'),5X,7('-'),4X,"
    "9('-'),5X,6('-'))");
const Layout<Text, Int, Real, Int, Int> control_row("(3X,A10,7X,I5,10X,F3.1,9X,I2,9X,I5)");
const Layout<Times<5, Int>> algorithm_table(
    "(//18X,'SCE ALGORITHM CONTROL PARAMETERS'/18X,32('=')//2X,'NUMBER OF',5X,'POINTS PER',5X,"
    "'POINTS IN',6X,'POINTS PER',4X,'EVOL. STEPS'/2X,'COMPLEXES',6X,'COMPLEX',6X,'INI. "
    "POPUL.',5X,'SUB-COMPLX',4X,'PER COMPLEX'/2X,9('-'),5X,10('-'),4X,11('-'),5X,10('-'),4X,"
    "11('-'),5X/2X,5(I5,10X))");
const Layout<Text, Int, Text> reduction(
    "(//15X,'COMPLX NO.',5X,'MIN COMPLEX',5X,'INI. POINT'/15X,'REDUCTION',6X,'NO. "
    "ALLOWED',6X,'INCLUDED'/15X,10('-'),5X,11('-'),5X,10('-')/18X,A4,6X,I8,13X,A4)");
const Layout<> parameter_heading(
    "(//8X,'INITIAL PARAMETER VALUES AND PARAMETER BOUNDS'/8X,45('=')//2X,'PARAMETER',5X,"
    "'INITIAL VALUE',5X,'LOWER BOUND',5X,'UPPER BOUND'/2X,9('-'),5X,13('-'),5X,11('-'),5X,"
    "11('-'))");
const Layout<Text, Int, Real, Real> parameter_row("(4X,A4,16X,I4,2(6X,F10.3))");

// Writes to cal_report_file, which the caller must have open, and expects the controls after
// checking and defaulting.
void write_control_tables(const SceSetup& s, const char* source, int32_t population) {
  CalibrationFile& report = cal_report_file;
  report.write(control_table);
  // The required change is held as a fraction and shown as a percentage: 0.05 prints as 5.0.
  report.write(control_row, std::string_view(source), s.max_runs, s.required_change * 100.0,
               s.stop_loops, s.seed);
  report.write(algorithm_table, s.complexes, s.points_per_complex, population,
               s.points_per_subcomplex, s.steps_per_complex);
  // Complexes can be dropped during the search only if the minimum lies below the starting number,
  // hence YES for 2 of 5 and NO for 5 of 5.
  report.write(reduction, std::string_view(s.min_complexes < s.complexes ? "YES " : "NO  "),
               s.min_complexes, std::string_view(s.initial_point_flag != 0 ? "YES " : "NO  "));
  report.write(parameter_heading);
  for (int32_t k = 1; k <= s.table.count; ++k) {
    const std::string label = "X" + std::to_string(k);
    // Right-aligns the label in four characters: "X1" gets two blanks, "X12" one. The min() keeps
    // the unsigned subtraction from wrapping for a label longer than four.
    const std::string name = std::string(4 - std::min<std::size_t>(4, label.size()), ' ') + label;
    report.write(parameter_row, std::string_view(name), k, s.table.lower_bound(k),
                 s.table.upper_bound(k));
  }
}

}  // namespace

const Layout<> sce_title("(10X,'SHUFFLED COMPLEX EVOLUTION GLOBAL OPTIMIZATION'/10X,46('='))");
const Layout<Int> complexes_error(
    "(//1X,'**ERROR** NUMBER OF COMPLEXES IN INITIAL ',' POPULATION ',I5,' IS NOT A VALID "
    "CHOICE')");
const Layout<Int> stop_loops_warning(
    "(//1X,'**WARNING** THE NUMBER OF SHUFFLING LOOPS IN',' WHICH THE CRITERION VALUE MUST "
    "CHANGE '/13X,'SHOULD BE',' GREATER THAN 0 AND LESS THAN 10.  ','kstop = ',I2,' WAS "
    "SPECIFIED.'/13X,'BUT kstop = 5 WILL BE USED INSTEAD.')");
const Layout<Int> min_complexes_warning(
    "(//1X,'**WARNING** THE MINIMUM NUMBER OF COMPLEXES ',I2,' IS NOT A VALID CHOICE. SET IT "
    "TO DEFAULT')");
const Layout<Int> points_per_complex_warning(
    "(//1X,'**WARNING** THE NUMBER OF POINTS IN A COMPLEX ',I4,' IS NOT A VALID CHOICE, SET "
    "IT TO DEFAULT')");
const Layout<Int> points_per_subcomplex_warning(
    "(//1X,'**WARNING** THE NUMBER OF POINTS IN A SUB-','COMPLEX ',I4,' IS NOT A VALID "
    "CHOICE, SET IT TO DEFAULT')");
const Layout<Int> evolution_steps_warning(
    "(//1X,'**WARNING** THE NUMBER OF EVOLUTION STEPS ','TAKEN IN EACH COMPLEX BEFORE "
    "SHUFFLING ',I4/13X,'IS NOT A VALID CHOICE, SET IT TO DEFAULT')");
const Layout<Int> population_warning(
    "(//1X,'**WARNING** THE NUMBER OF POINTS IN INITIAL ','POPULATION ',I5,' EXCEED THE "
    "POPULATION LIMIT,'/13X,'SET NGS TO 2, AND NPG, NPS AND NSPL TO DEFAULTS')");
const Layout<Int> error_count_line("(//1X,'*** TOTAL NUMBER OF ERROR MESSAGES IS ',I2)");
const Layout<Int> warning_count_line("(//1X,'*** TOTAL NUMBER OF WARNING MESSAGES IS ',I2)");
const Layout<> search_not_conducted(
    "(//'*** THE OPTIMIZATION SEARCH IS NOT CONDUCTED BECAUSE',' OF INPUT DATA ERROR ***')");

// Used both to read a definition and to echo it, so the echo has the same columns as the input.
const Layout<Times<4, Int>, Real> objective_definition_line("(4I3,F8.3)");

// Values are read first, then defaulted, then checked, as later checks rely on values repaired by
// earlier ones. A warning replaces the value and goes on; an error only sets s.error and the
// function still returns normally, so the caller must test it. The cal_* files stay open on
// return.
void read_sce_inputs_unused(SceSetup& s) {
  console_output().write_list(" ENTER THE SCEIN SUBROUTINE --- ");
  cal_control_file.open_existing("scein.dat");
  cal_report_file.open("sceout.dat");
  cal_report_file.empty();
  cal_objf_file.open("calobjf.out");
  cal_par_file.open("calpar.out");
  cal_resp_file.open("calgoc.out");
  cal_result_file.open("calstat.out");
  cal_objmet_file.open("calmet.dat");
  CalibrationFile& report = cal_report_file;
  report.write(sce_title);
  // Objective functions, echoed to the report (the trace output).
  s.objective.clear();
  s.weight.clear();
  // Takes at most 40 definitions; a failed read or a variable code of 0 or less ends the list.
  while (s.objective.size() < 40) {
    SeriesDefinition d;
    double w = 0.0;
    if (cal_objmet_file.try_read_fixed(objective_definition_line, d.variable, d.method, d.load_flag,
                                       d.location, w) != ReadStatus::ok ||
        d.variable <= 0)
      break;
    // A missing or negative weight counts as 1.
    if (w <= 0.0) w = 1.0;
    s.objective.push_back(d);
    s.weight.push_back(w);
  }
  report.write_list(" objective codes are : ");
  for (std::size_t i = 0; i < s.objective.size(); ++i)
    report.write(objective_definition_line, s.objective[i].variable, s.objective[i].method,
                 s.objective[i].load_flag, s.objective[i].location, s.weight[i]);
  CalibrationFile& in = cal_control_file;
  static const Format control_line("(2I5,F5.2,3I5)");
  int32_t default_flag = 0;
  in.read_fixed(control_line, s.max_runs, s.stop_loops, s.required_change, s.complexes, s.seed,
                default_flag);
  if (s.seed == 0) s.seed = 1969;
  const char* source = " DEFAULT  ";
  if (default_flag == 1) {
    static const Format size_line("(6I5)");
    in.read_fixed(size_line, s.points_per_complex, s.points_per_subcomplex, s.steps_per_complex,
                  s.min_complexes, s.initial_point_flag, s.print_flag);
    source = "USER SPEC.";
  } else {
    // The size line is present in the file either way and must be passed over, or it would be read
    // as the first parameter record.
    in.skip_lines(1);
  }
  // The parameter records to the end of the file.
  static const Format parameter_line("(2F10.5,2I5)");
  static const Format unit_layout("(50I5)");
  std::vector<double> lower, upper;
  std::vector<int32_t> codes, counts, units;
  CalibrationFile help;
  help.open("help");
  help.empty();
  while (static_cast<int32_t>(codes.size()) < 100) {
    float lo = 0.0f;
    float hi = 0.0f;
    int32_t code = 0;
    int32_t count = 0;
    if (in.try_read_fixed(parameter_line, lo, hi, code, count) != ReadStatus::ok) break;
    // Each parameter takes a full block of max_parameter_units entries, zero-filled, so the blocks
    // of the flat list stay aligned whatever the counts are.
    std::vector<int32_t> list(max_parameter_units, 0);
    // A count of 0 has no unit line after it.
    if (count != 0 && count <= max_parameter_units) {
      const std::size_t k = static_cast<std::size_t>(std::max(count, 0));
      if (in.try_read_fixed(unit_layout, std::span<int32_t>(list.data(), k)) != ReadStatus::ok)
        break;
    }
    help.write(Format("(2F10.5)"), lo, hi);
    // Bounds are read in single precision and then widened, so 0.1 is kept as about 0.1000000015.
    lower.push_back(static_cast<double>(lo));
    upper.push_back(static_cast<double>(hi));
    codes.push_back(code);
    counts.push_back(count);
    units.insert(units.end(), list.begin(), list.end());
  }
  help.close();
  const int32_t npar = static_cast<int32_t>(codes.size());
  s.table.resize(npar);
  for (std::size_t k = 0; k < codes.size(); ++k) {
    // Bounds are interleaved: the third parameter (k = 2) has its lower bound at index 4 and its
    // upper at 5.
    s.table.bounds[2 * k] = lower[k];
    s.table.bounds[2 * k + 1] = upper[k];
    s.table.code[k] = codes[k];
    s.table.unit_count[k] = counts[k];
  }
  std::copy(units.begin(), units.end(), s.table.units.begin());
  // Caps the default sizes: 3 parameters give 7 points, 4 per sub-complex and 7 steps, while 16 or
  // more give 33, 17 and 33.
  const int32_t n = std::min(npar, 16);
  if (default_flag != 1) {
    s.points_per_complex = 2 * n + 1;
    s.points_per_subcomplex = n + 1;
    s.steps_per_complex = 2 * n + 1;
    s.min_complexes = s.complexes;
    s.initial_point_flag = 0;
    s.print_flag = 0;
  }
  s.warnings = 0;
  s.error = false;
  // The only check that sets the error flag, which is why the error count below is a fixed 1.
  if (s.complexes < 1 || s.complexes >= 1320) {
    s.error = true;
    report.write(complexes_error, s.complexes);
  }
  if (s.stop_loops < 0 || s.stop_loops >= 20) {
    ++s.warnings;
    report.write(stop_loops_warning, s.stop_loops);
    s.stop_loops = 5;
  }
  if (s.min_complexes < 1 || s.min_complexes > s.complexes) {
    ++s.warnings;
    report.write(min_complexes_warning, s.min_complexes);
    // A minimum equal to the number of complexes means no reduction.
    s.min_complexes = s.complexes;
  }
  // The number of complexes may still be 0 here, since its check does not replace it. With 10
  // complexes the limit is 132 points each.
  const int32_t per_complex_limit = 1320 / (s.complexes > 0 ? s.complexes : 1);
  if (s.points_per_complex < 2 || s.points_per_complex > per_complex_limit) {
    ++s.warnings;
    report.write(points_per_complex_warning, s.points_per_complex);
    s.points_per_complex = 2 * n + 1;
  }
  // Compared with the points per complex after its own check, so the order of these two blocks
  // matters.
  if (s.points_per_subcomplex < 2 || s.points_per_subcomplex > s.points_per_complex ||
      s.points_per_subcomplex > 50) {
    ++s.warnings;
    report.write(points_per_subcomplex_warning, s.points_per_subcomplex);
    s.points_per_subcomplex = n + 1;
  }
  if (s.steps_per_complex < 1) {
    ++s.warnings;
    report.write(evolution_steps_warning, s.steps_per_complex);
    s.steps_per_complex = s.points_per_complex;
  }
  const int32_t population = s.points_per_complex * s.complexes;
  // Reached only when the default size above is itself over the limit: 100 complexes allow 13
  // points, but 16 parameters default to 33, giving 3300.
  if (population > 1320) {
    ++s.warnings;
    report.write(population_warning, population);
    s.complexes = 2;
    s.points_per_complex = 2 * npar + 1;
    s.points_per_subcomplex = npar + 1;
    s.steps_per_complex = 2 * npar + 1;
  }
  if (s.error) {
    report.write(error_count_line, 1);
  }
  if (s.warnings > 0) {
    report.write(warning_count_line, s.warnings);
  }
  write_control_tables(s, source, population);
  if (s.error) {
    report.write(search_not_conducted);
  }
}

}  // namespace molv
