// The list of open output files: the end of a run closes every file on it,
// checks each close and names every file the disk refused, so that no last
// buffer is lost without a word. /dev/full stands in for a full disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/buffered_file.hpp"
#include "common/exit_status.hpp"
#include "common/text_output.hpp"
#include "common/unformatted_output.hpp"
#include "tests/scratch_directory.hpp"

using namespace molv;

namespace {

class OutputFileList : public molv::testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    close_every_output_file();  // files an earlier test left open
  }
  // An output file name that leads to a full disk.
  static void on_full_disk(const char* name) { std::filesystem::create_symlink("/dev/full", name); }
};

}  // namespace

TEST_F(OutputFileList, EveryFileIsClosedAndEachRefusedOneNamed) {
  on_full_disk("hyd.out");
  on_full_disk("outputb.rch");
  TextOutput first, full, last;
  UnformattedOutput binary;
  first.open("chan.deg");
  full.open("hyd.out");
  binary.open("outputb.rch");
  last.open("tempvel.out");
  EXPECT_EQ(open_output_file_count(), 4);
  for (TextOutput* f : {&first, &full, &last}) f->write_line("one short line");
  binary.write_record(int32_t{7}, 1.5f);
  // Nothing has failed yet: the lines wait in the buffers.
  try {
    close_every_output_file();
    ADD_FAILURE() << "a full disk went unnoticed";
  } catch (const WriteError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("\"hyd.out\""), std::string::npos) << what;
    EXPECT_NE(what.find("\"outputb.rch\""), std::string::npos) << what;
    EXPECT_EQ(what.find("chan.deg"), std::string::npos) << what;
    EXPECT_EQ(what.find("tempvel.out"), std::string::npos) << what;
  }
  // The files before and after the refused ones are closed and complete.
  EXPECT_EQ(open_output_file_count(), 0);
  for (TextOutput* f : {&first, &full, &last}) EXPECT_FALSE(f->is_open());
  EXPECT_FALSE(binary.is_open());
  EXPECT_EQ(read_file("chan.deg"), "one short line\n");
  EXPECT_EQ(read_file("tempvel.out"), "one short line\n");
  close_every_output_file();  // an empty list: nothing to do
}

TEST_F(OutputFileList, FilesLeaveTheListWhenClosedOrDestroyed) {
  TextOutput kept;
  kept.open("input.std");
  kept.open("input.std");  // opened anew (a rerun): listed once
  EXPECT_EQ(open_output_file_count(), 1);
  {
    TextOutput passing;
    passing.open("output.std");
    EXPECT_EQ(open_output_file_count(), 2);
  }
  EXPECT_EQ(open_output_file_count(), 1);
  kept.close();
  EXPECT_EQ(open_output_file_count(), 0);
  // The console is written through, never closed, and not on the list.
  (void)console_output();
  EXPECT_EQ(open_output_file_count(), 0);
}

TEST_F(OutputFileList, ALargeWriteToAFullDiskFailsAtOnce) {
  on_full_disk("output.hru");
  TextOutput f;
  f.open("output.hru");
  const std::string line(200, 'x');
  try {
    for (int k = 0; k < 2000; ++k) f.write_line(line);  // 400 KB: the buffer drains
    ADD_FAILURE() << "a full disk went unnoticed";
  } catch (const WriteError& e) {
    EXPECT_NE(std::string(e.what()).find("\"output.hru\""), std::string::npos) << e.what();
  }
  EXPECT_THROW(f.close(), WriteError);  // the rest of the buffer cannot go either
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(open_output_file_count(), 0);
}

// Creation held back while the inputs are read: nothing reaches the disk,
// an earlier file of the same name keeps its bytes, and the files come into
// being, with what was written to them in its order, only when created; a
// run refused meanwhile creates nothing.
class HeldOutputFiles : public molv::testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    close_every_output_file();
  }
  void TearDown() override {
    drop_held_output_files();
    ScratchDirectory::TearDown();
  }
};

TEST_F(HeldOutputFiles, FilesAreCreatedWithWhatWasWrittenOnlyWhenCreated) {
  write_file("output.std", "the last run's report\n");
  hold_output_file_creation();
  TextOutput report, table, closed_early;
  UnformattedOutput binary;
  report.open("output.std");
  table.open("output.rch");
  closed_early.open("rsv.dat");
  binary.open("outputb.rch");
  EXPECT_TRUE(report.is_open());
  EXPECT_EQ(open_output_file_count(), 4);
  report.write_line("header");
  table.write_line("reach header");
  closed_early.write_line("position 1");
  report.write_line("summary");
  binary.write_record(int32_t{7});
  closed_early.close();  // written to its end before the files exist
  report.flush();        // nothing to flush to yet
  EXPECT_EQ(read_file("output.std"), "the last run's report\n");
  EXPECT_FALSE(exists("output.rch"));
  EXPECT_FALSE(exists("rsv.dat"));
  EXPECT_FALSE(exists("outputb.rch"));

  create_held_output_files();
  EXPECT_FALSE(output_file_creation_held());
  // Open files go on where they stood; the closed one is complete.
  report.write_line("first day");
  close_every_output_file();
  EXPECT_EQ(read_file("output.std"), "header\nsummary\nfirst day\n");
  EXPECT_EQ(read_file("output.rch"), "reach header\n");
  EXPECT_EQ(read_file("rsv.dat"), "position 1\n");
  // One record of a 4-byte integer between its two length markers.
  EXPECT_EQ(read_file("outputb.rch").size(), 12u);
}

TEST_F(HeldOutputFiles, ARefusedRunCreatesNothingAndLeavesNoFileOpen) {
  write_file("output.hru", "the last run's table\n");
  hold_output_file_creation();
  TextOutput table, fresh;
  table.open("output.hru");
  fresh.open("hyd.out");
  table.write_line(std::string(100000, 'x'));  // beyond one buffer: still kept back
  fresh.write_line("sums");
  drop_held_output_files();
  EXPECT_FALSE(table.is_open());
  EXPECT_FALSE(fresh.is_open());
  EXPECT_EQ(open_output_file_count(), 0);
  EXPECT_EQ(read_file("output.hru"), "the last run's table\n");
  EXPECT_FALSE(exists("hyd.out"));
  // Files opened afterwards are created at once.
  fresh.open("hyd.out");
  EXPECT_TRUE(exists("hyd.out"));
  fresh.close();
}

// A file that cannot be created is named when the held files are created,
// and the files after it are not created.
TEST_F(HeldOutputFiles, AFileThatCannotBeCreatedIsNamed) {
  std::filesystem::create_directory("output.sub");
  hold_output_file_creation();
  TextOutput first, refused, after;
  first.open("output.std");
  refused.open("output.sub");
  after.open("output.rch");
  try {
    create_held_output_files();
    ADD_FAILURE() << "a directory in the place of an output file went unnoticed";
  } catch (const WriteError& e) {
    EXPECT_NE(std::string(e.what()).find("\"output.sub\""), std::string::npos) << e.what();
  }
  EXPECT_FALSE(output_file_creation_held());
  EXPECT_FALSE(refused.is_open());
  EXPECT_FALSE(after.is_open());
  EXPECT_FALSE(exists("output.rch"));
  EXPECT_TRUE(first.is_open());
  close_every_output_file();
  EXPECT_EQ(open_output_file_count(), 0);
}
