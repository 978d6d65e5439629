// Typed layouts: a layout is checked against the kinds of its items when it
// is parsed, in write order, with repeat counts, groups and reversion.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/text_format.hpp"
#include "common/text_output.hpp"

using namespace molv;

namespace {

std::string check(const char* layout, std::vector<ItemKind> items) {
  return check_layout_items(Format(layout), items);
}

constexpr ItemKind I = ItemKind::integer;
constexpr ItemKind R = ItemKind::real;
constexpr ItemKind T = ItemKind::text;
constexpr ItemKind Is = ItemKind::integer_run;
constexpr ItemKind Rs = ItemKind::real_run;
constexpr ItemKind Ts = ItemKind::text_run;

struct CheckCase {
  const char* layout;
  std::vector<ItemKind> items;
  const char* fault;  // part of the reason, or "" when the items suit
};

}  // namespace

TEST(TypedLayoutCheck, FieldsAgainstItemsInWriteOrder) {
  const CheckCase cases[] = {
      // items that suit
      {"(I5,2F8.2,A10)", {I, R, R, T}, ""},
      {"('head',/,T5,'only literals')", {}, ""},
      {"(I5,G10.3,G10.3)", {I, I, R}, ""},  // G takes integers and reals
      {"(2(I3,1X,E10.3))", {I, R, I, R}, ""},
      {"(A4,3(1X,2I2))", {T, I, I, I, I, I, I}, ""},
      // reversion: the last top-level group starts again
      {"(I5,2(F6.1))", {I, R, R, R, R}, ""},
      {"(I5,F6.1)", {I, R, I, R, I, R}, ""},  // no group: the whole layout again
      // runs take as many fields of their kind as they hold
      {"(2I5,500E12.4)", {I, I, Rs}, ""},
      {"(1X,I4,1X,250(E16.4,1X))", {I, Rs}, ""},
      {"(I4,1X,66F10.3,1X,E10.5,1X,E10.5,9E10.3)", {I, Rs, R, R, Rs}, ""},
      {"(7X,300I5)", {Is}, ""},
      {"(/,1(T5,20A4))", {Ts}, ""},
      {"(A4,I6,I3,6(F8.1,2X))", {T, I, I, Rs}, ""},
      // kinds that do not suit
      {"(I5,F8.2)", {I, I}, "item 2 (an integer item) meets an F or E field"},
      {"(I5,F8.2)", {R, R}, "item 1 (a real item) meets an I field"},
      {"(I5,E8.2)", {T, R}, "item 1 (a text item) meets an I field"},
      {"(A5,F8.2)", {T, T}, "item 2 (a text item) meets an F or E field"},
      {"(I5,A8)", {I, I}, "item 2 (an integer item) meets an A field"},
      {"(G8.2)", {T}, "meets a G field"},
      {"(2(I3,1X,E10.3))", {I, R, R}, "item 3 (a real item) meets an I field"},
      {"(I5,14A9)", {I, Rs}, "item 2 (a run of reals) meets an A field"},
      {"(A4,300I5)", {Is}, "item 1 (a run of integers) meets an A field"},
      // too many items: after reversion a field of the wrong kind, or none
      {"(I5,2(F6.1))", {I, R, R, I}, "item 4 (an integer item) meets an F or E field"},
      {"('abc')", {I}, "item 1 (an integer item) finds no field"},
      {"(I2,2('x'))", {I, I}, "item 2 (an integer item) finds no field"},
      // fewer items than fields: the line ends at the first field left over
      {"(I5,F8.2,A10)", {I, R}, ""},
      {"(I4,';',I3,16(';',F10.3))", {I, I, R, R}, ""},
      {"(I5,2(F6.1))", {I, R, R, R}, ""},
      {"(I5)", {}, ""},
  };
  for (const CheckCase& c : cases) {
    const std::string why = check(c.layout, c.items);
    if (*c.fault == '\0') {
      EXPECT_EQ(why, "") << c.layout;
    } else {
      EXPECT_NE(why.find(c.fault), std::string::npos) << c.layout << ": " << why;
    }
  }
}

TEST(TypedLayout, KindsExpandAndWritesThroughTheBaseLayout) {
  static_assert(Layout<Int, Times<3, Real>, molv::Run<Text>>::item_count == 5);
  static_assert(Layout<Int, Times<2, Real>>::kinds[2] == ItemKind::real);
  static_assert(Layout<Int, Real, Text>::takes<int32_t, double, FixedText<4>>());
  static_assert(Layout<Int, Real, Text>::takes<int64_t, float, const char*>());
  static_assert(!Layout<Int, Real>::takes<float, int>());
  static_assert(!Layout<Int, Real>::takes<int>());
  static_assert(Layout<molv::Run<Real>>::takes<std::span<const float>>());
  static_assert(!Layout<molv::Run<Real>>::takes<std::span<const int32_t>>());
  static_assert(!Layout<molv::Run<Real>>::takes<float>());

  const Layout<Int, Times<2, Real>, molv::Run<Real>> line("(I3,2F5.1,3F4.0)");
  const std::array<float, 3> v = {1.0f, 2.0f, 3.0f};
  EXPECT_EQ(format_text(line, 7, 1.25f, 2.5, std::span<const float>(v)),
            "  7  1.3  2.5  1.  2.  3.");
}

TEST(TypedLayout, FaultsAreRegisteredNamingTheLayoutAndRaisedAtStart) {
  const std::size_t before = registered_layouts().size();
  const Layout<Int, Real> good("(I5,F8.2)");
  ASSERT_EQ(registered_layouts().size(), before + 1);
  EXPECT_EQ(registered_layouts().back().layout, &good);
  EXPECT_EQ(registered_layouts().back().fault, "");

  const Layout<Int, Int> bad("(I5,F8.2)");
  EXPECT_EQ(registered_layouts().back().fault,
            "layout \"(I5,F8.2)\": item 2 (an integer item) meets an F or E field");
  const Layout<Int> broken("(I5,Q3)");
  EXPECT_NE(registered_layouts().back().fault.find("layout \"(I5,Q3)\""), std::string::npos);
  EXPECT_THROW(
      {
        try {
          check_registered_layouts();
        } catch (const std::logic_error& e) {
          EXPECT_NE(std::string(e.what()).find("(I5,F8.2)"), std::string::npos) << e.what();
          throw;
        }
      },
      std::logic_error);
}
