// The water processes of the land phase as pure functions, against days
// worked out by hand: curve-number and urban runoff, the peak rate,
// tributary transmission losses, Hargreaves and Priestley-Taylor potential
// evapotranspiration, snowmelt, Green-Ampt infiltration, the aquifers and
// the open-water evaporation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/numeric.hpp"
#include "land/water/canopy_snow.hpp"
#include "land/water/evapotranspiration.hpp"
#include "land/water/green_ampt.hpp"
#include "land/water/groundwater.hpp"
#include "land/water/hru_day.hpp"
#include "land/water/surface_runoff.hpp"

namespace molv {
namespace {

// The hand-worked values are given to a number of decimals; single
// precision must agree within 1e-5 relative or the rounding of the value.
void expect_worked(float actual, float expected, int decimals, const char* what) {
  const float rounding = 0.5f * std::pow(10.0f, static_cast<float>(-decimals));
  const float tolerance = std::fmax(1.0e-5f * std::fabs(expected), rounding);
  EXPECT_NEAR(actual, expected, tolerance) << what;
}

TEST(LandWaterProcesses, CurveNumberAndUrbanRunoff) {
  struct Case {
    float cn, precip, urban_frac, runoff;
  };
  // S = 25400 / 80 - 254 = 63.5 mm; (40 - 12.7)^2 / (40 + 50.8) = 8.2080.
  const Case cases[] = {{80.0f, 40.0f, 0.0f, 8.2080f},
                        {80.0f, 40.0f, 0.3f, 16.0621f},
                        {80.0f, 12.7f, 0.0f, 0.0f},     // all of it is initial abstraction
                        {80.0f, 12.7f, 0.3f, 2.4224f},  // only the impervious part runs off
                        {80.0f, 1.0f, 0.3f, 0.0f}};     // below the CN-98 abstraction
  for (const Case& c : cases) {
    const float pervious = curve_number_runoff_mm(c.precip, c.cn);
    const float q =
        c.urban_frac > 0.0f ? urban_runoff_mm(pervious, c.precip, c.urban_frac) : pervious;
    expect_worked(q, c.runoff, 4, "runoff");
  }
}

TEST(LandWaterProcesses, PeakRateAndTransmissionLoss) {
  const float alpha = peak_rate_alpha(0.4f, 2.5f);
  expect_worked(alpha, 0.92224f, 5, "alpha");
  const float peak = peak_runoff_rate_m3s(alpha, 8.2080f, 0.5f, 2.5f);
  expect_worked(peak, 0.42054f, 5, "peak");

  const TransmissionLoss t = tributary_transmission_loss(6.0f, 1.6f, 4.1f, 0.5f, 8.2080f, 0.42054f);
  expect_worked(t.duration_h, 2.7108f, 4, "duration");
  expect_worked(t.decay, 0.85765f, 5, "e");
  // 8.2080 - 1.2600: worked in double precision the runoff is 6.948007 mm.
  expect_worked(t.runoff_mm, 6.9480f, 4, "runoff after losses");
  expect_worked(t.loss_mm, 1.2600f, 4, "loss");
  expect_worked(t.peak_m3s, 0.29612f, 5, "peak after losses");
  EXPECT_NEAR(t.runoff_mm + t.loss_mm, 8.2080f, 1.0e-5f);  // nothing made or lost

  // No bed conductivity: nothing is lost; a very permeable bed takes it all.
  const TransmissionLoss none = tributary_transmission_loss(0.0f, 1.6f, 4.1f, 0.5f, 8.208f, 0.42f);
  EXPECT_EQ(none.runoff_mm, 8.208f);
  EXPECT_EQ(none.loss_mm, 0.0f);
  const TransmissionLoss all =
      tributary_transmission_loss(5000.0f, 1.6f, 4.1f, 0.5f, 8.208f, 0.42f);
  EXPECT_EQ(all.runoff_mm, 0.0f);
  EXPECT_EQ(all.loss_mm, 8.208f);
  EXPECT_EQ(all.peak_m3s, 0.0f);
}

TEST(LandWaterProcesses, HargreavesAndPriestleyTaylor) {
  const float latent = 2.501f - 0.002361f * 15.0f;
  expect_worked(latent, 2.465585f, 6, "latent heat");
  expect_worked(hargreaves_pet_mm(25.0f, 15.0f, 22.0f, 8.0f, 0.0023f, latent), 3.5862f, 4,
                "Hargreaves");
  EXPECT_EQ(hargreaves_pet_mm(25.0f, 15.0f, 8.0f, 8.0f, 0.0023f, latent), 0.0f);

  const PriestleyTaylor pt = priestley_taylor_pet(15.0f, 300.0f, 0.7f, 18.0f, 25.0f, 0.0f);
  expect_worked(pt.sat_vapour_kpa, 1.70623f, 5, "es");
  expect_worked(pt.slope_kpa_c, 0.109843f, 6, "slope");
  expect_worked(pt.psychrometric_kpa_c, 0.064662f, 6, "gamma");
  expect_worked(pt.longwave_mj_m2, -4.7527f, 4, "long-wave");
  expect_worked(pt.pet_mm, 2.9761f, 4, "PET");
  // Snow reflects 0.8 of the radiation instead of 0.23: less energy, less PET.
  EXPECT_LT(priestley_taylor_pet(15.0f, 300.0f, 0.7f, 18.0f, 25.0f, 5.0f).pet_mm, pt.pet_mm);
}

TEST(LandWaterProcesses, SnowmeltWithTheCoverCurve) {
  const float pack = (1.0f - 0.5f) * -2.0f + 0.5f * 3.0f;
  expect_worked(pack, 0.5f, 6, "pack temperature");
  const float factor = melt_factor_mm_c(100, 4.5f, 2.0f);
  expect_worked(factor, 3.6516f, 4, "melt factor");
  expect_worked(snowmelt_mm(40.0f, pack, 7.0f, 0.5f, factor, 25.0f, 1.865281f, 5.116856f), 11.8677f,
                4, "melt at full cover");
  expect_worked(snowmelt_mm(10.0f, pack, 7.0f, 0.5f, factor, 25.0f, 1.865281f, 5.116856f), 3.8467f,
                4, "melt at 40 % of full cover");
  // Never more than the pack, never negative; day 81 takes the mean factor.
  EXPECT_EQ(snowmelt_mm(30.0f, 10.0f, 20.0f, 0.5f, 4.0f, 25.0f, 1.865281f, 5.116856f), 30.0f);
  EXPECT_EQ(snowmelt_mm(40.0f, -10.0f, -5.0f, 0.5f, 4.0f, 25.0f, 1.865281f, 5.116856f), 0.0f);
  EXPECT_FLOAT_EQ(melt_factor_mm_c(81, 4.5f, 2.0f), 3.25f);
}

TEST(LandWaterProcesses, GreenAmptPondedStep) {
  const float ke = green_ampt_effective_conductivity_mm_h(5.0f, 70.0f);
  expect_worked(ke, 16.3291f, 4, "Ke");
  const float suction = 0.5f * 0.45f * 0.95f * 100.0f;
  expect_worked(suction, 21.375f, 3, "suction term");
  const float f = green_ampt_ponded_infiltration_mm(20.0f, ke * 1.0f, suction);
  expect_worked(f, 47.096f, 3, "F after the step");
  expect_worked(ke * (1.0f + suction / (f + 1.0e-6f)), 23.740f, 3, "next rate");
  // A conductivity so low that Ke would be negative uses 0.001 mm/h.
  EXPECT_FLOAT_EQ(green_ampt_effective_conductivity_mm_h(0.0f, 90.0f), 0.001f);
}

TEST(LandWaterProcesses, AquiferDayAndItsBalance) {
  const float delay = std::exp(-1.0f / (31.0f + 1.0e-6f));
  const float alpha_factor = std::exp(-0.048f);
  const AquiferDay d = aquifer_day(delay, 2.0f, 0.0f, 5.0f, 0.5f, 0.05f, 0.048f, alpha_factor, 1.0f,
                                   800.0f, 500.0f, 600.0f, 0.02f, 4.0f, 0.2f, 1.0f);
  expect_worked(d.recharge_mm, 2.11110f, 5, "recharge");
  expect_worked(d.deep_mm, 0.105555f, 6, "deep");
  expect_worked(d.revap_mm, 0.08f, 6, "revap");
  expect_worked(d.flow_mm, 1.047126f, 6, "flow");
  expect_worked(d.shallow_mm, 800.8784f, 4, "shallow");

  // Water returned by water use joins the shallow aquifer whole, for short
  // and long delays alike.
  for (const float days : {0.01f, 31.0f}) {
    const float dl = std::exp(-1.0f / (days + 1.0e-6f));
    const AquiferDay without = aquifer_day(dl, 2.0f, 0.0f, 5.0f, 0.5f, 0.05f, 0.048f, alpha_factor,
                                           1.0f, 800.0f, 500.0f, 600.0f, 0.02f, 4.0f, 0.2f, 1.0f);
    const AquiferDay with = aquifer_day(dl, 2.0f, 3.0f, 5.0f, 0.5f, 0.05f, 0.048f, alpha_factor,
                                        1.0f, 800.0f, 500.0f, 600.0f, 0.02f, 4.0f, 0.2f, 1.0f);
    EXPECT_NEAR(with.shallow_mm - without.shallow_mm, 3.0f, 1.0e-4f) << days << " days";
    EXPECT_EQ(with.recharge_mm, without.recharge_mm);
  }

  // Thresholds: below revap and flow thresholds nothing leaves; flow never
  // draws the aquifer below its threshold.
  const AquiferDay low = aquifer_day(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.048f, alpha_factor, 5.0f,
                                     400.0f, 500.0f, 600.0f, 0.02f, 4.0f, 0.2f, 1.0f);
  EXPECT_EQ(low.revap_mm, 0.0f);
  EXPECT_EQ(low.flow_mm, 0.0f);
  EXPECT_EQ(low.shallow_mm, 400.0f);
  const AquiferDay edge = aquifer_day(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.048f, alpha_factor,
                                      50.0f, 510.0f, 500.0f, 900.0f, 0.02f, 4.0f, 0.2f, 1.0f);
  EXPECT_FLOAT_EQ(edge.flow_mm, 10.0f);
  EXPECT_FLOAT_EQ(edge.shallow_mm, 500.0f);

  // A month of days: storage change plus the delay store equals the water in
  // less the water out.
  float shallow = 800.0f;
  float deep = 0.0f;
  float recharge = 2.0f;
  float flow = 1.0f;
  float in = 0.0f;
  float out = 0.0f;
  const float store_factor = delay / (1.0f - delay);
  const float start = shallow + deep + store_factor * recharge;
  for (int32_t day = 1; day <= 30; ++day) {
    const float perc = day % 3 == 0 ? 12.0f : 0.5f;
    const float returned = day == 10 ? 4.0f : 0.0f;
    const AquiferDay a =
        aquifer_day(delay, recharge, returned, perc, 0.2f, 0.05f, 0.048f, alpha_factor, flow,
                    shallow, 500.0f, 600.0f, 0.02f, 4.0f, 0.2f, 1.0f);
    in += perc + 0.2f + returned;
    out += a.revap_mm + a.flow_mm;
    shallow = a.shallow_mm;
    deep += a.deep_mm;
    recharge = a.recharge_mm;
    flow = a.flow_mm;
  }
  const float end = shallow + deep + store_factor * recharge;
  EXPECT_NEAR(end - start, in - out, 1.0e-6f * end + 30.0f * 1.0e-5f);
}

TEST(LandWaterProcesses, OpenWaterAndRetentionUpdate) {
  const float pet = open_water_pet_mm(20.0f, 20.0f);
  EXPECT_NEAR(pet, 6.582f, 5.0e-4f);
  EXPECT_NEAR(0.7f * pet, 4.607f, 5.0e-4f);
  // With PET 3 mm, coefficient 1, retention 100 of 200 mm: E = 3 exp(-0.5)
  // = 1.819592 mm. Method 1 takes rain and runoff only, method 2 also tile,
  // lateral flow and percolation, capped at the cap factor x Smax.
  struct Case {
    int32_t method;
    float retention, pet, rain, runoff, tile, lateral, perc, expected;
  };
  const Case cases[] = {
      {1, 100.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 101.819592f},
      {1, 100.0f, 3.0f, 20.0f, 5.0f, 1.0f, 2.0f, 3.0f, 86.819592f},
      {2, 100.0f, 3.0f, 20.0f, 5.0f, 1.0f, 2.0f, 3.0f, 92.819592f},
      {2, 199.0f, 30.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 200.0f},  // capped
      {0, 100.0f, 3.0f, 20.0f, 5.0f, 1.0f, 2.0f, 3.0f, 100.0f},  // no update
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(updated_retention_mm(c.method, c.retention, 200.0f, 1.0f, c.pet, c.rain, c.runoff,
                                     c.tile, c.lateral, c.perc, 1.0f),
                c.expected, 1.0e-4f)
        << "method " << c.method;
  }
}

TEST(LandWaterProcesses, DailyCurveNumberRetentionCurve) {
  // Smax = 200 mm, w1 = 5, w2 = 0.05: r = 200 (1 - sw / (sw + exp(5 - 0.05 sw))).
  struct Case {
    float sw, w1, w2, retention;
  };
  const Case cases[] = {
      {0.0f, 5.0f, 0.05f, 200.0f},       // a dry profile keeps the whole retention
      {60.0f, 5.0f, 0.05f, 21.92954f},   // exp(2) = 7.389056
      {100.0f, 5.0f, 0.05f, 1.980198f},  // exp(0) = 1: 200 / 101
      {150.0f, 5.0f, 0.05f, 0.109388f},  // exp(-2.5): little retention left
      {0.0f, -30.0f, 0.0f, 0.0f},        // sw + exp(-20) below 0.001: none
      {0.005f, -30.0f, 0.0f, 8.24e-5f},  // 0.005 + exp(-20) above it: 200 exp(-20) / 0.005
  };
  for (const Case& c : cases) {
    const float r = soil_water_retention_mm(c.sw, 200.0f, c.w1, c.w2);
    // 1 - sw / (sw + exp(x)) loses digits when exp(x) is small beside sw.
    EXPECT_NEAR(r, c.retention, std::fmax(1.0e-5f * c.retention, 2.0e-5f)) << c.sw;
  }
}

}  // namespace
}  // namespace molv
