// The files of the calibration tools: opening without emptying, one
// position for reads and writes, rewinding, and a written record ending the
// file.
#include "calibration/calibration_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "control/shared/input_error.hpp"
#include "tests/scratch_directory.hpp"

namespace molv {
namespace {

class CalibrationFileTest : public testing::ScratchDirectory {};

TEST_F(CalibrationFileTest, OpeningKeepsContentsAndAWrittenRecordEndsTheFile) {
  write_file("runs.out", "one\ntwo\nthree\n");
  CalibrationFile f;
  f.open("runs.out");
  EXPECT_EQ(f.line_count(), 3);
  f.close();
  EXPECT_EQ(read_file("runs.out"), "one\ntwo\nthree\n");  // opened and not written: kept

  f.open("runs.out");
  std::string_view line;
  ASSERT_EQ(f.try_read_line(line), ReadStatus::ok);
  EXPECT_EQ(line, "one");
  f.write_line("TWO");  // after the first line: the rest is cut off
  f.flush();
  EXPECT_EQ(read_file("runs.out"), "one\nTWO\n");
  EXPECT_EQ(f.try_read_line(line), ReadStatus::end_of_file);

  f.rewind();
  f.write_line("first");  // rewritten from its first line
  f.write_line("second");
  f.rewind();
  ASSERT_EQ(f.try_read_line(line), ReadStatus::ok);
  EXPECT_EQ(line, "first");
  ASSERT_EQ(f.try_read_line(line), ReadStatus::ok);
  EXPECT_EQ(line, "second");
  EXPECT_EQ(f.try_read_line(line), ReadStatus::end_of_file);
  f.close();
  EXPECT_EQ(read_file("runs.out"), "first\nsecond\n");
}

TEST_F(CalibrationFileTest, RecordsReadBackByTheirLayouts) {
  CalibrationFile f;
  f.open("objf.out");  // created empty
  EXPECT_TRUE(exists("objf.out"));
  static const Format record("(I5,100E12.5)");
  const double values[] = {1.234567, -0.5};
  f.write(record, 7, std::span<const double>(values));
  f.write_list("loop", 2);
  f.rewind();
  int32_t run = 0;
  double a = 0.0;
  double b = 0.0;
  f.read_fixed(Format("(I5,2E12.5)"), run, a, b);
  EXPECT_EQ(run, 7);
  EXPECT_DOUBLE_EQ(a, 1.2346);  // five significant digits through the file
  EXPECT_DOUBLE_EQ(b, -0.5);
  std::string_view line;
  ASSERT_EQ(f.try_read_line(line), ReadStatus::ok);
  EXPECT_EQ(line, " loop 2");
  f.empty();
  f.close();
  EXPECT_EQ(read_file("objf.out"), "");
}

TEST_F(CalibrationFileTest, MissingAndAbsentFiles) {
  CalibrationFile f;
  try {
    f.open_existing("sensin.dat");
    FAIL() << "a missing control file must end the run";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "sensin.dat");
  }
  EXPECT_FALSE(exists("sensin.dat"));  // not created
  EXPECT_FALSE(f.open_if_exists("objmet.dat"));
  EXPECT_FALSE(exists("objmet.dat"));
  int32_t v = 0;
  EXPECT_EQ(f.try_read_list(v), ReadStatus::end_of_file);  // reads as an empty file

  // A read past the end of a required value names the file and the line.
  write_file("sensin.dat", "5\n");
  f.open_existing("sensin.dat");
  f.read_list(v);
  EXPECT_EQ(v, 5);
  try {
    f.read_list(v);
    FAIL();
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "sensin.dat");
  }
}

TEST_F(CalibrationFileTest, ALastLineWithoutItsEndKeepsItsOwnLine) {
  write_file("goodpar.out", "    1 0.1");
  CalibrationFile f;
  f.open("goodpar.out");
  f.skip_lines(1);
  f.write_line("    2 0.2");
  f.close();
  EXPECT_EQ(read_file("goodpar.out"), "    1 0.1\n    2 0.2\n");
}

}  // namespace
}  // namespace molv
