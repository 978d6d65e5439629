// Tillage and biological mixing: every mixed pool and pesticide keeps its
// profile total, a full mixing evens the contents per kg of soil (layer 1's
// mass from its own rock percentage), shallow and zero-depth mixing, and
// the efficiencies the run sum takes, and the tillage disturbance of the
// carbon model.
#include "land/crop_chem/soil_mixing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/crop_state_fixture.hpp"

using namespace molv;
using molv::testing::crop_hru;
using molv::testing::profile_total;

namespace {

constexpr int32_t plough = 1;

std::vector<Array<float, 2>*> mixed_pools() {
  return {&sol_no3,          &sol_stable_org_n, &sol_nh4,  &sol_solp, &sol_orgp,
          &sol_active_org_n, &sol_active_min_p, &sol_fon,  &sol_fop,  &sol_stable_min_p,
          &sol_rsd,          &mancmass,         &mannmass, &manpmass};
}

class SoilMixing : public molv::testing::CropState {
 protected:
  void SetUp() override {
    CropState::SetUp();
    const int32_t j = crop_hru;
    hru_rotation_years(j) = 1;
    num_pest_used = 2;
    sched_till_id(1, 1, j) = plough;
    till_db_mix_efficiency(plough) = 0.6f;
    till_db_depth_mm(plough) = 400.0f;
    // Distinct contents in every layer and pool.
    int p = 0;
    for (Array<float, 2>* pool : mixed_pools()) {
      ++p;
      for (int l = 1; l <= 4; ++l) (*pool)(l, j) = static_cast<float>(p * 10 + l * l);
    }
    for (int l = 1; l <= 4; ++l) {
      sol_pest_kg_ha(1, j, l) = 0.1f * static_cast<float>(l);
      sol_pest_kg_ha(2, j, l) = 2.0f / static_cast<float>(l);
      sol_cbn(l, j) = 3.0f - 0.5f * static_cast<float>(l);
      sol_clay_pct(l, j) = 10.0f * static_cast<float>(l);
      sol_silt_pct(l, j) = 30.0f;
      sol_sand_pct(l, j) = 70.0f - 10.0f * static_cast<float>(l);
      sol_n(l, j) = 0.2f / static_cast<float>(l);
    }
    hru_bact_p_sol(j) = 1000.0f;
  }
  void till() {
    const int32_t h = crop_hru;
    const float tillage = 0.0f;
    mix_soil_layers(h, tillage);
  }
};

TEST_F(SoilMixing, EveryMixedPoolKeepsItsProfileTotal) {
  const int32_t j = crop_hru;
  for (int32_t carbon : {0, 1}) {
    SCOPED_TRACE(carbon);
    SetUp();
    carbon_model_flag = carbon;
    std::vector<float> before;
    for (Array<float, 2>* pool : mixed_pools()) before.push_back(profile_total(*pool, j));
    float pest_before[2] = {0.0f, 0.0f};
    for (int k = 1; k <= 2; ++k)
      for (int l = 1; l <= 4; ++l) pest_before[k - 1] += sol_pest_kg_ha(k, j, l);
    till();
    int p = 0;
    for (Array<float, 2>* pool : mixed_pools()) {
      const float after = profile_total(*pool, j);
      EXPECT_NEAR(after, before[p], 1.0e-5f * before[p] + 1.0e-4f) << (*pool).name();
      ++p;
    }
    for (int k = 1; k <= 2; ++k) {
      float after = 0.0f;
      for (int l = 1; l <= 4; ++l) after += sol_pest_kg_ha(k, j, l);
      EXPECT_NEAR(after, pest_before[k - 1], 1.0e-5f * pest_before[k - 1]) << "slot " << k;
    }
    // Layers below the depth keep their contents; the bacteria lose the
    // efficiency.
    EXPECT_FLOAT_EQ(sol_no3(4, j), 26.0f);
    EXPECT_NEAR(hru_bact_p_sol(j), 400.0f, 1.0e-3f);
    // The run sum takes the efficiency the mixing used, in both modes.
    EXPECT_FLOAT_EQ(hru_aa_mixing_eff(j), 0.6f);
    EXPECT_EQ(hru_till_op_counter(j), 2);
  }
}

TEST_F(SoilMixing, FullMixingEvensContentsPerKilogramOfSoil) {
  const int32_t j = crop_hru;
  till_db_mix_efficiency(plough) = 1.0f;
  till_db_depth_mm(plough) = 800.0f;               // the bottom of layer 3
  hru_topsoil_rock_pct(j) = 50.0f;                 // layer 1's own rock percentage
  sol_rock_pct(1, j) = std::exp(-0.053f * 50.0f);  // the factor kept in its place
  till();
  const float mass[] = {10.0f * 1.4f * 10000.0f * 0.5f, 290.0f * 1.4f * 10000.0f,
                        500.0f * 1.4f * 10000.0f};
  for (int l = 2; l <= 3; ++l) {
    EXPECT_NEAR(sol_no3(l, j) / mass[l - 1], sol_no3(1, j) / mass[0],
                1.0e-5f * sol_no3(1, j) / mass[0])
        << "layer " << l;
    EXPECT_NEAR(sol_clay_pct(l, j), sol_clay_pct(1, j), 1.0e-4f);
    EXPECT_NEAR(sol_cbn(l, j), sol_cbn(1, j), 1.0e-5f);
  }
  EXPECT_FLOAT_EQ(sol_clay_pct(4, j), 40.0f);
}

TEST_F(SoilMixing, ShallowAndZeroDepthMixing) {
  const int32_t j = crop_hru;
  // No depth: nothing moves, nothing counts, the pointer still advances.
  till_db_depth_mm(plough) = 0.0f;
  till();
  EXPECT_FLOAT_EQ(sol_no3(1, j), 11.0f);
  EXPECT_FLOAT_EQ(hru_aa_mixing_eff(j), 0.0f);
  EXPECT_FLOAT_EQ(hru_bact_p_sol(j), 1000.0f);
  EXPECT_EQ(hru_till_op_counter(j), 2);

  // Biological mixing of a profile 8 mm deep: the whole profile at 0.01,
  // the bacteria untouched.
  SetUp();
  molv::testing::set_profile(j, {8.0f});
  const int32_t h = j;
  const float biological = 0.2f;
  mix_soil_layers(h, biological);
  EXPECT_FLOAT_EQ(hru_bact_p_sol(j), 1000.0f);
  EXPECT_FLOAT_EQ(hru_aa_mixing_eff(j), 0.01f);
  EXPECT_FLOAT_EQ(sol_no3(1, j), 11.0f);  // one layer: mixing with itself
}

}  // namespace

namespace {

TEST_F(SoilMixing, TillageDisturbanceOfTheLayersReached) {
  const int32_t j = crop_hru;
  for (int l = 1; l <= 4; ++l) {
    sol_clay_pct(l, j) = 20.0f;
    sol_tillage_factor(l, j) = 0.0f;
  }
  const float thickness[] = {10.0f, 290.0f, 500.0f, 700.0f};
  const float akt = 3.0f + 5.0f * std::exp(-0.055f * 20.0f);
  auto factor = [&](float s) { return akt * s / (s + std::exp(1.0f - 2.0f * s)); };
  // A tillage 150 mm deep: layer 1 at the full efficiency, layer 2 at the
  // share of it above the depth; layer 3 lies below, so nothing is counted.
  float e = 0.5f;
  update_tillage_decomposition_factor(j, 0.0f, e, 150.0f, thickness);
  EXPECT_NEAR(sol_tillage_factor(1, j), factor(0.5f), 1.0e-5f);
  EXPECT_NEAR(sol_tillage_factor(2, j), factor(0.5f * 140.0f / 290.0f), 1.0e-5f);
  EXPECT_FLOAT_EQ(sol_tillage_factor(3, j), 0.0f);
  EXPECT_FLOAT_EQ(e, 0.0f);
  // Reaching the bottom of the profile, the efficiency comes back whole.
  e = 0.5f;
  update_tillage_decomposition_factor(j, 0.0f, e, 1500.0f, thickness);
  EXPECT_FLOAT_EQ(e, 0.5f);
  EXPECT_GT(sol_tillage_factor(4, j), 0.0f);
  // Biological mixing with a value above 0.01 disturbs nothing.
  const float before = sol_tillage_factor(1, j);
  e = 0.01f;
  update_tillage_decomposition_factor(j, 0.2f, e, 11.0f, thickness);
  EXPECT_NEAR(e, -0.19f, 1.0e-6f);
  EXPECT_FLOAT_EQ(sol_tillage_factor(1, j), before);
}

}  // namespace
