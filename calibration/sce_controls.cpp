/*
 * Reads the control file of a search, derives the population sizes, reports the controls and
 * refuses values the search or the selection cannot use. Reading replaces some values but refuses
 * none for its range; it keeps line numbers so that the later checks can name the place. The
 * report and the checks therefore see the values after replacement. The class count is held to the
 * run limit when a search runs, and otherwise to the runs an earlier search holds, through a
 * separate check.
 */
#include "calibration/sce_controls.hpp"

#include <algorithm>
#include <cfloat>
#include <string>

#include "calibration/calibration_roles.hpp"
#include "calibration/sce_random.hpp"
#include "common/input_error.hpp"
#include "common/text_output.hpp"

namespace molv {

namespace {
constexpr int32_t default_sce_seed = 1969;
// Shared by the range of the field and the test in the report; the texts of the field spell out
// 1319 and must change with it. With at most 33 points per complex, the population stays within 33
// x 1319 = 43527.
constexpr int32_t max_complexes = 1319;
constexpr int32_t max_criterion_terms = 40;

// The values of the control file. The run limit, the seed, the level under
// the Bayesian statistic, the criterion count and the class count are held
// to what their checks below say, since their bounds hang on the mode, on
// other values or lie beyond the integers a 4-byte real holds.
constexpr FieldRange fields[] = {
    free_form_field(1, "MAXN, the largest number of model runs of the search",
                    {-FLT_MAX, FLT_MAX,
                     "a whole number, 1 or more when a search runs (modes 2, 3 and 8; the "
                     "selections again of modes 6 and 9 take any)",
                     true}),
    free_form_field(2,
                    "KSTOP, the shuffling loops over which the criterion must change for the "
                    "search to go on (outside 0 to 19: 5, with a warning in the report)",
                    value_range::any_whole),
    free_form_field(3,
                    "PCENTO, the relative change of the criterion over those loops that "
                    "lets the search go on, a fraction",
                    value_range::any),
    free_form_field(
        4, "NGS, the number of complexes",
        {1.0f, static_cast<float>(max_complexes), "a whole number from 1 to 1319", true}),
    free_form_field(5, "ISEED, the seed of the search's random generator (0: 1969)",
                    {-FLT_MAX, FLT_MAX, "a whole number from -2147428874 to 2147428874", true}),
    free_form_field(8, "a whole number (not used)", value_range::any_whole),
    free_form_field(9, "the statistic of the good-set selection (1: chi-squared, 2: Bayesian)",
                    value_range::code(1.0f, 2.0f, "a code from 1 to 2")),
    free_form_field(10,
                    "the probability level of the selection (1: 90 %, 2: 95 %, 3: 97.5 %, 4: 99 "
                    "%, 5: 99.9 %)",
                    value_range::code(1.0f, 5.0f,
                                      "a code from 1 to 5 under the chi-squared statistic, from 1 "
                                      "to 3 under the Bayesian")),
    free_form_field(11,
                    "the objective functions of the criterion, the first ones of objmet.dat (0: "
                    "all of them)",
                    {-FLT_MAX, FLT_MAX,
                     "a whole number from 0 to the number of objective functions of objmet.dat, "
                     "and from 1 to 40 once 0 is taken as that number",
                     true}),
    free_form_field(12,
                    "the classes per parameter of the Bayesian statistic (not used under the "
                    "chi-squared)",
                    {-FLT_MAX, FLT_MAX,
                     "under the Bayesian statistic a whole number from 1 to the run limit "
                     "(line 1) when a search runs, and to the runs of the earlier search in modes "
                     "6 and 9; under the chi-squared any whole number",
                     true}),
};
constexpr const FieldRange& complexes_field = fields[3];
constexpr const FieldRange& statistic_field = fields[6];
constexpr const FieldRange& level_field = fields[7];
}  // namespace

std::span<const FieldRange> sce_control_file_ranges() { return fields; }

const Layout<Int> complexes_error(
    "(//1X,'**ERROR** NUMBER OF COMPLEXES IN INITIAL ',' POPULATION ',I5,' IS NOT A VALID "
    "CHOICE')");
const Layout<Int> stop_loops_warning(
    "(//1X,'**WARNING** THE NUMBER OF SHUFFLING LOOPS IN',' WHICH THE CRITERION VALUE MUST "
    "CHANGE '/13X,'SHOULD BE',' GREATER THAN 0 AND LESS THAN 10.  ','kstop = ',I2,' WAS "
    "SPECIFIED.'/13X,'BUT kstop = 5 WILL BE USED INSTEAD.')");
const Layout<Int> error_count_line("(//1X,'*** TOTAL NUMBER OF ERROR MESSAGES IS ',I2)");
const Layout<Int> warning_count_line("(//1X,'*** TOTAL NUMBER OF WARNING MESSAGES IS ',I2)");
const Layout<> control_table(
    "(//2X,'SCE CONTROL',5X,'MAX TRIALS',5X,'REQUIRED IMPROVEMENT',5X,'RANDOM'/3X,'PARAMETER',"
    "8X,'ALLOWED',6X,'PERCENT',4X,'NO. LOOPS',6X,'SEED'/2X,11('-'),5X,10('-'),5X,7('-'),4X,"
    "9('-'),5X,6('-'))");
// The text field is 10 wide, which the padded word passed by report_sce_controls fills exactly.
const Layout<Text, Int, Real, Int, Int> control_row("(3X,A10,7X,I5,10X,F3.1,9X,I2,9X,I5)");
// The five integers are, in order, the complexes, points per complex, population, points per
// sub-complex and steps per complex; the write must keep that order.
const Layout<Times<5, Int>> algorithm_table(
    "(//18X,'SCE ALGORITHM CONTROL PARAMETERS'/18X,32('=')//2X,'NUMBER OF',5X,'POINTS PER',5X,"
    "'POINTS IN',6X,'POINTS PER',4X,'EVOL. STEPS'/2X,'COMPLEXES',6X,'COMPLEX',6X,'INI. "
    "POPUL.',5X,'SUB-COMPLX',4X,'PER COMPLEX'/2X,9('-'),5X,10('-'),4X,11('-'),5X,10('-'),4X,"
    "11('-'),5X/2X,5(I5,10X))");
const Layout<> parameter_heading(
    "(//8X,'INITIAL PARAMETER VALUES AND PARAMETER BOUNDS'/8X,45('=')//2X,'PARAMETER',5X,"
    "'INITIAL VALUE',5X,'LOWER BOUND',5X,'UPPER BOUND'/2X,9('-'),5X,13('-'),5X,11('-'),5X,"
    "11('-'))");
const Layout<> search_not_conducted(
    "(//'*** THE OPTIMIZATION SEARCH IS NOT CONDUCTED BECAUSE',' OF INPUT DATA ERROR ***')");

// The reads follow the order of the file, and each line number is taken straight after its value,
// before the next read moves on. The two values of the stopping rule keep no line, as no check
// here refuses them.
void read_sce_controls(SceControls& c, int32_t npar, int32_t nobj) {
  CalibrationFile& in = cal_control_file;
  in.rewind();
  in.read_list(c.max_runs);
  c.line_max_runs = in.line_number();
  in.read_list(c.stop_loops);
  in.read_list(c.required_change);
  in.read_list(c.complexes);
  c.line_complexes = in.line_number();
  in.read_list(c.seed);
  c.line_seed = in.line_number();
  // Done before the checks and the report, so both see 1969 and never a seed of 0.
  if (c.seed == 0) c.seed = default_sce_seed;
  in.skip_lines(2);
  int32_t unused_steps = 0;
  in.read_list(unused_steps);
  in.read_list(c.statistic);
  c.line_statistic = in.line_number();
  in.read_list(c.level);
  c.line_level = in.line_number();
  in.read_list(c.criterion_count);
  c.line_criterion = in.line_number();
  // The replaced count is still checked: with 50 objective functions a 0 becomes 50, which
  // check_sce_controls refuses because its limit is 40.
  if (c.criterion_count == 0) c.criterion_count = nobj;
  in.read_list(c.class_count);
  c.line_classes = in.line_number();

  // Parameters beyond 16 no longer enlarge the complexes. With 4 parameters and 3 complexes there
  // are 9 points and 9 steps per complex, 5 points per sub-complex and a population of 27; with 20
  // parameters a complex has 33 points and a sub-complex 17.
  const int32_t n = std::min(npar, 16);
  c.points_per_complex = 2 * n + 1;
  c.points_per_subcomplex = n + 1;
  c.steps_per_complex = c.points_per_complex;
  // The given value must be saved before it is replaced, since the report finds the replacement by
  // comparing the two. A value of 0 is kept as it is; 20 becomes 5.
  c.stop_loops_given = c.stop_loops;
  if (c.stop_loops < 0 || c.stop_loops >= 20) c.stop_loops = 5;
  c.population = c.points_per_complex * c.complexes;
}

// Only writes, and never stops the run: a number of complexes out of range appears here as a
// message, while the refusal itself is in check_sce_controls.
void report_sce_controls(const SceControls& c) {
  CalibrationFile& report = cal_report_file;
  console_output().write_list(" ENTER THE SCEIN SUBROUTINE --- ");
  report.write_list(" sce control parameters ");
  const bool error = c.complexes <= 0 || c.complexes >= max_complexes + 1;
  // Differs only when reading replaced the value: 25 in the file gives 5 and a warning, while 5 in
  // the file gives none.
  const bool warning = c.stop_loops != c.stop_loops_given;
  if (error) report.write(complexes_error, c.complexes);
  if (warning) report.write(stop_loops_warning, c.stop_loops_given);
  // The counts are fixed at 1 because there is just one possible message of each kind.
  if (error) report.write(error_count_line, 1);
  if (warning) report.write(warning_count_line, 1);
  report.write(control_table);
  // The required change is held as a fraction and shown as a percentage, 0.01 as 1.0.
  report.write(control_row, std::string_view(" DEFAULT  "), c.max_runs, c.required_change * 100.0,
               c.stop_loops, c.seed);
  report.write(algorithm_table, c.complexes, c.points_per_complex, c.population,
               c.points_per_subcomplex, c.steps_per_complex);
  report.write(parameter_heading);
  if (error) report.write(search_not_conducted);
}

// A set of 99 parameters and its criterion fill the 100 values of the record exactly. It is a
// function of its own so that it can also run before the parameter table is made.
void check_search_parameter_count(int32_t npar) {
  if (npar > max_search_parameters)
    raise_input_error(cal_changepar_file.name(), 0, std::to_string(npar),
                      "the search and the good-set selection take at most 99 parameters: the "
                      "criterion record of sceparobj.dat holds a run's parameter set and its "
                      "criterion in 100 values");
  if (npar < 1)
    raise_input_error(cal_changepar_file.name(), 0, std::to_string(npar),
                      "the search needs at least one parameter");
}

namespace {

// Gives both tests of the class count one wording. The argument runs is a clause that completes
// the sentence, not a number.
void refuse_classes(const SceControls& c, const std::string& runs) {
  raise_input_error(cal_control_file.name(), c.line_classes, std::to_string(c.class_count),
                    "the Bayesian statistic sorts the runs into classes per parameter, and " +
                        runs + ": more classes would stay empty");
}

}  // namespace

// Applies to the Bayesian statistic alone. As many classes as runs are accepted, so 10 runs allow
// 10 classes but not 11. Without a run the limit is taken as 1, so a single class still passes.
void check_class_count(const SceControls& c, int32_t runs) {
  if (c.statistic != bayesian_statistic || c.class_count <= std::max(runs, 1)) return;
  refuse_classes(c, "the earlier search holds " + std::to_string(runs) + " runs");
}

// Values are tested one after another, and the first that fails is the one reported. search_runs
// tells a search from a selection again, which needs no run limit.
void check_sce_controls(const SceControls& c, int32_t npar, int32_t nobj, bool search_runs) {
  const std::string& file = cal_control_file.name();
  auto refuse = [&](int32_t line, int32_t value, const std::string& why) {
    raise_input_error(file, line, std::to_string(value), why);
  };
  check_search_parameter_count(npar);
  check_range(file, complexes_field, c.complexes, 1, c.line_complexes);
  // The limit is 2147483647 - 54773 = 2147428874. Both signs are compared directly, because the
  // magnitude of the most negative 4-byte integer would itself overflow.
  if (c.seed < -largest_search_seed_magnitude || c.seed > largest_search_seed_magnitude)
    refuse(c.line_seed, c.seed,
           "the search starts its random generator with minus the magnitude of the seed, and "
           "54773 plus the magnitude must fit a 4-byte integer: the seed lies from -" +
               std::to_string(largest_search_seed_magnitude) + " to " +
               std::to_string(largest_search_seed_magnitude));
  if (search_runs && c.max_runs < 1)
    refuse(c.line_max_runs, c.max_runs, "the search needs a limit of at least 1 model run");
  // With no objective function the limit is 0, and then every count is refused.
  const int32_t most = std::min(nobj, max_criterion_terms);
  if (c.criterion_count < 1 || c.criterion_count > most)
    refuse(c.line_criterion, c.criterion_count,
           "the criterion takes 1 to " + std::to_string(most) +
               " of the objective functions of objmet.dat");
  check_range(file, statistic_field, c.statistic, 1, c.line_statistic);
  check_range(file, level_field, c.level, 1, c.line_level);
  // The range check above lets levels 1 to 5 through for either statistic, and this narrows them:
  // level 4 passes under chi-squared but is refused under the Bayesian.
  if (c.statistic == 2 && (c.level < 1 || c.level > 3))
    refuse(c.line_level, c.level, "the probability level of the Bayesian statistic is 1 to 3");
  if (c.statistic == 2 && c.class_count < 1)
    refuse(c.line_classes, c.class_count, "the Bayesian statistic needs at least one class");
  // The number of runs is not known before the search, so its limit stands for it. For a selection
  // again the limit says nothing about the runs at hand, and check_class_count makes the
  // comparison.
  if (search_runs && c.statistic == bayesian_statistic && c.class_count > c.max_runs)
    refuse_classes(c, "the search stops at its limit of " + std::to_string(c.max_runs) +
                          " runs (line " + std::to_string(c.line_max_runs) + ")");
}

}  // namespace molv
