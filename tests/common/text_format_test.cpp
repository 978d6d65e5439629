#include "common/text_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "state/fixed_text.hpp"

using namespace molv;

namespace {

std::string fixed(int32_t w, int32_t d, double v) {
  std::string s(static_cast<std::size_t>(w), '?');
  format_fixed_field(s.data(), w, d, v);
  return s;
}
std::string expo(int32_t w, int32_t d, double v) {
  std::string s(static_cast<std::size_t>(w), '?');
  format_exponent_field(s.data(), w, d, v);
  return s;
}
std::string general(int32_t w, int32_t d, double v) {
  std::string s(static_cast<std::size_t>(w), '?');
  format_general_field(s.data(), w, d, v);
  return s;
}
std::string integer(int32_t w, int32_t m, int64_t v) {
  std::string s(static_cast<std::size_t>(w), '?');
  format_integer_field(s.data(), w, m, v);
  return s;
}

struct RealCase {
  int32_t w, d;
  double value;
  const char* expected;
};

const double nan_value = std::numeric_limits<double>::quiet_NaN();
const double inf_value = std::numeric_limits<double>::infinity();

}  // namespace

TEST(FixedField, RoundingSignsZeroAndOverflow) {
  const RealCase cases[] = {
      {6, 3, 0.5, " 0.500"},  // a leading "0." when there is room
      {6, 3, -0.5, "-0.500"},
      {5, 3, 0.5, "0.500"},
      {4, 3, 0.5, ".500"},  // no room for the zero
      {5, 3, -0.5, "-.500"},
      {4, 3, -0.5, "****"},
      {8, 3, 0.0, "   0.000"},
      {8, 3, -0.0, "   0.000"},                           // no negative zero
      {8, 3, -0.0001, "   0.000"},                        // rounds to zero: no minus sign
      {8, 3, static_cast<double>(-0.0005f), "  -0.001"},  // stored as 0.00050000002
      {5, 2, 0.125, " 0.13"},                             // exactly halfway: away from zero
      {5, 2, -0.125, "-0.13"},
      {5, 2, 0.625, " 0.63"},                        // halfway, not to even
      {5, 2, static_cast<double>(2.675f), " 2.67"},  // stored as 2.67499995
      {6, 2, 1.005, "  1.00"},                       // stored below 1.005
      {5, 0, 2.5, "   3."},                          // no decimals: the point stays
      {5, 0, 0.4, "   0."},
      {4, 0, 9.5, " 10."},
      {3, 0, -0.5, "-1."},
      {4, 1, 9.96, "10.0"},  // rounding adds a digit
      {3, 1, 9.96, "***"},
      {10, 3, 1234567.0, "**********"},
      {10, 3, static_cast<double>(123456.7f), "123456.703"},
      {8, 3, 99999.9996, "********"},  // fits only before rounding
      {10, 3, -1234.5678, " -1234.568"},
      {8, 3, 1e30, "********"},
      {10, 3, 1e-10, "     0.000"},
      {12, 5, 12.345, "    12.34500"},
      // Beyond the 128-bit fast path: still exact, still away from zero.
      {25, 2, 1152921504606846976.0, "   1152921504606846976.00"},
      {45, 39, 9.094947017729282379150390625e-13, "    0.000000000000909494701772928237915039063"},
      {8, 3, nan_value, "     NaN"},
      {10, 3, inf_value, "  Infinity"},
      {5, 1, -inf_value, " -Inf"},
      {2, 1, nan_value, "**"},
  };
  for (const RealCase& c : cases)
    EXPECT_EQ(fixed(c.w, c.d, c.value), c.expected)
        << "F" << c.w << "." << c.d << " of " << c.value;
}

TEST(ExponentField, MantissaExponentAndWidth) {
  const RealCase cases[] = {
      {12, 5, static_cast<double>(12.345f), " 0.12345E+02"},
      {10, 4, static_cast<double>(12.345f), "0.1235E+02"},
      {10, 5, static_cast<double>(12.345f), ".12345E+02"},  // no room for the zero
      {11, 5, -12.345, "-.12345E+02"},
      {10, 5, -12.345, "**********"},
      {12, 5, 0.0, " 0.00000E+00"},
      {12, 4, -0.0, "  0.0000E+00"},
      {12, 5, 1e-5, " 0.10000E-04"},
      {10, 2, 1.25, "  0.13E+01"},  // halfway: away from zero
      {10, 2, -1.25, " -0.13E+01"},
      {9, 1, 0.25, "  0.3E+00"},
      {10, 3, 9.9996, " 0.100E+02"},  // rounding carries into the exponent
      {8, 1, 9.5, " 0.1E+02"},        // halfway and carrying
      {9, 2, 99.5, " 0.10E+03"},
      {12, 4, 1.5e100, "  0.1500+101"},  // three-digit exponent drops the E
      {12, 4, static_cast<double>(3.4e-20f), "  0.3400E-19"},
      {12, 4, static_cast<double>(1e38f), "  0.1000E+39"},
      {6, 4, 1.0, "******"},
      {10, 3, nan_value, "       NaN"},
  };
  for (const RealCase& c : cases)
    EXPECT_EQ(expo(c.w, c.d, c.value), c.expected) << "E" << c.w << "." << c.d << " of " << c.value;
}

TEST(GeneralField, FixedWhenTheMagnitudeSuitsElseExponent) {
  const RealCase cases[] = {
      {10, 3, 0.5, " 0.500    "},    {10, 3, 123.0, "  123.    "},
      {10, 3, 1234.0, " 0.123E+04"}, {10, 3, 0.05, " 0.500E-01"},
      {10, 3, 0.0, "  0.00    "},    {10, 3, 999.6, " 0.100E+04"},  // rounds to 1000: exponent form
  };
  for (const RealCase& c : cases)
    EXPECT_EQ(general(c.w, c.d, c.value), c.expected)
        << "G" << c.w << "." << c.d << " of " << c.value;
}

TEST(IntegerField, WidthsSignsAndZeroPadding) {
  struct Case {
    int32_t w, m;
    int64_t value;
    const char* expected;
  };
  const Case cases[] = {
      {5, -1, 123, "  123"},
      {5, -1, -123, " -123"},
      {3, -1, 1234, "***"},
      {3, -1, -99, "-99"},
      {2, -1, -99, "**"},
      {1, -1, 0, "0"},
      {5, 5, 123, "00123"},
      {6, 5, -123, "-00123"},
      {5, 6, 1, "*****"},  // more digits asked than columns
      {4, 0, 0, "    "},   // I4.0 of zero is blank
      {11, -1, std::numeric_limits<int32_t>::min(), "-2147483648"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(integer(c.w, c.m, c.value), c.expected)
        << "I" << c.w << "." << c.m << " of " << c.value;
}

TEST(FormattedWrite, TableLineOfMixedFields) {
  static const Format line("(A4,I5,1X,I8,1X,I4,1X,I4,1X,I4,E10.5,3F10.3)");
  const float values[] = {1.5f, -2.25f, 1e7f};
  EXPECT_EQ(format_text(line, FixedText<4>("CORN"), 12, 40010, 3, 1, 5, 0.5f,
                        std::span<const float>(values)),
            "CORN   12    40010    3    1    5.50000E+00     1.500    -2.250**********");
}

TEST(FormattedWrite, LayoutFeatures) {
  struct Case {
    const char* layout;
    std::vector<int32_t> items;
    const char* expected;  // lines joined by '\n'
  };
  const Case cases[] = {
      {"(\"oput\",I5.5,\".hru\")", {123}, "oput00123.hru"},
      {"(i0)", {-42}, "-42"},
      {"(I0.3,1X,I0.3)", {7, -7}, "007 -007"},
      {"(T5,I2,2X,I3)", {1, 7}, "     1    7"},
      {"(I3,5X)", {1}, "  1"},        // a trailing skip writes no blanks
      {"(I3,' mm')", {5}, "  5 mm"},  // a literal after the last item is written
      {"(I2,:,' end')", {1}, " 1"},   // ... unless a colon stops first
      {"('No.',3(I3))", {1, 2, 3, 4, 5, 6, 7}, "No.  1  2  3\n  4  5  6\n  7"},
      {"(I2,2(I2,'|'))", {1, 2, 3, 4, 5, 6, 7}, " 1 2| 3|\n 4| 5|\n 6| 7|"},
      {"(3I3)", {1, 2, 3, 4, 5}, "  1  2  3\n  4  5"},  // reversion to the start
      {"('N:',2(1X,I2))", {1, 2, 3}, "N:  1  2\n  3"},
      {"(/,'a',/,/,'b')", {}, "\na\n\nb"},
      {"(10X,5('='))", {}, "          ====="},
      {"(2X,3('-',1X))", {}, "  - - -"},
      {"(I2)", {}, ""},  // no items: an empty line
      {"('it''s',1X,\"say \"\"x\"\"\")", {}, "it's say \"x\""},
      {"(I3,TL2,I1)", {100, 5}, "150"},
      {"(I1,T5,I1,T2,I1)", {1, 2, 3}, "13  2"},
  };
  for (const Case& c : cases) {
    const Format fmt(c.layout);
    std::vector<WriteItem> items;
    for (int32_t v : c.items) items.push_back(make_write_item(v));
    EXPECT_EQ(format_text_items(fmt, items), c.expected) << c.layout;
  }
}

TEST(FormattedWrite, RepeatedHeaderLineContinuesWithTheRepeatedPart) {
  // Pesticide numbers: each twice, two to a line; the further ones continue
  // on a new line without the leading text.
  static const Format numbers("('Pesticide #',2(2X,I3,1X))");
  const int32_t ids[] = {4, 4, 17, 17};
  EXPECT_EQ(format_text(numbers, std::span<const int32_t>(ids)),
            "Pesticide #    4     4\n   17    17");
  // The blank after the last item of a line is a skip only when the line
  // does not go on: written by 1X before further items, dropped at the end.
  static const Format labels("(\"HRU   SUB  MON \",3(A4,1X))");
  const FixedText<4> names[] = {"PRE", "ET", "SW"};
  EXPECT_EQ(format_text(labels, std::span<const FixedText<4>>(names, 2)),
            "HRU   SUB  MON PRE  ET  ");
  EXPECT_EQ(format_text(labels, std::span<const FixedText<4>>(names)),
            "HRU   SUB  MON PRE  ET   SW  ");
}

TEST(FormattedWrite, TextFieldsCutAndPad) {
  static const Format fmt("(A3,'|',A6,'|',A,'|')");
  EXPECT_EQ(format_text(fmt, "abcdef", FixedText<4>("ab"), std::string("xyz")), "abc|  ab  |xyz|");
}

TEST(FormattedWrite, ItemByItemForSelectedColumns) {
  static const Format fmt("(A4,5F6.1)");
  const float all[] = {1.0f, 2.0f, 3.0f, 4.0f};
  const int32_t selected[] = {4, 2};
  struct Lines : RecordSink {
    void emit_record(std::string_view l) override { lines.emplace_back(l); }
    std::vector<std::string> lines;
  } sink;
  FormattedWrite w(sink, fmt);
  w.put("SUB");
  for (int32_t c : selected) w.put(all[c - 1]);
  w.finish();
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0], " SUB   4.0   2.0");
}

TEST(FormattedWrite, DoublesOfTheCalibrationReports) {
  static const Format fmt("(5X,2E12.5)");
  EXPECT_EQ(format_text(fmt, 0.123456789012, -98765.4321), "      0.12346E+00-0.98765E+05");
}

TEST(Format, RejectsBrokenLayouts) {
  const char* broken[] = {"(I5",   "I5)",    "(Q5)",   "(F5)", "(E8.0)", "(I)",
                          "(0I5)", "('abc)", "(A5.2)", "(T0)", "(5'x')"};
  for (const char* b : broken) EXPECT_THROW(Format{b}, std::logic_error) << b;
}

TEST(Format, ItemThatDoesNotSuitItsField) {
  EXPECT_THROW(format_text(Format("(I5)"), "text"), std::logic_error);
  EXPECT_THROW(format_text(Format("(A5)"), 3), std::logic_error);
  EXPECT_THROW(format_text(Format("(I5)"), 1.5f), std::logic_error);
  // A layout without fields cannot take items (no endless reversion).
  EXPECT_THROW(format_text(Format("('abc')"), 1), std::logic_error);
  EXPECT_THROW(format_text(Format("(I2,2('x'))"), 1, 2), std::logic_error);
}

TEST(Format, ShortestRealsReadBack) {
  const float values[] = {0.1f, 3.4028235e38f, 1e-30f, -2.5f, 1234567.0f, 0.0f};
  for (float v : values) {
    char buf[40];
    const int32_t n = format_real_shortest(buf, v);
    EXPECT_EQ(std::stof(std::string(buf, static_cast<std::size_t>(n))), v) << std::string(buf, n);
  }
}

TEST(FixedField, AgreesWithCorrectRoundingAwayFromTies) {
  // Over many floats of table magnitudes, F12.4 and E12.5 must give the
  // correctly rounded digits; they may differ from the C library (which
  // rounds ties to even) only at an exact tie.
  uint32_t seed = 12345u;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  int32_t ties = 0;
  for (int32_t i = 0; i < 100000; ++i) {
    const float x = static_cast<float>(static_cast<int32_t>(next() % 2000001u) - 1000000) /
                    static_cast<float>(1u << (next() % 20u));  // includes many exact halves
    const double xd = static_cast<double>(x);
    char ref[64];
    std::snprintf(ref, sizeof ref, "%12.4f", xd);
    std::string mine = fixed(12, 4, xd);
    if (mine != ref) {
      const double twice = xd * 2e4;  // exact: a tie makes it an odd integer
      const bool tie = twice == std::floor(twice) && std::fmod(std::fabs(twice), 2.0) == 1.0;
      const bool zero = std::string(ref).find_first_of("123456789") == std::string::npos;
      ASSERT_TRUE(tie || zero) << x << ": " << mine << " vs " << ref;
      ++ties;
    }
    if (x == 0.0f) continue;
    std::snprintf(ref, sizeof ref, "%.4e", xd);  // d.dddde+xx: five significant digits
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.20e", xd);
    const std::string tail = std::string(exact).substr(std::string(exact).find('.') + 5, 16);
    if (tail.rfind("5000000000000000", 0) == 0) continue;  // possible tie
    const std::string r(ref);
    const bool neg = r[0] == '-';
    const std::size_t b = neg ? 1 : 0;
    const std::string digits = r.substr(b, 1) + r.substr(b + 2, 4);
    const int32_t e10 = std::stoi(r.substr(r.find('e') + 1)) + 1;
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%02d", e10 < 0 ? '-' : '+', e10 < 0 ? -e10 : e10);
    const std::string expected = std::string(neg ? "-" : " ") + "0." + digits + ex;
    ASSERT_EQ(expo(12, 5, xd), expected) << x;
  }
  EXPECT_GT(ties, 0);  // the sample did meet ties
}

TEST(FixedField, ShortFieldsAgreeWithTheGeneralPath) {
  // Fields of up to 18 digits take their own path: over every field shape
  // below and many values (ties, neighbours of ties, values at and around
  // the field's limit, signed zeros, subnormals, specials) it must give the
  // same text as the general path.
  const int32_t shapes[][2] = {{10, 3}, {4, 1},  {8, 2},  {12, 4}, {6, 0},  {5, 3},  {4, 3},
                               {3, 2},  {1, 0},  {2, 1},  {18, 0}, {9, 9},  {10, 8}, {7, 5},
                               {14, 4}, {16, 2}, {1, 17}, {8, 10}, {11, 6}, {5, 0}};
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                -0.5,
                                0.05,
                                -0.0005,
                                0.00049999,
                                1e-300,
                                -1e-300,
                                std::numeric_limits<double>::denorm_min(),
                                static_cast<double>(std::numeric_limits<float>::denorm_min()),
                                static_cast<double>(std::numeric_limits<float>::max()),
                                -static_cast<double>(std::numeric_limits<float>::max()),
                                nan_value,
                                inf_value,
                                -inf_value,
                                2.675,
                                static_cast<double>(2.675f),
                                static_cast<double>(0.125f),
                                9.9995,
                                99999.9995,
                                -99999.9995};
  for (int32_t p = -12; p <= 19; ++p) {
    const double ten = std::pow(10.0, p);
    for (double f : {1.0, 0.5, 0.95, 0.995, 0.9995, 0.99995, 0.999995, 9.5, 1.5, 2.5}) {
      const double v = f * ten;
      for (double x : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300),
                       static_cast<double>(static_cast<float>(v))}) {
        values.push_back(x);
        values.push_back(-x);
      }
    }
  }
  uint64_t seed = 987654321u;
  auto next = [&seed]() {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return seed >> 16;
  };
  for (int32_t i = 0; i < 20000; ++i) {
    // Floats of every table magnitude, halves and quarters among them.
    const auto num = static_cast<double>(static_cast<int64_t>(next() % 40000001u) - 20000000);
    const double scale = std::ldexp(1.0, static_cast<int>(next() % 60u) - 40);
    values.push_back(static_cast<double>(static_cast<float>(num * scale)));
    values.push_back(num * scale);
    // Doubles of any bits in a wide range of magnitudes.
    values.push_back(std::ldexp(static_cast<double>(next() % (1ull << 53)) / 9007199254740992.0,
                                static_cast<int>(next() % 120u) - 60));
  }
  // Runs of floats meeting a repeated descriptor take a path of their own.
  std::vector<float> floats;
  for (double v : values) floats.push_back(static_cast<float>(v));
  constexpr std::size_t per_line = 50;
  while (floats.size() % per_line != 0) floats.push_back(0.0f);
  for (const auto& shape : shapes) {
    const int32_t w = shape[0];
    const int32_t d = shape[1];
    for (double v : values) {
      std::string general_text(static_cast<std::size_t>(w), '?');
      detail::format_fixed_field_general(general_text.data(), w, d, v);
      ASSERT_EQ(fixed(w, d, v), general_text) << "F" << w << "." << d << " of " << v;
    }
    const Format run_line("(" + std::to_string(per_line) + "F" + std::to_string(w) + "." +
                          std::to_string(d) + ")");
    for (std::size_t b = 0; b < floats.size(); b += per_line) {
      const std::span<const float> run(floats.data() + b, per_line);
      std::string expected;
      for (float v : run) {
        std::string general_text(static_cast<std::size_t>(w), '?');
        detail::format_fixed_field_general(general_text.data(), w, d, static_cast<double>(v));
        expected += general_text;
      }
      ASSERT_EQ(format_text(run_line, run), expected) << "F" << w << "." << d << " from " << b;
    }
  }
}
