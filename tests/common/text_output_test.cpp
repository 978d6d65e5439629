/*
 * Writes small files with the text and binary writers and compares what reaches the disk.
 * Formatted lines are checked as exact text, free-format lists by reading them back through
 * TextInput, and binary records byte by byte. Lines wait in a buffer, so finished contents are
 * compared only after the writer is closed, either by a call to close or by leaving the block that
 * owns it.
 */
#include "common/text_output.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "common/exit_status.hpp"
#include "common/input_error.hpp"
#include "common/text_input.hpp"
#include "common/unformatted_output.hpp"
#include "state/fixed_text.hpp"
#include "tests/scratch_directory.hpp"

using namespace molv;

namespace {
class TextOutputTest : public molv::testing::ScratchDirectory {};
}  // namespace

TEST_F(TextOutputTest, OpenTruncatesAndLinesAreBuffered) {
  write_file("output.rch", "old content that must go\n");
  TextOutput out;
  out.open("output.rch");
  EXPECT_EQ(read_file("output.rch"), "");  // truncated at open
  static const Format reach("(\"REACH \",I4,1X,I8,1X,I5,2E12.4)");
  // The literal and I4 give "REACH    1"; each E12.4 field is 12 columns wide, so 12.5 becomes
  // 0.1250E+02 behind two blanks.
  out.write(reach, 1, 1000, 3, 12.5f, -0.004f);
  out.write_line("as it is");
  out.write_empty_line();
  EXPECT_EQ(read_file("output.rch"), "");  // still in the buffer
  out.close();
  EXPECT_EQ(read_file("output.rch"),
            "REACH    1     1000     3  0.1250E+02 -0.4000E-02\nas it is\n\n");
}

TEST_F(TextOutputTest, FileThatCannotBeCreatedNamesIt) {
  TextOutput out;
  try {
    out.open("no_such_folder/output.std");
    ADD_FAILURE() << "created a file in a missing folder";
  } catch (const WriteError& e) {
    // A write failure (exit status 4), not an input error: the file is named.
    EXPECT_NE(std::string(e.what()).find("\"no_such_folder/output.std\""), std::string::npos)
        << e.what();
  }
  // The failed open must leave the writer closed, so the object does not pass for a usable one
  // after the exception.
  EXPECT_FALSE(out.is_open());
  UnformattedOutput bin;
  EXPECT_THROW(bin.open("no_such_folder/outputb.rch"), WriteError);
}

TEST_F(TextOutputTest, FreeFormatLinesReadBackWithoutLoss) {
  const float reals[] = {0.1f, 3.4028235e38f, 1e-30f, -2.5f, 123456.79f};
  {
    TextOutput out;
    out.open("molv.qst");
    out.write_list("simulation ", 5);
    // Mixes extreme floats with a double: 0.1 as a double needs more digits than 0.1f, so each
    // item has to be written to its own precision.
    out.write_list(7, std::span<const float>(reals), 0.1);
    out.write_list();
  }
  const std::string text = read_file("molv.qst");
  // Two blanks stand before the 5: the text's own trailing blank and the one that leads each item.
  EXPECT_EQ(text.substr(0, text.find('\n')), " simulation  5");
  TextInput in;
  ASSERT_TRUE(in.open("molv.qst"));
  in.skip_lines(1);
  int32_t run = 0;
  std::array<float, 5> back{};
  double d = 0.0;
  in.read_list(run, std::span(back), d);
  EXPECT_EQ(run, 7);
  // Exact equality is intended: a tolerance would hide a writer that drops the last significant
  // digit.
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(back[k], reals[k]);
  EXPECT_EQ(d, 0.1);
  EXPECT_EQ(in.read_line(), "");  // no items: an empty line
}

TEST_F(TextOutputTest, ManyLinesPassTheBuffer) {
  static const Format day("(I5,F10.3)");
  {
    TextOutput out;
    out.open("big.out");
    // Each line takes 5 + 10 columns and a newline, 16 bytes, so the file holds 320000 bytes and
    // the last line starts at 319984.
    for (int32_t k = 1; k <= 20000; ++k) out.write(day, k, 0.5f);
  }
  const std::string text = read_file("big.out");
  EXPECT_EQ(text.size(), 20000u * 16u);
  EXPECT_EQ(text.substr(16 * 19999), "20000     0.500\n");
}

TEST_F(TextOutputTest, UnformattedRecordsAreFramedByTheirLength) {
  const float values[] = {2.0f, -1.0f};
  {
    UnformattedOutput bin;
    bin.open("outputb.sub");
    // The payload is 4 + 4 + 2 * 4 = 16 bytes, the length expected before and after it.
    bin.write_record(int32_t{7}, 1.5f, std::span<const float>(values));
    bin.write_record();
    bin.write_record(int32_t{-2});
  }
  const std::string b = read_file("outputb.sub");
  const unsigned char expected[] = {
      16, 0, 0, 0,                                         // length of the first record
      7,  0, 0, 0,    0,    0,    0xC0, 0x3F,              // 7 and 1.5
      0,  0, 0, 0x40, 0,    0,    0x80, 0xBF,              // 2.0 and -1.0
      16, 0, 0, 0,                                         // the length again
      0,  0, 0, 0,    0,    0,    0,    0,                 // an empty record
      4,  0, 0, 0,    0xFE, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0,  // -2
  };
  // Stops here on a wrong size, since the loop below indexes b up to the expected length.
  ASSERT_EQ(b.size(), sizeof expected);
  for (std::size_t i = 0; i < sizeof expected; ++i)
    EXPECT_EQ(static_cast<unsigned char>(b[i]), expected[i]) << "byte " << i;
}
