#include "input/soil_chemical_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "tests/soil_test_fixture.hpp"

using namespace molv;
using molv::testing::input_error_of;
using molv::testing::layer_line;

namespace {

// The pesticide database of the test state holds ids 1 to 3 and the list of
// pesticides in use has 2 positions.
class SoilChemicalFile : public molv::testing::SoilTest {
 protected:
  void read_chemicals(const std::string& text, int32_t j, const std::string& name = "test.chm") {
    write_file(name, text);
    cur_hru = j;
    ASSERT_TRUE(soil_chemical_file.open(name));
    read_soil_chemical_file();
    EXPECT_FALSE(soil_chemical_file.is_open());
  }

  // Three titles, the four layer lines, four titles.
  static std::string layers_part(const std::vector<float>& no3, const std::vector<float>& orgn,
                                 const std::vector<float>& solp, const std::vector<float>& orgp) {
    return "title\ntitle\ntitle\n" + layer_line(" Nitrate N, mg/kg", no3) +
           layer_line(" Organic N, mg/kg", orgn) + layer_line(" Soluble P, mg/kg", solp) +
           layer_line(" Organic P, mg/kg", orgp) +
           "t\nt\nt\n number   foliage      soil   enrich\n";
  }

  static std::vector<float> column(const Array<float, 2>& a, int32_t j, int32_t n) {
    std::vector<float> v;
    for (int32_t k = 1; k <= n; ++k) v.push_back(a(k, j));
    return v;
  }
};

}  // namespace

// The example's Wendham chemistry: five layers and one pesticide.
TEST_F(SoilChemicalFile, ExampleFile) {
  std::filesystem::copy_file(std::filesystem::path(MOLV_SOURCE_DIR) / "examples" / "wendham.chem",
                             "wendham.chem");
  cur_hru = 1;
  ASSERT_TRUE(soil_chemical_file.open("wendham.chem"));
  read_soil_chemical_file();
  EXPECT_EQ(column(sol_no3, 1, 6), (std::vector<float>{15, 8, 4, 2, 1, 0}));
  EXPECT_EQ(column(sol_stable_org_n, 1, 5), (std::vector<float>{4500, 2200, 900, 450, 220}));
  EXPECT_EQ(column(sol_solp, 1, 5), (std::vector<float>{12, 5, 3, 2, 1}));
  EXPECT_EQ(column(sol_orgp, 1, 5), (std::vector<float>{450, 260, 120, 60, 30}));
  EXPECT_EQ(hru_has_pesticide(1), 1);
  EXPECT_EQ(pest_used_db_id(1), 2);
  EXPECT_EQ(pest_db_used_slot(2), 1);
  EXPECT_EQ(num_pest_used, 2);
  EXPECT_FLOAT_EQ(sol_pest_kg_ha(1, 1, 1), 0.08f);
  EXPECT_FLOAT_EQ(hru_foliage_pest_kg_ha(1, 1), 0.0f);
}

// Every part is optional: the file may end after any line, and a missing
// file name reads nothing.
TEST_F(SoilChemicalFile, FileEndingAnywhere) {
  const std::string full = layers_part({1, 2}, {3, 4}, {5, 6}, {7, 8}) + "  3  0.5  1.5  0.7\n";
  struct Case {
    int32_t lines;
    float no3, orgp;
    int32_t pesticide;
  };
  const Case cases[] = {
      {3, 0, 0, 0},                  // titles only: no nutrient, no pesticide
      {4, 1, 0, 0},                  // nitrate only
      {7, 1, 7, 0},                  // the four layer lines
      {11, 1, 7, 0}, {12, 1, 7, 1},  // the pesticide line
  };
  for (const Case& c : cases) {
    run_initialisation_sequence();
    std::size_t at = 0;
    for (int32_t k = 0; k < c.lines; ++k) at = full.find('\n', at) + 1;
    read_chemicals(full.substr(0, at), 1);
    EXPECT_FLOAT_EQ(sol_no3(1, 1), c.no3) << c.lines;
    EXPECT_FLOAT_EQ(sol_orgp(1, 1), c.orgp) << c.lines;
    EXPECT_EQ(hru_has_pesticide(1), c.pesticide) << c.lines;
    EXPECT_EQ(num_pest_used, 1 + c.pesticide) << c.lines;
  }

  run_initialisation_sequence();
  cur_hru = 2;
  soil_chemical_file.close();
  read_soil_chemical_file();  // no file named for the HRU
  EXPECT_EQ(hru_has_pesticide(2), 0);
  EXPECT_FLOAT_EQ(sol_no3(1, 2), 0.0f);
}

// The watershed list of pesticides in use grows across HRUs in reading
// order; a number of 0 is passed over; no more lines than list positions
// are read; the same pesticide twice keeps its last line.
TEST_F(SoilChemicalFile, PesticidesInUse) {
  const std::string none = layers_part({}, {}, {}, {});
  read_chemicals(none + "  3  0.1  0.2  0.3\n  2  0.4  0.5  0.6\n", 1);
  read_chemicals(none + "  0  9.0  9.0  9.0\n  2  1.4  1.5  1.6\n  1  0.0  0.0  0.0\n", 2);
  read_chemicals(none + "  3  0.1  0.2  0.3\n  3  0.7  0.8  0.9\n", 3);
  EXPECT_EQ(pest_used_db_id(1), 3);
  EXPECT_EQ(pest_used_db_id(2), 2);
  EXPECT_EQ(pest_db_used_slot(3), 1);
  EXPECT_EQ(pest_db_used_slot(2), 2);
  EXPECT_EQ(pest_db_used_slot(1), 0);  // its line lies beyond the two lines read
  EXPECT_EQ(num_pest_used, 3);
  struct Expect {
    int32_t slot, hru;
    float foliage, soil, enrichment;
  };
  for (const Expect& x : {Expect{1, 1, 0.1f, 0.2f, 0.3f}, Expect{2, 1, 0.4f, 0.5f, 0.6f},
                          Expect{2, 2, 1.4f, 1.5f, 1.6f}, Expect{1, 2, 0.0f, 0.0f, 0.0f},
                          Expect{1, 3, 0.7f, 0.8f, 0.9f}}) {
    EXPECT_FLOAT_EQ(hru_foliage_pest_kg_ha(x.slot, x.hru), x.foliage) << x.slot << " " << x.hru;
    EXPECT_FLOAT_EQ(sol_pest_kg_ha(x.slot, x.hru, 1), x.soil) << x.slot << " " << x.hru;
    EXPECT_FLOAT_EQ(hru_pest_enrich_ratio(x.slot, x.hru), x.enrichment) << x.slot << " " << x.hru;
  }
  for (int32_t j = 1; j <= 3; ++j) EXPECT_EQ(hru_has_pesticide(j), 1) << j;
}

// A value that cannot be converted keeps what was read before it, writes a
// warning naming the file and the line to "input.std", and the reading goes
// on.
TEST_F(SoilChemicalFile, UnreadableValuesWarn) {
  input_std_file.open("input.std");
  std::string text = layers_part({4, 5}, {6, 7}, {8, 9}, {10, 11});
  const auto at = text.find(" Organic N");
  text.replace(at, text.find('\n', at) - at,
               molv::testing::padded(" Organic N", 27) + "        6.00        #.00");
  read_chemicals(text + "  2  0.5  1.5  bad\n  3  0.1  0.2  0.3\n", 1);
  input_std_file.close();

  EXPECT_FLOAT_EQ(sol_stable_org_n(1, 1), 6.0f);
  EXPECT_FLOAT_EQ(sol_stable_org_n(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(sol_solp(2, 1), 9.0f);  // the next line is read
  EXPECT_EQ(pest_used_db_id(1), 2);       // number and amounts read before the fault
  EXPECT_FLOAT_EQ(sol_pest_kg_ha(1, 1, 1), 1.5f);
  EXPECT_FLOAT_EQ(hru_pest_enrich_ratio(1, 1), 0.0f);
  EXPECT_EQ(pest_used_db_id(2), 3);

  const std::string log = read_file("input.std");
  EXPECT_NE(log.find("file \"test.chm\", line 5, value \"#.00\""), std::string::npos) << log;
  EXPECT_NE(log.find("file \"test.chm\", line 12, value \"bad\""), std::string::npos) << log;
}

// Pesticide numbers outside the database, and a new pesticide beyond the
// positions the dimension count gave the list, are input errors.
TEST_F(SoilChemicalFile, PesticideNumbersChecked) {
  const std::string none = layers_part({}, {}, {}, {});
  write_file("big.chm", none + "  1  0.0  0.1  0.0\n  4  0.0  0.1  0.0\n");
  cur_hru = 1;
  ASSERT_TRUE(soil_chemical_file.open("big.chm"));
  InputError e = input_error_of([] { read_soil_chemical_file(); });
  EXPECT_EQ(e.file(), "big.chm");
  EXPECT_EQ(e.line(), 13);
  EXPECT_EQ(e.value(), "4");

  run_initialisation_sequence();
  read_chemicals(none + "  1  0.0  0.1  0.0\n  2  0.0  0.1  0.0\n", 1);
  write_file("third.chm", none + "  3  0.0  0.1  0.0\n");
  cur_hru = 2;
  ASSERT_TRUE(soil_chemical_file.open("third.chm"));
  e = input_error_of([] { read_soil_chemical_file(); });
  EXPECT_EQ(e.file(), "third.chm");
  EXPECT_EQ(e.line(), 12);
  EXPECT_EQ(e.value(), "3");
}
