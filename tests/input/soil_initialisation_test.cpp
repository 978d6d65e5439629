#include "input/soil_initialisation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/soil_file.hpp"
#include "tests/soil_test_fixture.hpp"

using namespace molv;
using molv::testing::input_error_of;
using molv::testing::layer_values;
using molv::testing::soil_text;
using molv::testing::SoilProfileText;

namespace {

class SoilInitialisation : public molv::testing::SoilTest {
 protected:
  // A profile of HRU j given layer by layer (bottom depth, bulk density,
  // clay, available water, conductivity), as the soil reader leaves it.
  struct Layer {
    float depth, bulk_density, clay, awc, ksat;
  };
  static void set_layers(int32_t j, const std::vector<Layer>& layers) {
    hru_soil_layer_count(j) = static_cast<int32_t>(layers.size());
    int32_t k = 0;
    for (const Layer& l : layers) {
      ++k;
      sol_depth_mm(k, j) = l.depth;
      sol_bulk_density(k, j) = l.bulk_density;
      sol_clay_pct(k, j) = l.clay;
      sol_awc_mm(k, j) = l.awc;
      sol_ksat_mm_h(k, j) = l.ksat;
    }
  }
};

std::vector<float> floats(std::initializer_list<float> v) { return std::vector<float>(v); }

}  // namespace

// Layer pools from concentrations, with the defaults of values not given,
// worked out by hand: two layers of 200 mm at 1.5 Mg/m3 (w = 3 kg/ha per
// mg/kg).
TEST_F(SoilInitialisation, NutrientPools) {
  basin_active_humus_frac = 0.02f;
  basin_p_availability_index = 0.4f;
  basin_area_km2 = 8.0f;
  hru_area_km2(1) = 2.0f;
  set_layers(1, {{200, 1.5f, 20, 0.2f, 10}, {400, 1.5f, 20, 0.2f, 10}});
  sol_cbn(1, 1) = 2.0f;
  sol_cbn(2, 1) = 1.1f;
  // layer 1: nitrate 10, organic N 1000, organic P 0.0001 (not given), labile P 0
  sol_no3(1, 1) = 10.0f;
  sol_stable_org_n(1, 1) = 1000.0f;
  sol_orgp(1, 1) = 0.0001f;
  sol_solp(1, 1) = 0.0f;
  // layer 2: nothing given but organic P 100 and labile P 2
  sol_orgp(2, 1) = 100.0f;
  sol_solp(2, 1) = 2.0f;
  sol_rsd(1, 1) = 1000.0f;
  cur_index = 1;
  init_soil_nutrients();

  EXPECT_FLOAT_EQ(sol_mass_kg_ha(1, 1), 3.0e6f);
  EXPECT_FLOAT_EQ(sol_no3(1, 1), 30.0f);
  EXPECT_NEAR(sol_no3(2, 1), 7.0f * std::exp(-0.4f) * 3.0f, 1e-4f);
  for (int32_t k = 1; k <= 2; ++k) {  // N = 3000 kg/ha in both layers
    EXPECT_NEAR(sol_stable_org_n(k, 1), 2940.0f, 1e-2f) << k;
    EXPECT_NEAR(sol_active_org_n(k, 1), 60.0f, 1e-3f) << k;
  }
  EXPECT_NEAR(sol_orgp(1, 1), 367.5f, 1e-2f);
  EXPECT_FLOAT_EQ(sol_orgp(2, 1), 300.0f);
  EXPECT_FLOAT_EQ(sol_solp(1, 1), 15.0f);
  EXPECT_NEAR(sol_active_min_p(1, 1), 22.5f, 1e-4f);
  EXPECT_NEAR(sol_stable_min_p(1, 1), 90.0f, 1e-4f);
  EXPECT_FLOAT_EQ(sol_solp(2, 1), 6.0f);
  EXPECT_NEAR(sol_active_min_p(2, 1), 9.0f, 1e-4f);
  EXPECT_FLOAT_EQ(sol_fop(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(sol_fon(1, 1), 5.5f);
  EXPECT_FLOAT_EQ(hru_soil_cover_kg_ha(1), 1000.0f);

  // A quarter of the watershed area.
  EXPECT_NEAR(basin_init_no3_kg_ha, (30.0f + 21.0f * std::exp(-0.4f)) / 4.0f, 1e-3f);
  EXPECT_NEAR(basin_init_orgn_kg_ha, (3000.0f + 5.5f + 3000.0f) / 4.0f, 1e-2f);
  EXPECT_NEAR(basin_init_minp_kg_ha, (127.5f + 51.0f) / 4.0f, 1e-3f);
  EXPECT_NEAR(basin_init_orgp_kg_ha, (368.5f + 300.0f) / 4.0f, 1e-2f);
}

// Organic carbon of deeper layers filled in from the bottom of layer 2, only
// when layer 3 has none; nitrate defaults by depth.
TEST_F(SoilInitialisation, CarbonFillAndNitrateDefault) {
  basin_p_availability_index = 0.4f;
  struct Case {
    std::vector<float> carbon;
    std::vector<float> expected;
  };
  const float l3 = 1.5f * std::exp(-0.3f);
  const Case cases[] = {
      {{2, 1.5f, 0, 0}, {2, 1.5f, l3, l3 * std::exp(-0.6f)}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}},                // layers 1 and 2 never filled
      {{2, 1.5f, -1, 0.5f}, {2, 1.5f, -1, 0.5f}},  // layer 3 negative kept
      {{2, 1.5f, 1, 0}, {2, 1.5f, 1, 0}},          // layer 3 given: nothing filled
  };
  int32_t j = 0;
  for (const Case& c : cases) {
    ++j;
    set_layers(j, {{10, 1.3f, 20, 0.2f, 5},
                   {300, 1.3f, 20, 0.2f, 5},
                   {600, 1.3f, 20, 0.2f, 5},
                   {900, 1.3f, 20, 0.2f, 5}});
    for (int32_t k = 1; k <= 4; ++k) sol_cbn(k, j) = c.carbon[static_cast<std::size_t>(k) - 1];
    cur_index = j;
    init_soil_nutrients();
    const std::vector<float> got = layer_values(sol_cbn, j);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.expected[k], 1e-6f) << j << " " << k;
  }
  // 7 mg/kg x exp(-0.9) at 900 mm, times w = 300 x 1.3 / 100.
  EXPECT_NEAR(sol_no3(4, 1), 2.84597f * 3.9f, 1e-3f);
}

// The initial soil pesticide spread by the depth of each layer's bottom, with
// its partition coefficients.
TEST_F(SoilInitialisation, SoilPesticide) {
  basin_p_availability_index = 0.4f;
  num_pest_used = 1;
  pest_used_db_id(1) = 3;
  pest_db_koc(3) = 50.0f;
  hru_has_pesticide(1) = 1;
  set_layers(1, {{10, 1.5f, 20, 0.2f, 5}, {300, 1.5f, 20, 0.2f, 5}});
  sol_cbn(1, 1) = 2.0f;
  sol_cbn(2, 1) = 1.0f;
  sol_pest_kg_ha(1, 1, 1) = 2.0f;
  cur_index = 1;
  init_soil_nutrients();
  EXPECT_NEAR(sol_pest_kg_ha(1, 1, 1), 0.3f, 1e-6f);
  EXPECT_NEAR(sol_pest_kg_ha(1, 1, 2), 9.0f, 1e-5f);
  EXPECT_FLOAT_EQ(sol_pest_kd(1, 1, 1), 1.0f);
  EXPECT_FLOAT_EQ(sol_pest_kd(1, 1, 2), 0.5f);
}

// Layer water of four layers worked out by hand: porosity, wilting point
// and field capacity with both corrections, water amounts, travel times and
// cracks, profile totals and the drain layer.
TEST_F(SoilInitialisation, LayerWater) {
  hru_cn2(1) = 75.0f;
  hru_crack_volume_potential(1) = 0.2f;
  hru_init_sw_fc_fraction(1) = 0.5f;
  hru_drain_depth_mm(1) = 900.0f;
  set_layers(1, {{300, 1.325f, 20, 0.15f, 10},
                 {600, 1.06f, 60, 0.4f, 1000},
                 {900, 1.06f, 60, 0.58f, 5},
                 {1000, 1.325f, 0, 0.15f, 5}});
  cur_index = 1;
  init_soil_physics();

  struct Expect {
    float porosity, wp, fc, sat_mm, fc_mm, wp_mm, travel_h;
  };
  const Expect expected[] = {
      {0.5f, 0.106f, 0.256f, 118.2f, 45.0f, 31.8f, 7.32f},
      {0.6f, 0.15f, 0.55f, 135.0f, 120.0f, 45.0f, 1.0f},  // (135 - 120) / 1000 below 1 h
      {0.6f, 0.15f, 0.45f, 135.0f, 90.0f, 45.0f, 9.0f},
      {0.5f, 0.005f, 0.155f, 49.5f, 15.0f, 0.5f, 6.9f},  // no clay: wilting point 0.005
  };
  for (int32_t k = 1; k <= 4; ++k) {
    const Expect& x = expected[k - 1];
    EXPECT_NEAR(sol_porosity(k, 1), x.porosity, 1e-5f) << k;
    EXPECT_NEAR(sol_wp_fraction(k, 1), x.wp, 1e-5f) << k;
    EXPECT_NEAR(sol_fc_fraction(k, 1), x.fc, 1e-5f) << k;
    EXPECT_NEAR(sol_sat_water_mm(k, 1), x.sat_mm, 1e-3f) << k;
    EXPECT_NEAR(sol_fc_water_mm(k, 1), x.fc_mm, 1e-3f) << k;
    EXPECT_NEAR(sol_wp_water_mm(k, 1), x.wp_mm, 1e-3f) << k;
    EXPECT_NEAR(sol_travel_time_h(k, 1), x.travel_h, 1e-4f) << k;
    EXPECT_NEAR(sol_water_mm(k, 1), 0.5f * x.fc_mm, 1e-3f) << k;
    EXPECT_NEAR(sol_crack_volume_mm(k, 1), 0.5f * sol_crack_max_mm(k, 1), 1e-4f) << k;
  }
  EXPECT_NEAR(sol_crack_max_mm(1, 1), 38.3443f, 1e-3f);
  EXPECT_NEAR(hru_wilting_point_mm(1), 122.3f, 1e-3f);
  EXPECT_NEAR(hru_sw_fc_mm(1), 270.0f, 1e-3f);
  EXPECT_NEAR(hru_sat_water_mm(1), 437.7f, 1e-3f);
  EXPECT_NEAR(hru_sw_mm(1), 135.0f, 1e-3f);
  EXPECT_NEAR(hru_profile_porosity(1), 0.56f, 1e-5f);
  EXPECT_NEAR(hru_profile_bd(1), 1.166f, 1e-5f);
  EXPECT_EQ(hru_drain_layer(1), 4);  // layer 3 ends at the drain depth: not below it
}

// Initial soil water fractions 1 and 0, and the drain layer cases.
TEST_F(SoilInitialisation, CracksAndDrainLayer) {
  struct Case {
    float sw_fraction, drain_depth;
    std::vector<float> bottoms;
    float crack_share;  // crack volume / maximum crack volume
    int32_t drain_layer;
  };
  const Case cases[] = {
      {1.0f, 1000, {10, 300, 1000, 1500}, 0.0f, 4},
      {0.0f, 1000, {10, 300, 900}, 1.0f, 0},
      {0.3f, 0, {10, 300, 900}, 0.7f, 0},
  };
  int32_t j = 0;
  for (const Case& c : cases) {
    ++j;
    std::vector<Layer> layers;
    for (float b : c.bottoms) layers.push_back({b, 1.4f, 25, 0.18f, 8});
    set_layers(j, layers);
    hru_cn2(j) = 70.0f;
    hru_crack_volume_potential(j) = 0.3f;
    hru_init_sw_fc_fraction(j) = c.sw_fraction;
    hru_drain_depth_mm(j) = c.drain_depth;
    cur_index = j;
    init_soil_physics();
    for (int32_t k = 1; k <= hru_soil_layer_count(j); ++k)
      EXPECT_NEAR(sol_crack_volume_mm(k, j), c.crack_share * sol_crack_max_mm(k, j), 1e-4f) << j;
    EXPECT_EQ(hru_drain_layer(j), c.drain_layer) << j;
  }
}

// Detached sediment by particle class from the texture of layer 1 (shares
// rescaled when they pass 1), the coarse-fragment factor and the combined
// erosion factor.
TEST_F(SoilInitialisation, DetachedSedimentClasses) {
  struct Case {
    float sand, silt, clay;
    float f_sand, f_silt, f_clay, f_small, f_large;
  };
  const Case cases[] = {
      // clay 30 %: small aggregates 0.514 before rescaling by 1.3102
      {40, 30, 30, 0.532132f, 0.0297664f, 0.0457945f, 0.392307f, 0.0f},
      // clay 50 %: small aggregates 0.57 by the middle rule, rescaled by 1.0695
      {30, 20, 50, 0.349229f, 0.0243104f, 0.0935016f, 0.532959f, 0.0f},
      // clay 20 %: small aggregates 0.4, the rest large aggregates
      {10, 70, 20, 0.1992f, 0.091f, 0.04f, 0.4f, 0.2698f},
      // sand 80 %: large aggregates -1.0219, the others divided by 2.0219
      {80, 15, 5, 0.935951f, 0.00964439f, 0.00494584f, 0.0494584f, 0.0f},
      {5, 90, 5, 0.118275f, 0.117f, 0.01f, 0.1f, 0.654725f},
  };
  int32_t j = 0;
  for (const Case& c : cases) {
    ++j;
    set_layers(j, {{300, 1.4f, c.clay, 0.18f, 8}});
    sol_sand_pct(1, j) = c.sand;
    sol_silt_pct(1, j) = c.silt;
    hru_cn2(j) = 70.0f;
    cur_index = j;
    init_soil_physics();
    EXPECT_NEAR(hru_detach_frac_sand(j), c.f_sand, 1e-5f) << j;
    EXPECT_NEAR(hru_detach_frac_silt(j), c.f_silt, 1e-6f) << j;
    EXPECT_NEAR(hru_detach_frac_clay(j), c.f_clay, 1e-6f) << j;
    EXPECT_NEAR(hru_det_small_agg_fraction(j), c.f_small, 1e-5f) << j;
    EXPECT_NEAR(hru_detach_frac_large_agg(j), c.f_large, 1e-5f) << j;
  }

  set_layers(7, {{300, 1.4f, 20, 0.18f, 8}});
  sol_rock_pct(1, 7) = 10.0f;
  hru_usle_k(7) = 0.3f;
  hru_usle_p(7) = 0.5f;
  hru_usle_ls(7) = 2.0f;
  hru_cn2(7) = 70.0f;
  cur_index = 7;
  init_soil_physics();
  EXPECT_NEAR(sol_rock_pct(1, 7), std::exp(-0.53f), 1e-6f);
  EXPECT_NEAR(hru_usle_combined_factor(7), std::exp(-0.53f) * 0.3f * 11.8f, 1e-5f);
}

// Green & Ampt runs: layer 1's sand from clay and silt, and the wetting-front
// suction; daily curve-number runs touch neither.
TEST_F(SoilInitialisation, GreenAmptSuction) {
  for (int32_t option : {0, 1}) {
    const int32_t j = option + 1;
    rain_runoff_routing_option = option;
    set_layers(j, {{300, 1.325f, 20, 0.15f, 10}});
    sol_silt_pct(1, j) = 40.0f;
    sol_sand_pct(1, j) = 10.0f;
    hru_ga_suction_mm(j) = -1.0f;
    hru_cn2(j) = 70.0f;
    cur_index = j;
    init_soil_physics();
  }
  EXPECT_FLOAT_EQ(sol_sand_pct(1, 1), 10.0f);
  EXPECT_FLOAT_EQ(hru_ga_suction_mm(1), -1.0f);
  EXPECT_FLOAT_EQ(sol_sand_pct(1, 2), 40.0f);
  EXPECT_NEAR(hru_ga_suction_mm(2), 158.842f, 0.01f);  // porosity 0.5, clay 20, sand 40
}

// The HRU's soil water and snow enter the watershed's initial storage by its
// share of the watershed area; the curve-number coefficients follow.
TEST_F(SoilInitialisation, WatershedStorageAndCurveNumbers) {
  basin_area_km2 = 10.0f;
  hru_area_km2(1) = 2.5f;
  hru_snow_mm(1) = 20.0f;
  hru_init_sw_fc_fraction(1) = 1.0f;
  hru_cn2(1) = 75.0f;
  set_layers(1, {{300, 1.325f, 20, 0.15f, 10}});
  cur_index = 1;
  init_soil_physics();
  EXPECT_NEAR(basin_water_balance_mm, 45.0f / 4.0f, 1e-4f);
  EXPECT_NEAR(basin_init_snow_mm, 5.0f, 1e-6f);
  EXPECT_GT(hru_retention_max_mm(1), 0.0f);
  EXPECT_NE(hru_retention_shape(2, 1), 0.0f);
}

// Soil values changed after reading (a calibration change) that would divide
// by zero are input errors naming the HRU's soil file.
TEST_F(SoilInitialisation, UnusableLayers) {
  struct Case {
    const char* what;
    float awc, ksat;
    int32_t line;
  };
  for (const Case& c :
       {Case{"no conductivity", 0.2f, 0.0f, 11}, Case{"no available water", 0.0f, 5.0f, 10}}) {
    run_initialisation_sequence();
    write_file("loam.sol", soil_text(SoilProfileText{}));
    cur_hru = 1;
    ASSERT_TRUE(soil_file.open("loam.sol"));
    read_soil_file();
    sol_awc_mm(2, 1) = c.awc;
    sol_ksat_mm_h(2, 1) = c.ksat;
    hru_cn2(1) = 75.0f;
    cur_index = 1;
    const InputError e = input_error_of([] { init_soil_physics(); });
    EXPECT_EQ(e.file(), "loam.sol") << c.what;
    EXPECT_EQ(e.line(), c.line) << c.what;
  }
}

// The stand-alone surface split: 10 mm surface layer, the rooting depth
// within 51 mm, and its bounds.
TEST_F(SoilInitialisation, SurfaceLayerSplit) {
  plant_db_max_root_depth_m(1) = 2.0f;
  struct Case {
    std::vector<float> bottoms;
    float soil_root;
    int32_t crop;
    float anion;
    std::vector<float> expected;
    float expected_root, expected_anion;
  };
  const Case cases[] = {
      {{300, 1000}, 1000, 0, 0.3f, {10, 300, 1000}, 1000, 0.3f},
      {{10.1f, 300, 1000}, 1000, 0, 1.0f, {10.1f, 300, 1000}, 1000, 0.99f},
      {{10, 300, 1000, 1500}, 1030, 0, -1.0f, {10, 300, 1030, 1500}, 1030, 0.5f},
      {{10, 300, 1000, 1500}, 800, 0, 0.0f, {10, 300, 800, 1000, 1500}, 800, 0.5f},
      {{10, 300, 1000, 1500}, 0, 1, 0.3f, {10, 300, 1000, 1500}, 1500, 0.3f},
      {{10, 300, 1000, 1500}, 0, 0, 0.3f, {10, 300, 1000, 1500}, 1500, 0.3f},
  };
  int32_t j = 0;
  for (const Case& c : cases) {
    ++j;
    std::vector<Layer> layers;
    for (float b : c.bottoms) layers.push_back({b, 2.4f, 20, 0.0f, 5});
    set_layers(j, layers);
    for (int32_t k = 1; k <= hru_soil_layer_count(j); ++k)
      sol_sand_pct(k, j) = static_cast<float>(k);
    hru_max_root_depth_mm(j) = c.soil_root;
    sched_plant_id(1, 1, j) = c.crop;
    hru_anion_excl_fraction(j) = c.anion;
    hru_soil_albedo(j) = 0.0f;
    cur_index = j;
    split_surface_soil_layer();
    EXPECT_EQ(layer_values(sol_depth_mm, j), c.expected) << j;
    EXPECT_FLOAT_EQ(hru_max_root_depth_mm(j), c.expected_root) << j;
    EXPECT_FLOAT_EQ(hru_anion_excl_fraction(j), c.expected_anion) << j;
    EXPECT_FLOAT_EQ(hru_soil_albedo(j), 0.1f) << j;
    for (float v : layer_values(sol_bulk_density, j)) EXPECT_FLOAT_EQ(v, 2.0f) << j;
    for (float v : layer_values(sol_awc_mm, j)) EXPECT_FLOAT_EQ(v, 0.005f) << j;
  }
  // The split layers keep their own texture.
  EXPECT_EQ(layer_values(sol_sand_pct, 1), floats({1, 1, 2}));
  EXPECT_EQ(layer_values(sol_sand_pct, 4), floats({1, 2, 3, 3, 4}));
}
