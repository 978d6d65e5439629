#include "common/text_input.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/input_error.hpp"
#include "state/fixed_text.hpp"
#include "tests/scratch_directory.hpp"

using namespace molv;

namespace {

class TextInputTest : public molv::testing::ScratchDirectory {
 protected:
  // Opens a file of the given content as "input.dat".
  void open_with(TextInput& in, std::string_view content) {
    write_file("input.dat", content);
    ASSERT_TRUE(in.open("input.dat"));
  }
};

}  // namespace

TEST(ValueConversion, FreeFormNumbers) {
  struct RealCase {
    const char* text;
    bool ok;
    float value;
  };
  const RealCase reals[] = {
      {"1", true, 1.0f},        {"1.", true, 1.0f},    {".5", true, 0.5f},
      {"-3", true, -3.0f},      {"+4.5", true, 4.5f},  {"1e3", true, 1000.0f},
      {"1.5E-2", true, 0.015f}, {"2.0d0", true, 2.0f}, {"2.5D+1", true, 25.0f},
      {"1.5+3", true, 1500.0f}, {"1e-60", true, 0.0f}, {"abc", false, 0.0f},
      {"1.2.3", false, 0.0f},   {"e5", false, 0.0f},   {"1e", false, 0.0f},
      {"--1", false, 0.0f},     {"1.5x", false, 0.0f}, {"", false, 0.0f},
      {".", false, 0.0f},       {"1e60", false, 0.0f}, {"nan", false, 0.0f},
  };
  for (const RealCase& c : reals) {
    float v = -99.0f;
    EXPECT_EQ(convert_real(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
  }
  struct IntCase {
    const char* text;
    bool ok;
    int32_t value;
  };
  const IntCase ints[] = {
      {"12", true, 12},
      {"-7", true, -7},
      {"+3", true, 3},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"3000000000", false, 0},
      {"2.0", false, 0},  // a point: not an integer
      {"1e3", false, 0},
      {"-", false, 0},
      {"12a", false, 0},
  };
  for (const IntCase& c : ints) {
    int32_t v = -99;
    EXPECT_EQ(convert_integer(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST_F(TextInputTest, OneValueReadIgnoresTheRestOfItsLine) {
  TextInput in;
  open_with(in, "title line\n   5    | number of years simulated\n1990 first year\n");
  in.skip_lines(1);
  int32_t years = 0, first = 0;
  in.read_list(years);
  in.read_list(first);
  EXPECT_EQ(years, 5);
  EXPECT_EQ(first, 1990);
  EXPECT_EQ(in.line_number(), 3);
}

TEST_F(TextInputTest, ReadOfManyValuesSpansLinesAndTheNextStartsAfterTheLastUsed) {
  TextInput in;
  open_with(in, "1 2\n\n  3\n4 5 6\n7\n");
  std::array<int32_t, 4> v{};
  in.read_list(std::span(v));
  EXPECT_EQ(v, (std::array<int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(in.line_number(), 4);
  int32_t next = 0;
  in.read_list(next);  // 5 and 6 are passed over with their line
  EXPECT_EQ(next, 7);
}

TEST_F(TextInputTest, SeparatorsNullValuesRepeatsAndSlash) {
  struct Case {
    const char* line;
    std::array<float, 4> expected;  // targets start at -1
  };
  const Case cases[] = {
      {"1,2,3,4", {1, 2, 3, 4}},          {"1, 2 ,3\t4", {1, 2, 3, 4}},
      {"1,2,,4", {1, 2, -1, 4}},  // empty place: target unchanged
      {",2 3 4", {-1, 2, 3, 4}},  // leading comma: first is null
      {"3*1.5 2", {1.5f, 1.5f, 1.5f, 2}}, {"2* 7 8", {-1, -1, 7, 8}},  // r* alone: r null values
      {"1 2 / 3 4", {1, 2, -1, -1}},                                   // slash ends the read
      {"1 2/", {1, 2, -1, -1}},           {"5*9", {9, 9, 9, 9}},  // surplus repeats are dropped
      {"1,\n,3 4", {1, -1, 3, 4}},  // comma then line end, then a null
      {"1\n,3 4 5", {1, 3, 4, 5}},  // line end and comma are one separator
  };
  for (const Case& c : cases) {
    TextInput in;
    open_with(in, c.line);
    std::array<float, 4> v{-1, -1, -1, -1};
    EXPECT_EQ(in.try_read_list(std::span(v)), ReadStatus::ok) << c.line;
    EXPECT_EQ(v, c.expected) << c.line;
  }
}

// Where each value of a read over several lines stood: its line and its
// place on it; an empty place or a value not reached has none.
TEST_F(TextInputTest, ValuePlacesOfAReadOverSeveralLines) {
  TextInput in;
  open_with(in, "title\n1 2,,3\n\n2*5 2* 6\n7 / 8\n");
  in.skip_lines(1);
  std::array<float, 10> v{};
  std::array<ValuePlace, 10> places{};
  in.record_value_places(places);
  EXPECT_EQ(in.try_read_list(std::span(v)), ReadStatus::ok);
  const std::array<std::pair<int32_t, int32_t>, 10> expected = {
      {{2, 1}, {2, 2}, {0, 0}, {2, 4}, {4, 1}, {4, 1}, {0, 0}, {0, 0}, {4, 3}, {5, 1}}};
  for (std::size_t k = 0; k < places.size(); ++k) {
    EXPECT_EQ(places[k].line, expected[k].first) << k;
    EXPECT_EQ(places[k].place, expected[k].second) << k;
  }
  // A later read records nothing.
  places = {};
  std::array<float, 1> w{};
  in.rewind();
  in.skip_lines(1);
  EXPECT_EQ(in.try_read_list(std::span(w)), ReadStatus::ok);
  EXPECT_EQ(places[0].line, 0);
}

TEST_F(TextInputTest, SlashLeavesTheRestOfTheLine) {
  TextInput in;
  open_with(in, "1 / 2\n3\n");
  int32_t a = 0, b = -1, c = 0;
  in.read_list(a, b);
  in.read_list(c);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, 3);
}

TEST_F(TextInputTest, TextsWordsAndQuoted) {
  TextInput in;
  open_with(in, "  1 CORNFIELD 4\n'two words' \"it\"\"s\" 'x''y' AB\n2*'a b' z\n");
  int32_t id = 0, type = 0;
  FixedText<4> code;
  in.read_list(id, code, type);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(code, "CORN");  // the first four characters
  EXPECT_EQ(type, 4);
  std::string a, b, c;
  FixedText<4> d;
  in.read_list(a, b, c, d);
  EXPECT_EQ(a, "two words");
  EXPECT_EQ(b, "it\"s");
  EXPECT_EQ(c, "x'y");
  EXPECT_EQ(d.view(), "AB  ");  // padded with blanks
  std::string e, f, g;
  in.read_list(e, f, g);
  EXPECT_EQ(e, "a b");
  EXPECT_EQ(f, "a b");
  EXPECT_EQ(g, "z");
}

TEST_F(TextInputTest, RequiredReadNamesFileLineAndValue) {
  struct Case {
    const char* content;
    const char* value;
    int32_t line;
  };
  const Case cases[] = {
      {"title\n 2.0   integer with a point\n", "2.0", 2},
      {"title\n abc\n", "abc", 2},
      {"title\n 1 2\n x4\n", "x4", 3},
      {"title\n 'open quote\n", "'open quote", 2},
      {"title\n 0*5\n", "0*5", 2},
  };
  for (const Case& c : cases) {
    TextInput in;
    open_with(in, c.content);
    in.skip_lines(1);
    std::array<int32_t, 3> v{};
    try {
      in.read_list(std::span(v));
      ADD_FAILURE() << "no error for " << c.content;
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "input.dat");
      EXPECT_EQ(e.line(), c.line) << c.content;
      EXPECT_EQ(e.value(), c.value) << c.content;
      EXPECT_NE(std::string(e.what()).find("input.dat"), std::string::npos);
    }
  }
}

TEST_F(TextInputTest, EndOfFileRequiredAndTolerated) {
  TextInput in;
  open_with(in, "7\n");
  int32_t a = 0, b = 0;
  in.read_list(a);
  EXPECT_EQ(in.try_read_list(b), ReadStatus::end_of_file);
  EXPECT_EQ(b, 0);
  try {
    in.read_list(b);
    ADD_FAILURE() << "no error at the end of the file";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "input.dat");
    EXPECT_EQ(e.line(), 2);  // the line it lacks: the last line plus one
  }
  // A read of two values that meets the end keeps the one it read.
  TextInput two;
  open_with(two, "1\n");
  int32_t x = 0, y = -5;
  EXPECT_EQ(two.try_read_list(x, y), ReadStatus::end_of_file);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, -5);
  // An empty file ends at the first read.
  TextInput empty;
  open_with(empty, "");
  std::string_view line;
  EXPECT_EQ(empty.try_read_line(line), ReadStatus::end_of_file);
  EXPECT_THROW(empty.skip_lines(1), InputError);
}

TEST_F(TextInputTest, TolerantReadPassesOverABadValueAndGoesOn) {
  TextInput in;
  open_with(in, "1 x 3\n42\n");
  int32_t a = 0, b = -1, c = -1, d = 0;
  EXPECT_EQ(in.try_read_list(a, b, c), ReadStatus::bad_value);
  EXPECT_EQ(a, 1);   // read before the bad value
  EXPECT_EQ(b, -1);  // keeps what it held
  EXPECT_EQ(c, -1);
  EXPECT_EQ(in.failed_value(), "x");
  in.read_list(d);  // the next read starts on the next line
  EXPECT_EQ(d, 42);
}

// A number the 4-byte state cannot hold is never passed over, not even by
// a tolerant read: it names the file, the line and the value as written.
TEST_F(TextInputTest, NumbersBeyondFourBytesAreRefusedByEveryRead) {
  enum class Read { list_real, list_double, list_integer, fixed_real, fixed_integer };
  struct Case {
    const char* line;  // line 2 of the file
    Read read;
    const char* layout;  // fixed reads
    const char* value;   // the value named
    bool integer;        // refused as an integer
  };
  const Case cases[] = {
      {" 1e39", Read::list_real, "", "1e39", false},
      {" -3.5e38 comment", Read::list_real, "", "-3.5e38", false},
      {" 2*1e39", Read::list_real, "", "1e39", false},
      {" 1e39", Read::list_double, "", "1e39", false},  // double targets hold 4-byte values
      {" 2147483648", Read::list_integer, "", "2147483648", true},
      {" -2147483649", Read::list_integer, "", "-2147483649", true},
      {"99999999999999999999", Read::list_integer, "", "99999999999999999999", true},
      // F12.2: the implied decimals would store 1e37, but 1e39 is what is written
      {"        1e39", Read::fixed_real, "(F12.2)", "1e39", false},
      {"       35e37", Read::fixed_real, "(F12.2)", "35e37", false},  // 3.5e38 as written
      {"    4.0E+38", Read::fixed_real, "(F11.3)", "4.0E+38", false},
      {"  2147483648", Read::fixed_integer, "(I12)", "2147483648", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TextInput in;
    open_with(in, std::string("title\n") + c.line + "\n");
    in.skip_lines(1);
    float f[2] = {};
    double d = 0.0;
    int32_t i = 0;
    try {
      ReadStatus s = ReadStatus::ok;
      switch (c.read) {
        case Read::list_real:
          s = in.try_read_list(std::span(f));
          break;
        case Read::list_double:
          s = in.try_read_list(d);
          break;
        case Read::list_integer:
          s = in.try_read_list(i);
          break;
        case Read::fixed_real:
          s = in.try_read_fixed(Format(c.layout), f[0]);
          break;
        case Read::fixed_integer:
          s = in.try_read_fixed(Format(c.layout), i);
          break;
      }
      ADD_FAILURE() << "read with status " << static_cast<int>(s);
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "input.dat");
      EXPECT_EQ(e.line(), 2);
      EXPECT_EQ(e.value(), c.value);
      EXPECT_NE(e.detail().find(c.integer ? "4-byte integer" : "4-byte real"), std::string::npos)
          << e.detail();
    }
  }
  // The largest values that fit are read; a value too small for 4 bytes is zero.
  TextInput in;
  open_with(in,
            "3.4e38 -3.4e38 1e-60 2147483647 -2147483648\n"
            "       34e37       34e35\n");
  float big = 0.0f, low = 0.0f, tiny = -1.0f, written = 0.0f, stored = 0.0f;
  int32_t top = 0, bottom = 0;
  in.read_list(big, low, tiny, top, bottom);
  EXPECT_FLOAT_EQ(big, 3.4e38f);
  EXPECT_FLOAT_EQ(low, -3.4e38f);
  EXPECT_EQ(tiny, 0.0f);
  EXPECT_EQ(top, 2147483647);
  EXPECT_EQ(bottom, -2147483647 - 1);
  in.read_fixed(Format("(2F12.2)"), written, stored);
  // 34e37 is 3.4e38 as written: it fits; the two implied decimals store 3.4e36
  EXPECT_FLOAT_EQ(written, 3.4e36f);
  EXPECT_FLOAT_EQ(stored, 3.4e34f);
}

// A line longer than any layout is refused where it starts, so a file that
// never ends a line is not read into memory without bound; a line of the
// cap itself is read, its "\r\n" line end not counted.
TEST_F(TextInputTest, LinesBeyondTheCapAreRefused) {
  const std::size_t cap = TextInput::max_line_length;
  EXPECT_EQ(cap, 65536u);
  const std::string at_cap(cap, '7');
  {
    TextInput in;
    open_with(in, "title\n" + at_cap + "\r\n" + at_cap + "\n" + at_cap);
    in.skip_lines(1);
    EXPECT_EQ(in.read_line().size(), cap);
    EXPECT_EQ(in.read_line().size(), cap);
    EXPECT_EQ(in.read_line().size(), cap);  // the last line, without a line end
  }
  struct Case {
    std::string content;
    int32_t line;
  };
  const Case cases[] = {
      {"title\n" + at_cap + "7\n1\n", 2},
      {"title\n1\n" + at_cap + "7\r\n", 3},
      {std::string(5 * cap, ' '), 1},  // no line end at all
  };
  for (const Case& c : cases) {
    TextInput in;
    open_with(in, c.content);
    try {
      std::string_view line;
      for (int32_t k = 0; k < 3 && in.try_read_line(line) == ReadStatus::ok; ++k) {
      }
      ADD_FAILURE() << "no error for the line " << c.line;
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "input.dat");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(e.detail().find("longer than 65536 characters"), std::string::npos) << e.detail();
    }
  }
}

// A directory where an input file is expected is named as such, whether
// the file is required or optional and whether its name matches as written
// or only without regard to case.
TEST_F(TextInputTest, DirectoryWhereAnInputFileIsExpected) {
  std::filesystem::create_directory("basin.bsn");
  std::filesystem::create_directory("LUP.DAT");
  struct Case {
    const char* name;
    bool optional;
  };
  for (const Case& c : {Case{"basin.bsn", false}, Case{"basin.bsn", true}, Case{"lup.dat", false},
                        Case{"lup.dat", true}}) {
    SCOPED_TRACE(c.name);
    TextInput in;
    try {
      if (c.optional) {
        (void)in.open_if_exists(c.name);
      } else {
        (void)in.open(c.name);
      }
      ADD_FAILURE() << "a directory opened";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), c.name);
      EXPECT_NE(e.detail().find("a directory"), std::string::npos) << e.detail();
    }
  }
  // A missing file is still not found, and an optional one is still passed over.
  TextInput in;
  EXPECT_FALSE(in.open_if_exists("absent.dat"));
  try {
    (void)in.open("absent.dat");
    ADD_FAILURE() << "a missing file opened";
  } catch (const InputError& e) {
    EXPECT_EQ(e.detail(), "file not found");
  }
  // Named on a line of another file: the message gives that place, also
  // when the file that named it is the one being reopened.
  try {
    (void)in.open("absent.dat", {"sub1.subb", 56});
    ADD_FAILURE() << "a missing file opened";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "absent.dat");
    EXPECT_EQ(e.detail(), "file not found; named on line 56 of \"sub1.subb\"");
  }
  open_with(in, "absent.dat\n");
  EXPECT_EQ(in.read_line(), "absent.dat");
  try {
    (void)in.open("absent.dat", in.here());
    ADD_FAILURE() << "a missing file opened";
  } catch (const InputError& e) {
    EXPECT_EQ(e.detail(), "file not found; named on line 1 of \"input.dat\"");
  }
  // Tabs and blanks only: no name, no file.
  EXPECT_FALSE(in.open("\t  \t   "));
  EXPECT_FALSE(in.open_if_exists("\t"));
}

TEST_F(TextInputTest, WholeLinesPeekAndLineEnds) {
  TextInput in;
  open_with(in, "* comment\r\n  1 first\r\nlast line without its end");
  std::string_view line;
  ASSERT_EQ(in.try_peek_line(line), ReadStatus::ok);
  EXPECT_EQ(line, "* comment");
  EXPECT_EQ(in.line_number(), 0);  // looked at, not read
  EXPECT_EQ(in.read_line(), "* comment");
  EXPECT_EQ(in.line_number(), 1);
  int32_t v = 0;
  in.read_list(v);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(in.read_line(), "last line without its end");
  EXPECT_EQ(in.try_read_line(line), ReadStatus::end_of_file);
}

TEST_F(TextInputTest, FixedColumnFields) {
  struct Case {
    const char* layout;
    const char* line;
    std::size_t count;
    std::array<float, 3> expected;  // targets start at 9
  };
  const Case cases[] = {
      {"(3F6.2)", "  1.50   125 -2.25", 3, {1.5f, 1.25f, -2.25f}},  // 125: two implied decimals
      {"(3F6.2)", " 1 2 5", 3, {1.25f, 0, 0}},  // blanks ignored; short line: blank fields are 0
      {"(3F6.2)", "   ", 3, {0, 0, 0}},
      {"(F8.3,F8.3,F8.3)", "  125E2 1.5E+03    -1.5", 3, {12.5f, 1500, -1.5f}},
      {"(F6.2,4X,F6.1)", "  -125xxxx  12.5 rest ignored", 2, {-1.25f, 12.5f, 9}},
      {"(T7,F4.0,T1,F4.1)", "  15  3.5", 2, {3.5f, 1.5f, 9}},
      {"(F5.3)", "00001", 1, {0.001f, 9, 9}},
      {"(f8.3)", "   1.5d1", 1, {15.0f, 9, 9}},
      // A tab is a blank in a fixed-column field, as in list-directed reads.
      {"(3F6.2)", "\t1.50\t  125\t-2.25", 3, {1.5f, 1.25f, -2.25f}},
      {"(2F4.1)", "\t\t\t\t 2.5", 2, {0, 2.5f, 9}},
  };
  for (const Case& c : cases) {
    TextInput in;
    open_with(in, c.line);
    std::array<float, 3> v{9, 9, 9};
    const Format fmt(c.layout);
    EXPECT_EQ(in.try_read_fixed(fmt, std::span(v.data(), c.count)), ReadStatus::ok) << c.layout;
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_FLOAT_EQ(v[k], c.expected[k]) << c.layout << " " << k;
  }
}

TEST_F(TextInputTest, FixedColumnIntegersTextsAndLines) {
  TextInput in;
  open_with(in,
            "CORN1 23 a longer name here\n"
            " 1 2 3\n 4 5\n"
            "  1\n  2\n");
  static const Format head("(A4,I4,1X,A13)");
  FixedText<4> code;
  int32_t n = 0;
  FixedText<13> name;
  in.read_fixed(head, code, n, name);
  EXPECT_EQ(code, "CORN");
  EXPECT_EQ(n, 123);  // blanks inside a field are ignored
  EXPECT_EQ(name.view(), "a longer name");
  static const Format three("(3I2)");  // five values: the layout starts again on the next line
  std::array<int32_t, 5> v{};
  in.read_fixed(three, std::span(v));
  EXPECT_EQ(v, (std::array<int32_t, 5>{1, 2, 3, 4, 5}));
  static const Format two_lines("(I3/I3)");
  int32_t a = 0, b = 0;
  in.read_fixed(two_lines, a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(in.line_number(), 5);
}

TEST_F(TextInputTest, FixedTextFieldsWiderAndNarrowerThanTheirTarget) {
  TextInput in;
  open_with(in, "abcdefgh|xy\n");
  static const Format fmt("(A8,1X,A2)");
  FixedText<4> wide_field, narrow_field;
  in.read_fixed(fmt, wide_field, narrow_field);
  EXPECT_EQ(wide_field.view(), "efgh");  // the rightmost characters
  EXPECT_EQ(narrow_field.view(), "xy  ");
}

TEST_F(TextInputTest, RunTitleAsTwentyWordsOfFour) {
  TextInput in;
  open_with(in, "Little Creek basin, calibration run 3\n");
  static const Format words("(20A4)");
  std::array<FixedText<4>, 20> title;
  in.read_fixed(words, std::span(title));
  EXPECT_EQ(title[0].view(), "Litt");
  EXPECT_EQ(title[9].view(), "3   ");  // characters 37 to 40
  EXPECT_EQ(title[19].view(), "    ");
}

TEST_F(TextInputTest, FixedColumnErrors) {
  struct Case {
    const char* layout;
    const char* line;
    const char* value;
  };
  const Case cases[] = {
      {"(I5)", "  1.5", "1.5"},  // an integer field with a point
      {"(I5)", "   - ", "-"},
      {"(F8.3)", "  abc", "abc"},
      {"(F8.3)", " 1.5.2", "1.5.2"},
  };
  for (const Case& c : cases) {
    TextInput in;
    open_with(in, c.line);
    const Format fmt(c.layout);
    const bool integer_field = c.layout[1] == 'I';
    int32_t i = 0;
    float f = 0.0f;
    const ReadStatus s = integer_field ? in.try_read_fixed(fmt, i) : in.try_read_fixed(fmt, f);
    EXPECT_EQ(s, ReadStatus::bad_value) << c.layout << " " << c.line;
    EXPECT_EQ(in.failed_value(), c.value);
    EXPECT_THROW(in.require(s), InputError);
  }
  TextInput in;
  open_with(in, "  1\n");
  int32_t a = 0, b = 0;
  EXPECT_EQ(in.try_read_fixed(Format("(I3/I3)"), a, b), ReadStatus::end_of_file);
  EXPECT_EQ(a, 1);
  // A target that does not suit its field is a fault of the reader.
  in.rewind();
  float f = 0.0f;
  EXPECT_THROW((void)in.try_read_fixed(Format("(I3)"), f), std::logic_error);
}

TEST_F(TextInputTest, RewindStartsAgainAtTheFirstLine) {
  TextInput in;
  open_with(in, "10\n20\n");
  int32_t a = 0, b = 0;
  in.read_list(a, b);
  EXPECT_EQ(in.try_read_list(a), ReadStatus::end_of_file);
  in.rewind();
  EXPECT_EQ(in.line_number(), 0);
  in.read_list(a);
  EXPECT_EQ(a, 10);
}

TEST_F(TextInputTest, OpeningNamesBlankMissingAndCaseBlind) {
  TextInput in;
  EXPECT_FALSE(in.open("             "));  // a blank name: no file
  EXPECT_FALSE(in.is_open());
  EXPECT_FALSE(input_file_exists("   "));
  try {
    in.open("missing.sub  ");
    ADD_FAILURE() << "a missing file opened";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "missing.sub");
    EXPECT_NE(std::string(e.what()).find("missing.sub"), std::string::npos);
  }
  EXPECT_FALSE(exists("missing.sub"));  // never created
  EXPECT_FALSE(in.open_if_exists("lup.dat"));
  EXPECT_FALSE(exists("lup.dat"));

  write_file("Basin.BSN", "3\n");
  EXPECT_TRUE(input_file_exists("basin.bsn"));
  ASSERT_TRUE(in.open("basin.bsn"));  // the one case-blind match
  int32_t v = 0;
  in.read_list(v);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(in.name(), "basin.bsn");

  write_file("Two.dat", "1\n");
  write_file("TWO.DAT", "2\n");
  EXPECT_FALSE(input_file_exists("two.dat"));  // two matches: neither is chosen
  EXPECT_THROW(in.open("two.dat"), InputError);
  write_file("two.dat", "3\n");  // the exact name wins
  ASSERT_TRUE(in.open("two.dat"));
  in.read_list(v);
  EXPECT_EQ(v, 3);
}

TEST_F(TextInputTest, LongFileReadAcrossBufferBoundaries) {
  std::string content;
  for (int32_t k = 1; k <= 30000; ++k) content += std::to_string(k) + " 1.5 comment text here\n";
  TextInput in;
  open_with(in, content);
  int64_t sum = 0;
  int32_t v = 0;
  while (in.try_read_list(v) == ReadStatus::ok) sum += v;
  EXPECT_EQ(sum, int64_t{30000} * 30001 / 2);
  EXPECT_EQ(in.line_number(), 30000);
}
