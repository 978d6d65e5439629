#include "state/array.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "state/fixed_text.hpp"

using namespace molv;

TEST(StateArray, FirstIndexVariesFastest) {
  Array<float, 3> a("a");
  a.allocate(2, 3, 4);
  EXPECT_EQ(a.size(), 24u);
  a(2, 1, 1) = 1.0f;
  a(1, 2, 1) = 2.0f;
  a(1, 1, 2) = 3.0f;
  a(2, 3, 4) = 4.0f;
  EXPECT_EQ(a.data()[1], 1.0f);
  EXPECT_EQ(a.data()[2], 2.0f);
  EXPECT_EQ(a.data()[6], 3.0f);
  EXPECT_EQ(a.data()[23], 4.0f);
  EXPECT_EQ(a.linear_index(2, 3, 4), 23u);
}

TEST(StateArray, ExtentsAndZeroFill) {
  struct Case {
    int e1, e2;
    std::size_t size;
  };
  const Case cases[] = {{3, 4, 12}, {1, 1, 1}, {0, 5, 0}, {-2, 5, 0}, {5, 0, 0}};
  for (const Case& c : cases) {
    Array<int32_t, 2> a("a");
    a.allocate(c.e1, c.e2);
    EXPECT_TRUE(a.allocated());
    EXPECT_EQ(a.size(), c.size) << c.e1 << " x " << c.e2;
    EXPECT_EQ(a.extent(1), c.e1 < 0 ? 0 : c.e1);
    for (int32_t v : a) EXPECT_EQ(v, 0);
  }
}

// The strides after the second dimension are 4-byte counts: an array whose
// elements before its last index number more than 2^32 cannot be created
// (it would hold at least 16 GiB), unless it holds nothing.
TEST(StateArray, StridesBeyondFourBytesAreRefused) {
  Array<float, 3> huge("huge");
  EXPECT_THROW(huge.allocate(65536, 65537, 1), StateAllocationFailure);
  EXPECT_FALSE(huge.allocated());
  Array<float, 3> empty("empty");
  empty.allocate(65536, 65537, 0);
  EXPECT_TRUE(empty.allocated());
  EXPECT_EQ(empty.size(), 0u);
  Array<float, 4> wide("wide");
  EXPECT_THROW(wide.allocate(2, 65536, 32769, 1), StateAllocationFailure);
}

TEST(StateArray, TextElementsStartBlank) {
  Array<FixedText<10>, 1> t("t");
  t.allocate(3);
  EXPECT_EQ(t(2).view(), std::string(10, ' '));
  t(2) = "REACH";
  EXPECT_EQ(t(2).view(), "REACH     ");
}

TEST(StateArray, FillAndCopyBetweenSameShapes) {
  Array<float, 2> a("a"), b("b");
  a.allocate(2, 2);
  b.allocate(2, 2);
  a.fill(7.5f);
  b.copy_from(a);
  EXPECT_EQ(b(2, 2), 7.5f);
  EXPECT_TRUE(a.same_shape(b));
}

#ifdef MOLV_BOUNDS_CHECK
TEST(StateArrayDeathTest, OutOfRangeNamesArrayAndIndex) {
  Array<float, 2> sol_water_mm("sol_water_mm");
  sol_water_mm.allocate(4, 2);
  EXPECT_DEATH(sol_water_mm(5, 1), "sol_water_mm, dimension 1, index 5");
  EXPECT_DEATH(sol_water_mm(1, 0), "sol_water_mm, dimension 2, index 0");
}
#endif

TEST(FixedText, CutsPadsAndTrims) {
  FixedText<13> name = "  basins.bsn";
  EXPECT_EQ(name.view(), "  basins.bsn ");
  EXPECT_EQ(name.trimmed(), "  basins.bsn");
  FixedText<4> crop = "CORNFIELD";
  EXPECT_EQ(crop.view(), "CORN");
  EXPECT_TRUE(crop == "CORN");
  EXPECT_TRUE(FixedText<4>("AG") == "AG  ");
  EXPECT_TRUE(FixedText<4>().is_blank());
}

// One notion of a blank for every name field: a space, a tab or a NUL. A
// field of them names nothing; a name keeps its inner characters.
TEST(FixedText, TabsAndNulsAreBlanksOfANameField) {
  struct Case {
    std::string_view field;
    std::string_view trimmed;
  };
  const Case cases[] = {
      {"\t            ", ""},
      {" \t \t         ", ""},
      {std::string_view("\0\0\0\0\0\0\0\0\0\0\0\0\0", 13), ""},
      {"gauges.pcp\t  ", "gauges.pcp"},
      {"\tgauges.pcp  ", "\tgauges.pcp"},  // leading blanks stay (left adjustment cuts them)
      {"a\tb          ", "a\tb"},
  };
  for (const Case& c : cases) {
    const FixedText<13> name(c.field);
    EXPECT_EQ(name.trimmed(), c.trimmed) << '"' << c.field << '"';
    EXPECT_EQ(name.is_blank(), c.trimmed.empty()) << '"' << c.field << '"';
  }
  EXPECT_EQ(cut_blanks(" \tchangepar.dat\t "), "changepar.dat");
  EXPECT_EQ(cut_trailing_blanks("\t"), "");
}
