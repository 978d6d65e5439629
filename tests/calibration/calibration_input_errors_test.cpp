// Calibration inputs the tools cannot use end the run before the first
// simulated day: one edit each of the calibration sets of the example
// ("calibration/", LH-OAT; "calibration-parasol/", the SCE-based modes and
// the reruns), each ending with status 1, a message naming the file, the
// line and the value, no table holding a day, and no input file created or
// changed. The modes that read the files of an earlier run say which mode
// writes a missing or empty one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/example_run_directory.hpp"

namespace fs = std::filesystem;

namespace molv {
namespace {

// One file of the set written anew, or removed (text nullptr).
struct Edit {
  // The name is used as it stands by both write_file and fs::remove, so it is relative to the
  // directory the test runs in and carries no path.
  const char* file;
  // The whole new contents, not a patch. An empty string and nullptr are different edits: ""
  // leaves a file of no bytes, nullptr leaves no file, and the expected messages tell the two
  // apart ("the file is empty", "the file is missing"). The pointer is borrowed, so the text
  // behind it must outlive the table.
  const char* text;
};

// One row of the table below: what to lay out, what to change, and what the console must then say.
// Rows are filled by position, so a member added or moved here shifts the meaning of each row.
struct Case {
  const char* what;
  const char* overlay;  // "calibration" (mode 1) or "calibration-parasol" (mode 2)
  // Because 0 leaves "file.cio" as the overlay has it, a row cannot ask for calibration mode 0
  // itself.
  int mode;             // 0: the overlay's own mode
  std::vector<Edit> edits;
  const char* file;   // named by the message
  // A 0 is itself an expectation: the text searched for then runs straight from the file name to
  // the value or the closing colon, so a message that does name a line fails the case.
  int line;           // 0: no line named
  // Compared as text, in the form the message prints. The bounds the wrong way round keep their
  // column blanks ("   4.00000  -8.00000"), while the observed 0.200E+13 is expected as "2e+12".
  const char* value;  // nullptr: no value named
  const char* says;   // further words of the message (nullptr: none)
  // Files that must still be absent after the run. This is for files the tools look for and do not
  // find; a name that the overlay or an edit supplies would fail here.
  std::vector<const char*> not_created;
};

// Both overlays are tested through the same fixture. The base class lays out the example, runs the
// program into console_ and keeps the input set in inputs_; what is added here is the switch of
// mode, which has to follow copy_example because it edits the copied "file.cio".
class CalibrationInputErrors : public testing::ExampleRunDirectory {
 protected:
  // Line 56 of "file.cio": the calibration mode.
  void set_mode(int mode) {
    // The edit is made on the text in memory and the file is then written whole, so the other
    // lines keep their bytes.
    std::string cio = read_file("file.cio");
    std::size_t begin = 0;
    for (int l = 1; l < 56; ++l) begin = cio.find('\n', begin) + 1;
    // Exactly one character is replaced, so the mode must stand in the first column as a single
    // digit, before and after. A two-digit mode would push the rest of the line one column to the
    // right.
    cio.replace(begin, 1, std::to_string(mode));
    write_file("file.cio", cio);
  }
};

// Joins copies with nothing between them, so a line passed in brings its own line end, while a
// list unit such as "    1" is passed without one to stay on a single line. A count of 0 gives an
// empty string.
std::string repeated(const std::string& line, int times) {
  std::string s;
  for (int k = 0; k < times; ++k) s += line;
  return s;
}

// Code 10 for 51 HRUs: 50 on line 3, the 51st (no HRU 8) on line 4.
const std::string changepar_51_units =
    "Brenlow Creek\n  -8.00000   4.00000   10    3   51CN2\n" + repeated("    1", 50) + "\n    8\n";
// One title line and 101 parameter lines, two above the 99 parameters a set record holds. The
// excess is a matter of the whole file, so its case expects the count 101 as the value and no
// line.
const std::string changepar_101 =
    "Brenlow Creek\n" + repeated("   0.01000   0.50000    1    1 2500GW_ALPHA\n", 101);
const std::string objmet_41 = repeated("  1  1  0  1   1.000\n", 41);

// Some rows take c_str() of the strings above. That works because objects at namespace scope in
// one source file are initialized in the order they are written, so the strings must stay above
// the table. A row with no edits relies on the overlay lacking the file, as "goodpar.out" in mode
// 5. Limits are tried just past their edge where possible: 25000 intervals with three parameters
// make 25000 x (3 + 1) = 100000 runs, one more than the 99999 that the run numbers hold.
const Case cases[] = {
    // "changepar.dat" of the LH-OAT set: a unit is named on the line that
    // holds it, not on its parameter line.
    {"an HRU beyond the 7 of the watershed, on the list line",
     "calibration",
     0,
     {{"changepar.dat",
       "Brenlow Creek\n  -8.00000   4.00000   10    3    2CN2\n    1    9\n"
       "   0.02000   0.60000    1    1 2500GW_ALPHA\n"}},
     "changepar.dat",
     3,
     "9",
     "the unit names none of the objects",
     {}},
    {"the 51st unit of a list, on its second list line",
     "calibration",
     0,
     {{"changepar.dat", changepar_51_units.c_str()}},
     "changepar.dat",
     4,
     "8",
     nullptr,
     {}},
    {"a reach no route command routes",
     "calibration",
     0,
     {{"changepar.dat",
       "Brenlow Creek\n  -8.00000   4.00000   10    3 2500CN2\n"
       "   0.10000   1.00000   36    1    3RK2CBOD\n    1    2    4\n"}},
     "changepar.dat",
     4,
     "4",
     nullptr,
     {}},
    {"a soil layer beyond the profiles",
     "calibration",
     0,
     {{"changepar.dat", "Brenlow Creek\n   0.10000   0.50000 1202    1 2500SOL_K12\n"}},
     "changepar.dat",
     2,
     "1202",
     "soil layer 12",
     {}},
    {"one depth for every soil layer of HRU 3",
     "calibration",
     0,
     {{"changepar.dat", "Brenlow Creek\n 100.00000 900.00000   16    1    1SOL_Z\n    3\n"}},
     "changepar.dat",
     3,
     "3",
     "no deeper than layer 1",
     {}},
    {"change method 4",
     "calibration",
     0,
     {{"changepar.dat", "Brenlow Creek\n  -8.00000   4.00000   10    4 2500CN2\n"}},
     "changepar.dat",
     2,
     "4",
     nullptr,
     {}},
    {"bounds the wrong way round",
     "calibration",
     0,
     {{"changepar.dat", "Brenlow Creek\n   4.00000  -8.00000   10    3 2500CN2\n"}},
     "changepar.dat",
     2,
     "   4.00000  -8.00000",
     nullptr,
     {}},
    {"an objective function at a location no command writes",
     "calibration",
     0,
     {{"objmet.dat", "  1  1  0  1   1.000\n  1  5  0  2   1.000\n"}},
     "objmet.dat",
     2,
     "2",
     nullptr,
     {}},
    {"response method 3",
     "calibration",
     0,
     {{"responsmet.dat", "  1  1  0  1   0.000\n  1  3  0  1   0.500\n"}},
     "responsmet.dat",
     2,
     "3",
     nullptr,
     {}},
    {"no Latin-hypercube interval",
     "calibration",
     0,
     {{"sensin.dat", "0\n0.05\n0\n"}},
     "sensin.dat",
     1,
     "0",
     nullptr,
     {}},
    {"a missing LH-OAT control file",
     "calibration",
     0,
     {{"sensin.dat", nullptr}},
     "sensin.dat",
     0,
     nullptr,
     nullptr,
     {"sensin.dat"}},
    {"an observed record that cannot be read",
     "calibration",
     0,
     {{"outlet.obs", " 2001    1     0.500E-01\n 2001    2     0.5?0E-01\n"}},
     "outlet.obs",
     2,
     "0.5?0E-01",
     nullptr,
     {}},
    // An observed value whose squared differences over a run could pass the
    // 4-byte reals of the per-run files; 1e12, the largest taken, runs (the
    // third variable, not compared, is held too).
    {"an observed value above 1e12",
     "calibration",
     0,
     {{"outlet.obs", " 2001    1     0.100E+13\n 2001    2     0.500E-01  0.000E+00  0.200E+13\n"}},
     "outlet.obs",
     2,
     "2e+12",
     "(columns 36-46) must be at most 1e12",
     {}},
    // The observed series: in date order, inside the run, not empty.
    {"observed records in descending date order",
     "calibration",
     0,
     {{"outlet.obs", " 2001    3     0.500E-01\n 2001    2     0.500E-01\n"}},
     "outlet.obs",
     2,
     "2001 2",
     "dated on or before the record above it (2001 3)",
     {}},
    {"an observed date given twice",
     "calibration",
     0,
     {{"outlet.obs",
       " 2001    1     0.500E-01\n 2001    2     0.500E-01\n"
       " 2001    2     0.600E-01\n"}},
     "outlet.obs",
     3,
     "2001 2",
     "ascend by date",
     {}},
    // A daily series holds days 1 to 365 (366 in a leap year).
    {"an observed day of year beyond the year",
     "calibration",
     0,
     {{"outlet.obs", " 2001    1     0.500E-01\n 2001  400     0.500E-01\n"}},
     "outlet.obs",
     2,
     "400",
     "the day of year of the record lies outside 1 to 365 of year 2001",
     {}},
    {"a negative observed day of year",
     "calibration",
     0,
     {{"outlet.obs", " 2001   -5     0.500E-01\n 2001    2     0.500E-01\n"}},
     "outlet.obs",
     1,
     "-5",
     "outside 1 to 365",
     {}},
    {"day 366 of a year that is not a leap year",
     "calibration",
     0,
     {{"outlet.obs", " 2001  365     0.500E-01\n 2001  366     0.500E-01\n"}},
     "outlet.obs",
     2,
     "366",
     "outside 1 to 365 of year 2001",
     {}},
    {"day 367 of a leap year, after its day 366",
     "calibration",
     0,
     {{"outlet.obs",
       " 2001    1     0.500E-01\n 2004  366     0.500E-01\n 2004  367     0.500E-01\n"}},
     "outlet.obs",
     3,
     "367",
     "outside 1 to 366 of year 2004",
     {}},
    {"day 0 of a dated observed record",
     "calibration",
     0,
     {{"outlet.obs", " 2001    0     0.500E-01\n 2001    2     0.500E-01\n"}},
     "outlet.obs",
     1,
     "0",
     "outside 1 to 365",
     {}},
    {"observations dated wholly before the run",
     "calibration",
     0,
     {{"outlet.obs", " 1999    1     0.500E-01\n 1999    2     0.500E-01\n"}},
     "outlet.obs",
     0,
     nullptr,
     "none is dated within the run's series from day 1 of 2001 to day 365 of 2001 (lines 8 to 11 "
     "and 60 of file.cio), a daily series (one record a day, without an hour); mode 1 (the LH-OAT "
     "sensitivity analysis)",
     {}},
    {"an empty observed series",
     "calibration",
     0,
     {{"outlet.obs", ""}},
     "outlet.obs",
     0,
     nullptr,
     "the observed series holds no record: mode 1 (the LH-OAT sensitivity analysis)",
     {}},
    // Selections that name nothing the input set holds.
    {"the leaf area of a plant record between those of the database",
     "calibration",
     0,
     {{"changepar.dat",
       "Brenlow Creek\n  -8.00000   4.00000   10    3 2500CN2\n"
       "   1.00000   6.00000   61    1    2BLAI\n    1    7\n"}},
     "changepar.dat",
     4,
     "7",
     "the plant database holds no record 7",
     {}},
    {"a pesticide record between those of the database",
     "calibration",
     0,
     {{"pesticide.db",
       "  1Atrazine              100.0 0.45     5.0    60.0 0.75     33.000\n"
       "  2Metolachlor           200.0 0.40     5.0    90.0 0.75    488.000\n"
       "  3Glyphosate          24000.0 0.60     3.0    47.0 0.75  11600.000\n"
       "  4MCPA amine             75.0 0.50     7.0    25.0 0.75  29000.000\n"
       "  6Simazine              130.0 0.50     5.0    60.0 0.75      6.200\n"},
      {"changepar.dat",
       "Brenlow Creek\n  -8.00000   4.00000   10    3 2500CN2\n"
       "   0.10000   0.90000   63    1    2WOF\n    6    5\n"}},
     "changepar.dat",
     4,
     "5",
     "the pesticide database holds no record 5",
     {}},
    {"a soil layer below the last of an HRU",
     "calibration",
     0,
     {{"changepar.dat", "Brenlow Creek\n 100.00000 900.00000  602    1    1SOL_Z6\n    5\n"}},
     "changepar.dat",
     3,
     "5",
     "soil layer 6 (code 602) lies below the last layer of HRU 5, whose profile holds 4 layers",
     {}},
    // Counts beyond what the tools can hold.
    {"more Latin-hypercube intervals than the run numbers hold",
     "calibration",
     0,
     {{"sensin.dat", "2147483647\n0.05\n0\n"}},
     "sensin.dat",
     1,
     "2147483647",
     "the run numbers of its per-run files hold at most 99999 runs",
     {}},
    {"25000 intervals for three parameters: 100000 runs",
     "calibration",
     0,
     {{"sensin.dat", "\n25000\n0.05\n0\n"}},
     "sensin.dat",
     2,
     "25000",
     "would run the model 100000 times",
     {}},
    // The SCE-based modes and the reruns.
    {"a subbasin beyond the 3 of the watershed",
     "calibration-parasol",
     0,
     {{"changepar.dat",
       "Brenlow Creek\n -15.00000  15.00000   10    3 2500CN2\n"
       "   0.00000   9.00000   52    1    1TLAPS\n    4\n"}},
     "changepar.dat",
     4,
     "4",
     nullptr,
     {}},
    {"no complex",
     "calibration-parasol",
     0,
     {{"parasolin.dat", "400\n5\n0.001\n0\n0\n0\n0\n0\n1\n2\n0\n10\n"}},
     "parasolin.dat",
     4,
     "0",
     nullptr,
     {}},
    {"observations of the run's year all missing",
     "calibration-parasol",
     0,
     {{"outlet.obs", " 2001    1    -0.100E+01\n 2001    2    -0.100E+01\n"}},
     "objmet.dat",
     1,
     "1",
     "objective function 1 has no observations: the records of \"outlet.obs\" that pair with the "
     "simulated series give no value of variable 1",
     {}},
    {"no more observations than parameters for the chi-squared statistic",
     "calibration-parasol",
     0,
     {{"outlet.obs",
       " 2001    1     0.510E-01\n 2001    2    -0.100E+01\n 2001    3     0.490E-01\n"}},
     "objmet.dat",
     0,
     "2",
     "needs more observations than the 2 parameters",
     {}},
    // Named at the file that lacks the definitions, not at the control
    // file's criterion count, which had nothing to count.
    {"no objective function for the ParaSol search",
     "calibration-parasol",
     0,
     {{"objmet.dat", ""}},
     "objmet.dat",
     0,
     nullptr,
     "defines no objective function",
     {}},
    {"no objective function for the SUNGLASSES search",
     "calibration-parasol",
     8,
     {{"objmet.dat", "\n"}},
     "objmet.dat",
     0,
     nullptr,
     "defines no objective function",
     {}},
    {"a percent bias as the criterion of the ParaSol search",
     "calibration-parasol",
     0,
     {{"objmet.dat", "  1  8  0  1   1.000\n"}},
     "objmet.dat",
     1,
     "8",
     "give the criterion the absolute percent bias (method 9)",
     {}},
    {"a percent bias as the criterion of the SUNGLASSES search",
     "calibration-parasol",
     8,
     {{"objmet.dat", "  1  1  0  1   1.000\n  1  8  0  1   1.000\n"}},
     "objmet.dat",
     2,
     "8",
     "can be negative",
     {}},
    {"two billion classes of the Bayesian statistic",
     "calibration-parasol",
     0,
     {{"parasolin.dat", "400\n5\n0.001\n2\n0\n0\n0\n0\n2\n2\n0\n2000000000\n"}},
     "parasolin.dat",
     12,
     "2000000000",
     "the search stops at its limit of 400 runs (line 1)",
     {}},
    {"more parameters than a set record holds",
     "calibration-parasol",
     0,
     {{"changepar.dat", changepar_101.c_str()}},
     "changepar.dat",
     0,
     "101",
     "at most 99 parameters",
     {}},
    {"observed records out of order, mode 4",
     "calibration-parasol",
     4,
     {{"outlet.obs",
       " 2001    1     0.510E-01\n 2001    3     0.490E-01\n"
       " 2001    2     0.490E-01\n"}},
     "outlet.obs",
     3,
     "2001 2",
     "ascend by date",
     {}},
    {"observations of another year than the run's, mode 5",
     "calibration-parasol",
     5,
     {{"outlet.obs", " 2002    1     0.510E-01\n 2002    2     0.490E-01\n"},
      {"goodpar.out", "    1 0.60000E+01 0.12000E+00\n"}},
     "outlet.obs",
     0,
     nullptr,
     "mode 5 (the reruns of the good parameter sets) scores the runs against it",
     {}},
    {"a bias limit of an objective function objmet.dat lacks",
     "calibration-parasol",
     8,
     {{"sunglasmet.in", "    2    -1.000     1.000\n"}},
     "sunglasmet.in",
     1,
     "2",
     nullptr,
     {}},
    {"41 objective functions for the envelopes of mode 5",
     "calibration-parasol",
     5,
     {{"objmet.dat", objmet_41.c_str()}},
     "objmet.dat",
     41,
     "1",
     "at most 40 definitions",
     {}},
    {"a best set of one value for two parameters",
     "calibration-parasol",
     4,
     {{"bestpar.out", "    1 0.60000E+01\n"}},
     "bestpar.out",
     1,
     "1",
     nullptr,
     {}},
    {"a good set of three values",
     "calibration-parasol",
     5,
     {{"goodpar.out", "    1 0.60000E+01 0.12000E+00\n    2 0.60000E+01 0.12000E+00 0.1E+00\n"}},
     "goodpar.out",
     2,
     "3",
     nullptr,
     {}},
    // Files of an earlier run: missing or empty, the message names the mode
    // that writes them, and the run does not create them.
    {"mode 4 without a best set",
     "calibration-parasol",
     4,
     {{"bestpar.out", nullptr}},
     "bestpar.out",
     0,
     nullptr,
     "modes 2, 3, 6, 8 and 9 write",
     {"bestpar.out"}},
    {"mode 5 without good sets",
     "calibration-parasol",
     5,
     {},
     "goodpar.out",
     0,
     nullptr,
     "modes 2, 3 and 6 (ParaSol) write",
     {"goodpar.out"}},
    {"mode 4 on an empty best-set file",
     "calibration-parasol",
     4,
     {{"bestpar.out", ""}},
     "bestpar.out",
     0,
     nullptr,
     "the file is empty: modes 2, 3, 6, 8 and 9 write the best parameter set, which mode 4 "
     "reruns",
     {}},
    {"mode 5 on an empty good-set file",
     "calibration-parasol",
     5,
     {{"goodpar.out", ""}},
     "goodpar.out",
     0,
     nullptr,
     "the file is empty: modes 2, 3 and 6 (ParaSol) write the good parameter sets, which mode 5 "
     "reruns",
     {}},
    {"mode 6 on a fresh set",
     "calibration-parasol",
     6,
     {},
     "sceobjf.out",
     0,
     nullptr,
     "mode 2 or 3 (the ParaSol search) writes",
     {"sceobjf.out", "scepar.out", "sceresponse.out"}},
    {"mode 9 on a fresh set",
     "calibration-parasol",
     9,
     {},
     "sceobjf.out",
     0,
     nullptr,
     "the file is missing: mode 8 (the SUNGLASSES search) writes",
     {"sceobjf.out", "scepar.out", "respons.out", "sunglasbias.out"}},
    {"mode 9 on an empty per-run file",
     "calibration-parasol",
     9,
     {{"sceobjf.out", ""}},
     "sceobjf.out",
     0,
     nullptr,
     "the file is empty: mode 8 (the SUNGLASSES search) writes",
     {"scepar.out", "respons.out", "sunglasbias.out"}},
    {"mode 9 without the biases of the search",
     "calibration-parasol",
     9,
     {{"sceobjf.out", "    0 0.10000E+01\n    1 0.20000E+01\n"},
      {"scepar.out", "    1 0.60000E+01 0.12000E+00\n"}},
     "sunglasbias.out",
     0,
     nullptr,
     "mode 8 (the SUNGLASSES search) writes",
     {"respons.out", "sunglasbias.out"}},
    {"mode 9 on an empty file of parameter sets after runs",
     "calibration-parasol",
     9,
     {{"sceobjf.out", "    0 0.10000E+01\n    1 0.20000E+01\n"},
      {"scepar.out", ""},
      {"respons.out", "    1 0.10000E+01\n"},
      {"sunglasbias.out", "    0 0.10000E+01\n    1-0.20000E+01\n"}},
     "scepar.out",
     0,
     nullptr,
     "the file is empty: mode 8 (the SUNGLASSES search) writes",
     {}},
    {"mode 9 on an empty file of responses after runs",
     "calibration-parasol",
     9,
     {{"sceobjf.out", "    0 0.10000E+01\n    1 0.20000E+01\n"},
      {"scepar.out", "    1 0.60000E+01 0.12000E+00\n"},
      {"respons.out", ""},
      {"sunglasbias.out", "    0 0.10000E+01\n    1-0.20000E+01\n"}},
     "respons.out",
     0,
     nullptr,
     "the file is empty: mode 8 (the SUNGLASSES search) writes",
     {}},
    {"mode 9 on biases of two objective functions",
     "calibration-parasol",
     9,
     {{"sceobjf.out", "    0 0.10000E+01\n    1 0.20000E+01\n"},
      {"scepar.out", "    1 0.60000E+01 0.12000E+00\n"},
      {"respons.out", "    1 0.10000E+01\n"},
      {"sunglasbias.out", "    0 0.10000E+01 0.10000E+01\n    1-0.20000E+01 0.10000E+01\n"}},
     "sunglasbias.out",
     1,
     "2",
     "objmet.dat 1 objective function: the file is of a search on other inputs; mode 8",
     {}},
    {"mode 6 on a run record that cannot be read",
     "calibration-parasol",
     6,
     {{"sceobjf.out", "    0 0.10000E+01\n    1 0.2X000E+01\n"},
      {"scepar.out", "    1 0.60000E+01 0.12000E+00\n"},
      {"sceresponse.out", "    1 0.10000E+01\n"}},
     "sceobjf.out",
     2,
     "0.2X000E+01",
     nullptr,
     {}},
    {"mode 6 on run files of two searches",
     "calibration-parasol",
     6,
     {{"sceobjf.out", "    0 0.10000E+01\n    1 0.20000E+01\n    2 0.30000E+01\n"},
      {"scepar.out", "    1 0.60000E+01 0.12000E+00\n"},
      {"sceresponse.out", "    1 0.10000E+01\n    2 0.10000E+01\n"}},
     "scepar.out",
     0,
     "1",
     "do not belong to the 2 runs of sceobjf.out",
     {}},
};

// Each row goes through the same steps: lay out the example, set the mode, apply the edits, record
// the result as the input set, run the program, then check the console, the output tables and the
// inputs. The checks are EXPECTs, so a row that fails does not keep the later rows from running.
TEST_F(CalibrationInputErrors, EndTheRunBeforeTheFirstDay) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one scratch directory, so this call also has to undo the row before. "mode 5
    // without good sets" expects no "goodpar.out", although an earlier row wrote one; a file left
    // behind would turn that case into another.
    copy_example(c.overlay);
    if (c.mode != 0) set_mode(c.mode);
    for (const Edit& e : c.edits) {
      if (e.text == nullptr) {
        // Removing a file that is not there is no error for fs::remove, it only returns false. A
        // misspelt name in a row would therefore go unnoticed here.
        fs::remove(e.file);
      } else {
        write_file(e.file, e.text);
      }
    }
    // Has to stand after the mode and the edits and before the run. The comparison at the end of
    // the loop is with this recorded set; recorded earlier, the test's own edits would count as
    // changes made by the program.
    record_inputs();

    EXPECT_EQ(run_molv(), 1) << console_;
    std::string place = "\"" + std::string(c.file) + "\"";
    if (c.line > 0) place += ", line " + std::to_string(c.line);
    if (c.value != nullptr) place += ", value \"" + std::string(c.value) + "\"";
    EXPECT_NE(console_.find(" Input error in file " + place + ":"), std::string::npos)
        << place << "\n"
        << console_;
    // These words are looked for anywhere in the console text, apart from the place, so a row can
    // quote just the part of the explanation that matters to it.
    if (c.says != nullptr) {
      EXPECT_NE(console_.find(c.says), std::string::npos) << console_;
    }

    // Before the first day: no progress line, no daily record in the
    // reach table or the calibration series, and no closing line.
    EXPECT_EQ(console_.find("Executing year"), std::string::npos) << console_;
    // The program must not report success on a run that ends with status 1.
    EXPECT_EQ(console_.find("Execution successfully completed"), std::string::npos);
    // The line end before the word ties the match to the start of a line, so a heading with REACH
    // further along its line does not count as a daily record. The reach table may hold headings;
    // the calibration series checked next must have no bytes at all.
    EXPECT_EQ(read_file("output.rch").find("\nREACH "), std::string::npos);
    EXPECT_EQ(read_file("autocal1.out"), "");

    // No input file created or changed.
    expect_inputs_unchanged();
    // A file opened for reading and created by accident would be left empty, and the next run
    // would then report an empty file where it should report a missing one.
    for (const char* name : c.not_created) EXPECT_FALSE(exists(name)) << name << " created";
  }
}

// Mode 6 on the files of one small finished search (mode 2, 30 runs), each
// case one edit of them or of the inputs they must match: the run ends
// with status 1 before the first day, the message naming the file, its line
// and the value, and every file as it was.
TEST_F(CalibrationInputErrors, TheSelectionAgainHoldsTheSearchToTheInputs) {
  // The whole test works on this one copy. The search runs once, and its files are kept as strings
  // from which the cases below are made.
  copy_example("calibration-parasol");
  std::string controls = read_file("parasolin.dat");
  controls.replace(0, 3, "30 ");
  write_file("parasolin.dat", controls);
  ASSERT_EQ(run_molv(), 0) << console_;
  // The order matters below: search[0] is the objective functions, search[1] the parameter sets
  // and search[2] the responses, and the same index pairs a name with its text when the files are
  // written back.
  const std::vector<std::string> search_files = {"sceobjf.out", "scepar.out", "sceresponse.out"};
  std::vector<std::string> search;
  for (const std::string& f : search_files) search.push_back(read_file(f));
  // Asks for at least 30 records and not exactly 30, so a search that ends a little over its limit
  // passes. It also makes sure there is a run 10 to spoil further down.
  ASSERT_GE(std::count(search[1].begin(), search[1].end(), '\n'), 30) << search[1];
  // The unedited files are tried first in mode 6. Since that run must succeed, an error in a case
  // below comes from its edit and not from the search files themselves.
  set_mode(6);
  // The earlier search as it ended: the selection again runs.
  ASSERT_EQ(run_molv(), 0) << console_;

  // Each record of "scepar.out" cut to its first value.
  std::string one_value;
  // The loop advances only through at = end + 1, so each record must end with a line end: for a
  // last line without one, npos + 1 would set at back to 0 and the loop would not finish.
  for (std::size_t at = 0; at < search[1].size();) {
    const std::size_t end = search[1].find('\n', at);
    // 17 characters are the run number in 5 columns and one value in 12. "    1 0.60000E+01
    // 0.12000E+00" becomes "    1 0.60000E+01".
    one_value += search[1].substr(at, 17) + "\n";
    at = end + 1;
  }
  // Line 11 of "sceobjf.out" (run 10) a negative sum of squares.
  std::string negative = search[0];
  std::size_t line11 = 0;
  for (int l = 1; l < 11; ++l) line11 = negative.find('\n', line11) + 1;
  // The replaced length stops short of the line end, so the number of lines stays the same. The
  // minus sign fills the first of the value's 12 columns and so touches the run number: 5 columns
  // for "   10", then "-0.10000E+03", the value the message must quote.
  negative.replace(line11, negative.find('\n', line11) - line11, "   10-0.10000E+03");

  // Smaller than Case, because overlay and mode are the same for all rows. Here says must be set
  // in each row: it goes to find without a test for nullptr.
  struct SearchCase {
    const char* what;
    std::vector<Edit> edits;
    const char* file;
    int line;
    const char* value;
    const char* says;
  };
  const std::string changepar = read_file("changepar.dat");
  const std::string third = changepar + "   0.01000   0.50000    5    1 2500REVAPMN\n";
  const SearchCase search_cases[] = {
      {"parameter sets of one value for two parameters",
       {{"scepar.out", one_value.c_str()}},
       "scepar.out",
       1,
       "1",
       "the record holds 1 value, changepar.dat 2 parameters: the file is of a search on other "
       "inputs; mode 2 or 3 (the ParaSol search) writes"},
      {"a third parameter after the search",
       {{"changepar.dat", third.c_str()}},
       "scepar.out",
       1,
       "2",
       "changepar.dat 3 parameters"},
      {"a second objective function after the search",
       {{"objmet.dat", "  1  1  0  1   1.000\n  1  5  0  1   1.000\n"}},
       "sceobjf.out",
       1,
       "1",
       "objmet.dat 2 objective functions"},
      {"a second response after the search",
       {{"responsmet.dat", "  1  1  0  1   0.000\n  1  2  0  1   0.500\n"}},
       "sceresponse.out",
       1,
       "1",
       "responsmet.dat 2 responses"},
      {"a negative sum of squares",
       {{"sceobjf.out", negative.c_str()}},
       "sceobjf.out",
       11,
       "-0.10000E+03",
       "objective function 1 (method 1 of objmet.dat) cannot be negative"},
      {"an empty file of parameter sets",
       {{"scepar.out", ""}},
       "scepar.out",
       0,
       nullptr,
       "the file is empty: mode 2 or 3 (the ParaSol search) writes"},
      {"an empty file of responses",
       {{"sceresponse.out", ""}},
       "sceresponse.out",
       0,
       nullptr,
       "the file is empty: mode 2 or 3 (the ParaSol search) writes"},
      {"more classes of the Bayesian statistic than runs",
       {{"parasolin.dat", "30\n5\n0.001\n2\n0\n0\n0\n0\n2\n2\n0\n100000\n"}},
       "parasolin.dat",
       12,
       "100000",
       "the earlier search holds"},
      {"a percent bias as the criterion",
       {{"objmet.dat", "  1  8  0  1   1.000\n"}},
       "objmet.dat",
       1,
       "8",
       "method 9"},
  };
  // The input set and the search as they were, written back for each case.
  std::map<std::string, std::string> given = inputs_;
  // These two files were changed after the copy, and this test does not record the inputs again.
  // They are read back from the directory so that each case keeps mode 6 and the limit of 30 runs.
  for (const char* f : {"file.cio", "parasolin.dat"}) given[f] = read_file(f);
  // Putting the search files among the inputs does two things: each case starts from the finished
  // search, and the check for unchanged inputs covers them too.
  for (std::size_t k = 0; k < search_files.size(); ++k) given[search_files[k]] = search[k];
  for (const SearchCase& c : search_cases) {
    SCOPED_TRACE(c.what);
    // Starting again from the full set drops the edit of the case before.
    inputs_ = given;
    // The edits go into the map and not straight to the directory, so the expected contents and
    // the files written next are the same. A row here cannot remove a file: nullptr is not a valid
    // text for a std::string.
    for (const Edit& e : c.edits) inputs_[e.file] = e.text;
    for (const auto& [name, bytes] : inputs_) write_file(name, bytes);

    EXPECT_EQ(run_molv(), 1) << console_;
    std::string place = "\"" + std::string(c.file) + "\"";
    if (c.line > 0) place += ", line " + std::to_string(c.line);
    if (c.value != nullptr) place += ", value \"" + std::string(c.value) + "\"";
    EXPECT_NE(console_.find(" Input error in file " + place + ":"), std::string::npos)
        << place << "\n"
        << console_;
    EXPECT_NE(console_.find(c.says), std::string::npos) << console_;
    EXPECT_EQ(console_.find("Executing year"), std::string::npos) << console_;
    expect_inputs_unchanged();
  }
}

// Modes 6 and 9 on the run files of a search of two runs (written here as
// modes 2 and 8 write them): the analysis runs, the run files it reads are
// left as they were, and no file it only reads is created ("sunglasmet.in"
// is absent: no bias limits).
TEST_F(CalibrationInputErrors, TheAnalysisAgainReadsTheRunFilesAndCreatesNone) {
  // Pairs a mode with the files of the earlier search that it reads. The same texts serve as the
  // input and as the expected contents after the run.
  struct Analysis {
    int mode;
    std::vector<Edit> run_files;
  };
  // Three records stand for two runs, because this file also has a record for run 0; the parameter
  // sets and the responses start at run 1.
  const char* objf = "    0 0.30000E+01\n    1 0.20000E+01\n    2 0.40000E+01\n";
  // Two parameters to a record, as many as the overlay's "changepar.dat" has. In the second record
  // the minus sign follows the run number without a blank, so the values have to be read by column
  // and not by blanks.
  const char* par = "    1 0.60000E+01 0.12000E+00\n    2-0.50000E+01 0.30000E+00\n";
  const char* resp = "    1 0.70000E-01\n    2 0.80000E-01\n";
  // Mode 9 takes its responses from "respons.out" where mode 6 uses "sceresponse.out", and it
  // needs the biases as well, which again begin with run 0.
  const Analysis analyses[] = {
      {6, {{"sceobjf.out", objf}, {"scepar.out", par}, {"sceresponse.out", resp}}},
      {9,
       {{"sceobjf.out", objf},
        {"scepar.out", par},
        {"respons.out", resp},
        {"sunglasbias.out", "    0 0.10000E+01\n    1-0.20000E+01\n    2 0.30000E+01\n"}}},
  };
  for (const Analysis& c : analyses) {
    SCOPED_TRACE(c.mode);
    copy_example("calibration-parasol");
    set_mode(c.mode);
    // Has to follow the copy, which could bring the file back. Its absence must not end mode 9,
    // unlike that of the run files.
    fs::remove("sunglasmet.in");
    for (const Edit& e : c.run_files) write_file(e.file, e.text);

    EXPECT_EQ(run_molv(), 0) << console_;
    EXPECT_NE(console_.find(" number of selections"), std::string::npos) << console_;
    // The progress text of a model run must be missing: both modes work from the recorded runs
    // alone and do not run the model again.
    EXPECT_EQ(console_.find(" simulation "), std::string::npos) << console_;
    // Compares the full text, so even a rewrite that only changed the layout of a number would
    // show.
    for (const Edit& e : c.run_files) EXPECT_EQ(read_file(e.file), e.text) << e.file;
    EXPECT_FALSE(exists("sunglasmet.in"));
    EXPECT_TRUE(exists("bestpar.out"));  // rewritten by the analysis
  }
}

}  // namespace
}  // namespace molv
