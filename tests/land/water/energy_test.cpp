// The energy side of the land HRU's day against days worked by hand: the
// surface albedo with and without snow, the soil-layer temperatures (which
// carry the surface temperature down the profile), and the Penman-Monteith
// potential evapotranspiration with the maximum transpiration of a crop.
#include <gtest/gtest.h>

#include <cstdint>

#include "land/water/evapotranspiration.hpp"
#include "state/model_state.hpp"
#include "tests/land_hru_fixture.hpp"

namespace molv {
namespace {

using testing::expect_worked;

class Energy : public testing::LandHru {};

TEST_F(Energy, AlbedoOfSnowLeavesAndBareSoil) {
  // With leaves the surface mixes 0.23 and the soil's albedo by the cover
  // factor c = exp(-5e-5 x (cover + 0.1)); more than 0.5 mm of snow is 0.8.
  struct Case {
    float snow_mm, lai, cover_kg_ha, soil_albedo, albedo;
  };
  const Case cases[] = {
      {0.6f, 2.0f, 1000.0f, 0.15f, 0.8f},         // snow hides the canopy
      {0.5f, 2.0f, 1000.0f, 0.15f, 0.1539020f},   // c = 0.951227
      {0.0f, 3.0f, 20000.0f, 0.15f, 0.2005698f},  // c = 0.367877
      {0.0f, 0.0f, 5000.0f, 0.15f, 0.15f},        // no leaves: the soil's own
      {0.4f, 0.5f, 0.0f, 0.10f, 0.1000006f},      // c = exp(-5e-6)
  };
  for (const Case& c : cases) {
    hru_snow_mm(1) = c.snow_mm;
    hru_lai(1) = c.lai;
    hru_soil_cover_kg_ha(1) = c.cover_kg_ha;
    hru_soil_albedo(1) = c.soil_albedo;
    compute_albedo();
    expect_worked(day_albedo, c.albedo, 7, "albedo");
  }
}

TEST_F(Energy, SoilTemperatureOfTheLayers) {
  // Bulk density 1.4: largest damping depth 3109.769 mm; 150 mm of water
  // over (0.356 - 0.144 x 1.4) x 1000 mm gives q = 0.971503 and a damping
  // depth of 3108.582 mm. The bare-soil surface is 10 + 5 x (0.8 x 20 -
  // 14) / 20 = 10.5 deg C; cover and snow pull the surface toward yesterday's
  // second layer (9 deg C). Each layer moves a fifth of the way from
  // yesterday's 8, 9, 10 deg C toward the profile between the surface and the
  // annual mean of 12 deg C.
  struct Case {
    float cover_kg_ha, snow_mm;
    float t1, t2, t3;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 8.511420f, 9.355335f, 10.238314f},      // bare: surface 10.5
      {3000.0f, 0.0f, 8.410868f, 9.270084f, 10.181977f},   // cover factor 0.696876
      {3000.0f, 30.0f, 8.367381f, 9.233215f, 10.157612f},  // snow factor 0.998260
      {0.0f, 150.0f, 8.367130f, 9.233003f, 10.157472f},    // deep snow: factor 1, surface 9.75
  };
  for (const Case& c : cases) {
    hru_profile_bd(1) = 1.4f;
    hru_sw_mm(1) = 150.0f;
    hru_soil_cover_kg_ha(1) = c.cover_kg_ha;
    hru_snow_mm(1) = c.snow_mm;
    hru_tavg_c(1) = 10.0f;
    hru_tmax(1) = 15.0f;
    hru_tmin(1) = 5.0f;
    hru_solar(1) = 20.0f;
    day_albedo = 0.2f;
    sub_annual_tavg_c(1) = 12.0f;
    sol_tmp_c(1, 1) = 8.0f;
    sol_tmp_c(2, 1) = 9.0f;
    sol_tmp_c(3, 1) = 10.0f;
    compute_soil_temperature();
    expect_worked(sol_tmp_c(1, 1), c.t1, 5, "layer 1");
    expect_worked(sol_tmp_c(2, 1), c.t2, 5, "layer 2");
    expect_worked(sol_tmp_c(3, 1), c.t3, 5, "layer 3");
  }

  // A winter day on a drier, denser profile: q = 0.477707, damping depth
  // 2658.939 mm, bare surface -7.96 deg C, with 500 kg/ha of cover -6.771.
  hru_profile_bd(1) = 1.6f;
  hru_sw_mm(1) = 60.0f;
  hru_soil_cover_kg_ha(1) = 500.0f;
  hru_snow_mm(1) = 0.0f;
  hru_tavg_c(1) = -6.0f;
  hru_tmax(1) = -2.0f;
  hru_tmin(1) = -10.0f;
  hru_solar(1) = 6.0f;
  day_albedo = 0.3f;
  sub_annual_tavg_c(1) = 9.0f;
  sol_tmp_c(1, 1) = 2.0f;
  sol_tmp_c(2, 1) = 3.0f;
  sol_tmp_c(3, 1) = 5.0f;
  compute_soil_temperature();
  expect_worked(sol_tmp_c(1, 1), 0.386011f, 5, "winter layer 1");
  expect_worked(sol_tmp_c(2, 1), 1.720244f, 5, "winter layer 2");
  expect_worked(sol_tmp_c(3, 1), 4.285330f, 5, "winter layer 3");
}

TEST_F(Energy, PenmanMonteithReferenceAndCropTranspiration) {
  basin_pet_method = 1;
  hru_rotation_year(1) = 1;
  hru_crop_index(1) = 1;
  sched_plant_id(1, 1, 1) = 1;
  struct Case {
    float tavg_c, elevation_m, rel_humidity, solar, max_solar, wind, co2, snow_mm;
    int32_t growing;
    float height_m, lai, albedo, max_conductance, decline;
    float pet_mm, transp_mm;
  };
  // Worked term by term: es, VPD, slope, gamma, the net long-wave, the
  // reference resistances 114 / (0.7016003 u) and 49 / (1.4 - 0.4 CO2 / 330),
  // and for the crop the wind at its height, the roughness, the aerodynamic
  // resistance over 0.1681 uz and the canopy resistance from the leaf area.
  const Case cases[] = {
      // 15 deg C, VPD 0.682 kPa: conductance undiminished; ra 71.038, rc 165.837.
      {15.0f, 300.0f, 0.6f, 18.0f, 25.0f, 2.0f, 330.0f, 0.0f, 1, 0.5f, 2.0f, 0.2f, 0.006f, 0.2f,
       3.499446f, 2.525897f},
      // The same day under snow: the reference reflects 0.8, the crop its albedo.
      {15.0f, 300.0f, 0.6f, 18.0f, 25.0f, 2.0f, 330.0f, 5.0f, 1, 0.5f, 2.0f, 0.8f, 0.006f, 0.2f,
       1.358564f, 1.047533f},
      // 25 deg C, VPD 1.902 kPa: conductance x 0.819635; 1.5 m canopy, wind
      // at 250 cm; the crop's 8.199 mm is held to the reference.
      {25.0f, 100.0f, 0.4f, 25.0f, 30.0f, 3.0f, 330.0f, 0.0f, 1, 1.5f, 4.0f, 0.2f, 0.006f, 0.2f,
       7.908665f, 7.908665f},
      // Doubled CO2 and a 2.5 m canopy (roughness 0.058 x 250^1.19 = 41.398 cm).
      {25.0f, 100.0f, 0.4f, 25.0f, 30.0f, 3.0f, 660.0f, 0.0f, 1, 2.5f, 4.0f, 0.2f, 0.006f, 0.2f,
       7.014467f, 6.407681f},
      // Calm air is taken as 0.01 m/s; a canopy under 1 cm counts as 1 cm.
      {20.0f, 800.0f, 0.3f, 22.0f, 28.0f, 0.0f, 330.0f, 0.0f, 1, 0.005f, 0.5f, 0.18f, 0.008f, 0.5f,
       2.996733f, 2.996733f},
      // No crop growing: no transpiration.
      {10.0f, 300.0f, 0.8f, 8.0f, 20.0f, 1.0f, 330.0f, 0.0f, 0, 0.5f, 1.0f, 0.2f, 0.006f, 0.2f,
       1.034579f, 0.0f},
  };
  for (const Case& c : cases) {
    hru_tavg_c(1) = c.tavg_c;
    sub_elevation_m(1) = c.elevation_m;
    hru_rel_humidity(1) = c.rel_humidity;
    hru_solar(1) = c.solar;
    hru_solar_max_mj_m2(1) = c.max_solar;
    hru_wind(1) = c.wind;
    sub_co2_ppm(1) = c.co2;
    hru_snow_mm(1) = c.snow_mm;
    hru_growing_flag(1) = c.growing;
    hru_canopy_height_m(1) = c.height_m;
    hru_lai(1) = c.lai;
    day_albedo = c.albedo;
    plant_db_max_conductance(1) = c.max_conductance;
    plant_db_conductance_decline(1) = c.decline;
    day_max_transp_mm = -1.0f;
    compute_potential_evapotranspiration();
    expect_worked(day_pet_mm, c.pet_mm, 5, "PET");
    expect_worked(day_max_transp_mm, c.transp_mm, 5, "maximum transpiration");
    if (c.wind < 0.01f) {
      EXPECT_EQ(hru_wind(1), 0.01f);
    }
  }
}

}  // namespace
}  // namespace molv
