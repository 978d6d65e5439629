// The SUNGLASSES selection on a hand case: five runs with criteria 3, 1,
// 2, 5, 4 and biases -12, -5, 15, -20, 3.
#include "calibration/sunglasses.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/input_error.hpp"
#include "tests/calibration_fixture.hpp"

namespace molv {
namespace {

// Checks that runs are accepted up to the lowest criterion at which their biases reach both
// limits. SetUp writes the run tables and opens them on the shared calibration files; select then
// writes one set of limits, runs the selection and returns the file of accepted sets. The last
// test checks the index sort by itself.
class SunglassesSelection : public testing::CalibrationFixture {
 protected:
  void SetUp() override {
    CalibrationFixture::SetUp();
    write_file("sceparobj.dat",
               "    1    0 0.10000E+00 0.30000E+01\n    2    0 0.20000E+00 0.10000E+01\n"
               "    3    0 0.30000E+00 0.20000E+01\n    4    0 0.40000E+00 0.50000E+01\n"
               "    5    0 0.50000E+00 0.40000E+01\n");
    write_file("sunglasbias.out",
               "    0 0.00000E+00\n    1-0.12000E+02\n    2-0.50000E+01\n    3 0.15000E+02\n"
               "    4-0.20000E+02\n    5 0.30000E+01\n");
    write_file("sceobjf.out",
               "    0 0.9E+01\n    1 0.30000E+01\n    2 0.10000E+01\n    3 0.20000E+01\n"
               "    4 0.50000E+01\n    5 0.40000E+01\n");
    write_file("respons.out", "");
    cal_work_file_1.open("sceparobj.dat");
    cal_bias_file.open("sunglasbias.out");
    cal_objf_file.open("sceobjf.out");
    cal_resp_file.open("respons.out");
    cal_goodpar_file.open("SGgoodpar.out");
    cal_sg_objf_file.open("sunglasuncobjf.out");
    cal_sg_resp_file.open("sunglasuncbias.out");
  }
  std::string select(const std::string& limits) {
    write_file("sunglasmet.in", limits);
    cal_bias_limit_file.open("sunglasmet.in");
    BiasLimits bias_limits;
    // Reading the limits before the capture starts means that an exception from a refused line
    // leaves no capture pending.
    read_bias_limits(1, bias_limits);
    ::testing::internal::CaptureStdout();
    select_sunglasses_sets(1, 1, 5, {0.0, 1.0}, {10}, 0, bias_limits);
    const std::string console = ::testing::internal::GetCapturedStdout();
    cal_goodpar_file.flush();
    return read_file("SGgoodpar.out");
  }
};

// By rising criterion the biases are -5 (run 2), 15 (run 3) and -12 (run 1). Runs 2 and 3 pass
// only the upper limit; run 1 also passes -10, so its criterion 3 becomes the threshold and runs 1
// to 3 are listed in file order.
TEST_F(SunglassesSelection, LimitsOfTenPercent) {
  EXPECT_EQ(select("    1   -10.000    10.000\n"),
            "    1 0.10000E+00\n    2 0.20000E+00\n    3 0.30000E+00\n");
  EXPECT_NE(report_text().find(" Limit on global objective function =  3"), std::string::npos);
}

// Without limit lines runs 2 and 3 suffice, since -5 and 15 lie on either side of zero. The output
// file is opened once, in SetUp, so the empty second result also shows that a selection does not
// append to the one before.
TEST_F(SunglassesSelection, NoLimitsAndASelectionNeedingEveryRun) {
  EXPECT_EQ(select(""), "    2 0.20000E+00\n    3 0.30000E+00\n");
  // Limits only the last run reaches: a failure, and the file holds nothing.
  EXPECT_EQ(select("    1   -19.000    10.000\n"), "");
  EXPECT_NE(report_text().find("sunglasses couldnt make any selection"), std::string::npos);
}

// No bias reaches the 20 on the second line, so taking it would make the selection fail; the
// unchanged result shows that the readable field was dropped too.
TEST_F(SunglassesSelection, BiasLimitLinesOutsideTheTableOrUnreadable) {
  // An unreadable field keeps the limits and warns in the report.
  EXPECT_EQ(select("    1   -10.000    10.000\n    1      abcd    20.000\n"),
            "    1 0.10000E+00\n    2 0.20000E+00\n    3 0.30000E+00\n");
  EXPECT_NE(report_text().find("sunglasmet.in\", line 2"), std::string::npos);
  try {
    select("    2   -10.000    10.000\n");
    FAIL() << "a function the table does not have must be refused";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "sunglasmet.in");
    EXPECT_EQ(e.line(), 1);
  }
}

TEST(SortAscendingWithIndex, StableWithPositions) {
  std::vector<double> v = {3, 1, 2, 1};
  std::vector<int32_t> idx;
  // Positions count from 1, and the equal values at 2 and 4 keep their input order.
  sort_ascending_with_index(v, idx, 4);
  EXPECT_EQ(idx, (std::vector<int32_t>{2, 4, 3, 1}));
}

}  // namespace
}  // namespace molv
