// Filter strips, riparian buffers and grassed waterways: a hand-worked strip,
// the reductions' limits, the order in which the size classes give up their
// sediment, the buffer's removal for every width, and the waterway's flow
// depth, filtering and deposition.
#include "land/water/field_edge_practices.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/numeric.hpp"
#include "land/water/sediment_classes.hpp"
#include "state/model_state.hpp"
#include "tests/impoundment_day_fixture.hpp"

using namespace molv;

namespace {

constexpr int32_t h = 1;

class FieldEdge : public molv::testing::ImpoundmentDay {
 protected:
  // The five size classes add up to the yield of 2 t, which the coarsest-first removal relies on.
  // Nutrients and pesticides start at 1, so what a practice leaves reads directly as one minus the
  // fraction removed.
  void SetUp() override {
    ImpoundmentDay::SetUp();
    cur_hru = h;
    num_pest_used = 1;
    hru_has_pesticide(h) = 1;
    hru_area_ha(h) = 10.0f;
    hru_area_km2(h) = 0.1f;
    hru_surq_gen_mm(h) = 10.0f;
    sol_ksat_mm_h(1, h) = 10.0f;
    hru_filter_strip_flag(h) = 1.0f;
    // Half of the 10 ha drains as concentrated flow, and half of that is channelised and bypasses
    // the strip. This leaves sections of 5 ha and 2.5 ha to be treated and 2.5 ha untreated. An
    // area ratio of 50 gives 10 / 50 = 0.2 ha of strip.
    hru_filter_conc_frac(h) = 0.5f;
    hru_filter_chan_frac(h) = 0.5f;
    hru_filter_area_ratio(h) = 50.0f;
    hru_sed_yield_t(h) = 2.0f;
    hru_sed_large_agg_t(h) = 0.5f;
    hru_sed_sand_t(h) = 0.5f;
    hru_sed_small_agg_t(h) = 0.5f;
    hru_sed_silt_t(h) = 0.3f;
    hru_sed_clay_t(h) = 0.2f;
    hru_sed_org_n_kg_ha(h) = 1.0f;
    hru_surq_no3_kg_ha(h) = 1.0f;
    hru_sed_org_p_kg_ha(h) = 1.0f;
    hru_sed_active_min_p_kg_ha(h) = 1.0f;
    hru_sed_stable_min_p_kg_ha(h) = 1.0f;
    hru_surq_solp_kg_ha(h) = 1.0f;
    hru_surq_pest_sol(1, h) = 1.0f;
    hru_surq_pest_sorbed(1, h) = 1.0f;
    day_bact_p_surq_sol = 100.0f;
    day_bact_p_surq_sorbed = 100.0f;
  }
};

TEST(FieldEdgeReductions, RiparianBufferRemovalForEveryWidth) {
  // A line through the two inner cases reaches 0 near 2.37 m and 1 near 48.5 m. The outer widths
  // check that the fraction is held at 0 and 1 beyond those points.
  const float cases[][2] = {{0.0f, 0.0f},       {2.36f, 0.0f}, {25.0f, 0.490223f},
                            {48.0f, 0.988426f}, {60.0f, 1.0f}, {500.0f, 1.0f}};
  for (const auto& c : cases)
    EXPECT_NEAR(riparian_buffer_removal_fraction(c[0]), c[1], 1e-5f) << c[0];
}

TEST(FieldEdgeReductions, StripReductionsStayWithinZeroAndHundred) {
  // The limits hold at both ends: a vanishing or zero first argument gives a full reduction, and a
  // zero second argument gives none, without an undefined result.
  EXPECT_EQ(filter_runoff_reduction_pct(1.0e-6f, 10.0f), 100.0f);
  EXPECT_EQ(filter_runoff_reduction_pct(0.0f, 10.0f), 100.0f);
  EXPECT_EQ(filter_runoff_reduction_pct(1.0e6f, 0.01f), 0.0f);
  EXPECT_EQ(filter_runoff_reduction_pct(10.0f, 0.0f), 0.0f);
  EXPECT_EQ(filter_sediment_reduction_pct(1000.0f, 0.0f), 0.0f);
  EXPECT_EQ(filter_sediment_reduction_pct(0.0f, 100.0f), 100.0f);
}

TEST(FieldEdgeReductions, SizeClassesGiveUpCoarsestFirst) {
  struct Case {
    float amount;
    float expected[5];  // large aggregates, sand, small aggregates, silt, clay
  };
  // From 2 t in all, 1.3875 empties the large aggregates and the sand and takes 0.3875 of the
  // small aggregates, leaving 0.1125. 1.9 also takes the silt and half of the clay. More than the
  // total stops at 0, and a negative amount changes nothing.
  const Case cases[] = {
      {0.3f, {0.2f, 0.5f, 0.5f, 0.3f, 0.2f}},  {1.3875f, {0.0f, 0.0f, 0.1125f, 0.3f, 0.2f}},
      {1.9f, {0.0f, 0.0f, 0.0f, 0.0f, 0.1f}},  {5.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
      {-1.0f, {0.5f, 0.5f, 0.5f, 0.3f, 0.2f}},
  };
  for (const Case& c : cases) {
    // The classes are changed in place, so each case needs a fresh copy.
    float v[5] = {0.5f, 0.5f, 0.5f, 0.3f, 0.2f};
    remove_from_size_classes(c.amount, v[0], v[1], v[2], v[3], v[4]);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-6f) << c.amount << " " << i;
  }
}

TEST_F(FieldEdge, FilterStripWorkedDay) {
  // Sections of 5 ha on 0.18 ha of strip and 2.5 ha on 0.02 ha: runoff
  // reductions 74.667 and 58.423 %, sediment reductions 94.326 and 88.844 %.
  apply_filter_strip();
  // The sediment reduction weighted by area, with the bypass at zero, is 0.5 x 0.94326 + 0.25 x
  // 0.88844 = 0.693742, which leaves 2 x 0.306258 t.
  EXPECT_NEAR(hru_sed_yield_t(h), 0.612516f, 1e-5f);
  EXPECT_NEAR(hru_sed_large_agg_t(h) + hru_sed_sand_t(h), 0.0f, 1e-6f);
  // Of the 1.387484 t removed, the first 1.0 t empties the two coarsest classes and the rest comes
  // from the small aggregates.
  EXPECT_NEAR(hru_sed_small_agg_t(h), 0.5f - (2.0f - 0.612516f - 1.0f), 1e-5f);
  // Nitrogen and phosphorus have removal fractions of their own, which differ from the sediment's
  // 0.693742; organic and stable mineral phosphorus share one.
  EXPECT_NEAR(hru_sed_org_n_kg_ha(h), 1.0f - 0.567980f, 1e-5f);
  EXPECT_NEAR(hru_surq_no3_kg_ha(h), 1.0f - 0.598826f, 1e-5f);
  EXPECT_NEAR(hru_sed_org_p_kg_ha(h), 1.0f - 0.626449f, 1e-5f);
  EXPECT_NEAR(hru_sed_stable_min_p_kg_ha(h), 1.0f - 0.626449f, 1e-5f);
  EXPECT_NEAR(hru_surq_solp_kg_ha(h), 1.0f - 0.484641f, 1e-5f);
  // Dissolved pesticide and bacteria follow the runoff reduction, 0.5 x 0.74667 + 0.25 x 0.58423 =
  // 0.519395; the sorbed ones follow the sediment's.
  EXPECT_NEAR(hru_surq_pest_sol(1, h), 1.0f - 0.519395f, 1e-5f);
  EXPECT_NEAR(hru_surq_pest_sorbed(1, h), 1.0f - 0.693742f, 1e-5f);
  EXPECT_NEAR(day_bact_p_surq_sol, 100.0f * (1.0f - 0.519395f), 1e-3f);
  EXPECT_NEAR(day_bact_p_surq_sorbed, 100.0f * (1.0f - 0.693742f), 1e-3f);
}

TEST_F(FieldEdge, NoStripWithoutAreaRatioOrRunoff) {
  // The strip's area is the HRU's over this ratio, so a ratio of zero or less must count as no
  // strip.
  for (float ratio : {0.0f, -5.0f}) {
    SetUp();
    hru_filter_area_ratio(h) = ratio;
    apply_filter_strip();
    EXPECT_EQ(hru_sed_yield_t(h), 2.0f) << ratio;
    EXPECT_EQ(hru_surq_no3_kg_ha(h), 1.0f);
  }
  SetUp();
  // Runoff this small leaves the loads untouched, in the strip and, at 0.001 mm below, in the
  // waterway.
  hru_surq_gen_mm(h) = 1.0e-4f;
  apply_filter_strip();
  EXPECT_EQ(hru_sed_yield_t(h), 2.0f);
  hru_surq_gen_mm(h) = 0.001f;
  apply_grassed_waterway();
  EXPECT_EQ(hru_sed_yield_t(h), 2.0f);
}

TEST_F(FieldEdge, ChannelisedFlowPassesTheStripUntreated) {
  // Now 0.95 of the concentrated half bypasses the strip, so 0.25 ha of it is treated instead of
  // 2.5 ha and about 1.01 t remain instead of 0.61 t.
  hru_filter_chan_frac(h) = 0.95f;
  apply_filter_strip();
  const float with_bypass = hru_sed_yield_t(h);
  SetUp();
  apply_filter_strip();
  EXPECT_GT(with_bypass, hru_sed_yield_t(h));
  EXPECT_LE(with_bypass, 2.0f);
}

TEST_F(FieldEdge, RiparianBufferLowersSubsurfaceNitrate) {
  // 25 m removes 0.490223 of the nitrate in lateral flow and groundwater alike, leaving 0.509777.
  hru_buffer_width_m(h) = 25.0f;
  hru_latq_no3_kg_ha(h) = 2.0f;
  hru_gw_no3_kg_ha(h) = 1.0f;
  apply_riparian_buffer();
  EXPECT_NEAR(hru_latq_no3_kg_ha(h), 2.0f * 0.509777f, 1e-5f);
  EXPECT_NEAR(hru_gw_no3_kg_ha(h), 0.509777f, 1e-5f);
  // The second pass works on what the first one left; at 80 m the removal is complete.
  hru_buffer_width_m(h) = 80.0f;
  apply_riparian_buffer();
  EXPECT_EQ(hru_latq_no3_kg_ha(h), 0.0f);
}

class GrassedWaterway : public FieldEdge {
 protected:
  void SetUp() override {
    FieldEdge::SetUp();
    hru_waterway_flag(h) = 1.0f;
    hru_waterway_depth_m(h) = 0.5f;
    hru_waterway_length_km(h) = 0.4f;
    hru_waterway_slope(h) = 0.01f;
    hru_waterway_manning_n(h) = 0.35f;
    hru_waterway_conc_time_h(h) = 1.0f;
    hru_waterway_sed_coef(h) = 1.0e-4f;
    // Bottom 2 m, banks 8:1, full to 0.5 m.
    hru_waterway_chan_table(1, h) = (2.0f + 8.0f * 0.5f) * 0.5f;
    // Entries 1, 5 and 6 hold the bankfull area, the bankfull flow and the bottom width. They must
    // describe the same channel as the depth and slope above, as the search for the flow depth is
    // checked against them.
    hru_waterway_chan_table(6, h) = 2.0f;
    const float area = hru_waterway_chan_table(1, h);
    // The wetted perimeter is the bottom plus two banks, each sqrt(1 + 8^2) = 8.062258 times the
    // depth: 3 m2 over 10.06 m gives a radius of 0.298 m.
    const float radius = area / (2.0f + 2.0f * 0.5f * 8.062258f);
    const float n = 0.35f;
    const float slope = 0.01f;
    hru_waterway_chan_table(5, h) = compute_manning_flow(area, radius, n, slope);
    hru_waterway_chan_table(9, h) = 0.5f;
  }
};

TEST_F(GrassedWaterway, FlowDepthIsTheFirstStepCarryingThePeak) {
  apply_grassed_waterway();
  // 1000 m3 over 3 hours, peak 2 x 0.09259 / 1.5 = 0.12346 m3/s.
  EXPECT_NEAR(peak_flow_rate_m3s, 0.123457f, 1e-5f);
  const float d = chan_flow_depth_m;
  ASSERT_GT(d, 0.0f);
  ASSERT_LT(d, 0.5f);
  // The same trapezoid recomputed at a partial depth, to check the search independently of its own
  // result.
  auto flow = [](float depth) {
    const float a = (2.0f + 8.0f * depth) * depth;
    const float r = a / (2.0f + 2.0f * depth * 8.062258f);
    return compute_manning_flow(a, r, 0.35f, 0.01f);
  };
  EXPECT_GE(flow(d), peak_flow_rate_m3s);
  // The search goes up in steps of 0.01 m, so one step less must not carry the peak.
  EXPECT_LT(flow(d - 0.01f), peak_flow_rate_m3s);
  EXPECT_LT(hru_sed_yield_t(h), 2.0f);
  EXPECT_GE(hru_sed_clay_t(h), 0.0f);
  // Organic nitrogen and sorbed bacteria travel with the sediment and are cut to the same fraction
  // of it.
  const float kept = hru_sed_yield_t(h) / 2.0f;
  EXPECT_NEAR(hru_sed_org_n_kg_ha(h), kept, 1e-5f);
  EXPECT_NEAR(day_bact_p_surq_sorbed, 100.0f * kept, 1e-3f);
}

TEST_F(GrassedWaterway, SearchStopsAtTheChannelDepth) {
  // A channel without slope carries nothing: the search ends at its depth,
  // with its bankfull area, and nothing is filtered on the banks.
  hru_waterway_slope(h) = 0.0f;
  apply_grassed_waterway();
  EXPECT_FLOAT_EQ(chan_flow_depth_m, 0.5f);
  EXPECT_FLOAT_EQ(chan_flow_area_m2, 3.0f);
  EXPECT_FLOAT_EQ(hru_surq_no3_kg_ha(h), 1.0f);
}

TEST_F(GrassedWaterway, PeakAboveBankfullUsesTheFullChannel) {
  // 50 times the fixture's runoff: the peak is far above the bankfull flow of about 0.38 m3/s, so
  // the depth is held at 0.5 m.
  hru_surq_gen_mm(h) = 500.0f;
  apply_grassed_waterway();
  EXPECT_FLOAT_EQ(chan_flow_depth_m, 0.5f);
  EXPECT_FLOAT_EQ(hru_surq_no3_kg_ha(h), 1.0f);  // no grass above the water
  // Sediment may still settle in the full channel, so the yield is bounded and not fixed.
  EXPECT_LE(hru_sed_yield_t(h), 2.0f);
}

}  // namespace
