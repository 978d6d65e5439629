// The inputs every calibration method shares: "changepar.dat" with its
// counter and reader, and "objmet.dat" / "responsmet.dat" with their
// descriptions in the report.
#include <gtest/gtest.h>

#include <string>

#include "calibration/calibration_roles.hpp"
#include "calibration/parameter_change_file.hpp"
#include "calibration/series_definitions.hpp"
#include "common/input_error.hpp"
#include "tests/calibration_fixture.hpp"

namespace molv {
namespace {

// Each test writes its input files as text, opens them through the program's own file units, and
// calls the counting, reading or describing functions directly. Most tests follow the order those
// functions need: open, count, then read with the counted number.
class CalibrationInputs : public testing::CalibrationFixture {
 protected:
  // Writes and opens the file, then returns the number of parameter lines. Counting moves through
  // the open file, so a test that goes on to read_changepar must rewind cal_changepar_file first.
  int32_t count_changepar(const std::string& text) {
    write_file("changepar.dat", text);
    cal_changepar_file.open_existing("changepar.dat");
    return count_changepar_lines();
  }
  // Builds one line of consecutive unit numbers, each right-aligned in five columns:
  // units_line(51, 1) gives "   51" and a line end. It doesn't split long lists, so the caller
  // keeps to 50 numbers a line.
  static std::string units_line(int from, int count) {
    std::string s;
    for (int k = 0; k < count; ++k) {
      char f[16];
      std::snprintf(f, sizeof f, "%5d", from + k);
      s += f;
    }
    return s + "\n";
  }
};

const char* const title = "parameters\n";

TEST_F(CalibrationInputs, ParameterLinesAreCountedWithTheirUnitLists) {
  struct Case {
    const char* what;
    std::string body;
    int32_t count;
  };
  const std::string list50 = units_line(1, 50);
  // The number before the name is the unit count, and it decides how many list lines follow. With
  // 51 units the second list line holds only unit 51; were it not skipped, it would be taken for a
  // parameter line. In the last case the file ends after 50 of 51 units, so line B is not counted
  // and 1 remains.
  const Case cases[] = {
      {"title only", "", 0},
      {"basin, 2001 and 5000 units: no list",
       "   0.10000   0.50000    1    1    0A\n   0.10000   0.50000    1    1 2001B\n"
       "   0.10000   0.50000    1    1 5000C\n",
       3},
      {"50 units take one line, 51 two",
       "   0.10000   0.50000   10    2   50A\n" + list50 +
           "   0.10000   0.50000   10    2   51B\n" + list50 + units_line(51, 1),
       2},
      {"a negative count consumes one line",
       "   0.10000   0.50000   10    2   -3A\n   1   2   3\n   0.10000   0.50000   10    2    0B\n",
       2},
      {"a blank line ends the list",
       "   0.10000   0.50000   10    2    0A\n\n   0.10000   0.50000   10    2    0B\n", 1},
      {"code 0 ends the list",
       "   0.10000   0.50000    0    2    0A\n   0.10000   0.50000   10    2    0B\n", 0},
      {"a list cut off by the end of the file",
       "   0.10000   0.50000   10    2    0A\n   0.10000   0.50000   10    2   51B\n" + list50, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(count_changepar(title + c.body), c.count);
  }
}

TEST_F(CalibrationInputs, TheReaderFillsTheTableAndEchoesIt) {
  // The first parameter names two units, so a list line follows it. The second has a unit count of
  // 2500 and no list, and its bounds are written without a decimal point.
  const std::string text = std::string(title) +
                           "  -8.00000   4.00000   10    3    2CN2\n"
                           "    4    6\n"
                           "    200000   6000000    1    1 2500GW_ALPHA\n";
  const int32_t n = count_changepar(text);
  ASSERT_EQ(n, 2);
  cal_changepar_file.rewind();
  ParameterChangeTable t;
  read_changepar(t, n);
  write_changepar_echo(t);
  // The accessors such as lower_bound and unit count from 1, while the line and name arrays are
  // indexed from 0: lower_bound(1) and line[0] belong to the same parameter.
  EXPECT_DOUBLE_EQ(t.lower_bound(1), -8.0);
  EXPECT_DOUBLE_EQ(t.upper_bound(1), 4.0);
  EXPECT_EQ(t.parameter_code(1), 10);
  EXPECT_EQ(t.change_method(1), 3);
  EXPECT_EQ(t.units_listed(1), 2);
  EXPECT_EQ(t.unit(1, 1), 4);
  EXPECT_EQ(t.unit(1, 2), 6);
  EXPECT_EQ(t.line[0], 2);
  EXPECT_EQ(t.line[1], 4);
  // Bounds without a decimal point take their last five digits as decimals.
  EXPECT_DOUBLE_EQ(t.lower_bound(2), 2.0);
  // 6000000 splits into 60 and 00000, giving 60.00000.
  EXPECT_DOUBLE_EQ(t.upper_bound(2), 60.0);
  EXPECT_EQ(t.name[1].trimmed(), "GW_ALPHA");

  const auto lines = lines_of(report_text());
  // Ten heading lines and one line for each of the two parameters. The assertion stops the test
  // here if lines are missing, because the checks below index up to 11.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], " =================================================");
  EXPECT_EQ(lines[1], "          Parameter list of changepar.dat");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[5], "        INITIAL PARAMETER VALUES AND PARAMETER BOUNDS");
  EXPECT_EQ(lines[6], "        " + std::string(45, '='));
  EXPECT_EQ(lines[8], "  PARAMETER     INITIAL VALUE     LOWER BOUND     UPPER BOUND");
  EXPECT_EQ(lines[9], "  ---------     -------------     -----------     -----------");
  // The name is padded to ten characters, and the bounds are echoed with five decimals whatever
  // form they had in the input.
  EXPECT_EQ(lines[10], "   1  -8.00000   4.00000   10    3    2CN2       ");
  EXPECT_EQ(lines[11], "   2   2.00000  60.00000    1    1 2500GW_ALPHA  ");
}

TEST_F(CalibrationInputs, ALowerBoundAboveTheUpperIsAnInputError) {
  const std::string text = std::string(title) + "   0.10000   0.50000    1    1    0A\n" +
                           "   0.60000   0.50000    1    1    0B\n";
  // Counting stands outside the try block: it must accept the reversed bounds, and only the reader
  // may refuse them.
  const int32_t n = count_changepar(text);
  cal_changepar_file.rewind();
  ParameterChangeTable t;
  try {
    read_changepar(t, n);
    FAIL() << "bounds in the wrong order must end the run";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "changepar.dat");
    EXPECT_EQ(e.line(), 3);
  }
}

TEST_F(CalibrationInputs, DefinitionsAreCountedAndDescribed) {
  // The definitions below name locations 1 and 3, and a definition is refused when nothing writes
  // its location.
  make_location(1, "", "");
  make_location(3, "", "");
  // The fields are the variable, the method, 1 for a load or 0 for a concentration, the location
  // and the weight. In a response line the last field is the threshold.
  std::string objmet;
  objmet += "  1  1  0  1   0.000\n";  // flow: always m^3/s
  objmet += " 19  4  1  3  -2.000\n";  // temperature load: "heat"; method 4 has no name
  objmet += " 15  9  0  1   2.500\n";  // method 9 has no name either
  objmet += "  2  8  1  3   1.000\n";  // sediment load
  objmet += "  0  1  0  1   1.000\n";  // ends the list
  objmet += "  3  1  0  1   1.000\n";
  write_file("objmet.dat", objmet);
  // The second response asks for flow as a load, yet its unit in the report stays m^3/s.
  write_file("responsmet.dat", "  5  1  0  1   0.000\n  1  2  1  3  -1.000\n");
  cal_objmet_file.open_if_exists("objmet.dat");
  cal_responsmet_file.open_if_exists("responsmet.dat");
  int32_t nobj = 0;
  int32_t nresp = 0;
  count_objective_and_response_lines(nobj, nresp);
  // Four lines precede the one with variable 0; the valid line after it is not counted.
  EXPECT_EQ(nobj, 4);
  EXPECT_EQ(nresp, 2);
  CalibrationDefinitions d;
  read_objective_and_response_definitions(nobj, nresp, d);
  describe_objective_and_response_definitions(d);
  EXPECT_DOUBLE_EQ(d.weight[0], 1.0);  // 0 and below become 1
  EXPECT_DOUBLE_EQ(d.weight[1], 1.0);
  EXPECT_DOUBLE_EQ(d.weight[2], 2.5);
  EXPECT_DOUBLE_EQ(d.threshold[1], -1.0);  // thresholds as read
  EXPECT_EQ(d.objective[1].variable, 19);
  EXPECT_EQ(d.objective[1].location, 3);

  const auto lines = lines_of(report_text());
  // Methods without a name leave the first six columns blank, as for objectives 2 and 3. Variable
  // 15 has no unit here and prints asterisks.
  const std::vector<std::string> expected = {" Objective functions are (objmet.dat): ",
                                             "OBJECTIVE FUNCTION  1 =",
                                             "SSQ   for flow             (m^3/s) at location  1",
                                             "OBJECTIVE FUNCTION  2 =",
                                             "      for temperat   load  (heat ) at location  3",
                                             "OBJECTIVE FUNCTION  3 =",
                                             "      for see manual conc. (**** ) at location  1",
                                             "OBJECTIVE FUNCTION  4 =",
                                             "BIAS  for sediment   load  (T/d  ) at location  3",
                                             " Response functions are (responsmet.dat): ",
                                             "OUTPUT   1 =",
                                             "aver. for nitrate    conc. (mg/L ) at location  1",
                                             "OUTPUT   2 =",
                                             "      for flow             (m^3/s) at location  3"};
  EXPECT_EQ(lines, expected);
}

TEST_F(CalibrationInputs, HundredDefinitionsAtMostAndMissingFilesCountNone) {
  make_location(1, "", "");
  std::string many;
  for (int k = 0; k < 120; ++k) many += "  1  1  0  1   1.000\n";
  write_file("objmet.dat", many);
  cal_objmet_file.open_if_exists("objmet.dat");
  EXPECT_FALSE(cal_responsmet_file.open_if_exists("responsmet.dat"));
  int32_t nobj = 0;
  // Starts at a value other than 0, so the check below shows that the count is really set when the
  // file is missing.
  int32_t nresp = 7;
  count_objective_and_response_lines(nobj, nresp);
  EXPECT_EQ(nobj, 100);
  EXPECT_EQ(nresp, 0);
  // Trying to open the missing file must not create it.
  EXPECT_FALSE(exists("responsmet.dat"));
}

TEST_F(CalibrationInputs, DefinitionsOutsideTheSeriesFilesAreInputErrors) {
  make_location(1, "", "");
  struct Case {
    const char* line;
    const char* value;
  };
  const Case cases[] = {{" 23  1  0  1   1.000\n", "23"},   // no column 23
                        {"  1  1  0  2   1.000\n", "2"},    // no command writes location 2
                        {"  1  1  0 71   1.000\n", "71"},   // beyond the 70 files
                        {"  1  0  0  1   1.000\n", "0"},    // no objective method 0
                        {"  1 10  0  1   1.000\n", "10"}};  // nor 10
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    write_file("objmet.dat", std::string("  1  1  0  1   1.000\n") + c.line);
    cal_objmet_file.open_if_exists("objmet.dat");
    CalibrationDefinitions d;
    try {
      read_objective_and_response_definitions(2, 0, d);
      FAIL() << "the definition must be refused";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "objmet.dat");
      EXPECT_EQ(e.line(), 2);
      // The value is the offending field alone, without its padding.
      EXPECT_EQ(e.value(), c.value);
    }
  }
}

// A response method names one of the two responses: the mean and the share
// of time below the threshold.
TEST_F(CalibrationInputs, ResponseMethodsOutsideOneAndTwoAreInputErrors) {
  make_location(1, "", "");
  // An empty file with a count of 0 leaves the response lines as the only possible source of an
  // error.
  write_file("objmet.dat", "");
  write_file("responsmet.dat", "  1  2  0  1   1.000\n  1  3  0  1   1.000\n");
  cal_objmet_file.open_if_exists("objmet.dat");
  cal_responsmet_file.open_if_exists("responsmet.dat");
  CalibrationDefinitions d;
  try {
    read_objective_and_response_definitions(0, 2, d);
    FAIL() << "response method 3 must be refused";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "responsmet.dat");
    EXPECT_EQ(e.line(), 2);
    EXPECT_EQ(e.value(), "3");
  }
}

// A parameter line must change something: a change method of 1 to 3 and a
// code of the table its unit count selects.
TEST_F(CalibrationInputs, ParameterLinesThatChangeNothingAreInputErrors) {
  struct Case {
    const char* what;
    const char* line;
    const char* value;
  };
  // A unit count of 0 checks the code against the watershed-wide table, and 2500 checks it against
  // the values of an HRU. Code 18 is therefore refused here with a count of 0.
  const Case cases[] = {
      {"change method 0", "   0.10000   0.50000    1    0    0A\n", "0"},
      {"change method 4", "   0.10000   0.50000   10    4 2500B\n", "4"},
      {"code 18 has no watershed-wide value", "   0.10000   0.50000   18    1    0C\n", "18"},
      {"code 24 (slope length) has none either", "   0.10000   0.50000   24    1    0D\n", "24"},
      {"code 9 has no value of an HRU", "   0.10000   0.50000    9    1 2500E\n", "9"},
      {"soil-layer code 305: no kind 5", "   0.10000   0.50000  305    1 2500F\n", "305"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = std::string(title) + "   0.10000   0.50000    1    1 2500A\n" + c.line;
    const int32_t n = count_changepar(text);
    // The counter takes the faulty line as well, since only a blank line, code 0 or the end of the
    // file stops it. The refusal is left to read_changepar.
    ASSERT_EQ(n, 2);
    cal_changepar_file.rewind();
    ParameterChangeTable t;
    try {
      read_changepar(t, n);
      // Unlike FAIL, this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "the line must be refused";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "changepar.dat");
      EXPECT_EQ(e.line(), 3);
      EXPECT_EQ(e.value(), c.value);
    }
  }
}

}  // namespace
}  // namespace molv
