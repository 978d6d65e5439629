// The fixed-format SCE set-up reader of the calibration toolset: its
// defaults, checks and control tables.
#include "calibration/batch_runs.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/calibration_fixture.hpp"

namespace molv {
namespace {

class SceSetupReader : public testing::CalibrationFixture {
 protected:
  // Writes the controls in fixed columns of five characters, so ngs 40 and kstop 19 give "  500
  // 19 0.01   40    0    0".
  void write_scein(int ngs, int kstop) {
    char line[64];
    std::snprintf(line, sizeof line, "%5d%5d%5.2f%5d%5d%5d\n", 500, kstop, 0.01, ngs, 0, 0);
    std::string text = line;
    text += "\n";  // the size line, skipped with the default flag 0
    // Twenty parameter lines, each bounded 0 to 1, give the table count of 20 and the X20 line
    // expected in the report.
    for (int k = 1; k <= 20; ++k) text += "   0.00000   1.00000   10    0\n";
    write_file("scein.dat", text);
    write_file("calmet.dat", "  1  1  0  1   0.000\n");
  }
};

TEST_F(SceSetupReader, DefaultSizesAndTheirChecks) {
  write_scein(40, 19);
  SceSetup s;
  read_sce_inputs_unused(s);
  EXPECT_EQ(s.table.count, 20);
  EXPECT_EQ(s.points_per_complex, 33);
  EXPECT_EQ(s.points_per_subcomplex, 17);
  EXPECT_EQ(s.steps_per_complex, 33);
  EXPECT_EQ(s.warnings, 0);
  EXPECT_EQ(s.seed, 1969);
  EXPECT_DOUBLE_EQ(s.weight.at(0), 1.0);

  // Both values now lie one above those accepted without a warning: 20 loops come back as 5 and 41
  // complexes as 2. The points become 2 x 20 + 1 = 41 and 20 + 1 = 21.
  write_scein(41, 20);
  read_sce_inputs_unused(s);
  EXPECT_EQ(s.stop_loops, 5);
  EXPECT_EQ(s.complexes, 2);
  EXPECT_EQ(s.points_per_complex, 41);
  EXPECT_EQ(s.points_per_subcomplex, 21);
  EXPECT_EQ(s.warnings, 3);
  // The report is still open, so buffered text must reach the disk before it is read back.
  cal_report_file.flush();
  const std::string report = read_file("sceout.dat");
  EXPECT_NE(report.find("      2             41           1353             21"), std::string::npos)
      << report;
  EXPECT_NE(report.find("     X20                  20           0.000           1.000"),
            std::string::npos);
  EXPECT_NE(report.find("NO  "), std::string::npos);
}

}  // namespace
}  // namespace molv
