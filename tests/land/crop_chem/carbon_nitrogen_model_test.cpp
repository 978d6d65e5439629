// The carbon and nitrogen model on hand-set layers of HRU 1: the balance
// columns of its diagnostic file stay 0 over a season of changing weather
// with residue, manure and tillage; the soil mass of layer 1 takes its rock
// percentage; layers whose ratios cannot be formed, frozen or dry layers and
// a profile without carbon are left alone; wet soil denitrifies.
#include "land/crop_chem/carbon_nitrogen_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_units.hpp"
#include "state/model_state.hpp"
#include "tests/scratch_directory.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

constexpr int32_t h = 1;

// The fields of a ";"-separated line.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string f;
  while (std::getline(in, f, ';')) out.push_back(f);
  return out;
}

class CarbonNitrogenModel : public molv::testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    molv::testing::ensure_state_allocated();
    run_initialisation_sequence();
    day_denitrification_kg_ha = 0.0f;
    basin_aa_denitrification_kg_ha = 0.0f;
    basin_aa_fresh_org_n_min_kg_ha = 0.0f;
    basin_aa_fresh_org_p_min_kg_ha = 0.0f;
    cur_hru = h;
    cur_year = 2001;
    cur_index = 120;
    cur_sim_year = 1;
    output_skip_years = 0;
    hru_watershed_fraction(h) = 0.5f;
    basin_denit_rate_coef = 1.4f;
    hru_soil_layer_count(h) = 3;
    const float depth[] = {10.0f, 300.0f, 800.0f};
    for (int32_t k = 1; k <= 3; ++k) {
      sol_depth_mm(k, h) = depth[k - 1];
      sol_bulk_density(k, h) = 1.4f;
      sol_rock_pct(k, h) = 5.0f;
      sol_clay_pct(k, h) = 25.0f;
      sol_porosity(k, h) = 0.47f;
      const float mm = depth[k - 1] - (k == 1 ? 0.0f : depth[k - 2]);
      sol_wp_water_mm(k, h) = 0.12f * mm;
      sol_fc_water_mm(k, h) = 0.16f * mm;
      sol_sat_water_mm(k, h) = 0.35f * mm;
      sol_water_mm(k, h) = 0.12f * mm;
      sol_tmp_c(k, h) = 15.0f;
      sol_cbn(k, h) = 1.5f / static_cast<float>(k);
      sol_n(k, h) = sol_cbn(k, h) / 11.0f;
      sol_orgp(k, h) = 300.0f / static_cast<float>(k);
      sol_no3(k, h) = 12.0f;
      sol_solp(k, h) = 10.0f;
    }
    // Layer 1 of the soil initialisation: its rock slot holds the
    // coarse-fragment factor, its rock percentage is kept apart.
    hru_topsoil_rock_pct(h) = 5.0f;
    sol_rock_pct(1, h) = std::exp(-0.053f * 5.0f);
    sol_rsd(1, h) = 2500.0f;
    sol_fon(1, h) = 25.0f;
    sol_fop(1, h) = 3.0f;
    sol_rsd(2, h) = 800.0f;
    sol_fon(2, h) = 4.0f;
    sol_fop(2, h) = 0.8f;
    mancmass(1, h) = 900.0f;
    mannmass(1, h) = 60.0f;
    manpmass(1, h) = 15.0f;
    sol_tillage_factor(1, h) = 0.6f;
    sol_tillage_factor(2, h) = 0.3f;
  }
  void TearDown() override {
    close_all_file_units();
    ScratchDirectory::TearDown();
  }
  void open_files() {
    cmolv_daily_file.open("cmolv_daily.txt");
    cmolv_balance_file.open("cmolv_balance.txt");
    cmolv_profile_file.open("cmolv_profile.txt");
  }
  std::vector<std::string> lines_of(TextOutput& file, const std::string& name) {
    file.close();
    std::vector<std::string> out;
    std::stringstream in(read_file(name));
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
  }
};

TEST_F(CarbonNitrogenModel, LayerSoilMassTakesLayerOnesRockPercentage) {
  // 10 mm x 1.4 Mg/m3 = 140000 kg/ha, less 5 % rock; layer 2: 290 mm.
  EXPECT_NEAR(soil_layer_mass_kg_ha(1, h), 133000.0f, 0.05f);
  EXPECT_NEAR(soil_layer_mass_kg_ha(2, h), 290.0f * 14000.0f * 0.95f, 1.0f);
}

TEST_F(CarbonNitrogenModel, BalanceColumnsStayZeroOverASeason) {
  open_files();
  for (int32_t day = 1; day <= 60; ++day) {
    cur_index = 100 + day;
    for (int32_t k = 1; k <= 3; ++k) {
      const float mm = sol_fc_water_mm(k, h) / 0.16f;
      sol_tmp_c(k, h) = -2.0f + static_cast<float>(day % 9) * 4.0f;
      // From dry to beyond saturation's air-filled limit every 13 days.
      sol_water_mm(k, h) = mm * (0.01f + 0.02f * static_cast<float>(day % 13));
    }
    simulate_carbon_nitrogen_cycling();
  }
  const std::vector<std::string> balance = lines_of(cmolv_balance_file, "cmolv_balance.txt");
  ASSERT_EQ(balance.size(), 60u * 3u);
  int32_t cycled = 0;
  for (const std::string& line : balance) {
    SCOPED_TRACE(line);
    const std::vector<std::string> f = fields(line);
    ASSERT_EQ(f.size(), 13u);
    EXPECT_EQ(line.back(), ';');  // the layout has one group more than values
    for (int i : {4, 7, 10}) {
      const float bal = std::stof(f[static_cast<std::size_t>(i)]);
      const float total = std::stof(f[static_cast<std::size_t>(i + 1)]);
      EXPECT_LE(std::fabs(bal), 1.0e-5f * total + 1.0e-3f) << "column " << i;
    }
    if (std::stof(f[5]) != std::stof(f[6])) ++cycled;
  }
  EXPECT_GT(cycled, 20);  // layers whose totals changed in the printed digits
  EXPECT_GT(basin_aa_denitrification_kg_ha, 0.0f);

  const std::vector<std::string> daily = lines_of(cmolv_daily_file, "cmolv_daily.txt");
  ASSERT_EQ(daily.size(), 60u * 3u);
  EXPECT_EQ(fields(daily.front()).size(), 19u);
  EXPECT_EQ(daily.front().back(), ';');
  EXPECT_EQ(daily.front().substr(0, 16), "2001;101;1;   1;");
  const std::vector<std::string> profile = lines_of(cmolv_profile_file, "cmolv_profile.txt");
  ASSERT_EQ(profile.size(), 60u);
  EXPECT_EQ(fields(profile.back()).size(), 15u);
  EXPECT_EQ(profile.back().back(), ';');
}

TEST_F(CarbonNitrogenModel, WetSoilDenitrifiesInProportionToItsCarbon) {
  // Layer 2 at saturation (no air-filled pores): the share
  // 1 - exp(-1.4 x tf x C) of its nitrate, tf of 15 deg C.
  for (int32_t k = 1; k <= 3; ++k) sol_water_mm(k, h) = sol_sat_water_mm(k, h);
  const float tf = std::pow(20.0f, 8.0f / 3.0f) * 35.0f / (std::pow(40.0f, 8.0f / 3.0f) * 15.0f);
  const float expected = 12.0f * (1.0f - std::exp(-1.4f * tf * 0.75f));
  float wdn = 0.0f;
  denitrify_layer(2, h, tf, wdn, 0.0f);
  EXPECT_NEAR(wdn, expected, 1e-5f);
  EXPECT_NEAR(sol_no3(2, h), 12.0f - expected, 1e-5f);
}

TEST_F(CarbonNitrogenModel, LayersLeftAlone) {
  struct Case {
    const char* what;
    void (*set)();
    bool lines_written, layer2_changes;
  };
  const Case cases[] = {
      {"no organic carbon in layer 1: nothing at all", [] { sol_cbn(1, h) = 0.0f; }, false, false},
      {"frozen layer 2: layers 1 and 2 keep their pools", [] { sol_tmp_c(2, h) = 0.0f; }, true,
       false},
      {"no water above wilting point in layer 2", [] { sol_water_mm(2, h) = 0.0f; }, true, false},
      {"humus of layer 2 without nitrogen: no C:N ratio", [] { sol_n(2, h) = 0.0f; }, true, false},
      {"residue of layer 2 without phosphorus: no C:P ratio", [] { sol_fop(2, h) = 0.0f; }, true,
       false},
      {"every ratio defined", [] {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh scratch folder and state; leaving the
    // last folder first keeps the working directory to return to.
    TearDown();
    SetUp();
    open_files();
    c.set();
    const float rsd2 = sol_rsd(2, h);
    const float cbn2 = sol_cbn(2, h);
    simulate_carbon_nitrogen_cycling();
    EXPECT_EQ(sol_rsd(2, h) != rsd2 || sol_cbn(2, h) != cbn2, c.layer2_changes);
    const std::vector<std::string> balance = lines_of(cmolv_balance_file, "cmolv_balance.txt");
    EXPECT_EQ(balance.size(), c.lines_written ? 3u : 0u);
    if (c.lines_written && !c.layer2_changes) {
      const std::vector<std::string> f = fields(balance[1]);
      EXPECT_EQ(std::stof(f[4]), 0.0f);
      EXPECT_EQ(std::stof(f[7]), 0.0f);
      EXPECT_EQ(std::stof(f[10]), 0.0f);
    }
    close_all_file_units();
  }
}

TEST_F(CarbonNitrogenModel, WatershedSumsOnlyAfterTheSkippedYears) {
  for (int32_t k = 1; k <= 3; ++k) sol_water_mm(k, h) = sol_sat_water_mm(k, h);
  output_skip_years = 1;
  simulate_carbon_nitrogen_cycling();
  EXPECT_GT(day_denitrification_kg_ha, 0.0f);
  EXPECT_EQ(basin_aa_denitrification_kg_ha, 0.0f);
  EXPECT_EQ(basin_aa_fresh_org_n_min_kg_ha, 0.0f);
  cur_sim_year = 2;
  simulate_carbon_nitrogen_cycling();
  EXPECT_GT(basin_aa_denitrification_kg_ha, 0.0f);
  EXPECT_NE(basin_aa_fresh_org_n_min_kg_ha, 0.0f);
}

}  // namespace
