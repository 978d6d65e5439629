// Nutrients leaving the soil of an HRU with water and sediment, and the
// quality of its runoff: deposition, the nitrate of runoff, lateral, tile
// and percolating water down a profile with its balance, soluble P in
// runoff and leaching, groundwater nitrate and P, the sediment-bound N and
// P of both soil models, and chlorophyll-a, CBOD and oxygen of the runoff.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "land/crop_chem/carbon_nitrogen_model.hpp"
#include "land/crop_chem/nutrient_water_transport.hpp"
#include "land/crop_chem/runoff_water_quality.hpp"
#include "land/crop_chem/sediment_nutrient_loss.hpp"
#include "state/model_state.hpp"
#include "tests/state_fixture.hpp"

using namespace molv;

namespace {

// State arrays are indexed from 1. Working on HRU 3 and subbasin 2 keeps the two indices
// different, so a routine that mixes them up reads the wrong element.
constexpr int32_t h = 3;
constexpr int32_t s = 2;

class NutrientTransport : public ::testing::Test {
 protected:
  // The model state is global and outlives a test, so the basin totals and day values that the
  // routines add to or read are zeroed here by hand. The table tests also call this at the start
  // of each case, to undo what the previous case moved.
  void SetUp() override {
    molv::testing::ensure_state_allocated();
    run_initialisation_sequence();
    basin_aa_rain_no3_kg_ha = 0.0f;
    basin_aa_p_leached_kg_ha = 0.0f;
    day_tile_q_mm = 0.0f;
    day_revap_mm = 0.0f;
    day_da_rchg_mm = 0.0f;
    day_enrich_ratio = 0.0f;
    cur_hru = h;
    cur_sim_year = 1;
    output_skip_years = 0;
    hru_subbasin(h) = s;
    hru_watershed_fraction(h) = 0.1f;
    hru_area_ha(h) = 50.0f;
    hru_area_km2(h) = 0.5f;
    basin_no3_perc_coef = 0.2f;
    basin_p_soil_partition = 175.0f;
    basin_p_perc_coef = 10.0f;
    hru_soil_layer_count(h) = 3;
    // Depths are layer bottoms measured from the surface, not thicknesses. The mass below
    // therefore takes differences: 1.3 Mg/m3 is 13000 kg/ha per mm, which gives 130000 kg/ha for
    // the 10 mm of layer 1 and 5070000 for the 390 mm of layer 2.
    const float depth[] = {10.0f, 400.0f, 1200.0f};
    for (int32_t k = 1; k <= 3; ++k) {
      sol_depth_mm(k, h) = depth[k - 1];
      sol_bulk_density(k, h) = 1.3f;
      sol_sat_water_mm(k, h) = 0.2f * depth[k - 1];
      // Nitrate falls with depth as 20, 10 and 6.67 kg/ha, so a profile starts with about 36.67.
      sol_no3(k, h) = 20.0f / static_cast<float>(k);
      sol_solp(k, h) = 15.0f;
      sol_mass_kg_ha(k, h) = 13000.0f * (depth[k - 1] - (k == 1 ? 0.0f : depth[k - 2]));
    }
    hru_anion_excl_fraction(h) = 0.5f;
  }
  static float profile_no3() {
    float n = 0.0f;
    for (int32_t k = 1; k <= hru_soil_layer_count(h); ++k) n += sol_no3(k, h);
    return n;
  }
};

TEST_F(NutrientTransport, RainAndDryDepositionReachLayerOne) {
  struct Case {
    float rain_mm, no3_added, nh4_added;
  };
  // 1.5 mg/L nitrate and 0.5 mg/L ammonium in rain; 7.3 and 3.65 kg/ha a
  // year of dry deposition, a 365th each day.
  const Case cases[] = {{0.0f, 0.02f, 0.01f}, {20.0f, 0.32f, 0.11f}};
  for (const Case& c : cases) {
    SetUp();
    sub_rain_no3_conc(s) = 1.5f;
    sub_rain_nh4_conc(s) = 0.5f;
    sub_no3_dry_deposition_kg_ha_yr(s) = 7.3f;
    sub_nh4_dry_deposition_kg_ha_yr(s) = 3.65f;
    day_precip_eff_mm = c.rain_mm;
    add_rain_nitrogen_deposition();
    // Rain of 20 mm at 1.5 mg/L brings 20 x 1.5 / 100 = 0.3 kg/ha, and the dry part adds 7.3 / 365
    // = 0.02. The 20 subtracted is the starting nitrate of layer 1 from SetUp.
    EXPECT_NEAR(sol_no3(1, h) - 20.0f, c.no3_added, 1e-5f);
    EXPECT_NEAR(sol_nh4(1, h), c.nh4_added, 1e-6f);
    // The basin total takes the wet part alone, weighted by the HRU's 0.1 of the watershed: 0.03
    // for 20 mm of rain, without the 0.02 of dry deposition.
    EXPECT_NEAR(basin_aa_rain_no3_kg_ha, 0.1f * 0.015f * c.rain_mm, 1e-7f);
  }
}

// Checks conservation rather than single loads: what the profile loses must equal what runoff,
// lateral flow and percolation report. The exact split between layers is left open, so a change in
// the order of removal can still pass as long as no mass appears or vanishes.
TEST_F(NutrientTransport, NitrateDownTheProfileKeepsItsBalance) {
  struct Case {
    const char* what;
    float surq, lat1, lat2, perc1, perc2, perc3, tile;
    int32_t drain_layer;
    float attenuation;
  };
  const Case cases[] = {
      {"runoff, lateral flow and percolation", 12.0f, 0.5f, 3.0f, 8.0f, 6.0f, 4.0f, 0.0f, 0, 0.0f},
      {"dry day: lateral flow and percolation only", 0.0f, 0.0f, 1.0f, 2.0f, 2.0f, 1.5f, 0.0f, 0,
       0.0f},
      {"tile flow from layer 2, attenuation 35", 5.0f, 0.2f, 1.0f, 6.0f, 4.0f, 1.0f, 9.0f, 2,
       35.0f},
      {"no water moves", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    hru_surq_gen_mm(h) = c.surq;
    sol_lateral_flow_mm(1, h) = c.lat1;
    sol_lateral_flow_mm(2, h) = c.lat2;
    sol_lateral_flow_mm(3, h) = 0.0f;
    sol_perc_mm(1, h) = c.perc1;
    sol_perc_mm(2, h) = c.perc2;
    sol_perc_mm(3, h) = c.perc3;
    day_tile_q_mm = c.tile;
    hru_drain_layer(h) = c.drain_layer;
    hru_no3_attenuation_param(h) = c.attenuation;
    hru_latq_no3_kg_ha(h) = 0.0f;
    const float before = profile_no3();
    transport_soil_nitrate();
    // The reported lateral load is what remains after attenuation on the way to the stream, so
    // dividing by the kept share recovers what left the soil. At 35 that share is 1 - 0.6767 =
    // 0.3233. A case with a parameter of 49.83 or more would make it 0 and the division
    // meaningless.
    const float keep = 1.0f - lateral_nitrate_attenuation_fraction(c.attenuation);
    const float lateral = hru_latq_no3_kg_ha(h) / keep;
    // Tile nitrate has no term of its own, so the tile case closes only if that load is counted
    // within the ones summed here. The tolerance is mostly relative, about 4.7e-4 for 36.67 kg/ha.
    EXPECT_NEAR(before, profile_no3() + hru_surq_no3_kg_ha(h) + lateral + hru_no3_leached_kg_ha(h),
                1e-5f * before + 1e-4f);
    // Compares two truth values: nitrate leaves with runoff exactly when there is runoff, and
    // below, it leaches exactly when water leaves layer 3.
    EXPECT_EQ(hru_surq_no3_kg_ha(h) > 0.0f, c.surq > 0.0f);
    EXPECT_EQ(hru_no3_leached_kg_ha(h) > 0.0f, c.perc3 > 0.0f);
  }
}

TEST_F(NutrientTransport, LateralNitrateAttenuation) {
  struct Case {
    float param, removed;
  };
  // The removed share rises linearly between the two limits and is held at 0 and 1 outside them:
  // (35 - 3.9587) / (49.830 - 3.9587) = 0.6767.
  const Case cases[] = {
      {0.0f, 0.0f}, {3.9587f, 0.0f}, {35.0f, 0.6767f}, {49.830f, 1.0f}, {80.0f, 1.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(lateral_nitrate_attenuation_fraction(c.param), c.removed, 1e-4f) << c.param;
}

TEST_F(NutrientTransport, SolublePhosphorusInRunoffAndLeaching) {
  struct Case {
    const char* what;
    int32_t layers;
    float surq, perc;
    float runoff_p, leached;
  };
  // Layer 1: 15 kg/ha, 1.3 x 10 x 175 = 2275; runoff 10 mm takes 0.065934;
  // its mass 130000 kg/ha: 130 x 10 = 1300 per mm of percolation.
  const Case cases[] = {
      {"runoff and leaching", 3, 10.0f, 20.0f, 0.0659341f, 0.229755f},
      {"heavy percolation leaches at most half", 3, 0.0f, 2000.0f, 0.0f, 7.5f},
      {"single layer: leached P leaves the profile", 1, 10.0f, 20.0f, 0.0659341f, 0.229755f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    hru_soil_layer_count(h) = c.layers;
    hru_surq_gen_mm(h) = c.surq;
    sol_perc_mm(1, h) = c.perc;
    // Runoff takes its share first and leaching works on the rest: 15 - 0.0659 = 14.9341, times 20
    // / 1300 gives 0.229755. With 2000 mm the same ratio would exceed 1, so the limit of half the
    // pool, 7.5, applies.
    transport_soluble_phosphorus();
    EXPECT_NEAR(hru_surq_solp_kg_ha(h), c.runoff_p, 1e-6f);
    EXPECT_NEAR(sol_solp(1, h), 15.0f - c.runoff_p - c.leached, 1e-5f);
    // With one layer in the profile, layer 2 must keep its 15 kg/ha although its storage exists.
    // The leached P is then lost from the soil instead of moving down.
    EXPECT_NEAR(sol_solp(2, h), c.layers >= 2 ? 15.0f + c.leached : 15.0f, 1e-5f);
    // The basin total counts P leaving layer 1, whether or not a second layer receives it.
    EXPECT_NEAR(basin_aa_p_leached_kg_ha, 0.1f * c.leached, 1e-6f);
  }
}

TEST_F(NutrientTransport, GroundwaterNitrateAndPhosphorus) {
  gw_solp_ppm(h) = 0.05f;
  // 0.05 ppm in 3 mm of flow is 0.05 x 3 / 100 = 0.0015 kg/ha. The same 3 mm is used again by the
  // nitrate part below.
  hru_gw_q_mm(h) = 3.0f;
  compute_groundwater_soluble_p();
  EXPECT_NEAR(hru_gw_solp_kg_ha(h), 0.0015f, 1e-8f);

  // Recharge delayed by 0.5; 100 mm in the aquifer, 3 mm of flow, 1 of
  // revap, 0.5 to the deep aquifer; the rest decays by 0.9.
  hru_rchg_no3_kg_ha(h) = 2.0f;
  hru_no3_leached_kg_ha(h) = 4.0f;
  gw_delay_factor(h) = 0.5f;
  gw_shallow_no3_kg_ha(h) = 10.0f;
  gw_shallow_mm(h) = 100.0f;
  day_revap_mm = 1.0f;
  day_da_rchg_mm = 0.5f;
  hru_gw_no3_decay(h) = 0.9f;
  compute_groundwater_nitrate();
  // Concentration in kg/ha per mm: 10 stored plus 3 of recharge, over the stored water plus the
  // three outflows, 100 + 3 + 1 + 0.5. The recharge of 3 is half of the 4 leached today plus half
  // of yesterday's 2.
  const float c = 13.0f / 104.5f;
  EXPECT_NEAR(hru_rchg_no3_kg_ha(h), 3.0f, 1e-6f);
  EXPECT_NEAR(hru_gw_no3_kg_ha(h), 3.0f * c, 1e-6f);
  // Flow, revap and deep recharge take 4.5 mm at that concentration before the decay factor is
  // applied, leaving about 11.2 kg/ha.
  EXPECT_NEAR(gw_shallow_no3_kg_ha(h), (13.0f - 4.5f * c) * 0.9f, 1e-5f);

  // Under 1 mm of water in all: nothing leaves with the flow, the mass decays.
  gw_shallow_mm(h) = 0.5f;
  hru_gw_q_mm(h) = 0.2f;
  day_revap_mm = 0.0f;
  day_da_rchg_mm = 0.0f;
  hru_no3_leached_kg_ha(h) = 0.0f;
  // Must be computed before the call, which overwrites the recharge nitrate. With nothing leached
  // today, half of the previous 3 kg/ha still arrives, so 1.5 joins the aquifer.
  const float m = gw_shallow_no3_kg_ha(h) + 0.5f * hru_rchg_no3_kg_ha(h);
  compute_groundwater_nitrate();
  EXPECT_EQ(hru_gw_no3_kg_ha(h), 0.0f);
  EXPECT_NEAR(gw_shallow_no3_kg_ha(h), (m - 2.0e-6f) * 0.9f, 1e-5f);
}

TEST_F(NutrientTransport, OrganicNitrogenAndPhosphorusOnSediment) {
  // 1 t of sediment from 50 ha, layer 1 of 1.3 Mg/m3 and 10 mm (weight
  // term 0.13), enrichment ratio 2: a load is 0.001 x 2 x amount / 0.13 /
  // 50 = amount / 3250.
  hru_sed_yield_t(h) = 1.0f;
  day_enrich_ratio = 2.0f;
  sol_active_org_n(1, h) = 30.0f;
  sol_stable_org_n(1, h) = 600.0f;
  sol_fon(1, h) = 20.0f;
  sol_orgp(1, h) = 80.0f;
  sol_fop(1, h) = 4.0f;
  sol_active_min_p(1, h) = 40.0f;
  sol_stable_min_p(1, h) = 160.0f;
  compute_sediment_organic_n(0);
  EXPECT_NEAR(hru_sed_org_n_kg_ha(h), 650.0f / 3250.0f, 1e-6f);
  EXPECT_NEAR(sol_active_org_n(1, h) + sol_stable_org_n(1, h) + sol_fon(1, h), 650.0f - 0.2f,
              1e-4f);
  // The loss is shared among the pools in proportion to their size, so fresh N gives up the same
  // fraction, 0.2 / 650, as the total does.
  EXPECT_NEAR(sol_fon(1, h), 20.0f * (1.0f - 0.2f / 650.0f), 1e-5f);
  compute_sediment_phosphorus_loss(0);
  // Organic P on sediment draws on humus and fresh P together, 80 + 4, while the two mineral pools
  // are reported separately.
  EXPECT_NEAR(hru_sed_org_p_kg_ha(h), 84.0f / 3250.0f, 1e-6f);
  EXPECT_NEAR(hru_sed_active_min_p_kg_ha(h), 40.0f / 3250.0f, 1e-6f);
  EXPECT_NEAR(hru_sed_stable_min_p_kg_ha(h), 160.0f / 3250.0f, 1e-6f);
  EXPECT_NEAR(sol_stable_min_p(1, h), 160.0f - 160.0f / 3250.0f, 1e-5f);

  // A given HRU ratio replaces the day's; heavy erosion takes no more than
  // the pools hold.
  hru_orgn_enrichment_ratio(h) = 3.5f;
  hru_orgp_enrichment_ratio(h) = 3.5f;
  hru_sed_yield_t(h) = 5000.0f;
  compute_sediment_organic_n(0);
  compute_sediment_phosphorus_loss(0);
  // Unlimited, the load would be 649.8 x 0.001 x 3.5 x 5000 / 0.13 / 50, about 2.7 times the pool.
  // It is cut to the 649.8 left by the first call, so this block depends on the one above.
  EXPECT_NEAR(hru_sed_org_n_kg_ha(h), 649.8f, 1e-3f);
  EXPECT_EQ(sol_active_org_n(1, h) + sol_stable_org_n(1, h) + sol_fon(1, h), 0.0f);
  EXPECT_GE(sol_orgp(1, h), 0.0f);
  EXPECT_GE(sol_active_min_p(1, h), 0.0f);
  EXPECT_GE(sol_stable_min_p(1, h), 0.0f);

  // Too little phosphorus in layer 1: none leaves.
  sol_orgp(1, h) = sol_fop(1, h) = sol_active_min_p(1, h) = sol_stable_min_p(1, h) = 0.0002f;
  // Sediment yield is still 5000 t here, so the zero load comes from the tiny pools and not from a
  // lack of erosion.
  compute_sediment_phosphorus_loss(0);
  EXPECT_EQ(hru_sed_org_p_kg_ha(h) + hru_sed_active_min_p_kg_ha(h), 0.0f);
}

TEST_F(NutrientTransport, CarbonModelSedimentTakesHumusNitrogenAsAMass) {
  // Layer 1: 10 mm of 1.3 Mg/m3 without rock, 130000 kg/ha; 0.1 % humus N is
  // 130 kg/ha beside 10 of fresh and 10 of manure N: 150 kg/ha of organic N.
  hru_topsoil_rock_pct(h) = 0.0f;
  sol_n(1, h) = 0.1f;
  // The same humus nitrogen is held twice, as a percentage in sol_n and as a mass here. It counts
  // once in the 150 total, and both forms must shrink together.
  sol_stable_org_n(1, h) = 130.0f;
  sol_fon(1, h) = 10.0f;
  mannmass(1, h) = 10.0f;
  hru_sed_yield_t(h) = 1.0f;
  day_enrich_ratio = 2.0f;
  compute_sediment_organic_n_carbon_model(0);
  const float loss = 150.0f / 3250.0f;
  EXPECT_NEAR(hru_sed_org_n_kg_ha(h), loss, 1e-6f);
  const float keep = 1.0f - loss / 150.0f;
  EXPECT_NEAR(sol_n(1, h), 0.1f * keep, 1e-8f);
  EXPECT_NEAR(sol_stable_org_n(1, h), 130.0f * keep, 1e-4f);
  EXPECT_NEAR(mannmass(1, h), 10.0f * keep, 1e-6f);
  // Converts the percentage back through the layer mass, so the balance fails if the loss were
  // subtracted from sol_n as kilograms.
  EXPECT_NEAR(sol_n(1, h) / 100.0f * soil_layer_mass_kg_ha(1, h) + sol_fon(1, h) + mannmass(1, h),
              150.0f - loss, 1e-3f);
}

TEST_F(NutrientTransport, RunoffChlorophyllOxygenDemandAndOxygen) {
  hru_tavg_c(h) = 20.0f;  // runoff at 20 deg C, 293.15 K
  const float dosat = oxygen_saturation_kelvin_mg_l(293.15f);
  EXPECT_NEAR(dosat, 9.09f, 0.01f);
  EXPECT_NEAR(oxygen_saturation_kelvin_mg_l(273.25f), 14.6f, 0.05f);

  // With the loading flag off there is no chlorophyll, and oxygen is simply at saturation for the
  // runoff temperature.
  basin_algae_cbod_loading_flag = 0;
  compute_runoff_water_quality();
  EXPECT_EQ(hru_runoff_chla(h), 0.0f);
  EXPECT_NEAR(hru_runoff_do_mg_l(h), dosat, 1e-5f);

  struct Case {
    const char* what;
    float surq, n, p, er;
    float chla, cbod;
  };
  // 10 mm of runoff from 0.5 km2: 5 (1000 m3), 0.05787 m3/s.
  const Case cases[] = {
      {"nitrogen and phosphorus", 10.0f, 1.0f, 0.1f, 2.0f, 501.1873f / (2.0f * 5.0f / 86.4f),
       1.2f / 100.0f * 2.0f * 2.0f * 1000.0f * 2.7f / 5.0f},
      {"nitrogen only", 10.0f, 1.0f, 0.0f, 0.0f, 3.1622777f / (2.0f * 5.0f / 86.4f), 0.0f},
      {"neither", 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {"1e-4 mm of runoff leaves all at 0", 1.0e-4f, 1.0f, 0.1f, 2.0f, 0.0f, 0.0f},
  };
  basin_algae_cbod_loading_flag = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This loop does not call SetUp, so the outputs are cleared here to keep one case's results
    // from passing for the next one's.
    hru_runoff_chla(h) = hru_runoff_cbod_mg_l(h) = hru_runoff_do_mg_l(h) = 0.0f;
    hru_surq_gen_mm(h) = c.surq;
    hru_surq_no3_kg_ha(h) = c.n;
    hru_sed_org_n_kg_ha(h) = 0.0f;
    hru_surq_solp_kg_ha(h) = c.p;
    hru_sed_org_p_kg_ha(h) = 0.0f;
    day_enrich_ratio = c.er;
    hru_sed_yield_t(h) = 2.0f;
    sol_cbn(1, h) = 1.2f;
    hru_overland_time_h(h) = 0.5f;
    compute_runoff_water_quality();
    EXPECT_NEAR(hru_runoff_chla(h), c.chla, 1e-3f);
    EXPECT_NEAR(hru_runoff_cbod_mg_l(h), c.cbod, 1e-4f);
    // Carbon demand lowers oxygen from saturation: 25.92 mg/l x 1.047 x 0.5 h / 24 is about 0.57
    // in the first case, with a floor at 0. The last case equals the threshold exactly and goes to
    // the other branch.
    if (c.surq > 1.0e-4f)
      EXPECT_NEAR(hru_runoff_do_mg_l(h), std::max(0.0f, dosat - c.cbod * 1.047f * 0.5f / 24.0f),
                  1e-4f);
    else
      EXPECT_EQ(hru_runoff_do_mg_l(h), 0.0f);
  }
}

}  // namespace
