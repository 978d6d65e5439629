// The files of the calibration tools: opening without emptying, one
// position for reads and writes, rewinding, and a written record ending the
// file.
#include "calibration/calibration_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/buffered_file.hpp"
#include "common/exit_status.hpp"
#include "common/input_error.hpp"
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

// A control file is an input file: opening and reading it leaves it as it
// is, even without its last line end, and one the user may not write is
// read all the same.
TEST_F(CalibrationFileTest, ControlFilesReadAreLeftAsTheyAre) {
  write_file("changepar.dat", "  1  2 0.5\n  2  1 0.1");
  CalibrationFile f;
  f.open_existing("changepar.dat");
  int32_t a = 0;
  f.read_list(a);
  f.read_list(a);
  EXPECT_EQ(a, 2);
  f.close();
  EXPECT_EQ(read_file("changepar.dat"), "  1  2 0.5\n  2  1 0.1");

  write_file("sensin.dat", "7\n");
  std::filesystem::permissions("sensin.dat", std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::replace);
  if (::access("sensin.dat", W_OK) != 0) {  // not when the tests run with every right
    f.open_existing("sensin.dat");
    f.read_list(a);
    EXPECT_EQ(a, 7);
    try {
      f.write_line("8");
      f.flush();
      f.close();
      ADD_FAILURE() << "a record went into a file that cannot be written";
    } catch (const WriteError& e) {
      EXPECT_NE(std::string(e.what()).find("\"sensin.dat\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(read_file("sensin.dat"), "7\n");
  }
}

// A directory in place of a control file is named as such; in place of a
// file the tools write, it cannot be created (a write failure).
TEST_F(CalibrationFileTest, ADirectoryIsNoFile) {
  std::filesystem::create_directory("sensin.dat");
  std::filesystem::create_directory("objmet.dat");
  std::filesystem::create_directory("sceout.dat");
  CalibrationFile f;
  for (const char* name : {"sensin.dat", "objmet.dat"}) {
    try {
      if (std::string(name) == "sensin.dat") {
        f.open_existing(name);
      } else {
        (void)f.open_if_exists(name);
      }
      ADD_FAILURE() << name << ": a directory opened";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), name);
      EXPECT_NE(e.detail().find("a directory"), std::string::npos) << e.detail();
    }
  }
  try {
    f.open("sceout.dat");
    ADD_FAILURE() << "a directory opened";
  } catch (const WriteError& e) {
    EXPECT_NE(std::string(e.what()).find("\"sceout.dat\""), std::string::npos) << e.what();
  }
  EXPECT_FALSE(f.is_open());
}

// A tool's file on a full disk (a link to /dev/full in its place) fails as
// a write naming it, at the latest when it is closed; the end of the run
// closes it with every other output file.
TEST_F(CalibrationFileTest, AFileOnAFullDiskFailsAsAWrite) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  close_every_output_file();
  std::filesystem::create_symlink("/dev/full", "sceobjf.out");
  std::filesystem::create_symlink("/dev/full", "scepar.out");
  CalibrationFile objf, par;
  objf.open("sceobjf.out");
  par.open("scepar.out");
  EXPECT_EQ(open_output_file_count(), 2);
  objf.write_line("    1  0.25");
  try {
    objf.close();
    ADD_FAILURE() << "a full disk went unnoticed";
  } catch (const WriteError& e) {
    EXPECT_NE(std::string(e.what()).find("\"sceobjf.out\""), std::string::npos) << e.what();
  }
  par.write_line("    1  0.5  0.7");
  try {
    close_every_output_file();
    ADD_FAILURE() << "a full disk went unnoticed";
  } catch (const WriteError& e) {
    EXPECT_NE(std::string(e.what()).find("\"scepar.out\""), std::string::npos) << e.what();
  }
  EXPECT_FALSE(par.is_open());
  EXPECT_EQ(open_output_file_count(), 0);
}

}  // namespace
}  // namespace molv
