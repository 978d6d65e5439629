// The calibration tools' inputs at the edges of what the tools hold: seeds at
// the ends of 4-byte integers, 99 and 100 parameters, observations outside
// the run's period or its time step, calibration modes that select no tool,
// and files of an earlier search that belong to other inputs or to two
// searches. Each case ends with status 0, or with status 1 and a message
// naming the file (and its line and value) before the first day, with every
// file of the folder as it was. The test build checks every index, so a
// value that reached an index out of bounds would end the case with a
// signal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/example_run_directory.hpp"

namespace molv {
namespace {

// Line `n` (from 1) of a text replaced, or (text nullptr) the text cut
// after line n - 1.
std::string with_line(const std::string& text, int n, const char* line) {
  std::size_t begin = 0;
  for (int l = 1; l < n; ++l) begin = text.find('\n', begin) + 1;
  if (line == nullptr) return text.substr(0, begin);
  const std::size_t end = text.find('\n', begin);
  return text.substr(0, begin) + line + text.substr(end);
}

std::string repeated(const std::string& line, int times) {
  std::string s;
  for (int k = 0; k < times; ++k) s += line;
  return s;
}

// A parameter file of n lines, each the baseflow alpha factor of every HRU.
std::string parameters(int n) {
  return "Brenlow Creek\n" + repeated("   0.01000   0.50000    1    1 2500GW_ALPHA\n", n);
}
// A parameter set record of n values of 0.2, as the search writes one.
std::string set_record(int n) { return "    1" + repeated(" 0.20000E+00", n) + "\n"; }

// Search controls: run limit and seed (lines 1 and 5), chi-squared at 95 %.
std::string controls(int runs, const std::string& seed) {
  return std::to_string(runs) + "\n5\n0.001\n2\n" + seed + "\n0\n0\n0\n1\n2\n0\n10\n";
}

// Observed daily flows of days first..last of 2001, hour `hour` on each.
std::string observed(int first, int last, int hour = 0) {
  std::string s;
  for (int d = first; d <= last; ++d) {
    char line[64];
    std::snprintf(line, sizeof line, " 2001  %3d %2s  0.500E-01\n", d,
                  hour == 0 ? "" : std::to_string(hour).c_str());
    s += line;
  }
  return s;
}

// One edit: a file of the set written anew, or one line of it replaced.
struct Edit {
  const char* file;
  std::string text;  // the whole file
  int line = 0;      // above 0: only this line, replaced by `text`
};

class CalibrationEdges : public testing::ExampleRunDirectory {
 protected:
  void apply(const Edit& e) {
    write_file(e.file, e.line > 0 ? with_line(read_file(e.file), e.line, e.text.c_str()) : e.text);
  }
  // Line 56 of "file.cio": the calibration mode.
  void set_mode(int mode) {
    apply({"file.cio", std::to_string(mode) + "               | calibration mode (0: none)", 56});
  }
  // The run refused before its first day, its message naming the place,
  // and the folder as it was.
  void expect_refused(const std::map<std::string, std::string>& folder, const std::string& file,
                      int line, const char* value, const char* says) {
    const int status = run_molv();
    EXPECT_EQ(status, 1) << console_;
    std::string place = "\"" + file + "\"";
    if (line > 0) place += ", line " + std::to_string(line);
    if (value != nullptr) place += ", value \"" + std::string(value) + "\"";
    EXPECT_NE(console_.find(" Input error in file " + place + ":"), std::string::npos)
        << place << "\n"
        << console_;
    if (says != nullptr) {
      EXPECT_NE(console_.find(says), std::string::npos) << says << "\n" << console_;
    }
    EXPECT_EQ(console_.find("Executing year"), std::string::npos) << console_;
    expect_folder_as(folder);
  }
};

struct Case {
  const char* what;
  const char* overlay;
  int mode;
  std::vector<Edit> edits;
  int status;
  const char* file;   // status 1: the file named
  int line;           // 0: no line named
  const char* value;  // nullptr: no value named
  const char* says;   // words of the message (or of the warning of status 0)
};

// On a fresh copy of a calibration set: search controls of 5 runs, so that
// the cases that run end soon.
TEST_F(CalibrationEdges, InputsAtTheEdgesEndWithStatus0OrNameTheirFileBeforeAnyFileIsTouched) {
  const std::string largest = "2147428874";
  const char* cfg_autocal_line = " autocal      16    19     1     ";  // + the time step
  const char* p = "calibration-parasol";
  const Case cases[] = {
      // The search starts its generator with minus the magnitude of the seed.
      {"the largest seed magnitude the generator takes",
       p,
       2,
       {{"parasolin.dat", controls(5, largest)}},
       0,
       nullptr,
       0,
       nullptr,
       nullptr},
      {"its negative",
       p,
       8,
       {{"sunglasses.in", controls(5, "-" + largest)}},
       0,
       nullptr,
       0,
       nullptr,
       nullptr},
      {"the largest 4-byte integer as the seed",
       p,
       2,
       {{"parasolin.dat", controls(5, "2147483647")}},
       1,
       "parasolin.dat",
       5,
       "2147483647",
       "the seed lies from -2147428874 to 2147428874"},
      {"the smallest 4-byte integer as the seed",
       p,
       3,
       {{"parasolin.dat", controls(5, "-2147483648")}},
       1,
       "parasolin.dat",
       5,
       "-2147483648",
       "54773 plus the magnitude must fit a 4-byte integer"},
      {"one beyond the largest magnitude, SUNGLASSES",
       p,
       8,
       {{"sunglasses.in", controls(5, "2147428875")}},
       1,
       "sunglasses.in",
       5,
       "2147428875",
       nullptr},
      {"one beyond, in the selection again, which reads the same controls",
       p,
       6,
       {{"parasolin.dat", controls(5, "-2147428875")}},
       1,
       "parasolin.dat",
       5,
       "-2147428875",
       nullptr},
      // The criterion record holds a set and its criterion in 100 values.
      {"99 parameters in the search",
       p,
       2,
       {{"parasolin.dat", controls(5, "0")}, {"changepar.dat", parameters(99)}},
       0,
       nullptr,
       0,
       nullptr,
       nullptr},
      {"100 parameters in the search",
       p,
       2,
       {{"parasolin.dat", controls(5, "0")}, {"changepar.dat", parameters(100)}},
       1,
       "changepar.dat",
       0,
       "100",
       "at most 99 parameters"},
      {"100 parameters in SUNGLASSES",
       p,
       8,
       {{"changepar.dat", parameters(100)}},
       1,
       "changepar.dat",
       0,
       "100",
       "at most 99 parameters"},
      {"100 parameters in the selection again",
       p,
       9,
       {{"changepar.dat", parameters(100)}},
       1,
       "changepar.dat",
       0,
       "100",
       "at most 99 parameters"},
      {"100 parameters in the rerun of a best set",
       p,
       4,
       {{"changepar.dat", parameters(100)}, {"bestpar.out", set_record(100)}},
       0,
       nullptr,
       0,
       nullptr,
       nullptr},
      {"101 parameters in the rerun of a best set",
       p,
       4,
       {{"changepar.dat", parameters(101)}, {"bestpar.out", set_record(101)}},
       1,
       "changepar.dat",
       0,
       "101",
       "at most 100 parameters"},
      {"100 parameters in LH-OAT",
       "calibration",
       1,
       {{"changepar.dat", parameters(100)}, {"sensin.dat", "1\n0.05\n0\n"}},
       0,
       nullptr,
       0,
       nullptr,
       nullptr},
      {"101 parameters in LH-OAT",
       "calibration",
       1,
       {{"changepar.dat", parameters(101)}},
       1,
       "changepar.dat",
       0,
       "101",
       "at most 100 parameters"},
      // The pairing, decided from the period, the time step and each date.
      {"a run from day 200 against observations of days 1 to 150",
       p,
       2,
       {{"file.cio", "200             | first day", 10}, {"outlet.obs", observed(1, 150)}},
       1,
       "outlet.obs",
       0,
       nullptr,
       "none is dated within the run's series from day 200 of 2001 to day 365 of 2001"},
      {"the same, LH-OAT",
       "calibration",
       1,
       {{"file.cio", "200             | first day", 10}, {"outlet.obs", observed(1, 150)}},
       1,
       "outlet.obs",
       0,
       nullptr,
       "mode 1 (the LH-OAT sensitivity analysis)"},
      {"the same, the rerun of the best set",
       p,
       4,
       {{"file.cio", "200             | first day", 10}, {"outlet.obs", observed(1, 150)}},
       1,
       "outlet.obs",
       0,
       nullptr,
       "mode 4 (the rerun of the best parameter set)"},
      {"a run to day 150 against observations of days 151 to 365",
       p,
       5,
       {{"file.cio", "150             | last day", 11},
        {"outlet.obs", observed(151, 365)},
        {"goodpar.out", "    1 0.60000E+01 0.12000E+00\n"}},
       1,
       "outlet.obs",
       0,
       nullptr,
       "to day 150 of 2001"},
      {"one observed day inside the run: it pairs",
       p,
       4,
       {{"file.cio", "200             | first day", 10}, {"outlet.obs", observed(150, 200)}},
       0,
       nullptr,
       0,
       nullptr,
       nullptr},
      {"hour 5 on every record of a daily series",
       p,
       2,
       {{"outlet.obs", observed(1, 365, 5)}},
       1,
       "outlet.obs",
       1,
       "2001 1 5",
       "the record is dated to an hour, and the calibration-output command of file number 1 "
       "writes a daily series"},
      {"hourly values asked without hourly routing",
       p,
       2,
       {{"brenlowc.cfg", std::string(cfg_autocal_line) + "1", 41}},
       1,
       "outlet.obs",
       0,
       nullptr,
       "asks for hourly values, which the run writes with hourly routing only (rainfall, runoff "
       "and routing option 3 of the basin file; the option is 0)"},
      {"a response of hourly values without hourly routing, no objective function",
       p,
       4,
       {{"brenlowc.cfg", std::string(cfg_autocal_line) + "1", 41}, {"objmet.dat", ""}},
       1,
       "responsmet.dat",
       1,
       "1",
       "response 1 summarizes a simulated series that holds no record: the calibration-output "
       "command of file number 1 asks for hourly values"},
      {"an annual series of a run that ends on day 300",
       p,
       4,
       {{"brenlowc.cfg", std::string(cfg_autocal_line) + "2", 41},
        {"file.cio", "300             | last day", 11},
        {"outlet.obs", " 2001    0     0.500E-01\n"}},
       1,
       "outlet.obs",
       0,
       nullptr,
       "no year ends within the run's series"},
      {"an annual record of a whole year: it pairs",
       p,
       4,
       {{"brenlowc.cfg", std::string(cfg_autocal_line) + "2", 41},
        {"outlet.obs", " 2001    0     0.500E-01\n"}},
       0,
       nullptr,
       0,
       nullptr,
       nullptr},
      {"monthly records of months the run does not end",
       p,
       4,
       {{"brenlowc.cfg", std::string(cfg_autocal_line) + "3", 41},
        {"file.cio", "200             | first day", 10},
        {"outlet.obs", " 2001    1     0.500E-01\n 2001    6     0.500E-01\n"}},
       1,
       "outlet.obs",
       0,
       nullptr,
       "a monthly series"},
      {"a monthly record of July, which the run from day 200 ends",
       p,
       4,
       {{"brenlowc.cfg", std::string(cfg_autocal_line) + "3", 41},
        {"file.cio", "200             | first day", 10},
        {"outlet.obs", " 2001    6     0.500E-01\n 2001    7     0.500E-01\n"}},
       0,
       nullptr,
       0,
       nullptr,
       nullptr},
      {"a time step the command writes nothing of",
       p,
       4,
       {{"brenlowc.cfg", std::string(cfg_autocal_line) + "7", 41}},
       1,
       "brenlowc.cfg",
       41,
       "7",
       "must be 0 (daily), 1 (hourly), 2 (yearly) or 3 (monthly)"},
      {"a time step below the four the command writes",
       p,
       4,
       {{"brenlowc.cfg", std::string(cfg_autocal_line, 32) + "-1", 41}},
       1,
       "brenlowc.cfg",
       41,
       "-1",
       "the time step inum2 of a calibration output"},
      {"a second objective function whose pairs are all missing, mode 4",
       p,
       4,
       {{"objmet.dat", "  1  1  0  1   1.000\n  2  1  0  1   1.000\n"},
        {"outlet.obs",
         " 2001    1     0.500E-01 -0.100E+01\n 2001    2     0.500E-01 -0.100E+01\n"}},
       1,
       "objmet.dat",
       2,
       "2",
       "objective function 2 has no observations"},
      // One value, one answer in every mode that reads it.
      {"objective method 0, mode 4",
       p,
       4,
       {{"objmet.dat", "  1  0  0  1   1.000\n"}},
       1,
       "objmet.dat",
       1,
       "0",
       "(columns 4-6) must be a code from 1 to 9"},
      {"objective method 0, mode 2",
       p,
       2,
       {{"objmet.dat", "  1  0  0  1   1.000\n"}},
       1,
       "objmet.dat",
       1,
       "0",
       "(columns 4-6) must be a code from 1 to 9"},
      {"objective method 10, mode 5",
       p,
       5,
       {{"objmet.dat", "  1 10  0  1   1.000\n"}, {"goodpar.out", set_record(2)}},
       1,
       "objmet.dat",
       1,
       "10",
       nullptr},
      {"response method 3, mode 4",
       p,
       4,
       {{"responsmet.dat", "  1  3  0  1   0.000\n"}},
       1,
       "responsmet.dat",
       1,
       "3",
       nullptr},
      {"objective method 9, mode 4",
       p,
       4,
       {{"objmet.dat", "  1  9  0  1   1.000\n"}},
       0,
       nullptr,
       0,
       nullptr,
       nullptr},
      // A mode that selects no tool: a plain run.
      {"mode 7",
       p,
       7,
       {},
       0,
       nullptr,
       0,
       nullptr,
       "Warning: file \"file.cio\", line 56, value \"7\": the calibration mode selects no "
       "calibration tool (1 to 6, 8 or 9 do): the run is a plain one"},
      {"mode 10", p, 10, {}, 0, nullptr, 0, nullptr, "line 56, value \"10\""},
      {"mode 12", p, 12, {}, 0, nullptr, 0, nullptr, "line 56, value \"12\""},
      {"mode 99 without a parameter file",
       p,
       99,
       {{"changepar.dat", ""}},
       0,
       nullptr,
       0,
       nullptr,
       "line 56, value \"99\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    copy_example(c.overlay);
    set_mode(c.mode);
    for (const Edit& e : c.edits) apply(e);
    if (c.status == 1) {
      expect_refused(folder_files(), c.file, c.line, c.value, c.says);
      continue;
    }
    record_inputs();
    inputs_.erase("bestpar.out");  // the best set of a search, which it rewrites
    EXPECT_EQ(run_molv(), 0) << console_;
    EXPECT_NE(console_.find("Execution successfully completed"), std::string::npos) << console_;
    EXPECT_EQ(console_.find("Input error"), std::string::npos) << console_;
    if (c.says != nullptr) {
      EXPECT_NE(console_.find(c.says), std::string::npos) << console_;
      // No tool ran: none of their files is there.
      for (const char* f : {"sceobjf.out", "parasolout.out", "batchout.dat", "sensout.out"})
        EXPECT_FALSE(exists(f)) << f;
    }
    expect_inputs_unchanged();
  }
}

// Observations that do not vary leave the Nash-Sutcliffe efficiency of the
// search's report undefined (a variance of 0): warned of once on the
// console, as an undefined percent bias is, and marked at every line of the
// report that gives it.
TEST_F(CalibrationEdges, AnEfficiencyOverObservationsThatDoNotVaryIsWarnedOf) {
  copy_example("calibration-parasol");
  write_file("parasolin.dat", controls(12, "0"));
  std::string constant;
  for (int d = 1; d <= 365; ++d) {
    char line[64];
    std::snprintf(line, sizeof line, " 2001  %3d     0.500E+00\n", d);
    constant += line;
  }
  write_file("outlet.obs", constant);
  ASSERT_EQ(run_molv(), 0) << console_;
  const std::string warning =
      "Warning: file \"outlet.obs\": the observed values do not vary: the Nash-Sutcliffe "
      "efficiency of objective function 1 is undefined and taken as 0";
  const std::size_t at = console_.find(warning);
  ASSERT_NE(at, std::string::npos) << console_;
  EXPECT_EQ(console_.find(warning, at + 1), std::string::npos) << "warned more than once";
  const std::string report = read_file("parasolout.out");
  EXPECT_NE(report.find("Initial Nash-Sutcliff efficiency of OF  1 = 0 undefined (the observed "
                        "values do not vary), taken as 0"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("Nash-Sutcliff efficiency of OF 1 = 1"), std::string::npos) << report;
}

// Files of an earlier search, each case one edit of them or of the inputs
// they must match, in a folder that holds a ParaSol search (mode 2, 12 runs)
// and a SUNGLASSES search (mode 8, 12 runs) of the same inputs, an
// objective function of the absolute percent bias beside the sum of
// squares: the analysis again ends with status 1 before the first day,
// naming the file, the run's line and the value, and every file of the
// folder as it was; over the files as the searches left them it runs.
TEST_F(CalibrationEdges, TheAnalysisAgainRefusesFilesOfOtherInputsOrOfTwoSearches) {
  copy_example("calibration-parasol");
  write_file("objmet.dat", "  1  1  0  1   1.000\n  1  9  0  1   1.000\n");
  write_file("parasolin.dat", controls(12, "7"));
  write_file("sunglasses.in", controls(12, "0"));
  set_mode(8);
  ASSERT_EQ(run_molv(), 0) << console_;
  const std::string sunglasses_objf = read_file("sceobjf.out");
  const std::string sunglasses_par = read_file("scepar.out");
  set_mode(2);
  ASSERT_EQ(run_molv(), 0) << console_;
  const std::string parasol_par = read_file("scepar.out");
  const std::string parasol_objf = read_file("sceobjf.out");
  const std::string changepar = read_file("changepar.dat");

  // The runs as the searches left them: both analyses run.
  set_mode(6);
  ASSERT_EQ(run_molv(), 0) << console_;
  EXPECT_NE(console_.find(" number of selections"), std::string::npos) << console_;
  write_file("sceobjf.out", sunglasses_objf);
  write_file("scepar.out", sunglasses_par);
  set_mode(9);
  ASSERT_EQ(run_molv(), 0) << console_;
  EXPECT_NE(console_.find(" number of selections"), std::string::npos) << console_;
  const std::map<std::string, std::string> after_searches = folder_files();

  // Line n of a file's text, and the field of 12 columns of value v (from 1).
  auto line_of = [](const std::string& text, int n) {
    std::size_t begin = 0;
    for (int l = 1; l < n; ++l) begin = text.find('\n', begin) + 1;
    return text.substr(begin, text.find('\n', begin) - begin);
  };
  auto field = [](const std::string& line, int v) {
    std::string f = line.substr(5 + 12 * static_cast<std::size_t>(v - 1), 12);
    return f.substr(f.find_first_not_of(' '));
  };
  // The first run of the ParaSol search whose curve-number change lies
  // beyond 1 %, for bounds narrowed to -1..1.
  int beyond = 0;
  for (int l = 1; l <= 12 && beyond == 0; ++l)
    if (std::fabs(std::atof(field(line_of(parasol_par, l), 1).c_str())) > 1.0) beyond = l;
  ASSERT_GT(beyond, 0) << parasol_par;
  const std::string beyond_value = field(line_of(parasol_par, beyond), 1);
  // Run 3 of the SUNGLASSES search with a parameter value of 99.
  std::string value_99 = sunglasses_par;
  const std::string run3 = line_of(sunglasses_par, 3);
  value_99.replace(value_99.find(run3), run3.size(), "    3 0.99000E+02" + run3.substr(17));
  // Run 4 of the ParaSol search numbered 5 in its parameter sets.
  std::string renumbered = parasol_par;
  const std::string run4 = line_of(parasol_par, 4);
  renumbered.replace(renumbered.find(run4), run4.size(), "    5" + run4.substr(5));
  // The absolute percent bias of run 2 in "sceobjf.out" (line 3) changed.
  std::string bias_changed = sunglasses_objf;
  const std::string objf_run2 = line_of(sunglasses_objf, 3);
  bias_changed.replace(bias_changed.find(objf_run2), objf_run2.size(),
                       objf_run2.substr(0, 17) + " 0.12345E+03");

  struct SearchCase {
    const char* what;
    int mode;
    std::vector<Edit> edits;  // over the folder after the searches
    const char* file;
    int line;
    std::string value;
    const char* says;
  };
  // With the lines swapped, the first run whose curve-number change lies
  // outside 0.01..0.5 (the bounds of line 2 now) or whose alpha lies outside
  // -15..15 (never).
  int swapped_run = 0;
  std::string swapped_value;
  for (int l = 1; l <= 12 && swapped_run == 0; ++l) {
    const std::string v = field(line_of(parasol_par, l), 1);
    const double x = std::atof(v.c_str());
    if (x < 0.01 || x > 0.5) {
      swapped_run = l;
      swapped_value = v;
    }
  }
  ASSERT_GT(swapped_run, 0) << parasol_par;
  const std::string swapped_says = "parameter 1 of run " + std::to_string(swapped_run) +
                                   " (line 2 of changepar.dat, GW_ALPHA) lies outside its bounds "
                                   "0.01000 to 0.50000: the file is of a search on other inputs; "
                                   "mode 2 or 3 (the ParaSol search) writes";
  const std::string swapped = "Brenlow Creek: parameters of the ParaSol search\n" +
                              line_of(changepar, 3) + "\n" + line_of(changepar, 2) + "\n";
  const SearchCase search_cases[] = {
      {"the two parameter lines swapped after the search",
       6,
       {{"scepar.out", parasol_par}, {"sceobjf.out", parasol_objf}, {"changepar.dat", swapped}},
       "scepar.out",
       swapped_run,
       swapped_value,
       swapped_says.c_str()},
      {"the curve-number bounds narrowed to -1..1 after the search",
       6,
       {{"scepar.out", parasol_par},
        {"sceobjf.out", parasol_objf},
        {"changepar.dat", "  -1.00000   1.00000   10    3 2500CN2", 2}},
       "scepar.out",
       beyond,
       beyond_value,
       "lies outside its bounds -1.00000 to 1.00000"},
      {"a value of 99 for a parameter bounded -15..15",
       9,
       {{"scepar.out", value_99}},
       "scepar.out",
       3,
       "0.99000E+02",
       "parameter 1 of run 3 (line 2 of changepar.dat, CN2) lies outside its bounds -15.00000 to "
       "15.00000"},
      {"the parameter sets of another search of as many runs",
       6,
       {{"scepar.out", renumbered}, {"sceobjf.out", parasol_objf}},
       "scepar.out",
       4,
       "5",
       "the record is of run 5, and its record of sceobjf.out (line 5) of run 4"},
      {"an absolute percent bias that the bias file does not hold",
       9,
       {{"sceobjf.out", bias_changed}},
       "sunglasbias.out",
       3,
       field(line_of(read_file("sunglasbias.out"), 3), 2),
       "the percent bias of objective function 2 in run 2 differs from the value"},
      // Both searches start from the same run 0; their run 1 differs by the
      // seed.
      {"the ParaSol runs read with the SUNGLASSES search's biases",
       9,
       {{"scepar.out", parasol_par}, {"sceobjf.out", parasol_objf}},
       "sunglasbias.out",
       2,
       field(line_of(read_file("sunglasbias.out"), 2), 2),
       "in run 1 differs from the value"},
  };
  for (const SearchCase& c : search_cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, bytes] : after_searches) write_file(name, bytes);
    set_mode(c.mode);
    for (const Edit& e : c.edits) apply(e);
    expect_refused(folder_files(), c.file, c.line, c.value.empty() ? nullptr : c.value.c_str(),
                   c.says);
  }
}

}  // namespace
}  // namespace molv
